/*
 * Turns count records and stock rows into lines of a text grid, and the grid's differences into
 * bill details. The cells are the only state: each routine reads numbers back from their text, so
 * what one writes with 4 decimals is what the next one calculates with. Lines come in through
 * fillCountLines or addGoodsLines, recomputeCountLine brings a line up to date after its counted
 * quantity changes, and anyCountDifference and fillCountDraft then read the difference column. A
 * row counts as used when its GoodsId cell is not blank.
 */
#include "modules/inventory/StockCount.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "modules/inventory/QuantityFormula.h"

#include <QtCore/QSet>

#include <cmath>

namespace ledra::inventory {

using namespace countcol;

namespace {

// A packet's cell as the grid shows it: a decimal as its 4-decimal text.
QString packetText(const DataPacket& p, qsizetype row, const char16_t* field)
{
    // A field the packet lacks gives an empty text, so a result without one of the optional
    // columns still fills the line.
    const int c = p.fieldIndex(field);
    if (c < 0)
        return {};
    const QVariant v = p.value(row, c);
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>())
        return RoundTo4Str(v.value<Decimal>().toDouble());
    return v.toString();
}

double packetNumber(const DataPacket& p, qsizetype row, const char16_t* field)
{
    const int c = p.fieldIndex(field);
    if (c < 0)
        return 0;
    return quantityOf(p.value(row, c));
}

// Reads the relation and both unit names from the row itself, so those three cells must be written
// before this is called for the row. A zero quantity or relation gives an empty cell.
QString auxText(const CellGrid& g, int row, double quantity)
{
    const double relation = StrToFloat4(g.cell(Relation, row));
    if (quantity == 0 || relation == 0)
        return {};
    return FormatAuxQty(g.cell(BaseUnit, row), g.cell(AuxUnit, row), relation, quantity);
}

// An empty text instead of 0 when either figure is 0, which also keeps the division from a zero
// quantity.
QString unitPrice(double amount, double quantity)
{
    return amount != 0 && quantity != 0 ? RoundTo4Str(amount / quantity) : QString();
}

// The first row at or after `from` holding no goods, the grid grown by one
// row when every row holds one.
int freeRowFrom(CellGrid& grid, int from, const std::function<void(int)>& setRowCount)
{
    // Row 0 is the heading, so the search starts at 1 at the lowest.
    int row = std::max(from, 1);
    while (row < grid.rowCount() && !grid.cell(GoodsId, row).trimmed().isEmpty())
        ++row;
    // With rows 1 and 2 of a 3-row grid in use, row ends at 3 and the grid is set to 4 rows. The
    // callback has to resize this same grid before it returns, since the caller writes to the row
    // at once.
    if (row >= grid.rowCount())
        setRowCount(row + 1);
    return row;
}

} // namespace

// The sign is written once in front and the split is done on the absolute value: -30 at a relation
// of 12 gives 2 auxiliary and 6 base units behind one minus sign. A part that comes to nothing is
// left out.
QString FormatAuxQty(const QString& baseUnit, const QString& auxUnit, double relation, double quantity)
{
    if (relation == 0 || relation == 1)
        return RoundTo4Str(quantity);
    QString text = quantity < 0 ? QStringLiteral("-") : QString();
    const double q = std::fabs(quantity);
    if (relation > 1) {
        // The quotient is rounded before it is cut, so a 2.9999999999 left by the division counts
        // as 3 whole units and not as 2.
        const double whole = std::trunc(StrToFloat3(RoundTo4Str(q / relation)));
        if (whole > 0)
            text += RoundTo4Str(whole) + auxUnit;
        const double rest = q - relation * whole;
        // The limit lies below the 4 decimals shown, so a remainder that is just floating-point
        // residue adds no part to the text.
        if (rest > 0.00001)
            text += RoundTo4Str(rest) + baseUnit;
    } else {
        // Below 1 the auxiliary unit is the smaller one, so whole base units come first: 2.5 at a
        // relation of 0.25 gives 2 base units, and the remaining 0.5 / 0.25 gives 2 auxiliary
        // units.
        const double whole = std::trunc(q);
        if (whole > 0)
            text += RoundTo4Str(whole) + baseUnit;
        const double rest = (q - whole) / relation;
        if (rest > 0.00001)
            text += RoundTo4Str(rest) + auxUnit;
    }
    return text;
}

