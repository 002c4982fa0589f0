// What a hostile client can hold of the server: connections, time, a
// transaction, memory per request and the log. Against a real server with
// the bounds set low through CONFIG.INI; clients on other loopback
// addresses (127.0.0.x) stand for other machines.
#include "ServerSession.h"

#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtNetwork/QSslSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ledra;
using namespace ledra::test;

namespace {

// A connection that speaks no protocol: it sends what the test says.
class RawClient {
public:
    RawClient(const ServerProcess& server, const QString& from, bool tls)
    {
        if (!from.isEmpty())
            m_socket.bind(QHostAddress(from));
        if (tls) {
            m_socket.setPeerVerifyMode(QSslSocket::VerifyNone);
            m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.port());
            m_socket.waitForEncrypted(10000);
            m_socket.flush(); // the handshake's last message, else left in the buffer
        } else {
            m_socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
            m_socket.waitForConnected(10000);
        }
    }
    bool connected() { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(5000);
    }
    // Whether the server closes the connection within ms.
    bool closedWithin(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            m_socket.waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(deadline.remainingTime(), 200))));
            m_socket.readAll();
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

private:
    QSslSocket m_socket;
};

// Whether a call on the connection still gets an answer.
bool answers(ServerConnection& c)
{
    try {
        c.call(u"Refresh");
        return true;
    } catch (const ConnectionError&) {
        return false;
    }
}

qsizetype countOf(const QString& log, const QString& text)
{
    return log.count(text);
}

QString addressOf(int machine)
{
    return QStringLiteral("127.0.0.%1").arg(machine);
}

} // namespace

TEST(ConnectionBounds, ConnectionsBeyondTheBoundsAreClosedAndLoggedOnce)
{
    auto server = startServer(TestEngine::Sqlite, QStringLiteral("MaxConnections=5\nMaxConnectionsPerAddress=3\n"));
    std::vector<std::unique_ptr<ServerConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(server->connect(addressOf(1)));
        ASSERT_TRUE(answers(*held.back())) << i;
    }
    // A fourth from the same machine, again and again: closed each time.
    for (int i = 0; i < 10; ++i) {
        auto excess = server->connect(addressOf(1));
        EXPECT_FALSE(answers(*excess)) << i;
    }
    // Other machines still get in, up to the bound of the whole server.
    for (int i = 0; i < 2; ++i) {
        held.push_back(server->connect(addressOf(2)));
        ASSERT_TRUE(answers(*held.back()));
    }
    auto third = server->connect(addressOf(3));
    EXPECT_FALSE(answers(*third));
    // A connection that ends makes room.
    held.front().reset();
    const QDeadlineTimer deadline(10000);
    bool admitted = false;
    while (!admitted && !deadline.hasExpired()) {
        auto next = server->connect(addressOf(3));
        admitted = answers(*next);
        if (admitted)
            held.push_back(std::move(next));
        else
            QThread::msleep(50);
    }
    EXPECT_TRUE(admitted);
    for (auto& c : held)
        if (c) {
            EXPECT_TRUE(answers(*c));
        }

    server->stop();
    const QString log = server->log();
    EXPECT_EQ(countOf(log, QStringLiteral("refusing connections from \"127.0.0.1\"")), 1) << log.toStdString();
    EXPECT_EQ(countOf(log, QStringLiteral("refusing connections: the server serves 5 connections")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("10 were refused"))) << log.toStdString();
}

