// The account books' readers: the opening of a book ("PZ_HQ_Qctotal"),
// the account lists and lines of the detail ledger and the journals
// ("Pz_HQ_KMDiary"), the general ledger ("Pz_HQ_KMZZ"), the trial balance
// ("Pz_HQ_Balctable"), the account balance table ("Pz_AtypeBalc"), the account summary ("Pz_KmHzb") with its operator
// list ("X_CxCzy"), and the operator's saved book schemes ("PZ_Set_KjZb",
// "PZ_zdyxm_lb"). Openings, closings and whole periods come from the
// maintained balances (ledger::Balances); only the lines a book lists and
// the edges of a date range are read from the lines.
#include "db/procedures/books/BookReaders.h"

#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/LedgerSettings.h"
#include "db/ledger/Voucher.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <initializer_list>

namespace ledra::db {
namespace {

using namespace ledger;
using param::decimal;
using param::InOut;
using param::integer;
using param::text;

// Operator function numbers. registerBooks hands them to the catalogue either alone, as a
// procedure's functionRight, or in a list to anyBookRight when several windows share one reader.
constexpr int kGeneralLedgerRight = 3312;  // 总分类账
constexpr int kDetailLedgerRight = 3313;   // 明细分类账
constexpr int kCashJournalRight = 3315;    // 现金明细账
constexpr int kBankJournalRight = 3316;    // 银行明细账
constexpr int kCashierCheckRight = 3401;   // 会计对账 (the cashier's journal against the ledger)
constexpr int kJournalRight = 3317;        // 日记账
constexpr int kAccountBalanceRight = 3319; // 科目余额表
constexpr int kSummaryRight = 3320;        // 科目汇总表
constexpr int kTrialBalanceRight = 3321;   // 试算平衡表
constexpr int kDepartmentPLRight = 3322;   // 部门损益表
constexpr int kBookPrintRight = 3323;      // 账表打印
constexpr int kPrintReportsRight = 3390;   // 打印账务报表
// This is an option number for optionOn, not an operator function like the numbers above, so it
// must not be passed to anyBookRight. bookLayers reads it.
constexpr int kPostedOnlyOption = 61;      // the books count posted vouchers only

// The two fixed-point scales. Debit, credit and foreign amounts are counted in units of scale M,
// quantities in units of scale Q. The sums below run on plain qint64 units and become Decimals
// when a row or an output is filled.
constexpr int M = Decimal::kMoneyScale;
constexpr int Q = Decimal::kQuantityScale;

// Wraps the units as they are, with no rescaling. The argument must therefore already be a count
// at scale M; a quantity passed here would come out with the wrong number of decimals.
QVariant money(qint64 units)
{
    return QVariant::fromValue(Decimal(units, M));
}
QVariant quantity(qint64 units)
{
    return QVariant::fromValue(Decimal(units, Q));
}
// Pads to two digits: 3 gives "03" and 12 gives "12". The column names built from it (JF_PR03,
// Condition01) depend on the leading zero.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace books {

// Returns the first function of the list that the operator holds, so the order of the list decides
// which one is named. With {3313, 3317, 3315} and an operator holding just 3315, the result is
// 3315. A manager gets the first entry at once, without a look at the held functions. Nothing is
// refused here: the result merely says which right the call needs.
CallRight anyBookRight(const ProcedureCall& call, const QList<int>& functions)
{
    const CallerInfo& caller = call.caller();
    for (int f : functions)
        if (caller.isManager || holdsFunction(call.connection(), caller.operatorId, f))
            return CallRight{.functionRight = f};
    // Reached when no function is held. first() needs a list with at least one entry, so callers
    // must not pass an empty one.
    return CallRight{.functionRight = functions.first()};
}

// Unposted vouchers count when the caller asks for them and option 61 is off. The option can
// narrow a request but not widen it: withUnposted false gives Posted whatever the option says, and
// the option is then not even read.
Layers bookLayers(Connection& c, bool withUnposted)
{
    return withUnposted && !optionOn(c, kPostedOnlyOption) ? Layers::WithUnposted : Layers::Posted;
}

} // namespace books

namespace {

using books::accountLines;
using books::accountList;
using books::anyBookRight;
using books::bookLayers;

// The State values as a ready SQL list to stand after "State IN". It is made of fixed literals and
// therefore joined into the statement text, while values from the caller go in as bound
// parameters.
QString layerList(Layers layers)
{
    return layers == Layers::Posted ? QStringLiteral("('P')") : QStringLiteral("('P', 'U')");
}

// The test for "no restriction". Besides account bounds it is used for the auxiliary items in
// accountLines and the department in departmentProfitLoss, so "00000" means the whole there too.
bool isAllAccounts(const QString& id)
{
    return id.isEmpty() || id == u"00000";
}

// ---- account lists -----------------------------------------------------------

} // namespace

namespace books {

// Works in two passes: the query's rows are filtered by keep and collected first, then accountPath
// fills in the full names. The query's columns 9 to 11 land one place further right in the row,
// because the full name takes index 9; column 12 (child) serves the leaf test and is not passed
// on.
DataPacket accountList(Connection& c, const QString& from, const QString& to, const KeepAccount& keep)
{
    QString sql = QStringLiteral(
        "SELECT a.aCode, a.wh_mc, a.dataid, a.direction, a.JC_QTY, a.JC_WB, a.JC_WBid, a.Checkmcid, COALESCE(w.Name, ''), a.mc_py, "
        "a.QtyUnit, a.lel, a.child FROM ation_pz a LEFT JOIN Pz_Wb w ON w.Wbid = a.JC_WBid WHERE a.deled = 0");
    const bool lower = !isAllAccounts(from);
    const bool upper = !isAllAccounts(to) && accountExists(c, to);
    // Ids are compared as text, so the sub-accounts of the first account follow without a test of
    // their own: a longer id sorts after its own prefix. The lower bound need not be an existing
    // account.
    if (lower)
        sql += QStringLiteral(" AND a.dataid >= :s");
    // A plain "<=" would drop the sub-accounts of the last account. With the bound "00001", the id
    // "0000100002" is greater as text, but its first five characters equal the bound, so the
    // second half of the condition keeps it.
    if (upper)
        sql += QStringLiteral(" AND (a.dataid <= :e OR substr(a.dataid, 1, :n) = :e2)");
    SqlQuery q(c, sql + QStringLiteral(" ORDER BY a.dataid"));
    // The parameters are bound under the same two flags that added their clauses. A clause and its
    // bind have to be added or removed together.
    if (lower)
        q.bind(QStringLiteral("s"), from);
    if (upper)
        q.bind(QStringLiteral("e"), to).bind(QStringLiteral("n"), int(to.size())).bind(QStringLiteral("e2"), to);
    q.exec();
    DataPacket out({textField("aCODE", 25), textField("wh_mc", 60), textField("dataid"), textField("DIRECTION", 1), intField("JC_QTY"),
                    intField("JC_WB"), intField("JC_wbid"), textField("CheckMcID", 25), textField("WaibiName", 30),
                    textField("Awh_mc", 255), textField("mc_py", 255), textField("QtyUnit", 26), intField("lel")});
    QList<QVariantList> rows;
    while (q.next()) {
        const QString id = q.value(2).toString();
        // A child value of 0 marks a leaf. keep is asked before the row is built, so a rejected
        // account costs no name lookup later.
        if (!keep(q.value(11).toInt(), q.value(12).toInt() == 0, id))
            continue;
        QVariantList row;
        for (int i = 0; i < 9; ++i)
            row.append(q.value(i));
        row.append(QVariant()); // the full name, below: no second query while this one is open
        row.append(q.value(9));
        row.append(q.value(10));
        row.append(q.value(11));
        rows.append(row);
    }
    // Second pass, after the account query has been read to its end. Index 2 is the dataid and
    // index 9 the place left free for Awh_mc; moving a column above means changing both numbers.
    QHash<QString, QString> names;
    for (QVariantList& row : rows) {
        row[9] = accountPath(c, row.at(2).toString(), names);
        out.appendRow(row);
    }
    return out;
}

} // namespace books

namespace {

// ---- the opening of a book ---------------------------------------------------

// What "@prm_select" names: the layers and whether the auxiliary ids
// apply. Posted only: ation_pz_A, ation_pz_DA, ation_pz__DA,
// ation_pz_ADLZ, ation_pz_DADLZ, ATYPECW_DA; with unposted: ation_pz,
// ation_pz_D, ation_pz__D, ation_pzDLZ, ation_pz_DDLZ, ation_pz__DDLZ,
// ATYPECW_D. Anything else is no source.
struct BalanceSource {
    // Stays false for a name found in neither list. The other two flags mean nothing then, and
    // bookOpening answers -1.
    bool valid = false;
    bool postedOnly = false;
    bool aux = false;
};

// The name sent by the caller is compared with fixed lists and turned into flags; it does not
// reach any SQL text. Case and surrounding blanks do not matter. A new source name has to be
// entered in one of the two lists, and its suffix must follow the rule below for the auxiliary
// flag to come out right.
BalanceSource balanceSource(const QString& name)
{
    static const QStringList posted = {QStringLiteral("ation_pz_A"),    QStringLiteral("ation_pz_DA"),    QStringLiteral("ation_pz__DA"),
                                       QStringLiteral("ation_pz_ADLZ"), QStringLiteral("ation_pz_DADLZ"), QStringLiteral("ATYPECW_DA")};
    static const QStringList unposted = {QStringLiteral("ation_pz"),    QStringLiteral("ation_pz_D"),    QStringLiteral("ation_pz__D"),
                                         QStringLiteral("ation_pzDLZ"), QStringLiteral("ation_pz_DDLZ"), QStringLiteral("ation_pz__DDLZ"),
                                         QStringLiteral("ATYPECW_D")};
    const QString n = name.trimmed();
    BalanceSource s;
    for (const QString& p : posted)
        if (p.compare(n, Qt::CaseInsensitive) == 0)
            s = {true, true, false};
    for (const QString& p : unposted)
        if (p.compare(n, Qt::CaseInsensitive) == 0)
            s = {true, false, false};
    if (s.valid) {
        // A "D" after the stem (before a trailing "DLZ") applies the items.
        QString rest = n.mid(n.startsWith(u"ATYPECW", Qt::CaseInsensitive) ? 7 : 8);
        // The "DLZ" ending has a D of its own and must go before the test for D. "ation_pz_ADLZ"
        // leaves "_ADLZ", then "_A", so no items apply; "ation_pz_DADLZ" leaves "_DADLZ", then
        // "_DA", so they do. "ation_pzDLZ" leaves an empty rest and applies none.
        if (rest.endsWith(u"DLZ", Qt::CaseInsensitive))
            rest.chop(3);
        s.aux = rest.contains(u'D', Qt::CaseInsensitive);
    }
    return s;
}

// "PZ_HQ_Qctotal": the balance at the end of "@prm_enddate" signed on the
// account's side (amount, quantity, foreign amount) and the year's debit
// and credit to that day (the openings' year-to-date columns included).
// The amount outputs are crossed: "@prm_ljDF_T" is the debit,
// "@prm_ljJF_T" the credit; the quantities are not. -1: no such source.
void bookOpening(ProcedureCall& call)
{
    // Combines two reads of the maintained balances: the account's opening and its movement of the
    // year up to the date. Both get the same filter f, otherwise the opening and the movement
    // would cover different sets of entries.
    Connection& c = call.connection();
    const BalanceSource src = balanceSource(call.text(u"@prm_select"));
    if (!src.valid) {
        call.setReturnValue(-1);
        return;
    }
    const QString acid = requiredText(call, u"@prm_acid").trimmed();
    const QDate date = requiredDate(call, u"@prm_enddate");
    // The braces below fill the filter by position, so the order of the four parameters matters.
    // For a source without the D the filter stays empty, and auxiliary ids sent by the caller have
    // no effect.
    AuxFilter f;
    if (src.aux)
        f = {call.text(u"@prm_ddataid").trimmed(), call.text(u"@prm_dcid").trimmed(), call.text(u"@prm_zcid").trimmed(),
             call.text(u"@prm_mcid").trimmed()};
    // A posted-only source passes false and gets Posted. A source with unposted vouchers still
    // falls back to Posted when option 61 is on.
    const Layers layers = bookLayers(c, !src.postedOnly);
    Balances balances(c, Calendar::load(c).year());
    const Opening o = balances.open(acid, f);
    const Measures m = balances.movToDate(acid, dateText(date), layers, f);
    // Net figures are debit minus credit; side turns them for a credit account. An opening of -300
    // and a movement of -200 on a credit account give -1 * (-500) = 500. The opening quantity
    // qty00 goes in without this sign, while the quantity movement takes it.
    const qint64 side = debitAccount(c, acid) ? 1 : -1;
    // Sets an output where the called procedure declares it and passes over the rest. The body
    // also serves N_HQ_FWLtotal, which declares no foreign amount outputs. The year's debit and
    // credit both include jfdfT, so it does not change the difference between them.
    auto set = [&](QStringView name, const QVariant& v) {
        for (const ProcParam& p : call.params())
            if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                call.setValue(name, v);
                return;
            }
    };
    set(u"@prm_qicyue", money(side * (o.net() + m.net())));
    set(u"@prm_qicqty", quantity(o.qty00 + side * (m.drQty - m.crQty)));
    set(u"@prm_wqicyue", money(side * (o.wJfPr00 - o.wDfPr00 + m.drFx - m.crFx)));
    set(u"@prm_ljDF_T", money(o.jfT00 + o.jfdfT + m.drAmt));
    set(u"@prm_ljJF_T", money(o.dfT00 + o.jfdfT + m.crAmt));
    set(u"@prm_ljJF_Tqty", quantity(m.drQty));
    set(u"@prm_ljDF_Tqty", quantity(m.crQty));
    set(u"@prm_wljDF_T", money(o.wJfT00 + o.wJfdfT + m.drFx));
    set(u"@prm_wljJF_T", money(o.wDfT00 + o.wJfdfT + m.crFx));
    call.setReturnValue(0);
}

// ---- the lines of an account -------------------------------------------------

} // namespace

