/*
 * Turns the bill on screen into flat records for the save calls. BuildDetailRows reads the header
 * and both grids into detail rows; BuildSerialRows does the same for batch, serial-number and
 * settlement lines. Grid cells are reached through GridRows, which maps a layout column number to
 * the grid's cell kind, so fillRow can treat both grids alike. GetChangedDetails pairs the rows on
 * screen with the loaded ones by position, which is why the order in which BuildDetailRows appends
 * them matters. Nothing here keeps state between calls: the document is only read, and results go
 * into lists the caller passes in.
 */
#include "modules/bills/BillRows.h"

#include "session/TdmClient.h"
#include "common/format/NumberRead.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillFeeAllocation.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/BillTypeSets.h"

#include <cmath>

namespace ledra::bills {
namespace {

using billgrid::GeneralWGridModel;

// Halves round away from zero: 1.23456 becomes 1.2346.
double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}
// For unit prices worked out by division, so that price times quantity stays close to the total:
// 100 / 3 gives 33.333333, which times 3 is 99.999999, where four decimals would give 99.9999.
double round6(double v)
{
    return std::round(v * 1000000.0) / 1000000.0;
}
double numberOf(const QString& text)
{
    return StrToFloat4(text);
}
double number6Of(const QString& text)
{
    return StrToFloatDigits(text, 6);
}

// One grid of the bill with its layout: the cell of a layout column in a row.
struct GridRows {
    // All three members are borrowed from the document, so a GridRows must not outlive it.
    const GeneralWGridModel& grid;
    const TBillColumns& columns;
    const GridLayout& layout;

