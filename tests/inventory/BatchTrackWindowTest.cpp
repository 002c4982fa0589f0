// The batch tracking offscreen against a real server holding the
// demonstration business, on both engines: the lines that moved a batch
// of book stock, from its arrival to its issue, a part of the batch number
// or (the box ticked) the whole of it; the warehouse stock keeps no
// batches; no line says so.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmQryBlockNo.h"

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Quantities go into kc_mx as integers scaled by this factor: the issue of 4 is written as
// -400000000, and the grid is expected to give back -4.
constexpr qint64 kUnit = 100000000;
constexpr int kBatchKind = 10, kQtyKind = 311;

class BatchTrackWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skipped test leaves goods empty, and TearDown relies on that to know there is nothing
        // to delete.
        if (IsSkipped())
            return;
        goods = untouchedGoods(1).value(0);
        ASSERT_FALSE(goods.isEmpty());
        // The lowest warehouse without children, leaving out the '00000' row.
        const QString store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
        const qint64 bill = sqlValue(QStringLiteral("SELECT MIN(dcode) FROM sd_lead WHERE Draft = 2")).toLongLong();
        // PH-770 begins with PH-77, so a search by part finds three rows and a whole-number search
        // two. Its date lies between the two PH-77 moves, so the expected 10, -4, 1 holds only if
        // rows are grouped by batch before date.
        const struct {
            const char* batch;
            const char* date;
            int qty;
        } moves[] = {{"PH-77", "2026-03-02", 10}, {"PH-770", "2026-03-03", 1}, {"PH-77", "2026-03-05", -4}};
        int seq = 990401;
        // The four-string arg call fills %3 to %6, leaving %7 for the quantity; %1 gives PostSeq
        // and dj_jlid the same number.
        for (const auto& m : moves)
            sql(QStringLiteral(
                    "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, KC_SP_BH, Orderid, Qty, "
                    "cbTotal) VALUES (%1, 1, %2, %1, 34, '%3', 3, '%4', '%5', '%6', 0, %7, 0)")
                    .arg(seq++)
                    .arg(bill)
                    .arg(QString::fromLatin1(m.date), goods, store, QString::fromLatin1(m.batch))
                    .arg(m.qty * kUnit));
    }
    void TearDown() override
    {
        // Deleting by goods is enough because the goods had been untouched; the borrowed bill
        // header stays.
        if (!goods.isEmpty())
            sql(QStringLiteral("DELETE FROM kc_mx WHERE scid = '%1'").arg(goods));
        BillTest::TearDown();
    }
    QString goods;
};

TEST_P(BatchTrackWindow, ABatchReadsFromItsArrivalToItsIssueByAPartOrTheWholeOfItsNumber)
{
    // batches and qty run in parallel and must have equal length, as both are indexed by the same
    // row.
    const struct {
        const char* kind;
        const char* whole;
        QStringList batches;
        QList<double> qty;
    } cases[] = {{"1", "0", {u"PH-77"_qs, u"PH-77"_qs, u"PH-770"_qs}, {10, -4, 1}},
                 {"1", "1", {u"PH-77"_qs, u"PH-77"_qs}, {10, -4}},
                 {"2", "0", {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + c.whole);
        inventory::TfrmQryBlockNo w(dm(), QString::fromLatin1(c.kind));
        w.Conditions.set(btPtype, goods);
        w.Conditions.set(btCustom01, QStringLiteral("PH-77"));
        w.Conditions.set(btCMode, QString::fromLatin1(c.whole));
        w.Conditions.set(btDateBegin, QStringLiteral("2026-03-01"));
        w.Conditions.set(btDateEnd, QStringLiteral("2026-03-31"));
        // Cleared so that the closing check sees only this query's messages.
        messages.shown.clear();
        ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        // Must stop the test on a mismatch, since the loop indexes the expected lists by r - 1.
        ASSERT_EQ(m.DataRowCount(), c.batches.size());
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            EXPECT_EQ(m.GetDataCell(kBatchKind, r).trimmed(), c.batches[r - 1]) << r;
            EXPECT_DOUBLE_EQ(m.GetDataCell(kQtyKind, r).toDouble(), c.qty[r - 1]) << r;
        }
        EXPECT_EQ(messages.contains(u"没找到你想要的数据。"), c.batches.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchTrackWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
