// The multi-column ledger's definitions and lines ("PZ_HQ_soncolation"): an
// operator's definitions (an index account and its named columns), the
// columns proposed for an index account, their saves, renames and deletes,
// and the index account's lines with the amounts of two columns a pass.
#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/books/BookReaders.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <optional>

namespace ledra::db {
namespace {

using param::integer;
using param::text;
using namespace ledger;

constexpr int kMultiColumnRight = 3314; // 多栏账
// The auxiliary multi-column books read and keep the same definitions.
const QList<int> kRights{kMultiColumnRight, 3347, 3348, 3349, 3350, 3351};
constexpr int M = Decimal::kMoneyScale;

// Negative returns report failure. The procedure is registered with CommitRule::returnAtLeast(0),
// so a successful branch has to return 0 or more, and any new failure code added here should stay
// below zero.
constexpr int kFailed = -1;
// Returned only when a read of the columns finds none; the empty packet is still handed back with
// it.
constexpr int kNoColumns = -102;
constexpr int kAccountTaken = -200;

struct Definition {
    qint64 id = 0;
    QString account;
};

// Looks a definition up by id and operator together, so another operator's definition gives the
// same empty result as one that does not exist. The write paths rely on this as their ownership
// check.
std::optional<Definition> definitionOf(Connection& c, const QString& op, qint64 id)
{
    SqlQuery q(c, QStringLiteral("SELECT ORDERID, dataid FROM ASONCOLNDX WHERE ORDERID = :id AND Op_ID = :op"));
    q.bind(QStringLiteral("id"), id).bind(QStringLiteral("op"), op).exec();
    if (!q.next())
        return std::nullopt;
    return Definition{q.integer(0), q.text(1)};
}

struct Account {
    QString id, code, name, direction;
};

// Rows with deled other than 0 are treated as absent, so a deleted account can be neither the
// index account of a saved definition nor the account given to a column.
std::optional<Account> accountOf(Connection& c, const QString& id)
{
    SqlQuery q(c, QStringLiteral("SELECT dataid, aCode, wh_mc, direction FROM ation_pz WHERE dataid = :a AND deled = 0"));
    q.bind(QStringLiteral("a"), id).exec();
    if (!q.next())
        return std::nullopt;
    return Account{q.text(0), q.text(1), q.text(2), q.text(3)};
}

// The columns of a definition (0: the operator's proposed ones) in display order.
DataPacket columnsOf(Connection& c, const QString& op, qint64 definition)
{
    // The left join keeps a column whose account row is gone, with an empty code and direction.
    // ORDERID breaks ties in SortNo, which keeps the order stable; ledgerLines needs that, because
    // it picks its two columns by row position and reads dataid and aCODE as fields 1 and 2.
    SqlQuery q(c,
               QStringLiteral("SELECT k.ORDERID, k.dataid, COALESCE(a.aCode, ''), COALESCE(a.direction, ''), k.wh_mc FROM ASONCOL k "
                              "LEFT JOIN ation_pz a ON a.dataid = k.dataid WHERE k.Op_ID = :op AND k.NdxID = :n "
                              "ORDER BY k.SortNo, k.ORDERID"));
    q.bind(QStringLiteral("op"), op).bind(QStringLiteral("n"), definition).exec();
    return q.fetchPacket(
        {intField("ORDERID"), textField("dataid"), textField("aCODE", 25), textField("direction", 1), textField("wh_mc", 66)});
}

// A caption of at most 25 GBK bytes, not blank.
bool validCaption(const QString& caption)
{
    // The limit counts encoded bytes, not characters: 12 Chinese characters take 24 bytes and
    // pass, 13 take 26 and fail. Blanks at either end count towards the size, since only the
    // emptiness test trims.
    return !caption.trimmed().isEmpty() && cp936::encode(caption).size() <= 25;
}

void definitions(ProcedureCall& call, const QString& op, const QString& mode)
{
    Connection& c = call.connection();
    if (mode == u"R") {
        SqlQuery q(c,
                   QStringLiteral("SELECT COALESCE(a.aCode, ''), d.wh_mc, d.ORDERID, COALESCE(a.direction, ''), d.dataid FROM ASONCOLNDX d "
                                  "LEFT JOIN ation_pz a ON a.dataid = d.dataid WHERE d.Op_ID = :op ORDER BY a.aCode, d.ORDERID"));
        q.bind(QStringLiteral("op"), op).exec();
        DataPacket rows = q.fetchPacket(
            {textField("aCODE", 25), textField("wh_mc", 66), intField("ORDERID"), textField("DIRECTION", 1), textField("dataid")});
        call.setReturnValue(0);
        call.setResult(std::move(rows));
        return;
    }
    const qint64 id = call.integer(u"@lOrderIdNdx");
    if (mode == u"D") {
        // Checked first because a DELETE that matches no row would otherwise still be answered
        // with 0.
        if (!definitionOf(c, op, id)) {
            call.setReturnValue(kFailed);
            return;
        }
        // Both statements use the same two placeholders, so one loop can bind them. The columns
        // are deleted together with their definition, so none stay behind under an NdxID that no
        // longer exists.
        for (const char* sql :
             {"DELETE FROM ASONCOL WHERE Op_ID = :op AND NdxID = :id", "DELETE FROM ASONCOLNDX WHERE Op_ID = :op AND ORDERID = :id"}) {
            SqlQuery q(c, QString::fromLatin1(sql));
            q.bind(QStringLiteral("op"), op).bind(QStringLiteral("id"), id).exec();
        }
        call.setReturnValue(0);
        return;
    }
    // "A" and "M": the definition of the index account under its name.
    const std::optional<Account> account = accountOf(c, call.text(u"@Acid").trimmed());
    const QString name = call.text(u"@wh_mc").trimmed();
    // An id of 0 means a new definition and skips the ownership check. From here on the id, not
    // the mode letter, decides between insert and update: "A" with a nonzero id updates, and "M"
    // with 0 inserts.
    if (!account || (id != 0 && !definitionOf(c, op, id))) {
        call.setReturnValue(kFailed);
        return;
    }
    // An operator may have one definition for an index account. A hit with the same id is the
    // definition being saved again and is allowed; for a new one the id is 0, so an existing
    // definition counts as taken.
    SqlQuery taken(c, QStringLiteral("SELECT ORDERID FROM ASONCOLNDX WHERE Op_ID = :op AND dataid = :a"));
    taken.bind(QStringLiteral("op"), op).bind(QStringLiteral("a"), account->id).exec();
    if (taken.next() && taken.integer(0) != id) {
        call.setReturnValue(kAccountTaken);
        return;
    }
    const QString shown = name.isEmpty() ? account->name : name.left(66);
    if (id == 0) {
        SqlQuery q(c, QStringLiteral("INSERT INTO ASONCOLNDX (Op_ID, dataid, wh_mc) VALUES (:op, :a, :n) RETURNING ORDERID"));
        q.bind(QStringLiteral("op"), op).bind(QStringLiteral("a"), account->id).bind(QStringLiteral("n"), shown).exec();
        // The new ORDERID is the return value, which gives the caller the id needed to save
        // columns into this definition. The insert itself leaves the proposed columns under NdxID
        // 0.
        call.setReturnValue(q.next() ? int(q.integer(0)) : kFailed);
        return;
    }
    SqlQuery q(c, QStringLiteral("UPDATE ASONCOLNDX SET dataid = :a, wh_mc = :n WHERE ORDERID = :id AND Op_ID = :op"));
    q.bind(QStringLiteral("a"), account->id)
        .bind(QStringLiteral("n"), shown)
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("op"), op)
        .exec();
    // An update answers with the definition's own id, as an insert does, and not with 0.
    call.setReturnValue(int(id));
}

// "C": the columns proposed for an index account, replacing the
// definition's (or, for a new one, the operator's proposed) columns: the
// leaves below the account in code order, the account itself when it is a
// leaf.
void proposeColumns(ProcedureCall& call, const QString& op, qint64 definition)
{
    Connection& c = call.connection();
    const std::optional<Account> account = accountOf(c, call.text(u"@Acid").trimmed());
    if (!account || (definition != 0 && !definitionOf(c, op, definition))) {
        call.setReturnValue(kFailed);
        return;
    }
    // The old columns are cleared only after the account and definition checks pass, so a refused
    // call leaves them as they were.
    SqlQuery clear(c, QStringLiteral("DELETE FROM ASONCOL WHERE Op_ID = :op AND NdxID = :n"));
    clear.bind(QStringLiteral("op"), op).bind(QStringLiteral("n"), definition).exec();
    // Descendants are found by prefix: an account's dataid begins with that of its parent. For
    // account "00001" the length bound is 5, so leaf "0000100002" matches and "0000200001" does
    // not. The account matches its own prefix too, and child = 0 then keeps it only if it is a
    // leaf.
    SqlQuery leaves(c,
                    QStringLiteral("SELECT dataid, wh_mc FROM ation_pz WHERE deled = 0 AND child = 0 AND substr(dataid, 1, :n) = :a "
                                   "ORDER BY aCode"));
    leaves.bind(QStringLiteral("n"), int(account->id.size())).bind(QStringLiteral("a"), account->id).exec();
    // The leaves are read out completely before the inserts begin, so the SELECT is not still
    // being stepped through while other statements run on the same connection.
    QList<std::pair<QString, QString>> proposed;
    while (leaves.next())
        proposed.append({leaves.text(0), leaves.text(1)});
    int sort = 0;
    for (const auto& [id, name] : proposed) {
        // SortNo runs from 1 in code order, and columnsOf sorts by it. The name is cut by encoded
        // bytes to the same limit of 25 that validCaption sets for captions.
        SqlQuery q(c, QStringLiteral("INSERT INTO ASONCOL (NdxID, Op_ID, dataid, wh_mc, SortNo) VALUES (:n, :op, :a, :w, :s)"));
        q.bind(QStringLiteral("n"), definition)
            .bind(QStringLiteral("op"), op)
            .bind(QStringLiteral("a"), id)
            .bind(QStringLiteral("w"), cp936::decode(cp936::encode(name).left(25)))
            .bind(QStringLiteral("s"), ++sort)
            .exec();
    }
    call.setReturnValue(0);
    call.setResult(columnsOf(c, op, definition));
}

void columns(ProcedureCall& call, const QString& op, const QString& mode)
{
    Connection& c = call.connection();
    const qint64 definition = call.integer(u"@lOrderIdNdx");
    if (mode == u"R") {
        DataPacket rows = columnsOf(c, op, definition);
        // The definition is not looked up here, so an unknown id, or one of another operator, ends
        // as kNoColumns just like a definition without columns.
        call.setReturnValue(rows.rowCount() == 0 ? kNoColumns : 0);
        call.setResult(std::move(rows));
        return;
    }
    if (mode == u"C") {
        proposeColumns(call, op, definition);
        return;
    }
    // "A", "M", "D": one column of the operator's, proposed or saved.
    const qint64 column = call.integer(u"@lOrderId");
    SqlQuery own(c, QStringLiteral("SELECT NdxID FROM ASONCOL WHERE ORDERID = :id AND Op_ID = :op"));
    own.bind(QStringLiteral("id"), column).bind(QStringLiteral("op"), op).exec();
    // Both the column and the target definition must belong to the operator, for a delete as well
    // as for a save.
    if (!own.next() || !definitionOf(c, op, definition)) {
        call.setReturnValue(kFailed);
        return;
    }
    if (mode == u"D") {
        SqlQuery q(c, QStringLiteral("DELETE FROM ASONCOL WHERE ORDERID = :id AND Op_ID = :op"));
        q.bind(QStringLiteral("id"), column).bind(QStringLiteral("op"), op).exec();
        call.setReturnValue(0);
        return;
    }
    // Left untrimmed for validCaption, which measures it with its blanks; the UPDATE stores the
    // trimmed text.
    const QString caption = call.text(u"@wh_mc");
    const QString acid = call.text(u"@Acid").trimmed();
    if (!validCaption(caption) || (!acid.isEmpty() && !accountOf(c, acid))) {
        call.setReturnValue(kFailed);
        return;
    }
    // A save moves a proposed column into its definition; a rename (no
    // account) keeps the column's account.
    SqlQuery q(c,
               QStringLiteral("UPDATE ASONCOL SET NdxID = :n, wh_mc = :w") + (acid.isEmpty() ? QString() : QStringLiteral(", dataid = :a"))
                   + QStringLiteral(" WHERE ORDERID = :id AND Op_ID = :op"));
    q.bind(QStringLiteral("n"), definition)
        .bind(QStringLiteral("w"), caption.trimmed())
        .bind(QStringLiteral("id"), column)
        .bind(QStringLiteral("op"), op);
    // The placeholder :a is in the statement only when an account was given, so this condition
    // must stay the same as the one that builds the SQL.
    if (!acid.isEmpty())
        q.bind(QStringLiteral("a"), acid);
    q.exec();
    call.setReturnValue(0);
}

// "R" "CW_ASONCOLNDX": the lines of the index account (and the accounts
// below it) in the range, the same lines in the same order on every pass,
// with "DF_T" + code (the debit) and "JF_T" + code (the credit) of the
// pass's two columns for each line on that column's account or below it.
void ledgerLines(ProcedureCall& call, const QString& op)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lOrderIdNdx");
    const std::optional<Definition> d = definitionOf(c, op, id);
    const QDate from = parseDate(call.text(u"@STime")), to = parseDate(call.text(u"@ETime"));
    const int pass = int(call.integer(u"@DidTimes"));
    // Equal dates are accepted and give a single day. The pass counts from 0, and a negative one
    // would index rows before the first.
    if (!d || !from.isValid() || !to.isValid() || from > to || pass < 0) {
        call.setReturnValue(kFailed);
        return;
    }
    const DataPacket all = columnsOf(c, op, id);
    struct Column {
        QString account, code;
    };
    QList<Column> passColumns;
    // Pass 0 takes rows 0 and 1, pass 1 rows 2 and 3. With five columns, pass 2 gets row 4 alone,
    // and pass 3 gets none but still returns the lines with their six fixed fields.
    for (int r = 2 * pass; r < 2 * pass + 2 && r < all.rowCount(); ++r)
        passColumns.append({all.value(r, 1).toString(), all.value(r, 2).toString()});
    const AuxFilter items{call.text(u"@Ddataid").trimmed(), call.text(u"@dcid").trimmed(), call.text(u"@zcid").trimmed(),
                          call.text(u"@Mcid").trimmed()};
    const DataPacket lines = books::accountLines(c, d->account, from, to,
                                                 call.integer(u"@lCheck") == 1 ? Layers::WithUnposted : Layers::Posted, items);
    QList<FieldInfo> fields{textField("DATE", 10),   textField("red_Z", 1), textField("Notes", 250),
                            textField("NUMBER", 30), intField("dcode"),     textField("accte", 25)};
    // Each column adds its JF_T field and then its DF_T field. The row loop below appends values
    // by position, so it must keep this order: credit first, then debit.
    for (const Column& col : passColumns) {
        fields.append(decField(("JF_T" + col.code).toLatin1().constData(), M));
        fields.append(decField(("DF_T" + col.code).toLatin1().constData(), M));
    }
    DataPacket out(fields);
    const QString flags = call.text(u"@prm_SummFlat");
    for (int r = 0; r < lines.rowCount(); ++r) {
        auto v = [&](const char* name) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(name))); };
        // Amounts are taken as whole units at scale M and turned back into decimals at the same
        // scale below. The sign tests for red_Z therefore work on plain integers.
        const qint64 dr = v("JF_Ttotal").value<Decimal>().unitsAt(M), cr = v("DF_Ttotal").value<Decimal>().unitsAt(M);
        const QString acid = v("acid").toString();
        QVariantList row{v("DATE"),
                         dr < 0 || cr < 0 ? QStringLiteral("T") : QStringLiteral("F"),
                         lineSummary(lines, r, flags),
                         v("cwpz_jm").toString().trimmed() + QStringLiteral("_") + v("pz_no").toString(),
                         v("dCODE"),
                         v("Accte")};
        for (const Column& col : passColumns) {
            // The empty test is needed because every string starts with an empty one, which would
            // put each line's amount in a column without an account. A line may count in both
            // columns: with "00001" and "0000100002", a line on the latter fills the two.
            const bool on = !col.account.isEmpty() && acid.startsWith(col.account);
            row.append(QVariant::fromValue(Decimal(on ? cr : 0, M)));
            row.append(QVariant::fromValue(Decimal(on ? dr : 0, M)));
        }
        out.appendRow(row);
    }
    // A range without lines returns kFailed, like a bad argument, but here the empty packet with
    // its fields is set as the result.
    call.setReturnValue(out.rowCount() == 0 ? kFailed : 0);
    call.setResult(std::move(out));
}

