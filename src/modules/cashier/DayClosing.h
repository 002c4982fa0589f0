#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// What became of a day-closing ("轧账") asked for a date.
enum class DayClosingOutcome {
    Closed,   // "RPSettleDate" moved to the date; the window closes
    StayOpen, // refused or cancelled; the window stays
    Leave,    // answered No: the window closes, nothing closed
};

// Closes the cashier's books up to `picked`: not before the first day of
// the cashier's start period, after the question with the last closing
// date, and never earlier than the last closing (the server keeps the
// same rules). Every message goes through ShowMsg.
DayClosingOutcome closeCashierDay(forms::DataModuleCalls& dm, const QDate& picked);

// The question asked before a closing, with the last closing date ("从未轧账"
// when the books were never closed).
QString dayClosingQuestion(const QString& lastClosing);

} // namespace ledra::cashier
