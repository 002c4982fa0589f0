// The opening stock entered before the books are opened: by goods and
// store ("Suc_BB_KC_qcsplb", "Suc_XG_qsckgoods", the weighted-average twin
// "Suc_XG_qsckgoodsAvg"), the planned-cost difference ("Suc_HQ_jhcb"),
// its batch lines and serial numbers
// ("Suc_HQ_Qcxlhno", "Suc_XG_xlhno") and the partners' consignment
// positions ("Suc_HQ_QCwst", "Suc_XG_qcwstkc"). Opening the books turns
// them into the maintained stock (StockOpenings).
#include "db/catalogue/Catalogues.h"
#include "common/misc/ConsignmentStores.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/EitherRight.h"
#include "db/procedures/posting/GoodsLevel.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::decimal;
using param::integer;
using param::text;

// Quantities, prices and unit costs are stored as whole numbers at scale Q, amounts and the tax
// rate at scale M. A column read with Decimal(units, scale) has to be written with unitsAt of the
// same scale, or its value shifts by powers of ten wherever the two scales differ.
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// These numbers are used in the rightOfCall functions at the end: the stock procedures pass two of
// them to eitherRight, the consignment procedure picks one by kind.
constexpr int kStockOpenings = 3049;        // 库存商品
constexpr int kStockOpeningsList = 3060;    // 期初建账_库存商品
constexpr int kAverageOpeningsList = 3061;  // 期初建账_库存商品(加权平均法)
constexpr int kAverageOpenings = 3062;      // 修改期初(加权平均法)
constexpr int kShippedOpenings = 3055;      // 发出商品
constexpr int kConsignedOutOpenings = 3056; // 委托代销
constexpr int kConsignedInOpenings = 3057;  // 受托代销

namespace code {
// Refusals are negative and success is 0, which is what CommitRule::returnAtLeast(0) on the
// writing procedures tells apart. A new refusal has to stay below 0, or its call would count as a
// success.
constexpr int kOpened = -2162, kPartnerClass = -2118, kNoPartner = -6013, kNegativeConsignment = -2159, kGoodsClass = -2231,
              kNoStore = -2232, kQuantityNotPositive = -2233, kNoBatch = -2234, kNoLine = -2235, kNoSerial = -2236, kSerialTwice = -2237,
              kConsignmentAmounts = -2238, kNoGoods = -2239, kNegativeStock = -2241, kNoOpeningForDifference = -2244;
}

// The writing functions ask this before they change a row, because the openings are fixed once the
// books are open. Any value other than "1" counts as not opened.
bool booksOpened(Connection& c)
{
    return readSysValue(c, QStringLiteral("iniover"), SysValueSide::Trade).trimmed() == u"1";
}

// The test takes in every id with this prefix, so it is wider than the SQL conditions below, which
// name the stores 9999900001 to 9999900003 one by one.
bool isVirtualStore(const QString& ccid)
{
    return ccid.startsWith(QStringLiteral("99999000"));
}

Decimal zeroQty()
{
    return Decimal(0, Q);
}
Decimal zeroMoney()
{
    return Decimal(0, M);
}

// A parameter without a value reads as 0. The value is brought to the column's scale here, so that
// the comparisons and divisions that follow work on the same figure that is stored.
Decimal number(const ProcedureCall& call, QStringView name, int scale)
{
    return call.decimal(name).value_or(Decimal(0, scale)).rescaled(scale);
}

// A number the window sends in a text slot ("@zdy1" ...); empty is 0.
Decimal numberInText(const ProcedureCall& call, QStringView name, int scale)
{
    // A slot with nothing but blanks is treated like an empty one.
    const QString t = call.text(name).trimmed();
    if (t.isEmpty())
        return Decimal(0, scale);
    // Text that is no number raises an error instead of becoming 0, since a mistyped amount would
    // otherwise be stored as a missing one.
    const std::optional<Decimal> v = Decimal::parse(t);
    if (!v)
        throw DbError(QStringLiteral("参数 %1 的值 '%2' 不是数。").arg(name.toString(), t));
    return v->rescaled(scale);
}

// The unit cost is derived from the amount: 100 for 8 units gives 12.5. Without a quantity it is
// 0, which avoids the division by zero. A quotient such as 10 / 3 is cut to scale Q, so price
// times quantity need not give the amount back; the amount is therefore stored beside it.
Decimal unitCost(const Decimal& total, const Decimal& qty)
{
    return qty.isZero() ? zeroQty() : total.divide(qty, Q);
}

// 0 for a goods that may take openings (a leaf), else the refusal.
int goodsRefusal(Connection& c, const QString& scid)
{
    // A deleted goods is not found here and is refused like an unknown one.
    BoundQuery q(c, QStringLiteral("SELECT child FROM gtion WHERE dataid = :g AND deled = 0"));
    q.bind(QStringLiteral("g"), scid).exec();
    if (!q.next())
        return code::kNoGoods;
    return q.value(0).toInt() > 0 ? code::kGoodsClass : 0;
}

// 0 for a real warehouse without stores under it.
int storeRefusal(Connection& c, const QString& ccid)
{
    // The empty id, the root and the partners' virtual stores are turned away before the query,
    // since a row for them in the store table must not make them acceptable.
    if (ccid.isEmpty() || ccid == u"00000" || isVirtualStore(ccid))
        return code::kNoStore;
    BoundQuery q(c, QStringLiteral("SELECT child FROM stion WHERE dataid = :s AND deled = 0"));
    q.bind(QStringLiteral("s"), ccid).exec();
    // Unknown, deleted and parent stores all end in the same code.
    return q.next() && q.value(0).toInt() == 0 ? 0 : code::kNoStore;
}

