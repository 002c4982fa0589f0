#include "db/engine/SqliteStatement.h"

#include "db/engine/DbError.h"
#include "db/engine/TextCheck.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ledra::db {
namespace {

// The field type the driver gave a declared column type.
FieldType declaredType(const char* declared)
{
    const QByteArray t = QByteArray(declared).toLower();
    if (t == "integer" || t == "int")
        return FieldType::Integer;
    if (t == "double" || t == "float" || t == "real" || t.startsWith("numeric"))
        return FieldType::Float;
    if (t == "blob")
        return FieldType::Blob;
    if (t == "boolean" || t == "bool")
        return FieldType::Boolean;
    return FieldType::String;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, const bool* writesRefused)
    : m_db(db)
    , m_writesRefused(writesRefused)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
        failed("Unable to execute statement");
        sqlite3_finalize(m_stmt);
        throw DbError(m_error);
    }
    m_slots.resize(std::size_t(sqlite3_bind_parameter_count(m_stmt)) + 1);
    // Fixed by the text: a re-preparation after a schema change keeps it.
    m_writes = m_stmt && !sqlite3_stmt_readonly(m_stmt);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::failed(const char* what)
{
    // The driver's wording: SQLite's message, then what failed.
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db)) + u' ' + QLatin1StringView(what);
}

void SqliteStatement::resetRun()
{
    sqlite3_reset(m_stmt);
    m_stepped = false;
}

int SqliteStatement::parameterIndex(const QString& name)
{
    // The kept name shares its characters with the caller's name when the
    // caller binds the same string every run (a literal, a kept text):
    // then the same characters are the same name without comparing them.
    // A new run binds from its first name again.
    auto same = [&name](const Parameter& p) {
        return (p.name.constData() == name.constData() && p.name.size() == name.size()) || p.name == name;
    };
    if (m_nextParameter >= m_parameters.size())
        m_nextParameter = 0;
    if (m_nextParameter < m_parameters.size() && same(m_parameters[m_nextParameter]))
        return m_parameters[m_nextParameter++].index;
    for (std::size_t k = 0; k < m_parameters.size(); ++k)
        if (same(m_parameters[k])) {
            m_nextParameter = k + 1;
            return m_parameters[k].index;
        }
    const QByteArray placeholder = name.startsWith(u':') ? name.toUtf8() : ':' + name.toUtf8();
    m_parameters.push_back({name, sqlite3_bind_parameter_index(m_stmt, placeholder.constData())});
    m_nextParameter = m_parameters.size();
    return m_parameters.back().index;
}

int SqliteStatement::bindableByName(const QString& name)
{
    const int i = parameterIndex(name);
    if (i > 0)
        reset(); // a statement takes new values only between runs
    return i;
}

// The caller's index when its parameter has the caller's name, else the
// name's own index. Whether the index has the name is asked of SQLite once
// for each name string the caller binds there (a kept string: the same
// characters are the same name).
int SqliteStatement::bindableByIndex(int index, const QString& name)
{
    if (index <= 0 || std::size_t(index) >= m_slots.size())
        return bindable(name);
    Slot& slot = m_slots[std::size_t(index)];
    if (slot.checkedName.constData() != name.constData() || slot.checkedName.size() != name.size() || slot.checkedName.isNull()) {
        const char* kept = sqlite3_bind_parameter_name(m_stmt, index);
        const QStringView bare = name.startsWith(u':') ? QStringView(name).mid(1) : QStringView(name);
        slot.named = kept && *kept == ':' && bare == QString::fromUtf8(kept + 1);
        slot.checkedName = name;
    }
    if (!slot.named)
        return bindable(name);
    reset();
    return index;
}

