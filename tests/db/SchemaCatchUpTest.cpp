#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SchemaCatchUp.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMap>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

// The schema as the database itself describes it, read with the engines'
// own catalogues (not the catch-up's code): table -> sorted column names,
// and the indexes, each as its name and the engine's own text of it (white
// space in runs of one: SQLite keeps the statement's text).
struct SchemaShape {
    QMap<QString, QStringList> columns;
    QStringList indexes;
    bool operator==(const SchemaShape&) const = default;
};

QStringList firstColumn(Connection& c, const QString& sql)
{
    QStringList out;
    SqlQuery q(c, sql);
    q.exec();
    while (q.next())
        out.append(q.text(0).toLower());
    out.sort();
    return out;
}

SchemaShape shapeOf(Connection& c)
{
    SchemaShape shape;
    const bool pg = c.kind() == EngineKind::Postgres;
    const QStringList tables = firstColumn(
        c,
        pg ? QStringLiteral(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
           : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const QString& table : tables) {
        // The names come from the database's own catalogue.
        shape.columns[table] = firstColumn(
            c,
            pg ? QStringLiteral(
                     "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = '%1'")
                     .arg(table)
               : QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    }
    SqlQuery indexes(c,
                     pg ? QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                                         "AND indexname NOT LIKE '%_pkey'")
                        : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'"));
    indexes.exec();
    while (indexes.next())
        shape.indexes.append(indexes.text(0).toLower() + u' ' + indexes.text(1).simplified());
    shape.indexes.sort();
    return shape;
}

// A digest of a table's rows, in no particular order.
QString rowsDigest(Connection& c, const QString& table)
{
    const DataPacket rows = SqlQuery(c, QStringLiteral("SELECT * FROM \"%1\"").arg(table.toLower())).exec().fetchPacket();
    QStringList lines;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (const QVariant& cell : rows.row(r))
            cells.append(cell.toString());
        lines.append(cells.join(QChar(0x1f)));
    }
    lines.sort();
    return QString::fromLatin1(QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString value(Connection& c, const QString& sql)
{
    return SqlQuery(c, sql).exec().scalar().toString();
}

// The layout rows of the price adjustment 57 and the fee bills 160 and
// 165, and the fee family's template columns, each as its cells joined by
// "|" after the table's tag, sorted.
QStringList layoutRows(Connection& c)
{
    QStringList out;
    for (const auto& [tag, sql] :
         {std::pair{"style", "SELECT billstyle, family, SJZD FROM J_Dj_style WHERE billstyle IN (57, 160, 165)"},
          std::pair{"head",
                    "SELECT billstyle, head_ord, dis_fsName, Visible, Required, DataType, BtnVisible FROM J_Dj_head "
                    "WHERE billstyle IN (57, 160, 165)"},
          std::pair{"col",
                    "SELECT billstyle, SJ_dq, columnno, visible, ZD_mc, dis_fsname, Col_mc, col_ord, enabled, readonly, "
                    "required, canset FROM J_Dj_col WHERE billstyle IN (57, 160, 165)"},
          std::pair{"colmb", "SELECT family, SJ_dq, columnno, ZD_mc, col_ord, visible, canset FROM J_Dj_colmb WHERE family = 'FEE'"}}) {
        const DataPacket rows = SqlQuery(c, QString::fromUtf8(sql)).exec().fetchPacket();
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            QStringList cells{QString::fromLatin1(tag)};
            for (const QVariant& cell : rows.row(r))
                cells.append(cell.toString());
            out.append(cells.join(u'|'));
        }
    }
    out.sort();
    return out;
}

class SchemaCatchUpTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.file(QStringLiteral("db")));
    }
    std::unique_ptr<Connection> open() { return m_set->engine().connect(m_set->name()); }
    // What an account set made before the last few tables, columns, indexes
    // and catalogue rows looks like; the set has no record of its scripts.
    // It also still has an index the scripts no longer make and an index
    // under an older condition (an IN list, which no reader states).
    void makeOld(Connection& c)
    {
        for (const char* sql :
             {"CREATE INDEX kc_mx_order ON kc_mx (scid, PostSeq)", "DROP INDEX dly_unmoved",
              "CREATE INDEX dly_unmoved ON dly (scid, ccid) WHERE scid <> '' AND (qty = 0 OR billstyle IN (46, 47, 48, 49))"})
            c.execute(QString::fromLatin1(sql));
        for (const char* sql : {"DROP TABLE sys_schema", "DROP TABLE Sale_Gifts", "ALTER TABLE ction DROP COLUMN TTJS",
                                "ALTER TABLE B_fuclb DROP COLUMN Help", "DROP INDEX B_fuclb_caption",
                                "DELETE FROM B_Mesglb WHERE mesgno IN (SELECT mesgno FROM B_Mesglb ORDER BY mesgno DESC LIMIT 20)",
                                "UPDATE B_Mesglb SET messages = 'an older text' WHERE mesgno = (SELECT min(mesgno) FROM B_Mesglb)",
                                "DELETE FROM Xb_syscon WHERE conid = 7", "UPDATE Xb_syscon SET Stats = 1 - Stats WHERE conid = 6",
                                "DROP TABLE J_billstyle_day", "DROP INDEX sd_lead_open_estimates"})
            c.execute(QString::fromLatin1(sql));
    }

    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
};

} // namespace

