// The small tools around base data: warehouse groups ("Suc_Zu11"), the
// history prices of a product ("Suc_HQ_hisprice1"), price tracks per
// partner and product ("Suc_BB_zdyprice"), the partners' own product
// codes ("Suc_HQ_SPcode") and the business purposes of bill types
// ("Suc_XG_diff").
#include "db/procedures/basedata/BaseDataAreas.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/basedata/BaseTree.h"

#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// The function numbers here go into the right rules as functionRight and apply to the changing
// modes; the plain reading modes ask for none of them.
constexpr int kWarehouseFunction = 1022;  // 仓库信息
constexpr int kPriceTrackFunction = 3046; // 客户价格跟踪
constexpr int kCodeSetFunction = 3045;    // 商品多套编号
constexpr int kPurposeFunction = 3042;    // 业务类型设置
// Not part of a mode rule: priceTracks asks for this right itself, and only when it writes prices
// in mode W.
constexpr int kCostRight = 1519;          // 查看成本
// Tested with >= before the insert, so the twentieth warehouse still goes in and the twenty-first
// is answered with -2.
constexpr int kMaxGroupMembers = 20;

// Trimming and upper-casing make " m" and "M" the same mode. The right rule and the procedure
// bodies both read the mode through here, so the mode that was checked is also the mode that runs.
QString modeOf(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper();
}

// A right rule for procedures whose mode letter decides: the reading
// modes need nothing, the others change data under the function.
CallRightRule modeRight(QStringList readModes, QStringList changeModes, int function, const char* procedure)
{
    // The lists are captured by copy because the rule outlives this call. The procedure name is
    // captured as a bare pointer, so callers must pass a string literal or other text that lives
    // as long as the rule.
    return [readModes, changeModes, function, procedure](const ProcedureCall& call) -> CallRight {
        const QString mode = modeOf(call);
        if (readModes.contains(mode))
            return {};
        if (changeModes.contains(mode))
            return {.changes = true, .functionRight = function};
        // An empty or unknown mode is in neither list and ends here. The bodies rely on that:
        // warehouseGroups treats what is left at its end as I, priceTracks treats it as W and
        // codeSets lists for anything but U. A mode added to a body must therefore be added to its
        // lists too.
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(QLatin1StringView(procedure), mode));
    };
}

// Reads a text parameter as a decimal integer: " 12 " gives 12, while empty text, "12a" and a
// number too large for 64 bits all give 0. Callers cannot tell a real 0 from unreadable text.
qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Trims first and then measures the length in code page 936 bytes, not in characters. With a limit
// of 40, twenty Chinese characters fit and twenty-one (42 bytes) raise the error. The caption is
// UTF-8 text that opens the message.
QString checkedBytes(const QString& value, int bytes, const char* caption)
{
    const QString t = value.trimmed();
    if (cp936::byteLength(t) > bytes)
        throw DbError(QStringLiteral("%1不能超过%2个字节（一个汉字占2个字节）！").arg(QString::fromUtf8(caption)).arg(bytes));
    // The trimmed text is the one that was measured, so callers store this result and not the raw
    // parameter.
    return t;
}

// True when the query yields at least one row; the row's content is not looked at, which is why
// the callers select a constant 1. The names in the list are the placeholders without their colon.
bool exists(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& values)
{
    SqlQuery q(c, sql);
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    return q.next();
}

// ---- warehouse groups ------------------------------------------------

