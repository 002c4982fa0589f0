#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/vouchers/VoucherBatches.h"

#include <QtWidgets/QDialog>

class QDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;
class QPushButton;

namespace ledra::vouchers {

// "凭证自动连续编号": the current period and the renumbering.
class TfrmAccountSerialNumber : public QDialog {
    Q_OBJECT
public:
    TfrmAccountSerialNumber(client::TdmClient& dm, QWidget* parent = nullptr);
    QLineEdit* edtPeriod = nullptr;
    QPushButton* bbYes = nullptr;
    bool renumbered = false;
};
bool ShowRenumberVouchers(client::TdmClient& dm, QWidget* parent = nullptr);

// "查看草稿凭证": the unfinished vouchers, opened in the voucher window or deleted.
class TBrowscwWindow : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TBrowscwWindow(client::TdmClient& dm, QWidget* parent = nullptr);
    VoucherDrafts& drafts() { return m_drafts; }
    bool reload();
    void openCurrent();
    void deleteSelected();
    QTableWidget* normal_grid = nullptr;
    QDateEdit *deBegin = nullptr, *deEnd = nullptr;

private:
    void fill();
    VoucherDrafts m_drafts;
};
TBrowscwWindow* ShowDraftVouchers(client::TdmClient& dm);

// The four steps of posting ('W'), unposting ('U') and taking back audits
// ('C'): what it does, the period's vouchers, the limits, the run.
class TRecordForm : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TRecordForm(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);
    int step() const { return m_step; }
    void next();
    void back();
    PostingLimits limits() const;

    QStackedWidget* panels = nullptr;
    QTableWidget* Main_Grid = nullptr;
    QDateEdit *StartDate_Edit = nullptr, *EndDate_Edit = nullptr;
    QComboBox* cbCountType = nullptr;
    QLineEdit *StartNumber_Edit = nullptr, *EndNumber_Edit = nullptr;
    QLabel *Return_Label1 = nullptr, *Return_Label2 = nullptr;
    // Red, hidden but after a refused run: the procedure's message and the request to check.
    QLabel *Return_Label3 = nullptr, *Return_Label4 = nullptr;
    QPushButton *Up_Button = nullptr, *Next_Button = nullptr, *Load_Button = nullptr;
    int listed = 0;
    // "调阅凭证(&L)" and the grid's double click: the voucher of the current row.
    void openCurrent();

private:
    bool loadList();
    client::TdmClient& m_client;
    QChar m_mode;
    int m_step = 1;
    bool m_listLoaded = false;
};
TRecordForm* ShowPosting(client::TdmClient& dm, QChar mode);

} // namespace ledra::vouchers
