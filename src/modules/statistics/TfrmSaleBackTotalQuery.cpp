/*
 * Shows the money collected per node of a customer, employee or department tree, and from there
 * the collections of a single employee or customer. The tree window's mode decides the titles,
 * captions and tree; its conditions carry the dates and the zero filter into each query. In
 * employee mode a leaf row opens a second window with the same dates, listing customers. That
 * window and its mirror image, which lists employees for one customer, share CollectionsOfOne,
 * whose rows lead on to the ledger.
 */
#include "modules/statistics/TfrmSaleBackTotalQuery.h"
#include "session/AreaContext.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Only the captions, the title, the tree slot and the @cMode preset depend on the mode; the
// procedure is the same for the three trees. A mode other than 'E' and 'D' gets the customer
// captions.
forms::QueryDescription collectionDescription(client::TdmClient& dm, QChar mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmSaleBackTotalQuery");
    d.functionCaption = mode == u'E' ? s(u"职员回款统计") : mode == u'D' ? s(u"部门回款统计") : s(u"客户回款统计");
    d.title = mode == u'E' ? dm.GetLibString(1192) : mode == u'D' ? dm.GetLibString(1329) : s(u"客户回款统计");
    d.procedure = QStringLiteral("Suc_BB_salehksumtj");
    const QString all = QStringLiteral("00000");
    // "00000" stands for all, so the first query is not narrowed by customer, employee or
    // department. btLMode 0 keeps the nodes without collections until chkFilterZero sets it to 1.
    d.presets = {{btCMode, QString(mode)}, {btLMode, 0},   {btBtype, all},
                 {btEtype, all},           {btDtype, all}, {btOperator, dm.login().LoginOperatorId}};
    d.treeSlot = treeSlotOf(mode);
    const QString code = codeCaptionOf(mode), name = nameCaptionOf(mode);
    // Each binding joins a grid field to a result column, as in 金额;TOTAL; the shown list then
    // names the field and, after the semicolon, its heading.
    d.columns.bindings = {code + s(u";ACODE"), name + s(u";wh_mc"),
                          s(u"金额;TOTAL"),    s(u"ID号;dataid"),
                          s(u"儿子数;child"),  (mode == u'E' ? s(u"职员ID") : mode == u'D' ? s(u"部门ID") : s(u"单位ID")) + s(u";PID")};
    d.columns.shown = {s(u"行号;FIX"), code, name, s(u"金额;") + dm.GetLibString(2773)};
    return d;
}

} // namespace

TfrmSaleBackTotalQuery::TfrmSaleBackTotalQuery(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TreeStatWindow(dm, collectionDescription(dm, mode), mode, parent)
    , m_dm(dm)
{
    btnView = AddCommand(QStringLiteral("btnView"), dm.GetLibString(1193), gbtCustom01, [this] { OpenEmployeeCustomers(); });
    // The button exists in each mode, so btnView is never null after construction, but it is
    // hidden and disabled unless the rows are employees.
    btnView->setVisible(mode == u'E');
    btnView->setEnabled(mode == u'E');
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("日期选择"), gbtDate, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    // 单据配置: the bill types whose collections count; a change queries again, the zero filter off.
    AddCommand(QStringLiteral("btnConfig"), QStringLiteral("单据配置"), gbtVchConfig, [this] {
        // A false result means there is nothing to refresh, so both the query and the zero filter
        // stay as they are.
        if (!client::runAreaRoutine(QStringLiteral("ShowBillConfig"), {1}, QStringLiteral("单据配置")).toBool())
            return;
        Query();
        // If the box was ticked, this emits toggled, which sets btLMode back to 0 and queries
        // again; if it was not, no signal comes and the query above is the only one.
        chkFilterZero->setChecked(false);
    });
    AddPrintAndHelp();
    AddCloseOrClimb();
    chkFilterZero = new QCheckBox(dm.GetLibString(1189), ToolBar);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    ToolBar->addWidget(chkFilterZero);
    // The server leaves out the nodes that collected nothing.
    connect(chkFilterZero, &QCheckBox::toggled, this, [this](bool on) {
        // The condition must be set before Query, because the filter is applied by the procedure
        // and not in the grid.
        Conditions.set(btLMode, on ? 1 : 0);
        Query();
    });
}

// Returns null when no window is opened: outside employee mode, without a current row, or on a
// class, where only the last case shows a message. The new window takes over this window's dates.
TfrmListEHKByCustom* TfrmSaleBackTotalQuery::OpenEmployeeCustomers()
{
    if (mode() != u'E')
        return nullptr;
    const QString id = CurrentId();
    if (id.isEmpty())
        return nullptr;
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(2102));
        return nullptr;
    }
    return ShowEmployeeCollectionsByCustomer(m_dm, id, Conditions.text(btDateBegin), Conditions.text(btDateEnd));
}

