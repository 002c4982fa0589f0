#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/MultiRowInsert.h"
#include "db/procedures/posting/RowGroups.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

class EngineTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
    }
    const Engine& engine() { return m_set->engine(); }
    QString systemValue(Connection& c, const QString& name)
    {
        SqlQuery q(c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = :n"));
        return q.bind(QStringLiteral("n"), name).exec().scalar().toString();
    }

    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
};

} // namespace

TEST_P(EngineTest, NewAccountSetCarriesTheDataVersion)
{
    // Account sets are found ignoring case, as database names always were.
    auto c = engine().connect(m_set->name().toUpper());
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "8800");
    EXPECT_EQ(systemValue(*c, QStringLiteral("versionnoDetail")), "20120212");
    EXPECT_TRUE(engine().accountSetExists(m_set->name()));
    EXPECT_THROW(engine().createAccountSet(m_set->name()), DbError);
    EXPECT_TRUE(engine().connect(QStringLiteral("master"))->isMaster());
}

TEST_P(EngineTest, RefusesNamesThatAreNotAccountSets)
{
    for (const char* name : {"no_such_set", "../etc/passwd", "a b", "x;DROP", ""}) {
        try {
            engine().connect(QString::fromLatin1(name));
            ADD_FAILURE() << name;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(name))) << e.message().toStdString();
        }
        EXPECT_FALSE(engine().accountSetExists(QString::fromLatin1(name)));
    }
    EXPECT_THROW(engine().createAccountSet(QStringLiteral("bad/name")), DbError);
}

// A set this process opened before opens at once later, yet it is still
// found as it is when another process changed it meanwhile: a restore cut
// off between its two renames (PostgreSQL) is finished, and a set dropped
// is not there.
TEST_P(EngineTest, ASetOpenedBeforeIsFoundAsItIsAfterAnotherProcessChangedIt)
{
    const QString physical = Engine::physicalName(m_set->name());
    auto versionOf = [&] {
        auto c = engine().connect(m_set->name());
        return systemValue(*c, QStringLiteral("VERSION2"));
    };
    const QString version = versionOf();
    ASSERT_FALSE(version.isEmpty());
    if (GetParam() == TestEngine::Postgres) {
        const QString old = QStringLiteral("zz_old_")
            + QString::fromLatin1(QCryptographicHash::hash(physical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
        auto master = engine().connect(QStringLiteral("master"));
        master->execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(physical, old));
        EXPECT_EQ(versionOf(), version) << "the swap cut off is finished";
        SqlQuery q(*master, QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :n"));
        EXPECT_EQ(q.bind(QStringLiteral("n"), old).exec().scalar().toInt(), 0);
        master->execute(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(physical));
    } else {
        for (const char* end : {"", "-wal", "-shm"})
            QFile::remove(m_dir.path() + u'/' + physical + QStringLiteral(".db") + QLatin1StringView(end));
    }
    try {
        engine().connect(m_set->name());
        ADD_FAILURE() << "a set dropped by another process opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"不存在")) << e.message().toStdString();
    }
}

TEST_P(EngineTest, TransactionsNestAndRollBack)
{
    auto c = engine().connect(m_set->name());
    auto setValue = [&](const QString& v) {
        SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = :v WHERE SubName = 'VERSION2'")).bind(QStringLiteral("v"), v).exec();
    };
    EXPECT_EQ(c->beginTransaction(), 1);
    setValue(QStringLiteral("a"));
    EXPECT_EQ(c->beginTransaction(), 2);
    setValue(QStringLiteral("b"));
    c->rollbackTransaction(); // back to "a"
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "a");
    EXPECT_THROW(inTransaction(*c,
                               [&] {
                                   setValue(QStringLiteral("c"));
                                   throw DbError(QStringLiteral("stop"));
                               }),
                 DbError);
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "a");
    EXPECT_EQ(c->transactionLevel(), 1);
    c->commitTransaction();
    EXPECT_EQ(c->transactionLevel(), 0);
    EXPECT_THROW(c->commitTransaction(), DbError);

    // A connection closed inside a transaction leaves nothing behind.
    c->beginTransaction();
    setValue(QStringLiteral("lost"));
    c.reset();
    auto again = engine().connect(m_set->name());
    EXPECT_EQ(systemValue(*again, QStringLiteral("VERSION2")), "a");
}

