/*
 * Decides from the rows of Jb_Rt which base records an operator may use or see, and builds the
 * same test as SQL for lists. Checks of one record meet in rightCovers, which first asks whether
 * the operator is restricted in the kind at all. For lists, dataRightClause looks up the
 * restriction at once and appends its values, while sessionDataRightCondition writes the whole
 * decision into the statement. All of them match a class by prefix, so a record's id must begin
 * with the ids of the classes above it.
 */
#include "db/procedures/operators/DataRights.h"

#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

bool restricted(Connection& c, const CallerInfo& caller, const QString& letter)
{
    if (caller.operatorId.isEmpty() || isManagerOperator(c, caller.operatorId))
        return false;
    // One row of the kind is enough to restrict, even a row with Own 0 that only marks a class on
    // the way to a grant.
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM Jb_Rt WHERE zcid = :z AND RtType = :k"));
    q.bind(QStringLiteral("z"), caller.operatorId).bind(QStringLiteral("k"), letter).exec();
    return q.next();
}

} // namespace

QSet<QString> restrictedKinds(Connection& c, const CallerInfo& caller)
{
    QSet<QString> kinds;
    if (caller.operatorId.isEmpty() || isManagerOperator(c, caller.operatorId))
        return kinds;
    SqlQuery q(c, QStringLiteral("SELECT DISTINCT RtType FROM Jb_Rt WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), caller.operatorId).exec();
    // Trimmed, so that a padded letter from the column still equals the plain one a caller looks
    // for.
    while (q.next())
        kinds.insert(q.value(0).toString().trimmed());
    return kinds;
}

QString dataRightLetterOfKind(const QString& baseKindLetter)
{
    const QString k = baseKindLetter.trimmed().toUpper();
    if (k == u"B")
        return QStringLiteral("S");
    if (k == u"AC")
        return QStringLiteral("A");
    static const QStringList same{QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("K"),
                                  QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("J"), QStringLiteral("A")};
    // The argument is a base kind's letter, not a right's: "S" is not in the list and comes back
    // empty, suppliers arrive as "B".
    return same.contains(k) ? k : QString();
}

namespace {

// Whether a row of Jb_Rt lets the restricted operator use the record: his
// own grant of it or of a class above it; with onTheWay also a class
// recorded on the way to a grant (which his lists show).
bool rightCovers(Connection& c, const CallerInfo& caller, const QString& kind, const QString& record, bool onTheWay)
{
    // An empty id is no record and passes; so does every id of a kind in which the operator has no
    // row.
    if (record.isEmpty() || !restricted(c, caller, kind))
        return true;
    // A granted class covers what lies below it by prefix: a row "00001" with Own and bF_id 1
    // covers "0000100002", as the first 5 characters agree. The exact match takes a row with Own 0
    // only when onTheWay drops the outer condition; the prefix branch asks for Own 1 in either
    // case, so a class on the way never opens its other records.
    SqlQuery q(c,
               QStringLiteral("SELECT 1 FROM Jb_Rt r WHERE r.zcid = :z AND r.RtType = :k AND %1"
                              "(r.RTID = :id OR (r.Own = 1 AND r.bF_id = 1 AND substr(:id2, 1, length(r.RTID)) = r.RTID))")
                   .arg(onTheWay ? QString() : QStringLiteral("r.Own = 1 AND ")));
    q.bind(QStringLiteral("z"), caller.operatorId)
        .bind(QStringLiteral("k"), kind)
        .bind(QStringLiteral("id"), record)
        .bind(QStringLiteral("id2"), record)
        .exec();
    return q.next();
}

// A partner's data-right letter by its record (customer or supplier).
QString partnerLetter(Connection& c, const QString& id)
{
    SqlQuery q(c, QStringLiteral("SELECT if_KH FROM ction WHERE dataid = :d"));
    q.bind(QStringLiteral("d"), id).exec();
    // Any if_KH other than 1 means supplier, and so does an id that is not in the table.
    return q.next() && q.value(0).toInt() == 1 ? QStringLiteral("C") : QStringLiteral("S");
}

} // namespace

bool holdsDataRight(Connection& c, const CallerInfo& caller, const QString& letter, const QString& id)
{
    return rightCovers(c, caller, letter, id.trimmed(), false);
}

bool seesRecord(Connection& c, const CallerInfo& caller, const QString& letter, const QString& id)
{
    const QString record = id.trimmed();
    if (record.isEmpty())
        return true;
    // "B" is no letter of Jb_Rt, so it has to become C or S before the rows are asked.
    return rightCovers(c, caller, letter == u"B" ? partnerLetter(c, record) : letter, record, true);
}

QString dataRightRefusal(Connection& c, const CallerInfo& caller, const QString& letter, const QString& id)
{
    const QString record = id.trimmed();
    if (record.isEmpty())
        return {};
    // a partner: the customer's or the supplier's right
    const QString kind = letter == u"B" ? partnerLetter(c, record) : letter;
    // The strict check: a class that is merely on the way to a grant is seen in lists but refused
    // here.
    if (holdsDataRight(c, caller, kind, record))
        return {};
    struct Table {
        const char16_t* letter;
        const char* table;
        const char16_t* caption;
    };
    // Customers and suppliers share a table and differ only in the caption. Kinds left out here
    // (D, M, J, A) get the general wording after the loop, with the id in place of a name.
    static const Table kTables[] = {{u"K", "stion", u"仓库"},
                                    {u"P", "gtion", u"商品"},
                                    {u"E", "etion", u"职员"},
                                    {u"C", "ction", u"客户"},
                                    {u"S", "ction", u"供应商"}};
    for (const Table& t : kTables)
        if (kind == QStringView(t.letter)) {
            // A table name cannot be bound as a value, so it is put into the text from the fixed
            // list above.
            SqlQuery q(c, QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :d").arg(QLatin1StringView(t.table)));
            q.bind(QStringLiteral("d"), record).exec();
            const QString name = q.next() ? q.value(0).toString().trimmed() : QString();
            return QStringLiteral("您没有使用%1「%2」的权限。").arg(QString::fromUtf16(t.caption), name.isEmpty() ? record : name);
        }
    return QStringLiteral("您没有使用「%1」的权限。").arg(record);
}

QString dataRightClause(Connection& c, const CallerInfo& caller, const QStringList& letters, const QString& alias,
                        QList<std::pair<QString, QVariant>>& values)
{
    QStringList alternatives;
    for (const QString& letter : letters) {
        if (!restricted(c, caller, letter))
            return {}; // one kind of the rows is open to him: all rows are
        // The count of values so far makes the placeholder names unique: starting from an empty
        // list, two letters give rtop0 and rtk0, then rtop2 and rtk2. A list that already holds
        // values of other conditions can be passed on for the same reason.
        const QString n = QString::number(values.size());
        // A granted record or a record under a granted class; a class on
        // the way to a granted record (its row is recorded with the grant).
        alternatives.append(QStringLiteral("EXISTS (SELECT 1 FROM Jb_Rt r%2 WHERE r%2.zcid = :rtop%2 AND r%2.RtType = :rtk%2 AND "
                                           "(r%2.RTID = %1.dataid OR (r%2.Own = 1 AND r%2.bF_id = 1 AND "
                                           "substr(%1.dataid, 1, length(r%2.RTID)) = r%2.RTID)))")
                                .arg(alias, n));
        values.append({QStringLiteral("rtop") + n, caller.operatorId});
        values.append({QStringLiteral("rtk") + n, letter});
    }
    if (alternatives.isEmpty())
        return {};
    // The parentheses keep the OR alternatives together when the clause is joined to other
    // conditions with AND.
    return u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
}

QString andDataRights(const ProcedureCall& call, const QStringList& letters, QList<std::pair<QString, QVariant>>& values)
{
    const QString clause = dataRightClause(call.connection(), call.caller(), letters, QStringLiteral("t"), values);
    return clause.isEmpty() ? QString() : QStringLiteral(" AND ") + clause;
}

void requireSeenRecord(Connection& c, const CallerInfo& caller, const QString& baseKindLetter, const QString& id)
{
    const QString kind = baseKindLetter.trimmed().toUpper();
    // Both partner letters go in as "B", so the record itself decides: a supplier's id sent under
    // "C" is still checked by the supplier right.
    const QString letter = kind == u"C" || kind == u"B" ? QStringLiteral("B") : dataRightLetterOfKind(kind);
    if (letter.isEmpty() || seesRecord(c, caller, letter, id))
        return;
    // The refusal has words here: it uses the strict check, and a record that is not even seen
    // cannot pass that one.
    throw DbError(dataRightRefusal(c, caller, letter, id));
}

QString andKindDataRights(const ProcedureCall& call, const QString& baseKindLetter, QList<std::pair<QString, QVariant>>& values)
{
    const QString letter = dataRightLetterOfKind(baseKindLetter);
    return letter.isEmpty() ? QString() : andDataRights(call, {letter}, values);
}

namespace {

// The condition of one right kind: the operator holds no row of it, is the
// manager, or sees the row (as dataRightClause says).
QString sessionKindCondition(const QString& kind, const QString& alias, const QString& tag)
{
    // The operator appears under three placeholder names, ending in x, m and r, so each name
    // occurs once in the condition. The kind is written into the text as a literal, because only
    // the operator is filled in from the session.
    return QStringLiteral(
               "(NOT EXISTS (SELECT 1 FROM Jb_Rt x%3 WHERE x%3.zcid = :sessionOperator%3x AND x%3.RtType = '%2') "
               "OR EXISTS (SELECT 1 FROM B_ZYqx m%3 WHERE m%3.zcid = :sessionOperator%3m AND m%3.ISMANAGER = 1) "
               "OR EXISTS (SELECT 1 FROM Jb_Rt r%3 WHERE r%3.zcid = :sessionOperator%3r AND r%3.RtType = '%2' AND "
               "(r%3.RTID = %1.dataid OR (r%3.Own = 1 AND r%3.bF_id = 1 AND substr(%1.dataid, 1, length(r%3.RTID)) = r%3.RTID))))")
        .arg(alias, kind, tag);
}

} // namespace

QString sessionDataRightCondition(const QString& letter, const QString& alias, const QString& tag)
{
    if (letter != u"B")
        return sessionKindCondition(letter, alias, tag);
    // The two halves get their own tags, as they stand in one statement: tag "1" gives
    // sessionOperator1cx in the customer half and sessionOperator1sx in the supplier half.
    return QStringLiteral("((%1.if_KH = 1 AND %2) OR (%1.if_KH <> 1 AND %3))")
        .arg(alias, sessionKindCondition(QStringLiteral("C"), alias, tag + u'c'),
             sessionKindCondition(QStringLiteral("S"), alias, tag + u's'));
}

} // namespace ledra::db
