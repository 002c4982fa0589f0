#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlQuery>

#include "db/engine/Connection.h"
#include "db/engine/SqliteStatement.h"

namespace ledra::db {

// A parameterised statement on a connection. Values are always bound
// (":name" placeholders), never pasted into the text. Every failure throws
// DbError with the database's message; a statement stopped by the command
// time-out says so.
class SqlQuery {
public:
    SqlQuery(Connection& connection, const QString& sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    // Binds ":name". Decimals must be bound as scaled integers (their column's
    // units) so that no rounding happens out of sight: binding a Decimal
    // variant throws std::logic_error.
    SqlQuery& bind(const QString& name, const QVariant& value);
    // Typed binds for statements that bind many values: on SQLite they go
    // to the statement without a QVariant in between (PostgreSQL takes them
    // through Qt as bind would). A null QString binds NULL, as through bind.
    SqlQuery& bindInteger(const QString& name, qint64 value);
    SqlQuery& bindText(const QString& name, const QString& value);
    SqlQuery& bindReal(const QString& name, double value);
    SqlQuery& bindNull(const QString& name);
    // The same by position, for writers that made the text and so know
    // where each placeholder stands: position is the parameter's 1-based
    // index as SQLite numbers them (distinct names in the order they first
    // appear), name its name. On SQLite the position saves finding the
    // name (a position that is not the name's is found by the name, so it
    // never binds another parameter); PostgreSQL binds by the name.
    SqlQuery& bindInteger(int position, const QString& name, qint64 value);
    SqlQuery& bindText(int position, const QString& name, const QString& value);
    SqlQuery& exec();

    bool next();
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    // The cell as a whole number or a text (NULL: 0, ''), read without a
    // QVariant in between: for reads of many rows.
    qint64 integer(int column) const;
    QString text(int column) const;
    int rowsAffected() const;

    // The remaining rows as a data packet. With fields given, cells are
    // converted to those types (decimal columns read as units at the field's
    // scale); otherwise the field list is taken from the result.
    DataPacket fetchPacket(const QList<FieldInfo>& fields = {});
    // At most maxRows of the rows that follow, with the fields given; the
    // statement stays on its row for the next call (a cursor's page).
    DataPacket fetchPacket(const QList<FieldInfo>& fields, qsizetype maxRows);
    // Steps over up to n rows without reading them; returns how many there were.
    qsizetype skip(qsizetype n);

    // Shortcut: the first column of the first row, or a null QVariant.
    QVariant scalar();

private:
    QSqlQuery& query() const { return m_statement->query; }
    // The statement itself on SQLite, else nullptr (Qt's query runs it).
    SqliteStatement* sqlite() const { return m_statement->sqlite.get(); }
    [[noreturn]] void throwFailure(const QString& message) const;
    void bindThroughQt(const QString& name, const QVariant& value);
    // Where the caller's reading stands, so that a packet read straight from
    // the engine starts at the first row the caller has not seen.
    enum class Position { BeforeFirst, OnRow, AtEnd };
    // Reads (packet given) or steps over (no packet) up to maxRows rows
    // straight from the SQLite statement; false when it is not SQLite's.
    bool readSqliteRows(DataPacket* packet, int columns, qsizetype maxRows, qsizetype& read);

    Connection& m_connection;
    Connection::PreparedStatement* m_statement;
    Position m_position = Position::BeforeFirst;
};

// The typed binds and reads are inline: a posting makes some thousand of
// them a bill, and on SQLite each is a check and SQLite's own call.

inline SqlQuery& SqlQuery::bindInteger(const QString& name, qint64 value)
{
    if (SqliteStatement* st = sqlite())
        st->bindInteger(name, value);
    else
        bindThroughQt(name, QVariant(qlonglong(value)));
    return *this;
}

inline SqlQuery& SqlQuery::bindText(const QString& name, const QString& value)
{
    if (SqliteStatement* st = sqlite())
        st->bindText(name, value);
    else
        bindThroughQt(name, QVariant(value)); // as bind(name, value) would
    return *this;
}

inline SqlQuery& SqlQuery::bindInteger(int position, const QString& name, qint64 value)
{
    if (SqliteStatement* st = sqlite())
        st->bindInteger(position, name, value);
    else
        bindThroughQt(name, QVariant(qlonglong(value)));
    return *this;
}

inline SqlQuery& SqlQuery::bindText(int position, const QString& name, const QString& value)
{
    if (SqliteStatement* st = sqlite())
        st->bindText(position, name, value);
    else
        bindThroughQt(name, QVariant(value));
    return *this;
}

inline qint64 SqlQuery::integer(int column) const
{
    if (const SqliteStatement* st = sqlite())
        return m_position == Position::OnRow ? st->integer(column) : 0;
    return query().value(column).toLongLong();
}

inline QString SqlQuery::text(int column) const
{
    if (const SqliteStatement* st = sqlite())
        return m_position == Position::OnRow ? st->text(column) : QString();
    return query().value(column).toString();
}

} // namespace ledra::db
