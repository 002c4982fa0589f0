#pragma once

#include "forms/base/TfrmQueryParent.h"
#include "modules/periods/VoucherCleanUp.h"

class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::periods {

// The voucher clean-up window: the list, mark all, unmark all, delete.
class TfrmAccountCleanUp : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    explicit TfrmAccountCleanUp(client::TdmClient& dm, QWidget* parent = nullptr);

    VoucherCleanUp& logic() { return m_logic; }
    // Reads the list and shows it.
    void Query();
    // Shows the list as the logic holds it (after a change of the marks).
    void showRows();

    controls::TGeneralGrid* MainGrid = nullptr;
    QPushButton* GBitbtn4 = nullptr; // mark all
    QPushButton* GBitbtn3 = nullptr; // unmark all
    QPushButton* GBitbtn2 = nullptr; // delete
    QPushButton* GBitbtn1 = nullptr; // close

private:
    VoucherCleanUp m_logic;
};

void ShowVoucherCleanUp(client::TdmClient& dm);

} // namespace ledra::periods
