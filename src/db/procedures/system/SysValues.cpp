#include "db/procedures/system/SysValues.h"

#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {
namespace {

const QString& tableOf(SysValueSide side)
{
    static const QString trade = QStringLiteral("SysData");
    static const QString finance = QStringLiteral("Xb_xtdata_cw");
    return side == SysValueSide::Trade ? trade : finance;
}

SysValueSide other(SysValueSide side)
{
    return side == SysValueSide::Trade ? SysValueSide::Finance : SysValueSide::Trade;
}

bool readFrom(Connection& c, SysValueSide side, const QString& name, QString& value)
{
    SqlQuery q(c, QStringLiteral("SELECT SubValue FROM %1 WHERE lower(SubName) = lower(:n) ORDER BY SubName").arg(tableOf(side)));
    q.bind(QStringLiteral("n"), name).exec();
    if (!q.next())
        return false;
    value = q.value(0).toString();
    return true;
}

bool updateIn(Connection& c, SysValueSide side, const QString& name, const QString& value)
{
    SqlQuery q(c, QStringLiteral("UPDATE %1 SET SubValue = :v WHERE lower(SubName) = lower(:n)").arg(tableOf(side)));
    q.bind(QStringLiteral("v"), value).bind(QStringLiteral("n"), name).exec();
    return q.rowsAffected() > 0;
}

} // namespace

QString readSysValue(Connection& c, const QString& name, SysValueSide side)
{
    const QString key = name.trimmed();
    QString value;
    if (readFrom(c, side, key, value) || readFrom(c, other(side), key, value))
        return value;
    return {};
}

void writeSysValue(Connection& c, const QString& name, const QString& value, SysValueSide side)
{
    const QString key = name.trimmed();
    if (key.isEmpty())
        throw DbError(QStringLiteral("系统值的名称不能为空。"));
    if (value.size() > 255)
        throw DbError(QStringLiteral("系统值 %1 的内容超过 255 个字符。").arg(key));
    if (updateIn(c, side, key, value) || updateIn(c, other(side), key, value))
        return;
    SqlQuery q(c, QStringLiteral("INSERT INTO %1 (SubName, SubValue) VALUES (:n, :v)").arg(tableOf(side)));
    q.bind(QStringLiteral("n"), key).bind(QStringLiteral("v"), value).exec();
}

int leadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - digits < 9)
        ++i;
    if (i == digits)
        return 0;
    return t.left(i).toInt();
}

} // namespace ledra::db