namespace books {

// Builds one statement from fixed parts, the account condition and up to four item conditions,
// then binds the values in the same order of decisions. The detail ledger, the journals and the
// book print all take their lines from here, so a change of columns or order reaches every one of
// these books.
DataPacket accountLines(Connection& c, const QString& acid, const QDate& from, const QDate& to, Layers layers, const AuxFilter& items)
{
    // Each item given narrows the lines to those under it (a prefix).
    const std::pair<const char*, QString> itemColumns[] = {{"proctid", items.proctid.trimmed()},
                                                           {"dcid", items.dcid.trimmed()},
                                                           {"zcid", items.zcid.trimmed()},
                                                           {"McID", items.mcid.trimmed()}};
    // The helper returns a piece of SQL and the values that belong to it. Both halves are needed:
    // account.sql goes into the WHERE text and account.bind(q) must follow once the query exists.
    const AccountLineSeek account = accountLineSeek(c, QStringLiteral("l.acid"), acid);
    // The column names come from the fixed array above; the ids are bound. For zcid the clause
    // reads "AND substr(l.zcid, 1, :n_zcid) = :v_zcid", so the id "00002" takes its own lines and
    // those of any longer id beginning with it. An empty item or "00000" adds no clause.
    QString itemSql;
    for (const auto& [column, id] : itemColumns)
        if (!isAllAccounts(id))
            itemSql += QStringLiteral(" AND substr(l.%1, 1, :n_%1) = :v_%1").arg(QLatin1StringView(column));
    // The name tables are joined with LEFT JOIN and COALESCE, so a line without a department,
    // partner, project or settlement is still listed, with empty names. The voucher head is an
    // inner join. BETWEEN includes both end dates. dcode and LineNo close the sort so that lines
    // of equal date, type and number keep a fixed order.
    SqlQuery q(c,
               QStringLiteral("SELECT l.Period, l.Date, h.TS_type, h.pz_no, COALESCE(t.cwpz_jm, ''), l.Notes, l.JF_TTotal, l.JF_TQTY, "
                              "l.wJF_TTotal, l.DF_TTotal, l.DF_TQTY, l.wDF_TTotal, h.accte, l.dcode, l.LineNo, l.acid, "
                              "COALESCE(a.JC_KH, 0), COALESCE(d.wh_mc, ''), COALESCE(e.wh_mc, ''), COALESCE(p.wh_mc, ''), "
                              "COALESCE(j.wh_mc, ''), COALESCE(st.wh_mc, ''), l.J_djNo, l.JDate, l.proctid, l.dcid, l.zcid, l.McID")
                   + customItemColumns()
                   + QStringLiteral(" FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
                                    "LEFT JOIN ation_pz a ON a.dataid = l.acid LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid "
                                    "LEFT JOIN department d ON d.dataid = l.proctid LEFT JOIN etion e ON e.dataid = l.zcid "
                                    "LEFT JOIN ction p ON p.dataid = l.dcid LEFT JOIN Mtion j ON j.dataid = l.McID "
                                    "LEFT JOIN jtion st ON st.dataid = l.jcid "
                                    "WHERE l.Date BETWEEN :d1 AND :d2 AND l.State IN ")
                   + layerList(layers) + account.sql + itemSql + QStringLiteral(" ORDER BY l.Date, h.TS_type, h.pz_no, l.dcode, l.LineNo"));
    q.bind(QStringLiteral("d1"), dateText(from)).bind(QStringLiteral("d2"), dateText(to));
    account.bind(q);
    // The same test as in the loop that built itemSql. If the two differed, a placeholder would
    // stay without a value or a value would have no placeholder.
    for (const auto& [column, id] : itemColumns)
        if (!isAllAccounts(id))
            q.bind(QStringLiteral("n_%1").arg(QLatin1StringView(column)), int(id.size()))
                .bind(QStringLiteral("v_%1").arg(QLatin1StringView(column)), id);
    q.exec();
    // These fields stand in the order of the SELECT list, 28 fixed ones. The names differ from the
    // column names in places, so the position ties them together: a column added to the statement
    // needs its field at the same place here.
    QList<FieldInfo> fields{intField("PERIOD"),
                            textField("DATE", 10),
                            intField("TS_type"),
                            intField("pz_no"),
                            textField("cwpz_jm", 10),
                            textField("Notes", 250),
                            decField("JF_Ttotal", M),
                            decField("JF_Tqty", Q),
                            decField("wJF_Ttotal", M),
                            decField("DF_Ttotal", M),
                            decField("DF_Tqty", Q),
                            decField("wDF_Ttotal", M),
                            textField("Accte", 25),
                            intField("dCODE"),
                            intField("LineNo"),
                            textField("acid"),
                            intField("JC_KH"),
                            textField("deptname", 66),
                            textField("empname", 60),
                            textField("partnername", 66),
                            textField("projectname", 66),
                            textField("settlename", 66),
                            textField("j_djno", 30),
                            textField("JDate", 10),
                            textField("proctid"),
                            textField("dcid"),
                            textField("zcid"),
                            textField("McID")};
    // The custom items come last, matching customItemColumns(), which is appended directly after
    // the 28 fixed columns of the statement.
    fields += customItemFields();
    return q.fetchPacket(fields);
}

} // namespace books

namespace {

// Goes back from a packet's value to whole units at the given scale, the reverse of money() and
// quantity(), so that comparing, sharing and sign tests run on integers.
qint64 unitsOf(const QVariant& v, int scale)
{
    return v.value<Decimal>().unitsAt(scale);
}

// 'D': the detail ledger's lines: Notes the voucher's short type name,
// "_" and its number; ZY the summary of the option string in "@Eacid".
DataPacket detailLines(const DataPacket& lines, const QString& flags)
{
    // Reshapes lines already in memory and runs no line query of its own. The result's Notes is
    // not the line's own text: a type short name "X" and the number 12 give "X_12". The line's
    // summary text goes to ZY through lineSummary.
    DataPacket out({intField("PERIOD"), textField("DATE", 10), textField("Notes", 30), textField("ZY", 250), decField("JF_Ttotal", M),
                    decField("JF_Tqty", Q), decField("wJF_Ttotal", M), decField("DF_Ttotal", M), decField("DF_Tqty", Q),
                    decField("wDF_Ttotal", M), textField("Accte", 25), intField("dCODE"), intField("TS_type"), intField("pz_no"),
                    textField("acid")});
    for (int r = 0; r < lines.rowCount(); ++r) {
        // Looks a value up by field name instead of position. The names must be those accountLines
        // gave its fields, such as "dCODE" or "JF_Ttotal". The same small helper recurs in
        // journalLines and bookPrintLines.
        auto v = [&](const char* name) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(name))); };
        out.appendRow({v("PERIOD"), v("DATE"), v("cwpz_jm").toString().trimmed() + QStringLiteral("_") + v("pz_no").toString(),
                       lineSummary(lines, r, flags), v("JF_Ttotal"), v("JF_Tqty"), v("wJF_Ttotal"), v("DF_Ttotal"), v("DF_Tqty"),
                       v("wDF_Ttotal"), v("Accte"), v("dCODE"), v("TS_type"), v("pz_no"), v("acid")});
    }
    return out;
}

// One line of a voucher as the counterpart of a journal line.
struct OtherLine {
    // acid is the account's id, used for prefix tests and the otheracid column; code is the number
    // shown to the user. They are different values and must not be swapped.
    QString acid, code;
    qint64 dr = 0, cr = 0;
};

QList<OtherLine> voucherLines(Connection& c, qint64 dcode)
{
    // Reads the whole voucher, the journal's own line included; journalLines sorts out which lines
    // are counterparts. The amounts arrive as whole units at money scale, so toLongLong takes them
    // without conversion. An account missing from the chart leaves an empty code, not a missing
    // line.
    SqlQuery q(c,
               QStringLiteral("SELECT l.acid, COALESCE(a.aCode, ''), l.JF_TTotal, l.DF_TTotal FROM Pz_sd l LEFT JOIN ation_pz a "
                              "ON a.dataid = l.acid WHERE l.dcode = :d ORDER BY l.LineNo"));
    q.bind(QStringLiteral("d"), dcode).exec();
    QList<OtherLine> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong()});
    return out;
}

