// The sales statistics offscreen against a real server holding the
// demonstration business, on both engines: by customer, employee and
// department each node shows the posted sales less returns of the range and
// their stored cost, summed here straight from the posted rows; profit and
// net result are computed by the grid; without the cost right the server
// sends no cost and the window shows "****".
#include "statistics/StatisticsFixture.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmPSaleStat.h"
#include "receivables/ClerkSession.h"

#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kSale = 401, kCost = 391, kProfit = 393, kExpenses = 385, kCollected = 419, kNet = 421;

class SaleStatWindow : public test::StatisticsTest {
protected:
    // Sales less returns and their cost per record of the column, from the
    // posted rows of the selling types.
    std::map<QString, std::pair<double, double>> expected(const char* column)
    {
        std::map<QString, std::pair<double, double>> out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT h.%1, SUM(s.agitotal), SUM(s.cbtotal) FROM sd_sale s JOIN sd_lead h "
                                      "ON h.dcode = s.dcode WHERE h.Draft = 2 AND s.scid <> '' GROUP BY h.%1")
                           .arg(QString::fromLatin1(column)));
        q.exec();
        while (q.next())
            out[q.text(0)] = {-q.value(1).toLongLong() / 10000.0, -q.value(2).toLongLong() / 10000.0};
        return out;
    }
};

TEST_P(SaleStatWindow, EachTreeShowsThePostedSalesLessReturnsAndTheirStoredCost)
{
    // A return of the first customer, handled by the demonstration's sales clerk.
    post(
        {45, dm().login().LoginDateText, QStringLiteral("0000000001"), QStringLiteral("0000000002"), QStringLiteral("0000000002"), 30, 21});
    struct Case {
        QChar mode;
        const char* column;
    };
    for (const Case& k : {Case{u'B', "dcid"}, Case{u'E', "zcid"}, Case{u'D', "proctid"}}) {
        const auto sums = expected(k.column);
        ASSERT_FALSE(sums.empty());
        statistics::TfrmPSaleStatQuery window(dm(), k.mode);
        window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
        window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
        ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
        window.chkFilterZero->setChecked(false);
        const auto& m = window.GrdMain->Model();
        double sale = 0, cost = 0;
        int seen = 0;
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            const QString id = m.GetDataCell(kId, r).trimmed();
            sale += m.GetDataCell(kSale, r).toDouble();
            cost += m.GetDataCell(kCost, r).toDouble();
            EXPECT_NEAR(m.GetDataCell(kProfit, r).toDouble(), m.GetDataCell(kSale, r).toDouble() - m.GetDataCell(kCost, r).toDouble(),
                        1e-6);
            const auto it = sums.find(id);
            if (it == sums.end())
                continue;
            ++seen;
            EXPECT_NEAR(m.GetDataCell(kSale, r).toDouble(), it->second.first, 1e-6) << k.column << " " << id.toStdString();
            EXPECT_NEAR(m.GetDataCell(kCost, r).toDouble(), it->second.second, 1e-6) << k.column << " " << id.toStdString();
        }
        double all = 0, allCost = 0;
        for (const auto& [id, v] : sums) {
            all += v.first;
            allCost += v.second;
        }
        // Every top-level record is listed; rows booked on no record sum into none.
        EXPECT_NEAR(sale, all - (sums.count(QString()) ? sums.at(QString()).first : 0), 1e-6) << k.column;
        EXPECT_NEAR(cost, allCost - (sums.count(QString()) ? sums.at(QString()).second : 0), 1e-6) << k.column;
        EXPECT_GT(seen, 0) << k.column;
    }
}

