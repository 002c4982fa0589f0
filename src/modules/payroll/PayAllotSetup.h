#pragma once

#include "modules/payroll/AllotItems.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The pay allocation set-up "工资分配设置": the allocation mode (the system
// value "PayAllotSetup": "0" manual, "1" by employee, "2" by department and
// personnel type) and the debit account the accrual voucher posts the pay
// cost to: of each employee (Z_Gz_JZ) or of each department and personnel
// type (Z_BMGZ_JZ). Qt Core only; TPayAllotSetup is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class PayAllotSetup {
public:
    struct Row {
        // By employee: the employee's id and name and the department's
        // name ("其它" for none). By department: the department's id
        // ("99999" the employees without one) and name, and the personnel
        // type ("0" production staff, "1" the others) with its name.
        QString employeeId, name, department;
        QString personnelType;
        QString accountId, accountName;
        // The line's auxiliary items with their quantities, and the amount of the quantity.
        AllotItems items;
        QString total = QStringLiteral("0");
    };

    explicit PayAllotSetup(forms::FrameworkServices& services);

    // The stored mode and its list; unchanged afterwards.
    void load();
    const QString& storedMode() const { return m_stored; }
    const QString& mode() const { return m_mode; }
    const QList<Row>& rows() const { return m_rows; }
    bool changed() const { return m_changed; }

    // Another mode chosen: its list again (manual: the employees without accounts).
    void chooseMode(const QString& mode);
    // Whether the rows take accounts (by employee, by department).
    bool listMode() const;
    // The account picked for a row with the auxiliary items chosen for it
    // (none: the items and quantities cleared).
    void setAccount(int row, const QString& accountId, const QString& accountName, const AllotItems& items = {});
    // Writes the mode and, in a list mode, every row in one transaction;
    // the message of the outcome shown. False when refused or failed.
    bool save();

private:
    void loadRows();
    void loadEmployees();
    void loadDepartments();
    void mergeStored(const QString& statement, bool byDepartment);
    forms::FrameworkServices& m_services;
    QString m_stored, m_mode;
    QList<Row> m_rows;
    bool m_changed = false;
};

} // namespace ledra::payroll
