#pragma once

#include "forms/base/TfrmDialogParent.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The start-period window ("设置启用期间"): the month the cashier's books
// start in, with the cash and bank accounts' balances at it; read-only
// once the cashier is started.
class TfrmRPOpenMonth : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmRPOpenMonth(client::TdmClient& dm, QWidget* parent = nullptr);
    // A month chosen in the combo: refused before the books' opening month.
    void monthChosen(int month);
    void btnOkClick();

    QComboBox* cbOpenMonth = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void fillGrid(int month);
    client::TdmClient& m_dm;
};

// The start window ("出纳账启用"): "启用" over startCashierBooks.
class TfrmRPOpen : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmRPOpen(client::TdmClient& dm, QWidget* parent = nullptr);
    void btnStartClick();

    QPushButton* btnStart = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    client::TdmClient& m_dm;
};

// The cash openings ("现金期初录入"): each cash account's opening in its
// journal, editable until the cashier is started.
class TfrmIniCash : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmIniCash(client::TdmClient& dm, QWidget* parent = nullptr);
    // Saves the balances; true when all were saved (or nothing may change).
    bool saveBalances();
    void btnOkClick();
    void btnCancelClick();
    bool modified() const { return m_modified; }

    QTableWidget* MainGrid = nullptr;
    QLabel* lblPrompt = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    client::TdmClient& m_dm;
    bool m_modified = false;
};

// The entries of "设置启用期间", "出纳启用" and "现金期初录入": refused with
// server message 2158 while the books are not opened.
void ShowCashierStartPeriod(client::TdmClient& dm, QWidget* parent = nullptr);
void ShowRPOpen(client::TdmClient& dm, QWidget* parent = nullptr);
void ShowCashOpening(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::cashier
