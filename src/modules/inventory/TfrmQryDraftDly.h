#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/DraftList.h"

namespace ledra::inventory {

// The draft list ("草稿查询"): the drafts of a condition set, posted,
// deleted, copied into drafts of another type, submitted or opened.
class TfrmQryDraftDly : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmQryDraftDly(client::TdmClient& dm, QWidget* parent = nullptr);

    // The condition dialog, then the bill-type check and the query; false
    // when the dialog was cancelled.
    bool AskConditions();
    void btnPostClick();
    void btnDelClick();
    void btnCopyClick();
    void btnCheckDraftClick();
    void btnViewClick();

    controls::TGSpeedBtn* tblChDraft = nullptr;

protected:
    void RowDoubleClicked() override { btnViewClick(); }

private:
    // The selected rows with a draft id, top to bottom.
    QList<DraftRow> selectedDrafts() const;
    DraftRow currentDraft() const;
    QString billTypeName(int billType) const;

    client::TdmClient& m_dm;
};

// ShowDraftQuery(): the window after its condition dialog (cancel closes it).
void ShowDraftQuery(client::TdmClient& dm);

} // namespace ledra::inventory
