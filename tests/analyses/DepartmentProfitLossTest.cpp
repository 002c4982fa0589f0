// The department profit and loss reader on both engines: a department's
// income of the month without the carried-forward profit and loss.
#include "analyses/AnalysesFixture.h"

#include "common/numeric/Decimal.h"
#include "modules/analyses/DepartmentProfitLoss.h"
#include "session/ClientDataSet.h"

using namespace ledra;
using ledra::test::k1001;
using ledra::test::TestEngine;

namespace {
class DepartmentProfitLossTest : public test::AnalysesTest {};
} // namespace

TEST_P(DepartmentProfitLossTest, IncomeOfTheMonthWithoutTheCarryForward)
{
    const QString k6001 = sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = '6001'")).toString();
    const QString k4103 = sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = '4103'")).toString();
    const QString d1 = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM department WHERE length(dataid) > 5")).toString();
    ASSERT_FALSE(k6001.isEmpty());
    ASSERT_FALSE(d1.isEmpty());
    sql(QStringLiteral("UPDATE ation_pz SET JC_BM = 1 WHERE dataid = '%1'").arg(k6001));
    // Cr 6001 1,000.00 of D1, and its carry-forward Dr 6001 1,000.00.
    ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {{k1001, 10000000, 0}, {k6001, 0, 10000000, d1}}), 0);
    const int carry = test::saveVoucherDirect(*demo->db, from, {{k6001, 10000000, 0, d1}, {k4103, 0, 10000000}});
    ASSERT_GT(carry, 0);
    sql(QStringLiteral("UPDATE Pz_sd SET USEDTYPE = 2 WHERE dcode = %1").arg(carry));
    sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
    ASSERT_GE(test::postAuditedDirect(*demo->db), 2);

    const auto totalOf = [&](const QString& dept, int nPeriod, int type) -> qint64 {
        client::ClientDataSet rows;
        EXPECT_GE(dm().OpenProcData(QStringLiteral("Pz_BmSYB"),
                                    {QStringLiteral("@sDepart"), QStringLiteral("@nPeriod"), QStringLiteral("@nRecord"),
                                     QStringLiteral("@nType")},
                                    {dept, nPeriod, 0, type}, rows),
                  0);
        const DataPacket& d = rows.data();
        for (int r = 0; r < d.rowCount(); ++r)
            if (d.value(r, d.fieldIndex(QStringLiteral("dataid"))).toString() == k6001) {
                EXPECT_EQ(d.value(r, d.fieldIndex(QStringLiteral("direction"))).toString(), QStringLiteral("c"));
                EXPECT_EQ(d.value(r, d.fieldIndex(QStringLiteral("JC_BM"))).toInt(), 1);
                return d.value(r, d.fieldIndex(QStringLiteral("total"))).value<Decimal>().unitsAt(Decimal::kMoneyScale);
            }
        ADD_FAILURE() << "6001 is not listed";
        return qint64(0);
    };
    EXPECT_EQ(totalOf(d1, period, 0), -10000000) << "-1,000.00: the carry-forward left out";
    EXPECT_EQ(totalOf(d1, -period, 0), -10000000) << "the year to the month";
    EXPECT_EQ(totalOf(QString(), period, 0), -10000000) << "the company";
    EXPECT_EQ(totalOf(d1 + QStringLiteral("9"), period, 0), 0) << "another department";
    EXPECT_EQ(totalOf(d1, 0, 0), 0) << "no openings";

    // The statement: the income on its own side, the totals and the profit.
    const QList<analyses::ProfitLossRow> rows = analyses::departmentProfitLossRows(dm(), d1, period, false);
    const QString name6001 = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {k6001}).toString();
    int income = -1, incomeTotal = -1, profit = -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].caption == name6001 && income < 0)
            income = r;
        if (rows[r].caption == QStringLiteral("收入类合计"))
            incomeTotal = r;
        if (rows[r].caption == QStringLiteral("利润总计"))
            profit = r;
    }
    ASSERT_GE(income, 0);
    ASSERT_EQ(profit, rows.size() - 1);
    EXPECT_EQ(rows[income].cells[0], QStringLiteral("1000"));
    EXPECT_EQ(rows[income].cells[1], QStringLiteral("1000"));
    EXPECT_EQ(rows[incomeTotal].cells[0], QStringLiteral("1000"));
    for (int r = 0; r < incomeTotal; ++r)
        if (r != income)
            EXPECT_EQ(rows[r].cells[0], QStringLiteral("-")) << "no department accounting";
    EXPECT_TRUE(rows[incomeTotal].total);
}

INSTANTIATE_TEST_SUITE_P(Engines, DepartmentProfitLossTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
