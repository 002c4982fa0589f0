#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QVariant>

namespace ledra::server {

class TVornServer;

// Runs catalogue procedures for a session: finds the procedure (refusing
// unknown names and, before log-in, those the log-in does not need), binds
// inputs by name, runs the body in its own transaction level (rolled back if
// it fails) and hands back the call with outputs and return value.
class ProcedureRunner {
public:
    explicit ProcedureRunner(TVornServer& session) : m_session(session) {}

    const db::ProcedureDef& find(const QString& name) const;
    // Inputs from a name/value list (first pair of a name wins).
    void run(db::ProcedureCall& call, const QVariant& nameValueList);

    // The output packet: [name, value, data type, direction] per output or
    // input/output parameter after the return value, decimals as floating
    // point; null when there is none.
    static QVariant outputPacket(const db::ProcedureCall& call);

private:
    TVornServer& m_session;
};

// Converts a client's value to the parameter's declared type (texts to
// text, integer kinds to integers); other kinds pass as they are.
QVariant coerceToParam(const db::ProcParam& param, const QVariant& value);

} // namespace ledra::server
