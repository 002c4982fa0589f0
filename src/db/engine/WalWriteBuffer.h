#pragma once

namespace ledra::db {

// Every commit of SQLite in WAL mode appends its pages to the log with two
// write system calls per page (the frame's header, then the page), then
// syncs. On a machine where a system call is dear, a commit of 80 pages pays
// more for the calls than for the data. This layer, installed once as the
// process's default SQLite file system, gathers the contiguous writes to a
// log file in memory and hands them to the file in one call when the log is
// synced, read, truncated, sized or closed, or when a write does not follow
// on the gathered ones.
//
// Nothing becomes visible earlier or later than SQLite intends: a commit
// publishes its frames to other connections only after it has synced the
// log (synchronous FULL, the engine's rule for every connection), and the
// sync writes the gathered frames first. As a second guard, a read of a log
// first writes what any connection of the process has gathered for the
// bytes it reads, and the release of the log's write lock first writes what
// every connection of the process has gathered for that log, so a reader of
// this process never misses a frame, whatever the synchronous setting. A
// failed write surfaces at the call that writes the gathered frames, which
// fails the commit as a failed write of its own would.
//
// A reader of another process sees the log only through the file: it is
// safe because the sync hands a commit's frames on before the commit
// publishes them. Under synchronous NORMAL a commit makes no sync, and such
// a reader could read frames not yet written; the engine never runs NORMAL.
// A power loss at any moment keeps every synced commit whole
// (tests/db/powerloss).
//
// Database files, rollback journals and every other file pass through
// untouched. Safe to call more than once; the first call installs it.
void installWalWriteBuffer();

} // namespace ledra::db