// 'E': the journal's lines with their counterpart accounts. "@lOther" 0
// spreads a line over the voucher's lines of the other side in proportion
// to their amounts (the last takes what rounding leaves), 1 gives one row
// against the largest of them; "@lVisable" 1 names the counterpart by code
// and full name, otherwise by code.
DataPacket journalLines(Connection& c, const DataPacket& lines, const QString& acid, const QString& flags, bool spread, bool fullName)
{
    // Takes lines that were fetched completely beforehand, which leaves the connection free for
    // the voucher reads inside the loop. A journal line may become several rows here, but their
    // amounts add up to the line's amount.
    DataPacket out({intField("dcode"), intField("PERIOD"), textField("DATE", 10), intField("pz_no"), textField("Notes", 30),
                    textField("ZY", 250), textField("wh_mc", 255), textField("otheracid"), decField("JF_Ttotal", M),
                    decField("wJF_Ttotal", M), decField("DF_Ttotal", M), decField("wDF_Ttotal", M), textField("accte", 25)});
    // Keeps each voucher's lines by dcode, so a voucher with several lines in the journal is read
    // once.
    QHash<qint64, QList<OtherLine>> vouchers;
    QHash<QString, QString> names;
    for (int r = 0; r < lines.rowCount(); ++r) {
        auto v = [&](const char* name) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(name))); };
        const qint64 dcode = v("dCODE").toLongLong();
        if (!vouchers.contains(dcode))
            vouchers.insert(dcode, voucherLines(c, dcode));
        const qint64 dr = unitsOf(v("JF_Ttotal"), M), cr = unitsOf(v("DF_Ttotal"), M);
        const qint64 wdr = unitsOf(v("wJF_Ttotal"), M), wcr = unitsOf(v("wDF_Ttotal"), M);
        // The side follows from a debit amount other than 0; negative debits therefore count as
        // debit too. A line with a debit of 0 is treated as credit, and from here on the choice
        // decides which amounts of the other lines are looked at.
        const bool debit = dr != 0;
        // The other side's lines, those of other accounts first.
        QList<OtherLine> other;
        // A debit line looks for lines with a credit, a credit line for lines with a debit.
        // startsWith leaves out the journal's account together with its sub-accounts: in the book
        // of "0000100002" a line on "000010000200001" does not count as a counterpart here.
        for (const OtherLine& o : vouchers.value(dcode))
            if ((debit ? o.cr : o.dr) != 0 && !o.acid.startsWith(acid))
                other.append(o);
        // Second try for a voucher that moves money inside the book's own account, for example
        // between two of its sub-accounts. Without it such a line would show no counterpart at
        // all.
        if (other.isEmpty())
            for (const OtherLine& o : vouchers.value(dcode))
                if ((debit ? o.cr : o.dr) != 0)
                    other.append(o);
        auto counterpart = [&](const OtherLine& o) {
            return fullName ? o.code + QStringLiteral(" ") + accountPath(c, o.acid, names) : o.code;
        };
        const QString notes = v("cwpz_jm").toString().trimmed() + QStringLiteral("_") + v("pz_no").toString();
        const QString zy = lineSummary(lines, r, flags);
        // Puts the amount on the side of the journal's own line, not that of the counterpart, and
        // 0 on the other side. The foreign amount goes the same way.
        auto addRow = [&](const QString& name, const QString& otherAcid, qint64 a, qint64 w) {
            out.appendRow({dcode, v("PERIOD"), v("DATE"), v("pz_no"), notes, zy, name, otherAcid, money(debit ? a : 0),
                           money(debit ? w : 0), money(debit ? 0 : a), money(debit ? 0 : w), v("Accte")});
        };
        const qint64 amount = debit ? dr : cr, fx = debit ? wdr : wcr;
        // A voucher with nothing on the other side still gives a row, with empty counterpart
        // columns. Skipping it would make the journal's total differ from the account's movement.
        if (other.isEmpty()) {
            addRow(QString(), QString(), amount, fx);
            continue;
        }
        // One row carries the full amount of the journal line, even if the largest counterpart is
        // smaller. Size is measured without sign, so a counterpart of -900 beats one of 500. Of
        // equal ones, max_element gives the first, the one with the lower line number.
        if (!spread || other.size() == 1) {
            const auto largest = std::max_element(other.begin(), other.end(), [&](const OtherLine& a, const OtherLine& b) {
                return std::abs(debit ? a.cr : a.dr) < std::abs(debit ? b.cr : b.dr);
            });
            addRow(counterpart(*largest), largest->acid, amount, fx);
            continue;
        }
        // A signed sum: negative counterpart amounts reduce it, and it can be 0 when they cancel
        // out. The loop below has to allow for that before dividing.
        qint64 total = 0;
        for (const OtherLine& o : other)
            total += debit ? o.cr : o.dr;
        qint64 givenA = 0, givenW = 0;
        for (int i = 0; i < other.size(); ++i) {
            const qint64 share = debit ? other[i].cr : other[i].dr;
            // Starts as what is still left and is replaced by the proportional share for every row
            // but the last. An amount of 100 units over three equal shares gives 33, 33 and then
            // 100 - 66 = 34. With a total of 0 no share is computed: the first row takes the whole
            // amount and the others get 0.
            qint64 a = amount - givenA, w = fx - givenW;
            if (i + 1 < other.size() && total != 0) {
                a = Decimal::mulDiv(Decimal(amount, M), Decimal(share, M), Decimal(total, M), M).units();
                // The foreign amount is divided by the same money shares, not by the counterparts'
                // own foreign amounts. It has its own running sum, so its rounding remainder lands
                // in the last row too.
                w = Decimal::mulDiv(Decimal(fx, M), Decimal(share, M), Decimal(total, M), M).units();
            }
            givenA += a;
            givenW += w;
            addRow(counterpart(other[i]), other[i].acid, a, w);
        }
    }
    return out;
}

// "Pz_HQ_KMDiary": "@cMode" 'A' the accounts from "@Sacid" to "@Eacid"
// (an "@Eacid" that is no account, such as the summary option string the
// detail ledger keeps there: to the end), 'B' the bank and 'C' the cash
// accounts, below the classes; 'D' the detail ledger's and 'E' the
// journal's lines of "@Sacid" dated "@StartDate".."@EndDate", "@laccte" 1
// with unposted vouchers, the summary built from the option string in
// "@Eacid", "@DepartmentId" a department prefix.
void accountDiary(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@OP_id");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString from = call.text(u"@Sacid").trimmed();
    const QString to = call.text(u"@Eacid").trimmed();
    if (mode == u"A") {
        call.setResult(accountList(c, from, to, [](int level, bool, const QString&) { return level >= 2; }));
        call.setReturnValue(0);
        return;
    }
    if (mode == u"B" || mode == u"C") {
        const CashClasses classes(c);
        // The class selector for classes.has: 2 picks the bank accounts, 1 the cash accounts. No
        // id bounds are passed in these modes, so the whole chart is walked and keep alone
        // decides.
        const int sx = mode == u"B" ? 2 : 1;
        call.setResult(
            accountList(c, QString(), QString(), [&](int level, bool, const QString& id) { return level >= 2 && classes.has(id, sx); }));
        call.setReturnValue(0);
        return;
    }
    // An unknown mode is an error of the calling code and raises an exception, unlike wrong data,
    // which other procedures here answer with a negative return value. The check comes before the
    // account and the dates are required.
    if (mode != u"D" && mode != u"E")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 %2。").arg(call.definition().name, mode));
    const QString acid = requiredText(call, u"@Sacid").trimmed();
    const QDate start = requiredDate(call, u"@StartDate");
    const QDate end = requiredDate(call, u"@EndDate");
    const Layers layers = bookLayers(c, call.integer(u"@laccte") == 1);
    // Both modes read the same lines and differ in the reshaping alone. The department is the
    // single item used as a filter. In the call below "to" is the option string for the summary
    // text, not an account id.
    const DataPacket lines = accountLines(c, acid, start, end, layers, AuxFilter{.proctid = call.text(u"@DepartmentId").trimmed()});
    if (mode == u"D")
        call.setResult(detailLines(lines, to));
    else
        call.setResult(journalLines(c, lines, acid, to, call.integer(u"@lOther") == 0, call.integer(u"@lVisable") == 1));
    call.setReturnValue(0);
}

// ---- the general ledger ------------------------------------------------------

// "Pz_HQ_KMZZ": 'B' the accounts from "@lSAtype" to "@lEAtype" of the
// levels "@lSClass".."@lEClass" (0: any; "@lLast" 1 the leaves only), -1
// when none; 'C' one row of "@szacid": its openings and per month the
// posted debit and credit movement (JF_PRmm/DF_PRmm), quantities
// (JF_TQTYmm/DF_TQTYmm) and foreign amounts (WJF_PRmm/WDF_PRmm).
void generalLedger(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@OP_id");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"B") {
        // A level bound of 0 or less counts as not given. With 2 and 3 and "@lLast" 1, a level-3
        // account is listed if it has no sub-accounts, and so is a level-2 leaf; a level-3 account
        // with sub-accounts is dropped.
        const int lo = int(call.integer(u"@lSClass")), hi = int(call.integer(u"@lEClass"));
        const bool leaves = call.integer(u"@lLast") == 1;
        DataPacket rows = accountList(c, call.text(u"@lSAtype").trimmed(), call.text(u"@lEAtype").trimmed(),
                                      [&](int level, bool leaf, const QString&) {
                                          return level >= 2 && (lo <= 0 || level >= lo) && (hi <= 0 || level <= hi) && (!leaves || leaf);
                                      });
        // The row count has to be read before the packet is moved into the result in the next
        // statement. An empty packet is still handed over together with the -1.
        call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
        call.setResult(std::move(rows));
        return;
    }
    if (mode != u"C")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 %2。").arg(call.definition().name, mode));
    const QString acid = requiredText(call, u"@szacid").trimmed();
    SqlQuery a(c, QStringLiteral("SELECT wh_mc, aCode FROM ation_pz WHERE dataid = :a"));
    a.bind(QStringLiteral("a"), acid).exec();
    // An unknown account ends the call with -1 and no result packet. The name and the number read
    // here go into the row after the opening columns.
    if (!a.next()) {
        call.setReturnValue(-1);
        return;
    }
    const QString name = a.value(0).toString(), code = a.value(1).toString();
    Balances balances(c, Calendar::load(c).year());
    const Opening o = balances.open(acid);
    // Thirteen entries so that the period number is the index; the columns below use 1 to 12. The
    // posted layer is fixed here, so neither a parameter nor option 61 changes this mode.
    const std::array<Measures, 13> months = balances.byPeriod(acid, Layers::Posted);
    // The field list and the row are built side by side and have to stay in step. There are 13
    // opening and name columns here; six groups of twelve months follow, 85 columns in all.
    QList<FieldInfo> fields{decField("JF_PR00", M),  decField("DF_PR00", M), decField("wJF_PR00", M), decField("wDF_PR00", M),
                            decField("qichuqty", Q), decField("JF_T00", M),  decField("DF_T00", M),   decField("JFDF_T", M),
                            decField("wJF_T00", M),  decField("wDF_T00", M), decField("wJFDF_T", M),  textField("wh_mc", 60),
                            textField("acode", 25)};
    QVariantList row{money(o.jfPr00),
                     money(o.dfPr00),
                     money(o.wJfPr00),
                     money(o.wDfPr00),
                     quantity(o.qty00),
                     money(o.jfT00),
                     money(o.dfT00),
                     money(o.jfdfT),
                     money(o.wJfT00),
                     money(o.wDfT00),
                     money(o.wJfdfT),
                     name,
                     code};
    // Adds the field and its value in one step, so a month group cannot shift against its heading.
    // value picks the figure out of a month's Measures; prefix and scale must fit it, M for
    // amounts and Q for quantities.
    auto column = [&](const char* prefix, int scale, auto value) {
        for (int k = 1; k <= 12; ++k) {
            fields.append({QString::fromLatin1(prefix) + two(k), FieldType::Decimal, 0, 18, scale});
            row.append(QVariant::fromValue(Decimal(value(months[std::size_t(k)]), scale)));
        }
    };
    // JF_PR01 is the debit movement of period 1 here. In the trial balance and the balance table
    // the same column name holds the balance at the end of the period, so readers of one packet
    // must not be reused for the other.
    column("JF_PR", M, [](const Measures& m) { return m.drAmt; });
    column("DF_PR", M, [](const Measures& m) { return m.crAmt; });
    column("JF_TQTY", Q, [](const Measures& m) { return m.drQty; });
    column("DF_TQTY", Q, [](const Measures& m) { return m.crQty; });
    column("WJF_PR", M, [](const Measures& m) { return m.drFx; });
    column("WDF_PR", M, [](const Measures& m) { return m.crFx; });
    DataPacket out(fields);
    out.appendRow(row);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- the trial balance -------------------------------------------------------

