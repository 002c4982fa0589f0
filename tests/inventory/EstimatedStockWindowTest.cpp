// The goods received at an estimated price offscreen against a real server
// holding the demonstration business, on both engines: two suppliers of a
// class of their own, three estimates (two before the range, one in it) and
// the turn of one into a purchase inside the range. The summary by
// supplier and by goods (opening, in, reversed, balance; the opening
// checked against every estimate and reversal before the range), the
// detail with its running balance drilled from the summary and opened from
// the menu, and the list of the open estimates.
#include "receivables/ReceivablesFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/BillStorage.h"
#include "modules/inventory/EstimatedStock.h"
#include "modules/inventory/EstimatedStockWindows.h"
#include "receivables/ClerkSession.h"
#include "session/dispatch/CaptionTable.h"
#include "session/dispatch/EntryRegistry.h"

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

// The numbered pairs mean different things in the two reports. In the summary kQty and kAmount are
// the opening, 1 is in, 2 reversed and 3 the balance; in the detail the plain pair is in, 1 is
// reversed and 2 the running balance.
constexpr int kId = 78, kCode = 1, kName = 2, kQty = 311, kAmount = 385, kQty1 = 331, kAmount1 = 418, kQty2 = 332, kAmount2 = 419,
              kQty3 = 333, kAmount3 = 420, kBill = 97;

class EstimatedStockWindow : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        if (IsSkipped())
            return;
        // Every date below is counted from the login date, so the fixture holds on whatever day it
        // runs.
        today = dm().login().LoginDate;
        goods = untouchedGoods(2);
        ASSERT_EQ(goods.size(), 2);
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
        // A class of their own lets the conditions shut out whatever estimates the demonstration
        // business already holds.
        group = newPartnerClass(QStringLiteral("估价供应商类"));
        a = newCustomer(QStringLiteral("估价供应商甲"), 0, group);
        b = newCustomer(QStringLiteral("估价供应商乙"), 0, group);
        // Before the range: 3 of the second goods at 3.00 from b, 10 of the first at 5.00 from a.
        third = estimate(b, today.addDays(-4), {{goods[1], 3, 3}});
        ASSERT_GT(third, 0) << messages.all().toStdString();
        first = estimate(a, today.addDays(-3), {{goods[0], 10, 5}});
        ASSERT_GT(first, 0) << messages.all().toStdString();
        // In the range: 4 of the first at 5.00 and 2 of the second at 3.00 from a; the first estimate turned into a purchase.
        second = estimate(a, today.addDays(-1), {{goods[0], 4, 5}, {goods[1], 2, 3}});
        ASSERT_GT(second, 0) << messages.all().toStdString();
        controls::TParams out;
        // Turns the first estimate, named by its id, into a purchase dated today. That reverses
        // its 10 pieces and 50.00 inside the range, while the estimate itself stays before it. A
        // result of 0 is success.
        ASSERT_EQ(dm().ExecProc(QStringLiteral("Suc_HCJh;1"),
                                {QStringLiteral("@date"), QStringLiteral("@number"), QStringLiteral("@ndcode"), QStringLiteral("@Oper_ID"),
                                 QStringLiteral("@szscido"), QStringLiteral("@szdcido"), QStringLiteral("@szacido"),
                                 QStringLiteral("@szccido"), QStringLiteral("@nNewdcode")},
                                {day(today), QStringLiteral("GJZJ-%1").arg(first), first, dm().login().LoginOperatorId, QString(),
                                 QString(), QString(), QString(), 0},
                                &out),
                  0)
            << messages.all().toStdString();
        // The range starts between the estimates: those of 4 and 3 days ago make up the opening,
        // the one of yesterday counts as received.
        begin = day(today.addDays(-2));
        end = day(today);
    }
    struct Line {
        QString goods;
        double qty, price;
    };
    // Stores an estimate of one or more goods through the same SaveBill the program uses and
    // returns the bill's id. Callers require a result above zero, since the later steps refer to
    // the bill by it.
    int estimate(const QString& supplier, const QDate& date, const QList<Line>& lines)
    {
        bills::TBillTitleData title;
        title.Date = day(date);
        // Built from the end of the supplier's id and the month and day, so the two estimates of
        // supplier a, made on different days, get different numbers.
        title.Number = QStringLiteral("GJ-%1-%2").arg(supplier.right(3)).arg(date.toString(QStringLiteral("MMdd")));
        title.billstyle = 161;
        title.dcid = supplier;
        title.ccid = store;
        title.ZDR = dm().login().LoginOperatorId;
        bills::TBillDetailDatas rows;
        for (const Line& l : lines) {
            bills::TBillDetailData* r = rows.Add();
            r->billstyle = 161;
            r->Date = title.Date;
            r->dcid = supplier;
            r->ccid = store;
            r->scid = l.goods;
            r->Red_Z = QStringLiteral("F");
            r->Unit = 1;
            r->Qty = l.qty;
            // All the prices of a line are the same, and so are its totals below. The expected
            // figures are therefore plain quantity times price, whichever of these fields a report
            // reads.
            r->Price = r->agiPrice = r->HS_Price = l.price;
            r->Total = r->agiTotal = r->CJ_Total = l.qty * l.price;
            r->agi = 1;
            // The title must carry the sum of its lines; for the second estimate 4 * 5 + 2 * 3 =
            // 26.
            title.dTotal += l.qty * l.price;
        }
        controls::TParams out;
        return bills::SaveBill(bills::processBillOf(dm()), false, title, rows, nullptr, QVariantList{0, 161, QString(), QString()}, &out);
    }
    // The cells of the kinds in the grid row of an id ('' when shown empty); none when no row has it.
    static QStringList rowOf(const forms::TfrmQueryWindow& w, const QString& id, const QList<int>& kinds)
    {
        // Matches on the data cell of the id column, trimmed, and reads the shown text of the
        // others.
        const auto& m = w.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id) {
                QStringList out;
                for (int kind : kinds) {
                    const QString t = w.Cell(kind, r).trimmed();
                    // Two fixed decimals make 50 and 50.00 compare equal, while a cell shown empty
                    // stays apart from a shown 0.00.
                    out.append(t.isEmpty() ? QString() : QString::number(t.toDouble(), 'f', 2));
                }
                return out;
            }
        // An empty list never equals the expected figures, so a missing row fails the comparison
        // and does not crash it.
        return {};
    }
    // Every row of the detail grid as "name|in qty|in amount|reversed qty|reversed amount|balance qty|balance amount".
    static QStringList detailRows(const forms::TfrmQueryWindow& w)
    {
        QStringList out;
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r) {
            QStringList cells;
            // The texts stay as shown, without number formatting, so blank cells appear as nothing
            // between two bars.
            for (int kind : {kName, kQty, kAmount, kQty1, kAmount1, kQty2, kAmount2})
                cells.append(w.Cell(kind, r).trimmed());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    // An independent sum of every estimate and reversal of the supplier dated before the date (money).
    double openingByHand(const QString& supplier, const QString& before)
    {
        // Amounts are stored in ten-thousandths, hence the division below: 500000 is 50.00.
        // COALESCE turns the missing sum of a supplier without bills into 0. Only bills with Draft
        // = 2 count, and the date itself is left out because it already belongs to the range.
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(d.agitotal), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                       "WHERE h.billstyle = 161 AND h.dcid = :p1 AND h.Date < :p2 AND h.Draft = 2"),
                        {supplier, before})
                   .toDouble()
            / 10000;
    }

    QDate today;
    QStringList goods;
    QString store, group, a, b, begin, end;
    // The names do not follow the dates: third is the oldest, four days back, and second the only
    // one inside the range.
    int first = 0, second = 0, third = 0;
};

