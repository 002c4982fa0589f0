// The stock reconciliation ("仓库库存对账"): the list of reconciliations
// ("Suc_CKDZXX"), the book against the warehouse stock per goods of one
// ("Suc_HQ_discrp"), the book and the warehouse bills of one goods in one
// warehouse with their group numbers ("Suc_KCBJMX"), the group numbers and
// the done mark ("Suc_KCBJsave") and the two openings of a goods
// ("Suc_HQ_spqcqty"). The stock figures come from the maintained stock
// (sckgoods, sw_kc) less the moves of the bills after the reconciliation,
// never from a sum of the history. A bill's quantity is as the bill shows
// it: its move of the goods in the warehouse, turned for the issuing bill
// types (a sale of 10 shows 10, its reversal -10), so a group of book bills
// and the warehouse bills that carried them out balances at 0.
#include "common/bills/StockChangeTypes.h"
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/inventory/WarehouseStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

#include <QtCore/QDate>
#include <QtCore/QMap>
#include <QtCore/QSet>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int kReconciliationRight = 3129; // 仓库库存对账
// Server messages of the list (negative codes of a query).
constexpr int kNameAndDateMissing = -2446, kNoSuchReconciliation = -2447;
// Text-library numbers the save answers for its refusals.
constexpr int kNegativeGroup = 3591, kBillNotOfGoods = 3592, kUnknownReconciliation = 3593, kNoGoodsOrStore = 3594;

QString storeCondition(const QString& alias)
{
    return QStringLiteral(" AND %1.ccid NOT LIKE '99999%' AND substr(%1.ccid, 1, length(:w)) = :w2").arg(alias);
}

// The reconciliation's highest bill id; -1 when there is none of that id.
qint64 highestBillOf(Connection& c, qint64 id)
{
    BoundQuery q(c, QStringLiteral("SELECT MaxVch FROM KC_DZ WHERE dcode = :i"));
    q.bind(QStringLiteral("i"), id).exec();
    return q.next() ? q.value(0).toLongLong() : -1;
}

void listOf(Connection& c, ProcedureCall& call)
{
    BoundQuery q(c, QStringLiteral("SELECT Date, Name, dcode, MaxVch FROM KC_DZ ORDER BY Date, dcode"));
    q.exec();
    DataPacket out({str("Date", 10), str("Name", 100), num("dcode"), str("MaxVch", 20)});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), QString::number(q.value(3).toLongLong())});
    call.setResult(std::move(out));
}

// "@cMode" N the list; A a new one named "@szFullName" dated "@Date",
// covering every bill posted so far; D reconciliation "@dcode" with its
// done marks (the group numbers belong to the bills and stay). A and D
// answer the list as it is afterwards.
void reconciliations(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString maker = callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"A") {
        const QString name = call.text(u"@szFullName").trimmed();
        const QDate date = QDate::fromString(call.text(u"@Date").trimmed().replace(u'/', u'-'), Qt::ISODate);
        if (name.isEmpty() || !date.isValid())
            return call.setReturnValue(kNameAndDateMissing);
        BoundQuery(c,
                   QStringLiteral("INSERT INTO KC_DZ (Date, Name, MaxVch, ZDR) "
                                  "SELECT :d, :n, COALESCE(MAX(dcode), 0), :o FROM sd_lead WHERE Draft = 2"))
            .bind(QStringLiteral("d"), date.toString(Qt::ISODate))
            .bind(QStringLiteral("n"), name.left(100))
            .bind(QStringLiteral("o"), maker)
            .exec();
    } else if (mode == u"D") {
        const qint64 id = call.text(u"@dcode").trimmed().toLongLong();
        if (highestBillOf(c, id) < 0)
            return call.setReturnValue(kNoSuchReconciliation);
        BoundQuery(c, QStringLiteral("DELETE FROM KC_DZ_over WHERE DZ_id = :i")).bind(QStringLiteral("i"), id).exec();
        BoundQuery(c, QStringLiteral("DELETE FROM KC_DZ WHERE dcode = :i")).bind(QStringLiteral("i"), id).exec();
    } else if (mode != u"N") {
        throw DbError(QStringLiteral("过程 Suc_CKDZXX 不认识参数 @cMode 的值 '%1'。").arg(mode));
    }
    listOf(c, call);
    call.setReturnValue(0);
}

