// The warehouse (physical) stock status and its opening entry: the tree
// level of "Suc_BB_KC_swkccx" (its modes Q, M and A; the opening serials'
// CHECKPC is registered with the serials), the flat list
// "Suc_BB_KC_swkccxLay" and the batch lines "Suc_SPLJ". Every figure is
// read from the maintained warehouse stock (sw_kc) or the openings
// (Qsw_kc), never summed from the moves; the openings change, each call in
// its one transaction, only while warehouse stock is not in use.
#include "db/procedures/inventory/WarehouseStock.h"

#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int kWarehouseOpenings = 3050; // 仓库库存期初
// Server messages: an opening below 0; the openings while warehouse stock is in use.
constexpr int kNegativeOpening = -2159, kWarehouseStockInUse = -2448;
// "Suc_SPLJ": the goods has a line of that batch and production date already (message 2242).
constexpr int kBatchLineExists = 6;

bool warehouseStockInUse(Connection& c)
{
    return readSysValue(c, QStringLiteral("factstocks"), SysValueSide::Trade).trimmed() == u"1";
}

// The goods tree with the columns of the warehouse stock's rows.
const TreeColumns& warehouseGoodsColumns()
{
    static const TreeColumns goods{QStringLiteral("gtion"),
                                   {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"),
                                    QStringLiteral("unit_mc1"), QStringLiteral("Area"), QStringLiteral("hz_pz"), QStringLiteral("xlh_pz"),
                                    QStringLiteral("Unit_pec1"), QStringLiteral("unit_mc2")}};
    return goods;
}

// The quantities per goods of the openings (Qsw_kc) or the stock now
// (sw_kc) in the stores under `store` (empty: all).
TreeTotals quantities(Connection& c, bool openings, const QString& goods, const QString& store)
{
    TreeTotals totals(1);
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, SUM(Qty) FROM %1 WHERE substr(scid, 1, length(:g)) = :g2 "
                                "AND substr(ccid, 1, length(:w)) = :w2 GROUP BY scid")
                     .arg(openings ? QStringLiteral("Qsw_kc") : QStringLiteral("sw_kc")));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("g2"), goods).bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store);
    q.exec();
    while (q.next())
        totals.add(q.value(0).toString(), {Decimal(q.value(1).toLongLong(), Q)});
    return totals;
}

DataPacket stockRows(Connection& c, const QList<TreeTotals::Row>& rows, const char* trackingField)
{
    DataPacket out({str("Acode", 50), str("wh_mc", 66), str("GG", 20), str("Type", 20), str("Unit_mc1", 8), str("Area", 30), dec("Qty", Q),
                    str("dataid", 50), num("child"), str(trackingField, 4), str("xlh_pz", 4), dec("Unit_pec1", Q), str("Unit_pec2", 8)});
    Q_UNUSED(c);
    for (const TreeTotals::Row& r : rows) {
        const Decimal qty = r.values.isEmpty() ? Decimal(0, Q) : r.values[0].rescaled(Q);
        out.appendRow({r.record.value(0), r.record.value(1), r.record.value(2), r.record.value(3), r.record.value(4), r.record.value(5),
                       QVariant::fromValue(qty), r.id, r.child, r.record.value(6).toString(), r.record.value(7).toString(),
                       QVariant::fromValue(Decimal(r.record.value(8).toLongLong(), Q)), r.record.value(9)});
    }
    return out;
}

// A goods record without children and a real leaf store; refused otherwise.
void checkGoodsAndStore(Connection& c, const QString& goods, const QString& store)
{
    if (!isGoodsInRealStore(c, goods, store))
        throw DbError(QStringLiteral("请选择一个具体的商品和一个具体的仓库。"));
}

int trackingOf(Connection& c, const QString& goods)
{
    BoundQuery q(c, QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :g"));
    q.bind(QStringLiteral("g"), goods).exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// The quantity of "@dQty" at scale 8 (empty: 0).
qint64 quantityOf(const ProcedureCall& call)
{
    const std::optional<Decimal> d = call.decimal(u"@dQty");
    return d ? d->unitsAt(Q) : 0;
}

// The goods' opening quantity without batch in the store becomes `qty`
// (its row found, or made when there is none).
void setOpening(Connection& c, const QString& goods, const QString& store, qint64 qty)
{
    BoundQuery row(c, QStringLiteral("SELECT MIN(swkcid) FROM Qsw_kc WHERE scid = :g AND ccid = :w AND SP_PH = '' AND SC_RQ = ''"));
    row.bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), store).exec();
    const qint64 id = row.next() ? row.value(0).toLongLong() : 0;
    if (id > 0)
        BoundQuery(c, QStringLiteral("UPDATE Qsw_kc SET Qty = :q WHERE swkcid = :i"))
            .bind(QStringLiteral("q"), qty)
            .bind(QStringLiteral("i"), id)
            .exec();
    else
        BoundQuery(c, QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:g, :w, :q)"))
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("w"), store)
            .bind(QStringLiteral("q"), qty)
            .exec();
}

