#include "db/engine/SqlQuery.h"

#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/TextCheck.h"
#include "db/engine/SqliteStatement.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ledra::db {
namespace {

FieldType fieldTypeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

} // namespace

SqlQuery::SqlQuery(Connection& connection, const QString& sql)
    : m_connection(connection)
    , m_statement(connection.acquireStatement(sql))
{
}

SqlQuery::~SqlQuery()
{
    m_connection.releaseStatement(m_statement);
}

SqlQuery& SqlQuery::bind(const QString& name, const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        throw std::logic_error("bind decimals as scaled integers");
    if (SqliteStatement* st = sqlite())
        st->bind(name, value);
    else
        bindThroughQt(name, value);
    return *this;
}

void SqlQuery::bindThroughQt(const QString& name, const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QString>() && value.toString().contains(QChar(u'\0')))
        throw DbError(nulInTextRefusal(name.startsWith(u':') ? QStringView(name).mid(1) : QStringView(name)));
    query().bindValue(name.startsWith(u':') ? name : u':' + name, value);
}

SqlQuery& SqlQuery::bindReal(const QString& name, double value)
{
    if (SqliteStatement* st = sqlite())
        st->bindReal(name, value);
    else
        bindThroughQt(name, QVariant(value));
    return *this;
}

SqlQuery& SqlQuery::bindNull(const QString& name)
{
    if (SqliteStatement* st = sqlite())
        st->bindNull(name);
    else
        bindThroughQt(name, QVariant());
    return *this;
}

void SqlQuery::throwFailure(const QString& message) const
{
    if (m_connection.statementTimedOut())
        throw DbError(QStringLiteral("语句执行超过 %1 秒，已被取消。").arg(m_connection.commandTimeout()));
    throw DbError(message);
}

bool SqlQuery::next()
{
    if (m_position == Position::AtEnd)
        return false; // forward only: past the end stays there
    bool row = false;
    if (SqliteStatement* st = sqlite()) {
        if (m_position == Position::BeforeFirst) {
            row = st->hasFirstRow(); // the run stands on its first row already
        } else {
            const SqliteStatement::Step step = st->step();
            if (step == SqliteStatement::Step::Failed) {
                m_position = Position::AtEnd;
                throwFailure(st->errorText());
            }
            row = step == SqliteStatement::Step::Row;
        }
    } else {
        row = query().next();
    }
    m_position = row ? Position::OnRow : Position::AtEnd;
    return row;
}

SqlQuery& SqlQuery::exec()
{
    m_position = Position::BeforeFirst;
    m_connection.statementStarting();
    if (SqliteStatement* st = sqlite()) {
        if (!st->exec())
            throwFailure(st->errorText());
        return *this;
    }
    if (!query().exec())
        throwFailure(query().lastError().text());
    return *this;
}

QVariant SqlQuery::value(int column) const
{
    if (const SqliteStatement* st = sqlite())
        return m_position == Position::OnRow ? st->value(column) : QVariant();
    return query().value(column);
}

QVariant SqlQuery::value(const QString& column) const
{
    if (const SqliteStatement* st = sqlite())
        return value(st->columnIndex(column));
    return query().value(column);
}

int SqlQuery::rowsAffected() const
{
    if (const SqliteStatement* st = sqlite())
        return st->rowsAffected();
    return query().numRowsAffected();
}

QVariant SqlQuery::scalar()
{
    return next() ? value(0) : QVariant();
}

namespace {

// How the cells of a column go from SQLite into the packet, chosen once a
// read from the field's type; a cell of another storage class than its
// route expects takes the generic conversions.
enum class CellRoute : std::uint8_t { Text, Blob, Integer, Float, Decimal, Other };

CellRoute routeOf(FieldType t)
{
    switch (t) {
    case FieldType::Blob:
        return CellRoute::Blob;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::SmallInt:
        return CellRoute::Integer;
    case FieldType::Float:
        return CellRoute::Float;
    case FieldType::Decimal:
    case FieldType::Currency:
        return CellRoute::Decimal;
    default:
        return DataPacket::storesText(t) ? CellRoute::Text : CellRoute::Other;
    }
}

} // namespace

