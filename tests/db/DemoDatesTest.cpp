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
#include "db/schema/demo/DemoMonthEnd.h"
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

namespace {

// The closing balance of an account (its code), debit minus credit: the
// openings and every saved voucher's lines.
qint64 closingNet(db::Connection& c, const QString& code)
{
    db::SqlQuery q(c,
                   QStringLiteral("SELECT a.JF_PR00 - a.DF_PR00 + COALESCE((SELECT SUM(s.JF_TTotal - s.DF_TTotal) FROM Pz_sd s "
                                  "JOIN Pz_sd_lead l ON l.dcode = s.dcode WHERE l.Draft = 2 AND "
                                  "substr(s.acid, 1, length(a.dataid)) = a.dataid), 0) FROM ation_pz a WHERE a.aCode = :c"));
    q.bind(QStringLiteral("c"), code).exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

// What must agree: the stock account and the stock's cost, the receivables
// account and the customers' receivables, the payables and the suppliers',
// and the trial balance's two sides.
void expectTheBooksAgree(db::Connection& c)
{
    // The vouchers are in whole fen, the stock's cost keeps four places.
    const qint64 stock = scalar(c, QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM sckgoods_cb")).toLongLong();
    EXPECT_EQ(closingNet(c, QStringLiteral("1405")), (stock >= 0 ? stock + 50 : stock - 50) / 100 * 100)
        << "stock account against the stock";
    EXPECT_EQ(closingNet(c, QStringLiteral("1122")), scalar(c, QStringLiteral("SELECT COALESCE(SUM(SKTOTAL), 0) FROM ction")).toLongLong())
        << "receivables against the customers'";
    EXPECT_EQ(-closingNet(c, QStringLiteral("2202")), scalar(c, QStringLiteral("SELECT COALESCE(SUM(FKTOTAL), 0) FROM ction")).toLongLong())
        << "payables against the suppliers'";
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COALESCE(SUM(JF_PR00 - DF_PR00), 0) FROM ation_pz WHERE child = 0")).toLongLong(), 0)
        << "the openings balance";
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COALESCE(SUM(JF_TTotal - DF_TTotal), 0) FROM Pz_sd")).toLongLong(), 0)
        << "the vouchers balance";
    EXPECT_EQ(test::balanceCheckReport(c), "");
}

} // namespace

// The demonstration set the server makes is a company a newcomer works a
// month end on, on any day: its books opened in January with stock, cash
// and bank against the capital, every earlier month's bills in audited and
// posted vouchers and the month closed, the current month open. Its month
// end runs (in December the year end, then the year close), and then the
// books agree with the stock and the partners.
TEST_P(DemoDates, TheMonthEndBooksAgreeAndTheirMonthEndRunsOnAnyDay)
{
    const QDate days[] = {QDate(2026, 11, 20), QDate(2026, 12, 20), QDate(2027, 1, 1),  QDate(2027, 1, 31),
                          QDate(2027, 2, 28),  QDate(2028, 2, 29),  QDate(2027, 6, 15), QDate(2027, 12, 31)};
    for (const QDate& day : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        test::AccountSetFixture set(GetParam(), dir.path());
        auto c = set.engine().connect(set.name());
        db::fillDemoAccountSet(set.engine(), *c, day, db::DemoBooks::MonthEnd);
        const int month = day.month();
        const auto value = [&](const char* name) {
            return scalar(*c,
                          QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = '%1' UNION ALL "
                                         "SELECT SubValue FROM SysData WHERE lower(SubName) = '%1'")
                              .arg(QString::fromLatin1(name)))
                .toString()
                .trimmed();
        };
        EXPECT_EQ(value("period"), QString::number(month));
        EXPECT_EQ(value("jxcperiod"), QString::number(month));
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM B_Month_jc WHERE if_cw = 1")).toInt(), month - 1)
            << "earlier months closed";
        const QString first = QDate(day.year(), month, 1).toString(Qt::ISODate);
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND VchState = 1 AND date < '%1'").arg(first))
                      .toInt(),
                  0)
            << "the earlier months' bills are in vouchers";
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2 AND (CHECKE = '' OR accte = '')")).toInt(), 0)
            << "audited and posted";
        EXPECT_GT(closingNet(*c, QStringLiteral("1001")), 0);
        EXPECT_GT(closingNet(*c, QStringLiteral("1002")), 0);
        EXPECT_EQ(test::balanceCheckReport(*c), "");

        // The current month's end, as the windows walk it.
        c->beginTransaction(db::TransactionMode::Write);
        db::closeMonthOfBooks(*c, QDate(day.year(), month, 1).addMonths(1).addDays(-1));
        c->commitTransaction();
        expectTheBooksAgree(*c);
        EXPECT_NE(closingNet(*c, QStringLiteral("1405")), 0);
        EXPECT_GT(closingNet(*c, QStringLiteral("1122")), 0) << "sales on credit";
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND VchState = 1")).toInt(), 0);
        if (month < 12) {
            EXPECT_EQ(value("period"), QString::number(month + 1));
            EXPECT_EQ(value("jxcperiod"), QString::number(month + 1));
            continue;
        }
        EXPECT_EQ(value("checkout12"), QStringLiteral("1"));
        c->beginTransaction(db::TransactionMode::Write);
        db::closeYearOfBooks(*c);
        c->commitTransaction();
        EXPECT_EQ(value("currentyear"), QString::number(day.year() + 1));
        EXPECT_EQ(value("period"), QStringLiteral("1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoDates, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
