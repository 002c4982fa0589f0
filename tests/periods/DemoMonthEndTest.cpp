// The demonstration set the server makes, worked through its month end as a
// newcomer would from the windows: the month's bills into vouchers
// (凭证引入), the vouchers audited and posted, 进销存期末结账, 结转损益,
// 期末结账 and, in December, 年结存. Before the close the books agree with
// the stock and the partners; after 年结存 the log-in date is the new year's.
#include "client/ClientFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/schema/demo/DemoBusiness.h"
#include "modules/periods/PeriodClose.h"
#include "modules/vouchers/BillsToVouchers.h"
#include "modules/vouchers/PeriodEndVouchers.h"
#include "support/LedgerBooks.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

struct Day {
    QDate day;
    const char* label;
};

class DemoMonthEnd : public testing::TestWithParam<std::tuple<TestEngine, Day>> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(engineParam());
        client = std::make_unique<ClientWithServer>(engineParam());
        engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = engine->connect(client->server->accountSet());
        db::fillDemoAccountSet(*engine, *connection, day(), db::DemoBooks::MonthEnd);
        client->logIn();
        dm().login().LoginDate = day();
        dm().login().LoginDateText = day().toString(Qt::ISODate);
    }
    TestEngine engineParam() const { return std::get<0>(GetParam()); }
    QDate day() const { return std::get<1>(GetParam()).day; }
    client::TdmClient& dm() { return *client->dm; }
    qint64 number(const QString& sql)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    // The closing balance of an account (code): openings and saved vouchers.
    qint64 closing(const QString& code)
    {
        return number(QStringLiteral("SELECT a.JF_PR00 - a.DF_PR00 + COALESCE((SELECT SUM(s.JF_TTotal - s.DF_TTotal) FROM Pz_sd s "
                                     "JOIN Pz_sd_lead l ON l.dcode = s.dcode WHERE l.Draft = 2 AND "
                                     "substr(s.acid, 1, length(a.dataid)) = a.dataid), 0) FROM ation_pz a WHERE a.aCode = '%1'")
                          .arg(code));
    }
    // The audit by the accountant, then 记账 of everything audited.
    void auditAndPost()
    {
        db::SqlQuery(*connection,
                     QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE Draft = 2 AND CHECKE = ''").arg(acct::kOperatorB))
            .exec();
        ASSERT_GE(postAuditedDirect(*connection), 0);
    }

    ScriptedMessages messages;
    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> connection;
};

} // namespace

TEST_P(DemoMonthEnd, ANewcomerWalksTheMonthEndFromTheWindowsAndTheBooksAgree)
{
    const int month = day().month();
    ASSERT_EQ(dm().GetAccPeriod(), month) << "the earlier months are closed";
    ASSERT_EQ(dm().GetJxcPeriod(), month);
    const QString first = QDate(day().year(), month, 1).toString(Qt::ISODate);
    const QString last = QDate(day().year(), month, 1).addMonths(1).addDays(-1).toString(Qt::ISODate);

    // 1. 凭证引入: the month's purchases and sales into vouchers (a kind
    // without bills this month lists nothing), audited and posted.
    int kinds = 0;
    for (const int billstyle : {34, 11}) {
        vouchers::BillsToVouchers list(dm());
        vouchers::BillsToVouchers::Conditions c;
        c.billstyle = billstyle;
        c.begin = first;
        c.end = last;
        if (!list.load(c))
            continue;
        ++kinds;
        list.selectAll();
        EXPECT_FALSE(list.take(last).isEmpty()) << messages.all().toStdString();
    }
    EXPECT_GT(kinds, 0) << "the month has bills";
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND VchState = 1")), 0) << "every bill is in a voucher";
    auditAndPost();

    // 2. 进销存期末结账 (in December the year end's cost carry-forward, naming the next steps).
    periods::TradeClose trade(dm());
    ASSERT_TRUE(trade.closeMonth()) << messages.all().toStdString();
    EXPECT_EQ(messages.contains(u"接着请做 结转损益 → 期末结账 → 年结存。"), month == 12) << messages.all().toStdString();
    auditAndPost();

    // The books agree with the stock (to the fen: vouchers are in whole fen) and the partners.
    const qint64 stock = number(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM sckgoods_cb"));
    EXPECT_EQ(closing(QStringLiteral("1405")), (stock + 50) / 100 * 100);
    EXPECT_GT(closing(QStringLiteral("1405")), 540 * 10000) << "more than the opening stock";
    EXPECT_EQ(closing(QStringLiteral("1122")), number(QStringLiteral("SELECT COALESCE(SUM(SKTOTAL), 0) FROM ction")));
    EXPECT_EQ(-closing(QStringLiteral("2202")), number(QStringLiteral("SELECT COALESCE(SUM(FKTOTAL), 0) FROM ction")));
    EXPECT_EQ(number(QStringLiteral("SELECT COALESCE(SUM(JF_TTotal - DF_TTotal), 0) FROM Pz_sd")), 0);

    // 3. 结转损益 with the demo's pairs, audited and posted.
    vouchers::ProfitCarryForward carry(dm());
    ASSERT_TRUE(carry.load());
    EXPECT_FALSE(carry.rows().isEmpty());
    EXPECT_GT(carry.carry(false), 0) << messages.all().toStdString();
    auditAndPost();

    // 4. 期末结账 (December: the year close offered, Cancel; it comes from its own window).
    messages.answers = {forms::mrOk, forms::mrCancel};
    periods::AccountingClose close(dm(), u'C');
    close.openYearClose = [] {};
    EXPECT_TRUE(close.ok());
    ASSERT_TRUE(messages.contains(u"会计结账已经完成！")) << messages.all().toStdString();
    if (month < 12) {
        EXPECT_EQ(dm().GetAccPeriod(), month + 1);
        EXPECT_EQ(dm().GetJxcPeriod(), month + 1);
        return;
    }
    // 5. 年结存: the new year, and the session's date in it.
    periods::YearClose year(dm());
    year.endProgram = [] {};
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(year.start(false)) << messages.all().toStdString();
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("CurrentYear")).trimmed(), QString::number(day().year() + 1));
    EXPECT_EQ(dm().login().LoginDate, QDate(day().year() + 1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoMonthEnd,
                         testing::Combine(testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                                          testing::Values(Day{QDate(2026, 12, 20), "December"}, Day{QDate(2027, 6, 15), "June"})),
                         [](const auto& info) {
                             return std::string(engineLabel(std::get<0>(info.param))) + "_" + std::get<1>(info.param).label;
                         });
