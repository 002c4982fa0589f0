#pragma once

// The bill text file that carries business bills from one account set to
// another (code page 936, lines ended by CR LF): the first line holds the
// marker text, every further line is a record whose fields each end with
// a tab. Field 1 "P" makes a bill header record (20 fields), any other
// value a detail record of the header before it (16 fields; the export
// writes "P1").
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace ledra::billfile {

inline constexpr int kHeaderFields = 20;
inline constexpr int kDetailFields = 16;
// Header fields: 2 bill type name, 3/4 account code and name, 5/6 trading
// unit, 7/8 employee, 9 warehouse name, 10 its code, 11 number, 12 date,
// 13 summary, 14/15 second warehouse code and name, 16/17 goods class
// name and code, 18/19 department code and name.
enum HeaderField { hType = 2, hDate = 12 };
// Detail fields: 3/4 goods code and name, 5 quantity, 6 price, 7 amount, 8
// discount, 9 discounted price, 10 discounted amount, 11 tax, 12
// tax-included price, 13 tax-included amount, 14 note, 15 one blank.
inline constexpr int kFirstNumberField = 5;
inline constexpr int kLastNumberField = 13;

QString marker();

// A cell as a file holds it: a decimal in its shortest exact text (no
// trailing zeros), anything else as its trimmed text.
QString cellText(const QVariant& value);

// One record as a line: every field followed by a tab.
QString recordLine(const QStringList& fields);
// The whole file: the marker line and the records.
QByteArray encode(const QList<QStringList>& records);

struct Record {
    int line = 0;       // 1-based line of the file
    QStringList fields; // trimmed, numbered from 0
    bool isHeader() const { return fields.value(1) == u"P"; }
};
struct ReadOutcome {
    QList<Record> records;
    QString error; // empty when the file was read whole
};
// Reads a file: the marker on line 1, every record with its field count,
// numbers where numbers belong, a date in a header, a header before the
// first detail. The first fault is told with the file, line and field,
// and no record is answered.
ReadOutcome decode(const QByteArray& bytes, const QString& fileName);

} // namespace ledra::billfile
