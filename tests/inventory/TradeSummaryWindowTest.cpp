// The sales and purchase summaries offscreen against a real server holding
// the demonstration business, on both engines: each of the six kinds of
// the sales summary, row by row, against sums of the posted bills written
// here; the goods summary down into a class, back up and as a list; the
// purchase summary's stores likewise.
#include "bills/BillFixture.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmBillConfig.h"
#include "modules/inventory/TfrmArrangeMentPostQuery.h"
#include "modules/inventory/TfrmBSVchPriceQuery.h"
#include "protocol/interface/ServerInterface.h"
#include "session/AreaContext.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QMenu>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Column kinds given to Cell: 78 reads the row's id, and 77 is above zero on a class row and zero
// or less on a plain record.
constexpr int kIdKind = 78, kSonsKind = 77;

class TradeSummaryWindow : public BillTest {
protected:
    // Our own sum of the side's live goods rows booked under the id: quantity and amount.
    std::pair<double, double> posted(QChar side, QChar kind, const QString& id)
    {
        // P and K are matched on the bill line, B, E and D on the bill's header, and H on the
        // goods' own record, with '' for goods that have none. A kind without an entry here gives
        // an empty expression and so a statement that cannot run; a new kind needs its key first.
        static const QHash<QChar, QString> keys{{u'P', QStringLiteral("d.scid")},    {u'B', QStringLiteral("h.dcid")},
                                                {u'E', QStringLiteral("h.zcid")},    {u'K', QStringLiteral("d.ccid")},
                                                {u'D', QStringLiteral("h.proctid")}, {u'H', QStringLiteral("COALESCE(g.Branddataid, '')")}};
        // The id is matched as a prefix, so a class row's id takes in everything below it: ids
        // start with the ids of their classes. The LEFT JOIN keeps a line whose goods has no gtion
        // row, which an inner join would drop from the sums.
        db::SqlQuery q(*demo->db,
                       QStringLiteral(
                           "SELECT COALESCE(SUM(d.qty), 0), COALESCE(SUM(d.agitotal), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                           "LEFT JOIN gtion g ON g.dataid = d.scid WHERE d.FamB = :p1 AND d.scid <> '' AND d.red_Z = 'F' "
                           "AND d.RED_ndx = 'F' AND %1 LIKE :p2")
                           .arg(keys.value(kind)));
        // Only S selects the sales side; any other letter reads the rows marked B. That is why the
        // purchase test can pass I.
        q.bind(QStringLiteral("p1"), side == u'S' ? QStringLiteral("S") : QStringLiteral("B")).bind(QStringLiteral("p2"), id + u'%').exec();
        // A sum without GROUP BY gives one row even when nothing matches, and COALESCE turns its
        // null into 0, so an id without bills comes back as zero quantity and amount.
        q.next();
        // Sales lines are stored with negative quantities and amounts while the summary shows them
        // positive, so the sales side is turned round.
        const double sign = side == u'S' ? -1 : 1;
        // Quantities are kept as whole numbers of 1/100000000 and amounts of 1/10000: for sales,
        // sums of -250000000 and -1250000 become 2.5 and 125.
        return {sign * q.value(0).toLongLong() / 1e8, sign * q.value(1).toLongLong() / 1e4};
    }
    // Sets a range wide enough for all the demonstration bills, because posted() has no date
    // condition; a narrower range would make the two sides count different bills. Call it before
    // Load, which reads the conditions.
    void wide(inventory::TfrmArrangeMentPostQuery& w)
    {
        w.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
        w.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    }
};

