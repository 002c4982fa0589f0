#pragma once

#include "modules/payroll/AllotItems.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The pay allocation set-up "工资分配设置": the allocation mode (the system
// value "PayAllotSetup": "0" manual, "1" by employee) and, by employee, the
// debit account of each employee that the accrual voucher posts the
// employee's pay cost to (Z_Gz_JZ). Qt Core only; TPayAllotSetup is the
// window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class PayAllotSetup {
public:
    struct Row {
        QString employeeId, name, department; // "其它" for none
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

    // Another mode chosen: the employee list again (manual: without accounts).
    void chooseMode(const QString& mode);
    // The account picked for a row with the auxiliary items chosen for it
    // (none: the items and quantities cleared).
    void setAccount(int row, const QString& accountId, const QString& accountName, const AllotItems& items = {});
    // Writes the mode and, by employee, every row in one transaction; the
    // message of the outcome shown. False when refused or failed.
    bool save();

private:
    void loadEmployees();
    forms::FrameworkServices& m_services;
    QString m_stored, m_mode;
    QList<Row> m_rows;
    bool m_changed = false;
};

} // namespace ledra::payroll