namespace {

// A text with a NUL, refused by its parameter's name. What the parameter
// held before is not held any more (its buffer was written over in part):
// it is bound again before the next run.
template <class Slot> [[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void refuseNul(sqlite3_stmt* stmt, int i, Slot& slot)
{
    slot.held = Slot::Held::Other;
    const char* name = sqlite3_bind_parameter_name(stmt, i);
    throw DbError(nulInTextRefusal(name && *name == ':' ? QString::fromUtf8(name + 1) : QString::number(i)));
}

} // namespace

// Texts go in as UTF-8 (the database's encoding, so SQLite converts
// nothing), written straight from the UTF-16 into the parameter's buffer,
// which SQLite reads at the run (SQLITE_STATIC): no allocation a text once
// the buffer has grown to it. The text the parameter holds already (an
// ASCII text of the same characters) is not bound again: a posting's rows
// repeat most of the values of the bill before. ASCII goes four units at a
// time (then two, then one), compared with the held bytes as it is written
// over them (the same bytes where it is the same text). A NUL is refused
// on the way, as PostgreSQL refuses it (docs/architecture.md).
void SqliteStatement::bindUtf8(int i, const QString& text)
{
    Slot& slot = m_slots[std::size_t(i)];
    const qsizetype n = text.size();
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    // A UTF-16 unit is at most three bytes of UTF-8 (a pair four for two);
    // the buffer is never empty, so an empty text binds '' and not NULL.
    if (slot.capacity < 3 * n || !slot.utf8) {
        slot.capacity = std::max<qsizetype>(3 * n, 32);
        slot.utf8 = std::make_unique<char[]>(std::size_t(slot.capacity));
        slot.held = Slot::Held::Other;
    }
    char* to = slot.utf8.get();
    bool same = slot.held == Slot::Held::Text && slot.bytes == n;
    qsizetype k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 4 <= n; k += 4) {
            std::uint64_t units;
            std::memcpy(&units, from + k, sizeof units);
            if (units & 0xFF80FF80FF80FF80ULL)
                break;
            // Each unit below 0x80: adding 0x7F sets its bit 7 unless it is 0.
            if (((units + 0x007F007F007F007FULL) & 0x0080008000800080ULL) != 0x0080008000800080ULL)
                refuseNul(m_stmt, i, slot);
            units = (units | (units >> 8)) & 0x0000FFFF0000FFFFULL;
            const auto bytes = std::uint32_t(units | (units >> 16));
            std::uint32_t held;
            std::memcpy(&held, to + k, sizeof held);
            same = same && held == bytes;
            std::memcpy(to + k, &bytes, sizeof bytes);
        }
        if (k + 2 <= n) {
            std::uint32_t units;
            std::memcpy(&units, from + k, sizeof units);
            if (!(units & 0xFF80FF80U)) {
                if (((units + 0x007F007FU) & 0x00800080U) != 0x00800080U)
                    refuseNul(m_stmt, i, slot);
                const auto bytes = std::uint16_t(units | (units >> 8));
                std::uint16_t held;
                std::memcpy(&held, to + k, sizeof held);
                same = same && held == bytes;
                std::memcpy(to + k, &bytes, sizeof bytes);
                k += 2;
            }
        }
    }
    for (; k < n && from[k] < 0x80; ++k) {
        if (from[k] == 0) [[unlikely]]
            refuseNul(m_stmt, i, slot);
        same = same && to[k] == char(from[k]);
        to[k] = char(from[k]);
    }
    if (same && k == n)
        return; // held already
    qsizetype out = k;
    while (k < n) {
        const char32_t c = from[k++];
        if (c < 0x80) {
            if (c == 0) [[unlikely]]
                refuseNul(m_stmt, i, slot);
            to[out++] = char(c);
        } else if (c < 0x800) {
            to[out++] = char(0xC0 | (c >> 6));
            to[out++] = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            to[out++] = char(0xE0 | (c >> 12));
            to[out++] = char(0x80 | ((c >> 6) & 0x3F));
            to[out++] = char(0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && k < n && from[k] >= 0xDC00 && from[k] <= 0xDFFF) {
            const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (from[k++] - 0xDC00);
            to[out++] = char(0xF0 | (u >> 18));
            to[out++] = char(0x80 | ((u >> 12) & 0x3F));
            to[out++] = char(0x80 | ((u >> 6) & 0x3F));
            to[out++] = char(0x80 | (u & 0x3F));
        } else {
            // A lone surrogate: Qt's conversion, whatever it makes of it.
            const QByteArray utf8 = text.toUtf8();
            slot.capacity = std::max<qsizetype>(utf8.size(), 32);
            slot.utf8 = std::make_unique<char[]>(std::size_t(slot.capacity));
            std::copy(utf8.begin(), utf8.end(), slot.utf8.get());
            to = slot.utf8.get();
            out = utf8.size();
            break;
        }
    }
    sqlite3_bind_text(m_stmt, i, to, int(out), SQLITE_STATIC);
    // Only an ASCII text is compared on the next bind (its bytes are its
    // characters); any other is bound again.
    slot.held = out == n ? Slot::Held::Text : Slot::Held::Other;
    slot.bytes = out;
}

void SqliteStatement::bindIntegerNow(int i, qint64 value)
{
    Slot& slot = m_slots[std::size_t(i)];
    sqlite3_bind_int64(m_stmt, i, value);
    slot.held = Slot::Held::Integer;
    slot.integer = value;
}

void SqliteStatement::bindNullAt(int i)
{
    Slot& slot = m_slots[std::size_t(i)];
    if (slot.held == Slot::Held::Null)
        return;
    sqlite3_bind_null(m_stmt, i);
    slot.held = Slot::Held::Null;
}

void SqliteStatement::bindReal(const QString& name, double value)
{
    if (const int i = bindable(name); i > 0) {
        sqlite3_bind_double(m_stmt, i, value);
        m_slots[std::size_t(i)].held = Slot::Held::Other;
    }
}

void SqliteStatement::bindNull(const QString& name)
{
    if (const int i = bindable(name); i > 0)
        bindNullAt(i);
}

void SqliteStatement::bind(const QString& name, const QVariant& value)
{
    const int i = bindable(name);
    if (i <= 0)
        return;
    const int type = value.typeId();
    if (!value.isValid() || value.isNull() || (type == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull())
        || (type == QMetaType::QByteArray && static_cast<const QByteArray*>(value.constData())->isNull())) {
        bindNullAt(i);
        return;
    }
    Slot& slot = m_slots[std::size_t(i)];
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        bindIntegerAt(i, value.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        bindIntegerAt(i, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, i, value.toDouble());
        slot.held = Slot::Held::Other;
        break;
    case QMetaType::QByteArray:
        slot.blob = *static_cast<const QByteArray*>(value.constData()); // shared, not copied
        sqlite3_bind_blob(m_stmt, i, slot.blob.constData(), int(slot.blob.size()), SQLITE_STATIC);
        slot.held = Slot::Held::Other;
        break;
    case QMetaType::QString:
        bindUtf8(i, *static_cast<const QString*>(value.constData()));
        break;
    case QMetaType::QDateTime:
        bindUtf8(i, value.toDateTime().toString(Qt::ISODateWithMs));
        break;
    case QMetaType::QTime:
        bindUtf8(i, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        break;
    default:
        bindUtf8(i, value.toString());
        break;
    }
}

bool SqliteStatement::exec()
{
    if (m_writes && m_writesRefused && *m_writesRefused) {
        m_error = readOnlyTransactionRefusal();
        return false;
    }
    reset();
    m_active = false;
    m_firstRow = false;
    m_stepped = true;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_firstRow = true;
    } else if (rc == SQLITE_DONE) {
        reset(); // a finished statement holds no read snapshot
    } else {
        failed("Unable to fetch row");
        reset();
        return false;
    }
    m_active = true;
    return true;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_stepped)
        return Step::End; // finished (or never run)
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE) {
        reset();
        return Step::End;
    }
    failed("Unable to fetch row");
    reset();
    return Step::Failed;
}

