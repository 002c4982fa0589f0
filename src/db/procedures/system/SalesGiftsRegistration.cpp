// Sales gift rules: their list ("Suc_xzzp") and their store and delete
// ("Suc_Gifts"), under the function "销售赠品设置".
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/common/ProcedureHelpers.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QDate>

namespace ledra::db {
namespace {

using param::decimal;
using param::In;
using param::text;

// Asked only for Suc_Gifts; the two reading procedures are registered without a function right.
constexpr int kGiftsRight = 3098; // 销售赠品设置
// Quantities are handled as whole numbers of 1e-8, so 2.5 is 250000000. Storing a rule, comparing
// against it and computing the gift must all use this one scale.
constexpr int kQuantityScale = 8;

// "Suc_xzzp": the rules with both products' code, name, size (规格),
// model, origin and bar code.
void giftRules(ProcedureCall& call)
{
    // Each entry is field name, type and SQL expression. Commas part the entries, so the arguments
    // inside COALESCE are parted by semicolons instead. The alias p is the sold product, z the
    // gift.
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "giftsid:i=r.giftsid,scid:s50=r.scid,pACode:s50=COALESCE(p.ACode; ''),pname:s66=COALESCE(p.wh_mc; ''),pGG:s20=COALESCE(p.GG; ''),"
        "ptype:s20=COALESCE(p.Type; ''),parea:s30=COALESCE(p.Area; ''),pbarcode:s50=COALESCE(p.BarCode; ''),gtionqty:p=r.gtionqty,"
        "zdataid:s50=r.zdataid,zACode:s50=COALESCE(z.ACode; ''),zname:s66=COALESCE(z.wh_mc; ''),zGG:s20=COALESCE(z.GG; ''),"
        "zarea:s30=COALESCE(z.Area; ''),ztype:s20=COALESCE(z.Type; ''),zbarcode:s50=COALESCE(z.BarCode; ''),ztypeqty:p=r.ztypeqty,"
        "begindate:s10=r.begindate,enddate:s10=r.enddate"));
    // Left joins keep a rule in the list even when one of its products has no row in gtion; the
    // COALESCE defaults then fill that product's columns with empty text.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT %1 FROM Sale_Gifts r LEFT JOIN gtion p ON p.dataid = r.scid "
                              "LEFT JOIN gtion z ON z.dataid = r.zdataid ORDER BY r.giftsid")
                   .arg(cols.select));
    q.exec();
    call.setResult(q.fetchPacket(cols.fields));
    call.setReturnValue(0);
}

// Returns the trimmed product id, or throws unless it names a gtion row with child = 0 and deled =
// 0. The root id and an empty id are refused whatever the query finds.
QString requiredGoods(Connection& c, const ProcedureCall& call, QStringView param)
{
    const QString id = call.text(param).trimmed();
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM gtion WHERE dataid = :d AND child = 0 AND deled = 0"));
    q.bind(QStringLiteral("d"), id).exec();
    if (id.isEmpty() || id == kRootId || !q.next())
        throw DbError(QStringLiteral("请选择具体的某一商品。"));
    return id;
}

// Converts the parameter to units of 1e-8 and accepts only a result above zero. A missing quantity
// counts as 0 and is refused like a negative one; 1.5 gives 150000000. The check follows the
// rescaling, so it judges the number that is stored.
qint64 positiveQuantity(const ProcedureCall& call, QStringView param)
{
    const std::optional<Decimal> d = call.decimal(param);
    const qint64 units = d ? d->rescaled(kQuantityScale).units() : 0;
    if (units <= 0)
        throw DbError(QStringLiteral("请录入正确的商品数量。"));
    return units;
}

// Demands the exact form yyyy-MM-dd, zero-padded, and returns the text itself rather than a QDate.
// That form makes plain text comparison follow the calendar, which the begin and end check in
// storeGiftRule and the date conditions in giftLine depend on.
QString requiredDay(const ProcedureCall& call, QStringView param)
{
    const QString text = call.text(param).trimmed();
    if (!QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid())
        throw DbError(QStringLiteral("日期“%1”不正确。").arg(text.left(20)));
    return text;
}

