/*
 * Turns amounts, directions and codes into display texts or yes/no answers; the functions here
 * keep no state between calls. DirText and BalanceText both rest on IsDebitDir, so a direction
 * other than "d" or "D", an empty one included, counts as credit.
 */
#include "common/misc/AccountTexts.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/format/TextRoutines.h"
#include "common/routines/TrimText.h"

#include <cmath>

namespace ledra {

namespace {

constexpr double kRatioEpsilon = 0.000001;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString TrimOrDefault(QStringView text, const QString& fallback)
{
    const QStringView trimmed = trimText(text);
    return trimmed.isEmpty() ? fallback : trimmed.toString();
}

QString FormatAmountText(double value)
{
    return FormatMoneyGrouped2(value);
}

bool IsDebitDir(QStringView direction)
{
    return direction == u"d" || direction == u"D";
}

QString DirText(QStringView direction)
{
    return IsDebitDir(direction) ? QStringLiteral("借") : QStringLiteral("贷");
}

QString BalanceText(QStringView direction, int kind, double balance, double secondAmount)
{
    const bool debit = IsDebitDir(direction);
    // The comparison is exact: a balance of 0.00001 is not zero here and still gets a direction
    // word.
    if (balance == 0)
        return kind == 0 ? QStringLiteral("平") : QString();
    const bool positive = balance > 0;
    switch (kind) {
    case 0:
        // A negative balance flips the account's side: -5 on a debit account gives "贷", -5 on a
        // credit account gives "借".
        return positive == debit ? QStringLiteral("借") : QStringLiteral("贷");
    case 1:
        return RoundTo4Str(positive ? balance : -balance);
    case 2:
        return RoundTo4Str(std::fabs(secondAmount));
    default:
        return QString();
    }
}

QString RatioText(double a, double b)
{
    if (std::fabs(a) < kRatioEpsilon)
        a = 0;
    // Keeps a zero or tiny divisor away from the division below.
    if (std::fabs(b) < kRatioEpsilon)
        return QString();
    return RoundTo4Str(std::fabs(a / b));
}

bool IsOneText(QStringView text)
{
    return StrToIntSafe(text) == 1;
}

bool IsClass1Or4Account(QStringView accountId)
{
    return accountId.startsWith(u"00001") || accountId.startsWith(u"00004");
}

bool IsExpenseAccountId(QStringView accountId)
{
    if (accountId.isEmpty())
        return true;
    // An id shorter than ten characters is compared whole and so fails.
    const QStringView head = accountId.left(10);
    return head == u"0000400006" || head == u"0000400007" || head == u"0000400008";
}

Converted<QString> IncCodeText(QStringView code)
{
    if (code.isEmpty())
        return Converted<QString>::failure(invalidIntegerMessage(code));
    QString next = code.toString();
    // For "A19" the 9 becomes 0 and carries, the 1 becomes 2, and the loop returns before it meets
    // the A. For "A9" the carry reaches the A and the call fails; the changed copy is dropped.
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        const QChar c = next[i];
        if (!isDigit(c))
            return Converted<QString>::failure(invalidIntegerMessage(QStringView(next).mid(i, 1)));
        if (c != u'9') {
            next[i] = QChar(char16_t(c.unicode() + 1));
            return Converted<QString>::success(next);
        }
        next[i] = u'0';
    }
    // every character was a 9
    return Converted<QString>::success(QString(QChar(u'1')) + next);
}

} // namespace ledra
