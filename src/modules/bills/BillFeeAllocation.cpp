/*
 * Spreads the fees in a bill's main grid over the goods rows in its second grid, and turns both
 * grids into records for storing. Goods rows come from a source bill or from the stored fee bill,
 * and both paths fill cells through writeGoodsRows. The unit, ratio and purchase row cells set
 * there are read again when shares are weighed and records are built, so the goods must be in
 * place before either step. The grids hold the only working state; nothing is kept between calls.
 */
#include "modules/bills/BillFeeAllocation.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "modules/bills/BillCopy.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillRowFill.h"

#include <cmath>

namespace ledra::bills {
namespace {

// Column kinds of the fee layout.
constexpr int kAmount = 385, kTax = 386, kQuantity = 311, kUnitRatio = 11, kBaseUnit = 158;
constexpr int kAmountBefore = 418, kFee = 419, kWithFee = 420, kCost = 391, kCostWithFee = 396, kUnitCostWithFee = 363;
// 173 ties a goods row to its purchase row; 175 and 56 belong to the fee rows of the main grid.
// The record builders read all three back from the cells.
constexpr int kTaxDeducted = 175, kPurchaseRow = 173, kFeeItem = 56;

double num(const QString& text)
{
    return StrToFloat4(text.trimmed());
}
QString cents(double v)
{
    return formatFloat(u"0.00", v);
}

// A goods row counts once its key column holds an id; blank rows between filled ones are simply
// passed over.
bool takesPart(const BillDocument& doc, int row)
{
    return !doc.otherGrid().GetCell(doc.formLayout().other.key.idKind, row).trimmed().isEmpty();
}

// The row's weight: its amount, or its quantity in the base unit.
double basisOf(const billgrid::GeneralWGridModel& g, int row, bool byQuantity)
{
    if (!byQuantity)
        return num(g.GetCell(kAmount, row));
    const double qty = num(g.GetCell(kQuantity, row));
    // Only the text "0" marks a row entered in its second unit. A quantity of 2 with ratio 12 then
    // weighs 24, which makes rows in different units comparable; a ratio that is not above 0
    // counts as 1.
    if (g.GetCell(kBaseUnit, row).trimmed() != u"0")
        return qty;
    const double ratio = num(g.GetCell(kUnitRatio, row));
    return qty * (ratio > 0 ? ratio : 1);
}

// Computes from cells it never writes (amount before, cost, quantity), so calling it again for the
// same row replaces the earlier share instead of adding to it. allocateFees relies on this for its
// last row.
void writeShare(billgrid::GeneralWGridModel& g, int row, double fee, double tax)
{
    g.SetCell(kFee, row, cents(fee));
    g.SetCell(kTax, row, cents(tax));
    g.SetCell(kWithFee, row, cents(num(g.GetCell(kAmountBefore, row)) + fee));
    // Reads the fee back from its cell, so that cell must be written first and the cost includes
    // the fee as the grid holds it. With cost 200, fee 33.34 and quantity 2, the cost becomes
    // 233.34 and the unit cost 116.67.
    const double cost = std::round((num(g.GetCell(kFee, row)) + num(g.GetCell(kCost, row))) * 10000.0) / 10000.0;
    g.SetCell(kCostWithFee, row, RoundTo4(cost));
    const double qty = num(g.GetCell(kQuantity, row));
    if (std::abs(qty) > 0.00001)
        g.SetCell(kUnitCostWithFee, row, cents(cost / qty));
    g.RefreshRow(row);
}

} // namespace

bool isFeeAllocationBill(int billstyle)
{
    return billstyle == 160 || billstyle == 165;
}

void allocateFees(BillDocument& doc, bool byQuantity)
{
    billgrid::GeneralWGridModel& g = doc.otherGrid();
    const double fees = goodsAmountTotal(doc);
    // Column kind 386 serves both grids: the tax of the fee rows is totalled here, and each goods
    // row's share of it is written under the same kind.
    const double tax = doc.mainGrid().GetColumnTotal(kTax);
    double total = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        if (takesPart(doc, r))
            total += basisOf(g, r, byQuantity);
    if (std::abs(total) < 0.00001)
        return; // nothing to weigh by: nothing written
    // The rest values run one row behind: each pass takes off the previous row's share. After the
    // loop they hold the full amount less every share but the last.
    double restFee = fees, restTax = tax, lastFee = 0, lastTax = 0;
    int last = 0;
    const int basisKind = byQuantity ? kQuantity : kAmount;
    for (int r = 1; r < g.RowCount(); ++r) {
        // Rows without a basis must not become `last`, or the rounding remainder would land on
        // goods that carry no weight.
        if (!takesPart(doc, r) || std::abs(num(g.GetCell(basisKind, r))) < 0.00001)
            continue;
        const double share = basisOf(g, r, byQuantity) / total;
        if (share == 0)
            continue;
        restFee -= lastFee;
        restTax -= lastTax;
        lastFee = RoundTo2(fees * share);
        lastTax = RoundTo2(tax * share);
        writeShare(g, r, lastFee, lastTax);
        last = r;
    }
    // The last receiving row is written a second time with the remainder. Fees of 100 over three
    // equal rows give 33.33 each in the loop, then 33.34 here, which brings the sum back to 100.
    if (last != 0)
        writeShare(g, last, RoundTo2(restFee), RoundTo2(restTax));
}

// Type 164 has a source type although isFeeAllocationBill rejects it, so it can take goods from a
// source bill but is not restored by ShowStoredFeeBill.
int feeAllocationSourceType(int billstyle)
{
    // An outsourced-processing payment (164) lists the goods of the receipt it pays for.
    return billstyle == 160 ? 34 : billstyle == 164 || billstyle == 165 ? 163 : 0;
}

namespace {

// The goods rows of a purchase (the fields of "p_jxc_GetFeeAllotGoodsDetail")
// into the free rows of the goods grid; `written` gets each row written, in order.
void writeGoodsRows(BillDocument& doc, client::ClientDataSet& rows, QList<int>* written = nullptr)
{
    billgrid::GeneralWGridModel& g = doc.otherGrid();
    const TBillColumns& columns = doc.layout().OtherColumns;
    const std::vector<int> fields = BillDocument::layoutFields(columns, rows);
    const int key = doc.formLayout().other.key.idKind;
    auto number = [&](QStringView name) { return rows.fieldByName(name).asFloat(); };
    auto four = [](double v) { return RoundTo4(v); };
    int row = 1;
    for (rows.first(); !rows.eof(); rows.next()) {
        row = nextFreeRow(g, key, row);
        // The general layout fill comes first; the cells set below then replace whatever it put in
        // the same columns.
        BillDocument::writeLayoutRow(g, columns, rows, rows.recNo(), row, fields, false);
        g.SetDataCell(172, row, QString::number(rows.fieldByName(u"Vchcode").asInteger()));
        g.SetDataCell(kPurchaseRow, row, QString::number(rows.fieldByName(u"DlyOrder").asInteger()));
        // This price stays as the source gives it, while the prices in the loop below are scaled
        // to the row's unit. The cost total needs no scaling, since it is the same in either unit.
        g.SetDataCell(364, row, four(number(u"DiscountPrice")));
        g.SetDataCell(kCost, row, four(number(u"DiscountTotal")));
        const int unit = int(rows.fieldByName(u"Unit").asInteger());
        g.SetDataCell(442, row, QString::number(unit));
        // A row's unit is its goods' first (base) or second unit, as the bill rows store it.
        const bool base = unit != 2;
        const double readRate = number(u"UnitRate1");
        // For unit 2 with ratio 12, a source quantity of 24 becomes 2 and a price of 3 becomes 36.
        // In the base unit the rate is 1 and both stay unchanged.
        const double rate = base ? 1 : (readRate > 0 ? readRate : 1);
        g.SetDataCell(kQuantity, row, four(number(u"Qty") / rate));
        for (const auto& [kind, field] : {std::pair{361, u"DiscountPrice"}, std::pair{kUnitCostWithFee, u"DiscountPrice"},
                                          std::pair{374, u"RecPrice"}, std::pair{373, u"RetailPrice"}, std::pair{362, u"TaxPrice"}})
            g.SetDataCell(kind, row, four(number(field) * rate));
        // The ratio is stored as read even for a base-unit row; the flag in the next cell decides
        // whether it is applied.
        g.SetDataCell(kUnitRatio, row, four(readRate));
        g.SetDataCell(kBaseUnit, row, base ? QStringLiteral("1") : QStringLiteral("0"));
        g.RefreshRow(row);
        if (written)
            written->append(row);
    }
}

} // namespace

// Adds to the goods already in the grid, since only free rows are filled. No share is worked out
// here; that needs a separate call to allocateFees.
bool TakeFeeAllocationGoods(client::TdmClient& dm, BillDocument& doc, int sourceDcode)
{
    if (feeAllocationSourceType(doc.billstyle()) == 0 || sourceDcode <= 0)
        return false;
    client::ClientDataSet rows(QStringLiteral("cdsFeeAllotGoods"));
    // The mode follows the bill type: 1 for type 160, 2 for types 164 and 165.
    dm.OpenProcData(QStringLiteral("p_jxc_GetFeeAllotGoodsDetail;1"), {QStringLiteral("@nMode"), QStringLiteral("@vchcode")},
                    {doc.billstyle() == 160 ? 1 : 2, sourceDcode}, rows);
    if (!rows.active() || rows.isEmpty())
        return false;
    writeGoodsRows(doc, rows);
    return true;
}

bool ShowStoredFeeBill(client::TdmClient& dm, BillDocument& doc)
{
    if (!isFeeAllocationBill(doc.billstyle()) || !doc.formLayout().other.visible || doc.dcode() <= 0)
        return false;
    auto part = [&](int n, client::ClientDataSet& rows) {
        dm.OpenProcData(QStringLiteral("p_jxc_GetFeeAllotBill"), {QStringLiteral("@vchcode"), QStringLiteral("@nPart")}, {doc.dcode(), n},
                        rows);
        return rows.active();
    };
    client::ClientDataSet fees(QStringLiteral("cdsFeeItems")), goods(QStringLiteral("cdsFeeGoods"));
    // Both parts are read before either grid is cleared, so a failed read leaves the screen as it
    // was. An empty but active result is accepted.
    if (!part(1, fees) || !part(2, goods))
        return false;
    // The fee items into the main grid, as they were picked and typed.
    billgrid::GeneralWGridModel& main = doc.mainGrid();
    main.ClearData();
    // Data rows start at 1, hence the extra row. The grid is only ever enlarged here, never
    // shrunk.
    if (main.RowCount() < fees.recordCount() + 1)
        main.SetRowCount(fees.recordCount() + 1);
    const std::vector<int> feeFields = BillDocument::layoutFields(doc.layout().Columns, fees);
    int row = 0;
    for (fees.first(); !fees.eof(); fees.next()) {
        ++row;
        BillDocument::writeLayoutRow(main, doc.layout().Columns, fees, fees.recNo(), row, feeFields, false);
        main.SetDataCell(kFeeItem, row, fees.fieldByName(u"acid").asString());
        main.SetDataCell(kTaxDeducted, row, fees.fieldByName(u"TaxDeducted").asString());
        main.RefreshRow(row);
    }
    // The goods rows as 选单 took them, each with its share.
    doc.otherGrid().ClearData();
    QList<int> written;
    writeGoodsRows(doc, goods, &written);
    qsizetype i = 0;
    // The second pass runs in the same order as writeGoodsRows, so record i belongs to grid row
    // written[i]. The stored shares are written as they are, without a new allocation, which keeps
    // the rounding remainder on the row that received it.
    for (goods.first(); !goods.eof() && i < written.size(); goods.next(), ++i)
        writeShare(doc.otherGrid(), written.at(i), goods.fieldByName(u"FeeTotal").asFloat(), goods.fieldByName(u"FeeTax").asFloat());
    return true;
}

// Covers every data row, including rows that take no part in an allocation.
void clearFeeAllocation(BillDocument& doc)
{
    billgrid::GeneralWGridModel& g = doc.otherGrid();
    for (int r = 1; r < g.RowCount(); ++r) {
        for (int kind : {kFee, kTax, kWithFee})
            g.SetCell(kind, r, QString());
        g.RefreshRow(r);
    }
}

// Adds a record for each row with goods, even one whose fee share is blank or 0.
void BuildFeeAllocationRows(const BillDocument& doc, const QString& goodsAccount, TBillDetailDatas& rows)
{
    const billgrid::GeneralWGridModel& g = doc.otherGrid();
    for (int r = 1; r < g.RowCount(); ++r) {
        if (!takesPart(doc, r))
            continue;
        TBillDetailData& d = *rows.Add();
        d.dcode = doc.dcode();
        d.billstyle = doc.billstyle();
        d.Date = doc.headValue(hfBillDate);
        d.UsedType = 7;
        d.Red_Z = QStringLiteral("F");
        d.scid = g.GetCell(doc.formLayout().other.key.idKind, r).trimmed();
        d.acid = goodsAccount;
        d.dcid = doc.headValue(hfPartner);
        d.zcid = doc.headValue(hfEmployee);
        d.proctid = doc.headValue(hfDepartment);
        d.ccid = doc.headValue(hfWarehouse);
        d.Sourcedj_jlid = StrToIntOrZero(g.GetDataCell(kPurchaseRow, r).trimmed());
        d.Unit = 1;
        const double ratio = num(g.GetCell(kUnitRatio, r));
        const double qty = num(g.GetCell(kQuantity, r));
        // The record is always in unit 1, so a second-unit quantity is converted back: 2 with
        // ratio 12 is stored as 24.
        d.Qty = g.GetCell(kBaseUnit, r).trimmed() == u"0" && ratio > 0 ? qty * ratio : qty;
        d.Total = num(g.GetCell(kFee, r));
        d.HS_Total = num(g.GetCell(kTax, r));
        // The fee is stored without its tax and this field holds both: a fee of 33.34 with tax
        // 2.00 gives 35.34.
        d.CJ_Total = d.Total + d.HS_Total;
        d.cbTotal = num(g.GetCell(kCostWithFee, r));
    }
}

void BuildFeeItemLines(const BillDocument& doc, TBillSerialDatas& lines)
{
    const billgrid::GeneralWGridModel& g = doc.mainGrid();
    for (int r = 1; r < g.RowCount(); ++r) {
        const double amount = num(g.GetCell(kAmount, r));
        if (amount <= 0)
            continue;
        const double tax = num(g.GetCell(kTax, r));
        TBillSerialData& l = *lines.Add();
        l.dcode = doc.dcode();
        l.billstyle = doc.billstyle();
        l.dcid = doc.headValue(hfPartner);
        l.zcid = doc.headValue(hfEmployee);
        l.Ddataid = doc.headValue(hfDepartment);
        l.Qty = 1;
        l.Tag = 2;
        l.Fyzu_id = StrToIntOrZero(g.GetCell(kFeeItem, r).trimmed());
        const bool deducted = g.GetCell(kTaxDeducted, r).trimmed() == u"1";
        // With an amount of 109 and tax of 9, a deducted tax leaves 100 to allocate; otherwise the
        // line carries 109. The tax itself is stored in both cases.
        l.Total = amount - (deducted ? tax : 0);
        l.BZ = deducted ? QStringLiteral("1") : QStringLiteral("0"); // shown again as it was typed
        l.HS_Total = tax;
    }
}

} // namespace ledra::bills
