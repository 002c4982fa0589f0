#pragma once

#include "modules/analyses/AccountBalance.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ledra::books {
class SchemeTreeBox;
}

namespace ledra::analyses {

// The account balance table's condition dialog "科目余额及发生额表条件选择":
// the account range resolved in the list of accounts, levels or leaves
// only, the class, the periods ("本月" kept as such), the two balance
// bounds, unposted vouchers, and the operator's sets "我的账簿" of kind "KMYE".
class TFrmAtypeBalanceQuery : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAtypeBalanceQuery(client::TdmClient& dm, QWidget* parent = nullptr);
    // The account list fetched; false when it failed (no dialog then).
    bool ready() const { return m_ready; }
    // The controls as a set keeps them, the typed accounts resolved.
    BalanceDialogState state() const;
    void applyState(const BalanceDialogState& s);
    const BalanceConditions& conditions() const { return m_conditions; }
    void accept() override;

    QLineEdit* Edit_SAtype = nullptr;
    QLineEdit* Edit_EAtype = nullptr;
    QCheckBox* CheckBox_Atype = nullptr;
    QLabel* Level_Label = nullptr;
    QComboBox* ComBox_SLevel = nullptr;
    QComboBox* ComBox_ELevel = nullptr;
    QComboBox* ComBox_Atype = nullptr;
    QComboBox* ComBox_AtypeID = nullptr; // hidden: the class ids beside the names
    QComboBox* ComBox_SPeriod = nullptr;
    QComboBox* ComBox_EPeriod = nullptr;
    QLineEdit* Edit_SYue = nullptr;
    QLineEdit* Edit_EYue = nullptr;
    QCheckBox* CheckBox_Accounte = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    void setLeavesOnly(bool leaves);
    QString resolveId(const QString& text) const;
    client::TdmClient& m_dm;
    DataPacket m_accounts;
    BalanceConditions m_conditions;
    bool m_mergeProfitLoss = true; // "00003" and "00004" offered once as 损益类
    bool m_ready = false;
};

// Asks the conditions; true after 确定 with them in c.
bool EditBalanceConditions(client::TdmClient& dm, BalanceConditions& c, QWidget* parent = nullptr);

} // namespace ledra::analyses