// An unknown goods gives 0, so openingLines treats it as one without serials and looks for batch
// lines.
int hzPzOf(Connection& c, const QString& scid)
{
    BoundQuery q(c, QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :g"));
    q.bind(QStringLiteral("g"), scid).exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// ---- planned cost -------------------------------------------------------------

// The goods' opening rows in real stores without a partner: the rows of the
// list's "all stores", which the planned-cost difference is kept on.
const QString kRealStoreRows = QStringLiteral("scid = :g AND dcid = '' AND ccid NOT IN ('9999900001', '9999900002', '9999900003')");

// The price belongs to the goods but is stored on its rows; mode "W" of plannedCostDifference
// writes the same one to all of them, and MAX picks it out. COALESCE turns the null of an empty
// selection into 0.
Decimal plannedPriceOf(Connection& c, const QString& scid)
{
    BoundQuery q(c, QStringLiteral("SELECT COALESCE(MAX(JHPrice), 0) FROM qsckgoods WHERE ") + kRealStoreRows);
    q.bind(QStringLiteral("g"), scid).exec();
    return Decimal(q.next() ? q.value(0).toLongLong() : 0, Q);
}

// The cost of an opening row less its amount at the planned price.
Decimal plannedDifference(const Decimal& total, const Decimal& qty, const Decimal& plannedPrice)
{
    // A cost of 100 for 10 units planned at 9 leaves 100 - 90 = 10. The difference is negative
    // when the planned amount exceeds the cost.
    return (total - qty.multiply(plannedPrice, M)).rescaled(M);
}

// "Suc_HQ_jhcb", the planned-cost difference of a goods' opening over all
// real stores: "R" answers its opening quantity ("@dQty"), planned price
// ("@dPrice") and cost amount ("@dTotal"); "W" stores the planned price
// "@dPrice" on each of its opening rows and the difference amount "@dTotal"
// over them: each row its cost less its planned amount, the last row the
// rest, so that the rows add up to the amount given. -2244 when the goods
// has no opening to keep them on.
int plannedCostDifference(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString scid = requiredText(call, u"@szscid");
    // Reading is answered before the test for opened books, so the figures can still be read after
    // the opening.
    if (mode == u"R") {
        BoundQuery q(c,
                     QStringLiteral(
                         "SELECT COALESCE(SUM(Qty), 0), COALESCE(MAX(JHPrice), 0), COALESCE(SUM(Total), 0) FROM qsckgoods WHERE ")
                         + kRealStoreRows);
        q.bind(QStringLiteral("g"), scid).exec();
        // An aggregate without GROUP BY gives one row even when nothing matches, and COALESCE
        // makes its values 0. A goods without openings therefore answers three zeros, not a
        // refusal.
        q.next();
        call.setValue(u"@dQty", QVariant::fromValue(Decimal(q.value(0).toLongLong(), Q)));
        call.setValue(u"@dPrice", QVariant::fromValue(Decimal(q.value(1).toLongLong(), Q)));
        call.setValue(u"@dTotal", QVariant::fromValue(Decimal(q.value(2).toLongLong(), M)));
        return 0;
    }
    if (mode != u"W")
        throw DbError(QStringLiteral("过程 Suc_HQ_jhcb 不认识参数 @cMode 的值 '%1'。").arg(mode));
    // From here on the call writes, so the refusals come before the first UPDATE.
    if (booksOpened(c))
        return code::kOpened;
    if (const int refused = goodsRefusal(c, scid))
        return refused;
    const Decimal price = number(call, u"@dPrice", Q);
    const Decimal difference = number(call, u"@dTotal", M);
    struct OpeningRow {
        qint64 id;
        Decimal qty, total;
    };
    // The rows are collected first because the last one is treated differently, and so that the
    // table is not updated while its own query is still being read.
    QList<OpeningRow> rows;
    // The order by ID settles which row takes the rest, so that the same input gives the same
    // split again.
    BoundQuery q(c, QStringLiteral("SELECT ID, Qty, Total FROM qsckgoods WHERE ") + kRealStoreRows + QStringLiteral(" ORDER BY ID"));
    q.bind(QStringLiteral("g"), scid).exec();
    while (q.next())
        rows.append({q.value(0).toLongLong(), Decimal(q.value(1).toLongLong(), Q), Decimal(q.value(2).toLongLong(), M)});
    // With no row to carry it the difference would be lost, so the call is refused instead of
    // reporting success.
    if (rows.isEmpty())
        return code::kNoOpeningForDifference;
    // Holds what the rows before the current one have taken of the given difference.
    Decimal spread = zeroMoney();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool last = i + 1 == rows.size();
        // Take rows of cost 100 for 10 units and cost 60 for 5 units, a price of 9 and a given
        // difference of 30. The first row takes 100 - 90 = 10 and the last 30 - 10 = 20, although
        // its own cost less planned amount would be 15. A single row is the last one at once and
        // takes the whole amount.
        const Decimal share = last ? (difference - spread).rescaled(M) : plannedDifference(rows[i].total, rows[i].qty, price);
        spread = (spread + share).rescaled(M);
        // The price goes on every collected row, the last one included, because plannedPriceOf and
        // the lists read it back with MAX.
        BoundQuery(c, QStringLiteral("UPDATE qsckgoods SET JHPrice = :p, CBCY = :d WHERE ID = :id"))
            .bind(QStringLiteral("p"), qint64(price.unitsAt(Q)))
            .bind(QStringLiteral("d"), qint64(share.unitsAt(M)))
            .bind(QStringLiteral("id"), rows[i].id)
            .exec();
    }
    return 0;
}

// ---- by goods and store ------------------------------------------------------

// "Suc_BB_KC_qcsplb": one level of the goods tree with the opening stock
// of each row in a store and the stores under it ("00000": all real
// stores), its cost price and amount, and the planned price and cost
// difference of the planned-cost method.
void openingList(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_Id");
    GoodsLevel level(c, call.text(u"@szscID"));
    QString store = call.text(u"@szccID").trimmed();
    // An empty store makes the prefix condition below compare '' with '', which holds for every
    // store. Left as "00000" it would match only ids that begin with these digits.
    if (store == u"00000")
        store.clear();
    struct Sums {
        Decimal qty = zeroQty(), total = zeroMoney(), planned = zeroMoney(), difference = zeroMoney(), plannedPrice = zeroQty();
    };
    // One entry per row shown, starting at zero, so a goods or class without openings still
    // appears in the list with zeros.
    QList<Sums> sums(level.rows().size());
    // Both tree conditions compare the start of the id, so a parent's id takes in what lies under
    // it. Grouping by goods, not by shown row, keeps the planned price apart for each goods.
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, SUM(Qty), SUM(Total), SUM(CBCY), MAX(JHPrice) FROM qsckgoods WHERE dcid = '' "
                                "AND ccid NOT IN ('9999900001', '9999900002', '9999900003') AND substr(scid, 1, length(:p)) = :p2 "
                                "AND substr(ccid, 1, length(:c)) = :c2 GROUP BY scid"));
    q.bind(QStringLiteral("p"), level.under())
        .bind(QStringLiteral("p2"), level.under())
        .bind(QStringLiteral("c"), store)
        .bind(QStringLiteral("c2"), store)
        .exec();
    while (q.next()) {
        // rowOf leads from the goods of an opening to the row of this level it is added to; a
        // negative answer means that no row here stands for it.
        const int row = level.rowOf(q.value(0).toString());
        if (row < 0)
            continue;
        Sums& s = sums[row];
        const Decimal qty(q.value(1).toLongLong(), Q);
        const Decimal plannedPrice(q.value(4).toLongLong(), Q);
        s.qty = (s.qty + qty).rescaled(Q);
        s.total = (s.total + Decimal(q.value(2).toLongLong(), M)).rescaled(M);
        s.difference = (s.difference + Decimal(q.value(3).toLongLong(), M)).rescaled(M);
        // The planned amount is worked out per goods before it is added, since the goods under a
        // class can have different prices: 10 units at 2 and 5 units at 4 make 20 + 20 = 40, which
        // no single price times 15 units would express reliably.
        s.planned = (s.planned + qty.multiply(plannedPrice, M)).rescaled(M);
        // This is overwritten by each goods that falls on the row, so it means something for a
        // leaf alone; the output below shows 0 for a class.
        s.plannedPrice = plannedPrice;
    }
    // The columns are filled by position. The goods' base values take the first eight, up to
    // Unit_pec1, and the values appended below follow in this order, so a column added here needs
    // its value at the same place there.
    DataPacket out({str("ACode", 50), str("wh_mc", 66), str("GG", 20), str("Type", 20), str("area", 30), str("Unit_mc1", 8),
                    str("Unit_mc2", 8), dec("Unit_pec1", Q), dec("Qty", Q), dec("CBPrice", Q), dec("Total", M), str("dataid", 50),
                    num("child"), num("cbsf"), num("hz_pz"), num("xlh_pz"), dec("JHPrice", Q), dec("JHTotal", M), dec("CBCY", M)});
    for (int i = 0; i < level.rows().size(); ++i) {
        const GoodsLevel::Row& r = level.rows()[i];
        const Sums& s = sums[i];
        QVariantList v = r.base;
        // The cost price of a class is the average over the goods under it, its summed amount
        // divided by its summed quantity.
        v << QVariant::fromValue(s.qty) << QVariant::fromValue(unitCost(s.total, s.qty)) << QVariant::fromValue(s.total) << r.id << r.child
          << r.cbsf << r.hzPz << r.xlhPz << QVariant::fromValue(r.child > 0 ? zeroQty() : s.plannedPrice) << QVariant::fromValue(s.planned)
          << QVariant::fromValue(s.difference);
        out.appendRow(v);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The opening of a goods in a real store without a batch: replaced by the
// quantity and amount given (nothing without a quantity). The batch lines and
// serials of the store are kept apart and stay.
int storeOpening(Connection& c, const QString& scid, const QString& ccid, const Decimal& qty, const Decimal& total)
{
    // All refusals come before the DELETE, so a refused call leaves the old opening as it was.
    if (booksOpened(c))
        return code::kOpened;
    if (const int refused = goodsRefusal(c, scid))
        return refused;
    if (const int refused = storeRefusal(c, ccid))
        return refused;
    // A quantity of 0 is let through, because it is how an opening is removed.
    if (qty < zeroQty())
        return code::kNegativeStock;
    // Deleting before inserting means that saving the same store again replaces the opening and
    // does not add a second row beside it.
    BoundQuery(c, QStringLiteral("DELETE FROM qsckgoods WHERE scid = :g AND ccid = :s AND dcid = '' AND KC_SP_BH = '' AND KC_SC_RQ = ''"))
        .bind(QStringLiteral("g"), scid)
        .bind(QStringLiteral("s"), ccid)
        .exec();
    // An amount without a quantity is no stock: the weighted-average dialog
    // sends the goods' one amount with every store row up to the first
    // with stock, which would count it once per such row.
    if (qty.isZero())
        return 0;
    // From here the quantity is above 0, so the unit cost is a real division.
    const Decimal unit = unitCost(total, qty);
    // The planned price belongs to the goods: the new row keeps it, with
    // its own difference (cost less planned amount).
    const Decimal planned = plannedPriceOf(c, scid);
    // The amount is stored as given and not as price times quantity, which could differ from it by
    // rounding.
    BoundQuery(c,
               QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total, JHPrice, CBCY) VALUES (:g, :s, :q, :p, :t, :jp, :cy)"))
        .bind(QStringLiteral("g"), scid)
        .bind(QStringLiteral("s"), ccid)
        .bind(QStringLiteral("q"), qint64(qty.unitsAt(Q)))
        .bind(QStringLiteral("p"), qint64(unit.unitsAt(Q)))
        .bind(QStringLiteral("t"), qint64(total.unitsAt(M)))
        .bind(QStringLiteral("jp"), qint64(planned.unitsAt(Q)))
        .bind(QStringLiteral("cy"), qint64(plannedDifference(total, qty, planned).unitsAt(M)))
        .exec();
    return 0;
}

// "Suc_XG_qsckgoods" mode "A": the opening of a goods in a store.
void saveStoreOpening(ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"A")
        throw DbError(QStringLiteral("过程 Suc_XG_qsckgoods 不认识参数 @cMode 的值 '%1'。").arg(mode));
    // The cost price is not taken from the call; storeOpening derives it from this quantity and
    // amount.
    call.setReturnValue(storeOpening(call.connection(), requiredText(call, u"@szscid"), call.text(u"@szccid").trimmed(),
                                     number(call, u"@dQty", Q), number(call, u"@dTotal", M)));
}

