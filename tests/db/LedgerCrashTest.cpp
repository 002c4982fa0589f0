// A process saving vouchers is killed at each crash point of the save:
// after it the account set holds only whole vouchers, numbered without a
// gap, with balances that agree with the lines, and the next save goes on.
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

constexpr int kSaves = 1000;

db::EngineSettings childSettings()
{
    const auto engine = qEnvironmentVariable("LEDRA_CHILD_ENGINE") == u"pg" ? TestEngine::Postgres : TestEngine::Sqlite;
    return engineSettings(engine, qEnvironmentVariable("LEDRA_CHILD_FOLDER"));
}

// A voucher of three lines, two with auxiliary items.
QList<TestLine> voucher(int i)
{
    const qint64 amount = 10000 * (1 + i % 97);
    return {{k1001, amount, 0}, {k6001, 0, amount - 100, kD1}, {k1122, 0, 100, {}, i % 2 ? kC1 : kC2}};
}

} // namespace

// Run only as a child of the test below: saves vouchers until it is killed.
TEST(LedgerCrashChild, DISABLED_Saves)
{
    auto engine = db::Engine::create(childSettings());
    auto c = engine->connect(qEnvironmentVariable("LEDRA_CHILD_SET"));
    for (int i = 0; i < kSaves; ++i)
        ASSERT_GT(saveVoucherDirect(*c, QStringLiteral("2026-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), voucher(i)), 0);
}

namespace {

class LedgerCrash : public testing::TestWithParam<TestEngine> {};

} // namespace

TEST_P(LedgerCrash, AKilledSaveLeavesWholeVouchersOnly)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    const char* points[] = {"voucher:after-header", "voucher:after-lines", "voucher:after-balances", "voucher:before-commit"};
    int pass = 0;
    for (const char* point : points) {
        TempDir dir;
        AccountSetFixture set(GetParam(), dir.file(QStringLiteral("db")));
        {
            auto c = set.engine().connect(set.name());
            buildLedgerBooks(*c);
        }
        // Killed at a different save for each point, somewhere in the run.
        const int killedAt = 40 + 61 * pass++;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDRA_CRASH_AT"), QStringLiteral("%1#%2").arg(QString::fromLatin1(point)).arg(killedAt));
        env.insert(QStringLiteral("LEDRA_CHILD_ENGINE"),
                   GetParam() == TestEngine::Postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"));
        env.insert(QStringLiteral("LEDRA_CHILD_FOLDER"), dir.file(QStringLiteral("db")));
        env.insert(QStringLiteral("LEDRA_CHILD_SET"), set.name());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LedgerCrashChild.DISABLED_Saves"), QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForFinished(240000)) << point;
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << point << child.readAll().toStdString();

        // After the restart: the saves before the killed one, whole.
        auto c = set.engine().connect(set.name());
        EXPECT_EQ(ledgerFaults(*c), QStringList()) << point;
        const qint64 saved = db::SqlQuery(*c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")).exec().scalar().toLongLong();
        EXPECT_EQ(saved, killedAt - 1) << point;
        EXPECT_EQ(db::SqlQuery(*c, QStringLiteral("SELECT COALESCE(MAX(pz_no), 0) FROM Pz_sd_lead")).exec().scalar().toLongLong(), saved)
            << point;
        EXPECT_EQ(db::SqlQuery(*c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd")).exec().scalar().toLongLong(), 3 * saved) << point;
        // The next save takes the next number.
        const int next = saveVoucherDirect(*c, QStringLiteral("2026-01-30"), voucher(0));
        ASSERT_GT(next, 0) << point;
        EXPECT_EQ(db::SqlQuery(*c, QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :d"))
                      .bind(QStringLiteral("d"), next)
                      .exec()
                      .scalar()
                      .toLongLong(),
                  saved + 1)
            << point;
        EXPECT_EQ(ledgerFaults(*c), QStringList()) << point;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LedgerCrash, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
