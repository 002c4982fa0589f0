#include "db/engine/SqlQuery.h"

#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>

#include <stdexcept>

namespace ledra::db {
namespace {

FieldType fieldTypeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: return FieldType::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong: return FieldType::LargeInt;
    case QMetaType::Double: case QMetaType::Float: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return FieldType::String;
    }
}

} // namespace

SqlQuery::SqlQuery(Connection& connection, const QString& sql)
    : m_connection(connection), m_statement(connection.acquireStatement(sql))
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
    query().bindValue(name.startsWith(u':') ? name : u':' + name, value);
    return *this;
}

SqlQuery& SqlQuery::exec()
{
    m_connection.statementStarting();
    if (!query().exec()) {
        if (m_connection.statementTimedOut())
            throw DbError(QStringLiteral("语句执行超过 %1 秒，已被取消。").arg(m_connection.commandTimeout()));
        throw DbError(query().lastError().text());
    }
    return *this;
}

QVariant SqlQuery::scalar()
{
    return query().next() ? query().value(0) : QVariant();
}

DataPacket SqlQuery::fetchPacket(const QList<FieldInfo>& given)
{
    QList<FieldInfo> fields = given;
    const QSqlRecord record = query().record();
    if (fields.isEmpty()) {
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            fields.append(FieldInfo{f.name(), fieldTypeOf(f), f.length() > 0 ? int(f.length()) : 0, 0, 0});
        }
    }
    DataPacket packet(fields);
    const int n = int(fields.size());
    while (query().next()) {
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

} // namespace ledra::db