TEST(ConnectionBounds, ALowFileLimitBoundsTheConnectionsInsteadOfEndingTheServer)
{
    ServerProcess server(
        ServerProcess::Options{TestEngine::Sqlite, false,
                               QStringLiteral("ManagerInitialPassword=%1\nMaxConnectionsPerAddress=1000\n").arg(kManagerPassword), 160});
    std::vector<std::unique_ptr<RawClient>> flood;
    for (int i = 0; i < 200; ++i)
        flood.push_back(std::make_unique<RawClient>(server, addressOf(1 + i % 50), false));
    QThread::msleep(300);
    EXPECT_TRUE(server.isRunning());
    flood.clear();
    // Room again once the flood has gone.
    const QDeadlineTimer deadline(15000);
    std::unique_ptr<ServerConnection> c;
    while (!deadline.hasExpired()) {
        try {
            c = server.connectToAccountSet(addressOf(60));
            break;
        } catch (const ConnectionError&) {
            QThread::msleep(100);
        }
    }
    ASSERT_TRUE(c);
    EXPECT_EQ(c->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
    EXPECT_TRUE(server.isRunning());
    server.stop();
    EXPECT_TRUE(server.log().contains(QStringLiteral("the open-file limit 160 allows 12 connections"))) << server.log().toStdString();
    EXPECT_FALSE(server.log().contains(QStringLiteral("Too many open files"))) << server.log().toStdString();
}

TEST(SessionTimeouts, SilentHalfSentAndIdleConnectionsAreClosed)
{
    ServerProcess server(
        ServerProcess::Options{TestEngine::Sqlite, true,
                               QStringLiteral(
                                   "ManagerInitialPassword=%1\nHandshakeTimeout=0.5\nLoginTimeout=4\nFrameTimeout=0.5\nIdleTimeout=2\n")
                                   .arg(kManagerPassword)});
    struct Case {
        int machine;
        bool tls;
        QByteArray bytes;
        const char* reason;
    };
    const QByteArray request = wire::frame(wire::encodeRequest(wire::Request{1, QStringLiteral("Refresh"), 0, {}}));
    const Case cases[] = {
        {11, false, {}, "no TLS handshake within 0.5 s"},                                        // never says hello
        {12, true, {}, "no log-in within 4 s"},                                                  // never logs in
        {13, true, request.left(2), "an incomplete request stalled for 0.5 s"},                  // half a header
        {14, true, request.left(request.size() - 3), "an incomplete request stalled for 0.5 s"}, // half a frame
        {15, true, request + request.left(5), "an incomplete request stalled for 0.5 s"},        // a whole one, then half
    };
    std::vector<std::unique_ptr<RawClient>> clients;
    for (const Case& c : cases) {
        clients.push_back(std::make_unique<RawClient>(server, addressOf(c.machine), c.tls));
        if (!c.bytes.isEmpty())
            clients.back()->send(c.bytes);
    }
    // A logged-in client that calls now and then stays; one that stops is closed.
    auto busy = server.connectToAccountSet(addressOf(16));
    auto idle = server.connectToAccountSet(addressOf(17));
    ASSERT_EQ(busy->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
    ASSERT_EQ(idle->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
    const QDeadlineTimer until(5000); // longer than the idle time-out and the log-in time-out
    while (!until.hasExpired()) {
        EXPECT_TRUE(answers(*busy));
        QThread::msleep(200);
    }
    for (auto& c : clients)
        EXPECT_TRUE(c->closedWithin(10000));
    EXPECT_FALSE(answers(*idle));

    server.stop();
    const QString log = server.log();
    for (const Case& c : cases)
        EXPECT_TRUE(
            log.contains(QStringLiteral("closing the connection from %1 - %2").arg(addressOf(c.machine), QLatin1StringView(c.reason))))
            << c.machine << "\n"
            << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("closing the connection from %1 - no call for 2 s").arg(addressOf(17)))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("closing the connection from %1").arg(addressOf(16)))) << log.toStdString();
}

class TransactionTimeout : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam(), QStringLiteral("TransactionTimeout=1\n"));
    }
    std::unique_ptr<ServerProcess> server;
};

