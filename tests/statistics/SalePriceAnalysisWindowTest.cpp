// The sales price analysis offscreen against a real server, on both
// engines: per customer of a goods the lowest and highest priced sale and
// the totals with the average price; a return lowers the totals; the
// prices masked on the server without the sales price right.
#include "statistics/StatisticsFixture.h"

#include "common/numeric/Decimal.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/SalePriceRows.h"
#include "modules/statistics/TfrmSaleAnalyse.h"
#include "receivables/ClerkSession.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kDate1 = 171, kQty1 = 311, kPrice1 = 361, kDate2 = 172, kPrice2 = 362, kQty3 = 332, kTotal3 = 385, kAverage = 363;

class SalePriceAnalysisWindow : public test::StatisticsTest {};

TEST_P(SalePriceAnalysisWindow, LowestHighestAndTotalsPerCustomer)
{
    const QString goods = QStringLiteral("000000000100001"), customer = QStringLiteral("0000000006");
    const QString d1 = QStringLiteral("2037-03-01"), d2 = QStringLiteral("2037-03-02"), d3 = QStringLiteral("2037-03-03");
    // Sales of one unit each (the fixture's rows) at 12, 10 and 15, and a return at 15.
    for (const auto& [date, price, style] :
         {std::tuple{d1, 12.0, 11}, std::tuple{d2, 10.0, 11}, std::tuple{d3, 15.0, 11}, std::tuple{d3, 15.0, 45}}) {
        const qint64 id = post({style, date, customer, QString(), QString(), price, price / 2});
        sql(QStringLiteral("UPDATE dly SET agiprice = %1 WHERE dcode = %2").arg(qint64(price * 1e8)).arg(id));
    }
    statistics::TfrmSaleAnalyse window(dm(), u'P');
    window.Conditions.set(btPtype, goods);
    window.Conditions.set(btDateBegin, d1);
    window.Conditions.set(btDateEnd, d3);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kDate1, 1), d2);
    EXPECT_EQ(m.GetDataCell(kPrice1, 1).toDouble(), 10);
    EXPECT_EQ(m.GetDataCell(kQty1, 1).toDouble(), 1);
    EXPECT_EQ(m.GetDataCell(kDate2, 1), d3);
    EXPECT_EQ(m.GetDataCell(kPrice2, 1).toDouble(), 15);
    // 1 + 1 + 1 - 1 sold for 12 + 10 + 15 - 15.
    EXPECT_EQ(m.GetDataCell(kQty3, 1).toDouble(), 2);
    EXPECT_EQ(m.GetDataCell(kTotal3, 1).toDouble(), 22);
    EXPECT_EQ(m.GetDataCell(kAverage, 1).toDouble(), 11);

    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    clerk->call(u"OpenProc",
                {QStringLiteral("Suc_BB_salepricefx"),
                 QVariantList{QVariantList{QStringLiteral("@scid"), goods}, QVariantList{QStringLiteral("@szStartDate"), d1},
                              QVariantList{QStringLiteral("@szStopDate"), d3},
                              QVariantList{QStringLiteral("@cMode"), QStringLiteral("P2")}}});
    const DataPacket lines = clerk
                                 ->call(u"AS_GetRecords",
                                        {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                                 .result.value<DataPacket>();
    ASSERT_EQ(lines.rowCount(), 4);
    for (qsizetype r = 0; r < lines.rowCount(); ++r)
        EXPECT_TRUE(lines.value(r, lines.fieldIndex(u"agiPrice")).value<Decimal>().isZero()) << "no sales price without its right";
}

// The totals of a customer's sales lines, added exactly: sales of 0.1 and
// 0.2 and a return of 0.3 leave nothing sold and no average price
// (regression: summed as doubles they left 5.55e-17 and an average of it).
TEST(SalePriceRows, TheTotalsAreExactAndNoQuantityHasNoAverage)
{
    const struct {
        const char* what;
        QList<std::pair<const char*, const char*>> lines; // quantity as stored (a sale negative), price
        const char *qty3, *total3, *avg3;
    } cases[] = {
        {"sales cancelled by a return", {{"-0.1", "3"}, {"-0.2", "3"}, {"0.3", "3"}}, "0", "0", ""},
        {"sales at two prices less a return", {{"-0.1", "10"}, {"-0.2", "13"}, {"0.1", "10"}}, "0.2", "2.6", "13"},
        {"a third", {{"-3", "1"}, {"-0.0001", "0"}, {"0.0001", "0"}}, "3", "3", "1"},
        {"a return alone", {{"2", "5"}}, "-2", "-10", "5"},
    };
    const DataPacket main({{QStringLiteral("dataid"), FieldType::String, 25},
                           {QStringLiteral("ACODE"), FieldType::String, 25},
                           {QStringLiteral("wh_mc"), FieldType::String, 66}});
    for (const auto& c : cases) {
        DataPacket customers(main.fields());
        customers.appendRow({QStringLiteral("0000000006"), QStringLiteral("06"), QStringLiteral("客户")});
        DataPacket lines({{QStringLiteral("dcid"), FieldType::String, 25},
                          {QStringLiteral("Qty"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale},
                          {QStringLiteral("agiPrice"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale},
                          {QStringLiteral("Date"), FieldType::String, 10}});
        for (const auto& [qty, price] : c.lines)
            lines.appendRow({QStringLiteral("0000000006"), QVariant::fromValue(*Decimal::parse(QString::fromLatin1(qty))),
                             QVariant::fromValue(*Decimal::parse(QString::fromLatin1(price))), QStringLiteral("2026-03-01")});
        const DataPacket rows = statistics::salePriceRows(customers, lines, true);
        ASSERT_EQ(rows.rowCount(), 1) << c.what;
        EXPECT_EQ(rows.value(0, rows.fieldIndex(u"qty3")).toString(), QString::fromLatin1(c.qty3)) << c.what;
        EXPECT_EQ(rows.value(0, rows.fieldIndex(u"total3")).toString(), QString::fromLatin1(c.total3)) << c.what;
        EXPECT_EQ(rows.value(0, rows.fieldIndex(u"avg3")).toString(), QString::fromLatin1(c.avg3)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SalePriceAnalysisWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
