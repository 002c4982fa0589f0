#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/receivables/LedgerModes.h"

#include <array>

class QLabel;

// The business detail ledger: the bill rows of one record (a partner, a
// goods, an employee, an account, a store) in a date range with a balance
// column the grid runs upward from the closing balance the server gives
// at the end date. The mode letter chooses what it shows (LedgerModes).
namespace ledra::receivables {

class TfrmMemo : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    // The window of one mode; the inputs are the entry's (the first text,
    // the bill type, the child count and the title text).
    TfrmMemo(client::TdmClient& dm, const LedgerModeInputs& inputs, QWidget* parent = nullptr);

    const LedgerMode& mode() const { return m_mode; }
    // The closing balance, the rows and the balance column. The query's
    // return code (0: nothing found).
    int RunLedger();
    // The dates again ("日期选择") and the ledger run again; false when cancelled.
    bool AskDates();

    QLabel* lblOpening = nullptr; // the balance before the first row
    controls::TGSpeedBtn* btnVoucher = nullptr;
    controls::TGSpeedBtn* btnDate = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    // Sets the running columns' start values; false when the positions'
    // opening failed.
    bool SetOpening();
    void ShowOpeningLabel();

    LedgerMode m_mode;
};

// The entry of dispatcher code 1038: mode letter, bill type, child count and
// the thirteen texts.
void ShowDetailLedger(client::TdmClient& dm, QChar mode, int billType, int childCount, const std::array<QString, 13>& texts);

// The inputs of a mode for this account set (its key accounts and texts).
LedgerModeInputs ledgerInputs(client::TdmClient& dm, QChar mode, int billType, int childCount, const QString& account,
                              const QString& title);

} // namespace ledra::receivables
