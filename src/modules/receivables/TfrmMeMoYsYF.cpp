/*
 * Shows the ledger of one customer or supplier: its bills in a period, what each raised or
 * lowered, and a running balance. RunLedger reads the closing figure, runs the query, fetches the
 * sums for the opening and lets arapRows turn it all into m_rows. ShowRows then draws m_rows and
 * has the grid compute the balance. Which side the partner is on decides the sign of the balance,
 * and a partner with children gets no balance column.
 */
#include "modules/receivables/TfrmMeMoYsYF.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

// 418 to 421 are the columns 金额1 to 金额4. kMove (金额3) is not shown; the balance is computed from
// it.
constexpr int kDcode = 97, kRed = 96, kType = 98, kDate = 83, kNumber = 99, kSummary = 91, kPartner = 27, kIncrease = 418, kDecrease = 419,
              kMove = 420, kBalance = 421;

// childCount goes to the procedure as the level and also shapes the grid: the balance column is
// added for 0 children only.
forms::QueryDescription arapDescription(const QString& partner, bool customer, int childCount, const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmMeMoYsYF");
    d.functionCaption = QStringLiteral("明细账");
    d.title = customer ? QStringLiteral("客户往来明细账") : QStringLiteral(" 供应商往来明细账 ");
    d.procedure = QStringLiteral("Suc_memo;1");
    d.presets = {{btLMode, customer ? 1 : 0}, {btLevel, childCount}, {btCMode, QStringLiteral("B")}, {btBtype, partner}, {btPeriod, 0},
                 {btOperator, operatorId},    {btVchType, 0}};
    // The bill type goes as 0 (no narrowing): the procedure's parameter is an integer.
    for (int slot : {btAtype, btPtype, btEtype, btKtype, btDtype, btArea, btPinPai, btCustom01})
        d.presets.append({slot, QString()});
    forms::QueryColumns& c = d.columns;
    c.totals = false;
    c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("日期"),           QStringLiteral("单据编号"),      QStringLiteral("摘要"),
               QStringLiteral("单位全名"), QStringLiteral("金额1;本期增加"), QStringLiteral("金额2;本期减少")};
    if (childCount == 0) {
        c.shown << QStringLiteral("金额4;余额");
        c.computed << QStringLiteral("金额4;金额3@@up");
    }
    return d;
}

QString moneyText(const Decimal& d)
{
    return d.normalized().toString();
}

} // namespace

