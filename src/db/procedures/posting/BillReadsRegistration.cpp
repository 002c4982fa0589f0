// Reading stored bills: the rows of one bill, moving between the bills of
// a type, and the purchase and sale prices of goods.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BoundQuery.h"

#include <QtCore/QDate>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// Amounts come from the database as scaled integers. purchasePriceAnalysis turns such an integer
// into a Decimal by naming its scale, so a column read with the wrong one of these two is off by a
// power of ten wherever the scales differ. Prices and quantities use Q, money totals use M.
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

FieldInfo str(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size};
}
FieldInfo num(const char* name)
{
    return {QString::fromLatin1(name), FieldType::LargeInt};
}
// The scale handed in has to be the one the column is stored with: Q for quantities, prices and
// rates, M for totals.
FieldInfo dec(const char* name, int scale)
{
    return {QString::fromLatin1(name), FieldType::Decimal, 0, 18, scale};
}

// ---- the rows of a bill ------------------------------------------------------

// The row tables a bill can be loaded from; anything else is refused
// rather than put into the statement.
struct RowSource {
    // This spelling goes into the statement, not the caller's, so "DLY" from a caller still reads
    // FROM dly.
    const char* table;
    // Selected as TOQTY whatever the column is called in the table.
    const char* toQty; // the taken or executed quantity
    // Exactly three select expressions, because loadFields has three fields at this place. A table
    // without these columns supplies constants to keep the later columns in position.
    const char* links; // XL_BH, Sourcedj_jlid, KP_total
};
// A table added here must be joinable under the alias d and have the other d. columns that
// loadBillRows names. Only the last two members allow for differences between the tables.
const RowSource kRowSources[] = {
    {"dly", "d.ToQty", "d.XL_BH, d.Sourcedj_jlid, d.KP_total"},
    {"cddraft", "d.ToQty", "d.XL_BH, d.Sourcedj_jlid, d.KP_total"},
    {"cddraftOrder", "d.toqty", "0, 0, 0"},
};

// The fields stand in the order of loadBillRows' select list, whose computed columns carry no
// names of their own, so a column added, dropped or moved there has to be changed here too. Two
// pairs are easily confused: Pwh_mc is the goods' name and wh_mc the partner's, while ACode is the
// goods' code and AccCode the account's. OrderCode is filled with the constant 0.
const QList<FieldInfo>& loadFields()
{
    static const QList<FieldInfo> fields{num("dj_jlid"),     num("dcode"),         num("billstyle"),    str("date", 10),
                                         num("period"),      str("acid", 50),      str("dcid", 25),     str("zcid", 25),
                                         str("ccid", 25),    str("ccid2", 25),     str("scid", 50),     str("proctid", 25),
                                         str("zcid2", 25),   str("red_Z", 1),      str("zdy1", 100),    str("zdy2", 100),
                                         str("zdy3", 100),   str("zdy4", 100),     str("zdy5", 100),    str("SP_PH", 60),
                                         str("SC_RQ", 10),   num("goodsno"),       num("cbsf"),         num("unit"),
                                         num("usedtype"),    dec("qty", Q),        dec("price", Q),     dec("total", M),
                                         dec("agi", Q),      dec("agiprice", Q),   dec("agitotal", M),  dec("cbprice", Q),
                                         dec("cbtotal", M),  dec("tax", Q),        dec("HS_price", Q),  dec("HS_total", M),
                                         dec("CJ_total", M), dec("JF_Ttotal", M),  dec("DF_Ttotal", M), str("Notes", 250),
                                         num("XL_BH"),       num("Sourcedj_jlid"), dec("KP_total", M),  dec("TOQTY", Q),
                                         num("OrderCode"),   str("Pwh_mc", 66),    str("GG", 20),       str("unit_mc1", 8),
                                         str("unit_mc2", 8), dec("Unit_pec1", Q),  dec("FZQty", Q),     dec("zjPrice", Q),
                                         str("wh_mc", 66),   str("ck_mc", 66),     str("ACode", 50),    str("AccCode", 25),
                                         str("AccName", 60)};
    return fields;
}