// "Suc_XG_qsckgoodsAvg": "S" the real stores with the goods' opening
// quantity in each, "M" the opening of the goods in one store.
void averageOpening(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString scid = requiredText(call, u"@szscID");
    // The store is written by the same function as in "Suc_XG_qsckgoods", so both dialogs share
    // its refusals and its rule for an amount without a quantity.
    if (mode == u"M") {
        call.setReturnValue(storeOpening(c, scid, call.text(u"@szccID").trimmed(), number(call, u"@dQty", Q), number(call, u"@dTotal", M)));
        return;
    }
    if (mode != u"S")
        throw DbError(QStringLiteral("过程 Suc_XG_qsckgoodsAvg 不认识参数 @cMode 的值 '%1'。").arg(mode));
    // The stores listed are leaves that are not deleted and not virtual, the same ones
    // storeRefusal accepts, so a row shown here can be sent back with "M". A store without an
    // opening is listed with 0.
    BoundQuery q(c,
                 QStringLiteral("SELECT s.dataid, s.ACode, s.wh_mc, COALESCE((SELECT SUM(o.Qty) FROM qsckgoods o WHERE o.scid = :g "
                                "AND o.ccid = s.dataid AND o.dcid = ''), 0) FROM stion s WHERE s.child = 0 AND s.deled = 0 "
                                "AND s.dataid NOT IN ('00000', '9999900001', '9999900002', '9999900003') ORDER BY s.dataid"));
    q.bind(QStringLiteral("g"), scid).exec();
    DataPacket out({str("dataid", 25), str("ACode", 50), str("wh_mc", 66), dec("Qty", Q)});
    while (q.next())
        out.appendRow({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       QVariant::fromValue(Decimal(q.value(3).toLongLong(), Q))});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- batch lines and serials -----------------------------------------------

// "Suc_HQ_Qcxlhno": the batch lines (batch goods) or the serials (serial
// goods) of a goods' opening in a store.
void openingLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString scid = requiredText(call, u"@szscid");
    const QString ccid = call.text(u"@szccid").trimmed();
    // The kind of the goods decides which table is read, not a parameter of the call.
    const bool serials = hzPzOf(c, scid) == 2;
    // A serial stands for one unit, which is 100000000 in stored quantity units. Both queries give
    // the same five columns in the same order, blank where a kind has no value, so that one loop
    // can read either.
    BoundQuery q(c,
                 serials ? QStringLiteral("SELECT 100000000, '', '', xlh_no, ID FROM qxb_xlhno WHERE scid = :g AND ccid = :s ORDER BY ID")
                         : QStringLiteral(
                             "SELECT Qty, KC_SP_BH, KC_SC_RQ, '', ID FROM qsckgoods_ph WHERE scid = :g AND ccid = :s ORDER BY ID"));
    q.bind(QStringLiteral("g"), scid).bind(QStringLiteral("s"), ccid).exec();
    // AutoID hands the line's id to the window, which sends it back in "@zdy2" to change or delete
    // the line.
    DataPacket out({dec("Qty", Q), str("KC_SP_BH", 60), str("KC_SC_RQ", 10), str("xlh_no", 60), num("AutoID")});
    while (q.next())
        out.appendRow({QVariant::fromValue(Decimal(q.value(0).toLongLong(), Q)), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toLongLong()});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The id has to belong to the goods and store of the call. Without this test, an id left over from
// another selection would change or delete a line that the window does not show. The table name
// cannot be bound as a parameter, so it is set into the text; callers pass one of two fixed names.
bool lineExists(Connection& c, const char* table, qint64 id, const QString& scid, const QString& ccid)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM %1 WHERE ID = :id AND scid = :g AND ccid = :s").arg(QLatin1StringView(table)));
    q.bind(QStringLiteral("id"), id).bind(QStringLiteral("g"), scid).bind(QStringLiteral("s"), ccid).exec();
    return q.next();
}

