/*
 * Shows the gross margin of sales, summed per customer, goods or employee, and the sale lines
 * behind a sum. The summary keeps a mode and one parent code per tree; changing the mode, going
 * into a class or climbing changes these and then queries again, so OpenQuery always works from
 * the current state. AfterQuery adds the rate, which is not in the result. The detail window can
 * be opened with its own conditions or from a summary row, and it regroups the lines with
 * subtotals before they are shown.
 */
#include "modules/statistics/TfrmSaleMaoLi.h"

#include "modules/statistics/StatisticsConditions.h"

#include "common/routines/TreeCodes.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/statistics/StatisticsRates.h"
#include "modules/statistics/SubtotalPacket.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

// Field numbers of grid cells; 420 is the same 金额3 that costKinds lists below.
constexpr int kIncome = 418, kMargin = 420, kRate = 171, kInnerNo = 97;
// Indexed by the position in lcbType, so the order must match the items added there: 0 客户方式, 1
// 商品方式, 2 职员方式.
const QChar kModes[] = {u'B', u'P', u'E'};

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString noData()
{
    return s(u"系统没有查询到数据，请检查您的查询条件。");
}

QString titleOf(QChar mode)
{
    return mode == u'P' ? s(u"销售毛利汇总表(商品)") : mode == u'E' ? s(u"销售毛利汇总表(职员)") : s(u"销售毛利汇总表(客户)");
}

} // namespace

// Called again at each change of mode, because the code and name captions differ and only goods
// have 规格, 型号 and 产地. The 字符串 column is shown without a binding, as AfterQuery fills it.
forms::QueryColumns marginSummaryColumns(QChar mode)
{
    forms::QueryColumns c;
    const QString code = mode == u'P' ? s(u"商品编号") : mode == u'E' ? s(u"职员编号") : s(u"客户编号");
    const QString name = mode == u'P' ? s(u"商品全名") : mode == u'E' ? s(u"职员全名") : s(u"客户全名");
    c.bindings = {s(u"ID号;dataid"),   s(u"儿子数;child"),   code + s(u";Acode"),
                  name + s(u";wh_mc"), s(u"金额1;agitotal"), s(u"金额2;cbtotal")};
    c.shown = {s(u"行号;FIX"), code, name};
    if (mode == u'P') {
        c.bindings += {s(u"规格;GG"), s(u"型号;Type"), s(u"产地;Area")};
        c.shown += {s(u"规格"), s(u"型号"), s(u"产地")};
    }
    c.shown += {s(u"金额1;销售收入"), s(u"金额2;销售成本"), s(u"金额3;销售毛利"), s(u"字符串;销售毛利率%")};
    // The rate is the window's (as text, rounded).
    c.computed = {s(u"金额3;金额1-金额2")};
    c.costKinds = {419, 420}; // 金额2, 金额3
    return c;
}

// The customer, goods and employee picks each accept a class or all, so the detail can be narrowed
// on three sides at once, within the date range.
forms::TCondition marginDetailConditions()
{
    forms::TCondition c;
    c.Title = s(u"请选择查询条件");
    c.ImageIndex = 1;
    for (TBasicType slot : {btPtype, btCType, btEtype})
        c.Items.append(pickItem(slot, classOrAll()));
    addDateRange(c);
    return c;
}

