// "Pz_HQ_Txbj": the monthly debit and credit of an account from the
// ledger's posted balances, for the comparison chart.
#include "ServerSession.h"

#include "db/ledger/Calendar.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

class AccountChart : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // This comes first, so for a skipped engine no server is started and both pointers stay
        // null.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
    }
    std::unique_ptr<ServerProcess> server;
    // Declared after the server, so it is destroyed first and the connection closes before the
    // server goes.
    std::unique_ptr<ServerConnection> c;
};

} // namespace

TEST_P(AccountChart, EachMonthsPostedDebitAndCreditOfTheAccountAndItsChildren)
{
    {
        // The block ends the direct database connection before the procedure is called through the
        // server.
        AccountSetDb db(*server, GetParam());
        // The year comes from the account set's own calendar, because rows of another year are not
        // counted.
        const int year = db::ledger::Calendar::load(db.c()).year();
        struct Row {
            int year;
            const char* acid;
            int period;
            const char* layer;
            // Amounts are stored in ten-thousandths: 1000000 is 100.00.
            qint64 dr, cr;
        } rows[] = {
            {year, "0000100001", 1, "P", 1000000, 0},     // 100.00 debit in January
            {year, "000010000100001", 1, "P", 250000, 0}, // a child: counted with its parent
            {year, "0000100001", 3, "P", 0, 5000000},     // 500.00 credit in March
            {year, "0000100001", 3, "U", 990000, 0},      // not posted: not counted
            {year - 1, "0000100001", 2, "P", 770000, 0},  // another year
            {year, "0000200001", 2, "P", 30000, 40000},   // another account
        };
        for (const Row& r : rows)
            db.exec(QStringLiteral("INSERT INTO Pz_AcBal (Year, acid, Period, Layer, DrAmt, CrAmt) VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"),
                    {r.year, QString::fromLatin1(r.acid), r.period, QString::fromLatin1(r.layer), r.dr, r.cr});
    }
    // Reads months 1 to 3 from the single result row: first the debits from the QTY columns, then
    // the credits from the TOTAL columns.
    auto figures = [&](const QString& acid) {
        const DataPacket p = openProc(*c, QStringLiteral("Pz_HQ_Txbj"),
                                      pairs({{QStringLiteral("@acid"), acid}, {QStringLiteral("@Accte"), 0}}));
        EXPECT_EQ(p.rowCount(), 1);
        QStringList out;
        // The month is padded to two digits, giving QTY01 to QTY03 and TOTAL01 to TOTAL03.
        for (const char* prefix : {"QTY", "TOTAL"})
            for (int m = 1; m <= 3; ++m)
                out.append(QString::number(
                    p.value(0, p.fieldIndex(QStringLiteral("%1%2").arg(QLatin1StringView(prefix)).arg(m, 2, 10, QLatin1Char('0'))))
                        .value<Decimal>()
                        .toDouble()));
        // Index 23 is the 24th column: twelve debits and twelve credits with nothing else before
        // the last.
        EXPECT_EQ(p.fieldIndex(u"TOTAL12"), 23);
        return out;
    };
    // January is 1000000 + 250000 = 1250000, or 125. The unposted 99 and last year's 77 are
    // absent.
    EXPECT_EQ(figures(QStringLiteral("0000100001")), (QStringList{"125", "0", "0", "0", "0", "500"}));
    // The root also takes in the other account: 3 debit and 4 credit in February.
    EXPECT_EQ(figures(QStringLiteral("00000")), (QStringList{"125", "3", "0", "0", "4", "500"}));
    EXPECT_EQ(figures(QString()), figures(QStringLiteral("00000")));
    // An unknown account still gives one row, filled with zeros.
    EXPECT_EQ(figures(QStringLiteral("0000900009")), (QStringList{"0", "0", "0", "0", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountChart, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
