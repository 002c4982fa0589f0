#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QDate>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The balance adjustment statement "银行存款余额调节表" of one bank account
// at an end date, with whether the two adjusted balances agree.
class TfrmBankBalanceAdjust : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // "打印" ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});
    QPushButton* btnPrint = nullptr;
    QPushButton* btnHelp = nullptr;
    explicit TfrmBankBalanceAdjust(client::TdmClient& dm, QWidget* parent = nullptr);
    // Takes a bank account and shows its statement; false after the class message.
    bool chooseAccount(const QString& id, const QString& code, const QString& name);
    // The end date left: refused before the cashier's start, else the statement again.
    void endDateChosen();

    QLineEdit* edtSubject = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QTableWidget* MainGrid = nullptr;
    QLabel* lblBalanced = nullptr;
    QLabel* lblUnbalanced = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void reload();
    QString startDay();
    void pickAccount();

    client::TdmClient& m_dm;
    QString m_accountId;
};

// The entry of "余额调节表": refused with server message 2192 while the
// cashier is not started.
TfrmBankBalanceAdjust* ShowBankBalanceAdjust(client::TdmClient& dm);

} // namespace ledra::cashier
