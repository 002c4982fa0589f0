#pragma once

#include "common/data/DataPacket.h"
#include "common/data/FieldType.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <vector>

// The procedure-backed dataset `TQueryDataSet`: every provider request names
// a stored procedure in its owner data ["TQueryDataSet", procedure name], and
// the server runs that procedure for the request. `TTypesSet` holds the
// type-name look-ups the dataset can run before its own request.
namespace ledra::controls {

// One parameter of a procedure as the parameter packet carries it.
struct TParam {
    QString Name; // with its "@"
    QVariant Value;
    FieldType DataType = FieldType::Unknown;
    ParamDirection ParamType = ParamDirection::Unknown;

    QString AsString() const { return Value.toString(); }
    int AsInteger() const { return Value.toInt(); }
    bool IsNull() const { return Value.isNull(); }
};

// A procedure's parameter list: the return value first once the server has
// filled it. Names match ignoring letter case.
class TParams {
public:
    int Count() const { return int(m_items.size()); }
    TParam& Items(int index);
    const TParam& Items(int index) const;
    TParam* FindParam(QStringView name);
    const TParam* FindParam(QStringView name) const;
    // Throws UserError when the list has no such parameter.
    TParam& ParamByName(QStringView name);
    TParam& CreateParam(FieldType type, const QString& name, ParamDirection direction);
    void Clear() { m_items.clear(); }

    // The parameter packet: one [name, value, data type, direction] per
    // parameter; null for an empty list.
    QVariant pack() const;
    // Reads a packet (null: an empty list). Throws ServerError when the
    // server's answer is not a parameter packet.
    static TParams unpack(const QVariant& packet);

private:
    std::vector<TParam> m_items;
};

enum class TFetchType : quint8 { ftAll = 0, ftDataSet = 1, ftTypes = 2 };

// A named look-up: "@ID" in, "@Name" out.
class TTypeLookupItem {
public:
    TTypeLookupItem() = default;
    TTypeLookupItem(QString name, QString procedureName)
        : m_name(std::move(name))
        , m_procedureName(std::move(procedureName))
    {
    }

    const QString& Name() const { return m_name; }
    void SetName(const QString& name);
    const QString& ProcedureName() const { return m_procedureName; }
    void SetProcedureName(const QString& name);
    TParams& Params() { return m_params; }
    const TParams& Params() const { return m_params; }
    void SetParams(const TParams& params) { m_params = params; }
    // Copies name, procedure name and parameters.
    void Assign(const TTypeLookupItem& other);

private:
    QString m_name;
    QString m_procedureName;
    TParams m_params;
};

class TTypesSet {
public:
    // The nine default look-ups, "AType" .. "PeriodID".
    TTypesSet();
    TTypesSet(const TTypesSet&) = delete;
    TTypesSet& operator=(const TTypesSet&) = delete;

    int Count() const { return int(m_items.size()); }
    TTypeLookupItem& Items(int index) { return *m_items.at(std::size_t(index)); }
    const TTypeLookupItem& Items(int index) const { return *m_items.at(std::size_t(index)); }
    TTypeLookupItem& Add();
    void Clear() { m_items.clear(); }
    // The first item whose name equals the text after both are upper-cased.
    TTypeLookupItem* FindItem(QStringView name);
    // Copies the items of the other collection into this one.
    void Assign(const TTypesSet& other);

private:
    std::vector<std::unique_ptr<TTypeLookupItem>> m_items;
};

class TQueryDataSet {
public:
    // One server call by method name; ServerConnection::call in the program.
    using RemoteCall = std::function<CallResult(QStringView method, const QVariantList& args)>;

    TQueryDataSet();
    ~TQueryDataSet();
    TQueryDataSet(const TQueryDataSet&) = delete;
    TQueryDataSet& operator=(const TQueryDataSet&) = delete;

    // The connection the requests go through (not owned).
    void SetRemoteServer(ServerConnection* connection);
    void SetRemoteCall(RemoteCall call) { m_call = std::move(call); }

    const QString& ProcedureName() const { return m_procedureName; }
    void SetProcedureName(const QString& name) { m_procedureName = name; }
    const QString& ProviderName() const { return m_providerName; }
    void SetProviderName(const QString& name) { m_providerName = name; }
    // A statement of the server's catalogue that the server runs instead of
    // the named procedure; empty in normal use.
    const QString& CommandText() const { return m_commandText; }
    void SetCommandText(const QString& text) { m_commandText = text; }
    TFetchType FetchType() const { return m_fetchType; }
    void SetFetchType(TFetchType type) { m_fetchType = type; }
    TTypesSet& TypesSet() { return m_typesSet; }
    // Copies the items; the owned collection stays the same object.
    void SetTypesSet(const TTypesSet& types) { m_typesSet.Assign(types); }
    TParams& Params() { return m_params; }
    const TParams& Params() const { return m_params; }

    // Loads the parameter lists from the server (by FetchType: the look-ups'
    // and/or the dataset's).
    void FetchProcParams();
    // Reads the rows (after the look-ups unless FetchType is ftDataSet); the
    // parameters then hold the return value and the output values.
    void Open();
    void Close();
    bool Active() const { return m_active; }
    // Runs the procedure without rows (by FetchType, after or instead of the look-ups).
    void Execute();
    // The platform's row request, passed to the server with the owner data.
    QVariant RowRequest(const QVariant& row, int requestType);

    // The rows of the last Open.
    const DataPacket& Data() const { return m_data; }
    int RecordCount() const { return int(m_data.rowCount()); }
    // The return value: parameter 0 after a request.
    QVariant ReturnValue() const;

    // The owner data of a request for a procedure.
    static QVariant ownerData(const QString& procedureName);
    static QString className() { return QStringLiteral("TQueryDataSet"); }

private:
    CallResult call(QStringView method, const QVariantList& args);
    void fetchParamsOf(const QString& procedureName, TParams& target);
    void executeLookups();

    RemoteCall m_call;
    QString m_procedureName;
    QString m_providerName = QStringLiteral("DataSetProvider");
    QString m_commandText;
    TFetchType m_fetchType = TFetchType::ftDataSet;
    TTypesSet m_typesSet;
    TParams m_params;
    DataPacket m_data;
    bool m_active = false;
};

} // namespace ledra::controls
