/*
 * Joins the grid model, which holds the data, sorting, filtering and column rules, to the visible
 * table view and the shared dialog. Model signals flow to the view through a thin table model and
 * the slots here; clicks, keys, resizes and column drags flow back as model calls, followed where
 * fitting by the grid's own signals. The model counts rows from 1, with row 0 for the headings,
 * while the view counts from 0, so each crossing shifts by one. Guards on both ways stop a change
 * made by code from returning as a user action.
 */
#include "controls/grid/GeneralGrid.h"
#include "controls/message/ControlMessage.h"

#include "common/format/DateText.h"
#include "controls/grid/GridPalette.h"
#include "controls/grid/PagedGridSource.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

namespace ledra::controls {

// ---- table model -----------------------------------------------------------------

GeneralGridTableModel::GeneralGridTableModel(GeneralGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    // The signal arrives after the grid model has changed, so the reset begins and ends at once.
    // Views drop their current index and read everything anew.
    connect(&grid, &GeneralGridModel::viewReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&grid, &GeneralGridModel::rowsChanged, this, [this](int first, int last) {
        // An empty table must leave here, because clamp needs an upper bound of at least 1.
        if (last < 1 || rowCount() == 0)
            return;
        // With five data rows, a range of 0 to 9 becomes 1 to 5 and is reported as view rows 0 to
        // 4.
        first = std::clamp(first, 1, rowCount());
        last = std::clamp(last, 1, rowCount());
        emit dataChanged(index(first - 1, 0), index(last - 1, columnCount() - 1));
    });
}

int GeneralGridTableModel::rowCount(const QModelIndex& parent) const
{
    // The heading row is not counted, and max covers a model with no rows at all. A valid parent
    // gives 0 because table cells have no children.
    return parent.isValid() ? 0 : std::max(m_grid.RowCount() - 1, 0);
}

int GeneralGridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.ColCount();
}

QVariant GeneralGridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // View row 0 is model row 1.
    const int row = index.row() + 1;
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.ViewText(row, col);
    case Qt::BackgroundRole:
        // Fixed columns look like buttons, except in the total row, which keeps its row colour
        // over the full width.
        if (col < m_grid.FixedCols() && row != m_grid.TotalRowIndex())
            return toQColor(clBtnFace, m_palette);
        return toQColor(m_grid.ViewRowBackground(row), m_palette);
    case Qt::ForegroundRole:
        return toQColor(m_grid.ViewCellFont(row, col), m_palette);
    case Qt::TextAlignmentRole:
        return toQtAlignment(m_grid.ViewColumnAlignment(col));
    default:
        return {};
    }
}

QVariant GeneralGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The headings are row 0 of the grid model.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_grid.ViewText(0, section);
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
        return QBrush(toQColor(m_grid.FixedColor(), m_palette));
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- the grid ----------------------------------------------------------------------

