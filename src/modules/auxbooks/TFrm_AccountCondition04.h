#pragma once

#include "modules/auxbooks/ItemAccountAnalysis.h"
#include "modules/auxbooks/ItemChooser.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;

namespace ledra::auxbooks {

// The conditions of the item-by-account analyses ("查询条件选择", titled by
// the analysis code): the range, the unposted vouchers, the accounts'
// level "1".."9", the data rows 期初 / 借方 / 贷方 / 余额, the items of the
// kind (ItemChooser; projects of every class down to level 10), the
// schemes "我的账簿" of the code. Its rules are AnalysisConditions'.
class TFrm_AccountCondition04 : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountCondition04(client::TdmClient& dm, const QString& code, const AnalysisQuery& query, QWidget* parent = nullptr);
    bool ready() const { return true; }
    const AnalysisQuery& query() const { return m_query; }
    AnalysisConditions conditions() const;
    void applyConditions(const AnalysisConditions& c);
    void accept() override;
    // A scheme chosen; the focus after a refusal.
    void applyScheme(const AnalysisConditions& c);
    void focusRefusal(const QString& refusal);

    books::BookRangeRows Range;
    QComboBox* ComBox_SLevel = nullptr;
    QCheckBox* DataBoxes[4] = {}; // CBox_qichu, CBox_Debit, CBox_Lend, CBox_Yue
    QCheckBox* CBox_Accounte = nullptr;
    ItemChooser* Items = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_code;
    AnalysisQuery m_query;
};

// Runs the dialog on the query; true after 确定, the query filled.
bool AskItemAccountAnalysisCondition(client::TdmClient& dm, const QString& code, AnalysisQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
