// The provider interface: AS_GetRecords, AS_Execute, AS_GetParams and
// AS_RowRequest on the named providers, with the owner-data requests of
// the client's TQueryDataSet ([ "TQueryDataSet", procedure name ]).
//
// Every request runs under the session's instance lock. Parameter packets
// are bound BY NAME on every path.
#include "protocol/interface/ArgumentCheck.h"
#include "server/execution/ProcedureRunner.h"
#include "server/providers/Providers.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

#include <QtCore/QMutexLocker>

#include <algorithm>
#include <limits>

namespace ledra::server {
namespace {

// The procedure a TQueryDataSet request names; nullopt for a standard
// request.
std::optional<QString> queryDataSetProcedure(const QVariant& ownerData)
{
    if (ownerData.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList od = ownerData.toList();
    if (od.isEmpty() || od[0].toString() != u"TQueryDataSet")
        return std::nullopt;
    if (od.size() < 2 || od[1].toString().trimmed().isEmpty())
        throw MethodError(QStringLiteral("TQueryDataSet 请求缺少存储过程名（OwnerData 的第 2 个元素）。"));
    return od[1].toString().trimmed();
}

// Prepares ADOStoredProc for a TQueryDataSet request: with command text
// the generic statement procedure "ExecSQL" runs the statement that the
// text names, the packet's elements being the statement's values;
// otherwise the named procedure with the packet bound by name.
PreparedDataset& prepareQueryDataSet(Providers& providers, TVornServer& session, const QString& procedure, const QString& commandText,
                                     const QVariant& packet, bool blankTextAsSpace)
{
    PreparedDataset& ds = session.datasets().adoStoredProc;
    if (!commandText.trimmed().isEmpty()) {
        QVariantList values{QVariant(QVariantList{QStringLiteral("@szSQL"), commandText.trimmed()})};
        if (packet.metaType().id() == QMetaType::QVariantList)
            values += packet.toList();
        providers.prepareProcedureFromPacket(ds, QStringLiteral("ExecSQL"), values, false);
    } else {
        providers.prepareProcedureFromPacket(ds, procedure, packet, blankTextAsSpace);
    }
    return ds;
}

// A standard (not TQueryDataSet) request on a named provider: the command
// text names a statement or procedure where the provider allows it,
// otherwise the provider's own dataset takes the packet.
PreparedDataset& prepareStandard(Providers& providers, MethodCall& call, const Providers::Info& p, const QString& commandText,
                                 const QVariant& packet)
{
    PreparedDataset& ds = call.session.datasets().*p.dataset;
    if (!commandText.trimmed().isEmpty()) {
        if (!p.commandText)
            throw MethodError(QStringLiteral("提供者 %1 不接受命令文本。").arg(QString::fromLatin1(p.name)));
        if (p.kind == Providers::Kind::Statement)
            providers.prepareStatement(ds, commandText, packet);
        else
            providers.prepareProcedureFromPacket(ds, commandText, packet, false);
    } else {
        providers.prepareFixed(ds, p);
        providers.applyPacket(ds, packet);
    }
    return ds;
}

// AS_GetRecords(ProviderName, Count, RecsOut out, Options, CommandText,
// Params in/out, OwnerData in/out) -> data packet.
void getRecords(MethodCall& call)
{
    QMutexLocker lock(&call.session.instanceLock());
    call.session.connection();
    Providers providers(call.session);
    const QString commandText = call.text(4);
    const QVariant packet = call.arg(5);
    Providers::Fetch f;
    if (auto procedure = queryDataSetProcedure(call.arg(6))) {
        PreparedDataset& ds = prepareQueryDataSet(providers, call.session, *procedure, commandText, packet, true);
        f = providers.fetch(ds, -1);
    } else {
        const Providers::Info& p = Providers::provider(call.text(0));
        PreparedDataset& ds = prepareStandard(providers, call, p, commandText, packet);
        f = providers.fetch(ds, call.arg(1).isNull() ? -1 : call.int32(1), &p); // no count: all rows
    }
    call.setOut(2, qlonglong(f.sent));
    if (!f.params.isNull())
        call.setOut(5, f.params);
    call.result = QVariant::fromValue(f.rows);
}

// GetRecordPage(ProviderName, FromRow, Count, TotalRows out) -> data packet:
// one page of what OpenProc / OpenSQL prepared on the provider, the result
// kept on the server between pages.
// The provider named by argument 0 whose kept result a page or a total
// reads; `what` names the refusal of a provider that keeps none.
const Providers::Info& keptResultProvider(MethodCall& call, const char16_t* what)
{
    call.session.connection();
    const Providers::Info& p = Providers::provider(call.text(0));
    if (p.kind == Providers::Kind::Client)
        throw MethodError(QStringLiteral("提供者 %1 没有%2的数据。").arg(QString::fromLatin1(p.name), QString::fromUtf16(what)));
    return p;
}

void getRecordPage(MethodCall& call)
{
    QMutexLocker lock(&call.session.instanceLock());
    const Providers::Info& p = keptResultProvider(call, u"可分页读取");
    Providers::Page page = Providers(call.session).page(call.session.datasets().*p.dataset, call.int32(1), call.int32(2), p);
    call.setOut(3, int(std::min<qsizetype>(page.total, std::numeric_limits<int>::max())));
    call.result = QVariant::fromValue(page.rows);
}

// GetRecordTotals(ProviderName, Fields) -> the sums of the named fields over
// every row of the provider's kept result, in the order asked.
void getRecordTotals(MethodCall& call)
{
    QMutexLocker lock(&call.session.instanceLock());
    const Providers::Info& p = keptResultProvider(call, u"可合计");
    QStringList fields;
    for (const QVariant& v : call.arg(1).toList())
        fields.append(v.toString());
    call.result = Providers(call.session).totals(call.session.datasets().*p.dataset, fields, p);
}

// AS_Execute(ProviderName, CommandText, Params in/out, OwnerData in/out).
// A statement run on a statement provider answers in OwnerData how many rows
// it changed (-1 for a reading statement), as ExecuteSQL does as its result.
void execute(MethodCall& call)
{
    QMutexLocker lock(&call.session.instanceLock());
    call.session.connection();
    Providers providers(call.session);
    const QString commandText = call.text(1);
    const QVariant packet = call.arg(2);
    Providers::Executed done;
    if (auto procedure = queryDataSetProcedure(call.arg(3))) {
        done = providers.execute(prepareQueryDataSet(providers, call.session, *procedure, commandText, packet, false));
    } else {
        const Providers::Info& p = Providers::provider(call.text(0));
        PreparedDataset& ds = prepareStandard(providers, call, p, commandText, packet);
        done = providers.execute(ds);
        if (ds.kind == PreparedDataset::Kind::Statement)
            call.setOut(3, done.rowsAffected);
    }
    if (!done.params.isNull())
        call.setOut(2, done.params);
}

// AS_GetParams(ProviderName, OwnerData in/out) -> parameter packet.
void getParams(MethodCall& call)
{
    QMutexLocker lock(&call.session.instanceLock());
    call.session.connection();
    Providers providers(call.session);
    if (auto procedure = queryDataSetProcedure(call.arg(1))) {
        PreparedDataset& ds = call.session.datasets().adoStoredProc;
        providers.prepareProcedure(ds, *procedure, QVariant());
        call.result = Providers::parameters(ds);
        return;
    }
    const Providers::Info& p = Providers::provider(call.text(0));
    const PreparedDataset& ds = call.session.datasets().*p.dataset;
    if (ds.procedure && !ds.procedure->beforeLogin && !call.session.caller().loggedIn)
        throw MethodError(iface::notLoggedInMessage(ds.procedure->name));
    call.result = Providers::parameters(ds);
}

// AS_RowRequest(ProviderName, Row, RequestType, OwnerData in/out): the
// datasets have no detail sets or blobs to fetch by row, so the answer is
// empty; a TQueryDataSet request still names a procedure that must exist.
void rowRequest(MethodCall& call)
{
    QMutexLocker lock(&call.session.instanceLock());
    call.session.connection();
    if (auto procedure = queryDataSetProcedure(call.arg(3))) {
        Providers(call.session).prepareProcedure(call.session.datasets().adoStoredProc, *procedure, QVariant());
    } else {
        Providers::provider(call.text(0));
    }
    call.result = QVariant();
}

} // namespace

void registerProvider(MethodTable& t)
{
    t.add("AS_GetRecords", MethodAccess::throughCatalogue(), getRecords);
    t.add("AS_Execute", MethodAccess::throughCatalogue(), execute);
    t.add("AS_GetParams", MethodAccess::throughCatalogue(), getParams);
    t.add("AS_RowRequest", MethodAccess::throughCatalogue(), rowRequest);
    t.add("GetRecordPage", MethodAccess::throughCatalogue(), getRecordPage);
    t.add("GetRecordTotals", MethodAccess::throughCatalogue(), getRecordTotals);
}

} // namespace ledra::server
