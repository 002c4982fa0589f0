/*
 * Fills and maintains the rows of a bill's main and second grid in response to picks, double
 * clicks, edits and header changes, and computes the footer. A goods pick runs through a fixed
 * chain: refusal checks, goods cells, tax rate, batch, price track, unit price, then
 * recalculation, each step reading cells the earlier ones wrote. The last batch pick is kept in
 * m_batchCopy for the price step, and the partner's price level is kept from the last partner
 * pick. For sales with gifts, giftRows records which row sells which product, and the gift lines
 * in the second grid are derived from it.
 */
#include "modules/bills/BillRowFill.h"

#include "session/TdmClient.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/misc/BasicTypes.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/grid/model/GridFormulas.h"
#include "session/messages/Messages.h"
#include "modules/basedata/GoodsPickers.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/basedata/TfrmSelectFeeItem.h"
#include "modules/bills/BillCustomItems.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/BillFeeAllocation.h"
#include "modules/bills/BillSettlement.h"
#include "modules/bills/BillTypeSets.h"

#include <cmath>

namespace ledra::bills {
namespace {

using basedata::PickRequest;
using basedata::TBaseArray;
using basedata::TBaseRecord;
using billgrid::GeneralWGridModel;
using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;
using O = TBaseSelectOption;

// Two numberings meet in this code: these are grid column kinds, while the layout arrays are
// indexed by bill column number. Quantity, for instance, is kind 311 in the grid but cols[27] in
// the layout.
constexpr int kGoods = 13, kQty = 311, kPrice = 361, kTaxPrice = 362, kCostPrice = 364, kTax = 188, kDiscount = 187, kLastBuy = 374,
              kRetail = 373, kBatchRec = 441, kUnitNo = 442, kBaseUnit = 158, kRatio = 11, kUnit = 6;
const QString kAllGoods = QStringLiteral("00000"); // RefreshGifts of every product

void info(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}
double num(const QString& text)
{
    return StrToFloat4(text.trimmed());
}
bool upperIs(const QString& text, QStringView word)
{
    return text.trimmed().toUpper() == word;
}

// Which grid a kind of the second grid's "handled" event calls.
const TBillColumns& columnsOf(const BillDocument& doc, bool other)
{
    return other ? doc.layout().OtherColumns : doc.layout().Columns;
}

} // namespace

// ---- footer ---------------------------------------------------------------------------

double goodsAmountTotal(const BillDocument& doc)
{
    const GeneralWGridModel& g = doc.grid(false);
    if (!isFeeAllocationBill(doc.billstyle()))
        return g.GetColumnTotal(385);
    // A fee allocation bill counts just its positive amounts, and a row flagged "1" in kind 175
    // gives up its kind 386 amount. A flagged row of 113 with 13 in kind 386 adds 100, an
    // unflagged one adds 113, and a row of -5 adds nothing.
    double sum = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        const double amount = num(g.GetCell(385, r));
        if (amount > 0)
            sum += amount - (g.GetCell(175, r).trimmed() == u"1" ? num(g.GetCell(386, r)) : 0);
    }
    return sum;
}

BillFooter computeFooter(const BillDocument& doc, const FooterInputs& in)
{
    BillFooter f;
    const int b = doc.billstyle();
    const GeneralWGridModel& main = doc.grid(false);
    const GeneralWGridModel& other = doc.grid(true);
    const bool otherShown = doc.formLayout().other.visible;
    // A hidden second grid counts as 0, even if rows are still held in its model.
    auto otherTotal = [&](int kind) { return otherShown ? other.GetColumnTotal(kind) : 0.0; };
    // The tests run from custom types to assembly bills to the rest, and the first two return
    // early. Fields a branch does not set keep the defaults of BillFooter, so the Shown flags tell
    // the window which group of values to read.
    if (b >= 1000) {
        f.customShown = true;
        f.customSum = main.GetColumnTotal(385);
        return f;
    }
    if (inSet(b, BillTypeSet::Assembly)) {
        f.assemblyShown = true;
        f.assemblyQty = main.GetColumnTotal(kQty);
        f.sumQty = otherTotal(kQty);
        f.sumTotal1 = f.total = otherTotal(doc.layout().OtherColumns[38].Visible ? 387 : 396);
        f.beforeDiscount = otherTotal(385);
        f.assemblyTotal = main.GetColumnTotal(385);
        return f;
    }
    const double billTotal = doc.billTotal();
    f.sumQty = main.GetColumnTotal(kQty);
    f.sumTotal1 = billTotal;
    f.beforeDiscount = main.GetColumnTotal(b == 57 ? 421 : 396);
    f.realShown = true;
    f.realTotal = billTotal - in.oddment;
    f.total = in.settledReceivable + main.GetColumnTotal(385);
    if (b == 24)
        f.assignable = std::abs(otherTotal(419)) - std::abs(main.GetColumnTotal(385)) - std::abs(in.settledReceivable);
    else if (b == 4 || b == 66)
        f.assignable = in.accountTotal - otherTotal(419); // the second grid's totals event
    else
        f.assignable = in.settledReceivable + main.GetColumnTotal(385) - otherTotal(419);
    if (b == 36 || b == 93) {
        f.accountShown = true;
        f.accountTotal = goodsAmountTotal(doc);
    }
    return f;
}

// ---- the row fill -----------------------------------------------------------------------

BillRowFill::BillRowFill(BillEntryContext context)
    : m_c(context)
    , m_tracking(context)
{
    // Both values are read once for the life of this object. The account id goes into kind 56 of
    // each goods row, and the tax rate serves as the default of writeTaxRate; a later change of
    // the system value is not picked up here.
    m_rowAccountId = m_c.dm.AccountIdByNo(8);
    defaultTaxRate = StrToFloat4(m_c.dm.ReadSysValue(QStringLiteral("allrate")).trimmed());
}

// The place is a fallback taken from the header. Callers that pass it through columnValueText let
// a warehouse named in the row itself win over it.
QString BillRowFill::stockPlace() const
{
    const int b = m_c.doc.billstyle();
    if (oneOf(b, {16, 17, 21, 48, 49}))
        return m_c.doc.headValue(hfWarehouse2);
    if (oneOf(b, {26, 28, 29, 30, 31, 50, 51}))
        return m_c.doc.headValue(hfPartner);
    return m_c.doc.headValue(hfWarehouse);
}

// Searches downwards from `row` only, so gaps above it are not reused. The grid always keeps an
// empty row after the one returned: with RowCount 5 and rows 1 to 4 filled, r ends at 5, the count
// becomes 7, and row 6 stays spare.
int BillRowFill::nextFreeRow(int kind, int row)
{
    GeneralWGridModel& g = m_c.doc.grid(false);
    int r = std::max(row, 1);
    while (r < g.RowCount() && !g.GetCell(kind, r).trimmed().isEmpty())
        ++r;
    if (r >= g.RowCount() - 1)
        g.SetRowCount(r + 2);
    return r;
}

// Two cases lock a row: a return made from its source bill locks all rows, and a bill whose rows
// were taken elsewhere locks those with a value in kind 329. mainGridCanModify repeats both tests
// but leaves the quantity open, so a change to one belongs in the other.
bool BillRowFill::rowLocked(int row) const
{
    const int b = m_c.doc.billstyle();
    if ((b == 6 || b == 45) && m_c.doc.returnFromSource())
        return true;
    return (b == 11 || b == 34) && m_c.doc.rowsTaken() && std::abs(num(m_c.doc.grid(false).GetCell(329, row))) > 0.00001;
}

