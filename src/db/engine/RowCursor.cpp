/*
 * Reads the result of a ResultQuery, either whole through fetchAll or page by page through
 * RowCursor. The cursor opens its own connection, begins a read transaction, then picks a Reader
 * by engine: one steps a SQLite statement, the other moves a PostgreSQL cursor through libpq. Rows
 * are counted once at the start, and rows() trims each page request to that count before the
 * reader sees it. totals() bypasses the reader and sums in a separate statement on the same
 * connection. Both readers refer to the cursor's own query, which must outlive them.
 */
#include "db/engine/RowCursor.h"

#include "common/numeric/Decimal.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/PostgresHandle.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <libpq-fe.h>

#include <charconv>
#include <vector>

namespace ledra::db {

// Runs on the caller's connection, so it sees that connection's open transaction; there is no
// count and no cursor, and the whole result is held in memory.
DataPacket ResultQuery::fetchAll(Connection& c) const
{
    SqlQuery q(c, sql);
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    return q.fetchPacket(fields);
}

namespace {

// Without a countSql the statement itself becomes a subquery: "SELECT a FROM t" gives "SELECT
// COUNT(*) FROM (SELECT a FROM t) AS counted_rows". Its placeholders stay in the text, so the
// caller must bind the query's values again.
QString countStatement(const ResultQuery& query)
{
    if (!query.countSql.isEmpty())
        return query.countSql;
    return QStringLiteral("SELECT COUNT(*) FROM (") + query.sql + QStringLiteral(") AS counted_rows");
}

} // namespace

// What the cursor needs from an engine. Offsets count from zero, and RowCursor::rows passes only
// ranges inside the counted rows, so implementations do not check them.
class RowCursor::Reader {
public:
    virtual ~Reader() = default;
    virtual qsizetype count() = 0;
    virtual DataPacket rows(qsizetype from, qsizetype count) = 0;
};

namespace {

// SQLite: the statement stepped on the cursor's connection; a page before
// the row it stands on runs it again (the same snapshot: the read
// transaction lasts as long as the cursor).
class SqliteReader final : public RowCursor::Reader {
public:
    SqliteReader(Connection& c, const ResultQuery& query)
        : m_connection(c)
        , m_query(query)
        , m_rows(c, query.sql)
    {
        // Bound once here; rows() may execute the statement again and does not repeat the binding.
        for (const auto& [name, value] : query.values)
            m_rows.bind(name, value);
    }
    qsizetype count() override
    {
        // A separate statement, so counting does not disturb the position of m_rows.
        SqlQuery q(m_connection, countStatement(m_query));
        for (const auto& [name, value] : m_query.values)
            q.bind(name, value);
        return q.exec().scalar().toLongLong();
    }
    DataPacket rows(qsizetype from, qsizetype count) override
    {
        // The statement is only stepped forward. After rows 0 to 99 the position is 100: a page
        // from 300 skips 200 rows, while a page from 50 runs the statement again and skips 50.
        if (!m_running || from < m_position) {
            m_rows.exec();
            m_running = true;
            m_position = 0;
        }
        // Advances by what skip reports, not by what was asked, so the position stays true if the
        // rows end early.
        m_position += m_rows.skip(from - m_position);
        DataPacket page = m_rows.fetchPacket(m_query.fields, count);
        m_position += page.rowCount();
        return page;
    }

private:
    Connection& m_connection;
    const ResultQuery& m_query;
    SqlQuery m_rows;
    bool m_running = false;
    qsizetype m_position = 0; // rows stepped over or read since the statement ran
};

// ":name" placeholders to libpq's "$n" (the same name, the same number);
// quoted texts, quoted names and "::" casts are left alone.
QByteArray numberedPlaceholders(const QString& sql, QStringList& order)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql[i];
        // A quoted run is copied whole, so a colon inside it is no placeholder. A doubled quote,
        // as in 'it''s', reads as two adjacent runs and comes out unchanged; a quote that never
        // closes takes the rest of the text.
        if (ch == u'\'' || ch == u'"') {
            const qsizetype end = sql.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? n - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        // Both colons are consumed together; otherwise the second one in "x::text" would start a
        // placeholder named text.
        if (ch == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QStringLiteral("::");
            ++i;
            continue;
        }
        if (ch == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            // Names are compared in lower case: "a = :Id AND b = :day OR c = :ID" becomes "a = $1
            // AND b = $2 OR c = $1", with order holding id, day.
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            qsizetype at = order.indexOf(name);
            if (at < 0) {
                order.append(name);
                at = order.size() - 1;
            }
            out += u'$' + QString::number(at + 1);
            // Stops on the name's last character, because the loop's own increment steps past it.
            i = j - 1;
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

// The bound values in libpq's text form (binary for bytes), by placeholder number.
struct PgParameters {
    // Owns the bytes that values points into, so it must stay unchanged for as long as those
    // pointers are used.
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    PgParameters(const QStringList& order, const QList<std::pair<QString, QVariant>>& bound)
    {
        // Lower-cased to match the names numberedPlaceholders collects; when a name is bound
        // twice, the later value wins.
        QHash<QString, QVariant> byName;
        for (const auto& [name, value] : bound)
            byName.insert(name.toLower(), value);
        // Sized before any pointer is taken: growing the vector inside the loop could move
        // short-lived storage from under values.
        texts.resize(std::size_t(order.size()));
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QVariant v = byName.value(order[i]); // a placeholder without a value binds NULL, as through Qt
            QByteArray& t = texts[std::size_t(i)];
            int format = 0;
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                t = v.toBool() ? "t" : "f";
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Seventeen significant digits are enough for a double to survive the trip through
                // text unchanged.
                t = QByteArray::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QDate:
                t = v.toDate().toString(Qt::ISODate).toLatin1();
                break;
            case QMetaType::QDateTime:
                t = v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
                break;
            case QMetaType::QByteArray:
                t = v.toByteArray();
                // Raw bytes may contain zeros, which would end a text parameter early; in binary
                // form libpq goes by the length instead.
                format = 1;
                break;
            default:
                t = v.toString().toUtf8();
                break;
            }
            // A null pointer is how libpq is told of SQL NULL; an empty text still has a valid
            // pointer and stays an empty text.
            values.push_back(v.isNull() ? nullptr : t.constData());
            lengths.push_back(int(t.size()));
            formats.push_back(format);
        }
    }
};

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// PostgreSQL: a scrollable cursor of the read transaction; a page moves it
// to its first row and fetches the page, one round trip.
class PostgresReader final : public RowCursor::Reader {
public:
    PostgresReader(Connection& c, const ResultQuery& query)
        : m_query(query)
    {
        m_handle = postgresHandleOf(c.database());
        if (!m_handle)
            throw DbError(QStringLiteral("数据库连接不可用。"));
        m_sql = numberedPlaceholders(query.sql, m_order);
        // PostgreSQL accepts a cursor like this only inside a transaction block, so the
        // transaction must already be open. The values are bound here, which is why later MOVE and
        // FETCH commands carry none.
        run("DECLARE ledra_rows SCROLL CURSOR FOR " + m_sql, m_order, PGRES_COMMAND_OK);
    }
    qsizetype count() override
    {
        // Numbered afresh, since countSql may name the placeholders in another order than sql
        // does.
        QStringList order;
        const QByteArray text = numberedPlaceholders(countStatement(m_query), order);
        const PgResult r = run(text, order, PGRES_TUPLES_OK);
        return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
    }
    DataPacket rows(qsizetype from, qsizetype count) override
    {
        // MOVE ABSOLUTE n stands on the nth row counted from one, and FETCH FORWARD starts after
        // it: from 200 with count 100 returns the zero-based rows 200 to 299. From 0 stands before
        // the first row.
        const QByteArray text = "MOVE ABSOLUTE " + QByteArray::number(from) + " FROM ledra_rows; FETCH FORWARD " + QByteArray::number(count)
            + " FROM ledra_rows";
        // PQexec takes several commands in one string and returns the last result, here the
        // fetched rows; PQexecParams allows only one command. If MOVE fails, the rest is not run
        // and its error is what check sees.
        const PgResult r(PQexec(m_handle, text.constData()), &PQclear);
        check(r.get(), PGRES_TUPLES_OK);
        return packetOf(r.get());
    }

private:
    // The parameters live until the call returns, as libpq reads through their pointers. Types are
    // left for the server to infer, and results come back as text.
    PgResult run(const QByteArray& text, const QStringList& order, ExecStatusType expected)
    {
        const PgParameters p(order, m_query.values);
        PgResult r(PQexecParams(m_handle, text.constData(), int(p.values.size()), nullptr, p.values.data(), p.lengths.data(),
                                p.formats.data(), 0),
                   &PQclear);
        check(r.get(), expected);
        return r;
    }
    void check(PGresult* r, ExecStatusType expected) const
    {
        // With no result object at all, the message has to come from the connection.
        if (!r || PQresultStatus(r) != expected)
            throw DbError(QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_handle)).trimmed());
    }
    DataPacket packetOf(PGresult* r) const
    {
        DataPacket packet(m_query.fields);
        const int columns = packet.fieldCount();
        const int available = PQnfields(r);
        const int n = PQntuples(r);
        packet.reserveRows(n);
        for (int row = 0; row < n; ++row) {
            packet.beginRow();
            for (int i = 0; i < columns; ++i) {
                // Columns are matched to fields by position, not by name; a field beyond the
                // statement's columns reads as null.
                if (i >= available || PQgetisnull(r, row, i)) {
                    packet.appendNull();
                    continue;
                }
                appendCell(packet, m_query.fields[i].type, PQgetvalue(r, row, i), PQgetlength(r, row, i));
            }
        }
        return packet;
    }
    static void appendCell(DataPacket& packet, FieldType type, const char* text, int length)
    {
        const QByteArrayView bytes(text, length);
        switch (type) {
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::LargeInt:
        case FieldType::Decimal:
        case FieldType::Currency: {
            std::int64_t v = 0;
            // The whole text must be a 64-bit integer: "1250" is appended as 1250, while "12.50"
            // stops at the point and, like a number out of range, goes through double.
            const auto [end, error] = std::from_chars(text, text + length, v);
            if (error == std::errc() && end == text + length)
                packet.appendInteger(v); // decimals are stored as units at the column's scale
            else
                packet.appendValue(QString::fromUtf8(bytes).toDouble());
            return;
        }
        case FieldType::Float:
            packet.appendValue(QByteArray(text, length).toDouble());
            return;
        case FieldType::Boolean:
            packet.appendValue(length > 0 && (text[0] == 't' || text[0] == '1'));
            return;
        case FieldType::Date:
            // Only the first ten characters count, so "2024-03-05 00:00:00" gives 2024-03-05.
            packet.appendValue(QDate::fromString(QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 10))), Qt::ISODate));
            return;
        case FieldType::DateTime:
            packet.appendValue(QDateTime::fromString(QString::fromLatin1(bytes), Qt::ISODateWithMs));
            return;
        case FieldType::Blob: {
            std::size_t size = 0;
            // Results are in text form, so bytes arrive escaped and are decoded here. The decoded
            // buffer is allocated by libpq and must be released with PQfreemem.
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            packet.appendText(QByteArrayView(reinterpret_cast<const char*>(raw), qsizetype(size)));
            PQfreemem(raw);
            return;
        }
        default:
            if (DataPacket::storesText(type))
                packet.appendText(bytes);
            else
                packet.appendValue(QString::fromUtf8(bytes));
            return;
        }
    }

    const ResultQuery& m_query;
    PGconn* m_handle = nullptr;
    QStringList m_order;
    QByteArray m_sql;
};

} // namespace

