#pragma once

#include "support/FixtureDate.h"
#include "session/TdmClient.h"
#include "controls/plain/PlainGridCore.h"
#include "session/messages/Messages.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace ledra::client {
class LoginWizard;
}

namespace ledra::test {

// Internal to each file: the server tests' fixtures have a password of the
// same name and another type, and a test may link both.
constexpr char kManagerPassword[] = "Start-2024!";
inline constexpr char16_t kManagerId[] = u"0000000001";

// Stands in for the message window: records every message and answers
// ShowMsg from a queue (then with the default button's result).
class ScriptedMessages : public forms::MessagePresenter {
public:
    struct Shown {
        QString text;
        QString caption;
        bool system = false;
        forms::TMsgKind kind = forms::TMsgKind::mkInformation;
        forms::TMsgButtons buttons;
        forms::SystemIcon icon = forms::SystemIcon::Information;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    int showMsg(const QString& text, const QString& caption, forms::TMsgKind kind, forms::TMsgButtons buttons) override;
    void systemMessage(const QString& text, const QString& caption, forms::SystemIcon icon) override;

    QList<Shown> shown;
    QList<int> answers;
    // Run while a ShowMsg message is up: what the window shows behind it.
    std::function<void()> onShow;
    // Texts of all messages, joined by " | " (for failure output).
    QString all() const;
    bool contains(QStringView part) const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }

private:
    forms::MessagePresenter* m_previous = nullptr;
};

// A real server and a client data module with a program folder of its own
// whose CONFIG.INI points at the server. The server's account set is in
// its account-set list as "测试账套".
struct ClientWithServer {
    explicit ClientWithServer(TestEngine engine = TestEngine::Sqlite, bool tls = true, const QString& serverConfig = {});
    // The rows this fixture put into the list leave it ("master" of
    // PostgreSQL is shared by all tests).
    ~ClientWithServer();

    // Puts another account set into the server's list.
    void listAccountSet(const QString& dbName, const QString& name);
    // The wizard's four steps as the user takes them (server 127.0.0.1,
    // this fixture's account set, today, the manager); true when logged in.
    bool logInThroughWizard(client::LoginWizard& wizard);
    // The grid row of an account set in the wizard's list (1-based).
    static int rowOf(const controls::PlainGridCore& grid, const QString& dbName);

    // Connects the data module (ConnectDB, master) without the wizard.
    void connect();
    // connect() and ChangeDB to the account set.
    void connectToAccountSet();
    // ... and Login as the manager; the log-in values set.
    void logIn();

    std::unique_ptr<ServerProcess> server;
    TempDir folder;
    std::unique_ptr<client::TdmClient> dm;
    QString accountSetName = QStringLiteral("测试账套");
    TestEngine engine;

private:
    QStringList m_listed;
};

// A test on each engine with a real server and its manager logged in,
// messages answered by a script.
class LoggedInClientTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        client->logIn();
    }
    client::TdmClient& dm() { return *client->dm; }

    ScriptedMessages messages;
    std::unique_ptr<ClientWithServer> client;
};

// "autocol.dbf" (the local column-width store) in the data folder with
// USED and COL1..COL29 integer fields and `records` records, removed again
// when the test ends.
struct AutocolTable {
    explicit AutocolTable(int records);
    ~AutocolTable();
    QString path;
};

inline std::string engineTestName(const testing::TestParamInfo<TestEngine>& info)
{
    return engineLabel(info.param);
}

} // namespace ledra::test
