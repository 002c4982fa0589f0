#include "server/relay/RelayProtocol.h"
#include "server/relay/RelayRegistration.h"
#include "server/relay/RelaySettings.h"
#include "server/relay/TfrmRegisterServer.h"
#include "server/settings/ServerSettings.h"
#include "server/ServerFolderFixture.h"
#include "server/TestRelay.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::server;
using ledra::test::TestRelay;

namespace {

// The 5 s default only bounds a request that goes wrong; tests about waiting pass their own limit,
// such as 300 ms or 60 s.
RelayEndpoint at(quint16 port, int timeoutMs = 5000)
{
    return RelayEndpoint{port, timeoutMs};
}

QString run(RelayRequest kind, const TestRelay& relay, const QString& alias = QStringLiteral("青橙贸易公司总部服务器"),
            const QString& password = QStringLiteral("pw"))
{
    TfrmRegisterServer request(kind, alias, password, at(relay.port()));
    return request.exec(QStringLiteral("127.0.0.1"));
}

// Runs the event loop until the condition holds (or 5 s pass).
template <typename Condition> bool waitFor(Condition done)
{
    // The condition is evaluated once more after the loop, so one that came true during the last
    // round of events still counts even if the deadline has passed.
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Exchange {
    RelayRequest kind;
    const char* reply;  // what the relay answers
    const char* result; // what the request gives
};

} // namespace

// A reply outside the table depends on the request: {@BUSY} gives the wrong-address message for
// Reg but an empty string for UnReg. Get hands the reply through as the address, except ERROR,
// which becomes empty, and Rest gives nothing even for {@OK}.
TEST(RelayProtocol, EachRequestSendsItsTextAndMapsTheFirstReply)
{
    const QString alias = QStringLiteral("青橙贸易公司总部服务器");
    // Every reply of the table, and one that is not in it.
    const Exchange cases[] = {
        {RelayRequest::Reg, "{@OK}", "连接成功"},
        {RelayRequest::Reg, "{@ERROR}", "连接错误"},
        {RelayRequest::Reg, "{@REPEAT}", "服务器别名重复"},
        {RelayRequest::Reg, "{@BUSY}", "服务器地址不正确"},
        {RelayRequest::UnReg, "{@OK}", "断开成功"},
        {RelayRequest::UnReg, "{@REPEAT}", "已经断开"},
        {RelayRequest::UnReg, "{@ERROR}", "断开出错"},
        {RelayRequest::UnReg, "{@BUSY}", ""},
        {RelayRequest::Get, "203.0.113.7", "203.0.113.7"},
        {RelayRequest::Get, "ERROR", ""},
        {RelayRequest::Rest, "{@OK}", ""},
    };
    for (const Exchange& c : cases) {
        SCOPED_TRACE(c.reply);
        // A new relay for each case, so the count of one below covers this request alone.
        TestRelay relay(TestRelay::replying(QString::fromUtf8(c.reply)));
        EXPECT_EQ(run(c.kind, relay, alias, QStringLiteral("秘密 1")), QString::fromUtf8(c.result));
        // An assertion rather than an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(relay.received().size(), 1);
        // Sent in code page 936 (the relay decodes it so) with the alias and password in their places.
        EXPECT_EQ(relay.received().front(), relayRequestText(c.kind, alias, QStringLiteral("秘密 1")));
    }
    // The loop compares with relayRequestText itself and would not notice a wrong format; these
    // literals pin the exact wording. Rest carries neither alias nor password.
    EXPECT_EQ(relayRequestText(RelayRequest::Reg, QStringLiteral("abc"), QStringLiteral("pw")), "{#Connect}{#N}abc{##N}{#P}pw{##P}");
    EXPECT_EQ(relayRequestText(RelayRequest::UnReg, QStringLiteral("abc"), QStringLiteral("pw")), "{#Disconnect}{#N}abc{##N}{#P}pw{##P}");
    EXPECT_EQ(relayRequestText(RelayRequest::Get, QStringLiteral("abc"), QStringLiteral("pw")), "{#GetServerIP}{#N}abc{##N}{#P}pw{##P}");
    EXPECT_EQ(relayRequestText(RelayRequest::Rest, QStringLiteral("abc"), QStringLiteral("pw")), "{#RestartServer}");
}

TEST(RelayProtocol, KillEndsOnceItsTextIsSentAndWaitsForNoReply)
{
    TestRelay relay([](const QString&) { return QString(); }); // never answers
    // The 60 s limit makes the two outcomes easy to tell apart: a request that waited for a reply
    // would run far past the 5 s checked below.
    TfrmRegisterServer request(RelayRequest::Kill, QString(), QString(), at(relay.port(), 60000));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(request.exec(QStringLiteral("127.0.0.1")), "");
    EXPECT_LT(clock.elapsed(), 5000); // not the 60 s bound
    // exec may return before the relay has read the text, so the events have to run until it
    // arrives.
    ASSERT_TRUE(waitFor([&] { return !relay.received().isEmpty(); }));
    EXPECT_EQ(relay.received().front(), "{#KillServer}");
}

TEST(RelayProtocol, ARelayThatCannotBeReachedOrDoesNotAnswerGivesAnEmptyResult)
{
    // A port where nothing listens: the connection is refused.
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port; leaving the block closes the listener, and its
        // number is then one that refuses connections.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    EXPECT_EQ(RegisterWithRelay(QStringLiteral("127.0.0.1"), QStringLiteral("abcdefghijkl"), QString(), at(closedPort)), "");
    // A name that does not resolve; no name at all.
    EXPECT_EQ(RegisterWithRelay(QStringLiteral("no-such-relay.invalid"), QStringLiteral("abcdefghijkl"), QString(), at(closedPort)), "");
    EXPECT_EQ(RegisterWithRelay(QString(), QStringLiteral("abcdefghijkl"), QString(), at(closedPort)), "");

    // A relay that takes the request and never answers: the bounded wait ends it.
    TestRelay silent([](const QString&) { return QString(); });
    QElapsedTimer clock;
    clock.start();
    // The lower bound of 250 ms leaves some room for timer inaccuracy around the 300 ms limit, yet
    // shows that the call really waited. The one received request shows that the connection was
    // made and only the answer was lacking.
    EXPECT_EQ(RegisterWithRelay(QStringLiteral("127.0.0.1"), QStringLiteral("abcdefghijkl"), QString(), at(silent.port(), 300)), "");
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(silent.received().size(), 1);
}

using RelaySettingsTest = test::ServerFolderTest;

// The refusal is a plain text, empty when the entry may be used. The limit shows in the Latin
// aliases: 11 letters are refused, 12 pass. An alias that is long enough still fails without an
// address, with a message of its own.
TEST_F(RelaySettingsTest, TheAliasIsCheckedBeforeAnyTraffic)
{
    const struct {
        const char* address;
        const char* alias;
        const char* refusal;
    } cases[] = {
        {"relay.example", "abcdefghijk", "服务器别名长度太短！"}, // 11 characters
        {"relay.example", "", "服务器别名长度太短！"},
        {"relay.example", "青橙贸易公司服务器别名一二", ""}, // 12 characters, though 24 bytes
        {"relay.example", "abcdefghijkl", ""},
        {"", "abcdefghijkl", "没有录入注册信息！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relayEntryRefusal(QString::fromUtf8(c.address), QString::fromUtf8(c.alias)), QString::fromUtf8(c.refusal)) << c.alias;
}

TEST_F(RelaySettingsTest, ThePasswordIsNeverKeptInClearTextWithoutAKeyring)
{
    writeConfig("ADDRESS=old.example\n");
    // FAIL returns from the test, so going on to the checks below requires the exception. Its
    // message must name the keyring, which tells the operator why the password was not kept.
    try {
        storeRelaySettings(QStringLiteral("relay.example"), QStringLiteral("abcdefghijkl"), QStringLiteral("secret"));
        FAIL() << "a password was stored without a keyring";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("密钥环"))) << e.what();
    }
    // Searches the whole file, so the password would be found under any key.
    EXPECT_FALSE(config().contains("secret"));
    // Address and alias are stored whatever became of the password.
    EXPECT_EQ(ReadServerIni(QStringLiteral("ADDRESS")), "relay.example");
    EXPECT_EQ(ReadServerIni(QStringLiteral("SERNAME")), "abcdefghijkl");

    // An earlier installation's clear-text password is used; with no keyring
    // to move it into, it stays where it is rather than being lost.
    writeConfig("ADDRESS=relay.example\nSERNAME=abcdefghijkl\nAUTOCONNECT=1\nPASSWORD=legacy\n");
    // Reading must not drop the old entry: the value is returned, and the last check finds the
    // same line still in the file.
    const RelaySettings s = readRelaySettings();
    EXPECT_EQ(s.password, "legacy");
    EXPECT_TRUE(s.autoConnect);
    EXPECT_TRUE(config().contains("PASSWORD=legacy"));
}

// With automatic connection off, startUp leaves everything untouched. With it on, a missing
// address or alias is reported without any traffic, and a complete entry is registered and then
// kept renewed.
TEST_F(RelaySettingsTest, StartUpRegistersOnlyWithAutomaticConnectionAndRenewsIt)
{
    TestRelay relay(TestRelay::replying(QStringLiteral("{@OK}")));
    const QByteArray target = "ADDRESS=127.0.0.1\nSERNAME=abcdefghijkl\n";
    const struct {
        QByteArray config;
        bool sent;
        bool failureShown;
        bool stateVisible;
        bool success;
    } cases[] = {
        {target + "AUTOCONNECT=0\n", false, false, false, false},
        {"AUTOCONNECT=1\n", false, true, true, false}, // no address: nothing sent, the failure shown
        {"AUTOCONNECT=1\nADDRESS=127.0.0.1\n", false, true, true, false},
        {target + "AUTOCONNECT=1\n", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config.toStdString());
        writeConfig(c.config);
        // One relay serves all the cases, so a request is recognised by the count growing, not by
        // its value.
        const qsizetype before = relay.received().size();
        RelayRegistration registration(at(relay.port()));
        bool failureShown = false;
        // Connected before startUp, since a failure signalled during that call would otherwise be
        // missed.
        QObject::connect(&registration, &RelayRegistration::startUpRegistrationFailed, [&] { failureShown = true; });
        registration.startUp();
        // Waits only where a visible state is expected; the result is not used because the
        // stateVisible check below fails anyway if the time ran out.
        if (c.stateVisible)
            waitFor([&] { return registration.stateVisible(); });
        EXPECT_EQ(relay.received().size() > before, c.sent);
        EXPECT_EQ(failureShown, c.failureShown);
        EXPECT_EQ(registration.stateVisible(), c.stateVisible);
        EXPECT_EQ(registration.success(), c.success);
        // Renewal goes with a request that was really sent: an incomplete entry shows its failure
        // but starts no renewing.
        EXPECT_EQ(registration.renewing(), c.sent);
    }
}
