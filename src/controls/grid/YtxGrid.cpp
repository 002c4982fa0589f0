/*
 * Fills a widget with one inner grid and ties that grid to the core, which is held by reference
 * and must stay alive while the widget uses it. Once HookInnerGrid has run, a selected cell leads
 * through the core's column record to the edit button, and a press of that button passes through
 * the virtual hooks and comes out as signals. HookInnerGrid belongs once per object, since a
 * second call would connect the signals again. The width methods only measure.
 */
#include "controls/grid/YtxGrid.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>

#include <algorithm>

namespace ledra::controls {

TYtxGrid::TYtxGrid(YtxGridCore& core, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_inner(new TBtnEditGrid(this))
{
    m_inner->setGeometry(0, 0, width(), height());
}

TYtxGrid::~TYtxGrid() = default;

int TYtxGrid::DefaultRowHeight() const
{
    return m_inner->verticalHeader()->defaultSectionSize();
}

void TYtxGrid::SetDefaultRowHeight(int height)
{
    if (height <= 0)
        return;
    QHeaderView* rows = m_inner->verticalHeader();
    // The minimum is only ever lowered, so that it cannot hold rows above the wanted height: with
    // a minimum of 20, a height of 16 brings it to 16 and a height of 30 leaves it.
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
    rows->setSectionResizeMode(QHeaderView::Fixed);
}

void TYtxGrid::SetFixedColor(TColor color)
{
    m_core.SetFixedColor(color);
    if (QAbstractItemModel* model = m_inner->model(); model && model->columnCount() > 0)
        emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
}

void TYtxGrid::HookInnerGrid()
{
    m_inner->SetShowEditButton(false);
    connect(m_inner, &TBtnEditGrid::OnGridCellSelect, this, &TYtxGrid::CellSelected);
    connect(m_inner, &TBtnEditGrid::OnEditButtonClick, this, &TYtxGrid::EditButtonClick);
    m_inner->OnCanShowEditor = [this](int col, int row, bool& canShow) { CanShowEditor(col, row, canShow); };
    connect(qApp, &QApplication::focusChanged, this, [this] { SyncEditButton(); });
}

void TYtxGrid::EditButtonClick(int col, int row)
{
    DblClick();
    emit OnCellButtonClick(col, row);
}

void TYtxGrid::CanShowEditor(int, int, bool&) {}

void TYtxGrid::DblClick()
{
    emit OnDblClick();
}

void TYtxGrid::CellSelected(int col, int)
{
    // A column for which the core returns null leaves the button as it was.
    if (const TGridColumn* c = m_core.Columns().VisibleItem(col))
        m_inner->SetShowEditButton(c->ShowButton);
}

void TYtxGrid::SyncEditButton()
{
    CellSelected(m_inner->currentIndex().column(), m_inner->currentIndex().row());
    m_inner->RefreshEditor();
}

void TYtxGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_inner->setGeometry(0, 0, width(), height());
}

int TYtxGrid::shownWidth(int section, int width, bool fitContent) const
{
    if (width <= 0)
        return 0;
    const QHeaderView* header = m_inner->horizontalHeader();
    const QString caption = header->model() ? header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // With a width of 50, a caption of 70 pixels and a margin of 4, the heading needs 80; a
    // content width of 120 then wins, and without fitContent the result is 80.
    return std::max({width, header->fontMetrics().horizontalAdvance(caption) + 2 * margin + 2, fitContent ? contentWidth(section) : 0});
}

int TYtxGrid::contentWidth(int section) const
{
    // The widest text of the first rows (about a screen: no further page is
    // fetched for it), so that names, dates and amounts are not cut; up to a
    // bound, so that one long memo does not take the grid.
    constexpr int kRowsLooked = 60, kWidestFitted = 360;
    const QAbstractItemModel* model = m_inner->model();
    if (!model)
        return 0;
    const QFontMetrics fm = m_inner->fontMetrics();
    const int rows = std::min(model->rowCount(), kRowsLooked);
    int widest = 0;
    for (int r = 0; r < rows; ++r) {
        const QString text = model->data(model->index(r, section), Qt::DisplayRole).toString();
        if (!text.isEmpty())
            widest = std::max(widest, fm.horizontalAdvance(text));
    }
    // The bound holds for the content alone: a widest text of 400 yields 360, yet a larger given
    // width still wins in shownWidth. Rows without text yield 0, which leaves width and caption to
    // decide.
    return widest > 0 ? std::min(widest + 2 * m_inner->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 6, kWidestFitted) : 0;
}

} // namespace ledra::controls
