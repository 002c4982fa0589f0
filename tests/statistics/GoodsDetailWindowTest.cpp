// The purchase and sales detail tables offscreen against a real server,
// on both engines: the lines of a customer's sales closed by its 小计 and
// all by 合计, the per-goods lines, the margin rate, the patterns the
// window sends, and the purchase amounts masked without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "common/error/UserError.h"
#include "modules/bills/TfrmBillConfig.h"
#include "modules/statistics/TfrmGoodsDetail.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QTableWidget>

#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Posts bills for a day of their own, opens the detail table on that day and reads its rows by
// numeric column kinds. The rows are not all bill lines: headings, subtotals, blank rows and the
// total share the grid, and the label in the date column or an empty inner number tells them
// apart. The last test adds the operator's stored choice of bill types, which lies between the
// bills and the table: changing it through the dialog or the server procedure must change what the
// next window shows.
constexpr int kDate = 83, kQty = 311, kAmount = 385, kRate = 393, kInnerNo = 97;

TEST(GoodsDetailPatterns, AnIdSelectsEverythingUnderItAndNoneAll)
{
    // Ids are hierarchical, so a class selects its members by prefix: "00001" becomes "00001%". An
    // empty id and the root "00000" both become a bare "%", and blanks around an id are cut off
    // before the percent sign is added.
    const std::pair<const char*, const char*> cases[] = {{"", "%"}, {"00000", "%"}, {"00001", "00001%"}, {" 0000000002 ", "0000000002%"}};
    for (const auto& [id, pattern] : cases)
        EXPECT_EQ(statistics::idPattern(QString::fromLatin1(id)), QString::fromLatin1(pattern)) << id;
}

class GoodsDetailWindow : public test::StatisticsTest {};

TEST_P(GoodsDetailWindow, CustomerLinesEndWithTheirSubtotalAndTheTotal)
{
    const QString date = QStringLiteral("2035-08-08");
    const QString first = QStringLiteral("0000000003"), second = QStringLiteral("0000000004");
    // Two sales for one customer and a return for another, so that one group adds up several lines
    // and the other has a negative sum.
    post({11, date, first, QString(), QString(), 200, 150});
    post({11, date, first, QString(), QString(), 100, 90});
    post({45, date, second, QString(), QString(), 40, 30});
    statistics::TfrmGoodsDetail window(dm(), u'S', u'B');
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    // The date column doubles as the label column: it holds the customer's name in a heading, the
    // date in a line, and 小计 or 合计 in the sums.
    QStringList labels;
    QList<double> amounts;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        labels.append(m.GetDataCell(kDate, r).trimmed());
        amounts.append(m.GetDataCell(kAmount, r).toDouble());
    }
    const QString a = sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {first}).toString();
    const QString b = sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {second}).toString();
    // Each customer takes a heading, its lines, a subtotal and a blank row: 5 rows for the first
    // and 4 for the second, and with the total 10 in all.
    EXPECT_EQ(labels,
              (QStringList{a, date, date, QStringLiteral("小计"), QString(), b, date, QStringLiteral("小计"), QString(),
                           QStringLiteral("合计")}));
    ASSERT_EQ(amounts.size(), 10);
    // The list counts from 0 and the grid from 1, so index 3 is row 4, the first subtotal: 200 +
    // 100. The return counts as -40, which brings the total to 260.
    EXPECT_NEAR(amounts[3], 300, 1e-6);
    EXPECT_NEAR(amounts[7], -40, 1e-6);
    EXPECT_NEAR(amounts[9], 260, 1e-6);
    // A line's margin rate: 50 of 200.
    EXPECT_NEAR(m.GetDataCell(kRate, 2).toDouble(), 0.25, 1e-6);
    EXPECT_FALSE(m.GetDataCell(kInnerNo, 2).isEmpty());
    EXPECT_TRUE(m.GetDataCell(kInnerNo, 4).isEmpty()) << "小计 has no bill";
    // The per-goods lines: one line per goods of each customer.
    window.SetPerGoods(true);
    // The title and the rows have already changed here without another Query, so SetPerGoods loads
    // the table itself. The reference m goes on showing the current rows.
    EXPECT_EQ(window.TitleText(), QStringLiteral("客户销售明细表(商品汇总)"));
    EXPECT_FALSE(window.BtnLookVch->isVisible());
    // One row fewer than before: the first customer's two lines of the same goods fold into one
    // with quantity 2 and amount 300. Headings, subtotals and blank rows stay.
    ASSERT_EQ(m.DataRowCount(), 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1);
    EXPECT_NEAR(m.GetDataCell(kQty, 2).toDouble(), 2, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, 2).toDouble(), 300, 1e-6);
}

TEST_P(GoodsDetailWindow, APurchaseTableMasksWhatTheGoodsCostWithoutTheCostRight)
{
    // The right is withdrawn before the window is built, so the columns and the query both start
    // without it.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmGoodsDetail window(dm(), u'I', u'P');
    // No purchase is posted here; the wide range takes in those the database already holds, and
    // the row count below makes sure there are some.
    window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    EXPECT_FALSE(window.CheBoxPtypeHuiZong->isVisible());
    const auto& m = window.GrdMain->Model();
    ASSERT_GT(m.DataRowCount(), 1);
    // Row 1 is a goods' heading (hidden); the first shown row is a line.
    for (int kind : {361, 362, kAmount, 387})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kQty)), QStringLiteral("****"));
}

