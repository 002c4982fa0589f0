/*
 * Passes the report engine's ledger requests to the client's data module and turns the answers
 * into plain Qt values. Procedure parameters go out as two parallel lists, statement values as
 * name and value pairs, and result sets come back as rows taken from the data set's packet. The
 * class holds just a reference to the data module, which must outlive it.
 */
#include "report/program/ClientLedger.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::report {
namespace {

void split(const LedgerValues& params, QStringList& names, QVariantList& values)
{
    // Both lists grow together, so names[i] belongs to values[i].
    for (const auto& [name, value] : params) {
        names.append(name);
        values.append(value);
    }
}

QList<QVariantList> rowsOf(const client::ClientDataSet& set)
{
    QList<QVariantList> rows;
    const DataPacket& data = set.data();
    for (qsizetype r = 0; r < data.rowCount(); ++r)
        rows.append(data.row(r));
    return rows;
}

} // namespace

int ClientLedger::ExecProc(const QString& procedure, const LedgerValues& params, QHash<QString, QVariant>& outputs)
{
    QStringList names;
    QVariantList values;
    split(params, names, values);
    controls::TParams out;
    const int result = m_dm.ExecProc(procedure, names, values, &out);
    // Names are keyed in lower case, so callers must look them up that way; of two that differ in
    // case alone, the later one stays.
    outputs.clear();
    for (int i = 0; i < out.Count(); ++i)
        outputs.insert(out.Items(i).Name.toLower(), out.Items(i).Value);
    return result;
}

QList<QVariantList> ClientLedger::OpenProc(const QString& procedure, const LedgerValues& params)
{
    QStringList names;
    QVariantList values;
    split(params, names, values);
    client::ClientDataSet set;
    // A negative result gives an empty list, which a caller cannot tell from a procedure that
    // found no rows.
    if (m_dm.OpenProcData(procedure, names, values, set) < 0)
        return {};
    return rowsOf(set);
}

QList<QVariantList> ClientLedger::OpenStatement(const QString& statement, const LedgerValues& values)
{
    client::ClientDataSet set;
    client::StatementValues v;
    for (const auto& [name, value] : values)
        v.append({name, value});
    m_dm.OpenSQLData(statement, set, v);
    return rowsOf(set);
}

int ClientLedger::GetAccPeriod()
{
    return m_dm.GetAccPeriod();
}

} // namespace ledra::report
