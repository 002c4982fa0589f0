// The account pickers' procedures: the account rows of a class, a search
// or the operator's common accounts ("Pz_AtypeSelect"), the common-account
// list itself, and the account tree of one account kind ("X_KM_XZ").
#include "db/procedures/accounts/ChartRules.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// A text to bind: never null (a null QString binds as NULL).
QVariant nn(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

// The accounts a picker mode admits: 0 and 15 every account; 9 those of
// the profit-and-loss transfer (the income and expense classes and the
// accounts given the income or expense attribute); 16 those of the payroll
// allocation (the cost and expense classes); any other mode an account
// kind (1 cash, 2 bank, 3 both, 4 to 14 the key accounts of the kind).
std::optional<QStringList> branchesOfMode(Connection& c, int mode)
{
    if (mode == 9) {
        QStringList ids = chart::branchesOfKind(c, 12).value_or(QStringList());
        SqlQuery q(c, QStringLiteral("SELECT acid FROM Pz_szationlb WHERE SX_ID IN (5, 6)"));
        q.exec();
        while (q.next())
            ids.append(q.value(0).toString());
        return ids;
    }
    if (mode == 16) {
        QStringList ids = chart::branchesOfKind(c, 14).value_or(QStringList());
        ids.append(chart::branchesOfKind(c, 11).value_or(QStringList()));
        return ids;
    }
    return chart::branchesOfKind(c, mode);
}

DataPacket accountRows(const QList<chart::Row>& rows)
{
    const auto s = [](const char* n, int size) { return field(n, FieldType::String, size); };
    const auto i = [](const char* n) { return field(n, FieldType::Integer); };
    DataPacket p({s("dataid", 50), s("pid", 50),    s("aCode", 25),    s("wh_mc", 60),   s("PathName", 255), i("lel"),
                  i("child"),      s("mc_py", 255), s("direction", 1), i("JC_XJ"),       i("JC_BM"),         i("JC_DW"),
                  i("JC_ZY"),      i("JC_QTY"),     i("JC_KH"),        s("QtyUnit", 26), i("JC_mtion"),      s("CheckMcID", 25),
                  i("JC_WB"),      i("JC_WBid"),    i("JC_jtion"),     s("CUSSECT", 30), i("WBLid")});
    for (const chart::Row& r : rows) {
        const chart::Account& a = r.a;
        p.beginRow();
        p.appendValue(a.id);
        p.appendValue(a.parent);
        p.appendValue(a.code);
        p.appendValue(a.name);
        p.appendValue(r.path);
        p.appendInteger(a.lel);
        p.appendInteger(a.child);
        p.appendValue(a.mnemonic);
        p.appendValue(a.direction);
        for (int v : {a.cashFlow, a.department, a.supplier, a.employee, a.quantity, a.client})
            p.appendInteger(v);
        p.appendValue(a.qtyUnit);
        p.appendInteger(a.project);
        p.appendValue(a.projectClass);
        p.appendInteger(a.currency);
        p.appendInteger(a.currencyId);
        p.appendInteger(a.settlement);
        p.appendValue(r.cusSect);
        p.appendInteger(r.wblId);
    }
    return p;
}

// "@prm_Mode" -2 with "@prm_Pid" "CLASS" (classes too) or empty and a
// search text; -1 with the operator in "@prm_Pid": the operator's common
// accounts; any other mode with a class id and "%": the accounts of the
// class the mode admits; with a search text: the quick pick among them.
void selectAccounts(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int mode = int(call.integer(u"@prm_Mode"));
    const QString pid = call.text(u"@prm_Pid").trimmed();
    const QString filter = call.text(u"@prm_FiltStr").trimmed();
    QList<chart::Row> out;
    if (mode == -1) {
        const QString op = callerOperator(call, u"@prm_Pid");
        out = chart::loadChart(c, QStringLiteral("a.dataid IN (SELECT AcId FROM Pz_CommonAtype WHERE zcID = :z)"),
                               {{QStringLiteral("z"), op}})
                  .rows;
    } else if (mode == -2) {
        const bool classes = pid.compare(u"CLASS", Qt::CaseInsensitive) == 0;
        if (!filter.isEmpty())
            out = chart::searchChart(c, filter, [&](const chart::Row& r) { return classes || !r.a.isClass(); });
    } else {
        const std::optional<QStringList> branches = branchesOfMode(c, mode);
        const auto admits = [&](const chart::Row& r) {
            if (r.a.isClass() || (!pid.isEmpty() && (!r.a.id.startsWith(pid) || r.a.id == pid)))
                return false;
            return !branches || chart::inBranches(r.a.id, *branches);
        };
        if (filter.isEmpty() || filter == u"%") {
            const chart::Snapshot s = pid.isEmpty()
                ? chart::loadChart(c)
                : chart::loadChart(c, QStringLiteral("substr(a.dataid, 1, :n) = :p"),
                                   {{QStringLiteral("n"), int(pid.size())}, {QStringLiteral("p"), pid}});
            for (const chart::Row& r : s.rows)
                if (admits(r))
                    out.append(r);
        } else {
            out = chart::searchChart(c, filter, admits);
        }
    }
    call.setResult(accountRows(out));
    call.setReturnValue(0);
}

// "@prm_AcId", "@prm_zcID" (the session's operator), "@prm_IsDel" 1
// removes the account from the operator's common accounts, 0 adds it.
// -1 for an id that names no account.
void setCommonAccount(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@prm_zcID");
    const QString id = call.text(u"@prm_AcId").trimmed();
    SqlQuery(c, QStringLiteral("DELETE FROM Pz_CommonAtype WHERE zcID = :z AND AcId = :a"))
        .bind(QStringLiteral("z"), nn(op))
        .bind(QStringLiteral("a"), nn(id))
        .exec();
    if (call.integer(u"@prm_IsDel") != 0)
        return call.setReturnValue(0);
    const auto a = chart::readAccount(c, id);
    if (!a || a->isClass())
        return call.setReturnValue(-1);
    SqlQuery(c, QStringLiteral("INSERT INTO Pz_CommonAtype (zcID, AcId) VALUES (:z, :a)"))
        .bind(QStringLiteral("z"), nn(op))
        .bind(QStringLiteral("a"), nn(id))
        .exec();
    call.setReturnValue(0);
}

// The limits the account tree picker sends for its account kinds, read as
// those kinds of this account set (its cash and bank classes, its key
// accounts), so that they hold whatever ids the chart gives the accounts.
int kindOfLimit(const QString& limit)
{
    static const QHash<QString, int> kinds{
        {QStringLiteral("0000100003"), 1},
        {QStringLiteral("0000100004"), 2},
        {QStringLiteral("0000100003,0000100004"), 3},
        {QStringLiteral("0000400006,0000400007,0000400008"), 4},
        {QStringLiteral("0000400006"), 5},
        {QStringLiteral("0000400007"), 6},
        {QStringLiteral("0000400008"), 7},
        {QStringLiteral("00001"), 8},
        {QStringLiteral("00002"), 9},
        {QStringLiteral("00003"), 10},
        {QStringLiteral("00004"), 11},
        {QStringLiteral("00003,00004"), 12},
        {QStringLiteral("00005"), 13},
        {QStringLiteral("00006"), 14},
    };
    return kinds.value(limit, -1);
}

// Every row directly followed by its sub-tree, siblings in code order
// (code order alone is not enough when two classes share a code).
QList<chart::Row> inTreeOrder(const QList<chart::Row>& rows)
{
    QSet<QString> ids;
    for (const chart::Row& r : rows)
        ids.insert(r.a.id);
    QHash<QString, QList<chart::Row>> children;
    QList<chart::Row> tops;
    for (const chart::Row& r : rows) {
        if (ids.contains(r.a.parent))
            children[r.a.parent].append(r);
        else
            tops.append(r);
    }
    QList<chart::Row> out;
    std::function<void(const chart::Row&)> walk = [&](const chart::Row& r) {
        out.append(r);
        for (const chart::Row& c : children.value(r.a.id))
            walk(c);
    };
    for (const chart::Row& r : tops)
        walk(r);
    return out;
}

// The accounts found followed by the sub-accounts of those that have
// some, so that a parent found shows the detail accounts to take.
QList<chart::Row> withSubAccounts(Connection& c, const QList<chart::Row>& found, const std::function<bool(const chart::Row&)>& admits)
{
    QSet<QString> taken, parents;
    for (const chart::Row& r : found) {
        taken.insert(r.a.id);
        if (r.a.child > 0)
            parents.insert(r.a.id);
    }
    if (parents.isEmpty())
        return found;
    QList<chart::Row> out = found;
    // The chart comes parents before children, so one pass reaches every level.
    for (const chart::Row& r : chart::loadChart(c).rows) {
        if (!parents.contains(r.a.parent))
            continue;
        if (r.a.child > 0)
            parents.insert(r.a.id);
        if (!taken.contains(r.a.id) && admits(r)) {
            taken.insert(r.a.id);
            out.append(r);
        }
    }
    return out;
}

// "@SubjectLimit" a kind's limit ("00000" everything, classes included) or
// "@;" and a search text; "@HaveChild" 0 leaves only; rows PID, dataid,
// aCode, wh_mc, child in tree order. A search answers 0 when nothing
// matched, else the number of accounts it lists (a parent found comes
// with its sub-accounts).
void accountTree(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_id");
    const QString limit = call.text(u"@SubjectLimit").trimmed();
    const bool leavesOnly = call.integer(u"@HaveChild", 1) == 0;
    QList<chart::Row> out;
    int answer = 0;
    if (limit.startsWith(u"@;")) {
        const QString textValue = limit.mid(2).trimmed();
        const auto admits = [&](const chart::Row& r) { return !r.a.isClass() && (!leavesOnly || r.a.child == 0); };
        if (!textValue.isEmpty())
            out = chart::searchChart(c, textValue, admits);
        out = withSubAccounts(c, out, admits);
        answer = int(out.size());
    } else {
        std::optional<QStringList> branches;
        if (limit != u"00000" && !limit.isEmpty()) {
            const int kind = kindOfLimit(limit);
            branches = kind > 0 ? chart::branchesOfKind(c, kind) : std::optional<QStringList>(limit.split(u',', Qt::SkipEmptyParts));
            if (!branches)
                branches = QStringList();
        }
        for (const chart::Row& r : chart::loadChart(c).rows)
            if ((!branches || chart::inBranches(r.a.id, *branches)) && (!leavesOnly || r.a.child == 0 || r.a.isClass()))
                out.append(r);
    }
    out = inTreeOrder(out);
    DataPacket p({field("PID", FieldType::String, 50), field("dataid", FieldType::String, 50), field("aCode", FieldType::String, 25),
                  field("wh_mc", FieldType::String, 60), field("child", FieldType::Integer)});
    for (const chart::Row& r : out) {
        p.beginRow();
        p.appendValue(r.a.parent);
        p.appendValue(r.a.id);
        p.appendValue(r.a.code);
        p.appendValue(r.a.name);
        p.appendInteger(r.a.child);
    }
    call.setResult(p);
    call.setReturnValue(answer);
}

} // namespace

void registerAccountPickers(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_AtypeSelect"),
                      .params = {integer("@prm_Mode"), text("@prm_Pid", 50), text("@prm_FiltStr", 100)},
                      .body = selectAccounts,
                      .description = QStringLiteral("account rows of a class, a search or the operator's common accounts"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_Set_CommonAtype"),
                      .params = {text("@prm_AcId", 50), text("@prm_zcID", 25), integer("@prm_IsDel")},
                      .body = setCommonAccount,
                      .description = QStringLiteral("adds an account to or removes it from the operator's common accounts"),
                      .anyOperator = true});
    c.procedures.add({.name = QStringLiteral("X_KM_XZ"),
                      .params = {text("@SubjectLimit", 300), integer("@HaveChild"), text("@Oper_id", 25)},
                      .body = accountTree,
                      .description = QStringLiteral("the account tree of an account kind or a search"),
                      .readOnly = true});
}

} // namespace ledra::db
