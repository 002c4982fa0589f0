/*
 * Runs stored procedures through a provider and carries their parameters both ways. TParams turns
 * into a nested variant list for a request and is rebuilt from the argument the server hands back,
 * so output values replace the ones sent. TQueryDataSet routes its requests through call(), which
 * needs a connection or call function set beforehand. The fetch type decides whether the look-ups
 * of TTypesSet, the dataset's own procedure or both take part.
 */
#include "controls/dataset/QueryDataSet.h"

namespace ledra::controls {

namespace {

constexpr int kAllRecords = -1;
constexpr int kNoOptions = 0;

QString notPacketMessage()
{
    return QStringLiteral("服务器返回的参数包格式不正确。");
}

} // namespace

// ---- TParams -------------------------------------------------------------------

TParam& TParams::Items(int index)
{
    // The index is checked by at(): a negative one becomes a huge unsigned number and throws
    // std::out_of_range like one past the end.
    return m_items.at(std::size_t(index));
}

const TParam& TParams::Items(int index) const
{
    return m_items.at(std::size_t(index));
}

TParam* TParams::FindParam(QStringView name)
{
    for (TParam& p : m_items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const TParam* TParams::FindParam(QStringView name) const
{
    // Casting const away is harmless here because the other overload only searches and the result
    // is returned as const again.
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(QStringView name)
{
    if (TParam* p = FindParam(name))
        return *p;
    throw UserError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// Names are not checked for duplicates; FindParam returns the first match. The returned reference
// is valid only until the list next grows or is cleared.
TParam& TParams::CreateParam(FieldType type, const QString& name, ParamDirection direction)
{
    m_items.push_back({name, QVariant(), type, direction});
    return m_items.back();
}

QVariant TParams::pack() const
{
    if (m_items.empty())
        return QVariant();
    QVariantList packet;
    packet.reserve(qsizetype(m_items.size()));
    // The inner list is wrapped in a QVariant on purpose: appending a bare QVariantList would pick
    // the overload that joins lists and flatten the four fields into the packet.
    for (const TParam& p : m_items)
        packet.append(QVariant(QVariantList{p.Name, p.Value, int(p.DataType), int(p.ParamType)}));
    return packet;
}

TParams TParams::unpack(const QVariant& packet)
{
    TParams out;
    if (packet.isNull())
        return out;
    if (packet.typeId() != QMetaType::QVariantList)
        throw ServerError(notPacketMessage());
    for (const QVariant& element : packet.toList()) {
        if (element.typeId() != QMetaType::QVariantList)
            throw ServerError(notPacketMessage());
        const QVariantList item = element.toList();
        if (item.size() < 4)
            throw ServerError(notPacketMessage());
        bool typeOk = false;
        bool dirOk = false;
        const int type = item[2].toInt(&typeOk);
        const int direction = item[3].toInt(&dirOk);
        if (!typeOk || !dirOk || type < 0 || type > 255 || direction < 0 || direction > 4)
            throw ServerError(notPacketMessage());
        out.m_items.push_back({item[0].toString(), item[1], FieldType(type), ParamDirection(direction)});
    }
    return out;
}

// ---- look-ups ------------------------------------------------------------------

void TTypeLookupItem::SetName(const QString& name)
{
    if (name != m_name)
        m_name = name;
}

void TTypeLookupItem::SetProcedureName(const QString& name)
{
    if (name != m_procedureName)
        m_procedureName = name;
}

void TTypeLookupItem::Assign(const TTypeLookupItem& other)
{
    m_name = other.m_name;
    m_procedureName = other.m_procedureName;
    m_params = other.m_params;
}

TTypesSet::TTypesSet()
{
    static const char16_t* const kDefaults[][2] = {
        {u"AType", u"proc_GetATypeName"}, {u"BType", u"proc_GetBTypeName"}, {u"EType", u"Proc_GetETypeName"},
        {u"KType", u"Proc_GetKtypeName"}, {u"PType", u"proc_GetPTypeName"}, {u"ZType", u"proc_GetZTypeName"},
        {u"DType", u"proc_GetDTypeName"}, {u"Period", u"proc_GetPeriod"},   {u"PeriodID", u"proc_GetPeriodID"},
    };
    for (const auto& d : kDefaults)
        m_items.push_back(std::make_unique<TTypeLookupItem>(QString::fromUtf16(d[0]), QString::fromUtf16(d[1])));
}

// Items live behind unique_ptr, so the returned reference survives later additions and ends with
// Clear or Assign.
TTypeLookupItem& TTypesSet::Add()
{
    m_items.push_back(std::make_unique<TTypeLookupItem>());
    return *m_items.back();
}

TTypeLookupItem* TTypesSet::FindItem(QStringView name)
{
    const QString wanted = name.toString().toUpper();
    for (const auto& item : m_items)
        if (item->Name().toUpper() == wanted)
            return item.get();
    return nullptr;
}

void TTypesSet::Assign(const TTypesSet& other)
{
    // Without this check, assigning a set to itself would clear the items before they could be
    // copied.
    if (&other == this)
        return;
    m_items.clear();
    for (const auto& item : other.m_items) {
        TTypeLookupItem& copy = Add();
        copy.Assign(*item);
    }
}

// ---- TQueryDataSet -------------------------------------------------------------

TQueryDataSet::TQueryDataSet() = default;
TQueryDataSet::~TQueryDataSet() = default;

// The lambda keeps the bare pointer, so the connection must outlive its use here or be replaced
// first. Null removes the call function, after which requests throw ConnectionError.
void TQueryDataSet::SetRemoteServer(ServerConnection* connection)
{
    if (!connection) {
        m_call = nullptr;
        return;
    }
    m_call = [connection](QStringView method, const QVariantList& args) { return connection->call(method, args); };
}

QVariant TQueryDataSet::ownerData(const QString& procedureName)
{
    return QVariantList{className(), procedureName};
}

CallResult TQueryDataSet::call(QStringView method, const QVariantList& args)
{
    if (!m_call)
        throw ConnectionError(QStringLiteral("数据集没有连接到服务器。"));
    return m_call(method, args);
}

// unpack runs before the assignment, so a malformed answer throws and leaves the target list as it
// was.
void TQueryDataSet::fetchParamsOf(const QString& procedureName, TParams& target)
{
    const CallResult r = call(u"AS_GetParams", {m_providerName, ownerData(procedureName)});
    target = TParams::unpack(r.result);
}

// Runs the look-ups in order, each with its current parameters, and stores what comes back. If one
// throws, the earlier ones keep their new values and the later ones are not run.
void TQueryDataSet::executeLookups()
{
    for (int i = 0; i < m_typesSet.Count(); ++i) {
        TTypeLookupItem& item = m_typesSet.Items(i);
        const CallResult r = call(u"AS_Execute", {m_providerName, QString(), item.Params().pack(), ownerData(item.ProcedureName())});
        // Index 2 is where the parameter packet was sent. If the answer has no such argument,
        // value() yields null and the item's list becomes empty.
        item.SetParams(TParams::unpack(r.args.value(2)));
    }
}

void TQueryDataSet::FetchProcParams()
{
    // ftAll passes both tests, ftDataSet only the second and ftTypes only the first.
    if (m_fetchType != TFetchType::ftDataSet)
        for (int i = 0; i < m_typesSet.Count(); ++i)
            fetchParamsOf(m_typesSet.Items(i).ProcedureName(), m_typesSet.Items(i).Params());
    if (m_fetchType != TFetchType::ftTypes)
        fetchParamsOf(m_procedureName, m_params);
}

void TQueryDataSet::Open()
{
    // An active dataset is not read again; call Close first to get fresh rows.
    if (m_active)
        return;
    if (m_fetchType != TFetchType::ftDataSet)
        executeLookups();
    const CallResult r = call(u"AS_GetRecords",
                              {m_providerName, kAllRecords, QVariant(), kNoOptions, m_commandText, m_params.pack(),
                               ownerData(m_procedureName)});
    DataPacket rows;
    // The exact type is required, so a value merely convertible to a packet is refused. A null
    // result counts as no rows.
    if (r.result.canConvert<DataPacket>() && r.result.typeId() == qMetaTypeId<DataPacket>())
        rows = r.result.value<DataPacket>();
    else if (!r.result.isNull())
        throw ServerError(QStringLiteral("服务器没有返回数据包。"));
    // The parameters were sent at index 5 and return there. Unpacking them before any member
    // changes means a bad answer leaves the rows, parameters and active state untouched, though
    // look-ups already run keep their results.
    TParams params = TParams::unpack(r.args.value(5));
    m_data = std::move(rows);
    m_params = std::move(params);
    m_active = true;
}

// The parameters stay, so ReturnValue still answers after closing and the next Open sends them
// again.
void TQueryDataSet::Close()
{
    m_data = DataPacket();
    m_active = false;
}

// Leaves the rows and the active state alone, so it can run while the dataset is open. With
// ftTypes it ends after the look-ups.
void TQueryDataSet::Execute()
{
    if (m_fetchType != TFetchType::ftDataSet)
        executeLookups();
    if (m_fetchType == TFetchType::ftTypes)
        return;
    const CallResult r = call(u"AS_Execute", {m_providerName, m_commandText, m_params.pack(), ownerData(m_procedureName)});
    m_params = TParams::unpack(r.args.value(2));
}

QVariant TQueryDataSet::RowRequest(const QVariant& row, int requestType)
{
    return call(u"AS_RowRequest", {m_providerName, row, requestType, ownerData(m_procedureName)}).result;
}

// Takes parameter 0 by position, not by name or direction, so before a request it gives whatever
// stands first; an empty list gives null.
QVariant TQueryDataSet::ReturnValue() const
{
    return m_params.Count() > 0 ? m_params.Items(0).Value : QVariant();
}

} // namespace ledra::controls
