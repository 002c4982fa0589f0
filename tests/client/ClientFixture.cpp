#include "client/ClientFixture.h"

#include "client/login/LoginWizard.h"
#include "common/dbase/DATABASEFILE.h"
#include "common/format/FileRoutines.h"
#include "common/routines/ConfigFile.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/procedures/accountsets/AccountSetList.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace ledra::test {

// Takes over as message presenter for its lifetime and remembers the one before, so nested
// instances must end in reverse order.
ScriptedMessages::ScriptedMessages()
{
    m_previous = forms::setMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages()
{
    forms::setMessagePresenter(m_previous);
}

int ScriptedMessages::showMsg(const QString& text, const QString& caption, forms::TMsgKind kind, forms::TMsgButtons buttons)
{
    shown.append({text, forms::messageCaption(kind, caption), false, kind, buttons, forms::SystemIcon::Information});
    // The hook runs after the message is recorded and before the answer is chosen, so it can
    // inspect shown or still queue an answer.
    if (onShow)
        onShow();
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With no scripted answer left, the box's default button is pressed; a box without one counts
    // as cancelled.
    if (const auto def = forms::defaultMsgButton(buttons))
        return forms::msgButtonInfo(*def).result;
    return forms::mrCancel;
}

void ScriptedMessages::systemMessage(const QString& text, const QString& caption, forms::SystemIcon icon)
{
    // Recorded with the system flag set. It returns nothing, so it uses up no scripted answer, and
    // onShow is not called.
    shown.append({text, caption, true, forms::TMsgKind::mkCustom, {}, icon});
}

QString ScriptedMessages::all() const
{
    QStringList texts;
    for (const Shown& s : shown)
        texts.append(s.text);
    return texts.join(QStringLiteral(" | "));
}

bool ScriptedMessages::contains(QStringView part) const
{
    for (const Shown& s : shown)
        if (s.text.contains(part))
            return true;
    return false;
}

namespace {

// The server's "master", opened beside the server.
struct Master {
    // Declared before the connection because members are built in this order and destroyed in
    // reverse: the connection needs the engine at both ends.
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> connection;
    Master(TestEngine e, const ServerProcess& server)
        : engine(db::Engine::create(engineSettings(e, server.folder() + QStringLiteral("/databases"))))
        , connection(engine->connect(QStringLiteral("master")))
    {
    }
};

} // namespace

ClientWithServer::ClientWithServer(TestEngine e, bool tls, const QString& serverConfig)
    : server(std::make_unique<ServerProcess>(ServerProcess::Options{e, tls, serverConfig}))
    , engine(e)
{
    // The account set the server process made goes into its list.
    listAccountSet(server->accountSet(), accountSetName);

    // The port is known only once the server runs, and the settings must be in the folder before
    // the client is created on it.
    WriteConfig(folder.path(), u"PORT", QString::number(server->port()));
    WriteConfig(folder.path(), u"TLS", tls ? QStringLiteral("True") : QStringLiteral("False"));
    dm = std::make_unique<client::TdmClient>(folder.path());
}

ClientWithServer::~ClientWithServer()
{
    // An exception leaving a destructor would end the whole test program, so failures stop here.
    try {
        Master master(engine, *server);
        const DataPacket rows = db::accountSetRows(*master.connection);
        // Only names this object listed are removed, compared in lower case as m_listed stores
        // them. Column 1 holds the database name, column 2 the id to unregister.
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            if (m_listed.contains(rows.value(r, 1).toString().toLower()))
                db::unregisterAccountSet(*master.connection, rows.value(r, 2).toLongLong());
    } catch (const std::exception&) {
        // A test that stopped the database leaves its rows; they name
        // databases that no longer exist and harm no other test.
    }
}

void ClientWithServer::listAccountSet(const QString& dbName, const QString& name)
{
    Master master(engine, *server);
    db::registerAccountSet(*master.connection, dbName, name);
    m_listed.append(dbName.toLower());
}

int ClientWithServer::rowOf(const controls::PlainGridCore& grid, const QString& dbName)
{
    // Starts at 1 because row 0 is the heading; -1 means the account set is not in the grid.
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.cell(2, r).compare(dbName, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

bool ClientWithServer::logInThroughWizard(client::LoginWizard& w)
{
    w.FormShow();
    w.setServerText(QStringLiteral("127.0.0.1"));
    // Each btnNextClick leaves one page, so values must be set before the click that uses them:
    // server, account set, a page left as it is, then operator and password.
    w.btnNextClick();
    w.selectRow(rowOf(w.mainGrid(), server->accountSet()));
    w.btnNextClick();
    w.btnNextClick();
    w.setOperatorText(QStringLiteral("管理员"));
    w.setPassword(QString::fromLatin1(kManagerPassword));
    w.btnNextClick();
    w.FormClose();
    return w.outcome() == client::LoginWizard::Outcome::Accepted;
}

void ClientWithServer::connect()
{
    // The order matters: address, connection, ConnectDB, and only then a database to work in.
    dm->setServerAddress(QStringLiteral("127.0.0.1"));
    dm->openConnection();
    dm->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
    dm->call(u"ChangeDB", {QStringLiteral("master")});
}

void ClientWithServer::connectToAccountSet()
{
    connect();
    dm->call(u"ChangeDB", {server->accountSet()});
    dm->login().CurrentDbName = server->accountSet();
    dm->login().CurrentAccountSetName = accountSetName;
}

void ClientWithServer::logIn()
{
    connectToAccountSet();
    // Throwing ends the test here instead of letting it go on without a session.
    if (!dm->ServerLogin(QString::fromUtf16(kManagerId), QString::fromLatin1(kManagerPassword)))
        throw std::runtime_error("the manager's log-in was refused");
    client::LoginValues& login = dm->login();
    login.LoginOperatorId = QString::fromUtf16(kManagerId);
    login.LoginOperatorName = QStringLiteral("管理员");
    login.LoginOperatorCode = QStringLiteral("001");
    login.LoginOperatorIsManager = true;
    login.LoginDate = fixtureToday();
    login.LoginDateText = login.LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
}

AutocolTable::AutocolTable(int records)
{
    QDir().mkpath(GetDataDir());
    path = GetDataDir() + QStringLiteral("/autocol.dbf");
    // A file left by an earlier run would otherwise get in the way of the new table.
    QFile::remove(path);
    DATABASEFILE t;
    EXPECT_TRUE(t.f_new(path));
    EXPECT_EQ(t.f_addfield(QStringLiteral("USED"), u'N', 0, 4), 1);
    for (int c = 1; c <= 29; ++c)
        EXPECT_EQ(t.f_addfield(QStringLiteral("COL%1").arg(c), u'N', 0, 4), 1);
    // f_open reports success as 0, whereas f_addfield and f_appendblank return 1.
    EXPECT_EQ(t.f_open(GetDataDir(), QStringLiteral("autocol.dbf"), QStringLiteral("readwrite")), 0);
    for (int r = 0; r < records; ++r)
        EXPECT_EQ(t.f_appendblank(), 1);
    t.f_Close();
}

AutocolTable::~AutocolTable()
{
    QFile::remove(path);
}

} // namespace ledra::test
