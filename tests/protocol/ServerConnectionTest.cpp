// The client's end of a session against a stand-in server on loopback that
// answers slowly or goes away: a call waits as long as the connection lives.
#include "protocol/client/ServerConnection.h"
#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"

#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ledra;

namespace {

// Accepts one connection, reads one request and then either answers it
// after a delay or closes the connection.
class StandInServer {
public:
    enum class Then { AnswerLate, Close };
    // Binds and listens before it returns, so port() is valid and a client may connect at once;
    // the backlog holds the connection until the thread reaches accept().
    StandInServer(Then then, int delayMs)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname() then reads back
        // which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), size);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this, then, delayMs] { serve(then, delayMs); });
    }
    ~StandInServer()
    {
        // The thread still uses the listener, so it is joined before the close. The join ends only
        // once a client has connected, as accept() waits for one without a time limit.
        m_thread.join();
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    // Reads exactly n bytes, since a stream socket may deliver a request in pieces. Returns false
    // if the peer closes or an error comes first.
    static bool readAll(int fd, char* into, size_t n)
    {
        while (n > 0) {
            const ssize_t got = ::read(fd, into, n);
            if (got <= 0)
                return false;
            into += got;
            n -= size_t(got);
        }
        return true;
    }

    void serve(Then then, int delayMs)
    {
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd < 0)
            return;
        // A frame starts with its payload's length as 4 bytes in big-endian order.
        quint32 length = 0;
        QByteArray payload;
        if (readAll(fd, reinterpret_cast<char*>(&length), 4)) {
            payload.resize(qFromBigEndian(length));
            readAll(fd, payload.data(), size_t(payload.size()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        if (then == Then::AnswerLate) {
            wire::Request request;
            QString error;
            wire::decodeRequest(payload, request, error);
            // The answer carries the id decoded from the request, so that it belongs to the call
            // that is waiting.
            const QByteArray answer = wire::frame(wire::encodeAnswer(wire::Answer{request.id, QStringLiteral("done"), {}, {}}));
            [[maybe_unused]] auto n = ::write(fd, answer.constData(), size_t(answer.size()));
            // Keeps the connection up a little longer, so that its end does not arrive together
            // with the answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ::close(fd);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

ConnectOptions plain(quint16 port)
{
    // The host is left at its default, which has to reach the loopback address.
    ConnectOptions o;
    o.port = port;
    o.tls = false;
    o.timeoutMs = 200; // connecting only: calls outlast it
    return o;
}

} // namespace

TEST(ServerConnection, ALongCallWaitsForItsAnswerAndReportsTheWait)
{
    // The delay of 1200 ms is six times the connect timeout of 200 ms, so an answer received shows
    // that the timeout does not bound the call.
    StandInServer server(StandInServer::Then::AnswerLate, 1200);
    ServerConnection c;
    c.open(plain(server.port()));
    std::vector<qint64> ticks;
    c.setWaitObserver([&](qint64 waited) { ticks.push_back(waited); });
    EXPECT_EQ(c.call(u"Refresh").result, QVariant(QStringLiteral("done")));
    ASSERT_FALSE(ticks.empty());
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
    // The last tick may come up to 400 ms before the answer, which leaves room for the interval
    // between ticks.
    EXPECT_GE(ticks.back(), 800);
}

TEST(ServerConnection, AServerThatGoesAwayEndsTheCallAtOnce)
{
    // The close comes 300 ms after the request was read, so it meets a call that is already
    // waiting.
    StandInServer server(StandInServer::Then::Close, 300);
    ServerConnection c;
    c.open(plain(server.port()));
    EXPECT_THROW(c.call(u"Refresh"), ConnectionError);
    EXPECT_FALSE(c.isOpen());
}