TEST_P(EngineTest, CommandTimeOutStopsALongStatement)
{
    auto c = engine().connect(m_set->name());
    c->setCommandTimeout(1);
    const QString slow = GetParam() == TestEngine::Postgres
        ? QStringLiteral("SELECT pg_sleep(5)")
        : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n");
    try {
        SqlQuery(*c, slow).exec();
        ADD_FAILURE() << "the statement was not stopped";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    c->setCommandTimeout(0); // and the connection goes on working
    EXPECT_EQ(systemValue(*c, QStringLiteral("VERSION2")), "8800");
}

TEST_P(EngineTest, DecimalColumnsReadAsUnitsOfTheirScale)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE amounts (total BIGINT, name VARCHAR(20))"));
    SqlQuery(*c, QStringLiteral("INSERT INTO amounts VALUES (:t, :n)")).bind("t", qlonglong(12345600)).bind("n", "商品").exec();
    SqlQuery(*c, QStringLiteral("INSERT INTO amounts VALUES (NULL, NULL)")).exec();
    SqlQuery q(*c, QStringLiteral("SELECT total, name FROM amounts ORDER BY total"));
    const DataPacket p = q.exec().fetchPacket({{"total", FieldType::Decimal, 0, 18, 4}, {"name", FieldType::String, 20}});
    ASSERT_EQ(p.rowCount(), 2);
    const qsizetype filled = p.isNull(0, 0) ? 1 : 0; // NULL sorts first or last by engine
    EXPECT_EQ(p.value(filled, 0).value<Decimal>().toString(), "1234.5600");
    EXPECT_EQ(p.value(filled, 1).toString(), "商品");
    EXPECT_TRUE(p.isNull(1 - filled, 0));
    EXPECT_THROW(SqlQuery(*c, QStringLiteral("SELECT :d")).bind("d", QVariant::fromValue(Decimal(1, 0))), std::logic_error);
}

