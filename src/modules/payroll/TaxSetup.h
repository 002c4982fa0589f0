#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The income-tax settings as their windows keep them: the threshold
// "TaxIniJe" and the salary items' flags that put them into the taxable
// base ("个人所得税设置"), and the brackets with the trial calculator
// ("个人所得税税率"). Qt Core only; TfrmPersonTaxSetup and
// TfrmPersonTaxRate are the windows.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class TaxSetup {
public:
    struct Row {
        qint64 id = 0;
        QString name;
        QString flag; // "1" taxable, "0" not
    };

    explicit TaxSetup(forms::FrameworkServices& services);

    // The stored threshold and the items but the tax itself.
    void load();
    const QString& threshold() const { return m_threshold; }
    const QList<Row>& rows() const { return m_rows; }
    bool changed() const { return m_changed; }

    // The threshold edit left: its amount with two decimals, shortest form.
    void leaveThreshold(const QString& text);
    // A row's flag toggled ("1" becomes "0", anything else "1").
    void toggle(int row);
    // Writes the threshold and every flag; the message of success or
    // refusal shown. Unchanged again when it succeeded.
    bool save();

private:
    forms::FrameworkServices& m_services;
    QString m_threshold;
    QList<Row> m_rows;
    bool m_changed = false;
};

// The bracket window's rows and its calculator.
class TaxRates {
public:
    struct Row {
        QString min, max, rate, tax; // as the grid shows them (the top bracket's max "+∞")
        double rawRate = 0;
    };

    explicit TaxRates(forms::FrameworkServices& services);
    void load();
    // "起征金额:" and the stored threshold.
    QString thresholdLabel() const;
    const QList<Row>& rows() const { return m_rows; }
    // The calculator's text for an income typed into its edit.
    QString calculate(const QString& incomeText) const;

private:
    forms::FrameworkServices& m_services;
    QString m_thresholdText;
    QList<Row> m_rows;
};

} // namespace ledra::payroll
