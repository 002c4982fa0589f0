#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/Tqmxcwform.h"
#include "modules/accounts/CustomItems.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace ledra::controls {
class TQmxDoubleGrid;
}

namespace ledra::accounts {

// "科目自定义项设置": the custom items with their names and must-fill marks.
// Its own buttons stand before the base form's 打印 and 退出(&X).
class TfrmCustomItemSetList : public forms::Tqmxcwform {
    Q_OBJECT
public:
    explicit TfrmCustomItemSetList(client::TdmClient& dm, QWidget* parent = nullptr);
    // "PZ_zdyxm_lb" through the base form's query loading.
    void load();
    // 设置: the item dialog for the grid row (data rows from 1), stored
    // when confirmed; nothing for a row whose first cell is empty.
    void editItem(int row);
    // The cell of a data column in a grid row (data rows from 1).
    QString cell(int column, int row) const;
    controls::TQmxDoubleGrid* gdgItemList = nullptr;
    QPushButton *btnSet = nullptr, *btnDefine = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

private:
    CustomItems m_items;
};

// "自定义项目设置": one item's name and must-fill mark. 确定(&O) stands
// before the base form's 退出, which cancels; nothing of it prints.
class TfrmCustomItemEdit : public forms::Tqmxcwform {
    Q_OBJECT
public:
    TfrmCustomItemEdit(client::TdmClient& dm, const CustomItem& item, QWidget* parent = nullptr);
    bool confirmed() const { return m_confirmed; }
    CustomItem item() const;
    QLineEdit* edtName = nullptr;
    QCheckBox* chkMustFill = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

private:
    CustomItem m_item;
    bool m_confirmed = false;
};

// "定义自定义项": the detail accounts by the items they use.
class TfrmAtypeCustomItem : public forms::Tqmxcwform {
    Q_OBJECT
public:
    explicit TfrmAtypeCustomItem(client::TdmClient& dm, QWidget* parent = nullptr);
    void load();
    // Toggles an item of an account and stores the account.
    void toggle(int row, int column);
    // F8: names or codes in the account column.
    void switchNames();
    // 设置(&S): the current account's items in the check-box dialog.
    void setItems();
    QTableWidget* GridMain = nullptr;

private:
    bool storeRow(int row);
    CustomItems m_store;
    QList<CustomItem> m_items;
    QList<CustomItemAccount> m_accounts;
    bool m_names = true;
};

// "科目自定义项设置-<account>": one box per item, eight to a column.
class TFrmAtypeCustomSet : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmAtypeCustomSet(client::TdmClient& dm, const QString& selection, const QStringList& names, const QString& account,
                       QWidget* parent = nullptr);
    // The 30 marks of the boxes (item 1 rightmost).
    QString selection() const;
    QList<QCheckBox*> boxes;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;
};

void ShowCustomItems(client::TdmClient& dm);
// The new selection, or empty when cancelled.
QString EditAccountCustomItems(client::TdmClient& dm, const QString& selection, const QStringList& names, const QString& account,
                               QWidget* parent = nullptr);
bool EditCustomItem(client::TdmClient& dm, CustomItem& item, QWidget* parent = nullptr);
void ShowAccountCustomItems(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::accounts
