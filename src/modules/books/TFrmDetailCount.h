#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/books/AccountBooks.h"

class QAction;
class QLabel;

namespace ledra::controls {
class TAccountGridNew;
}

namespace ledra::books {

// The detail ledger "明细分类账簿": one account of the list at a time, its
// rows from DetailLedger, stepping through the list, the voucher of a row
// and printing. Its logic is DetailLedger's.
class TFrmDetailCount : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmDetailCount(client::TdmClient& dm, QWidget* parent = nullptr);

    DetailLedger& ledger() { return m_ledger; }
    // The ledger of the current account again, into the grid.
    bool refill();
    void previousAccount();
    void nextAccount();
    // 凭证(&L): the voucher of the current grid row; false (after the message) when it has none.
    bool loadVoucher();
    // 打印: the book through the print layer (mode 0 preview, 2 PDF to file).
    int printBook(int mode, const QString& file = {});

    controls::TAccountGridNew* AGrid_Detail = nullptr;
    QLabel* Label_Main = nullptr;
    QLabel* Label_Atype = nullptr;
    QLabel* Label_Month = nullptr;
    QAction* AcPrep = nullptr;
    QAction* AcNext = nullptr;
    QAction* AcLoadVoucher = nullptr;
    QAction* AcPrint = nullptr;

private:
    void updateButtons();
    client::TdmClient& m_dm;
    DetailLedger m_ledger;
};

// The entries: from the menu (the current period of every account) and
// as the drill-down of another book on a prepared record.
TFrmDetailCount* ShowAccountDetailLedger(client::TdmClient& dm, const QString& accountCode);
TFrmDetailCount* OpenDetailLedgerFor(client::TdmClient& dm, const BookQuery& record);

} // namespace ledra::books