void fillCountLines(CellGrid& grid, const DataPacket& lines, bool reloaded, const std::function<void(int rows)>& setRowCount)
{
    int row = 1;
    for (qsizetype r = 0; r < lines.rowCount(); ++r) {
        const QString goods = packetText(lines, r, u"scid"), expiry = packetText(lines, r, u"KC_SC_RQ");
        if (reloaded) {
            bool known = false;
            for (int g = 1; g < grid.rowCount() && !known; ++g)
                known = grid.cell(GoodsId, g) == goods && grid.cell(Expiry, g) == expiry;
            if (known)
                continue;
        }
        // The search goes on from the row after the last one written, so records keep their order
        // while rows already in use are passed over.
        row = freeRowFrom(grid, row, setRowCount);
        const double stock = packetNumber(lines, r, u"库存数量"), counted = packetNumber(lines, r, u"盘点数量"),
                     difference = packetNumber(lines, r, u"盈亏数量"), amount = packetNumber(lines, r, u"金额");
        grid.setCell(RowNo, row, QString::number(row));
        grid.setCell(Relation, row, packetText(lines, r, u"Unit_pec1"));
        grid.setCell(Name, row, packetText(lines, r, u"商品名称"));
        grid.setCell(Code, row, packetText(lines, r, u"用户编码"));
        grid.setCell(Stock, row, RoundTo4Str(stock));
        grid.setCell(BaseUnit, row, packetText(lines, r, u"unit_mc1"));
        grid.setCell(AuxUnit, row, packetText(lines, r, u"unit_mc2"));
        grid.setCell(Origin, row, packetText(lines, r, u"产地"));
        grid.setCell(Layer, row, packetText(lines, r, u"orderid"));
        // auxText works from the Relation, BaseUnit and AuxUnit cells set above; moved before
        // them, it would use what the row held earlier.
        grid.setCell(AuxStock, row, auxText(grid, row, stock));
        // The price is not read from the record but derived from it: amount 50 over stock 20 gives
        // 2.5.
        grid.setCell(Price, row, unitPrice(amount, stock));
        grid.setCell(Amount, row, packetText(lines, r, u"金额"));
        grid.setCell(AuxCounted, row, auxText(grid, row, counted));
        grid.setCell(Counted, row, RoundTo4Str(counted));
        grid.setCell(Difference, row, RoundTo4Str(difference));
        grid.setCell(AuxDifference, row, auxText(grid, row, StrToFloat3(RoundTo4Str(difference))));
        grid.setCell(DifferenceAmount, row, packetText(lines, r, u"盈亏金额"));
        grid.setCell(LineDate, row, packetText(lines, r, u"Date"));
        // From here on the row counts as taken for freeRowFrom.
        grid.setCell(GoodsId, row, goods);
        grid.setCell(Spec, row, packetText(lines, r, u"规格"));
        grid.setCell(Model, row, packetText(lines, r, u"型号"));
        grid.setCell(Tracking, row, packetText(lines, r, u"hz_pz"));
        grid.setCell(SerialFlag, row, packetText(lines, r, u"xlh_pz"));
        grid.setCell(DetailOrder, row, packetText(lines, r, u"DetailOrder"));
        grid.setCell(Batch, row, packetText(lines, r, u"KC_SP_BH"));
        grid.setCell(Expiry, row, expiry);
        grid.setCell(State, row, QStringLiteral("E"));
        grid.setCell(FromDatabase, row, QStringLiteral("T"));
        grid.setCell(CostMethod, row, packetText(lines, r, u"成本算法"));
        ++row;
    }
    if (grid.rowCount() < 2)
        setRowCount(2);
}