// 单据配置: the operator's first copy of the table's bill types, all ticked
// on opening; a type unticked and stored leaves its bills out of the table;
// the server stores only the types the table offers, for the session's
// operator only.
TEST_P(GoodsDetailWindow, TheBillTypesTheOperatorChoseAreTheOnesTheTableShows)
{
    const QString op = dm().login().LoginOperatorId;
    // Removes the operator's own copy even when an ASSERT leaves the test early; otherwise his
    // choice would still filter the tables opened later. The template rows of operator 0 are not
    // touched.
    auto undo = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM czypz WHERE operid = '%1'").arg(op)); });
    const QString date = QStringLiteral("2035-09-09");
    const QString customer = QStringLiteral("0000000003");
    post({11, date, customer, QString(), QString(), 200, 150});
    post({45, date, customer, QString(), QString(), 40, 30});
    // Builds a new window on each call, so the bill types stored at that moment apply. Rows
    // without an inner number are headings and sums and are skipped, which leaves the bill lines
    // alone.
    const auto amounts = [&] {
        statistics::TfrmGoodsDetail window(dm(), u'S', u'P');
        window.Conditions.set(btDateBegin, date);
        window.Conditions.set(btDateEnd, date);
        EXPECT_GE(window.Query(), 0) << messages.all().toStdString();
        const auto& m = window.GrdMain->Model();
        QList<double> lines;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (!m.GetDataCell(kInnerNo, r).isEmpty())
                lines.append(m.GetDataCell(kAmount, r).toDouble());
        return lines;
    };
    EXPECT_EQ(amounts(), (QList<double>{200, -40})) << "the template's types until he chooses";

    ASSERT_TRUE(bills::EnsureOperatorBillTypes(dm(), 4));
    const QString owned = QStringLiteral("SELECT COUNT(*) FROM czypz WHERE operid = :p1 AND FunctionType = 4");
    const int copied = sqlValue(owned, {op}).toInt();
    // The template is kept under operator 0, so the copy must have as many rows. The second call
    // below must add none.
    EXPECT_EQ(copied, sqlValue(QStringLiteral("SELECT COUNT(*) FROM czypz WHERE operid = '0' AND FunctionType = 4")).toInt());
    ASSERT_TRUE(bills::EnsureOperatorBillTypes(dm(), 4));
    EXPECT_EQ(sqlValue(owned, {op}).toInt(), copied) << "copied once";

    // Sales are unticked directly in the table, so the dialog's all-ticked opening can be told
    // apart from merely showing what is stored.
    sql(QStringLiteral("UPDATE czypz SET ifselect = 0 WHERE operid = '%1' AND billstyle = 11").arg(op));
    bills::TfrmBillConfig dialog(dm(), 4);
    EXPECT_EQ(dialog.windowTitle().isEmpty(), false);
    int returns = -1;
    for (int r = 0; r < dialog.choice().rows.size(); ++r) {
        EXPECT_TRUE(dialog.choice().rows.at(r).ticked) << "every row ticked on opening";
        if (dialog.choice().rows.at(r).billstyle == 45)
            returns = r;
    }
    ASSERT_GE(returns, 0);
    // The signal is emitted by hand in place of a mouse click; column 2 holds the tick, shown as
    // the text True or False.
    emit dialog.grid()->cellClicked(returns, 2);
    EXPECT_EQ(dialog.grid()->item(returns, 2)->text(), QStringLiteral("False"));
    dialog.confirm();
    EXPECT_TRUE(dialog.changed());
    EXPECT_EQ(
        sqlValue(QStringLiteral("SELECT ifselect FROM czypz WHERE operid = :p1 AND FunctionType = 4 AND billstyle = 45"), {op}).toInt(), 0);
    // Type 11 was stored as 0 before the dialog opened and is 1 after it: confirming writes the
    // ticked rows as well, not only the one that was clicked.
    EXPECT_EQ(
        sqlValue(QStringLiteral("SELECT ifselect FROM czypz WHERE operid = :p1 AND FunctionType = 4 AND billstyle = 11"), {op}).toInt(), 1);
    EXPECT_EQ(amounts(), QList<double>{200}) << "the returns are left out";

    // Goes past the dialog straight to the server procedure, to show that the server checks the
    // request itself. It returns the refusal's message, or an empty text when the choice was
    // stored; other kinds of exception are not caught and fail the test.
    const auto store = [&](int billstyle, const QString& oper) {
        try {
            dm().ExecProc(QStringLiteral("Suc_HQ_billgspz"),
                          {QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"),
                           QStringLiteral("@Oper_ID")},
                          {QStringLiteral("M"), 4, billstyle, QStringLiteral("1"), oper});
        } catch (const UserError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(store(34, op), QStringLiteral("单据类型 34 不在这个查询的单据配置中。"));
    EXPECT_FALSE(store(45, QStringLiteral("0000009999")).isEmpty()) << "nobody stores another operator's choice";
    EXPECT_EQ(store(45, op), QString());
    // The last permitted call ticked type 45 again, so the return of -40 is back, and the refused
    // calls changed nothing in the table.
    EXPECT_EQ(amounts(), (QList<double>{200, -40}));
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsDetailWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