TGeneralGrid::TGeneralGrid(QWidget* parent)
    // The base only keeps the reference; the model is built before it is used.
    : TYtxGrid(m_model, parent)
    , m_table(std::make_unique<GeneralGridTableModel>(m_model))
    , m_dialog(std::make_unique<Tcolform>(this))
{
    resize(320, 120);
    TBtnEditGrid* view = InnerGrid();
    // The palette goes in before the model is attached, since data() resolves its colours with it.
    m_table->setPalette(palette());
    view->setModel(m_table.get());
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMouseTracking(true);
    view->setWordWrap(false);
    view->horizontalHeader()->setDefaultSectionSize(m_model.DefaultColWidth());
    view->horizontalHeader()->setMinimumSectionSize(0);
    // Mouse moves arrive at the viewport and key presses at the view itself, so eventFilter has to
    // watch both.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);

    ShowMessage = [this](const QString& text, const QString& caption) { showControlMessage(this, text, caption); };
    ExecDialog = [](Tcolform& dialog) { return dialog.exec(); };
    ShowFetchProgress = [this](qsizetype done, qsizetype total) {
        // Reading every row of a paged result: one window for the whole read.
        if (!m_fetchProgress) {
            m_fetchProgress = std::make_unique<QProgressDialog>(QStringLiteral("正在读取全部记录……"), QString(), 0, 1000, this);
            m_fetchProgress->setWindowModality(Qt::WindowModal);
            m_fetchProgress->setMinimumDuration(300);
        }
        // Progress is scaled to 1000 steps: 500 of 2000 rows gives 250. A total of 0 counts as
        // finished and avoids the division.
        m_fetchProgress->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        // The window is dropped at the end, and the next full read creates a new one.
        if (done >= total)
            m_fetchProgress.reset();
    };
    // The handler is looked up at the time of the call, so replacing or clearing ShowFetchProgress
    // later takes effect at once.
    m_model.OnFetchProgress = [this](qsizetype done, qsizetype total) {
        if (ShowFetchProgress)
            ShowFetchProgress(done, total);
    };
    m_dialog->GroupColor = [this](int group) { return toQColor(GeneralGridModel::GroupColor(group), palette()); };

    // A drag reports many widths. Each one restarts the timer, and the model hears of them once
    // the header has been still for 300 ms.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        // The list is emptied before the model is called, so a width that arrives meanwhile starts
        // a new list instead of changing the one being read. Entries go out in the order they
        // came, a column's newest width last.
        const auto pending = std::exchange(m_pendingWidths, {});
        for (const auto& [col, w] : pending)
            m_model.ColumnWidthChanged(col, w);
    });

    connect(&m_model, &GeneralGridModel::viewReset, this, &TGeneralGrid::onViewReset);
    connect(&m_model, &GeneralGridModel::headGroupsChanged, this, &TGeneralGrid::applyHead);
    connect(&m_model, &GeneralGridModel::sortMarkChanged, this, [this] {
        InnerGrid()->SetSortMark(m_model.SortedColumn(), m_model.SortDirection() == GeneralGridModel::kAscending,
                                 toQColor(m_model.SortColor(), palette()));
    });
    connect(&m_model, &GeneralGridModel::currentRowChanged, this, &TGeneralGrid::syncCurrentRow);
    connect(&m_model, &GeneralGridModel::message, this, [this](const QString& text, const QString& caption) {
        if (ShowMessage)
            ShowMessage(text, caption);
    });
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, &TGeneralGrid::onSectionResized);
    connect(view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TGeneralGrid::onHeaderDoubleClicked);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        QHeaderView* header = InnerGrid()->horizontalHeader();
        // Without the blocker, moving the section back would emit sectionMoved again and call this
        // handler once more. For a drag from 2 to 5 the header goes back from 5 to 2, and the
        // model is then told 2 to 5.
        const QSignalBlocker block(header);
        header->moveSection(to, from); // the model reorders the columns itself
        m_model.MoveViewColumn(from, to);
    });
    connect(view, &QAbstractItemView::doubleClicked, this, &TGeneralGrid::onCellDoubleClicked);
    connect(view, &QAbstractItemView::clicked, this, [this] { emit OnClick(); });
    // The selection model exists only after setModel, so this must follow it. Setting another
    // model would create a new selection model without this connection.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // A model reset reports an invalid current cell, which is no choice by the user.
        if (!current.isValid())
            return;
        m_model.CellSelected(current.column(), current.row() + 1);
        emit OnSelectCell(current.column(), current.row() + 1);
    });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        applyHead();
        emit OnTopLeftChanged();
    });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnTopLeftChanged(); });
    // Brings the view in line with the model's starting state, as no viewReset is due yet.
    onViewReset();
}

TGeneralGrid::~TGeneralGrid()
{
    // The table model and the dialog go before the grid model they show.
    InnerGrid()->setModel(nullptr);
    // The view was detached above, so it holds no pointer to the table model when that goes.
    m_table.reset();
    m_dialog.reset();
    m_fetchProgress.reset();
}

void TGeneralGrid::LoadPages(std::shared_ptr<PagedDataSet> rows, int keptPages)
{
    m_model.AttachPages(std::make_shared<PagedGridSource>(std::move(rows)), keptPages);
}

