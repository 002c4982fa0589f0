// The pickers' procedures: the selection procedure of every base kind
// (the children of a class, as `BaseSelect` prepares them), the search
// procedure of the picker's find box (a text in code, name or mnemonic)
// and the full name of a record by the parameter that names its kind
// ("Jb_HQ_wh_mcid;1", `GetFullNameByID`). Pickers list records in use
// only: stopped records are left out.
#include "db/procedures/basedata/BaseDataAreas.h"
#include "db/procedures/basedata/BaseKinds.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "common/numeric/Decimal.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/DataRights.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// Blank or missing input falls back to the root, so a picker opened without a class shows the top
// level. The parameter name is passed in because the procedures spell it differently: "@szpid" for
// most, "@szPid" for accounts and "@szacid" for the kind "DW".
QString parentOf(const ProcedureCall& call, const char* name = "@szpid")
{
    const QString id = call.text(QString::fromLatin1(name)).trimmed();
    return id.isEmpty() ? kRootId : id;
}

// The find text as a LIKE pattern ("%" + text + "%"), matched ignoring case.
QString patternOf(const ProcedureCall& call, const char* name)
{
    // The text is trimmed before the signs go on, so " ab " becomes "%AB%". A text that already
    // begins or ends with "%" keeps its own sign and gets no second one there.
    QString p = call.text(QString::fromLatin1(name)).trimmed().toUpper();
    if (!p.startsWith(u'%'))
        p.prepend(u'%');
    // This test runs after the prepend. A blank text is already "%" by now and stays a single "%",
    // which matches any text, so an empty find box lists everything the other conditions let
    // through.
    if (!p.endsWith(u'%'))
        p.append(u'%');
    return p;
}

// Builds one parenthesised OR group, so callers can join it to other conditions with AND without
// the ORs escaping. The alias must be t. Each column has its own placeholder name, and
// matchValues() supplies the same pattern under all of them; a further column needs a new name in
// both places.
QString matchSql(const BaseKind& kind, bool barCode = false)
{
    QString sql =
        QStringLiteral("(t.%1 LIKEI :pat OR t.%2 LIKEI :pat2").arg(QLatin1StringView(kind.codeColumn), QLatin1StringView(kind.nameColumn));
    // The table SC_T_JLDW is searched by its code and name columns alone; the mnemonic column
    // mc_py is tested for the other kinds.
    if (QLatin1StringView(kind.table) != u"SC_T_JLDW")
        sql += QStringLiteral(" OR t.mc_py LIKEI :pat3");
    // Only the goods search asks for the bar code, because the condition names a column t.BarCode
    // that the table must have.
    if (barCode)
        sql += QStringLiteral(" OR t.BarCode LIKEI :pat4");
    return sql + u')';
}

// Returns all four values whatever matchSql() wrote. A partner search, for example, has no :pat4
// in its statement but still binds that name, so the binding has to accept names the statement
// does not use.
QList<std::pair<QString, QVariant>> matchValues(const QString& pattern)
{
    return {{QStringLiteral("pat"), pattern},
            {QStringLiteral("pat2"), pattern},
            {QStringLiteral("pat3"), pattern},
            {QStringLiteral("pat4"), pattern}};
}

// The data-right letters of a partner choice: 2 customers, 1 suppliers, else both.
QStringList partnerRightLetters(qint64 clientType)
{
    if (clientType == 2)
        return {QStringLiteral("C")};
    if (clientType == 1)
        return {QStringLiteral("S")};
    // The numbers 2 and 1 mean the same here as in clientTypeFilter(). Change the two together, or
    // the rights would be tested for one group of partners while the rows come from another.
    return {QStringLiteral("C"), QStringLiteral("S")};
}

// The data-right letter of a simple kind, if it carries data rights.
QStringList simpleRightLetters(const char* letter)
{
    const QString l = dataRightLetterOfKind(QString::fromLatin1(letter));
    // A kind without a letter gives an empty list, not a list holding one empty letter.
    return l.isEmpty() ? QStringList{} : QStringList{l};
}

// Returns a complete condition in either case. Callers put " AND " around it without checking, so
// a kind without a deled column gets the always-true "1 = 1" instead of an empty text.
QString live(const BaseKind& kind)
{
    return kind.hasDeled ? QStringLiteral("t.deled = 0") : QStringLiteral("1 = 1");
}

// ---- goods ----------------------------------------------------------

enum class Stock { Book, Physical, Commission, All };

// The store whose stock a goods picker shows: the business warehouses of
// the consignment kinds, else the store given (its branch), else all.
QString storeOf(const ProcedureCall& call, Stock source, const char* param)
{
    // For the consignment stock the store parameter is not read at all; the warehouse follows from
    // "@commtion" alone. 4 gives 9999900002, 5 gives 9999900003, and any other number, 0 included,
    // gives 9999900001.
    if (source == Stock::Commission) {
        switch (call.integer(u"@commtion")) {
        case 4:
            return QStringLiteral("9999900002");
        case 5:
            return QStringLiteral("9999900003");
        default:
            return QStringLiteral("9999900001");
        }
    }
    const QString store = call.text(QString::fromLatin1(param)).trimmed();
    // The root stands for every store. It is turned into an empty text because goodsRows() takes
    // an empty store as "no store condition".
    return store == kRootId ? QString() : store;
}

