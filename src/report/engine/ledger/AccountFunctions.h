#pragma once

// The accounting functions of the formula language (family 1): amounts,
// net amounts and balances of an account for a period in money, quantity
// and foreign currency, narrowed to a department, employee, business
// partner and item; exchange rates; cash-flow item amounts. Every call asks
// the server again (nothing is cached).
//
// Direction letters follow one rule: 'D' is always the debit side and
// anything else the credit side; every net function is Dr - Cr for a debit
// account and Cr - Dr for a credit account.

#include <QtCore/QString>

namespace ledra::report {

class TReportLedger;
class TlcCustomSheetBook;

// The value of the call `name(args)` (name in upper case) as text; throws
// FormulaError with the message for the user.
QString EvaluateAccountFunction(TReportLedger& ledger, const TlcCustomSheetBook& book, const QString& name, const QString& args);

} // namespace ledra::report
