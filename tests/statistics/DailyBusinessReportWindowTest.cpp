// The daily business report offscreen against a real server, on both
// engines: the system's lines equal the posted sales, purchases,
// collections and payments of the range; the goods lines an operator adds
// show that goods' sales or purchases, a second add and the delete of a
// missing line are refused with the list unchanged, a system line is never
// deleted; the changes need the report's right, the amounts the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmPSaleDayReportQuery.h"
#include "receivables/ClerkSession.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kLine = 171, kCode = 1, kQty = 311, kAmount = 385, kId = 78;
const QString kGoods = QStringLiteral("000000000100001");

class DailyBusinessReportWindow : public test::StatisticsTest {
protected:
    ~DailyBusinessReportWindow() override
    {
        if (demo) // a skipped engine has none
            sql(QStringLiteral("DELETE FROM Xb_saledaybb"));
    }
    // The row of a line (0 when absent).
    static int rowOf(const controls::GeneralGridModel& m, const QString& line, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kLine, r) == line && m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return 0;
    }
};

TEST_P(DailyBusinessReportWindow, SystemLinesGoodsLinesAddedAndDeleted)
{
    const QString day = QStringLiteral("2041-03-05"), customer = QStringLiteral("0000000001");
    post({11, day, customer, QString(), QString(), 100, 60, 40});
    post({45, day, customer, QString(), QString(), 30, 18});
    post({4, day, customer, QString(), QString(), 25});
    post({66, day, customer, QString(), QString(), 12});
    postPurchase(day, QStringLiteral("0000000002"), kGoods, 5, 8, 7.5, 9);
    const QString name = sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {kGoods}).toString();
    statistics::TfrmPSaleDayReportQuery window(dm());
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    ASSERT_GE(window.Report(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 4) << "the system's lines only";
    // line, quantity, amount: sold 1 and returned 1 for 100 less 30; bought 5
    // at 7.5 after discount; collected 40 on the bill and 25 received; paid 12.
    const std::tuple<QString, double, double> system[] = {{QStringLiteral("销售合计"), 0, 70},
                                                          {QStringLiteral("进货合计"), 5, 37.5},
                                                          {QStringLiteral("收款合计"), 0, 65},
                                                          {QStringLiteral("付款合计"), 0, 12}};
    for (const auto& [line, qty, amount] : system) {
        const int r = rowOf(m, line, QStringLiteral("00000"));
        ASSERT_GT(r, 0) << line.toStdString();
        EXPECT_NEAR(m.GetDataCell(kQty, r).toDouble(), qty, 1e-6) << line.toStdString();
        EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), amount, 1e-6) << line.toStdString();
    }
    // A system line is refused before any question.
    window.GrdMain->SetCurrentRow(1);
    EXPECT_FALSE(window.DeleteLine());
    EXPECT_EQ(messages.last(), QStringLiteral("你选中的是系统默认行，不能删除！"));

    // The goods' sales line, then its purchase line.
    for (int kind : {1, 0}) {
        window.ChooseLineKind = [kind] { return kind; };
        window.PickGoods = [&](QString& id, QString& n) {
            id = kGoods;
            n = name;
            return true;
        };
        ASSERT_TRUE(window.AddLine()) << messages.all().toStdString();
        EXPECT_EQ(messages.last(), QStringLiteral("增加商品“%1”成功！").arg(name));
    }
    ASSERT_EQ(m.DataRowCount(), 6);
    const int sold = rowOf(m, QStringLiteral("销售"), kGoods), bought = rowOf(m, QStringLiteral("进货"), kGoods);
    ASSERT_GT(sold, 0);
    ASSERT_GT(bought, 0);
    EXPECT_EQ(m.GetDataCell(kCode, sold), sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {kGoods}).toString());
    EXPECT_NEAR(m.GetDataCell(kQty, sold).toDouble(), 0, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, sold).toDouble(), 70, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kQty, bought).toDouble(), 5, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, bought).toDouble(), 37.5, 1e-6);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_saledaybb")).toInt(), 2);

    // The same line again: refused by the server, nothing added.
    window.ChooseLineKind = [] { return 1; };
    EXPECT_FALSE(window.AddLine());
    EXPECT_TRUE(messages.contains(u"该商品已在报表中！")) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_saledaybb")).toInt(), 2);
    // A cancelled choice adds nothing.
    window.ChooseLineKind = [] { return -1; };
    EXPECT_FALSE(window.AddLine());

    // The sales line deleted after the question.
    window.GrdMain->SetCurrentRow(rowOf(m, QStringLiteral("销售"), kGoods));
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(window.DeleteLine()) << messages.all().toStdString();
    ASSERT_EQ(m.DataRowCount(), 5);
    EXPECT_EQ(rowOf(m, QStringLiteral("销售"), kGoods), 0);
    // The purchase line removed behind the window's back: its delete is
    // refused and the list stays as it was.
    sql(QStringLiteral("DELETE FROM Xb_saledaybb"));
    window.GrdMain->SetCurrentRow(rowOf(m, QStringLiteral("进货"), kGoods));
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(window.DeleteLine());
    EXPECT_TRUE(messages.contains(u"报表中没有该商品！")) << messages.all().toStdString();
    EXPECT_EQ(m.DataRowCount(), 5);
}

TEST_P(DailyBusinessReportWindow, ChangesNeedTheReportsRightAndAmountsTheCostRight)
{
    const QString day = QStringLiteral("2041-03-06");
    post({11, day, QStringLiteral("0000000001"), QString(), QString(), 100, 60});
    const QList<std::pair<QString, QVariant>> add = {{QStringLiteral("@cMode"), QStringLiteral("A")},
                                                     {QStringLiteral("@lMode"), 1},
                                                     {QStringLiteral("@szscid"), kGoods}};
    {
        auto clerk = test::clerkSession(*demo->client->server, GetParam());
        ASSERT_TRUE(clerk);
        EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_BB_saledaybb"), add).first.isEmpty()) << "no right, no change";
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_saledaybb")).toInt(), 0);
    }
    {
        auto clerk = test::clerkSession(*demo->client->server, GetParam(), {3195});
        ASSERT_TRUE(clerk);
        const auto [error, code] = test::runProcedure(*clerk, QStringLiteral("Suc_BB_saledaybb"), add);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(code, 0);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_saledaybb")).toInt(), 1);
        // A class of goods is no line.
        const auto [error2, code2] = test::runProcedure(*clerk, QStringLiteral("Suc_BB_saledaybb"),
                                                        {{QStringLiteral("@cMode"), QStringLiteral("A")},
                                                         {QStringLiteral("@lMode"), 0},
                                                         {QStringLiteral("@szscid"), kGoods.left(10)}});
        EXPECT_EQ(code2, -8024) << error2.toStdString();
    }
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmPSaleDayReportQuery window(dm());
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    ASSERT_GE(window.Report(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 5);
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        EXPECT_EQ(m.ViewText(r, m.ViewColumnOfKind(kAmount)), QStringLiteral("****")) << r;
        EXPECT_NE(m.ViewText(r, m.ViewColumnOfKind(kQty)), QStringLiteral("****")) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DailyBusinessReportWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