// The net move per goods of the bills after `highestBill` in one of the
// move tables (kc_mx or sw_mx), for the goods and stores asked.
QMap<QString, qint64> movesAfter(Connection& c, const QString& table, qint64 highestBill, const QString& goods, const QString& store)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT m.scid, SUM(m.Qty) FROM %1 m WHERE m.dcode > :m AND substr(m.scid, 1, length(:g)) = :g2").arg(table)
                     + storeCondition(QStringLiteral("m")) + QStringLiteral(" GROUP BY m.scid"));
    q.bind(QStringLiteral("m"), highestBill)
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("w2"), store)
        .exec();
    QMap<QString, qint64> out;
    while (q.next())
        out[q.value(0).toString()] = q.value(1).toLongLong();
    return out;
}

// Per goods under "@szscid" (empty: all) in the warehouse "@szccid" (a
// class: the warehouses under it; empty: every real one) the book (GQty)
// and the warehouse stock (FQty) as the bills of reconciliation "@dcode"
// left them, their difference and whether the goods is done there ("T").
// Goods with neither stock are left out.
void summary(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const qint64 id = call.text(u"@dcode").trimmed().toLongLong();
    const qint64 highest = highestBillOf(c, id);
    if (highest < 0)
        return call.setReturnValue(kNoSuchReconciliation);
    const QString goods = treePrefix(call.text(u"@szscid")), store = treePrefix(call.text(u"@szccid"));
    QMap<QString, std::pair<qint64, qint64>> stock; // goods -> (book, warehouse)
    forEachBookStock(c, goods, store, [&](const QString& g, qint64 qty, qint64) { stock[g].first += qty; });
    const QMap<QString, qint64> bookLater = movesAfter(c, QStringLiteral("kc_mx"), highest, goods, store);
    for (auto it = bookLater.cbegin(); it != bookLater.cend(); ++it)
        stock[it.key()].first -= it.value();
    BoundQuery fact(c,
                    QStringLiteral("SELECT k.scid, SUM(k.Qty) FROM sw_kc k WHERE substr(k.scid, 1, length(:g)) = :g2")
                        + storeCondition(QStringLiteral("k")) + QStringLiteral(" GROUP BY k.scid"));
    fact.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("w2"), store)
        .exec();
    while (fact.next())
        stock[fact.value(0).toString()].second += fact.value(1).toLongLong();
    const QMap<QString, qint64> factLater = movesAfter(c, QStringLiteral("sw_mx"), highest, goods, store);
    for (auto it = factLater.cbegin(); it != factLater.cend(); ++it)
        stock[it.key()].second -= it.value();

    BoundQuery done(c, QStringLiteral("SELECT DISTINCT scid FROM KC_DZ_over WHERE DZ_id = :i AND ccid = :w"));
    done.bind(QStringLiteral("i"), id).bind(QStringLiteral("w"), call.text(u"@szccid").trimmed()).exec();
    QSet<QString> doneGoods;
    while (done.next())
        doneGoods.insert(done.value(0).toString());

    BoundQuery record(c, QStringLiteral("SELECT ACode, wh_mc, GG, Type FROM gtion WHERE dataid = :g"));
    DataPacket out({str("ACode", 50), str("wh_mc", 66), str("GG", 20), str("Type", 20), dec("GQty", Q), dec("FQty", Q), dec("DiscRep", Q),
                    str("Over", 1), str("scid", 50)});
    for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
        const auto [book, physical] = it.value();
        if (book == 0 && physical == 0)
            continue;
        record.bind(QStringLiteral("g"), it.key()).exec();
        if (!record.next())
            continue;
        out.appendRow({record.value(0), record.value(1), record.value(2), record.value(3), QVariant::fromValue(Decimal(book, Q)),
                       QVariant::fromValue(Decimal(physical, Q)), QVariant::fromValue(Decimal(book - physical, Q)),
                       doneGoods.contains(it.key()) ? QStringLiteral("T") : QStringLiteral("F"), it.key()});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "@cMode" G the book bills (their book stock moves), F the warehouse bills
