/*
 * Supplies the shared parts of the data center windows: the related-reports menu, the starting
 * date range, the list panel and the splitter proportions. In the panel, a list-mode choice or a
 * confirmed date range leads to RunQuery, which asks the derived class for its columns, inputs and
 * procedure and loads the rows into the grid. listMode and Conditions are the state these steps
 * share, so they must be set before the query runs. The panel's constructor runs no query; the
 * first list comes from a later call.
 */
#include "modules/statistics/DataCenterPanels.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QEvent>

#include <cmath>

namespace ledra::statistics {

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr controls::TColor kFixedColour = 16247781; // RGB(229,235,247)

} // namespace

void loadRelatedMenu(client::TdmClient& dm, const QString& code, QMenu& menu)
{
    client::ClientDataSet rows(QStringLiteral("CDSMenu"));
    if (dm.OpenProcData(QStringLiteral("suc_datazx_xz"), {QStringLiteral("@cMode")}, {code}, rows) < 0)
        return;
    const DataPacket& p = rows.data();
    const int caption = p.fieldIndex(u"CAPTION"), number = p.fieldIndex(u"Fuc_no"), function = p.fieldIndex(u"ONCLICK");
    // The rows as read: a click finds the first row of its number.
    auto table = std::make_shared<QList<std::pair<int, QString>>>();
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        table->append({p.value(r, number).toInt(), p.value(r, function).toString()});
    // Cleared after the read has succeeded, so a refusal keeps the old items.
    menu.clear();
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        const QString text = p.value(r, caption).toString();
        if (text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        const int tag = p.value(r, number).toInt();
        // The table is captured by shared pointer, so it outlives this function and lasts as long
        // as an item that uses it. Two items with the same number both open the function of the
        // first such row.
        menu.addAction(text, &menu, [table, tag] {
            for (const auto& [n, f] : *table)
                if (n == tag) {
                    forms::drill::openFunction(f);
                    return;
                }
        });
    }
}

QToolButton* centerButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1StringView(name));
    b->setText(text);
    return b;
}

void setCurrentYear(client::TdmClient& dm, forms::TConditions& conditions)
{
    QString year = dm.GetCurrentYear().trimmed();
    // Text that is empty or not a positive number falls back to the year of the login date; a year
    // of 2024 gives 2024-01-01 to 2024-12-31.
    if (year.toInt() <= 0)
        year = QString::number(dm.login().LoginDate.year());
    conditions.set(btDateBegin, year + QStringLiteral("-01-01"));
    conditions.set(btDateEnd, year + QStringLiteral("-12-31"));
}

TfrmDataView::TfrmDataView(client::TdmClient& dm, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_caption(caption)
{
    setObjectName(caption);
    setCurrentYear(dm, Conditions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("Panel1"));
    head->setFixedHeight(42);
    auto* bar = new QHBoxLayout(head);
    auto* title = new QLabel(s(u"焦点数据"), head);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblbeginDate = new QLabel(head);
    lblEndDate = new QLabel(head);
    bar->addWidget(title);
    bar->addWidget(lblbeginDate);
    bar->addWidget(lblEndDate);
    bar->addStretch();
    pmuSelect = new QMenu(this);
    pmuLoad = new QMenu(this);
    ToolButton1 = new QToolButton(head);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setMenu(pmuSelect);
    ToolButton1->setPopupMode(QToolButton::InstantPopup);
    tbtSelectDate = new QToolButton(head);
    tbtSelectDate->setObjectName(QStringLiteral("tbtSelectDate"));
    tbtSelectDate->setText(s(u"选择时间"));
    connect(tbtSelectDate, &QToolButton::clicked, this, [this] { ChooseDates(); });
    tbtLook = new QToolButton(head);
    tbtLook->setObjectName(QStringLiteral("tbtLook"));
    tbtLook->setText(s(u"▼相关报表"));
    tbtLook->setMenu(pmuLoad);
    tbtLook->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(ToolButton1);
    bar->addWidget(tbtSelectDate);
    bar->addWidget(tbtLook);
    layout->addWidget(head);
    MainGrid = new controls::TGeneralGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->Model().SetNeedTotalRow(true);
    MainGrid->Model().SetTotalColor(kFixedColour);
    layout->addWidget(MainGrid);
}

TfrmDataView::~TfrmDataView() = default;

void TfrmDataView::SetModes(const QStringList& captions)
{
    pmuSelect->clear();
    for (int i = 0; i < captions.size(); ++i) {
        const int tag = i + 1;
        pmuSelect->addAction(captions[i], this, [this, tag] { ChooseMode(tag); });
    }
    // The button is labelled for the mode already set: listMode "2" takes captions[1], and no
    // query runs here.
    if (const int current = listMode.toInt(); current >= 1 && current <= captions.size())
        ToolButton1->setText(ModeButtonText(captions[current - 1]));
}

QString TfrmDataView::ModeButtonText(const QString& caption) const
{
    return m_modeMark ? s(u"▼") + caption : caption;
}

void TfrmDataView::ChooseMode(int tag)
{
    listMode = QString::number(tag);
    // The caption is found by position, so pmuSelect must hold just the mode items in tag order.
    const QList<QAction*> items = pmuSelect->actions();
    if (tag >= 1 && tag <= items.size())
        ToolButton1->setText(ModeButtonText(items[tag - 1]->text()));
    RunQuery();
}

bool TfrmDataView::ChooseDates()
{
    if (!forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, forms::TUnitType::utJxc))
        return false;
    // RefreshData is virtual, so a derived panel that overrides it has its own refresh run here.
    RefreshData();
    return true;
}