    // Columns with a fixed kind are answered first, the others take the kind of their layout
    // column. An unknown caption ends as -1, which text() reads as an empty cell. `columnNo`
    // indexes `columns` unchecked.
    int kindOf(int columnNo) const
    {
        const int fixed = fixedKindOfColumn(columnNo);
        if (fixed >= 0)
            return fixed;
        const int kind = kindOfLayoutColumn(columns[size_t(columnNo)]);
        return kind == grid::kUnknownCaptionKind ? -1 : kind;
    }
    // The default stands in for a blank cell as well as for a column without a kind; this is how a
    // row falls back on the header's partner, employee or warehouse.
    QString text(int row, int columnNo, const QString& defaultText = {}) const
    {
        const int kind = kindOf(columnNo);
        const QString t = kind < 0 ? QString() : grid.GetDataCell(kind, row).trimmed();
        return t.isEmpty() ? defaultText : t;
    }
    double number(int row, int columnNo) const { return round4(numberOf(text(row, columnNo))); }
    // A row is filled when its key id is there (and not "0" for a number key).
    bool filled(int row) const
    {
        const QString key = grid.GetDataCell(layout.key.idKind, row).trimmed();
        return !key.isEmpty() && key != u"0";
    }
    // The loops that use this start at 1, so data rows run from 1 to RowCount() - 1.
    int lastRow() const { return grid.RowCount() - 1; }
};

// The record of one grid row (UsedType given), ids defaulting to the header's.
void fillRow(const BillDocument& doc, const GridRows& g, int row, int usedType, const QString& goodsAccount, TBillDetailData& d)
{
    const int style = doc.billstyle();
    const bool assembly = inSet(style, BillTypeSet::Assembly);
    // An assembly takes the header's two warehouses crosswise. Rows of both grids get the same
    // pairing, which is why isSameRowKey looks at ccid2 for the second side.
    const QString head1 = doc.headValue(assembly ? hfWarehouse2 : hfWarehouse);
    const QString head2 = doc.headValue(assembly ? hfWarehouse : hfWarehouse2);
    d.dcode = doc.dcode();
    d.billstyle = style;
    d.Date = doc.headValue(hfBillDate);
    d.Period = 0;
    d.UsedType = usedType;
    d.Red_Z = QStringLiteral("F");
    d.scid = g.text(row, 6);
    // A row with a goods id goes to the stock account even in a grid whose basicType is not 2; the
    // row's own account is used only where there are no goods.
    d.acid = g.layout.basicType == 2 || !d.scid.isEmpty() ? goodsAccount : g.text(row, 3); // a goods grid: the stock account
    d.dcid = g.text(row, 18, doc.headValue(hfPartner));
    d.zcid = g.text(row, 21, doc.headValue(hfEmployee));
    d.proctid = g.text(row, 24, doc.headValue(hfDepartment));
    d.ccid = g.text(row, 0, head1);
    d.ccid2 = g.text(row, 80, head2);
    d.zcid2 = g.text(row, 77, doc.headValue(hfOtherEmployee));
    d.zdy1 = g.text(row, 62, doc.headValue(hfCustom1));
    d.zdy2 = g.text(row, 65, doc.headValue(hfCustom1 + 1));
    d.zdy3 = g.text(row, 68, doc.headValue(hfCustom1 + 2));
    d.zdy4 = g.text(row, 71, doc.headValue(hfCustom4));
    d.Notes = g.text(row, 40);
    // The links to an order are negative: read with their sign.
    d.XL_BH = StrToIntOrZero(g.grid.GetDataCell(172, row).trimmed());
    d.Sourcedj_jlid = StrToIntOrZero(g.grid.GetDataCell(173, row).trimmed());
    d.originaldj_jlid = StrToIntSafe(g.grid.GetDataCell(177, row));
    d.GoodsNo = StrToIntSafe(g.text(row, 41, QStringLiteral("-9999")));
    const QString unit = g.grid.GetDataCell(442, row).trimmed();
    // A row that names no unit counts as unit 1; compareInOrder treats a 0 in a current row the
    // same way.
    d.Unit = unit.isEmpty() ? 1 : StrToIntSafe(unit);
    const bool quantityShown = g.columns[27].Visible;
    const double qty = g.number(row, 27);
    // The caller has already added the record, so batch, amounts and prices keep the values of a
    // new record here. With the quantity column hidden the row goes on to its amounts.
    if (quantityShown && std::abs(qty) <= 0.00001)
        return; // a row without quantity keeps its identity and note only
    d.SP_PH = g.text(row, 17);
    d.SC_RQ = g.text(row, 16);
    d.cbsf = StrToIntSafe(g.text(row, 46));
    // A quantity shown in the second unit (kind 158 "0") is counted back in the
    // first; a row of unit 2 shown in the first unit keeps its quantity.
    const double ratio = std::abs(g.number(row, 15));
    // Example: 2 entered in the second unit at a ratio of 12 is stored as 24. With a ratio of 0
    // the entered number is kept.
    const bool inSecondUnit = g.grid.GetDataCell(158, row).trimmed() == u"0";
    d.Qty = inSecondUnit && ratio > 0.00001 ? round4(qty * ratio) : qty;
    d.Total = g.number(row, 29);
    d.agi = g.number(row, 30);
    d.agiTotal = g.number(row, 32);
    d.cbTotal = g.number(row, 34);
    d.Tax = g.number(row, 35);
    d.HS_Total = g.number(row, 37);
    d.CJ_Total = g.number(row, 38);
    d.JF_TTotal = g.number(row, 48);
    d.DF_TTotal = g.number(row, 49);
    d.kp_Total = g.number(row, 61);
    // The totals do not depend on the unit, so the prices are derived from them and not from the
    // price cells: 24 base units with a CJ_Total of 240 give an HS_Price of 10, although one unit
    // of 12 costs 120.
    if (ratio > 0.00001 && inSecondUnit && std::abs(d.Qty) > 0.00001) {
        // Entered in the second unit: the prices are those of the base unit.
        d.HS_Price = round6(d.CJ_Total / d.Qty);
        d.Price = round6(d.Total / d.Qty);
        d.agiPrice = round6(d.agiTotal / d.Qty);
        d.cbPrice = round6(d.cbTotal / d.Qty);
        // Without a cost total the division gives 0; the cost price cell is then used as it
        // stands.
        if (std::abs(d.cbPrice) < 0.00001)
            d.cbPrice = g.number(row, 33);
    } else {
        d.Price = number6Of(g.text(row, 28));
        d.agiPrice = number6Of(g.text(row, 31));
        d.cbPrice = g.number(row, 33);
        d.HS_Price = g.number(row, 36);
    }
    if (inSet(style, BillTypeSet::Order))
        d.toqty = g.number(row, 87);
}

// A money row of the header: account, amount, UsedType.
void addMoneyRow(const BillDocument& doc, TBillDetailDatas& rows, const QString& account, double total, int usedType)
{
    // A money row takes its identity wholly from the header and sets no goods, quantity or price.
    TBillDetailData* d = rows.Add();
    d->dcode = doc.dcode();
    d->billstyle = doc.billstyle();
    d->Date = doc.headValue(hfBillDate);
    d->acid = account;
    d->dcid = doc.headValue(hfPartner);
    d->zcid = doc.headValue(hfEmployee);
    d->proctid = doc.headValue(hfDepartment);
    d->ccid = doc.headValue(hfWarehouse);
    d->zcid2 = doc.headValue(hfOtherEmployee);
    d->Red_Z = QStringLiteral("F");
    d->Total = total;
    d->UsedType = usedType;
    if (usedType == 6)
        d->agiTotal = total;
}

bool same(const QString& a, const QString& b)
{
    return a.trimmed() == b.trimmed();
}
// The tolerance is a tenth of the smallest step round4 leaves, so floating-point noise passes as
// equal while a difference of 0.0001 does not.
bool near(double a, double b)
{
    return std::abs(a - b) <= 0.00001;
}

// Decides in compareInOrder between an 'M' and a 'D'/'N' pair: a changed date, product or
// warehouse replaces the row instead of modifying it.
bool isSameRowKey(int billstyle, int sourceBillstyle, const TBillDetailData& loaded, const TBillDetailData& current)
{
    if (loaded.Date != current.Date || !same(loaded.scid, current.scid))
        return false;
    if (inSet(billstyle, BillTypeSet::Assembly)) {
        // Only goods rows of the second side are checked against ccid2. A money row of the header
        // can also have usedtype 2, but it carries no goods id and is compared by ccid.
        const bool crossed = !loaded.scid.trimmed().isEmpty() && current.UsedType == 2;
        if (!same(loaded.ccid, crossed ? current.ccid2 : current.ccid))
            return false;
    } else if (!same(loaded.ccid, current.ccid) || !same(loaded.ccid2, current.ccid2)) {
        return false;
    }
    // The same goods and warehouse can occur on several order lines, so with an order as the
    // source the source line must match too.
    return !inSet(sourceBillstyle, BillTypeSet::Order) || loaded.Sourcedj_jlid == current.Sourcedj_jlid;
}

// Looks at a row's contents once its key has matched. Unit prices are not compared; quantities and
// amounts decide.
bool isSameRowValues(int billstyle, bool option33, const TBillDetailData& l, const TBillDetailData& c)
{
    if (l.XL_BH != c.XL_BH || l.Sourcedj_jlid != c.Sourcedj_jlid || l.UsedType != c.UsedType || !same(l.Notes, c.Notes)
        || !same(l.SP_PH, c.SP_PH) || !same(l.SC_RQ, c.SC_RQ))
        return false;
    const bool assembly = inSet(billstyle, BillTypeSet::Assembly);
    // Example: a stored quantity of -5 and a 5 on screen are equal in this branch, while the other
    // one, which minds the sign, would take them as changed.
    if (inSet(billstyle, BillTypeSet::RowDiff) || assembly) {
        // Stored rows carry the stock sign, the screen does not.
        auto eq = [](double a, double b) { return near(std::abs(a), std::abs(b)); };
        if (!eq(l.Qty, c.Qty) || !eq(l.Total, c.Total) || !eq(l.cbTotal, c.cbTotal) || !eq(l.JF_TTotal, c.JF_TTotal)
            || !eq(l.DF_TTotal, c.DF_TTotal))
            return false;
        if (!assembly && (!eq(l.HS_Total, c.HS_Total) || !eq(l.Tax, c.Tax)))
            return false;
        // For these types a difference in agi, CJ_Total or agiTotal alone does not mark the row as
        // changed.
        const bool agiKept = billstyle == 9 || billstyle == 14 || billstyle == 21 || billstyle == 140 || billstyle == 141;
        if (!agiKept && (!eq(l.agi, c.agi) || !eq(l.CJ_Total, c.CJ_Total) || !eq(l.agiTotal, c.agiTotal)))
            return false;
    } else {
        for (auto [a, b] : {std::pair{l.Qty, c.Qty},
                            {l.Total, c.Total},
                            {l.cbTotal, c.cbTotal},
                            {l.JF_TTotal, c.JF_TTotal},
                            {l.DF_TTotal, c.DF_TTotal},
                            {l.CJ_Total, c.CJ_Total},
                            {l.agi, c.agi},
                            {l.agiTotal, c.agiTotal},
                            {l.HS_Total, c.HS_Total},
                            {l.Tax, c.Tax},
                            {l.kp_Total, c.kp_Total}})
            if (!near(a, b))
                return false;
    }
    return !option33 || l.Unit == c.Unit;
}

// `originalRow` links the copy to a stored row, 0 meaning none.
void addCopy(TBillDetailDatas& out, const TBillDetailData& row, char symbol, int originalRow)
{
    TBillDetailData* d = out.Add();
    *d = row;
    d->symbol = symbol;
    d->originaldj_jlid = originalRow;
}

// Position by position: 'M' for a changed row of the same key, 'D' and 'N'
// for another key, then the tail of the longer list.
void compareInOrder(int billstyle, int sourceBillstyle, bool option33, const QList<const TBillDetailData*>& loaded,
                    const QList<const TBillDetailData*>& current, TBillDetailDatas& out)
{
    // Moved rows are not searched for: with A, B, C loaded and A, C on screen, B against C gives
    // 'D' B and 'N' C, and the loaded tail gives 'D' C.
    const qsizetype shorter = std::min(loaded.size(), current.size());
    for (qsizetype i = 0; i < shorter; ++i) {
        // A local copy, because the list on screen must stay as it is while a missing unit is set
        // to 1; otherwise 0 against 1 would look like a change with option 33.
        TBillDetailData c = *current[i];
        if (c.Unit == 0)
            c.Unit = 1;
        const TBillDetailData& l = *loaded[i];
        if (isSameRowKey(billstyle, sourceBillstyle, l, c)) {
            if (!isSameRowValues(billstyle, option33, l, c))
                addCopy(out, c, 'M', l.originaldj_jlid);
        } else {
            addCopy(out, l, 'D', l.originaldj_jlid);
            // A replacing row keeps the stored id it already has, else it takes that of the loaded
            // row at its position.
            addCopy(out, c, 'N', c.originaldj_jlid == 0 ? l.originaldj_jlid : c.originaldj_jlid);
        }
    }
    // At most one of the two tail loops runs, since `shorter` equals the size of at least one
    // list.
    for (qsizetype i = shorter; i < current.size(); ++i)
        addCopy(out, *current[i], 'N', 0);
    for (qsizetype i = shorter; i < loaded.size(); ++i)
        addCopy(out, *loaded[i], 'D', loaded[i]->originaldj_jlid);
}

// A `usedType` of 0 takes all rows. The pointers refer into `list`, which must outlive the result
// and stay unchanged meanwhile.
QList<const TBillDetailData*> rowsOf(const TBillDetailDatas& list, int usedType)
{
    QList<const TBillDetailData*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (const TBillDetailData* d = list.Items(i); d && (usedType == 0 || d->UsedType == usedType))
            out.append(d);
    return out;
}

} // namespace

