#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include "common/data/DataPacket.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <initializer_list>

namespace ledra::db {
class Connection;
}

// What every cashier procedure shares: the three books and their tables,
// the cashier's state values, the balances of a book and the accounts a
// book may keep.
namespace ledra::db::cashier {

// The journal kinds: 0 cash journal, 1 bank journal, 2 the bank's statement.
enum class Book { Cash = 0, Bank = 1, Statement = 2 };

// The kind of a "@Type" value (kind, or kind + 10 for opening items);
// refused (DbError) when it names none.
Book bookOf(qint64 type);
const QString& tableOf(Book b);
const QString& idColumnOf(Book b);

// A date text as the windows send it ("yyyy/mm/dd" too, or in quotes) as
// "yyyy-mm-dd"; "" when it is none.
QString dateOrEmpty(QString text);
// Money units (scale 4) as a decimal value, and the fields of the results.
QVariant money(qint64 units);
// A money parameter in units (0 when null).
qint64 units(const ProcedureCall& call, QStringView name);
FieldInfo textField(const char* name, int size = 50);
FieldInfo intField(const char* name);
FieldInfo moneyField(const char* name);

// Function rights (B_fuclb) of the cashier's windows.
namespace fn {
constexpr int kStartPeriod = 3391; // 设置启用期间
constexpr int kCashOpening = 3392; // 现金期初录入
constexpr int kBankOpening = 3393; // 银行期初录入
constexpr int kStart = 3394;       // 出纳启用
constexpr int kCashJournal = 3396; // 现金日记账
constexpr int kBankJournal = 3397; // 银行日记账
constexpr int kStatement = 3398;   // 银行对账单
constexpr int kReconcile = 3399;   // 银行对账
constexpr int kAdjustment = 3400;  // 余额调节表
constexpr int kLedgerCheck = 3401; // 会计对账
constexpr int kDailyFunds = 3402;  // 资金日报表
constexpr int kSign = 3406;        // 出纳签字
constexpr int kDayClosing = 3407;  // 出纳轧账
} // namespace fn
int journalRight(Book b);
// The right of a call that several windows make: the first of the
// functions the caller holds (the first is named when none is held).
CallRight anyOfRights(const ProcedureCall& call, std::initializer_list<int> functions, bool changes = false);

// The cashier's state (finance system values "RPOpenMonth", "RPInitOver",
// "RPSettleDate"): the start period (0 not chosen), whether the cashier is
// started, and the day-closing date ("" never closed).
int startMonth(Connection& c);
// The cashier's part of the system rebuild: the lines of its three books
// after the start go, with the reconciliations made with them, the
// day-closing, the cheque register and the bank bills; the openings (the
// balances and their outstanding items) stay unless openingsToo, which
// takes them and the start with them (the cashier not started).
void clearCashier(Connection& c, bool openingsToo);
bool started(Connection& c);
QString settleDate(Connection& c);
// The first day "yyyy-mm-dd" of the start period; "" when none is chosen.
QString startDay(Connection& c);

// Whether the account is a leaf of the book's class: cash (attribute 1)
// for the cash journal, bank (attribute 2) for the other two.
bool accountOfBook(Connection& c, const QString& acid, Book b);

// A book's balance at the end of a date (the opening balance and the
// lines after the start up to it; opening outstanding items are already in
// the opening balance): debit − credit for the journals, credit − debit for
// the statement, in money units.
qint64 openingBalance(Connection& c, Book b, const QString& acid);
qint64 balanceAt(Connection& c, Book b, const QString& acid, const QString& date);

// The adjusted balances of a bank account's opening statement: the
// journal's opening + what the bank received and the company not − what
// the bank paid and the company not; the statement's opening + what the
// company received and the bank not − what the company paid and the bank not.
struct OpeningItems {
    qint64 received = 0, paid = 0;
};
// The opening outstanding items on one side: side 1 the journal's (the
// statement's opening lines), side 2 the statement's (the journal's).
OpeningItems openingItems(Connection& c, int side, const QString& acid);
bool openingStatementBalances(Connection& c, const QString& acid);

// Refuses (DbError) a write of a cashier state value that would break the
// books: a start period before the books' opening period or changed once
// started, a start while an opening statement does not balance or before a
// period is chosen, a day-closing date earlier than the last one or
// before the start. Other names pass.
void checkStateValue(Connection& c, const QString& name, const QString& value);

} // namespace ledra::db::cashier