void TfrmDataView::RunQuery()
{
    const forms::QueryColumns columns = Columns();
    auto& m = MainGrid->Model();
    m.FieldListNameVs() = columns.bindings;
    MainGrid->FieldListAll() = columns.shown;
    // The mode is part of the name, so each list keeps a layout of its own.
    m.SetNoteFileName(m_caption + listMode);
    if (!columns.blankZero.isEmpty())
        m.SetSetUseNewRed(true);
    m.BlankZeroKinds() = columns.blankZero;
    lblbeginDate->setText(s(u"开始时间 : ") + Conditions.text(btDateBegin));
    lblEndDate->setText(s(u"结束时间 : ") + Conditions.text(btDateEnd));
    m.ClearData();
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : Inputs()) {
        names.append(name);
        values.append(value);
    }
    // On a refusal an empty packet replaces the row set, so that rows of an earlier list cannot
    // appear under the new columns.
    if (m_dm.OpenProcData(Procedure(), names, values, m_rows) < 0)
        m_rows.open(DataPacket());
    MainGrid->LoadFromDataSet(m_rows.data());
    MainGrid->ApplyFieldList();
}

namespace {

// Sets the split when a splitter has taken its new size (the window's
// resize comes before its layout has sized the splitters).
class CenterSplit : public QObject {
public:
    // The window is the parent and deletes this filter; the head bar and both splitters are held
    // by reference and must live as long as the filter handles events.
    CenterSplit(QWidget& window, const QWidget& headBar, QSplitter& vertical, QSplitter& bottom)
        : QObject(&window)
        , m_window(window)
        , m_head(headBar)
        , m_vertical(vertical)
        , m_bottom(bottom)
    {
        vertical.installEventFilter(this);
        bottom.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        if (watched == &m_vertical) {
            // A window height of 641 with a head bar of 42 leaves 599; half is 299.5, rounded to
            // the even 300, plus 20 gives 320. The lower size is what the splitter has left after
            // its handle, held at 0 when the window is too low.
            const int top = int(std::nearbyint((m_window.height() - m_head.height()) / 2.0)) + 20;
            m_vertical.setSizes({top, std::max(0, m_vertical.height() - m_vertical.handleWidth() - top)});
        } else if (watched == &m_bottom) {
            // A width of 801 gives 400.5, rounded to 400, less 5 is 395; with a handle of 5 the
            // right panel gets 401.
            const int left = std::max(0, int(std::nearbyint(m_bottom.width() / 2.0)) - 5);
            m_bottom.setSizes({left, std::max(0, m_bottom.width() - m_bottom.handleWidth() - left)});
        }
        // Passing the event on lets the splitter do its own resize handling as well.
        return false;
    }

private:
    QWidget& m_window;
    const QWidget& m_head;
    QSplitter& m_vertical;
    QSplitter& m_bottom;
};

} // namespace

void keepCenterSplit(QWidget& window, const QWidget& headBar, QSplitter& vertical, QSplitter& bottom)
{
    vertical.setObjectName(QStringLiteral("Splitter1"));
    bottom.setObjectName(QStringLiteral("Splitter2"));
    new CenterSplit(window, headBar, vertical, bottom);
}

} // namespace ledra::statistics
