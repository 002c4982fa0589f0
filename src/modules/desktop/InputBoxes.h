#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

namespace ledra::desktop {

// The refusal of a unit price typed in the input box ("请输入单价。",
// "单价不能为零。"), empty when it may be taken.
QString priceInputRefusal(const QString& text);

// The range the date window remembers while the program runs ("保存为默认值&S").
struct RememberedDateRange {
    bool remembered = false;
    QDate begin;
    QDate end;
    static RememberedDateRange& instance();
};

// The date window's rules between its pickers and the caller's texts.
class DateRangeChoice {
public:
    static constexpr int kFirstYear = 1980;

    // The range first shown: the current period's (or the log-in date
    // twice), unless a range was remembered.
    DateRangeChoice(QDate periodBegin, QDate periodEnd, RememberedDateRange& memory);

    QDate begin;
    QDate end;
    bool keep = false; // "保存为默认值&S"

    // OK or cancel: remembers the range when kept (and forgets it when not);
    // true when OK and the begin is not after the end. `refusal` gets the
    // message to show, empty when there is none.
    bool finish(bool ok, QString& refusal);

private:
    RememberedDateRange& m_memory;
};

// The result box of a bank reconciliation.
struct ReconcileResult {
    QString title;
    QString journalDebit, journalCredit, statementDebit, statementCredit;
    QString hint;
    bool balanced = false;
};
ReconcileResult reconcileResult(bool automatic, double journalDebit, double journalCredit, double statementDebit, double statementCredit);

} // namespace ledra::desktop
