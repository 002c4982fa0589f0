#pragma once

#include "common/error/UserError.h"

#include "protocol/interface/ServerInterface.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace ledra::server {

class TVornServer;

// A method's refusal; the message goes to the client as the error text.
class MethodError : public UserError {
public:
    using UserError::UserError;
};

// One call of an interface method as a handler sees it: the arguments
// (checked against the interface), the result, and out values written back
// into their argument positions.
struct MethodCall {
    TVornServer& session;
    const iface::Method& method;
    QVariantList& args;
    QVariant result;

    QString text(int i) const { return args.at(i).toString(); }
    int int32(int i) const { return args.at(i).toInt(); }
    bool boolean(int i) const { return args.at(i).toBool(); }
    const QVariant& arg(int i) const { return args.at(i); }
    void setOut(int i, const QVariant& v) { args[i] = v; }
};

using MethodHandler = std::function<void(MethodCall&)>;

// The server's implementations of interface methods, by dispatch id. Each
// area adds its handlers from its own <Name>Registration.cpp file.
class MethodTable {
public:
    // Throws std::logic_error when the interface has no such method or it
    // already has a handler: both are programming errors.
    void add(const char* methodName, MethodHandler handler);
    const MethodHandler* find(int dispId) const;

private:
    QHash<int, MethodHandler> m_handlers;
};

const MethodTable& methodTable();
void registerAllMethods(MethodTable& table); // generated

} // namespace ledra::server
