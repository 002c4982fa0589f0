// The paged cursor of a result: its pages are the rows of the whole result,
// in any order, in one snapshot, and it never holds up the writers.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/RowCursor.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

// Not a multiple of the 500-row pages read below, so the last page is a short one of 250 rows.
constexpr int kRows = 1250;

// Gives each test a fresh account set with a filled cursor_probe table, and a writer connection
// separate from the cursors under test.
class RowCursorTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
        m_writer = engine().connect(m_set->name());
        m_writer->execute(
            QStringLiteral("CREATE TABLE cursor_probe (id BIGINT PRIMARY KEY, name TEXT, units BIGINT, ratio DOUBLE PRECISION, "
                           "note TEXT)"));
        inTransaction(*m_writer, [&] {
            for (int i = 0; i < kRows; ++i)
                insert(i);
        });
    }
    const Engine& engine() { return m_set->engine(); }
    // Row i is computed from i alone: row 1 has units 12345, ratio 0.125 and note "x:y '1'", while
    // row 0 and every third after it has a null note. Eighths are exact in binary, so ratios can
    // be compared for equality. The colon and quotes in the note travel as a bound value, not as
    // SQL.
    void insert(int i)
    {
        SqlQuery q(*m_writer, QStringLiteral("INSERT INTO cursor_probe (id, name, units, ratio, note) VALUES (:i, :n, :u, :r, :t)"));
        q.bind(QStringLiteral("i"), i)
            .bind(QStringLiteral("n"), QStringLiteral("行 %1 ：摘要").arg(i))
            .bind(QStringLiteral("u"), qlonglong(i) * 12345)
            .bind(QStringLiteral("r"), i / 8.0)
            .bind(QStringLiteral("t"), i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("x:y '%1'").arg(i)))
            .exec();
    }
    // Placeholders once, twice and inside a quoted text (which is no
    // placeholder), a cast where the engine writes one with "::".
    ResultQuery listing() const
    {
        const QString cast = GetParam() == TestEngine::Postgres ? QStringLiteral("id::text") : QStringLiteral("CAST(id AS TEXT)");
        // The field list follows the order of the selected columns; the tests rely on it when they
        // read note as column 4 and literal as column 5.
        ResultQuery q(QStringLiteral("SELECT id, name, units, ratio, note, ':low' AS literal, ") + cast
                          + QStringLiteral(" AS idtext FROM cursor_probe WHERE id >= :low AND (id < :high OR :high < 0) ORDER BY id"),
                      {{QStringLiteral("id"), FieldType::LargeInt},
                       {QStringLiteral("name"), FieldType::String, 60},
                       {QStringLiteral("units"), FieldType::Decimal, 18, 18, 4},
                       {QStringLiteral("ratio"), FieldType::Float},
                       {QStringLiteral("note"), FieldType::String, 60},
                       {QStringLiteral("literal"), FieldType::String, 10},
                       {QStringLiteral("idtext"), FieldType::String, 20}});
        // With :high at -1 the test "-1 < 0" holds for every row, so there is no upper limit. The
        // name is given once without and once with its colon, and :low is bound first because a
        // test below changes it as values[0].
        q.bind(QStringLiteral("low"), 0).bind(QStringLiteral(":high"), -1);
        return q;
    }

    // Members are destroyed in reverse order: the writer closes before the account set goes, and
    // the folder goes last.
    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
    std::unique_ptr<Connection> m_writer;
};

} // namespace

