// The server's log never holds up the thread that logs: with a reader that
// stalls, lines beyond the queue are dropped and counted, and once the
// reader drains, one line says how many were lost.
#include "server/log/AsyncLog.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <unistd.h>

using ledra::server::AsyncLog;

TEST(AsyncLog, AStalledReaderCostsLinesNeverAWaitingSession)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int pipeSize = ::fcntl(fds[1], F_GETPIPE_SZ);
    QByteArray received;
    std::thread reader;
    {
        AsyncLog log(fds[1], 3);
        // One line larger than the pipe keeps the writer busy while nobody reads.
        ASSERT_TRUE(log.write(QByteArray(pipeSize + 1024, 'a') + '\n'));
        int accepted = 0;
        for (int i = 0; i < 50; ++i) // each call returns at once, the stalled pipe notwithstanding
            accepted += log.write(QByteArrayLiteral("line ") + QByteArray::number(i) + '\n') ? 1 : 0;
        EXPECT_LE(accepted, 3 + 1); // the queue, and at most one line the writer took meanwhile
        EXPECT_EQ(log.dropped(), std::uint64_t(50 - accepted));
        EXPECT_FALSE(log.flush(50)) << "the reader still stalls";

        reader = std::thread([&] {
            char buffer[65536];
            for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
                received.append(buffer, n);
        });
        EXPECT_TRUE(log.flush(10000)) << "the queue drains once the reader reads";
        EXPECT_TRUE(log.write(QByteArrayLiteral("after\n")));
        EXPECT_TRUE(log.flush(10000));
    }
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    EXPECT_TRUE(received.endsWith("after\n"));
    EXPECT_TRUE(received.contains(" log lines dropped: the log's reader did not keep up\n"));
    EXPECT_TRUE(received.contains("line 0\n"));
    EXPECT_FALSE(received.contains("line 49\n"));
}
