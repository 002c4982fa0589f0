#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::server {

// Counts the connections being served, in all and per peer address, and
// admits a new one only below both bounds. Used on the listener's thread.
class ConnectionLimiter {
public:
    enum class Verdict { Admitted, ServerFull, AddressFull };

    ConnectionLimiter(int maxConnections, int maxPerAddress);

    // Counts the connection when it is admitted.
    Verdict admit(const QString& address);
    // The admitted connection from address has ended.
    void release(const QString& address);

    int maxConnections() const { return m_max; }
    int maxPerAddress() const { return m_maxPerAddress; }
    int connections() const { return m_total; }
    int connectionsFrom(const QString& address) const { return m_perAddress.value(address); }

private:
    int m_max;
    int m_maxPerAddress;
    int m_total = 0;
    QHash<QString, int> m_perAddress;
};

// Files one connection may hold: its socket, its thread's wake-up
// descriptor and the database files of its account set (SQLite: the file,
// its journal and its shared-memory index), with room to spare.
constexpr int kFilesPerConnection = 8;
// Files the server keeps for itself: the listener, the log, master, backups.
constexpr int kFilesReservedForServer = 64;

// Raises the soft limit of open files to the hard limit and returns the
// limit then in force (0 when it cannot be read: no bound from files).
long raiseFileLimit();
// The most connections a file limit leaves room for (at least 1).
int connectionsWithinFileLimit(long fileLimit);

} // namespace ledra::server
