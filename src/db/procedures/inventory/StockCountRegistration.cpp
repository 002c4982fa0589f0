// The stock count ("库存盘点") of one store: the list of counts
// ("Suc_BB_KC_JC_spqty"), the count header ("Suc_BB_GX_pdsj"), a counted
// line ("Suc_BB_save_pdsj") and the lines as the count window loads them
// ("Suc_BB_sckgoods_cx"). A count line is one goods, batch and expiry date
// of the store; its book stock is read from the maintained stock
// (sckgoods), so the differences the window turns into the gain and loss
// drafts bring the book stock to the count once they are posted. A count
// changes no stock itself.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <map>
#include <stdexcept>
#include <tuple>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
constexpr int kStockCountRight = 3090; // 库存盘点
constexpr int kNotInStore = -2254, kNoSuchCount = -2255;

FieldInfo named(const char16_t* name, FieldType type, int size = 0, int scale = 0)
{
    return {QString::fromUtf16(name), type, size, type == FieldType::Decimal ? 18 : 0, scale};
}

// A real store that is a leaf (no class, no virtual store of the partners).
bool isCountableStore(Connection& c, const QString& store)
{
    if (store.isEmpty() || store.startsWith(QStringLiteral("99999")))
        return false;
    BoundQuery q(c, QStringLiteral("SELECT child FROM stion WHERE dataid = :k"));
    return q.bind(QStringLiteral("k"), store).exec().next() && q.value(0).toLongLong() == 0;
}

// A count line's key: goods, batch, expiry date.
using LineKey = std::tuple<QString, QString, QString>;

struct BookStock {
    Decimal qty{0, Q};
    Decimal total{0, M};
    qint64 layer = 0; // the oldest stock row of the key (the window's stock-layer id)
};

// The book stock of the store per goods, batch and expiry: of one goods
// when `goods` is given, else of every goods with stock there.
std::map<LineKey, BookStock> bookStockOf(Connection& c, const QString& store, const QString& goods)
{
    std::map<LineKey, BookStock> out;
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, KC_SP_BH, KC_SC_RQ, SUM(qty), SUM(total), MIN(ID) FROM sckgoods "
                                "WHERE ccid = :k AND dcid = '' AND qty <> 0")
                     + (goods.isEmpty() ? QString() : QStringLiteral(" AND scid = :g"))
                     + QStringLiteral(" GROUP BY scid, KC_SP_BH, KC_SC_RQ"));
    q.bind(QStringLiteral("k"), store);
    if (!goods.isEmpty())
        q.bind(QStringLiteral("g"), goods);
    q.exec();
    while (q.next())
        out[{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}] = {Decimal(q.value(3).toLongLong(), Q),
                                                                                      Decimal(q.value(4).toLongLong(), M),
                                                                                      q.value(5).toLongLong()};
    return out;
}

// "@cMode" R the counts of "@szccid" dated within the range, W a new name
// ("@szFullName") and remark ("@szComment") of count "@dcode", D that count
// deleted with its lines. W and D of a count of another store: -2255.
void countList(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString store = call.text(u"@szccid").trimmed();
    if (mode == u"W" || mode == u"D") {
        const qint64 id = call.text(u"@dcode").trimmed().toLongLong();
        BoundQuery owner(c, QStringLiteral("SELECT 1 FROM Kc_pddlead WHERE id = :i AND ccid = :k"));
        if (id <= 0 || !owner.bind(QStringLiteral("i"), id).bind(QStringLiteral("k"), store).exec().next()) {
            call.setReturnValue(kNoSuchCount);
            return;
        }
        if (mode == u"W") {
            BoundQuery w(c, QStringLiteral("UPDATE Kc_pddlead SET Name = :n, Remark = :r WHERE id = :i"));
            w.bind(QStringLiteral("n"), call.text(u"@szFullName").left(100))
                .bind(QStringLiteral("r"), call.text(u"@szComment").left(200))
                .bind(QStringLiteral("i"), id)
                .exec();
        } else {
            BoundQuery lines(c, QStringLiteral("DELETE FROM KC_PDDmx WHERE ID = :i"));
            lines.bind(QStringLiteral("i"), id).exec();
            BoundQuery head(c, QStringLiteral("DELETE FROM Kc_pddlead WHERE id = :i"));
            head.bind(QStringLiteral("i"), id).exec();
        }
        call.setReturnValue(0);
        return;
    }
    const QString begin = call.text(u"@szBeginDate").trimmed(), end = call.text(u"@szEndDate").trimmed();
    BoundQuery q(c,
                 QStringLiteral("SELECT h.Date, h.Name, h.MOD_RQ, COALESCE(e.wh_mc, ''), '', h.Remark, h.GX_Tag, h.id "
                                "FROM Kc_pddlead h LEFT JOIN etion e ON e.dataid = h.EType WHERE h.ccid = :k "
                                "AND (:b = '' OR h.Date >= :b2) AND (:e = '' OR h.Date <= :e2) ORDER BY h.Date, h.id"));
    q.bind(QStringLiteral("k"), store)
        .bind(QStringLiteral("b"), begin)
        .bind(QStringLiteral("b2"), begin)
        .bind(QStringLiteral("e"), end)
        .bind(QStringLiteral("e2"), end)
        .exec();
    using fields::num;
    using fields::str;
    call.setResult(q.fetchPacket({str("Date", 10), str("Name", 100), str("ModiDate", 10), str("AName", 66), str("MName", 66),
                                  str("Remark", 200), num("UpdateTag"), num("id")}));
    call.setReturnValue(0);
}