TEST_P(TradeSummaryWindow, EachKindOfTheSalesSummaryAgreesWithThePostedBills)
{
    const int qtyKind = grid::KindOfCaption(u"销售数量"), totalKind = grid::KindOfCaption(u"销售金额");
    int rowsSeen = 0;
    for (QChar kind : QStringLiteral("PBEKDH")) {
        SCOPED_TRACE(QString(kind).toStdString());
        // The kind is fixed when the window is made, so each kind gets a window of its own.
        inventory::TfrmSaleArrangeMentPostQuery w(dm(), kind);
        wide(w);
        ASSERT_GE(w.Load(), 0) << messages.all().toStdString();
        w.EndSetup();
        auto& m = w.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            const QString id = w.Cell(kIdKind, r);
            // An empty id would turn into the pattern '%' in posted() and match nearly the whole
            // side, so such a row cannot be checked this way.
            if (id.isEmpty())
                continue;
            const auto [qty, total] = posted(u'S', kind, id);
            // The tolerances absorb the conversion to double and, for amounts, a rounding to two
            // decimals: 12.3449 against 12.34 differs by 0.0049 and passes.
            EXPECT_NEAR(w.Cell(qtyKind, r).toDouble(), qty, 1e-6) << id.toStdString();
            EXPECT_NEAR(w.Cell(totalKind, r).toDouble(), total, 0.005) << id.toStdString();
            ++rowsSeen;
        }
    }
    // Empty grids would pass the loop without a single comparison. The count runs over the six
    // kinds together, so it asks for at least seven compared rows in all.
    EXPECT_GT(rowsSeen, 6) << "the demonstration business sells under every kind";
}

TEST_P(TradeSummaryWindow, TheGoodsSummaryGoesDownIntoAClassBackUpAndListsItsRecords)
{
    inventory::TfrmSaleArrangeMentPostQuery w(dm(), u'P');
    wide(w);
    ASSERT_GE(w.Load(), 0) << messages.all().toStdString();
    w.EndSetup();
    // The reference is kept through going down, going up and the list; each reads its new rows
    // through it, so row numbers found earlier must not be used again afterwards.
    auto& m = w.GrdMain->Model();
    int classRow = -1;
    for (int r = 1; r <= m.DataRowCount() && classRow < 0; ++r)
        if (w.Cell(kSonsKind, r).toInt() > 0)
            classRow = r;
    ASSERT_GT(classRow, 0);
    // The id and the total are read now because going down replaces the rows. DrillDown is given
    // no row, so the checks after it hold only when it enters this same class.
    const QString goodsClass = w.Cell(kIdKind, classRow);
    const int totalKind = grid::KindOfCaption(u"销售金额");
    const double classTotal = w.Cell(totalKind, classRow).toDouble();
    // Down: the goods of the class, whose amounts add up to the class row's.
    w.DrillDown();
    EXPECT_TRUE(w.tbtUp->isEnabled());
    double sum = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        EXPECT_TRUE(w.Cell(kIdKind, r).startsWith(goodsClass));
        sum += w.Cell(totalKind, r).toDouble();
    }
    EXPECT_NEAR(sum, classTotal, 0.005);

    // Back up; the list of every record: only goods, the same total as the top level.
    w.btnUpClick();
    EXPECT_FALSE(w.tbtUp->isEnabled()) << "at the top";
    // The top level's rows do not overlap, a class standing for all its goods, so adding them
    // counts each sale once.
    double top = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        top += w.Cell(totalKind, r).toDouble();
    // The argument is not the wanted state: the same call with true switches the list on here and
    // off again further down.
    w.ToggleList(true);
    EXPECT_TRUE(w.ListView());
    EXPECT_FALSE(w.tbtUp->isEnabled());
    double listed = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        EXPECT_LE(w.Cell(kSonsKind, r).toInt(), 0) << "no class in the list";
        listed += w.Cell(totalKind, r).toDouble();
    }
    // A class listed beside its goods would count their sales twice, and a record left out would
    // lower the sum; equal totals rule out both.
    EXPECT_NEAR(listed, top, 0.005);
    w.ToggleList(true);
    EXPECT_FALSE(w.ListView());
}

