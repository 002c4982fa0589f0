/*
 * Operates the server's dialogs as a user would and checks the widgets, the messages and what
 * reaches the server's ini file. Stored values go from writeConfig() into a dialog and come back
 * to the file through accept() or registerNow(), where ReadServerIni() reads single keys and
 * config() the raw text. A refused accept() leaves the result other than Accepted and adds a
 * recorded message. No keyring can be reached, so entering a password leads to a failure that the
 * dialog has to report. Registration talks to a relay run by the test itself.
 */
#include "ServerUiTestSupport.h"

#include "server/TestRelay.h"
#include "server/relay/RelayRegistration.h"
#include "server/ui/TfrmConnectParams.h"
#include "server/ui/TfrmDBConnection.h"
#include "server/ui/TfrmRemoteConnection.h"
#include "server/ui/TfrmServerList.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace ledra;
using namespace ledra::server;
using ledra::test::TestRelay;

namespace {

class Dialogs : public test::WindowTest {};

// Clears first, because key clicks insert into the text already there. Typing sends real key
// events, which pass the edit's input checks, while setText() would go round a validator.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST_F(Dialogs, DBConnectionFollowsTheAuthenticationChoice)
{
    // The config holds a login and integrated security together, so the test can show which of the
    // two wins when the dialog loads.
    writeConfig("DBEngine=PostgreSQL\nDBServerName=db.example\nDBPort=5433\nLoginName=sa\nWindowsSecurity=true\n");
    TfrmDBConnection dialog;
    dialog.setShowMessage(recorder());
    dialog.setValues(loadDBConnectionValues());
    EXPECT_EQ(dialog.windowTitle(), "数据库连接参数设置");
    EXPECT_EQ(dialog.serverBox()->currentText(), "db.example");
    EXPECT_TRUE(dialog.windowsButton()->isChecked());
    EXPECT_FALSE(dialog.loginEdit()->isEnabled());
    EXPECT_EQ(dialog.loginEdit()->text(), ""); // the stored login is not shown with integrated security

    dialog.sqlServerButton()->click();
    EXPECT_TRUE(dialog.loginEdit()->isEnabled());
    EXPECT_TRUE(dialog.passwordEdit()->isEnabled());
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    typeInto(dialog.loginEdit(), QStringLiteral(" sa "));
    typeInto(dialog.passwordEdit(), QStringLiteral(" secret "));

    // No keyring here: the password cannot be kept, the dialog says so, stays open and writes nothing.
    const QByteArray before = config();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("密钥环"))) << messages[0].text.toStdString();
    EXPECT_EQ(config(), before);

    // Back to integrated security: the edits are emptied and greyed, and confirming removes the login.
    dialog.windowsButton()->click();
    EXPECT_FALSE(dialog.loginEdit()->isEnabled());
    EXPECT_EQ(dialog.passwordEdit()->text(), "");
    // The same dialog is confirmed again after the refusal. With integrated security there is no
    // password to keep, so the absent keyring no longer stands in the way.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The file began with LoginName=sa, so an empty value here means the stored login was removed
    // and not merely hidden in the dialog.
    EXPECT_EQ(ReadServerIni(QStringLiteral("LoginName")), "");
    EXPECT_EQ(ReadServerIni(QStringLiteral("WindowsSecurity")), "True");
    EXPECT_EQ(ReadServerIni(QStringLiteral("DBServerName")), "db.example");
}

TEST_F(Dialogs, DBConnectionBrowsesServersForPostgreSQLAndAFolderForSQLite)
{
    writeConfig("DBEngine=PostgreSQL\nDBServerName=db.example\n");
    TfrmDBConnection dialog;
    dialog.setValues(loadDBConnectionValues());
    // The picker captures this string by reference, so changing it later changes what the next
    // browse returns; an empty string stands for a cancelled choice.
    QString picked = QStringLiteral("localhost:5434");
    dialog.setServerPicker([&] { return picked; });
    dialog.setFolderPicker([&](const QString&) { return dir.file(QStringLiteral("dbs")); });

    dialog.browseButton()->click();
    // The picked text is split at the colon: localhost becomes the server name and 5434 the port.
    EXPECT_EQ(dialog.values().serverName, "localhost");
    EXPECT_EQ(dialog.values().port, 5434);
    picked.clear(); // cancelled: the server name is emptied
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.serverBox()->currentText(), "");
    dialog.serverBox()->setEditText(QStringLiteral("pg.example"));

    // The engine switch shows the SQLite folder in the same place and keeps the server name.
    dialog.engineBox()->setCurrentIndex(0);
    EXPECT_EQ(dialog.serverBox()->currentText(), dir.path() + QStringLiteral("/databases"));
    EXPECT_FALSE(dialog.windowsButton()->isEnabled());
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.values().sqliteFolder, dir.file(QStringLiteral("dbs")));
    // One box serves both engines, but the values are held apart: browsing for a folder must not
    // overwrite the server name typed before the switch.
    EXPECT_EQ(dialog.values().serverName, "pg.example");
    dialog.accept();
    EXPECT_EQ(ReadServerIni(QStringLiteral("DBEngine")), "SQLite");
    EXPECT_EQ(ReadServerIni(QStringLiteral("SQLiteFolder")), dir.file(QStringLiteral("dbs")));
}

