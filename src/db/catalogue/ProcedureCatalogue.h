#pragma once

#include "common/data/DataPacket.h"
#include "common/data/FieldType.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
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
    QString operatorId;   // empty before log-in
    bool loggedIn = false;
    bool isManager = false; // the operator is the account set's administrator
    QString computerName;
};

class ProcedureCall;
using ProcedureBody = std::function<void(ProcedureCall&)>;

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
    QString name;              // as callers spell it, e.g. "GetSysValue;1"
    QList<ProcParam> params;   // without the return value
    ProcedureBody body;
    QString description;       // one line for the catalogue's documentation
    bool readOnly = false;     // changes nothing
    bool beforeLogin = false;  // callable before the session has logged in
    int functionRight = 0;     // function number whose right the caller needs (0: none)
    bool serverOnly = false;   // run by the server itself, never on a client's request
    CommitRule commitRule;     // when a changing call commits (ignored when readOnly)
};

// The values of one call, read and written by parameter name (ignoring case).
class ProcedureCall {
public:
    ProcedureCall(Connection& connection, const ProcedureDef& def, const CallerInfo& caller);

    Connection& connection() { return m_connection; }
    const CallerInfo& caller() const { return m_caller; }
    const ProcedureDef& definition() const { return m_def; }

    // Parameter values by position: 0 is the return value, then the
    // declared parameters in order.
    const QList<ProcParam>& params() const { return m_params; }
    QVariant valueAt(int index) const { return m_values.at(index); }
    void setValueAt(int index, const QVariant& v) { m_values[index] = v; }

    QVariant value(QStringView name) const;
    QString text(QStringView name) const;           // null reads as ""
    qint64 integer(QStringView name, qint64 ifNull = 0) const;
    std::optional<Decimal> decimal(QStringView name) const;
    void setValue(QStringView name, const QVariant& v);

    int returnValue() const { return m_values.at(0).toInt(); }
    void setReturnValue(int code) { m_values[0] = code; }

    // The rows the procedure returns (at most one result set).
    void setResult(DataPacket rows) { m_result = std::move(rows); m_hasResult = true; }
    bool hasResult() const { return m_hasResult; }
    const DataPacket& result() const { return m_result; }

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
    QVariantHash m_extra;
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

private:
    QHash<QString, ProcedureDef> m_defs;
};

} // namespace ledra::db