// Mode and object name are trimmed and upper-cased before matching. The helpers treat what is left
// after their own mode tests as "A" or "M", so a new mode admitted here needs its own branch
// there. An unknown pair throws instead of returning a code.
void multiColumn(ProcedureCall& call)
{
    const QString op = callerOperator(call, u"@Op_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const QString object = call.text(u"@DbName").trimmed().toUpper();
    if (object == u"ASONCOLNDX" && (mode == u"R" || mode == u"A" || mode == u"M" || mode == u"D"))
        definitions(call, op, mode);
    else if (object == u"ASONCOL" && (mode == u"R" || mode == u"C" || mode == u"A" || mode == u"M" || mode == u"D"))
        columns(call, op, mode);
    else if (object == u"CW_ASONCOLNDX" && mode == u"R")
        ledgerLines(call, op);
    else
        throw DbError(QStringLiteral("过程 %1 不认识 @cMode %2 与 @DbName %3。").arg(call.definition().name, mode, object));
}

} // namespace

void registerMultiColumn(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("PZ_HQ_soncolation"),
         .params = {text("@cMode", 1), text("@Op_ID", 25), text("@DbName", 20), text("@STime", 10), text("@ETime", 10), integer("@lCheck"),
                    text("@Acid", 50), text("@Ddataid", 25), text("@dcid", 25), text("@zcid", 25), text("@Mcid", 50), text("@wh_mc", 66),
                    integer("@lOrderIdNdx"), integer("@lOrderId"), integer("@DidTimes"), text("@prm_SummFlat", 40)},
         .body = multiColumn,
         .description = QStringLiteral("the operator's multi-column ledger definitions, their columns and the ledger's lines"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) {
             CallRight r = books::anyBookRight(call, kRights);
             // The mode is normalised just as in multiColumn, so both judge a call alike. "C"
             // counts as a change too, because proposing columns deletes and inserts rows.
             r.changes = call.text(u"@cMode").trimmed().toUpper() != u"R";
             return r;
         }});
}

} // namespace ledra::db
