#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::db::ledger {

// The texts of "INSERT INTO table (columns) VALUES (row 0), (row 1), ...
// suffix" for 1 .. maxRows rows, so that one statement writes the rows of
// a voucher or of a set of balance deltas instead of one statement each.
// Row i's placeholder for column k is the column's name with i appended;
// each row count is a statement text of its own (the connection keeps it
// prepared like every other).
class MultiRowInsert {
public:
    static constexpr int kMaxRows = 16;

    MultiRowInsert(const QString& table, const QStringList& columns, const QString& suffix);

    const QString& sql(int rows) const { return m_sql[rows - 1]; }
    const QString& name(int row, int column) const { return m_names[row][column]; }
    int columnCount() const { return int(m_names.first().size()); }

private:
    QList<QStringList> m_names;
    QStringList m_sql;
};

} // namespace ledra::db::ledger
