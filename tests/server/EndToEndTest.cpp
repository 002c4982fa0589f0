/*
 * Starts a server process and drives it over client connections, covering the path from connecting
 * and choosing an account set to logging in and using transactions. The session tests run once for
 * each setup of engine and encryption, with a fresh server for every test. They tell two kinds of
 * failure apart: a ServerError refuses one call and leaves the session usable, while a
 * ConnectionError means the connection itself is lost or was never made. The last two tests start
 * their own server and check how the client remembers a server's certificate in its known-hosts
 * file.
 */
#include "protocol/client/ServerConnection.h"
#include "support/ServerProcess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace ledra;
using ledra::test::ServerProcess;
using ledra::test::TestEngine;

namespace {

struct Setup {
    TestEngine engine;
    bool tls;
};

// SQLite runs both with and without TLS, so the engine label alone would give two tests the same
// name; the suffix keeps them apart.
std::string setupName(const testing::TestParamInfo<Setup>& info)
{
    return std::string(test::engineLabel(info.param.engine)) + (info.param.tls ? "_TLS" : "_Plain");
}

class EndToEnd : public testing::TestWithParam<Setup> {
protected:
    void SetUp() override
    {
        // The engine check stands before the start of the process, so a skipped engine costs no
        // server.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam().engine);
        server = std::make_unique<ServerProcess>(ServerProcess::Options{GetParam().engine, GetParam().tls, {}});
    }
    std::unique_ptr<ServerProcess> server;
};

// Returns the text of the server's refusal, or an empty string when the call succeeds. Only
// ServerError is caught: a lost connection still escapes and fails the test instead of passing for
// a refusal.
QString serverMessage(ServerConnection& c, QStringView method, QVariantList args = {})
{
    try {
        c.call(method, std::move(args));
    } catch (const ServerError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST_P(EndToEnd, ConnectSwitchRunAProcedureAndLeave)
{
    auto c = server->connect();
    EXPECT_EQ(c->call(u"GetServerVersion").args.at(0), QVariant(QStringLiteral("cw8519")));
    EXPECT_EQ(c->call(u"ConnectDB", {QStringLiteral("pc-1"), QStringLiteral("10.0.0.9")}).result, QVariant(true));
    EXPECT_EQ(c->call(u"ChangeDB", {server->accountSet()}).result, QVariant(true));

    // The names differ only in case and so count as the same parameter. Had the second pair won,
    // the look-up would have used its text as the name and not found 8800.
    const QVariantList input{QVariantList{QStringLiteral("@szName"), QStringLiteral("VERSION2")},
                             QVariantList{QStringLiteral("@SZNAME"), QStringLiteral("ignored: the first pair wins")}};
    const CallResult r = c->call(u"ExecuteProc", {QStringLiteral("dbo.GetSysValue;1"), input, QVariant()});
    EXPECT_EQ(r.result, QVariant(qlonglong(0)));
    const QVariantList outs = r.args.at(2).toList();
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(outs.size(), 1);
    EXPECT_EQ(outs[0].toList(), (QVariantList{QStringLiteral("@szReturn"), QStringLiteral("8800"), qlonglong(1), qlonglong(3)}));

    // The methods that do nothing answer as they always did.
    EXPECT_EQ(c->call(u"CreateAccount", {"a", "b", "c"}).result, QVariant(false));
    EXPECT_EQ(c->call(u"DeleteAccount", {"a", "b", "c"}).result, QVariant(false));
    c->call(u"GetBaseTree", {1, 2, 3, 4});
    // The ints sent come back as 64-bit integers, so the expected values below are qlonglong;
    // mid(1) leaves the first argument out of the comparison.
    const CallResult period = c->call(u"GetPeriod", {1, 7, QStringLiteral("2026-07-01"), QStringLiteral("2026-07-31")});
    EXPECT_EQ(period.result, QVariant(qlonglong(0)));
    EXPECT_EQ(period.args.mid(1), (QVariantList{qlonglong(7), QStringLiteral("2026-07-01"), QStringLiteral("2026-07-31")}));
    c->call(u"Refresh");
    c->call(u"DisConnect", {QString(), QStringLiteral("pc-1"), QStringLiteral("10.0.0.9")});
}

TEST_P(EndToEnd, RefusalsReachTheClientAndTheSessionGoesOn)
{
    auto c = server->connect();
    // An open transaction holds locks: none before log-in.
    EXPECT_EQ(serverMessage(*c, u"BeginTrans"), "请先登录，再调用方法 BeginTrans。");
    EXPECT_EQ(serverMessage(*c, u"CommitTrans"), "请先登录，再调用方法 CommitTrans。");
    EXPECT_EQ(serverMessage(*c, u"RollBackTrans"), "请先登录，再调用方法 RollBackTrans。");
    // Succeeds on the same connection that was just refused three times, so a refusal before
    // log-in does not end the session.
    c->call(u"ConnectDB", {QStringLiteral("pc-2"), QStringLiteral("127.0.0.1")});

    struct Case {
        const char16_t* method;
        QVariantList args;
        const char16_t* contains;
    };
    // Each message must contain the name the caller sent or the method called, so that the user
    // can tell what was refused. The cases run before any account set is chosen, and one after
    // another on one connection.
    const Case cases[] = {
        {u"ChangeDB", {QStringLiteral("no_such_set")}, u"no_such_set"},
        {u"ChangeDB", {QStringLiteral("../../etc")}, u"../../etc"},
        {u"ExecuteProc", {QStringLiteral("NoSuchProc;1"), QVariant(), QVariant()}, u"NoSuchProc;1"},
        {u"ExecuteSQL", {QStringLiteral("DELETE FROM SysData")}, u"ExecuteSQL"}, // needs a log-in
    };
    for (const Case& k : cases) {
        const QString message = serverMessage(*c, k.method, k.args);
        EXPECT_TRUE(message.contains(QString::fromUtf16(k.contains))) << message.toStdString();
    }
    // Still on "master" and usable: the failed switch left the connection as it was.
    EXPECT_EQ(c->call(u"ChangeDB", {server->accountSet()}).result, QVariant(true));
    EXPECT_EQ(c->call(u"Login", {QStringLiteral("0000000001"), QString()}).result, QVariant(true)); // the empty initial password
    // Transactions nest and the call returns the new depth: 1, then 2.
    EXPECT_EQ(c->call(u"BeginTrans").result, QVariant(qlonglong(1)));
    EXPECT_EQ(c->call(u"BeginTrans").result, QVariant(qlonglong(2)));
    // Changing the database is refused while a transaction is open; the expected word means
    // "transaction".
    EXPECT_TRUE(serverMessage(*c, u"ChangeDB", {QStringLiteral("master")}).contains(u"事务"));
    // Each of the two begins needs its own end. The commit and the rollback below are both
    // accepted, and only the third end finds nothing open.
    EXPECT_EQ(c->call(u"CommitTrans").result, QVariant(qlonglong(0)));
    EXPECT_EQ(c->call(u"RollBackTrans").result, QVariant(qlonglong(0)));
    EXPECT_FALSE(serverMessage(*c, u"CommitTrans").isEmpty()); // none left open
}

TEST_P(EndToEnd, ABrokenConnectionHarmsNoOtherSession)
{
    // Opened before the others misbehave and used again after them, so it shows whether their
    // failures reach a neighbouring session.
    auto good = server->connectToAccountSet();
    auto runProc = [&] {
        const CallResult r = good->call(u"ExecuteProc",
                                        {QStringLiteral("GetSysValue;1"),
                                         QVariantList{QVariantList{QStringLiteral("@szName"), QStringLiteral("VERSION2")}}, QVariant()});
        return r.args.at(2).toList().at(0).toList().at(1).toString();
    };

    // Garbage instead of a request: that connection is closed.
    auto bad = server->connect();
    // The closed connection shows itself at the next call, which is why that call carries the
    // check.
    bad->sendRawFrame(QByteArray::fromHex("ffffffff00"));
    EXPECT_THROW(bad->call(u"Refresh"), ConnectionError);

    // A frame announcing 200 MiB before log-in: closed at its header.
    auto big = server->connect();
    // Read with the high byte first, 0x0c800000 is 200 * 1048576 bytes. Only 16 bytes follow, so a
    // server that waited for the whole body would never answer.
    big->sendRawFrame(QByteArray::fromHex("0c800000") + QByteArray(16, 'x'));
    EXPECT_THROW(big->call(u"Refresh"), ConnectionError);

    // A well-formed request with the wrong arguments is only refused.
    auto wrong = server->connect();
    // ServerError, not ConnectionError: this connection stays open and is used once more at the
    // end of the test.
    EXPECT_THROW(wrong->call(u"ChangeDB", {1, 2}), ServerError);

    // A client that leaves inside a transaction.
    auto leaving = server->connectToAccountSet();
    ASSERT_EQ(leaving->call(u"Login", {QStringLiteral("0000000001"), QString()}).result, QVariant(true));
    leaving->call(u"BeginTrans");
    // Destroying the client ends the connection with the transaction neither committed nor rolled
    // back.
    leaving.reset();

    EXPECT_EQ(runProc(), "8800");
    wrong->call(u"Refresh");
}

INSTANTIATE_TEST_SUITE_P(Setups, EndToEnd,
                         testing::Values(Setup{TestEngine::Sqlite, true}, Setup{TestEngine::Sqlite, false},
                                         Setup{TestEngine::Postgres, true}),
                         setupName);

TEST(Tls, AChangedServerCertificateIsRefused)
{
    ServerProcess server(ServerProcess::Options{});
    ConnectOptions options = server.connectOptions();
    {
        // The inner scope ends this connection before the file it wrote is read and the second
        // contact is made.
        ServerConnection first;
        first.open(options); // remembered on first contact
        first.call(u"Refresh");
    }
    QFile known(options.knownHostsFile);
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    const QByteArray line = known.readAll();
    // An entry starts with the address and port, then a space, then the fingerprint; the rewritten
    // line below keeps this form.
    EXPECT_TRUE(line.startsWith(QStringLiteral("127.0.0.1:%1 ").arg(server.port()).toUtf8()));
    known.close();

    ServerConnection again;
    again.open(options); // same fingerprint: accepted
    again.close();

    // Another certificate at the same address.
    ASSERT_TRUE(known.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The address still matches, so the entry is found and compared; only the fingerprint differs
    // from the server's.
    known.write(QStringLiteral("127.0.0.1:%1 %2\n").arg(server.port()).arg(QString(64, u'0')).toUtf8());
    known.close();
    ServerConnection impostor;
    try {
        impostor.open(options);
        ADD_FAILURE() << "a changed certificate was accepted";
    } catch (const ConnectionError& e) {
        EXPECT_TRUE(e.message().contains(u"证书已经改变")) << e.message().toStdString();
    }
}

// A missing file means first contact, where any certificate is accepted and remembered. A file
// that exists but cannot be read must not count as missing, or a changed certificate would pass
// unnoticed.
TEST(Tls, AKnownHostsFileThatCannotBeReadIsNoFirstContact)
{
    ServerProcess server(ServerProcess::Options{});
    ConnectOptions options = server.connectOptions();
    // A folder where the file should be: there, but unreadable even for root.
    ASSERT_TRUE(QDir().mkpath(options.knownHostsFile));
    ServerConnection c;
    try {
        c.open(options);
        ADD_FAILURE() << "connected without being able to check the server";
    } catch (const ConnectionError& e) {
        EXPECT_TRUE(e.message().contains(u"不能读取已知服务器的记录文件")) << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(options.knownHostsFile).isDir()); // nothing was written in its place
}
