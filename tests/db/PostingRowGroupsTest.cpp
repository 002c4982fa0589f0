// The posting's statements over many keys answer the same on both engines,
// whichever shape the engine runs them in: reads by lists of keys (each row
// once, in key order, however the keys come), and updates by key (every row
// given, a condition that leaves a row alone, more rows than one group).
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/RowGroups.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

constexpr int kRows = 300; // more than the largest group of either helper

QString code(int i)
{
    return QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0'));
}

class PostingRowGroups : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
        m_c = m_set->engine().connect(m_set->name());
        m_c->execute(QStringLiteral("CREATE TABLE shape_rows (id BIGINT NOT NULL PRIMARY KEY, code VARCHAR(20) NOT NULL, "
                                    "store VARCHAR(20) NOT NULL, qty BIGINT NOT NULL DEFAULT 0, total BIGINT NOT NULL DEFAULT 0)"));
        m_c->execute(QStringLiteral("CREATE INDEX shape_rows_code ON shape_rows (code, store)"));
        inTransaction(*m_c, [&] {
            for (int i = 0; i < kRows; ++i)
                SqlQuery(*m_c, QStringLiteral("INSERT INTO shape_rows (id, code, store, qty) VALUES (:i, :c, :s, :q)"))
                    .bind(QStringLiteral("i"), i + 1)
                    .bind(QStringLiteral("c"), code(i / 2))
                    .bind(QStringLiteral("s"), i % 2 == 0 ? QStringLiteral("S1") : QStringLiteral("S2"))
                    .bind(QStringLiteral("q"), i)
                    .exec();
        });
    }
    // (id, qty, total) of every row, by id.
    QList<std::array<qint64, 3>> rows()
    {
        QList<std::array<qint64, 3>> out;
        SqlQuery q(*m_c, QStringLiteral("SELECT id, qty, total FROM shape_rows ORDER BY id"));
        q.exec();
        while (q.next())
            out.append({q.integer(0), q.integer(1), q.integer(2)});
        return out;
    }

    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
    std::unique_ptr<Connection> m_c;
};

} // namespace

TEST_P(PostingRowGroups, AKeyListReadsEachRowOnceInKeyOrder)
{
    static const KeyListQuery byCode(QStringLiteral("SELECT id, code FROM shape_rows WHERE code IN (%1) AND store = :s ORDER BY code"), 1);
    auto read = [&](const QStringList& keys) {
        QStringList out;
        byCode.run(
            *m_c, {keys}, [](BoundQuery& q) { q.bind(QStringLiteral("s"), QStringLiteral("S2")); },
            [&](const SqlQuery& q) {
                EXPECT_EQ(q.integer(0) % 2, 0) << "a row of another store";
                out.append(q.text(1));
            });
        return out;
    };
    // A bill's few keys: unsorted, with repeats and a key no row has.
    const QStringList few{code(7), code(3), code(7), QStringLiteral("none"), code(0)};
    EXPECT_EQ(read(few), (QStringList{code(0), code(3), code(7)}));
    // More keys than one group of the lists (each group comes sorted by itself).
    QStringList many = few;
    QStringList expected{code(0), code(3), code(7)};
    for (int i = 149; i >= 80; --i) {
        many.append(code(i));
        expected.append(code(229 - i));
    }
    QStringList got = read(many);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    static const KeyListQuery byPair(QStringLiteral("SELECT id FROM shape_rows WHERE code IN (%1) AND store IN (%2)"), 2);
    QList<qint64> pairs;
    byPair.run(
        *m_c, {{code(5), code(2), code(5)}, {QStringLiteral("S2"), QStringLiteral("S1"), QStringLiteral("S3")}}, [](BoundQuery&) {},
        [&](const SqlQuery& q) { pairs.append(q.integer(0)); });
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (QList<qint64>{5, 6, 11, 12}));
}

TEST_P(PostingRowGroups, AKeyedUpdateChangesEveryRowGivenAndLeavesTheOthers)
{
    // Nine rows in ten, every third of them given its own quantity again,
    // which the condition skips.
    QList<std::array<qint64, 3>> expected = rows();
    inTransaction(*m_c, [&] {
        KeyedUpdate update(*m_c, QStringLiteral("shape_rows"), QStringLiteral("id"), 2, QStringLiteral("qty = v.c1, total = total + v.c2"),
                           QStringLiteral("qty <> v.c1"));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (i % 10 == 9)
                continue;
            const bool same = i % 3 == 0;
            const qint64 qty = same ? expected[i][1] : 1000 + i;
            update.add(expected[i][0], {qty, 7});
            if (!same) {
                expected[i][1] = qty;
                expected[i][2] += 7;
            }
        }
        update.flush();
    });
    EXPECT_EQ(rows(), expected);

    // By a text key, every row of the key; a value-free assignment.
    inTransaction(*m_c, [&] {
        KeyedUpdateOf<QString> byCode(*m_c, QStringLiteral("shape_rows"), QStringLiteral("code"), 0, QStringLiteral("total = total + 1"));
        byCode.add(code(10));
        byCode.add(code(11));
        byCode.flush();
    });
    for (const int i : {20, 21, 22, 23})
        expected[i][2] += 1;
    EXPECT_EQ(rows(), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingRowGroups, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