// JF_PR00..12 then DF_PR00..12: the balance at the end of each period (00
// the opening) netted onto one side.
void appendNettedBalances(QVariantList& row, const Balances::TrialRow& r)
{
    // Carries one running net through the year and shows it on the side it falls on. An opening of
    // 100 and a net movement of -150 in period 1 give JF_PR00 100, DF_PR00 0, then JF_PR01 0,
    // DF_PR01 50. The sides are collected apart because the columns are 13 debit balances followed
    // by 13 credit balances.
    QVariantList dr, cr;
    qint64 net = r.opening.net();
    for (int k = 0; k <= 12; ++k) {
        if (k > 0)
            net += r.periods[std::size_t(k)].net();
        dr.append(money(std::max<qint64>(net, 0)));
        cr.append(money(std::max<qint64>(-net, 0)));
    }
    row += dr;
    row += cr;
}

// "Pz_HQ_Balctable": the accounts of levels 1.."@prm_Class" in chart
// order; JF_PRnn/DF_PRnn the balance at the end of period nn (00 the
// opening) netted onto one side, JF_Tnn/DF_Tnn the period's debit and
// credit; "@prm_Account" 1 with unposted vouchers. The adjustment columns
// are 0: the balances already hold every counted voucher. One read of the
// year's balance rows.
void trialBalance(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@prm_Op_ID");
    const int from = int(call.integer(u"@prm_SPeriod")), to = int(call.integer(u"@prm_EPeriod"));
    // The period range is checked but does not limit the result: the rows carry all twelve periods
    // whichever range was asked for. A refusal sets the code, the message and the return value,
    // and leaves no result packet.
    if (from < 1 || to > 12 || from > to) {
        call.setValue(u"@prm_AppCode", -1);
        call.setValue(u"@prm_ErrorMsg", QStringLiteral("开始会计区间不能比结束会计区间还大！"));
        call.setReturnValue(-1);
        return;
    }
    const Layers layers = bookLayers(c, call.integer(u"@prm_Account") == 1);
    Balances balances(c, Calendar::load(c).year());
    // A depth below 1 is raised to 1, so a request with 0 still gives the first level.
    const QList<Balances::TrialRow> rows = balances.trialBalance(std::max(1, int(call.integer(u"@prm_Class"))), layers);
    // The order set up here must match the row built below: 5 head columns, 13 and 13 balances, 12
    // and 12 movements, 6 adjustment columns, together 61. The movements start at 01, as period 00
    // has a balance but no movement here.
    QList<FieldInfo> fields{textField("dataid"), textField("aCODE", 25), textField("wh_mc", 60), intField("lel"),
                            textField("DIRECTION", 1)};
    for (int k = 0; k <= 12; ++k)
        fields.append(decField(QByteArray("JF_PR" + two(k).toLatin1()).constData(), M));
    for (int k = 0; k <= 12; ++k)
        fields.append(decField(QByteArray("DF_PR" + two(k).toLatin1()).constData(), M));
    for (int k = 1; k <= 12; ++k)
        fields.append(decField(QByteArray("JF_T" + two(k).toLatin1()).constData(), M));
    for (int k = 1; k <= 12; ++k)
        fields.append(decField(QByteArray("DF_T" + two(k).toLatin1()).constData(), M));
    for (const char* adj : {"aDF_T", "aJF_T", "DF_TBegin", "JF_TBegin", "DF_TEnd", "JF_TEnd"})
        fields.append(decField(adj, M));
    DataPacket out(fields);
    for (const Balances::TrialRow& r : rows) {
        QVariantList row{r.acid, r.code, r.name, r.level, r.direction};
        appendNettedBalances(row, r);
        for (int k = 1; k <= 12; ++k)
            row.append(money(r.periods[std::size_t(k)].drAmt));
        for (int k = 1; k <= 12; ++k)
            row.append(money(r.periods[std::size_t(k)].crAmt));
        // One zero for each of the six names in the list of adjustment fields above. The count
        // must change with that list.
        for (int i = 0; i < 6; ++i)
            row.append(money(0));
        out.appendRow(row);
    }
    call.setResult(std::move(out));
    call.setValue(u"@prm_AppCode", 0);
    call.setReturnValue(0);
}

// "Pz_AtypeBalc": the account balance table's rows, the accounts from
// "@prm_SAcId" to "@prm_EAcId" (its sub-accounts included; '' or "00000"
// no bound) below the classes in chart order, -1 when none. Crossed
// against the trial balance: DF_Tnn is the debit and JF_Tnn the credit of
// period nn, DF_T00 / JF_T00 the opening's year-to-date debit / credit;
// JF_PRnn / DF_PRnn the balance at the end of period nn netted onto one
// side. Quantities and foreign amounts: "Begin" the periods before
// "@prm_SPeriod", the plain ones "@prm_SPeriod".."@prm_EPeriod", "Lj" the
// year to "@prm_EPeriod". The adjustment columns are 0, as in the trial
// balance. "classname" the name of the row's class (the window's subtotal
// caption). The same single read of the year's balance rows.
void accountBalanceTable(ProcedureCall& call)
{
    // Uses the same balance rows as the trial balance and adds the account range, the split of the
    // year by periods and the class name. Which period a figure belongs to is decided in memory,
    // without further reads per account.
    Connection& c = call.connection();
    callerOperator(call, u"@prm_Op_ID");
    const int s = int(call.integer(u"@prm_SPeriod")), e = int(call.integer(u"@prm_EPeriod"));
    // Besides refusing an empty range this keeps the index in bounds: the loop over r.periods
    // below runs from 1 to e. There are no message outputs in this procedure, so -1 is the whole
    // answer.
    if (s < 1 || e > 12 || s > e) {
        call.setReturnValue(-1);
        return;
    }
    const QString from = call.text(u"@prm_SAcId").trimmed(), to = call.text(u"@prm_EAcId").trimmed();
    // Unlike accountList, the upper bound is not checked against the chart. An id that is no
    // account still limits the table by text comparison.
    const bool lower = !isAllAccounts(from), upper = !isAllAccounts(to);
    const Layers layers = bookLayers(c, call.integer(u"@prm_Account") == 1);
    Balances balances(c, Calendar::load(c).year());
    // Read in a block of its own, so the query object is gone before the balance rows are read.
    // The map tells for each account that is not deleted whether it is a leaf.
    QHash<QString, bool> leaf;
    {
        SqlQuery q(c, QStringLiteral("SELECT dataid, child FROM ation_pz WHERE deled = 0"));
        q.exec();
        while (q.next())
            leaf.insert(q.value(0).toString(), q.value(1).toInt() == 0);
    }
    QList<FieldInfo> fields{textField("dataid"), textField("acode", 25), textField("wh_mc", 60),
                            intField("lel"),     intField("child"),      textField("direction", 1)};
    // Adds a run of month columns from first to 12. All four groups start at 0 here and so have 13
    // columns; in the trial balance the two movement groups have 12.
    const auto months = [&](const char* prefix, int first) {
        for (int k = first; k <= 12; ++k)
            fields.append(decField(QByteArray(prefix + two(k).toLatin1()).constData(), M));
    };
    // The order of these four calls is the order in which the row is filled. DF_T comes before
    // JF_T because the row appends the debits first and the debits go under DF_T.
    months("JF_PR", 0);
    months("DF_PR", 0);
    months("DF_T", 0);
    months("JF_T", 0);
    for (const char* name : {"JFDF_T", "aDF_T", "aJF_T", "DF_TBegin", "JF_TBegin", "DF_TEnd", "JF_TEnd"})
        fields.append(decField(name, M));
    for (const char* name : {"QtyBegin", "JF_TQtyBegin", "DF_TQtyBegin", "JF_TQty", "DF_TQty"})
        fields.append(decField(name, Q));
    for (const char* name :
         {"wJF_PR00", "wDF_PR00", "wDF_TBegin", "wJF_TBegin", "awDF_T", "awJF_T", "wJF_T00", "wDF_T00", "wJFDF_T", "LjwDF_T", "LjwJF_T"})
        fields.append(decField(name, M));
    fields.append(textField("classname", 60));
    DataPacket out(fields);
    QHash<QString, QString> className;
    for (const Balances::TrialRow& r : balances.trialBalance(10, layers)) {
        // Class names are collected before the range test below. With a lower bound of
        // "0000200001" the class row "00002" is itself skipped, but its name is already stored
        // when the accounts under it ask for it.
        if (r.level == 1)
            className.insert(r.acid, r.name);
        // Three reasons to skip a row: it is a class, it sorts before the lower bound, or it sorts
        // after the upper bound without lying under it. With the bound "0000100002", the longer id
        // "000010000200001" is greater as text but starts with the bound and stays.
        if (r.level < 2 || (lower && r.acid < from) || (upper && r.acid > to && !r.acid.startsWith(to)))
            continue;
        const Opening& o = r.opening;
        // Splits the months up to the end period. With 3 and 5, before holds periods 1 and 2,
        // range 3 to 5, and year 1 to 5. Periods after the end are left out of all three, and the
        // opening is in none of them.
        Measures before, range, year;
        for (int k = 1; k <= e; ++k) {
            const Measures& m = r.periods[std::size_t(k)];
            (k < s ? before : range).add(m);
            year.add(m);
        }
        // The child column is a flag, 1 when the account has sub-accounts. An id missing from the
        // leaf map counts as a leaf and gets 0.
        QVariantList row{r.acid, r.code, r.name, r.level, leaf.value(r.acid, true) ? 0 : 1, r.direction};
        appendNettedBalances(row, r);
        row.append(money(o.jfT00)); // DF_T00: the debit side, crossed
        for (int k = 1; k <= 12; ++k)
            row.append(money(r.periods[std::size_t(k)].drAmt));
        row.append(money(o.dfT00));
        for (int k = 1; k <= 12; ++k)
            row.append(money(r.periods[std::size_t(k)].crAmt));
        // The first of the seven names from JFDF_T to JF_TEnd; the six zeros after it fill the
        // remaining adjustment columns.
        row.append(money(o.jfdfT));
        for (int i = 0; i < 6; ++i)
            row.append(money(0));
        // The quantities are not crossed: debit quantities go under the JF names. The first value
        // is the opening quantity alone, without the periods before the range.
        for (qint64 v : {o.qty00, before.drQty, before.crQty, range.drQty, range.crQty})
            row.append(quantity(v));
        // The order follows the foreign amount names above. The movements are crossed, so drFx
        // stands under the DF names (wDF_TBegin, awDF_T, LjwDF_T), while the opening columns
        // wJF_PR00, wDF_PR00, wJF_T00 and wDF_T00 keep their own sides.
        for (qint64 v :
             {o.wJfPr00, o.wDfPr00, before.drFx, before.crFx, range.drFx, range.crFx, o.wJfT00, o.wDfT00, o.wJfdfT, year.drFx, year.crFx})
            row.append(money(v));
        // An id has five characters per level, so its first five are the class: "0000300012"
        // belongs to "00003". An unknown class gives an empty caption.
        row.append(className.value(r.acid.left(5)));
        out.appendRow(row);
    }
    call.setReturnValue(out.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(out));
}

// ---- the account reconciliation ----------------------------------------------