// "@dbname" the row table ("dly" posted, "cddraft" drafts, "cddraftOrder"
// orders), "@dcode" the bill: its rows in entry order with the goods',
// partner's and warehouse's names. The amounts keep their stored sign (the
// bill window shows the signed bill types signed, all others absolute).
void loadBillRows(ProcedureCall& call)
{
    const QString table = requiredText(call, u"@dbname");
    const RowSource* source = nullptr;
    // The table name is compared without regard to case, and source stays null when no entry
    // matches.
    for (const RowSource& s : kRowSources)
        if (table.compare(QLatin1StringView(s.table), Qt::CaseInsensitive) == 0)
            source = &s;
    // This has to come before the statement is built, which dereferences source and puts its texts
    // into the SQL unescaped.
    if (!source)
        throw DbError(QStringLiteral("过程 %1 不能读取表 '%2' 的单据明细。").arg(call.definition().name, table));
    // The left joins keep a row whose goods, partner, warehouse or account is not found, with
    // empty names instead. FZQty restates the quantity in the second unit for rows entered in it
    // (unit = 2): a stored qty of 2400000000 with Unit_pec1 1200000000 gives 2400000000 *
    // 100000000 / 1200000000 = 200000000. Other rows, and goods with a missing or zero factor,
    // keep qty as it is, which also avoids a division by zero.
    BoundQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT d.dj_jlid, d.dcode, d.billstyle, d.date, d.period, d.acid, d.dcid, d.zcid, d.ccid, d.ccid2, d.scid, d.proctid, "
            "d.zcid2, d.red_Z, d.zdy1, d.zdy2, d.zdy3, d.zdy4, d.zdy5, d.SP_PH, d.SC_RQ, d.goodsno, d.cbsf, d.unit, d.usedtype, d.qty, "
            "d.price, d.total, d.agi, d.agiprice, d.agitotal, d.cbprice, d.cbtotal, d.tax, d.HS_price, d.HS_total, d.CJ_total, "
            "d.JF_Ttotal, d.DF_Ttotal, d.Notes, %1, %2, 0, "
            "COALESCE(g.wh_mc, ''), COALESCE(g.GG, ''), COALESCE(g.unit_mc1, ''), COALESCE(g.unit_mc2, ''), COALESCE(g.Unit_pec1, 100000000), "
            "CASE WHEN d.unit = 2 AND COALESCE(g.Unit_pec1, 0) > 0 THEN d.qty * 100000000 / g.Unit_pec1 ELSE d.qty END, "
            "COALESCE(g.zjPrice, 0), COALESCE(p.wh_mc, ''), COALESCE(s.wh_mc, ''), COALESCE(g.ACode, ''), COALESCE(a.aCode, ''), COALESCE(a.wh_mc, '') "
            "FROM %3 d LEFT JOIN gtion g ON g.dataid = d.scid LEFT JOIN ction p ON p.dataid = d.dcid "
            "LEFT JOIN stion s ON s.dataid = d.ccid LEFT JOIN ation_pz a ON a.dataid = d.acid WHERE d.dcode = :d ORDER BY d.dj_jlid")
            .arg(QLatin1StringView(source->links), QLatin1StringView(source->toQty), QLatin1StringView(source->table)));
    q.bind(QStringLiteral("d"), requiredInteger(call, u"@dcode")).exec();
    // A bill without rows is no error here: the packet is then empty and the return value still 0.
    call.setResult(q.fetchPacket(loadFields()));
    call.setReturnValue(0);
}

// ---- moving between bills ----------------------------------------------------------

