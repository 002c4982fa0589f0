// The opening batches of a goods offscreen against a real server holding
// the demonstration business, on both engines: batches entered with their
// expiry dates and listed by batch, a batch entered twice refused, one
// changed and one deleted, and nothing changed once the books are open.
#include "bills/BillFixture.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/BatchOpening.h"
#include "modules/inventory/TfrmJobNumberDetail.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr char16_t kBatchGoods[] = u"000000000900078";
constexpr char16_t kStore[] = u"0000000002";
constexpr int kQtyKind = 311, kExpiryKind = 82;

struct Batch {
    QString qty, batch, expiry, price, total;
};

class BatchOpeningWindow : public BillTest {
protected:
    // The flag is written straight to the table, past any checks of the program. Lowering the
    // name's case finds the row however it is spelled there.
    void setOpened(bool opened)
    {
        sql(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '%1' WHERE lower(SubName) = 'iniover'").arg(opened ? 1 : 0));
    }
    // The form as the user fills it: the next batch of the queue.
    void script(inventory::TfrmJobNumberDetail& w)
    {
        // This replaces the entry form. Each call takes one batch off the queue, and an empty
        // queue answers false, as if nothing had been entered. The function refers to the fixture,
        // which outlives the windows created in its tests.
        w.inputBatch = [this](forms::TConditions& c, const QString&) {
            if (typed.isEmpty())
                return false;
            const Batch b = typed.takeFirst();
            c.set(btQty, b.qty);
            c.set(btBlockNo, b.batch);
            c.set(btCustom01, b.expiry);
            c.set(btPrice, b.price);
            c.set(btTotal, b.total);
            return true;
        };
    }
    QStringList listed(const inventory::TfrmJobNumberDetail& w)
    {
        // Data rows count from 1, as row 0 is the heading. Each line reads batch, expiry,
        // quantity, such as "B-01|2027-06-30|10".
        QStringList rows;
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            rows.append(w.Cell(grid::KindOfCaption(u"批号"), r) + u'|' + w.Cell(kExpiryKind, r) + u'|' + w.Cell(kQtyKind, r));
        return rows;
    }
    QList<Batch> typed;
};

TEST_P(BatchOpeningWindow, EntersTheOpeningBatchesOfAGoodsWithTheirExpiryDates)
{
    const QString goods = QString::fromUtf16(kBatchGoods), store = QString::fromUtf16(kStore);
    sql(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py, unit_mc1, Unit_pec1, hz_pz) "
                       "VALUES ('%1', '00000', 1, 0, 'PH-OPEN', '批次期初商品', 'PCQCSP', '瓶', 100000000, 1)")
            .arg(goods));
    setOpened(false);
    // The guard also runs when an ASSERT leaves the test early, so the goods, its batches and the
    // unopened state do not reach later tests. The window is declared after it and is therefore
    // gone before the rows are deleted.
    const auto cleanUp = qScopeGuard([&] {
        setOpened(true);
        sql(QStringLiteral("DELETE FROM qsckgoods WHERE scid = '%1'").arg(goods));
        sql(QStringLiteral("DELETE FROM gtion WHERE dataid = '%1'").arg(goods));
    });

    inventory::TfrmJobNumberDetail w(dm(), store, goods, false);
    script(w);
    ASSERT_EQ(w.Load(u'R'), 0) << messages.all().toStdString();
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), 0);
    // One batch is taken for each click on add. The second has no amount, and the third repeats
    // the batch number and expiry of the first, so it is kept for the third click.
    typed = {{QStringLiteral("10"), QStringLiteral("B-01"), QStringLiteral("2027-06-30"), QStringLiteral("5"), QStringLiteral("50")},
             {QStringLiteral("4"), QStringLiteral("B-02"), QStringLiteral("2027-09-30"), QStringLiteral("6"), QString()},
             {QStringLiteral("1"), QStringLiteral("B-01"), QStringLiteral("2027-06-30"), QStringLiteral("5"), QStringLiteral("5")}};
    w.btnAddClick();
    w.btnAddClick();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("B-01|2027-06-30|10"), QStringLiteral("B-02|2027-09-30|4")}));
    // The table holds amounts in ten-thousandths: 4 at a price of 6 is 24, stored as 240000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Total FROM qsckgoods WHERE scid = :p1 AND KC_SP_BH = 'B-02'"), {goods}).toLongLong(), 240000)
        << "an amount left empty is the quantity at the price";
    // Clearing first makes sure that the message found below comes from this click.
    messages.shown.clear();
    w.btnAddClick();
    EXPECT_TRUE(messages.contains(dm().GetServerMessage(2256))) << messages.all().toStdString();
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), 2) << "a batch and expiry entered twice is refused";

    // The second batch changed, the first deleted.
    typed = {{QStringLiteral("5"), QStringLiteral("B-02"), QStringLiteral("2027-10-31"), QStringLiteral("6"), QStringLiteral("30")}};
    // Row 2 is B-02. Its expiry changes along with the quantity, and the list must still have two
    // rows: the old record is replaced, not joined by a new one.
    w.GrdMain->SetCurrentRow(2);
    w.btnModifyClick();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("B-01|2027-06-30|10"), QStringLiteral("B-02|2027-10-31|5")}));
    w.GrdMain->SetCurrentRow(1);
    // The deletion asks first, and this scripted answer confirms it. It has to be set before the
    // click.
    messages.answers = {forms::mrOk};
    w.btnDelClick();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("B-02|2027-10-31|5")}));
    // The table is counted as well as the grid, so a row that had only vanished from the display
    // would be noticed.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM qsckgoods WHERE scid = :p1"), {goods}).toInt(), 1);

    // Once the books are open nothing changes; the list still reads.
    setOpened(true);
    typed = {{QStringLiteral("2"), QStringLiteral("B-03"), QString(), QStringLiteral("1"), QStringLiteral("2")}};
    messages.shown.clear();
    w.btnAddClick();
    EXPECT_TRUE(messages.contains(dm().GetServerMessage(2162))) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM qsckgoods WHERE scid = :p1"), {goods}).toInt(), 1);
    // The last argument opens the window for reading only: the remaining batch is listed but the
    // add button is disabled.
    inventory::TfrmJobNumberDetail readOnly(dm(), store, goods, true);
    ASSERT_EQ(readOnly.Load(u'R'), 0);
    EXPECT_EQ(readOnly.GrdMain->Model().DataRowCount(), 1);
    EXPECT_FALSE(readOnly.btnAdd->isEnabled());
}

