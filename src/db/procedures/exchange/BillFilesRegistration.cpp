// The procedures of the bill text files: the list of bills to export
// ("Suc_disp_exp") and a bill's rows with its account ("Suc_exp_djdata");
// the check of a file's codes and names against this account set
// ("Suc_JC_ImportData_001") and the import of a bill as a draft, head
// ("Suc_importsd_lead") and rows ("Suc_importcddraft"). A record of the
// file names base data by its code (ACode) and full name.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

#include <QtCore/QDate>

#include <stdexcept>

namespace ledra::db {
namespace {

using param::In;
using param::InOut;
using param::integer;
using param::text;

constexpr int kExportRight = 3460; // 业务单据导出
constexpr int kImportRight = 3461; // 业务单据导入
// The values of sd_lead.Draft. The state also decides where a bill's rows are: exportRows reads
// those of a posted bill from dly and those of a draft from cddraft, where importRow writes them.
constexpr int kDraft = 1;
constexpr int kPosted = 2;
// Decimal places of the whole-number units in which importRow stores its figures: at scale 8 a
// quantity of 1.5 is 150000000, at scale 4 a sum of 1.5 is 15000. A figure bound at the wrong
// scale would be off by a factor of 10000.
constexpr int kQuantityScale = 8;
constexpr int kMoneyScale = 4;

// The bill types a file carries.
const QString kExportedTypes = QStringLiteral("0,6,34,11,25,26,30,45,150,151,50,9,14");

// "Suc_disp_exp": the bills of the conditions, one row per bill.
void exportList(ProcedureCall& call)
{
    Connection& c = call.connection();
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "Nbillstyle:s30=COALESCE(b.Name; ''),Number:s60=h.Number,Nzcid:s60=COALESCE(e.wh_mc; ''),Ndcid:s66=COALESCE(u.wh_mc; ''),"
        "Nccid:s66=COALESCE(s.wh_mc; ''),NDeptID:s66=COALESCE(d.wh_mc; ''),Total:m=h.DJJE,ZY:s250=h.ZY,"
        "DraftName:s10=CASE WHEN h.Draft = 2 THEN '已过账' ELSE '草稿' END,dcode:i=h.dcode,billstyle:i=h.billstyle,"
        "Bdcid:s50=COALESCE(u.ACode; ''),Bccid:s50=COALESCE(s.ACode; ''),Bzcid:s25=COALESCE(e.aCode; ''),"
        "BDeptID:s50=COALESCE(d.ACode; ''),Date:s10=h.Date,draft:i=h.Draft,Nccid2:s66=COALESCE(s2.wh_mc; ''),Bccid2:s50=COALESCE(s2.ACode; '')"));
    // The base-data tables are left-joined so that a bill without, say, a second warehouse stays
    // in the list with blank names. @Draft "2" lists posted bills alone, and any other value,
    // blank included, lists drafts and posted bills. What is filled into the text here comes from
    // constants; the caller's values are bound.
    QString sql = QStringLiteral("SELECT %1 FROM sd_lead h LEFT JOIN Xb_billstyle b ON b.billstyle = h.billstyle "
                                 "LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN ction u ON u.dataid = h.dcid "
                                 "LEFT JOIN stion s ON s.dataid = h.ccid LEFT JOIN stion s2 ON s2.dataid = h.ccid2 "
                                 "LEFT JOIN department d ON d.dataid = h.proctid "
                                 "WHERE h.billstyle IN (%2) AND h.Date >= :b AND h.Date <= :e AND h.Draft IN (%3)")
                      .arg(cols.select, kExportedTypes,
                           call.text(u"@Draft").trimmed() == u"2" ? QString::number(kPosted)
                                                                  : QStringLiteral("%1, %2").arg(kDraft).arg(kPosted));
    // Both ends of the range are included. The dates are bound as ISO text, the form in which
    // billDate hands an imported bill's date to sd_lead, so that comparing and sorting them as
    // text follows the calendar.
    QHash<QString, QVariant> binds{{QStringLiteral("b"), requiredDate(call, u"@szBeginDate").toString(Qt::ISODate)},
                                   {QStringLiteral("e"), requiredDate(call, u"@szEndDate").toString(Qt::ISODate)}};
    // The type arrives as its name, not its number, and narrows the fixed list of types above: the
    // name of a type outside that list gives an empty result, not an error.
    if (const QString type = call.text(u"@billstyle").trimmed(); !type.isEmpty()) {
        sql += QStringLiteral(" AND b.Name = :t");
        binds.insert(QStringLiteral("t"), type);
    }
    for (const auto& [param, column] : {std::pair{u"@szSummary", "h.ZY"}, std::pair{u"@szComment", "h.zdy1"}})
        if (const QString part = call.text(param).trimmed(); !part.isEmpty()) {
            // The bind's name comes from the number of binds so far, which grows with each insert
            // and so keeps the names apart: with b and e present the summary gets k2 and the
            // comment k3, or k3 and k4 when a type was given too.
            const QString key = QStringLiteral("k%1").arg(binds.size());
            sql += QStringLiteral(" AND %1 LIKE :%2").arg(QLatin1StringView(column), key);
            binds.insert(key, u'%' + part + u'%');
        }
    // This must come before the ORDER BY is appended, since it extends the WHERE clause. The
    // warehouse filter looks at h.ccid alone, so a bill that has the warehouse just as its second
    // one (ccid2) is not found by it.
    addIdPrefixFilters(call, QStringLiteral("h"),
                       {{u"@szdcid", "dcid"}, {u"@szzcid", "zcid"}, {u"@szDdataid", "proctid"}, {u"@szccid", "ccid"}}, sql, binds);
    SqlQuery q(c, sql + QStringLiteral(" ORDER BY h.Date, h.Number, h.dcode"));
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    call.setResult(q.fetchPacket(cols.fields));
    call.setReturnValue(0);
}

