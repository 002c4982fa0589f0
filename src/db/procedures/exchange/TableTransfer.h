#pragma once

// The table transfer of the head-office and store exchange: which tables
// a direction carries (T_Jxc_DTS, checked against the tables the server
// lets each direction carry), a table's rows written as text, such a text
// read back and checked, and the checked tables loaded in one transaction.
//
// A table file is UTF-8 text, lines ended by CR LF: the first line names
// the columns, every further line is one row; fields are separated by one
// tab. In a field "\\" stands for a backslash, "\t", "\n" and "\r" for a
// tab, line feed and carriage return, and "\N" alone for NULL.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace ledra::db {

class Connection;

namespace exchange {

// 0 the head office packs for its stores, 1 the head office loads a
// store's package, 2 a store packs its bills, 3 a store loads the head
// office's package.
enum Direction { CompanySave = 0, CompanyImport = 1, DoorSave = 2, DoorImport = 3 };

constexpr bool isValidDirection(int direction)
{
    return direction >= CompanySave && direction <= DoorImport;
}
constexpr bool isExport(int direction)
{
    return direction == CompanySave || direction == DoorSave;
}

struct TransferTable {
    QString fileName;  // the file in the work folder and the package
    QString tableName; // the table's own spelling
};

// The tables of a direction in the order of the list (by FileName). A row
// naming a table the direction may not carry, or a file name that is not
// a plain name, is refused (DbError) before anything runs.
QList<TransferTable> tableList(Connection& c, int direction);

// Whether a name is a plain file name: letters, digits, "_", "-" and ".",
// at most 60 characters, not starting with "." (no path, no "..").
bool isPlainFileName(const QString& name);

// The table's column names in table order (its own spelling).
QStringList columnNames(Connection& c, const QString& table);

// The whole table as a table file.
QByteArray exportTable(Connection& c, const QString& table);

// A table file read and checked against the table: every column named in
// the first line is a column of the table (once), every row has as many
// fields, whole-number columns hold whole numbers. A fault is refused
// (DbError) naming the file, line and field.
struct TableRows {
    TransferTable table;
    QStringList columns;      // the table's own spelling
    QList<QVariantList> rows; // cells: QString, qint64, double or a null QVariant
};
TableRows readTableFile(Connection& c, const TransferTable& table, const QByteArray& text);

// Replaces the rows of every table with the checked rows, all tables in
// one transaction: a failing row leaves every table as it was.
void loadTables(Connection& c, const QList<TableRows>& tables);

// The folder name of a store registered at the head office by its
// warehouse ("Suc_MenPos"); empty when no such store is registered.
QString registeredStoreFolder(Connection& c, const QString& warehouse);

// A store's load of the head office's package (direction 3), in one
// transaction with the posting lock held: the tables are replaced
// (loadTables) and the store records that its first set-up is done
// ("InitSetup" T), that it is a store database ("mendatabase" isMen) and
// the cost mode of the goods last added ("usesamecostmode"). The stock
// and partner money the posting engine keeps stay the store's own books:
// the head office's stock rows say what the store holds now, so the
// store's opening stock moves by the difference to what it held (its own
// posted moves stay), its stock rows keep their ids (its moves and
// snapshots name them), its partners keep their openings, and the
// balance check's repair (checkAllKeptValues) then makes every kept value
// (stock rows, pools, snapshots, partner sides) from the openings and the
// store's own bills. Refused before the store's books are opened.
void loadHeadOfficePackage(Connection& c, const QList<TableRows>& tables);

} // namespace exchange
} // namespace ledra::db
