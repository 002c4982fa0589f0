// What shipments, consignment and fee bills add to a posting besides their
// stock moves: the partner's goods sides, the settlement lines of
// delivered goods (J_Fhjs_dj) and the fee shares (J_Dj_fy, J_FYtoMx).
#include "db/procedures/common/LiveBills.h"
#include "db/procedures/posting/ConsignmentAndFees.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/AccountBills.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PartnerLedger.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace ledra::db {
namespace {

// Writes and reads the side tables of settlement and fee bills, and works out what such a bill
// does to its partner's balances. The draft functions store fee items and settled lines under the
// draft's code and read them back as BillSerial lines. On posting, writeConsignmentLines takes
// such lines with the bill's rows and either inserts the settlement lines or checks the fee shares
// against the fee total. The row ids and, for settlements, the stock moves of the bill must exist
// by then, because deliveryPieces reads them from kc_mx. consignmentEffect derives the partner's
// amounts from the rows alone, while checkGoodsSides compares the maintained partner columns with
// the sums of wl_mx.
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
// Starting value for money sums, already at the money scale.
Decimal zero()
{
    return Decimal(0, M);
}

// Shared by drafts and postings: dcode is whichever bill owns the item. Amounts go in as whole
// units, the total and hsTotal at scale M and the tax rate at scale Q, and storedFeeItems has to
// read them back with the same scales.
void insertFeeItem(Connection& c, qint64 dcode, const BillSerial& l)
{
    BoundQuery(c, QStringLiteral("INSERT INTO J_FYtoMx (dcode, feeitem_id, total, taxrate, HS_total, BZ) VALUES (:d, :f, :t, :r, :h, :b)"))
        .bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("f"), l.feeGroup)
        .bind(QStringLiteral("t"), l.total.unitsAt(M))
        .bind(QStringLiteral("r"), l.taxRate.unitsAt(Q))
        .bind(QStringLiteral("h"), l.hsTotal.unitsAt(M))
        .bind(QStringLiteral("b"), l.bz)
        .exec();
}

// What a settlement row took of one delivery row (its line id) and the
// quantity.
struct DeliveryPiece {
    qint64 row = 0;
    // Whole units at scale Q, not a Decimal, so it can be compared and subtracted directly with
    // the quantities read from the tables.
    qint64 qty = 0;
};

