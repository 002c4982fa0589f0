#pragma once

#include "modules/auxbooks/AuxConditions.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ledra::auxbooks {

// The conditions of the multi-column books ("DDL" .. "MDL", titled by the
// code): the range, the unposted vouchers, the one item and the
// operator's column set chosen in AtypeTree, the sets added, changed and
// deleted in place through the multi-column set-up; the schemes "我的账簿"
// of the code. Its rules are MultiColumnItemConditions'.
class TFrm_AccountCondition03 : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountCondition03(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent = nullptr);
    bool ready() const { return m_ready; }
    const AuxBookQuery& query() const { return m_query; }
    MultiColumnItemConditions conditions() const;
    void applyConditions(const MultiColumnItemConditions& c);
    // The operator's column sets again (the range and flag of the dialog).
    void loadColumnAccounts();
    const DataPacket& columnSets() const { return m_sets; }
    bool pickItem();
    // 删除科目: the chosen set deleted at once; false with none chosen or refused.
    bool deleteColumnSet();
    void accept() override;

    books::BookRangeRows Range;
    QListWidget* AtypeTree = nullptr;
    QLineEdit* Edit_Xtype = nullptr;
    QLabel* Label_Xtype = nullptr;
    QCheckBox* CBox_Accounte = nullptr;
    QPushButton* Butt_AtypeAdd = nullptr;
    QPushButton* Butt_AtypeUpdate = nullptr;
    QPushButton* Butt_AtypeDelete = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    void editColumnSet(QChar mode);

    client::TdmClient& m_dm;
    QString m_code;
    AuxBookQuery m_query;
    DataPacket m_sets;
    QString m_itemId;
    bool m_ready = false;
};

// Runs the dialog on the query; true after 确定, the query filled.
bool AskAuxMultiColumnCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
