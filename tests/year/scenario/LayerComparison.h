#pragma once

// The server's cost layers against the replay's: every layer with stock or
// value, in the order the server keeps them (its layer ids), with its goods,
// store, partner, batch, unit cost, quantity and value.
#include "LayerReplay.h"

#include <QtCore/QStringList>

namespace ledra::test {
class AccountSetDb;
}

namespace ledra::year {

// Appends a line to `out` for every layer that differs (at most a few
// dozen, the first difference first).
void compareLayers(test::AccountSetDb& db, const LayerReplay& replay, QStringList& out);

} // namespace ledra::year