TEST_P(TransactionTimeout, AnAbandonedTransactionIsRolledBackAndTheSessionIsTold)
{
    auto clerk = openSession(*server, kManager);
    auto other = openSession(*server, kManager);
    const QVariantList use{QStringLiteral("pv_qry_Execute"), QStringLiteral("RecordFunctionUse"),
                           QVariantList{element(QStringLiteral("caption"), QStringLiteral("系统日志"), 1)}, QVariant()};
    ASSERT_EQ(clerk->call(u"BeginTrans").result, QVariant(qlonglong(1)));
    clerk->call(u"AS_Execute", use);

    // The other session's write waits for the lock (PostgreSQL) or is
    // refused while it is held (SQLite) until the transaction is rolled back.
    const QDeadlineTimer deadline(20000);
    bool written = false;
    while (!written && !deadline.hasExpired()) {
        written = refusal(*other, u"AS_Execute", use).isEmpty();
        if (!written)
            QThread::msleep(100);
    }
    EXPECT_TRUE(written);

    const QString told = refusal(*clerk, u"CommitTrans");
    EXPECT_EQ(told, QStringLiteral("事务超过 1 秒没有操作，服务器已将其回滚，事务中的修改没有保存。请重新操作。"));
    AccountSetDb db(*server, GetParam());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(num) FROM B_DQ_fuc WHERE zcid = :p1"), {kManager}).toInt(), 1); // only the other's use
    // Told once; the session goes on outside a transaction.
    EXPECT_NE(refusal(*clerk, u"CommitTrans"), told);
    EXPECT_TRUE(refusal(*clerk, u"AS_Execute", use).isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(num) FROM B_DQ_fuc WHERE zcid = :p1"), {kManager}).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionTimeout, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

TEST(RequestLimits, LargeFramesOnlyFromASessionLoggedInWhereItIs)
{
    auto server = startServer(TestEngine::Sqlite);
    const QByteArray big(2 * 1024 * 1024, 'x'); // beyond the limit before log-in
    auto bigCall = [&](ServerConnection& c) {
        try {
            c.call(u"GetSysValue", {QString::fromLatin1(big)});
            return true;
        } catch (const ServerError&) {
            return true; // answered (refused), the connection stays
        } catch (const ConnectionError&) {
            return false;
        }
    };
    auto stranger = server->connectToAccountSet();
    EXPECT_FALSE(bigCall(*stranger));

    auto clerk = openSession(*server, kManager);
    EXPECT_TRUE(bigCall(*clerk));
    clerk->call(u"ChangeDB", {QStringLiteral("master")}); // the log-in is suspended there
    EXPECT_FALSE(bigCall(*clerk));

    auto back = openSession(*server, kManager);
    back->call(u"ChangeDB", {QStringLiteral("master")});
    back->call(u"ChangeDB", {server->accountSet()}); // back where it logged in
    EXPECT_TRUE(bigCall(*back));
}

TEST(RequestLimits, WhatAClientSendsIsCutInTheLog)
{
    auto server = startServer(TestEngine::Sqlite);
    const QString longText(100000, u'名');
    auto c = server->connect();
    c->call(u"ConnectDB", {longText, longText + QStringLiteral("\n[forged line]")});
    // A request with an unknown entry named by a long text: closed, its reason logged.
    QByteArray payload = QByteArray::fromHex("a2 616d 6752656672657368 7a00030d40");
    payload += QByteArray(200000, 'k');
    payload += QByteArray::fromHex("00");
    c->sendRawFrame(payload);
    EXPECT_FALSE(answers(*c));
    server->stop();
    const QString log = server->log();
    EXPECT_LT(log.size(), 20000) << log.left(2000).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("\n[forged line]")));
    EXPECT_TRUE(log.contains(QStringLiteral("unknown request entry 'kkkk"))) << log.toStdString();
}

// A request of data packets nested in each other's cells, 30,000 deep in
// under a megabyte, sent before log-in: refused like any value nested too
// deeply, and the server goes on serving (the decoder once recursed
// through it until the stack ran out).
TEST(RequestLimits, ValuesNestedInDataPacketsAreBoundedBeforeLogIn)
{
    auto server = startServer(TestEngine::Sqlite);
    auto c = server->connect();
    QByteArray payload = QByteArray::fromHex("a2 616d 6752656672657368 6161 81");
    for (int i = 0; i < 30000; ++i)
        payload += QByteArray::fromHex("d9 d9f8 a2 66 6669656c6473 81 85 61 61 01 00 00 00 64 726f7773 81 81");
    payload += char(0xf6);
    ASSERT_LT(payload.size(), qsizetype(wire::kMaxFrameBytesBeforeLogin));
    c->sendRawFrame(payload);
    EXPECT_FALSE(answers(*c));
    EXPECT_TRUE(answers(*server->connect()));
    server->stop();
    EXPECT_TRUE(server->log().contains(QStringLiteral("values nested too deeply"))) << server->log().toStdString();
}

// A session inside a transaction that only sends calls which run no
// statement (a Refresh every 200 ms, as the client's own refresh does)
// keeps no lock: the transaction is rolled back after TransactionTimeout
// without a statement, and a busy one after MaxTransactionTime in all, so
// the other writer gets through; the session hears of it on its next call.
class TransactionBounds : public testing::TestWithParam<TestEngine> {};