void BillRowFill::mainGridSelectBasic(const QString& filter, int kind, int row, bool& modified)
{
    if (m_c.doc.state().readOnly() || rowLocked(row))
        return;
    switch (kind) {
    case 1:
    case 2:
        pickGoods(filter, kind, row, modified);
        break;
    case 46:
    case 47:
        // The pick stands left of `||` so that it runs even when `modified` is already true. A
        // cancelled pick cannot reset the flag.
        modified = pickWarehouse(false, filter, kind, row) || modified;
        break;
    case 54:
    case 55:
        modified = pickAccount(false, filter, kind, row) || modified;
        break;
    case 26:
    case 27:
        modified = pickCustomItem(row) || modified;
        break;
    default:
        break;
    }
}

// Shows the reason itself and returns true, so the caller just skips the item. The grids are
// scanned as they stand at the moment of the call, which means that in a multiple pick an item is
// also compared with the rows written for the items before it.
bool BillRowFill::refusedGoods(const TBaseRecord& r, LineTracking tracking)
{
    const int b = m_c.doc.billstyle();
    const GeneralWGridModel& main = m_c.doc.grid(false);
    const GeneralWGridModel& other = m_c.doc.grid(true);
    auto inGrid = [&](const GeneralWGridModel& g) {
        for (int row = 1; row < g.RowCount(); ++row)
            if (g.GetCell(kGoods, row).trimmed() == r.TypeID)
                return true;
        return false;
    };
    auto refuse = [&](const char* text) {
        info(QString::fromUtf8(text).arg(r.UserCode, r.FullName));
        return true;
    };
    // The order of the tests decides which message the user sees. A product that is already on a
    // price change bill and also out of stock is reported as a duplicate.
    if (b == 57 && inGrid(main))
        return refuse("调价单不允许在同一张单据上对同一个商品多次调价，商品[%1](%2)已经被选择调价，不能再次选择。");
    if (b == 57 && std::abs(r.Qty) < 0.00001)
        return refuse("商品[%1](%2)库存数为0，不能进行调价，请先进行报损或报溢。");
    if (b == 21 && inGrid(main))
        return refuse("调拨单不允许在同一张单据上对同一个商品多次调拨，商品[%1](%2)已经被选择调拨，不能再次选择。");
    if (b == 16 && inGrid(main))
        return refuse("拆分/组装的商品[%1](%2)不能有重复，请重新选择。");
    if (b == 16 && m_c.doc.formLayout().other.visible && inGrid(other))
        return refuse("组装与拆分单不能对商品本身进与组装或拆分，[%1](%2)已经被选择，请重新选择。");
    if (b == 161 && tracking.batchMode != 0)
        return refuse("估价入库单不能选择管理批号序列号的商品，商品[%1](%2)管理了批号序列号，不能被选择。");
    return false;
}

// Must run before pickBatch, because it resets the batch record to "-9999" and a batch choice then
// replaces that. The unit is reset as well, to unit number 1 with the base unit flag "1", so a row
// that was switched to another unit starts again from the first one.
void BillRowFill::writeGoods(bool other, int row, const TBaseRecord& r, LineTracking tracking)
{
    GeneralWGridModel& g = m_c.doc.grid(other);
    g.SetDataCell(79, row, QString::number(r.Rec));
    g.SetDataCell(kGoods, row, r.TypeID);
    g.SetDataCell(1, row, r.UserCode);
    g.SetDataCell(2, row, r.FullName);
    g.SetDataCell(3, row, r.Standard);
    g.SetDataCell(4, row, r.Model);
    g.SetDataCell(5, row, r.Origin);
    if (m_c.doc.billstyle() == 11)
        g.SetDataCell(9, row, r.BarCode);
    g.SetDataCell(kUnit, row, r.Unit1);
    g.SetDataCell(176, row, r.Unit1);
    g.SetDataCell(7, row, r.Unit2);
    g.SetDataCell(kRatio, row, RoundTo4Str(r.UnitRate1));
    g.SetDataCell(56, row, m_rowAccountId);
    g.SetDataCell(12, row, QString::number(r.CostMode));
    g.SetDataCell(kBatchRec, row, QStringLiteral("-9999"));
    g.SetDataCell(kUnitNo, row, QStringLiteral("1"));
    g.SetDataCell(kBaseUnit, row, QStringLiteral("1"));
    // The tracking of the goods, kept with the line for the entry and the checks.
    g.SetLineTracking(row, tracking);
}

// In the main grid a new row inherits the rate of the row above. With a default of 13 and a rate
// of 9 typed in row 3, row 4 gets 9, while row 1 or a row below a blank rate gets 13. The second
// grid works the other way: a shown column takes the default, a hidden one copies the row above,
// or 0 in the first row.
void BillRowFill::writeTaxRate(bool other, int row, bool columnShown)
{
    GeneralWGridModel& g = m_c.doc.grid(other);
    QString rate;
    if (!other) {
        if (!columnShown)
            return;
        if (row == 1)
            rate = RoundTo4Str(defaultTaxRate);
        else if (row > 1)
            rate = g.GetCell(kTax, row - 1).trimmed().isEmpty() ? RoundTo4Str(defaultTaxRate) : g.GetCell(kTax, row - 1);
        else
            rate = QStringLiteral("0");
    } else {
        rate = columnShown ? RoundTo4Str(defaultTaxRate) : row <= 1 ? QStringLiteral("0") : g.GetCell(kTax, row - 1);
    }
    g.SetDataCell(kTax, row, rate);
    g.SetCell(kTax, row, rate);
}

void BillRowFill::pickBatch(bool other, int row, int costMode, const QString& goods, const QString& place)
{
    const int b = m_c.doc.billstyle();
    GeneralWGridModel& g = m_c.doc.grid(other);
    forms::TConditions& k = m_c.conditions;
    k.set(btPtype, goods);
    // The window's slots are not bound to the header fields: the row's own
    // warehouse, else the stock place, always.
    k.set(btKtype, m_c.doc.columnValueText(other, row, 0, place));
    k.set(btKType2, m_c.doc.headValue(hfWarehouse2));
    // The picker works on a copy, so what it answers does not flow back into the shared
    // conditions. The copy outlives this call because writeUnitPrice reads the batch price from
    // it.
    m_batchCopy = k;
    // For these types the two warehouses change places: the header's second warehouse becomes the
    // one searched, and the row's own place moves to the second slot.
    if (!other && oneOf(b, {16, 21, 49})) {
        const QVariant first = m_batchCopy.value(btKtype);
        m_batchCopy.set(btKtype, m_batchCopy.value(btKType2));
        m_batchCopy.set(btKType2, first);
    }
    if (!basedata::SelectBatchPrice(m_c.dm, m_batchCopy, u'S', m_c.parent))
        return;
    g.SetDataCell(kBatchRec, row, m_batchCopy.text(btCustom01));
    g.SetDataCell(kCostPrice, row, m_batchCopy.text(btPrice));
    // The second grid takes just the batch record and its cost price. Date, batch number and unit
    // price are filled for the main grid alone.
    if (other)
        return;
    g.SetDataCell(81, row, m_batchCopy.text(btProDate));
    g.SetDataCell(10, row, m_batchCopy.text(btBlockNo));
    // The batch price becomes the unit price here, and writeUnitPrice relies on it: for cost mode
    // 3 it leaves the price of these types untouched.
    if (oneOf(b, {16, 17, 21, 139}))
        g.SetDataCell(kPrice, row, m_batchCopy.text(btPrice));
    Q_UNUSED(costMode);
}

TProductPrice LoadPriceTrack(client::TdmClient& dm, const QString& partner, const QString& goods, const QString& place)
{
    TProductPrice p;
    // The fourth argument is an output: the server's packed prices come back in position 3 of the
    // answered arguments. If the call reports false, the record is returned zeroed, so callers see
    // prices of 0 and not an error.
    const auto answer = dm.call(u"GetPriceTrack", {partner, goods, place, QVariant()});
    if (answer.result.toBool())
        VarToProductPrice(answer.args.value(3), p);
    return p;
}