TEST_F(Dialogs, ServerListWantsASelection)
{
    TfrmServerList list;
    list.setShowMessage(recorder());
    EXPECT_EQ(list.windowTitle(), "选择服务器");
    list.fill({});
    EXPECT_FALSE(list.okButton()->isEnabled());
    // Four entries with three distinct names give two rows, so fill() leaves out more than the
    // repeated db1.
    list.fill({QStringLiteral("db1"), QStringLiteral("PC\\(local)"), QStringLiteral("db1"), QStringLiteral("localhost:5433")});
    EXPECT_TRUE(list.okButton()->isEnabled());
    ASSERT_EQ(list.serverList()->count(), 2);

    list.serverList()->clearSelection();
    // accept() is called directly and not through the button, so the check for a selection has to
    // sit in accept() itself.
    list.accept();
    EXPECT_NE(list.result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].text, "请选择一个活动的服务器！");

    list.serverList()->setCurrentRow(1);
    list.accept();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.selectedServer(), "localhost:5433");
}

TEST_F(Dialogs, TimeOutEditTakesOnlyDigitsWithinItsRange)
{
    TfrmConnectParams dialog;
    QSpinBox* edit = dialog.timeoutEdit();
    EXPECT_EQ(edit->minimum(), 0);
    EXPECT_EQ(edit->maximum(), 2000);
    EXPECT_FALSE(edit->wrapping());
    dialog.setValue(5);
    // With all text selected, the first digit replaces the 5. Of the keys 1, x, minus and 2 just
    // the digits are taken, giving 12; a working Backspace would have cut that to 1.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1x-2"));
    QTest::keyClick(edit, Qt::Key_Backspace); // ignored as well
    EXPECT_EQ(dialog.value(), 12);
    dialog.setValue(2000);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(dialog.value(), 2000); // no wrap
}

TEST_F(Dialogs, RemoteConnectionRegistersAndStoresWhatWasEntered)
{
    // The alias decides the answer: a request with taken-alias-0 between its marks gets REPEAT,
    // any other gets OK. One relay can thus serve both outcomes.
    TestRelay relay([](const QString& request) {
        return request.contains(QStringLiteral("{#N}taken-alias-0{##N}")) ? QStringLiteral("{@REPEAT}") : QStringLiteral("{@OK}");
    });
    writeConfig("AUTOCONNECT=1\nDefaultRelayAddress=127.0.0.1\n");
    RelayRegistration registration(RelayEndpoint{relay.port(), 5000});
    TfrmRemoteConnection dialog(registration);
    dialog.setShowMessage(recorder());
    EXPECT_EQ(dialog.windowTitle(), "远程连接参数设置");
    EXPECT_EQ(dialog.addressEdit()->text(), "127.0.0.1"); // the installation's default
    EXPECT_TRUE(dialog.autoConnectBox()->isChecked());
    EXPECT_FALSE(dialog.addressEdit()->isEnabled());
    EXPECT_TRUE(dialog.keyringNote()->isVisibleTo(&dialog)); // no keyring here, and the dialog says so
    dialog.useRelayBox()->setChecked(true);
    EXPECT_TRUE(dialog.aliasEdit()->isEnabled());

    // Unticking automatic connection writes "0" at once.
    dialog.autoConnectBox()->setChecked(false);
    EXPECT_EQ(ReadServerIni(QStringLiteral("AUTOCONNECT")), "0");

    // 11 characters are refused before any traffic.
    dialog.aliasEdit()->setText(QStringLiteral("taken-alias"));
    dialog.registerNow();
    EXPECT_TRUE(relay.received().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].text, "服务器别名长度太短！");

    // The rows cover an alias the relay refuses, one it accepts, and a host name that cannot be
    // resolved. Both aliases have 13 characters and so pass the length check; the last row reuses
    // the accepted alias, so its failure can come from the address alone.
    const struct {
        const char* address;
        const char* alias;
        QMessageBox::Icon icon;
        const char* message;
        bool success;
    } cases[] = {
        {"127.0.0.1", "taken-alias-0", QMessageBox::Information, "服务器别名重复", false},
        {"127.0.0.1", "free-alias-01", QMessageBox::Information, "连接成功", true},
        {"no-such-relay.invalid", "free-alias-01", QMessageBox::Critical, "注册失败，请先连接青橙公司服务器！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied for each case, so that messages[0] is this case's message and not one left from
        // the case before.
        messages.clear();
        dialog.addressEdit()->setText(QString::fromUtf8(c.address));
        dialog.aliasEdit()->setText(QString::fromUtf8(c.alias));
        // An empty password keeps the keyring out of these cases.
        dialog.passwordEdit()->setText(QString());
        dialog.registerNow();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages[0].icon, c.icon);
        EXPECT_EQ(messages[0].caption, "提示");
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(registration.success(), c.success);
        EXPECT_TRUE(registration.stateVisible());
        // Address and alias are stored in all three cases, so a failed registration does not lose
        // what was entered.
        EXPECT_EQ(ReadServerIni(QStringLiteral("ADDRESS")), QString::fromUtf8(c.address));
        EXPECT_EQ(ReadServerIni(QStringLiteral("SERNAME")), QString::fromUtf8(c.alias));
    }

    // A password cannot be stored without a keyring: said plainly, and nowhere written instead.
    messages.clear();
    // The last case left the unresolvable host in the edit, so the relay's address is put back;
    // its alias, free-alias-01, is still in place and will be accepted.
    dialog.addressEdit()->setText(QStringLiteral("127.0.0.1"));
    dialog.passwordEdit()->setText(QStringLiteral("relay-secret"));
    dialog.registerNow();
    // The keyring message is the second one, because registering reports its own result first.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("密钥环"))) << messages[1].text.toStdString();
    // The raw file text is searched, so the password would be found under whatever key it had been
    // written.
    EXPECT_FALSE(config().contains("relay-secret"));
}
