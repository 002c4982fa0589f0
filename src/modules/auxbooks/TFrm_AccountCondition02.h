#pragma once

#include "modules/auxbooks/AuxConditions.h"
#include "modules/auxbooks/ItemChooser.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;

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
    bool pickAccount();
    void accept() override;
    // A scheme chosen; the focus after a refusal.
    void applyScheme(const MultiItemConditions& c);
    void focusRefusal(const QString& refusal);

    books::BookRangeRows Range;
    QLineEdit* Edit_Atype = nullptr;
    ItemChooser* Items = nullptr; // the tree, the level box and the lists
    QCheckBox* CBox_Accounte = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    void refuse(const QString& message, QWidget* focus);

    client::TdmClient& m_dm;
    QString m_code;
    AuxBookQuery m_query;
    DataPacket m_accounts;
    MultiItemConditions m_state;
    bool m_ready = false;
};

// Runs the dialog on the query; true after 确定, the query's item list filled.
bool AskAuxBookMultiCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent = nullptr);

} // namespace ledra::auxbooks
