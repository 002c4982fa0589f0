#pragma once

#include "common/data/FieldType.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace ledra {

class Decimal;

struct FieldInfo {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;      // characters of a text field
    int precision = 0; // digits of a decimal field
    int scale = 0;     // digits after the point of a decimal field
};

// The rows a provider returns: a field list and the cells, kept column by
// column in typed storage (integers and decimals as 64-bit units, texts as
// one UTF-8 block per column) so that 100,000 rows cost little more memory
// than their wire form. Copies share the storage until one is changed.
//
// Cells are read as QVariant: String -> QString, Integer kinds -> qint64,
// Boolean -> bool, Float -> double, Decimal/Currency -> ledra::Decimal,
// Date -> QDate, DateTime/Time -> QDateTime, Blob -> QByteArray; an empty
// cell is a null QVariant.
class DataPacket {
public:
    DataPacket();
    explicit DataPacket(QList<FieldInfo> fields);
    DataPacket(const DataPacket&);
    DataPacket& operator=(const DataPacket&);
    DataPacket(DataPacket&&) noexcept;
    DataPacket& operator=(DataPacket&&) noexcept;
    ~DataPacket();

    const QList<FieldInfo>& fields() const;
    int fieldCount() const;
    int fieldIndex(QStringView name) const; // ignoring case; -1 when missing
    qsizetype rowCount() const;

    QVariant value(qsizetype row, int column) const;
    bool isNull(qsizetype row, int column) const;
    QVariantList row(qsizetype row) const;

    // The stored form of a cell, without a QVariant on the way (the wire
    // codec's path): whether the field keeps texts (UTF-8, or the bytes of a
    // blob), the text of such a cell, the 64-bit integer of an integer-kind
    // cell (Decimal units at the field's scale, Julian days, epoch msecs,
    // 0/1) and the double of a Float cell. A null cell reads empty / 0.
    static bool storesText(FieldType type);
    QByteArrayView textAt(qsizetype row, int column) const;
    std::int64_t integerAt(qsizetype row, int column) const;
    double floatAt(qsizetype row, int column) const;
    // count rows from row `from` on (fewer at the end), copied as stored.
    DataPacket rows(qsizetype from, qsizetype count) const;
    // Sets every cell of a column that is not null to value, converted to
    // the field's type once as appendValue converts it (a value that does
    // not convert makes the cells null); null cells stay null.
    void replaceCells(int column, const QVariant& value);

    // Adds a row; values are converted to the field's type (a value that does
    // not convert is stored as null). Missing trailing cells are null.
    void appendRow(const QVariantList& cells);

    // Column-wise building used by the decoder and the database layer: start a
    // row, then append exactly one cell per field in field order.
    void beginRow();
    void appendNull();
    void appendInteger(std::int64_t v); // integer kinds, Boolean (0/1), Decimal units at the field's scale, dates as day numbers / msecs
    void appendFloat(double v);
    void appendText(QByteArrayView utf8); // texts and blobs
    void appendValue(const QVariant& v);  // converts like appendRow

    void reserveRows(qsizetype rows);
    // Bytes held by the cells (for memory accounting in benchmarks).
    std::size_t storageBytes() const;

    bool operator==(const DataPacket& other) const;

private:
    struct Column;
    struct Data;
    void detach();
    Column& nextColumn();
    std::shared_ptr<Data> d;
};

} // namespace ledra

Q_DECLARE_METATYPE(ledra::DataPacket)
