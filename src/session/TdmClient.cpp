// The connection and the four central routines of the data module, with
// the thin wrappers of single server methods.
#include "session/TdmClient.h"

#include "common/numeric/Decimal.h"
#include "common/routines/ConfigFile.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>
#include <QtCore/QUuid>

namespace ledra::client {
namespace {

// Maps a value's Qt metatype to the field type sent beside it in a parameter packet. A type
// without a case, an invalid QVariant included, ends as Unknown.
FieldType typeOfValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return FieldType::String;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        // Decimal is a registered type whose metatype id is not a compile-time constant, so it
        // can't be a case label and is compared here.
        return v.metaType() == QMetaType::fromType<Decimal>() ? FieldType::Decimal : FieldType::Unknown;
    }
}

// Only the first name is tested: " @@ " counts as the marker, and names after it are then ignored.
bool noParameters(const QStringList& names)
{
    return names.isEmpty() || names.first().trimmed() == u"@@";
}

// An empty list gives false, so ExecProc leaves the caller's outputs as they were when the answer
// holds no parameters.
bool isArrayOfArrays(const QVariant& v)
{
    if (v.metaType().id() != QMetaType::QVariantList)
        return false;
    const QVariantList list = v.toList();
    return !list.isEmpty()
        && std::all_of(list.begin(), list.end(), [](const QVariant& e) { return e.metaType().id() == QMetaType::QVariantList; });
}

// An output list from ExecuteProc's answer: name, value, and data type and
// direction where the element carries them.
controls::TParams unpackOutputs(const QVariant& packet)
{
    controls::TParams out;
    for (const QVariant& element : packet.toList()) {
        const QVariantList item = element.toList();
        if (item.isEmpty())
            continue;
        // Type and direction are optional: {"@x", 5} becomes a parameter of type Unknown and
        // direction Output, while a four-element item supplies both.
        controls::TParam& p = out.CreateParam(item.size() > 2 ? FieldType(item[2].toInt()) : FieldType::Unknown, item[0].toString(),
                                              item.size() > 3 ? ParamDirection(item[3].toInt()) : ParamDirection::Output);
        // value(1) yields an invalid QVariant when the item holds a name alone, where item[1]
        // would read out of range.
        p.Value = item.value(1);
    }
    return out;
}

} // namespace

TdmClient::TdmClient(QString programFolder)
    : m_programFolder(std::move(programFolder))
    , m_clientId(QUuid::createUuid().toString())
{
}

TdmClient::~TdmClient() = default;

// ---- connection -------------------------------------------------------------------

void TdmClient::setServerAddress(const QString& address)
{
    m_address = address;
    m_host.clear();
}

void TdmClient::setServerHost(const QString& host)
{
    m_host = host;
    // openConnection prefers m_address whenever it is not empty, so an address left here would win
    // over the new host.
    m_address.clear();
}

// Drops the present connection before trying the new one. When open throws, m_connection stays
// empty: connected() is then false without a hook, and call() refuses with NotConnectedError.
void TdmClient::openConnection()
{
    closeConnection();
    ConnectOptions options;
    options.host = m_address.isEmpty() ? m_host : m_address;
    bool ok = false;
    const int port = ReadConfig(m_programFolder, u"PORT").trimmed().toInt(&ok);
    // Text that is no number, or one outside 1 to 65535, falls back to the default: "", "abc", "0"
    // and "70000" all give 211.
    options.port = ok && port > 0 && port < 65536 ? quint16(port) : kDefaultServerPort;
    // Only the word "False", in any letter case, turns TLS off; other texts such as "0" or "no"
    // leave it on.
    options.tls = ReadConfig(m_programFolder, u"TLS", QStringLiteral("True")).trimmed().compare(u"False", Qt::CaseInsensitive) != 0;
    options.knownHostsFile = m_programFolder + QStringLiteral("/known_hosts");
    auto connection = std::make_unique<ServerConnection>();
    connection->open(options);
    // Stored only after open has succeeded, so a half-opened connection never becomes the member.
    m_connection = std::move(connection);
}

void TdmClient::closeConnection()
{
    if (m_connection) {
        m_connection->close();
        m_connection.reset();
    }
}

