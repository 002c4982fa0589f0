/*
 * Answers from the rights tables what an operator may do, and refuses with a DbError what he may
 * not. The yes/no queries ask for the manager mark first and then look for a granting row; the
 * require functions build on them and throw. Nothing is cached, so a changed grant counts from the
 * next query. A catalogue entry becomes a CallRight through declaredRight, and requireCallRight
 * checks that in a fixed order: log-in, declaration, function, detail, bill type. HeldRights
 * merges an operator's or several groups' grants into one map, so that two sets of rights can be
 * compared.
 */
#include "db/procedures/operators/Rights.h"

#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

#include <algorithm>

namespace ledra::db {
namespace {

QString captionOf(Connection& c, int functionNo)
{
    SqlQuery q(c, QStringLiteral("SELECT Caption FROM B_fuclb WHERE Fuc_no = :f"));
    q.bind(QStringLiteral("f"), functionNo).exec();
    // A number without a caption row is shown as digits, so a refusal can still be worded.
    return q.next() ? q.value(0).toString() : QString::number(functionNo);
}

void requireLogin(const CallerInfo& caller)
{
    if (!caller.loggedIn || caller.operatorId.isEmpty())
        throw DbError(QStringLiteral("请先登录。"));
}

} // namespace

bool isManagerOperator(Connection& c, const QString& operatorId)
{
    if (operatorId.isEmpty())
        return false;
    SqlQuery q(c, QStringLiteral("SELECT ISMANAGER FROM B_ZYqx WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), operatorId).exec();
    // No row and a NULL mark both come out as false.
    return q.next() && q.value(0).toInt() == 1;
}

std::optional<bool> managerMarkOf(Connection& c, const QString& operatorId)
{
    SqlQuery q(c, QStringLiteral("SELECT ISMANAGER FROM B_ZYqx WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), operatorId).exec();
    // Unlike isManagerOperator, a missing row is kept apart from a mark that is not 1.
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt() == 1;
}

bool holdsFunction(Connection& c, const QString& operatorId, int functionNo)
{
    if (operatorId.isEmpty() || functionNo <= 0)
        return false;
    return holdsFunction(c, operatorId, functionNo, isManagerOperator(c, operatorId));
}

bool holdsFunction(Connection& c, const QString& operatorId, int functionNo, bool manager)
{
    // Group rows carry an empty zcid, so an empty operator id would match the rows of all groups
    // in the query below. Numbers of 0 or less, kManagerOnlyRight among them, are refused here
    // even to the manager.
    if (operatorId.isEmpty() || functionNo <= 0)
        return false;
    if (manager)
        return true;
    SqlQuery q(c,
               QStringLiteral("SELECT 1 FROM B_yhpz WHERE limitno = :f AND (zcid = :z OR "
                              "(zcid = '' AND zu_id IN (SELECT ZU_id FROM xt_yhtozu WHERE operid = :z2)))"));
    q.bind(QStringLiteral("f"), functionNo).bind(QStringLiteral("z"), operatorId).bind(QStringLiteral("z2"), operatorId).exec();
    return q.next();
}

QSet<int> grantedFunctions(Connection& c, const QString& operatorId)
{
    QSet<int> out;
    SqlQuery q(c,
               QStringLiteral("SELECT DISTINCT limitno FROM B_yhpz WHERE zcid = :z OR "
                              "(zcid = '' AND zu_id IN (SELECT ZU_id FROM xt_yhtozu WHERE operid = :z2))"));
    q.bind(QStringLiteral("z"), operatorId).bind(QStringLiteral("z2"), operatorId).exec();
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

namespace {

// Adds a row's detail text to what is held of its function: a position
// granted by any row is granted.
void addDetails(HeldRights& rights, int function, const QString& details)
{
    // The lookup creates the entry even when the details are empty: a function granted without any
    // detail still counts as held.
    QString& held = rights[function];
    // Pads on the right, so positions already held stay where they are: "01" merged with "1001"
    // becomes "0100", then "1101".
    if (held.size() < details.size())
        held = held.leftJustified(details.size(), u'0');
    for (qsizetype i = 0; i < details.size(); ++i)
        if (details.at(i) == u'1')
            held[i] = u'1';
}

// Expects an executed query with the function number in column 0 and the detail text in column 1.
HeldRights rightsOf(SqlQuery& q)
{
    HeldRights rights;
    while (q.next())
        addDetails(rights, q.value(0).toInt(), q.value(1).toString());
    return rights;
}

} // namespace

HeldRights heldRights(Connection& c, const QString& operatorId)
{
    SqlQuery q(c,
               QStringLiteral("SELECT limitno, limitpower FROM B_yhpz WHERE zcid = :z OR "
                              "(zcid = '' AND zu_id IN (SELECT ZU_id FROM xt_yhtozu WHERE operid = :z2))"));
    q.bind(QStringLiteral("z"), operatorId).bind(QStringLiteral("z2"), operatorId).exec();
    return rightsOf(q);
}

HeldRights groupsRights(Connection& c, const QList<qint64>& groups)
{
    HeldRights rights;
    // Merging only ever adds grants, so neither the order of the groups nor a repeated one changes
    // the result.
    for (qint64 group : groups) {
        SqlQuery q(c, QStringLiteral("SELECT limitno, limitpower FROM B_yhpz WHERE zcid = '' AND zu_id = :g"));
        q.bind(QStringLiteral("g"), group).exec();
        const HeldRights of = rightsOf(q);
        for (auto it = of.constBegin(); it != of.constEnd(); ++it)
            addDetails(rights, it.key(), it.value());
    }
    return rights;
}

int firstRightBeyond(const HeldRights& wanted, const HeldRights& held)
{
    QList<int> functions = wanted.keys();
    // QHash gives its keys in no fixed order; sorting makes the same comparison name the same
    // function each time.
    std::sort(functions.begin(), functions.end());
    for (int function : functions) {
        const auto own = held.constFind(function);
        if (own == held.constEnd())
            return function;
        const QString& details = wanted.value(function);
        // A position past the end of the held text counts as not granted: wanted "101" against
        // held "10" fails at the third position.
        for (qsizetype i = 0; i < details.size(); ++i)
            if (details.at(i) == u'1' && (i >= own->size() || own->at(i) != u'1'))
                return function;
    }
    return 0;
}

void requireRightsWithinCaller(Connection& c, const CallerInfo& caller, const HeldRights& given)
{
    requireLogin(caller);
    // The manager must leave here: heldRights reads only grant rows, so rights he holds by his
    // mark alone would look missing.
    if (isManagerOperator(c, caller.operatorId))
        return;
    if (const int beyond = firstRightBeyond(given, heldRights(c, caller.operatorId)))
        throw DbError(QStringLiteral("您不能授予自己没有的权限「%1」。").arg(captionOf(c, beyond)));
}

CallRightRule anyOfFunctions(QList<int> functions)
{
    // The rule owns its list because it runs later, once per call. It only picks the function to
    // ask for and refuses no one itself.
    return [functions = std::move(functions)](const ProcedureCall& call) {
        for (int function : functions)
            if (holdsFunction(call.connection(), call.caller().operatorId, function))
                return CallRight{.functionRight = function};
        return CallRight{.functionRight = functions.value(0)};
    };
}

int functionNumberByCaption(Connection& c, const QString& caption)
{
    SqlQuery q(c, QStringLiteral("SELECT MIN(Fuc_no) FROM B_fuclb WHERE Caption = :c"));
    q.bind(QStringLiteral("c"), caption.trimmed()).exec();
    // MIN without a match still returns one row, holding NULL, which toInt turns into 0.
    return q.next() ? q.value(0).toInt() : 0;
}

void requireFunctionRight(Connection& c, const CallerInfo& caller, int functionNo)
{
    // Comes before the log-in check, so a call that asks for no right passes without a log-in.
    if (functionNo == 0)
        return;
    requireLogin(caller);
    // Has to be handled before holdsFunction, which answers false for negative numbers and would
    // turn away the manager too.
    if (functionNo == kManagerOnlyRight) {
        if (!isManagerOperator(c, caller.operatorId))
            throw DbError(QStringLiteral("只有会计主管才能执行此操作。"));
        return;
    }
    if (!holdsFunction(c, caller.operatorId, functionNo))
        throw DbError(QStringLiteral("您没有使用「%1」的权限。").arg(captionOf(c, functionNo)));
}

bool holdsDetailRight(Connection& c, const QString& operatorId, int functionNo, int detailNo)
{
    if (operatorId.isEmpty() || functionNo <= 0 || detailNo <= 0)
        return false;
    if (isManagerOperator(c, operatorId))
        return true;
    // substr counts from 1, so detail 3 of "0010" is granted; beyond the end of the text it yields
    // an empty string and the row does not match.
    SqlQuery q(c,
               QStringLiteral("SELECT 1 FROM B_yhpz WHERE limitno = :f AND substr(limitpower, :d, 1) = '1' AND (zcid = :z OR "
                              "(zcid = '' AND zu_id IN (SELECT ZU_id FROM xt_yhtozu WHERE operid = :z2)))"));
    q.bind(QStringLiteral("f"), functionNo)
        .bind(QStringLiteral("d"), detailNo)
        .bind(QStringLiteral("z"), operatorId)
        .bind(QStringLiteral("z2"), operatorId)
        .exec();
    return q.next();
}

int billTypeFunction(Connection& c, int billType)
{
    if (billType <= 0)
        return 0;
    SqlQuery q(c, QStringLiteral("SELECT MIN(Fuc_no) FROM B_fuclb WHERE billstyle = :b"));
    q.bind(QStringLiteral("b"), billType).exec();
    return q.next() ? q.value(0).toInt() : 0;
}

bool holdsBillTypeRight(Connection& c, const QString& operatorId, int billType)
{
    if (operatorId.isEmpty() || billType <= 0)
        return false;
    if (isManagerOperator(c, operatorId))
        return true;
    // An entry function decides alone: when the operator lacks it, a dj_RTS row does not help.
    if (const int function = billTypeFunction(c, billType))
        return holdsFunction(c, operatorId, function);
    // Without an entry function, type 999 is refused here, while type 1000 goes on to the dj_RTS
    // lookup.
    if (billType < 1000)
        return false;
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM dj_RTS WHERE zcid = :z AND billtyle = :b"));
    q.bind(QStringLiteral("z"), operatorId).bind(QStringLiteral("b"), billType).exec();
    return q.next();
}

CallRight declaredRight(const ProcedureDef& def)
{
    return CallRight{.changes = !def.readOnly,
                     .functionRight = def.functionRight,
                     .detailRight = def.detailRight,
                     .anyOperator = def.anyOperator};
}

CallRight declaredRight(const StatementDef& def)
{
    return CallRight{.changes = !def.readOnly,
                     .functionRight = def.functionRight,
                     .detailRight = def.detailRight,
                     .anyOperator = def.anyOperator};
}

bool declaresChangeRight(const ProcedureDef& def)
{
    // A per-call rule counts as a declaration, since its right is known only once the call's
    // parameters are.
    return def.readOnly || bool(def.rightOfCall) || declaredRight(def).declared();
}

bool declaresChangeRight(const StatementDef& def)
{
    return def.readOnly || declaredRight(def).declared();
}

void requireCallRight(Connection& c, const CallerInfo& caller, const CallRight& need, const QString& what)
{
    if (need.changes) {
        requireLogin(caller);
        // Refuses the manager as well: a missing declaration is a gap in the catalogue entry, not
        // in the caller's rights.
        if (!need.declared())
            throw DbError(QStringLiteral("%1 会修改数据，但没有声明所需的权限：服务器拒绝执行。").arg(what));
    }
    requireFunctionRight(c, caller, need.functionRight);
    // A detail belongs to a numbered function, so it is not looked up when the function right is 0
    // or kManagerOnlyRight.
    if (need.detailRight > 0 && need.functionRight > 0 && !holdsDetailRight(c, caller.operatorId, need.functionRight, need.detailRight))
        throw DbError(QStringLiteral("您没有「%1」的这项明细权限。").arg(captionOf(c, need.functionRight)));
    if (need.billType > 0 && !holdsBillTypeRight(c, caller.operatorId, need.billType))
        throw DbError(QStringLiteral("您没有使用单据类型 %1 的权限。").arg(need.billType));
}

void requireFunctionRight(Connection& c, const CallerInfo& caller, const QString& caption)
{
    requireLogin(caller);
    const int no = functionNumberByCaption(c, caption);
    // An unknown caption gives 0, which holdsFunction denies to everyone, so the manager is asked
    // for directly.
    if (no > 0 ? holdsFunction(c, caller.operatorId, no) : isManagerOperator(c, caller.operatorId))
        return;
    throw DbError(QStringLiteral("您没有使用「%1」的权限。").arg(caption));
}

} // namespace ledra::db
