#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/JournalBook.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// "会计对账": the cashier journal of one cash or bank account against the
// ledger day by day over compareJournalWithLedger.
class TfrmRPAndAccountCheck : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // "打印" ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});
    QPushButton* btnPrint = nullptr;
    explicit TfrmRPAndAccountCheck(client::TdmClient& dm, QWidget* parent = nullptr);
    void showConditions(const DailyQueryCond& conditions);
    // "对账条件": the condition dialog (mode 3); true when the days were read.
    bool btnConditionsClick();

    QLabel* lblSubject = nullptr;
    QLabel* lblDates = nullptr;
    QTableWidget* TitleGrid = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton* btnConditions = nullptr;
    QPushButton* btnClose = nullptr;

private:
    client::TdmClient& m_dm;
    DailyQueryCond m_conditions;
};

// The entry of "会计对账": refused with server message 2192 while the
// cashier is not started; the window, filled after its conditions.
TfrmRPAndAccountCheck* ShowRPAndAccountCheck(client::TdmClient& dm);

} // namespace ledra::cashier
