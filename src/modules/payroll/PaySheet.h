#pragma once

#include "modules/payroll/SalaryDataEntry.h"

// The pay sheet "工资发放表" and the pay slips "打印工资条": a month's salary
// data as stored, by employee and by department below a parent department
// ("Z_HQ_depdata", a department with its sub-departments), with the drill
// down into a department and the way back up. Qt Core only; TFrmGZQueryData
// is the window.
namespace ledra::payroll {

class PaySheet {
public:
    explicit PaySheet(forms::FrameworkServices& services);

    // The month of a period as SalaryDataEntry chooses it (a view only),
    // then the departments below the parent.
    bool choose(int period);
    const SalaryDataEntry& employees() const { return m_employees; }

    struct DepartmentRow {
        QString code, id;
        int children = 0;
        SalaryRow figures; // departName the department's name
    };
    const QList<DepartmentRow>& departments() const { return m_departments; }
    // "00000" the top; a level is 5 characters of the id.
    const QString& parent() const { return m_parent; }
    // Into the department of the row; false when it has no sub-departments.
    bool drillDown(int row);
    // One level up; false at the top.
    bool up();

private:
    void loadDepartments();
    forms::FrameworkServices& m_services;
    SalaryDataEntry m_employees;
    QString m_parent;
    QList<DepartmentRow> m_departments;
};

} // namespace ledra::payroll