// Reads the rows straight from the SQLite statement: text cells go from
// SQLite's UTF-8 into the packet's UTF-8 as they are, other cells take the
// same conversions as value(). The run has already stepped to the first
// row, so the statement stands on the first row the caller has not read
// unless the caller has read rows itself. Without a packet the rows are only
// stepped over (a cursor moving to its page).
//
// Each cell is fetched once (sqlite3_column_value) and read through the
// value's own accessors: every sqlite3_column_* call looks the cell up
// again. The value is unprotected, which SQLite allows on the connection's
// own thread, the only one a Connection is used on.
bool SqlQuery::readSqliteRows(DataPacket* packet, int columns, qsizetype maxRows, qsizetype& read)
{
    read = 0;
    SqliteStatement* statement = sqlite();
    if (!statement || !statement->active())
        return false;
    sqlite3_stmt* st = statement->handle();
    if (m_position == Position::AtEnd)
        return true;
    bool onRow = statement->hasFirstRow() && m_position == Position::BeforeFirst;
    const int available = packet ? std::min(columns, sqlite3_column_count(st)) : 0;
    std::vector<CellRoute> routes(static_cast<std::size_t>(available));
    for (int i = 0; i < available; ++i)
        routes[std::size_t(i)] = routeOf(packet->fields()[i].type);
    while (read < maxRows) {
        if (!onRow) {
            if (m_position == Position::BeforeFirst) {
                m_position = Position::AtEnd;
                return true; // the statement gave no row
            }
            const SqliteStatement::Step step = statement->step();
            if (step == SqliteStatement::Step::End) {
                m_position = Position::AtEnd;
                return true;
            }
            if (step == SqliteStatement::Step::Failed) {
                m_position = Position::AtEnd;
                throwFailure(statement->errorText());
            }
        }
        onRow = false;
        m_position = Position::OnRow;
        ++read;
        if (!packet)
            continue;
        packet->beginRow();
        for (int i = 0; i < available; ++i) {
            sqlite3_value* cell = sqlite3_column_value(st, i);
            const int kind = sqlite3_value_type(cell);
            if (kind == SQLITE_NULL) {
                packet->appendNull();
                continue;
            }
            switch (routes[std::size_t(i)]) {
            case CellRoute::Text:
            case CellRoute::Blob:
                if (kind == SQLITE_TEXT || (kind == SQLITE_BLOB && routes[std::size_t(i)] == CellRoute::Blob)) {
                    const void* bytes = kind == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(cell)) : sqlite3_value_blob(cell);
                    packet->appendText(QByteArrayView(static_cast<const char*>(bytes),
                                                      sqlite3_value_bytes(cell))); // the length after the bytes, as SQLite asks
                    continue;
                }
                break;
            case CellRoute::Integer:
                if (kind == SQLITE_INTEGER) {
                    packet->appendInteger(sqlite3_value_int64(cell));
                    continue;
                }
                break;
            case CellRoute::Decimal:
                // Stored as units at the column's scale.
                packet->appendInteger(kind == SQLITE_INTEGER ? sqlite3_value_int64(cell) : statement->value(i).toLongLong());
                continue;
            case CellRoute::Float:
                if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) {
                    packet->appendFloat(sqlite3_value_double(cell)); // a computed number: no variant on the way
                    continue;
                }
                break;
            case CellRoute::Other:
                break;
            }
            packet->appendValue(statement->value(i));
        }
        for (int i = available; i < columns; ++i)
            packet->appendNull();
    }
    return true;
}

namespace {

QList<FieldInfo> fieldsOfRecord(const QSqlRecord& record)
{
    QList<FieldInfo> fields;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        fields.append(FieldInfo{f.name(), fieldTypeOf(f), f.length() > 0 ? int(f.length()) : 0, 0, 0});
    }
    return fields;
}

} // namespace

DataPacket SqlQuery::fetchPacket(const QList<FieldInfo>& given)
{
    return fetchPacket(given, std::numeric_limits<qsizetype>::max());
}

DataPacket SqlQuery::fetchPacket(const QList<FieldInfo>& given, qsizetype maxRows)
{
    if (const SqliteStatement* st = sqlite()) {
        DataPacket packet(given.isEmpty() ? st->fields() : given);
        qsizetype read = 0;
        readSqliteRows(&packet, packet.fieldCount(), maxRows, read); // no rows when the statement did not run
        return packet;
    }
    const QSqlRecord record = query().record();
    DataPacket packet(given.isEmpty() ? fieldsOfRecord(record) : given);
    const int n = packet.fieldCount();
    qsizetype read = 0;
    const QList<FieldInfo>& fields = packet.fields();
    while (read < maxRows && next()) {
        ++read;
        packet.beginRow();
        for (int i = 0; i < n; ++i) {
            const QVariant v = i < record.count() ? query().value(i) : QVariant();
            const FieldType t = fields[i].type;
            if (!v.isNull() && (t == FieldType::Decimal || t == FieldType::Currency))
                packet.appendInteger(v.toLongLong()); // stored as units at the column's scale
            else
                packet.appendValue(v);
        }
    }
    return packet;
}

qsizetype SqlQuery::skip(qsizetype n)
{
    qsizetype read = 0;
    if (sqlite() && readSqliteRows(nullptr, 0, n, read))
        return read;
    while (read < n && next())
        ++read;
    return read;
}

} // namespace ledra::db