// "Suc_Gifts" (@cMode "I" new, "U" change, "D" delete; @zdy1 the rule;
// @szTypeID the sold product, @dQty its quantity; @szscid the gift, @dTotal
// its quantity; @szBeginDate, @szEndDate): 0 when done, -1 when the rule
// to change or delete is gone.
void storeGiftRule(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Read as a floating number first, so that "12.0" also gives 12; text that is no number gives
    // 0. Mode "I" does not use it.
    const qint64 id = qint64(call.text(u"@zdy1").trimmed().toDouble());
    // Handled before the other parameters are read, so a delete needs only the rule id, not valid
    // products, quantities or dates.
    if (mode == u"D") {
        SqlQuery d(c, QStringLiteral("DELETE FROM Sale_Gifts WHERE giftsid = :i"));
        d.bind(QStringLiteral("i"), id).exec();
        call.setReturnValue(d.rowsAffected() > 0 ? 0 : -1);
        return;
    }
    if (mode != u"I" && mode != u"U")
        throw DbError(QStringLiteral("Suc_Gifts 没有工作方式“%1”。").arg(mode.left(4)));
    // All the checks that can throw run before the statement below, so a refused call leaves
    // Sale_Gifts unchanged.
    const QString sold = requiredGoods(c, call, u"@szTypeID");
    const QString gift = requiredGoods(c, call, u"@szscid");
    const qint64 soldQty = positiveQuantity(call, u"@dQty");
    const qint64 giftQty = positiveQuantity(call, u"@dTotal");
    const QString begin = requiredDay(call, u"@szBeginDate");
    const QString end = requiredDay(call, u"@szEndDate");
    // Equal days pass: a rule may last a single day, as both ends count in giftLine.
    if (begin > end)
        throw DbError(QStringLiteral("开始时间大于结束时间，请修改。"));
    // Both statements use the same six placeholders, so the binds below serve either; a new column
    // has to be added to both.
    SqlQuery q(c,
               mode == u"I" ? QStringLiteral("INSERT INTO Sale_Gifts (scid, gtionqty, zdataid, ztypeqty, begindate, enddate) "
                                             "VALUES (:s, :sq, :z, :zq, :b, :e)")
                            : QStringLiteral("UPDATE Sale_Gifts SET scid = :s, gtionqty = :sq, zdataid = :z, ztypeqty = :zq, "
                                             "begindate = :b, enddate = :e WHERE giftsid = :i"));
    q.bind(QStringLiteral("s"), sold)
        .bind(QStringLiteral("sq"), soldQty)
        .bind(QStringLiteral("z"), gift)
        .bind(QStringLiteral("zq"), giftQty)
        .bind(QStringLiteral("b"), begin)
        .bind(QStringLiteral("e"), end);
    // Only the UPDATE text contains :i, so it is bound for that mode alone.
    if (mode == u"U")
        q.bind(QStringLiteral("i"), id);
    q.exec();
    call.setReturnValue(mode == u"U" && q.rowsAffected() == 0 ? -1 : 0);
}