void SqliteStatement::finish()
{
    reset();
    m_active = false;
    m_firstRow = false;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

// One look-up of the cell, read through the value's own accessors: every
// sqlite3_column_* call finds the cell again and passes the connection's
// mutex. The value is an unprotected one, which SQLite allows on the
// connection's own thread, the only one a Connection is used on.
sqlite3_value* SqliteStatement::cell(int i) const
{
    return i >= 0 && i < sqlite3_data_count(m_stmt) ? sqlite3_column_value(m_stmt, i) : nullptr;
}

namespace {

// SQLite's UTF-8 of a text cell as a QString: an ASCII text (ids, codes)
// widened by hand, any other through Qt's decoder.
QString textOfUtf8(const char* bytes, int n)
{
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + k, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (k < n && static_cast<unsigned char>(bytes[k]) < 0x80)
        ++k;
    if (k < n || n == 0)
        return QString::fromUtf8(bytes, n);
    QString text(n, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(text.data());
    for (int c = 0; c < n; ++c)
        to[c] = static_cast<unsigned char>(bytes[c]);
    return text;
}

} // namespace

QVariant SqliteStatement::value(int i) const
{
    sqlite3_value* v = cell(i);
    if (!v)
        return QVariant();
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_value_blob(v);
        return QVariant(QByteArray(static_cast<const char*>(bytes), sqlite3_value_bytes(v)));
    }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v)); // before its length, as SQLite asks
        return QVariant(textOfUtf8(text, sqlite3_value_bytes(v)));
    }
    }
}

qint64 SqliteStatement::integer(int i) const
{
    sqlite3_value* v = cell(i);
    if (!v)
        return 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_NULL:
        return 0;
    default:
        return value(i).toLongLong(); // a real or a text: the variant's conversion
    }
}

QString SqliteStatement::text(int i) const
{
    sqlite3_value* v = cell(i);
    if (!v)
        return QString();
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v)); // before its length, as SQLite asks
        return textOfUtf8(text, sqlite3_value_bytes(v));
    }
    case SQLITE_NULL:
        return QString();
    default:
        return value(i).toString();
    }
}

int SqliteStatement::columnIndex(const QString& name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_stmt, i)).remove(u'"'), Qt::CaseInsensitive) == 0)
            return i;
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return -1;
    const QStringView table = QStringView(name).left(dot), column = QStringView(name).mid(dot + 1);
    for (int i = 0; i < n; ++i) {
        const char* t = sqlite3_column_table_name(m_stmt, i);
        if (t && table.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0
            && column.compare(QString::fromUtf8(sqlite3_column_name(m_stmt, i)).remove(u'"'), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<FieldInfo> SqliteStatement::fields() const
{
    QList<FieldInfo> out;
    const int n = columnCount();
    const bool onRow = sqlite3_data_count(m_stmt) > 0;
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(m_stmt, i)).remove(u'"');
        if (const char* declared = sqlite3_column_decltype(m_stmt, i); declared && *declared) {
            f.type = declaredType(declared);
        } else {
            switch (onRow ? sqlite3_column_type(m_stmt, i) : SQLITE_NULL) {
            case SQLITE_INTEGER:
                f.type = FieldType::Integer;
                break;
            case SQLITE_FLOAT:
                f.type = FieldType::Float;
                break;
            case SQLITE_BLOB:
                f.type = FieldType::Blob;
                break;
            default:
                f.type = FieldType::String;
                break;
            }
        }
        out.append(f);
    }
    return out;
}

int SqliteStatement::rowsAffected() const
{
    return sqlite3_changes(m_db);
}

} // namespace ledra::db
