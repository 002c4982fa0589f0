// The readers of batches, serials and shipped goods, and the regrouping of
// book stock into batches or serials.
#include "db/procedures/common/LiveBills.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ConsignmentAndFees.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/PostingStore.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

// A store id of a reader: empty or "00000" is every store.
QString storeFilter(const ProcedureCall& call, QStringView name)
{
    return treePrefix(call.text(name));
}

int goodsTracking(Connection& c, const QString& scid)
{
    BoundQuery q(c, QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :s"));
    q.bind(QStringLiteral("s"), scid).exec();
    return q.next() ? q.value(0).toInt() : -1;
}

// "Suc_spbh_xlh" (@szscID, @szccID, @cMode "1" book stock, @ID): the
// batches (batch goods: each stock row's quantity, batch and expiry date) or the
// serials (serial goods) of a goods in book stock, in a store and the
// stores under it or in every store (then with the store's name). -1 an
// unknown goods.
void batchesAndSerialsInStock(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = requiredText(call, u"@szscID");
    const QString store = storeFilter(call, u"@szccID");
    const int tracking = goodsTracking(c, goods);
    if (tracking < 0) {
        call.setReturnValue(-1);
        return;
    }
    // The store's name only when every store is asked for (one store: the caller shows none).
    QList<FieldInfo> fields{dec("Qty", Q), str("KC_SP_BH", 60), str("KC_SC_RQ", 10), str("xlh_no", 60), num("AutoID")};
    const bool named = store.isEmpty();
    if (named)
        fields.append(str("wh_mc", 66));
    auto nameOf = [&](const char* alias) {
        return named
            ? QStringLiteral(", COALESCE((SELECT s.wh_mc FROM stion s WHERE s.dataid = %1.ccid), '')").arg(QLatin1StringView(alias))
            : QString();
    };
    if (tracking == 2) {
        BoundQuery q(c,
                     QStringLiteral("SELECT 100000000, '', '', x.xlh_no, x.ID%1 FROM xb_xlhno x "
                                    "WHERE x.scid = :g AND substr(x.ccid, 1, length(:c)) = :c2 ORDER BY x.ccid, x.xlh_no")
                         .arg(nameOf("x")));
        q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("c"), store).bind(QStringLiteral("c2"), store).exec();
        call.setResult(q.fetchPacket(fields));
    } else {
        // One line per stock row with stock (a layer under cost layers), in
        // the order of the layer index: no sort, no grouping. A row of the
        // store itself (the usual case) is kept by the equality, without the
        // prefix taken of its id; the virtual stores are only tested for when
        // the store asked for could hold them.
        const bool mayHoldVirtual = store.isEmpty() || kShippedStore.startsWith(store) || kConsignedOutStore.startsWith(store)
            || kConsignedInStore.startsWith(store);
        BoundQuery q(c,
                     QStringLiteral("SELECT k.qty, k.KC_SP_BH, k.KC_SC_RQ, '', k.ID%1 FROM sckgoods k "
                                    "WHERE k.scid = :g AND (k.ccid = :c2 OR substr(k.ccid, 1, length(:c)) = :c3)%2 AND k.qty > 0 "
                                    "ORDER BY k.ccid, k.ID")
                         .arg(nameOf("k"), mayHoldVirtual ? QStringLiteral(" AND ") + realStoreCondition(u"k.ccid") : QString()));
        q.bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("c"), store)
            .bind(QStringLiteral("c2"), store)
            .bind(QStringLiteral("c3"), store)
            .exec();
        call.setResult(q.fetchPacket(fields));
    }
    call.setReturnValue(0);
}

// "Suc_HQ_djSendDetail" (@dcode the delivery bill; @cMode "ALL" choosing
// or "Settled" showing; @zdy1 the settlement shown, 0 when choosing; @zdy9
// the settling bill as the dialog also sends it): the
// goods lines of the delivery bill with their quantity and amount at price;
// `used` "T" for a line live settlements other than @zdy1 settled whole
// (kSettledWhole). A line they settled in part is offered with what is left
// of it, so that another settlement settles the rest.
void deliveryLines(ProcedureCall& call)
{
    const qint64 delivery = requiredInteger(call, u"@dcode");
    const qint64 settling = call.integer(u"@zdy1");
    const QString whole = QStringLiteral("(o.q IS NOT NULL AND ") + kSettledWhole + u')';
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT g.ACode, g.wh_mc, CASE WHEN o.q IS NULL OR %1 THEN ABS(d.qty) ELSE ABS(d.qty) - o.q END, "
                                "CASE WHEN o.q IS NULL OR %1 THEN ABS(d.CJ_total) ELSE ABS(d.CJ_total) - o.t END, "
                                "CASE WHEN %1 THEN 'T' ELSE 'F' END, d.scid, d.dj_jlid "
                                "FROM dly d LEFT JOIN gtion g ON g.dataid = d.scid LEFT JOIN %2 o ON o.dj_jlid = d.dj_jlid "
                                "WHERE d.dcode = :d AND d.scid <> '' ORDER BY d.dj_jlid")
                     .arg(whole, settledByOtherSettlements(u":d2", u":s")));
    q.bind(QStringLiteral("s"), settling).bind(QStringLiteral("d"), delivery).bind(QStringLiteral("d2"), delivery).exec();
    call.setResult(q.fetchPacket(
        {str("acode", 50), str("wh_mc", 66), dec("qty", Q), dec("total", M), str("used", 1), str("dataid", 50), num("dj_jlid")}));
    call.setReturnValue(0);
}

