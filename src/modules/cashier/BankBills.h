#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// A bank bill of the register ("N_HQ_PJGL"); the amount in money units.
struct BankBill {
    qint64 id = 0;
    QString number, partner, dueDate, memo;
    qint64 total = 0;
    bool finished = false;
};

// The filters of the list: the partner's name (empty: all) and the state
// (-1 all, 1 completed, 0 open, -2 due and open) on the date.
struct BankBillFilter {
    QString partner, date;
    int finished = -1;
};

// The refusal of the edit dialog's OK, with the field to go back to.
struct BankBillRefusal {
    enum class Field { None, Number, Partner, Amount } field = Field::None;
    QString message;
};
// The values of the edit dialog in the order it checks them: a number, a
// partner, an amount above 0 (read to the cent, blank 0) and, for a new bill
// (partnerPicked false otherwise never refused), a partner chosen through
// the picker.
BankBillRefusal bankBillRefusal(const QString& number, const QString& partner, const QString& amountText, bool newBill, bool partnerPicked);

QList<BankBill> loadBankBills(forms::DataModuleCalls& dm, const BankBillFilter& filter);
// Adds a bill: false after its message (a number taken, a failure).
bool addBankBill(forms::DataModuleCalls& dm, const BankBill& bill);
// Changes, completes or deletes a bill; the server's code (−103 a completed bill).
int changeBankBill(forms::DataModuleCalls& dm, const BankBill& bill);
int completeBankBill(forms::DataModuleCalls& dm, qint64 id);
int deleteBankBill(forms::DataModuleCalls& dm, qint64 id);

} // namespace ledra::cashier
