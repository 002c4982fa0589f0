#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

// The wage pay-out "支付工资": the amount owed on accrued wages in the pay
// month, the paying account, the handler and the amount; the payment
// voucher and the paid month written by the server in one call
// ("Z_GZ_PayVoucher"), which also holds the refusals. Qt Core only;
// TfmPayment is the dialog.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class WagePayment {
public:
    explicit WagePayment(forms::FrameworkServices& services);

    // The pay month (year for the summary, month = the period): the amount
    // owed is read again and becomes the amount to pay.
    void chooseMonth(int year, int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    // The voucher action: off for a month before the current period and
    // while nothing is owed.
    bool canPay() const;
    const QString& owedText() const { return m_owed; }
    QString amount; // as the amount edit shows it
    QDate voucherDate;
    QString accountId, accountText; // the paying account, "code name"
    QString handlerId, handlerName;
    const QString& accruedAccountId() const { return m_accrued; }

    // The amount edit left: four decimals, shortest form.
    void leaveAmount();
    // Writes the voucher; the voucher of the books (0 while the finance side
    // has still to take it), or -1 after the server's refusal was shown.
    qint64 pay();

private:
    forms::FrameworkServices& m_services;
    int m_year = 0, m_month = 0;
    QString m_owed = QStringLiteral("0");
    QString m_accrued;
    bool m_monthOpen = false;
};

} // namespace ledra::payroll