// "sy_GetSendBalance" (@szdcid the customer; @zdy1, @zdy2 as the
// settlement window sends them): the live shipments of the customer with
// their amount at price (HS_Total, the F side they raised) and what is
// still unsettled of it (BalanceTotal: less the lines of live
// settlements), oldest first; settled shipments are left out.
void shipmentBalances(ProcedureCall& call)
{
    const QString partner = requiredText(call, u"@szdcid");
    BoundQuery
        q(call.connection(),
          QStringLiteral(
              "SELECT h.Date, h.ZY, h.Number, f.a, f.a - COALESCE(j.t, 0), h.dcode, h.billstyle FROM sd_lead h "
              "JOIN (SELECT dcode, SUM(Amount) AS a FROM wl_mx WHERE Side = 'F' AND Kind = 'B' GROUP BY dcode) f ON f.dcode = h.dcode "
              "LEFT JOIN (SELECT l.sdcode, SUM(l.HS_total) AS t FROM J_Fhjs_dj l JOIN sd_lead s ON s.dcode = l.jsdcode "
              "WHERE %1 GROUP BY l.sdcode) j ON j.sdcode = h.dcode "
              "WHERE h.dcid = :p AND h.billstyle = 23 AND %2 AND f.a - COALESCE(j.t, 0) <> 0 "
              "ORDER BY h.Date, h.dcode")
              .arg(liveBill(u"s"), liveBill(u"h")));
    q.bind(QStringLiteral("p"), partner).exec();
    call.setResult(q.fetchPacket(
        {str("Date", 10), str("ZY", 250), str("Number", 60), dec("HS_Total", M), dec("BalanceTotal", M), num("dcode"), num("billstyle")}));
    call.setReturnValue(0);
}

// ---- "Suc_xlh_tz": regrouping book stock into batches or serials --------------

const QString kAdjustCaption = QStringLiteral("序列号、批号调整");
constexpr int kDuplicate = -1;

struct StockOfStore {
    Decimal qty{0, Q};
    qint64 serials = 0;
};

StockOfStore stockOf(Connection& c, const QString& goods, const QString& store)
{
    StockOfStore s;
    BoundQuery q(c, QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :g AND ccid = :c"));
    s.qty = Decimal(q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("c"), store).exec().scalar().toLongLong(), Q);
    BoundQuery n(c, QStringLiteral("SELECT COUNT(*) FROM xb_xlhno WHERE scid = :g AND ccid = :c"));
    s.serials = n.bind(QStringLiteral("g"), goods).bind(QStringLiteral("c"), store).exec().scalar().toLongLong();
    return s;
}

void loadAdjustment(ProcedureCall& call, const QString& goods, const QString& store, int tracking)
{
    Connection& c = call.connection();
    const StockOfStore stock = stockOf(c, goods, store);
    call.setValue(u"@lMode", tracking == 1 || tracking == 2 ? tracking : 0);
    call.setValue(u"@Qty", QVariant::fromValue(stock.qty));
    if (tracking == 2) {
        call.setValue(u"@DiffQty", QVariant::fromValue((Decimal(stock.serials * 100000000, Q) - stock.qty).rescaled(Q)));
        BoundQuery q(c,
                     QStringLiteral("SELECT 100000000, x.xlh_no, x.ID, g.ACode, g.wh_mc FROM xb_xlhno x JOIN gtion g ON g.dataid = x.scid "
                                    "WHERE x.scid = :g AND x.ccid = :c ORDER BY x.xlh_no"));
        q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("c"), store).exec();
        call.setResult(q.fetchPacket({dec("QTY", Q), str("xlh_no", 60), num("AutoID"), str("ACode", 50), str("wh_mc", 66)}));
        return;
    }
    // Batches: the stock rows are the lines, so nothing differs.
    call.setValue(u"@DiffQty", QVariant::fromValue(Decimal(0, Q)));
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT k.qty, g.ACode, g.wh_mc, k.KC_SP_BH, k.KC_SC_RQ, k.ID FROM sckgoods k JOIN gtion g ON g.dataid = k.scid "
                     "WHERE k.scid = :g AND k.ccid = :c AND k.qty > 0 ORDER BY k.ID"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("c"), store).exec();
    call.setResult(
        q.fetchPacket({dec("Qty", Q), str("ACode", 50), str("wh_mc", 66), str("KC_SP_BH", 60), str("KC_Sc_RQ", 10), num("AutoID")}));
}