TEST_P(EstimatedStockWindow, TheSummaryBySupplierAndByGoodsWithOpeningInReversedAndBalance)
{
    // Mode B gives a row for each supplier, mode P further down a row for each goods.
    inventory::TfrmGoodsestimate bySupplier(dm(), u'B');
    bySupplier.Conditions.set(btDateBegin, begin);
    bySupplier.Conditions.set(btDateEnd, end);
    bySupplier.Conditions.set(btStype, group);
    ASSERT_GE(bySupplier.Query(), 0) << messages.all().toStdString();
    const QList<int> money{kAmount, kAmount1, kAmount2, kAmount3};
    // Opening 10 * 5 = 50, in 4 * 5 + 2 * 3 = 26, reversed 50, which leaves 50 + 26 - 50 = 26.
    EXPECT_EQ(rowOf(bySupplier, a, money), (QStringList{"50.00", "26.00", "50.00", "26.00"}));
    EXPECT_EQ(rowOf(bySupplier, b, money), (QStringList{"9.00", "0.00", "0.00", "9.00"}));
    // Compares the opening with a sum taken directly from the bill tables, so an error in the
    // report's own procedure cannot hide in the expected value.
    EXPECT_DOUBLE_EQ(openingByHand(a, begin), 50);
    EXPECT_DOUBLE_EQ(openingByHand(b, begin), 9);
    EXPECT_TRUE(bySupplier.tbtReturn->isEnabled());
    // One level up: the class sums its suppliers; at the top 上一级 is disabled.
    ASSERT_TRUE(bySupplier.WalkUp());
    // The two suppliers added up: 50 + 9 = 59 opening, 26 in, 50 reversed, 35 left. WalkUp
    // refreshes the grid by itself.
    EXPECT_EQ(rowOf(bySupplier, group, money), (QStringList{"59.00", "26.00", "50.00", "35.00"}));
    EXPECT_FALSE(bySupplier.tbtReturn->isEnabled());

    // By goods, in the goods' own class: quantities and amounts.
    inventory::TfrmGoodsestimate byGoods(dm(), u'P');
    byGoods.Conditions.set(btDateBegin, begin);
    byGoods.Conditions.set(btDateEnd, end);
    // An id is its class's id followed by five more characters, so cutting the last five gives the
    // class.
    byGoods.Conditions.set(btPtype, goods[0].left(goods[0].size() - 5));
    ASSERT_GE(byGoods.Query(), 0) << messages.all().toStdString();
    const QList<int> both{kQty, kAmount, kQty1, kAmount1, kQty2, kAmount2, kQty3, kAmount3};
    // Pieces and money run side by side: 10 + 4 - 10 = 4 pieces and 50 + 20 - 50 = 20.
    EXPECT_EQ(rowOf(byGoods, goods[0], both), (QStringList{"10.00", "50.00", "4.00", "20.00", "10.00", "50.00", "4.00", "20.00"}));
    // The query covers the class of the first goods only, so the second is checked just when it
    // shares that class: 3 + 2 = 5 pieces, 9 + 6 = 15.
    if (goods[1].left(goods[1].size() - 5) == goods[0].left(goods[0].size() - 5))
        EXPECT_EQ(rowOf(byGoods, goods[1], both), (QStringList{"3.00", "9.00", "2.00", "6.00", "0.00", "0.00", "5.00", "15.00"}));

    // A range that ends before the turn: nothing reversed, the first estimate still open.
    bySupplier.Conditions.set(btStype, group);
    bySupplier.Conditions.set(btDateEnd, day(today.addDays(-1)));
    ASSERT_GE(bySupplier.Query(), 0);
    // The opening does not change, as the start date is the same; without the reversal the balance
    // is 50 + 26 = 76.
    EXPECT_EQ(rowOf(bySupplier, a, money), (QStringList{"50.00", "26.00", "0.00", "76.00"}));
}

