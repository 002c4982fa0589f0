#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/FundsReport.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ledra::cashier {

// The conditions of the daily funds report ("资金日报表查询条件选择"): the
// level range, the date and the account code range.
class TSCNCashDateReportForm : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TSCNCashDateReportForm(client::TdmClient& dm, QWidget* parent = nullptr);
    // "确定(&O)": both codes given and at most 10 characters, else the message.
    void btnOkClick();
    const FundsConditions& conditions() const { return m_conditions; }

    QSpinBox* spStartLevel = nullptr;
    QSpinBox* spEndLevel = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLineEdit* edtStartCode = nullptr;
    QLineEdit* edtEndCode = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void pickCode(QLineEdit* edit);
    client::TdmClient& m_dm;
    FundsConditions m_conditions;
};

// The daily funds report window ("资金日报表") over loadFundsReport.
class TCNCashBankDateReportForm : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // "打印" ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});
    QPushButton* btnPrint = nullptr;
    QPushButton* btnHelp = nullptr;
    explicit TCNCashBankDateReportForm(client::TdmClient& dm, QWidget* parent = nullptr);
    void showReport(const FundsConditions& conditions);
    void btnConditionsClick();

    QTableWidget* Main_Grid = nullptr;
    QPushButton* btnConditions = nullptr;
    QPushButton* btnClose = nullptr;

private:
    client::TdmClient& m_dm;
};

// Asks the conditions (after the report's own check, 'A'); true after "确定(&O)".
bool ShowCashDateConditions(client::TdmClient& dm, FundsConditions& conditions, QWidget* parent = nullptr);
// The entry of "资金日报表": refused with server message 2192 while the
// cashier is not started; the window after its conditions.
TCNCashBankDateReportForm* ShowCashBankDateReport(client::TdmClient& dm);

} // namespace ledra::cashier