// Every opening quantity becomes the book opening of its goods, store,
// batch and date (0 where the book has none): the rows are kept, so the
// serials listed under them stay.
void copyBookOpenings(Connection& c)
{
    BoundQuery(c, QStringLiteral("UPDATE Qsw_kc SET Qty = 0")).exec();
    BoundQuery book(c,
                    QStringLiteral("SELECT scid, ccid, KC_SP_BH, KC_SC_RQ, SUM(Qty) FROM qsckgoods WHERE dcid = '' "
                                   "AND ccid NOT LIKE '99999%' GROUP BY scid, ccid, KC_SP_BH, KC_SC_RQ"));
    book.exec();
    BoundQuery update(c,
                      QStringLiteral("UPDATE Qsw_kc SET Qty = :q WHERE swkcid = (SELECT MIN(swkcid) FROM Qsw_kc WHERE scid = :g "
                                     "AND ccid = :w AND SP_PH = :b AND SC_RQ = :d)"));
    BoundQuery insert(c, QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, SP_PH, SC_RQ, Qty) VALUES (:g, :w, :b, :d, :q)"));
    while (book.next()) {
        for (BoundQuery* q : {&update, &insert})
            q->bind(QStringLiteral("g"), book.value(0))
                .bind(QStringLiteral("w"), book.value(1))
                .bind(QStringLiteral("b"), book.value(2))
                .bind(QStringLiteral("d"), book.value(3))
                .bind(QStringLiteral("q"), book.value(4));
        update.exec();
        if (update.rowsAffected() == 0)
            insert.exec();
    }
}

// "@szDBName": the opening ("Qsw_kc") or the current ("sw_kc") batch lines.
bool openingLines(const ProcedureCall& call)
{
    const QString table = call.text(u"@szDBName").trimmed().toLower();
    if (table == u"qsw_kc")
        return true;
    if (table == u"sw_kc")
        return false;
    throw DbError(QStringLiteral("过程 Suc_SPLJ 不认识参数 @szDBName 的值 '%1'。").arg(call.text(u"@szDBName")));
}

// Whether another line of the goods in the store has the batch and date.
bool batchLineTaken(Connection& c, const QString& goods, const QString& store, const QString& batch, const QString& date, qint64 line)
{
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT COUNT(*) FROM Qsw_kc WHERE scid = :g AND ccid = :w AND SP_PH = :b AND SC_RQ = :d AND swkcid <> :i"));
    q.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("w"), store)
        .bind(QStringLiteral("b"), batch)
        .bind(QStringLiteral("d"), date)
        .bind(QStringLiteral("i"), line)
        .exec();
    return q.next() && q.value(0).toInt() > 0;
}

// "@cMode" R the batch lines of goods "@szscId" in store "@szccId" (a class:
// the stores under it); on the openings, while warehouse stock is not in
// use, A a line added, M line "@zdy1" changed, D it deleted with its
// serials. Factgid is the line's id.
void batchLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const bool openings = openingLines(call);
    const QString goods = call.text(u"@szscId").trimmed(), store = call.text(u"@szccId").trimmed();
    if (mode == u"R") {
        BoundQuery q(c,
                     QStringLiteral("SELECT Qty, SP_PH, SC_RQ, swkcid FROM %1 WHERE scid = :g AND substr(ccid, 1, length(:w)) = :w2 "
                                    "ORDER BY SP_PH, SC_RQ, swkcid")
                         .arg(openings ? QStringLiteral("Qsw_kc") : QStringLiteral("sw_kc")));
        const QString prefix = treePrefix(store);
        q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), prefix).bind(QStringLiteral("w2"), prefix).exec();
        DataPacket out({dec("Qty", Q), str("blockno", 60), str("prodate", 10), num("factgid")});
        while (q.next())
            out.appendRow({QVariant::fromValue(Decimal(q.value(0).toLongLong(), Q)), q.value(1), q.value(2), q.value(3)});
        call.setResult(std::move(out));
        return call.setReturnValue(0);
    }
    if (!openings)
        throw DbError(QStringLiteral("仓库库存的批次只能由仓库单据改变。"));
    if (warehouseStockInUse(c))
        return call.setReturnValue(kWarehouseStockInUse);
    const qint64 line = call.text(u"@zdy1").trimmed().toLongLong();
    if (mode == u"D") {
        BoundQuery(c, QStringLiteral("DELETE FROM Qsw_kc_xlh WHERE swkcid = (SELECT swkcid FROM Qsw_kc WHERE swkcid = :i AND scid = :g)"))
            .bind(QStringLiteral("i"), line)
            .bind(QStringLiteral("g"), goods)
            .exec();
        BoundQuery(c, QStringLiteral("DELETE FROM Qsw_kc WHERE swkcid = :i AND scid = :g"))
            .bind(QStringLiteral("i"), line)
            .bind(QStringLiteral("g"), goods)
            .exec();
        return call.setReturnValue(0);
    }
    if (mode != u"A" && mode != u"M")
        throw DbError(QStringLiteral("过程 Suc_SPLJ 不认识参数 @cMode 的值 '%1'。").arg(mode));
    checkGoodsAndStore(c, goods, store);
    const qint64 qty = quantityOf(call);
    if (qty < 0)
        return call.setReturnValue(kNegativeOpening);
    const QString batch = call.text(u"@szSP_PH").trimmed().left(60), date = call.text(u"@szSC_RQ").trimmed().left(10);
    if (batchLineTaken(c, goods, store, batch, date, mode == u"M" ? line : 0))
        return call.setReturnValue(kBatchLineExists);
    if (mode == u"A") {
        BoundQuery(c, QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, SP_PH, SC_RQ, Qty) VALUES (:g, :w, :b, :d, :q)"))
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("w"), store)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("d"), date)
            .bind(QStringLiteral("q"), qty)
            .exec();
    } else {
        BoundQuery update(c,
                          QStringLiteral(
                              "UPDATE Qsw_kc SET SP_PH = :b, SC_RQ = :d, Qty = :q WHERE swkcid = :i AND scid = :g AND ccid = :w"));
        update.bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("d"), date)
            .bind(QStringLiteral("q"), qty)
            .bind(QStringLiteral("i"), line)
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("w"), store)
            .exec();
        if (update.rowsAffected() == 0)
            throw DbError(QStringLiteral("没有这一行批次，它可能已被删除。"));
    }
    call.setReturnValue(0);
}

