#pragma once

#include <QtCore/QString>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The refusal of an account-set name typed in the create dialog, empty
// when the name may go to the server: not blank, not beginning with a
// digit, none of "+", "-", "*", "/", ".". The server checks what makes a
// database name unsafe itself.
QString accountSetNameRefusal(const QString& name);

// The create dialog `TfrmCreateAccount` without its window: the name and
// the account-set administrator's login and password, which the server
// checks before it creates anything.
class CreateAccountSet {
public:
    static constexpr int kNameMaxLength = 40;
    enum class Focus { Name, Password, Cancel };

    explicit CreateAccountSet(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    QString name;
    QString adminLogin = QStringLiteral("sa");
    QString adminPassword;

    // "确定": true when the account set was created (the dialog closes).
    bool btnOkClick();
    // Where the focus goes after a refusal.
    Focus focus() const { return m_focus; }
    // The message of a negative result of CreateZT (the name as typed).
    static QString resultMessage(int result, const QString& name);

    // The hourglass while the server works.
    std::function<void(bool)> onBusy;

private:
    void error(const QString& text, Focus focus);

    client::TdmClient& m_dm;
    Focus m_focus = Focus::Name;
};

// The delete dialog `TfrmDelZt` without its window, for one row of the
// account-set list (its order number and name).
class DeleteAccountSet {
public:
    DeleteAccountSet(client::TdmClient& dm, qint64 id, const QString& name)
        : m_dm(dm)
        , m_id(id)
        , m_name(name)
    {
    }

    QString tipText() const;
    QString login = QStringLiteral("sa");
    QString password;

    // "确定"; the dialog closes afterwards whatever happened. True when the
    // account set left the list.
    bool btnOkClick();

private:
    client::TdmClient& m_dm;
    qint64 m_id;
    QString m_name;
};

} // namespace ledra::admin