int saveSerial(Connection& c, bool add, qint64 id, const QString& scid, const QString& ccid, const QString& serial)
{
    if (serial.isEmpty())
        return code::kNoSerial;
    // The search leaves out the store on purpose of the rule it serves: a serial may occur once
    // per goods over all stores, and the same number may be used by another goods.
    BoundQuery twice(c, QStringLiteral("SELECT ID FROM qxb_xlhno WHERE scid = :g AND xlh_no = :x"));
    twice.bind(QStringLiteral("g"), scid).bind(QStringLiteral("x"), serial).exec();
    if (twice.next() && (add || twice.value(0).toLongLong() != id))
        return code::kSerialTwice;
    // The change below sets the number by id alone; lineExists has already tied that id to the
    // goods and store.
    if (add)
        BoundQuery(c, QStringLiteral("INSERT INTO qxb_xlhno (scid, ccid, xlh_no) VALUES (:g, :s, :x)"))
            .bind(QStringLiteral("g"), scid)
            .bind(QStringLiteral("s"), ccid)
            .bind(QStringLiteral("x"), serial)
            .exec();
    else
        BoundQuery(c, QStringLiteral("UPDATE qxb_xlhno SET xlh_no = :x WHERE ID = :id"))
            .bind(QStringLiteral("x"), serial)
            .bind(QStringLiteral("id"), id)
            .exec();
    return 0;
}