TfrmSaleMaoLiHZ::TfrmSaleMaoLiHZ(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSaleMaoLiHZ");
            d.functionCaption = s(u"销售毛利汇总表");
            d.title = titleOf(u'B');
            d.helpTopic = s(u"业务查询/销售毛利汇总表");
            d.procedure = QStringLiteral("Suc_BB_salemlhzb");
            d.columns = marginSummaryColumns(u'B');
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    AddCommand(QStringLiteral("btnBillDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    AddPrintAndHelp();
    tbtReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { Climb(); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    lcbType = new QComboBox(ToolBar);
    lcbType->setObjectName(QStringLiteral("lcbType"));
    lcbType->addItems({s(u"客户方式"), s(u"商品方式"), s(u"职员方式")});
    ToolBar->addWidget(lcbType);
    // Connected after addItems: filling an empty combo box moves its index from -1 to 0, and with
    // the connection in place this would start a query during construction.
    connect(lcbType, &QComboBox::currentIndexChanged, this, [this](int item) { SetModeItem(item); });
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
}

// Returns the member itself, so that DrillDown and Climb can move the current tree by assigning to
// it.
QString& TfrmSaleMaoLiHZ::parentRef()
{
    return m_mode == u'P' ? m_goods : m_mode == u'E' ? m_employee : m_customer;
}

QString TfrmSaleMaoLiHZ::parentOf(QChar mode) const
{
    return mode == u'P' ? m_goods : mode == u'E' ? m_employee : m_customer;
}

// Switches the tree and queries. An item outside 0 to 2 is ignored, which covers the -1 of a combo
// box without a selection.
void TfrmSaleMaoLiHZ::SetModeItem(int item)
{
    if (item < 0 || item > 2)
        return;
    // When called with an item not yet selected, it only moves the combo box. The signal calls it
    // again with the indexes equal, so the switch and the query run once and not twice.
    if (lcbType->currentIndex() != item) {
        lcbType->setCurrentIndex(item); // its signal comes back here
        return;
    }
    m_mode = kModes[item];
    SetTitle(titleOf(m_mode));
    SetColumns(marginSummaryColumns(m_mode));
    // OpenQuery sends the three parents together, so a class left over from the previous tree
    // would narrow the rows of the new one.
    m_customer = m_goods = m_employee = QStringLiteral("00000");
    Query();
}

// Takes the level from the parent members and only the dates from Conditions. Since a mode change
// resets the parents, only the one of the current mode differs from "00000" after it.
int TfrmSaleMaoLiHZ::OpenQuery(controls::TParams* outputs)
{
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_salemlhzb"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@szdcID"), QStringLiteral("@szscID"),
                                        QStringLiteral("@szzcID"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                        QStringLiteral("@Oper_ID")},
                                       {QString(m_mode), m_customer, m_goods, m_employee, Conditions.text(btDateBegin),
                                        Conditions.text(btDateEnd), m_dm.login().LoginOperatorId},
                                       cdsGetRecordSet, outputs);
    // A failed run is shown as an empty table with the no data message, so no rows of the earlier
    // query remain; the code still goes back to the caller.
    if (code < 0) {
        GrdMain->Model().ClearData();
        SetColumns(marginSummaryColumns(m_mode));
        Inform(noData());
    }
    return code;
}

// Fills in what depends on the new rows: the rate of each row and the state of the 上一级 button.
void TfrmSaleMaoLiHZ::AfterQuery()
{
    auto& m = GrdMain->Model();
    // Data rows count from 1. An income of 1000 and a cost of 800 give a computed margin of 200,
    // and percentText receives 200 and 1000.
    for (int r = 1; r <= m.DataRowCount(); ++r)
        m.SetDataCell(kRate, r, percentText(m.GetDataCell(kMargin, r).toDouble(), m.GetDataCell(kIncome, r).toDouble()));
    const QString parent = parentOf(m_mode);
    // At the top there is nothing to climb to, so the button works only below "00000".
    tbtReturn->setEnabled(!parent.isEmpty() && parent != u"00000");
}

// Goes into the current class by making it the parent. Without a row, or on one without children,
// nothing happens, as the next level would be empty.
void TfrmSaleMaoLiHZ::DrillDown()
{
    const QString id = CurrentId();
    if (id.isEmpty() || CurrentSons() == 0)
        return;
    parentRef() = id;
    Query();
}

// The reference makes the assignment below change the parent member that OpenQuery sends.
void TfrmSaleMaoLiHZ::Climb()
{
    QString& parent = parentRef();
    const QString up = ParentCode5(parent);
    // An empty result means the level above is the top, which this window writes as "00000".
    parent = up.isEmpty() ? QStringLiteral("00000") : up;
    Query();
}

// Opens the lines behind the current row, which may be a class as well as a leaf; returns null
// without a row.
TfrmSaleMaoLiDetail* TfrmSaleMaoLiHZ::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return nullptr;
    // The row's id takes the slot of the current mode and the stored parents fill the others. In
    // mode 'P' a row "00003" gives customer "00000", goods "00003" and employee "00000".
    return ShowGrossMarginDetailOf(m_dm, m_mode == u'B' ? id : m_customer, m_mode == u'P' ? id : m_goods, m_mode == u'E' ? id : m_employee,
                                   Conditions.text(btDateBegin), Conditions.text(btDateEnd));
}

