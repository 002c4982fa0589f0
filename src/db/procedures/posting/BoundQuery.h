#pragma once

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace ledra::db {

// A statement whose text values bind as texts even when they are null
// QStrings: every text column of the bill and stock tables is NOT NULL ''.
// Whole numbers, texts and reals go through SqlQuery's typed binds (no
// QVariant on SQLite); booleans and anything else as variants, as before.
class BoundQuery : public SqlQuery {
    // The whole-number types that fit a 64-bit integer (no booleans, no
    // characters: those keep the variant's conversions).
    template<typename T>
    static constexpr bool kWholeNumber = std::is_same_v<T, short> || std::is_same_v<T, unsigned short> || std::is_same_v<T, int>
                                         || std::is_same_v<T, unsigned int> || std::is_same_v<T, long> || std::is_same_v<T, long long>;

public:
    using SqlQuery::SqlQuery;
    BoundQuery& bind(const QString& name, const QString& v)
    {
        bindText(name, orEmpty(v));
        return *this;
    }
    template<typename T>
    BoundQuery& bind(const QString& name, const T& v)
    {
        if constexpr (kWholeNumber<T>)
            bindInteger(name, qint64(v));
        else if constexpr (std::is_same_v<T, double>)
            bindReal(name, v);
        else if constexpr (std::is_same_v<T, QVariant>)
            SqlQuery::bind(name, v);
        else
            SqlQuery::bind(name, QVariant::fromValue(v));
        return *this;
    }
    // The same by the parameter's position (SqlQuery's binds by position):
    // whole numbers and texts by position, other values by the name.
    template<typename T>
    BoundQuery& bindAt(int position, const QString& name, const T& v)
    {
        if constexpr (kWholeNumber<T>)
            bindInteger(position, name, qint64(v));
        else if constexpr (std::is_same_v<T, QString>)
            bindText(position, name, orEmpty(v));
        else
            bind(name, v);
        return *this;
    }
    BoundQuery& exec()
    {
        SqlQuery::exec();
        return *this;
    }

private:
    // The text itself (not a copy) unless it is null.
    static const QString& orEmpty(const QString& v)
    {
        static const QString empty = QStringLiteral("");
        return v.isNull() ? empty : v;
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
                    q.bind(name(r, v), m_rows[from + v]);
            }
            q.exec();
            done += std::min<qsizetype>(group, count - done);
        }
        m_rows.clear();
    }

private:
    static constexpr int kLargestGroup = 256;
    int width() const { return 1 + m_valueCount; }
    static constexpr std::array<int, 6> kGroupSizes{1, 4, 8, 16, 64, kLargestGroup};
    static int groupSize(qsizetype rows)
    {
        for (const int size : kGroupSizes)
            if (rows <= size)
                return size;
        return kLargestGroup;
    }
    // The placeholder names and statement texts are made once per thread
    // (the statements run many times a call).
    static const QString& name(int row, int value)
    {
        thread_local std::vector<std::vector<QString>> names;
        if (names.size() <= size_t(row))
            names.resize(row + 1);
        std::vector<QString>& ofRow = names[row];
        while (ofRow.size() <= size_t(value))
            ofRow.push_back(QStringLiteral("v%1_%2").arg(row).arg(ofRow.size()));
        return ofRow[value];
    }
    // Found in the thread's texts once per group size and update.
    const QString& statement(int group)
    {
        const int slot = int(std::find(kGroupSizes.begin(), kGroupSizes.end(), group) - kGroupSizes.begin());
        if (!m_texts[slot]) {
            thread_local QHash<QString, std::shared_ptr<const QString>> texts; // kept for the thread, so the pointers hold
            const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(m_table, m_key, m_assignments).arg(m_valueCount).arg(group);
            std::shared_ptr<const QString>& text = texts[key];
            if (!text)
                text = std::make_shared<const QString>(makeStatement(group));
            m_texts[slot] = text.get();
        }
        return *m_texts[slot];
    }
    QString makeStatement(int group) const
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
    std::array<const QString*, kGroupSizes.size()> m_texts{};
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
        return m_c.lastInsertRowId();
    }

private:
    Connection& m_c;
    bool m_returning;
    BoundQuery m_query;
};

} // namespace ledra::db