// Goods rows with their stock quantity and cost amount when asked: a
// class carries the sums of the goods below it. `where` picks the rows.
DataPacket goodsRows(Connection& c, const QString& where, QList<std::pair<QString, QVariant>> values, bool withStock, Stock source,
                     const QString& store, int idLength, const QString& order = QStringLiteral("t.dataid"))
{
    const BaseKind& kind = *kindByLetter(QStringLiteral("P"));
    ColumnSet cols = recordColumns(kind);
    // Inside this column text a comma ends a column, so the arguments of COALESCE are separated by
    // a semicolon. The COALESCE gives 0 to goods that have no row in the joined stock query.
    const ColumnSet more = parseColumns(QStringLiteral("Unit:s8=t.unit_mc1,qty:p=COALESCE(s.qty; 0),total:m=COALESCE(s.total; 0)"));
    // The select text and the field list must grow together and in the same order, since
    // fetchPacket() is handed the fields separately from the statement.
    cols.select += QStringLiteral(", ") + more.select;
    cols.fields += more.fields;
    // Stands in for the stock query when no stock is wanted. Its single row has the key '', which
    // equals no listed id, so the LEFT JOIN finds nothing and quantity and total come out as 0.
    // The outer statement thus keeps one shape for both cases.
    QString stock = QStringLiteral("SELECT '' AS k, 0 AS qty, 0 AS total");
    if (withStock) {
        // An id begins with the id of its class, so cutting scid to the length of the listed rows
        // adds each item to the row it lies under. With idLength 10, an item whose id has 20
        // characters counts for the row that equals its first 10. With 0 the full id is the key,
        // which suits a list of goods without classes.
        const QString key = idLength > 0 ? QStringLiteral("substr(m.scid, 1, %1)").arg(idLength) : QStringLiteral("m.scid");
        // The store is compared as a prefix of ccid, so a store class takes in the stores below
        // it. A store id of 10 characters matches each ccid that begins with those 10.
        QString filter = store.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("substr(m.ccid, 1, :storeLength) = :store");
        // Physical stock is added up from the lines of posted bills (Draft = 2) of types 46 to 49,
        // with cbtotal as the amount. The other sources read the balance table sckgoods, with
        // total as the amount. Both queries must return the columns k, qty and total, because the
        // outer statement uses those names.
        if (source == Stock::Physical)
            stock =
                QStringLiteral(
                    "SELECT %1 AS k, CAST(SUM(m.qty) AS BIGINT) AS qty, CAST(SUM(m.cbtotal) AS BIGINT) AS total FROM dly m JOIN sd_lead h ON h.dcode = m.dcode "
                    "WHERE h.Draft = 2 AND m.billstyle IN (46, 47, 48, 49) AND m.scid <> '' AND %2 GROUP BY %1")
                    .arg(key, filter);
        else
            stock =
                QStringLiteral(
                    "SELECT %1 AS k, CAST(SUM(m.qty) AS BIGINT) AS qty, CAST(SUM(m.total) AS BIGINT) AS total FROM sckgoods m WHERE %2 GROUP BY %1")
                    .arg(key, filter);
        // These two values are added only when the filter above names them, that is, when a store
        // was given.
        if (!store.isEmpty())
            values += {{QStringLiteral("store"), store}, {QStringLiteral("storeLength"), int(store.size())}};
    }
    // The arg() call with several arguments fills all markers in one pass, so text inserted for
    // one marker is not searched again for others. The inner queries have had their own markers
    // filled before they arrive here.
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT %1 FROM gtion t %2 LEFT JOIN (%3) s ON s.k = t.dataid WHERE %4 ORDER BY %5")
                            .arg(cols.select, cols.joins, stock, where, order)));
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    return q.fetchPacket(cols.fields);
}

// The goods selections: "@szpid" the class, "@bHaveQty" with stock, the
// store or stock kind of each variant; "@szGoodsProp" narrows to one
// costing method.
void goodsSelection(ProcedureCall& call, Stock source, const char* storeParam)
{
    // Builds the condition and its values side by side: each piece of SQL added to the text brings
    // its placeholder values into the list. goodsRows() then runs both, so a condition added
    // without its value would leave a placeholder unbound.
    const QString parent = parentOf(call);
    QString where = QStringLiteral("t.Pid = :p AND t.deled = 0");
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("p"), parent}};
    const QString method = call.text(u"@szGoodsProp").trimmed();
    // Classes (child > 0) stay in the list whatever their costing method, since otherwise the user
    // could not open them to reach the goods below. A blank method or the root means no narrowing.
    if (!method.isEmpty() && method != kRootId) {
        where += QStringLiteral(" AND (t.child > 0 OR t.GoodsProp = :method)");
        values.append({QStringLiteral("method"), method});
    }
    where += andDataRights(call, {QStringLiteral("P")}, values);
    // Length of the ids one level below the parent: 10 under the root, and 5 more than the
    // parent's elsewhere, so a class with a 10-character id has children of 15. goodsRows() groups
    // the stock by this length; a wrong value would make the sums miss their rows.
    const int childLength = parent == kRootId ? 10 : int(parent.size()) + 5;
    call.setResult(goodsRows(call.connection(), where, values, call.integer(u"@bHaveQty") != 0, source, storeOf(call, source, storeParam),
                             childLength));
    call.setReturnValue(0);
}

// "Jb_HQ_SP_lb": "@zdy1" the find text, "@zdy2" '0' without stock (else
// with), "@szccid" the store: the goods (not classes) that match.
void goodsSearch(ProcedureCall& call)
{
    const BaseKind& kind = *kindByLetter(QStringLiteral("P"));
    QList<std::pair<QString, QVariant>> values = matchValues(patternOf(call, "@zdy1"));
    values.append({QStringLiteral("root"), kRootId});
    // Blank and "0" leave the stock out, "2" shows the physical stock, and any other text shows
    // the book stock.
    const QString mode = call.text(u"@zdy2").trimmed();
    // Must stay a statement of its own. andDataRights() can add values to the list, while
    // goodsRows() takes the list by value and C++ does not fix the order in which arguments are
    // evaluated. Called inside the argument list, it could run after the copy was made.
    const QString rights = andDataRights(call, {QStringLiteral("P")}, values);
    // Only goods without children are listed, so the stock needs no adding up by class and
    // idLength is 0.
    call.setResult(goodsRows(call.connection(),
                             QStringLiteral("t.deled = 0 AND t.child = 0 AND t.dataid <> :root AND ") + matchSql(kind, true) + rights,
                             values, !mode.isEmpty() && mode != u"0", mode == u"2" ? Stock::Physical : Stock::Book,
                             storeOf(call, Stock::Book, "@szccid"), 0, QStringLiteral("t.ACode, t.dataid")));
    call.setReturnValue(0);
}