// "@nMode" 0 first, 1 previous, 2 next, 3 last posted bill of type
// "@nbillstyle" (orders: stored orders) of period "@nPeriod" and later (0:
// any), counted from "@ndcode". Its code, 0 when there is none. The window
// passes the open trade period: a bill is stored in the period of its date,
// which may lie beyond it (bills of December while November is still open).
// A closed period's bills are not browsed.
void neighbourBill(ProcedureCall& call)
{
    const qint64 mode = requiredInteger(call, u"@nMode");
    const int billstyle = int(requiredInteger(call, u"@nbillstyle"));
    const qint64 dcode = call.integer(u"@ndcode");
    const qint64 period = call.integer(u"@nPeriod");
    // The pick and the bound at the same index make up one mode: the previous bill is the greatest
    // code below the current one, the next the smallest above it. With bills 5, 9 and 12, counted
    // from 9, modes 0 to 3 give 5, 5, 12 and 12. Order goes by code, not by bill date.
    static const char* const picks[] = {"MIN(dcode)", "MAX(dcode)", "MIN(dcode)", "MAX(dcode)"};
    static const char* const bounds[] = {"", " AND dcode < :from", " AND dcode > :from", ""};
    // Checked before mode is used as an index into the two arrays above.
    if (mode < 0 || mode > 3)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @nMode 的值 %2。").arg(call.definition().name).arg(mode));
    // These two types are looked up in the order header table, all others in sd_lead.
    const bool order = billstyle == 150 || billstyle == 151;
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT %1 FROM %2 WHERE billstyle = :b AND Draft = 2%3%4")
                     .arg(QLatin1StringView(picks[mode]), order ? QStringLiteral("sd_leadorder") : QStringLiteral("sd_lead"),
                          QLatin1StringView(bounds[mode]), period > 0 ? QStringLiteral(" AND Period >= :p") : QString()));
    q.bind(QStringLiteral("b"), billstyle);
    // The statement contains :from only in these two modes, so it is bound only for them. The
    // period below follows the same rule.
    if (mode == 1 || mode == 2)
        q.bind(QStringLiteral("from"), dcode);
    if (period > 0)
        q.bind(QStringLiteral("p"), period);
    // MIN and MAX over no rows still return one row holding NULL, which toLongLong turns into the
    // 0 that means no bill.
    call.setReturnValue(int(q.exec().scalar().toLongLong()));
}

// ---- prices ------------------------------------------------------------------

QString dateOr(const ProcedureCall& call, QStringView name, const char* otherwise)
{
    // Dates are compared as text, which works because yyyy-MM-dd sorts by time. The fallbacks
    // passed in, "0000-00-00" and "9999-99-99", are no real dates but sort before and after the
    // real ones, so a blank limit leaves that side of the range open.
    return call.text(name).trimmed().isEmpty() ? QString::fromLatin1(otherwise)
                                               : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

// Narrowing to a goods or partner and those under it ("00000" and empty: all).
QString under(const QString& column, const QString& id, const char* bind)
{
    // No condition also means no placeholder: the caller must then leave the bind name unbound.
    if (id.isEmpty() || id == u"00000")
        return {};
    // An id begins with the id of its parent, so comparing the leading part finds the item and
    // everything below it: "00001" matches "00001" and "0000100002", but not "00002". The id
    // itself travels as a bound value and only the bind name is put into the text.
    return QStringLiteral(" AND substr(%1, 1, length(:%2)) = :%2").arg(column, QLatin1StringView(bind));
}

// The live purchase ("@cMode" 'B') or sale ('S') rows of goods "@szscid"
// (and partner "@szdcid") dated "@szBeginDate" to "@szEndDate": number,
// date, partner, goods, price, bill type and code, latest first.
void latestPrices(ProcedureCall& call)
{
    // Anything but 'S', a blank included, counts as buying. The cost rule registered for
    // Suc_BB_zxprice repeats this test and has to change together with it, or sale prices would be
    // treated as cost and purchase prices not.
    const bool buying = call.text(u"@cMode").trimmed().compare(u"S", Qt::CaseInsensitive) != 0;
    const QString goods = call.text(u"@szscid").trimmed();
    const QString partner = call.text(u"@szdcid").trimmed();
    // Rows without goods are left out by d.scid <> ''. Among bills of one date PostSeq decides
    // which is later, and within a bill the row number does.
    BoundQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT h.Number, h.Date, COALESCE(p.wh_mc, ''), COALESCE(g.wh_mc, ''), d.price, h.billstyle, h.dcode "
            "FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN ction p ON p.dataid = d.dcid LEFT JOIN gtion g ON g.dataid = d.scid "
            "WHERE h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F' AND d.scid <> '' AND d.billstyle IN (%1) "
            "AND h.Date >= :b AND h.Date <= :e%2%3 ORDER BY h.Date DESC, h.PostSeq DESC, d.dj_jlid DESC")
            .arg(buying ? QStringLiteral("34, 161") : QStringLiteral("11, 12"), under(QStringLiteral("d.scid"), goods, "g"),
                 under(QStringLiteral("d.dcid"), partner, "p")));
    q.bind(QStringLiteral("b"), dateOr(call, u"@szBeginDate", "0000-00-00"))
        .bind(QStringLiteral("e"), dateOr(call, u"@szEndDate", "9999-99-99"));
    // Asks under() again, so that the value is bound exactly when the statement above received the
    // condition; "00000" and an empty id produce none.
    if (!under(QStringLiteral("d.scid"), goods, "g").isEmpty())
        q.bind(QStringLiteral("g"), goods);
    if (!under(QStringLiteral("d.dcid"), partner, "p").isEmpty())
        q.bind(QStringLiteral("p"), partner);
    q.exec();
    // In the order of the select list: wh_mc is the partner's name here and Pwh_mc the goods'.
    call.setResult(q.fetchPacket(
        {str("NUMBER", 60), str("DATE", 10), str("wh_mc", 66), str("Pwh_mc", 66), dec("PRICE", Q), num("billstyle"), num("dCODE")}));
    call.setReturnValue(0);
}