TEST(BatchOpeningForm, AmountAndPriceFollowEachOtherAndBadValuesAreRefused)
{
    // The amount is given with two decimals, 3 times 2.5 as 7.50, while the price drops needless
    // zeros. The price function takes the amount first and then the quantity: 10 divided by 4 is
    // 2.5.
    EXPECT_EQ(inventory::batchAmountText(QStringLiteral("3"), QStringLiteral("2.5")), QStringLiteral("7.50"));
    EXPECT_EQ(inventory::batchPriceText(QStringLiteral("10"), QStringLiteral("4")), QStringLiteral("2.5"));
    EXPECT_EQ(inventory::batchPriceText(QStringLiteral("10"), QStringLiteral("0")), QString()) << "quantity 0 leaves the price";
    struct Case {
        const char* qty;
        const char* price;
        const char16_t* refusal;
    };
    // A quantity of 0.0004 is above zero but is refused with the same text as zero. An empty
    // answer means that the values are accepted, as for a price of 0.01.
    for (const Case& c :
         {Case{"0", "1", u"商品数量不能小于或等于零"}, Case{"-1", "1", u"商品数量不能小于或等于零"},
          Case{"0.0004", "1", u"商品数量不能小于或等于零"}, Case{"1", "0", u"单价不能小于或等于零"}, Case{"1", "0.01", u""}})
        EXPECT_EQ(inventory::batchInputRefusal(QString::fromLatin1(c.qty), QString::fromLatin1(c.price)), QString::fromUtf16(c.refusal))
            << c.qty << " " << c.price;
}

// Only the window tests need a server and run for both engines; the test of the amount and price
// rules runs once.
INSTANTIATE_TEST_SUITE_P(Engines, BatchOpeningWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