// A result read into a packet keeps every field's type and NULLs, starts at
// the first row the caller has not read itself, and leaves the query at its
// end; the same on both engines.
TEST_P(EngineTest, ResultRowsReadIntoAPacketFromWhereTheCallerStands)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE cells (n INTEGER, total BIGINT, name VARCHAR(20), x DOUBLE PRECISION, "
                              "flag SMALLINT, day VARCHAR(10), num VARCHAR(10))"));
    const QString insert = QStringLiteral("INSERT INTO cells VALUES (:n, :t, :name, :x, :f, :d, :num)");
    SqlQuery(*c, insert)
        .bind("n", 1)
        .bind("t", qlonglong(12345600))
        .bind("name", "商品甲")
        .bind("x", 2.5)
        .bind("f", 1)
        .bind("d", "2026-03-05")
        .bind("num", "7")
        .exec();
    SqlQuery(*c, insert)
        .bind("n", 2)
        .bind("t", QVariant())
        .bind("name", QVariant())
        .bind("x", QVariant())
        .bind("f", QVariant())
        .bind("d", QVariant())
        .bind("num", QVariant())
        .exec();
    SqlQuery(*c, insert)
        .bind("n", 3)
        .bind("t", qlonglong(-5))
        .bind("name", "")
        .bind("x", -0.125)
        .bind("f", 0)
        .bind("d", "1999-12-31")
        .bind("num", "-42")
        .exec();
    const QList<FieldInfo> fields{{"n", FieldType::Integer},       {"total", FieldType::Decimal, 0, 18, 4},
                                  {"name", FieldType::String, 20}, {"x", FieldType::Float},
                                  {"flag", FieldType::Boolean},    {"day", FieldType::Date},
                                  {"num", FieldType::LargeInt}};
    const QString select = QStringLiteral("SELECT n, total, name, x, flag, day, num FROM cells ORDER BY n");

    struct Case {
        const char* what;
        int readFirst; // rows the caller reads with next() before the packet
        int firstN;    // n of the packet's first row
        int rows;
    };
    for (const Case& k : {Case{"straight after exec", 0, 1, 3}, Case{"after one row", 1, 2, 2}, Case{"after two rows", 2, 3, 1},
                          Case{"after every row", 4, 0, 0}}) {
        SCOPED_TRACE(k.what);
        SqlQuery q(*c, select);
        q.exec();
        for (int i = 0; i < k.readFirst; ++i)
            q.next();
        const DataPacket p = q.fetchPacket(fields);
        ASSERT_EQ(p.rowCount(), k.rows);
        EXPECT_FALSE(q.next()); // the packet took the rest
        for (qsizetype r = 0; r < p.rowCount(); ++r) {
            const int n = int(p.value(r, 0).toLongLong());
            EXPECT_EQ(n, k.firstN + r);
            if (n == 1) {
                EXPECT_EQ(p.value(r, 1).value<Decimal>().toString(), "1234.5600");
                EXPECT_EQ(p.value(r, 2).toString(), QStringLiteral("商品甲"));
                EXPECT_DOUBLE_EQ(p.value(r, 3).toDouble(), 2.5);
                EXPECT_EQ(p.value(r, 4), QVariant(true));
                EXPECT_EQ(p.value(r, 5).toDate(), QDate(2026, 3, 5));
                EXPECT_EQ(p.value(r, 6).toLongLong(), 7);
            } else if (n == 2) {
                for (int col = 1; col < p.fieldCount(); ++col)
                    EXPECT_TRUE(p.isNull(r, col)) << col;
            } else {
                EXPECT_EQ(p.value(r, 1).value<Decimal>().units(), -5);
                EXPECT_FALSE(p.isNull(r, 2));
                EXPECT_EQ(p.value(r, 2).toString(), QString());
                EXPECT_DOUBLE_EQ(p.value(r, 3).toDouble(), -0.125);
                EXPECT_EQ(p.value(r, 4), QVariant(false));
                EXPECT_EQ(p.value(r, 5).toDate(), QDate(1999, 12, 31));
                EXPECT_EQ(p.value(r, 6).toLongLong(), -42);
            }
        }
    }
    // No row at all, and a statement run again after a packet.
    SqlQuery none(*c, QStringLiteral("SELECT n, name FROM cells WHERE n > 100"));
    EXPECT_EQ(none.exec().fetchPacket({{"n", FieldType::Integer}, {"name", FieldType::String, 20}}).rowCount(), 0);
    EXPECT_EQ(none.exec().fetchPacket({{"n", FieldType::Integer}, {"name", FieldType::String, 20}}).rowCount(), 0);
    SqlQuery again(*c, select);
    EXPECT_EQ(again.exec().fetchPacket(fields).rowCount(), 3);
    EXPECT_EQ(again.exec().fetchPacket(fields).rowCount(), 3);
    // Without fields the packet takes them from the result.
    SqlQuery untyped(*c, QStringLiteral("SELECT n, name FROM cells ORDER BY n"));
    const DataPacket u = untyped.exec().fetchPacket();
    ASSERT_EQ(u.rowCount(), 3);
    EXPECT_EQ(u.value(0, 1).toString(), QStringLiteral("商品甲"));
    EXPECT_TRUE(u.isNull(1, 1));
}