// "Pz_AtypeWldz": the lines of D("@szAcID") dated "@StartDate".."@EndDate"
// ("@Account" 0 posted, 1 all, 2 unposted vouchers) in entry order with
// their group numbers (MX_ZU, 0 none), JF_TTOTAL / DF_TTOTAL the increase
// and decrease on the account's side, TOTAL = Dr - Cr; "@Debitqichu" /
// "@Lendqichu" the balance before the range netted onto its side and
// "@direction" the account's side ('d' debit, 'c' credit). -1 for an
// unknown account or a bad range.
void accountReconciliation(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@szAcID").trimmed();
    const QDate from = requiredDate(call, u"@StartDate"), to = requiredDate(call, u"@EndDate");
    const int scope = int(call.integer(u"@Account"));
    // Everything that can be refused is tested before the first output is set, so a -1 comes with
    // no opening balance and no lines.
    if (!accountExists(c, acid) || from > to || scope < 0 || scope > 2) {
        call.setReturnValue(-1);
        return;
    }
    Balances balances(c, Calendar::load(c).year());
    // The opening is the balance at the end of the day before the range. Taking the first day
    // itself would count its lines twice, once in the opening and once in the list.
    const QString before = dateText(from.addDays(-1));
    // There is no direct reading for unposted vouchers alone, so it is the difference of two: 1000
    // with unposted and 700 posted give 300. For posted vouchers the second read is skipped. The
    // scope is used as sent; option 61 plays no part in this procedure.
    const qint64 posted = balances.atDate(acid, before, Layers::Posted);
    const qint64 all = scope == 0 ? posted : balances.atDate(acid, before, Layers::WithUnposted);
    const qint64 opening = scope == 0 ? posted : scope == 1 ? all : all - posted;
    // The signed balance is shown on one side: -250 gives "@Debitqichu" 0 and "@Lendqichu" 250. A
    // balance of 0 gives 0 on both.
    call.setValue(u"@Debitqichu", money(std::max<qint64>(opening, 0)));
    call.setValue(u"@Lendqichu", money(std::max<qint64>(-opening, 0)));
    // Read before the lines' query runs: one open result per connection.
    const bool debitSide = debitAccount(c, acid);
    call.setValue(u"@direction", debitSide ? QStringLiteral("d") : QStringLiteral("c"));
    const AccountLineSeek account = accountLineSeek(c, QStringLiteral("l.acid"), acid);
    // The third choice, unposted alone, is why layerList is not used here. The states must
    // describe the same vouchers as the opening above, or opening plus lines would not give the
    // closing balance.
    const QString states = scope == 0 ? QStringLiteral("('P')") : scope == 1 ? QStringLiteral("('P', 'U')") : QStringLiteral("('U')");
    SqlQuery q(c,
               QStringLiteral("SELECT l.dcode, l.Date, COALESCE(t.cwpz_qm, ''), h.pz_no, l.MX_ZU, l.Notes, l.dj_jlid, l.red_Z, "
                              "l.JF_TTotal, l.DF_TTotal FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode "
                              "LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
                              "WHERE l.Date BETWEEN :d1 AND :d2 AND l.State IN ")
                   + states + account.sql + QStringLiteral(" ORDER BY l.dcode, l.LineNo"));
    q.bind(QStringLiteral("d1"), dateText(from)).bind(QStringLiteral("d2"), dateText(to));
    account.bind(q);
    q.exec();
    DataPacket out({intField("dCODE"), textField("DATE", 10), textField("cwpz_qm", 10), intField("NUMBER"), intField("MX_ZU"),
                    textField("Notes", 250), textField("table", 1), intField("dj_jlid"), textField("RED_Z", 1), decField("JF_TTOTAL", M),
                    decField("DF_TTOTAL", M), decField("TOTAL", M)});
    while (q.next()) {
        const qint64 dr = q.value(8).toLongLong(), cr = q.value(9).toLongLong();
        // Turned to the account's side, while TOTAL below stays debit minus credit. A credit of 80
        // on a credit account gives JF_TTOTAL 80, DF_TTOTAL 0 and TOTAL -80.
        const qint64 increase = debitSide ? dr : cr, decrease = debitSide ? cr : dr;
        // MX_ZU is stored as text; a blank one fails the number conversion and gives 0, the value
        // for no group. RED_Z is "T" for a stored "T" and "F" for anything else. The line id goes
        // out unsigned here, whereas saveReconciliationGroup expects it negated.
        out.appendRow({q.value(0).toLongLong(), q.value(1).toString().left(10), q.value(2).toString(), q.value(3).toInt(),
                       q.value(4).toString().trimmed().toInt(), q.value(5).toString(), QStringLiteral("A"), q.value(6).toLongLong(),
                       q.value(7).toString() == u"T" ? QStringLiteral("T") : QStringLiteral("F"), money(increase), money(decrease),
                       money(dr - cr)});
    }
    call.setReturnValue(0);
    call.setResult(std::move(out));
}

// "Pz_Save_wldzzuid": the group number "@lzu_ID" (0 none) of the voucher
// line -"@ldj_jlid" of the table "@cTableTag" ('a' the voucher lines);
// -1 for another table, a negative group or no such line.
void saveReconciliationGroup(ProcedureCall& call)
{
    const qint64 line = -call.integer(u"@ldj_jlid");
    const qint64 group = call.integer(u"@lzu_ID");
    if (call.text(u"@cTableTag").trimmed().toLower() != u"a" || group < 0 || line <= 0) {
        call.setReturnValue(-1);
        return;
    }
    SqlQuery q(call.connection(), QStringLiteral("UPDATE Pz_sd SET MX_ZU = :z WHERE dj_jlid = :l"));
    // Group 0 is written as an empty text, not as "0" and not as null. accountReconciliation reads
    // that back as 0, so clearing a group and never having had one look the same.
    q.bind(QStringLiteral("z"), group == 0 ? QStringLiteral("") : QString::number(group)).bind(QStringLiteral("l"), line).exec();
    // Exactly one line has to be changed. If none has this id the answer is -1, and the commit
    // rule of this procedure asks for a return value of at least 0.
    call.setReturnValue(q.rowsAffected() == 1 ? 0 : -1);
}

// ---- the department profit and loss ------------------------------------------

// "Pz_BmSYB": per first-level income ("@nType" 0) or expense (1) account
// in code order: wh_mc, JC_BM, direction ('d' debit, 'c' credit) and total =
// Dr - Cr of the lines of period m ("@nPeriod" m), of periods 1..m (-m) or
// of the openings' year-to-date columns (0), the carried-forward profit
// and loss left out; "@sDepart" (a prefix, '' the company) counts the
// lines of that department on the accounts with department accounting;
// "@nRecord" 1 with unposted vouchers.
void departmentProfitLoss(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString dept = call.text(u"@sDepart").trimmed();
    const int period = int(call.integer(u"@nPeriod"));
    const bool expense = call.integer(u"@nType") == 1;
    // The system value decides where income and expenses lie in the chart: with "5" they are the
    // classes 00006 and 00007, with any other value 00003 and 00004.
    const bool standard2006 = readSysValue(c, QStringLiteral("TradeAtype"), SysValueSide::Finance).trimmed() == u"5";
    const QString cls = standard2006 ? (expense ? QStringLiteral("00007") : QStringLiteral("00006"))
                                     : (expense ? QStringLiteral("00004") : QStringLiteral("00003"));
    const Layers layers = bookLayers(c, call.integer(u"@nRecord") == 1);
    const bool byDept = !isAllAccounts(dept);
    struct Account {
        // debit is true unless the stored direction is "l", so an empty or unknown direction
        // counts as debit. The flag affects the direction column and not the total.
        QString acid, name;
        bool jcBm = false, debit = true;
    };
    QList<Account> accounts;
    {
        // Ids of ten characters are the level directly below the classes. The list is read
        // completely inside this block, because each account then runs a query of its own.
        SqlQuery q(c,
                   QStringLiteral("SELECT dataid, JC_BM, direction, wh_mc FROM ation_pz WHERE deled = 0 AND length(dataid) = 10 "
                                  "AND substr(dataid, 1, 5) = :c ORDER BY aCode"));
        q.bind(QStringLiteral("c"), cls).exec();
        while (q.next())
            accounts.append(
                {q.value(0).toString(), q.value(3).toString(), q.value(1).toInt() != 0, q.value(2).toString().trimmed().toLower() != u"l"});
    }
    const Calendar cal = Calendar::load(c);
    DataPacket out({textField("dataid"), textField("wh_mc", 60), intField("JC_BM"), textField("direction", 1), decField("total", M)});
    for (const Account& a : accounts) {
        qint64 total = 0;
        // With a department given, an account without department accounting keeps its row and
        // shows 0. The list therefore has the same accounts for every department.
        if (byDept && !a.jcBm) {
            total = 0;
        } else if (period == 0) {
            // The company's figure stands in the account's own row. A department's figure has to
            // be summed from Pz_qc over the account and everything below it; COALESCE turns the
            // null sum of no rows into 0. The voucher layers have no influence on this branch.
            SqlQuery q(c,
                       byDept ? QStringLiteral("SELECT COALESCE(SUM(JF_T00 - DF_T00), 0) FROM Pz_qc WHERE substr(acid, 1, 10) = :a "
                                               "AND substr(ddataid, 1, :n) = :d")
                              : QStringLiteral("SELECT JF_T00 - DF_T00 FROM ation_pz WHERE dataid = :a"));
            q.bind(QStringLiteral("a"), a.acid);
            if (byDept)
                q.bind(QStringLiteral("n"), int(dept.size())).bind(QStringLiteral("d"), dept);
            q.exec();
            total = q.next() ? q.value(0).toLongLong() : 0;
        } else {
            // The sign chooses between one period and the year to date: 5 reads period 5 alone, -5
            // reads periods 1 to 5.
            const int first = period < 0 ? 1 : period, last = std::abs(period);
            // The first ten characters of the line's account bring in all sub-accounts. The
            // department clause is added to the text and bound further down under the same flag
            // byDept.
            SqlQuery q(c,
                       QStringLiteral("SELECT COALESCE(SUM(JF_TTotal - DF_TTotal), 0) FROM Pz_sd WHERE Year = :y AND Period BETWEEN :p1 "
                                      "AND :p2 AND substr(acid, 1, 10) = :a AND USEDTYPE <> 2 AND State IN ")
                           + layerList(layers) + (byDept ? QStringLiteral(" AND substr(proctid, 1, :n) = :d") : QString()));
            q.bind(QStringLiteral("y"), cal.year())
                .bind(QStringLiteral("p1"), first)
                .bind(QStringLiteral("p2"), last)
                .bind(QStringLiteral("a"), a.acid);
            if (byDept)
                q.bind(QStringLiteral("n"), int(dept.size())).bind(QStringLiteral("d"), dept);
            q.exec();
            total = q.next() ? q.value(0).toLongLong() : 0;
        }
        // The total is not turned for credit accounts. An income account with 500 more credit than
        // debit gives -500 with the direction "c".
        out.appendRow({a.acid, a.name, a.jcBm ? 1 : 0, a.debit ? QStringLiteral("d") : QStringLiteral("c"), money(total)});
    }
    call.setReturnValue(0);
    call.setResult(std::move(out));
}

// ---- the account summary -----------------------------------------------------

QStringList idList(const QString& text)
{
    // Accepts ids with or without quotes. "'0000100001', ,'00002'" gives 0000100001 and 00002: the
    // blank part is dropped. That matters because an empty id would be a prefix of every account
    // and make the condition hold for any voucher.
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString id = part.trimmed();
        id.remove(QLatin1Char('\''));
        if (!id.isEmpty())
            out.append(id);
    }
    return out;
}

