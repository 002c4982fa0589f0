#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"
#include "modules/statistics/HotSlowSellers.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace ledra::controls {
class TGBitbtn;
class TGRadioButton;
} // namespace ledra::controls

namespace ledra::statistics {

// Hot (mode P) and slow (mode U) sellers of a range and warehouse by the
// report's rule; the goods the percentage rule drops are left out here.
class TfrmWareSaleStat : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmWareSaleStat(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    const HotSlowRule& rule() const { return m_rule; }
    // 配置: the rule asked, stored for the report and queried (false on a cancel).
    bool Configure();
    // The rule dialog (AskHotSlowRule unless a test replaces it).
    std::function<bool(HotSlowRule&)> AskRule;

    QCheckBox* chkZero = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;

private:
    void ApplyRule();
    client::TdmClient& m_dm;
    QChar m_mode;
    HotSlowRule m_rule;
};

// The rule dialog: by the quantity sold or by a percentage of a base.
class TfrmuWareSaleStatConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmuWareSaleStatConfig(client::TdmClient& dm, QChar mode, const HotSlowRule& rule, QWidget* parent = nullptr);

    // The rule as chosen (what 确定 returns).
    HotSlowRule chosen() const;
    // The quantity rule or the percentage rule chosen, the other's controls disabled.
    void ChooseQuantityRule(bool byQuantity);

    controls::TGRadioButton* rbtnqty = nullptr;
    controls::TGRadioButton* RadioButton5 = nullptr;
    QList<controls::TGRadioButton*> baseRadios; // RadioButton1..4: B, N, E, O
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* edtqty = nullptr;
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;

private:
    QChar m_mode;
    HotSlowRule m_rule;
};

bool AskHotSlowRule(client::TdmClient& dm, QChar mode, HotSlowRule& rule, QWidget* parent = nullptr);
TfrmWareSaleStat* ShowHotSlowSellers(client::TdmClient& dm, QChar mode);

} // namespace ledra::statistics