// Read straight into a packet, every cell becomes what appending the
// cell's variant gives (a decimal field takes whole numbers as its units),
// whatever the storage class of the cell and the type of its field: texts,
// digits, dates in texts, integers, reals and NULLs, in rows before and after
// a row of NULLs, into every kind of field; the same on both engines.
TEST_P(EngineTest, CellsReadIntoAPacketAsTheirVariantsConvert)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE mixed (k INTEGER, i BIGINT, x DOUBLE PRECISION, t VARCHAR(60), d VARCHAR(20), "
                              "day VARCHAR(10))"));
    const QString insert = QStringLiteral("INSERT INTO mixed VALUES (:k, :i, :x, :t, :d, :day)");
    const QVariantList rows[] = {
        {1, qlonglong(12345600), 2.5, QStringLiteral("商品甲"), QStringLiteral("42"), QStringLiteral("2026-03-05")},
        {2, qlonglong(-7), -0.125, QString(""), QStringLiteral("-3"), QStringLiteral("1999-12-31")},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {4, qlonglong(1), 1e15, QStringLiteral("a much longer text, 一个较长的名称"), QStringLiteral("x"), QStringLiteral("no date")},
    };
    for (const QVariantList& r : rows) {
        SqlQuery q(*c, insert);
        const char* names[] = {"k", "i", "x", "t", "d", "day"};
        for (int i = 0; i < 6; ++i)
            q.bind(QString::fromLatin1(names[i]), r[i]);
        q.exec();
    }
    const QString select = QStringLiteral("SELECT i, x, t, d, day FROM mixed ORDER BY k");
    for (const FieldType type :
         {FieldType::String, FieldType::Memo, FieldType::Integer, FieldType::LargeInt, FieldType::SmallInt, FieldType::Float,
          FieldType::Decimal, FieldType::Currency, FieldType::Boolean, FieldType::Date, FieldType::Blob}) {
        SCOPED_TRACE(int(type));
        // One more field than the result has columns: its cells are empty.
        QList<FieldInfo> fields;
        for (const char* name : {"i", "x", "t", "d", "day", "extra"})
            fields.append(FieldInfo{QString::fromLatin1(name), type, 40, 18, 4});
        SqlQuery byVariant(*c, select);
        byVariant.exec();
        DataPacket expected(fields);
        while (byVariant.next()) {
            expected.beginRow();
            for (int i = 0; i < fields.size(); ++i) {
                const QVariant v = i < 5 ? byVariant.value(i) : QVariant();
                if (!v.isNull() && (type == FieldType::Decimal || type == FieldType::Currency))
                    expected.appendInteger(v.toLongLong());
                else
                    expected.appendValue(v);
            }
        }
        ASSERT_EQ(expected.rowCount(), 4);
        SqlQuery straight(*c, select);
        const DataPacket read = straight.exec().fetchPacket(fields);
        ASSERT_EQ(read.rowCount(), 4);
        for (qsizetype r = 0; r < 4; ++r)
            for (int i = 0; i < fields.size(); ++i) {
                EXPECT_EQ(read.isNull(r, i), expected.isNull(r, i)) << r << "," << i;
                EXPECT_EQ(read.value(r, i), expected.value(r, i)) << r << "," << i;
            }
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_TRUE(read.isNull(2, i)) << i;
    }
}

// Values come back as they were bound (texts of any script, empty texts
// apart from NULLs, 64-bit integers, reals); a value bound once stays bound
// for the next run of the same statement; binding between runs starts the
// statement over; a row that fails after the first is an error, not the end.
TEST_P(EngineTest, BoundValuesComeBackAsBoundAndStayBound)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE bound (id BIGINT, name VARCHAR(40), x DOUBLE PRECISION)"));
    const QString insert = QStringLiteral("INSERT INTO bound (id, name, x) VALUES (:id, :name, :x)");
    struct Row {
        qlonglong id;
        QVariant name;
        double x;
    };
    const QList<Row> rows{{9007199254740993LL, QStringLiteral("仓库 Ä-1"), 2.5},
                          {-4, QStringLiteral(""), -0.125},
                          {5, QVariant(QString()), 0.0}};
    for (const Row& r : rows)
        SqlQuery(*c, insert).bind("id", r.id).bind("name", r.name).bind("x", r.x).exec();
    // The same statement again with only the key bound: the rest as last bound.
    SqlQuery(*c, insert).bind("id", qlonglong(6)).exec();

    SqlQuery q(*c, QStringLiteral("SELECT id, name, x FROM bound WHERE id = :id"));
    for (const Row& r : rows + QList<Row>{{6, QVariant(QString()), 0.0}}) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(q.bind("id", r.id).exec().next());
        EXPECT_EQ(q.value(0).toLongLong(), r.id);
        EXPECT_EQ(q.value(1).isNull(), r.name.toString().isNull());
        EXPECT_EQ(q.value(1).toString(), r.name.toString());
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), r.x);
        EXPECT_EQ(q.value(QStringLiteral("NAME")).toString(), r.name.toString());
        EXPECT_FALSE(q.next());
    }

    // Rebound in the middle of its rows: the new run has the new value.
    SqlQuery all(*c, QStringLiteral("SELECT id FROM bound WHERE id > :from ORDER BY id"));
    ASSERT_TRUE(all.bind("from", qlonglong(0)).exec().next());
    EXPECT_EQ(all.value(0).toLongLong(), 5);
    ASSERT_TRUE(all.bind("from", qlonglong(5)).exec().next());
    EXPECT_EQ(all.value(0).toLongLong(), 6);

    // The second row overflows: the read fails instead of ending after one row.
    SqlQuery failing(*c,
                     QStringLiteral("SELECT abs(v) FROM (SELECT CAST(1 AS BIGINT) AS v UNION ALL "
                                    "SELECT -9223372036854775807 - 1) t"));
    EXPECT_THROW(
        {
            failing.exec();
            while (failing.next()) {}
        },
        DbError);
}