TEST_P(EstimatedStockWindow, TheDetailRunsTheBalanceFromTheOpeningThroughEachRow)
{
    inventory::TfrmGoodsestimate summary(dm(), u'B');
    summary.Conditions.set(btDateBegin, begin);
    summary.Conditions.set(btDateEnd, end);
    summary.Conditions.set(btStype, group);
    ASSERT_GE(summary.Query(), 0);
    const auto& m = summary.GrdMain->Model();
    // Stays -1 when the supplier is not listed, which the assertion below catches before the row
    // is used.
    int row = -1;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kId, r).trimmed() == a)
            row = r;
    ASSERT_GT(row, 0);
    // OpenDetail takes its supplier from the current row, so this has to come first.
    summary.GrdMain->Model().SetCurrentRow(row);
    // The detail asks its dates first (from the summary's); cancelled, no window.
    bool confirm = false;
    QString asked;
    // Called with the new detail window before its conditions are asked. It replaces the dialog by
    // a function that notes the dates offered and returns the current value of confirm, so one
    // hook plays both Cancel and OK.
    summary.prepareDetail = [&](inventory::TfrmestimateDetail& d) {
        d.askConditions = [&] {
            asked = d.Conditions.text(btDateBegin) + u'~' + d.Conditions.text(btDateEnd);
            return confirm;
        };
    };
    // Cancelling gives back null, so callers must check the result before using it.
    EXPECT_EQ(summary.OpenDetail(), nullptr);
    EXPECT_EQ(asked, begin + u'~' + end);
    confirm = true;
    QPointer<inventory::TfrmestimateDetail> detail = summary.OpenDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->windowTitle(), u"供应商估价入库明细表");
    const QString g0 = sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {goods[0]}).toString();
    const QString g1 = sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {goods[1]}).toString();
    // A heading and the opening, then the rows with the balance carried along: 50 + 20 = 70, 70 +
    // 6 = 76, 76 - 50 = 26, and the closing repeats the last one. By supplier the balance quantity
    // stays blank.
    EXPECT_EQ(detailRows(*detail),
              (QStringList{QStringLiteral("供应商名称:估价供应商甲||||||"), QStringLiteral("期初||||||50"),
                           g0 + QStringLiteral("|4|20||||70"), g1 + QStringLiteral("|2|6||||76"), g0 + QStringLiteral("|||10|50||26"),
                           QStringLiteral("期末||||||26")}))
        << detailRows(*detail).join(u'\n').toStdString();
    // The reversal's row opens its bill; the heading none.
    EXPECT_GT(detail->GrdMain->Model().GetDataCell(kBill, 5).toInt(), 0);
    EXPECT_EQ(detail->GrdMain->Model().GetDataCell(kBill, 1).trimmed(), QString());
    // The window was handed out as a pointer and outlives the call, so the test deletes it before
    // going on.
    delete detail.data();

    // From the menu by goods: the second goods of the class's suppliers, with its quantities.
    inventory::TfrmestimateDetail byGoods(dm(), u'P', true);
    byGoods.Conditions.set(btDateBegin, begin);
    byGoods.Conditions.set(btDateEnd, end);
    byGoods.Conditions.set(btStype, group);
    byGoods.Conditions.set(btPtype, goods[1]);
    ASSERT_GE(byGoods.Query(), 0);
    // By goods the rows carry the supplier's name and the quantity balance is filled in too: 3 + 2
    // = 5 pieces and 9 + 6 = 15. Supplier b's estimate lies before the range, so it counts in the
    // opening and has no row.
    EXPECT_EQ(detailRows(byGoods),
              (QStringList{QStringLiteral("商品名称:") + g1 + QStringLiteral("||||||"), QStringLiteral("期初|||||3|9"),
                           QStringLiteral("估价供应商甲|2|6|||5|15"), QStringLiteral("期末|||||5|15")}))
        << detailRows(byGoods).join(u'\n').toStdString();
}

