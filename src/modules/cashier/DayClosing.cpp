/*
 * Closes the cashier's books up to a chosen day. The steps run in a fixed order: the start period
 * check, the question, the comparison with the last closing, then the server call, and the outcome
 * tells the window whether to close. Days are compared as yyyy-MM-dd text, whose alphabetical
 * order is also date order.
 */
#include "modules/cashier/DayClosing.h"

#include "common/error/UserError.h"
#include "common/format/NumberRead.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

namespace ledra::cashier {

using namespace forms;

namespace {

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

QString dayClosingQuestion(const QString& lastClosing)
{
    return QStringLiteral("提醒: \r1、上次轧账日期为：%1\r2、轧账后，以前数据不能再修改\r        是否确定轧账？").arg(lastClosing);
}

DayClosingOutcome closeCashierDay(DataModuleCalls& dm, const QDate& picked)
{
    int month = StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("RPOpenMonth")));
    // Without a start month of its own, the cashier is measured against the period GetPeriodNo
    // returns.
    if (month == 0)
        month = GetPeriodNo(dm);
    const QString day = picked.toString(QStringLiteral("yyyy-MM-dd"));
    QString begin, end;
    // Slashes become dashes so both sides have one form: "2024/03/01" turns into "2024-03-01",
    // which is above "2024-02-29" and refuses it. When the period's dates cannot be read, this
    // check is skipped.
    if (dm.GetPeriodDates(month, begin, end) && begin.replace(u'/', u'-').left(10) > day) {
        inform(QStringLiteral("轧账月份不能小于出纳启用期间【%1月份】").arg(month));
        return DayClosingOutcome::StayOpen;
    }
    const QString raw = dm.ReadSysValueCW(QStringLiteral("RPSettleDate"));
    const int answer = ConfirmSave(dm, dayClosingQuestion(raw.trimmed().isEmpty() ? QStringLiteral("从未轧账") : raw));
    if (answer == mrNo)
        return DayClosingOutcome::Leave;
    if (answer != mrYes)
        return DayClosingOutcome::StayOpen;
    const QString last = GetRPSettleDate(dm);
    // Closing the same day again passes this test; just an earlier day is refused.
    if (day < last) {
        inform(QStringLiteral("轧账日期不能小于上次轧账日期(%1)").arg(last));
        return DayClosingOutcome::StayOpen;
    }
    try {
        SetRPSettleDate(dm, day);
    } catch (const UserError& e) {
        inform(e.message()); // the server's refusal
        return DayClosingOutcome::StayOpen;
    }
    return DayClosingOutcome::Closed;
}

} // namespace ledra::cashier
