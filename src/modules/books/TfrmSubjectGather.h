#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrmDetailCount.h"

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
    // 查询条件(&Q): the conditions on the last confirmed ones, then the query.
    bool askConditions();
    // 对账(&C) and 明细账(&D) of the current row's account; nothing on the total row.
    bool reconcile();
    TFrmDetailCount* openDetailLedger();
    // 打 印's 模板编辑 path: the head and the grid under "科目汇总表" (with a file: a PDF into it).
    bool print(const QString& outputFile = {});

    QTableWidget* MainGrid = nullptr;
    QLabel* CountLabel = nullptr;
    QLabel* RangeLabel = nullptr;
    QLabel* PeriodLabel = nullptr;
    QLabel* DateLabel = nullptr;

private:
    const SummaryRow* currentAccountRow() const;
    client::TdmClient& m_dm;
    AccountSummary m_summary;
};

TfrmSubjectGather* ShowAccountSummary(client::TdmClient& dm);

} // namespace ledra::books
