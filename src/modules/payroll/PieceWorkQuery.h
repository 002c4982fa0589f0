#pragma once

#include "modules/payroll/SalaryDataEntry.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

// The piece-work cross table "计件工资查询" of a pay month: a row per
// employee, a column per shown work order with the employee's pay for it,
// the employee's total and a totals row; built on the client from three
// reads (employees, shown orders, the month's records), filtered by
// department without reading again. Qt Core only; TWorkOIdQuery is the window.
class PieceWorkCrossTable {
public:
    // The department filters besides a department's id.
    static inline const QString kAll = QStringLiteral("ALL"), kOther = QStringLiteral("OTHER");

    struct Employee {
        QString id, name, department, departmentName, code;
    };
    struct Order {
        qint64 id = 0;
        QString heading; // the kind's name, " - ", the order's name
    };
    struct Record {
        QString employee;
        qint64 order = 0;
        double amount = 0;
    };
    struct Row {
        QString number, code, name, department, departmentId, employeeId;
        QStringList amounts; // one per shown order
        QString total;
    };

    PieceWorkCrossTable(forms::FrameworkServices& services, const PayMonth& month);

    // The three reads; a read that answers no rows stops those after it (they keep what they had).
    void read();
    // The table for "ALL", "OTHER" (employees without department) or a department's id.
    void build(const QString& filter);

    const QList<Order>& orders() const { return m_orders; }
    const QList<Row>& rows() const { return m_rows; } // the employee rows
    const Row& totals() const { return m_totals; }    // "合 计"

private:
    forms::FrameworkServices& m_services;
    PayMonth m_month;
    QList<Employee> m_employees;
    QList<Order> m_orders;
    QList<Record> m_records;
    QList<Row> m_rows;
    Row m_totals;
};

// The dialog "可见列选择"'s rows: every work order with its kind, shown or
// hidden as a column of the cross table.
class VisibleWorkOrders {
public:
    struct Row {
        QString kind, order;
        qint64 id = 0;
        bool shownAsRead = true;
        bool shown = true;
    };
    explicit VisibleWorkOrders(forms::FrameworkServices& services);
    // False when there is no work order (the dialog does not open).
    bool load();
    QList<Row>& rows() { return m_rows; }
    // Refuses hiding every order ("不能让所有的工序项目都不显示。", false with
    // changed false); else stores each changed choice; changed: at least one.
    bool save(bool& changed);

private:
    forms::FrameworkServices& m_services;
    QList<Row> m_rows;
};

} // namespace ledra::payroll
