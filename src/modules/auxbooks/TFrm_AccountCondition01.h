#pragma once

#include "modules/auxbooks/AuxConditions.h"
#include "modules/books/SchemeTreeBox.h"

#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace ledra::auxbooks {

// The conditions of the item-by-account, account-by-item and
// three-column books ("查询条件选择", titled by the book code): the range,
// the unposted vouchers, the account (of the kind's accounts, "PZ_KJZB_data"
// 'A') and the one item, with the schemes "我的账簿" of the book code. Its
// rules are SingleItemConditions'.
class TFrm_AccountCondition01 : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountCondition01(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent = nullptr);
    // False when the account list was refused (the message shown): the
    // dialog is not to be shown.
    bool ready() const { return m_ready; }
    const AuxBookQuery& query() const { return m_query; }
    SingleItemConditions conditions() const;
    void applyConditions(const SingleItemConditions& c);
    // The account picker over the kind's accounts, the item picker of the kind.
    bool pickAccount();
    bool pickItem();
    void accept() override;

    books::BookRangeRows Range;
    QLineEdit* Edit_Atype = nullptr;
    QLineEdit* Edit_Xtype = nullptr;
    QLabel* Label_Xtype = nullptr;
    QCheckBox* CBox_Accounte = nullptr;
    books::SchemeTreeBox* Schemes = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_code;
    AuxBookQuery m_query;
    DataPacket m_accounts;
    SingleItemConditions m_picked; // the ids of the last picks or scheme
    bool m_ready = false;
};

// A condition dialog run modally when it is ready; true after 确定, the
// query taken from it.
template <typename Dialog, typename Query> bool runConditionDialog(Dialog& dialog, Query& query)
{
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    query = dialog.query();
    return true;
}

// The scheme hooks of a dialog with selection lists: its conditions as
// slots (none stored when the lists do not fit), a scheme applied through
// the dialog's applyScheme, and its refusal of 增加 / 保存 shown with the
// focus where the dialog's focusRefusal puts it.
template <typename Conditions, typename Dialog> books::SchemeTreeBox::Hooks listSchemeHooks(Dialog* dialog, const QString& code)
{
    return {[dialog] {
                QStringList s;
                dialog->conditions().schemeSlots(s);
                return s;
            },
            [dialog, code](const QStringList& s) {
                Conditions c(code);
                c.applyScheme(s);
                dialog->applyScheme(c);
            },
            [dialog] {
                const QString refusal = dialog->conditions().schemeRefusal();
                if (refusal.isEmpty())
                    return true;
                books::informBook(refusal);
                dialog->focusRefusal(refusal);
                return false;
            }};
}

// The one-item row of the single-item dialogs: the kind's label and a
// read-only edit (an item is set through its picker alone) with "选择".
struct ItemRow {
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
};
ItemRow addItemRow(QFormLayout* form, QWidget* box, QChar kind, const std::function<void()>& pick);
// The group "数据选择" of the analyses' dialogs: the boxes 期初, 借方, 贷方,
// 余额, all checked; unchecking the last one checks 期初 again with
// kNoDataRow.
void addDataRowBoxes(QFormLayout* form, QWidget* box, QCheckBox* (&boxes)[4]);
// "SelectBaseByLetter" for one item of the kind (mode, search text, option
// value, project class): the first record's id and full name; false when
// none was chosen.
bool pickKindItem(QChar kind, const QString& mode, const QString& search, int option, const QString& projectClass, QString& id,
                  QString& name);

// Runs the dialog on the query; true after 确定, the query filled.
bool AskAuxBookCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent = nullptr);

// The accounts of a kind ("PZ_KJZB_data" 'A'); -102 (none) shows the
// kind's message, any other refusal its code's.
int loadKindAccounts(client::TdmClient& dm, QChar kind, DataPacket& accounts);

} // namespace ledra::auxbooks
