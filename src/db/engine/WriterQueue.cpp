/*
 * Hands out one turn at a time per database file, first come, first served. take() finds the
 * file's queue, waits in enter() and returns a pointer whose deleter calls leave(), so dropping
 * the last copy of the Turn passes the file on. The queue's mutex is held only while its state
 * changes, not for the length of a turn.
 */
#include "db/engine/WriterQueue.h"

#include "db/engine/DbError.h"

#include <QtCore/QHash>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace ledra::db {
namespace {

struct FileQueue {
    struct Waiter {
        std::condition_variable wake;
        bool granted = false;
    };
    std::mutex mutex;
    bool held = false;
    std::deque<Waiter*> waiting;

    void enter(QDeadlineTimer deadline)
    {
        std::unique_lock lock(mutex);
        if (!held && waiting.empty()) {
            held = true;
            return;
        }
        Waiter me;
        waiting.push_back(&me);
        while (!me.granted) {
            if (deadline.isForever()) {
                me.wake.wait(lock);
                continue;
            }
            // A turn granted just as the time runs out is kept: leave() has already taken this
            // waiter off the queue.
            if (me.wake.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0))) == std::cv_status::timeout
                && !me.granted && deadline.hasExpired()) {
                // The waiter lives on this stack frame, so its pointer must leave the queue before
                // the throw.
                std::erase(waiting, &me);
                throw DbError(QStringLiteral("数据库正忙，等待写入超时，请稍后再试。"));
            }
        }
    }

    void leave()
    {
        std::lock_guard lock(mutex);
        if (waiting.empty()) {
            held = false;
            return;
        }
        // The turn passes straight to the oldest waiter: no newcomer can
        // take it in between.
        Waiter* next = waiting.front();
        waiting.pop_front();
        next->granted = true;
        next->wake.notify_one();
    }
};

FileQueue& queueOf(const QString& file)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<FileQueue>> queues; // one per file, kept for the process
    std::lock_guard lock(mutex);
    std::shared_ptr<FileQueue>& q = queues[file];
    if (!q)
        q = std::make_shared<FileQueue>();
    return *q;
}

} // namespace

WriterQueue::Turn WriterQueue::take(const QString& file, QDeadlineTimer deadline)
{
    FileQueue& q = queueOf(file);
    q.enter(deadline);
    return Turn(&q, [](void* p) { static_cast<FileQueue*>(p)->leave(); });
}

} // namespace ledra::db