// ---- partners -------------------------------------------------------

// Partner rows with their balances when asked: receivable and payable
// (opening plus the posted bills on the receivable and payable key
// accounts), other receivable and payable.
DataPacket partnerRows(Connection& c, const QString& where, QList<std::pair<QString, QVariant>> values, bool withTotals, int idLength,
                       const QString& order = QStringLiteral("t.dataid"))
{
    const BaseKind& kind = *kindByLetter(QStringLiteral("C"));
    ColumnSet cols = recordColumns(kind);
    // The payable sums are subtracted, which turns their sign round: with an opening FkTotal00 of
    // 50 and a sum of -250 on the payable account, fkTotal shows 300. The receivable sums are
    // added as they are, so an opening 100 and a sum of 300 give 400.
    const ColumnSet more = parseColumns(
        QStringLiteral("skTotal:m=t.SKTotal00 + COALESCE(s.ar; 0),fkTotal:m=t.FkTotal00 - COALESCE(s.ap; 0),"
                       "QT_YS:m=COALESCE(s.oar; 0),QT_YF:m=0 - COALESCE(s.oap; 0)"));
    cols.select += QStringLiteral(", ") + more.select;
    cols.fields += more.fields;
    // The same device as in goodsRows(): a single row with the key '' keeps the join valid and
    // leaves only the opening amounts in the result.
    QString totals = QStringLiteral("SELECT '' AS k, 0 AS ar, 0 AS ap, 0 AS oar, 0 AS oap");
    if (withTotals) {
        const QString key = idLength > 0 ? QStringLiteral("substr(d.dcid, 1, %1)").arg(idLength) : QStringLiteral("d.dcid");
        // Adds up the lines booked on one key account, whose id is looked up in Pz_KMDB by its key
        // name. If the name has no entry, the subquery is NULL, the comparison is never true and
        // the sum is 0. Four such sums stand side by side, so one grouped pass over dly serves all
        // the balances.
        auto sumOf = [](const char* keyName) {
            return QStringLiteral(
                       "CAST(SUM(CASE WHEN d.acid = (SELECT acid FROM Pz_KMDB WHERE dbxm_mcEn = '%1') THEN d.total ELSE 0 END) AS BIGINT)")
                .arg(QLatin1StringView(keyName));
        };
        // Only lines of posted bills that name a partner and no goods item (scid = '') count.
        // Grouping works as for goods: by the id prefix of the listed level, or by the whole id
        // when idLength is 0.
        totals = QStringLiteral("SELECT %1 AS k, %2 AS ar, %3 AS ap, %4 AS oar, %5 AS oap FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                "WHERE h.Draft = 2 AND d.scid = '' AND d.dcid <> '' GROUP BY %1")
                     .arg(key, sumOf("AR_ID"), sumOf("AP_ID"), sumOf("OTHERAR_ID"), sumOf("OTHERAP_ID"));
    }
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT %1 FROM ction t %2 LEFT JOIN (%3) s ON s.k = t.dataid WHERE %4 ORDER BY %5")
                            .arg(cols.select, cols.joins, totals, where, order)));
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    return q.fetchPacket(cols.fields);
}

// A client type's partners: 2 customers, 1 suppliers, any other all.
QString clientTypeFilter(qint64 clientType)
{
    if (clientType == 2)
        return QStringLiteral(" AND t.if_KH = 1");
    if (clientType == 1)
        return QStringLiteral(" AND t.if_KH = 0");
    return {};
}

// "Jb_HQ_ctionSX;1": "@clienttype", "@szpid", "@bHaveTotal".
void partnerSelection(ProcedureCall& call)
{
    const QString parent = parentOf(call);
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("p"), parent}};
    const qint64 clientType = call.integer(u"@clienttype");
    // Called before the argument list below, for the same reason as in goodsSearch(): the values
    // it adds must be in the list before partnerRows() copies it.
    const QString rights = andDataRights(call, partnerRightLetters(clientType), values);
    call.setResult(partnerRows(call.connection(), QStringLiteral("t.Pid = :p AND t.deled = 0") + clientTypeFilter(clientType) + rights,
                               values, call.integer(u"@bHaveTotal") != 0, parent == kRootId ? 10 : int(parent.size()) + 5));
    call.setReturnValue(0);
}

// "Jb_HQ_ction_lb": "@zdy1" the find text, "@zdy3" '1' customers, '0'
// suppliers, else all, "@zdy2" '1' with balances.
void partnerSearch(ProcedureCall& call)
{
    const BaseKind& kind = *kindByLetter(QStringLiteral("C"));
    const QString who = call.text(u"@zdy3").trimmed();
    // The find box numbers the groups differently from "@clienttype". Its "1" (customers) becomes
    // 2 and its "0" (suppliers) becomes 1; anything else, blank included, becomes 3, which the
    // filter and the rights both treat as all partners.
    const qint64 clientType = who == u"1" ? 2 : who == u"0" ? 1 : 3;
    QList<std::pair<QString, QVariant>> values = matchValues(patternOf(call, "@zdy1"));
    values.append({QStringLiteral("root"), kRootId});
    const QString rights = andDataRights(call, partnerRightLetters(clientType), values);
    call.setResult(partnerRows(call.connection(),
                               QStringLiteral("t.deled = 0 AND t.child = 0 AND t.dataid <> :root AND ") + matchSql(kind)
                                   + clientTypeFilter(clientType) + rights,
                               values, call.text(u"@zdy2").trimmed() == u"1", 0, QStringLiteral("t.ACode, t.dataid")));
    call.setReturnValue(0);
}

