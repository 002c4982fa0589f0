#pragma once

namespace ledra::db {

// Fault injection for the crash tests: when the environment variable
// LEDRA_CRASH_AT names this point ("point#n": its n-th pass), the
// process ends at once, as if killed there. Costs one environment
// look-up; does nothing otherwise.
void crashPoint(const char* name);

} // namespace ledra::db
