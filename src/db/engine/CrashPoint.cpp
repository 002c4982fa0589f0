#include "db/engine/CrashPoint.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <csignal>
#include <unistd.h>

namespace ledra::db {

void crashPoint(const char* name)
{
    static const QByteArray wanted = qgetenv("LEDRA_CRASH_AT");
    if (!wanted.isEmpty() && wanted == name)
        ::kill(::getpid(), SIGKILL);
}

} // namespace ledra::db