void TGeneralGrid::setCell(int column, int row, const QString& text)
{
    // SetCell wants the column's kind, not its visible position. A negative kind means there is no
    // such visible column, and the text is dropped.
    const int kind = m_model.VisibleKind(column);
    if (kind >= 0)
        m_model.SetCell(kind, row, text);
}

void TGeneralGrid::SetRowSelect(bool on)
{
    // Kept as a field as well, because the double-click handlers pass it to the model.
    m_rowSelect = on;
    InnerGrid()->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TGeneralGrid::SetColMoving(bool on)
{
    InnerGrid()->horizontalHeader()->setSectionsMovable(on);
}

// The table model connected to viewReset first, in its constructor, and Qt calls slots in the
// order of connection. The header therefore has its new columns by now. The current row comes
// last, as it needs the new rows.
void TGeneralGrid::onViewReset()
{
    applyWidths();
    applyHead();
    syncCurrentRow(m_model.GetCurrentRow());
}

void TGeneralGrid::applyWidths()
{
    // Resizing a section emits sectionResized; the flag keeps these widths from being saved as if
    // the user had dragged them.
    m_applyingWidths = true;
    QHeaderView* header = InnerGrid()->horizontalHeader();
    for (int c = 0; c < m_model.ColCount(); ++c)
        header->resizeSection(c, shownWidth(c, m_model.ViewColumnWidth(c), !m_model.Paged()));
    m_applyingWidths = false;
}

void TGeneralGrid::applyHead()
{
    std::vector<HeadGroupSpan> spans;
    for (const HeadGroupLine& g : m_model.HeadGroups())
        spans.push_back({g.first, g.last, g.caption});
    InnerGrid()->SetDoubleHead(m_model.HeadVisible());
    InnerGrid()->SetHeadGroups(std::move(spans));
}

void TGeneralGrid::onSectionResized(int column, int, int newSize)
{
    if (m_applyingWidths)
        return;
    // A column may stand in the list several times until the timer empties it.
    m_pendingWidths.emplace_back(column, newSize);
    m_saveTimer.start();
    applyHead();
    emit OnColWidthsChanged();
}

// With sorting open, a double click sorts by the column, and column 0 does nothing. With sorting
// closed, a double click on any heading acts like one on the data.
void TGeneralGrid::onHeaderDoubleClicked(int column)
{
    if (column != 0 && !m_model.CloseSort()) {
        m_model.SortByColumn(column, 1, -1);
        return;
    }
    if (m_model.CloseSort()) {
        m_model.DataDoubleClick(m_rowSelect);
        DblClick();
    }
}

void TGeneralGrid::onCellDoubleClicked(const QModelIndex& index)
{
    // DataDoubleClick takes no column, so the clicked one is told to the model beforehand.
    m_model.SetMouseColumn(index.column());
    m_model.DataDoubleClick(m_rowSelect);
    DblClick();
}

void TGeneralGrid::syncCurrentRow(int row)
{
    TBtnEditGrid* view = InnerGrid();
    // A row outside the table, such as 0 for none, leaves the cursor where it is.
    if (row < 1 || row > m_table->rowCount())
        return;
    // The inner max keeps the upper bound from falling below 0 when there are no columns.
    const int col = std::clamp(m_model.GetCurrentCol(), 0, std::max(m_table->columnCount() - 1, 0));
    const QModelIndex target = m_table->index(row - 1, col);
    // Setting the index calls CellSelected on the model, which may report its current row again;
    // the comparison ends that circle.
    if (view->currentIndex() != target)
        view->setCurrentIndex(target);
}

bool TGeneralGrid::eventFilter(QObject* watched, QEvent* event)
{
    TBtnEditGrid* view = InnerGrid();
    if (watched == view->viewport() && event->type() == QEvent::MouseMove) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        // columnAt gives -1 to the right of the last column, and the model receives that value
        // too.
        m_model.SetMouseColumn(view->columnAt(p.x()));
        emit OnMouseMove(p.x(), p.y());
    } else if (watched == view && event->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(event);
        // F3 repeats the last search and is still reported through OnKeyDown. The filter consumes
        // no event itself; the base class decides.
        if (e->key() == Qt::Key_F3)
            m_model.LocateNext();
        emit OnKeyDown(e->key(), e->modifiers());
    }
    return TYtxGrid::eventFilter(watched, event);
}

