#pragma once

#include "modules/accounts/SubjectPicker.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra::accounts {

// The account tree picker ("选择科目"): the filter edit, the tree of one
// account kind, OK, cancel and (for one account) the add button. With
// multiSelect a list of the chosen accounts stands beside the tree: taking
// a node adds it there (once) instead of closing, 移出 takes one out, OK
// closes with the list (with the list empty, OK takes the node as one
// account would).
class TfrmSubjectSelect : public QDialog {
    Q_OBJECT
public:
    TfrmSubjectSelect(client::TdmClient& dm, int kind, bool allowParent, bool withAdd, QWidget* parent = nullptr, bool multiSelect = false);

    SubjectPicker& picker() { return m_picker; }
    TSubjectList& list() { return m_list; }
    void loadTree();
    void filterEntered();
    SubjectPicker::Node* selectedNode() const;
    void choose(SubjectPicker::Choice choice);
    bool multiSelect() const { return m_multi; }
    // Shows the window's list in the chosen list (multi-select).
    void showChosen();
    // Takes the chosen account at the list's row out.
    void removeChosen(int row);

    QLineEdit* edtFilter = nullptr;
    QTreeWidget* tvSubjectList = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr, *BitBtnAdd = nullptr;
    // Multi-select only: the chosen accounts and the buttons between.
    QListWidget* lbChosen = nullptr;
    QPushButton *btnChoose = nullptr, *btnRemove = nullptr;
    bool firstSearch = false; // SelectOneSubject's first search reloads the kind when it finds nothing

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addItems(QTreeWidgetItem* parentItem, SubjectPicker::Node* node);

    client::TdmClient& m_dm;
    SubjectPicker m_picker;
    TSubjectList m_list;
    bool m_multi = false;
    QHash<QTreeWidgetItem*, SubjectPicker::Node*> m_nodes;
};

// The accounts of a kind as a tree; on OK `list` holds the chosen account
// (with multiSelect: the chosen accounts, starting from those of `list`).
bool SelectSubjectList(client::TdmClient& dm, TSubjectList& list, int kind, bool multiSelect, bool allowParent, QWidget* parent = nullptr);

// The base-record picker's finance accounts (kind 21): a text that names
// one account needs no window; else the tree of every account. The code
// (at most 100 characters), name (100) and id (50) of the account chosen.
struct PickedAccount {
    QString code, name, id;
};
bool SelectOneSubject(client::TdmClient& dm, const QString& searchText, PickedAccount& picked, bool allowParent, QWidget* parent = nullptr);
// The one function the base picker's registration hands kind 21 to.
inline bool selectAccounts(client::TdmClient& dm, const QString& searchText, bool allowParent, PickedAccount& picked,
                           QWidget* parent = nullptr)
{
    return SelectOneSubject(dm, searchText, picked, allowParent, parent);
}

} // namespace ledra::accounts
