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

// On SQLite, fewer keys or rows than this go as runs of a one-key statement
// instead of one statement over a list of them: SQLite answers a list (an
// IN list, a VALUES table) through a temporary b-tree built and zeroed at
// every run, which costs more than a few runs, less than some 30.
inline constexpr qsizetype kSqliteRunsPerKeyBelow = 32;

// A statement whose text values bind as texts even when they are null
// QStrings: every text column of the bill and stock tables is NOT NULL ''.
// Whole numbers, texts and reals go through SqlQuery's typed binds (no
// QVariant on SQLite); booleans and anything else as variants, as before.
class BoundQuery : public SqlQuery {
    // The whole-number types that fit a 64-bit integer (no booleans, no
    // characters: those keep the variant's conversions).
    template <typename T>
    static constexpr bool kWholeNumber =
        std::is_same_v<
            T,
            short> || std::is_same_v<T, unsigned short> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, long> || std::is_same_v<T, long long>;

public:
    using SqlQuery::SqlQuery;
    BoundQuery& bind(const QString& name, const QString& v)
    {
        bindText(name, orEmpty(v));
        return *this;
    }
    template <typename T> BoundQuery& bind(const QString& name, const T& v)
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
    template <typename T> BoundQuery& bindAt(int position, const QString& name, const T& v)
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
    // The text itself (not a copy) unless it is null; the empty text is
    // made once at start-up, so taking it costs no guard a bind.
    static inline const QString kEmptyText = QStringLiteral("");
    static const QString& orEmpty(const QString& v) { return v.isNull() ? kEmptyText : v; }
};