namespace {

// Describes both lists: `one` is preset as the employee or as the customer, and the rows are the
// other side. The dates come in as presets, so these windows need no condition box.
forms::QueryDescription collectionsOfOneDescription(client::TdmClient& dm, bool ofEmployee, const QString& one, const QString& begin,
                                                    const QString& end)
{
    forms::QueryDescription d;
    d.formName = ofEmployee ? QStringLiteral("frmListEHKByCustom") : QStringLiteral("frmListCHKByEmployee");
    d.title = dm.GetLibString(ofEmployee ? 1193 : 1774);
    d.helpTopic = ofEmployee ? s(u"业务查询/职员业绩分析/职员回款统计") : s(u"业务处理/业务查询/往来单位分析");
    d.procedure = ofEmployee ? QStringLiteral("Suc_BB_zyhkdw") : QStringLiteral("Suc_BB_zyhkcx");
    d.presets = {{ofEmployee ? btEtype : btBtype, one}, {btDateBegin, begin}, {btDateEnd, end}, {btOperator, dm.login().LoginOperatorId}};
    d.columns.bindings = {s(u"单位编号;ACODE"), s(u"单位全名;wh_mc"), s(u"金额;TOTAL"), s(u"ID号;dataid")};
    d.columns.shown = {s(u"行号;FIX"), s(u"单位编号"), s(u"单位全名"), s(u"金额")};
    return d;
}

} // namespace

CollectionsOfOne::CollectionsOfOne(client::TdmClient& dm, forms::QueryDescription description, bool ofEmployee, const QString& one,
                                   QWidget* parent)
    : TfrmQueryWindow(dm, std::move(description), parent)
    , m_ofEmployee(ofEmployee)
    , m_one(one)
{
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenLedger(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

// The ledger needs a customer and an employee; one is m_one, the other the current row.
void CollectionsOfOne::OpenLedger()
{
    const QString id = CurrentId();
    if (id.isEmpty() || id == u"x") // "x": what came in without an employee
        return;
    std::array<QString, 13> texts;
    texts[0] = QStringLiteral("9999999999");
    // Slot 2 is the customer and slot 3 the employee. In the list of employee "00001", a row of
    // customer "00002" gives texts[2] = "00002" and texts[3] = "00001"; in the reverse list the
    // two sources swap.
    texts[2] = m_ofEmployee ? id : m_one;
    texts[3] = m_ofEmployee ? m_one : id;
    forms::drill::openLedger(u'E', 0, 0, texts);
}

TfrmListEHKByCustom::TfrmListEHKByCustom(client::TdmClient& dm, const QString& employee, const QString& begin, const QString& end,
                                         QWidget* parent)
    : CollectionsOfOne(dm, collectionsOfOneDescription(dm, true, employee, begin, end), true, employee, parent)
{
}

TfrmListCHKByEmployee::TfrmListCHKByEmployee(client::TdmClient& dm, const QString& customer, const QString& begin, const QString& end,
                                             QWidget* parent)
    : CollectionsOfOne(dm, collectionsOfOneDescription(dm, false, customer, begin, end), false, customer, parent)
{
}

void ShowCollectionStat(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmSaleBackTotalQuery(dm, mode);
    forms::ShowMdiChild(window);
    // The dates must be chosen before the first query; on cancel the window just opened is closed
    // and nothing is queried.
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

namespace {

// Opens either list and queries at once, as its constructor has already preset the range. List
// must be constructible from the client, the id and the two dates.
template <class List> List* showList(client::TdmClient& dm, const QString& one, const QString& begin, const QString& end)
{
    auto* window = new List(dm, one, begin, end);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace

TfrmListEHKByCustom* ShowEmployeeCollectionsByCustomer(client::TdmClient& dm, const QString& employee, const QString& begin,
                                                       const QString& end)
{
    return showList<TfrmListEHKByCustom>(dm, employee, begin, end);
}

TfrmListCHKByEmployee* ShowCustomerCollectionsByEmployee(client::TdmClient& dm, const QString& customer, const QString& begin,
                                                         const QString& end)
{
    return showList<TfrmListCHKByEmployee>(dm, customer, begin, end);
}

} // namespace ledra::statistics