// "Suc_Zu11": "@cMode" the operation, "@lMode" the group set, "@szwh_mc"
// a group name, "@szdataid" a warehouse, "@zu_ID" a group, "@Oper_ID".
// M lists the set's groups (zu_name, zu_ID; answers 2 when it has none),
// N the warehouses in use (wh_mc, dataid), R a group's members (dataid);
// A adds a group (answers its id), D deletes one, I and T put a
// warehouse into a group and take it out (0 done; -1 no such group or
// warehouse; -2 the group already holds 20).
void warehouseGroups(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = modeOf(call);
    // The set is one character; anything longer is cut to its first.
    const QString set = call.text(u"@lMode").trimmed().left(1);
    const qint64 group = wholeNumber(call.text(u"@zu_ID"));
    const QString warehouse = call.text(u"@szdataid").trimmed();
    if (mode == u"M") {
        SqlQuery q(c, QStringLiteral("SELECT zu_name, zu_ID FROM Xb_ckzu WHERE cMode = :s ORDER BY zu_ID"));
        q.bind(QStringLiteral("s"), set).exec();
        DataPacket rows = q.fetchPacket(
            {{QStringLiteral("zu_name"), FieldType::String, 40}, {QStringLiteral("zu_ID"), FieldType::Integer}});
        // The row count has to be read before the packet is moved into the result on the next
        // statement.
        call.setReturnValue(rows.rowCount() == 0 ? 2 : 0);
        call.setResult(std::move(rows));
        return;
    }
    if (mode == u"N") {
        // Only warehouses without children are offered, so classes and the root do not appear, nor
        // do records marked in deled.
        SqlQuery q(c, QStringLiteral("SELECT wh_mc, dataid FROM stion WHERE dataid <> :root AND child = 0 AND deled = 0 ORDER BY dataid"));
        q.bind(QStringLiteral("root"), kRootId).exec();
        call.setResult(
            q.fetchPacket({{QStringLiteral("wh_mc"), FieldType::String, 66}, {QStringLiteral("dataid"), FieldType::String, 25}}));
        call.setReturnValue(0);
        return;
    }
    if (mode == u"R") {
        // The group is not checked here, so an unknown id gives an empty list and 0 rather than
        // the -1 of the changing modes.
        SqlQuery q(c, QStringLiteral("SELECT dataid FROM Xb_ckzumx WHERE zu_ID = :g ORDER BY dataid"));
        q.bind(QStringLiteral("g"), group).exec();
        call.setResult(q.fetchPacket({{QStringLiteral("dataid"), FieldType::String, 25}}));
        call.setReturnValue(0);
        return;
    }
    // The listing modes have all returned by now; from here on the data may change. Only A stores
    // the operator.
    const QString op = callerOperator(call, u"@Oper_ID");
    if (mode == u"A") {
        // The limit of 40 bytes matches the width of zu_name in the listing of mode M.
        const QString name = checkedBytes(call.text(u"@szwh_mc"), 40, "组名");
        // A missing group set is refused with the same message as a missing name, since a group
        // without a set would not turn up in any set's listing.
        if (name.isEmpty() || set.isEmpty())
            throw DbError(QStringLiteral("请输入新增组名。"));
        SqlQuery(c, QStringLiteral("INSERT INTO Xb_ckzu (cMode, zu_name, Oper_ID) VALUES (:s, :n, :o)"))
            .bind(QStringLiteral("s"), set)
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("o"), op)
            .exec();
        // The new id is found again through set and name. Names are not checked for duplicates, so
        // several rows may match; MAX then takes the highest id, for example 9 when the name
        // stands under 3 and 9.
        SqlQuery q(c, QStringLiteral("SELECT MAX(zu_ID) FROM Xb_ckzu WHERE cMode = :s AND zu_name = :n"));
        q.bind(QStringLiteral("s"), set).bind(QStringLiteral("n"), name).exec();
        call.setReturnValue(q.next() ? q.value(0).toInt() : -1);
        return;
    }
    const bool groupExists = exists(c, QStringLiteral("SELECT 1 FROM Xb_ckzu WHERE zu_ID = :g"), {{QStringLiteral("g"), group}});
    if (!groupExists) {
        call.setReturnValue(-1);
        return;
    }
    if (mode == u"D") {
        // Members are deleted before their group, so that at no point a member row refers to a
        // group that is gone.
        SqlQuery(c, QStringLiteral("DELETE FROM Xb_ckzumx WHERE zu_ID = :g")).bind(QStringLiteral("g"), group).exec();
        SqlQuery(c, QStringLiteral("DELETE FROM Xb_ckzu WHERE zu_ID = :g")).bind(QStringLiteral("g"), group).exec();
        call.setReturnValue(0);
        return;
    }
    const QList<std::pair<QString, QVariant>> member{{QStringLiteral("g"), group}, {QStringLiteral("w"), warehouse}};
    const bool isMember = exists(c, QStringLiteral("SELECT 1 FROM Xb_ckzumx WHERE zu_ID = :g AND dataid = :w"), member);
    if (mode == u"T") {
        // Taking out a warehouse that is not in the group deletes no row and still answers 0, so a
        // repeated call does no harm. The warehouse itself is not looked up, which lets a
        // membership be removed even when the warehouse record no longer exists.
        SqlQuery(c, QStringLiteral("DELETE FROM Xb_ckzumx WHERE zu_ID = :g AND dataid = :w"))
            .bind(QStringLiteral("g"), group)
            .bind(QStringLiteral("w"), warehouse)
            .exec();
        call.setReturnValue(0);
        return;
    }
    // I
    if (isMember) {
        call.setReturnValue(0);
        return;
    }
    if (!exists(c, QStringLiteral("SELECT 1 FROM stion WHERE dataid = :w AND dataid <> :root"),
                {{QStringLiteral("w"), warehouse}, {QStringLiteral("root"), kRootId}})) {
        call.setReturnValue(-1);
        return;
    }
    // The count is taken before the insert: with 19 members the warehouse goes in and makes 20,
    // with 20 the call stops at -2 and nothing is written.
    SqlQuery count(c, QStringLiteral("SELECT COUNT(*) FROM Xb_ckzumx WHERE zu_ID = :g"));
    count.bind(QStringLiteral("g"), group).exec();
    if (count.next() && count.value(0).toInt() >= kMaxGroupMembers) {
        call.setReturnValue(-2);
        return;
    }
    SqlQuery(c, QStringLiteral("INSERT INTO Xb_ckzumx (zu_ID, dataid) VALUES (:g, :w)"))
        .bind(QStringLiteral("g"), group)
        .bind(QStringLiteral("w"), warehouse)
        .exec();
    call.setReturnValue(0);
}

