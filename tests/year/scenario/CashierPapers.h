#pragma once

// The cashier's papers in the year: the cheque register of the bank
// account (runs of cheques bought, one used a month for a payment, written
// off once the bank cleared it, one voided, an unused one deleted) and the
// bank bills received from customers (one a quarter, changed once, one
// deleted, each completed in the month it falls due). The register's and
// the bills' replay is kept here; the month check lists both
// ("N_HQ_JCxx", "N_HQ_PJGL" 'S') against it.
#include "AreaHands.h"

#include <QtCore/QString>

#include <cstdint>
#include <random>
#include <vector>

namespace ledra::year {

class CashierPapers {
public:
    struct Cheque {
        QString number, bought;
        int status = 0; // 0 unused, 1 used, 2 written off, 3 void
        QString used, closed;
        std::int64_t limit = 0, amount = 0;
        bool deleted = false;
    };
    struct Bill {
        QString number, partner, due;
        std::int64_t total = 0;
        QString memo;
        bool finished = false, deleted = false;
    };

    CashierPapers(AreaHands hands, unsigned seed, const QString& bank);
    void month(int year, int month);
    void compare(const QString& monthEnd, QStringList& out);
    const std::vector<Cheque>& cheques() const { return m_cheques; }
    const std::vector<Bill>& bills() const { return m_bills; }

private:
    void buyCheques(const QString& date, int count);
    bool useCheque(Cheque& cheque, int status, const QString& date, std::int64_t amount);
    void deleteCheque(Cheque& cheque);
    qint64 chequeId(const Cheque& cheque);
    // 'I', 'U', 'F' or 'D' of a bank bill.
    bool billCall(char mode, Bill& bill);
    qint64 billId(const QString& number);
    void fault(const QString& text) { m_h.faults.append(text); }

    AreaHands m_h;
    std::mt19937 m_random;
    QString m_bank;
    int m_nextNumber = 300001;
    std::vector<Cheque> m_cheques;
    std::vector<Bill> m_bills;
};

} // namespace ledra::year
