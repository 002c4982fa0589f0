#pragma once

#include "common/data/DataPacket.h"
#include "common/data/FieldType.h"
#include "db/engine/RowCursor.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace ledra {
class Decimal;
}

namespace ledra::db {

class Connection;

struct ProcParam {
    QString name; // with its "@"
    FieldType type = FieldType::String;
    ParamDirection dir = ParamDirection::Input;
    int size = 0;      // characters of a text
    int precision = 0; // digits of a decimal
    int scale = 0;
};

// Who is calling: the session's operator is the only one a procedure acts for.
struct CallerInfo {
    QString operatorId; // empty before log-in
    bool loggedIn = false;
    bool isManager = false; // the operator is the account set's administrator
    QString computerName;
};

class ProcedureCall;
using ProcedureBody = std::function<void(ProcedureCall&)>;

// What one call must hold before its body runs. A call that changes data
// needs a log-in and a declared right: a function right, a bill type's
// right, or the explicit mark that every logged-in operator may make it.
// A changing call that declares none is refused (deny by default).
struct CallRight {
    bool changes = false;
    int functionRight = 0;    // function number (kManagerOnlyRight: the manager only; 0 none)
    int detailRight = 0;      // detail right (position in the right's LimitPower text) of functionRight
    int billType = 0;         // the call writes bills of this type: the right of the function that enters them
    bool anyOperator = false; // a change every logged-in operator may make (the system log, own use counts)

    bool declared() const { return functionRight != 0 || billType != 0 || anyOperator; }
};
using CallRightRule = std::function<CallRight(const ProcedureCall&)>;

// What a procedure's cost columns are: output parameters and result
// columns whose values the cost-view right protects. For an operator
// without that right the server empties them after the body ran (numbers
// become 0, texts empty). `applies`, when set, tells for a call whether
// its outputs are cost at all (e.g. only for a goods selection).
struct CostDeclaration {
    QStringList outputs; // parameter names with "@"
    QStringList columns; // result set columns
    std::function<bool(const ProcedureCall&)> applies;

    bool isEmpty() const { return outputs.isEmpty() && columns.isEmpty(); }
};

// When a changing procedure's transaction commits. A call whose result the
// rule refuses (or whose body throws) is rolled back; its output values
// still travel back to the caller, so the refusal's code and message arrive.
struct CommitRule {
    enum class Kind {
        ReturnAtLeast, // return value >= value (most procedures: a negative code is a refusal)
        ReturnIs,      // return value == value
        ReturnIn,      // return value is one of values
        OutputAtLeast, // the output parameter `output` (e.g. "@prm_AppCode") >= value
        Always,        // commit whatever the result (logs that record the refusal itself)
    };
    Kind kind = Kind::ReturnAtLeast;
    qint64 value = 0;
    QList<qint64> values;
    QString output;

    static CommitRule returnAtLeast(qint64 v) { return {Kind::ReturnAtLeast, v, {}, {}}; }
    static CommitRule returnIs(qint64 v) { return {Kind::ReturnIs, v, {}, {}}; }
    static CommitRule returnIn(QList<qint64> vs) { return {Kind::ReturnIn, 0, std::move(vs), {}}; }
    static CommitRule appCodeAtLeast(qint64 v, QString outputName = QStringLiteral("@prm_AppCode"))
    {
        return {Kind::OutputAtLeast, v, {}, std::move(outputName)};
    }
    static CommitRule always() { return {Kind::Always, 0, {}, {}}; }

