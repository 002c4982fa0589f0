/*
 * Runs catalogue statements for a client that sends only a statement's name and its values.
 * findStatement resolves the name, statementValues turns the client's list of pairs into a hash,
 * and runStatement checks the right, binds the values and executes inside a transaction chosen by
 * the statement's readOnly flag. Names are lowered on both sides, so values match placeholders
 * whatever their case. Refusals are thrown as DbError with a text for the user.
 */
#include "db/statements/StatementRunner.h"

#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

// A prefix test, so that the numbered names count too. An ordinary value must therefore not have a
// name that begins this way.
bool isSessionOperator(const QString& placeholder)
{
    return placeholder.startsWith(u"sessionOperator", Qt::CaseInsensitive);
}

} // namespace

const StatementDef& findStatement(const QString& name, const CallerInfo& caller)
{
    const StatementDef* def = catalogues().statements.find(name.trimmed());
    if (!def)
        throw DbError(QStringLiteral("找不到语句 '%1'：服务器只执行语句目录中的语句。").arg(name.trimmed()));
    if (!caller.loggedIn && !def->beforeLogin)
        throw DbError(QStringLiteral("请先登录，再使用语句 %1。").arg(def->name));
    return *def;
}

// Brings the spellings of a name to one key: " @Caption ", ":caption" and "caption" all give
// "caption". Only one leading mark is removed.
QString statementValueName(const QString& name)
{
    QString n = name.trimmed();
    if (n.startsWith(u'@') || n.startsWith(u':'))
        n = n.mid(1);
    return n.toLower();
}

// Expects a list of [name, value] pairs. Anything else gives an empty hash instead of an error; a
// value missing because of that is reported when runStatement binds.
QVariantHash statementValues(const QVariant& list, const QStringList& skip)
{
    QVariantHash out;
    if (list.metaType().id() != QMetaType::QVariantList)
        return out;
    QStringList skipped;
    for (const QString& s : skip)
        skipped.append(statementValueName(s));
    for (const QVariant& item : list.toList()) {
        if (item.metaType().id() != QMetaType::QVariantList)
            continue;
        const QVariantList pair = item.toList();
        if (pair.size() < 2)
            continue;
        const QString name = statementValueName(pair[0].toString());
        // The first value of a name wins: [":id", 1] followed by ["@ID", 2] keeps 1.
        if (name.isEmpty() || skipped.contains(name) || out.contains(name))
            continue;
        out.insert(name, pair[1]);
    }
    return out;
}

// The engines' texts of a broken table rule: SQLite's "... constraint
// failed", PostgreSQL's "... violates ... constraint" and "null value in column".
static bool isConstraintViolation(const QString& text)
{
    return text.contains(QStringLiteral("constraint failed"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("violates"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("null value in column"), Qt::CaseInsensitive);
}

StatementResult runStatement(Connection& c, const StatementDef& def, const QVariantHash& values, const CallerInfo& caller)
{
    // Stricter than findStatement, which looks only at beforeLogin: a writing statement is refused
    // here even if it carries that flag.
    if (!caller.loggedIn && (!def.beforeLogin || !def.readOnly)) // nothing changes before log-in
        throw DbError(QStringLiteral("请先登录，再使用语句 %1。").arg(def.name));
    requireCallRight(c, caller, declaredRight(def), def.name);

    QVariantHash given;
    // Drops values the client sent under a session operator name, so that the id bound below can
    // come only from the caller's session.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (!isSessionOperator(it.key()))
            given.insert(it.key().toLower(), it.value());
    QStringList placeholders;
    const QString sql = StatementCatalogue::expand(def.sql, given, &placeholders);

    auto run = [&] {
        SqlQuery q(c, sql);
        // Binding follows the statement's placeholders, so a sent value that none of them names is
        // ignored.
        for (const QString& p : placeholders) {
            if (isSessionOperator(p)) {
                // Still needed after the check above, since a statement open before log-in could
                // name the session operator.
                if (!caller.loggedIn || caller.operatorId.isEmpty())
                    throw DbError(QStringLiteral("请先登录，再使用语句 %1。").arg(def.name));
                q.bind(p, caller.operatorId);
                continue;
            }
            auto it = given.constFind(p.toLower());
            // Only an absent value is an error; a null that was sent goes on to be bound.
            if (it == given.constEnd())
                throw DbError(QStringLiteral("语句 %1 缺少参数 %2 的值。").arg(def.name, p));
            QVariant v = it.value();
            if (v.metaType() == QMetaType::fromType<Decimal>())
                throw DbError(QStringLiteral("语句 %1 的参数 %2 不接受小数值。").arg(def.name, p));
            const int id = v.metaType().id();
            if (id == QMetaType::QVariantList || id == QMetaType::QVariantMap || id == QMetaType::QByteArray
                || id == QMetaType::QStringList)
                throw DbError(
                    QStringLiteral("语句 %1 的参数 %2 应为单个值（文本、数或日期），不能是列表、记录或二进制数据。").arg(def.name, p));
            if (id == QMetaType::Bool)
                v = v.toBool() ? 1 : 0; // as SQLite stores it; PostgreSQL would not take a boolean for a number
            q.bind(p, v);
        }
        try {
            q.exec();
        } catch (const DbError& e) {
            // A value the table's rules refuse (empty where a value is
            // needed, beyond its allowed values, a duplicate), or of a kind
            // the statement cannot compare or store: the caller's values,
            // said as such on both engines.
            const QString names = placeholders.join(QStringLiteral("、"));
            // Tested only for writes and before the wrong-kind check, so a broken table rule gets
            // the message that nothing was saved.
            if (!def.readOnly && isConstraintViolation(e.message()))
                throw DbError(QStringLiteral("语句 %1 的参数值（%2）不符合数据的要求：不能为空、须在允许的值之内且不能重复。没有保存。")
                                  .arg(def.name, names));
            if (isValueOfWrongKind(e.message()))
                throw DbError(QStringLiteral("语句 %1 的参数值（%2）不是该语句所需种类的值，或超出其范围。").arg(def.name, names));
            throw;
        }
        StatementResult r;
        if (def.readOnly) {
            // Set even when no row was found, which tells an empty result from a write.
            r.hasRows = true;
            r.rows = q.fetchPacket();
            // The caller's cost right is looked up only when the statement declares cost columns.
            if (!def.costColumns.isEmpty() && !seesCost(c, caller))
                r.rows = maskCostColumns(r.rows, def.costColumns);
        } else {
            r.rowsAffected = q.rowsAffected();
        }
        return r;
    };
    // A reading statement runs where no write goes through, as a read-only
    // procedure does (it needs no declared right).
    if (def.readOnly)
        return inReadTransaction(c, run);
    return inTransaction(c, run);
}

bool isStatementProcedure(const ProcedureDef& def)
{
    // The literals are compared with the normalized name, so they must be written in that form.
    const QString& n = ProcedureCatalogue::normalizedNameOf(def);
    return n == u"execsql" || n == u"p_gbl_execsql";
}

} // namespace ledra::db