// m_query is filled before the readers are made, since they keep a reference to this member and
// not to the argument.
RowCursor::RowCursor(const Engine& engine, const QString& database, ResultQuery query, int commandTimeoutSeconds)
    : m_query(std::move(query))
    , m_connection(engine.connect(database))
{
    m_connection->setCommandTimeout(commandTimeoutSeconds);
    // Comes before the reader is made: PostgresReader declares its cursor at once and needs the
    // open transaction.
    m_connection->beginTransaction(TransactionMode::Read);
    m_connection->statementStarting();
    if (m_connection->kind() == EngineKind::Postgres)
        m_reader = std::make_unique<PostgresReader>(*m_connection, m_query);
    else
        m_reader = std::make_unique<SqliteReader>(*m_connection, m_query);
    m_total = m_reader->count();
}

RowCursor::~RowCursor()
{
    m_reader.reset(); // its statement goes before the connection's transaction ends
}

DataPacket RowCursor::rows(qsizetype from, qsizetype count)
{
    // A range outside the rows gives an empty packet that still carries the fields.
    if (from < 0 || count <= 0 || from >= m_total)
        return DataPacket(m_query.fields);
    m_connection->statementStarting();
    // With 250 rows, a request from 200 for 100 is cut to 50. Subtracting from the total avoids
    // the overflow that from + count could bring.
    return m_reader->rows(from, std::min(count, m_total - from));
}

