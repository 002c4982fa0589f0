#pragma once

#include <QtCore/QString>

namespace ledra::server {

// The relay registration's settings: ADDRESS, SERNAME and AUTOCONNECT of
// CONFIG.INI [SERVER], and the relay password from the protected storage.
struct RelaySettings {
    QString address;
    QString alias;
    QString password;
    bool autoConnect = false; // AUTOCONNECT is "1"
};

// Reads the settings. A clear-text PASSWORD key that an earlier
// installation left in CONFIG.INI is used when the storage holds no
// password, moved into the storage and removed from the file; while no
// keyring is reachable it stays where it is (and a warning says so).
// passwordProblem, when given, receives why no password could be read.
RelaySettings readRelaySettings(QString* passwordProblem = nullptr);
// The same without asking the storage for the password (left empty).
RelaySettings readRelaySettingsWithoutPassword();

// The relay address the dialog offers when none is stored (the
// installation's DefaultRelayAddress, empty when it has none).
QString defaultRelayAddress();

// Writes AUTOCONNECT "1" or "0"; false when CONFIG.INI cannot be written.
bool storeRelayAutoConnect(bool on);

// Stores address and alias in CONFIG.INI and the password in the protected
// storage (an empty one is removed there). Throws std::runtime_error with
// the reason when CONFIG.INI cannot be written or the password cannot be
// stored; the password is never written anywhere else.
void storeRelaySettings(const QString& address, const QString& alias, const QString& password);

// The refusal of the registration button for these entries, checked before
// any network traffic: "服务器别名长度太短！" for an alias of fewer than
// 12 characters, "没有录入注册信息！" for an empty address or alias;
// empty when the registration may go ahead.
QString relayEntryRefusal(const QString& address, const QString& alias);

} // namespace ledra::server
