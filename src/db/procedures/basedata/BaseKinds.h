#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;
class ProcedureCall;

// One base-data kind as the record procedures, the lists and the used
// check see it: its letter, its table and the columns every kind has
// under its own name.
struct BaseKind {
    const char* letter; // "@cMode" of the lists, "@cBase" of the record read
    const char* table;
    const char* caption; // what the kind's messages call a record
    int maxIdLength;     // 50 for goods, costing methods and accounts, else 25
    char16_t ruleLetter; // the kind's base-data rule ('\0': names must differ, codes may repeat)
    int functionRight;   // the base list's function; its detail rights 3 add, 4 modify, 5 delete, 7 class
    int partner = -1;    // ction: 1 the customers, 0 the suppliers; -1 other tables
    const char* codeColumn = "ACode";
    const char* nameColumn = "wh_mc";
    bool hasRootRow = true; // ation_pz has no row "00000": its classes hang at the root with 5-character ids
    bool autoRec = false;   // Rec is the table's auto-numbered key
    bool hasDeled = true;
};

// Detail rights of a base list's function.
inline constexpr int kAddDetail = 3;
inline constexpr int kModifyDetail = 4;
inline constexpr int kDeleteDetail = 5;
inline constexpr int kClassDetail = 7;

// The root of every tree.
inline const QString kRootId = QStringLiteral("00000");

// The kind of a list or record letter (ignoring case); nullptr when none.
const BaseKind* kindByLetter(const QString& letter);
// The allow-list of the table names clients send ("@DbName",
// "@prm_DBname", "@Prm_TableName"): the kind whose records the name
// stands for; refuses (DbError) any other name. Never pasted into SQL:
// only the kind's own table name is.
const BaseKind& kindByClientTable(const QString& name);
// The kind of a letter that must exist (DbError otherwise).
const BaseKind& requiredKind(const QString& letter, const char* parameter);

// The typed columns of a kind's rows: "name:type[:size][=expression]"
// items where type is s (text), i (integer), p (price, scale 8), m
// (money, scale 4); the expression defaults to t.<name>.
struct ColumnSet {
    QString select;          // the SELECT list
    QList<FieldInfo> fields; // the packet's fields
    QString joins;           // LEFT JOINs the expressions need
};
// Every column of the kind's table plus the names of the records it refers
// to (supplier, brand, costing method, region, department ...).
const ColumnSet& recordColumns(const BaseKind& kind);
ColumnSet parseColumns(const QString& spec, const QString& joins = {});

// The kind's rows matching `where` (on alias t), ordered, as a packet with
// the record columns.
DataPacket selectRecords(Connection& c, const BaseKind& kind, const QString& where, const QList<std::pair<QString, QVariant>>& values,
                         const QString& order = QStringLiteral("t.dataid"));

// The SQL with its case-blind matches "a LIKEI b" in the engine's form.
QString caseless(const Connection& c, QString sql);

// The kind's own restriction on its table (partners: customers or suppliers).
QString kindFilter(const BaseKind& kind, const QString& alias = QStringLiteral("t"));

} // namespace ledra::db