// Updates many rows of a table by their key (a whole number, or a text for
// KeyedUpdateOf<QString>). `assignments` use the value columns v.c1, v.c2,
// ... (or none: "GXZT = GXZT + 1"); the values are whole numbers. A
// `condition` (on the same columns) leaves a row alone where it fails: a row
// that already holds the values is then read but not written again.
// Rows are sent in groups as one
//   WITH v(k, c1, ...) AS (VALUES (...), ...) UPDATE t SET ... FROM v WHERE t.key = v.k
// each, a group padded to one of a few sizes by repeating its last row (the
// same key with the same values changes nothing more), so that the
// connection prepares a handful of statement texts only. On SQLite a few
// rows (a bill's) are instead one run each of a one-row statement, prepared
// once:
//   UPDATE t SET ... (v.cN as :cN) WHERE t.key = :k
// SQLite answers the grouped form through temporary b-trees of its own (the
// values and the changed rows), built and zeroed at every run: that costs
// more than a few runs of the one-row statement, less than some 30 of them.
template <typename Key> class KeyedUpdateOf {
public:
    KeyedUpdateOf(Connection& c, const QString& table, const QString& key, int valueCount, const QString& assignments,
                  const QString& condition = QString())
        : m_c(c)
        , m_sqlite(c.kind() == EngineKind::Sqlite)
        , m_table(table)
        , m_key(key)
        , m_valueCount(valueCount)
        , m_assignments(assignments)
        , m_condition(condition)
    {
    }
    void add(const Key& key, std::initializer_list<qint64> values = {})
    {
        m_keys.append(key);
        for (const qint64 v : values)
            m_values.append(v);
        if (m_keys.size() >= kLargestGroup)
            flush();
    }
    // Sends what was added; call it before reading the table again.
    void flush()
    {
        const qsizetype count = m_keys.size();
        const bool perRow = m_sqlite && count < kSqliteRunsPerKeyBelow;
        if (perRow && count > 0) {
            BoundQuery q(m_c, statement(0));
            for (qsizetype r = 0; r < count; ++r) {
                q.bind(name(0, 0), m_keys[r]);
                for (int v = 0; v < m_valueCount; ++v)
                    q.bind(name(0, v + 1), m_values[r * m_valueCount + v]);
                q.exec();
            }
        }
        for (qsizetype done = 0; !perRow && done < count;) {
            const int group = groupSize(count - done);
            BoundQuery q(m_c, statement(group));
            for (int r = 0; r < group; ++r) {
                const qsizetype from = done + std::min<qsizetype>(r, count - done - 1);
                q.bind(name(r, 0), m_keys[from]);
                for (int v = 0; v < m_valueCount; ++v)
                    q.bind(name(r, v + 1), m_values[from * m_valueCount + v]);
            }
            q.exec();
            done += std::min<qsizetype>(group, count - done);
        }
        m_keys.clear();
        m_values.clear();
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
    // (the statements run many times a call). Row r's key is :vr_0, its
    // values :vr_1, ...; the one-row statement uses row 0's.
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
    // Found in the thread's texts once per group size and update (slot 0:
    // the one-row statement). An update is made per call from the same
    // literals, so a kept text is matched by the addresses of its pieces'
    // characters first (a text the entry shares cannot change or go away
    // under it), then by their contents.
    const QString& statement(int group)
    {
        const int slot = group == 0 ? 0 : 1 + int(std::find(kGroupSizes.begin(), kGroupSizes.end(), group) - kGroupSizes.begin());
        if (!m_texts[slot]) {
            struct Kept {
                QString table, key, assignments, condition;
                int valueCount, group;
                QString text;
            };
            thread_local std::vector<std::unique_ptr<const Kept>> texts; // kept for the thread, so the pointers hold
            auto same = [](const QString& a, const QString& b) {
                return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
            };
            for (const auto& k : texts)
                if (k->group == group && k->valueCount == m_valueCount && same(k->assignments, m_assignments) && same(k->table, m_table)
                    && same(k->key, m_key) && same(k->condition, m_condition)) {
                    m_texts[slot] = &k->text;
                    break;
                }
            if (!m_texts[slot]) {
                texts.push_back(std::make_unique<const Kept>(Kept{m_table, m_key, m_assignments, m_condition, m_valueCount, group,
                                                                  group == 0 ? makeRowStatement() : makeStatement(group)}));
                m_texts[slot] = &texts.back()->text;
            }
        }
        return *m_texts[slot];
    }
    QString conditionClause() const { return m_condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_condition); }
    static constexpr bool kTextKey = std::is_same_v<Key, QString>;
    static QString placeholder(int row, int value)
    {
        const QString p = u':' + name(row, value);
        return value == 0 && kTextKey ? p : QStringLiteral("CAST(%1 AS BIGINT)").arg(p);
    }
    QString makeRowStatement() const
    {
        QString text =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%4%5").arg(m_table, m_assignments, m_key, name(0, 0), conditionClause());
        for (int v = m_valueCount; v >= 1; --v) // c12 before c1
            text.replace(QStringLiteral("v.c%1").arg(v), u':' + name(0, v));
        return text;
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
                cells.append(placeholder(r, v));
            rows.append(QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        return QStringLiteral("WITH v(%1) AS (VALUES %2) UPDATE %3 SET %4 FROM v WHERE %3.%5 = v.k%6")
            .arg(columns, rows.join(QStringLiteral(", ")), m_table, m_assignments, m_key, conditionClause());
    }

    Connection& m_c;
    bool m_sqlite;
    QString m_table, m_key;
    int m_valueCount;
    QString m_assignments;
    QString m_condition; // what a row must meet besides its key, or empty
    QList<Key> m_keys;
    QList<qint64> m_values; // m_valueCount a row
    std::array<const QString*, 1 + kGroupSizes.size()> m_texts{};
};

using KeyedUpdate = KeyedUpdateOf<qint64>;

// An INSERT of one row that answers the key its row got. SQLite answers a
// RETURNING clause through a statement journal that every such insert
// allocates and frees again, so there the key comes from the connection's
// last row id; elsewhere RETURNING answers it in the same round trip.
class InsertQuery {
public:
    // insert: the statement without RETURNING; key: the column to answer.
    InsertQuery(Connection& c, const QString& insert, const QString& key)
        : m_c(c)
        , m_returning(c.kind() != EngineKind::Sqlite)
        , m_query(c, m_returning ? insert + QStringLiteral(" RETURNING ") + key : insert)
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
