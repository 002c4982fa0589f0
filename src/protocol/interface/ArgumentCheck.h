#pragma once

#include "protocol/interface/ServerInterface.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::iface {

// Checks a call's arguments against the method's parameters and normalises
// them: missing trailing out parameters become null, integers that arrive as
// other integer types become qlonglong. Returns the message for the caller
// when the count or a kind does not match. Client and server both run it.
bool checkArguments(const Method& method, QVariantList& args, QString& error);

// Texts of the protocol's refusals.
QString unknownMethodMessage(const QString& name);
QString notImplementedMessage(const QString& name);
QString notLoggedInMessage(const QString& name);

} // namespace ledra::iface