TfrmSaleMaoLiDetail::TfrmSaleMaoLiDetail(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSaleMaoLiDetail");
            d.title = s(u"销售毛利明细表");
            d.helpTopic = s(u"业务查询/销售毛利汇总表");
            d.procedure = QStringLiteral("Suc_BB_salemlmx");
            const QString all = QStringLiteral("00000");
            // OpenQuery reads these three conditions directly, so they start as all until a box or
            // ShowGrossMarginDetailOf sets them.
            d.presets = {{btCType, all}, {btEtype, all}, {btPtype, all}};
            d.columns.bindings = {s(u"日期;DATE"),      s(u"单内编;dCODE"),          s(u"单据类型;billstyle"), s(u"单据编号;NUMBER"),
                                  s(u"字符串;VCHNAME"), s(u"部门全名;DNAME"),        s(u"客户全名;BNAME"),     s(u"单位;UNIT"),
                                  s(u"数量;Qty"),       s(u"预设售价1;agiprice"),    s(u"预设售价2;cbprice"),  s(u"金额1;agitotal"),
                                  s(u"金额2;cbtotal"),  s(u"金额3;DifferenceTotal"), s(u"红冲;Red_Z")};
            d.columns.shown = {s(u"行号;FIX"),          s(u"字符串;单据类型"),   s(u"单据编号"),       s(u"日期"),
                               s(u"部门全名;开单部门"), s(u"客户全名;客户名称"), s(u"单位"),           s(u"数量"),
                               s(u"预设售价1;销售价"),  s(u"预设售价2;成本价"),  s(u"金额1;销售收入"), s(u"金额2;销售成本"),
                               s(u"金额3;销售毛利")};
            d.columns.costKinds = {369, 419, 420}; // 预设售价2 (成本价), 金额2, 金额3
            d.columns.totals = false;              // the rows carry 小计 and 合计
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, marginDetailConditions(), UnitType))
            Query();
    });
    // Runs the same handler as a double click, so both open the bill of the current row.
    AddCommand(QStringLiteral("btnView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    // The goods' heading and blank rows stay in the rows but do not show.
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
}

// Queries the plain lines and replaces them in the dataset by the same lines with subtotals per
// goods.
int TfrmSaleMaoLiDetail::OpenQuery(controls::TParams* outputs)
{
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_salemlmx"),
                                       {QStringLiteral("@szdcID"), QStringLiteral("@szscID"), QStringLiteral("@szzcID"),
                                        QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Oper_ID")},
                                       {Conditions.text(btCType), Conditions.text(btPtype), Conditions.text(btEtype),
                                        Conditions.text(btDateBegin), Conditions.text(btDateEnd), m_dm.login().LoginOperatorId},
                                       cdsGetRecordSet, outputs);
    if (code < 0) {
        GrdMain->Model().ClearData();
        Inform(noData());
        return code;
    }
    // Kept in a variable of its own, because open replaces the dataset's content while the count
    // is still needed afterwards.
    const DataPacket lines = cdsGetRecordSet.data();
    cdsGetRecordSet.open(
        subtotalled(lines, QStringLiteral("scid"), QStringLiteral("pName"),
                    {QStringLiteral("agitotal"), QStringLiteral("cbtotal"), QStringLiteral("qty"), QStringLiteral("DifferenceTotal")}));
    // Tested on the lines as queried, because the dataset now holds the regrouped rows. An empty
    // result is no error, so its code is returned unchanged.
    if (lines.rowCount() == 0)
        Inform(noData());
    return code;
}

void TfrmSaleMaoLiDetail::RowDoubleClicked()
{
    // Heading and total rows belong to no bill; a cell that is empty or not a number converts to 0
    // and opens nothing.
    if (const int id = CurrentCell(kInnerNo).toInt(); id != 0)
        forms::drill::openBill(id, CurrentCell(98).toInt());
}

// Opens the summary in the tree given by mode; modes other than 'P' and 'E' start with customers.
void ShowGrossMarginSummary(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmSaleMaoLiHZ(dm);
    forms::ShowMdiChild(window);
    const int item = mode == u'P' ? 1 : mode == u'E' ? 2 : 0;
    // Setting the index would otherwise call SetModeItem and query before the dates are chosen.
    // The later call then finds the index already equal and does the switch itself.
    window->lcbType->blockSignals(true);
    window->lcbType->setCurrentIndex(item);
    window->lcbType->blockSignals(false);
    // Cancel leaves the window open and empty.
    if (forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType))
        window->SetModeItem(item);
    window->EndSetup();
}

void ShowGrossMarginDetail(client::TdmClient& dm)
{
    auto* window = new TfrmSaleMaoLiDetail(dm);
    forms::ShowMdiChild(window);
    // Unlike in the summary, cancelling here closes the window.
    if (!forms::ShowCondBox(dm, window->Conditions, marginDetailConditions(), window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

// Opens the detail without a condition box, with each condition supplied by the caller; "00000"
// leaves a side open.
TfrmSaleMaoLiDetail* ShowGrossMarginDetailOf(client::TdmClient& dm, const QString& customer, const QString& goods, const QString& employee,
                                             const QString& begin, const QString& end)
{
    auto* window = new TfrmSaleMaoLiDetail(dm);
    // Conditions must be complete before Query below, since OpenQuery reads the ids and the dates
    // from them.
    window->Conditions.set(btCType, customer);
    window->Conditions.set(btPtype, goods);
    window->Conditions.set(btEtype, employee);
    window->Conditions.set(btDateBegin, begin);
    window->Conditions.set(btDateEnd, end);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