// The delivery rows a settlement row (rowId, its moves written) settles:
// what it took of each layer (or position) goes to the live delivery rows
// of the partner that brought stock into that layer, the named row first,
// then the oldest; what no such row can take goes to the partner's other
// open delivery rows of the goods in the same order. No row is given more
// than is open of it: its quantity less the lines of live settlements and
// of this bill. What no delivery row holds (stock the partner had from the
// opening) is settled without a line.
QList<DeliveryPiece> deliveryPieces(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const BillRow& r, qint64 rowId)
{
    const QString store = QString::fromLatin1(f.virtualStore);
    // What the row took, layer by layer, in the order it took them.
    QList<std::pair<qint64, qint64>> taken;
    // Only moves out of the family's virtual store count, negated so that the taken quantities are
    // positive. If they are not written yet, the row looks like one that moves no quantity.
    BoundQuery moves(c,
                     QStringLiteral("SELECT Orderid, -Qty FROM kc_mx WHERE dcode = :d AND dj_jlid = :r AND ccid = :v AND Qty < 0 "
                                    "ORDER BY mx_id"));
    moves.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("r"), rowId).bind(QStringLiteral("v"), store).exec();
    while (moves.next())
        taken.append({moves.value(0).toLongLong(), moves.value(1).toLongLong()});
    // The partner's live delivery rows of the goods with the layers they
    // brought in, the named row first, then the oldest.
    BoundQuery q(c,
                 QStringLiteral("SELECT d.dj_jlid, m.Orderid, ABS(d.qty) - COALESCE((SELECT SUM(o.Qty) FROM J_Fhjs_dj o JOIN sd_lead s "
                                "ON s.dcode = o.jsdcode WHERE o.sdcode = d.dcode AND o.dj_jlid = d.dj_jlid AND (o.jsdcode = :j OR ")
                     + liveBill(u"s")
                     + QStringLiteral(")), 0) FROM kc_mx m JOIN sd_lead h ON h.dcode = m.dcode JOIN dly d ON d.dj_jlid = m.dj_jlid "
                                      "WHERE m.scid = :s AND m.ccid = :v AND m.dcid = :dc AND m.Qty > 0 AND h.billstyle = :b "
                                      "AND ")
                     + liveBill(u"h")
                     + QStringLiteral(" ORDER BY CASE WHEN d.dj_jlid = :n THEN 0 ELSE 1 END, h.Date, h.dcode, d.dj_jlid, m.mx_id"));
    // :j is this bill, whose own lines count as used even if it is not live yet. Without that, two
    // rows of one settlement could both take the same open quantity. :b is the delivery style
    // matching the settlement: 23 for a settlement of style 24, otherwise 25.
    q.bind(QStringLiteral("j"), dcode)
        .bind(QStringLiteral("s"), r.scid)
        .bind(QStringLiteral("v"), store)
        .bind(QStringLiteral("dc"), h.dcid)
        .bind(QStringLiteral("b"), h.billstyle == 24 ? 23 : 25)
        .bind(QStringLiteral("n"), r.sourceRow)
        .exec();
    QList<qint64> rows; // in their order
    QHash<qint64, qint64> open;
    QHash<qint64, QList<qint64>> rowsOfLayer;
    while (q.next()) {
        const qint64 row = q.value(0).toLongLong();
        // The join answers a delivery row once for each of its incoming moves, so a row that
        // filled two layers comes back twice. Its open quantity is for the whole row and is kept
        // only the first time, while each layer still gets its link to the row.
        if (!open.contains(row)) {
            rows.append(row);
            open.insert(row, q.value(2).toLongLong());
        }
        rowsOfLayer[q.value(1).toLongLong()].append(row);
    }
    if (taken.isEmpty()) // a row that moves no quantity settles the row it names
        return {{r.sourceRow, 0}};
    QList<DeliveryPiece> pieces;
    // Takes the smaller of what is open and what is wanted, and lowers both. A row with nothing
    // open, or settled beyond its quantity, yields no part. Parts of one delivery row are merged,
    // so each row gets one piece and later one settlement line, even when it served several
    // layers.
    auto give = [&](qint64 row, qint64& wanted) {
        qint64& left = open[row];
        const qint64 part = std::min(left, wanted);
        if (part <= 0)
            return;
        left -= part;
        wanted -= part;
        auto same = std::find_if(pieces.begin(), pieces.end(), [&](const DeliveryPiece& p) { return p.row == row; });
        if (same != pieces.end())
            same->qty += part;
        else
            pieces.append({row, part});
    };
    qint64 rest = 0;
    // qty is a copy that give lowers, so what remains after the loop over the layer's rows is the
    // part that no row of that layer could take.
    for (auto [layer, qty] : taken) {
        for (const qint64 row : rowsOfLayer.value(layer))
            give(row, qty);
        rest += qty;
    }
    // Any remainder still left after this pass is dropped, so it gets no piece.
    for (const qint64 row : std::as_const(rows))
        give(row, rest);
    return pieces;
}

} // namespace

// Builds a derived table in parentheses for use after FROM or JOIN, with the caller adding the
// alias. Each (sdcode, dj_jlid) gets one row with its settled quantity q and amount t. Both
// arguments are put into the text as SQL, so they must be column names or placeholders, never
// values. Leaving out the settlement `other` keeps a bill's own lines from counting against it.
QString settledByOtherSettlements(QStringView delivery, QStringView other)
{
    return QStringLiteral("(SELECT o.sdcode, o.dj_jlid, CAST(SUM(o.Qty) AS BIGINT) AS q, CAST(SUM(o.HS_total) AS BIGINT) AS t "
                          "FROM J_Fhjs_dj o JOIN sd_lead s ON s.dcode = o.jsdcode WHERE o.sdcode = %1 AND o.jsdcode <> %2 AND ")
               .arg(delivery, other)
        + liveBill(u"s") + QStringLiteral(" GROUP BY o.sdcode, o.dj_jlid)");
}

