#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetDecrease.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ledra::assets {

class FixBaseField;

// What the decrease window saved (record id 0: nothing).
struct TFixDecreaseResult {
    qint64 recordId = 0;
    QString code, name;
    QDate date;
    qint64 modeId = 0;
    QString modeName, reason;
};

// The decrease window ("固定资产减少") over AssetDecrease: the asset chosen
// from the cards on the books (its checks refuse it), the date, the
// decrease mode and the reason; "保存" makes the voucher and the record.
class TfrmFixDecEdit : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixDecEdit(client::TdmClient& dm, qint64 record, bool readOnly, QWidget* parent = nullptr);
    AssetDecrease& decrease() { return m_decrease; }
    const TFixDecreaseResult& outcome() const { return m_result; }
    void bbYesClick();

    FixBaseField *mkAsset = nullptr, *mkMode = nullptr;
    QLineEdit *edtName = nullptr, *edtReason = nullptr;
    QDateEdit* dtpDate = nullptr;
    QPushButton *bbYes = nullptr, *bbCancel = nullptr;

private:
    void assetChosen(qint64 asset);
    AssetDecrease m_decrease;
    TFixDecreaseResult m_result;
};

// "ShowFixDecrease": the decrease window modally; what it saved.
TFixDecreaseResult ShowFixDecrease(client::TdmClient& dm, qint64 record, bool readOnly);

} // namespace ledra::assets
