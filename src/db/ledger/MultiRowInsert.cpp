/*
 * Builds every statement text and parameter position in the constructor, so that the accessors
 * only index into lists. One values string grows row by row, and after each row it is joined with
 * head and tail into the text for that row count. A longer text only adds rows at the end, so one
 * list of positions serves all counts.
 */
#include "db/ledger/MultiRowInsert.h"

namespace ledra::db::ledger {

MultiRowInsert::MultiRowInsert(const QString& table, const QStringList& columns, const QString& suffix, const QStringList& shared)
{
    for (const QString& column : columns)
        m_shared.append(shared.contains(column));
    const qsizetype width = columns.size();
    const QString head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ");
    const QString tail = suffix.isEmpty() ? QString() : u' ' + suffix;
    QStringList lower;
    for (const QString& column : columns)
        lower.append(column.toLower());
    // SQLite numbers the named parameters in the order they first appear:
    // a shared column's one name keeps the number of its first row.
    QList<int> sharedPosition(width, 0);
    int next = 1;
    QString values;
    for (int row = 0; row < kMaxRows; ++row) {
        QStringList names;
        values += row == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        for (qsizetype k = 0; k < width; ++k) {
            names.append(m_shared[k] ? lower[k] : lower[k] + u'_' + QString::number(row));
            // With columns A, B, C and B shared, row 0 gets the positions 1, 2, 3 and row 1 gets
            // 4, 2, 5.
            if (!m_shared[k])
                m_positions.append(next++);
            else if (row == 0)
                m_positions.append(sharedPosition[k] = next++);
            else
                m_positions.append(sharedPosition[k]);
            if (k > 0)
                values += QStringLiteral(", ");
            values += u':' + names.last();
        }
        values += u')';
        m_names.append(names);
        m_sql.append(head + values + tail);
    }
}

} // namespace ledra::db::ledger