// (their warehouse stock moves) of goods "@szscid" in warehouse "@szccid"
// up to bill "@dcode", in posting order: the bill's signed quantity, its
// group number for the goods and warehouse (0 none) and, of a warehouse
// bill, the number of the book bill it carries out (its source number).
void billsOfGoods(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"G" && mode != u"F")
        throw DbError(QStringLiteral("过程 Suc_KCBJMX 不认识参数 @cMode 的值 '%1'。").arg(mode));
    const QString goods = call.text(u"@szscid").trimmed(), store = call.text(u"@szccid").trimmed();
    const QString moves = mode == u"G" ? QStringLiteral("kc_mx") : QStringLiteral("sw_mx");
    BoundQuery q(c,
                 QStringLiteral("SELECT h.Date, h.Number, h.SourceNumber, COALESCE(t.Name, ''), h.billstyle, m.qty, "
                                "COALESCE(g.unit_mc1, ''), COALESCE(z.zu_id, 0), h.dcode "
                                "FROM (SELECT dcode, SUM(Qty) AS qty FROM %1 WHERE scid = :g AND ccid = :w AND dcode <= :m "
                                "GROUP BY dcode) m JOIN sd_lead h ON h.dcode = m.dcode "
                                "LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle LEFT JOIN gtion g ON g.dataid = :g2 "
                                "LEFT JOIN KC_DZ_zu z ON z.scid = :g3 AND z.ccid = :w2 AND z.Side = :s AND z.dcode = h.dcode "
                                "ORDER BY h.PostSeq, h.dcode")
                     .arg(moves));
    q.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("m"), call.text(u"@dcode").trimmed().toLongLong())
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("g3"), goods)
        .bind(QStringLiteral("w2"), store)
        .bind(QStringLiteral("s"), mode)
        .exec();
    DataPacket out({str("Date", 10), str("Number", 60), str("stionnumber", 60), str("VchName", 30), num("billstyle"), dec("QTY", Q),
                    str("Unit_mc1", 8), num("zu_id"), num("dcode")});
    while (q.next()) {
        const qint64 moved = q.value(5).toLongLong();
        const qint64 shown = stockChangeOf(q.value(4).toInt()) == StockChange::Issue ? -moved : moved;
        out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), QVariant::fromValue(Decimal(shown, Q)), q.value(6),
                       q.value(7), q.value(8)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Whether the bill moved the goods in the warehouse on the side ('G' book
// stock, 'F' warehouse stock).
bool movedOnSide(Connection& c, const QString& side, qint64 bill, const QString& goods, const QString& store)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dcode = :d AND scid = :g AND ccid = :w")
                     .arg(side == u"G" ? QStringLiteral("kc_mx") : QStringLiteral("sw_mx")));
    q.bind(QStringLiteral("d"), bill).bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), store).exec();
    return q.next() && q.value(0).toLongLong() > 0;
}

void setGroup(Connection& c, const QString& side, qint64 bill, const QString& goods, const QString& store, qint64 group)
{
    BoundQuery(c, QStringLiteral("DELETE FROM KC_DZ_zu WHERE scid = :g AND ccid = :w AND Side = :s AND dcode = :d"))
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("s"), side)
        .bind(QStringLiteral("d"), bill)
        .exec();
    if (group == 0)
        return;
    BoundQuery(c, QStringLiteral("INSERT INTO KC_DZ_zu (scid, ccid, Side, dcode, zu_id) VALUES (:g, :w, :s, :d, :z)"))
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("s"), side)
        .bind(QStringLiteral("d"), bill)
        .bind(QStringLiteral("z"), group)
        .exec();
}