// "@nId" 0 makes a new count of store "@sccID" (named after the store) and
// answers its id, another the count's date, operator and tag anew. An
// unknown or virtual store, or a count of another store: -2255.
void countHeader(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString store = call.text(u"@sccID").trimmed();
    const qint64 id = call.integer(u"@nId");
    const QString date = requiredDate(call, u"@sDate").toString(Qt::ISODate);
    const QString maker = callerOperator(call, u"@sEType");
    const qint64 tag = call.text(u"@nGX_Tag").trimmed().toLongLong();
    if (!isCountableStore(c, store)) {
        call.setReturnValue(kNoSuchCount);
        return;
    }
    if (id <= 0) {
        InsertQuery insert(c,
                           QStringLiteral("INSERT INTO Kc_pddlead (ccid, Date, EType, Name, Remark, GX_Tag) "
                                          "SELECT dataid, :d, :o, wh_mc, :r, :t FROM stion WHERE dataid = :k"),
                           QStringLiteral("id"));
        insert.query()
            .bind(QStringLiteral("d"), date)
            .bind(QStringLiteral("o"), maker)
            .bind(QStringLiteral("r"), call.text(u"@sRemark").left(200))
            .bind(QStringLiteral("t"), tag)
            .bind(QStringLiteral("k"), store);
        call.setValue(u"@nId", insert.run());
        call.setReturnValue(0);
        return;
    }
    BoundQuery update(c, QStringLiteral("UPDATE Kc_pddlead SET Date = :d, EType = :o, GX_Tag = :t WHERE id = :i AND ccid = :k"));
    update.bind(QStringLiteral("d"), date)
        .bind(QStringLiteral("o"), maker)
        .bind(QStringLiteral("t"), tag)
        .bind(QStringLiteral("i"), id)
        .bind(QStringLiteral("k"), store)
        .exec();
    call.setReturnValue(update.rowsAffected() > 0 ? 0 : kNoSuchCount);
}

Decimal quantityText(const ProcedureCall& call, QStringView name, int scale)
{
    const QString t = call.text(name).trimmed();
    if (t.isEmpty())
        return Decimal(0, scale);
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d)
        throw DbError(QStringLiteral("参数 %1 的值 '%2' 不是数字。").arg(name.toString(), t));
    try {
        return d->rescaled(scale);
    } catch (const std::overflow_error&) {
        throw DbError(QStringLiteral("参数 %1 的值 '%2' 超出了范围。").arg(name.toString(), t.left(40)));
    }
}

