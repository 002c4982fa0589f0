/*
 * Reads and writes the command time-out in the server's settings, with a default on reading and a
 * clamp on writing.
 */
#include "server/console/ConsoleSettings.h"

#include "server/settings/ServerSettings.h"

#include <algorithm>

namespace ledra::server {

int commandTimeoutForDialog()
{
    bool ok = false;
    const int seconds = ReadServerIni(QString::fromUtf16(keys::CommandTimeout)).trimmed().toInt(&ok);
    return ok ? seconds : 30;
}

bool storeCommandTimeout(int seconds)
{
    // 5000 is stored as 2000, and -5 as 0.
    return WriteServerIni(QString::fromUtf16(keys::CommandTimeout), QString::number(std::clamp(seconds, 0, kMaxCommandTimeout)));
}

} // namespace ledra::server
