#include "db/procedures/system/Periods.h"

#include "db/engine/SqlQuery.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {

QDate periodDateOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u'/', u'-');
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

QList<AccountingPeriod> accountingPeriods(Connection& c)
{
    QList<AccountingPeriod> out;
    SqlQuery q(c, QStringLiteral("SELECT period, StartDate, EndDate FROM B_Month_jc ORDER BY period"));
    q.exec();
    while (q.next())
        out.append({q.value(0).toInt(), periodDateOf(q.value(1).toString()), periodDateOf(q.value(2).toString())});
    if (out.isEmpty()) {
        int year = leadingInteger(readSysValue(c, QStringLiteral("CurrentYear"), SysValueSide::Trade));
        if (year < 1900 || year > 9999)
            year = QDate::currentDate().year();
        for (int m = 1; m <= 12; ++m) {
            const QDate first(year, m, 1);
            out.append({m, first, first.addMonths(1).addDays(-1)});
        }
    }
    return out;
}

} // namespace ledra::db
