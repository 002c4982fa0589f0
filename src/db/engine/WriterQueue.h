#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QString>

#include <memory>

namespace ledra::db {

// The turns of this process's writers on one SQLite database file, given
// in the order they were asked for. SQLite lets one writer in at a time and
// has the others retry in growing sleeps; under many sessions a writer can
// lose every retry to newer ones until its busy time-out passes and its
// bill fails ("database is locked"). Queued here first, a connection begins
// its write transaction only on its turn, so a write waits for the writers
// ahead of it and no longer; SQLite's own waiting is left to writers of
// other processes and to the checkpoint.
class WriterQueue {
public:
    // The turn of a first-level write transaction, held until it ends.
    using Turn = std::shared_ptr<void>;

    // Waits for the file's turn until the deadline; throws DbError when it
    // passes first.
    static Turn take(const QString& file, QDeadlineTimer deadline);
};

} // namespace ledra::db