struct SummaryLine {
    // One line of the voucher being collected in accountSummary. It is held back because the
    // conditions can be judged only when all lines of the voucher are known.
    QString acid;
    qint64 dr = 0, cr = 0;
};

// "Pz_KmHzb": the debit and credit totals per account (rolled up to the
// levels 1.."@SubjectLevel" + 2) of the vouchers of "@Period" (0 the year)
// that are not void, of "@VoucherState" (0 posted, 1 unposted, 2 both),
// of the type "@cwpz_lx" (0 any) and maker "@ZDR" ('' any), in the number
// ("@RangeType" 0) or date (1) range "@RangeStart".."@RangeEnd"; a side
// condition holds when a line of that side lies under a listed id
// ("@DF_TSubject" the debit side, "@JF_TSubject" the credit side; "@DF_TCond"
// / "@JF_TCond" 1 negates; an empty list is no condition), "@Logic" 0 both,
// 1 either. "@VoucherCount", "@HaveKeepAcnt" (posted), "@AttachCount".
void accountSummary(ProcedureCall& call)
{
    // Runs in three steps: the head conditions select vouchers in SQL, the subject conditions are
    // judged per voucher in memory, and the totals of the accepted vouchers are rolled up the
    // chart. The counts and the totals come from the same accepted vouchers.
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_Id");
    const Calendar cal = Calendar::load(c);
    const int period = int(call.integer(u"@Period"));
    QString where = QStringLiteral("h.Draft = 2 AND h.Year = :y AND h.Qxren_no = ''");
    // Grows together with the WHERE text. The query is created once the text is final, so the
    // values wait here until they can be bound.
    QList<std::pair<QString, QVariant>> binds{{QStringLiteral("y"), cal.year()}};
    if (period > 0) {
        where += QStringLiteral(" AND h.Period = :p");
        binds.append({QStringLiteral("p"), period});
    }
    // Posted vouchers are recognised by a filled accte. Any value other than 0 and 1 adds no
    // condition and so takes both kinds.
    switch (call.integer(u"@VoucherState")) {
    case 0:
        where += QStringLiteral(" AND h.accte <> ''");
        break;
    case 1:
        where += QStringLiteral(" AND h.accte = ''");
        break;
    default:
        break;
    }
    if (const int type = int(call.integer(u"@cwpz_lx")); type != 0) {
        where += QStringLiteral(" AND h.TS_type = :t");
        binds.append({QStringLiteral("t"), type});
    }
    if (const QString maker = call.text(u"@ZDR").trimmed(); !maker.isEmpty()) {
        where += QStringLiteral(" AND h.ZDR = :z");
        binds.append({QStringLiteral("z"), maker});
    }
    const QString rs = call.text(u"@RangeStart").trimmed(), re = call.text(u"@RangeEnd").trimmed();
    // A bound that is empty or no valid date is left out, which opens the range on that side.
    // Given bounds are included in the range.
    if (call.integer(u"@RangeType") == 1) {
        if (const QDate d = parseDate(rs); d.isValid()) {
            where += QStringLiteral(" AND h.Date >= :d1");
            binds.append({QStringLiteral("d1"), dateText(d)});
        }
        if (const QDate d = parseDate(re); d.isValid()) {
            where += QStringLiteral(" AND h.Date <= :d2");
            binds.append({QStringLiteral("d2"), dateText(d)});
        }
    } else {
        // The same rule for voucher numbers: a text that is not a whole number sets no bound. "5"
        // and "" select all numbers from 5 up.
        bool ok = false;
        if (const int n = rs.toInt(&ok); ok) {
            where += QStringLiteral(" AND h.pz_no >= :n1");
            binds.append({QStringLiteral("n1"), n});
        }
        if (const int n = re.toInt(&ok); ok) {
            where += QStringLiteral(" AND h.pz_no <= :n2");
            binds.append({QStringLiteral("n2"), n});
        }
    }
    // One row per voucher line, with the head values repeated. The sort by dcode is essential,
    // since the loop below takes a change of dcode as the end of a voucher; unsorted rows would
    // split vouchers and count them more than once.
    SqlQuery q(c,
               QStringLiteral("SELECT h.dcode, h.accte, h.Attach, l.acid, l.JF_TTotal, l.DF_TTotal FROM Pz_sd_lead h "
                              "JOIN Pz_sd l ON l.dcode = h.dcode WHERE ")
                   + where + QStringLiteral(" ORDER BY h.dcode, l.LineNo"));
    for (const auto& [name, value] : binds)
        q.bind(name, value);
    q.exec();
    const QStringList drIds = idList(call.text(u"@DF_TSubject")), crIds = idList(call.text(u"@JF_TSubject"));
    const bool drNot = call.integer(u"@DF_TCond") == 1, crNot = call.integer(u"@JF_TCond") == 1;
    const bool either = call.integer(u"@Logic") == 1;
    // True when the account is one of the listed ids or lies below one. An empty list gives false,
    // which is why finish tests for empty lists separately.
    auto under = [](const QString& acid, const QStringList& ids) {
        return std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return acid.startsWith(id); });
    };
    QHash<QString, std::pair<qint64, qint64>> totals;
    qint64 vouchers = 0, posted = 0, attach = 0;
    // -1 stands for "no voucher yet" and makes the first call of finish return without counting
    // anything.
    qint64 current = -1;
    bool currentPosted = false;
    int currentAttach = 0;
    QList<SummaryLine> pending;
    // Closes the voucher collected in pending: judges its conditions, adds it to the counts and
    // totals if it matches, and empties the list. A matching voucher counts with all its lines,
    // not just those under the listed ids.
    auto finish = [&] {
        if (current < 0)
            return;
        bool drHit = false, crHit = false;
        for (const SummaryLine& l : pending) {
            drHit = drHit || (l.dr != 0 && under(l.acid, drIds));
            crHit = crHit || (l.cr != 0 && under(l.acid, crIds));
        }
        // Holds a result for each condition in force. drHit != drNot reads: hit and not negated,
        // or not hit and negated. With a negated debit list, a voucher without a debit under the
        // listed ids gives true. An empty list adds nothing, whatever its negation flag says.
        QList<bool> conditions;
        if (!drIds.isEmpty())
            conditions.append(drHit != drNot);
        if (!crIds.isEmpty())
            conditions.append(crHit != crNot);
        // With no condition every voucher matches. With two, "either" needs one true and "both"
        // allows no false; with a single one the two readings come to the same.
        const bool match = conditions.isEmpty() || (either ? conditions.contains(true) : !conditions.contains(false));
        if (match) {
            ++vouchers;
            posted += currentPosted ? 1 : 0;
            // Added once per voucher. The query repeats the attachment count on every line, so
            // summing it in the row loop would multiply it.
            attach += currentAttach;
            for (const SummaryLine& l : pending) {
                auto& t = totals[l.acid];
                t.first += l.dr;
                t.second += l.cr;
            }
        }
        // Emptied for rejected vouchers as well; otherwise their lines would be judged and summed
        // with the next voucher.
        pending.clear();
    };
    while (q.next()) {
        const qint64 dcode = q.value(0).toLongLong();
        // The previous voucher is closed before its head values are overwritten, as finish still
        // reads them.
        if (dcode != current) {
            finish();
            current = dcode;
            currentPosted = !q.value(1).toString().trimmed().isEmpty();
            currentAttach = q.value(2).toInt();
        }
        pending.append({q.value(3).toString(), q.value(4).toLongLong(), q.value(5).toLongLong()});
    }
    // The last voucher has no following row to close it.
    finish();
    // Rolled up the chart to the levels shown.
    const int maxLevel = int(call.integer(u"@SubjectLevel")) + 2;
    QHash<QString, std::pair<qint64, qint64>> rolled;
    // Adds the totals of each account to all its ancestors within the depth. With "@SubjectLevel"
    // 1 the depth is 3, and "000010000200003" adds to "00001", "0000100002" and itself; with 0 it
    // adds to the first two alone.
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        for (qsizetype len = 5; len <= it.key().size() && len / 5 <= maxLevel; len += 5) {
            auto& t = rolled[it.key().left(len)];
            t.first += it->first;
            t.second += it->second;
        }
    SqlQuery a(c, QStringLiteral("SELECT aCode, wh_mc, dataid, lel, child FROM ation_pz WHERE lel <= :l ORDER BY dataid"));
    a.bind(QStringLiteral("l"), maxLevel).exec();
    DataPacket out({textField("aCode", 25), textField("wh_mc", 60), decField("JF_TTotal", M), decField("DF_TTotal", M), textField("dataid"),
                    intField("Lel"), intField("child")});
    while (a.next()) {
        const auto it = rolled.constFind(a.value(2).toString());
        // Accounts without movement are left out, and so are those whose debits and credits each
        // cancel to 0, such as 100 and -100 on the same side.
        if (it == rolled.cend() || (it->first == 0 && it->second == 0))
            continue;
        out.appendRow({a.value(0), a.value(1), money(it->first), money(it->second), a.value(2), a.value(3), a.value(4)});
    }
    call.setValue(u"@VoucherCount", vouchers);
    call.setValue(u"@HaveKeepAcnt", posted);
    call.setValue(u"@AttachCount", attach);
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "X_CxCzy": the operators (zcID, wh_mc) for the summary's maker choice.
void operatorNames(ProcedureCall& call)
{
    // An operator appears if a person with the same id exists and is not marked deleted. The sort
    // follows the person's code, then the id.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT q.zcid, e.wh_mc FROM B_ZYqx q JOIN etion e ON e.dataid = q.zcid "
                              "WHERE e.deled <> 1 ORDER BY e.aCode, q.zcid"));
    q.exec();
    call.setResult(q.fetchPacket({textField("zcID", 25), textField("wh_mc", 60)}));
    call.setReturnValue(0);
}

// ---- the saved schemes -------------------------------------------------------

constexpr int kSlots = 20;

// Gives Condition01 to Condition20. The columns of Pz_cwzb, the result fields and, with "@prm_" in
// front, the parameters are all built from this one name, so they agree by construction.
QString slotName(int k)
{
    return QStringLiteral("Condition") + two(k);
}