// Per supplier of goods "@szscid", over its live purchases dated
// "@szBeginDate" to "@szEndDate": the lowest (ZD), average (PJ) and latest
// (ZJ) price before discount (1), after discount (2) and after tax (3).
void purchasePriceAnalysis(ProcedureCall& call)
{
    const QString goods = requiredText(call, u"@szscid");
    // The loop below relies on this sort order: dcid first keeps a supplier's rows together, and
    // date, PostSeq and row number make the last row read the latest purchase. The plus before
    // h.Draft leaves its value unchanged but keeps an index on that column from being used for the
    // condition.
    BoundQuery q(
        call.connection(),
        QStringLiteral(
            "SELECT d.dcid, COALESCE(p.ACode, ''), COALESCE(p.wh_mc, ''), d.qty, d.price, d.total, d.agiprice, d.agitotal, d.HS_price, d.CJ_total "
            "FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN ction p ON p.dataid = d.dcid "
            "WHERE +h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F' AND d.dj_jlid IN (%1) AND d.billstyle = 34 "
            "AND h.Date >= :b AND h.Date <= :e ORDER BY d.dcid, h.Date, h.PostSeq, d.dj_jlid")
            .arg(postedRowIdsOfGoods(QStringLiteral(":g"), QStringLiteral(":g2"))));
    // The goods id is bound twice because postedRowIdsOfGoods is given two placeholder names.
    q.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("g2"), goods)
        .bind(QStringLiteral("b"), dateOr(call, u"@szBeginDate", "0000-00-00"))
        .bind(QStringLiteral("e"), dateOr(call, u"@szEndDate", "9999-99-99"))
        .exec();
    DataPacket out({str("dcid", 25), str("ACODE", 50), str("wh_mc", 66), dec("ZDJJ1", Q), dec("PJJJ1", Q), dec("ZJJJ1", Q), dec("ZDJJ2", Q),
                    dec("PJJJ2", Q), dec("ZJJJ2", Q), dec("ZDJJ3", Q), dec("PJJJ3", Q), dec("ZJJJ3", Q)});
    // Running figures of the supplier being read. The array index is the price kind: 0 before
    // discount, 1 after discount, 2 after tax.
    struct Supplier {
        QString dcid, code, name;
        Decimal qty{0, Q};
        Decimal amount[3] = {Decimal(0, M), Decimal(0, M), Decimal(0, M)};
        // Without meaning until any is true, since no price has been stored yet.
        Decimal lowest[3], latest[3];
        bool any = false;
    };
    // Writes one supplier's row. The check on any makes it harmless before the first supplier and
    // when the query found nothing.
    auto flush = [&](const Supplier& s) {
        if (!s.any)
            return;
        QVariantList row{s.dcid, s.code, s.name};
        for (int k = 0; k < 3; ++k) {
            // The average is weighted by quantity: 10 pieces at 5 and 30 at 6 give (50 + 180) / 40
            // = 5.75, not 5.5. A total quantity of zero answers 0 instead of dividing by it.
            const Decimal average = s.qty.isZero() ? Decimal(0, Q) : Decimal::mulDiv(s.amount[k], Decimal(1, 0), s.qty, Q);
            // Lowest, average, latest for each kind, matching the ZD, PJ, ZJ order of the packet's
            // fields.
            row.append(QVariant::fromValue(s.lowest[k]));
            row.append(QVariant::fromValue(average));
            row.append(QVariant::fromValue(s.latest[k]));
        }
        out.appendRow(row);
    };
    Supplier s;
    while (q.next()) {
        const QString dcid = q.value(0).toString();
        // A new supplier begins at the first row and whenever dcid changes. The finished one is
        // written out before its figures are reset.
        if (!s.any || dcid != s.dcid) {
            flush(s);
            s = Supplier{};
            s.dcid = dcid;
            s.code = q.value(1).toString();
            s.name = q.value(2).toString();
        }
        const Decimal prices[3] = {Decimal(q.value(4).toLongLong(), Q), Decimal(q.value(6).toLongLong(), Q),
                                   Decimal(q.value(8).toLongLong(), Q)};
        // Each total belongs to the price at the same index: total to price, agitotal to agiprice,
        // CJ_total to HS_price. Signs are dropped here and from the quantity below, so the average
        // does not depend on the sign a row is stored with.
        const Decimal amounts[3] = {Decimal(q.value(5).toLongLong(), M).abs(), Decimal(q.value(7).toLongLong(), M).abs(),
                                    Decimal(q.value(9).toLongLong(), M).abs()};
        for (int k = 0; k < 3; ++k) {
            // The first row sets the lowest price without comparing, so no starting value can pass
            // for a price.
            if (!s.any || prices[k] < s.lowest[k])
                s.lowest[k] = prices[k];
            // Overwritten by each row, so the supplier's last row in date order remains.
            s.latest[k] = prices[k];
            s.amount[k] += amounts[k];
        }
        s.qty += Decimal(q.value(3).toLongLong(), Q).abs();
        // Set only after the loop over the kinds; set earlier, the later kinds of a first row
        // would be compared with values never stored.
        s.any = true;
    }
    // The loop writes a supplier only when the next one appears, so the last one is written here.
    flush(s);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