TEST_P(EstimatedStockWindow, TheListHoldsTheOpenEstimatesOnly)
{
    inventory::TfrmGoodestimateLay list(dm());
    ASSERT_GE(list.Query(), 0);
    const auto& m = list.GrdMain->Model();
    QStringList ours;
    // No condition is set on this list, so the demonstration business's own open estimates may be
    // in it; the names pick out the ones made here.
    const QString supplierA = QStringLiteral("估价供应商甲"), supplierB = QStringLiteral("估价供应商乙");
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        // The supplier's column is found by its caption, as its kind is not among the constants
        // above.
        const QString supplier = list.Cell(m.KindOfCaption(u"字符串1"), r).trimmed();
        if (supplier == supplierA || supplier == supplierB)
            ours.append(supplier + u'|' + QString::number(list.Cell(kQty, r).toDouble()) + u'|'
                        + QString::number(list.Cell(kAmount, r).toDouble()) + u'|' + QString::number(m.GetDataCell(kBill, r).toInt()));
    }
    // The turned estimate and its reversal are not listed.
    ours.sort();
    // The second estimate appears twice, because the list holds a row for each line of a bill and
    // not one for the whole bill.
    QStringList expected{supplierA + QStringLiteral("|4|20|%1").arg(second), supplierA + QStringLiteral("|2|6|%1").arg(second),
                         supplierB + QStringLiteral("|3|9|%1").arg(third)};
    expected.sort();
    EXPECT_EQ(ours, expected);
    for (const QString& row : ours)
        EXPECT_FALSE(row.endsWith(u'|' + QString::number(first))) << row.toStdString();
}