// ---- history prices --------------------------------------------------

// Purchase-side bill types: their prices are cost.
bool isPurchaseType(qint64 billType)
{
    // The cost rule of "Suc_HQ_hisprice1" asks this for the bill type of the call, so adding a
    // type here makes agiPRICE count as cost for that type as well.
    return billType == 6 || billType == 27 || billType == 31 || billType == 34;
}

// "Suc_HQ_hisprice1": "@billstyle" the bill type, "@szscid" the product,
// "@szdcid" the partner ("00000" or empty: all): the posted bill rows of
// the product of that type, newest first: DATE, ZY, agiPRICE (the price
// after discount), Bwh_mc (the partner), dataid (partner id), dCODE.
void historyPrices(ProcedureCall& call)
{
    const QString partner = call.text(u"@szdcid").trimmed();
    const bool allPartners = partner.isEmpty() || partner == kRootId;
    // The row ids of the product come from a subselect built by postedRowIdsOfGoods, and the
    // partner condition is added only when one partner is asked for. The left join keeps bills
    // whose partner record is missing, with an empty name. Bills of the same date are ordered by
    // falling bill code. The unary plus does not change Draft; on SQLite it keeps an index from
    // being used for that term.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT h.Date, h.ZY, d.agiprice, COALESCE(p.wh_mc, ''), h.dcid, h.dcode FROM dly d "
                              "JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN ction p ON p.dataid = h.dcid "
                              "WHERE +h.Draft = 2 AND d.billstyle = :b AND d.dj_jlid IN (%1) %2 AND h.Red_Z <> 'T' "
                              "ORDER BY h.Date DESC, h.dcode DESC")
                   .arg(postedRowIdsOfGoods(QStringLiteral(":g"), QStringLiteral(":g2")),
                        allPartners ? QString() : QStringLiteral("AND h.dcid = :p")));
    const QString goods = call.text(u"@szscid").trimmed();
    // The subselect has two placeholders for the product, so the same id is bound twice.
    q.bind(QStringLiteral("b"), call.integer(u"@billstyle")).bind(QStringLiteral("g"), goods).bind(QStringLiteral("g2"), goods);
    // ":p" is in the statement only when the partner condition was added, so the binding must
    // follow the same test.
    if (!allPartners)
        q.bind(QStringLiteral("p"), partner);
    q.exec();
    // The fields take the selected columns by position, as their names differ: dcid is handed out
    // as "dataid". A column added to the SELECT needs its field at the same place.
    call.setResult(q.fetchPacket({{QStringLiteral("DATE"), FieldType::String, 10},
                                  {QStringLiteral("ZY"), FieldType::String, 250},
                                  {QStringLiteral("agiPRICE"), FieldType::Decimal, 0, 18, 8},
                                  {QStringLiteral("Bwh_mc"), FieldType::String, 66},
                                  {QStringLiteral("dataid"), FieldType::String, 25},
                                  {QStringLiteral("dCODE"), FieldType::Integer}}));
    call.setReturnValue(0);
}

// ---- price tracks ----------------------------------------------------

qint64 decimalUnits(const ProcedureCall& call, QStringView name)
{
    // Prices and discounts are bound as whole numbers at the quantity scale. A parameter without a
    // value counts as 0, so mode W stores 0 for a price that was not given.
    const auto d = call.decimal(name);
    return d ? d->unitsAt(Decimal::kQuantityScale) : 0;
}

