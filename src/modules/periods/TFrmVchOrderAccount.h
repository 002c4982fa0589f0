#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/periods/VoucherJournal.h"

class QAction;
class QLabel;

namespace ledra::controls {
class TAccountGridNew;
}

namespace ledra::periods {

// "序时账簿": the journal's lines in the account-book grid with the debit
// and credit totals below them; the conditions come from the voucher
// search dialog. Its logic is VoucherJournal's.
class TFrmVchOrderAccount : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmVchOrderAccount(client::TdmClient& dm, QWidget* parent = nullptr);

    VoucherJournal& journal() { return m_journal; }
    vouchers::VoucherSearchConditions& conditions() { return m_conditions; }
    // 查  询: the search dialog; OK loads the journal. False after Cancel.
    bool askConditions();
    // The journal of the stored conditions into the grid.
    void load();
    // 凭  证: the voucher of the current row; false on a row without one.
    bool loadVoucher();
    // 打  印 by the menu's choice: 'G' print, 'V' preview, 'P' the template
    // editor; with a file a PDF into it.
    bool print(QChar choice, const QString& outputFile = {});

    controls::TAccountGridNew* AGrid_Detail = nullptr;
    QLabel* Label_Title = nullptr;
    QLabel* Label_Month = nullptr;
    QAction *AcQuery = nullptr, *AcLoadVoucher = nullptr, *AcSetSummary = nullptr, *AcPrint = nullptr, *AcHelp = nullptr, *AcExit = nullptr;

private:
    client::TdmClient& m_dm;
    VoucherJournal m_journal;
    vouchers::VoucherSearchConditions m_conditions;
    QChar m_printChoice;
};

// "序时簿": the window and its conditions; Cancel closes it again. The
// window, or none after Cancel.
TFrmVchOrderAccount* ShowVoucherJournal(client::TdmClient& dm);

} // namespace ledra::periods
