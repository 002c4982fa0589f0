#pragma once

// The posted vouchers in the journal format of the `ledger` program, and
// that program's balance report read back, so that the trial balance is
// also summed by a program that shares nothing with ours.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>

namespace ledra::year {

struct JournalLine {
    QString account;
    std::int64_t debit = 0; // money units (0.0001)
    std::int64_t credit = 0;
    QString partner; // the line's partner ('' none)
};

class LedgerJournal {
public:
    explicit LedgerJournal(QString path);
    // Appends one posted voucher as a cleared transaction.
    void addVoucher(const QString& date, qint64 dcode, const QList<JournalLine>& lines);
    // "ledger -f FILE balance" per account (debit less credit in money
    // units); an empty map and the program's error text in error when it
    // cannot run.
    std::map<QString, std::int64_t> balances(QString* error) const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// "123.4500" for 1234500 money units.
QString moneyUnitsText(std::int64_t units);

} // namespace ledra::year
