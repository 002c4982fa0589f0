#pragma once

// Few statements for the many rows of one bill: rows written by multi-row
// inserts (MultiRowInsert's texts, one per row count), rows read by lists of
// keys padded to a few sizes (so that the connection prepares a handful of
// texts only), and rows changed by key from a list of values.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/MultiRowInsert.h"
#include "db/procedures/posting/BoundQuery.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ledra::db {

// Binds the values of one row of a multi-row insert in column order, by
// their placeholders' positions (the insert made the text, so it knows them;
// the statement still checks each position's name once). A value more than
// the row's columns is refused at once, as a row with too few is after its
// binds.
class RowBinder {
public:
    RowBinder(BoundQuery& q, const ledger::MultiRowInsert& insert, int row)
        : m_q(q)
        , m_names(insert.namesOfRow(row))
        , m_positions(insert.positionsOfRow(row))
        , m_columns(insert.columnCount())
    {
    }
    template <typename T> RowBinder& operator<<(const T& v)
    {
        if (m_column >= m_columns)
            throwWrongCount();
        m_q.bindAt(m_positions[m_column], m_names[m_column], v);
        ++m_column;
        return *this;
    }
    bool complete() const { return m_column == m_columns; }
    [[noreturn]] static void throwWrongCount() { throw DbError(QStringLiteral("多行写入的值与列数不符。")); }

private:
    BoundQuery& m_q;
    const QString* m_names;
    const int* m_positions;
    int m_columns;
    int m_column = 0;
};

// Writes `count` rows through `insert`, MultiRowInsert::kMaxRows a
// statement: bindRow(binder, i) binds row i's values; answered(q, first, n)
// reads what the statement of rows first .. first + n - 1 answers.
template <typename BindRow, typename Answered>
void insertRows(Connection& c, const ledger::MultiRowInsert& insert, qsizetype count, BindRow bindRow, Answered answered)
{
    for (qsizetype done = 0; done < count;) {
        const int n = int(std::min<qsizetype>(count - done, ledger::MultiRowInsert::kMaxRows));
        BoundQuery q(c, insert.sql(n));
        for (int r = 0; r < n; ++r) {
            RowBinder b(q, insert, r);
            bindRow(b, done + r);
            if (!b.complete())
                RowBinder::throwWrongCount();
        }
        q.exec();
        answered(q, done, n);
        done += n;
    }
}

template <typename BindRow> void insertRows(Connection& c, const ledger::MultiRowInsert& insert, qsizetype count, BindRow bindRow)
{
    insertRows(c, insert, count, bindRow, [](BoundQuery&, qsizetype, int) {});
}

// A multi-row insert into a table whose key comes from an increasing
// counter (an identity column, SQLite's AUTOINCREMENT rowid), which gives
// the keys of one statement's rows in the order of its VALUES rows.
// Elsewhere "RETURNING key" answers them (in any order: they are sorted);
// SQLite answers a RETURNING clause through a temporary table of its own,
// so there the keys are the statement's row count up to the connection's
// last row id (one statement's rows get consecutive ids).
class KeyedInsert {
public:
    KeyedInsert(const QString& table, const QStringList& columns, const QString& key)
        : m_table(table)
        , m_columns(columns)
        , m_key(key)
    {
    }

    // Writes the rows (bindRow(binder, i) binds row i): their keys in order.
    template <typename BindRow> QList<qint64> run(Connection& c, qsizetype count, BindRow bindRow) const
    {
        QList<qint64> keys;
        keys.reserve(count);
        const bool sqlite = c.kind() == EngineKind::Sqlite;
        insertRows(c, texts(sqlite), count, bindRow, [&](BoundQuery& q, qsizetype, int n) {
            const qsizetype from = keys.size();
            if (sqlite) {
                if (q.rowsAffected() != n)
                    throw DbError(QStringLiteral("多行写入没有写入每一行。"));
                const qint64 lastKey = c.lastInsertRowId();
                for (int i = n - 1; i >= 0; --i)
                    keys.append(lastKey - i);
                return;
            }
            while (q.next())
                keys.append(q.integer(0));
            if (keys.size() - from != n)
                throw DbError(QStringLiteral("多行写入没有写入每一行。"));
            std::sort(keys.begin() + from, keys.end());
        });
        return keys;
    }

private:
    // The texts of the engine asked for, made on its first use (a server
    // runs one engine, and a table a call never writes costs nothing).
    const ledger::MultiRowInsert& texts(bool sqlite) const
    {
        Texts& t = sqlite ? m_plain : m_returning;
        std::call_once(t.made, [&] {
            t.insert = std::make_unique<const ledger::MultiRowInsert>(m_table, m_columns,
                                                                      sqlite ? QString() : QStringLiteral("RETURNING ") + m_key);
        });
        return *t.insert;
    }
    struct Texts {
        std::once_flag made;
        std::unique_ptr<const ledger::MultiRowInsert> insert;
    };
    QString m_table;
    QStringList m_columns;
    QString m_key;
    mutable Texts m_plain, m_returning;
};