// "Suc_exp_djdata" (@dcode, @Draft the bill's state, @billstyle; out
// @zdy1 and @zdy2 the full name and code of the bill's account): the
// bill's goods rows with the class of each goods.
void exportRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = call.integer(u"@dcode");
    const QString rows = call.integer(u"@Draft") == kPosted ? QStringLiteral("dly") : QStringLiteral("cddraft");
    // The bill's account is taken from a row that has an account but no goods (scid ''). If there
    // are several, the one with the lowest dj_jlid counts, and the inner join passes over a row
    // whose account has no record in ation_pz.
    SqlQuery a(c,
               QStringLiteral("SELECT a.wh_mc, a.aCode FROM %1 r JOIN ation_pz a ON a.dataid = r.acid WHERE r.dcode = :d AND r.scid = '' "
                              "AND r.acid <> '' ORDER BY r.dj_jlid")
                   .arg(rows));
    a.bind(QStringLiteral("d"), dcode).exec();
    const bool hasAccount = a.next();
    // Both outputs are set even when no account was found: they are input parameters as well, and
    // would otherwise hand the caller's own values back as the account.
    call.setValue(u"@zdy1", hasAccount ? a.text(0) : QString());
    call.setValue(u"@zdy2", hasAccount ? a.text(1) : QString());
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "parnetName:s66=COALESCE(p.wh_mc; ''),parnetCode:s50=COALESCE(p.ACode; ''),aCode:s50=g.ACode,wh_mc:s66=g.wh_mc,Qty:p=r.qty,"
        "price:p=r.price,total:m=r.total,agi:p=r.agi,agiPrice:p=r.agiprice,agitotal:m=r.agitotal,tax:p=r.tax,HS_Price:p=r.HS_price,"
        "HS_Total:m=r.HS_total,Notes:s250=r.Notes"));
    // The join on the head demands the given bill type too, so a @dcode paired with another type
    // yields no rows. Rows without goods, such as the account row read above, are left out here. A
    // goods with no parent record still appears, with a blank class.
    SqlQuery q(c,
               QStringLiteral(
                   "SELECT %1 FROM %2 r JOIN sd_lead h ON h.dcode = r.dcode AND h.billstyle = :b JOIN gtion g ON g.dataid = r.scid "
                   "LEFT JOIN gtion p ON p.dataid = g.Pid WHERE r.dcode = :d AND r.scid <> '' ORDER BY r.dj_jlid")
                   .arg(cols.select, rows));
    q.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("b"), call.integer(u"@billstyle")).exec();
    call.setResult(q.fetchPacket(cols.fields));
    call.setReturnValue(0);
}