// ---- the other kinds --------------------------------------------------

// A selection or search of a kind whose rows are its record columns.
struct SimplePick {
    const char* selection; // with its parameters below
    const char* search;    // nullptr: none
    const char* letter;
    const char* extraParam; // a further filter of the selection ("@CostType", "@LevelID")
};

// Returns the further condition with its leading " AND ", or an empty text when the kind has none
// or no value was given. A selection passes nullptr and the value is read from the parameter named
// in the table; a search passes the slot that carries it instead. The placeholder values go into
// the caller's list.
QString extraFilter(const ProcedureCall& call, const SimplePick& p, const char* searchParam, QList<std::pair<QString, QVariant>>& values)
{
    const QString extra = QLatin1StringView(p.extraParam ? p.extraParam : "");
    if (extra.isEmpty())
        return {};
    const QString v = call.text(searchParam ? QString::fromLatin1(searchParam) : extra).trimmed();
    // "0" means no choice here. Classes are kept beside the matching records so that the tree can
    // still be opened down to them.
    if (extra == u"@CostType") {
        if (v.isEmpty() || v == u"0")
            return {};
        values.append({QStringLiteral("extra"), v.toInt()});
        return QStringLiteral(" AND (t.child > 0 OR t.CostType = :extra)");
    }
    // "@LevelID": the projects of one class.
    if (v.isEmpty() || v == kRootId)
        return {};
    // The value is matched as an id prefix, so the class itself and everything below it qualify. A
    // value of 10 characters compares the first 10 characters of each dataid.
    values.append({QStringLiteral("extra"), v});
    values.append({QStringLiteral("extraLength"), int(v.size())});
    return QStringLiteral(" AND substr(t.dataid, 1, :extraLength) = :extra");
}

// Lists the direct children of one class of a kind in the table below. The kind "DW" gets its
// class in "@szacid", and the registration at the end of the file declares that same name; the two
// choices must agree.
void simpleSelection(ProcedureCall& call, const SimplePick& p)
{
    const BaseKind& kind = *kindByLetter(QString::fromLatin1(p.letter));
    QList<std::pair<QString, QVariant>> values{
        {QStringLiteral("p"), parentOf(call, QLatin1StringView(p.letter) == u"DW" ? "@szacid" : "@szpid")}};
    // Both calls add to the same list. Which runs first does not matter, because the values are
    // bound by name, but both must be done before the list goes to selectRecords().
    const QString filter = extraFilter(call, p, nullptr, values) + andDataRights(call, simpleRightLetters(p.letter), values);
    call.setResult(selectRecords(call.connection(), kind, QStringLiteral("t.Pid = :p AND ") + live(kind) + filter, values));
    call.setReturnValue(0);
}

// Searches the whole kind at any depth, leaving out only the root record. Unlike the goods and
// partner searches it sets no condition on child, so classes can be found too. Any further filter
// of the kind arrives in "@zdy2".
void simpleSearch(ProcedureCall& call, const SimplePick& p)
{
    const BaseKind& kind = *kindByLetter(QString::fromLatin1(p.letter));
    QList<std::pair<QString, QVariant>> values = matchValues(patternOf(call, "@zdy1"));
    values.append({QStringLiteral("root"), kRootId});
    const QString filter = extraFilter(call, p, "@zdy2", values) + andDataRights(call, simpleRightLetters(p.letter), values);
    call.setResult(selectRecords(call.connection(), kind,
                                 QStringLiteral("t.dataid <> :root AND ") + live(kind) + QStringLiteral(" AND ") + matchSql(kind) + filter,
                                 values, QStringLiteral("t.%1, t.dataid").arg(QLatin1StringView(kind.codeColumn))));
    call.setReturnValue(0);
}

// Each entry yields a selection and, if named, a search. The registered procedures keep references
// to these entries, so the table must live as long as the catalogue does. Each letter must be one
// that kindByLetter() knows, because its answer is dereferenced without a check.
const SimplePick kSimplePicks[] = {
    {"Jb_HQ_DQ_LXSX;1", nullptr, "R", nullptr},           {"Jb_HQ_stionSX;1", "Jb_HQ_stion_lb", "K", nullptr},
    {"Jb_HQ_etionSX;1", "Jb_HQ_etion_lb", "E", nullptr},  {"Jb_HQ_DepartSX;1", "Jb_HQ_depart_lb", "D", "@CostType"},
    {"JB_HQ_jtionSX;1", "Jb_HQ_jtion_lb", "J", nullptr},  {"JB_HQ_mtionSX;1", "Jb_HQ_mtion_lb", "M", "@LevelID"},
    {"JB_HQ_SPXXSX;1", "Jb_HQ_Ggtion_lb", "GP", nullptr}, {"p_base_GetDWTypeTree;1", "Jb_HQ_ProduceBase_lb", "DW", nullptr},
    {"Jb_HQ_PPSX;1", "Jb_HQ_pp_lb", "Q", nullptr},
};

// ---- accounts, bill types, purposes, operators, cost objects, stock kinds

// Accounts (trade side "Jb_HQ_AtionSX;1" and finance side
// "Jb_HQ_ation_pzSX;1"): the accounts below "@szPid" (the classes at the
// root) that are not deleted. With "@bHaveTotal", over the account and its
// sub-accounts: the opening balance (JF_PR00, DF_PR00), the posted debit
// and credit of period "@Period" of the books' year (JF_T, DF_T; period 0:
// the whole year) and the balance after it (JF_PR debit or DF_PR credit).
struct AccountBalances {
    bool wanted = false;
    int year = 0;
    int period = 0;
};