// The flat list of every goods under "@szscid" with its warehouse stock now
// in the stores under "@szccid".
void stockList(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString parent = call.text(u"@szscid").trimmed();
    const TreeTotals totals = quantities(c, false, treePrefix(parent), treePrefix(call.text(u"@szccid")));
    call.setResult(stockRows(c, totals.leaves(c, warehouseGoodsColumns(), parent, true), "hz_pz"));
    call.setReturnValue(0);
}

} // namespace

bool isGoodsInRealStore(Connection& c, const QString& goods, const QString& store, bool stoppedToo)
{
    BoundQuery g(c,
                 QStringLiteral("SELECT COUNT(*) FROM gtion WHERE dataid = :g AND child = 0")
                     + (stoppedToo ? QString() : QStringLiteral(" AND deled = 0")));
    g.bind(QStringLiteral("g"), goods).exec();
    BoundQuery w(c, QStringLiteral("SELECT COUNT(*) FROM stion WHERE dataid = :w AND child = 0 AND dataid NOT LIKE '99999%'"));
    w.bind(QStringLiteral("w"), store).exec();
    return g.next() && g.value(0).toInt() > 0 && w.next() && w.value(0).toInt() > 0;
}

void warehouseStockCall(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString goods = call.text(u"@szscid").trimmed(), store = call.text(u"@szccid").trimmed();
    if (mode == u"Q") {
        const bool openings = call.integer(u"@lMode") == 0;
        const QString parent = goods.isEmpty() ? QStringLiteral("00000") : goods;
        const TreeTotals totals = quantities(c, openings, treePrefix(parent), treePrefix(store));
        call.setResult(stockRows(c, totals.level(c, warehouseGoodsColumns(), parent, true), "hs_pz"));
        return call.setReturnValue(0);
    }
    if (mode != u"M" && mode != u"A")
        throw DbError(QStringLiteral("过程 Suc_BB_KC_swkccx 不认识参数 @cMode 的值 '%1'。").arg(mode));
    if (warehouseStockInUse(c))
        return call.setReturnValue(kWarehouseStockInUse);
    if (mode == u"A") {
        copyBookOpenings(c);
        return call.setReturnValue(0);
    }
    checkGoodsAndStore(c, goods, store);
    if (trackingOf(c, goods) == 1)
        throw DbError(QStringLiteral("该商品只管理批号，请用批次详情录入期初。"));
    const qint64 qty = quantityOf(call);
    if (qty < 0)
        return call.setReturnValue(kNegativeOpening);
    setOpening(c, goods, store, qty);
    call.setReturnValue(0);
}

void registerWarehouseStock(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_swkccxLay"),
                      .params = {text("@szscid", 50), text("@szccid", 25), text("@Oper_ID", 25)},
                      .body = stockList,
                      .description = QStringLiteral("every goods under a class with its warehouse stock now"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_SPLJ"),
                      .params = {text("@cMode", 1), text("@szDBName", 20), text("@szscId", 50), text("@szdcId", 25), text("@szccId", 25),
                                 text("@szSP_PH", 60), param::decimal("@dQty", Q, param::In), text("@szSC_RQ", 10), text("@zdy1", 20)},
                      .body = batchLines,
                      .description = QStringLiteral("the batch lines of a goods' warehouse stock: read (R); of the openings added (A), "
                                                    "changed (M) or deleted (D)"),
                      .commitRule = CommitRule::returnIs(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return call.text(u"@cMode").trimmed().toUpper() == u"R"
                              ? CallRight{}
                              : CallRight{.changes = true, .functionRight = kWarehouseOpenings};
                      }});
}

} // namespace ledra::db
