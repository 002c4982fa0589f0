#pragma once

#include "modules/payroll/AllotItems.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

// The pay-cost allocation "工资费用分配" of a pay month in the allocation
// mode of "PayAllotSetup": what the accrual would book (by employee, by
// account, the credit side) as the server works it out ("Z_GZ_AllotRows"),
// or, by hand (mode "0"), the debit lines the user enters; the accrual
// voucher with the allocated month written by the server in one call
// ("Z_GZ_AllotVoucher", the manual lines staged before it with
// "Z_GZ_AllotLine"), which holds the checks; the voucher of an allocated
// month ("Z_HQ_djmx"). Qt Core only; TfmPayAllot is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class PayAllot {
public:
    struct Row {
        QString name; // the employee, the department
        QString code; // the department's code (by department)
        QString type; // the personnel type's name (by department and personnel type)
        QString accountId, accountName;
        QString amount;   // four decimals, shortest form
        AllotItems items; // the names of the line's auxiliary items (by account)
    };

    explicit PayAllot(forms::FrameworkServices& services);

    void chooseMonth(int year, int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    // "工资年月:" year "年" month "月".
    QString monthCaption() const;
    // The voucher action: off for a month before the current period.
    bool canWrite() const { return m_monthOpen; }
    bool allocated() const { return m_allocated; }
    const QList<Row>& byEmployee() const { return m_employees; }
    const QList<Row>& byAccount() const { return m_accounts; }
    const QList<Row>& creditSide() const { return m_credits; }
    // The cost per leaf department with "其它" last (by employee and by hand).
    const QList<Row>& byDepartment() const { return m_departments; }
    // The cost per row of the set-up by department and personnel type (mode "2").
    const QList<Row>& bySetupRow() const { return m_setupRows; }
    // The mode read when the window was made: "0" by hand, "1" by employee,
    // "2" by department and personnel type.
    const QString& mode() const { return m_mode; }
    bool manual() const { return m_mode == u"0"; }

    // The debit lines of a manual allocation, as entered: the account with
    // the amount typed (read as money; lines without an account or of 0
    // are left out of the voucher).
    struct ManualLine {
        QString accountId, accountName, amount;
        AllotItems items;
    };
    QList<ManualLine> manualLines;
    // The account picked for a manual line: for an account that keeps
    // auxiliary items the dialog opens on the items chosen last (their
    // project emptied); cancelled, the line keeps its items. The account is
    // the line's in every case.
    void setManualAccount(int line, const QString& accountId, const QString& accountName);

    QDate voucherDate;
    QString handlerId, handlerName;

    // The voucher action: an allocated month is told so and its voucher
    // looked up; otherwise the server writes the voucher or refuses with its
    // message. The books' voucher (0 while the finance side has still to
    // take it), or -1.
    qint64 allot();
    // "重新分配": the month's allocation and payments undone by the server
    // after the question; only for the current period's month. True when
    // undone (the lists are not read again).
    bool reallocate();

private:
    QList<Row> rowsOf(int kind) const;
    qint64 voucherOfMonth() const;
    bool stageManualLines() const;
    forms::FrameworkServices& m_services;
    int m_year = 0, m_month = 0;
    bool m_monthOpen = false, m_allocated = false;
    QString m_mode;
    QList<Row> m_employees, m_accounts, m_credits, m_departments, m_setupRows;
    AllotItems m_heldItems; // the items of the last auxiliary dialog
};

} // namespace ledra::payroll
