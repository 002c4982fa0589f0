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

// What a refusal of a wrong kind of value tells the user: the kind a
// parameter takes, and the kind of value that came, in the user's words
// (never the name of a type in the program).
QString expectedKindText(Kind kind);
QString valueKindText(const QVariant& value);

// Texts of the protocol's refusals.
QString unknownMethodMessage(const QString& name);
QString notImplementedMessage(const QString& name);
QString notLoggedInMessage(const QString& name);
// A whole request of a logged-in session that could not be read (beyond
// the decoding's budget, or a value of a kind no argument has); reason: the decoder's.
QString unreadableRequestMessage(const QString& reason);

} // namespace ledra::iface
