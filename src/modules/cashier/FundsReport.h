#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// The conditions of the daily funds report ("资金日报表"): the account code
// range, the level range as the dialog shows it (1 the first level) and
// the report date.
struct FundsConditions {
    QString startCode, endCode;
    int startLevel = 1, endLevel = 1;
    QString date; // "yyyy/mm/dd"
};

// A direction and amount of a pair of sides: "借" and D − C when the debit
// side is larger, "贷" and C − D when the credit side is, "平" and an empty
// amount when they are equal; amounts in money units, shown to 4 decimals
// in their shortest text.
struct Direction {
    QString text, amount;
};
Direction balanceDirection(qint64 debit, qint64 credit);

// One row of the report: the account, its opening direction and amount,
// the day's debit and credit, its current direction and amount and the
// day's voucher counts. The total row has the code "合计".
struct FundsRow {
    QString code, name;
    Direction opening;
    QString dayDebit, dayCredit;
    Direction current;
    qint64 debitVouchers = 0, creditVouchers = 0;
};

// Reads the report ("N_BB_XJYHDay" 'D', the levels sent one higher) and
// adds the total row over the accounts without sub-accounts.
QList<FundsRow> loadFundsReport(forms::DataModuleCalls& dm, const FundsConditions& conditions);

} // namespace ledra::cashier
