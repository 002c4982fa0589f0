// The daily supply report offscreen against a real server holding the
// demonstration business, on both engines: a goods with 100 in stock, 20
// on open purchase orders, 30 on open sales orders and 35 sold over 7 days
// issues 5 a day and lasts 18 days; a goods that sold nothing says it
// cannot be told; the days of the range are shown.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmDayProvideRpt.h"
#include "modules/inventory/TfrmDayProvideRptSet.h"

#include <QtCore/QScopeGuard>

#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Quantities go into the tables as whole numbers scaled by this unit: 100 * kUnit in sckgoods
// reads as 100 in the grid.
constexpr qint64 kUnit = 100000000;
constexpr int kCode = 1, kDaily = 332, kDays = 171, kStock = 311, kIssued = 331;

class DailySupplyWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip inside the base SetUp returns from that function only, so this one has to check
        // for it before touching the database.
        if (IsSkipped())
            return;
        goods = untouchedGoods(2);
        ASSERT_EQ(goods.size(), 2);
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
        // Issues are stored as negative quantities: -35 on bill type 11 shows as 35 issued. The
        // date lies inside the range both tests query, 1 to 7 March.
        sql(QStringLiteral(
                "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                "VALUES (990301, 1, 990301, 990301, 11, '2026-03-03', 3, '%1', '%2', 0, %3, 0)")
                .arg(goods[0], store)
                .arg(-35 * kUnit));
        // Both goods start with the same 100 in stock, so the second one shows what the report
        // says when only the issues are absent.
        for (const QString& g : goods)
            sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('%1', '%2', %3, 0, %4)")
                    .arg(g, store)
                    .arg(100 * kUnit)
                    .arg(2000000));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a skipped or failed SetUp too, so the list may be empty
        // here.
        forgetGoodsStock(goods);
        BillTest::TearDown();
    }
    QStringList goods;
    QString store;
};

TEST_P(DailySupplyWindow, AGoodsSelling35In7DaysIssues5ADayAndLastsEighteenDays)
{
    ASSERT_GT(storedOrder(150, QStringLiteral("RGY-150"), goods[0], 20, 10, QStringLiteral("0000000001"), store), 0)
        << messages.all().toStdString();
    ASSERT_GT(storedOrder(151, QStringLiteral("RGY-151"), goods[0], 30, 10, QStringLiteral("0000000001"), store), 0)
        << messages.all().toStdString();
    inventory::TfrmDayProvideRpt w(dm());
    w.Conditions.set(btDateBegin, QStringLiteral("2026-03-01"));
    w.Conditions.set(btDateEnd, QStringLiteral("2026-03-07"));
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    // Both ends of the range count: 1 to 7 March is 7 days.
    EXPECT_EQ(w.Label1->text(), u"天数 7 天 ");
    const auto& m = w.GrdMain->Model();
    // Looks a goods up by the code the grid shows. Rows count from 1, so the -1 for a goods not
    // listed fails the assertions below.
    auto rowOf = [&](const QString& g) {
        const QString code = sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {g}).toString();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (w.Cell(kCode, r) == code)
                return r;
        return -1;
    };
    const int a = rowOf(goods[0]), b = rowOf(goods[1]);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_DOUBLE_EQ(w.Cell(kStock, a).toDouble(), 100);
    EXPECT_DOUBLE_EQ(w.Cell(kIssued, a).toDouble(), 35);
    EXPECT_EQ(w.Cell(kDaily, a), u"5");
    // (100 in stock + 20 to come - 30 promised) / (35 / 7 a day) = 90 / 5 = 18.
    EXPECT_EQ(w.Cell(kDays, a), u"18");
    EXPECT_EQ(w.Cell(kDays, b), u"没出库量无法统计");
}

// The report counts the issues of the bill types of its set: a loss bill
// ticked in "单据配置" (through the window's 自定义1) adds its 7, the sales
// left out take their 35 away.
TEST_P(DailySupplyWindow, TheIssuedQuantityCountsTheBillTypesOfTheReportSet)
{
    // The guard also runs when an assertion leaves the test early, so the next test again finds
    // only types 11 and 45 ticked.
    const auto restore = qScopeGuard([&] {
        sql(QStringLiteral(
            "UPDATE J_billstyle_day SET visible = CASE WHEN billstyle IN (11, 45) THEN 1 ELSE 0 END WHERE dataid = '00001'"));
    });
    sql(QStringLiteral("INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                       "VALUES (990302, 1, 990302, 990302, 9, '2026-03-04', 3, '%1', '%2', 0, %3, 0)")
            .arg(goods[0], store)
            .arg(-7 * kUnit));
    inventory::TfrmDayProvideRpt w(dm());
    w.Conditions.set(btDateBegin, QStringLiteral("2026-03-01"));
    w.Conditions.set(btDateEnd, QStringLiteral("2026-03-07"));
    QList<int> toggled;
    // Takes the place of the dialog the user would see. It captures the list by reference, so each
    // click flips the types held at that moment; a type flipped earlier stays as it was left.
    w.editBillTypes = [&] {
        inventory::TfrmDayProvideRptSet d(dm(), u'M', inventory::report::kDailySupply);
        for (int type : toggled)
            ASSERT_TRUE(d.Types.Toggle(d.Types.RowOf(type))) << type;
    };
    const QString code = sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods[0]}).toString();
    auto issued = [&]() -> QString {
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            if (w.Cell(kCode, r) == code)
                return QString::number(w.Cell(kIssued, r).toDouble()) + u'/' + w.Cell(kDaily, r) + u'/' + w.Cell(kDays, r);
        return QStringLiteral("none");
    };
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    // This test places no orders, so the days are stock over daily issue: 35 / 7 = 5 and 100 / 5 =
    // 20.
    EXPECT_EQ(issued(), u"35/5/20") << "the loss bill is not counted as seeded";
    toggled = {9};
    w.btnBillFilterClick();
    // With the loss bill, 35 + 7 = 42 issued, 42 / 7 = 6 a day and 100 / 6 = 16.6667 days. The
    // click alone refreshed the grid.
    EXPECT_EQ(issued(), u"42/6/16.6667");
    toggled = {11};
    w.btnBillFilterClick();
    // Type 9 is still ticked and type 11 is now off, which leaves the 7 of the loss bill: 1 a day,
    // 100 days.
    EXPECT_EQ(issued(), u"7/1/100");
    EXPECT_EQ(w.Conditions.text(btDateBegin), u"2026-03-01") << "the same conditions";
}

TEST(DailySupplyDays, TheDaysTheStockLastsAtTheDailyIssue)
{
    // The days are (stock + in - out) / (issued / days). Orders above the stock give a negative
    // result, (5 + 0 - 10) / (10 / 5) = -2.5, which is shown as it is; zero issued gives the text
    // instead of a division.
    const struct {
        double stock, in, out, issued;
        qint64 days;
        const char16_t* text;
    } cases[] = {{100, 20, 30, 35, 7, u"18"},
                 {10, 0, 0, 10, 10, u"10"},
                 {5, 0, 10, 10, 5, u"-2.5"},
                 {50, 0, 0, 0, 30, u"没出库量无法统计"}};
    for (const auto& c : cases)
        EXPECT_EQ(inventory::supportDaysText(c.stock, c.in, c.out, c.issued, c.days), QString::fromUtf16(c.text)) << c.stock;
}

INSTANTIATE_TEST_SUITE_P(Engines, DailySupplyWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