    // Whether the finished call's values let its transaction commit.
    bool accepts(const ProcedureCall& call) const;
};

// One stored procedure: its parameters as "refresh parameters" reports them
// (the return value "@RETURN_VALUE" comes first and is added by the
// catalogue), and its body.
struct ProcedureDef {
    QString name;            // as callers spell it, e.g. "GetSysValue;1"
    QList<ProcParam> params; // without the return value
    ProcedureBody body;
    QString description;      // one line for the catalogue's documentation
    bool readOnly = false;    // changes nothing
    bool beforeLogin = false; // callable before the session has logged in
    int functionRight = 0;    // function number whose right the caller needs (0: none)
    bool serverOnly = false;  // run by the server itself, never on a client's request
    CommitRule commitRule;    // when a changing call commits (ignored when readOnly)
    int detailRight = 0;      // detail right of functionRight the caller needs too (0: none)
    bool anyOperator = false; // changing, and every logged-in operator may call it
    // For a procedure whose inputs decide whether and what it changes (a
    // work mode, the name of a value): the right of one call, asked after
    // the inputs are bound and before the body runs; it may refuse
    // (DbError) inputs no one may send. Unset: readOnly and the fields above.
    CallRightRule rightOfCall;
    CostDeclaration cost; // its cost outputs and columns (none: it returns no cost)
};

// The values of one call, read and written by parameter name (ignoring case).
class ProcedureCall {
public:
    ProcedureCall(Connection& connection, const ProcedureDef& def, const CallerInfo& caller);

    Connection& connection() const { return m_connection; }
    const CallerInfo& caller() const { return m_caller; }
    const ProcedureDef& definition() const { return m_def; }

    // Parameter values by position: 0 is the return value, then the
    // declared parameters in order.
    const QList<ProcParam>& params() const { return m_params; }
    QVariant valueAt(int index) const { return m_values.at(index); }
    void setValueAt(int index, const QVariant& v) { m_values[index] = v; }

    QVariant value(QStringView name) const;
    QString text(QStringView name) const; // null reads as ""
    qint64 integer(QStringView name, qint64 ifNull = 0) const;
    std::optional<Decimal> decimal(QStringView name) const;
    void setValue(QStringView name, const QVariant& v);

    int returnValue() const { return m_values.at(0).toInt(); }
    void setReturnValue(int code) { m_values[0] = code; }

    // The rows the procedure returns (at most one result set).
    void setResult(DataPacket rows)
    {
        m_result = std::move(rows);
        m_hasResult = true;
    }
    // The rows as a statement: run and read at once, unless the caller took
    // the rows as a cursor (acceptRowCursor), which then reads them itself
    // from resultQuery() after the call.
    void setResult(ResultQuery rows);
    bool hasResult() const { return m_hasResult; }
    const DataPacket& result() const { return m_result; }
    void acceptRowCursor() { m_acceptsCursor = true; }
    bool hasResultQuery() const { return m_hasQuery; }
    ResultQuery& resultQuery() { return m_query; }

    // The caller's values that name no declared parameter (names without
    // their "@" or ":", lower-case). Only the generic statement procedures
    // read them: they are the values of the statement they run.
    const QVariantHash& extraInputs() const { return m_extra; }
    void setExtraInputs(QVariantHash values) { m_extra = std::move(values); }

private:
    int indexOf(QStringView name) const; // throws DbError when unknown

    Connection& m_connection;
    const ProcedureDef& m_def;
    CallerInfo m_caller;
    QList<ProcParam> m_params;
    QVariantList m_values;
    DataPacket m_result;
    bool m_hasResult = false;
    bool m_acceptsCursor = false;
    bool m_hasQuery = false;
    ResultQuery m_query;
    QVariantHash m_extra;
    // Where the last name was found, plus one: bodies read their parameters
    // mostly in their declared order, so the next name is tried first.
    mutable int m_nextParam = 1;
};

// Every procedure the server can run, found by name ignoring letter case,
// the ";1" group suffix and a "dbo." owner.
class ProcedureCatalogue {
public:
    void add(ProcedureDef def);
    const ProcedureDef* find(QStringView name) const;
    QList<const ProcedureDef*> all() const;
    // The full parameter list with the return value first.
    static QList<ProcParam> parametersOf(const ProcedureDef& def);
    static QString normalizedName(QStringView name);
    // normalizedName of a definition's name, kept for the last definition
    // asked on this thread (a call asks it several times); valid until the
    // next call on the thread.
    static const QString& normalizedNameOf(const ProcedureDef& def);

private:
    QHash<QString, ProcedureDef> m_defs;
};

} // namespace ledra::db