// "Suc_ZPGL1;1" (@szscid the sold product, @Qty the quantity sold on the
// bill, @Date the bill's day): the gift line of the rule of the product in
// force that day with the largest quantity not above @Qty, the gift
// product's columns and ZQTY = whole multiples of the rule's quantity
// times its gift quantity; no row without such a rule.
void giftLine(ProcedureCall& call)
{
    const QString sold = call.text(u"@szscid").trimmed();
    const std::optional<Decimal> qty = call.decimal(u"@Qty");
    // A missing quantity becomes 0 and then brings no gift, because the query wants a rule
    // quantity above 0 and not above this one.
    const qint64 units = qty ? qty->rescaled(kQuantityScale).units() : 0;
    const QString day = call.text(u"@Date").trimmed();
    // The last two columns, gtionqty and ztypeqty, are needed only for the calculation and are
    // addressed by their distance from the end. New columns for the client must go before them.
    static const ColumnSet cols = parseColumns(
        QStringLiteral("ZTYPEID:s50=r.zdataid,ZREC:i=COALESCE(z.Rec; 0),ZCODE:s50=COALESCE(z.ACode; ''),ZNAME:s66=COALESCE(z.wh_mc; ''),"
                       "ZSTANDARD:s20=COALESCE(z.GG; ''),ZTYPE:s20=COALESCE(z.Type; ''),ZAREA:s30=COALESCE(z.Area; ''),"
                       "ZUNIT1:s8=COALESCE(z.unit_mc1; ''),ZUNIT2:s8=COALESCE(z.unit_mc2; ''),ZUNITRATE:p=COALESCE(z.Unit_pec1; 100000000),"
                       "ZPRICE:p=COALESCE(z.ysPrice4; 0),ZCOSTMODE:i=COALESCE(z.cbsf; 0),gtionqty:p=r.gtionqty,ztypeqty:p=r.ztypeqty"));
    // Only the first row is used, so the ordering picks the rule: with rules for 10 and 50, a sale
    // of 60 takes the one for 50, and on equal quantities the lowest giftsid wins. The condition
    // gtionqty > 0 also keeps the division below from dividing by zero.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT %1 FROM Sale_Gifts r LEFT JOIN gtion z ON z.dataid = r.zdataid "
                              "WHERE r.scid = :s AND r.begindate <= :d AND r.enddate >= :d2 AND r.gtionqty <= :q AND r.gtionqty > 0 "
                              "ORDER BY r.gtionqty DESC, r.giftsid")
                   .arg(cols.select));
    q.bind(QStringLiteral("s"), sold)
        .bind(QStringLiteral("d"), day)
        .bind(QStringLiteral("d2"), day)
        .bind(QStringLiteral("q"), units)
        .exec();
    DataPacket found = q.fetchPacket(cols.fields);
    // The answer has the found columns without the two rule quantities, plus ZQTY at the end.
    QList<FieldInfo> fields = cols.fields.mid(0, cols.fields.size() - 2);
    fields.append({QStringLiteral("ZQTY"), FieldType::Decimal, 0, 18, kQuantityScale});
    DataPacket out(fields);
    // Without a matching rule the packet stays empty but still carries its field list.
    if (units > 0 && found.rowCount() > 0) {
        QVariantList row;
        for (qsizetype c = 0; c < fields.size() - 1; ++c)
            row.append(found.value(0, int(c)));
        const qint64 per = found.value(0, int(cols.fields.size() - 2)).value<Decimal>().rescaled(kQuantityScale).units();
        const qint64 gift = found.value(0, int(cols.fields.size() - 1)).value<Decimal>().rescaled(kQuantityScale).units();
        // Integer division drops the incomplete multiple and must come before the multiplication.
        // With 25 sold and a rule of 2 gifts per 10, 2500000000 / 1000000000 is 2, times 200000000
        // gives 400000000, which is 4 gifts and not 5.
        row.append(QVariant::fromValue(Decimal(units / per * gift, kQuantityScale)));
        out.appendRow(row);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSalesGifts(Catalogues& c)
{
    // Takes @Qty with eight decimals, while Suc_Gifts below takes its rule quantities with four;
    // both are brought to the common scale in the bodies.
    c.procedures.add({.name = QStringLiteral("Suc_ZPGL1;1"),
                      .params = {text("@szscid", 50), decimal("@Qty", kQuantityScale, In), text("@Date", 10)},
                      .body = giftLine,
                      .description = QStringLiteral("the gift line a quantity sold of a product brings on a day"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_xzzp"),
                      .params = {},
                      .body = giftRules,
                      .description = QStringLiteral("the sales gift rules with their products"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_Gifts"),
                      .params = {text("@cMode", 1), text("@zdy1", 30), text("@szTypeID", 50), decimal("@dQty", 4, In), text("@szscid", 50),
                                 decimal("@dTotal", 4, In), text("@szBeginDate", 10), text("@szEndDate", 10)},
                      .body = storeGiftRule,
                      .description = QStringLiteral("stores (I, U) or deletes (D) a sales gift rule"),
                      .functionRight = kGiftsRight});
}

} // namespace ledra::db
