#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

// The employees' basic pay as the window "基本工资" keeps it: per employee
// the loaded and the pending basic pay, pay-stopped mark, personnel type
// and bank account; a save sends only the employees whose pending values
// differ. Qt Core only; TfrmSetPay is the window.
class BasePay {
public:
    struct Values {
        QString pay;     // as shown: RoundTo4Str of the amount
        QString paid;    // "1" paid, "0" pay stopped
        QString type;    // "0" production staff, "1" the others
        QString account; // bank account
        bool operator==(const Values&) const = default;
    };
    struct Employee {
        qint64 rec = 0;
        QString code, name;
        Values loaded, pending;
    };

    explicit BasePay(forms::FrameworkServices& services);

    void load();
    const QList<Employee>& employees() const { return m_employees; }
    bool changed() const { return m_changed; }

    // A typed basic pay: trimmed, cut to 15 characters, read as money (two
    // decimals, an empty text 0); answers the text the cell shows.
    QString enterPay(int row, const QString& text);
    void enterAccount(int row, const QString& text);
    // "1" becomes "0", anything else "1".
    void togglePaid(int row);
    void toggleType(int row);

    // Sends every changed employee in order; stops at the first refusal with
    // its message, the employees before it saved. True when all were saved
    // (also when none had changed), with the message of success.
    bool save();

    // A flag as printed: "否" for "1", "是" for any other value.
    static QString printedFlag(const QString& value);

private:
    bool valid(int row) const { return row >= 0 && row < m_employees.size(); }
    forms::FrameworkServices& m_services;
    QList<Employee> m_employees;
    bool m_changed = false;
};

} // namespace ledra::payroll
