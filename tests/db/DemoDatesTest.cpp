// The demonstration set is made as of a day: its books open in the month of
// the day 25 days before (the year's first month when that falls in the year
// before) and its bills fall between the open month's first day and the day. Made
// on days the calendar makes awkward (a year's first and last days, a leap
// day, a December), it is whole: every bill in the books' year and open
// period, and the balance check clean.
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/schema/demo/DemoBusiness.h"
#include "support/BalanceCheck.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

class DemoDates : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override { LEDRA_SKIP_UNLESS_ENGINE(GetParam()); }
    test::TempDir dir;
};

QVariant scalar(db::Connection& c, const QString& sql)
{
    return db::SqlQuery(c, sql).exec().scalar();
}

} // namespace

TEST_P(DemoDates, TheDemoMadeOnAnyDayHasItsBillsInItsOpenPeriodAndAgrees)
{
    struct Case {
        QDate day;
        int openMonth;
    };
    const Case cases[] = {
        {QDate(2026, 11, 20), 10}, // the fixtures' day
        {QDate(2026, 12, 20), 11}, {QDate(2027, 1, 1), 1},  {QDate(2027, 1, 31), 1},   {QDate(2027, 2, 28), 2},
        {QDate(2028, 2, 29), 2},   {QDate(2027, 6, 15), 5}, {QDate(2027, 12, 31), 12}, // the open period is the year's end
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.day.toString(Qt::ISODate).toStdString());
        test::AccountSetFixture set(GetParam(), dir.path());
        auto c = set.engine().connect(set.name());
        db::fillDemoAccountSet(set.engine(), *c, k.day);
        const QString open = QDate(k.day.year(), k.openMonth, 1).toString(Qt::ISODate);
        EXPECT_EQ(scalar(*c,
                         QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = 'jxcperiod' UNION ALL "
                                        "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'jxcperiod'"))
                      .toInt(),
                  k.openMonth);
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'currentyear'")).toInt(),
                  k.day.year());
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2")).toInt(), 7);
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1")).toInt(), 2);
        EXPECT_GE(scalar(*c, QStringLiteral("SELECT MIN(date) FROM sd_lead")).toString(), open);
        EXPECT_LE(scalar(*c, QStringLiteral("SELECT MAX(date) FROM sd_lead")).toString(), k.day.toString(Qt::ISODate));
        EXPECT_EQ(test::balanceCheckReport(*c), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoDates, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
