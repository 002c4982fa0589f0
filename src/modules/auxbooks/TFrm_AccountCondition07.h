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

// The accounts of "PZ_MxtionFX" 'A' for two kind letters ("MD" ...); a
// failure shows the message and gives its negative code.
int loadProjectAccounts(client::TdmClient& dm, const QString& letters, const QString& failureMessage, DataPacket& accounts);
// The projects of the account's class into the chooser, its root
// "<class>的资料" and levels 2..10 below it. An account not in the list
// shows kAccountNotFound, a class without its record "没有找到<text>科目
// 对应的项目大类信息，…" (the chooser keeps what it had).
enum class ClassProjects { Loaded, NoAccount, NoClass };
ClassProjects loadClassProjects(client::TdmClient& dm, const DataPacket& accounts, const QString& accountId, const QString& accountText,
                                ItemChooser& items);

bool AskProjectItemBookCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
