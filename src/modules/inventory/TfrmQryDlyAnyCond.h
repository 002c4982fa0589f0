#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;

namespace ledra::controls {
class TLabelComboBox;
}

namespace ledra::inventory {

// The any-condition bill finder ('W', "单据查找") and the period journal
// ('C', "时间段流水账"): posted bills of a condition set, viewed,
// red-reversed, copied into drafts or deleted.
class TfrmQryDlyAnyCond : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryDlyAnyCond(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    QChar Mode() const { return m_mode; }
    // The condition dialog, then the order-type check and the query; false
    // when cancelled. `first`: the window's opening dialog.
    bool AskConditions(bool first);
    // The type box's choice: 0 every type.
    void ChooseBillType(int billType);
    void btnViewClick();
    void btnRedClick();
    void btnCopyClick();
    void btnDelClick();

    controls::TLabelComboBox* lcbVchType = nullptr;
    QCheckBox* ChkRed = nullptr;
    controls::TGSpeedBtn* tblDel = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void loadBillTypes();
    void alignTypeBox();
    void typeBoxChanged(int index);
    QString rowName(int billType) const;
    // Server message |code| with the name its refusal carries.
    QString refusal(int code, bool deleting, const controls::TParams& out) const;

    client::TdmClient& m_dm;
    QChar m_mode;
    QList<int> m_typeOfItem; // the bill type of each item of the type box
};

// ShowAnyBillQuery(mode): the window after its condition dialog (cancel closes it).
void ShowAnyBillQuery(client::TdmClient& dm, QChar mode);

} // namespace ledra::inventory