// The sorted distinct keys of a list.
inline QStringList distinctSorted(QStringList keys)
{
    if (std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<QString>()) == keys.end())
        return keys; // sorted and distinct already
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// A statement over lists of keys: `sql` holds %1, %2, ... where each list of
// placeholders goes (":a0, :a1, ..." for the first, ":b0, ..." for the
// second; "(:a0), (:a1), ..." as VALUES rows).
// Each list is padded to 1, 4, 16 or 64 keys by repeating its last key (a
// key twice in an IN list finds nothing more, a row twice inserted or
// nothing changes nothing more); longer lists run in groups of 64. On
// SQLite a few keys (a bill's) instead run the statement prepared for one
// key a list (":a0", ":b0", "(:a0)") once for each key, or each pair of keys
// of two lists, in key order and each key once as an IN list takes them:
// SQLite answers an IN list of bound values through a temporary b-tree it
// builds, fills and zeroes at every run, which costs more than a few point
// reads, less than some 30 of them.
class KeyListQuery {
public:
    static constexpr std::array<int, 4> kSizes{1, 4, 16, 64};
    enum class Form { InList, ValuesRows };

    KeyListQuery(const QString& sql, int lists, Form form = Form::InList)
        : m_lists(lists)
    {
        const int texts = lists == 1 ? 4 : 16;
        for (int t = 0; t < texts; ++t) {
            QString s = sql;
            for (int l = 0; l < lists; ++l)
                s = s.arg(placeholders(l, kSizes[l == 0 ? t % 4 : t / 4], form));
            m_sql.append(s);
        }
    }
    // Runs the statement for every group of keys (one list, or two lists:
    // every group of the first with every group of the second); bindMore
    // binds the statement's other values, onRow reads each row.
    template <typename BindMore, typename OnRow>
    void run(Connection& c, const QList<QStringList>& keys, BindMore bindMore, OnRow onRow) const
    {
        if (keys.size() != m_lists || std::any_of(keys.begin(), keys.end(), [](const QStringList& k) { return k.isEmpty(); }))
            return;
        if (c.kind() == EngineKind::Sqlite && keys[0].size() * (m_lists > 1 ? keys[1].size() : 1) < kSqliteRunsPerKeyBelow) {
            runPerKey(c, keys, bindMore, onRow);
            return;
        }
        const QStringList& first = keys[0];
        const QStringList second = m_lists > 1 ? keys[1] : QStringList{QString()};
        for (qsizetype a = 0; a < first.size(); a += kLargest)
            for (qsizetype b = 0; b < second.size(); b += kLargest) {
                const int na = size(first.size() - a), nb = m_lists > 1 ? size(second.size() - b) : 1;
                BoundQuery q(c, m_sql[indexOf(na) + (m_lists > 1 ? 4 * indexOf(nb) : 0)]);
                bindList(q, 0, first, a, na);
                if (m_lists > 1)
                    bindList(q, 1, second, b, nb);
                bindMore(q);
                q.exec();
                while (q.next())
                    onRow(q);
            }
    }

private:
    static constexpr int kLargest = 64;
    template <typename BindMore, typename OnRow>
    void runPerKey(Connection& c, const QList<QStringList>& keys, BindMore bindMore, OnRow onRow) const
    {
        // Stepped once per key, the keys sorted and distinct as an IN list takes them.
        const QStringList first = distinctSorted(keys[0]);
        const QStringList second = m_lists > 1 ? distinctSorted(keys[1]) : QStringList{QString()};
        BoundQuery q(c, m_sql[0]);
        bindMore(q);
        for (const QString& a : first) {
            q.bind(name(0, 0), a);
            for (const QString& b : second) {
                if (m_lists > 1)
                    q.bind(name(1, 0), b);
                q.exec();
                while (q.next())
                    onRow(q);
            }
        }
    }
    static const QString& name(int list, int i)
    {
        static const std::array<QStringList, 2> names = [] {
            std::array<QStringList, 2> out;
            for (int l = 0; l < 2; ++l)
                for (int k = 0; k < kLargest; ++k)
                    out[l].append(QStringLiteral("%1%2").arg(QChar(u'a' + l)).arg(k));
            return out;
        }();
        return names[list][i];
    }
    static QString placeholders(int list, int n, Form form)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out.append(form == Form::InList ? u':' + name(list, i) : QStringLiteral("(:%1)").arg(name(list, i)));
        return out.join(QStringLiteral(", "));
    }
    static int size(qsizetype left)
    {
        for (const int s : kSizes)
            if (left <= s)
                return s;
        return kLargest;
    }
    static int indexOf(int size) { return int(std::find(kSizes.begin(), kSizes.end(), size) - kSizes.begin()); }
    static void bindList(BoundQuery& q, int list, const QStringList& keys, qsizetype from, int n)
    {
        const qsizetype last = std::min<qsizetype>(keys.size() - 1, from + n - 1);
        for (int i = 0; i < n; ++i)
            q.bind(name(list, i), keys[std::min<qsizetype>(from + i, last)]);
    }

    int m_lists;
    QStringList m_sql;
};

