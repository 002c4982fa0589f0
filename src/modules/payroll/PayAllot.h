#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

// The pay-cost allocation "工资费用分配" of a pay month by employee: what the
// accrual would book (by employee, by account, the credit side) as the
// server works it out ("Z_GZ_AllotRows"), and the accrual voucher with the
// allocated month written by the server in one call ("Z_GZ_AllotVoucher"),
// which holds the checks. Qt Core only; TfmPayAllot is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class PayAllot {
public:
    struct Row {
        QString name; // the employee (by employee only)
        QString accountId, accountName;
        QString amount; // four decimals, shortest form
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

    QDate voucherDate;
    QString handlerId, handlerName;

    // The voucher action: an allocated month is only told so; otherwise the
    // server writes the voucher or refuses with its message. The books'
    // voucher (0 while the finance side has still to take it), or -1.
    qint64 allot();
    // "重新分配": the month's allocation and payments undone by the server
    // after the question; only for the current period's month. True when
    // undone (the lists are not read again).
    bool reallocate();

private:
    QList<Row> rowsOf(int kind) const;
    forms::FrameworkServices& m_services;
    int m_year = 0, m_month = 0;
    bool m_monthOpen = false, m_allocated = false;
    QList<Row> m_employees, m_accounts, m_credits;
};

} // namespace ledra::payroll
