#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::server {

// The name/value list clients send with a procedure call or a bill header:
// a variant array of [name, value] pairs. The first pair of a name wins;
// names compare ignoring letter case. Anything that is not a pair is skipped.
std::optional<QVariant> GetParamValue(const QVariant& list, QStringView name);

} // namespace ledra::server