int addGoodsLines(CellGrid& grid, const DataPacket& stockRows, int current, const std::function<void(int rows)>& setRowCount)
{
    // The grid rows this call has created. They tell a line made in this pick, which takes in
    // further stock, from one that was there before, whose quantities must stay as entered.
    QSet<int> addedNow;
    for (qsizetype r = 0; r < stockRows.rowCount(); ++r) {
        const QString goods = packetText(stockRows, r, u"dataid"), batch = packetText(stockRows, r, u"KC_SP_BH"),
                      expiry = packetText(stockRows, r, u"KC_SC_RQ");
        const double qty = packetNumber(stockRows, r, u"Qty"), total = packetNumber(stockRows, r, u"Total");
        int found = -1;
        for (int g = 1; g < grid.rowCount() && found < 0; ++g)
            if (grid.cell(GoodsId, g) == goods && grid.cell(Batch, g) == batch && grid.cell(Expiry, g) == expiry)
                found = g;
        if (found > 0) {
            grid.setCell(Name, found, packetText(stockRows, r, u"wh_mc"));
            grid.setCell(Code, found, packetText(stockRows, r, u"ACode"));
            // Another stock row of a batch and expiry added in this same pick: one line.
            if (addedNow.contains(found)) {
                // Stock 5 with amount 10 joined by 3 with amount 8 gives stock 8, amount 18 and
                // price 2.25. The price comes from the new sums, since two prices can't be added,
                // and the counted quantity follows the new stock.
                const double stock = StrToFloat4(grid.cell(Stock, found)) + qty, amount = StrToFloat4(grid.cell(Amount, found)) + total;
                grid.setCell(Stock, found, RoundTo4Str(stock));
                grid.setCell(Counted, found, RoundTo4Str(stock));
                grid.setCell(Amount, found, RoundTo4Str(amount));
                grid.setCell(Price, found, unitPrice(amount, stock));
                grid.setCell(AuxStock, found, auxText(grid, found, stock));
                grid.setCell(AuxCounted, found, auxText(grid, found, stock));
            }
            current = found;
            continue;
        }
        // A current row outside the data rows falls back to row 1. The next test also covers a
        // grid with nothing but its heading, where row 1 does not exist yet.
        int row = current >= 1 && current < grid.rowCount() ? current : 1;
        if (row >= grid.rowCount() || !grid.cell(GoodsId, row).trimmed().isEmpty()) {
            row = grid.rowCount();
            setRowCount(row + 1);
        }
        grid.setCell(RowNo, row, QString::number(row));
        grid.setCell(State, row, QStringLiteral("E"));
        grid.setCell(Name, row, packetText(stockRows, r, u"wh_mc"));
        grid.setCell(Code, row, packetText(stockRows, r, u"ACode"));
        grid.setCell(Origin, row, packetText(stockRows, r, u"Area"));
        grid.setCell(Relation, row, packetText(stockRows, r, u"Unit_pec1"));
        grid.setCell(Stock, row, RoundTo4Str(qty));
        grid.setCell(Batch, row, batch);
        grid.setCell(Expiry, row, expiry);
        grid.setCell(Layer, row, packetText(stockRows, r, u"Orderid"));
        grid.setCell(AuxUnit, row, packetText(stockRows, r, u"unit_mc2"));
        grid.setCell(BaseUnit, row, packetText(stockRows, r, u"unit_mc1"));
        grid.setCell(AuxStock, row, auxText(grid, row, qty));
        // The counted quantity starts out equal to the stock. The difference cells are not written
        // here but in recomputeCountLine.
        grid.setCell(Counted, row, RoundTo4Str(qty));
        grid.setCell(AuxCounted, row, auxText(grid, row, qty));
        grid.setCell(Spec, row, packetText(stockRows, r, u"GG"));
        grid.setCell(Model, row, packetText(stockRows, r, u"type"));
        grid.setCell(Price, row, unitPrice(total, qty));
        grid.setCell(Amount, row, packetText(stockRows, r, u"Total"));
        grid.setCell(CostMethod, row, packetText(stockRows, r, u"cbsf"));
        grid.setCell(Tracking, row, packetText(stockRows, r, u"hz_pz"));
        grid.setCell(SerialFlag, row, packetText(stockRows, r, u"xlh_pz"));
        grid.setCell(GoodsId, row, goods);
        addedNow.insert(row);
        // The row is now in use, so the next stock row that matches no line is appended at the end
        // and does not overwrite it.
        current = row;
    }
    return current;
}

