#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QComboBox;

namespace ledra::statistics {

// Invoice management: the posted bills (option 44) or their goods rows with
// the amount invoiced of them; one bill's or row's invoice recorded.
class TfrmInvoiceManager : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmInvoiceManager(client::TdmClient& dm, bool perBill, QWidget* parent = nullptr);

    bool perBill() const { return m_perBill; }
    // The invoice state shown (0 all, 1 in full, 2 nothing, 3 part, 4 not in full).
    void ChooseFilter(int item);
    // 修改: the current bill's or row's invoice asked and stored; the code
    // (0 stored, positive the refusal's text, kNotRun nothing sent).
    int ModifyInvoice();
    // The invoice dialog on a copy of the slots (tests replace it).
    std::function<bool(forms::TConditions&)> AskInvoice;

    QComboBox* cboFilter = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void ResetListSlots();
    client::TdmClient& m_dm;
    bool m_perBill;
    QString m_filter = QStringLiteral("ALL");
};

forms::QueryColumns invoiceColumns(client::TdmClient& dm, bool perBill);
bool AskInvoiceRecord(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent = nullptr);
TfrmInvoiceManager* ShowInvoiceManager(client::TdmClient& dm);

} // namespace ledra::statistics
