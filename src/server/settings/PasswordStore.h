#pragma once

#include <QtCore/QString>

#include <optional>

namespace ledra::server {

// The operating system's protected per-user storage (the desktop's secret
// service through qtkeychain). There is no clear-text fallback: where no
// keyring answers, reads report "nothing stored" and writes fail.
class PasswordStore {
public:
    // The stored secret, nullopt when none is stored or no keyring answers
    // (error, when given, says which).
    static std::optional<QString> read(const QString& key, QString* error = nullptr);
    // Throws std::runtime_error with the reason when it cannot be stored.
    static void write(const QString& key, const QString& secret);
    static void remove(const QString& key);
    // Whether a keyring can be reached at all (a session bus is there).
    static bool available();
};

inline constexpr char kDatabasePasswordKey[] = "Database";
inline constexpr char kRelayPasswordKey[] = "Relay";

} // namespace ledra::server