DataPacket accountRows(Connection& c, const QString& where, QList<std::pair<QString, QVariant>> values, const AccountBalances& b)
{
    // True when the id in %1 begins with the id of the account on the row. The length comes from
    // the row itself, so accounts of different depth can stand in one list, which a search needs;
    // goods and partners use a fixed length instead.
    const QString branch = QStringLiteral("substr(%1, 1, length(t.dataid)) = t.dataid");
    // The opening sums read only accounts without children (child = 0), so amounts held on a class
    // are not counted again with those of its sub-accounts. The five columns are opening debit,
    // opening credit, debit and credit of the period, and the net movement up to the period.
    // Without balances five zeros take their place, keeping the column numbers read below
    // unchanged.
    const QString sums = b.wanted
        ? QStringLiteral(
              "CAST(COALESCE((SELECT SUM(s.JF_PR00) FROM ation_pz s WHERE s.child = 0 AND %1), 0) AS BIGINT), "
              "CAST(COALESCE((SELECT SUM(s.DF_PR00) FROM ation_pz s WHERE s.child = 0 AND %1), 0) AS BIGINT), "
              "CAST(COALESCE((SELECT SUM(m.DrAmt) FROM Pz_AcBal m WHERE m.Year = :y1 AND m.Layer = 'P' AND %3 AND %2), 0) AS BIGINT), "
              "CAST(COALESCE((SELECT SUM(m.CrAmt) FROM Pz_AcBal m WHERE m.Year = :y2 AND m.Layer = 'P' AND %4 AND %2), 0) AS BIGINT), "
              "CAST(COALESCE((SELECT SUM(m.DrAmt - m.CrAmt) FROM Pz_AcBal m WHERE m.Year = :y3 AND m.Layer = 'P' AND m.Period <= :p3 AND %2), 0) AS BIGINT)")
              .arg(branch.arg(QStringLiteral("s.dataid")), branch.arg(QStringLiteral("m.acid")),
                   b.period > 0 ? QStringLiteral("m.Period = :p1") : QStringLiteral("m.Period <= :p1"),
                   b.period > 0 ? QStringLiteral("m.Period = :p2") : QStringLiteral("m.Period <= :p2"))
        : QStringLiteral("0, 0, 0, 0, 0");
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT t.dataid, t.child, t.Rec, t.aCode, t.wh_mc, t.direction, %1 FROM ation_pz t "
                                       "WHERE t.deled = 0 AND %2 ORDER BY t.aCode, t.dataid")
                            .arg(sums, where)));
    if (b.wanted) {
        // For period 3 the debit and credit cover period 3 alone, while the net movement covers
        // all periods up to 3. Period 0 sets the limit to 99 and the comparisons to "<=", so all
        // three take in the periods of the whole year. The values are bound only here because the
        // zeros variant has no such placeholders.
        const int upTo = b.period > 0 ? b.period : 99;
        values += {{QStringLiteral("y1"), b.year}, {QStringLiteral("y2"), b.year}, {QStringLiteral("y3"), b.year},
                   {QStringLiteral("p1"), upTo},   {QStringLiteral("p2"), upTo},   {QStringLiteral("p3"), upTo}};
    }
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    // The sums arrive as whole numbers of the smallest money unit; this gives them back their
    // decimal scale.
    auto money = [](qint64 units) { return QVariant::fromValue(Decimal(units, Decimal::kMoneyScale)); };
    static const QList<FieldInfo> fields =
        parseColumns(
            QStringLiteral("dataid:s50,child:i,Rec:i,acode:s25,wh_mc:s60,direction:s1,JF_PR00:m,DF_PR00:m,DF_T:m,JF_T:m,JF_PR:m,DF_PR:m"))
            .fields;
    DataPacket rows(fields);
    while (q.next()) {
        const qint64 dr00 = q.value(6).toLongLong();
        const qint64 cr00 = q.value(7).toLongLong();
        // Opening debit less opening credit plus the net movement. With 100 opening debit and a
        // movement of -150 the balance is -50, shown as 0 in JF_PR and 50 in DF_PR, so at most one
        // of the two is not zero.
        const qint64 balance = dr00 - cr00 + q.value(10).toLongLong();
        // The row must follow the field list, which has the credit DF_T before the debit JF_T. The
        // query returns them the other way round, hence column 9 before column 8.
        rows.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), money(dr00), money(cr00),
                        money(q.value(9).toLongLong()), money(q.value(8).toLongLong()), money(balance > 0 ? balance : 0),
                        money(balance < 0 ? -balance : 0)});
    }
    return rows;
}

void accountSelection(ProcedureCall& call)
{
    AccountBalances b;
    if (call.integer(u"@bHaveTotal") != 0) {
        // The calendar is loaded only when balances are wanted, since the year serves nothing else
        // here.
        b = {true, ledger::Calendar::load(call.connection()).year(), int(call.integer(u"@Period"))};
    }
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("p"), parentOf(call, "@szPid")}};
    const QString rights = andDataRights(call, {QStringLiteral("A")}, values);
    call.setResult(accountRows(call.connection(), QStringLiteral("t.pid = :p") + rights, values, b));
    call.setReturnValue(0);
}

// "Jb_HQ_atype_lb" / "Jb_HQ_ationpz_lb": "@zdy2" the find text.
void accountSearch(ProcedureCall& call)
{
    const QString pattern = patternOf(call, "@zdy2");
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("pat"), pattern},
                                               {QStringLiteral("pat2"), pattern},
                                               {QStringLiteral("pat3"), pattern}};
    const QString rights = andDataRights(call, {QStringLiteral("A")}, values);
    // The empty last argument is an AccountBalances with wanted = false, so found accounts carry
    // zeros in all balance columns. There is no condition on child, so classes can match as well.
    call.setResult(accountRows(call.connection(),
                               QStringLiteral("(t.aCode LIKEI :pat OR t.wh_mc LIKEI :pat2 OR t.mc_py LIKEI :pat3)") + rights, values, {}));
    call.setReturnValue(0);
}

