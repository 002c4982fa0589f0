/*
 * Settles receipts, payments and deliveries against a partner's open bills. loadOpenBills fills
 * the second grid with one row per open item, and that grid is the shared state: the amount
 * settled now is typed into it or written by an allocator, and settledNow and the checks read it
 * back. The checks compare the allocated sum with the money available, and some of them offer to
 * allocate it. saveSettlement clears what is stored for the bill and writes the rows anew. Type 24
 * goes its own way, with its own offer and its own check against the goods settled in the main
 * grid.
 */
#include "modules/bills/BillSettlement.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/BillDocument.h"
#include "session/TdmClient.h"
#include "protocol/client/ServerConnection.h"
#include "session/messages/Messages.h"

#include <cmath>

namespace ledra::bills {

namespace {

// Cell kinds of the second grid's columns. kOpen holds what is still unsettled of a bill and kNow
// what this document settles of it, both signed; kTotal is also summed on the main grid for types
// 98 and 99.
constexpr int kDate = 83, kSummary = 91, kNumber = 99, kBill = 97, kType = 98, kTotal = 385, kOpen = 418, kNow = 419;

// The question before a post that allocates nothing yet: 是, 否 or 取消.
int askAutomaticAllocation()
{
    return forms::ShowMsg(QStringLiteral("您还没有将可分配金额分配到单据上,是否自动分配?"), QString(), forms::TMsgKind::mkWarning,
                          forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo | forms::TMsgButton::mbtCancel);
}

void inform(const QString& text, forms::TMsgKind kind = forms::TMsgKind::mkInformation)
{
    forms::ShowMsg(text, QString(), kind, forms::TMsgButton::mbtOK);
}

// The rows of the list: those with a date, a summary or a bill.
bool listedRow(const billgrid::GeneralWGridModel& g, int row)
{
    return !g.GetDataCell(kDate, row).trimmed().isEmpty() || !g.GetDataCell(kSummary, row).trimmed().isEmpty()
        || !g.GetDataCell(kBill, row).trimmed().isEmpty();
}

double money(const billgrid::GeneralWGridModel& g, int kind, int row)
{
    return StrToMoney(g.GetDataCell(kind, row));
}

// These types store their settled amounts negated and under type 2 in saveSettlement, and get
// their own wording in the messages.
bool payableSide(int billstyle)
{
    return billstyle == 66 || billstyle == 99;
}

} // namespace

// Type 24 lists open bills too but is not among these, so listsBillsToSettle and saveSettlement
// turn it down.
bool settlesOpenBills(int billstyle)
{
    return oneOf(billstyle, {4, 66, 98, 99});
}

bool listsOpenBillsOfPartner(int billstyle)
{
    return settlesOpenBills(billstyle) || billstyle == 24;
}

void showCurrentReceivable(client::TdmClient& dm, BillDocument& doc)
{
    if (doc.billstyle() != 24)
        return;
    const QString partner = doc.headValue(hfPartner).trimmed();
    // Emptied before the query, so that the former partner's figure does not stay when the partner
    // is blank or the server fails.
    doc.setCurrentReceivable(QString());
    if (partner.isEmpty())
        return;
    double quantity = 0, total = 0;
    try {
        // The receivable's key account (9) by its number, as of the log-in date.
        dm.GetCurTotal(QStringLiteral("ction"), QStringLiteral("9"), QString(), partner, doc.headValue(hfEmployee).trimmed(), QString(),
                       dm.login().LoginDateText, quantity, total);
    } catch (const ServerError&) {
        return; // shown empty: the list goes on without it
    }
    doc.setCurrentReceivable(RoundTo4Str(total));
}

// Returns the number of rows listed, 0 when the bill type, a hidden second grid or a blank partner
// leaves nothing to list, and -1 when the procedure reports failure.
int loadOpenBills(BillEntryContext& c)
{
    BillDocument& doc = c.doc;
    const QString partner = doc.headValue(hfPartner).trimmed();
    const bool deliveries = doc.billstyle() == 24;
    // Comes before the checks below, so the receivable is refreshed even while the second grid is
    // hidden.
    showCurrentReceivable(c.dm, doc);
    if (!listsOpenBillsOfPartner(doc.billstyle()) || !doc.formLayout().other.visible)
        return 0;
    billgrid::GeneralWGridModel& g = doc.grid(true);
    g.ClearData();
    if (partner.isEmpty()) {
        g.RenderView();
        return 0;
    }
    client::ClientDataSet rows(QStringLiteral("cdsOpenBills"));
    // A delivery settlement lists the customer's shipments not yet settled
    // in full, with their amount at price.
    const int listed = deliveries
        ? c.dm.OpenProcData(QStringLiteral("sy_GetSendBalance"),
                            {QStringLiteral("@szdcid"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2")}, {partner, 4, 0}, rows)
        : c.dm.OpenProcData(QStringLiteral("Suc_HQ_DWWJS"), {QStringLiteral("@szdcid")}, {partner}, rows);
    if (listed < 0)
        return -1;
    // The grid only grows here. Ten records need 12 rows: row 0, which holds no data, rows 1 to 10
    // and a spare one at the end.
    if (g.RowCount() < rows.recordCount() + 2)
        g.SetRowCount(rows.recordCount() + 2);
    int row = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const double open = rows.fieldByName(u"BalanceTotal").asFloat();
        if (std::abs(open) <= 0.00001)
            continue;
        // Counted apart from the records, so a record skipped for having nothing open leaves no
        // gap in the list.
        ++row;
        g.SetDataCell(kDate, row, rows.fieldByName(u"Date").asString());
        g.SetDataCell(kSummary, row, rows.fieldByName(u"ZY").asString());
        g.SetDataCell(kNumber, row, rows.fieldByName(u"Number").asString());
        g.SetDataCell(kTotal, row, RoundTo4Str(rows.fieldByName(deliveries ? u"HS_Total" : u"VchTotal").asFloat()));
        g.SetDataCell(kOpen, row, RoundTo4Str(open));
        g.SetDataCell(kBill, row, rows.fieldByName(u"dcode").asString());
        if (deliveries)
            g.SetDataCell(kType, row, rows.fieldByName(u"billstyle").asString());
        // Left blank, so that a fresh list carries over no allocation from the one before.
        g.SetDataCell(kNow, row, QString());
    }
    g.RenderView();
    return row;
}

bool listsBillsToSettle(const BillDocument& doc)
{
    if (!settlesOpenBills(doc.billstyle()) || !doc.formLayout().other.visible)
        return false;
    const billgrid::GeneralWGridModel& g = doc.grid(true);
    for (int r = 1; r < g.RowCount(); ++r)
        if (listedRow(g, r))
            return true;
    return false;
}

// A signed sum: 100 settled on one bill and -30 on a credit item give 70. An amount in a row
// without date, summary and bill does not count.
double settledNow(const BillDocument& doc)
{
    const billgrid::GeneralWGridModel& g = doc.grid(true);
    double sum = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        if (listedRow(g, r))
            sum += money(g, kNow, r);
    return sum;
}

// Overwrites whatever was allocated before. With 100 to allocate and 80, 90 and -30 open, the
// credit raises the amount to 130 and the rows get 80, 50 and -30, which sums to 100 again.
// `amount` is a local copy, so a remainder that finds no bill is not reported back.
void autoAllocate(BillDocument& doc, double amount)
{
    billgrid::GeneralWGridModel& g = doc.grid(true);
    auto dated = [&](int r) { return !g.GetDataCell(kDate, r).trimmed().isEmpty() || !g.GetDataCell(kSummary, r).trimmed().isEmpty(); };
    // Credit items first, in full: what they give back is allocated too.
    for (int r = 1; r < g.RowCount(); ++r) {
        if (!dated(r))
            continue;
        const double open = money(g, kOpen, r);
        // Positive rows are only reset in this pass; the second one fills them once all the
        // credits are counted in.
        if (open >= 0) {
            g.SetDataCell(kNow, r, QStringLiteral("0"));
        } else {
            g.SetDataCell(kNow, r, RoundTo4Str(open));
            amount += std::abs(open);
        }
    }
    for (int r = 1; r < g.RowCount(); ++r) {
        const double open = money(g, kOpen, r);
        if (!dated(r) || open < 0)
            continue;
        // The row that uses up the rest is settled in part, and the rows after it get 0.
        if (open >= amount) {
            g.SetDataCell(kNow, r, RoundTo4Str(amount));
            amount = 0;
        } else {
            g.SetDataCell(kNow, r, RoundTo4Str(open));
            amount -= open;
        }
    }
    g.RenderView();
}

// Checks each row before the sum, so that a wrong row is told first. The first refusal ends the
// check with its message, and the grid is not changed.
bool checkSettlementRows(client::TdmClient& dm, const BillDocument& doc, double accountTotal)
{
    const int b = doc.billstyle();
    const billgrid::GeneralWGridModel& g = doc.grid(true);
    double total = 0;
    bool any = false;
    for (int r = 1; r < g.RowCount(); ++r) {
        const double open = money(g, kOpen, r), now = money(g, kNow, r);
        const QString bill = g.GetDataCell(kBill, r).trimmed();
        // An amount needs something to be settled against: a row with neither bill nor summary may
        // not carry one.
        if ((bill.isEmpty() || bill == u"0") && g.GetDataCell(kSummary, r).isEmpty() && now != 0) {
            inform(QStringLiteral("结算金额非法录入，不能过账。"));
            return false;
        }
        int refusal = 0;
        // The amount must have the sign of the open amount and must not exceed it: with 100 open,
        // 120 gives 6042 and -5 gives 6044; with -30 open, 5 gives 6045. An open amount of 0
        // raises none of them.
        if ((now > open && open > 0) || (now < open && open < 0))
            refusal = 6042;
        else if (open > 0 && now < 0)
            refusal = 6044;
        else if (open < 0 && now > 0)
            refusal = 6045;
        if (refusal != 0) {
            inform(dm.GetServerMessage(refusal));
            return false;
        }
        total += now;
        any = any || now != 0;
    }
    // `any` keeps 50 and -50 from counting as no allocation although their sum is 0.
    if (!any && std::abs(total) < 0.00001) {
        inform(payableSide(b) ? QStringLiteral("所付款项没有作任何结算分配，不能过账。") : dm.GetServerMessage(6046));
        return false;
    }
    // Types 98 and 99 are measured against the main grid's total, the others against the amount
    // the caller passes.
    const double wanted = (b == 98 || b == 99) ? doc.grid(false).GetColumnTotal(kTotal) : accountTotal;
    if (std::abs(wanted - total) > 0.00001) {
        inform(QStringLiteral("可分配金额与实际分配的不等，不能过账，请调整您的数据。"), forms::TMsgKind::mkWarning);
        return false;
    }
    return true;
}

// Types other than 98 and 99 go by the receipt type. Where this is false, checkSettlement and
// checkSettlementSaved let the bill go on without looking at the list.
bool allocatesToBills(const BillDocument& doc)
{
    const int b = doc.billstyle();
    if (b == 98 || b == 99)
        return true;
    const int kind = doc.receiptType();
    return kind == 1 || kind == 3;
}

// True when the bill may go on. An allocation already made is checked against the reference
// amount; where there is none, the user is asked whether to allocate automatically.
bool checkSettlement(BillDocument& doc, double accountTotal)
{
    const int b = doc.billstyle();
    const bool receipt = b == 4 || b == 66;
    if (!allocatesToBills(doc))
        return true;
    const double reference = receipt ? accountTotal : doc.grid(false).GetColumnTotal(kTotal);
    double assignable = reference - settledNow(doc);
    bool automatic = false;
    // The difference is just settledNow, so this asks whether anything is allocated yet. With a
    // reference of 200, settling 300 is refused for all types; 150 passes for 4 and 66, which may
    // leave a remainder, but not for the others.
    if (std::abs(assignable - reference) > 0.00001) {
        if (assignable < -0.00001) {
            inform(QStringLiteral("您录入的结算金额超过了单据的可分配金额,请调整您的数据。"), forms::TMsgKind::mkWarning);
            return false;
        }
        if (assignable > 0.00001 && !receipt) {
            inform(QStringLiteral("您还没有将所有可分配金额全部分配到单据上,请调整您的数据。"), forms::TMsgKind::mkWarning);
            return false;
        }
    } else {
        // Cancel stops the post, No goes on with nothing allocated, Yes leads to the loop below.
        const int answer = askAutomaticAllocation();
        if (answer == forms::mrCancel)
            return false;
        automatic = answer == forms::mrYes;
    }
    if (!automatic || assignable <= 0.00001)
        return true;
    // What is still open of each row, in list order, until the amount is spent.
    billgrid::GeneralWGridModel& g = doc.grid(true);
    // Unlike autoAllocate this does not take credits first: with 100 to allocate and 80, 90 and
    // -30 open in that order, the rows get 80 and 20 and the loop ends before the credit, where
    // autoAllocate gives 80, 50 and -30.
    for (int r = 1; r < g.RowCount(); ++r) {
        if (g.GetDataCell(kDate, r).trimmed().isEmpty() && g.GetDataCell(kNumber, r).trimmed().isEmpty()
            && g.GetDataCell(kSummary, r).trimmed().isEmpty())
            continue;
        const double open = money(g, kOpen, r);
        const double outstanding = open - money(g, kNow, r);
        if (std::abs(outstanding) < 0.0001)
            continue;
        // A credit reached in time has a negative outstanding amount: it is taken whole, and
        // subtracting it raises what is left for the next rows.
        if (assignable > outstanding) {
            g.SetDataCell(kNow, r, RoundTo4Str(open));
            assignable -= outstanding;
        } else {
            g.SetDataCell(kNow, r, RoundTo4Str(assignable));
            break;
        }
    }
    g.RenderView();
    return true;
}

// The goods settled in the main grid (column kind 387) plus the receivable typed in the footer;
// the deliveries together have to match this.
double deliveryAmountToAllocate(const BillDocument& doc)
{
    return doc.mainGrid().GetColumnTotal(387) + StrToMoney(doc.settledReceivable());
}

// False only when the user cancels. Other bill types, a hidden list and amounts already allocated
// raise no question.
bool offerDeliveryAllocation(client::TdmClient& dm, BillDocument& doc)
{
    if (doc.billstyle() != 24 || !doc.formLayout().other.visible || std::abs(settledNow(doc)) >= 0.00001)
        return true;
    const billgrid::GeneralWGridModel& g = doc.grid(true);
    bool listed = false;
    for (int r = 1; r < g.RowCount() && !listed; ++r)
        listed = !g.GetDataCell(kBill, r).trimmed().isEmpty();
    const double amount = deliveryAmountToAllocate(doc);
    // Nothing is asked without a listed bill to allocate to or a positive amount to allocate.
    if (!listed || amount <= 0.00001)
        return true;
    const int answer = askAutomaticAllocation();
    if (answer == forms::mrCancel)
        return false;
    if (answer == forms::mrYes)
        allocateDeliveries(dm, doc, amount);
    return true;
}

bool checkDeliverySettledAmount(client::TdmClient& dm, const BillDocument& doc)
{
    if (doc.billstyle() != 24 || !doc.formLayout().other.visible)
        return true;
    const double settled = settledNow(doc), amount = deliveryAmountToAllocate(doc);
    // Both sides hold four decimals: compared in whole ten-thousandths.
    const double over = std::round((settled - amount) * 10000.0) / 10000.0;
    // Works in both directions. Against 100, sums of 100.0002 and 99.9998 are refused, 100.0001
    // goes on to the question below and 99.9999 passes without one.
    if (std::abs(over) > 0.0001) {
        inform(QStringLiteral("结算金额超过了发货单已选择的结算金额,请修改。"));
        return false;
    }
    if (over <= 0)
        return true;
    // The deliveries take the last ten-thousandth more than the goods and
    // the receivable used (a rounding remainder of the lines' amounts): the
    // question "…是否继续？" lets the user accept it. Going on only for equal
    // amounts, as once written, could never pass here.
    return forms::ShowMsg(dm.GetServerMessage(6047), QString(), forms::TMsgKind::mkConfirmation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// Needs both an allocation and a tax rate from 0 to 100, the limits included; the rate is read
// only once something is allocated. With `showMessages` false the answer comes without a message.
bool checkSettlementSplit(const BillDocument& doc, bool showMessages)
{
    if (std::abs(settledNow(doc)) >= 0.00001) {
        const double rate = StrToFloat4(doc.settlementTaxRate().trimmed());
        if (rate >= 0 && rate <= 100)
            return true;
        if (showMessages)
            inform(QStringLiteral("您录入的结算税率有误，结算税率值应在(0-100)之间。"), forms::TMsgKind::mkWarning);
        return false;
    }
    if (showMessages) {
        const int b = doc.billstyle();
        inform(b == 4        ? QStringLiteral("所收款项没有作任何结算分配，请先进行分配！")
                   : b == 66 ? QStringLiteral("所付款项没有作任何结算分配，请先进行分配！")
                             : QStringLiteral("款项没有作任何结算分配，请先进行分配！"),
               forms::TMsgKind::mkWarning);
    }
    return false;
}

// An answer of 0 means the settlement is stored. A server error counts as not stored, so
// checkSettlementSaved then holds the bill back.
bool isSettlementGathered(client::TdmClient& dm, int dcode)
{
    if (dcode <= 0)
        return false;
    try {
        return dm.ExecProc(QStringLiteral("Suc_JC_Mflow_Gather;1"), {QStringLiteral("@ndcoded")}, {dcode}) == 0;
    } catch (const ServerError&) {
        return false;
    }
}

bool checkSettlementSaved(client::TdmClient& dm, const BillDocument& doc, bool saveSettlementShown)
{
    const int b = doc.billstyle();
    if ((b != 4 && b != 66) || !allocatesToBills(doc))
        return true;
    // Comes first, so the user is told to allocate before being told to save.
    if (!checkSettlementSplit(doc, true))
        return false;
    if (isSettlementGathered(dm, doc.dcode()))
        return true;
    inform(saveSettlementShown ? QStringLiteral("当前单据的结算金额还未保存，请先进行[保存结算]操作。")
                               : QStringLiteral("当前单据的结算金额还未保存，请先进行[保存]操作。"),
           forms::TMsgKind::mkWarning);
    return false;
}

namespace {
// The value lists in clearSettlement and saveSettlement follow this order, so a change here must
// be made in both of them.
const QStringList kSaveSettlementNames{QStringLiteral("@szdcID"), QStringLiteral("@ndCode"), QStringLiteral("@ndcoded"),
                                       QStringLiteral("@dTotal"), QStringLiteral("@nType"),  QStringLiteral("@nMode")};
}

// Uses the procedure of the row saves with -1 as the bill. saveSettlement skips rows with a
// negative bill number, so no row save carries that value.
int clearSettlement(client::TdmClient& dm, int dcode, bool posted)
{
    return dm.ExecProc(QStringLiteral("Suc_Save_Mflow_Gather;1"), kSaveSettlementNames, {QString(), -1, dcode, 0.0, 0, posted});
}

// Replaces the stored settlement of `dcode`. Because the old one is cleared first, a row set back
// to zero needs no call of its own and is skipped below.
bool saveSettlement(client::TdmClient& dm, const BillDocument& doc, int dcode, bool posted)
{
    const int b = doc.billstyle();
    if (!settlesOpenBills(b))
        return false;
    const int type = payableSide(b) ? 2 : 1;
    const QString gone = QStringLiteral("单据可能已经被其他用户删除，不能保存结算数据。");
    const QStringList& names = kSaveSettlementNames;
    const int cleared = clearSettlement(dm, dcode, posted);
    if (cleared < 0) {
        if (cleared == -6052)
            inform(gone);
        return false;
    }
    const billgrid::GeneralWGridModel& g = doc.grid(true);
    const QString partner = doc.headValue(hfPartner).trimmed();
    // The row saves stand or fall together: the first refused row rolls back those written before
    // it.
    dm.ServerBeginTrans();
    for (int r = 1; r < g.RowCount(); ++r) {
        const double amount = payableSide(b) ? -money(g, kNow, r) : money(g, kNow, r);
        const QString billText = g.GetDataCell(kBill, r).trimmed();
        // A row without a bill number is still saved, with 0 as its bill.
        const int bill = billText.isEmpty() ? 0 : billText.toInt();
        if (dcode <= 0 || bill < 0 || std::abs(amount) < 0.00001)
            continue;
        const int result = dm.ExecProc(QStringLiteral("Suc_Save_Mflow_Gather;1"), names, {partner, bill, dcode, amount, type, posted});
        // Refusals come back as negative message numbers: -6044 shows message 6044, while -6052
        // has its own text here.
        if (result < 0) {
            dm.ServerRollbackTrans();
            inform(result == -6052 ? gone : dm.GetServerMessage(-result));
            return false;
        }
    }
    dm.ServerCommitTrans();
    return true;
}

} // namespace ledra::bills