// "PZ_Set_KjZb": the operator's saved schemes of a book ("@prm_MB_mc"; the
// summary options, "@prm_ZY" '1', under 'ZY'): "R" (and "O") the schemes,
// "I" adds, "U" replaces the slots of, "D" removes and "L" marks as last
// used the scheme "@prm_ZB_mc". "@prm_AppCode" negative with
// "@prm_ErrorMsg" on a refusal.
void bookSchemes(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@prm_zcid");
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    const QString kind = call.text(u"@prm_ZY").trimmed() == u"1" ? QStringLiteral("ZY") : call.text(u"@prm_MB_mc").trimmed();
    const QString name = call.text(u"@prm_ZB_mc");
    // A refusal is reported through "@prm_AppCode"; the return value stays 0. Callers have to look
    // at the code, and so does the commit rule this procedure is registered with.
    auto refuse = [&](int code, const QString& message) {
        call.setValue(u"@prm_AppCode", code);
        call.setValue(u"@prm_ErrorMsg", message);
    };
    // Success is set up first. The branches below then need to touch the outputs only when they
    // refuse.
    call.setValue(u"@prm_AppCode", 0);
    call.setValue(u"@prm_ErrorMsg", QString());
    call.setReturnValue(0);
    if (mode == u"R" || mode == u"O") {
        QString cols;
        QList<FieldInfo> fields{textField("ZB_mc", 50), textField("L_YH", 1), textField("MB_mc", 20)};
        // Builds the column list and the fields in one loop, after the three leading columns, so
        // the slots cannot get out of order.
        for (int k = 1; k <= kSlots; ++k) {
            cols += QStringLiteral(", ") + slotName(k);
            fields.append(textField(slotName(k).toLatin1().constData(), 255));
        }
        SqlQuery q(c,
                   QStringLiteral("SELECT ZB_mc, L_YH, MB_mc") + cols
                       + QStringLiteral(" FROM Pz_cwzb WHERE zcid = :z AND MB_mc = :k ORDER BY Rec"));
        q.bind(QStringLiteral("z"), op).bind(QStringLiteral("k"), kind).exec();
        call.setResult(q.fetchPacket(fields));
        return;
    }
    // The reading modes have already returned, so the name rules apply to the modes that write.
    // Blanks are ignored for this test, but the name is looked up and stored as sent.
    if (name.trimmed().isEmpty()) {
        refuse(-1, QStringLiteral("我的账簿名称不能为空！"));
        return;
    }
    // The limit counts bytes in code page 936, where a Chinese character takes two: 25 of them
    // just fit, 26 are refused.
    if (cp936::byteLength(name) > 50) {
        refuse(-1, QStringLiteral("我的账簿名称太长，不能超过50个字节！"));
        return;
    }
    SqlQuery exists(c, QStringLiteral("SELECT 1 FROM Pz_cwzb WHERE zcid = :z AND MB_mc = :k AND ZB_mc = :n"));
    exists.bind(QStringLiteral("z"), op).bind(QStringLiteral("k"), kind).bind(QStringLiteral("n"), name).exec();
    // Needed by all writing modes, with opposite meaning: adding refuses an existing name, the
    // other modes refuse a missing one.
    const bool found = exists.next();
    // The key of a scheme is operator, book and name. Statements that use this helper must contain
    // the three placeholders :z, :k and :n.
    auto bindKey = [&](SqlQuery& q) { q.bind(QStringLiteral("z"), op).bind(QStringLiteral("k"), kind).bind(QStringLiteral("n"), name); };
    // Binds :c1 to :c20, without a leading zero, unlike the column names. Longer texts are cut to
    // 255 characters.
    auto bindSlots = [&](SqlQuery& q) {
        for (int k = 1; k <= kSlots; ++k) {
            const QString v = call.text(QString(QStringLiteral("@prm_") + slotName(k)));
            q.bind(QStringLiteral("c%1").arg(k), v.isEmpty() ? QStringLiteral("") : v.left(255)); // an unsent slot is empty, not null
        }
    };
    if (mode == u"I") {
        if (found) {
            refuse(-2, QStringLiteral("我的账簿名称【%1】已经存在！").arg(name));
            return;
        }
        // Columns and placeholders grow in the same loop, so Condition07 receives :c7. The
        // last-used mark is not among the inserted columns.
        QString cols, values;
        for (int k = 1; k <= kSlots; ++k) {
            cols += QStringLiteral(", ") + slotName(k);
            values += QStringLiteral(", :c%1").arg(k);
        }
        SqlQuery q(c,
                   QStringLiteral("INSERT INTO Pz_cwzb (zcid, MB_mc, ZB_mc") + cols + QStringLiteral(") VALUES (:z, :k, :n") + values
                       + QStringLiteral(")"));
        bindKey(q);
        bindSlots(q);
        q.exec();
        return;
    }
    if (mode != u"U" && mode != u"D" && mode != u"L")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @prm_Mode 的值 %2。").arg(call.definition().name, mode));
    if (!found) {
        refuse(-3, QStringLiteral("没有找到我的账簿【%1】！").arg(name));
        return;
    }
    if (mode == u"U") {
        QString sets;
        // Gives "Condition01 = :c1, Condition02 = :c2" and so on; the comma is left out before the
        // first slot. All twenty slots are written, so a slot the caller does not send is emptied,
        // not kept.
        for (int k = 1; k <= kSlots; ++k)
            sets += QStringLiteral("%1%2 = :c%3").arg(k == 1 ? QString() : QStringLiteral(", "), slotName(k)).arg(k);
        SqlQuery q(c, QStringLiteral("UPDATE Pz_cwzb SET ") + sets + QStringLiteral(" WHERE zcid = :z AND MB_mc = :k AND ZB_mc = :n"));
        bindKey(q);
        bindSlots(q);
        q.exec();
    } else if (mode == u"D") {
        SqlQuery q(c, QStringLiteral("DELETE FROM Pz_cwzb WHERE zcid = :z AND MB_mc = :k AND ZB_mc = :n"));
        bindKey(q);
        q.exec();
    } else {
        // A single statement sets the mark on the named scheme and takes it from the operator's
        // others of the same book. There is no moment with two marked schemes or with none.
        SqlQuery clear(c,
                       QStringLiteral(
                           "UPDATE Pz_cwzb SET L_YH = CASE WHEN ZB_mc = :n THEN '1' ELSE '0' END WHERE zcid = :z AND MB_mc = :k"));
        bindKey(clear);
        clear.exec();
    }
}

// Normalises the mode in the same way as bookSchemes does. The two must agree on which modes read:
// a new reading mode has to be added in both places, or it would be treated as a change.
CallRight schemeRight(const ProcedureCall& call)
{
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    if (mode == u"R" || mode == u"O")
        return {};
    return CallRight{.changes = true, .anyOperator = true}; // the session's own schemes
}

// "PZ_zdyxm_lb": the custom items 1..16: names, data type, length and
// whether a voucher line must fill them ("TRUE" / "FALSE").
void customItemNames(ProcedureCall& call)
{
    // The flag is "TRUE" for a stored 1 and "FALSE" for any other value, null included.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT ItemId, ItemName, DataType, MaxLength, CASE WHEN NotNeed = 1 THEN 'TRUE' ELSE "
                              "'FALSE' END FROM Pz_zdyationxm WHERE ItemId BETWEEN 1 AND 16 ORDER BY ItemId"));
    q.exec();
    call.setResult(q.fetchPacket(
        {intField("ItemId"), textField("ItemName", 30), intField("DataType"), intField("MaxLength"), textField("NotNeed", 5)}));
    call.setReturnValue(0);
}

// ---- book printing -----------------------------------------------------------

const char* const kPrintFlags[] = {"dy_NPage", "dy_NTotal", "dy_BPage", "dy_BTotal", "dy_newpage", "dy_Qn"};

// Counts as set when the text is "TRUE" in any case, with or without blanks around it. Anything
// else, such as "1" or an empty text, means not set.
bool flagOf(const ProcedureCall& call, const char* name)
{
    return call.text(QString(QStringLiteral("@") + QLatin1StringView(name))).trimmed().toUpper() == u"TRUE";
}

// "PZ_ationprint": 'R' the account's print settings (-102 none yet, -101
// no such account), 'W' writes them ("TRUE"/"FALSE" flags, rows per page
// 1..80, the pages printed).
void bookPrintSettings(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString acid = requiredText(call, u"@AcID").trimmed();
    SqlQuery a(c, QStringLiteral("SELECT aCode, wh_mc, direction FROM ation_pz WHERE dataid = :a"));
    a.bind(QStringLiteral("a"), acid).exec();
    // The account is looked up before the mode is examined, because reading needs its name and
    // writing should not leave settings for an account that does not exist.
    if (!a.next()) {
        call.setReturnValue(-101);
        return;
    }
    const QString code = a.value(0).toString(), name = a.value(1).toString(), direction = a.value(2).toString();
    if (mode == u"R") {
        SqlQuery q(c,
                   QStringLiteral("SELECT dy_NPage, dy_NTotal, dy_BPage, dy_BTotal, dy_newpage, dy_Qn, dy_Rowcount, dy_pagecount "
                                  "FROM Pz_ationprint WHERE AcID = :a"));
        q.bind(QStringLiteral("a"), acid).exec();
        QList<FieldInfo> fields{textField("AcID"), textField("aCODE", 25), textField("wh_mc", 60), textField("Direction", 1)};
        // The order of kPrintFlags is used in four places: these fields, the first six columns of
        // the SELECT above, the columns of the INSERT and its placeholders f0 to f5. They have to
        // change together.
        for (const char* f : kPrintFlags)
            fields.append(textField(f, 5));
        fields << intField("dy_Rowcount") << intField("dy_pagecount");
        DataPacket out(fields);
        if (q.next()) {
            QVariantList row{acid, code, name, direction};
            for (int i = 0; i < 6; ++i)
                row.append(q.value(i).toInt() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            row << q.value(6).toInt() << q.value(7).toInt();
            out.appendRow(row);
        }
        // The count is taken before the packet is moved. An account without settings gives an
        // empty packet along with the -102.
        call.setReturnValue(out.rowCount() == 0 ? -102 : 0);
        call.setResult(std::move(out));
        return;
    }
    if (mode != u"W")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 %2。").arg(call.definition().name, mode));
    const int rows = int(call.integer(u"@dy_Rowcount"));
    // Tested before the delete below, so a refused write leaves the stored settings as they were.
    if (rows < 1 || rows > 80) {
        call.setReturnValue(-103);
        return;
    }
    // Delete and insert replace the settings whether or not there were any before, and leave one
    // row for the account.
    SqlQuery(c, QStringLiteral("DELETE FROM Pz_ationprint WHERE AcID = :a")).bind(QStringLiteral("a"), acid).exec();
    SqlQuery w(c,
               QStringLiteral("INSERT INTO Pz_ationprint (AcID, dy_NPage, dy_NTotal, dy_BPage, dy_BTotal, dy_newpage, dy_Qn, dy_Rowcount, "
                              "dy_pagecount) VALUES (:a, :f0, :f1, :f2, :f3, :f4, :f5, :r, :p)"));
    w.bind(QStringLiteral("a"), acid);
    for (int i = 0; i < 6; ++i)
        w.bind(QStringLiteral("f%1").arg(i), flagOf(call, kPrintFlags[i]) ? 1 : 0);
    // A negative page count is stored as 0.
    w.bind(QStringLiteral("r"), rows).bind(QStringLiteral("p"), std::max<qint64>(0, call.integer(u"@dy_pagecount"))).exec();
    call.setReturnValue(0);
}

// "PZ_ationprint111": 'C' the cash and bank accounts, 'D' every account
// below the classes (dataid, ACODE, wh_mc, DIRECTION, child); 'A' the
// posted lines of "@AcID" of the year in date order (DATE, NUMBER, Notes,
// RED_Z, PERIOD, JF_TTOTAL, DF_TTOTAL).
void bookPrintLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Op_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"C" || mode == u"D") {
        // Created before the account query starts, so that its own reading does not fall into an
        // open result.
        const CashClasses classes(c);
        SqlQuery q(c,
                   QStringLiteral("SELECT dataid, aCode, wh_mc, direction, child, lel FROM ation_pz WHERE deled = 0 AND lel >= 2 "
                                  "ORDER BY dataid"));
        q.exec();
        DataPacket out({textField("dataid"), textField("ACODE", 25), textField("wh_mc", 60), textField("DIRECTION", 1), intField("child")});
        while (q.next())
            if (mode == u"D" || classes.inClass(q.value(0).toString(), 0))
                out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    if (mode != u"A")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 %2。").arg(call.definition().name, mode));
    const QString acid = requiredText(call, u"@AcID").trimmed();
    const Calendar cal = Calendar::load(c);
    // The date range below uses the first and the last period, and first() and last() must not be
    // called on an empty list.
    if (cal.periods().isEmpty()) {
        call.setReturnValue(-1);
        return;
    }
    // Spans the whole calendar from the start of its first period to the end of its last. The
    // posted layer is fixed, so no option is asked, and the empty filter takes the lines of all
    // departments and other items.
    const DataPacket lines = accountLines(c, acid, cal.periods().first().begin, cal.periods().last().end, Layers::Posted, AuxFilter{});
    DataPacket out({textField("DATE", 10), textField("NUMBER", 30), textField("Notes", 250), textField("RED_Z", 1), intField("PERIOD"),
                    decField("JF_TTOTAL", M), decField("DF_TTOTAL", M)});
    for (int r = 0; r < lines.rowCount(); ++r) {
        auto v = [&](const char* name) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(name))); };
        // Derived from the amounts: a negative debit or credit makes the line red.
        // accountReconciliation takes its RED_Z from the stored column instead.
        const bool red = unitsOf(v("JF_Ttotal"), M) < 0 || unitsOf(v("DF_Ttotal"), M) < 0;
        out.appendRow({v("DATE"), v("cwpz_jm").toString().trimmed() + QStringLiteral("_") + v("pz_no").toString(), v("Notes"),
                       red ? QStringLiteral("T") : QStringLiteral("F"), v("PERIOD"), v("JF_Ttotal"), v("DF_Ttotal")});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The diary's declaration is long, so it stands apart from the registration. The bodies fetch