// Moves q of the layer `from` into the layer of the new batch and expiry
// date (same store, partner and unit cost) by a pair of moves outside any
// bill: the stock and its cost stay, only their batch changes.
void regroupBatch(Connection& c, PostingStore& store, qint64 from, const QString& batch, const QString& expiry, Decimal q)
{
    BoundQuery l(c, QStringLiteral("SELECT scid, ccid, dcid, price, qty, total FROM sckgoods WHERE ID = :id"));
    l.bind(QStringLiteral("id"), from).exec();
    if (!l.next())
        throw DbError(QStringLiteral("批次 %1 不存在。").arg(from));
    const QString scid = l.value(0).toString(), ccid = l.value(1).toString(), dcid = l.value(2).toString();
    const qint64 price = l.value(3).toLongLong();
    const Decimal have(l.value(4).toLongLong(), Q), total(l.value(5).toLongLong(), M);
    store.lockAndLoad({scid}, {});
    if (q <= Decimal(0, Q) || q > have)
        q = have;
    const Decimal cost = q == have ? total : Decimal::mulDiv(q, total, have, M);
    BoundQuery find(c,
                    QStringLiteral(
                        "SELECT ID FROM sckgoods WHERE scid = :s AND ccid = :c AND dcid = :d AND KC_SP_BH = :b AND KC_SC_RQ = :e "
                        "AND price = :p AND ID <> :id ORDER BY ID"));
    find.bind(QStringLiteral("s"), scid)
        .bind(QStringLiteral("c"), ccid)
        .bind(QStringLiteral("d"), dcid)
        .bind(QStringLiteral("b"), batch)
        .bind(QStringLiteral("e"), expiry)
        .bind(QStringLiteral("p"), price)
        .bind(QStringLiteral("id"), from)
        .exec();
    qint64 to = find.next() ? find.value(0).toLongLong() : 0;
    if (to == 0) {
        InsertQuery ins(c,
                        QStringLiteral(
                            "INSERT INTO sckgoods (scid, ccid, dcid, price, KC_SP_BH, KC_SC_RQ) VALUES (:s, :c, :d, :p, :b, :e)"),
                        QStringLiteral("ID"));
        ins.query()
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("c"), ccid)
            .bind(QStringLiteral("d"), dcid)
            .bind(QStringLiteral("p"), price)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("e"), expiry);
        to = ins.run();
    }
    const qint64 seq = c.nextSequenceValue(QStringLiteral("PostSeq"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const auto& [layer, line, sign] : {std::tuple(from, 0, -1), std::tuple(to, 1, 1)}) {
        BoundQuery(c, QStringLiteral("UPDATE sckgoods SET qty = qty + :q, total = total + :t WHERE ID = :id"))
            .bind(QStringLiteral("q"), sign * q.unitsAt(Q))
            .bind(QStringLiteral("t"), sign * cost.unitsAt(M))
            .bind(QStringLiteral("id"), layer)
            .exec();
        BoundQuery(c,
                   QStringLiteral(
                       "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, dcid, KC_SP_BH, "
                       "KC_SC_RQ, Orderid, Qty, cbTotal) SELECT :seq, :l, 0, 0, 0, :date, 0, scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, "
                       "ID, :q, :t FROM sckgoods WHERE ID = :id"))
            .bind(QStringLiteral("seq"), seq)
            .bind(QStringLiteral("l"), line)
            .bind(QStringLiteral("date"), today)
            .bind(QStringLiteral("q"), sign * q.unitsAt(Q))
            .bind(QStringLiteral("t"), sign * cost.unitsAt(M))
            .bind(QStringLiteral("id"), layer)
            .exec();
    }
}

