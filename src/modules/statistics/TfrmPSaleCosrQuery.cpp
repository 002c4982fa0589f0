/*
 * Two linked windows on sales profit: a list of bills with amount, cost and profit, and the goods
 * lines of one bill. In the list, the condition box and the bill-type box feed the query, and
 * OpenQuery completes the slots just before the base class runs it. AfterQuery keeps the goods
 * filter of the loaded list, and OpenCostDetail passes it on with the current row's type and
 * number. The detail window takes its whole query from these three values and asks for no
 * conditions.
 */
#include "modules/statistics/TfrmPSaleCosrQuery.h"

#include "modules/statistics/StatisticsConditions.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

constexpr int kInnerNo = 97, kBillType = 98;
// Indexed by the entry of the bill-type box, so both must keep the same order: entry 2 selects
// type 45, and entry 0 stands for all types.
constexpr int kBillTypes[] = {0, 11, 45, 26};

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

forms::TCondition saleCostConditions(client::TdmClient& dm)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1008);
    c.ImageIndex = 1;
    addDateRange(c);
    // The items are appended in the order wanted: dates, employee, customer, department, goods,
    // then the bill number. The customer goes into btCType; OpenQuery copies it to btBtype.
    for (TBasicType slot : {btEtype, btCType, btDtype, btPtype})
        c.Items.append(pickItem(slot, TBaseSelectOption::bopAllSelect));
    forms::TConditionItem number = pickItem(btBillNumber, {});
    // A bill number is typed in rather than picked from a list, so the control type set by
    // pickItem is replaced.
    number.ControlType = forms::TCondControl::PlainEdit;
    c.Items.append(number);
    return c;
}

forms::QueryDescription saleCostDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmPSaleCosrQuery");
    d.functionCaption = s(u"销售按单毛利表");
    d.title = s(u"销售按单毛利表");
    d.helpTopic = s(u"业务查询/销售按单毛利表");
    d.procedure = QStringLiteral("Suc_BB_salemlb");
    const QString all = QStringLiteral("00000");
    // The code 00000 selects everything in a slot, so a user who changes no condition sees the
    // bills of all employees, customers, departments and goods.
    d.presets = {{btEtype, all}, {btCType, all}, {btBtype, all},
                 {btDtype, all}, {btPtype, all}, {btBillNumber, QString()},
                 {btVchType, 0}, {btDraft, 2},   {btOperator, dm.login().LoginOperatorId}};
    d.columns.bindings = {s(u"单内编;单内编"),     s(u"单据编号;单据编号"), s(u"日期;日期"),
                          s(u"摘要;单据摘要"),     s(u"销售金额;销售金额"), s(u"成本金额;销售成本"),
                          s(u"单位全名;往来单位"), s(u"红冲;红色显示"),     s(u"单据类型;单据类型")};
    d.columns.shown = {s(u"行号;FIX"),
                       s(u"日期"),
                       s(u"单据编号"),
                       s(u"单据类型"),
                       s(u"摘要;") + dm.GetLibString(1713),
                       s(u"销售金额"),
                       s(u"成本金额;") + dm.GetLibString(1714),
                       s(u"利润额;") + dm.GetLibString(1711),
                       s(u"单位全名;") + dm.GetLibString(1119)};
    // Profit is worked out per row in the grid: a sale of 100 with a cost of 70 gives 30.
    d.columns.computed = {s(u"利润额;销售金额-成本金额")};
    d.columns.costKinds = {393}; // 利润额
    d.columns.blankZero = {s(u"销售金额"), s(u"成本金额"), s(u"利润额")};
    return d;
}