// their parameters by name, so a renamed entry has to be renamed in accountDiary as well.
QList<ProcParam> diaryParams()
{
    return {text("@cMode", 1),     text("@OP_id", 25),      text("@Sacid", 50),    text("@Eacid", 50),     text("@DepartmentId", 25),
            integer("@lTimeMode"), integer("@StartPeriod"), integer("@EndPeriod"), text("@StartDate", 10), text("@EndDate", 10),
            integer("@laccte"),    integer("@lOther"),      integer("@lVisable")};
}

} // namespace

// Ties each procedure name to its parameters, its body and the right it needs. Readers are marked
// readOnly. The three procedures that can write carry a commit rule instead, which names the
// outcome a commit depends on.
void registerBooks(Catalogues& c)
{
    // Shared by the opening and the diary, which the same windows call. The detail ledger stands
    // first and is therefore the function named to an operator who holds none of the five.
    const auto ledgerBooks = [](const ProcedureCall& call) {
        return anyBookRight(call, {kDetailLedgerRight, kJournalRight, kCashJournalRight, kBankJournalRight, kGeneralLedgerRight});
    };
    c.procedures.add(
        {.name = QStringLiteral("PZ_HQ_Qctotal;1"),
         .params = {text("@prm_select", 30), text("@prm_acid", 50), text("@prm_dcid", 25), text("@prm_zcid", 25), text("@prm_ddataid", 25),
                    text("@prm_mcid", 50), text("@prm_enddate", 10), decimal("@prm_qicqty", Q), decimal("@prm_qicyue", M),
                    decimal("@prm_ljJF_Tqty", Q), decimal("@prm_ljDF_T", M), decimal("@prm_ljDF_Tqty", Q), decimal("@prm_ljJF_T", M),
                    decimal("@prm_wqicyue", M), decimal("@prm_wljDF_T", M), decimal("@prm_wljJF_T", M)},
         .body = bookOpening,
         .description = QStringLiteral("a book's opening: the balance at a date on the account's side and the year's sums to it"),
         .readOnly = true,
         .rightOfCall = ledgerBooks});
    // A second name for the body bookOpening, with fewer outputs and its own list of rights, which
    // includes the cashier's check and the book print.
    c.procedures.add(
        {.name = QStringLiteral("N_HQ_FWLtotal;1"),
         .params = {text("@prm_select", 30), text("@prm_acid", 50), text("@prm_dcid", 25), text("@prm_zcid", 25), text("@prm_ddataid", 25),
                    text("@prm_enddate", 10), decimal("@prm_qicqty", Q), decimal("@prm_qicyue", M), decimal("@prm_ljJF_Tqty", Q),
                    decimal("@prm_ljJF_T", M), decimal("@prm_ljDF_Tqty", Q), decimal("@prm_ljDF_T", M)},
         .body = bookOpening,
         .description = QStringLiteral("a book's or the cashier's check's balance at a date, as PZ_HQ_Qctotal"),
         .readOnly = true,
         .rightOfCall = [](const ProcedureCall& call) {
             return anyBookRight(call, {kBookPrintRight, kCashJournalRight, kBankJournalRight, kDetailLedgerRight, kCashierCheckRight});
         }});
    c.procedures.add(
        {.name = QStringLiteral("PZ_ationprint;1"),
         .params = {text("@cMode", 1), text("@AcID", 50), text("@dy_NPage", 5), text("@dy_NTotal", 5), text("@dy_BPage", 5),
                    text("@dy_BTotal", 5), text("@dy_newpage", 5), text("@dy_Qn", 5), integer("@dy_Rowcount"), integer("@dy_pagecount")},
         .body = bookPrintSettings,
         .description = QStringLiteral("an account's book print settings"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) {
             CallRight r = anyBookRight(call, {kBookPrintRight, kPrintReportsRight});
             // One procedure both reads and writes, so whether the call changes data depends on
             // its mode. The mode is trimmed and put in upper case exactly as in
             // bookPrintSettings, so both see the same value.
             r.changes = call.text(u"@cMode").trimmed().toUpper() == u"W";
             return r;
         }});
    c.procedures.add({.name = QStringLiteral("PZ_ationprint111;1"),
                      .params = {text("@cMode", 1), text("@Op_ID", 25), text("@AcID", 50)},
                      .body = bookPrintLines,
                      .description = QStringLiteral("the book print's accounts and an account's posted lines of the year"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          return anyBookRight(call, {kBookPrintRight, kPrintReportsRight});
                      }});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_KMDiary;1"),
                      .params = diaryParams(),
                      .body = accountDiary,
                      .description = QStringLiteral("the detail ledger's and journals' account lists and lines"),
                      .readOnly = true,
                      .rightOfCall = ledgerBooks});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_KMZZ;1"),
                      .params = {text("@cMode", 1), text("@OP_id", 25), text("@szacid", 50), text("@lSAtype", 50), text("@lEAtype", 50),
                                 integer("@lSClass"), integer("@lEClass"), integer("@lLast")},
                      .body = generalLedger,
                      .description = QStringLiteral("the general ledger: its accounts and an account's openings and months"),
                      .readOnly = true,
                      .functionRight = kGeneralLedgerRight});
    c.procedures.add(
        {.name = QStringLiteral("Pz_HQ_Balctable;1"),
         .params = {text("@prm_Op_ID", 25), integer("@prm_SPeriod"), integer("@prm_EPeriod"), integer("@prm_Class"),
                    integer("@prm_Account"), integer("@prm_Visible"), integer("@prm_AppCode", InOut), text("@prm_ErrorMsg", 256, InOut)},
         .body = trialBalance,
         .description = QStringLiteral("the trial balance: every account's balances and movements per period"),
         .readOnly = true,
         .functionRight = kTrialBalanceRight});
    // The reconciliation opens from the balance table, the general ledger,
    // the account summary and the trial balance.
    const auto reconciliationRight = [](const ProcedureCall& call) {
        return anyBookRight(call, {kAccountBalanceRight, kGeneralLedgerRight, kSummaryRight, kTrialBalanceRight});
    };
    c.procedures.add({.name = QStringLiteral("Pz_AtypeWldz;1"),
                      .params = {text("@szAcID", 50), text("@StartDate", 10), text("@EndDate", 10), integer("@Account"),
                                 decimal("@Debitqichu", M, InOut), decimal("@Lendqichu", M, InOut), text("@direction", 1, InOut)},
                      .body = accountReconciliation,
                      .description = QStringLiteral("an account's lines of a date range with their groups and the balance before"),
                      .readOnly = true,
                      .rightOfCall = reconciliationRight});
    c.procedures.add({.name = QStringLiteral("Pz_Save_wldzzuid;1"),
                      .params = {integer("@ldj_jlid"), integer("@lzu_ID"), text("@cTableTag", 1)},
                      .body = saveReconciliationGroup,
                      .description = QStringLiteral("a voucher line's reconciliation group"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [reconciliationRight](const ProcedureCall& call) {
                          // Saving a group asks for the same functions as reading the
                          // reconciliation and adds the mark that the call changes data.
                          CallRight r = reconciliationRight(call);
                          r.changes = true;
                          return r;
                      }});
    c.procedures.add({.name = QStringLiteral("Pz_BmSYB;1"),
                      .params = {text("@sDepart", 25), integer("@nPeriod"), integer("@nRecord"), integer("@nType")},
                      .body = departmentProfitLoss,
                      .description = QStringLiteral("a department's and the company's income or expense per first-level account"),
                      .readOnly = true,
                      .functionRight = kDepartmentPLRight});
    c.procedures.add({.name = QStringLiteral("Pz_AtypeBalc;1"),
                      .params = {text("@prm_Op_ID", 25), text("@prm_SAcId", 50), text("@prm_EAcId", 50), integer("@prm_SPeriod"),
                                 integer("@prm_EPeriod"), integer("@prm_Account")},
                      .body = accountBalanceTable,
                      .description = QStringLiteral("the account balance table: a range's balances and movements per period"),
                      .readOnly = true,
                      .functionRight = kAccountBalanceRight});
    c.procedures.add(
        {.name = QStringLiteral("Pz_KmHzb;1"),
         .params = {integer("@Period"), integer("@cwpz_lx"), text("@DF_TSubject", 4000), text("@JF_TSubject", 4000), integer("@Logic"),
                    integer("@DF_TCond"), integer("@JF_TCond"), text("@ZDR", 25), integer("@SubjectLevel"), integer("@RangeType"),
                    text("@RangeStart", 20), text("@RangeEnd", 20), integer("@VoucherState"), integer("@VoucherCount", InOut),
                    integer("@HaveKeepAcnt", InOut), integer("@AttachCount", InOut), text("@Oper_Id", 25)},
         .body = accountSummary,
         .description = QStringLiteral("the account summary of a period's vouchers with their counts"),
         .readOnly = true,
         .functionRight = kSummaryRight});
    c.procedures.add({.name = QStringLiteral("X_CxCzy;1"),
                      .params = {},
                      .body = operatorNames,
                      .description = QStringLiteral("the operators for the account summary's maker choice"),
                      .readOnly = true,
                      .functionRight = kSummaryRight});
    QList<ProcParam> schemeParams{text("@prm_Mode", 1), text("@prm_ZY", 1), text("@prm_zcid", 25), text("@prm_MB_mc", 20),
                                  text("@prm_ZB_mc", 50)};
    // Twenty slot parameters between the five leading ones and the two outputs, 27 in all. The
    // names come from slotName, as in bindSlots, which reads them back.
    for (int k = 1; k <= kSlots; ++k)
        schemeParams.append(text(QByteArray("@prm_" + slotName(k).toLatin1()).constData(), 255));
    schemeParams.append(integer("@prm_AppCode", InOut));
    schemeParams.append(text("@prm_ErrorMsg", 256, InOut));
    // The rule looks at "@prm_AppCode" and not at the return value, because bookSchemes returns 0
    // even when it refuses.
    c.procedures.add({.name = QStringLiteral("PZ_Set_KjZb;1"),
                      .params = schemeParams,
                      .body = bookSchemes,
                      .description = QStringLiteral("the operator's saved book schemes and summary options"),
                      .commitRule = CommitRule::appCodeAtLeast(0),
                      .rightOfCall = schemeRight});
    c.procedures.add({.name = QStringLiteral("PZ_zdyxm_lb;1"),
                      .params = {},
                      .body = customItemNames,
                      .description = QStringLiteral("the names of the custom line items"),
                      .readOnly = true});
}

} // namespace ledra::db