// A piece of a WHERE clause together with the values it needs. Whoever inserts the text must also
// bind all the values to the same query.
struct TrackFilter {
    // Empty, or a run of conditions that each begin with " AND"; the statements therefore open
    // with "WHERE 1 = 1".
    QString sql;
    QList<std::pair<QString, QVariant>> values;
    // Mode D checks this, since a filter that narrows nothing would delete every track.
    bool any = false; // at least one of partner and product narrows
};

// Partner and product of the tracks: a class stands for the records below
// it; empty or "00000": all.
TrackFilter trackFilter(const ProcedureCall& call, const QString& alias = QStringLiteral("t."))
{
    TrackFilter f;
    const QString partner = call.text(u"@szdcid").trimmed();
    const QString goods = call.text(u"@szscid").trimmed();
    if (!partner.isEmpty() && partner != kRootId) {
        // Ids are built as paths, so a class is matched as the prefix of the ids below it: "00001"
        // gives :pn = 5 and finds both "00001" itself and "0000100003". Only the alias is written
        // into the statement; the id is bound.
        f.sql += QStringLiteral(" AND substr(%1dcid, 1, :pn) = :p").arg(alias);
        f.values += {{QStringLiteral("pn"), int(partner.size())}, {QStringLiteral("p"), partner}};
        f.any = true;
    }
    if (!goods.isEmpty() && goods != kRootId) {
        f.sql += QStringLiteral(" AND substr(%1scid, 1, :gn) = :g").arg(alias);
        f.values += {{QStringLiteral("gn"), int(goods.size())}, {QStringLiteral("g"), goods}};
        f.any = true;
    }
    return f;
}