TProductPrice BillRowFill::priceTrack(const QString& goods, const QString& place)
{
    return LoadPriceTrack(m_c.dm, m_c.doc.headValue(hfPartner), goods, place);
}

// Chooses the price source by bill type. It reads the cost price cell left by the batch pick, the
// batch price in m_batchCopy and the tax rate cell, so pickBatch and writeTaxRate have to run
// before it. Bill types not listed keep the unit price cell as it is.
void BillRowFill::writeUnitPrice(int row, int costMode, const TProductPrice& t)
{
    const int b = m_c.doc.billstyle();
    GeneralWGridModel& g = m_c.doc.grid(false);
    const int level = partnerPriceLevel;
    const bool option82 = m_c.dm.SysOption(82);
    auto discount = [&] {
        if (option82 && t.agi != 0)
            g.SetCell(kDiscount, row, RoundTo4Str(t.agi));
    };
    // Purchases know two levels: 0 takes zjPrice and 1 takes cbprice. Any other level, including
    // the -1 set when no partner is chosen, gives 0.
    auto purchaseLevel = [&] { return level == 0 ? t.zjPrice : level == 1 ? t.cbprice : 0.0; };
    auto write = [&](double price) { g.SetDataCell(kPrice, row, RoundTo4Str(price)); };
    if (b == 6) {
        write(costMode != 0 ? num(g.GetCell(kCostPrice, row)) : purchaseLevel());
        discount();
    } else if (b == 9 || b == 141) {
        write(costMode == 3 ? num(m_batchCopy.text(btPrice)) : t.CostPrice);
    } else if (oneOf(b, {11, 23, 25, 45, 151})) {
        // The array index is the partner's price level, and ysPrice4 stands last: level 5 means
        // ysPrice5, level 6 ysPrice6 and level 7 ysPrice4. Levels outside 0 to 7 give 0.
        const double prices[] = {t.JG_90, t.xsprice, t.ysPrice1, t.ysPrice2, t.ysPrice3, t.ysPrice5, t.ysPrice6, t.ysPrice4};
        const double v = level >= 0 && level < 8 ? prices[level] : 0.0;
        // With option 76 on, the prices of levels 2 to 6 include tax, so the net price is worked
        // back from them: 113 at a rate of 13 gives 113 / 1.13 = 100. Levels 0, 1 and 7 are
        // written as they are.
        if (m_c.dm.SysOption(76) && level >= 2 && level <= 6) {
            g.SetDataCell(kTaxPrice, row, RoundTo4Str(v));
            const double rate = num(g.GetCell(kTax, row));
            write(std::abs(rate) <= 0.00001 ? v : v / (rate / 100 + 1));
        } else {
            write(v);
        }
        g.SetDataCell(kLastBuy, row, RoundTo4Str(t.zjPrice));
        discount();
    } else if (oneOf(b, {16, 17, 21, 126, 139})) {
        if (costMode != 3)
            write(t.CostPrice);
    } else if (oneOf(b, {27, 34, 150, 161})) {
        write(purchaseLevel());
        discount();
    } else if (b == 31) {
        if (costMode != 0)
            write(num(g.GetCell(kCostPrice, row)));
    } else if (b == 57) {
        // A price change bill records the present cost in kind 368 and gets no unit price here.
        g.SetDataCell(368, row, RoundTo4Str(t.CostPrice));
    }
}

// Runs after the cells of the row are written. The quantity drives the calculation in the main
// grid when its column is shown, bound to QTY and the bill is no warehouse bill; otherwise the
// price does, if its column is shown and bound to PRICE. If neither holds, the row is refreshed
// and just the type-specific steps below apply.
void BillRowFill::recalculate(bool other, int row)
{
    const int b = m_c.doc.billstyle();
    GeneralWGridModel& g = m_c.doc.grid(other);
    const TBillColumns& cols = columnsOf(m_c.doc, other);
    g.RefreshRow(row);
    if (!other && cols[27].Visible && upperIs(cols[27].Col_mc, u"QTY") && !inSet(b, BillTypeSet::Warehouse))
        g.ApplyEditText(kQty, row);
    else if (cols[28].Visible && upperIs(cols[28].Col_mc, u"PRICE"))
        g.ApplyEditText(kPrice, row);
    if (!other && oneOf(b, {11, 16, 17, 23, 25, 27, 34, 150, 151}))
        g.RecalcCell(kQty, row);
    if (other && (b == 11 || b == 16))
        g.ApplyEditText(kQty, row);
}

// Puts one or more picked goods into the main grid from `row` on. The first item takes the clicked
// row and each later one the next free row below it. Cancelling the picker or the row warning
// leaves the grid unchanged, as nothing is written before both are answered.
void BillRowFill::pickGoods(const QString& filter, int kind, int row, bool& modified)
{
    BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    const TBillColumns& cols = doc.layout().Columns;
    if ((kind == 1 && cols[8].Readonly) || (kind == 2 && cols[9].Readonly))
        return;
    GeneralWGridModel& g = doc.grid(false);
    const QString place = stockPlace();
    TBaseSelectOptions options = O::bopInsert;
    // Several goods can be picked only from an empty row. A row that already holds goods is
    // replaced by a single choice.
    if (g.GetDataCell(kGoods, row).trimmed().isEmpty())
        options |= O::bopMultiSelect;
    if (b == 57 || m_c.dm.SysOption(9))
        options |= O::bopDisplayQty;
    if (inSet(b, BillTypeSet::Warehouse))
        options |= O::bopFactGoods;
    if (oneOf(b, {26, 30, 50}))
        options |= O::bopCommission;
    if (oneOf(b, {28, 31, 51}))
        options |= O::bopRecommission;
    if (b == 29)
        options |= O::bopSendCommission;
    PickRequest request;
    request.kind = iface::sbtPType;
    request.searchType = u'~';
    request.searchText = filter;
    request.kTypeId = doc.columnValueText(false, row, 0, place);
    request.assistant2 = QString::number(b);
    request.options = options;
    TBaseArray picked;
    if (!basedata::SelectBase(m_c.dm, request, picked, m_c.parent) || picked.isEmpty())
        return;
    // Data rows are RowCount - 1. With a count of 21 and 18 rows filled, 2 are free, so a pick of
    // 3 brings up the warning.
    const int freeRows = g.RowCount() - 1 - g.CountFilledRows(kGoods);
    if (picked.size() > freeRows) {
        if (ShowMsg(QStringLiteral("当前选择的商品种类与已经选择的商品种类累计超过单据允许的最大行数，是否继续？"), QString(),
                    TMsgKind::mkWarning, TMsgButton::mbtOK | TMsgButton::mbtCancel)
            != forms::mrOk)
            return;
        int below = 0;
        for (int r = row + 1; r < g.RowCount(); ++r)
            below += g.GetCell(kGoods, r).trimmed().isEmpty() ? 0 : 1;
        // Makes room for the filled rows below, the rows up to and including the current one, and
        // the picks. From row 19 with 3 picks and nothing below, the count becomes 0 + 19 + 3 + 1
        // = 23, so rows 19 to 21 take the goods and row 22 stays free.
        g.SetRowCount(below + row + int(picked.size()) + 1);
    }
    const bool withGifts = m_c.dm.SysOption(78) && b == 11;
    const bool taxShown = cols[35].Visible;
    // The tracking of all picked goods in one call.
    QStringList ids;
    // Blank ids are added too, since the tracking is later read by the index of the picked item.
    // Leaving one out would shift the tracking of the goods after it.
    for (const TBaseRecord& r : picked)
        ids.append(r.TypeID);
    const QList<LineTracking> tracking = m_tracking.fetchTracking(ids);
    int target = row;
    for (qsizetype i = 0; i < picked.size(); ++i) {
        const TBaseRecord& r = picked[i];
        if (r.TypeID.trimmed().isEmpty() || refusedGoods(r, tracking.value(i)))
            continue;
        const QString before = g.GetDataCell(kGoods, target).trimmed();
        // Other goods wipe the row, so no cell of the old product survives. Picking the same goods
        // again keeps the cells that the steps below do not write.
        if (!before.isEmpty() && before != r.TypeID)
            g.ClearRow(target);
        if (withGifts && before != r.TypeID) {
            // Entries have the form "row=goods", such as "3=00012". The old pair is removed before
            // the new one is added, or the replaced product would still count as sold in that row.
            if (!before.isEmpty())
                giftRows.removeAll(QStringLiteral("%1=%2").arg(target).arg(before));
            giftRows.append(QStringLiteral("%1=%2").arg(target).arg(r.TypeID));
        }
        writeGoods(false, target, r, tracking.value(i));
        writeTaxRate(false, target, taxShown);
        // Cost mode 3 asks for a batch on the listed bill types. Modes 1 and 2 ask only on types 6
        // and 31, where writeUnitPrice takes its price from the cost cell that the batch pick
        // fills.
        const bool batch = (r.CostMode == 3 && oneOf(b, {6, 9, 11, 16, 17, 21, 23, 25, 31, 57, 139, 141, 164, 166, 168}))
            || ((r.CostMode == 1 || r.CostMode == 2) && (b == 6 || b == 31));
        if (batch)
            pickBatch(false, target, r.CostMode, r.TypeID, place);
        const TProductPrice track = priceTrack(r.TypeID, place);
        // A first value only: for the sale types writeUnitPrice replaces it with zjPrice, so this
        // line has to stay ahead of that call.
        g.SetDataCell(kLastBuy, target, RoundTo4Str(track.agizj_price));
        if (m_c.dm.SysOption(82))
            g.SetCell(kDiscount, target, RoundTo4Str(track.agi));
        writeUnitPrice(target, r.CostMode, track);
        // A price change bill takes the stock quantity the picker returned as its quantity. It has
        // to be in place before the recalculation.
        if (b == 57)
            g.SetDataCell(kQty, target, RoundTo4Str(r.Qty));
        g.SetDataCell(kRetail, target, RoundTo4Str(track.ysPrice4));
        recalculate(false, target);
        target = nextFreeRow(kGoods, target);
    }
    // Gifts are worked out once after the loop, since one product may be sold in several rows.
    // Asking for all goods also removes gifts of products that were replaced.
    if (withGifts)
        refreshGifts(kAllGoods);
    modified = true;
}