// Stock 10, counted 7 and price 2.5 give a difference of -3 and an amount of -7.5; a negative
// difference is a loss. The stock and price cells are only read.
void recomputeCountLine(CellGrid& grid, int row)
{
    grid.setCell(State, row, QStringLiteral("E"));
    const double stock = StrToFloat4(grid.cell(Stock, row)), price = StrToFloat4(grid.cell(Price, row)),
                 counted = StrToFloat4(grid.cell(Counted, row));
    const double difference = counted - stock;
    grid.setCell(Difference, row, RoundTo4Str(difference));
    grid.setCell(DifferenceAmount, row, RoundTo4Str(difference * price));
    // Without a relation the auxiliary cells keep their contents. With one, a difference of 0
    // empties its auxiliary cell, because auxText returns no text for 0.
    if (StrToFloat4(grid.cell(Relation, row)) != 0) {
        grid.setCell(AuxCounted, row, auxText(grid, row, counted));
        grid.setCell(AuxDifference, row, auxText(grid, row, difference));
    }
}

// Type 14 looks for positive differences and any other type for negative ones. Rows without a
// goods do not count.
bool anyCountDifference(const CellGrid& grid, int billType)
{
    for (int r = 1; r < grid.rowCount(); ++r) {
        const double g = StrToFloat3(grid.cell(Difference, r));
        if (!grid.cell(GoodsId, r).trimmed().isEmpty() && (billType == 14 ? g > 0 : g < 0))
            return true;
    }
    return false;
}

// The old details are cleared first, so the same title and details can be filled again for the
// other bill type. One grid thus gives two separate drafts, each with the rows of its own sign;
// rows without a difference enter neither.
void fillCountDraft(const CountDraft& d, const CellGrid& grid, bills::TBillTitleData& title, bills::TBillDetailDatas& details)
{
    title.dcode = 0;
    title.Date = d.date;
    title.billstyle = d.billType;
    title.ZY = d.billType == 14 ? QStringLiteral("库存盘点：报溢") : QStringLiteral("库存盘点：报损");
    title.ccid = d.store;
    title.Period = d.period;
    title.accte.clear();
    title.ZDR = d.operatorId;
    title.Red_Z = QStringLiteral("F");
    details.Clear();
    for (int r = 1; r < grid.rowCount(); ++r) {
        const double g = StrToFloat4(grid.cell(Difference, r));
        if (grid.cell(GoodsId, r).trimmed().isEmpty() || !(d.billType == 14 ? g > 0 : g < 0))
            continue;
        bills::TBillDetailData& row = *details.Add();
        row.dcode = 0;
        row.billstyle = d.billType;
        row.Date = d.date;
        row.Period = d.period;
        row.ccid = d.store;
        row.scid = grid.cell(GoodsId, r);
        row.SP_PH = grid.cell(Batch, r);
        row.SC_RQ = grid.cell(Expiry, r);
        // The cost method comes from the draft's settings, not from the row's CostMethod cell.
        row.cbsf = d.costMethod;
        row.Unit = 1;
        row.UsedType = 1;
        // The bill type carries the direction, so the quantity is positive: a difference of -3 at
        // price 2.5 becomes quantity 3 and total 7.5. The total needs quantity and price set
        // first, and the cost figures copy both results.
        row.Qty = std::fabs(g);
        row.Price = StrToFloat4(grid.cell(Price, r));
        row.Total = row.Qty * row.Price;
        row.cbTotal = row.Total;
        row.cbPrice = row.Price;
    }
}

} // namespace ledra::inventory