// Answers one value for each index, in the order given.
QVariantList RowCursor::totals(const QList<int>& fieldIndexes)
{
    QVariantList out;
    if (fieldIndexes.isEmpty())
        return out;
    // Field names come from the procedure's own field list, never from the
    // caller; they are plain identifiers (the provider checks it).
    QString sql = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < fieldIndexes.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        // The name is used as a column of the subquery, so sql must give its column that same
        // name, although pages match columns by position.
        const FieldInfo& f = m_query.fields.at(fieldIndexes[i]);
        // Whole sums stay exact (PostgreSQL answers SUM of a BIGINT as NUMERIC).
        if (f.type == FieldType::Float)
            sql += QStringLiteral("SUM(") + f.name + u')';
        else
            sql += QStringLiteral("CAST(SUM(") + f.name + QStringLiteral(") AS BIGINT)");
    }
    sql += QStringLiteral(" FROM (") + m_query.sql + QStringLiteral(") AS summed_rows");
    m_connection->statementStarting();
    SqlQuery q(*m_connection, sql);
    for (const auto& [name, value] : m_query.values)
        q.bind(name, value);
    q.exec();
    const bool any = q.next();
    for (qsizetype i = 0; i < fieldIndexes.size(); ++i) {
        const FieldInfo& f = m_query.fields.at(fieldIndexes[i]);
        const QVariant v = any ? q.value(int(i)) : QVariant();
        // SUM over no rows, or over nulls alone, still returns one row holding NULL, which is
        // passed on as an empty value and not as zero.
        if (v.isNull())
            out.append(QVariant());
        else if (f.type == FieldType::Decimal || f.type == FieldType::Currency)
            out.append(QVariant::fromValue(Decimal(v.toLongLong(), f.scale))); // sums of stored units
        else if (f.type == FieldType::Float)
            out.append(v.toDouble());
        else
            out.append(v.toLongLong());
    }
    return out;
}

} // namespace ledra::db