// Bill types ("JB_HQ_billstyleSX;1" below "@szpid", "Jb_HQ_billstyle_lb"
// by "@zdy1"): billstyle, name, dataid, child. A custom type (1000 and up)
// is listed only to an operator who may use it (dj_RTS; the manager all).
DataPacket billTypeRows(const ProcedureCall& call, const QString& where, const QList<std::pair<QString, QVariant>>& values)
{
    Connection& c = call.connection();
    static const ColumnSet cols = parseColumns(QStringLiteral("dataid:s25,child:i,billstyle:i,name:s60=t.wh_mc,acode:s30=t.Name"));
    // The right to a custom type is tested inside the query: types below 1000 pass at once, the
    // manager passes through :manager = 1, and anyone else needs a row in dj_RTS for that type.
    // The names :manager and :op belong to this method, so conditions handed in must use others.
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT %1 FROM Xb_billstyle t WHERE t.Deled = 0 AND %2"
                                       " AND (t.billstyle < 1000 OR :manager = 1 OR EXISTS (SELECT 1 FROM dj_RTS r"
                                       " WHERE r.zcid = :op AND r.billtyle = t.billstyle)) ORDER BY t.billstyle")
                            .arg(cols.select, where)));
    for (const auto& [name, value] : values)
        q.bind(name, value);
    const QString op = call.caller().operatorId;
    q.bind(QStringLiteral("manager"), isManagerOperator(c, op) ? 1 : 0);
    q.bind(QStringLiteral("op"), op);
    q.exec();
    return q.fetchPacket(cols.fields);
}

void billTypeSelection(ProcedureCall& call)
{
    const QString parent = call.text(u"@szpid").trimmed();
    call.setResult(billTypeRows(call, QStringLiteral("t.parid = :p"), {{QStringLiteral("p"), parent.isEmpty() ? kRootId : parent}}));
    call.setReturnValue(0);
}

void billTypeSearch(ProcedureCall& call)
{
    const QString pattern = patternOf(call, "@zdy1");
    // Only the types themselves are found, not their classes (child = 0). The pattern is tried on
    // both wh_mc and Name, the latter being what the picker receives as acode.
    call.setResult(billTypeRows(call, QStringLiteral("t.child = 0 AND (t.wh_mc LIKEI :pat OR t.Name LIKEI :pat2)"),
                                {{QStringLiteral("pat"), pattern}, {QStringLiteral("pat2"), pattern}}));
    call.setReturnValue(0);
}

// The business purposes of a bill type: wh_mc, acode and awh_mc of the
// account, rec.
DataPacket purposeRows(Connection& c, qint64 billType, const QString& pattern)
{
    // A purpose is identified by its number rec, which is turned into text to fill dataid as in
    // other pickers; child is 0 because purposes have no levels. The LEFT JOIN keeps purposes
    // without a matching account, with an empty account code and name.
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "dataid:s25=CAST(t.rec AS VARCHAR(25)),child:i=0,rec:i,wh_mc:s60,acode:s25=COALESCE(a.aCode; ''),awh_mc:s60=COALESCE(a.wh_mc; ''),"
        "acid:s50"));
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT %1 FROM Xb_OType t LEFT JOIN ation_pz a ON a.dataid = t.acid WHERE t.billstyle = :b "
                                       "AND t.wh_mc LIKEI :pat ORDER BY t.rec")
                            .arg(cols.select)));
    q.bind(QStringLiteral("b"), billType).bind(QStringLiteral("pat"), pattern).exec();
    return q.fetchPacket(cols.fields);
}

void purposeSelection(ProcedureCall& call)
{
    call.setResult(purposeRows(call.connection(), call.integer(u"@nbillstyle"), QStringLiteral("%")));
    call.setReturnValue(0);
}

void purposeSearch(ProcedureCall& call)
{
    // The bill type comes as text in "@zdy2". Blank or non-numeric text converts to 0, so the
    // search then looks only among purposes stored under type 0.
    call.setResult(purposeRows(call.connection(), call.text(u"@zdy2").trimmed().toLongLong(), patternOf(call, "@zdy1")));
    call.setReturnValue(0);
}

// The operators (clerks' picker): every operator who may log in.
DataPacket operatorRows(Connection& c, const QString& pattern)
{
    static const ColumnSet cols = parseColumns(
        QStringLiteral("dataid:s25=t.dataid,child:i=0,Rec:i=t.Rec,acode:s25=t.aCode,wh_mc:s60=t.wh_mc"));
    // The inner join to B_ZYqx is what makes an employee an operator: without a row there nobody
    // is listed. Deleted employees are left out even if their row still exists. The plain list
    // calls this with "%" as the pattern.
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT %1 FROM B_ZYqx o JOIN etion t ON t.dataid = o.zcid WHERE t.deled = 0 "
                                       "AND (t.aCode LIKEI :pat OR t.wh_mc LIKEI :pat2 OR t.mc_py LIKEI :pat3) ORDER BY t.aCode")
                            .arg(cols.select)));
    q.bind(QStringLiteral("pat"), pattern).bind(QStringLiteral("pat2"), pattern).bind(QStringLiteral("pat3"), pattern).exec();
    return q.fetchPacket(cols.fields);
}

// Cost objects come with production, which has no table in an account
// set yet: the picker's columns, no rows.
void costObjects(ProcedureCall& call)
{
    call.setResult(DataPacket(parseColumns(QStringLiteral("dataid:s25,child:i,Rec:i,acode:s50,wh_mc:s66,cbdx_ph:s60")).fields));
    call.setReturnValue(0);
}

