/*
 * Keeps the list of account sets as table rows: it creates the table when it is missing, then
 * adds, removes and reads rows. One lookup pairs each table name with its DDL template, whose
 * {{ID}} mark goes through applyDialect for the connection's kind before it runs. Registering
 * makes sure the tables exist first; removing and reading go straight to cwb_Zt and rely on it
 * being there.
 */
#include "db/procedures/accountsets/AccountSetList.h"

#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

// "order" is a reserved word in SQL: the column is ztorder and is reported
// under the name "ORDER".
struct ListTable {
    const char* table;
    const char* ddl;
};

ListTable listTable(AccountSetListKind kind)
{
    switch (kind) {
    case AccountSetListKind::WithFullName:
        return {"cwb_Zt", "CREATE TABLE cwb_Zt (ztorder {{ID}}, dbname VARCHAR(50), fullname VARCHAR(50))"};
    case AccountSetListKind::Qf:
        return {"ZtDb", "CREATE TABLE ZtDb (ztid {{ID}}, dbname VARCHAR(50), ztname VARCHAR(50))"};
    case AccountSetListKind::Standard:
        break;
    }
    return {"cwb_Zt", "CREATE TABLE cwb_Zt (ztorder {{ID}}, dbname VARCHAR(50), wh_mc VARCHAR(50))"};
}

} // namespace

void ensureAccountSetList(Connection& master, AccountSetListKind kind)
{
    const ListTable t = listTable(kind);
    // Only the name is tested. Standard and WithFullName share cwb_Zt, so the kind that comes
    // first fixes the columns and the other then changes nothing.
    if (tableExists(master, QString::fromLatin1(t.table)))
        return;
    master.execute(applyDialect(QString::fromLatin1(t.ddl), master.kind()));
}

void ensureAccountSetLists(Connection& master)
{
    ensureAccountSetList(master, AccountSetListKind::Standard);
    ensureAccountSetList(master, AccountSetListKind::Qf);
}

void registerAccountSet(Connection& master, const QString& dbName, const QString& name)
{
    ensureAccountSetLists(master);
    SqlQuery(master, QStringLiteral("INSERT INTO cwb_Zt (dbname, wh_mc) VALUES (:db, :name)"))
        .bind(QStringLiteral("db"), dbName)
        .bind(QStringLiteral("name"), name)
        .exec();
}

bool unregisterAccountSet(Connection& master, qint64 order)
{
    SqlQuery q(master, QStringLiteral("DELETE FROM cwb_Zt WHERE ztorder = :o"));
    q.bind(QStringLiteral("o"), order).exec();
    // A number without a row deletes nothing and gives false.
    return q.rowsAffected() > 0;
}

DataPacket accountSetRows(Connection& master)
{
    SqlQuery q(master, QStringLiteral("SELECT wh_mc, dbname, ztorder FROM cwb_Zt ORDER BY ztorder"));
    // Fields pair with the selected columns by position, so both lists must keep one order.
    return q.exec().fetchPacket({{QStringLiteral("wh_mc"), FieldType::String, 50},
                                 {QStringLiteral("DBNAME"), FieldType::String, 50},
                                 {QStringLiteral("ORDER"), FieldType::Integer}});
}

} // namespace ledra::db