// The table of a check mode: 1 accounts, 2 trading units, 3 employees, 4
// and 5 warehouses, 6 goods (a class too), 7 departments.
struct CheckedKind {
    // Table and column names are put into recordId's SQL as plain text, so they must stay
    // constants of this file and never come from a call.
    const char* table;
    const char* codeColumn;
    // True where a class does not count as a match: recordId then asks for child = 0. Goods have
    // it false, because a goods class must be found as well.
    bool leavesOnly;
};
// The mode is trimmed first, so " 2 " finds the trading units; an unknown mode gives nullptr,
// which the caller has to handle. The pointers refer to static objects and stay valid for the
// whole run.
const CheckedKind* checkedKind(const QString& mode)
{
    static const CheckedKind accounts{"ation_pz", "aCode", true};
    static const CheckedKind units{"ction", "ACode", true};
    static const CheckedKind employees{"etion", "aCode", true};
    static const CheckedKind warehouses{"stion", "ACode", true};
    static const CheckedKind goods{"gtion", "ACode", false};
    static const CheckedKind departments{"department", "ACode", true};
    static const QHash<QString, const CheckedKind*> byMode{{QStringLiteral("1"), &accounts},   {QStringLiteral("2"), &units},
                                                           {QStringLiteral("3"), &employees},  {QStringLiteral("4"), &warehouses},
                                                           {QStringLiteral("5"), &warehouses}, {QStringLiteral("6"), &goods},
                                                           {QStringLiteral("7"), &departments}};
    return byMode.value(mode.trimmed(), nullptr);
}

// The id of the record of the kind with the full name (and the code, when
// one is given); empty when there is none.
QString recordId(Connection& c, const CheckedKind& kind, const QString& name, const QString& code, bool leafOnly)
{
    // Name and code must both fit when a code is given; without one the name alone decides.
    // Records whose deled is not 0 are passed over. If several records fit, the ORDER BY dataid
    // makes the answer definite: the lowest id wins.
    QString sql = QStringLiteral("SELECT dataid FROM %1 WHERE wh_mc = :n AND deled = 0").arg(QLatin1StringView(kind.table));
    if (!code.isEmpty())
        sql += QStringLiteral(" AND %1 = :c").arg(QLatin1StringView(kind.codeColumn));
    if (leafOnly)
        sql += QStringLiteral(" AND child = 0");
    SqlQuery q(c, sql + QStringLiteral(" ORDER BY dataid"));
    q.bind(QStringLiteral("n"), name);
    // The same test as above: the statement has a :c to bind just when a code was given.
    if (!code.isEmpty())
        q.bind(QStringLiteral("c"), code);
    q.exec();
    return q.next() ? q.text(0) : QString();
}

// "Suc_JC_ImportData_001" (@cMode, @szFullName, @szUserCode): 1 when the
// account set has no such record, 0 when it has.
void checkRecord(ProcedureCall& call)
{
    const CheckedKind* kind = checkedKind(call.text(u"@cMode"));
    // An unknown mode is an error and not the answer 1, which would tell the client that a record
    // is missing although no table had been searched.
    if (!kind)
        throw DbError(QStringLiteral("Suc_JC_ImportData_001 没有检查方式“%1”。").arg(call.text(u"@cMode").left(4)));
    const QString id = recordId(call.connection(), *kind, call.text(u"@szFullName").trimmed(), call.text(u"@szUserCode").trimmed(),
                                kind->leavesOnly);
    call.setReturnValue(id.isEmpty() ? 1 : 0);
}