// Moves the connection out but copies address and host, so the client keeps its target and a
// following openConnection can still use it.
TdmClient::SavedConnection TdmClient::takeConnection()
{
    SavedConnection saved;
    saved.connection = std::move(m_connection);
    saved.address = m_address;
    saved.host = m_host;
    return saved;
}

// SavedConnection holds a unique_ptr and must be moved in. An empty one is accepted: the client
// ends up disconnected, with the saved address and host back.
void TdmClient::restoreConnection(SavedConnection saved)
{
    closeConnection();
    m_connection = std::move(saved.connection);
    m_address = saved.address;
    m_host = saved.host;
}

bool TdmClient::connected() const
{
    if (m_hook)
        return true;
    return m_connection && m_connection->isOpen();
}

CallResult TdmClient::call(QStringView method, const QVariantList& args)
{
    // A hook bypasses everything below: no connection is needed, m_inCall is not set and progress
    // is not told.
    if (m_hook)
        return m_hook(method, args);
    if (!m_connection || !m_connection->isOpen())
        throw NotConnectedError(QStringLiteral("没有连接到服务器，不能调用方法 %1。").arg(method));
    // Reached when code run during the wait, such as a progress handler, calls again. The second
    // call is refused here, before it touches the connection.
    if (m_inCall)
        throw UserError(QStringLiteral("正在等待服务器完成上一个操作，请稍候再试。"));
    m_inCall = true;
    bool waited = false;
    // Runs on return and on exception alike. Without it a failed call would leave m_inCall set and
    // block every later one, and the observer would keep a reference to the local waited.
    const auto end = qScopeGuard([&] {
        m_inCall = false;
        if (m_connection)
            m_connection->setWaitObserver({});
        // finished() is sent only if waiting() was, so a call answered before the first notice
        // shows no progress at all.
        if (waited && m_progress)
            m_progress->finished();
    });
    if (m_progress) {
        CallProgress* progress = m_progress;
        m_connection->setWaitObserver([progress, method, &waited](qint64 ms) {
            waited = true;
            progress->waiting(method, ms);
        });
    }
    return m_connection->call(method, args);
}

// ---- packing ----------------------------------------------------------------------

QVariant TdmClient::packParameters(const QStringList& names, const QVariantList& values)
{
    if (noParameters(names))
        return QVariant();
    // The loop below indexes values by the position of the name, so too few would read past the
    // end. Surplus values are ignored: two names with three values send the first two.
    if (values.size() < names.size())
        throw UserError(QStringLiteral("参数值的个数（%1）少于参数名的个数（%2）。").arg(values.size()).arg(names.size()));
    QVariantList packet;
    packet.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        packet.append(QVariant(QVariantList{names[i], values[i], int(typeOfValue(values[i])), int(ParamDirection::Unknown)}));
    return packet;
}

// Same element layout as packParameters, but marked Input. Names are trimmed and given a prefix
// where they lack one: " id " becomes "@id", while ":id" stays.
QVariant TdmClient::packStatementValues(const StatementValues& values)
{
    if (values.isEmpty())
        return QVariant();
    QVariantList packet;
    for (const auto& [name, value] : values) {
        QString n = name.trimmed();
        if (!n.startsWith(u'@') && !n.startsWith(u':'))
            n.prepend(u'@');
        packet.append(QVariant(QVariantList{n, value, int(typeOfValue(value)), int(ParamDirection::Input)}));
    }
    return packet;
}

void TdmClient::takeOutputs(const controls::TParams& all, controls::TParams& outputs)
{
    controls::TParams taken;
    // Starts at 1 because item 0 holds the procedure's return value, which returnCodeOf reads.
    for (int i = 1; i < all.Count(); ++i) {
        const controls::TParam& p = all.Items(i);
        if (isOutput(p.ParamType))
            taken.CreateParam(p.DataType, p.Name, p.ParamType).Value = p.Value;
    }
    // Assigned only after the loop, so all and outputs may be the same object. The old contents go
    // even when nothing was taken.
    outputs = taken;
}

// ---- stored procedures --------------------------------------------------------------

