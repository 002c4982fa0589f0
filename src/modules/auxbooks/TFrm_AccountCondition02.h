#pragma once

#include "modules/auxbooks/AuxConditions.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace ledra::auxbooks {

// The conditions of the account-by-item books with several items of a kind
// ("查询条件选择", titled by the book code; the window opens it for "CKX"
// and "SKX"): the range, the unposted vouchers, the account of the kind's
// accounts, the item tree of levels 1..5 with the level box, the selection
// lists and ">", "<", ">>", "<<", the schemes "我的账簿" of the book code.
// Its rules are MultiItemConditions' and ItemSelection's.
class TFrm_AccountCondition02 : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountCondition02(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent = nullptr);
    bool ready() const { return m_ready; }
    const AuxBookQuery& query() const { return m_query; }
    MultiItemConditions conditions() const;
    void applyConditions(const MultiItemConditions& c);
    // ">" on the selected tree node, "<" on the selected list lines, ">>", "<<".
    void chooseOne();
    void deleteSelected();
    void chooseAll();
    void deleteAll();
    bool pickAccount();
    void accept() override;

    books::BookRangeRows Range;
    QLineEdit* Edit_Atype = nullptr;
    QTreeWidget* XtypeTree0 = nullptr; // names; each node's id in its data
    QListWidget* XtypeList0 = nullptr; // the chosen names, line by line with the ids
    QSpinBox* SpinEdit_Level = nullptr;
    QLabel* Label_Xtype = nullptr;
    QPushButton* Butt_DeleteOne = nullptr;
    QCheckBox* CBox_Accounte = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    void loadItemTree();
    void showSelection();
    void refuse(const QString& message, QWidget* focus);

    client::TdmClient& m_dm;
    QString m_code;
    AuxBookQuery m_query;
    DataPacket m_accounts;
    QList<ItemRecord> m_items;
    MultiItemConditions m_state;
    bool m_ready = false;
};

// Runs the dialog on the query; true after 确定, the query's item list filled.
bool AskAuxBookMultiCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