// A record a bill names: none when its name is empty, else it must exist.
QString namedRecord(ProcedureCall& call, const char* mode, QStringView nameParam, QStringView codeParam, bool leafOnly = true)
{
    const QString name = call.text(nameParam).trimmed();
    // The name decides whether a record is meant at all: a code without a name is ignored and
    // gives an empty id. Once there is a name, a record that cannot be found stops the import.
    if (name.isEmpty())
        return {};
    // The result of checkedKind is used without a null test, so mode must be one of the literals
    // "1" to "7" that it knows.
    const QString id = recordId(call.connection(), *checkedKind(QString::fromLatin1(mode)), name, call.text(codeParam).trimmed(), leafOnly);
    if (id.isEmpty())
        throw DbError(QStringLiteral("本账套没有“%1”（编号 %2）。").arg(name.left(66), call.text(codeParam).trimmed().left(50)));
    return id;
}

// Tries the formats in turn and returns the first valid date as ISO text: "2024/3/5" fails the
// first, fits the second and becomes "2024-03-05". Unlike requiredDate, it wants the whole text to
// be a date, so one with a time after it is refused.
QString billDate(const ProcedureCall& call)
{
    const QString text = call.text(u"@BillDate").trimmed();
    for (const char* format : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d"})
        if (const QDate d = QDate::fromString(text, QString::fromLatin1(format)); d.isValid())
            return d.toString(Qt::ISODate);
    throw DbError(QStringLiteral("单据日期“%1”不是日期。").arg(text.left(20)));
}

// "Suc_importsd_lead": a draft head of the bill type named @billstyle,
// its records found by code and name; answers the draft's bill code.
void importHead(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString typeName = call.text(u"@billstyle").trimmed();
    // The name must belong to one of the types a file carries, so a file cannot create a draft of
    // another bill type by naming it.
    SqlQuery t(c, QStringLiteral("SELECT billstyle FROM Xb_billstyle WHERE Name = :n AND billstyle IN (%1)").arg(kExportedTypes));
    t.bind(QStringLiteral("n"), typeName).exec();
    if (!t.next())
        throw DbError(QStringLiteral("单据类型“%1”不能导入。").arg(typeName.left(30)));
    const int billstyle = int(t.integer(0));
    // All records are looked up before the insert, so a name missing from this account set stops
    // the import before a head is written. In each pair the @zdy parameter holds the name and the
    // other one the code.
    const QString unit = namedRecord(call, "2", u"@zdy1", u"@szdcid");
    const QString employee = namedRecord(call, "3", u"@zdy2", u"@szzcid");
    const QString store = namedRecord(call, "4", u"@zdy3", u"@szccid");
    const QString store2 = namedRecord(call, "5", u"@zdy4", u"@szccid2");
    const QString department = namedRecord(call, "7", u"@zdy5", u"@szDdataid");
    namedRecord(call, "6", u"@zdy6", u"@szParID", false); // the goods class is checked, a head keeps none
    // The maker is the session's operator, and importRow later finds the draft by this very id in
    // ZDR.
    const QString maker = callerOperator(call, u"@Oper_ID");
    // DJJE is not among the columns: it starts from the table's default, and importRow adds the
    // total of each row to it.
    InsertQuery head(c,
                     QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, ccid2, proctid, Draft, ZDR) "
                                    "VALUES (:date, :number, :type, :zy, :unit, :employee, :store, :store2, :department, :draft, :maker)"),
                     QStringLiteral("dcode"));
    head.query()
        .bind(QStringLiteral("date"), billDate(call))
        .bind(QStringLiteral("number"), call.text(u"@szNumber").trimmed())
        .bind(QStringLiteral("type"), billstyle)
        .bind(QStringLiteral("zy"), call.text(u"@szSummary").trimmed())
        .bind(QStringLiteral("unit"), unit)
        .bind(QStringLiteral("employee"), employee)
        .bind(QStringLiteral("store"), store)
        .bind(QStringLiteral("store2"), store2)
        .bind(QStringLiteral("department"), department)
        .bind(QStringLiteral("draft"), kDraft)
        .bind(QStringLiteral("maker"), maker);
    const qint64 dcode = head.run();
    if (dcode <= 0)
        throw DbError(QStringLiteral("单据表头没有写入。"));
    // The client needs this code as @dcode for the rows that follow. It is at least 1 here, which
    // also meets the commit rule under which the procedure is registered.
    call.setReturnValue(int(dcode));
}