bool BillRowFill::pickWarehouse(bool other, const QString& filter, int kind, int row)
{
    const TBillColumns& cols = columnsOf(m_c.doc, other);
    if ((kind == 46 && cols[1].Readonly) || (kind == 47 && cols[2].Readonly))
        return false;
    PickRequest request;
    request.kind = iface::sbtKType;
    request.searchText = filter;
    TBaseArray picked;
    if (!basedata::SelectBase(m_c.dm, request, picked, m_c.parent) || picked.isEmpty())
        return false;
    GeneralWGridModel& g = m_c.doc.grid(other);
    // The id in kind 48 is the value that counts; kinds 46 and 47 show its code and name. Choosing
    // a warehouse here does not price the row again.
    g.SetDataCell(48, row, picked.first().TypeID);
    g.SetDataCell(46, row, picked.first().UserCode);
    g.SetDataCell(47, row, picked.first().FullName);
    g.RefreshRow(row);
    return true;
}

// Picks an account for a row, or a fee item on bill types 160 and 165. All refusals come before
// the first cell is written, so a refused account leaves the row as it was.
bool BillRowFill::pickAccount(bool other, const QString& filter, int kind, int row)
{
    const int b = m_c.doc.billstyle();
    const TBillColumns& cols = columnsOf(m_c.doc, other);
    if ((kind == 54 && cols[4].Readonly) || (kind == 55 && cols[5].Readonly))
        return false;
    GeneralWGridModel& g = m_c.doc.grid(other);
    if (!other && (b == 160 || b == 165))
        return pickFeeItem(row);
    PickRequest request;
    request.kind = iface::sbtAType;
    request.searchText = filter;
    request.subjectType = other ? m_c.doc.layout().QT_KMtype
                                : ((b == 4 || b == 66) && !m_c.dm.SysOption(101) ? 3 : m_c.doc.layout().ZY_KMtype);
    if (other)
        request.assistant1 = QString::number(m_c.dm.GetJxcPeriod());
    TBaseArray picked;
    if (!basedata::SelectBase(m_c.dm, request, picked, m_c.parent) || picked.isEmpty())
        return false;
    const TBaseRecord& a = picked.first();
    if (!other) {
        auto startsWithKey = [&](std::initializer_list<int> numbers) {
            for (int n : numbers) {
                const QString key = m_c.dm.AccountIdByNo(n).trimmed();
                // An account belongs to a key account when its id begins with the key's id. An
                // empty key has to be skipped, because each text starts with the empty text and
                // every account would be refused.
                if (!key.isEmpty() && a.TypeID.startsWith(key))
                    return true;
            }
            return false;
        };
        // The key accounts by their system numbers: 1 receivable, 2 payable,
        // 3 cash, 4 bank.
        if ((b == 4 || b == 66) && startsWithKey({1, 2})) {
            info(QStringLiteral("对不起，收款单、付款单上表格不可以录入应收、应付会计科目。"));
            return false;
        }
        if ((b == 98 || b == 99) && startsWithKey({1, 2, 3, 4})) {
            info(QStringLiteral("对不起，应收调减单、应付调减单上表格不可以录入应收、应付、现金、银行会计科目。"));
            return false;
        }
        if (m_c.dm.SQLFirstValue(QStringLiteral("BillEntry.StockAccount"), {{QStringLiteral("id"), a.TypeID}}).toInt() > 0) {
            info(QStringLiteral("对不起，收（付）款单、应收（应付）调减单上表格不可以录入存货对应科目。"));
            return false;
        }
    }
    g.SetDataCell(56, row, a.TypeID);
    g.SetDataCell(54, row, a.UserCode);
    g.SetDataCell(55, row, a.FullName);
    g.RefreshRow(row);
    return true;
}

// A fee allocation row names a fee item instead of an account: its id, code
// and name in the account columns, its tax flag in 字符串4 and one piece.
bool BillRowFill::pickFeeItem(int row)
{
    // This is a reference to the shared conditions, so the chosen fee item stays in them after the
    // call. changeUnit, by contrast, works on a copy.
    forms::TConditions& k = m_c.conditions;
    k.set(btVchType, m_c.doc.billstyle());
    if (!basedata::SelectFeeItem(m_c.dm, k, m_c.parent))
        return false;
    GeneralWGridModel& g = m_c.doc.grid(false);
    g.SetDataCell(56, row, k.text(btCustom04));
    g.SetDataCell(54, row, k.text(btCustom01));
    g.SetDataCell(55, row, k.text(btCustom02));
    g.SetDataCell(175, row, k.text(btCustom03));
    g.SetDataCell(kQty, row, QStringLiteral("1"));
    return true;
}

