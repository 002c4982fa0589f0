#include "db/ledger/MultiRowInsert.h"

namespace ledra::db::ledger {

MultiRowInsert::MultiRowInsert(const QString& table, const QStringList& columns, const QString& suffix, const QStringList& shared)
{
    for (const QString& column : columns)
        m_shared.append(shared.contains(column));
    QString values;
    for (int row = 0; row < kMaxRows; ++row) {
        QStringList names, marks;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const QString& column = columns[k];
            names.append(m_shared[k] ? column.toLower() : QStringLiteral("%1_%2").arg(column.toLower()).arg(row));
            marks.append(u':' + names.last());
        }
        m_names.append(names);
        values += QStringLiteral("%1(%2)").arg(row == 0 ? QString() : QStringLiteral(", "), marks.join(QStringLiteral(", ")));
        m_sql.append(QStringLiteral("INSERT INTO %1 (%2) VALUES %3%4")
                         .arg(table, columns.join(QStringLiteral(", ")), values, suffix.isEmpty() ? QString() : u' ' + suffix));
    }
}

} // namespace ledra::db::ledger
