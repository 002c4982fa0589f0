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

// What a method does to data, declared where its handler is added. The
// session checks it before the handler runs.
struct MethodAccess {
    enum class Kind {
        Reads,            // changes no data (session state at most)
        ThroughCatalogue, // changes data only through catalogue procedures and statements, which declare their own rights
        Changes,          // changes data itself: needs a log-in and functionRight
        PerCall,          // changes data itself; needs a log-in, and the right depends on what the call
                          // names (a bill's type), which the handler checks before it writes
        AdminPassword,    // changes data; also before log-in: the handler checks the account-set
                          // administrator's password (a server setting) before it changes anything
    };
    Kind kind = Kind::Reads;
    int functionRight = 0; // Changes: the function right; db::kManagerOnlyRight the administrator
    // Changes: also allowed before log-in on an account set that awaits
    // its upgrade (the log-in wizard's backup and upgrade; the handler
    // checks the rest).
    bool upgradeBeforeLogin = false;

    static MethodAccess reads() { return {}; }
    static MethodAccess throughCatalogue() { return {Kind::ThroughCatalogue, 0, false}; }
    static MethodAccess changes(int functionRight) { return {Kind::Changes, functionRight, false}; }
    static MethodAccess perCall() { return {Kind::PerCall, 0, false}; }
    static MethodAccess administrator();
    static MethodAccess accountSetAdministrator() { return {Kind::AdminPassword, 0, false}; }
    static MethodAccess upgrade(); // the administrator's, or the wizard's before log-in
};

struct MethodEntry {
    MethodAccess access;
    MethodHandler handler;
};

// The server's implementations of interface methods, by dispatch id. Each
// area adds its handlers from its own <Name>Registration.cpp file, each
// with what it does to data.
class MethodTable {
public:
    // Throws std::logic_error when the interface has no such method, it
    // already has a handler, or a changing method names no right: all are
    // programming errors.
    void add(const char* methodName, MethodAccess access, MethodHandler handler);
    const MethodEntry* find(int dispId) const;
    const QHash<int, MethodEntry>& entries() const { return m_entries; }

private:
    QHash<int, MethodEntry> m_entries;
};

const MethodTable& methodTable();
void registerAllMethods(MethodTable& table); // generated

} // namespace ledra::server