TEST_P(RowCursorTest, PagesInAnyOrderAreTheRowsOfTheWholeResult)
{
    // The whole result, read without a cursor, is the yardstick for each page.
    const DataPacket all = listing().fetchAll(*m_writer);
    ASSERT_EQ(all.rowCount(), kRows);
    EXPECT_EQ(all.value(1, 5), QVariant(QStringLiteral(":low")));
    EXPECT_TRUE(all.isNull(0, 4));

    RowCursor cursor(engine(), m_set->name(), listing(), 0);
    EXPECT_EQ(cursor.rowCount(), kRows);
    struct Page {
        qsizetype from, count, rows;
    };
    // Forward, the last part, backward (the statement runs again), a jump
    // ahead, the end and past it.
    for (const Page& p : {Page{0, 500, 500}, Page{500, 500, 500}, Page{1000, 500, 250}, Page{250, 10, 10}, Page{260, 1, 1},
                          Page{1249, 5, 1}, Page{1250, 5, 0}, Page{4000, 5, 0}, Page{0, 1, 1}}) {
        // A page that reaches past the end is cut, not refused: from 1249 five rows are asked for
        // and one comes, from 1250 none.
        const DataPacket rows = cursor.rows(p.from, p.count);
        ASSERT_EQ(rows.rowCount(), p.rows) << p.from;
        ASSERT_EQ(rows.fieldCount(), all.fieldCount());
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            ASSERT_EQ(rows.row(r), all.row(p.from + r)) << p.from + r;
    }
}

// The count statement names only :low although the query also carries a value for :high, which
// must not make it fail.
TEST_P(RowCursorTest, ACountStatementOfItsOwnNeedsOnlySomeOfThePlaceholders)
{
    ResultQuery q = listing();
    q.values[0].second = 1000; // :low
    q.countSql = QStringLiteral("SELECT COUNT(*) FROM cursor_probe WHERE id >= :low");
    RowCursor cursor(engine(), m_set->name(), q, 0);
    EXPECT_EQ(cursor.rowCount(), kRows - 1000);
    // Ids 1000 to 1249 remain, 250 rows; from position 200 there are 50 left, starting at id 1200.
    const DataPacket rows = cursor.rows(200, 100);
    ASSERT_EQ(rows.rowCount(), 50);
    EXPECT_EQ(rows.value(0, 0).toLongLong(), 1200);
}

TEST_P(RowCursorTest, ReadsOneSnapshotAndLetsWritersGoOn)
{
    RowCursor cursor(engine(), m_set->name(), listing(), 0);
    const DataPacket first = cursor.rows(0, 100);
    // Another connection writes and commits while the cursor is open.
    inTransaction(*m_writer, [&] {
        // One row is added and ids 0 to 9 go, leaving 1241 rows, so a lost snapshot would show in
        // the count as well as in the rows.
        insert(kRows);
        SqlQuery(*m_writer, QStringLiteral("DELETE FROM cursor_probe WHERE id < 10")).exec();
    });
    EXPECT_EQ(SqlQuery(*m_writer, QStringLiteral("SELECT COUNT(*) FROM cursor_probe")).exec().scalar().toLongLong(), kRows + 1 - 10);
    EXPECT_EQ(cursor.rowCount(), kRows);
    // Position 1249 exists only in the old snapshot; among the 1241 rows now stored this page
    // would be empty.
    EXPECT_EQ(cursor.rows(kRows - 1, 10).rowCount(), 1);
    // Row 0 has been deleted by now, yet going back to the start must still return it.
    EXPECT_EQ(cursor.rows(0, 100).row(0), first.row(0)); // run again, in the same snapshot
    // A new cursor sees the change.
    RowCursor later(engine(), m_set->name(), listing(), 0);
    EXPECT_EQ(later.rowCount(), kRows + 1 - 10);
    EXPECT_EQ(later.rows(0, 1).value(0, 0).toLongLong(), 10);
}

TEST_P(RowCursorTest, AStatementThatCannotRunIsRefusedWhenTheCursorOpens)
{
    const ResultQuery broken(QStringLiteral("SELECT nothing FROM no_such_table"), {{QStringLiteral("nothing"), FieldType::String}});
    // The constructor itself must throw, before a count or a page is asked for.
    EXPECT_THROW(RowCursor(engine(), m_set->name(), broken, 0), DbError);
    // The account set is still there for a cursor that can run.
    EXPECT_EQ(RowCursor(engine(), m_set->name(), listing(), 0).rowCount(), kRows);
}

INSTANTIATE_TEST_SUITE_P(Engines, RowCursorTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