// Appends the main grid, then the money rows, then the other grid. Changing that order would make
// GetChangedDetails pair different rows and report unchanged ones as 'D' and 'N'.
void BuildDetailRows(const BillDocument& doc, client::TdmClient& dm, TBillDetailDatas& rows)
{
    rows.Clear();
    const int style = doc.billstyle();
    const BillFormLayout& form = doc.formLayout();
    const QString goodsAccount = dm.AccountIdByNo(8);
    if (isFeeAllocationBill(style) && form.other.visible) {
        BuildFeeAllocationRows(doc, goodsAccount, rows); // the fee rows go as fee item lines
        return;
    }
    const GridRows main{doc.mainGrid(), doc.layout().Columns, form.main};
    if (form.main.visible)
        for (int r = 1; r <= main.lastRow(); ++r)
            if (main.filled(r))
                fillRow(doc, main, r, 1, goodsAccount, *rows.Add());

    // The money rows of the header.
    const QString account = doc.headValue(hfAccount).trimmed();
    const double accountTotal = round4(numberOf(doc.headValue(hfAccountTotal)));
    // 银行存取款 moves the grid's total; 现金费用单's amount is the grid's total.
    if (style == 77 || (style == 35 && form.head[hfAccount].visible && !account.isEmpty())) {
        // Summed before the money row is added, so it covers the main grid only: rows of 100 and
        // 50 give one account row of 150.
        double goods = 0;
        for (int i = 0; i < rows.Count(); ++i)
            goods += rows.Items(i)->Total;
        addMoneyRow(doc, rows, account, goods, 2);
    } else if (form.head[hfAccount].visible && !account.isEmpty() && std::abs(accountTotal) > 0.00001) {
        addMoneyRow(doc, rows, account, accountTotal, 2);
    }
    // Goes to account number 9, the receivable that showCurrentReceivable also queries. A negative
    // amount is kept, only zero is dropped.
    if (style == 24) {
        const double assignable = round4(numberOf(doc.headValue(hfAssignable)));
        if (std::abs(assignable) > 0.00001)
            addMoneyRow(doc, rows, dm.AccountIdByNo(9), assignable, 2);
    }
    const QString businessType = doc.headValue(hfOperatingType).trimmed();
    const double oddment = round4(numberOf(doc.headValue(hfOddment)));
    if (style == 11 && form.head[hfRealTotal].visible && !businessType.isEmpty() && std::abs(oddment) > 0.00001)
        addMoneyRow(doc, rows, businessType, oddment, 6);

    // The other grid's own rows (tags 3 and 4), and the second grid of an
    // assembly (tag 2): its rows are usedtype 2, the side the posting
    // brings in against the main grid's.
    const GridRows other{doc.otherGrid(), doc.layout().OtherColumns, form.other};
    // Tag 2 counts for assemblies only; in other bill types a second grid with that tag adds no
    // rows here.
    const bool assemblySide = form.other.tag == 2 && inSet(style, BillTypeSet::Assembly);
    if (form.other.visible && (form.other.tag == 3 || form.other.tag == 4 || assemblySide))
        for (int r = 1; r <= other.lastRow(); ++r)
            if (other.filled(r))
                fillRow(doc, other, r, form.other.tag == 4 ? 5 : 2, goodsAccount, *rows.Add());
}