TEST_P(TradeSummaryWindow, ThePurchaseSummaryByStoreAgreesWithThePostedBills)
{
    const int totalKind = grid::KindOfCaption(u"进货金额");
    inventory::TfrmBuyArrangeMentPostQuery w(dm(), u'K');
    wide(w);
    ASSERT_GE(w.Load(), 0) << messages.all().toStdString();
    auto& m = w.GrdMain->Model();
    // Without a row the loop below would compare nothing and still pass.
    ASSERT_GT(m.DataRowCount(), 0);
    for (int r = 1; r <= m.DataRowCount(); ++r)
        EXPECT_NEAR(w.Cell(totalKind, r).toDouble(), posted(u'I', u'K', w.Cell(kIdKind, r)).second, 0.005)
            << w.Cell(kIdKind, r).toStdString();
}

TEST_P(TradeSummaryWindow, ThePriceHistoryListsTheSalesOfAGoodsToAPartnerLatestFirst)
{
    // The goods and partner are taken from an existing live line of bill types 11 and 12, so the
    // history asked for below has at least one entry.
    db::SqlQuery sold(*demo->db,
                      QStringLiteral("SELECT d.scid, d.dcid FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.Draft = 2 "
                                     "AND d.billstyle IN (11, 12) AND d.red_Z = 'F' AND d.RED_ndx = 'F' AND d.scid <> '' "
                                     "ORDER BY d.dcode"));
    sold.exec();
    ASSERT_TRUE(sold.next()) << "the demonstration business has sales";
    const QString goods = sold.value(0).toString(), partner = sold.value(1).toString();
    inventory::TfrmBSVchPriceQuery w(dm(), u'S', partner, goods, QStringLiteral("2000-01-01"), QStringLiteral("2099-12-31"));
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    // Our own list of those sales: bill and price, latest first.
    QStringList expected;
    // The date alone does not settle the order of bills of one day; the posting sequence and then
    // the line number do, which the comparison of whole lists relies on.
    db::SqlQuery q(*demo->db,
                   QStringLiteral("SELECT h.Number, d.price FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.Draft = 2 "
                                  "AND d.billstyle IN (11, 12) AND d.red_Z = 'F' AND d.RED_ndx = 'F' AND d.scid = :g "
                                  "AND d.dcid = :p ORDER BY h.Date DESC, h.PostSeq DESC, d.dj_jlid DESC"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("p"), partner).exec();
    // Bill number and price are joined into one text. A stored price of 1250000000 becomes "12.5",
    // and the window's side goes through the same QString::number, so both are written alike.
    while (q.next())
        expected.append(q.value(0).toString() + u'|' + QString::number(q.value(1).toLongLong() / 1e8));
    QStringList listed;
    const int priceKind = grid::KindOfCaption(u"单价");
    for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
        listed.append(w.Cell(99, r) + u'|' + QString::number(w.Cell(priceKind, r).toDouble()));
    EXPECT_EQ(listed, expected);
    // Two empty lists would also be equal.
    EXPECT_FALSE(listed.isEmpty());
}

// The sales pop-up: the own dimension cannot be picked; a customer picked
// narrows the goods summary to that customer's sales (checked against the
// posted bills); the goods and partner details open the sales ledger of the
// goods or of the customer with the store and dates. The purchase window
// has no pop-up.
TEST_P(TradeSummaryWindow, TheSalesPopupPicksAFilterAndOpensTheGoodsAndPartnerDetail)
{
    // The customer is taken from the live sales lines themselves, so the filtered summary cannot
    // be empty for want of sales.
    const QString customer = sqlValue(QStringLiteral("SELECT MIN(h.dcid) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE d.FamB = 'S' "
                                                     "AND d.scid <> '' AND d.red_Z = 'F' AND d.RED_ndx = 'F'"))
                                 .toString();
    ASSERT_FALSE(customer.isEmpty());
    inventory::TfrmSaleArrangeMentPostQuery w(dm(), u'P');
    wide(w);
    ASSERT_GE(w.Load(), 0) << messages.all().toStdString();
    w.EndSetup();
    ASSERT_NE(w.PopupMenu, nullptr);
    EXPECT_FALSE(w.PickActions.value(u'P')->isEnabled());
    for (QChar k : QStringLiteral("BEKD"))
        EXPECT_TRUE(w.PickActions.value(k)->isEnabled()) << QString(k).toStdString();
    EXPECT_FALSE(w.PickFilter(u'P'));

    // Stands in for the record dialog: it notes which picker was asked for and answers with the
    // customer each time.
    QList<int> asked;
    w.pickRecord = [&](int pickerKind) {
        asked.append(pickerKind);
        return customer;
    };
    ASSERT_TRUE(w.PickFilter(u'B'));
    EXPECT_EQ(asked, QList<int>({int(iface::sbtCBType)}));
    const int qtyKind = grid::KindOfCaption(u"销售数量");
    auto& m = w.GrdMain->Model();
    int goodsRow = -1;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const QString id = w.Cell(kIdKind, r);
        if (id.isEmpty())
            continue;
        // posted() can match one key only, and here a row must fit both the customer and the
        // goods, so the sum is written out. The customer is matched whole, the goods as a prefix
        // for class rows.
        const double sold = -sqlValue(QStringLiteral("SELECT COALESCE(SUM(d.qty), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                                     "WHERE d.FamB = 'S' AND d.red_Z = 'F' AND d.RED_ndx = 'F' AND h.dcid = :p1 "
                                                     "AND d.scid LIKE :p2"),
                                      {customer, id + u'%'})
                                 .toLongLong()
            / 1e8;
        EXPECT_NEAR(w.Cell(qtyKind, r).toDouble(), sold, 1e-6) << id.toStdString();
        // The first row with real sales is kept for the detail commands below, which need a
        // current row.
        if (goodsRow < 0 && std::abs(sold) > 0)
            goodsRow = r;
    }
    ASSERT_GT(goodsRow, 0) << "the customer bought something";

    QList<client::TFunParams> drills;
    client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) {
        if (code == 1038)
            drills.append(p);
    });
    // The dispatcher is shared by the whole program and holds a reference to drills. The guard is
    // declared after drills and so clears it first, also when an ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    w.GrdMain->SetCurrentRow(goodsRow);
    w.OpenGoodsDetail();
    w.OpenPartnerDetail();
    // The entries are indexed below, so a missing drill must end the test here.
    ASSERT_EQ(drills.size(), 2);
    for (const client::TFunParams& p : drills) {
        EXPECT_EQ(p.Kind, u'S');
        EXPECT_EQ(p.BillType, 0);
        EXPECT_EQ(p.Texts[0], dm().AccountIdByNo(21));
        EXPECT_EQ(p.Texts[4], w.Conditions.text(btKtype));
        EXPECT_EQ(p.Texts[8], u"2000-01-01");
        EXPECT_EQ(p.Texts[9], u"2099-12-31");
    }
    // The goods detail carries only the goods in Texts[1], even though a customer filter is set;
    // the partner detail carries only the customer in Texts[2].
    EXPECT_EQ(drills[0].Texts[1], w.Cell(kIdKind, goodsRow));
    EXPECT_TRUE(drills[0].Texts[2].isEmpty());
    EXPECT_EQ(drills[1].Texts[2], customer);
    EXPECT_TRUE(drills[1].Texts[1].isEmpty());

    inventory::TfrmBuyArrangeMentPostQuery buy(dm(), u'P');
    EXPECT_EQ(buy.PopupMenu, nullptr);
}