// Adds the four read-only procedures to the catalogue. Each entry declares the parameters its body
// reads by name, so a renamed parameter has to be changed in both places.
void registerBillReads(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Load_dj;1"),
                      .params = {text("@dbname", 30), integer("@dcode"), text("@oper_id", 25)},
                      .body = loadBillRows,
                      .description = QStringLiteral("the rows of a stored bill with the names of their goods, partners and warehouses"),
                      .readOnly = true,
                      // zjPrice: the goods' last purchase price, what its stock costs.
                      .cost = {.columns = {QStringLiteral("cbprice"), QStringLiteral("cbtotal"), QStringLiteral("zjPrice")}}});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_SXdj;1"),
                      .params = {integer("@nMode"), integer("@nbillstyle"), integer("@ndcode"), integer("@nPeriod")},
                      .body = neighbourBill,
                      .description = QStringLiteral("the first, previous, next or last posted bill of a type"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_zxprice"),
                      .params = {text("@szscid", 50), text("@szdcid", 25), text("@szBeginDate", 10), text("@szEndDate", 10),
                                 text("@cMode", 1), text("@Oper_ID", 25)},
                      .body = latestPrices,
                      .description = QStringLiteral("the purchase or sale prices of goods in a date range, latest first"),
                      .readOnly = true,
                      // Purchase prices are what stock costs.
                      .cost = {.columns = {QStringLiteral("PRICE")}, .applies = [](const ProcedureCall& call) {
                                   // Only purchase prices count as cost; with 'S' the same PRICE
                                   // column holds sale prices and the rule does not apply.
                                   return call.text(u"@cMode").trimmed().compare(u"S", Qt::CaseInsensitive) != 0;
                               }}});
    // All nine price columns are listed as cost without a condition, because the body reads
    // nothing but purchases. The names are those of the packet built in purchasePriceAnalysis and
    // must follow it.
    c.procedures.add({.name = QStringLiteral("Suc_BB_jjhprice"),
                      .params = {text("@szscid", 50), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = purchasePriceAnalysis,
                      .description = QStringLiteral("per supplier the lowest, average and latest purchase prices of goods"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("ZDJJ1"), QStringLiteral("PJJJ1"), QStringLiteral("ZJJJ1"),
                                           QStringLiteral("ZDJJ2"), QStringLiteral("PJJJ2"), QStringLiteral("ZJJJ2"),
                                           QStringLiteral("ZDJJ3"), QStringLiteral("PJJJ3"), QStringLiteral("ZJJJ3")}}});
}

} // namespace ledra::db