// ---- the dialogs ---------------------------------------------------------------------

void TGeneralGrid::setDialogTexts()
{
    // The texts are fetched anew at each opening, so the dialog follows whatever UiText returns at
    // that time.
    const GeneralGridModel& g = m_model;
    Tcolform& d = *m_dialog;
    d.bbCancel->setText(g.UiText(1004));
    d.BitBtn5->setText(g.UiText(1004));
    d.BitBtn2->setText(g.UiText(1004));
    d.bbFind->setText(g.UiText(1022));
    d.bbAgain->setText(g.UiText(1029));
    d.Label1->setText(g.UiText(1019));
    d.Label2->setText(g.UiText(1024));
    d.rgp1->SetTitle(g.UiText(1023));
    d.bbfilter->setText(g.UiText(1001));
    d.Label3->setText(g.UiText(1019));
    d.Label4->setText(g.UiText(1016));
    d.rgfilter->SetTitle(g.UiText(1016));
    d.btnup->setText(g.UiText(1005));
    d.btndown->setText(g.UiText(1006));
    d.btnchange->setText(g.UiText(1007));
    d.BitBtn4->setText(g.UiText(1008));
    d.BitBtn1->setText(g.UiText(1003));
    QPalette p = d.palette();
    p.setColor(QPalette::Window, toQColor(g.BackColor(), palette()));
    for (QWidget* panel : {d.Panellocate, d.PanelFilter, d.PanelCol}) {
        // A plain child widget does not paint its own background, so without this the Window
        // colour set below would not show.
        panel->setAutoFillBackground(true);
        panel->setPalette(p);
    }
}

void TGeneralGrid::ShowFilterDialog()
{
    Tcolform& d = *m_dialog;
    setDialogTexts();
    d.ShowPanel(Tcolform::Panel::Filter);
    d.setWindowTitle(m_model.UiText(1001));
    // The earlier choice is kept by position, not by column, and falls back to the first item when
    // the list has become too short.
    const int kept = d.cbxfilter->currentIndex();
    const std::vector<FilterColumn> columns = m_model.FilterColumns();
    // gridfilter runs parallel to the items of cbxfilter, so both are built from the same list in
    // the same order.
    d.gridfilter.clear();
    for (const FilterColumn& c : columns)
        d.gridfilter.append(c.type);
    {
        // Clearing and filling would otherwise switch the value fields for a half-filled list; the
        // switch is made once by hand afterwards.
        const QSignalBlocker block(d.cbxfilter);
        d.cbxfilter->clear();
        for (const FilterColumn& c : columns)
            d.cbxfilter->addItem(c.caption);
        d.cbxfilter->setCurrentIndex(kept >= 0 && kept < int(columns.size()) ? kept : 0);
    }
    d.FilterColumnChanged(d.cbxfilter->currentIndex());
    // This also puts the choice back to the first item, so each opening starts with filtering from
    // all rows.
    d.rgfilter->SetItems({m_model.UiText(1017), m_model.UiText(1018)});
    // This value remains when the dialog is closed without one of its buttons.
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    const int index = d.cbxfilter->currentIndex();
    // With no filterable columns the index is -1, and even a confirmed dialog changes nothing.
    if (d.ResultText != u"OK" || index < 0 || index >= int(columns.size()))
        return;
    // All value fields are handed over whatever the column's type, including those that were
    // hidden. The position in the box is translated to the view column first.
    m_model.ApplyFilterDialog(columns[std::size_t(index)].viewColumn, d.editd->text(), d.Editx->text(), dayNumberOf(d.Datebegin->date()),
                              dayNumberOf(d.Dateend->date()), d.rgfilter->ItemIndex() == 1, d.editfilter->text());
}

