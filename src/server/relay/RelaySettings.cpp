/*
 * Reads and writes the relay settings, which are split between the server's ini file and the
 * protected password storage. A full read takes the plain keys first, then the stored password,
 * and falls back to a password left in the file, which it tries to move. A read can therefore
 * change both places.
 */
#include "server/relay/RelaySettings.h"

#include "common/config/IniFile.h"
#include "server/settings/PasswordStore.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QLoggingCategory>

#include <stdexcept>
#include <utility>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcRelaySettings, "ledra.server.relay")

constexpr qsizetype kMinimumAliasLength = 12;

QString relayKey()
{
    return QString::fromLatin1(kRelayPasswordKey);
}

// The password an earlier installation left in the file: moved into the
// storage when one answers.
QString takeLegacyPassword()
{
    IniFile ini(ServerFolder::configFile());
    if (!ini.hasKey(keys::Section, keys::LegacyRelayPassword))
        return {};
    const QString legacy = ini.readString(keys::Section, keys::LegacyRelayPassword);
    try {
        // Written before the key is deleted: if the storage throws, the deletion is skipped and
        // the file keeps the only copy. An empty value is not stored, but its key is still
        // removed.
        if (!legacy.isEmpty())
            PasswordStore::write(relayKey(), legacy);
        // A failed deletion only warns, because the password has already reached the storage; the
        // value is returned either way.
        if (!ini.deleteKey(keys::Section, keys::LegacyRelayPassword))
            qCWarning(lcRelaySettings) << "the relay password is in the protected storage now, but its clear-text copy"
                                       << "could not be removed from" << ini.path();
    } catch (const std::exception& e) {
        static bool warned = false; // once, not at every renewal
        // exchange returns the old flag while setting it: the first failure gets false and logs,
        // later ones get true and return quietly.
        if (std::exchange(warned, true))
            return legacy;
        qCWarning(lcRelaySettings).noquote() << "CONFIG.INI holds the relay password in clear text (key PASSWORD);"
                                             << "it stays there until it can be moved into the protected storage:"
                                             << QString::fromUtf8(e.what());
    }
    return legacy;
}

} // namespace

RelaySettings readRelaySettingsWithoutPassword()
{
    RelaySettings s;
    s.address = ReadServerIni(QString::fromUtf16(keys::Address));
    s.alias = ReadServerIni(QString::fromUtf16(keys::SerName));
    // Only the exact text "1" switches this on; a missing key or "true" counts as off.
    s.autoConnect = ReadServerIni(QString::fromUtf16(keys::AutoConnect)) == u"1";
    return s;
}

RelaySettings readRelaySettings(QString* passwordProblem)
{
    RelaySettings s = readRelaySettingsWithoutPassword();
    QString why;
    // The file is consulted only when the storage yields nothing. passwordProblem is written only
    // if that leaves no password either, so callers should pass in an empty string and test it
    // afterwards.
    if (auto stored = PasswordStore::read(relayKey(), &why)) {
        s.password = *stored;
    } else {
        s.password = takeLegacyPassword();
        if (s.password.isEmpty() && passwordProblem)
            *passwordProblem = why;
    }
    return s;
}

QString defaultRelayAddress()
{
    return ReadServerIni(QString::fromUtf16(keys::DefaultRelayAddress));
}

bool storeRelayAutoConnect(bool on)
{
    return WriteServerIni(QString::fromUtf16(keys::AutoConnect), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void storeRelaySettings(const QString& address, const QString& alias, const QString& password)
{
    // Both keys must be written before the password is touched, so a failure here leaves the
    // stored password as it was.
    if (!WriteServerIni(QString::fromUtf16(keys::Address), address) || !WriteServerIni(QString::fromUtf16(keys::SerName), alias))
        throw std::runtime_error(QStringLiteral("不能写入 %1。").arg(ServerFolder::configFile()).toStdString());
    if (password.isEmpty())
        PasswordStore::remove(relayKey());
    else
        PasswordStore::write(relayKey(), password);
}

QString relayEntryRefusal(const QString& address, const QString& alias)
{
    // Checked first, so an empty alias, with size 0, also gets the "too short" answer. 11
    // characters are refused and 12 pass, counted in UTF-16 units; the next check then decides on
    // the address.
    if (alias.size() < kMinimumAliasLength)
        return QStringLiteral("服务器别名长度太短！");
    if (address.isEmpty() || alias.isEmpty())
        return QStringLiteral("没有录入注册信息！");
    return {};
}

} // namespace ledra::server