int saveBatch(Connection& c, bool add, qint64 id, const QString& scid, const QString& ccid, const QString& batch, const QString& made,
              const Decimal& qty)
{
    // Unlike a store's opening, a batch line with a quantity of 0 is refused; a line is removed
    // with mode "D".
    if (qty <= zeroQty())
        return code::kQuantityNotPositive;
    if (batch.isEmpty())
        return code::kNoBatch;
    // The production date may be empty and is stored as the text given; the batch number and the
    // quantity are required.
    if (add)
        BoundQuery(c, QStringLiteral("INSERT INTO qsckgoods_ph (scid, ccid, KC_SP_BH, KC_SC_RQ, Qty) VALUES (:g, :s, :b, :r, :q)"))
            .bind(QStringLiteral("g"), scid)
            .bind(QStringLiteral("s"), ccid)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("r"), made)
            .bind(QStringLiteral("q"), qint64(qty.unitsAt(Q)))
            .exec();
    else
        BoundQuery(c, QStringLiteral("UPDATE qsckgoods_ph SET KC_SP_BH = :b, KC_SC_RQ = :r, Qty = :q WHERE ID = :id"))
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("r"), made)
            .bind(QStringLiteral("q"), qint64(qty.unitsAt(Q)))
            .bind(QStringLiteral("id"), id)
            .exec();
    return 0;
}

// "Suc_XG_xlhno": "A" adds, "M" changes, "D" deletes one line ("@zdy2" its
// id), "C" clears every line of the goods in the store; "@lMode" 1 serials
// ("@zdy1" the number), 0 batch lines ("@szSP_PH", "@szSC_RQ", "@dQty").
int changeOpeningLine(const ProcedureCall& call)
{
    Connection& c = call.connection();
    // The test stands before the modes are told apart, so it covers deleting and clearing too.
    if (booksOpened(c))
        return code::kOpened;
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Any value other than 1 means batch lines. The mode of the call chooses the table here,
    // whereas openingLines goes by the goods.
    const bool serial = call.integer(u"@lMode", 0) == 1;
    const char* table = serial ? "qxb_xlhno" : "qsckgoods_ph";
    const QString scid = requiredText(call, u"@szscID");
    const QString ccid = call.text(u"@szccID").trimmed();
    if (mode == u"C") {
        // Clearing empties both tables whatever "@lMode" says, so no line of the other kind stays
        // behind for this goods and store.
        for (const char* t : {"qxb_xlhno", "qsckgoods_ph"})
            BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE scid = :g AND ccid = :s").arg(QLatin1StringView(t)))
                .bind(QStringLiteral("g"), scid)
                .bind(QStringLiteral("s"), ccid)
                .exec();
        return 0;
    }
    const qint64 id = leadingInteger(call.text(u"@zdy2").trimmed());
    // Clearing and deleting are handled before the goods and store are checked, so lines can still
    // be removed when the goods was deleted since or has become a class.
    if (mode == u"D") {
        if (!lineExists(c, table, id, scid, ccid))
            return code::kNoLine;
        BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE ID = :id").arg(QLatin1StringView(table))).bind(QStringLiteral("id"), id).exec();
        return 0;
    }
    if (mode != u"A" && mode != u"M")
        throw DbError(QStringLiteral("过程 Suc_XG_xlhno 不认识参数 @cMode 的值 '%1'。").arg(mode));
    if (const int refused = goodsRefusal(c, scid))
        return refused;
    if (const int refused = storeRefusal(c, ccid))
        return refused;
    const bool add = mode == u"A";
    // A new line has no id yet, so this applies to changes alone.
    if (!add && !lineExists(c, table, id, scid, ccid))
        return code::kNoLine;
    // The number of a serial comes in "@zdy1"; the quantity is not looked at, because a serial is
    // one unit.
    if (serial)
        return saveSerial(c, add, id, scid, ccid, call.text(u"@zdy1").trimmed());
    return saveBatch(c, add, id, scid, ccid, call.text(u"@szSP_PH").trimmed(), call.text(u"@szSC_RQ").trimmed(), number(call, u"@dQty", Q));
}

