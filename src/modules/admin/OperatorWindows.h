#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/admin/OperatorAdministration.h"

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QComboBox;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace ledra::admin {

// The windows of the operators and their rights, each a thin window over
// its windowless class (OperatorAdministration.h).

// "操作员授权": the operator grid and its buttons.
class TfrmSetUser : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmSetUser(client::TdmClient& dm, QWidget* parent = nullptr);
    OperatorSetup& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;
    // The employee picker of "新增" (id, name of each chosen employee).
    std::function<QList<std::pair<QString, QString>>()> pickEmployees;
    void fillGrid();

private:
    int current() const;
    client::TdmClient& m_dm;
    OperatorSetup m_logic;
    QTableWidget* m_grid = nullptr;
};

// The group choice of one operator.
class TfrmSelectGroup : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmSelectGroup(client::TdmClient& dm, const QString& operatorId, const QString& operatorName, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    void btnOkClick();

private:
    void fill();
    client::TdmClient& m_dm;
    GroupChoice m_logic;
    QListWidget* m_list = nullptr;
};

// "权限组设置": the group grid, its buttons and the name dialog.
class TfrmUserRightGroup : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmUserRightGroup(client::TdmClient& dm, QWidget* parent = nullptr);
    RightGroups& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;
    // The name dialog (InputRightGroup); replaced by tests.
    std::function<bool(QString& name, QString& memo, bool isNew)> inputGroup;
    void fillGrid();

private:
    int current() const;
    client::TdmClient& m_dm;
    RightGroups m_logic;
    QTableWidget* m_grid = nullptr;
};

// The name dialog of a group.
class TfrmInputGroup : public QDialog {
    Q_OBJECT
public:
    TfrmInputGroup(const QString& name, const QString& memo, bool isNew, QWidget* parent = nullptr);
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* memoEdit() const { return m_memo; }
    void btnOkClick();

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_memo = nullptr;
};

// The rights editor of a group ('M') or the combined rights of groups ('R').
class TfrmUserRight : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmUserRight(client::TdmClient& dm, QChar mode, const QString& groupIds, QWidget* parent = nullptr);
    GroupRightsEditor& logic() { return m_logic; }
    QTabWidget* pages() const { return m_pages; }
    QListWidget* functionList(int page) const { return m_lists.at(page); }
    QListWidget* detailList() const { return m_details; }
    QPushButton* saveButton() const { return m_save; }

private:
    void showDetails(int page, int index);
    void fillPage(int page);
    GroupRightsEditor m_logic;
    QTabWidget* m_pages = nullptr;
    QList<QListWidget*> m_lists;
    QListWidget* m_details = nullptr;
    QPushButton* m_save = nullptr;
    bool m_filling = false;
};

// "修改口令".
class TfrmChangePass : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmChangePass(client::TdmClient& dm, QWidget* parent = nullptr);
    QLineEdit* oldEdit() const { return m_old; }
    QLineEdit* newEdit() const { return m_new; }
    QLineEdit* confirmEdit() const { return m_confirm; }
    void btnOkClick();

private:
    ChangePassword m_logic;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};

// "更换操作员".
class TfrmChangeOp : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmChangeOp(client::TdmClient& dm, QWidget* parent = nullptr);
    QComboBox* operatorBox() const { return m_operators; }
    QLineEdit* passwordEdit() const { return m_password; }
    void btnOkClick();
    // The change of the own password an operator makes first when someone
    // else gave him his password (the dialog; replaced by tests).
    std::function<bool()> askNewPassword;

private:
    client::TdmClient& m_dm;
    ChangeOperator m_logic;
    QComboBox* m_operators = nullptr;
    QLineEdit* m_password = nullptr;
};

// The entry routines.
void ShowOperatorSetup(client::TdmClient& dm, QWidget* parent);
bool SelectOperatorGroups(client::TdmClient& dm, const QString& operatorId, const QString& operatorName, QWidget* parent);
void ShowRightGroups(client::TdmClient& dm, QWidget* parent);
bool InputRightGroup(QString& name, QString& memo, bool isNew, QWidget* parent);
void ShowGroupRights(client::TdmClient& dm, QChar mode, const QString& groupIds, QWidget* parent);
// True when the password was changed.
bool ShowChangePassword(client::TdmClient& dm, QWidget* parent);
int ShowChangeOperator(client::TdmClient& dm, QWidget* parent);

} // namespace ledra::admin
