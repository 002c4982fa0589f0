// The attribute classes of accounts (cash, bank, income ...): the classes,
// the accounts that may take them, the assignments, and storing them. The
// account list and the assignments number the accounts alike (rec 1, 2 ...
// in code order), so that the window can join them.
#include "db/procedures/accounts/ChartRules.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// The function right required by the two procedures that change assignments; the three that read
// are registered without one.
constexpr int kChartFunction = 3039;

// A text to bind: never null (a null QString binds as NULL).
QVariant nn(const QString& s)
{
    // A NULL in "acid = :a" matches no row, so a delete would silently do nothing.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

// The live accounts below the classes in code order; rec is the position + 1.
QList<chart::Account> listedAccounts(Connection& c)
{
    // Both attributeAccounts and assignments count through this list, so a change to its filter or
    // order shifts rec in both results together.
    QList<chart::Account> out;
    for (const chart::Row& r : chart::loadChart(c).rows)
        if (!r.a.isClass())
            out.append(r.a);
    return out;
}

// MutexGroup, Direction and PID are the limits that assign enforces, so the window receives the
// same rules it will be held to.
void attributeClasses(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT sx_ID, TypeName, MutexGroup, Direction, PID FROM Pz_SetAtypeType ORDER BY sx_ID"));
    q.exec();
    call.setResult(q.fetchPacket({field("sx_ID", FieldType::Integer), field("TypeName", FieldType::String, 40),
                                  field("MutexGroup", FieldType::Integer), field("Direction", FieldType::String, 1),
                                  field("PID", FieldType::String, 50)}));
    call.setReturnValue(0);
}

void attributeAccounts(ProcedureCall& call)
{
    Connection& c = call.connection();
    // The set is fetched once for the whole list. It is the same one clearAssignments spares, so
    // isUse "1" marks the accounts whose assignments survive a clear.
    const QSet<QString> used = chart::accountsWithPostings(c);
    DataPacket rows({field("rec", FieldType::Integer), field("Acid", FieldType::String, 50), field("direction", FieldType::String, 1),
                     field("PId", FieldType::String, 50), field("aCode", FieldType::String, 25), field("wh_mc", FieldType::String, 60),
                     field("isUse", FieldType::String, 1)});
    int rec = 0;
    for (const chart::Account& a : listedAccounts(c)) {
        rows.beginRow();
        rows.appendInteger(++rec);
        rows.appendValue(a.id);
        rows.appendValue(a.direction);
        rows.appendValue(a.parent);
        rows.appendValue(a.code);
        rows.appendValue(a.name);
        rows.appendValue(used.contains(a.id) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    call.setResult(rows);
    call.setReturnValue(0);
}

// "@sx_ID" 0: every assignment, else those of the class.
void assignments(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Maps an account id to its number in the list. The number is not the row's position in this
    // result: if the second listed account holds two classes, both rows carry rec 2, and an
    // account without a class leaves a gap.
    QHash<QString, int> recOf;
    int rec = 0;
    for (const chart::Account& a : listedAccounts(c))
        recOf.insert(a.id, ++rec);
    const qint64 only = call.integer(u"@sx_ID");
    // The join drops an assignment whose class does not exist. The one value is bound under two
    // names, and 0 makes the first condition true for every row.
    SqlQuery q(c,
               QStringLiteral("SELECT l.acid, l.SX_ID, t.MutexGroup FROM Pz_szationlb l JOIN Pz_SetAtypeType t ON t.sx_ID = l.SX_ID "
                              "WHERE :s = 0 OR l.SX_ID = :s2 ORDER BY l.acid, l.SX_ID"));
    q.bind(QStringLiteral("s"), only).bind(QStringLiteral("s2"), only).exec();
    DataPacket rows({field("rec", FieldType::Integer), field("Acid", FieldType::String, 50), field("sx_ID", FieldType::Integer),
                     field("MutexGroup", FieldType::Integer)});
    while (q.next()) {
        // An assignment to an account outside the list, such as a class account, has no number to
        // join on and is left out.
        const auto it = recOf.constFind(q.value(0).toString());
        if (it == recOf.constEnd())
            continue;
        rows.beginRow();
        rows.appendInteger(*it);
        rows.appendValue(it.key());
        rows.appendInteger(q.value(1).toInt());
        rows.appendInteger(q.value(2).toInt());
    }
    call.setResult(rows);
    call.setReturnValue(0);
}

// Removes every assignment but those of accounts in use (the window does
// not send those again).
void clearAssignments(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QSet<QString> used = chart::accountsWithPostings(c);
    SqlQuery q(c, QStringLiteral("SELECT acid, SX_ID FROM Pz_szationlb"));
    q.exec();
    // The pairs are collected first, so no row is deleted while the query is still reading the
    // table.
    QList<std::pair<QString, int>> gone;
    while (q.next())
        if (!used.contains(q.value(0).toString()))
            gone.append({q.value(0).toString(), q.value(1).toInt()});
    for (const auto& [acid, sx] : gone)
        SqlQuery(c, QStringLiteral("DELETE FROM Pz_szationlb WHERE acid = :a AND SX_ID = :s"))
            .bind(QStringLiteral("a"), nn(acid))
            .bind(QStringLiteral("s"), sx)
            .exec();
    // Also 0 when there was nothing to remove.
    call.setReturnValue(0);
}

// "@AcId", "@sx_ID": gives the account the class. -1 no such account or
// class; -2 the account is in use; -3 the class wants the other direction;
// -4 the class wants another parent; -5 the account holds another class of
// the class's group.
void assign(ProcedureCall& call)
{
    // The checks run in the order of their codes and the first failure is returned, so an account
    // in use with the wrong direction answers -2. All of them come before the first write, and a
    // refusal leaves the stored assignments as they were.
    Connection& c = call.connection();
    const QString id = call.text(u"@AcId").trimmed();
    const int sx = int(call.integer(u"@sx_ID"));
    const auto a = chart::readAccount(c, id);
    SqlQuery t(c, QStringLiteral("SELECT MutexGroup, Direction, PID FROM Pz_SetAtypeType WHERE sx_ID = :s"));
    t.bind(QStringLiteral("s"), sx).exec();
    // The call to t.next() also moves to the class's row, which the reads below depend on. The
    // account is tested before it is dereferenced.
    if (!a || a->isClass() || !t.next())
        return call.setReturnValue(-1);
    const int group = t.value(0).toInt();
    const QString direction = t.value(1).toString().trimmed();
    const QString parent = t.value(2).toString().trimmed();
    if (!chart::postingUse(c, id).isEmpty())
        return call.setReturnValue(-2);
    // An empty direction in the class means that either is accepted; letter case does not matter.
    if (!direction.isEmpty() && direction.compare(a->direction, Qt::CaseInsensitive) != 0)
        return call.setReturnValue(-3);
    // Compared with the direct parent only: an account two levels below the wanted parent is
    // refused. An empty PID sets no demand.
    if (!parent.isEmpty() && parent != a->parent)
        return call.setReturnValue(-4);
    // The class itself is excluded, so giving an account a class it already holds is not a
    // conflict.
    SqlQuery other(c,
                   QStringLiteral("SELECT 1 FROM Pz_szationlb l JOIN Pz_SetAtypeType t ON t.sx_ID = l.SX_ID "
                                  "WHERE l.acid = :a AND t.MutexGroup = :g AND l.SX_ID <> :s"));
    other.bind(QStringLiteral("a"), nn(id)).bind(QStringLiteral("g"), group).bind(QStringLiteral("s"), sx).exec();
    if (other.next())
        return call.setReturnValue(-5);
    // Deleting the pair before inserting it makes the call repeatable: a second identical call
    // leaves one row and returns 0 again.
    SqlQuery(c, QStringLiteral("DELETE FROM Pz_szationlb WHERE acid = :a AND SX_ID = :s"))
        .bind(QStringLiteral("a"), nn(id))
        .bind(QStringLiteral("s"), sx)
        .exec();
    SqlQuery(c, QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:a, :s)"))
        .bind(QStringLiteral("a"), nn(id))
        .bind(QStringLiteral("s"), sx)
        .exec();
    call.setReturnValue(0);
}

} // namespace

// Ties the procedure names to the functions above. The parameter names declared here have to match
// those the bodies read, "@AcId" and "@sx_ID".
void registerAccountAttributes(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_SetAtypeType"),
                      .body = attributeClasses,
                      .description = QStringLiteral("the attribute classes of accounts"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_AtypeLb"),
                      .body = attributeAccounts,
                      .description = QStringLiteral("the accounts of the attribute window, numbered, with their use"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_SetAtypeLb"),
                      .params = {integer("@sx_ID")},
                      .body = assignments,
                      .description = QStringLiteral("the attribute classes given to accounts"),
                      .readOnly = true});
    // Takes no parameters and covers the whole chart. Since it removes assignments that are not in
    // use, the ones to be kept must be given again through Pz_UpSetAtypeLb.
    c.procedures.add({.name = QStringLiteral("Pz_SetAtypeLbclear"),
                      .body = clearAssignments,
                      .description = QStringLiteral("removes the attribute classes of the accounts not in use"),
                      .functionRight = kChartFunction});
    // Handles one account and one class per call, so an account with classes from several groups
    // needs a call for each.
    c.procedures.add({.name = QStringLiteral("Pz_UpSetAtypeLb"),
                      .params = {text("@AcId", 50), integer("@sx_ID")},
                      .body = assign,
                      .description = QStringLiteral("gives an account an attribute class"),
                      .functionRight = kChartFunction});
}

} // namespace ledra::db