// One counted line of count "@nId": goods "@sgtion", batch and expiry,
// counted "@nJC_NUM", stock "@nGoodsstion", price "@nPrice"; "@DetailOrder"
// the line's id (0 a new line, or the line of the same goods, batch and
// expiry when the count has one) answered back. A goods that is unknown, a
// class, stopped, or held in the store only as another goods' line: -2254;
// a count that does not exist: -2255.
void countLine(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.text(u"@nId").trimmed().toLongLong();
    const QString goods = call.text(u"@sgtion").trimmed();
    const QString batch = call.text(u"@KC_SP_BH").left(60), expiry = call.text(u"@Goods_RQ").trimmed().left(10);
    const Decimal counted = quantityText(call, u"@nJC_NUM", Q), stock = quantityText(call, u"@nGoodsstion", Q),
                  price = quantityText(call, u"@nPrice", Q);
    BoundQuery head(c, QStringLiteral("SELECT ccid FROM Kc_pddlead WHERE id = :i"));
    if (id <= 0 || !head.bind(QStringLiteral("i"), id).exec().next()) {
        call.setReturnValue(kNoSuchCount);
        return;
    }
    BoundQuery known(c, QStringLiteral("SELECT child, deled FROM gtion WHERE dataid = :g"));
    if (!known.bind(QStringLiteral("g"), goods).exec().next() || known.value(0).toLongLong() != 0 || known.value(1).toLongLong() != 0) {
        call.setReturnValue(kNotInStore);
        return;
    }
    qint64 line = call.integer(u"@DetailOrder");
    if (line > 0) {
        BoundQuery own(c, QStringLiteral("SELECT scid FROM KC_PDDmx WHERE DetailOrder = :l AND ID = :i"));
        if (!own.bind(QStringLiteral("l"), line).bind(QStringLiteral("i"), id).exec().next() || own.value(0).toString() != goods) {
            call.setReturnValue(kNotInStore);
            return;
        }
    } else {
        BoundQuery same(c,
                        QStringLiteral("SELECT DetailOrder FROM KC_PDDmx WHERE ID = :i AND scid = :g AND KC_SP_BH = :b AND KC_SC_RQ = :e"));
        same.bind(QStringLiteral("i"), id)
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("e"), expiry)
            .exec();
        line = same.next() ? same.value(0).toLongLong() : 0;
    }
    if (line > 0) {
        BoundQuery w(c,
                     QStringLiteral(
                         "UPDATE KC_PDDmx SET KC_SP_BH = :b, KC_SC_RQ = :e, Qty = :q, JC_NUM = :n, Price = :p WHERE DetailOrder = :l"));
        w.bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("e"), expiry)
            .bind(QStringLiteral("q"), stock.units())
            .bind(QStringLiteral("n"), counted.units())
            .bind(QStringLiteral("p"), price.units())
            .bind(QStringLiteral("l"), line)
            .exec();
    } else {
        InsertQuery insert(c,
                           QStringLiteral("INSERT INTO KC_PDDmx (ID, scid, KC_SP_BH, KC_SC_RQ, Qty, JC_NUM, Price, Date) "
                                          "SELECT id, :g, :b, :e, :q, :n, :p, Date FROM Kc_pddlead WHERE id = :i"),
                           QStringLiteral("DetailOrder"));
        insert.query()
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("e"), expiry)
            .bind(QStringLiteral("q"), stock.units())
            .bind(QStringLiteral("n"), counted.units())
            .bind(QStringLiteral("p"), price.units())
            .bind(QStringLiteral("i"), id);
        line = insert.run();
    }
    call.setValue(u"@DetailOrder", line);
    call.setReturnValue(0);
}

