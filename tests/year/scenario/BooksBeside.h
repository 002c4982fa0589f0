#pragma once

// The books beside the goods in the year: the cashier's journals, the
// payroll and the fixed assets, each with its own replay and month check.
// The scenario calls these three hands; the areas keep the rest.
#include "AssetBooks.h"
#include "CashierBooks.h"
#include "CashierPapers.h"
#include "PayrollBooks.h"
#include "ProfitCarry.h"

#include <memory>
#include <optional>

namespace ledra::year {

class YearReplay;

class BooksBeside {
public:
    BooksBeside(std::unique_ptr<ServerConnection>& connection, test::AccountSetDb& db, QStringList& faults, YearCounts& counts,
                unsigned seed, KillPlan* kills = nullptr);
    // The accounts, classes and openings each area needs, on the opened
    // books; the carry-forward's pairs of every income and expense account
    // with the year's profit.
    void setUp(const QString& profitAccount);
    // The month's cashier lines, payroll and depreciation (`bills` the
    // month's goods bills, which their amount follows), the cashier's days
    // closed at its end.
    void month(int year, int month, int bills);
    // Every figure of the three areas that differs from their replays
    // after the month, and their ties to the posted accounts.
    void compare(const YearReplay& replay, QStringList& out);
    // The month's income and expense carried to the year's profit by the books.
    // The three areas' own figures as their replays hold them, without the
    // ids the set gave (a killed call may take an id it leaves unused):
    // equal for two runs of the same year.
    QStringList figures() const;
    // The voucher made (0 none) and its lines as the balances make them.
    std::pair<qint64, VoucherSides> carryProfitAndLoss(const std::map<QString, std::int64_t>& accounts) { return m_profit.carry(accounts); }

    // A voucher the areas made from their own inputs (the payroll's
    // accruals and pay-outs, the asset vouchers), as their replays make it;
    // nothing for another.
    std::optional<AreaVoucher> voucher(qint64 dcode) const;

private:
    CashierClerk m_cashier;
    CashierPapers m_papers; // the cheques and bank bills
    PayrollClerk m_payroll;
    AssetClerk m_assets;
    ProfitCarry m_profit;
    int m_year = 0, m_month = 0; // the last month run
};

} // namespace ledra::year