void TGeneralGrid::ShowLocateDialog()
{
    Tcolform& d = *m_dialog;
    setDialogTexts();
    d.ShowPanel(Tcolform::Panel::Locate);
    d.setWindowTitle(m_model.UiText(1022));
    const int kept = d.cbxlocate->currentIndex();
    d.cbxlocate->clear();
    // There is one item for each visible column in view order, so the index in the box is the view
    // column itself.
    for (int c = 0; c < int(m_model.VisibleKinds().size()); ++c)
        d.cbxlocate->addItem(m_model.ViewText(0, c));
    d.cbxlocate->setCurrentIndex(kept >= 0 && kept < d.cbxlocate->count() ? kept : 0);
    // Read before SetItems, which resets the choice. The max below turns -1, no choice, into the
    // first item.
    const int range = d.rgp1->ItemIndex();
    d.rgp1->SetItems({m_model.UiText(1025), m_model.UiText(1027), m_model.UiText(1026)});
    d.rgp1->SetItemIndex(std::max(range, 0));
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    // The repeat uses the search the model remembers; changes made to the fields in this run are
    // ignored.
    if (d.ResultText == u"NEXT") {
        m_model.LocateNext();
        return;
    }
    if (d.ResultText != u"OK")
        return;
    // From row 7 a search down starts at 8 and a search up at 6, so the current row is not found
    // again. The whole range starts at row 1.
    const int current = m_model.GetCurrentRow();
    switch (d.rgp1->ItemIndex()) {
    case 1:
        m_model.Locate(d.cbxlocate->currentIndex(), current + 1, d.editlocate->text(), GeneralGridModel::kAscending);
        break;
    case 2:
        m_model.Locate(d.cbxlocate->currentIndex(), current - 1, d.editlocate->text(), GeneralGridModel::kDescending);
        break;
    default:
        m_model.Locate(d.cbxlocate->currentIndex(), 1, d.editlocate->text(), GeneralGridModel::kAscending);
        break;
    }
}

void TGeneralGrid::ShowColumnSetup()
{
    Tcolform& d = *m_dialog;
    setDialogTexts();
    d.ShowPanel(Tcolform::Panel::Columns);
    d.setWindowTitle(m_model.UiText(1002));
    d.SetColumnHeadings({m_model.UiText(1009), m_model.UiText(1010), m_model.UiText(1012), m_model.UiText(1013), m_model.UiText(1011)});
    std::vector<ColumnSetupList::Row> rows;
    int n = 0;
    // Each row gets seven cells: number, defined name, display name, a star if fixed, a star if
    // visible, caption and group. The second visible column might read 2, name, name, blank, star,
    // caption, 1. The last two are hidden in the dialog but are needed on the way back.
    for (const ColumnSetupRow& r : m_model.ColumnSetupRows())
        rows.push_back({QString::number(++n), r.definedDisplay, r.display, r.fixed ? QStringLiteral("*") : QString(),
                        r.visible ? QStringLiteral("*") : QString(), r.caption, QString::number(r.group)});
    d.SetColumnRows(std::move(rows));
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    if (d.ResultText != u"OK")
        return;
    std::vector<ColumnSetupRow> result;
    // Cell 0 is skipped, because the new column order is the order of the rows themselves.
    for (const ColumnSetupList::Row& r : d.ColumnRows())
        result.push_back({r[1], r[2], r[3] == u"*", r[4] == u"*", r[5], r[6].toInt()});
    // Widths the user changed just before come first.
    if (m_saveTimer.isActive()) {
        // The pending entries name columns by position. Left to the timer they would be applied
        // after the new order and could hit other columns.
        m_saveTimer.stop();
        for (const auto& [col, w] : std::exchange(m_pendingWidths, {}))
            m_model.ColumnWidthChanged(col, w);
    }
    m_model.ApplyColumnSetup(result);
}

// Presets the filter dialog's dates. The dialog lives as long as the grid and ShowFilterDialog
// does not reset them, so they last until the user or another call changes them.
void TGeneralGrid::SetFilterDateRange(QDate from, QDate to)
{
    m_dialog->Datebegin->setDate(from);
    m_dialog->Dateend->setDate(to);
}

} // namespace ledra::controls
