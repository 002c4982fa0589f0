#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/TaxSetup.h"

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::payroll {

// The window "个人所得税设置": the threshold and, per salary item, whether it
// enters the taxable base (√); closing a changed window asks whether to
// save. The rules are TaxSetup's.
class TfrmPersonTaxSetup : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmPersonTaxSetup(client::TdmClient& dm, QWidget* parent = nullptr);
    TaxSetup& setup() { return m_setup; }
    void fill();

    void btnSaveClick();
    void btnPrintClick();
    void btnTaxRateClick();
    // Toggles the flag of the current row when the cursor is in its column.
    void toggleCurrent();

    QLineEdit* edtTotal = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnSave = nullptr, *btnPrint = nullptr, *btnTaxRate = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    TaxSetup m_setup;
};

// The modal window "个人所得税税率": the brackets and the trial calculator.
class TfrmPersonTaxRate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPersonTaxRate(forms::FrameworkServices& services, QWidget* parent = nullptr);
    void btnCalClick();

    QLabel* lblTotal = nullptr;
    QTableWidget* MainGrid = nullptr;
    QLineEdit* edtTax = nullptr;
    QPushButton *btnCal = nullptr, *btnExit = nullptr;

private:
    TaxRates m_rates;
};

// "ShowTaxSetup": the settings window in the program's MDI area.
TfrmPersonTaxSetup* ShowTaxSetup(client::TdmClient& dm);
// "ShowTaxRates": the bracket window, modally.
void ShowTaxRates(forms::FrameworkServices& services, QWidget* parent = nullptr);

} // namespace ledra::payroll
