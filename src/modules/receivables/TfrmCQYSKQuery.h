#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QCheckBox;

// The overdue receivables ("超期应收款"): the sales of a customer, a class
// of them or all whose receipt date lies before a date and that are not
// received in full, bill by bill or by customer; a bill's warning is
// cancelled by clearing its receipt date on the server.
namespace ledra::receivables {

class TfrmCQYSKQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmCQYSKQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    // By customer (true) or bill by bill.
    void SetGrouped(bool grouped);
    // Cancels the current bill's warning after the question; true when the
    // server cleared its receipt date.
    bool CancelWarning();
    // The conditions again (customer, date); false when cancelled.
    bool AskConditions();

    QCheckBox* chkGroup = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

forms::QueryColumns overdueColumns(client::TdmClient& dm);

// ShowOverdueReceivables(): the window after its condition dialog.
void ShowOverdueReceivables(client::TdmClient& dm);

} // namespace ledra::receivables
