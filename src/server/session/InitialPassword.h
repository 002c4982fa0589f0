#pragma once

#include "server/settings/ServerSettings.h"

#include <QtCore/QString>

namespace ledra::server {

// The initial password of the manager of a new account set: the
// environment variable LEDRA_MANAGER_INITIAL_PASSWORD when it is set, else
// CONFIG.INI [SERVER] ManagerInitialPassword when present, else empty.
struct InitialPassword {
    QString password;
    QString source; // where it came from, for the log (never the value)
};

inline constexpr char kInitialPasswordVariable[] = "LEDRA_MANAGER_INITIAL_PASSWORD";
inline constexpr const char16_t* kInitialPasswordKey = keys::ManagerInitialPassword;

InitialPassword ReadManagerInitialPassword();

} // namespace ledra::server
