#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/bills/BillNumberStyles.h"

#include <QtCore/QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ledra::bills {

// 单据编号格式设置: the number format of a bill type from ten parts with a
// live sample and five ready-made styles, stored for the type or for all
// types, the numbering rules (system values SNLex1..3) and options (13, 48,
// 72), and the reset of every number counter.
class TfrmSNDefDlg : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmSNDefDlg(client::TdmClient& dm, int billstyle, QWidget* parent = nullptr);

    NumberParts parts() const;
    void setParts(const NumberParts& parts);
    // Loads the type's format (its style recognised and applied) and the rules.
    void LoadBillType(int billstyle);
    void ApplyStyle(int style);
    void UpdateSample();
    // Stores the current type's format and the rules.
    void StoreCurrent();
    // 确定: the options, then the current type's format and the rules.
    void Confirm();
    void ApplyToAll();
    void ResetCounters();
    // SBtnOther / SBtn1: after asking to store the current type's format,
    // another bill type picked and loaded; false when none was picked.
    bool ChooseOtherType();

    int BillStyle = 0;
    QTabWidget* Pages = nullptr;
    QList<QComboBox*> Parts;     // cb1 … cb10
    QList<QRadioButton*> Styles; // RB1 … RB5
    QList<QButtonGroup*> Rules;  // rg1, rg2, rg3
    QList<QCheckBox*> Options;   // CheckB1 … CheckB3 (conid 13, 48, 72)
    QLabel* Lbsample = nullptr;
    QPushButton *SBtnClear = nullptr, *SBtnOther = nullptr, *SBtnAll = nullptr, *BitbOK = nullptr, *BitCancel = nullptr;
    QPushButton *SBtn1 = nullptr, *SBtn2 = nullptr;

private:
    void loadOptions();
    QString m_prefix;
    bool m_applying = false;
};

// OpenSNDef: the dialog on the sales bill (11); OK stores.
bool OpenSNDef(client::TdmClient& dm);

} // namespace ledra::bills