// The lines of count "@szdataid" of store "@szccID", each against the
// store's book stock of its goods, batch and expiry now: "@lMode" 2 adds
// every stock of the store that the count has no line of yet (counted as
// in stock, so without a difference until edited); other modes answer the
// count's own lines. A store that is not a real leaf, or a count of
// another store: -2255.
void countLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString store = call.text(u"@szccID").trimmed();
    const qint64 id = call.text(u"@szdataid").trimmed().toLongLong();
    const bool allOfStore = call.integer(u"@lMode") == 2;
    if (!isCountableStore(c, store)) {
        call.setReturnValue(kNoSuchCount);
        return;
    }
    if (id > 0) {
        BoundQuery owner(c, QStringLiteral("SELECT 1 FROM Kc_pddlead WHERE id = :i AND ccid = :k"));
        if (!owner.bind(QStringLiteral("i"), id).bind(QStringLiteral("k"), store).exec().next()) {
            call.setReturnValue(kNoSuchCount);
            return;
        }
    }
    std::map<LineKey, BookStock> stock = bookStockOf(c, store, QString());

    struct Line {
        LineKey key;
        qint64 detailOrder = 0;
        Decimal counted{0, Q};
        Decimal price{0, Q};
        QString date;
        bool saved = false;
    };
    QList<Line> lines;
    std::map<LineKey, bool> counted;
    BoundQuery own(c,
                   QStringLiteral("SELECT scid, KC_SP_BH, KC_SC_RQ, DetailOrder, JC_NUM, Price, Date FROM KC_PDDmx WHERE ID = :i "
                                  "ORDER BY DetailOrder"));
    own.bind(QStringLiteral("i"), id).exec();
    while (own.next()) {
        const LineKey key{own.value(0).toString(), own.value(1).toString(), own.value(2).toString()};
        lines.append({key, own.value(3).toLongLong(), Decimal(own.value(4).toLongLong(), Q), Decimal(own.value(5).toLongLong(), Q),
                      own.value(6).toString(), true});
        counted[key] = true;
    }
    if (allOfStore)
        for (const auto& [key, s] : stock)
            if (!counted.count(key))
                lines.append({key, 0, s.qty, Decimal(0, Q), QString(), false});

    const QList<FieldInfo> fieldList{named(u"scid", FieldType::String, 50),         named(u"KC_SC_RQ", FieldType::String, 10),
                                     named(u"Unit_pec1", FieldType::Decimal, 0, Q), named(u"商品名称", FieldType::String, 66),
                                     named(u"用户编码", FieldType::String, 50),     named(u"库存数量", FieldType::Decimal, 0, Q),
                                     named(u"unit_mc1", FieldType::String, 8),      named(u"unit_mc2", FieldType::String, 8),
                                     named(u"产地", FieldType::String, 30),         named(u"orderid", FieldType::LargeInt),
                                     named(u"金额", FieldType::Decimal, 0, M),      named(u"盘点数量", FieldType::Decimal, 0, Q),
                                     named(u"盈亏数量", FieldType::Decimal, 0, Q),  named(u"盈亏金额", FieldType::Decimal, 0, M),
                                     named(u"规格", FieldType::String, 20),         named(u"型号", FieldType::String, 20),
                                     named(u"hz_pz", FieldType::LargeInt),          named(u"xlh_pz", FieldType::LargeInt),
                                     named(u"DetailOrder", FieldType::LargeInt),    named(u"Date", FieldType::String, 10),
                                     named(u"KC_SP_BH", FieldType::String, 60),     named(u"成本算法", FieldType::LargeInt)};
    DataPacket out(fieldList);
    BoundQuery goodsRow(c,
                        QStringLiteral("SELECT Unit_pec1, wh_mc, ACode, unit_mc1, unit_mc2, Area, GG, Type, hz_pz, xlh_pz, cbsf "
                                       "FROM gtion WHERE dataid = :g"));
    for (const Line& l : lines) {
        const auto& [goods, batch, expiry] = l.key;
        goodsRow.bind(QStringLiteral("g"), goods).exec();
        if (!goodsRow.next())
            continue;
        const auto found = stock.find(l.key);
        const BookStock s = found == stock.end() ? BookStock{} : found->second;
        // The unit cost of the stock; a line without stock keeps the price it was counted at.
        const Decimal price = s.qty.isZero() ? l.price : s.total.divide(s.qty, Q);
        const Decimal difference = l.counted - s.qty;
        out.appendRow({goods,
                       expiry,
                       QVariant::fromValue(Decimal(goodsRow.value(0).toLongLong(), Q)),
                       goodsRow.value(1),
                       goodsRow.value(2),
                       QVariant::fromValue(s.qty),
                       goodsRow.value(3),
                       goodsRow.value(4),
                       goodsRow.value(5),
                       s.layer,
                       QVariant::fromValue(s.total),
                       QVariant::fromValue(l.counted),
                       QVariant::fromValue(difference),
                       QVariant::fromValue(difference.multiply(price, M)),
                       goodsRow.value(6),
                       goodsRow.value(7),
                       goodsRow.value(8).toLongLong(),
                       goodsRow.value(9).toLongLong(),
                       l.detailOrder,
                       l.date,
                       batch,
                       goodsRow.value(10).toLongLong()});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

CallRight countListRight(const ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"W" || mode == u"D")
        return {.changes = true, .functionRight = kStockCountRight};
    return {.functionRight = 0};
}

} // namespace

void registerStockCount(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_JC_spqty"),
                      .params = {text("@cMode", 1), text("@szBeginDate", 10), text("@szEndDate", 10), text("@szccid", 25),
                                 text("@dcode", 20), text("@szFullName", 100), text("@szComment", 200), text("@Oper_ID", 25)},
                      .body = countList,
                      .description = QStringLiteral("the stock counts of a store in a date range (R), a count renamed (W) or deleted (D)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = countListRight,
                      .cost = {}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_GX_pdsj"),
                      .params = {integer("@nId", param::InOut), text("@sccID", 25), text("@sDate", 10), text("@sEType", 25),
                                 text("@sRemark", 200), text("@nGX_Tag", 10)},
                      .body = countHeader,
                      .description = QStringLiteral("makes a stock count of a store (@nId 0, the new id answered) or dates it anew"),
                      .functionRight = kStockCountRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Suc_BB_save_pdsj"),
                      .params = {text("@nId", 20), text("@sgtion", 50), text("@nJC_NUM", 30), text("@nGoodsstion", 30), text("@nPrice", 30),
                                 text("@KC_SP_BH", 60), text("@Goods_RQ", 10), integer("@DetailOrder", param::InOut)},
                      .body = countLine,
                      .description = QStringLiteral("saves one counted line of a stock count (goods, batch, expiry) and answers its id"),
                      .functionRight = kStockCountRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Suc_BB_sckgoods_cx"),
                      .params = {text("@szdataid", 20), text("@szccID", 25), integer("@lMode"), integer("@zdy1"), text("@Oper_ID", 25)},
                      .body = countLines,
                      .description = QStringLiteral("the lines of a stock count against the store's book stock (2: with every stock of "
                                                    "the store not counted yet)"),
                      .readOnly = true,
                      .cost = {.columns = {QString::fromUtf16(u"金额"), QString::fromUtf16(u"盈亏金额")}}});
}

} // namespace ledra::db