TEST_P(TransactionBounds, ATransactionLivesByItsStatementsAndNoLongerThanItsCeiling)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    auto server = startServer(GetParam(), QStringLiteral("TransactionTimeout=1\nMaxTransactionTime=3\n"));
    const QVariantList use{QStringLiteral("pv_qry_Execute"), QStringLiteral("RecordFunctionUse"),
                           QVariantList{element(QStringLiteral("caption"), QStringLiteral("系统日志"), 1)}, QVariant()};
    struct Case {
        const char* what;
        QVariantList keepAlive; // method and arguments sent every 200 ms inside the transaction
        QString told;
    };
    const Case cases[] = {
        {"refreshes only",
         {QStringLiteral("Refresh")},
         QStringLiteral("事务超过 1 秒没有操作，服务器已将其回滚，事务中的修改没有保存。请重新操作。")},
        {"a statement each time",
         {QStringLiteral("AS_Execute"), use},
         QStringLiteral("事务进行超过 3 秒，服务器已将其回滚，事务中的修改没有保存。请重新操作。")},
    };
    for (const Case& c : cases) {
        std::atomic<bool> began{false};
        QString told;
        // The lingering session on a thread of its own, so that it keeps calling while the other writes.
        std::thread lingering([&] {
            try {
                auto clerk = openSession(*server, kManager);
                clerk->call(u"BeginTrans");
                clerk->call(u"AS_Execute", use);
                began = true;
                const QDeadlineTimer limit(15000); // it calls until it is told
                while (!limit.hasExpired()) {
                    const QString method = c.keepAlive.at(0).toString();
                    const QString refused = refusal(*clerk, method,
                                                    c.keepAlive.mid(1).isEmpty() ? QVariantList{} : c.keepAlive.at(1).toList());
                    if (!refused.isEmpty()) {
                        told = refused;
                        break;
                    }
                    QThread::msleep(200);
                }
            } catch (const std::exception& e) {
                told = QStringLiteral("the lingering session failed: ") + QString::fromUtf8(e.what());
                began = true;
            }
        });
        while (!began)
            QThread::msleep(20);
        QElapsedTimer waited;
        waited.start();
        bool written = false;
        try {
            auto other = openSession(*server, kManager); // its log-in writes too
            while (!written && waited.elapsed() < 20000) {
                written = refusal(*other, u"AS_Execute", use).isEmpty();
                if (!written)
                    QThread::msleep(100);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": the other session failed: " << e.what();
        }
        lingering.join();
        EXPECT_TRUE(written) << c.what;
        EXPECT_LT(waited.elapsed(), 10000) << c.what << ": the other writer waited for the lock";
        EXPECT_EQ(told, c.told) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionBounds, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

// A connection that has not logged in and makes no call is closed after
// LoginIdleTimeout; one that calls now and then stays until LoginTimeout.
TEST(SessionTimeouts, ASilentStrangerIsClosedSoonAndACallingOneStays)
{
    ServerProcess server(
        ServerProcess::Options{TestEngine::Sqlite, true,
                               QStringLiteral("ManagerInitialPassword=%1\nLoginIdleTimeout=1\nLoginTimeout=30\n").arg(kManagerPassword)});
    RawClient silent(server, addressOf(21), true);
    auto calling = server.connect(addressOf(22));
    const QDeadlineTimer until(3000);
    while (!until.hasExpired()) {
        EXPECT_TRUE(answers(*calling));
        QThread::msleep(300);
    }
    EXPECT_TRUE(silent.closedWithin(2000));
    EXPECT_TRUE(answers(*calling));
    server.stop();
    EXPECT_TRUE(server.log().contains(QStringLiteral("closing the connection from %1 - no call before log-in for 1 s").arg(addressOf(21))))
        << server.log().toStdString();
}

namespace {

qint64 peakMemoryKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

// Before log-in a frame may cost the server a small multiple of its size:
// eight strangers each sending a frame of 1 MiB of one-byte values at once
// raise its peak memory by less than three times their frames and a little
// (it once rose by 331 MiB, then by 32 to 40 MiB while the read buffer grew
// to twice the frame and decoding might build four times it), and the
// server goes on serving.
TEST(RequestLimits, AStrangersFrameCostsASmallMultipleOfItsSize)
{
    auto server = startServer(TestEngine::Sqlite);
    ASSERT_TRUE(answers(*server->connect()));
    const qint64 before = peakMemoryKiB(server->pid());
    ASSERT_GT(before, 0);
    const quint32 n = wire::kMaxFrameBytesBeforeLogin - 64;
    QByteArray payload = QByteArray::fromHex("a2 616d 6752656672657368 6161 9a");
    payload += char(n >> 24);
    payload += char(n >> 16);
    payload += char(n >> 8);
    payload += char(n);
    payload += QByteArray(qsizetype(n), '\0');
    const QByteArray frame = wire::frame(payload);
    std::vector<std::unique_ptr<RawClient>> strangers;
    for (int i = 0; i < 8; ++i)
        strangers.push_back(std::make_unique<RawClient>(*server, addressOf(30 + i), false));
    for (auto& s : strangers)
        s->send(frame);
    for (auto& s : strangers)
        EXPECT_TRUE(s->closedWithin(10000));
    const qint64 grown = peakMemoryKiB(server->pid()) - before;
    EXPECT_LT(grown, 8 * 3 * 1024 + 4 * 1024) << grown << " KiB";
    EXPECT_TRUE(answers(*server->connect()));
}