// The typed binds store what the variant bind stores: each case goes in
// once through bind and once through its typed bind, into one statement run
// again and again (texts of any length and script after one another, so a
// kept text buffer never shows through), and both rows read back alike.
TEST_P(EngineTest, TypedBindsStoreWhatTheVariantBindStores)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE typed (k INTEGER, how INTEGER, n BIGINT, t VARCHAR(80), x DOUBLE PRECISION)"));
    enum class Kind { Integer, Text, Real, Null };
    struct Case {
        Kind kind;
        QVariant value;
    };
    const QList<Case> cases{
        {Kind::Integer, QVariant(qlonglong(9007199254740993LL))},
        {Kind::Integer, QVariant(qlonglong(-1))},
        {Kind::Integer, QVariant(qlonglong(0))},
        {Kind::Text, QVariant(QStringLiteral("仓库 Ä-1 一个较长的名称"))},
        {Kind::Text, QVariant(QStringLiteral("ab"))},
        {Kind::Text, QVariant(QStringLiteral(""))},
        {Kind::Text, QVariant(QString())},
        {Kind::Text, QVariant(QStringLiteral("a much longer plain text"))},
        {Kind::Text, QVariant(QStringLiteral("é"))},
        {Kind::Real, QVariant(-0.125)},
        {Kind::Null, QVariant()},
    };
    const QString column[] = {QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("n")};
    for (int i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        const QString& name = column[int(k.kind)];
        const QString insert = QStringLiteral("INSERT INTO typed (k, how, %1) VALUES (:k, :how, :v)").arg(name);
        SqlQuery(*c, insert).bind(QStringLiteral("k"), i).bind(QStringLiteral("how"), 0).bind(QStringLiteral("v"), k.value).exec();
        SqlQuery typed(*c, insert);
        typed.bindInteger(QStringLiteral("k"), i).bindInteger(QStringLiteral("how"), 1);
        switch (k.kind) {
        case Kind::Integer:
            typed.bindInteger(QStringLiteral("v"), k.value.toLongLong());
            break;
        case Kind::Text:
            typed.bindText(QStringLiteral("v"), k.value.toString());
            break;
        case Kind::Real:
            typed.bindReal(QStringLiteral("v"), k.value.toDouble());
            break;
        case Kind::Null:
            typed.bindNull(QStringLiteral("v"));
            break;
        }
        typed.exec();
    }
    SqlQuery read(*c,
                  QStringLiteral("SELECT how, n, t, x, CASE WHEN n IS NULL THEN 1 ELSE 0 END, CASE WHEN t IS NULL THEN 1 ELSE 0 END "
                                 "FROM typed WHERE k = :k ORDER BY how"));
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        read.bindInteger(QStringLiteral("k"), i).exec();
        ASSERT_TRUE(read.next());
        const QVariantList byVariant{read.value(1), read.value(2), read.value(3), read.value(4), read.value(5)};
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.integer(0), 1);
        EXPECT_EQ(read.value(1), byVariant[0]);
        EXPECT_EQ(read.value(2).toString(), byVariant[1].toString());
        EXPECT_EQ(read.value(3), byVariant[2]);
        EXPECT_EQ(read.integer(4), byVariant[3].toLongLong());
        EXPECT_EQ(read.integer(5), byVariant[4].toLongLong());
        const Case& k = cases[i];
        if (k.kind == Kind::Text) {
            EXPECT_EQ(read.integer(5) == 1, k.value.toString().isNull()); // only a null QString is NULL
        }
        if (k.kind == Kind::Null) {
            EXPECT_EQ(read.integer(4), 1);
        }
        EXPECT_FALSE(read.next());
    }
}

