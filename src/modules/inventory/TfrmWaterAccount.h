#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::inventory {

// The journal ("流水账") of a customer ('C'), supplier ('S'), employee
// ('E'), warehouse ('K') or department ('D'), or of all of them: the posted
// bills of a range by that record, a "小计" per record and a "合计"; a row
// opens its bill.
class TfrmWaterAccount : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmWaterAccount(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    QChar Mode() const { return m_mode; }
    bool AskConditions();
    // "调阅单据" (and the double click): the current row's bill.
    void btnBillViewClick();

    QCheckBox* chkRed = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override { btnBillViewClick(); }

private:
    client::TdmClient& m_dm;
    QChar m_mode;
    bool m_empty = false;
};

forms::QueryColumns journalColumns(QChar mode);
forms::TCondition journalConditions(QChar mode);
// The slot of the mode's record.
int journalSlot(QChar mode);

// ShowJournal(letter): the window after its conditions.
void ShowJournal(client::TdmClient& dm, QChar mode);

} // namespace ledra::inventory
