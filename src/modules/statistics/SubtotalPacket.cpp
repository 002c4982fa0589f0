/*
 * Runs a packet through the grid's subtotal grouping and back. The rows are copied into a RowTable
 * with a Qt meta type per column, grouped by class, and rebuilt as a packet. Field definitions are
 * looked up again by column name, so each grouped column must exist in the source packet.
 */
#include "modules/statistics/SubtotalPacket.h"

#include "common/grid/SubtotalRows.h"
#include "common/numeric/Decimal.h"

#include <algorithm>

namespace ledra::statistics {

namespace {

QMetaType metaTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Decimal:
        return QMetaType::fromType<Decimal>();
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QMetaType::fromType<int>();
    case FieldType::LargeInt:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
    case FieldType::Currency:
        return QMetaType::fromType<double>();
    // Types not listed, dates among them, are declared as text columns.
    default:
        return QMetaType::fromType<QString>();
    }
}

} // namespace

DataPacket subtotalled(const DataPacket& rows, const QString& classIdField, const QString& classNameField, const QStringList& sumFields)
{
    grid::RowTable source;
    for (const FieldInfo& f : rows.fields())
        source.columns.append({f.name, metaTypeOf(f.type)});
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        source.rows.append(rows.row(r));
    const std::optional<grid::RowTable> grouped = grid::BuildSubtotalDataSet(source, classIdField, classNameField, sumFields);
    // When the grouping yields no table, the caller gets a packet without fields, not the
    // ungrouped rows.
    if (!grouped)
        return DataPacket();
    QList<FieldInfo> fields;
    for (const grid::RowTable::Column& c : grouped->columns) {
        FieldInfo f = rows.fields().at(rows.fieldIndex(c.name));
        // Only the first column is widened, and only if it is text: size 4 with a class name field
        // of 20 becomes 20, and it is never below 8.
        if (fields.isEmpty() && f.type == FieldType::String) // the labels "小计", "合计" and the class names
            f.size = std::max({f.size, 8, rows.fields().at(rows.fieldIndex(classNameField)).size});
        fields.append(f);
    }
    DataPacket out(fields);
    for (const QVariantList& r : grouped->rows)
        out.appendRow(r);
    return out;
}

} // namespace ledra::statistics
