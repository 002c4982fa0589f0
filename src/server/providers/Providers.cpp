/*
 * Runs what a session's datasets are prepared with and hands the rows out in parts. A provider
 * name resolves to a dataset; the prepare methods store a procedure or statement with its values
 * without running it, and applyPacket changes those values. The first fetch, page or totals call
 * runs it through keepRows, and later ones read the kept rows or cursor. Once all rows have gone
 * out they are dropped, and the next such call runs the dataset again. In contrast, execute runs
 * at once and keeps no rows.
 */
#include "server/providers/Providers.h"

#include "db/engine/Connection.h"
#include "db/procedures/operators/CostMask.h"
#include "db/statements/StatementRunner.h"
#include "server/execution/ProcedureRunner.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

#include "common/numeric/Decimal.h"

#include <algorithm>

namespace ledra::server {
namespace {

// Each entry points to a member of ProviderDatasets, not to an object, so one constant table
// serves every session's own datasets. The last column names a procedure that prepareFixed
// prepares on first use; only pv_Test has one. pv_dst_Custom is the one entry of kind Client, for
// which an unprepared fetch answers an empty result instead of an error.
const Providers::Info kProviders[] = {
    {"pv_sp_Execute", &ProviderDatasets::spExecute, Providers::Kind::Procedure, true, nullptr},
    {"pv_sp_Open", &ProviderDatasets::spOpen, Providers::Kind::Procedure, true, nullptr},
    {"pv_qry_Execute", &ProviderDatasets::qryExecute, Providers::Kind::Statement, true, nullptr},
    {"pv_qry_Open", &ProviderDatasets::qryOpen, Providers::Kind::Statement, true, nullptr},
    {"DataSetProvider", &ProviderDatasets::adoStoredProc, Providers::Kind::Procedure, false, nullptr},
    {"pv_Test", &ProviderDatasets::spTest, Providers::Kind::Procedure, false, "p_test;1"},
    {"pv_qry_BaseSelect", &ProviderDatasets::qryBaseSelect, Providers::Kind::Statement, true, nullptr},
    {"pv_sp_BaseSelect", &ProviderDatasets::spBaseSelect, Providers::Kind::Procedure, true, nullptr},
    {"pv_dst_Custom", &ProviderDatasets::dstCustom, Providers::Kind::Client, false, nullptr},
    {"timeProvider", &ProviderDatasets::timeProc, Providers::Kind::Procedure, true, nullptr},
};

db::Connection& connectionOf(TVornServer& session)
{
    return session.connection();
}

} // namespace

const Providers::Info& Providers::provider(const QString& name)
{
    // Case and surrounding blanks do not count, so " PV_TEST " finds pv_Test; an unknown name
    // throws.
    for (const Info& p : kProviders)
        if (name.trimmed().compare(QLatin1StringView(p.name), Qt::CaseInsensitive) == 0)
            return p;
    throw MethodError(QStringLiteral("服务器没有提供者 '%1'。").arg(name.trimmed()));
}

namespace {

// What a bound call holds, kept in the dataset for the fetch.
void keepCall(PreparedDataset& ds, const db::ProcedureCall& call)
{
    // Values are appended, so the dataset must have been cleared first, as both callers do. They
    // also bind before calling this, so a binding that throws leaves kind at None.
    ds.kind = PreparedDataset::Kind::Procedure;
    ds.procedure = &call.definition();
    for (int i = 0; i < call.params().size(); ++i)
        ds.values.append(call.valueAt(i));
    ds.extra = call.extraInputs();
}

} // namespace

void Providers::prepareProcedure(PreparedDataset& ds, const QString& name, const QVariant& nameValueList)
{
    ds.clear(); // a failed preparation leaves nothing of an earlier one to fetch
    const db::ProcedureDef& def = ProcedureRunner(m_session).find(name);
    db::ProcedureCall call(connectionOf(m_session), def, m_session.caller());
    ProcedureRunner::bindNameValueList(call, nameValueList);
    keepCall(ds, call);
}

void Providers::prepareProcedureFromPacket(PreparedDataset& ds, const QString& name, const QVariant& packet, bool blankTextAsSpace)
{
    ds.clear();
    const db::ProcedureDef& def = ProcedureRunner(m_session).find(name);
    db::ProcedureCall call(connectionOf(m_session), def, m_session.caller());
    ProcedureRunner::bindPacket(call, packet, blankTextAsSpace);
    keepCall(ds, call);
}

void Providers::prepareStatement(PreparedDataset& ds, const QString& name, const QVariant& values)
{
    ds.clear();
    const db::StatementDef& def = db::findStatement(name, m_session.caller());
    ds.kind = PreparedDataset::Kind::Statement;
    ds.statement = &def;
    ds.statementValues = db::statementValues(values);
}

void Providers::applyPacket(PreparedDataset& ds, const QVariant& packet)
{
    // Anything but a non-empty list means no new values: the dataset and its kept rows stay, so a
    // fetch can go on where it stopped.
    if (packet.metaType().id() != QMetaType::QVariantList || packet.toList().isEmpty())
        return;
    ds.dropPending();
    if (ds.kind == PreparedDataset::Kind::Statement) {
        // Merged by key: stored a=1, b=2 and a packet with b=3 give a=1, b=3.
        const QVariantHash more = db::statementValues(packet);
        for (auto it = more.constBegin(); it != more.constEnd(); ++it)
            ds.statementValues.insert(it.key(), it.value());
    } else if (ds.kind == PreparedDataset::Kind::Procedure) {
        db::ProcedureCall call(connectionOf(m_session), *ds.procedure, m_session.caller());
        // The call starts from the stored values, the packet is bound over them and the result is
        // read back, so values the binding does not touch survive.
        for (int i = 0; i < ds.values.size(); ++i)
            call.setValueAt(i, ds.values[i]);
        call.setExtraInputs(ds.extra);
        ProcedureRunner::bindPacket(call, packet, false);
        for (int i = 0; i < ds.values.size(); ++i)
            ds.values[i] = call.valueAt(i);
        if (!call.extraInputs().isEmpty())
            ds.extra = call.extraInputs();
    }
}

// The caller must have checked that the dataset is prepared: a kind other than Statement is taken
// as a procedure and its pointer dereferenced. A non-null cursor lets the procedure answer with a
// query instead of rows; if it does, the query is moved out for the caller to open. params is set
// for a procedure only.
DataPacket Providers::runForRows(PreparedDataset& ds, QVariant& params, std::optional<db::ResultQuery>* cursor)
{
    db::Connection& c = connectionOf(m_session);
    if (ds.kind == PreparedDataset::Kind::Statement) {
        if (!ds.statement->readOnly)
            throw MethodError(QStringLiteral("语句 %1 不返回记录，请通过 pv_qry_Execute 或 ExecuteSQL 执行。").arg(ds.statement->name));
        db::StatementResult r = db::runStatement(c, *ds.statement, ds.statementValues, m_session.caller());
        return std::move(r.rows);
    }
    db::ProcedureCall call(c, *ds.procedure, m_session.caller());
    for (int i = 0; i < ds.values.size(); ++i)
        call.setValueAt(i, ds.values[i]);
    call.setExtraInputs(ds.extra);
    if (cursor)
        call.acceptRowCursor();
    ProcedureRunner(m_session).run(call);
    // Written back so that parameters() can answer the output values of this run later without
    // running it again.
    for (int i = 0; i < ds.values.size(); ++i)
        ds.values[i] = call.valueAt(i);
    params = ProcedureRunner::parameterPacket(call);
    if (cursor && call.hasResultQuery())
        *cursor = std::move(call.resultQuery());
    return call.hasResult() ? call.result() : DataPacket();
}

QVariant Providers::keepRows(PreparedDataset& ds, bool forPages)
{
    // Rows of a run are still kept: running again would repeat the procedure's effects and reset
    // the position, so only the parameters are answered, rebuilt from the stored values.
    if (ds.hasPending)
        return parameters(ds);
    QVariant params;
    std::optional<db::ResultQuery> query;
    ds.pending = runForRows(ds, params, forPages ? &query : nullptr);
    if (query) {
        // The statement runs on a connection of the cursor's own, in a read
        // transaction of its own, so the session's later calls and
        // transactions never wait for it or see its snapshot.
        const db::Connection& c = connectionOf(m_session);
        ds.maskedColumns = query->maskedColumns;
        ds.cursor = std::make_shared<db::RowCursor>(c.engine(), c.databaseName(), std::move(*query), c.commandTimeout());
    }
    // Set last, so that a run or a cursor that throws leaves the dataset without pending rows and
    // the next call tries again.
    ds.hasPending = true;
    ds.sent = 0;
    return params;
}

qsizetype Providers::keptRowCount(const PreparedDataset& ds)
{
    return ds.cursor ? ds.cursor->rowCount() : ds.pending.rowCount();
}

DataPacket Providers::keptRows(PreparedDataset& ds, qsizetype from, qsizetype count)
{
    if (!ds.cursor)
        return ds.pending.rows(from, count);
    return db::maskCostColumns(ds.cursor->rows(from, count), ds.maskedColumns);
}

void Providers::prepareFixed(PreparedDataset& ds, const Info& provider)
{
    if (ds.kind == PreparedDataset::Kind::None && provider.fixedProcedure)
        prepareProcedure(ds, QString::fromLatin1(provider.fixedProcedure), QVariant());
}

// A negative count asks for all the rows left, 0 for the fields alone. With 250 rows and a count
// of 100 the calls send 100, 100 and 50; the third reaches the total and drops the rows, so a
// fourth runs the dataset again.
Providers::Fetch Providers::fetch(PreparedDataset& ds, int count, const Info* provider)
{
    if (provider)
        prepareFixed(ds, *provider);
    Fetch out;
    if (ds.kind == PreparedDataset::Kind::None) {
        if (provider && provider->kind == Kind::Client)
            return out; // nothing ever fills this dataset: no fields, no rows
        throw MethodError(QStringLiteral("提供者 %1 的数据集还没有准备：请先调用 OpenProc、OpenSQL 或在命令文本中给出名称。")
                              .arg(provider ? QString::fromLatin1(provider->name) : QString()));
    }
    // The fields alone open a cursor where the procedure allows one: the
    // rows then follow in parts or pages without running it to its end now.
    out.params = keepRows(ds, count == 0);
    const qsizetype total = keptRowCount(ds);
    const qsizetype left = total - ds.sent;
    const qsizetype n = count < 0 ? left : std::min<qsizetype>(count, left);
    out.rows = keptRows(ds, ds.sent, n);
    out.sent = n;
    ds.sent += n;
    // A count of 0 keeps even an empty result, so the fetch that follows the fields does not run
    // the procedure a second time.
    if (ds.sent >= total && count != 0)
        ds.dropPending();
    return out;
}

Providers::Page Providers::page(PreparedDataset& ds, qsizetype from, int count, const Info& provider)
{
    if (from < 0 || count < 1 || count > kMaxPageRows)
        throw MethodError(QStringLiteral("每页的行数应在 1 到 %1 之间，起始行不能为负数。").arg(kMaxPageRows));
    prepareFixed(ds, provider);
    if (ds.kind == PreparedDataset::Kind::None)
        throw MethodError(
            QStringLiteral("提供者 %1 的数据集还没有准备：请先调用 OpenProc 或 OpenSQL。").arg(QString::fromLatin1(provider.name)));
    Page out;
    out.params = keepRows(ds, true);
    out.total = keptRowCount(ds);
    out.rows = keptRows(ds, from, count);
    if (ds.delivered.size() != std::size_t(out.total)) {
        ds.delivered.assign(std::size_t(out.total), false);
        ds.deliveredCount = 0;
    }
    // The end is cut at the total and a row counts once, so reading a page again does not bring
    // the drop nearer. With 250 rows, pages of 100 from 0, 100 and 200 add 100, 100 and 50 and
    // complete the count, in whatever order they are read.
    const qsizetype end = std::min(out.total, from + qsizetype(count));
    for (qsizetype r = from; r < end; ++r) {
        if (!ds.delivered[std::size_t(r)]) {
            ds.delivered[std::size_t(r)] = true;
            ++ds.deliveredCount;
        }
    }
    // An empty result is complete at once, 0 of 0, and is dropped after its first page.
    if (ds.deliveredCount >= out.total)
        ds.dropPending();
    return out;
}

namespace {

bool isSummable(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

bool isPlainIdentifier(QStringView name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// The sum of one column of kept rows, as the cursor's totals answer it.
QVariant columnSum(const DataPacket& rows, int column)
{
    const FieldInfo& f = rows.fields().at(column);
    // Nulls are skipped, and a column without any value gives a null rather than 0, as SUM does in
    // SQL. Decimal and currency values are added as Decimal, so no rounding through double enters.
    bool any = false;
    Decimal exact;
    qint64 whole = 0;
    double real = 0;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        if (rows.isNull(r, column))
            continue;
        any = true;
        const QVariant v = rows.value(r, column);
        if (f.type == FieldType::Decimal || f.type == FieldType::Currency)
            exact += v.value<Decimal>();
        else if (f.type == FieldType::Float)
            real += v.toDouble();
        else
            whole += v.toLongLong();
    }
    if (!any)
        return QVariant();
    if (f.type == FieldType::Decimal || f.type == FieldType::Currency)
        return QVariant::fromValue(exact);
    return f.type == FieldType::Float ? QVariant(real) : QVariant(whole);
}

} // namespace

// Sums come in the order of the requested names, and every name is checked before any sum is made.
// Rows are neither marked as delivered nor dropped, so a page or fetch can follow on the same run.
QVariantList Providers::totals(PreparedDataset& ds, const QStringList& fields, const Info& provider)
{
    prepareFixed(ds, provider);
    if (ds.kind == PreparedDataset::Kind::None)
        throw MethodError(
            QStringLiteral("提供者 %1 的数据集还没有准备：请先调用 OpenProc 或 OpenSQL。").arg(QString::fromLatin1(provider.name)));
    (void)keepRows(ds, true);
    const QList<FieldInfo>& known = ds.cursor ? ds.cursor->fields() : ds.pending.fields();
    QList<int> indexes;
    for (const QString& name : fields) {
        int found = -1;
        for (int i = 0; i < known.size(); ++i)
            if (known[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        if (found < 0)
            throw MethodError(QStringLiteral("结果中没有字段 %1，不能合计。").arg(name));
        if (!isSummable(known[found].type) || !isPlainIdentifier(known[found].name))
            throw MethodError(QStringLiteral("字段 %1 不是数值字段，不能合计。").arg(name));
        indexes.append(found);
    }
    QVariantList out;
    if (ds.cursor) {
        out = ds.cursor->totals(indexes);
        for (int i = 0; i < indexes.size(); ++i)
            if (ds.maskedColumns.contains(known[indexes[i]].name, Qt::CaseInsensitive))
                out[i] = QVariant(); // what the pages empty, the total does not tell
        return out;
    }
    for (int column : indexes)
        out.append(columnSum(ds.pending, column));
    return out;
}

Providers::Executed Providers::execute(PreparedDataset& ds)
{
    // Rows of an earlier run are dropped first, so that a later fetch does not answer them as if
    // they belonged to this one.
    ds.dropPending();
    if (ds.kind == PreparedDataset::Kind::None)
        throw MethodError(QStringLiteral("数据集还没有准备：请在命令文本中给出名称。"));
    Executed out;
    if (ds.kind == PreparedDataset::Kind::Statement) {
        const db::StatementResult r = db::runStatement(connectionOf(m_session), *ds.statement, ds.statementValues, m_session.caller());
        out.rowsAffected = r.hasRows ? -1 : r.rowsAffected;
        return out;
    }
    (void)runForRows(ds, out.params);
    return out;
}

// Each parameter becomes a list of name, value, type and direction, in the order the catalogue
// gives. One beyond the stored values gets an invalid QVariant; a statement or an unprepared
// dataset has no packet at all.
QVariant Providers::parameters(const PreparedDataset& ds)
{
    if (ds.kind != PreparedDataset::Kind::Procedure)
        return QVariant();
    const QList<db::ProcParam> params = db::ProcedureCatalogue::parametersOf(*ds.procedure);
    QVariantList packet;
    for (int i = 0; i < params.size(); ++i)
        packet.append(QVariant(
            QVariantList{params[i].name, i < ds.values.size() ? ds.values[i] : QVariant(), int(params[i].type), int(params[i].dir)}));
    return packet;
}

} // namespace ledra::server