// Turns a decimal text into whole units of the given scale: "12.5" at scale 4 gives 125000. A
// blank text counts as 0, while text that is no number is refused.
qint64 unitsOf(const ProcedureCall& call, QStringView param, int scale)
{
    const QString text = call.text(param).trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<Decimal> d = Decimal::parse(text);
    if (!d)
        throw DbError(QStringLiteral("“%1”不是数。").arg(text.left(30)));
    // A number too large for the scale surfaces as std::overflow_error; it is turned into a
    // DbError here so that the message shows the offending text.
    try {
        return d->rescaled(scale).units();
    } catch (const std::overflow_error&) {
        throw DbError(QStringLiteral("“%1”超出了范围。").arg(text.left(30)));
    }
}

// "Suc_importcddraft": a goods row of a draft the caller imported just
// before (his own draft); 0 when added.
void importRow(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = call.integer(u"@dcode");
    // The code alone is not enough: the head must still be a draft and have been made by the
    // session's operator. Rows thus cannot be added to a posted bill or to another operator's
    // draft.
    SqlQuery
        h(c,
          QStringLiteral(
              "SELECT billstyle, Date, dcid, zcid, ccid, ccid2, proctid FROM sd_lead WHERE dcode = :d AND Draft = :draft AND ZDR = :z"));
    h.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("draft"), kDraft).bind(QStringLiteral("z"), call.caller().operatorId).exec();
    if (!h.next())
        throw DbError(QStringLiteral("明细行前没有导入的单据表头。"));
    // The leafOnly default applies, so the row must name a single goods; a goods class is refused
    // here although checkRecord accepts one in mode 6.
    const QString goods = namedRecord(call, "6", u"@szFullName", u"@szUserCode");
    if (goods.isEmpty())
        throw DbError(QStringLiteral("明细行没有商品。"));
    // Kept in a variable because it is used twice, in the row and in the head's sum, and the two
    // must agree.
    const qint64 total = unitsOf(call, u"@dTotal", kMoneyScale);
    SqlQuery r(c,
               QStringLiteral(
                   "INSERT INTO cddraft (dcode, billstyle, date, dcid, zcid, ccid, ccid2, proctid, scid, qty, price, total, agi, "
                   "agiprice, agitotal, tax, HS_price, HS_total, Notes) VALUES (:d, :b, :date, :unit, :e, :s, :s2, :p, :g, :qty, "
                   ":price, :total, :agi, :agiprice, :agitotal, :tax, :hsprice, :hstotal, :notes)"));
    // Type, date and records are copied from the head just read and not taken from the call, so
    // the row cannot differ from its bill.
    r.bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("b"), h.integer(0))
        .bind(QStringLiteral("date"), h.text(1))
        .bind(QStringLiteral("unit"), h.text(2))
        .bind(QStringLiteral("e"), h.text(3))
        .bind(QStringLiteral("s"), h.text(4))
        .bind(QStringLiteral("s2"), h.text(5))
        .bind(QStringLiteral("p"), h.text(6))
        .bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("qty"), unitsOf(call, u"@dQty", kQuantityScale))
        .bind(QStringLiteral("price"), unitsOf(call, u"@dPrice", kQuantityScale))
        .bind(QStringLiteral("total"), total)
        .bind(QStringLiteral("agi"), unitsOf(call, u"@zdy2", kQuantityScale))
        .bind(QStringLiteral("agiprice"), unitsOf(call, u"@zdy3", kQuantityScale))
        .bind(QStringLiteral("agitotal"), unitsOf(call, u"@zdy4", kMoneyScale))
        .bind(QStringLiteral("tax"), unitsOf(call, u"@zdy5", kQuantityScale))
        .bind(QStringLiteral("hsprice"), unitsOf(call, u"@zdy6", kQuantityScale))
        .bind(QStringLiteral("hstotal"), unitsOf(call, u"@zdy7", kMoneyScale))
        .bind(QStringLiteral("notes"), call.text(u"@szComment").trimmed())
        .exec();
    // The sum is added up inside the database, row by row: from 0, rows of 100 and 50 bring DJJE
    // to 1000000 and then 1500000 units. An added row without this update would leave the head's
    // sum short.
    SqlQuery(c, QStringLiteral("UPDATE sd_lead SET DJJE = DJJE + :t WHERE dcode = :d"))
        .bind(QStringLiteral("t"), total)
        .bind(QStringLiteral("d"), dcode)
        .exec();
    call.setReturnValue(0);
}

} // namespace

