// The sales gift statistics offscreen against a real server, on both
// engines: per goods the quantity and stored cost of the gift rows
// (usedtype 5) of the posted sales, narrowed by customer, store and
// employee; the cost masked without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmSaleZPStat.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Posts sales for a single day, plants gift rows beside them by plain SQL, and checks what the
// gift window's query brings back. The test sets a condition combination, runs Query and reads the
// grid model by column caption; it then sums the same rows with SQL of its own. After that it
// takes the cost right away and queries again, looking at the displayed text. The exact figures
// hold only while no other gift rows of this goods fall on this day.
const QString kDay = QStringLiteral("2053-02-02"), kGift = QStringLiteral("000000000100002");

class GiftStatWindow : public test::StatisticsTest {
protected:
    // A sale with a gift row of the goods: quantity and cost as given away.
    void saleWithGift(const QString& customer, double qty, double cost)
    {
        // The sale itself carries a different goods than kGift, so the quantity and cost the
        // window shows for kGift can come only from the row inserted below it under the same
        // dcode.
        const qint64 sale = postGoodsSale(kDay, customer, QStringLiteral("000000000100001"), 1, 10);
        // Quantities are stored as integers times 1e8 and money times 1e4, negative for goods
        // going out: qty 2 and cost 6 become -200000000 and -60000. llround keeps a fraction from
        // being cut off in the conversion.
        sql(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, dcid, scid, ccid, red_Z, qty, total, agitotal, cbtotal, "
                           "CJ_total, FamB, usedtype) VALUES (%1, 11, '%2', 1, '%3', '%4', '0000000001', 'F', %5, 0, 0, %6, 0, 'S', 5)")
                .arg(sale)
                .arg(kDay, customer, kGift)
                .arg(-qint64(std::llround(qty * 1e8)))
                .arg(-qint64(std::llround(cost * 1e4))));
    }
    static double cell(const controls::GeneralGridModel& m, const char16_t* caption, int row)
    {
        return m.GetDataCell(m.KindOfCaption(QString::fromUtf16(caption)), row).toDouble();
    }
};

TEST_P(GiftStatWindow, TheGiftRowsOfTheSalesPerGoods)
{
    saleWithGift(QStringLiteral("0000000001"), 2, 6);
    // Both gifts cost 3 apiece (6 / 2 and 3 / 1), so the unit cost is 3 for one customer and for
    // both together (9 / 3).
    saleWithGift(QStringLiteral("0000000003"), 1, 3);
    statistics::TfrmSaleZPStat window(dm());
    EXPECT_EQ(window.GetTitle(), QStringLiteral("销售赠品统计"));
    window.Conditions.set(btDateBegin, kDay);
    window.Conditions.set(btDateEnd, kDay);
    const auto& m = window.GrdMain->Model();
    // customer, store, employee: the quantity and cost given away (0: no row)
    struct Case {
        const char* customer;
        const char* store;
        const char* employee;
        double qty, cost;
    };
    // "00000" narrows nothing. The gift rows lie in store 0000000001, so asking for store
    // 0000000002 must empty the list.
    for (const Case& k : {Case{"00000", "00000", "00000", 3, 9}, Case{"0000000001", "00000", "00000", 2, 6},
                          Case{"00000", "0000000002", "00000", 0, 0}, Case{"00000", "00000", "0000000099", 0, 0}}) {
        // All three conditions are written in each round, so no filter of the round before stays
        // behind.
        window.Conditions.set(btCType, QString::fromLatin1(k.customer));
        window.Conditions.set(btKtype, QString::fromLatin1(k.store));
        window.Conditions.set(btEtype, QString::fromLatin1(k.employee));
        ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
        // No row exists to read cells from in these cases, so the round ends at the row count.
        if (k.qty == 0) {
            EXPECT_EQ(m.DataRowCount(), 0) << k.customer << k.store << k.employee;
            continue;
        }
        ASSERT_EQ(m.DataRowCount(), 1) << k.customer;
        EXPECT_EQ(m.GetDataCell(78, 1).trimmed(), kGift);
        EXPECT_NEAR(cell(m, u"数量1", 1), k.qty, 1e-6) << k.customer;
        EXPECT_NEAR(cell(m, u"成本金额", 1), k.cost, 1e-6) << k.customer;
        EXPECT_NEAR(cell(m, u"成本单价", 1), 3, 1e-6) << k.customer;
        // The customer is taken from the bill's head, not from the gift row. The stored sum is
        // negative, hence the minus sign before it is compared with the positive quantity shown.
        EXPECT_NEAR(cell(m, u"数量1", 1),
                    -sqlValue(QStringLiteral("SELECT SUM(d.qty) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE d.usedtype = 5 "
                                             "AND d.scid = :p1 AND d.date = :p2 AND h.dcid LIKE :p3"),
                              {kGift, kDay,
                               k.customer == std::string_view("00000") ? QStringLiteral("%") : QString::fromLatin1(k.customer)})
                            .toLongLong()
                        / 1e8,
                    1e-6);
    }
    EXPECT_EQ(window.Conditions.text(btBtype), QStringLiteral("00000")) << "the customer travels as the partner";
    // Without the cost right.
    window.Conditions.set(btEtype, QStringLiteral("00000"));
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    // The columns are set again and the query repeated after the right is gone, so neither is left
    // over from the rounds above.
    window.SetColumns(statistics::giftColumns());
    ASSERT_GE(window.Query(), 0);
    ASSERT_EQ(m.DataRowCount(), 1);
    for (const char16_t* caption : {u"成本单价", u"成本金额"})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(m.KindOfCaption(QString::fromUtf16(caption)))), QStringLiteral("****"));
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(m.KindOfCaption(u"数量1"))), QStringLiteral("****"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GiftStatWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
