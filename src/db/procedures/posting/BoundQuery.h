#pragma once

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace ledra::db {

// A statement whose text values bind as texts even when they are null
// QStrings: every text column of the bill and stock tables is NOT NULL ''.
class BoundQuery : public SqlQuery {
public:
    using SqlQuery::SqlQuery;
    BoundQuery& bind(const QString& name, const QString& v)
    {
        SqlQuery::bind(name, v.isNull() ? QStringLiteral("") : v);
        return *this;
    }
    template<typename T>
    BoundQuery& bind(const QString& name, const T& v)
    {
        SqlQuery::bind(name, QVariant::fromValue(v));
        return *this;
    }
    BoundQuery& exec()
    {
        SqlQuery::exec();
        return *this;
    }
};

// Updates many rows of a table by their integer key with few statements:
// rows are sent in groups as one
//   WITH v(k, c1, ...) AS (VALUES (...), ...) UPDATE t SET ... FROM v WHERE t.key = v.k
// each. `assignments` use the value columns c1, c2, ... of v (or none:
// "GXZT = GXZT + 1"). A group is padded to one of a few sizes by repeating
// its last row (the same key with the same values changes nothing more),
// so that the connection prepares a handful of statement texts only.
class KeyedUpdate {
public:
    KeyedUpdate(Connection& c, const QString& table, const QString& key, int valueCount, const QString& assignments)
        : m_c(c), m_table(table), m_key(key), m_valueCount(valueCount), m_assignments(assignments)
    {
    }
    void add(qint64 key, std::initializer_list<qint64> values = {})
    {
        m_rows.append(key);
        for (const qint64 v : values)
            m_rows.append(v);
        if (m_rows.size() >= kLargestGroup * width())
            flush();
    }
    // Sends what was added; call it before reading the table again.
    void flush()
    {
        const qsizetype count = m_rows.size() / width();
        for (qsizetype done = 0; done < count;) {
            const int group = groupSize(count - done);
            BoundQuery q(m_c, statement(group));
            for (int r = 0; r < group; ++r) {
                const qsizetype from = (done + std::min<qsizetype>(r, count - done - 1)) * width();
                for (int v = 0; v < width(); ++v)
                    q.bind(parameterName(r, v), m_rows[from + v]);
            }
            q.exec();
            done += std::min<qsizetype>(group, count - done);
        }
        m_rows.clear();
    }

private:
    static constexpr int kLargestGroup = 256;
    int width() const { return 1 + m_valueCount; }
    static int groupSize(qsizetype rows)
    {
        for (const int size : {1, 16, 64})
            if (rows <= size)
                return size;
        return kLargestGroup;
    }
    // The placeholder of cell v of row r, made once for the usual widths
    // (a change writes tens of thousands of cells).
    static QString parameterName(int r, int v)
    {
        constexpr int kUsualWidth = 4;
        static const std::vector<QString> names = [] {
            std::vector<QString> n;
            n.reserve(std::size_t(kLargestGroup * kUsualWidth));
            for (int row = 0; row < kLargestGroup; ++row)
                for (int cell = 0; cell < kUsualWidth; ++cell)
                    n.push_back(QStringLiteral("v%1_%2").arg(row).arg(cell));
            return n;
        }();
        if (v < kUsualWidth)
            return names[std::size_t(r * kUsualWidth + v)];
        return QStringLiteral("v%1_%2").arg(r).arg(v);
    }
    // The statement text of a group size, built once per process for each
    // table, key, width and assignments.
    QString statement(int group) const
    {
        static std::mutex guard;
        static QHash<QString, QString> texts;
        const QString shape = QStringLiteral("%1|%2|%3|%4|%5").arg(m_table, m_key, m_assignments).arg(m_valueCount).arg(group);
        {
            const std::lock_guard lock(guard);
            if (const auto it = texts.constFind(shape); it != texts.constEnd())
                return *it;
        }
        QString text = buildStatement(group);
        const std::lock_guard lock(guard);
        texts.insert(shape, text);
        return text;
    }
    QString buildStatement(int group) const
    {
        QString columns = QStringLiteral("k");
        for (int v = 1; v <= m_valueCount; ++v)
            columns += QStringLiteral(", c%1").arg(v);
        QStringList rows;
        for (int r = 0; r < group; ++r) {
            QStringList cells;
            for (int v = 0; v < width(); ++v)
                cells.append(QStringLiteral("CAST(:v%1_%2 AS BIGINT)").arg(r).arg(v));
            rows.append(QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        return QStringLiteral("WITH v(%1) AS (VALUES %2) UPDATE %3 SET %4 FROM v WHERE %3.%5 = v.k")
            .arg(columns, rows.join(QStringLiteral(", ")), m_table, m_assignments, m_key);
    }

    Connection& m_c;
    QString m_table, m_key;
    int m_valueCount;
    QString m_assignments;
    QList<qint64> m_rows; // key, values, key, values, ...
};

// An INSERT of one row that answers the key its row got. SQLite answers a
// RETURNING clause through a statement journal that every such insert
// allocates and frees again, so there the key comes from the connection's
// last row id; elsewhere RETURNING answers it in the same round trip.
class InsertQuery {
public:
    // insert: the statement without RETURNING; key: the column to answer.
    InsertQuery(Connection& c, const QString& insert, const QString& key)
        : m_c(c), m_returning(c.kind() != EngineKind::Sqlite),
          m_query(c, m_returning ? insert + QStringLiteral(" RETURNING ") + key : insert)
    {
    }
    BoundQuery& query() { return m_query; }
    // Runs the insert; the new row's key (0 when nothing was inserted).
    qint64 run()
    {
        m_query.exec();
        if (m_returning)
            return m_query.next() ? m_query.value(0).toLongLong() : 0;
        if (m_query.rowsAffected() <= 0)
            return 0;
        SqlQuery id(m_c, QStringLiteral("SELECT last_insert_rowid()"));
        return id.exec().scalar().toLongLong();
    }

private:
    Connection& m_c;
    bool m_returning;
    BoundQuery m_query;
};

} // namespace ledra::db
