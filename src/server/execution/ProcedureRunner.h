#pragma once

#include <functional>

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QVariant>

#include <memory>
#include <utility>

namespace ledra::server {

class TVornServer;

// Runs catalogue procedures for a session. Every path that runs a
// procedure (ExecuteProc, OpenProc and the fetches of the providers, the
// wrapper methods) goes through run(), which applies the log-in gate, the
// procedure's function right and the session's side of the password check.
class ProcedureRunner {
public:
    explicit ProcedureRunner(TVornServer& session)
        : m_session(session)
    {
    }

    // Who asks for a procedure: a client's request, or the server's own
    // method (which alone may run the procedures flagged serverOnly).
    enum class Caller { Client, Server };

    // The procedure of that name; refused when the catalogue has none,
    // before log-in when the procedure is not flagged for it, and for a
    // client when the procedure is the server's own.
    const db::ProcedureDef& find(const QString& name, Caller who = Caller::Client) const;

    // Inputs from a name/value list ([name, value] pairs, first pair of a
    // name wins): every input and input/output parameter the list names
    // takes its value; parameters it does not name keep theirs. Pairs that
    // name no parameter are ignored, except for the generic statement
    // procedures, for which they are the values of the statement.
    static void bindNameValueList(db::ProcedureCall& call, const QVariant& list);
    // Inputs from a parameter packet ([name, value, data type, direction]
    // elements), matched BY NAME: every element must name a parameter of
    // the procedure (the return value and output-only parameters are
    // skipped); an element naming none is refused, except for the generic
    // statement procedures, whose other elements are the statement's
    // values. With blankTextAsSpace a text element whose value is empty or
    // blanks reaches the procedure as one space.
    static void bindPacket(db::ProcedureCall& call, const QVariant& packet, bool blankTextAsSpace);

    // Gate, right, body (see runBody).
    void run(db::ProcedureCall& call);
    // bindNameValueList + run.
    void run(db::ProcedureCall& call, const QVariant& nameValueList);

    // ExecuteProc's output packet: [name, value, data type, direction] per
    // output or input/output parameter after the return value, decimals as
    // floating point; null when there is none.
    static QVariant outputPacket(const db::ProcedureCall& call);
    // The parameter packet of the providers: every parameter, the return
    // value first, with its current value, data type and direction.
    static QVariant parameterPacket(const db::ProcedureCall& call);

private:
    bool mayCallLoggedOut(const db::ProcedureDef& def) const;
    void runPasswordCheck(db::ProcedureCall& call);
    void runPasswordChange(db::ProcedureCall& call);
    void runNewPassword(db::ProcedureCall& call);
    bool passwordAttempt(const QString& operatorKey, const std::function<bool()>& check);

    TVornServer& m_session;
};

// Runs a catalogue procedure for one of the server's own methods: the
// inputs are set by parameter name (a name the procedure lacks is a fault
// of the caller's code), then run() as for a client's call.
std::unique_ptr<db::ProcedureCall> runProcedure(TVornServer& session, const QString& name,
                                                const QList<std::pair<QString, QVariant>>& inputs);

// The body of a procedure in its transaction: a read-only procedure reads
// one snapshot; a changing one writes in a transaction level that commits
// when the procedure's commit rule accepts the result and rolls back on a
// refusal or an exception.
void runBody(db::ProcedureCall& call);

// Converts a client's value to the parameter's declared type; a value that
// does not fit is refused with the message naming the parameter.
QVariant coerceToParam(const db::ProcParam& param, const QVariant& value);

// Whether a procedure is the operators' password check, whose success
// logs the session in as that operator.
bool isPasswordCheck(const db::ProcedureDef& def);

} // namespace ledra::server