// Binds by position store what binds by name store: one statement with a
// name used twice (so positions are not placeholder counts) runs again and
// again with texts of every script and length, an empty text and a null
// one; a position that is not its name's, one beyond the statement, and
// one position bound under two names in turn all bind the name they give.
TEST_P(EngineTest, BindsByPositionBindTheNamedParameter)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE placed (k BIGINT, shared BIGINT, t VARCHAR(80), u VARCHAR(80))"));
    // Positions as SQLite numbers them: k0 1, s 2, t0 3, u0 4, k1 5, t1 6, u1 7.
    const QString insert = QStringLiteral("INSERT INTO placed (k, shared, t, u) VALUES (:k0, :s, :t0, :u0), (:k1, :s, :t1, :u1)");
    const QStringList texts{QStringLiteral("仓库 Ä-1 一个较长的名称"),
                            QStringLiteral("ab"),
                            QStringLiteral(""),
                            QString(),
                            QStringLiteral("音符 \U0001D11E 之后"),
                            QString(QChar(0xD800)) + u'x',
                            QStringLiteral("a much longer plain text"),
                            QStringLiteral("é")};
    for (int i = 0; i < texts.size(); ++i) {
        SqlQuery q(*c, insert);
        q.bindInteger(1, QStringLiteral("k0"), 2 * i).bindInteger(2, QStringLiteral("s"), 1000 + i);
        q.bindText(3, QStringLiteral("t0"), texts[i]).bindText(4, QStringLiteral("u0"), texts[(i + 1) % texts.size()]);
        // Row 1 given wrong and missing positions: found by their names.
        q.bindInteger(7, QStringLiteral("k1"), 2 * i + 1).bindText(99, QStringLiteral("t1"), texts[(i + 2) % texts.size()]);
        q.bindText(5, QStringLiteral("u1"), texts[(i + 3) % texts.size()]);
        q.exec();
    }
    {
        // Position 3 under another name than its own binds that name; the
        // position's own name after it binds the position again.
        SqlQuery q(*c, insert);
        q.bindInteger(1, QStringLiteral("k0"), 100)
            .bindInteger(2, QStringLiteral("s"), 7)
            .bindText(4, QStringLiteral("u0"), QStringLiteral("u"));
        q.bindInteger(5, QStringLiteral("k1"), 101).bindText(6, QStringLiteral("t1"), QStringLiteral("t"));
        q.bindText(3, QStringLiteral("u1"), QStringLiteral("by name")).bindText(3, QStringLiteral("t0"), QStringLiteral("at 3")).exec();
    }
    SqlQuery read(*c, QStringLiteral("SELECT shared, t, u, CASE WHEN t IS NULL THEN 1 ELSE 0 END FROM placed WHERE k = :k"));
    auto expectRow = [&](qint64 k, qint64 shared, const QString& t, const QString& u) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(read.bindInteger(QStringLiteral("k"), k).exec().next());
        EXPECT_EQ(read.integer(0), shared);
        // As stored by name: a lone surrogate as Qt's UTF-8 of it.
        EXPECT_EQ(read.value(1).toString(), QString::fromUtf8(t.toUtf8()));
        EXPECT_EQ(read.integer(3) == 1, t.isNull()); // only a null QString is NULL
        EXPECT_EQ(read.value(2).toString(), QString::fromUtf8(u.toUtf8()));
        EXPECT_FALSE(read.next());
    };
    const qsizetype n = texts.size();
    for (int i = 0; i < n; ++i) {
        expectRow(2 * i, 1000 + i, texts[i], texts[(i + 1) % n]);
        expectRow(2 * i + 1, 1000 + i, texts[(i + 2) % n], texts[(i + 3) % n]);
    }
    expectRow(100, 7, QStringLiteral("at 3"), QStringLiteral("u"));
    expectRow(101, 7, QStringLiteral("t"), QStringLiteral("by name"));
}

// A multi-row insert's positions are where SQLite numbers its placeholders,
// shared columns (one name for every row) included.
TEST(MultiRowInsertTest, PositionsAreTheParametersIndexes)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (a, b, c, d)", nullptr, nullptr, nullptr), SQLITE_OK);
    const QStringList columns{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("d")};
    for (const QStringList& shared :
         {QStringList{}, QStringList{QStringLiteral("B")}, QStringList{QStringLiteral("a"), QStringLiteral("d")}}) {
        const ledger::MultiRowInsert insert(QStringLiteral("t"), columns, QStringLiteral("ON CONFLICT DO NOTHING"), shared);
        for (const int rows : {1, 2, 7, ledger::MultiRowInsert::kMaxRows}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(shared.join(u','), QString::number(rows)).toStdString());
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = insert.sql(rows).toUtf8();
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_bind_parameter_count(st), rows * (columns.size() - shared.size()) + shared.size());
            for (int r = 0; r < rows; ++r)
                for (int k = 0; k < insert.columnCount(); ++k)
                    EXPECT_EQ(QString::fromUtf8(sqlite3_bind_parameter_name(st, insert.position(r, k))), u':' + insert.name(r, k));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
}