// "Suc_BB_zdyprice": "@cMode" R lists the tracks (PACODE, Pwh_mc, BACODE,
// Bwh_mc, CBPRICE, SALEPRICE, DIS, CLIENTTYPE 0 supplier 1 customer, dcid,
// scid); N adds the track of a partner and a product (1 when it exists
// already); W writes the prices and the discount of the partner's side
// (below 10; needs the cost right); D deletes the tracks of the partner
// and/or product given.
void priceTracks(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = modeOf(call);
    // Built with the alias "t." for the listing; mode D builds its own, and N and W do not use it.
    TrackFilter f = trackFilter(call);
    if (mode == u"R") {
        // In the result the P columns are the product and the B columns the partner. The inner
        // joins leave out tracks whose product or partner record is missing.
        SqlQuery q(c,
                   QStringLiteral("SELECT g.ACode, g.wh_mc, p.ACode, p.wh_mc, t.cbprice, t.xsprice, t.agi, p.if_KH, t.dcid, t.scid "
                                  "FROM Price t JOIN gtion g ON g.dataid = t.scid JOIN ction p ON p.dataid = t.dcid "
                                  "WHERE 1 = 1 %1 ORDER BY p.ACode, g.ACode")
                       .arg(f.sql));
        for (const auto& [name, value] : f.values)
            q.bind(name, value);
        q.exec();
        call.setResult(q.fetchPacket({{QStringLiteral("PACODE"), FieldType::String, 50},
                                      {QStringLiteral("Pwh_mc"), FieldType::String, 66},
                                      {QStringLiteral("BACODE"), FieldType::String, 50},
                                      {QStringLiteral("Bwh_mc"), FieldType::String, 66},
                                      {QStringLiteral("CBPRICE"), FieldType::Decimal, 0, 18, 8},
                                      {QStringLiteral("SALEPRICE"), FieldType::Decimal, 0, 18, 8},
                                      {QStringLiteral("DIS"), FieldType::Decimal, 0, 18, 8},
                                      {QStringLiteral("CLIENTTYPE"), FieldType::Integer},
                                      {QStringLiteral("dcid"), FieldType::String, 25},
                                      {QStringLiteral("scid"), FieldType::String, 50}}));
        call.setReturnValue(0);
        return;
    }
    const QString partner = call.text(u"@szdcid").trimmed();
    const QString goods = call.text(u"@szscid").trimmed();
    if (mode == u"D") {
        // The DELETE names the table without an alias, so the conditions are built again with an
        // empty one.
        f = trackFilter(call, QString());
        // Partner "00000" with an empty product, for example, adds no condition, and the DELETE
        // would then clear the whole table.
        if (!f.any)
            throw DbError(QStringLiteral("请指定要删除价格跟踪的往来单位或商品。"));
        SqlQuery q(c, QStringLiteral("DELETE FROM Price WHERE 1 = 1 %1").arg(f.sql));
        for (const auto& [name, value] : f.values)
            q.bind(name, value);
        q.exec();
        call.setReturnValue(0);
        return;
    }
    // N and W act on one partner's track of one product.
    SqlQuery who(c, QStringLiteral("SELECT if_KH FROM ction WHERE dataid = :p AND child = 0 AND dataid <> :root"));
    who.bind(QStringLiteral("p"), partner).bind(QStringLiteral("root"), kRootId).exec();
    const bool partnerFound = who.next();
    // The flag decides which parameters are read and which price column is written in mode W. The
    // row test comes first because there is no value to read without a row.
    const bool customer = partnerFound && who.value(0).toInt() == 1;
    const bool goodsFound = exists(c, QStringLiteral("SELECT 1 FROM gtion WHERE dataid = :g AND child = 0 AND dataid <> :root"),
                                   {{QStringLiteral("g"), goods}, {QStringLiteral("root"), kRootId}});
    // Both records must be there before anything is written; a class in either place also ends in
    // -1.
    if (!partnerFound || !goodsFound) {
        call.setReturnValue(-1);
        return;
    }
    const bool tracked = exists(c, QStringLiteral("SELECT 1 FROM Price WHERE scid = :g AND dcid = :p"),
                                {{QStringLiteral("g"), goods}, {QStringLiteral("p"), partner}});
    if (mode == u"N") {
        // A new track starts with both prices 0 and the discount 1, the latter converted to units
        // at the quantity scale like the other amounts. An existing track is left as it is and
        // reported with 1.
        if (!tracked)
            SqlQuery(c, QStringLiteral("INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES (:g, :p, 0, 0, :one)"))
                .bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("p"), partner)
                .bind(QStringLiteral("one"), qint64(Decimal(1, 0).unitsAt(Decimal::kQuantityScale)))
                .exec();
        call.setReturnValue(tracked ? 1 : 0);
        return;
    }
    // W: a supplier's track holds the purchase price, a customer's the sale price.
    requireFunctionRight(c, call.caller(), kCostRight);
    const qint64 discount = decimalUnits(call, customer ? u"@dLastSaleDiscount" : u"@dLastBuyDiscount");
    // Both sides are compared in units of the same scale. The allowed range runs from 0 up to but
    // not including 10: 9.5 passes, while 10 and -1 are refused with the same message.
    if (discount >= Decimal(10, 0).unitsAt(Decimal::kQuantityScale) || discount < 0)
        throw DbError(QStringLiteral("商品销售折扣或进货折扣不能大于10!"));
    const qint64 price = decimalUnits(call, customer ? u"@dLastSalePrice" : u"@dLastBuyPrice");
    // W needs no earlier N: a missing track is created with its keys only, and the UPDATE below
    // fills it in. That way new and existing tracks share one writing statement.
    if (!tracked)
        SqlQuery(c, QStringLiteral("INSERT INTO Price (scid, dcid) VALUES (:g, :p)"))
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("p"), partner)
            .exec();
    // The column name is one of two fixed words chosen by the partner's side, not text from the
    // call. The price column of the other side is not touched; the discount column agi is shared
    // by both.
    SqlQuery(
        c, QStringLiteral("UPDATE Price SET %1 = :price, agi = :dis WHERE scid = :g AND dcid = :p").arg(customer ? u"xsprice" : u"cbprice"))
        .bind(QStringLiteral("price"), price)
        .bind(QStringLiteral("dis"), discount)
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("p"), partner)
        .exec();
    call.setReturnValue(0);
}

// ---- product code sets ----------------------------------------------