namespace {

// OpenProc and the first fetch of its rows (count -1 all, 0 the fields
// alone) on the dataset's provider; the dataset's parameters after the run.
CallResult openProcedureRows(TdmClient& dm, const QString& procedure, const QVariant& packed, ClientDataSet& dataset, int count)
{
    // Rows, filter and parameters of an earlier use are dropped before the server is asked, so a
    // call that throws leaves the dataset closed rather than showing old rows.
    dataset.close();
    dataset.clearFilter();
    dataset.params().Clear();
    dataset.setProviderName(QStringLiteral("pv_sp_Open"));
    // OpenProc must come first: it names the procedure and its parameters, while the fetch after
    // it names only the provider.
    dm.call(u"OpenProc", {procedure, packed});
    CallResult r = dm.call(u"AS_GetRecords", {dataset.providerName(), count, QVariant(), 0, QString(), QVariant(), QVariant()});
    // Slot 5 of the arguments comes back with the parameters after the run. When it is null or
    // absent, a separate AS_GetParams call fetches them.
    QVariant params = r.args.value(5);
    if (params.isNull())
        params = dm.call(u"AS_GetParams", {dataset.providerName(), QVariant()}).result;
    dataset.params() = controls::TParams::unpack(params);
    return r;
}

// Gives 0 when the procedure reported no parameters, so callers can't tell that from a real return
// code of 0.
int returnCodeOf(const ClientDataSet& dataset)
{
    return dataset.params().Count() > 0 ? dataset.params().Items(0).Value.toInt() : 0;
}

} // namespace

int TdmClient::OpenProcData(const QString& procedure, const QStringList& names, const QVariantList& values, ClientDataSet& dataset,
                            controls::TParams* outputs)
{
    const CallResult r = openProcedureRows(*this, procedure, packParameters(names, values), dataset, -1);
    // The rows are opened whatever the return code, so callers must check the code themselves.
    dataset.open(r.result.value<DataPacket>());
    const int code = returnCodeOf(dataset);
    if (outputs)
        takeOutputs(dataset.params(), *outputs);
    return code;
}

int TdmClient::OpenProcPages(const QString& procedure, const QStringList& names, const QVariantList& values, ClientDataSet& dataset,
                             controls::TParams* outputs)
{
    const CallResult r = openProcedureRows(*this, procedure, packParameters(names, values), dataset, 0);
    const int code = returnCodeOf(dataset);
    if (code >= 0) {
        // The reader captures this and fetches later pages through call(), so the client must
        // outlive the dataset's use of it, and a page asked for during another call is refused.
        auto pages = std::make_shared<controls::PagedDataSet>([this](QStringView method,
                                                                     const QVariantList& args) { return call(method, args); },
                                                              dataset.providerName());
        pages->open(); // the first page of the kept result
        dataset.openPaged(r.result.value<DataPacket>(), std::move(pages));
    } else {
        // A negative code reads no pages: the dataset opens on the first answer, which was
        // requested with count 0 and so carries fields alone.
        dataset.open(r.result.value<DataPacket>());
    }
    if (outputs)
        takeOutputs(dataset.params(), *outputs);
    return code;
}

int TdmClient::OpenProcNoParams(const QString& procedure, ClientDataSet& dataset, controls::TParams* outputs)
{
    // The marker makes packParameters return before it compares counts, so the empty value list is
    // accepted.
    return OpenProcData(procedure, {QStringLiteral("@@")}, {}, dataset, outputs);
}

int TdmClient::OpenProcByKinds(const QString& procedure, const QList<int>& kinds, const QVariantList& values, ClientDataSet& dataset,
                               controls::TParams* outputs)
{
    QStringList names;
    // Only a leading 0 means no parameters; a 0 further on is looked up like another kind. Values
    // pair with kinds by position.
    if (kinds.isEmpty() || kinds.first() == 0) {
        names.append(QStringLiteral("@@"));
    } else {
        for (int kind : kinds)
            names.append(m_tables.basicTypeAttr(kind).ParamName);
    }
    return OpenProcData(procedure, names, values, dataset, outputs);
}

int TdmClient::ExecProc(const QString& procedure, const QStringList& names, const QVariantList& values, controls::TParams* outputs)
{
    const QVariant packed = packParameters(names, values);
    // The third argument is an empty slot that the server fills with the outputs, read back as
    // args.value(2).
    const CallResult r = call(u"ExecuteProc", {procedure, packed, QVariant()});
    if (outputs && isArrayOfArrays(r.args.value(2)))
        *outputs = unpackOutputs(r.args.value(2));
    return r.result.toInt();
}