// Gives a fee row the warehouse and batch of the goods row it refers to, with originalRow taking
// precedence over sourceRow. The target must carry the same goods and belong to a bill with Draft
// 2; otherwise the row is left exactly as it came. On success sourceRow holds the target too, so
// later code finds it there whichever field named it.
void pointFeeRowAtTarget(Connection& c, BillRow& row)
{
    const qint64 target = row.originalRow > 0 ? row.originalRow : row.sourceRow;
    if (target <= 0)
        return;
    BoundQuery q(c,
                 QStringLiteral("SELECT d.ccid, d.SP_PH FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                "WHERE d.dj_jlid = :r AND d.scid = :s AND h.Draft = 2"));
    q.bind(QStringLiteral("r"), target).bind(QStringLiteral("s"), row.scid).exec();
    if (!q.next())
        return;
    row.ccid = q.value(0).toString();
    row.spPh = q.value(1).toString();
    row.sourceRow = target;
}

// Only style 24 has such lines. A style 26 settlement never passes this test, so its settlement
// lines come from its rows alone.
bool isSettledDeliveryLine(int billstyle, const BillSerial& l)
{
    return billstyle == 24 && l.type == 3;
}

// A line with neither a fee group nor an amount is blank and is skipped, both when a draft is kept
// and when a fee bill is posted.
bool isFeeItem(const BillSerial& l)
{
    return l.feeGroup > 0 || !l.total.isZero();
}

void keepDraftFeeItems(Connection& c, qint64 draft, const QList<BillSerial>& lines)
{
    for (const BillSerial& l : lines)
        if (isFeeItem(l))
            insertFeeItem(c, draft, l);
}

// Ordering by ID gives the items back in the order they were inserted. Only the five stored fields
// are filled; the rest of each line keeps its defaults.
QList<BillSerial> storedFeeItems(Connection& c, qint64 draft)
{
    BoundQuery q(c, QStringLiteral("SELECT feeitem_id, total, taxrate, HS_total, BZ FROM J_FYtoMx WHERE dcode = :d ORDER BY ID"));
    q.bind(QStringLiteral("d"), draft).exec();
    QList<BillSerial> out;
    while (q.next()) {
        BillSerial l;
        l.feeGroup = q.value(0).toLongLong();
        l.total = Decimal(q.value(1).toLongLong(), M);
        l.taxRate = Decimal(q.value(2).toLongLong(), Q);
        l.hsTotal = Decimal(q.value(3).toLongLong(), M);
        l.bz = q.value(4).toString();
        out.append(l);
    }
    return out;
}

// Nothing is checked here: a draft may name a delivery that cannot be settled, and
// writeConsignmentLines tests it on posting. No Qty is stored either, since posting works it out
// from the rows. The type column takes the bill style, not the line's type.
void keepDraftSettledLines(Connection& c, qint64 draft, const BillHead& h, const QList<BillSerial>& lines)
{
    for (const BillSerial& l : lines) {
        if (!isSettledDeliveryLine(h.billstyle, l))
            continue;
        BoundQuery(c,
                   QStringLiteral("INSERT INTO J_Fhjs_dj (jsdcode, sdcode, scid, dj_jlid, HS_total, tax, type, dcid) "
                                  "VALUES (:j, :sd, :s, :l, :t, :x, :b, :dc)"))
            .bind(QStringLiteral("j"), draft)
            .bind(QStringLiteral("sd"), l.sdcode)
            .bind(QStringLiteral("s"), l.scid)
            .bind(QStringLiteral("l"), qint64(l.lineNo))
            .bind(QStringLiteral("t"), l.total.unitsAt(M))
            .bind(QStringLiteral("x"), l.taxRate.unitsAt(Q))
            .bind(QStringLiteral("b"), h.billstyle)
            .bind(QStringLiteral("dc"), h.dcid)
            .exec();
    }
}

// The table keeps no line type, so each line is given type 3 here. Without it,
// isSettledDeliveryLine would reject the lines when they are passed on to be kept or posted again.
QList<BillSerial> storedSettledLines(Connection& c, qint64 dcode)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT sdcode, scid, dj_jlid, HS_total, tax, type, dcid FROM J_Fhjs_dj WHERE jsdcode = :d ORDER BY ID"));
    q.bind(QStringLiteral("d"), dcode).exec();
    QList<BillSerial> out;
    while (q.next()) {
        BillSerial l;
        l.sdcode = q.value(0).toLongLong();
        l.scid = q.value(1).toString();
        l.lineNo = int(q.value(2).toLongLong());
        l.total = Decimal(q.value(3).toLongLong(), M);
        l.taxRate = Decimal(q.value(4).toLongLong(), Q);
        l.billstyle = q.value(5).toInt();
        l.dcid = q.value(6).toString();
        l.dcode = dcode;
        l.type = 3;
        out.append(l);
    }
    return out;
}

// Must cover the styles for which consignmentEffect answers something. Styles 160 and 165 belong
// here although they only bill side P and leave goodsSides empty. A style added to one function
// needs adding to the other.
bool movesGoodsSides(int billstyle)
{
    return (billstyle >= 23 && billstyle <= 31) || (billstyle >= 50 && billstyle <= 52) || billstyle == 160 || billstyle == 165;
}

bool hasSettlementFooter(int billstyle)
{
    return billstyle == 24 || billstyle == 26;
}

// An account row of a settlement that books to the receivable account itself. consignmentEffect
// leaves it out of the money paid, since it would otherwise count as a payment.
bool settlementFooterRow(int billstyle, const BillRow& r, const QString& receivable)
{
    return r.usedType == 2 && hasSettlementFooter(billstyle) && underAccount(r.acid, receivable);
}

// Goods rows add up as absolute cjTotal, account rows as signed totals. A style 24 bill with goods
// of 100 and an account row of 30 gives side R a bill of 100 and 30 paid, and lowers goods side F
// by 100. A row with both goods and an account counts as goods. Nothing is read from or written to
// the database here.
PartnerEffect consignmentEffect(int billstyle, const QList<BillRow>& rows, const QString& receivable)
{
    PartnerEffect e;
    Decimal goods = zero(), money = zero(), adjusted = zero();
    for (const BillRow& r : rows) {
        if (!r.scid.isEmpty()) {
            goods += r.cjTotal.abs();
            adjusted += r.total; // the price adjustments travel signed
        } else if (!r.acid.isEmpty() && r.usedType != 6 && !settlementFooterRow(billstyle, r, receivable))
            money += r.total;
    }
    // Styles 50 to 52 change only the value on a goods side, by the signed sum: adjustments of 50
    // and -20 move the side by 30. They return before the switch, so no bill or paid amount is
    // set.
    if (billstyle >= 50 && billstyle <= 52) {
        e.goodsSides = {{billstyle == 50 ? 'W' : billstyle == 51 ? 'T' : 'F', adjusted}};
        return e;
    }
    switch (billstyle) {
    case 23:
        e.goodsSides = {{'F', goods}};
        break;
    case 29:
        e.goodsSides = {{'F', -goods}};
        break;
    case 25:
        e.goodsSides = {{'W', goods}};
        break;
    case 30:
        e.goodsSides = {{'W', -goods}};
        break;
    case 27:
        e.goodsSides = {{'T', goods}};
        break;
    case 31:
        e.goodsSides = {{'T', -goods}};
        break;
    case 24:
    case 26:
        e.side = 'R';
        e.bill = goods;
        e.paid = money;
        e.goodsSides = {{billstyle == 24 ? 'F' : 'W', -goods}};
        break;
    // paid is the negated sum here, so an account row of -30 counts as 30 paid. Settlements of
    // styles 24 and 26 take the sum as it stands.
    case 28:
        e.side = 'P';
        e.bill = goods;
        e.paid = -money;
        e.goodsSides = {{'T', -goods}};
        break;
    case 160:
    case 165:
        e.side = 'P';
        e.bill = goods;
        break;
    default:
        break;
    }
    return e;
}

// For each goods side, the maintained column must equal the opening column plus the partner's
// wl_mx amounts of that side. A partner without such moves must therefore still hold exactly the
// opening value. Differences are reported whether or not they are repaired, the stored amount
// first and the computed one second.
void checkGoodsSides(Connection& c, bool repair, DataPacket& differences)
{
    struct Side {
        char side;
        const char* column;
        const char* opening;
    };
    // Pairs each side letter used in goodsSides with its balance and opening columns. The column
    // names go into the statement text, which is possible only because they are fixed here; the
    // side and the amounts are bound.
    for (const Side& s : {Side{'F', "FC_SPJ", "FC_SPJ00"}, Side{'W', "WTTOTAL", "WTJS"}, Side{'T', "TTTOTAL", "TTJS"}}) {
        BoundQuery q(c,
                     QStringLiteral("SELECT p.dataid, p.%1, %2 + COALESCE(m.a, 0) FROM ction p LEFT JOIN "
                                    "(SELECT dcid, SUM(Amount) AS a FROM wl_mx WHERE Side = :s GROUP BY dcid) m ON m.dcid = p.dataid")
                         .arg(QLatin1StringView(s.column), QStringLiteral("p.") + QLatin1StringView(s.opening)));
        q.bind(QStringLiteral("s"), QString(QChar::fromLatin1(s.side))).exec();
        QList<std::pair<QString, qint64>> repairs;
        while (q.next()) {
            if (q.value(1).toLongLong() == q.value(2).toLongLong())
                continue;
            differences.appendRow({QStringLiteral("ction"), q.value(0).toString() + u' ' + QLatin1StringView(s.column),
                                   Decimal(q.value(1).toLongLong(), M).toString(), Decimal(q.value(2).toLongLong(), M).toString()});
            repairs.append({q.value(0).toString(), q.value(2).toLongLong()});
        }
        // The updates wait until the query has been read to its end, so ction is not changed while
        // its rows are still being fetched.
        if (repair)
            for (const auto& [id, amount] : repairs)
                BoundQuery(c, QStringLiteral("UPDATE ction SET %1 = :a WHERE dataid = :d").arg(QLatin1StringView(s.column)))
                    .bind(QStringLiteral("a"), amount)
                    .bind(QStringLiteral("d"), id)
                    .exec();
    }
}

// Returns 0, or a refusal code. A refusal does not remove lines already inserted by the same call,
// so the caller has to undo them with the rest of the posting. rowIds runs parallel to rows, with
// rowIds[i] the stored id of rows[i]. refusedGoods may be null and is set only when a settled line
// is refused.
int writeConsignmentLines(Connection& c, qint64 dcode, const BillHead& h, const GoodsFamily& f, const QList<BillRow>& rows,
                          const QList<qint64>& rowIds, const QList<BillSerial>& lines, QString* refusedGoods)
{
    if (h.billstyle == 24 || h.billstyle == 26) {
        // The settled lines the window chose name their delivery bill and
        // line; a row settling a line named there goes with that line. A
        // price adjustment settled whole names its bill with line 0.
        QSet<qint64> namedLines, wholeBills;
        for (const BillSerial& l : lines) {
            if (!isSettledDeliveryLine(h.billstyle, l))
                continue;
            Decimal qty(0, Q);
            for (const BillRow& r : rows)
                if (l.lineNo > 0 && r.sourceRow == l.lineNo && r.scid == l.scid)
                    qty += r.qty.abs();
            BoundQuery q(c,
                         QStringLiteral("INSERT INTO J_Fhjs_dj (jsdcode, sdcode, scid, dj_jlid, Qty, HS_total, tax, type, dcid) "
                                        "SELECT :j, h.dcode, :s, :l, :q, :t, :x, :b, :dc FROM sd_lead h "
                                        "WHERE h.dcode = :sd AND h.dcid = :dc2 AND h.Draft = 2 AND h.billstyle IN (23, 52) "
                                        "AND (:l2 = 0 OR EXISTS (SELECT 1 FROM dly d WHERE d.dcode = h.dcode AND d.dj_jlid = :l3 "
                                        "AND d.scid = :s2)) "
                                        // a line other live settlements settled whole is settled; a
                                        // price adjustment settled at all is
                                        "AND NOT EXISTS (SELECT 1 FROM ")
                             + settledByOtherSettlements(u":sd3", u":j2")
                             + QStringLiteral(" o LEFT JOIN dly d ON d.dj_jlid = o.dj_jlid WHERE o.dj_jlid = :l4 AND (o.dj_jlid = 0 OR ")
                             + kSettledWhole + QStringLiteral("))"));
            // A value used in several places has a placeholder for each, such as l, l2, l3 and l4
            // for the line number. A change to one of these values must be made in all of its
            // binds.
            q.bind(QStringLiteral("j"), dcode)
                .bind(QStringLiteral("s"), l.scid)
                .bind(QStringLiteral("l"), qint64(l.lineNo))
                .bind(QStringLiteral("q"), qty.unitsAt(Q))
                .bind(QStringLiteral("t"), l.total.unitsAt(M))
                .bind(QStringLiteral("x"), l.taxRate.unitsAt(Q))
                .bind(QStringLiteral("b"), h.billstyle)
                .bind(QStringLiteral("dc"), h.dcid)
                .bind(QStringLiteral("sd"), l.sdcode)
                .bind(QStringLiteral("dc2"), h.dcid)
                .bind(QStringLiteral("l2"), qint64(l.lineNo))
                .bind(QStringLiteral("l3"), qint64(l.lineNo))
                .bind(QStringLiteral("s2"), l.scid)
                .bind(QStringLiteral("l4"), qint64(l.lineNo))
                .bind(QStringLiteral("j2"), dcode)
                .bind(QStringLiteral("sd3"), l.sdcode)
                .exec();
            // Not a live delivery line of this partner, settled already, or named twice.
            QSet<qint64>& named = l.lineNo > 0 ? namedLines : wholeBills;
            // Bill codes and line ids are separate number ranges that may overlap, hence the two
            // sets. A line with number 0 has no id of its own and is told apart by its bill.
            const qint64 key = l.lineNo > 0 ? qint64(l.lineNo) : l.sdcode;
            // The insert selects from the delivery bill with every condition in its WHERE, so a
            // line that fails one inserts nothing and shows up as a row count of 0. A line named
            // twice in this bill does pass the statement, which looks only at other settlements,
            // and is caught by the set.
            if (q.rowsAffected() != 1 || named.contains(key)) {
                if (refusedGoods)
                    *refusedGoods = l.scid;
                return kSettledLineNotDelivered;
            }
            named.insert(key);
        }
        // A settlement row names the delivery row it settles first; what
        // it took beyond that row is settled of the rows it came from.
        for (int i = 0; i < rows.size(); ++i) {
            const BillRow& r = rows[i];
            // Rows settling a line named above are skipped because that line already carries their
            // quantity; a second one would settle it twice. Rows that name no delivery row get no
            // settlement line.
            if (r.scid.isEmpty() || r.sourceRow <= 0 || namedLines.contains(r.sourceRow))
                continue;
            const qint64 qty = r.qty.abs().unitsAt(Q), total = r.cjTotal.abs().unitsAt(M);
            // Called row by row, with the pieces inserted before the next call, so that each row
            // sees the open quantities as the rows before it left them.
            const QList<DeliveryPiece> pieces = deliveryPieces(c, dcode, h, f, r, rowIds[i]);
            qint64 given = 0, amountGiven = 0;
            for (int k = 0; k < pieces.size(); ++k) {
                // With a total of 100 units over a quantity of 3 in pieces of 1, 1 and 1, the
                // first two get 33 and the last gets 34, so rounding loses nothing. If the pieces
                // cover only 3 of a quantity of 4, the rest is never reached and they share 75. A
                // row with quantity 0 has its whole total put on the row it names.
                given += pieces[k].qty;
                // The amount in proportion, the last piece of the whole row taking the rest.
                const qint64 amount = given == qty
                    ? total - amountGiven
                    : Decimal::mulDiv(Decimal(total, M), Decimal(pieces[k].qty, Q), Decimal(qty, Q), M).unitsAt(M);
                amountGiven += amount;
                BoundQuery(c,
                           QStringLiteral("INSERT INTO J_Fhjs_dj (jsdcode, sdcode, scid, dj_jlid, Qty, HS_total, tax, type, dcid) "
                                          "SELECT :j, d.dcode, d.scid, d.dj_jlid, :q, :t, :x, :b, :dc FROM dly d WHERE d.dj_jlid = :r"))
                    .bind(QStringLiteral("j"), dcode)
                    .bind(QStringLiteral("q"), pieces[k].qty)
                    .bind(QStringLiteral("t"), amount)
                    .bind(QStringLiteral("x"), r.tax.unitsAt(Q))
                    .bind(QStringLiteral("b"), h.billstyle)
                    .bind(QStringLiteral("dc"), h.dcid)
                    .bind(QStringLiteral("r"), pieces[k].row)
                    .exec();
            }
        }
        return 0;
    }
    // Bills of other goods families need no lines of their own here.
    if (f.moves != GoodsFamily::Moves::Fee)
        return 0;
    // The fee items of the bill and the shares of the goods rows: the
    // shares must make up the fee total (the last share took the rest).
    Decimal fees = zero(), shares = zero();
    bool itemized = false;
    for (const BillSerial& l : lines) {
        if (!isFeeItem(l))
            continue;
        itemized = true;
        fees += l.total;
        insertFeeItem(c, dcode, l);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const BillRow& r = rows[i];
        if (r.scid.isEmpty())
            continue;
        // Shares are compared by absolute amount, while J_Dj_fy keeps the signed one.
        shares += r.total.abs();
        BoundQuery(c,
                   QStringLiteral("INSERT INTO J_Dj_fy (dcode, dj_jlid, billstyle, date, period, dcid, ccid, scid, qty, total, HS_total, "
                                  "CJ_total, originaldj_jlid) VALUES (:d, :row, :b, :date, :p, :dc, :c, :s, :q, :t, :h, :cj, :o)"))
            .bind(QStringLiteral("d"), dcode)
            .bind(QStringLiteral("row"), rowIds[i])
            .bind(QStringLiteral("b"), h.billstyle)
            .bind(QStringLiteral("date"), h.date)
            .bind(QStringLiteral("p"), h.period)
            .bind(QStringLiteral("dc"), h.dcid)
            .bind(QStringLiteral("c"), r.ccid)
            .bind(QStringLiteral("s"), r.scid)
            .bind(QStringLiteral("q"), r.qty.unitsAt(Q))
            .bind(QStringLiteral("t"), r.total.unitsAt(M))
            .bind(QStringLiteral("h"), r.hsTotal.unitsAt(M))
            .bind(QStringLiteral("cj"), r.cjTotal.unitsAt(M))
            .bind(QStringLiteral("o"), r.originalRow > 0 ? r.originalRow : r.sourceRow)
            .exec();
    }
    // Without fee items the bill's own total stands in for them. With items the total is not
    // consulted, even if it differs from their sum.
    if (!itemized && !h.dTotal.isZero())
        fees = h.dTotal.abs();
    // Items of 60 and 40 pass with shares of 33, 33 and 34, but are refused with three shares of
    // 33. A bill with neither items nor a total has nothing to compare and passes whatever its
    // shares are.
    if ((itemized || !h.dTotal.isZero()) && fees != shares)
        return kFeeSharesDiffer;
    return 0;
}

// Clears what the draft functions store as well, since drafts and posted bills use the same
// tables.
void deleteConsignmentLines(Connection& c, qint64 dcode)
{
    for (const char* table : {"J_Dj_fy", "J_FYtoMx"})
        BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE dcode = :d").arg(QLatin1StringView(table)))
            .bind(QStringLiteral("d"), dcode)
            .exec();
    // Matched by jsdcode, the settling bill. Lines in which other settlements settle this bill
    // carry its code in sdcode and stay.
    BoundQuery(c, QStringLiteral("DELETE FROM J_Fhjs_dj WHERE jsdcode = :d")).bind(QStringLiteral("d"), dcode).exec();
}

} // namespace ledra::db
