#pragma once

// The month's income and expense carried to the year's profit by the
// books' own carry-forward ("Pz_JZSYAtype01", the pairs of its window
// saved once): the voucher it makes is checked line by line against the
// balances the replay holds of the posted vouchers.
#include "AreaHands.h"

#include <QtCore/QString>

#include <cstdint>
#include <map>

namespace ledra::year {

class ProfitCarry {
public:
    explicit ProfitCarry(AreaHands hands);
    // The income (class 5), expense (class 6) and profit (class 9) accounts
    // and a pair of each income and expense leaf with the profit account.
    void setUp(const QString& profitAccount);
    // The carry of the posted balances; a fault when it is refused or its
    // lines are not those the balances make. Nothing when nothing is to carry.
    // The voucher made (0 none) and the lines the balances make, by account.
    std::pair<qint64, VoucherSides> carry(const std::map<QString, std::int64_t>& accounts);

private:
    static bool isIncomeOrExpense(const QString& acid);
    void fault(const QString& text) { m_h.faults.append(text); }

    AreaHands m_h;
    QString m_profit;
};

} // namespace ledra::year
