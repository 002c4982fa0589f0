// The warehouse in and out bill statistics offscreen against a real server
// holding the demonstration business, on both engines: posted warehouse-out
// bills written here, bill by bill with their quantity as entered and
// totalled per goods; the mode switches the columns and hides 调阅单据; the
// range starts as the current period.
#include "bills/BillFixture.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmQryDlyStock.h"
#include "session/dispatch/CaptionTable.h"
#include "session/dispatch/EntryRegistry.h"

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// The tables keep quantities as whole numbers, with 1 stored as 100000000. The type has to be 64
// bits wide: the draft's 100 becomes 10000000000, too large for an int.
constexpr qint64 kUnit = 100000000;

// Gives the tests bills of their own on a goods no other bill uses, so row counts and sums can be
// checked as exact numbers.
class WarehouseBillStatWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it must be asked for here
        // before the database is used.
        if (IsSkipped())
            return;
        const QStringList fresh = untouchedGoods(1);
        ASSERT_EQ(fresh.size(), 1);
        goods = fresh[0];
        // Two posted warehouse-out bills of 3 and 4 and a draft of 100 that counts for nothing.
        const struct {
            const char* number;
            int draft;
            int qty;
        } bills[] = {{"WB55-1", 2, 3}, {"WB55-2", 2, 4}, {"WB55-3", 1, 100}};
        for (const auto& b : bills) {
            sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft) VALUES ('2001-05-02', '%1', 47, %2)")
                    .arg(QString::fromLatin1(b.number))
                    .arg(b.draft));
            // The database assigns dcode, so it is read back by the bill number; the numbers must
            // therefore be unique in sd_lead.
            const qint64 dcode =
                sqlValue(QStringLiteral("SELECT dcode FROM sd_lead WHERE Number = :p1"), {QString::fromLatin1(b.number)}).toLongLong();
            // Noted before the line is written, so that TearDown also removes a header whose line
            // failed.
            codes.append(dcode);
            // A posted bill's line goes to dly and a draft's to cddraft. Outgoing quantities are
            // stored negative: 3 is written as -300000000.
            sql(QStringLiteral("INSERT INTO %1 (dcode, billstyle, date, scid, qty) VALUES (%2, 47, '2001-05-02', '%3', %4)")
                    .arg(b.draft == 2 ? QStringLiteral("dly") : QStringLiteral("cddraft"))
                    .arg(dcode)
                    .arg(goods)
                    .arg(-b.qty * kUnit));
        }
    }
    void TearDown() override
    {
        // Both line tables are cleared for each code, which saves remembering which one was used.
        // After a skip the list is empty and nothing is deleted.
        for (qint64 dcode : codes) {
            sql(QStringLiteral("DELETE FROM dly WHERE dcode = %1").arg(dcode));
            sql(QStringLiteral("DELETE FROM cddraft WHERE dcode = %1").arg(dcode));
            sql(QStringLiteral("DELETE FROM sd_lead WHERE dcode = %1").arg(dcode));
        }
        // Comes last because the deletions above still need the database of the base fixture.
        BillTest::TearDown();
    }

    QString goods;
    QList<qint64> codes;
};

TEST_P(WarehouseBillStatWindow, BillByBillAndPerGoodsWithTheQuantityAsEntered)
{
    const int kQty = grid::KindOfCaption(u"数量"), kNumber = grid::KindOfCaption(u"单据编号"), kGoodsId = grid::KindOfCaption(u"Id号");
    inventory::TfrmQryDlyStock w(dm(), 47);
    // The starting range has to be checked before the conditions are set below.
    EXPECT_EQ(w.Conditions.text(btDateBegin), dm().GetCurPeriodBegin());
    EXPECT_EQ(w.Conditions.text(btDateEnd), dm().GetCurPeriodEnd());
    w.Conditions.set(btDateBegin, QStringLiteral("2001-05-01"));
    w.Conditions.set(btDateEnd, QStringLiteral("2001-05-31"));
    w.Conditions.set(btPtype, goods);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    w.EndSetup();
    const auto& bills = w.GrdMain->Model();
    // Two rows and not three: the draft has the same goods, type and date, and is left out only
    // for being a draft.
    ASSERT_EQ(bills.DataRowCount(), 2);
    double sum = 0;
    for (int r = 1; r <= bills.DataRowCount(); ++r) {
        EXPECT_TRUE(bills.GetDataCell(kNumber, r).startsWith(u"WB55-"));
        sum += bills.GetDataCell(kQty, r).toDouble();
    }
    // The stored -3 and -4 must come out as 3 and 4. Whole numbers this small are exact in a
    // double, so no tolerance is needed.
    EXPECT_DOUBLE_EQ(sum, 7);
    EXPECT_FALSE(w.ToolButton1->isHidden());

    // Switching the mode sets the condition btCMode to P; the test then queries again for the rows
    // per goods.
    w.SetMode(1);
    EXPECT_EQ(w.Conditions.text(btCMode), QStringLiteral("P"));
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    const auto& perGoods = w.GrdMain->Model();
    // The two bills fall together into one row of 3 + 4 = 7.
    ASSERT_EQ(perGoods.DataRowCount(), 1);
    EXPECT_EQ(perGoods.GetDataCell(kGoodsId, 1).trimmed(), goods);
    EXPECT_DOUBLE_EQ(perGoods.GetDataCell(kQty, 1).toDouble(), 7);
    EXPECT_TRUE(w.ToolButton1->isHidden());
    // A goods row can stand for several bills, so the bill number has no place among its columns.
    EXPECT_FALSE(w.GrdMain->FieldListAll().join(u',').contains(u"单据编号"));
}

// Follows each caption to its routine name and checks that the registry knows that name. It needs
// no database and so runs once, outside the engine fixture.
TEST(BillStatisticsEntries, TheMenuItemsReachTheStatistics)
{
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    for (const char16_t* caption : {u"单据统计", u"仓库入库单统计", u"仓库出库单统计"}) {
        const client::CaptionEntry* entry = client::findCaption(caption);
        // The entry is used on the next line, so an unknown caption must stop the test here.
        ASSERT_NE(entry, nullptr) << QString::fromUtf16(caption).toStdString();
        EXPECT_TRUE(registry.has(entry->routine)) << entry->routine.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseBillStatWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