// A read of a bill's few keys on SQLite as one run of a statement joined to
// the keys, each key the numbered row of a VALUES table: `sql`'s "%1" takes
// the rows "(0, :k0_1, :k0_2, ...), (1, :k1_1, ...), ...", e.g.
//   WITH v(n, s, c) AS (VALUES %1) SELECT v.n, t.x FROM v CROSS JOIN t WHERE t.s = v.s AND t.c = v.c
// SQLite reads the VALUES as a co-routine without a temporary b-tree (an IN
// list of bound values builds one at every run), so the statement's run is
// paid once instead of once a key; a row's first column is the number of the
// key it answers, so the key's texts are not read back. The rows come padded
// to a few sizes with NULL, which matches no key; the statement needs no
// ORDER BY that SQLite would sort (rows come key by key). For
// kSqliteRunsPerKeyBelow keys and more, or another engine, the caller reads
// through a KeyListQuery.
class NumberedKeysQuery {
public:
    static constexpr std::array<int, 8> kSizes{1, 2, 4, 8, 12, 16, 24, int(kSqliteRunsPerKeyBelow)};

    // width: the texts of a key.
    NumberedKeysQuery(const QString& sql, int width)
        : m_width(width)
    {
        if (width < 1 || width > kWidest)
            throw DbError(QStringLiteral("按键读取的键宽不对。"));
        for (const int n : kSizes) {
            QStringList rows;
            for (int k = 0; k < n; ++k) {
                QString row = QString::number(k);
                for (int part = 0; part < width; ++part)
                    row += QStringLiteral(", :") + name(k, part);
                rows.append(u'(' + row + u')');
            }
            m_sql.append(sql.arg(rows.join(QStringLiteral(", "))));
        }
    }
    static bool fits(const Connection& c, qsizetype keys) { return c.kind() == EngineKind::Sqlite && keys < kSqliteRunsPerKeyBelow; }

    // keyPart(k, part) is part `part` of key k (0 <= k < count, fits());
    // onRow(k, q) reads each row the statement answers for key k.
    template <typename KeyPart, typename OnRow> void run(Connection& c, qsizetype count, KeyPart keyPart, OnRow onRow) const
    {
        if (count <= 0)
            return;
        if (!fits(c, count))
            throw DbError(QStringLiteral("按键读取的键太多。"));
        const int text = int(std::find_if(kSizes.begin(), kSizes.end(), [&](int n) { return count <= n; }) - kSizes.begin());
        BoundQuery q(c, m_sql[text]);
        int k = 0;
        for (; k < count; ++k)
            for (int part = 0; part < m_width; ++part)
                q.bind(name(k, part), keyPart(k, part));
        for (; k < kSizes[text]; ++k)
            for (int part = 0; part < m_width; ++part)
                q.bindNull(name(k, part));
        q.exec();
        while (q.next())
            onRow(qsizetype(q.integer(0)), static_cast<const SqlQuery&>(q));
    }

private:
    static constexpr int kWidest = 4;
    static const QString& name(int key, int part)
    {
        static const std::vector<QStringList> names = [] {
            std::vector<QStringList> out(kSqliteRunsPerKeyBelow);
            for (int k = 0; k < int(kSqliteRunsPerKeyBelow); ++k)
                for (int p = 0; p < kWidest; ++p)
                    out[k].append(QStringLiteral("k%1_%2").arg(k).arg(p + 1));
            return out;
        }();
        return names[key][part];
    }

    int m_width;
    QStringList m_sql;
};

} // namespace ledra::db
