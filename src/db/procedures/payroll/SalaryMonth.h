#pragma once

#include "common/numeric/Decimal.h"
#include "common/payroll/IncomeTax.h"
#include "db/ledger/Calendar.h"

#include <QtCore/QList>
#include <QtCore/QString>

// A month of the salary data as the salary window computes it, shared by
// the month's reader ("Z_HQ_data") and the allocation and payment of the
// month: its lock, its item columns and every employee's row with the
// piece-work pay of the month and the four totals.
namespace ledra::db {
class Connection;
}

namespace ledra::db::payroll {

// The marker rows of a month.
inline constexpr int kSavedMarker = -100, kAllocatedMarker = -400, kPaidMarker = -300;
// The item of an employee's basic pay as the older salary form stores it
// (beside the items; the employee record's pay when the month was saved).
inline constexpr int kBasicPayOfRecord = -1;
// Scale of the piece-work amounts (Z_Gz_pce.total).
inline constexpr int kPieceWorkScale = 8;

bool markerIn(Connection& c, int marker, const ledger::PeriodRange& month);

// The accrued-wages key account ("AccruedWages_ID"), empty while unassigned.
QString accruedWagesAccount(Connection& c);

struct MonthItem {
    qint64 id = 0;
    QString name, type;
    bool taxable = false;
    QString account; // the allocation account as stored ('' for none)
};

// The month's item columns: of a locked month the items its rows hold, of an
// open month the enabled items, in display order; a month that holds the
// older form's basic pay (item -1) has the built-in 基本工资 and 计件工资
// too, where its rows show that pay and the piece-work pay.
QList<MonthItem> monthItems(Connection& c, const ledger::PeriodRange& month, bool locked);
// Its query, shared with the salary windows' statements: OrderID, Id, Name,
// Type, Tax, acid over the month's dates :b and :e.
QString monthItemsSql(bool locked);

struct EmployeeMonth {
    qint64 rec = 0;
    QString departName, department, code, dataid, name, account;
    bool paid = true;      // ICBY 1 and not deleted: the allocation counts the employee
    QString personnelType; // Gc_lx: "0" production staff, "1" the others
    // One per item column, money scale; a row of the older form shows its
    // basic pay in 基本工资 and the month's piece-work pay in 计件工资 beside
    // what those items store.
    QList<Decimal> values;
    bool olderForm = false; // the older form saved the row: it holds a basic pay (item -1)
    Decimal basicPay;       // that basic pay, money scale (0 without one)
    ledra::payroll::SalaryRowTotals totals;
};

// A row per employee with data in the month, in record-number order.
QList<EmployeeMonth> monthRows(Connection& c, const ledger::PeriodRange& month, bool locked, const QList<MonthItem>& items);

} // namespace ledra::db::payroll
