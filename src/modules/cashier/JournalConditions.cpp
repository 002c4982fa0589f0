/*
 * Supplies the cashier books' condition dialog with its caption, starting dates and account check,
 * and decides whether a book can show a running balance.
 */
#include "modules/cashier/JournalConditions.h"

#include "session/TdmClient.h"
#include "session/services/DataModuleCalls.h"
#include "session/services/SharedLookups.h"

namespace ledra::cashier {

QString journalConditionCaption(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("现金流水账查询条件");
    case 1:
        return QStringLiteral("银行流水账查询条件");
    case 2:
        return QStringLiteral("银行对账单查询条件");
    default:
        return QStringLiteral("会计对账查询条件");
    }
}

DailyQueryCond initialJournalConditions(forms::DataModuleCalls& dm)
{
    DailyQueryCond c;
    QString begin, end;
    // When no range comes back, all four dates stay empty. Otherwise "2024/03/01" becomes
    // "2024-03-01", and left(10) drops anything after the day.
    if (forms::GetCurPeriodRange(dm, begin, end)) {
        c.startDate = begin.replace(u'/', u'-').left(10);
        c.endDate = end.replace(u'/', u'-').left(10);
    }
    c.rangeStart = c.startDate;
    c.rangeEnd = c.endDate;
    return c;
}

QString accountRefusal(client::TdmClient& dm, int mode, const QString& accountId)
{
    const bool cash = dm.CheckAccountAttr(accountId, QStringLiteral("1"));
    // An account with both attributes counts as cash, so modes 1 and 2 refuse it.
    const bool bank = !cash && dm.CheckAccountAttr(accountId, QStringLiteral("2"));
    if (mode == 0)
        return cash ? QString() : QStringLiteral("您选择的科目不属于现金类科目，请重新选择");
    if (mode == 3)
        return cash || bank ? QString() : QStringLiteral("您选择的科目不属于现金、银行类科目，请重新选择");
    return bank ? QString() : QStringLiteral("您选择的科目不属于银行类科目，请重新选择");
}

bool showsRunningBalance(int kind, const DailyQueryCond& c)
{
    // A cash book passes under all conditions; a bank book with inState 1 does not.
    return kind == 0 || (c.inState == 2 && c.rangeType == 0);
}

} // namespace ledra::cashier
