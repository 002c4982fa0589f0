#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

class CreateAccountSet;
class DeleteAccountSet;

// The log-in wizard's create dialog ("创建账套"): the name with its hints,
// the account-set administrator's login and password, "确定" and "取消".
// Plain dialogs: they open before anyone has logged in.
class TfrmCreateAccount : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCreateAccount(CreateAccountSet& logic, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* loginEdit() const { return m_login; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void btnOkClick();

    CreateAccountSet& m_logic;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The delete dialog ("删除帐套"): the tip, the administrator's login and
// password (masked); "确定" closes it after its work in every case.
class TfrmDelZt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDelZt(DeleteAccountSet& logic, QWidget* parent = nullptr);

    QLabel* tipLabel() const { return m_tip; }
    QLineEdit* loginEdit() const { return m_login; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DeleteAccountSet& m_logic;
    QLabel* m_tip = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The entry routines: modal, true when the account set was created or deleted.
bool ShowCreateAccountSet(client::TdmClient& dm, QWidget* parent);
bool ShowDeleteAccountSet(client::TdmClient& dm, qint64 id, const QString& name, QWidget* parent);

} // namespace ledra::admin
