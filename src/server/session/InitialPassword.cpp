/*
 * Takes a password from the environment or the server settings and pairs it with its source.
 */
#include "server/session/InitialPassword.h"

#include "server/settings/ServerSettings.h"

namespace ledra::server {

InitialPassword ReadManagerInitialPassword()
{
    // A variable set to an empty text still counts, and CONFIG.INI is then not read.
    if (qEnvironmentVariableIsSet(kInitialPasswordVariable))
        return {qEnvironmentVariable(kInitialPasswordVariable), QString::fromLatin1(kInitialPasswordVariable)};
    const QString key = QString::fromUtf16(kInitialPasswordKey);
    const QString value = ReadServerIni(key);
    return {value, value.isEmpty() ? QStringLiteral("no setting, default empty") : QStringLiteral("CONFIG.INI [SERVER] %1").arg(key)};
}

} // namespace ledra::server