// 单据配置 of the pop-up: the sales summaries count the bill types the
// operator chose (function type 2) and load again once the choice changed.
TEST_P(TradeSummaryWindow, TheSalesSummaryCountsTheBillTypesTheOperatorChose)
{
    const QString me = dm().login().LoginOperatorId;
    // The choice is stored per operator in the database, so it is deleted however the test ends;
    // otherwise later summaries for this operator would leave out type 11 too.
    auto undo = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM czypz WHERE operid = '%1' AND FunctionType = 2").arg(me)); });
    inventory::TfrmSaleArrangeMentPostQuery w(dm(), u'P');
    wide(w);
    ASSERT_GE(w.Load(), 0) << messages.all().toStdString();
    w.EndSetup();
    ASSERT_NE(w.acBillConfig, nullptr);
    const int qtyKind = grid::KindOfCaption(u"销售数量");
    // Sums the sales under the id without one bill type; with 0 as the type it serves as the sum
    // of them all.
    auto soldOutside = [&](const QString& id, int leftOut) {
        return -sqlValue(QStringLiteral("SELECT COALESCE(SUM(d.qty), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                        "WHERE d.FamB = 'S' AND d.scid <> '' AND d.red_Z = 'F' AND d.RED_ndx = 'F' "
                                        "AND h.billstyle <> :p1 AND d.scid LIKE :p2"),
                         {leftOut, id + u'%'})
                    .toLongLong()
            / 1e8;
    };
    w.chooseBillTypes = [] { return false; };
    EXPECT_FALSE(w.ConfigureBillTypes()) << "unchanged: no load";
    // The operator's rows must exist before the UPDATE, which can only change rows already there.
    // Returning true reports a changed choice and makes the window load again.
    w.chooseBillTypes = [&] {
        EXPECT_TRUE(bills::EnsureOperatorBillTypes(dm(), 2));
        sql(QStringLiteral("UPDATE czypz SET ifselect = 0 WHERE operid = '%1' AND FunctionType = 2 AND billstyle = 11").arg(me));
        return true;
    };
    ASSERT_TRUE(w.ConfigureBillTypes());
    auto& m = w.GrdMain->Model();
    int differs = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const QString id = w.Cell(kIdKind, r);
        if (id.isEmpty())
            continue;
        EXPECT_NEAR(w.Cell(qtyKind, r).toDouble(), soldOutside(id, 11), 1e-6) << id.toStdString();
        // Counts the rows where type 11 makes a difference. If there were none, the quantities
        // would agree even with the choice ignored.
        differs += std::abs(soldOutside(id, 11) - soldOutside(id, 0)) > 1e-6 ? 1 : 0;
    }
    EXPECT_GT(differs, 0) << "the sales bills (11) of the demonstration business are left out";
}