// The book and the warehouse bills of the goods in the warehouse up to
// `highestBill`: (bill id, number, group) in posting order.
struct GroupedBill {
    qint64 bill;
    QString number;
    qint64 group;
};
QList<GroupedBill> groupedBills(Connection& c, const QString& side, const QString& goods, const QString& store, qint64 highestBill)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT h.dcode, %1, COALESCE(z.zu_id, 0) FROM (SELECT DISTINCT dcode FROM %2 WHERE scid = :g "
                                "AND ccid = :w AND dcode <= :m) m JOIN sd_lead h ON h.dcode = m.dcode LEFT JOIN KC_DZ_zu z "
                                "ON z.scid = :g2 AND z.ccid = :w2 AND z.Side = :s AND z.dcode = h.dcode ORDER BY h.PostSeq, h.dcode")
                     .arg(side == u"G" ? QStringLiteral("h.Number") : QStringLiteral("h.SourceNumber"),
                          side == u"G" ? QStringLiteral("kc_mx") : QStringLiteral("sw_mx")));
    q.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("m"), highestBill)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("w2"), store)
        .bind(QStringLiteral("s"), side)
        .exec();
    QList<GroupedBill> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toLongLong()});
    return out;
}

// The automatic grouping: every warehouse bill without a group whose source
// number is a book bill's number joins that book bill's group; a book bill
// without a group takes the next number after the highest the goods has in
// the warehouse. The numbers are drawn in the transaction that stores them,
// so pressing again never gives a new pair a number in use. Answers the
// pairs written.
qint64 groupAutomatically(Connection& c, const QString& goods, const QString& store, qint64 highestBill)
{
    BoundQuery top(c, QStringLiteral("SELECT COALESCE(MAX(zu_id), 0) FROM KC_DZ_zu WHERE scid = :g AND ccid = :w"));
    top.bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), store).exec();
    qint64 next = top.next() ? top.value(0).toLongLong() : 0;
    QList<GroupedBill> book = groupedBills(c, QStringLiteral("G"), goods, store, highestBill);
    const QList<GroupedBill> warehouse = groupedBills(c, QStringLiteral("F"), goods, store, highestBill);
    qint64 pairs = 0;
    for (GroupedBill& b : book) {
        if (b.number.isEmpty())
            continue;
        for (const GroupedBill& w : warehouse) {
            if (w.group != 0 || w.number != b.number)
                continue;
            if (b.group == 0) {
                b.group = ++next;
                setGroup(c, QStringLiteral("G"), b.bill, goods, store, b.group);
            }
            setGroup(c, QStringLiteral("F"), w.bill, goods, store, b.group);
            ++pairs;
        }
    }
    return pairs;
}