TEST_P(EstimatedStockWindow, TheAmountsAreCostMaskedOnTheServerWithoutRight1519)
{
    // Asks the server directly, without a window, so a masked figure must have been masked before
    // it was sent. OpenProc names the procedure and its inputs as name and value pairs; the fetch
    // that follows on the same connection brings the rows.
    auto rows = [&](ServerConnection& c, const QString& procedure, const QString& mode) {
        QVariantList inputs{QVariantList{QStringLiteral("@dcid"), group}, QVariantList{QStringLiteral("@scid"), QStringLiteral("00000")},
                            QVariantList{QStringLiteral("@szStartDate"), begin}, QVariantList{QStringLiteral("@szStopDate"), end},
                            QVariantList{QStringLiteral("@cMode"), mode}};
        c.call(u"OpenProc", {procedure, QVariant(inputs)});
        return c.call(u"AS_GetRecords", {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
            .result.value<DataPacket>();
    };
    // The opening of the first supplier in the summary and the amount of its first row in the detail.
    auto figures = [&](ServerConnection& c) {
        const DataPacket summary = rows(c, QStringLiteral("Suc_BB_KC_gjrkhz"), QStringLiteral("B"));
        const DataPacket detail = rows(c, QStringLiteral("Suc_BB_KC_gjrkmx"), QStringLiteral("B2"));
        // Starting from -1 keeps a missing row from passing for a masked amount of 0.
        double opening = -1, total = -1;
        for (qsizetype r = 0; r < summary.rowCount(); ++r)
            if (summary.value(r, summary.fieldIndex(u"dcid")).toString() == a)
                opening = summary.value(r, summary.fieldIndex(u"Initagitotal")).value<Decimal>().toDouble();
        // The first detail row is the 4 pieces at 5.00, hence the 20 expected with the right.
        if (detail.rowCount() > 0)
            total = detail.value(0, detail.fieldIndex(u"Total")).value<Decimal>().toDouble();
        return std::pair(opening, total);
    };
    // The same two reports are read by a clerk without the right and by one who has it; the second
    // proves that the zeros of the first come from the mask and not from empty data.
    auto plain = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(plain);
    EXPECT_EQ(figures(*plain), (std::pair(0.0, 0.0)));
    auto costly = test::clerkSession(*demo->client->server, GetParam(), {1519});
    ASSERT_TRUE(costly);
    EXPECT_EQ(figures(*costly), (std::pair(50.0, 20.0)));
}

TEST(EstimatedStockEntries, TheMenuItemsAndTheReportBillTypesReachTheirRoutines)
{
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    // The check goes two steps, caption to routine name in the caption table and then name to
    // registered routine, so a slip in either one shows up.
    for (const char16_t* caption :
         {u"在估入库一览表", u"供应商估价入库汇总表", u"商品估价入库汇总表", u"供应商估价入库明细表", u"商品估价入库明细表"}) {
        const client::CaptionEntry* entry = client::findCaption(caption);
        // Has to be an assertion that stops the test, since the entry is dereferenced next.
        ASSERT_NE(entry, nullptr) << QString::fromUtf16(caption).toStdString();
        EXPECT_TRUE(registry.has(entry->routine)) << entry->routine.toStdString();
    }
    // Checked by its routine name directly, with no caption looked up.
    EXPECT_TRUE(registry.has(u"ShowReportBillTypes"));
}

// Needs no server: the groups and lines are made by hand, so the layout of the rows and the
// running balance are tested alone.
TEST(EstimatedStockDetail, GroupsWithoutRowsShowTheirOpeningAsTheirClosing)
{
    // The third field ties lines to their group: both lines below carry B, so group A has an
    // opening of 12.5 and nothing else.
    const QList<inventory::EstimateGroup> groups{{QStringLiteral("G1"), QStringLiteral("甲"), QStringLiteral("A"), QString(), 0, 12.5},
                                                 {QStringLiteral("G2"), QStringLiteral("乙"), QStringLiteral("B"), QString(), 0, 0}};
    const QList<inventory::EstimateLine> lines{{QStringLiteral("P1"), QStringLiteral("商品"), QStringLiteral("2026-03-01"),
                                                QStringLiteral("N1"), QString(), QStringLiteral("个"), QStringLiteral("B"), 7, 3, 4.25,
                                                false},
                                               {QStringLiteral("P1"), QStringLiteral("商品"), QStringLiteral("2026-03-02"),
                                                QStringLiteral("N2"), QString(), QStringLiteral("个"), QStringLiteral("B"), 8, -1, -1.4167,
                                                true}};
    const DataPacket rows = inventory::estimateDetailRows(true, groups, lines);
    QStringList names, balances;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        names.append(rows.value(r, rows.fieldIndex(u"wh_mc")).toString());
        balances.append(rows.value(r, rows.fieldIndex(u"BalTotal")).toString());
    }
    // An empty row stands between two groups, and a group without lines still gets its heading,
    // opening and closing.
    EXPECT_EQ(names, (QStringList{"供应商名称:甲", "期初", "期末", "", "供应商名称:乙", "期初", "商品", "商品", "期末"}));
    // Group A closes at its opening, 12.5. Group B starts again from 0 and does not carry that
    // over: 0 + 4.25 = 4.25, then 4.25 - 1.4167 = 2.8333.
    EXPECT_EQ(balances, (QStringList{"", "12.5", "12.5", "", "", "0", "4.25", "2.8333", "2.8333"}));
    // Row 7 is the reversal. Its line holds -1 and -1.4167, but the reversed columns show them
    // without the sign.
    EXPECT_EQ(rows.value(7, rows.fieldIndex(u"RedQty")).toString(), u"1");
    EXPECT_EQ(rows.value(7, rows.fieldIndex(u"RedTotal")).toString(), u"1.4167");
}

// Only the fixture's tests run once for each engine; the plain tests above take no parameter and
// run once.
INSTANTIATE_TEST_SUITE_P(Engines, EstimatedStockWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
