#pragma once

#include "modules/auxbooks/ItemChooser.h"
#include "modules/auxbooks/ProjectItemAnalysis.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ledra::auxbooks {

// The conditions of the project-by-item analyses ("查询条件选择", titled by
// the code): the range, the unposted vouchers, the account keeping projects
// and the other kind ("PZ_MxtionFX" 'A'), the level of the rows "1".."9",
// the data rows 期初 / 借方 / 贷方 / 余额, the column items and the schemes
// "我的账簿" of the code. One dialog serves both twins: for a code
// beginning with M ("MDFX" ...) the lists hold items of the other kind
// (its tree of levels 1..5, built on opening); otherwise ("DMFX" ...) they
// hold the projects of the chosen account's class, the tree rebuilt and
// the lists emptied when another account is picked. Its rules are
// ProjectAnalysisConditions'.
class TFrm_AccountCondition05 : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountCondition05(client::TdmClient& dm, const ProjectAnalysisQuery& query, QWidget* parent = nullptr);
    // False when the account list could not be read (its message shown).
    bool ready() const { return m_ready; }
    const ProjectAnalysisQuery& query() const { return m_query; }
    ProjectAnalysisConditions conditions() const;
    void applyConditions(const ProjectAnalysisConditions& c);
    // The projects of the account's class (the projects' twin); false
    // after the message.
    bool loadProjectTree(const QString& accountId);
    bool pickAccount();
    void accept() override;
    void applyScheme(const ProjectAnalysisConditions& c);
    void focusRefusal(const QString& refusal);

    books::BookRangeRows Range;
    QLineEdit* Edit_Atype = nullptr;
    QComboBox* ComBox_SLevel = nullptr;
    QCheckBox* DataBoxes[4] = {}; // CBox_qichu, CBox_Debit, CBox_Lend, CBox_Yue
    QCheckBox* CBox_Accounte = nullptr;
    ItemChooser* Items = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_code;
    ProjectAnalysisQuery m_query;
    DataPacket m_accounts;
    QString m_accountId, m_projectClassId; // the dialog state's account
    bool m_ready = false;
};

// Runs the dialog on the query (its code chooses the twin); true after
// 确定, the query filled.
bool AskProjectItemAnalysisCondition(client::TdmClient& dm, ProjectAnalysisQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