// Appends without emptying `lines`; BuildSerialRows empties it before calling. Lines without goods
// or amount are skipped, negative amounts are kept.
void BuildDeliverySettledLines(const BillDocument& doc, TBillSerialDatas& lines)
{
    // The settled lines: column 1 the delivery bill, 2 the goods (99999 a
    // price adjustment settled whole), 3 its line, 4 the amount settled.
    for (const BillDocument::SideLine& s : doc.batches(false)) {
        const double amount = round4(numberOf(s[4]));
        if (s[2].trimmed().isEmpty() || std::abs(amount) <= 0.00001)
            continue;
        TBillSerialData* l = lines.Add();
        l->dcode = doc.dcode();
        l->billstyle = doc.billstyle();
        l->Sdcode = StrToIntSafe(s[1]);
        l->scid = s[2].trimmed();
        l->dcid = doc.headValue(hfPartner);
        l->vchlineno = StrToIntSafe(s[3]);
        l->Total = amount;
        l->TaxRate = numberOf(doc.settlementTaxRate()); // 结算税率, per cent
        l->type = 3;
    }
}

// Fee allocations and delivery settlements return early, so their lines never mix with batch or
// serial-number lines.
void BuildSerialRows(const BillDocument& doc, TBillSerialDatas& lines)
{
    lines.Clear();
    const int style = doc.billstyle();
    if (isFeeAllocationBill(style) && doc.formLayout().other.visible) {
        BuildFeeItemLines(doc, lines);
        return;
    }
    if (style == 24) {
        BuildDeliverySettledLines(doc, lines);
        return;
    }
    // Batch and serial lines agree in positions 4 to 6 (goods, warehouse, partner), so both can
    // share this; department and employee come from the header.
    auto base = [&](const BillDocument::SideLine& s, TBillSerialData& l) {
        l.dcode = doc.dcode();
        l.billstyle = style;
        l.scid = s[4];
        l.dcid = s[6];
        l.ccid = s[5];
        l.Ddataid = doc.headValue(hfDepartment);
        l.zcid = doc.headValue(hfEmployee);
    };
    for (bool other : {false, true})
        for (const BillDocument::SideLine& s : doc.batches(other)) {
            if (s[4].trimmed().isEmpty() || std::abs(numberOf(s[1])) <= 0.00001)
                continue;
            TBillSerialData* l = lines.Add();
            base(s, *l);
            l->SC_RQ = s[3];
            l->SP_PH = s[2];
            l->Qty = round4(numberOf(s[1]));
            l->Tag = other ? 1 : 2;
            // The main grid gives usedtype 1, the second grid 5 on a sale (11) and 2 on other
            // bills.
            l->usedtype = !other ? 1 : style == 11 ? 5 : 2;
        }
    for (bool other : {false, true})
        for (const BillDocument::SideLine& s : doc.serials(other)) {
            if (s[4].trimmed().isEmpty() || s[7].trimmed().isEmpty())
                continue;
            TBillSerialData* l = lines.Add();
            base(s, *l);
            l->xlh_no = s[7];
            // Each serial number is a line of its own, so the quantity is fixed: three numbers
            // give three lines of 1.
            l->Qty = 1;
            l->Tag = !other || style == 11 ? 2 : 1;
            l->usedtype = !other ? 1 : style == 11 ? 5 : 2;
        }
}

void GetChangedDetails(int billstyle, int sourceBillstyle, bool option33, const TBillDetailDatas& loaded, const TBillDetailDatas& current,
                       TBillDetailDatas& changes)
{
    // Emptied first, so `changes` must not be the same object as `loaded` or `current`.
    changes.Clear();
    if (inSet(billstyle, BillTypeSet::Assembly)) {
        // Each side is compared by itself; otherwise a row added to the main grid would shift the
        // whole second side against its stored rows.
        for (int used : {1, 2})
            compareInOrder(billstyle, sourceBillstyle, option33, rowsOf(loaded, used), rowsOf(current, used), changes);
    } else if (inSet(billstyle, BillTypeSet::RowDiff) || billstyle == 161) {
        // Usedtype 0 takes all rows, so the header's money rows are compared along with the grid
        // rows.
        compareInOrder(billstyle, sourceBillstyle, option33, rowsOf(loaded, 0), rowsOf(current, 0), changes);
    } else {
        for (const TBillDetailData* c : rowsOf(current, 0))
            addCopy(changes, *c, 'N', 0);
    }
}

} // namespace ledra::bills
