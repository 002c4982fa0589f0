#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/periods/PeriodClose.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ledra::periods {

// The dialogs of the trade period share one face: the period label, the
// fixed lines of the window, OK and "退出", and for the close and the
// carry-forward a button for the attachments.
class TradePeriodDialog : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TradePeriodDialog(client::TdmClient& dm, const QString& title, const QStringList& lines, const QString& okCaption,
                      QWidget* parent = nullptr);

    TradeClose& logic() { return m_logic; }
    // OK runs the action; true closes the window with OK.
    void setAction(std::function<bool()> action) { m_action = std::move(action); }
    // The month end's steps in their order, under the window's own lines.
    void showSteps();

    QLabel* lblPeriod = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // Shown by the close and the carry-forward only.
    QPushButton* btnView = nullptr;
    QPushButton* btnCost = nullptr;
    QCheckBox* cbxDeleteJZSY = nullptr;

protected:
    TradeClose m_logic;
    std::function<bool()> m_action;
};

// "期末结账": the cost carried forward and the period closed in one step.
TradePeriodDialog* newJxcCheckOut(client::TdmClient& dm, QWidget* parent = nullptr);
// "结转成本": the carry-forward alone.
TradePeriodDialog* newJxcJZSY(client::TdmClient& dm, QWidget* parent = nullptr);
// "反结转成本": its undo.
TradePeriodDialog* newJxcUnJZSY(client::TdmClient& dm, QWidget* parent = nullptr);
// "进销存期末反结账": the previous trade period back.
TradePeriodDialog* newUnJxcCheckOut(client::TdmClient& dm, QWidget* parent = nullptr);

// The accounting close and reopen window.
class TCheckOutForm : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TCheckOutForm(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    AccountingClose& logic() { return m_logic; }

    QList<QLabel*> RecordLabels; // RecordLabel1 to RecordLabel5
    QPushButton* Ok_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;

private:
    AccountingClose m_logic;
};

// The year close window.
class TfrmYearClose : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmYearClose(client::TdmClient& dm, QWidget* parent = nullptr);

    YearClose& logic() { return m_logic; }

    QPushButton* btnStart = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnBackup = nullptr;
    QCheckBox* CheckDelBase = nullptr;

private:
    YearClose m_logic;
};

// The entries. The trade windows' gates come first; the carry-forward and
// its undo answer whether their window closed with OK.
void ShowJxcCheckOut(client::TdmClient& dm);
bool ShowCostCarryForward(client::TdmClient& dm);
bool ShowUndoCostCarryForward(client::TdmClient& dm);
void ShowJxcUnCheckOut(client::TdmClient& dm);
void ShowCheckOut(client::TdmClient& dm, QChar mode);
void ShowYearClose(client::TdmClient& dm);

} // namespace ledra::periods