// "@Mode" G / F the group "@QTY1" (0 none) of book / warehouse bill
// "@dcode" for goods "@scID" in warehouse "@ccID"; A the automatic grouping
// of the bills up to "@dcode" (the pairs written answered in "@QTY1"); O
// the goods marked done ("@QTY1" 1) or not (0) in reconciliation "@dcode".
// A refusal answers the number of its text in the text library.
void saveGroups(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@Mode").trimmed().toUpper();
    const QString goods = call.text(u"@scID").trimmed(), store = call.text(u"@ccID").trimmed();
    const qint64 id = call.text(u"@dcode").trimmed().toLongLong();
    const qint64 value = call.integer(u"@QTY1");
    if (!isGoodsInRealStore(c, goods, store, true))
        return call.setReturnValue(kNoGoodsOrStore);
    if (mode == u"G" || mode == u"F") {
        if (value < 0)
            return call.setReturnValue(kNegativeGroup);
        if (!movedOnSide(c, mode, id, goods, store))
            return call.setReturnValue(kBillNotOfGoods);
        setGroup(c, mode, id, goods, store, value);
    } else if (mode == u"A") {
        call.setValue(u"@QTY1", groupAutomatically(c, goods, store, id));
    } else if (mode == u"O") {
        if (highestBillOf(c, id) < 0)
            return call.setReturnValue(kUnknownReconciliation);
        BoundQuery(c, QStringLiteral("DELETE FROM KC_DZ_over WHERE DZ_id = :i AND scid = :g AND ccid = :w"))
            .bind(QStringLiteral("i"), id)
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("w"), store)
            .exec();
        if (value != 0)
            BoundQuery(c, QStringLiteral("INSERT INTO KC_DZ_over (DZ_id, scid, ccid) VALUES (:i, :g, :w)"))
                .bind(QStringLiteral("i"), id)
                .bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("w"), store)
                .exec();
    } else {
        throw DbError(QStringLiteral("过程 Suc_KCBJsave 不认识参数 @Mode 的值 '%1'。").arg(mode));
    }
    call.setReturnValue(0);
}

// The opening book (qsckgoods) and warehouse (Qsw_kc) quantity of a goods
// in a warehouse.
void openings(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = call.text(u"@szscID").trimmed(), store = call.text(u"@szccID").trimmed();
    auto sum = [&](const QString& table) {
        BoundQuery q(c, QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM %1 WHERE scid = :g AND ccid = :w").arg(table));
        q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), store).exec();
        return Decimal(q.next() ? q.value(0).toLongLong() : 0, Q);
    };
    call.setValue(u"@QtyG", QVariant::fromValue(sum(QStringLiteral("qsckgoods"))));
    call.setValue(u"@QtyF", QVariant::fromValue(sum(QStringLiteral("Qsw_kc"))));
    call.setReturnValue(0);
}

} // namespace

void registerStockReconciliation(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_CKDZXX"),
                      .params = {text("@cMode", 1), text("@dcode", 20), text("@Date", 10), text("@szFullName", 100), text("@Oper_ID", 25)},
                      .body = reconciliations,
                      .description = QStringLiteral("the stock reconciliations: listed (N), one added (A) or deleted (D)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return call.text(u"@cMode").trimmed().toUpper() == u"N"
                              ? CallRight{}
                              : CallRight{.changes = true, .functionRight = kReconciliationRight};
                      }});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_discrp"),
                      .params = {text("@szscid", 50), text("@szccid", 25), text("@dcode", 20), text("@Oper_ID", 25)},
                      .body = summary,
                      .description = QStringLiteral("the book against the warehouse stock per goods of a stock reconciliation"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_KCBJMX"),
                      .params = {text("@cMode", 1), text("@szscid", 50), text("@szccid", 25), text("@dcode", 20), text("@Oper_ID", 25)},
                      .body = billsOfGoods,
                      .description = QStringLiteral("the book (G) or warehouse (F) bills of a goods in a warehouse with their groups"),
                      .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("Suc_KCBJsave"),
         .params = {text("@Mode", 1), text("@dcode", 20), text("@scID", 50), text("@ccID", 25), integer("@QTY1", param::InOut)},
         .body = saveGroups,
         .description = QStringLiteral("a bill's reconciliation group (G, F), the automatic grouping (A), the done mark (O)"),
         .functionRight = kReconciliationRight,
         .commitRule = CommitRule::returnIs(0)});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_spqcqty"),
                      .params = {text("@szscID", 50), text("@szccID", 25), param::decimal("@QtyG", Q), param::decimal("@QtyF", Q)},
                      .body = openings,
                      .description = QStringLiteral("the opening book and warehouse quantity of a goods in a warehouse"),
                      .readOnly = true});
}

} // namespace ledra::db