// On SQLite the connection answers the key of the row it inserted last
// (of a multi-row insert, its last row), as RETURNING would; elsewhere it
// has none to answer.
// A parameter bound again with a text of the same length stores the new
// text wherever the two differ: every position of texts of 1 to 11
// characters (the four-, two- and one-unit steps of the ASCII path), by
// another ASCII letter and by a letter of two and of three UTF-8 bytes, each
// bound after the text it differs from and followed by it again; the texts
// read back alike through text() and value(), empty and NULL included.
TEST_P(EngineTest, ATextBoundAgainOfTheSameLengthStoresWhereverItDiffers)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE rebound (k BIGINT, t VARCHAR(40))"));
    QStringList texts;
    for (int length = 1; length <= 11; ++length) {
        const QString plain(length, u'a');
        for (int at = 0; at < length; ++at)
            for (const QChar other : {QChar(u'b'), QChar(u'é'), QChar(u'仓')}) {
                QString changed = plain;
                changed[at] = other;
                texts << plain << changed;
            }
        texts << plain;
    }
    texts << QStringLiteral("") << QString() << QStringLiteral("z");
    SqlQuery insert(*c, QStringLiteral("INSERT INTO rebound (k, t) VALUES (:k, :t)"));
    for (int k = 0; k < texts.size(); ++k)
        insert.bindInteger(QStringLiteral("k"), k).bindText(QStringLiteral("t"), texts[k]).exec();
    SqlQuery read(*c, QStringLiteral("SELECT t FROM rebound ORDER BY k"));
    read.exec();
    for (const QString& expected : texts) {
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.text(0), expected);
        EXPECT_EQ(read.value(0).toString(), expected);
        if (expected.isNull()) {
            EXPECT_TRUE(read.text(0).isNull()) << "NULL reads as a null text";
        }
    }
    EXPECT_FALSE(read.next());
}

// Rows written by a multi-row insert bind by position and land in their own
// columns (20 rows: two statements, a shared column bound once a row); a row
// with a value too many or too few is refused before anything is written.
TEST_P(EngineTest, MultiRowInsertsBindEachRowsValuesAndRefuseAWrongCount)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE multi (k BIGINT, batch BIGINT, t VARCHAR(20), u VARCHAR(20))"));
    const QStringList columns{QStringLiteral("k"), QStringLiteral("batch"), QStringLiteral("t"), QStringLiteral("u")};
    const ledger::MultiRowInsert insert(QStringLiteral("multi"), columns, QString(), {QStringLiteral("batch")});
    const int rows = ledger::MultiRowInsert::kMaxRows + 4;
    insertRows(*c, insert, rows, [](RowBinder& b, qsizetype i) {
        b << qint64(i) << 7 << QStringLiteral("t%1").arg(i) << (i % 3 == 0 ? QString() : QStringLiteral("仓%1").arg(i));
    });
    SqlQuery read(*c, QStringLiteral("SELECT k, batch, t, u FROM multi ORDER BY k"));
    read.exec();
    for (int i = 0; i < rows; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.integer(0), i);
        EXPECT_EQ(read.integer(1), 7);
        EXPECT_EQ(read.text(2), QStringLiteral("t%1").arg(i));
        EXPECT_EQ(read.text(3), i % 3 == 0 ? QStringLiteral("") : QStringLiteral("仓%1").arg(i)); // a null text goes in as ''
    }
    EXPECT_FALSE(read.next());
    c->execute(QStringLiteral("DELETE FROM multi"));
    EXPECT_THROW(insertRows(*c, insert, 2,
                            [](RowBinder& b, qsizetype) { b << qint64(1) << 7 << QStringLiteral("t") << QStringLiteral("u") << 9; }),
                 DbError);
    EXPECT_THROW(insertRows(*c, insert, 2, [](RowBinder& b, qsizetype) { b << qint64(1) << 7 << QStringLiteral("t"); }), DbError);
    SqlQuery count(*c, QStringLiteral("SELECT COUNT(*) FROM multi"));
    EXPECT_EQ(count.exec().scalar().toLongLong(), 0);
}