TEST_P(SchemaCatchUpTest, AnOlderSetIsBroughtUpToTheScriptsWhenOpenedAndKeepsItsOwnValues)
{
    SchemaShape fresh;
    QString messages;
    QString option7;
    QString option6;
    QString reportSets;
    {
        auto c = open();
        fresh = shapeOf(*c);
        messages = rowsDigest(*c, QStringLiteral("B_Mesglb"));
        option7 = value(*c, QStringLiteral("SELECT Name || '/' || Stats FROM Xb_syscon WHERE conid = 7"));
        option6 = value(*c, QStringLiteral("SELECT 1 - Stats FROM Xb_syscon WHERE conid = 6"));
        reportSets = rowsDigest(*c, QStringLiteral("J_billstyle_day"));
        makeOld(*c);
        ASSERT_NE(shapeOf(*c), fresh);
        EXPECT_FALSE(schemaIsCurrent(*c));
    }
    EXPECT_FALSE(schemaIsCurrent(*open())) << "this process looked at the set when it first opened it";
    forgetSchemaLookedAtEverywhere(); // a new server process opens the set as an older build left it
    auto c = open();                  // opening the set brings it up
    EXPECT_TRUE(schemaIsCurrent(*c));
    const SchemaShape now = shapeOf(*c);
    EXPECT_EQ(now.columns.keys(), fresh.columns.keys());
    for (auto it = fresh.columns.cbegin(); it != fresh.columns.cend(); ++it)
        EXPECT_EQ(now.columns.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(now.indexes, fresh.indexes);
    EXPECT_EQ(rowsDigest(*c, QStringLiteral("B_Mesglb")), messages);                                             // added and refreshed
    EXPECT_EQ(value(*c, QStringLiteral("SELECT Name || '/' || Stats FROM Xb_syscon WHERE conid = 7")), option7); // back at its default
    EXPECT_EQ(value(*c, QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 6")), option6);                // the user's value stays
    EXPECT_EQ(value(*c, QStringLiteral("SELECT count(*) FROM Sale_Gifts")), QStringLiteral("0"));
    EXPECT_EQ(rowsDigest(*c, QStringLiteral("J_billstyle_day")), reportSets); // a table made with its seed rows

    // A current set is not touched again.
    const SchemaCatchUpReport again = catchUpSchema(*c);
    EXPECT_FALSE(again.changedAnything());
}

// The layouts of the price adjustment 57 and the fee bills 160 and 165 as
// the builds before their own layouts seeded them (copies of the STOCK
// family), with two rows the user changed himself.
TEST_P(SchemaCatchUpTest, AnOlderSetsBuiltInLayoutsComeUpToTheScriptsAndTheUsersOwnRowsStay)
{
    QStringList fresh;
    {
        auto c = open();
        fresh = layoutRows(*c);
        ASSERT_GT(fresh.size(), 40);
        for (const char* sql :
             {"DROP TABLE sys_schema", "UPDATE J_Dj_style SET family = 'STOCK', SJZD = '10000' WHERE billstyle IN (160, 165)",
              "DELETE FROM J_Dj_head WHERE billstyle IN (57, 160, 165)", "DELETE FROM J_Dj_col WHERE billstyle IN (57, 160, 165)",
              "DELETE FROM J_Dj_headmb WHERE family = 'FEE'", "DELETE FROM J_Dj_colmb WHERE family = 'FEE'",
              "INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible) SELECT s.billstyle, t.head_ord, "
              "t.dis_fsName, t.Required, t.DataType, t.BtnVisible FROM J_Dj_style s JOIN J_Dj_headmb t ON t.family = s.family "
              "WHERE s.billstyle IN (57, 160, 165)",
              "INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, col_ord, Col_mc, visible, canset) SELECT s.billstyle, t.SJ_dq, "
              "t.columnno, t.ZD_mc, t.col_ord, t.Col_mc, t.visible, t.canset FROM J_Dj_style s JOIN J_Dj_colmb t ON t.family = s.family "
              "WHERE s.billstyle IN (57, 160, 165)",
              // The user's own: a caption of the 57, and the 160's 单价 hidden (a column its new layout has not).
              "UPDATE J_Dj_col SET dis_fsname = '我的备注' WHERE billstyle = 57 AND SJ_dq = 0 AND columnno = 40",
              "UPDATE J_Dj_col SET visible = 0 WHERE billstyle = 160 AND SJ_dq = 0 AND columnno = 28"})
            c->execute(QString::fromUtf8(sql));
        ASSERT_NE(layoutRows(*c), fresh);
    }
    forgetSchemaLookedAtEverywhere(); // a new server process opens the set as an older build left it
    auto c = open();
    ASSERT_TRUE(schemaIsCurrent(*c));
    const QStringList now = layoutRows(*c);
    const auto users = [](const QString& row) { return row.startsWith(u"col|57|0|40|") || row.startsWith(u"col|160|0|28|"); };
    QStringList expected;
    for (const QString& row : fresh)
        if (!users(row))
            expected << row;
    QStringList others;
    QStringList own;
    for (const QString& row : now)
        (users(row) ? own : others) << row;
    EXPECT_EQ(others, expected);
    ASSERT_EQ(own.size(), 2);
    EXPECT_TRUE(own.at(0).startsWith(u"col|160|0|28|0|")) << "hidden as the user left it: " << own.at(0).toStdString();
    EXPECT_TRUE(own.at(1).contains(u"|我的备注|")) << own.at(1).toStdString();
}

TEST(SeededRows, EveryBuiltInLayoutAndBillTypeRowOfThisBuildIsRecorded)
{
    // Else the next build would take them for the user's own: run tools/seed-history/seed-history.py.
    EXPECT_EQ(seededRowsWithoutRecord(), QStringList());
}

TEST_P(SchemaCatchUpTest, ACurrentSetIsLeftAsItIs)
{
    auto c = open();
    const SchemaShape before = shapeOf(*c);
    QMap<QString, QString> contents;
    for (const QString& table : before.columns.keys())
        contents[table] = rowsDigest(*c, table);
    const SchemaCatchUpReport report = catchUpSchema(*c); // every script statement is understood
    EXPECT_FALSE(report.changedAnything()) << report.tablesMade.join(u',').toStdString() << report.columnsAdded.join(u',').toStdString()
                                           << report.indexesRemade.join(u',').toStdString() << report.catalogueRowsAdded << '/'
                                           << report.catalogueRowsRefreshed;
    EXPECT_EQ(shapeOf(*c), before);
    for (auto it = contents.cbegin(); it != contents.cend(); ++it)
        EXPECT_EQ(rowsDigest(*c, it.key()), it.value()) << it.key().toStdString();
}

TEST_P(SchemaCatchUpTest, ACatchUpThatFailsLeavesNothingAndTheSetStillOpens)
{
    {
        auto c = open();
        makeOld(*c);
        // Two fee items with one code: the unique index of codes cannot be made.
        c->execute(QStringLiteral("DROP INDEX J_Fyzu_lx_code"));
        c->execute(QStringLiteral("INSERT INTO J_Fyzu_lx (acode, wh_mc) VALUES ('01', '运费'), ('01', '装卸费')"));
    }
    forgetSchemaLookedAtEverywhere(); // a new server process
    {
        auto c = open();
        EXPECT_FALSE(schemaIsCurrent(*c));
        EXPECT_EQ(value(*c, QStringLiteral("SELECT count(*) FROM B_fuclb")).toInt() > 0, true); // the set is readable
        const SchemaShape shape = shapeOf(*c);
        EXPECT_FALSE(shape.columns.contains(QStringLiteral("sale_gifts"))); // rolled back with the rest
        EXPECT_FALSE(shape.columns.value(QStringLiteral("b_fuclb")).contains(QStringLiteral("help")));
        c->execute(QStringLiteral("UPDATE J_Fyzu_lx SET acode = '02' WHERE wh_mc = '装卸费'"));
    }
    EXPECT_FALSE(schemaIsCurrent(*open())) << "a failed catch-up is not tried again at every opening";
    forgetSchemaLookedAtEverywhere(); // the next server process tries again
    auto c = open();
    EXPECT_TRUE(schemaIsCurrent(*c));
    EXPECT_TRUE(shapeOf(*c).columns.contains(QStringLiteral("sale_gifts")));
}

// A backup of an older set restored through this process's engine is
// looked at again when it is next opened, though the process had looked at
// the set before.
TEST_P(SchemaCatchUpTest, ARestoredOlderBackupIsBroughtUpWhenOpened)
{
    const QString backup = m_dir.file(QStringLiteral("older.bak"));
    {
        auto c = open();
        makeOld(*c);
    }
    m_set->engine().backupAccountSet(m_set->name(), backup);
    ASSERT_FALSE(schemaIsCurrent(*open())) << "looked at before it was made old";
    m_set->engine().restoreAccountSet(m_set->name(), backup);
    auto c = open();
    EXPECT_TRUE(schemaIsCurrent(*c));
    EXPECT_TRUE(shapeOf(*c).columns.contains(QStringLiteral("sale_gifts")));
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaCatchUpTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
