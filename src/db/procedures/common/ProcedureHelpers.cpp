/*
 * Declares parameters, reads required inputs, checks the operator and extends SQL text for the
 * procedures that share these steps. The readers take their values from a ProcedureCall and throw
 * a DbError on a bad one, so a body that calls them before its first write stops with nothing
 * changed. requiredDate falls back on requiredText for a value that is not a typed date, and
 * callerOperator hands its parameter to checkedOperator, which holds the one rule on whose behalf
 * a call may act.
 */
#include "db/procedures/common/ProcedureHelpers.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QDateTime>

namespace ledra::db {

namespace param {
ProcParam text(const char* name, int size, ParamDirection dir)
{
    return {QString::fromLatin1(name), FieldType::String, dir, size};
}
ProcParam integer(const char* name, ParamDirection dir)
{
    return {QString::fromLatin1(name), FieldType::Integer, dir, 0, 10};
}
ProcParam decimal(const char* name, int scale, ParamDirection dir)
{
    return {QString::fromLatin1(name), FieldType::Decimal, dir, 0, 18, scale};
}
} // namespace param

QString requiredText(const ProcedureCall& call, QStringView name)
{
    const QString v = call.text(name).trimmed();
    if (v.isEmpty())
        throw DbError(QStringLiteral("过程 %1 缺少参数 %2 的值。").arg(call.definition().name, name.toString()));
    return v;
}

qint64 requiredInteger(const ProcedureCall& call, QStringView name)
{
    if (call.value(name).isNull())
        throw DbError(QStringLiteral("过程 %1 缺少参数 %2 的值。").arg(call.definition().name, name.toString()));
    return call.integer(name);
}

QDate requiredDate(const ProcedureCall& call, QStringView name)
{
    const QVariant v = call.value(name);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text takes one form before it is parsed: "2024/01/05 10:30" becomes "2024-01-05 10:30", and
    // its first ten characters give the date.
    QString text = requiredText(call, name);
    text.replace(u'/', u'-');
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw DbError(QStringLiteral("参数 %1 的值 '%2' 不是 yyyy-mm-dd 格式的日期。").arg(name.toString(), call.text(name)));
    return d;
}

QString checkedOperator(const CallerInfo& caller, const QString& claimed)
{
    const QString id = claimed.trimmed();
    // The session is tested before the claimed id, so an empty claim cannot pass for a call
    // without an operator.
    if (!caller.loggedIn || caller.operatorId.isEmpty())
        throw DbError(QStringLiteral("请先登录。"));
    if (!id.isEmpty() && id != caller.operatorId)
        throw DbError(QStringLiteral("操作员 %1 不是本次登录的操作员，不能替其操作。").arg(id));
    return caller.operatorId;
}

void addIdPrefixFilters(const ProcedureCall& call, const QString& alias,
                        std::initializer_list<std::pair<const char16_t*, const char*>> idColumns, QString& sql,
                        QHash<QString, QVariant>& binds)
{
    for (const auto& [name, column] : idColumns) {
        const QString id = call.text(name).trimmed();
        if (id.isEmpty() || id == u"00000")
            continue;
        const QString key = QString::fromLatin1(column);
        // The column also names its two binds: dcid with the id "00012" binds n_dcid = 5 and
        // v_dcid = "00012". A column may therefore stand once in idColumns, and alias and column
        // must be fixed names, since they become part of the SQL text.
        sql += QStringLiteral(" AND substr(%1.%2, 1, :n_%2) = :v_%2").arg(alias, key);
        binds.insert(QStringLiteral("n_") + key, int(id.size()));
        binds.insert(QStringLiteral("v_") + key, id);
    }
}

QString callerOperator(const ProcedureCall& call, QStringView name)
{
    return checkedOperator(call.caller(), call.text(name));
}

bool tableExists(Connection& c, const QString& table)
{
    const QString sql = c.kind() == EngineKind::Postgres
        ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND lower(table_name) = lower(:t)")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:t)");
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("t"), table).exec();
    return q.next();
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace ledra::db