void registerBillFiles(Catalogues& c)
{
    // Built from the same kExportedTypes that exportList and importHead use, so the types offered,
    // listed and accepted stay alike when that list changes.
    c.statements.add(
        {.name = QStringLiteral("Exchange.ExportBillTypes"),
         .sql = QStringLiteral("SELECT Name, billstyle FROM Xb_billstyle WHERE billstyle IN (%1) ORDER BY billstyle").arg(kExportedTypes),
         .description = QStringLiteral("the bill types a bill file carries")});
    c.procedures.add(
        {.name = QStringLiteral("Suc_disp_exp"),
         .params = {text("@szBeginDate", 10), text("@szEndDate", 10), text("@billstyle", 30), text("@Draft", 2), text("@szdcid", 25),
                    text("@szzcid", 25), text("@szDdataid", 25), text("@szccid", 25), text("@szSummary", 250), text("@szComment", 250)},
         .body = exportList,
         .description = QStringLiteral("the bills a bill file may carry, by date, type, state and records"),
         .readOnly = true,
         .functionRight = kExportRight});
    // @zdy1 and @zdy2 are InOut because exportRows returns the account through them, beside the
    // result set of goods rows.
    c.procedures.add(
        {.name = QStringLiteral("Suc_exp_djdata"),
         .params = {integer("@dcode"), integer("@Draft"), integer("@billstyle"), text("@zdy1", 60, InOut), text("@zdy2", 25, InOut)},
         .body = exportRows,
         .description = QStringLiteral("a bill's goods rows with their classes and the bill's account, for the bill file"),
         .readOnly = true,
         .functionRight = kExportRight});
    c.procedures.add({.name = QStringLiteral("Suc_JC_ImportData_001"),
                      .params = {text("@cMode", 2), text("@szFullName", 66), text("@szUserCode", 50)},
                      .body = checkRecord,
                      .description = QStringLiteral("1 when the account set has no record of the kind with that name and code"),
                      .readOnly = true});
    // A return value of 1 or more marks success here, because the answer is the new bill code.
    // Returning 0, as the other procedures do when they succeed, would not meet the commit rule.
    c.procedures.add({.name = QStringLiteral("Suc_importsd_lead"),
                      .params = {text("@billstyle", 30), text("@szdcid", 50), text("@zdy1", 66), text("@szzcid", 50), text("@zdy2", 66),
                                 text("@szccid", 50), text("@zdy3", 66), text("@szNumber", 60), text("@BillDate", 20),
                                 text("@szSummary", 250), text("@szccid2", 50), text("@zdy4", 66), text("@zdy6", 66), text("@szParID", 50),
                                 text("@szDdataid", 50), text("@zdy5", 66), text("@Oper_ID", 25)},
                      .body = importHead,
                      .description = QStringLiteral("a draft head from a bill file's header record; answers its bill code"),
                      .functionRight = kImportRight,
                      .commitRule = CommitRule::returnAtLeast(1)});
    // The figures are declared as text and not as decimals, because unitsOf parses them itself and
    // can then quote a faulty one in its message.
    c.procedures.add(
        {.name = QStringLiteral("Suc_importcddraft"),
         .params = {integer("@dcode"), text("@szUserCode", 50), text("@szFullName", 66), text("@szacid", 50), text("@zdy1", 66),
                    text("@dQty", 30), text("@dPrice", 30), text("@dTotal", 30), text("@zdy2", 30), text("@zdy3", 30), text("@zdy4", 30),
                    text("@zdy5", 30), text("@zdy6", 30), text("@zdy7", 30), text("@szComment", 250)},
         .body = importRow,
         .description = QStringLiteral("a goods row of the caller's draft just imported from a bill file"),
         .functionRight = kImportRight});
}

} // namespace ledra::db
