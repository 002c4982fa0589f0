#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::db::ledger {

// The texts of "INSERT INTO table (columns) VALUES (row 0), (row 1), ...
// suffix" for 1 .. maxRows rows, so that one statement writes the rows of
// a voucher or of a set of balance deltas instead of one statement each.
// Row i's placeholder for column k is the column's name with i appended;
// a shared column (one value for every row, such as the voucher a line
// belongs to) has one placeholder that every row names, so it is bound
// once. Each row count is a statement text of its own (the connection
// keeps it prepared like every other).
class MultiRowInsert {
public:
    static constexpr int kMaxRows = 16;

    MultiRowInsert(const QString& table, const QStringList& columns, const QString& suffix, const QStringList& shared = {});

    const QString& sql(int rows) const { return m_sql[rows - 1]; }
    const QString& name(int row, int column) const { return m_names[row][column]; }
    // The placeholder's 1-based position among the statement's parameters
    // (what SqlQuery's binds by position take).
    int position(int row, int column) const { return m_positions[row * columnCount() + column]; }
    // A row's names and positions, column by column (columnCount() of each).
    const QString* namesOfRow(int row) const { return m_names[row].constData(); }
    const int* positionsOfRow(int row) const { return m_positions.constData() + row * columnCount(); }
    int columnCount() const { return int(m_names.first().size()); }
    // Whether row's value of the column is to be bound: every column of the
    // first row, only the columns of its own in the others.
    bool binds(int row, int column) const { return row == 0 || !m_shared[column]; }

private:
    QList<QStringList> m_names;
    QList<bool> m_shared;
    QList<int> m_positions; // row by row, column by column
    QStringList m_sql;
};

} // namespace ledra::db::ledger
