#pragma once

#include <QtCore/QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace ledra::server {

// The server's log lines go to a file descriptor (stderr) through a bounded
// queue and a thread of their own, so that a session never waits for
// whoever reads the log: when the reader stalls and the queue is full, new
// lines are dropped and counted, and once lines flow again one line says
// how many were lost.
class AsyncLog {
public:
    AsyncLog(int fd, std::size_t capacity);
    // Writes what is queued, then stops: the descriptor must take the rest.
    // The program's own log lives as long as the process and is only flushed.
    ~AsyncLog();

    // Never blocks on the descriptor. False when the line was dropped.
    bool write(QByteArray line);
    // Waits until every queued line is written or the time is up.
    bool flush(int timeoutMs);
    std::uint64_t dropped() const { return m_dropped.load(); }

    // Sends the program's Qt messages through `log` (nullptr: back to Qt's
    // own handler). A fatal message is written at once before the program ends.
    static void installMessageHandler(AsyncLog* log);

    static constexpr int flushTimeoutMs = 2000;

private:
    void run();

    const int m_fd;
    const std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<QByteArray> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    std::atomic<std::uint64_t> m_dropped{0};
    std::uint64_t m_reported = 0; // writer thread only
    std::thread m_thread;
};

} // namespace ledra::server
