#pragma once

#include "modules/basedata/GoodsPickers.h"

// The source-bill picker of 选单: the bills of the source type (slot 12)
// that the list procedure answers for the conditions, one chosen by 选中,
// a double click or Enter.
namespace ledra::bills {

class TfrmGetBillByVchType : public basedata::TfrmRowPicker {
    Q_OBJECT
public:
    TfrmGetBillByVchType(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);

    // Lists the bills; the list procedure's negative code (after its message).
    int reload();
    // The chosen bill's dcode (0 before a choice).
    int chosenDcode() const { return m_chosen; }

private:
    int m_chosen = 0;
};

// The chosen bill's dcode, 0 when nothing was chosen or the list was refused.
int SelectSourceBill(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);

} // namespace ledra::bills
