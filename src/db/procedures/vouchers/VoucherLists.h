#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::db {
class Connection;

// The full name of an account: the names of its levels from the first
// level down joined by "→"; names caches the levels already read.
QString accountPath(Connection& c, const QString& acid, QHash<QString, QString>& names);

// The summary of a voucher line in a list or book: its notes, then for
// each flag "1" of the summary flags (1 department, 2 employee, 3 customer,
// 4 supplier, 5 project, 6 settlement method, 7 bill number, 8 date, 11-26
// custom items 1-16) the non-empty value after "-". Reads the columns Notes,
// JC_KH, deptname, empname, partnername, projectname, settlename, j_djno,
// JDate and zdyxm1..16 of row r.
QString lineSummary(const DataPacket& rows, int r, const QString& flags);

// A line's partner kind (ction.if_KH: 1 customer) as the lines store it.
int partnerKind(Connection& c, const QString& dcid);

// The result columns of the voucher procedures.
inline FieldInfo textField(const char* name, int size = 50)
{
    return {QString::fromLatin1(name), FieldType::String, size, 0, 0};
}
inline FieldInfo intField(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0, 10, 0};
}
inline FieldInfo decField(const char* name, int scale)
{
    return {QString::fromLatin1(name), FieldType::Decimal, 0, 18, scale};
}

// The result columns of the custom items zdyxm1..16 of a line (texts,
// quantities 11-12 at scale 8, integers 13-14).
QList<FieldInfo> customItemFields();

} // namespace ledra::db
