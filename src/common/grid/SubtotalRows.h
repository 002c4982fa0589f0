#pragma once

#include "common/error/UserError.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::grid {

// A plain table of rows: typed columns and rows of cells, one cell per column.
// An invalid QVariant is an empty cell.
struct RowTable {
    struct Column {
        QString name;
        QMetaType type;
    };
    QList<Column> columns;
    QList<QVariantList> rows;

    // Position of a column, names compared ignoring letter case; -1 when none.
    qsizetype columnIndex(QStringView name) const;
};

// A setup error or a cell that cannot be summed; text() is the message shown.
class SubtotalError : public UserError {
public:
    using UserError::UserError;
};

// Groups the rows of a source that is sorted by class: for each run of rows
// whose class id (blanks cut, ASCII letters compared ignoring case) is the
// same, a heading row with the class name in the first column, the class's
// rows, a row "小计" with the sums of the class, and a blank row; at the end
// one row "合计" with the grand totals (none for an empty source).
//
// The result has every source column except the class id and class name
// columns, in source order; its first column carries the labels. Summed
// columns add by type: signed and unsigned integers of up to 32 bits and
// signed 64-bit integers exactly in 64 bits (a sum that leaves the column's
// type is kept as a 64-bit value), floating point in extended precision,
// Decimal exactly; a summed column of any other type is copied but its sums
// stay empty. Null cells add nothing.
//
// Throws SubtotalError for an empty class name, class id or summed column
// list ("分类名称字段为空", "分类编号字段为空", "计算字段组为空"), a summed
// name that is not a result column ("数据集中不存在字段" + name) or a summed
// cell that does not read as its column's type. Gives nullopt when the result
// would have no column. Sums that leave the 64-bit range throw
// std::overflow_error.
std::optional<RowTable> BuildSubtotalDataSet(const RowTable& source, const QString& classIdField, const QString& classNameField,
                                             const QStringList& sumFields);

} // namespace ledra::grid