// A row of a custom bill type names one of the type's items and its account.
bool BillRowFill::pickCustomItem(int row)
{
    const int b = m_c.doc.billstyle();
    if (b < 1000)
        return false;
    TCustomBillDetail item;
    item.BillStyle = b;
    item.Direct = m_c.doc.customBill().Direct;
    if (!SelectCustomBillItem(m_c.dm, item, m_c.parent))
        return false;
    GeneralWGridModel& g = m_c.doc.grid(false);
    g.SetDataCell(40, row, item.AcID);
    g.SetDataCell(26, row, item.ItemCode);
    g.SetDataCell(27, row, item.ItemName);
    g.SetDataCell(55, row, item.AccountName);
    g.SetDataCell(56, row, item.AcID);
    return true;
}

// ---- the second grid ----------------------------------------------------------------------

void BillRowFill::otherGridSelectBasic(const QString& filter, int kind, int row, bool& handled)
{
    if (m_c.doc.state().readOnly())
        return;
    if (kind == 46 || kind == 47)
        handled = pickWarehouse(true, filter, kind, row) || handled;
    else if (kind == 54 || kind == 55)
        handled = pickAccount(true, filter, kind, row) || handled;
    else if (kind == 1 || kind == 2)
        pickOtherGoods(filter, kind, row, handled);
}

// Fills one row of the second grid with a single picked item. Unlike pickGoods it neither picks
// several goods nor adds rows, and it asks for batches and serial numbers straight after the goods
// cells, because both belong to the row just written.
void BillRowFill::pickOtherGoods(const QString& filter, int kind, int row, bool& handled)
{
    BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    const TBillColumns& cols = doc.layout().OtherColumns;
    if ((kind == 1 && cols[8].Readonly) || (kind == 2 && cols[9].Readonly))
        return;
    GeneralWGridModel& g = doc.grid(true);
    QString place = doc.headValue(hfWarehouse);
    // On a sale with option 79 a warehouse entered in the row replaces the header's one for the
    // stock shown, the batch choice and the price track.
    if (b == 11 && m_c.dm.SysOption(79) && !g.GetCell(48, row).trimmed().isEmpty())
        place = g.GetCell(48, row).trimmed();
    PickRequest request;
    request.kind = iface::sbtPType;
    request.searchText = filter;
    request.kTypeId = place;
    request.options = O::bopInsert | O::bopDisplayQty;
    if (inSet(b, BillTypeSet::Warehouse))
        request.options |= O::bopFactGoods;
    TBaseArray picked;
    if (!basedata::SelectBase(m_c.dm, request, picked, m_c.parent) || picked.isEmpty())
        return;
    const TBaseRecord& r = picked.first();
    // An assembly or split bill may hold a product once across both grids. The second grid is
    // searched first, so a product repeated there gets the message about duplicates and not the
    // one about the product itself.
    if (b == 16) {
        auto inGrid = [&](const GeneralWGridModel& grid) {
            for (int i = 1; i < grid.RowCount(); ++i)
                if (grid.GetCell(kGoods, i).trimmed() == r.TypeID)
                    return true;
            return false;
        };
        if (inGrid(g)) {
            info(QStringLiteral("拆分/组装的商品[%1](%2)不能有重复，请重新选择。").arg(r.UserCode, r.FullName));
            return;
        }
        if (inGrid(doc.grid(false))) {
            info(QStringLiteral("组装与拆分单不能对商品本身进与组装或拆分，[%1](%2)已经被选择，请重新选择。").arg(r.UserCode, r.FullName));
            return;
        }
    }
    writeGoods(true, row, r, m_tracking.fetchTracking({r.TypeID}).value(0));
    writeTaxRate(true, row, cols[35].Visible);
    if (r.CostMode == 3 && b == 11)
        pickBatch(true, row, r.CostMode, r.TypeID, place);
    if (b != 49)
        m_tracking.enterRowBatches(true, row);
    m_tracking.enterRowSerials(true, row);
    const TProductPrice track = priceTrack(r.TypeID, place);
    g.SetDataCell(kLastBuy, row, RoundTo4Str(track.agizj_price));
    if (b == 11) {
        // Gift rows: one piece unless typed, no price, marked as a gift.
        if (num(g.GetCell(kQty, row)) == 0)
            g.SetDataCell(kQty, row, QStringLiteral("1"));
        g.SetDataCell(kPrice, row, QStringLiteral("0"));
        g.SetDataCell(kLastBuy, row, RoundTo4Str(track.zjPrice));
        // This mark is what refreshGifts looks for: a row with "1" here was entered by hand and is
        // passed over when the computed gifts are laid out.
        g.SetDataCell(159, row, QStringLiteral("1"));
    }
    g.SetDataCell(kRetail, row, RoundTo4Str(track.ysPrice4));
    recalculate(true, row);
    handled = true;
}

// ---- double clicks ----------------------------------------------------------------------

void BillRowFill::mainGridDblClickCol(int kind, int row, bool& handled)
{
    if (m_c.doc.state().readOnly())
        return;
    const int b = m_c.doc.billstyle();
    switch (kind) {
    case kUnit:
        if (b != 57 && !rowLocked(row))
            changeUnit(false, row, handled);
        break;
    case 10:
    case 81:
        if (b != 46)
            handled = m_tracking.enterRowBatches(false, row);
        break;
    case 14:
        handled = m_tracking.enterRowSerials(false, row);
        break;
    case kPrice:
    case kTaxPrice:
        // Exactly one of the two columns opens the price list: the net price when option 76 is
        // off, the price with tax when it is on.
        if ((kind == kPrice) != m_c.dm.SysOption(76))
            presetPrice(kind, row);
        break;
    default:
        break;
    }
}

void BillRowFill::otherGridDblClickCol(int kind, int row, bool& handled)
{
    if (m_c.doc.state().readOnly())
        return;
    const int b = m_c.doc.billstyle();
    if (kind == kUnit && inSet(b, BillTypeSet::Assembly))
        changeUnit(true, row, handled);
    else if ((kind == 10 || kind == 81) && b != 49)
        handled = m_tracking.enterRowBatches(true, row);
    else if (kind == 14)
        handled = m_tracking.enterRowSerials(true, row);
    else if (kind == 419 && b == 24)
        handled = settleDeliveryRow(m_c.doc, m_c.conditions, row, [this](forms::TConditions& k, SideLines& lines, double& amount) {
            return SelectSettleDetails(m_c.dm, k, lines, 0, amount, m_c.parent);
        });
}