TfrmMeMoYsYF::TfrmMeMoYsYF(client::TdmClient& dm, const QString& partner, bool customer, int childCount, QWidget* parent)
    : TfrmQueryWindow(dm, arapDescription(partner, customer, childCount, dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_customer(customer)
{
    GeneralGridModel& grid = GrdMain->Model();
    grid.SetDisplayRedWordUse(false);
    grid.SetDisplayRedWord(false);
    grid.SetSetUseNewRed(true);
    // Zeros are blanked in the increase and decrease columns, but not in the balance, where a zero
    // means something.
    grid.BlankZeroKinds() = {QStringLiteral("金额1"), QStringLiteral("金额2")};
    AddCommand(QStringLiteral("btnVoucher"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
    btnDate = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("日期选择"), gbtDate, [this] { AskDates(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

// The order matters: the rows and the start of the balance must be ready before ShowRows draws
// them. On a negative code the method leaves early and m_rows keeps its former rows.
int TfrmMeMoYsYF::RunLedger()
{
    // The call fills both, but only closing is used.
    double qty = 0, closing = 0;
    m_dm.GetCurTotal(QStringLiteral("ction"), Conditions.text(btAtype), Conditions.text(btPtype), Conditions.text(btBtype),
                     Conditions.text(btEtype), Conditions.text(btKtype), Conditions.text(btDateEnd), qty, closing);
    const int code = OpenQuery();
    if (code < 0)
        return code;
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("Suc_QC_kcdataYsYF;1"),
                  {QStringLiteral("@szdcId"), QStringLiteral("@szbeginDate"), QStringLiteral("@AddTotal"), QStringLiteral("@DecTotal")},
                  {Conditions.text(btBtype), Conditions.text(btDateBegin), 0, 0}, &out);
    // The sums come back as floating point and are brought to the money scale before arapRows
    // calculates with them.
    const auto amount = [&](QStringView name) { return Decimal::fromDouble(out.ParamByName(name).Value.toDouble(), Decimal::kMoneyScale); };
    m_rows = arapRows(cdsGetRecordSet.data(), m_customer, amount(u"@AddTotal"), amount(u"@DecTotal"));
    // A supplier's closing figure has its sign turned, so that a debt to him reads as positive: a
    // closing of -300 starts the balance at 300.
    GrdMain->Model().SetRunningStart(kBalance, m_customer ? closing : -closing);
    ShowRows(cdsGetRecordSet.data());
    InitControls();
    return code;
}

// The rows come from m_rows and not from the packet passed in, so m_rows must be built first. Grid
// rows count from 1, hence i + 1.
void TfrmMeMoYsYF::ShowRows(const DataPacket&)
{
    GeneralGridModel& grid = GrdMain->Model();
    grid.ApplyFieldList();
    grid.ClearData();
    grid.SetDataRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const ArapRow& r = m_rows[i];
        const int row = i + 1;
        grid.SetDataCell(kSummary, row, r.summary);
        // For this row increase holds the opening balance, so it goes to the balance column and
        // the rest is skipped.
        if (r.kind == ArapRow::BroughtForward) {
            grid.SetDataCell(kBalance, row, moneyText(r.increase));
            continue;
        }
        // Rows of other kinds get no bill id or type, just their summary and sums.
        if (r.kind == ArapRow::Bill) {
            grid.SetDataCell(kDcode, row, QString::number(r.dcode));
            grid.SetDataCell(kType, row, QString::number(r.billstyle));
            grid.SetDataCell(kRed, row, r.redZ);
            grid.SetDataCell(kDate, row, r.date);
            grid.SetDataCell(kNumber, row, r.number);
            grid.SetDataCell(kPartner, row, r.partner);
            grid.SetDataCell(kMove, row, moneyText(r.total));
            if (r.redNdx == u"T")
                grid.SetDataRowRed(row, true);
        }
        if (r.hasIncrease)
            grid.SetDataCell(kIncrease, row, moneyText(r.increase));
        if (r.hasDecrease)
            grid.SetDataCell(kDecrease, row, moneyText(r.decrease));
    }
    // Must follow the loop, because the balance is computed from the kMove cells written there.
    grid.ApplyCalcColumns();
    grid.RenderView();
}

// True means that the dates were confirmed; a failed query is not reported through it.
bool TfrmMeMoYsYF::AskDates()
{
    if (!forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
        return false;
    RunLedger();
    return true;
}

// The 调阅单据 button comes here too. Where CurrentBillId gives 0 there is no bill to open.
void TfrmMeMoYsYF::RowDoubleClicked()
{
    if (const int id = CurrentBillId(); id != 0)
        forms::drill::openBill(id, CurrentBillType());
}

// A customerFlag of 1 means a customer, any other value a supplier.
void ShowARAPDetailLedger(client::TdmClient& dm, const QString& partner, const QString& begin, const QString& end, int customerFlag,
                          int childCount)
{
    auto* window = new TfrmMeMoYsYF(dm, partner, customerFlag == 1, childCount);
    forms::ShowMdiChild(window);
    // Both dates are needed to skip the dialog; if just one is given it is dropped and the user is
    // asked. Cancelling leaves the window open without a ledger.
    if (!begin.isEmpty() && !end.isEmpty()) {
        window->Conditions.set(btDateBegin, begin);
        window->Conditions.set(btDateEnd, end);
    } else if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->EndSetup();
        return;
    }
    window->RunLedger();
    window->EndSetup();
}

} // namespace ledra::receivables
