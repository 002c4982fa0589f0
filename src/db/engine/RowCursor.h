#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <utility>

namespace ledra::db {

class Connection;
class Engine;

// The rows a procedure answers as a statement not yet run: its text with
// ":name" placeholders, the bound values and the packet's fields. Whoever
// takes the result decides how it is read: all at once (SqlQuery::
// fetchPacket, inside the procedure's transaction) or page by page through
// a RowCursor.
struct ResultQuery {
    QString sql;
    QList<std::pair<QString, QVariant>> values;
    QList<FieldInfo> fields;
    // Columns every page empties (cost the caller may not see).
    QStringList maskedColumns;
    // A statement with the same placeholders that counts the rows, where it
    // is cheaper than counting the rows of sql (which the cursor does
    // without one): the rows' columns are never computed for it.
    QString countSql;

    ResultQuery() = default;
    ResultQuery(QString text, QList<FieldInfo> columns)
        : sql(std::move(text))
        , fields(std::move(columns))
    {
    }
    ResultQuery& bind(const QString& name, const QVariant& value)
    {
        values.append({name.startsWith(u':') ? name.mid(1) : name, value});
        return *this;
    }
    // Runs it on the connection and reads every row.
    DataPacket fetchAll(Connection& c) const;
};

// An open result read in pages without running the statement to its end:
// the rows of `query` on a connection of its own to the database (so the
// session's statements and transactions never meet its snapshot), in one
// read transaction that lasts as long as the cursor. SQLite steps the
// statement, restarting it for a page before the one it stands on;
// PostgreSQL keeps a scrollable cursor and moves it. Not thread-safe; the
// cursor belongs to the thread that made it, as its connection does.
class RowCursor {
public:
    // Opens the connection, begins the read transaction, counts the rows and
    // runs the statement; throws DbError when any of it fails.
    RowCursor(const Engine& engine, const QString& database, ResultQuery query, int commandTimeoutSeconds);
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    qsizetype rowCount() const { return m_total; }
    const QList<FieldInfo>& fields() const { return m_query.fields; }
    // Rows from .. from+count-1 (fewer at the end, none past it).
    DataPacket rows(qsizetype from, qsizetype count);
    // The sums of the named numeric fields over every row, in the cursor's
    // snapshot, computed by the database (no row is read here): decimals
    // exact at the field's scale, integers as integers, null for no rows.
    // Every name must be one of the fields (the caller checks it).
    QVariantList totals(const QList<int>& fieldIndexes);

    class Reader;

private:
    ResultQuery m_query;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Reader> m_reader;
    qsizetype m_total = 0;
};

} // namespace ledra::db