// Switches a row to another unit of its goods. It does nothing unless the row has goods, both unit
// names are filled, bill column 14 is hidden and option 33 is on.
void BillRowFill::changeUnit(bool other, int row, bool& handled)
{
    GeneralWGridModel& g = m_c.doc.grid(other);
    const TBillColumns& cols = columnsOf(m_c.doc, other);
    const QString goods = g.GetCell(kGoods, row).trimmed();
    if (goods.isEmpty() || cols[14].Visible || !m_c.dm.SysOption(33))
        return;
    if (g.GetCell(kUnit, row).trimmed().isEmpty() || g.GetCell(7, row).trimmed().isEmpty())
        return;
    forms::TConditions k = m_c.conditions;
    k.set(btCustom01, goods);
    if (!basedata::SelectGoodsUnit(m_c.dm, k, m_c.parent))
        return;
    const int before = StrToIntSafe(g.GetCell(kUnitNo, row));
    const int unitNo = k.integer(btCustom02);
    g.SetDataCell(kUnit, row, k.text(btCustom01));
    g.SetDataCell(kUnitNo, row, QString::number(unitNo));
    g.SetDataCell(kRatio, row, RoundTo4Str(StrToFloat4(k.text(btCustom03))));
    if (unitNo != before) {
        // The ratio is read back after the picked one was written, so the picked ratio converts
        // the prices. With a ratio of 12, a price of 5 becomes 60 when leaving unit 1, and 60
        // becomes 5 when returning to it. A ratio near 0 leaves the prices alone on the way back,
        // as it cannot divide them.
        const double r = num(g.GetCell(kRatio, row));
        QList<int> kinds{kPrice, kLastBuy};
        if (!other)
            kinds.append(kCostPrice);
        for (int kind : kinds) {
            const double v = num(g.GetCell(kind, row));
            if (unitNo == 1) {
                if (std::abs(r) > 0.00001)
                    g.SetDataCell(kind, row, RoundTo4Str(v / r));
            } else {
                g.SetDataCell(kind, row, RoundTo4Str(v * r));
            }
        }
        // fillMixedUnitTexts reads this flag: "0" tells it that the quantity must be multiplied by
        // the ratio to get base units.
        g.SetDataCell(kBaseUnit, row, unitNo == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    g.RefreshRow(row);
    if (cols[27].Visible && upperIs(cols[27].Col_mc, u"QTY"))
        g.ApplyEditText(kQty, row);
    else if (!other && cols[28].Visible && upperIs(cols[28].Col_mc, u"PRICE"))
        g.ApplyEditText(kPrice, row);
    handled = true;
}

// Lets the user choose a preset price for a sale row. It is open to four bill types, to users with
// right 1557, to rows that are not locked and to bills being entered or changed; in other cases
// the double click has no effect.
void BillRowFill::presetPrice(int kind, int row)
{
    const int b = m_c.doc.billstyle();
    GeneralWGridModel& g = m_c.doc.grid(false);
    const EditMode mode = m_c.doc.state().editMode();
    if (!oneOf(b, {11, 25, 45, 151}) || !m_c.dm.HasRight(1557) || rowLocked(row)
        || !(mode == emNew || mode == emModifying || mode == emChanged))
        return;
    const QString goods = g.GetCell(kGoods, row).trimmed();
    if (goods.isEmpty())
        return;
    const QString partner = m_c.doc.headValue(hfPartner).trimmed().isEmpty() ? QStringLiteral("00000") : m_c.doc.headValue(hfPartner);
    double p = 0;
    if (!basedata::SelectPresetPrice(m_c.dm, p, goods, b, u'P', partner, m_c.parent) || !m_c.dm.HasRight(1557))
        return;
    g.SetDataCell(kind, row, RoundTo4Str(p));
    if (kind == kTaxPrice) {
        const double t = num(g.GetCell(kTax, row));
        // A chosen price with tax also sets the net price: 113 at 13 percent gives 100. A rate of
        // about 0 copies the price unchanged.
        g.SetDataCell(kPrice, row, RoundTo4Str(std::abs(t) <= 0.00001 ? p : p / (1 + t / 100)));
    }
    g.RefreshRow(row);
    g.ApplyEditText(kind, row);
}

// ---- edit rules and follow-ups -----------------------------------------------------------

void BillRowFill::mainGridCanModify(int kind, bool& can) const
{
    const BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    const TBillColumns& c = doc.layout().Columns;
    if (doc.state().readOnly()) {
        can = false;
        return;
    }
    // Kinds 100, 330 and the quantity are the cells that stay editable on a row bound to another
    // bill. For those rows the answer is final and the column settings below are not consulted.
    const bool onlyQty = kind == 100 || kind == kQty || kind == 330;
    if ((b == 6 || b == 45) && doc.returnFromSource()) {
        can = onlyQty;
        return;
    }
    if ((b == 11 || b == 34) && doc.rowsTaken() && std::abs(num(doc.grid(false).GetCell(329, doc.grid(false).GetCurrentRow()))) > 0.00001) {
        can = onlyQty;
        return;
    }
    // On bill types 6 and 31 prices, discounts, tax and amounts are editable only while
    // GetUseSameCostMode returns 0. Other types are not restricted by it.
    const bool costFree = !(b == 6 || b == 31) || m_c.dm.GetUseSameCostMode() == 0;
    switch (kind) {
    case 1:
    case 2:
    case 13:
        can = !(m_c.dm.SysOption(98) && inSet(b, BillTypeSet::Warehouse)) && !c[kind == 1 ? 8 : kind == 2 ? 9 : 6].Readonly;
        break;
    case 10:
        can = !c[17].Readonly;
        break;
    case 55:
        can = b < 1000 && !c[5].Readonly;
        break;
    case 81:
        can = !c[16].Readonly;
        break;
    case 173:
    case 174:
        can = b == 160 && !c[kind == 173 ? 63 : 64].Readonly;
        break;
    case kDiscount:
    case kTax:
        can = !c[28].Readonly && costFree;
        break;
    case kQty:
        can = !c[27].Readonly;
        break;
    case 330:
        can = !c[129].Readonly;
        break;
    case kPrice:
    case kTaxPrice:
    case 363:
        // On type 141 a "1" in the header's cost field opens the price cells even if the price
        // column is marked read-only.
        can = (b == 141 && doc.headValue(hfSetCost) == u"1") || (!c[28].Readonly && costFree);
        break;
    case 369:
        can = b == 57 && !c[119].Readonly;
        break;
    case 385:
    case 387:
    case 396:
        can = !c[29].Readonly && costFree;
        break;
    case 386:
        can = oneOf(b, {11, 26, 45});
        break;
    case 421:
        can = b == 57 && !c[91].Readonly;
        break;
    default:
        // Kinds not listed leave `can` as the caller passed it, so the caller's starting value is
        // the rule for them.
        break;
    }
}

void BillRowFill::otherGridCanModify(int kind, bool& can) const
{
    const BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    const TBillColumns& c = doc.layout().OtherColumns;
    // Asks the grid itself and not the document's state, so the second grid can be closed while
    // the main grid is open.
    if (doc.grid(true).ReadOnly()) {
        can = false;
        return;
    }
    switch (kind) {
    case 1:
        can = !c[8].Readonly;
        break;
    case 2:
        can = !c[9].Readonly;
        break;
    case 10:
        can = !c[17].Readonly;
        break;
    case 13:
        can = !c[6].Readonly;
        break;
    case 81:
        can = !c[16].Readonly;
        break;
    case kQty:
        can = !c[27].Readonly;
        break;
    case 330:
        can = !c[129].Readonly;
        break;
    case kPrice:
        can = !c[28].Readonly;
        break;
    case 385:
        // On these three types the amount in kind 385 is fixed. On the receipt and payment types 4
        // and 66 the user enters the settled amount in kind 419 instead.
        can = !c[29].Readonly && !oneOf(b, {4, 24, 66});
        break;
    case 419:
        can = oneOf(b, {4, 66, 98, 99});
        break;
    default:
        break;
    }
}

// Follows up an edit in a row that holds goods; the header row and blank rows are ignored. A
// quantity edit refreshes the gifts of that product alone, while a change of unit refreshes them
// all.
void BillRowFill::afterCellEdit(bool other, int kind, int row)
{
    GeneralWGridModel& g = m_c.doc.grid(other);
    if (row <= 0 || row >= g.RowCount() || g.GetCell(kGoods, row).trimmed().isEmpty())
        return;
    if (!other && (kind == kQty || kind == kUnit) && m_c.doc.billstyle() == 11 && m_c.dm.SysOption(78))
        refreshGifts(kind == kQty ? g.GetCell(kGoods, row).trimmed() : kAllGoods);
    if (kind == kQty || kind == 330)
        fillMixedUnitTexts(other);
    // Type 6 keeps its cost amount in step with the quantity: a cost price of 2.5 and a quantity
    // of 4 give 10.
    if (!other && m_c.doc.billstyle() == 6)
        g.SetDataCell(391, row, RoundTo4Str(num(g.GetCell(kCostPrice, row)) * num(g.GetCell(kQty, row))));
    if (other && kind == kQty && m_c.dm.SysOption(33) && m_c.doc.layout().OtherColumns[129].Visible) {
        const double r = num(g.GetCell(kRatio, row));
        // The quantity in the second unit is the quantity divided by the ratio, so 30 pieces at 12
        // per box show as 2.5. A ratio of about 0 leaves the cell unchanged.
        if (std::abs(r) > 0.00001)
            g.SetDataCell(330, row, RoundTo4Str(num(g.GetCell(kQty, row)) / r));
    }
}

// Rebuilds the text for all rows with goods, not just the edited one.
void BillRowFill::fillMixedUnitTexts(bool other)
{
    GeneralWGridModel& g = m_c.doc.grid(other);
    for (int r = 1; r < g.RowCount(); ++r) {
        if (g.GetCell(kGoods, r).trimmed().isEmpty())
            continue;
        double ratio = num(g.GetCell(kRatio, r));
        double q = num(g.GetCell(kQty, r));
        if (!other) {
            // Just the main grid corrects its values first. A ratio that is not positive counts as
            // 1, and a quantity entered in another unit is brought to base units: 2 boxes of 12
            // become 24 before the text is made.
            ratio = ratio > 0 ? ratio : 1;
            if (g.GetCell(kBaseUnit, r).trimmed() == u"0")
                q *= ratio;
        }
        g.SetDataCell(80, r, AuxQuantityText(g.GetCell(176, r), g.GetCell(7, r), ratio, q));
    }
}

QString AuxQuantityText(const QString& unit1, const QString& unit2, double rate, double qty)
{
    if (std::abs(qty) < 0.00001)
        return {};
    if (rate == 0 || rate == 1)
        return RoundTo4Str(qty) + unit1;
    // Whole auxiliary units beyond what a count holds exactly cannot be told apart.
    constexpr double kLargestCount = 1e15;
    // The divisor is held at 1 or more, so a ratio below 1 cannot push a moderate quantity over
    // the limit. With 5e14 and a ratio of 0.1 the test sees 5e14, not 5e15.
    if (std::abs(qty) / std::max(std::abs(rate), 1.0) >= kLargestCount) {
        ShowMsg(QStringLiteral("您录入的数量值过大，无法计算[辅助数量2]."), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return RoundTo4Str(qty) + unit1;
    }
    return controls::MixedUnitText(unit1, unit2, rate, qty);
}

// Returns false without touching the grid when the bill is read-only, the current row is no data
// row or the row is already taken by a return. Otherwise the row goes, the gifts follow and the
// document is marked as changed.
bool BillRowFill::deleteCurrentRow(bool other)
{
    BillDocument& doc = m_c.doc;
    if (doc.state().readOnly())
        return false;
    GeneralWGridModel& g = doc.grid(other);
    const int row = g.GetCurrentRow();
    if (row <= 0 || row >= g.RowCount())
        return false;
    const int b = doc.billstyle();
    if (!other && (b == 11 || b == 34) && doc.rowsTaken() && std::abs(num(g.GetCell(329, row))) > 0.00001) {
        info(QStringLiteral("该行商品已经被退货单选用，不能删除！"));
        return false;
    }
    g.DeleteCurrentRow(); // the totals event recomputes the footer
    if (!other && b == 11 && m_c.dm.SysOption(78)) {
        // The products of a sale's rows by row number (the gifts follow
        // them): from the deleted row on, numbered anew from the grid.
        const QString prefix = QString::number(row) + u'=';
        const qsizetype at = std::find_if(giftRows.cbegin(), giftRows.cend(), [&](const QString& e) { return e.startsWith(prefix); })
            - giftRows.cbegin();
        if (at < giftRows.size()) {
            giftRows.erase(giftRows.begin() + at, giftRows.end());
            int filled = 0;
            for (int r = 1; r < g.RowCount(); ++r)
                if (!g.GetCell(kGoods, r).trimmed().isEmpty())
                    ++filled;
            // The rows below have moved up by one, so their pairs are read again from the grid.
            // With 1=A, 2=B, 3=C and row 2 deleted, 2=B and 3=C are dropped and 2=C is added.
            for (int r = row; r <= filled; ++r)
                giftRows.append(QStringLiteral("%1=%2").arg(r).arg(g.GetCell(kGoods, r).trimmed()));
        }
    }
    if (!other && b == 11 && m_c.dm.SysOption(78))
        refreshGifts(kAllGoods);
    doc.state().noteChange();
    return true;
}

// ---- gifts of a sale ---------------------------------------------------------------------

void BillRowFill::takeGiftsOfCopiedRows()
{
    if (m_c.doc.billstyle() != 11 || !m_c.dm.SysOption(78))
        return;
    const GeneralWGridModel& main = m_c.doc.grid(false);
    for (int r = 1; r < main.RowCount(); ++r) {
        const QString goods = main.GetCell(kGoods, r).trimmed();
        if (goods.isEmpty())
            continue;
        const QString prefix = QString::number(r) + u'=';
        // The old pair of the row is dropped before the new one is added, so a second run does not
        // count a row's quantity twice.
        giftRows.removeIf([&](const QString& e) { return e.startsWith(prefix); });
        giftRows.append(prefix + goods);
    }
    refreshGifts(kAllGoods);
}

// Works out the gifts of one product, or of all when given kAllGoods, and lays the whole gift list
// out again in the second grid. giftRows says which rows sell what, but the quantities are read
// from the main grid at this moment, so the cells must be up to date before the call.
void BillRowFill::refreshGifts(const QString& product)
{
    BillDocument& doc = m_c.doc;
    GeneralWGridModel& main = doc.grid(false);
    GeneralWGridModel& other = doc.grid(true);
    auto kept = [&](int r) { return other.GetDataCell(159, r).trimmed() == u"1"; };
    if (giftRows.isEmpty()) {
        gifts.clear();
        other.ClearData();
        other.RenderView();
        return;
    }
    const bool units = m_c.dm.SysOption(33);
    // Adds up a product over all its rows in base units, so 5 pieces and 2 boxes of 12 make 29.
    // Rows with a negative quantity add nothing, and a ratio that is not positive counts as 1.
    auto soldOf = [&](const QString& goods) {
        double q = 0;
        for (const QString& entry : std::as_const(giftRows)) {
            const qsizetype eq = entry.indexOf(u'=');
            if (entry.mid(eq + 1) != goods)
                continue;
            const int r = entry.left(eq).toInt();
            double rowQty = num(main.GetCell(kQty, r));
            if (rowQty < 0)
                continue;
            if (units && main.GetCell(kUnitNo, r).trimmed() != u"1") {
                const double ratio = num(main.GetCell(kRatio, r));
                rowQty *= ratio > 0 ? ratio : 1;
            }
            q += rowQty;
        }
        return std::round(q * 10000) / 10000;
    };
    QStringList products;
    if (product == kAllGoods) {
        for (const QString& entry : std::as_const(giftRows)) {
            const QString goods = entry.mid(entry.indexOf(u'=') + 1);
            if (!products.contains(goods))
                products.append(goods);
        }
        // A product no row holds any more has no gift.
        gifts.erase(std::remove_if(gifts.begin(), gifts.end(), [&](const GiftLine& l) { return !products.contains(l.sold); }), gifts.end());
    } else {
        products.append(product);
    }
    const QString day = doc.headValue(hfBillDate);
    for (const QString& p : std::as_const(products)) {
        const double sold = soldOf(p);
        client::ClientDataSet line(QStringLiteral("cdsZengping"));
        m_c.dm.OpenProcData(QStringLiteral("Suc_ZPGL1;1"), {QStringLiteral("@szscid"), QStringLiteral("@Qty"), QStringLiteral("@Date")},
                            {p, sold, day}, line);
        const auto at = std::find_if(gifts.begin(), gifts.end(), [&](const GiftLine& l) { return l.sold == p; });
        // No record means that the quantity sold earns no gift, so a line from an earlier, larger
        // quantity is taken out. An existing line is otherwise replaced in place, which keeps the
        // gifts in their order.
        if (line.recordCount() == 0) {
            if (at != gifts.end())
                gifts.erase(at);
            continue;
        }
        line.first();
        auto text = [&](QStringView f) { return line.fieldByName(f).asString(); };
        auto number = [&](QStringView f) { return line.fieldByName(f).asFloat(); };
        GiftLine l{.sold = p,
                   .soldQty = sold,
                   .gift = text(u"ZTYPEID"),
                   .code = text(u"ZCODE"),
                   .name = text(u"ZNAME"),
                   .standard = text(u"ZSTANDARD"),
                   .type = text(u"ZTYPE"),
                   .area = text(u"ZAREA"),
                   .unit1 = text(u"ZUNIT1"),
                   .unit2 = text(u"ZUNIT2"),
                   .rec = int(line.fieldByName(u"ZREC").asInteger()),
                   .costMode = int(line.fieldByName(u"ZCOSTMODE").asInteger()),
                   .unitRate = number(u"ZUNITRATE"),
                   .price = number(u"ZPRICE"),
                   .qty = number(u"ZQTY")};
        if (at != gifts.end())
            *at = l;
        else
            gifts.append(l);
    }
    // The gift rows in the rows not kept by the user, in the lines' order.
    int keptRows = 0;
    for (int r = 1; r < other.RowCount(); ++r)
        keptRows += kept(r) ? 1 : 0;
    const int total = int(gifts.size()) + keptRows;
    // Row 0 and one spare row at the end make the two extra rows: 3 lines need a count of 5.
    if (other.RowCount() < total + 2)
        other.SetRowCount(total + 2);
    qsizetype next = 0;
    // The gifts flow around the kept rows. With 2 gifts and a kept row 2, total is 3 and the gifts
    // land in rows 1 and 3.
    for (int r = 1; r <= total && next < gifts.size(); ++r) {
        if (kept(r))
            continue;
        const GiftLine& l = gifts[next++];
        if (l.qty <= 0)
            continue;
        other.ClearRow(r);
        other.SetDataCell(kGoods, r, l.gift);
        other.SetDataCell(79, r, QString::number(l.rec));
        const std::pair<int, QString> cells[] = {{1, l.code},
                                                 {2, l.name},
                                                 {3, l.standard},
                                                 {4, l.type},
                                                 {5, l.area},
                                                 {kUnit, l.unit1},
                                                 {7, l.unit2},
                                                 {176, l.unit1},
                                                 {442, u"1"_qs},
                                                 {kBaseUnit, u"1"_qs},
                                                 {12, QString::number(l.costMode)}};
        for (const auto& [kind, value] : cells)
            other.SetDataCell(kind, r, value);
        other.SetDataCell(kRatio, r, RoundTo4Str(l.unitRate));
        other.SetDataCell(kRetail, r, RoundTo4Str(l.price));
        other.SetDataCell(kQty, r, RoundTo4Str(l.qty));
    }
    // Rows beyond the gift lines and the kept rows are no gifts any more.
    for (int r = total + 1; r < other.RowCount(); ++r)
        if (!kept(r))
            other.ClearRow(r);
    other.RenderView();
}

// ---- header picks -----------------------------------------------------------------------

void BillRowFill::afterHeaderPick(int field, const QString& id)
{
    BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    // Writes the new warehouse into the rows that hold goods. Empty rows stay empty, so they still
    // count as free for later picks.
    auto toRows = [&](bool other) {
        GeneralWGridModel& g = doc.grid(other);
        for (int r = 1; r < g.RowCount(); ++r)
            if (!g.GetCell(kGoods, r).trimmed().isEmpty()) {
                g.SetDataCell(48, r, id);
                g.RefreshRow(r);
            }
    };
    if (field == hfWarehouse && !inSet(b, BillTypeSet::Transfer)) {
        // The quantities of a price change bill came from the stock of the warehouse chosen at
        // pick time, so its rows are removed when the warehouse changes.
        if (b == 57)
            doc.grid(false).ClearData();
        if (b == 11) {
            // With option 79 on and the warehouse column shown, the rows of a sale keep their own
            // warehouses. The return also leaves the batch warehouse as it was.
            if (m_c.dm.SysOption(79) && doc.layout().Columns[1].Visible)
                return;
            toRows(false);
            if (!m_c.dm.SysOption(78) && doc.formLayout().other.visible)
                toRows(true);
        } else {
            toRows(false);
        }
        // The batch data follows the rows, so both have to be moved to the new warehouse together.
        m_tracking.setBatchWarehouse(false, id);
    } else if (field == hfWarehouse2 && inSet(b, BillTypeSet::Transfer)) {
        toRows(false);
        m_tracking.setBatchWarehouse(false, id);
    } else if (field == hfEmployee && !id.trimmed().isEmpty()) {
        const QString department =
            m_c.dm.SQLFirstValue(QStringLiteral("BillEntry.EmployeeDepartment"), {{QStringLiteral("id"), id}}).toString().trimmed();
        // An employee without a department leaves the department already in the header.
        if (!department.isEmpty())
            doc.setHeadValue(hfDepartment, department);
    } else if (field == hfPartner) {
        // Choosing the same partner again neither loads the open bills anew nor repeats the credit
        // warning. Both tests compare with lastPartnerId, which is why it is updated after them.
        const bool changing = doc.state().billStatus() == bsNew || doc.state().editMode() == emChanged;
        // A receipt, payment, adjustment or delivery settlement settles the new partner's open bills.
        if (changing && id != lastPartnerId && listsOpenBillsOfPartner(b))
            loadOpenBills(m_c);
        if (changing && !id.trimmed().isEmpty() && id != lastPartnerId && (b == 11 || b == 151)) {
            client::ClientDataSet balance(QStringLiteral("cdsPartnerBalance"));
            if (m_c.dm.OpenSQLData(QStringLiteral("BillEntry.PartnerBalance"), balance, {{QStringLiteral("id"), id}})) {
                const double owed = balance.fieldByName(u"sktotal").asFloat();
                const double limit = balance.fieldByName(u"climit").asFloat();
                // A limit of 0 means no check. With a limit of 10000, a balance of 10000 is
                // reported as reached and one of 10500 as exceeded. This only informs; the partner
                // is accepted either way.
                if (limit > 0 && owed >= limit)
                    info(QString::fromUtf8(owed == limit ? "当前客户(%1)的应收账款[%2]已达到应收上限[%3]。"
                                                         : "当前客户(%1)的应收账款[%2]已超过应收上限[%3]。")
                             .arg(m_c.dm.GetParamFullName(5, id), QString::number(owed, 'f', 2), QString::number(limit, 'f', 2)));
                doc.setHeadValue(hfCustom4, RoundTo4Str(owed), RoundTo4Str(owed));
            }
        }
        // Clearing the partner does not reset this, so choosing the same partner again afterwards
        // counts as no change.
        if (!id.trimmed().isEmpty())
            lastPartnerId = id;
        readPartnerPriceLevel(id);
    }
}

void BillRowFill::readPartnerPriceLevel(const QString& partner)
{
    // The -1 makes writeUnitPrice fall through to a price of 0 where it goes by level. The level
    // affects rows filled from now on; prices already in the grid stay.
    partnerPriceLevel = partner.trimmed().isEmpty() ? -1 : m_c.dm.GetUnitYsPrice(partner);
}

void BillRowFill::clearBillLists()
{
    // Both lists go together, as the gift lines are derived from the row pairs. The rows in the
    // second grid are not touched here.
    giftRows.clear();
    gifts.clear();
}

} // namespace ledra::bills
