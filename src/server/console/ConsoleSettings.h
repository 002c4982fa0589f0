#pragma once

namespace ledra::server {

// The console's time-out dialog edits COMMANDTIMEOUT: seconds from 0 (no
// limit) to 2000.
inline constexpr int kMaxCommandTimeout = 2000;

// The value the dialog opens with: COMMANDTIMEOUT, or 30 when it is missing
// or not a number.
int commandTimeoutForDialog();
// Stores the dialog's value, limited to 0..2000, as COMMANDTIMEOUT; running
// sessions keep theirs, new ones read it. False when CONFIG.INI cannot be
// written.
bool storeCommandTimeout(int seconds);

} // namespace ledra::server