// ---- names by id --------------------------------------------------------

struct NameParam {
    const char* param;
    const char* table;
    const char* nameColumn;
    const char* idColumn;
    const char16_t* rightLetter = nullptr; // its data rights ("B" a partner by its record)
};

// The parameters that name a kind, as the client's condition slots
// spell them, with the table holding its records. The makers and the
// operator (@Oper_ID, @szClk) are named whatever the data rights say.
constexpr NameParam kNameParams[] = {
    {"@szacid", "ation_pz", "wh_mc", "dataid", u"A"},
    {"@szacidCW", "ation_pz", "wh_mc", "dataid", u"A"},
    {"@szscid", "gtion", "wh_mc", "dataid", u"P"},
    {"@szdcid", "ction", "wh_mc", "dataid", u"B"},
    {"@szOAPBType", "ction", "wh_mc", "dataid", u"B"},
    {"@szOARBType", "ction", "wh_mc", "dataid", u"B"},
    {"@szFBType", "ction", "wh_mc", "dataid", u"B"},
    {"@szzcid", "etion", "wh_mc", "dataid", u"E"},
    {"@szzcid2", "etion", "wh_mc", "dataid", u"E"},
    {"@szEType1", "etion", "wh_mc", "dataid", u"E"},
    {"@Oper_ID", "etion", "wh_mc", "dataid"},
    {"@szClk", "etion", "wh_mc", "dataid"},
    {"@szccid", "stion", "wh_mc", "dataid", u"K"},
    {"@szccid2", "stion", "wh_mc", "dataid", u"K"},
    {"@szDdataid", "department", "wh_mc", "dataid", u"D"},
    {"@szZDataid", "DQ_LX", "wh_mc", "dataid"},
    {"@szmcid", "Mtion", "wh_mc", "dataid", u"M"},
    {"@szjcid", "jtion", "wh_mc", "dataid", u"J"},
    {"@szGPType", "xb_sp_pro", "wh_mc", "dataid"},
    {"@szZType", "FKC_lx", "wh_mc", "dataid"},
    {"@szDWType", "SC_T_JLDW", "MC", "dataid"},
    {"@szPinPai", "Q_PP", "wh_mc", "dataid"},
    {"@billstyle", "Xb_billstyle", "wh_mc", "billstyle"},
    {"@szOperatingType", "Xb_OType", "wh_mc", "rec"},
};

// "Jb_HQ_wh_mcid;1": the one parameter that holds an id answers the full
// name of its record (empty when there is none, or when the caller's data
// rights leave it out); the others stay empty.
void fullNameById(ProcedureCall& call)
{
    // Every parameter that holds a text is looked up on its own, so a call that fills two gets two
    // names back. Blank parameters are passed over and not written.
    for (const NameParam& p : kNameParams) {
        const QString name = QString::fromLatin1(p.param);
        const QString id = call.text(name).trimmed();
        if (id.isEmpty())
            continue;
        // The id is compared as text because two of the id columns, billstyle and rec, are numbers
        // while the parameter is a text. Table and column names come from the constant table
        // above; only the id comes from the caller. There is no condition on deled, so a stopped
        // record still used in old bills keeps its name.
        SqlQuery q(call.connection(),
                   QStringLiteral("SELECT %1 FROM %2 WHERE CAST(%3 AS VARCHAR(50)) = :id")
                       .arg(QLatin1StringView(p.nameColumn), QLatin1StringView(p.table), QLatin1StringView(p.idColumn)));
        q.bind(QStringLiteral("id"), id).exec();
        // Entries without a right letter skip the check. For the others seesRecord() decides for
        // this caller and this id.
        const bool seen = !p.rightLetter || seesRecord(call.connection(), call.caller(), QString::fromUtf16(p.rightLetter), id);
        // The name replaces the id in the same parameter. If the record does not exist or the
        // caller may not see it, the parameter is emptied, and the answer does not tell which of
        // the two it was.
        call.setValue(name, seen && q.next() ? q.value(0).toString().trimmed() : QString());
    }
    call.setReturnValue(0);
}

// The common parameter list of all find procedures. What a "@zdy" slot means is up to the
// procedure: the text is in "@zdy1" for most but in "@zdy2" for accounts, while "@zdy2" asks for
// balances in the partner search and carries the bill type for purposes.
QList<ProcParam> searchParams()
{
    return {text("@zdy1", 100),   text("@zdy2", 100),  text("@zdy3", 100),  text("@zdy4", 100),
            text("@Oper_ID", 25), text("@szccid", 25), text("@szParID", 50)};
}

} // namespace

