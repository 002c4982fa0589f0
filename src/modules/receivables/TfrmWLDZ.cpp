/*
 * Shows the account statement of one customer or supplier, with month sums, a grand total and a
 * running balance. RunStatement fetches the closing balance, opens the query, has BuildRows turn
 * the records into grid rows and then reads the far end of the running balance for the label.
 * Changing the sort order or a row's group ends in another RunStatement, so the grid is rebuilt
 * rather than patched. The side, 'C' for a customer, decides the account, the sign of the balance
 * and which column gets which total.
 */
#include "modules/receivables/TfrmWLDZ.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/TdmClient.h"

#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

// These numbers address the grid's cells. Some, such as kRowId, kTag and kDcode, are filled for
// later actions on a row rather than for display.
constexpr int kDate = 83, kNumber = 99, kSummary = 91, kDcode = 97, kUnit = 6, kQty = 311, kPrice = 361, kAmount1 = 418, kAmount2 = 419,
              kGroup = 331, kMove = 420, kType = 98, kRed = 96, kDetail = 171, kTag = 172, kPeriod = 441, kRowId = 340, kInvoiced = 176,
              kBalance = 421;
constexpr TColor kScrollBar = 0xFF000000; // the system's scroll bar colour
constexpr int kAccountsReceivable = 9, kAccountsPayable = 10, kCostRight = 1519, kNoRows = 2106;

forms::QueryDescription statementDescription(client::TdmClient& dm, QChar side, const QString& partner)
{
    const bool customer = side == u'C';
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmWLDZ");
    d.functionCaption = customer ? QStringLiteral("应收账款查询") : QStringLiteral("应付账款查询");
    d.title = customer ? QStringLiteral("应收账款往来对账") : QStringLiteral("应付账款往来对账");
    d.helpTopic = customer ? QStringLiteral("业务查询/应收账款查询") : QStringLiteral("业务查询/应付账款查询");
    d.procedure = QStringLiteral("Suc_ysyf_wldz;1");
    d.presets = {{btCMode, QString(side)}, {btBtype, partner}, {btLMode, 1}, {btOperator, dm.login().LoginOperatorId}};
    forms::QueryColumns& c = d.columns;
    // The grid's own totals are off because BuildRows writes the sum rows itself.
    c.totals = false;
    c.shown = {QStringLiteral("行号;FIX"),
               QStringLiteral("日期"),
               QStringLiteral("单据编号"),
               QStringLiteral("摘要"),
               QStringLiteral("字符串;") + dm.GetLibString(1712),
               QStringLiteral("单位"),
               QStringLiteral("数量"),
               QStringLiteral("单价")};
    if (customer)
        c.shown << QStringLiteral("金额1;") + dm.GetLibString(1224) << QStringLiteral("金额2;") + dm.GetLibString(1225);
    else
        c.shown << QStringLiteral("金额1;应付增加") << QStringLiteral("金额2;应付减少");
    c.shown << QStringLiteral("金额4;") + dm.GetLibString(1759) << QStringLiteral("数量1;") + dm.GetLibString(1232)
            << QStringLiteral("字符串5;开票金额");
    // The balance column is calculated from the movement column, which BuildRows fills from the
    // Total field.
    c.computed = {QStringLiteral("金额4;金额3@@up")};
    return d;
}

QString text(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().normalized().toString();
    return v.toString();
}

double number(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

} // namespace