// ---- consignment positions ------------------------------------------------

// The virtual store of a consignment opening's kind: 1 goods consigned out,
// 4 goods shipped, 5 goods consigned in.
QString positionStore(qint64 kind)
{
    // An unknown kind raises an error here, before its empty store id could reach a query or a new
    // row.
    const QString store = consignmentStoreOfMode(kind);
    if (store.isEmpty())
        throw DbError(QStringLiteral("寄售期初的类别 %1 不对（1 委托代销，4 发出商品，5 受托代销）。").arg(kind));
    return store;
}

// Every kind other than 4 and 5 falls to the right for goods consigned out. Turning away unknown
// kinds is left to positionStore in the procedure's body.
int consignmentRight(qint64 kind)
{
    return kind == 4 ? kShippedOpenings : kind == 5 ? kConsignedInOpenings : kConsignedOutOpenings;
}

// "Suc_HQ_QCwst": one level of the goods tree with a partner's opening
// position of the kind: quantity, settlement price and amount before and
// including tax, the tax rate and (consigned out, shipped) the cost.
void consignmentList(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_Id");
    const QString store = positionStore(call.integer(u"@lMode", 1));
    const QString partner = call.text(u"@szdcID").trimmed();
    GoodsLevel level(c, call.text(u"@szPID"));
    struct Sums {
        Decimal qty = zeroQty(), agi = zeroMoney(), hs = zeroMoney(), cost = zeroMoney(), tax = zeroMoney();
    };
    // The sums run parallel to the rows of the level, as in openingList, and rows without a
    // position stay at zero.
    QList<Sums> sums(level.rows().size());
    // The partner is compared as a whole id and not by its beginning, so this is the position of
    // one partner and not of a group.
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, SUM(Qty), SUM(AgiTotal), SUM(HsTotal), SUM(Total), MAX(TaxRate) FROM qsckgoods "
                                "WHERE ccid = :s AND dcid = :d AND substr(scid, 1, length(:p)) = :p2 GROUP BY scid"));
    q.bind(QStringLiteral("s"), store)
        .bind(QStringLiteral("d"), partner)
        .bind(QStringLiteral("p"), level.under())
        .bind(QStringLiteral("p2"), level.under())
        .exec();
    while (q.next()) {
        const int row = level.rowOf(q.value(0).toString());
        if (row < 0)
            continue;
        Sums& s = sums[row];
        s.qty = (s.qty + Decimal(q.value(1).toLongLong(), Q)).rescaled(Q);
        s.agi = (s.agi + Decimal(q.value(2).toLongLong(), M)).rescaled(M);
        s.hs = (s.hs + Decimal(q.value(3).toLongLong(), M)).rescaled(M);
        s.cost = (s.cost + Decimal(q.value(4).toLongLong(), M)).rescaled(M);
        // A rate cannot be added up like the amounts, so it is assigned. For a leaf it is the rate
        // of the goods' own position.
        s.tax = Decimal(q.value(5).toLongLong(), M);
    }
    // Filled by position as well: six base values, then the thirteen appended below.
    DataPacket out({str("pACode", 50), str("pwh_mc", 66), str("GG", 20), str("gtion", 20), str("area", 30), str("Unit_mc1", 8),
                    dec("Qty", Q), dec("price", Q), dec("total", M), dec("tax", M), dec("hs_price", Q), dec("hs_total", M),
                    dec("cbprice", Q), dec("cbtotal", M), dec("JHPrice", Q), dec("JHTotal", M), dec("CBCY", M), str("scid", 50),
                    num("child")});
    for (int i = 0; i < level.rows().size(); ++i) {
        const GoodsLevel::Row& r = level.rows()[i];
        const Sums& s = sums[i];
        // This layout has one unit name and no conversion column, so the base values after the
        // sixth are cut off; keeping them would push the quantity out of its column.
        QVariantList v = r.base.mid(0, 6);
        // The three prices are derived from the sums. 10 units with 100 before tax and 113
        // including tax show 10 and 11.3. The planned price, planned amount and difference are not
        // kept for positions and go out as zeros to fill their columns.
        v << QVariant::fromValue(s.qty) << QVariant::fromValue(unitCost(s.agi, s.qty)) << QVariant::fromValue(s.agi)
          << QVariant::fromValue(s.tax) << QVariant::fromValue(unitCost(s.hs, s.qty)) << QVariant::fromValue(s.hs)
          << QVariant::fromValue(unitCost(s.cost, s.qty)) << QVariant::fromValue(s.cost) << QVariant::fromValue(zeroQty())
          << QVariant::fromValue(zeroMoney()) << QVariant::fromValue(zeroMoney()) << r.id << r.child;
        out.appendRow(v);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_XG_qcwstkc": a partner's opening position of a goods, replaced by
// the values given. Goods consigned out and shipped are valued at their
// cost ("@zdy1"), goods consigned in at the amount before tax, as their
// bills value them; the consigned-in side T opens with the partner's
// amounts including tax (the other sides are entered with the partner's
// receivables).
int saveConsignmentOpening(const ProcedureCall& call)
{
    Connection& c = call.connection();
    if (booksOpened(c))
        return code::kOpened;
    // The default of 1 is the same one the rightOfCall of this procedure uses. If they differed, a
    // call without the kind would be checked for one kind and stored as another.
    const qint64 kind = call.integer(u"@lMode", 1);
    const QString store = positionStore(kind);
    const QString partner = call.text(u"@szdcid").trimmed();
    // The empty id and the root stand for all partners, so they get the same code as a partner
    // class.
    if (partner.isEmpty() || partner == u"00000")
        return code::kPartnerClass;
    BoundQuery p(c, QStringLiteral("SELECT child FROM ction WHERE dataid = :d AND deled = 0"));
    p.bind(QStringLiteral("d"), partner).exec();
    if (!p.next())
        return code::kNoPartner;
    if (p.value(0).toInt() > 0)
        return code::kPartnerClass;
    const QString scid = requiredText(call, u"@szscid");
    if (const int refused = goodsRefusal(c, scid))
        return refused;
    const Decimal qty = number(call, u"@dQty", Q);
    const Decimal agi = number(call, u"@dTotal", M);
    const Decimal cost = numberInText(call, u"@zdy1", M);
    const Decimal taxRate = numberInText(call, u"@zdy2", M);
    const Decimal hs = numberInText(call, u"@zdy3", M);
    if (qty < zeroQty())
        return code::kNegativeConsignment;
    // Goods consigned out or shipped need both a cost and an amount including tax. Goods consigned
    // in are exempt, since they are valued at "@dTotal". With a quantity of 0 the amounts are not
    // asked for, so a position can be removed with blank fields.
    if (kind != 5 && qty > zeroQty() && (cost <= zeroMoney() || hs <= zeroMoney()))
        return code::kConsignmentAmounts;
    // The old position goes in any case; a quantity of 0 ends here with nothing in its place.
    BoundQuery(c, QStringLiteral("DELETE FROM qsckgoods WHERE scid = :g AND ccid = :s AND dcid = :d"))
        .bind(QStringLiteral("g"), scid)
        .bind(QStringLiteral("s"), store)
        .bind(QStringLiteral("d"), partner)
        .exec();
    if (!qty.isZero()) {
        // With 10 units, an amount of 100 and a cost of 80, goods shipped are stored with Total 80
        // and Price 8, goods consigned in with Total 100 and Price 10. AgiTotal holds 100 in both
        // cases.
        const Decimal value = kind == 5 ? agi : cost;
        BoundQuery(c,
                   QStringLiteral("INSERT INTO qsckgoods (scid, ccid, dcid, Qty, Price, Total, AgiTotal, TaxRate, HsTotal) "
                                  "VALUES (:g, :s, :d, :q, :p, :t, :a, :r, :h)"))
            .bind(QStringLiteral("g"), scid)
            .bind(QStringLiteral("s"), store)
            .bind(QStringLiteral("d"), partner)
            .bind(QStringLiteral("q"), qint64(qty.unitsAt(Q)))
            .bind(QStringLiteral("p"), qint64(unitCost(value, qty).unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(value.unitsAt(M)))
            .bind(QStringLiteral("a"), qint64(agi.unitsAt(M)))
            .bind(QStringLiteral("r"), qint64(taxRate.unitsAt(M)))
            .bind(QStringLiteral("h"), qint64(hs.unitsAt(M)))
            .exec();
    }
    // The partner's figure is computed anew from all its consigned-in rows, so saving a position
    // twice does not count it twice. It has to follow the replacement above and also runs for a
    // quantity of 0: with positions of 113 and 226 it is 339, and 113 after the second is removed.
    // The store is named literally and must be the one positionStore gives for kind 5.
    if (kind == 5)
        BoundQuery(c,
                   QStringLiteral("UPDATE ction SET TTJS = (SELECT COALESCE(SUM(HsTotal), 0) FROM qsckgoods WHERE ccid = '9999900003' "
                                  "AND dcid = :d) WHERE dataid = :d2"))
            .bind(QStringLiteral("d"), partner)
            .bind(QStringLiteral("d2"), partner)
            .exec();
    return 0;
}

} // namespace

// Each procedure pairs its parameters with a body from above. The writing ones return 0 or a
// negative refusal, and their commit rule keeps what was written only from 0 upwards.
void registerOpeningStock(Catalogues& c)
{
    // Reading and changing the lines share one list, so the window can send both procedures the
    // same set of parameters.
    const QList<ProcParam> lineParams{text("@cMode", 1),
                                      integer("@lMode"),
                                      text("@szscid", 50),
                                      text("@szccid", 25),
                                      text("@szSP_PH", 60),
                                      text("@szSC_RQ", 10),
                                      decimal("@dQty", Q, param::In),
                                      text("@zdy1", 60),
                                      text("@zdy2", 20),
                                      text("@zdy3", 20),
                                      text("@Oper_ID", 25)};
    // The cost columns are named by their text, so renaming one in openingList has to be repeated
    // here.
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_qcsplb"),
                      .params = {text("@cMode", 1), text("@szscID", 50), text("@szccID", 25), text("@Oper_Id", 25)},
                      .body = openingList,
                      .description = QStringLiteral("one level of the goods tree with the opening stock of each row in a store"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("CBPrice"), QStringLiteral("Total"), QStringLiteral("CBCY")}}});
    c.procedures.add(
        {.name = QStringLiteral("Suc_XG_qsckgoods"),
         .params = {text("@cMode", 1), integer("@lMode"), text("@szscid", 50), text("@szccid", 25), decimal("@dQty", Q, param::In),
                    decimal("@dPrice", Q, param::In), decimal("@dTotal", M, param::In), text("@zdy1", 20), text("@Oper_ID", 25)},
         .body = saveStoreOpening,
         .description = QStringLiteral("stores the opening quantity and amount of a goods in a store"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) { return eitherRight(call, kStockOpenings, kStockOpeningsList); }});
    // The procedure is not read-only although "R" changes nothing, because the setting covers both
    // modes. Its cost amount leaves through a parameter and not a result column, so it is listed
    // under outputs.
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_jhcb"),
         .params = {text("@cMode", 1), text("@szscid", 50), decimal("@dQty", Q), decimal("@dPrice", Q), decimal("@dTotal", M)},
         .body = [](ProcedureCall& call) { call.setReturnValue(plannedCostDifference(call)); },
         .description = QStringLiteral("the planned price and cost difference of a goods' opening stock: read ('R'), stored ('W')"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall =
             [](const ProcedureCall& call) {
                 // The mode is trimmed and put in capitals exactly as in the body. Otherwise a "w"
                 // would be stored there while being taken for a reading here.
                 if (call.text(u"@cMode").trimmed().toUpper() != u"W")
                     return CallRight{};
                 return eitherRight(call, kStockOpenings, kStockOpeningsList);
             },
         .cost = {.outputs = {QStringLiteral("@dTotal")}}});
    c.procedures.add({.name = QStringLiteral("Suc_XG_qsckgoodsAvg"),
                      .params = {text("@cMode", 1), text("@szscID", 50), text("@szccID", 25), decimal("@dQty", Q, param::In),
                                 decimal("@dPrice", Q, param::In), decimal("@dTotal", M, param::In)},
                      .body = averageOpening,
                      .description = QStringLiteral("the stores with a goods' opening quantity ('S'), or its opening in one store ('M')"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // As above, storing alone asks for the right, with the same treatment of
                          // the mode as in averageOpening; listing the stores with "S" gets an
                          // empty CallRight.
                          if (call.text(u"@cMode").trimmed().toUpper() != u"M")
                              return CallRight{};
                          return eitherRight(call, kAverageOpenings, kAverageOpeningsList);
                      }});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_Qcxlhno"),
                      .params = lineParams,
                      .body = openingLines,
                      .description = QStringLiteral("the batch lines or serials of a goods' opening stock in a store"),
                      .readOnly = true});
    // All four modes change lines, so the right does not depend on "@cMode" here.
    c.procedures.add({.name = QStringLiteral("Suc_XG_xlhno"),
                      .params = lineParams,
                      .body = [](ProcedureCall& call) { call.setReturnValue(changeOpeningLine(call)); },
                      .description = QStringLiteral("adds, changes, deletes or clears the batch lines or serials of an opening stock"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) { return eitherRight(call, kStockOpenings, kStockOpeningsList); }});
    // The cost columns are those of the cost sum; the settlement price and amounts are not listed
    // among them.
    c.procedures.add({.name = QStringLiteral("Suc_HQ_QCwst"),
                      .params = {text("@szdcID", 25), integer("@lMode"), text("@szPID", 50), text("@Oper_Id", 25)},
                      .body = consignmentList,
                      .description = QStringLiteral("one level of the goods tree with a partner's opening consignment position"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("cbprice"), QStringLiteral("cbtotal")}}});
    c.procedures.add({.name = QStringLiteral("Suc_XG_qcwstkc"),
                      .params = {text("@szParID", 50), integer("@lMode"), text("@szdcid", 25), text("@Oper_ID", 25), text("@szscid", 50),
                                 decimal("@dQty", Q, param::In), decimal("@dTotal", M, param::In), text("@zdy1", 30), text("@zdy2", 30),
                                 text("@zdy3", 30), text("@szSP_PH", 60), text("@szSC_RQ", 10)},
                      .body = [](ProcedureCall& call) { call.setReturnValue(saveConsignmentOpening(call)); },
                      .description = QStringLiteral("stores a partner's opening consignment position of a goods"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall =
                          [](const ProcedureCall& call) {
                              // The right follows the kind of position: 4 asks for goods shipped,
                              // 5 for goods consigned in, and 1 for goods consigned out.
                              return CallRight{.changes = true, .functionRight = consignmentRight(call.integer(u"@lMode", 1))};
                          }});
}

} // namespace ledra::db