TEST_P(SaleStatWindow, NetResultIsProfitPlusOtherIncomeLessExpensesAndTheTreeIsWalked)
{
    const QString date = QStringLiteral("2031-05-10");
    const QString clerk = employee(QStringLiteral("0000000900"), QStringLiteral("统计职员"));
    sql(QStringLiteral("UPDATE etion SET child = 1 WHERE dataid = '%1'").arg(clerk));
    const QString under = QStringLiteral("000000090000001");
    sql(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '%2', 2, 'T9001', '统计职员下级')")
            .arg(under, clerk));
    const auto dropUnder = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM etion WHERE dataid = '%1'").arg(under)); });
    // Sales 1000 at cost 700, other income 50, expenses 120, 400 collected on the bill.
    post({11, date, QStringLiteral("0000000001"), under, QStringLiteral("0000000002"), 1000, 700, 400});
    post({93, date, QStringLiteral("0000000001"), under, QStringLiteral("0000000002"), 50});
    post({35, date, QStringLiteral("0000000001"), under, QStringLiteral("0000000002"), 120});
    statistics::TfrmPSaleStatQuery window(dm(), u'E');
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    auto rowOf = [&m](const QString& id) {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return 0;
    };
    // Zero rows are hidden: the class is the only row of the range (beside the header and totals rows).
    EXPECT_EQ(m.RowCount(), 3);
    for (const QString& id : {clerk, under}) {
        const int r = rowOf(id);
        ASSERT_GT(r, 0) << id.toStdString();
        EXPECT_NEAR(m.GetDataCell(kSale, r).toDouble(), 1000, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kProfit, r).toDouble(), 300, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kExpenses, r).toDouble(), 120, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kCollected, r).toDouble(), 400, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kNet, r).toDouble(), 230, 1e-6);
        if (id == clerk) {
            // Into the class; 关闭 then climbs back instead of closing.
            window.GrdMain->SetCurrentRow(r);
            ASSERT_TRUE(window.WalkDown());
            EXPECT_EQ(window.btnClose->text(), QStringLiteral("返回"));
        }
    }
    window.CloseOrClimb();
    EXPECT_TRUE(window.Tree().atTop());
    EXPECT_GT(rowOf(clerk), 0);
    // Unchecking the zero filter shows the other employees without a query.
    window.chkFilterZero->setChecked(false);
    EXPECT_GT(m.RowCount(), 3);
}

TEST_P(SaleStatWindow, CostAndWhatComesOfItAreMaskedWithoutTheCostRight)
{
    const QVariant inputs = QVariantList{QVariantList{QStringLiteral("@cMode"), QStringLiteral("B")},
                                         QVariantList{QStringLiteral("@szBeginDate"), QStringLiteral("2000-01-01")},
                                         QVariantList{QStringLiteral("@szEndDate"), QStringLiteral("2099-12-31")}};
    auto costOf = [&](ServerConnection& c) {
        c.call(u"OpenProc", {QStringLiteral("Suc_BB_spsaletj"), inputs});
        const DataPacket rows = c.call(u"AS_GetRecords",
                                       {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                                    .result.value<DataPacket>();
        double sale = 0, cost = 0;
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            sale += rows.value(r, rows.fieldIndex(u"SALE")).value<Decimal>().toDouble();
            cost += rows.value(r, rows.fieldIndex(u"XSCB")).value<Decimal>().toDouble();
        }
        return std::pair{sale, cost};
    };
    // One clerk: the rights are read at the call, so each session is asked before the next.
    auto plain = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(plain);
    const auto [sale, cost] = costOf(*plain);
    auto costly = test::clerkSession(*demo->client->server, GetParam(), {1519});
    ASSERT_TRUE(costly);
    const auto [sale2, cost2] = costOf(*costly);
    EXPECT_GT(sale, 0);
    EXPECT_DOUBLE_EQ(sale, sale2);
    EXPECT_EQ(cost, 0);
    EXPECT_GT(cost2, 0);
    // The window masks the profit and the net result beside the cost.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmPSaleStatQuery window(dm(), u'B');
    window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_GT(m.DataRowCount(), 0);
    for (int kind : {kCost, kProfit, kNet})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    for (int kind : {kSale, kExpenses, kCollected})
        EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleStatWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
