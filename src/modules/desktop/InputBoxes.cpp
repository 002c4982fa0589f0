/*
 * Rules behind three small dialogs: a price check, a date range that can be remembered between
 * openings, and the texts of a reconciliation result. The date choice starts from the shared
 * memory and writes back to it in finish().
 */
#include "modules/desktop/InputBoxes.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"

#include <cmath>

namespace ledra::desktop {

QString priceInputRefusal(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("请输入单价。");
    // The magnitude is compared, so a negative price is accepted.
    if (std::abs(StrToFloat4(text.trimmed())) < 0.00001)
        return QStringLiteral("单价不能为零。");
    return {};
}

RememberedDateRange& RememberedDateRange::instance()
{
    static RememberedDateRange memory;
    return memory;
}

DateRangeChoice::DateRangeChoice(QDate periodBegin, QDate periodEnd, RememberedDateRange& memory)
    : begin(periodBegin)
    , end(periodEnd)
    , m_memory(memory)
{
    // Keep starts ticked here, otherwise finishing without a change would forget the range.
    if (memory.remembered) {
        keep = true;
        begin = memory.begin;
        end = memory.end;
    }
}

bool DateRangeChoice::finish(bool ok, QString& refusal)
{
    refusal.clear();
    // Comes before the checks because cancelling also updates the memory.
    m_memory.remembered = keep;
    if (keep) {
        m_memory.begin = begin;
        m_memory.end = end;
    }
    // Equal dates pass, giving a range of one day.
    if (begin > end) {
        refusal = QStringLiteral("输入开始日期不能大于结束日期!");
        return false;
    }
    return ok;
}

ReconcileResult reconcileResult(bool automatic, double journalDebit, double journalCredit, double statementDebit, double statementCredit)
{
    ReconcileResult r;
    r.title = automatic ? QStringLiteral("自动对账已完成，其中") : QStringLiteral("手动对账已完成，其中");
    // Rounding affects the texts only. The balance compares unrounded amounts: journal 100 debit,
    // 40 credit matches statement 40 debit, 100 credit.
    const QString pattern = QStringLiteral("0.00");
    r.journalDebit = FormatFloatRound(pattern, journalDebit);
    r.journalCredit = FormatFloatRound(pattern, journalCredit);
    r.statementDebit = FormatFloatRound(pattern, statementDebit);
    r.statementCredit = FormatFloatRound(pattern, statementCredit);
    // The journal's debit is the statement's credit and the other way round.
    r.balanced = std::abs(journalDebit - statementCredit) < 0.00001 && std::abs(journalCredit - statementDebit) < 0.00001;
    r.hint = r.balanced ? QStringLiteral("流水账与对账单金额相符，对账成功") : QStringLiteral("流水账与对账单金额不符，对账失败");
    return r;
}

} // namespace ledra::desktop
