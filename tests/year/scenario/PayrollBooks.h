#pragma once

// The payroll of the year: ten employees paid every month, three of them
// also by piece-work recorded in the month. The month's items are saved for each employee with the month's total, the accrual
// voucher made by employee ("Z_GZ_AllotVoucher"), the net pay paid from
// the bank ("Z_GZ_PayVoucher") and entered in the bank journal. The pay
// is worked out again here from the items and the wage tax table, apart
// from the server's payroll code: the pay sheet, the vouchers' lines and
// the accounts they post to are checked against it.
#include "AreaHands.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace ledra::year {

class CashierClerk;

// One employee's month as the pay sheet shows it (money units).
struct PayRow {
    std::int64_t basic = 0, bonus = 0, meal = 0, insurance = 0; // the items
    std::int64_t piece = 0;                                     // the month's piece-work records
    std::int64_t tax = 0;
    std::int64_t gross() const { return basic + piece + bonus + meal; }
    std::int64_t deductions() const { return insurance + tax; }
    std::int64_t net() const { return gross() - deductions(); }
    bool operator==(const PayRow&) const = default;
};

// The wage tax of a month's taxable pay: the excess over the threshold in
// its bracket of the table, rounded to the cent.
std::int64_t wageTax(std::int64_t taxable);

class PayrollClerk {
public:
    static constexpr int kEmployees = 10;
    static const QString kAccruedWages, kInsurancePayable, kTaxPayable, kWageCost;
    static const QString kSalesWageCost; // where the allocation by hand puts the second half's pay

    PayrollClerk(AreaHands hands, unsigned seed);
    // The payroll's accounts, the salary items with their accounts and
    // taxable flags, the employees' record numbers and cost accounts.
    void setUp();
    // The month's pay saved, accrued and paid out of `bank` (a bank journal line).
    void month(int year, int month, CashierClerk& cashier, const QString& bank);
    // The pay sheet read before the accrual and after it, the month's
    // vouchers, what is owed on accrued wages, and the accounts' balances.
    void compare(const std::map<QString, std::int64_t>& accounts, QStringList& out);
    // The tax and insurance withheld since the start, and the last month's rows.
    std::pair<std::int64_t, std::int64_t> withheld() const { return {m_taxes, m_insurances}; }
    const std::vector<PayRow>& lastRows() const { return m_rows; }
    // The accruals and pay-outs made, by voucher code, as the replay makes them.
    const std::map<qint64, AreaVoucher>& vouchers() const { return m_vouchers; }

    static QString employee(int i);

private:
    int stage(int rec, int item, std::int64_t amount, const QString& firstDay); // its answer; throws unanswered
    bool hasMarker(int marker) const;                                           // in the month run
    // The piece-work of an employee recorded on a date: its pay.
    std::int64_t pieceWork(int employee, const QString& date);
    std::int64_t recordPieceWork(int employee, const QString& date, int order, std::int64_t price, std::int64_t qty);

    // scenario/PieceWorkTemplates.cpp
    // The assembly team's template (made in February: a line of each of
    // the first three employees, the first work order) and its changes.
    struct TemplateLine {
        int employee = 0;
        std::int64_t qty = 0;
        qint64 rec = 0;
    };
    void keepTemplate(int year, int month);
    // The 20th's piece-work entered from the template's lines in use, as
    // the server lists them ("Z_cx_gxmx1" 'U') and the replay holds them:
    // each employee's pay by the template.
    std::map<int, std::int64_t> pieceWorkByTemplate(const QString& date);
    bool saveTemplateLine(char mode, TemplateLine& line);
    void comparePaySheet(int period, const QString& when, QStringList& out);
    // The last month's accrual and pay-out as the replay makes them.
    std::pair<VoucherSides, VoucherSides> vouchersOfMonth() const;
    static constexpr int kAllocatedMarker = -400, kPaidMarker = -300; // the rows the accrual and the pay-out write
    // `prepare` stages what the call takes from the session before each attempt.
    qint64 voucherCall(const QString& procedure, const QList<std::pair<QString, QVariant>>& inputs, const QString& context, int marker,
                       const std::function<void()>& prepare = {});

    // scenario/PayrollAllocation.cpp
    // The month's allocation mode ("PayAllotSetup"): by hand ("0") in
    // March, by department and personnel type ("2") in April, else by
    // employee ("1").
    static QString allocationModeOf(int year, int month);
    // The month's cost lines of the accrual: by employee all on the wage
    // cost; by hand and by department the first half's pay on the wage
    // cost, the second half's (the sales department's) on the sales wage cost.
    std::map<QString, std::int64_t> costLines(const QString& mode) const;
    // The sales department of the second half of the employees, and the
    // set-up rows by department and personnel type.
    void setUpDepartments();
    // The cost per department and per set-up row as the allocation window
    // reads them ("Z_GZ_AllotRows" 4 and 5) against the replay's.
    void compareDepartmentCost(QStringList& out);
    // "PayAllotSetup" written as the set-up window writes it.
    bool setAllocationMode(const QString& mode);
    // The lines by hand staged in the session ("Z_GZ_AllotLine").
    void stageHandLines(const std::map<QString, std::int64_t>& lines);
    void fault(const QString& text) { m_h.faults.append(text); }

    AreaHands m_h;
    std::mt19937 m_random;
    int m_bonusItem = 0, m_mealItem = 0, m_insuranceItem = 0;
    std::vector<std::pair<int, std::int64_t>> m_workOrders; // id, unit price
    qint64 m_template = 0;                                  // the template's head
    std::vector<TemplateLine> m_templateLines;
    std::vector<std::int64_t> m_basic;           // each employee's basic pay
    std::vector<PayRow> m_rows;                  // the last month's
    int m_period = 0;                            // of the last month
    QString m_firstDay, m_lastDay;               // of the last month
    qint64 m_accrual = 0, m_payment = 0;         // its vouchers
    std::map<QString, std::int64_t> m_costLines; // the accrual's debits of the cost, per account
    QString m_allocationMode;                    // the month's
    QStringList m_beforeAccrual;                 // what the open month's pay sheet differed in
    std::int64_t m_taxes = 0, m_insurances = 0;  // withheld since the start, as the accounts hold them
    std::map<qint64, AreaVoucher> m_vouchers;
};

} // namespace ledra::year