// "Suc_xlh_tz": "@cMode" 'R' lists the batches (stock rows) or serials of
// a goods in a store with its stock ("@Qty") and how far the serials
// differ from it ("@DiffQty"), "@lMode" 1 batches, 2 serials, 0 neither;
// 'A' with "@lMode" 2 adds the serial "@xlh_no" ("@lMode" -1 when it is in
// stock anywhere); 'M' moves "@dQty" (all when 0) of the stock row "@ID"
// to the batch "@KC_SP_BH" / "@szSC_RQ" (cost layers only); 'D' removes
// the serial line "@ID". A batch line is only added by giving stock a
// batch ('M'); 'A' and 'D' of batches change nothing.
void adjustBatchesAndSerials(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = requiredText(call, u"@szscID");
    const QString store = requiredText(call, u"@szccID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    callerOperator(call, u"@szzcID");
    const int tracking = goodsTracking(c, goods);
    if (mode == u"R") {
        loadAdjustment(call, goods, store, tracking);
        call.setReturnValue(0);
        return;
    }
    call.setValue(u"@Qty", QVariant::fromValue(Decimal(0, Q)));
    call.setValue(u"@DiffQty", QVariant::fromValue(Decimal(0, Q)));
    PostingStore ps(c);
    if (tracking == 2 && mode == u"A") {
        const QString serial = call.text(u"@xlh_no").trimmed();
        if (serial.isEmpty())
            throw DbError(QStringLiteral("请输入序列号。"));
        ps.lockAndLoad({goods}, {});
        BoundQuery there(c, QStringLiteral("SELECT 1 FROM xb_xlhno WHERE scid = :g AND xlh_no = :x"));
        if (there.bind(QStringLiteral("g"), goods).bind(QStringLiteral("x"), serial).exec().next()) {
            call.setValue(u"@lMode", kDuplicate);
        } else {
            BoundQuery(c, QStringLiteral("INSERT INTO xb_xlhno (scid, xlh_no, ccid) VALUES (:g, :x, :c)"))
                .bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("x"), serial)
                .bind(QStringLiteral("c"), store)
                .exec();
            call.setValue(u"@lMode", 2);
        }
    } else if (tracking == 2 && mode == u"D") {
        BoundQuery(c, QStringLiteral("DELETE FROM xb_xlhno WHERE ID = :id AND scid = :g AND ccid = :c"))
            .bind(QStringLiteral("id"), call.integer(u"@ID"))
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("c"), store)
            .exec();
    } else if (tracking == 1 && mode == u"M") {
        if (ps.settings().costMode == 0)
            throw DbError(QStringLiteral("按移动加权平均计价的账套不能经此调整批号。"));
        const QString batch = call.text(u"@KC_SP_BH").trimmed();
        if (batch.isEmpty())
            throw DbError(QStringLiteral("请输入批号。"));
        const Decimal q = call.decimal(u"@dQty").value_or(Decimal(0, Q)).abs().rescaled(Q);
        regroupBatch(c, ps, call.integer(u"@ID"), batch, call.text(u"@szSC_RQ").trimmed(), q);
        call.setValue(u"@lMode", 1);
    } else if (tracking != 1 && tracking != 2) {
        throw DbError(QStringLiteral("该商品既不管理批号, 也不管理序列号, 不能进行批号或序列号调整"));
    }
    call.setReturnValue(0);
}

CallRight adjustmentRight(const ProcedureCall& call)
{
    if (call.text(u"@cMode").trimmed().toUpper() == u"R")
        return CallRight{.changes = false, .anyOperator = true};
    const int function = functionNumberByCaption(call.connection(), kAdjustCaption);
    return CallRight{.changes = true, .functionRight = function > 0 ? function : kManagerOnlyRight};
}

} // namespace

void registerLayerReads(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_spbh_xlh"),
                      .params = {text("@szscID", 50), text("@szccID", 25), text("@cMode", 1), integer("@ID")},
                      .body = batchesAndSerialsInStock,
                      .description = QStringLiteral("the batches or serials of a goods in book stock, in a store or in all stores"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_djSendDetail"),
                      .params = {integer("@dcode"), text("@cMode", 10), integer("@zdy1"), integer("@zdy9")},
                      .body = deliveryLines,
                      .description = QStringLiteral("the goods lines of a delivery bill, marked when another settlement settled them"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("sy_GetSendBalance"),
                      .params = {text("@szdcid", 25), integer("@zdy1"), integer("@zdy2")},
                      .body = shipmentBalances,
                      .description = QStringLiteral("the unsettled shipments of a customer with what is still open of each at price"),
                      .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("Suc_xlh_tz"),
         .params = {integer("@ID"), text("@cMode", 1), integer("@lMode", param::InOut), text("@szscID", 50), text("@szccID", 25),
                    text("@szSC_RQ", 10), text("@KC_SP_BH", 60), decimal("@dQty", Q, param::In), text("@xlh_no", 60), decimal("@Qty", Q),
                    decimal("@DiffQty", Q), text("@szzcID", 25)},
         .body = adjustBatchesAndSerials,
         .description = QStringLiteral("lists, adds, regroups or removes the batches and serials of a goods's book stock in a store"),
         .readOnly = false,
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = adjustmentRight});
}

} // namespace ledra::db
