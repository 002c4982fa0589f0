#include "db/engine/SqliteStatement.h"

#include "db/engine/DbError.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

#include <sqlite3.h>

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

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
        failed("Unable to execute statement");
        sqlite3_finalize(m_stmt);
        throw DbError(m_error);
    }
    m_utf8.resize(std::size_t(sqlite3_bind_parameter_count(m_stmt)) + 1);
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

void SqliteStatement::reset()
{
    if (m_stepped)
        sqlite3_reset(m_stmt);
    m_stepped = false;
}

int SqliteStatement::parameterIndex(const QString& name)
{
    // The kept name shares its characters with the caller's name when the
    // caller binds the same string every run (a literal, a kept text):
    // then the same characters are the same name without comparing them.
    if (m_nextParameter < m_parameters.size()) {
        const QString& next = m_parameters[m_nextParameter].name;
        if ((next.constData() == name.constData() && next.size() == name.size()) || next == name)
            return m_parameters[m_nextParameter++].index;
    }
    for (std::size_t k = 0; k < m_parameters.size(); ++k)
        if (m_parameters[k].name == name) {
            m_nextParameter = k + 1;
            return m_parameters[k].index;
        }
    const QByteArray placeholder = name.startsWith(u':') ? name.toUtf8() : ':' + name.toUtf8();
    m_parameters.push_back({name, sqlite3_bind_parameter_index(m_stmt, placeholder.constData())});
    m_nextParameter = m_parameters.size();
    return m_parameters.back().index;
}

int SqliteStatement::bindable(const QString& name)
{
    const int i = parameterIndex(name);
    if (i > 0)
        reset(); // a statement takes new values only between runs
    return i;
}

// Texts go in as UTF-8 (the database's encoding, so SQLite converts
// nothing) from a buffer of the parameter's own that keeps its capacity
// between runs: an ASCII text costs no allocation.
void SqliteStatement::bindUtf8(int i, const QString& text)
{
    QByteArray& utf8 = m_utf8[std::size_t(i)];
    const qsizetype n = text.size();
    const QChar* from = text.constData();
    utf8.resize(n);
    char* to = utf8.data();
    qsizetype k = 0;
    while (k < n && from[k].unicode() < 0x80) {
        to[k] = char(from[k].unicode());
        ++k;
    }
    if (k < n)
        utf8 = text.toUtf8();
    sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInteger(const QString& name, qint64 value)
{
    if (const int i = bindable(name); i > 0)
        sqlite3_bind_int64(m_stmt, i, value);
}

void SqliteStatement::bindText(const QString& name, const QString& value)
{
    if (const int i = bindable(name); i > 0) {
        if (value.isNull())
            sqlite3_bind_null(m_stmt, i);
        else
            bindUtf8(i, value);
    }
}

void SqliteStatement::bindReal(const QString& name, double value)
{
    if (const int i = bindable(name); i > 0)
        sqlite3_bind_double(m_stmt, i, value);
}

void SqliteStatement::bindNull(const QString& name)
{
    if (const int i = bindable(name); i > 0)
        sqlite3_bind_null(m_stmt, i);
}

void SqliteStatement::bind(const QString& name, const QVariant& value)
{
    const int i = bindable(name);
    if (i <= 0)
        return;
    const int type = value.typeId();
    if (!value.isValid() || value.isNull() || (type == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull())
        || (type == QMetaType::QByteArray && static_cast<const QByteArray*>(value.constData())->isNull())) {
        sqlite3_bind_null(m_stmt, i);
        return;
    }
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int(m_stmt, i, value.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(m_stmt, i, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, i, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        QByteArray& kept = m_utf8[std::size_t(i)];
        kept = *static_cast<const QByteArray*>(value.constData()); // shared, not copied
        sqlite3_bind_blob(m_stmt, i, kept.constData(), int(kept.size()), SQLITE_STATIC);
        break;
    }
    case QMetaType::QString: bindUtf8(i, *static_cast<const QString*>(value.constData())); break;
    case QMetaType::QDateTime: bindUtf8(i, value.toDateTime().toString(Qt::ISODateWithMs)); break;
    case QMetaType::QTime: bindUtf8(i, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
    default: bindUtf8(i, value.toString()); break;
    }
}

bool SqliteStatement::exec()
{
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

QVariant SqliteStatement::value(int i) const
{
    if (i < 0 || i >= sqlite3_data_count(m_stmt))
        return QVariant();
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_column_blob(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_stmt, i)));
    }
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

qint64 SqliteStatement::integer(int i) const
{
    if (i < 0 || i >= sqlite3_data_count(m_stmt))
        return 0;
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(m_stmt, i);
    case SQLITE_NULL: return 0;
    default: return value(i).toLongLong(); // a real or a text: the variant's conversion
    }
}

QString SqliteStatement::text(int i) const
{
    if (i < 0 || i >= sqlite3_data_count(m_stmt))
        return QString();
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)); // before its length, as SQLite asks
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i));
    }
    case SQLITE_NULL: return QString();
    default: return value(i).toString();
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
            case SQLITE_INTEGER: f.type = FieldType::Integer; break;
            case SQLITE_FLOAT: f.type = FieldType::Float; break;
            case SQLITE_BLOB: f.type = FieldType::Blob; break;
            default: f.type = FieldType::String; break;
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
