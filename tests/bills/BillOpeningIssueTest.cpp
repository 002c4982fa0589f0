// The opening production issues (170 在期初生产领料单, 171 期初委外领料单)
// entered in the bill window against a real server on both engines: kept
// with their rows and no stock, partner or voucher effect, shown again as
// kept bills, never reversed, and deleted from the window.
#include "BillFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QPointer>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Saves an opening issue of either type, opens it again in a second window, tries to reverse it
// there and deletes it, with the tables read after each step. The goods and store come from an
// existing stock row whose quantity and value are noted first and expected unchanged after saving.
// The save gives the bill its dcode, and the later steps find the bill by it. Opened windows go
// into a list that TearDown deletes.
class BillOpeningIssue : public BillTest {
protected:
    void TearDown() override
    {
        // A QPointer turns null when its window is destroyed elsewhere, so a window already gone
        // is not deleted twice. TearDown also runs after a failed ASSERT.
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
    }
    QList<QPointer<TfrmBillParent>> windows;
};

} // namespace

TEST_P(BillOpeningIssue, AnOpeningIssueIsKeptShownAgainNeverReversedAndDeleted)
{
    QString goods, store;
    qint64 qty = 0, total = 0;
    {
        // Quantities are stored with eight decimals, so 500000000 is 5 and an issue of 3 would
        // fit: unchanged stock then shows that the bill left it alone. The ORDER BY fixes which
        // row is taken.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT k.scid, k.ccid, k.qty, k.total FROM sckgoods k JOIN gtion g ON g.dataid = k.scid "
                                      "WHERE k.qty >= 500000000 AND g.hz_pz = 0 AND k.ccid NOT LIKE '99999%' ORDER BY k.scid, k.ccid"));
        q.exec();
        ASSERT_TRUE(q.next());
        goods = q.text(0);
        store = q.text(1);
        qty = q.integer(2);
        total = q.integer(3);
    }
    const qint64 queued = sqlValue(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")).toLongLong();
    for (const int billstyle : {170, 171}) {
        SCOPED_TRACE(billstyle);
        messages.shown.clear();
        TfrmBillParent* w = NewBill(dm(), billstyle);
        windows.append(w);
        ASSERT_TRUE(w) << messages.all().toStdString();
        BillDocument& doc = w->document();
        doc.setHeadValue(hfWarehouse, store);
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, 1, goods);
        grid.SetCell(311, 1, QStringLiteral("3"));
        for (int kind : {361, 363, 362})
            grid.SetCell(kind, 1, QStringLiteral("5.00"));
        doc.state().noteChange();
        ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        const int dcode = w->dcode();
        ASSERT_GT(dcode, 0) << messages.all().toStdString();
        // The head carries Draft 8 and its row lies in cddraft, yet the window opened below
        // reports bsPosted.
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 8);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {dcode}).toInt(), 1);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {dcode}).toInt(), 0);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong(), qty);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT total FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong(),
                  total);

        // Shown again: a kept bill with its row, not one waiting for audit.
        TfrmBillParent* shown = OpenBill(dm(), dcode, false, false);
        windows.append(shown);
        ASSERT_TRUE(shown) << messages.all().toStdString();
        EXPECT_EQ(shown->billStatus(), bsPosted);
        // The column kind comes from the first window's layout, so that window must still be open
        // here.
        EXPECT_EQ(shown->document().mainGrid().GetCell(doc.formLayout().main.key.idKind, 1).trimmed(), goods);

        // An opening bill has nothing to reverse.
        messages.answers = {forms::mrOk};
        // The question is answered with OK, so the refusal comes with server message 8183 and not
        // from the user.
        EXPECT_FALSE(shown->RedReverse());
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), u"F"_qs);
        EXPECT_EQ(messages.last(), dm().GetServerMessage(8183) + u"(-8183)"_qs) << messages.all().toStdString();

        messages.answers = {forms::mrYes};
        ASSERT_TRUE(shown->DeleteCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 0);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {dcode}).toInt(), 0);
    }
    // Counted before the loop, so one comparison covers both types.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")).toLongLong(), queued) << "nothing queued";
}

INSTANTIATE_TEST_SUITE_P(Engines, BillOpeningIssue, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
