#pragma once

#include "modules/auxbooks/AuxConditions.h"
#include "modules/auxbooks/ItemChooser.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ledra::auxbooks {

// The conditions of the project-by-item books ("查询条件选择", titled by the
// two letters "MD", "ME", "MC", "MS"): the range, the unposted vouchers,
// the account keeping projects and the crossed kind ("PZ_MxtionFX" 'A'),
// the projects of its class (ItemChooser), one item of the crossed kind or
// the level to list it at, the schemes "我的账簿" of the two letters. Its
// rules are ProjectItemConditions'.
class TFrm_AccountCondition07 : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountCondition07(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent = nullptr);
    bool ready() const { return m_ready; }
    const AuxBookQuery& query() const { return m_query; }
    ProjectItemConditions conditions() const;
    void applyConditions(const ProjectItemConditions& c);
    // The project tree of the account's class; false after the message.
    bool loadProjectTree(const QString& accountId);
    bool pickAccount();
    bool pickItem();
    void accept() override;
    // A scheme chosen; the focus after a refusal.
    void applyScheme(const ProjectItemConditions& c);
    void focusRefusal(const QString& refusal);

    books::BookRangeRows Range;
    QLineEdit* Edit_Atype = nullptr;
    QLineEdit* Edit_Xtype = nullptr;
    QComboBox* ComBox_SLevel = nullptr;
    QCheckBox* CBox_Accounte = nullptr;
    ItemChooser* Items = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_code;
    AuxBookQuery m_query;
    DataPacket m_accounts;
    ProjectItemConditions m_state;
    bool m_ready = false;
};

bool AskProjectItemBookCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
