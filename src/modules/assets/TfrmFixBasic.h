#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/FixBaseList.h"

#include <QtWidgets/QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ledra::assets {

// The edit dialog of one base record: the name, for a mode its direction
// and (for an addition) the account from the account picker.
class TfrmFixBasicEdit : public QDialog {
    Q_OBJECT
public:
    TfrmFixBasicEdit(client::TdmClient& dm, const FixBaseList& list, const FixBaseList::Record& record, QWidget* parent = nullptr);
    FixBaseList::Record record() const;
    // The account picker, searching for `search` (the field's text from the button).
    void pickAccount(const QString& search);
    void accept() override;

    QLineEdit* edtName = nullptr;
    QRadioButton* rbAdd = nullptr;
    QRadioButton* rbDecrease = nullptr;
    QLineEdit* edtAccount = nullptr;
    QPushButton* btnAccount = nullptr;
    QPushButton* btnOk = nullptr;

private:
    client::TdmClient& m_dm;
    const FixBaseList& m_list;
    FixBaseList::Record m_record;
};

// The list window of a base kind: "添加", "修改", "删除", "退出".
class TfrmFixBasic : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixBasic(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);
    FixBaseList& list() { return m_list; }
    void fill();
    void addClick();
    void modifyClick();
    void deleteClick();

    QTableWidget* grid = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;

private:
    // The edit dialog until the record is stored or the user cancels.
    bool edit(FixBaseList::Record record, int row);
    client::TdmClient& m_dm;
    FixBaseList m_list;
};

// "ShowFixBasic"(kind): the list window, modally.
void ShowFixBasic(client::TdmClient& dm, QChar kind);

} // namespace ledra::assets