TEST_P(EngineTest, LastInsertedRowIdIsTheKeyOfTheRowJustWritten)
{
    auto c = engine().connect(m_set->name());
    if (c->kind() != EngineKind::Sqlite) {
        EXPECT_THROW(c->lastInsertRowId(), DbError);
        return;
    }
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE keyed (id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)"));
    const qint64 returned = SqlQuery(*c, QStringLiteral("INSERT INTO keyed (v) VALUES (1) RETURNING id")).exec().scalar().toLongLong();
    EXPECT_EQ(c->lastInsertRowId(), returned);
    SqlQuery(*c, QStringLiteral("INSERT INTO keyed (v) VALUES (2), (3), (4)")).exec();
    const qint64 last = SqlQuery(*c, QStringLiteral("SELECT MAX(id) FROM keyed")).exec().scalar().toLongLong();
    EXPECT_EQ(c->lastInsertRowId(), last);
    EXPECT_EQ(last, returned + 3);
}

// Statement texts are found again by their characters' address first: many
// texts of one length, each built afresh (so their characters come and go
// at reused addresses), every one runs its own statement, kept or not.
TEST_P(EngineTest, StatementsOfTextsBuiltAfreshAreTheirOwn)
{
    auto c = engine().connect(m_set->name());
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 700; ++i) {
            const QString text = QStringLiteral("SELECT %1").arg(100000 + i);
            ASSERT_EQ(SqlQuery(*c, text).exec().scalar().toLongLong(), 100000 + i) << round;
        }
    const QString kept = QStringLiteral("SELECT 7");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SqlQuery(*c, kept).exec().scalar().toLongLong(), 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

// A statement run while another's rows are being read (a look-up per row)
// leaves the outer rows whole, on both engines.
TEST_P(EngineTest, AStatementInsideAResultLoopKeepsTheOuterRows)
{
    auto c = engine().connect(m_set->name());
    const qint64 total = SqlQuery(*c, QStringLiteral("SELECT COUNT(*) FROM SysData")).exec().scalar().toLongLong();
    ASSERT_GT(total, 3);
    SqlQuery outer(*c, QStringLiteral("SELECT SubName FROM SysData ORDER BY SubName"));
    outer.exec();
    qint64 rows = 0;
    while (outer.next()) {
        ++rows;
        EXPECT_FALSE(systemValue(*c, outer.value(0).toString()).isNull());
    }
    EXPECT_EQ(rows, total);
}

// A text with a NUL is bad input on both engines (SQLite stored it),
// refused in words naming the parameter, before PostgreSQL's driver cuts
// the statement at it; the statement binds a good text afterwards.
TEST_P(EngineTest, BadTextIsRefusedAsBadInput)
{
    auto c = engine().connect(m_set->name());
    c->execute(QStringLiteral("CREATE TEMPORARY TABLE short_texts (v VARCHAR(3))"));
    const struct {
        QString text;
        const char* says;
    } cases[] = {{QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), "空字符"}};
    const QString insert = QStringLiteral("INSERT INTO short_texts (v) VALUES (:v)");
    for (const auto& k : cases) {
        // Through each bind: the typed text, the variant; a NUL at each place of the fast paths.
        for (const QString& text : {k.text, QChar(u'\0') + QStringLiteral("abcdefg"), QStringLiteral("abcd") + QChar(u'\0'),
                                    QStringLiteral("中") + QChar(u'\0')}) {
            for (bool typed : {true, false}) {
                try {
                    SqlQuery q(*c, insert);
                    if (typed)
                        q.bindText(QStringLiteral("v"), text);
                    else
                        q.bind(QStringLiteral("v"), text);
                    q.exec();
                    ADD_FAILURE() << "accepted " << k.says;
                } catch (const DbError& e) {
                    EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.says))) << e.what();
                    EXPECT_TRUE(e.message().contains(QStringLiteral("“v”"))) << e.what();
                }
            }
        }
    }
    EXPECT_EQ(SqlQuery(*c, QStringLiteral("SELECT COUNT(*) FROM short_texts")).exec().scalar().toLongLong(), 0);
    SqlQuery(*c, insert).bindText(QStringLiteral("v"), QStringLiteral("abc")).exec();
    EXPECT_EQ(SqlQuery(*c, QStringLiteral("SELECT v FROM short_texts")).exec().scalar().toString(), QStringLiteral("abc"));
}