// What the area sales report opens: the summary by customer over its dates,
// every other filter at all, shown at once.
TEST_P(TradeSummaryWindow, TheFilteredSalesSummaryOpensOverTheDatesGiven)
{
    // No Load is called here: the function returns the window already filled, and the caller must
    // delete it.
    inventory::TfrmArrangeMentPostQuery* w = inventory::OpenSaleArrangeMentPostFiltered(dm(), u'B', QStringLiteral("2000-01-01"),
                                                                                        QStringLiteral("2099-12-31"));
    ASSERT_NE(w, nullptr);
    const auto closeIt = qScopeGuard([&] { delete w; });
    EXPECT_EQ(w->Conditions.text(btDateBegin), QStringLiteral("2000-01-01"));
    EXPECT_EQ(w->Conditions.text(btDateEnd), QStringLiteral("2099-12-31"));
    const int totalKind = grid::KindOfCaption(u"销售金额");
    auto& m = w->GrdMain->Model();
    int rows = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (const QString id = w->Cell(kIdKind, r); !id.isEmpty()) {
            EXPECT_NEAR(w->Cell(totalKind, r).toDouble(), posted(u'S', u'B', id).second, 0.005) << id.toStdString();
            ++rows;
        }
    EXPECT_GT(rows, 0) << messages.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TradeSummaryWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
