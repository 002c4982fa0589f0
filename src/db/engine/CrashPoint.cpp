#include "db/engine/CrashPoint.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace ledra::db {

void crashPoint(const char* name)
{
    // "name" ends the process at the first pass, "name#n" at the n-th.
    static const QByteArray setting = qgetenv("LEDRA_CRASH_AT");
    if (setting.isEmpty())
        return;
    static const qsizetype hash = setting.indexOf('#');
    static const QByteArray wanted = hash < 0 ? setting : setting.left(hash);
    static const long at = hash < 0 ? 1 : setting.mid(hash + 1).toLong();
    static std::atomic<long> passes{0};
    if (wanted == name && ++passes >= at)
        ::kill(::getpid(), SIGKILL);
}

} // namespace ledra::db