TfrmWLDZ::TfrmWLDZ(client::TdmClient& dm, QChar side, const QString& partner, QWidget* parent)
    : TfrmQueryWindow(dm, statementDescription(dm, side, partner), parent)
    , m_dm(dm)
    , m_side(side)
    , m_partner(partner)
{
    GeneralGridModel& grid = GrdMain->Model();
    grid.SetDisplayRedWordUse(true);
    grid.SetDisplayRedWord(true);
    // A movement usually has one side only, and blanking zeros leaves the other amount column
    // empty.
    grid.BlankZeroKinds() = {QStringLiteral("金额1"), QStringLiteral("金额2")};
    // What a supplier's statement shows is what we were charged: cost.
    if (!customer())
        CostMaskedKinds = {kPrice, kAmount1, kAmount2, kBalance};
    AddCommand(QStringLiteral("btnVoucher"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
    AddCommand(QStringLiteral("btnGroup"), QStringLiteral("分组"), gbtGroup, [this] {
        // Sum rows have no dCode, so the button does nothing on them.
        if (CurrentCell(kDcode).trimmed().isEmpty())
            return;
        int group = 0;
        bool thisLineOnly = true;
        if (basedata::InputGroupNo(m_dm, group, thisLineOnly, this))
            SetGroup(group, thisLineOnly);
    });
    AddCommand(QStringLiteral("btnQCond"), QString(), gbtNo, [this] {
        const int chosen = basedata::SelectOneOf(m_dm, QStringLiteral("请选择排列方式"), {3470, 2826, 3115}, m_sortMode, this);
        // A result of 0 or less leaves the order as it is and starts no query.
        if (chosen > 0)
            SetSortMode(chosen);
    });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    lblOpening = new QLabel(ToolBar);
    lblOpening->setObjectName(QStringLiteral("LabelLabel3"));
    ToolBar->addWidget(lblOpening);
}

// The order of steps matters: the running start has to be set before BuildRows calculates the
// columns, and the running end can be read only afterwards.
int TfrmWLDZ::RunStatement()
{
    // A customer's balance is its receivable; a supplier's its payable,
    // which the payable's account answers as a credit.
    double qty = 0, closing = 0;
    m_dm.GetCurTotal(QStringLiteral("ction"), m_dm.AccountIdByNo(customer() ? kAccountsReceivable : kAccountsPayable), QString(), m_partner,
                     QString(), QString(), Conditions.text(btDateEnd), qty, closing);
    // The balance starts from the closing figure at the end date and runs towards the opening one.
    // For a supplier the sign is turned, so -800 on the account is shown as 800.
    GrdMain->Model().SetRunningStart(kBalance, customer() ? closing : -closing);
    const int code = OpenQuery();
    // A failed query returns here, before the rows and the label are rebuilt.
    if (code < 0)
        return code;
    BuildRows();
    // GetRunningEnd gives the opening balance, the value left after the running column has passed
    // all rows. Where it formats to an empty text, a "0" is shown.
    const QString value = RoundTo4Str(GrdMain->Model().GetRunningEnd(kBalance));
    lblOpening->setText(m_dm.GetLibString(1775) + QStringLiteral("：") + (value.isEmpty() ? QStringLiteral("0") : value));
    InitControls();
    return code;
}

void TfrmWLDZ::BuildRows()
{
    GeneralGridModel& grid = GrdMain->Model();
    grid.ApplyFieldList();
    grid.ClearData();
    const DataPacket& rows = cdsGetRecordSet.data();
    // With no records the grid is cleared and a message given. RunStatement still goes on to write
    // the label.
    if (rows.rowCount() == 0) {
        grid.RenderView();
        Inform(m_dm.GetServerMessage(kNoRows));
        return;
    }
    const auto field = [&](qsizetype r, QStringView name) { return rows.value(r, rows.fieldIndex(name)); };
    // A supplier's increase is the payable's (DTotal), its decrease ATotal.
    const int increaseKind = customer() ? kAmount1 : kAmount2, decreaseKind = customer() ? kAmount2 : kAmount1;
    // Room for the worst case, in which each record has its own month and so its own sum row, plus
    // the grand total: 3 records need 3 + 3 + 1 = 7 rows and get 8. The surplus is cut off at the
    // end.
    grid.SetDataRowCount(int(rows.rowCount()) * 2 + 2);
    int next = 1;
    double monthA = 0, monthD = 0, monthQty = 0, allA = 0, allD = 0, allQty = 0;
    // Starting from the first record's period keeps a sum row from appearing ahead of the first
    // record.
    int period = field(0, u"Period").toInt();
    // Writes a sum row at next and moves on. The ATotal sum goes into the column where the records
    // show ATotal: kAmount1 for a customer, kAmount2 for a supplier. The movement cell is left
    // unset.
    const auto sumRow = [&](const QString& caption, double qtySum, double a, double d, TColor color) {
        grid.SetDataCell(kNumber, next, caption);
        grid.SetDataCell(kQty, next, RoundTo4Str(qtySum));
        grid.SetDataCell(increaseKind, next, RoundTo4Str(a));
        grid.SetDataCell(decreaseKind, next, RoundTo4Str(d));
        grid.SetDataRowColor(next, color);
        ++next;
    };
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        // The quantity is summed from QtyReal, while the row displays Qty.
        const double a = number(field(r, u"ATotal")), d = number(field(r, u"DTotal")), q = number(field(r, u"QtyReal"));
        // A change of period closes the month before the new record is added. With periods 3, 3, 4
        // the row "3月" lands between the second and third records. The row is written in sort mode
        // 1 only, but the month's sums restart in every mode.
        if (const int p = field(r, u"Period").toInt(); p != period) {
            if (m_sortMode == 1)
                sumRow(QString::number(period) + QStringLiteral("月"), monthQty, monthA, monthD, kScrollBar);
            period = p;
            monthA = monthD = monthQty = 0;
        }
        monthA += a;
        monthD += d;
        monthQty += q;
        allA += a;
        allD += d;
        allQty += q;
        grid.SetDataCell(kDate, next, text(field(r, u"Date")));
        grid.SetDataCell(kNumber, next, text(field(r, u"Number")));
        grid.SetDataCell(kSummary, next, text(field(r, u"ZY")));
        grid.SetDataCell(kDcode, next, text(field(r, u"dCode")));
        grid.SetDataCell(kUnit, next, text(field(r, u"Unit")));
        grid.SetDataCell(kQty, next, text(field(r, u"Qty")));
        grid.SetDataCell(kPrice, next, text(field(r, u"Price")));
        // The two fields swap columns for a supplier, so that kAmount1 holds the increase on both
        // sides.
        grid.SetDataCell(kAmount1, next, text(field(r, customer() ? u"ATotal" : u"DTotal")));
        grid.SetDataCell(kAmount2, next, text(field(r, customer() ? u"DTotal" : u"ATotal")));
        grid.SetDataCell(kGroup, next, text(field(r, u"Wldz_zu")));
        grid.SetDataCell(kMove, next, text(field(r, u"Total")));
        grid.SetDataCell(kType, next, text(field(r, u"billstyle")));
        grid.SetDataCell(kRed, next, text(field(r, u"Red_Z")));
        grid.SetDataCell(kDetail, next, text(field(r, u"ZYdetail")));
        grid.SetDataCell(kTag, next, text(field(r, u"tableTag")));
        grid.SetDataCell(kPeriod, next, text(field(r, u"Period")));
        // The row id and the table tag are what SetGroup sends back to the server to identify the
        // record.
        grid.SetDataCell(kRowId, next, text(field(r, u"dj_jlid")));
        grid.SetDataCell(kInvoiced, next, text(field(r, u"kp_total")));
        if (text(field(r, u"Red_Z")) == u"T")
            grid.SetDataRowRed(next, true);
        ++next;
    }
    const TColor lightBlue = rgbColor(229, 235, 247);
    // No change of period follows the last month, so its sum is written after the loop.
    if (m_sortMode == 1)
        sumRow(QString::number(period) + QStringLiteral("月"), monthQty, monthA, monthD, lightBlue);
    sumRow(QStringLiteral("合计"), allQty, allA, allD, lightBlue);
    // next points one past the last row written. The count has to be cut before the calculation
    // and the rendering, so that unused rows take no part in either.
    grid.SetDataRowCount(next - 1);
    grid.ApplyCalcColumns();
    grid.RenderView();
}

// The mode is kept twice: btLMode goes to the procedure, while m_sortMode tells BuildRows whether
// to write month sums. Both must change before the statement is run again.
void TfrmWLDZ::SetSortMode(int mode)
{
    m_sortMode = mode;
    Conditions.set(btLMode, mode);
    RunStatement();
}

// Gives a group number to the current record, or to each row with the same bill code. Returns
// false when the current row has no bill code or when a save fails.
bool TfrmWLDZ::SetGroup(int group, bool thisLineOnly)
{
    const GeneralGridModel& grid = GrdMain->Model();
    const int current = grid.DataRowOf(GrdMain->GetCurrentRow());
    const QString bill = current > 0 ? grid.GetDataCell(kDcode, current).trimmed() : QString();
    if (bill.isEmpty())
        return false;
    const auto save = [&](int row) {
        return m_dm.ExecProc(QStringLiteral("Suc_ysyf_savewldzzuid;1"),
                             {QStringLiteral("@ldj_jlid"), QStringLiteral("@lZU_id"), QStringLiteral("@cTableTag")},
                             {grid.GetDataCell(kRowId, row).toLongLong(), group, grid.GetDataCell(kTag, row)});
    };
    // In the loop the save stands before "&& stored", so a failure does not stop the remaining
    // rows from being saved, yet the result stays false.
    bool stored = true;
    if (thisLineOnly)
        stored = save(current) >= 0;
    else
        for (int row = 1; row <= grid.DataRowCount(); ++row)
            if (grid.GetDataCell(kDcode, row).trimmed() == bill)
                stored = save(row) >= 0 && stored;
    // The statement is reloaded even after a failed save, so the grid shows what the server really
    // holds.
    RunStatement();
    return stored;
}

void TfrmWLDZ::RowDoubleClicked()
{
    // An id of 0 means the row has no bill to open.
    if (const int id = CurrentBillId(); id != 0)
        forms::drill::openBill(id, CurrentBillType());
}

void ShowPartnerReconciliation(client::TdmClient& dm, QChar side, const QString& partner, const QString& begin, const QString& end)
{
    auto* window = new TfrmWLDZ(dm, side, partner);
    forms::ShowMdiChild(window);
    // Both dates are needed to skip the dialog; if either is missing, the user is asked for the
    // period.
    if (!begin.isEmpty() && !end.isEmpty()) {
        window->Conditions.set(btDateBegin, begin);
        window->Conditions.set(btDateEnd, end);
    } else if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        // After a cancel the window stays open without a statement, and its setup is ended all the
        // same.
        window->EndSetup();
        return;
    }
    window->RunStatement();
    window->EndSetup();
}

} // namespace ledra::receivables
