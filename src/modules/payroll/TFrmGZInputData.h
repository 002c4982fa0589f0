#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/SalaryDataEntry.h"

#include <QtWidgets/QDialog>

class QAction;
class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace ledra::payroll {

// The pay-period dialog "选择会计期间": "本月" or a month 01-12.
class TFrmGZPayDate : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGZPayDate(QWidget* parent = nullptr);
    QComboBox* ComBox_Period = nullptr;
};

// The pay period chosen in the dialog; false on Cancel.
bool SelectPayPeriod(forms::FrameworkServices& services, int& period, QWidget* parent = nullptr);

// The pay-month dialog "选择日期": a month 1-12, preset to the current period.
class TdlgSelectDate : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSelectDate(QWidget* parent = nullptr);
    QComboBox* cbMonth = nullptr;
};

// The pay month chosen in the dialog with the year of its period; on
// Cancel false, with month the period of the log-in date.
bool SelectPayMonth(forms::FrameworkServices& services, int& year, int& month, QWidget* parent = nullptr);

// The window "工资数据": a row per employee with an item column each and the
// totals, the totals row last; editable while the month is open. The rules
// are SalaryDataEntry's.
class TFrmGZInputData : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmGZInputData(client::TdmClient& dm, QWidget* parent = nullptr);
    SalaryDataEntry& entry() { return m_entry; }

    // Chooses the month of the period and shows it; false when refused.
    bool choose(int period);
    void fill();

    void AcQueryExecute();
    void AcSaveExecute();
    void AcAddEmpExecute();
    void AcDelEmpExecute();
    void AcExitExecute();
    void AcPrintExecute();
    // The print button's menu: "打   印" designs and "打印预览" previews the
    // template of the window's caption with the grid, "模板编辑" prints (AcPrint).
    void TemplateEdit(const QString& title, int unused = 0) override;
    void TemplatePreview(const QString& title) override;
    void TemplatePrint(const QString& title) override;

    QLabel* Label_Main = nullptr;
    QLabel* Label_Month = nullptr;
    QTableWidget* MainGrid = nullptr;
    QAction *AcQuery = nullptr, *AcSave = nullptr, *AcAddEmp = nullptr, *AcDelEmp = nullptr, *AcPrint = nullptr, *AcExit = nullptr;
    QToolButton* btnPrint = nullptr; // AcPrint's button with the print menu

private:
    void cellChanged(QTableWidgetItem* item);
    void setRow(int row, const SalaryRow& values, bool totals);
    void updateActions();
    int itemOfColumn(int column) const;

    client::TdmClient& m_dm;
    SalaryDataEntry m_entry;
    bool m_filling = false;
};

// "ShowGZInputData": the books must be opened, then the pay period is
// chosen and the window opens in the program's MDI area (also on a refused
// month, without one).
TFrmGZInputData* ShowGZInputData(client::TdmClient& dm);

} // namespace ledra::payroll