int TdmClient::ExecProcNoParams(const QString& procedure, controls::TParams* outputs)
{
    return ExecProc(procedure, {QStringLiteral("@@")}, {}, outputs);
}

// ---- catalogue statements --------------------------------------------------------------

bool TdmClient::OpenSQLData(const QString& statement, ClientDataSet& dataset, const StatementValues& values)
{
    dataset.close();
    dataset.clearFilter();
    dataset.params().Clear();
    dataset.setProviderName(QStringLiteral("pv_qry_Open"));
    // Selects the statement by name; the fetch that follows supplies its values and reads all
    // rows, so the two calls belong together in this order.
    call(u"OpenSQL", {statement});
    const CallResult r = call(u"AS_GetRecords",
                              {dataset.providerName(), -1, QVariant(), 0, QString(), packStatementValues(values), QVariant()});
    dataset.open(r.result.value<DataPacket>());
    return dataset.recordCount() > 0;
}

int TdmClient::RunSQL(const QString& statement, const StatementValues& values)
{
    // Without values the count is the method's result; with values it comes back in an argument
    // slot instead.
    if (values.isEmpty())
        return call(u"ExecuteSQL", {statement}).result.toInt();
    // The server answers the rows changed in the owner data (argument 3).
    const CallResult r = call(u"AS_Execute", {QStringLiteral("pv_qry_Execute"), statement, packStatementValues(values), QVariant()});
    return r.args.size() > 3 ? r.args.at(3).toInt() : 0;
}

// ---- thin wrappers ----------------------------------------------------------------------

bool TdmClient::ServerLogin(const QString& operatorId, const QString& password)
{
    // Passes on only the server's yes or no; m_login and the cached tables are left untouched.
    return call(u"Login", {operatorId, password}).result.toBool();
}

QString TdmClient::AccountIdByNo(int number)
{
    return call(u"GetATypeID", {number}).result.toString();
}

QString TdmClient::GetParamFullName(int kind, const QString& id)
{
    static const QList<int> kNamedKinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 22, 23, 79, 106, 107, 110, 111, 112};
    // A blank id or a kind outside the list comes back unchanged without a server call, kind 10
    // for instance.
    if (id.trimmed().isEmpty() || !kNamedKinds.contains(kind))
        return id;
    const QString name = call(u"GetFullNameByID", {m_tables.basicTypeAttr(kind).ParamName, id}).result.toString();
    return name.isEmpty() ? id : name;
}

bool TdmClient::GetVchNumber1(int number, int billType, const QString& numberText, QString& result)
{
    // The three wrappers share one server method, told apart by the first argument. Here the
    // number travels as text in the slot where the other two send the date.
    const CallResult r = call(u"GetVchNumber", {1, billType, QString::number(number), numberText, QVariant()});
    result = r.args.value(4).toString();
    return r.result.toBool();
}

bool TdmClient::GetVchNumber2(int billType, const QString& dateText, QString& numberText)
{
    const CallResult r = call(u"GetVchNumber", {2, billType, dateText, numberText, QVariant()});
    // Overwrites the caller's input even when the method returns false, so keep a copy if the old
    // text is still needed.
    numberText = r.args.value(4).toString();
    return r.result.toBool();
}

bool TdmClient::GetVchNumber3(int billType, const QString& dateText)
{
    return call(u"GetVchNumber", {3, billType, dateText, QString(), QVariant()}).result.toBool();
}

int TdmClient::ServerBeginTrans()
{
    return call(u"BeginTrans").result.toInt();
}

int TdmClient::ServerCommitTrans()
{
    return call(u"CommitTrans").result.toInt();
}

int TdmClient::ServerRollbackTrans()
{
    return call(u"RollBackTrans").result.toInt();
}

void TdmClient::RunInServerTransaction(const std::function<void()>& work)
{
    // Stands outside the try: if the begin throws, work never runs and no rollback is sent.
    ServerBeginTrans();
    try {
        work();
        // Inside the try, so a commit that throws is followed by a rollback as well.
        ServerCommitTrans();
    } catch (...) {
        try {
            ServerRollbackTrans();
        } catch (...) { // the connection is gone: the server drops the transaction with it
        }
        // Rethrows the exception from work or the commit, not one from the rollback, whose own
        // handler has already ended.
        throw;
    }
}

} // namespace ledra::client
