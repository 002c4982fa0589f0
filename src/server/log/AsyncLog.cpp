/*
 * Qt messages are formatted on the calling thread, queued under a mutex and written to the
 * descriptor by one background thread, which releases that mutex while it writes. The mutex also
 * guards the writing and stopping flags. One condition wakes the writer for work or shutdown, the
 * other tells flush() that nothing is pending. Fatal messages, and messages that find no log
 * installed, bypass the queue and go straight to stderr.
 */
#include "server/log/AsyncLog.h"

#include <QtCore/QtGlobal>

#include <cerrno>
#include <chrono>

#include <unistd.h>

namespace ledra::server {
namespace {

std::atomic<AsyncLog*> g_log{nullptr};

// The whole line, going on after a partial write; false when the descriptor is gone.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // If 10 of 25 bytes went out, the next call starts at byte 10 with 15 left.
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line = qFormatLogMessage(type, context, message).toUtf8();
    line += '\n';
    AsyncLog* log = g_log.load();
    if (type == QtFatalMsg || !log) {
        // The program ends right after a fatal message: the line goes out now.
        if (log)
            log->flush(AsyncLog::flushTimeoutMs);
        writeAll(STDERR_FILENO, line.constData(), std::size_t(line.size()));
        return;
    }
    log->write(std::move(line));
}

} // namespace

// A capacity of 0 becomes 1, as write() would otherwise refuse every line.
AsyncLog::AsyncLog(int fd, std::size_t capacity)
    : m_fd(fd)
    , m_capacity(capacity ? capacity : 1)
{
    m_thread = std::thread([this] { run(); });
}

AsyncLog::~AsyncLog()
{
    if (g_log.load() == this)
        installMessageHandler(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool AsyncLog::write(QByteArray line)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.size() >= m_capacity) {
            ++m_dropped;
            return false;
        }
        m_queue.push_back(std::move(line));
    }
    m_wake.notify_one();
    return true;
}

bool AsyncLog::flush(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // On a timeout the result is false if a line is still queued or being written.
    return m_drained.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_queue.empty() && !m_writing; });
}

void AsyncLog::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Stopping counts only once the queue is empty, so the destructor's join waits for the
        // remaining lines.
        if (m_queue.empty()) {
            if (m_stopping)
                return;
            continue;
        }
        QByteArray line = std::move(m_queue.front());
        m_queue.pop_front();
        // The line has left the queue but is not yet written; this flag keeps flush() from
        // returning early.
        m_writing = true;
        lock.unlock();
        const std::uint64_t dropped = m_dropped.load();
        if (dropped != m_reported) {
            // With 7 lines dropped and 4 already reported, the notice says 3.
            const QByteArray notice = QByteArrayLiteral("Vorn_server: ") + QByteArray::number(dropped - m_reported)
                + QByteArrayLiteral(" log lines dropped: the log's reader did not keep up\n");
            m_reported = dropped;
            writeAll(m_fd, notice.constData(), std::size_t(notice.size()));
        }
        writeAll(m_fd, line.constData(), std::size_t(line.size()));
        lock.lock();
        m_writing = false;
        if (m_queue.empty())
            m_drained.notify_all();
    }
}

void AsyncLog::installMessageHandler(AsyncLog* log)
{
    g_log.store(log);
    qInstallMessageHandler(log ? handleMessage : nullptr);
}

} // namespace ledra::server