TfrmPSaleCosrQuery::TfrmPSaleCosrQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, saleCostDescription(dm), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, saleCostConditions(m_dm), UnitType))
            Query();
    });
    AddCommand(QStringLiteral("btnDetail"), dm.GetLibString(1376), gbtCustom01, [this] { OpenCostDetail(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    lcbVchType = new QComboBox(ToolBar);
    lcbVchType->setObjectName(QStringLiteral("lcbVchType"));
    lcbVchType->addItems({dm.GetLibString(1715), dm.GetLibString(1808), dm.GetLibString(1829), dm.GetLibString(1819)});
    ToolBar->addWidget(lcbVchType);
    // Connected after the entries are added, because the first entry put into an empty box changes
    // its index and would otherwise already call SetBillTypeItem.
    connect(lcbVchType, &QComboBox::currentIndexChanged, this, [this](int item) { SetBillTypeItem(item); });
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
}

void TfrmPSaleCosrQuery::SetBillTypeItem(int item)
{
    // A combo box reports -1 when nothing is selected; the check also keeps the index within
    // kBillTypes.
    if (item < 0 || item > 3)
        return;
    // Called from code, this only moves the box, and the signal brings the call back with the
    // index already equal. SetBillTypeItem(2) with the box at 0 thus stores type 45 and queries
    // once, not twice.
    if (lcbVchType->currentIndex() != item) {
        lcbVchType->setCurrentIndex(item); // its signal comes back here
        return;
    }
    m_billType = kBillTypes[item];
    // While the window is being set up the type is only remembered; the opening query picks it up
    // through OpenQuery.
    if (!SettingUp())
        Query();
}

int TfrmPSaleCosrQuery::OpenQuery(controls::TParams* outputs)
{
    // Written anew for every query, so the operator, the bill type and the customer copy match the
    // present state whatever the slots held before.
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    Conditions.set(btVchType, m_billType);
    Conditions.set(btDraft, 2);
    Conditions.set(btBtype, Conditions.value(btCType));
    return TfrmQueryWindow::OpenQuery(outputs);
}

void TfrmPSaleCosrQuery::AfterQuery()
{
    // Remembers the goods filter that the rows on screen were loaded with, so the detail window
    // uses the same one.
    m_goods = Conditions.text(btPtype);
}

void TfrmPSaleCosrQuery::RowDoubleClicked()
{
    // A cell without a number converts to 0, and then no bill is opened.
    if (const int id = CurrentCell(kInnerNo).toInt(); id != 0)
        forms::drill::openBill(id, CurrentCell(kBillType).toInt());
}

void TfrmPSaleCosrQuery::OpenCostDetail()
{
    bool okId = false, okType = false;
    const int id = CurrentCell(kInnerNo).toInt(&okId);
    const int type = CurrentCell(kBillType).toInt(&okType);
    // Both cells must hold a number. The flags tell an empty cell, as on a totals row, from a real
    // 0.
    if (!okId || !okType)
        return;
    ShowSaleCostDetail(m_dm, m_goods, type, id);
}

TfrmPSaleCostDetailQuery::TfrmPSaleCostDetailQuery(client::TdmClient& dm, const QString& goods, int billType, int dcode, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPSaleCostDetailQuery");
            d.title = dm.GetLibString(1375);
            d.helpTopic = s(u"业务查询/销售按单毛利表");
            d.procedure = QStringLiteral("Suc_BB_salecbmx");
            // An empty goods filter is turned into 00000, so the detail shows the whole bill.
            d.presets = {{btVchType, billType}, {btVchCode, dcode}, {btPtype, goods.isEmpty() ? QStringLiteral("00000") : goods}};
            d.columns.bindings = {s(u"日期;日期"),         s(u"商品全名;商品名称"), s(u"销售单价;销售单价"), s(u"成本单价;成本单价"),
                                  s(u"销售数量;销售数量"), s(u"单位全名;往来单位"), s(u"仓库全名;仓库")};
            d.columns.shown = {s(u"行号;FIX"),
                               s(u"日期"),
                               s(u"商品全名"),
                               s(u"销售单价"),
                               s(u"成本单价"),
                               s(u"销售数量"),
                               s(u"利润额;") + dm.GetLibString(1711),
                               s(u"单位全名;") + dm.GetLibString(1119),
                               s(u"仓库全名")};
            // The price difference comes first because the profit is built on it: 12 less 9 is 3,
            // times a quantity of 10 gives 30. The difference itself is not among the shown
            // columns.
            d.columns.computed = {s(u"价差;销售单价-成本单价"), s(u"利润额;价差*销售数量")};
            d.columns.costKinds = {393};
            return d;
        }(),
        parent)
{
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

void ShowSaleCostQuery(client::TdmClient& dm)
{
    auto* window = new TfrmPSaleCosrQuery(dm);
    // The conditions are asked before the window is shown, so after a cancel a plain delete is
    // enough and nothing flashes up.
    if (!forms::ShowCondBox(dm, window->Conditions, saleCostConditions(dm), window->UnitType)) {
        delete window; // cancelled before any window showed
        return;
    }
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

// The presets from the constructor already describe the query in full, so it runs at once without
// a condition box.
TfrmPSaleCostDetailQuery* ShowSaleCostDetail(client::TdmClient& dm, const QString& goods, int billType, int dcode)
{
    auto* window = new TfrmPSaleCostDetailQuery(dm, goods, billType, dcode);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
