#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::inventory {

// The batch tracking ("商品批号跟踪" of book stock, kind "1"; "仓库批号跟踪"
// of warehouse stock, "2"): the bill lines that moved a batch, from its
// arrival to its last issue; a row opens its bill.
class TfrmQryBlockNo : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryBlockNo(client::TdmClient& dm, const QString& kind, QWidget* parent = nullptr);

    bool AskConditions();
    // "查看" (and the double click): the current row's bill.
    void btnViewVoucherClick();

    QCheckBox* chkFilter = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override { btnViewVoucherClick(); }

private:
    client::TdmClient& m_dm;
    QString m_kind;
};

forms::TCondition batchTrackConditions();
// ShowBatchTrack(kind): the window after its conditions.
void ShowBatchTrack(client::TdmClient& dm, const QString& kind);

} // namespace ledra::inventory