// "Suc_HQ_SPcode": "@cMode" S lists the goods below the class "@szscid"
// with the partner "@szdcid"'s own code of each (UserCode1) and their
// stock (Qty, Total); U stores "@szUserCode" as the partner's code of the
// product "@szscid" (an empty code removes it) and lists the product's
// level.
void codeSets(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = modeOf(call);
    const QString partner = call.text(u"@szdcid").trimmed();
    // Without a product the listing starts at the root, which shows the top level.
    QString level = call.text(u"@szscid").trimmed();
    if (level.isEmpty())
        level = kRootId;
    if (mode == u"U") {
        // An empty product has become the root above, so this one comparison refuses both a
        // missing product and the root itself.
        if (partner.isEmpty() || level == kRootId)
            throw DbError(QStringLiteral("请选择往来单位和商品。"));
        const QString code = checkedBytes(call.text(u"@szUserCode"), 50, "编号");
        // The old code is deleted in either case and a new one inserted only if it is not empty.
        // This keeps one row for partner and product; a second row would make the product appear
        // twice in the listing below, because of its join.
        SqlQuery(c, QStringLiteral("DELETE FROM Xb_spcode WHERE dcid = :p AND scid = :g"))
            .bind(QStringLiteral("p"), partner)
            .bind(QStringLiteral("g"), level)
            .exec();
        if (!code.isEmpty())
            SqlQuery(c, QStringLiteral("INSERT INTO Xb_spcode (dcid, scid, UserCode) VALUES (:p, :g, :c)"))
                .bind(QStringLiteral("p"), partner)
                .bind(QStringLiteral("g"), level)
                .bind(QStringLiteral("c"), code)
                .exec();
        // After the change the listing moves up to the product's parent: for a product whose Pid
        // is "00001" it shows all that stands directly below "00001". A product that is not found
        // leads to the root level.
        SqlQuery parent(c, QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :g"));
        parent.bind(QStringLiteral("g"), level).exec();
        level = parent.next() ? parent.value(0).toString() : kRootId;
    }
    // Lists the direct children of the level only, but the stock of each row covers its whole
    // subtree, since the ids below it begin with its own id. If "0000100001" has 3 in stock and
    // "0000100002" has 4, the row "00001" shows 7. Rows without stock get 0, and the casts keep
    // the sums whole numbers in stored units. The left join keeps goods for which the partner has
    // no code.
    SqlQuery
        q(c,
          QStringLiteral(
              "SELECT t.ACode, t.wh_mc, t.GG, t.Type, t.Area, t.unit_mc1, "
              "COALESCE((SELECT CAST(SUM(s.qty) AS BIGINT) FROM sckgoods s WHERE substr(s.scid, 1, length(t.dataid)) = t.dataid), 0), "
              "COALESCE((SELECT CAST(SUM(s.total) AS BIGINT) FROM sckgoods s WHERE substr(s.scid, 1, length(t.dataid)) = t.dataid), 0), "
              "t.dataid, COALESCE(u.UserCode, ''), t.child FROM gtion t "
              "LEFT JOIN Xb_spcode u ON u.scid = t.dataid AND u.dcid = :p "
              "WHERE t.Pid = :level AND t.deled = 0 ORDER BY t.dataid"));
    q.bind(QStringLiteral("p"), partner.isEmpty() ? QStringLiteral("") : partner).bind(QStringLiteral("level"), level).exec();
    // Quantities are read with 8 decimals and totals with 4, so the two sums must not change
    // places.
    call.setResult(q.fetchPacket({{QStringLiteral("ACode"), FieldType::String, 50},
                                  {QStringLiteral("wh_mc"), FieldType::String, 66},
                                  {QStringLiteral("GG"), FieldType::String, 20},
                                  {QStringLiteral("Type"), FieldType::String, 20},
                                  {QStringLiteral("Area"), FieldType::String, 30},
                                  {QStringLiteral("Unit_mc1"), FieldType::String, 8},
                                  {QStringLiteral("Qty"), FieldType::Decimal, 0, 18, 8},
                                  {QStringLiteral("Total"), FieldType::Decimal, 0, 18, 4},
                                  {QStringLiteral("dataid"), FieldType::String, 50},
                                  {QStringLiteral("UserCode1"), FieldType::String, 50},
                                  {QStringLiteral("child"), FieldType::Integer}}));
    call.setReturnValue(0);
}

// ---- business purposes ------------------------------------------------

constexpr int kPurposeExists = 6080;
constexpr int kPurposeUsed = -8069;

// "Suc_XG_diff": "@cMode" 1 lists the purposes of the bill type
// ("@billstyle", the picker spells it "@bilsltyle"): 记录号, 业务用途描述,
// 科目ID, 对应科目名称; 2 deletes the purpose "@zdy1" (-8069 when bills
// use it); 3 adds the description ("@szMemo", the picker "@Memo") with
// the account "@szacid", 4 changes the purpose "@zdy1"; both answer 6080
// when the type has the description already, -1 for an account that is
// not in the chart or a purpose that is gone.
void purposes(ProcedureCall& call)
{
    Connection& c = call.connection();
    // The mode is a number here, not a letter. Text that is no number becomes 0 and is refused
    // further down.
    const qint64 mode = wholeNumber(call.text(u"@cMode"));
    QString typeText = call.text(u"@billstyle").trimmed();
    // The second spelling is read only when the first is empty, so "@billstyle" wins if a call
    // carries both.
    if (typeText.isEmpty())
        typeText = call.text(u"@bilsltyle").trimmed();
    const qint64 billType = wholeNumber(typeText);
    const qint64 rec = wholeNumber(call.text(u"@zdy1"));
    if (mode == 1) {
        // The left join keeps purposes whose account is no longer in the chart; their account name
        // is then empty.
        SqlQuery q(c,
                   QStringLiteral(
                       "SELECT t.rec, t.wh_mc, t.acid, COALESCE(a.wh_mc, '') FROM Xb_OType t LEFT JOIN ation_pz a ON a.dataid = t.acid "
                       "WHERE t.billstyle = :b ORDER BY t.rec"));
        q.bind(QStringLiteral("b"), billType).exec();
        call.setResult(q.fetchPacket({{QStringLiteral("记录号"), FieldType::Integer},
                                      {QStringLiteral("业务用途描述"), FieldType::String, 60},
                                      {QStringLiteral("科目ID"), FieldType::String, 50},
                                      {QStringLiteral("对应科目名称"), FieldType::String, 60}}));
        call.setReturnValue(0);
        return;
    }
    // The purpose must belong to the bill type of the call as well; a record of another type
    // counts as not found. This lets the DELETE and UPDATE below go by the record number alone.
    const bool found = exists(c, QStringLiteral("SELECT 1 FROM Xb_OType WHERE rec = :r AND billstyle = :b"),
                              {{QStringLiteral("r"), rec}, {QStringLiteral("b"), billType}});
    if (mode == 2) {
        if (!found) {
            call.setReturnValue(-1);
            return;
        }
        // A bill head keeps the purpose's record number as text in IF_DJSH, hence the conversion
        // before binding. The test must come before the delete, or bills would be left pointing to
        // a purpose that is gone.
        if (exists(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE billstyle = :b AND IF_DJSH = :r"),
                   {{QStringLiteral("b"), billType}, {QStringLiteral("r"), QString::number(rec)}})) {
            call.setReturnValue(kPurposeUsed);
            return;
        }
        SqlQuery(c, QStringLiteral("DELETE FROM Xb_OType WHERE rec = :r")).bind(QStringLiteral("r"), rec).exec();
        call.setReturnValue(0);
        return;
    }
    // The right rule takes every mode other than 1 for a change without naming the valid ones, so
    // unknown modes are stopped here.
    if (mode != 3 && mode != 4)
        throw DbError(QStringLiteral("过程 Suc_XG_diff 不认识参数 @cMode 的值 '%1'。").arg(call.text(u"@cMode")));
    QString memo = call.text(u"@szMemo").trimmed();
    if (memo.isEmpty())
        memo = call.text(u"@Memo").trimmed();
    // Sixty bytes hold thirty Chinese characters and match the field width in the listing. The
    // test runs on whichever of the two spellings supplied the text.
    memo = checkedBytes(memo, 60, "业务类型");
    const QString account = call.text(u"@szacid").trimmed();
    if (memo.isEmpty() || account.isEmpty())
        throw DbError(QStringLiteral("请确保业务类型和对应会计科目不为空！"));
    if (memo.contains(u'\''))
        throw DbError(QStringLiteral("请确保业务类型中不能含有非法字符 ' ！"));
    // Mode 4 needs the purpose itself, and both modes need an account that is not marked as
    // deleted. The caller gets -1 for either reason.
    if ((mode == 4 && !found)
        || !exists(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :a AND deled = 0"), {{QStringLiteral("a"), account}})) {
        call.setReturnValue(-1);
        return;
    }
    // In mode 4 the purpose leaves itself out of the search, so its account can be changed while
    // the description stays the same. In mode 3 there is no record to leave out yet, and -1 stands
    // in for it.
    if (exists(c, QStringLiteral("SELECT 1 FROM Xb_OType WHERE billstyle = :b AND wh_mc = :m AND rec <> :r"),
               {{QStringLiteral("b"), billType}, {QStringLiteral("m"), memo}, {QStringLiteral("r"), mode == 4 ? rec : -1}})) {
        call.setReturnValue(kPurposeExists);
        return;
    }
    // All checks lie behind, so only one statement is left to run. The insert gives no record
    // number and leaves that to the table.
    if (mode == 3)
        SqlQuery(c, QStringLiteral("INSERT INTO Xb_OType (billstyle, wh_mc, acid) VALUES (:b, :m, :a)"))
            .bind(QStringLiteral("b"), billType)
            .bind(QStringLiteral("m"), memo)
            .bind(QStringLiteral("a"), account)
            .exec();
    else
        SqlQuery(c, QStringLiteral("UPDATE Xb_OType SET wh_mc = :m, acid = :a WHERE rec = :r"))
            .bind(QStringLiteral("m"), memo)
            .bind(QStringLiteral("a"), account)
            .bind(QStringLiteral("r"), rec)
            .exec();
    call.setReturnValue(0);
}

// modeRight compares letters, which does not suit a numeric mode. This rule reads the mode with
// wholeNumber just as the body does, so "01" is the listing in both places. Anything else,
// including unreadable text, asks for the right to change.
CallRight purposeRight(const ProcedureCall& call)
{
    const qint64 mode = wholeNumber(call.text(u"@cMode"));
    if (mode == 1)
        return {};
    return {.changes = true, .functionRight = kPurposeFunction};
}

} // namespace

void addBaseToolProcedures(Catalogues& c)
{
    // The return value takes part in the commit decision: answers from 0 up qualify, which
    // includes the 2 of an empty listing and the new id of mode A, while -1 and -2 do not.
    c.procedures.add({.name = QStringLiteral("Suc_Zu11"),
                      .params = {text("@cMode", 1), text("@lMode", 1), text("@szwh_mc", 60), text("@szdataid", 25), text("@zu_ID", 20),
                                 text("@Oper_ID", 25)},
                      .body = warehouseGroups,
                      .description = QStringLiteral("lists and maintains the warehouse groups of a group set"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = modeRight({QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("R")},
                                               {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("I"), QStringLiteral("T")},
                                               kWarehouseFunction, "Suc_Zu11")});
    // Whether agiPRICE is cost depends on the bill type of the call, so the cost rule carries a
    // condition besides the column.
    c.procedures.add({.name = QStringLiteral("Suc_HQ_hisprice1"),
                      .params = {integer("@billstyle"), text("@szscid", 50), text("@szdcid", 25), text("@Oper_ID", 25)},
                      .body = historyPrices,
                      .description = QStringLiteral("the prices at which a product went in the posted bills of a type"),
                      .readOnly = true,
                      // A purchase's prices are cost.
                      .cost = {.columns = {QStringLiteral("agiPRICE")},
                               .applies = [](const ProcedureCall& call) { return isPurchaseType(call.integer(u"@billstyle")); }}});
    // CBPRICE is marked as cost for every call, without a condition; SALEPRICE is not marked.
    c.procedures.add({.name = QStringLiteral("Suc_BB_zdyprice"),
                      .params = {text("@cMode", 1), text("@szdcid", 25), text("@szscid", 50), text("@Oper_ID", 25),
                                 param::decimal("@dLastSalePrice", 8, param::In), param::decimal("@dLastBuyPrice", 8, param::In),
                                 param::decimal("@dLastSaleDiscount", 8, param::In), param::decimal("@dLastBuyDiscount", 8, param::In)},
                      .body = priceTracks,
                      .description = QStringLiteral("lists, adds, writes and deletes the price tracks of partners and products"),
                      .readOnly = false,
                      .rightOfCall = modeRight({QStringLiteral("R")}, {QStringLiteral("N"), QStringLiteral("W"), QStringLiteral("D")},
                                               kPriceTrackFunction, "Suc_BB_zdyprice"),
                      .cost = {.columns = {QStringLiteral("CBPRICE")}}});
    // Of the two stock figures only Total is marked as cost; Qty is not.
    c.procedures.add({.name = QStringLiteral("Suc_HQ_SPcode"),
                      .params = {text("@cMode", 1), text("@szscid", 50), text("@szdcid", 25), text("@szUserCode", 60), text("@zdy10", 100),
                                 text("@Oper_ID", 25)},
                      .body = codeSets,
                      .description = QStringLiteral("lists the partners' own codes of the goods of a class and changes one"),
                      .readOnly = false,
                      .rightOfCall = modeRight({QStringLiteral("S")}, {QStringLiteral("U")}, kCodeSetFunction, "Suc_HQ_SPcode"),
                      .cost = {.columns = {QStringLiteral("Total")}}});
    // Both spellings of the bill type and of the description are declared, because the body falls
    // back from one to the other.
    c.procedures.add({.name = QStringLiteral("Suc_XG_diff"),
                      .params = {text("@cMode", 2), text("@Oper_ID", 25), text("@billstyle", 10), text("@bilsltyle", 10),
                                 text("@szMemo", 60), text("@Memo", 60), text("@szacid", 50), text("@zdy1", 20), text("@zdy2", 20)},
                      .body = purposes,
                      .description = QStringLiteral("lists, adds, changes and deletes the business purposes of a bill type"),
                      .readOnly = false,
                      .rightOfCall = purposeRight});
}

} // namespace ledra::db
