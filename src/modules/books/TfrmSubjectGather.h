#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/books/AccountBooks.h"

class QLabel;
class QTableWidget;

namespace ledra::books {

// The account summary "科目汇总表": AccountSummary's rows with the counts.
class TfrmSubjectGather : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmSubjectGather(client::TdmClient& dm, QWidget* parent = nullptr);
    AccountSummary& summary() { return m_summary; }
    bool query();

    QTableWidget* MainGrid = nullptr;
    QLabel* CountLabel = nullptr;
    QLabel* PeriodLabel = nullptr;

private:
    AccountSummary m_summary;
};

TfrmSubjectGather* ShowAccountSummary(client::TdmClient& dm);

} // namespace ledra::books