// Registers every procedure of the pickers in the catalogue. All go through the helper below,
// which marks them as read-only, so a body that writes data must not be added with it.
void addBaseSelectionProcedures(Catalogues& c)
{
    auto read = [&](const char* name, QList<ProcParam> params, ProcedureBody body, const char* what, CostDeclaration cost = {}) {
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = std::move(params),
                          .body = std::move(body),
                          .description = QString::fromUtf8(what),
                          .readOnly = true,
                          .cost = std::move(cost)});
    };
    // The stock amount of goods is its cost.
    const CostDeclaration goodsCost{.columns = {QStringLiteral("total")}};
    // goodsCost refers to the field "total" of goodsRows() by name; rename them together. It is
    // passed with all five goods procedures. Of the four goods selections only this one declares
    // "@szGoodsProp", so narrowing by costing method is offered here alone.
    read(
        "Jb_HQ_SpSX;1", {text("@szpid", 50), text("@szccid", 25), text("@Oper_id", 25), integer("@bHaveQty"), text("@szGoodsProp", 50)},
        [](ProcedureCall& call) { goodsSelection(call, Stock::Book, "@szccid"); }, "the goods below a class, with the stock of a store",
        goodsCost);
    read(
        "JB_HQ_sw_kcSX;1", {text("@szpid", 50), text("@szccid", 25), text("@Oper_id", 25), integer("@bHaveQty")},
        [](ProcedureCall& call) { goodsSelection(call, Stock::Physical, "@szccid"); },
        "the goods below a class, with the physical stock of a store", goodsCost);
    // "@commtion" is declared only for this selection, the one that runs with Stock::Commission,
    // and it alone decides the warehouse.
    read(
        "JB_HQ_comSpSX;1", {text("@szpid", 50), text("@szdcid", 25), integer("@commtion"), text("@Oper_id", 25), integer("@bHaveQty")},
        [](ProcedureCall& call) { goodsSelection(call, Stock::Commission, "@szdcid"); },
        "the goods below a class, with the stock in the consignment warehouse of a kind", goodsCost);
    read(
        "Jb_HQ_FKC_spSX;1", {text("@szpid", 50), text("@szdcid", 25), text("@FKC_lx", 25), text("@Oper_id", 25), integer("@bHaveQty")},
        [](ProcedureCall& call) { goodsSelection(call, Stock::All, "@szdcid"); }, "the goods below a class, with their stock", goodsCost);
    read("Jb_HQ_SP_lb", searchParams(), goodsSearch, "the goods whose code, name, mnemonic or bar code holds a text", goodsCost);

    read("Jb_HQ_ctionSX;1", {integer("@clienttype"), text("@szpid", 25), text("@Oper_id", 25), integer("@bHaveTotal")}, partnerSelection,
         "the partners of a client type below a class, with their balances");
    read("Jb_HQ_ction_lb", searchParams(), partnerSearch, "the partners whose code, name or mnemonic holds a text");

    // p must stay a reference. The lambdas capture it and run long after this loop, and they then
    // reach the entry in the static table; a copy made per pass would be gone by that time.
    for (const SimplePick& p : kSimplePicks) {
        // The class parameter must have the name that simpleSelection() reads, so the test for
        // "DW" is the same in both places.
        QList<ProcParam> params{text(QLatin1StringView(p.letter) == u"DW" ? "@szacid" : "@szpid", 50), text("@Oper_id", 25)};
        if (p.extraParam)
            params.append(text(p.extraParam, 50));
        read(
            p.selection, params, [&p](ProcedureCall& call) { simpleSelection(call, p); }, "the records of a base kind below a class");
        if (p.search)
            read(
                p.search, searchParams(), [&p](ProcedureCall& call) { simpleSearch(call, p); },
                "the records of a base kind whose code, name or mnemonic holds a text");
    }
    read(
        "Jb_HQ_FKC_lxSX;1", {text("@szpid", 25)},
        [](ProcedureCall& call) {
            static const ColumnSet cols = parseColumns(QStringLiteral("dataid:s25,child:i,Rec:i,acode:s50=t.ACode,wh_mc:s66"));
            SqlQuery q(call.connection(),
                       QStringLiteral("SELECT %1 FROM FKC_lx t WHERE t.Pid = :p AND t.deled = 0 ORDER BY t.dataid").arg(cols.select));
            q.bind(QStringLiteral("p"), parentOf(call)).exec();
            call.setResult(q.fetchPacket(cols.fields));
            call.setReturnValue(0);
        },
        "the stock kinds below a class");

    // Both account selections share these parameters and the same body. Whether balances are
    // worked out depends on "@bHaveTotal" alone, not on which of the two names was called.
    const QList<ProcParam> accountParams{integer("@subjecttype"), text("@szPid", 50), integer("@Period"), text("@Oper_id", 25),
                                         integer("@bHaveTotal")};
    read("Jb_HQ_AtionSX;1", accountParams, accountSelection, "the accounts below a class of the chart");
    read("Jb_HQ_ation_pzSX;1", accountParams, accountSelection, "the accounts below a class of the chart, with their balances");
    read("Jb_HQ_atype_lb", searchParams(), accountSearch, "the accounts whose code, name or mnemonic holds a text");
    read("Jb_HQ_ationpz_lb", searchParams(), accountSearch, "the accounts whose code, name or mnemonic holds a text");

    read("JB_HQ_billstyleSX;1", {text("@szpid", 25)}, billTypeSelection, "the bill types below a class");
    read("Jb_HQ_billstyle_lb", searchParams(), billTypeSearch, "the bill types whose name holds a text");
    read("Jb_HQ_OTypeSX;1", {integer("@nbillstyle")}, purposeSelection, "the business purposes of a bill type with their accounts");
    read("Jb_HQ_otype_lb", searchParams(), purposeSearch, "the business purposes of a bill type whose description holds a text");
    read(
        "Jb_HQ_ClkSX;1", {text("@szpid", 25)},
        [](ProcedureCall& call) {
            call.setResult(operatorRows(call.connection(), QStringLiteral("%")));
            call.setReturnValue(0);
        },
        "the operators");
    read(
        "Jb_HQ_czy_lb", searchParams(),
        [](ProcedureCall& call) {
            call.setResult(operatorRows(call.connection(), patternOf(call, "@zdy1")));
            call.setReturnValue(0);
        },
        "the operators whose code, name or mnemonic holds a text");
    read("P_SC_CBDX_TO_JXC;1", {text("@szATypeId", 50)}, costObjects, "the cost objects of an account");

    // The parameters are taken from the same table that fullNameById() walks, so a new entry there
    // is declared and answered without a change here. They are InOut because each carries the id
    // in and the name out.
    QList<ProcParam> nameParams;
    for (const NameParam& p : kNameParams)
        nameParams.append(text(p.param, 100, InOut));
    read("Jb_HQ_wh_mcid;1", nameParams, fullNameById, "the full name of a base record by the parameter that names its kind");
}

} // namespace ledra::db
