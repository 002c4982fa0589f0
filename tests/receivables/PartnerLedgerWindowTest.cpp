// The partner ledgers offscreen against a real server holding the
// demonstration business, on both engines: a customer's sales, receipt and
// settlement over two trade periods in the customer's running account
// (brought forward, each bill, the period and year totals, the balance run
// upward from the closing balance) and in the business detail ledger of
// mode B, the closing balance equal to the server's current total, the
// same after the first period is closed.
#include "receivables/ReceivablesFixture.h"

#include "client/QuietDispatchHost.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "session/dispatch/EntryRegistry.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "modules/receivables/TfrmMeMoYsYF.h"
#include "modules/receivables/TfrmMemo.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <QtCore/QScopeGuard>

namespace ledra::client {
void registerReceivables(EntryRegistry& registry);
}

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kDcode = 97, kSummary = 91, kAmount1 = 418, kAmount2 = 419, kAmount3 = 420, kBalance = 421, kAmount = 385;

class PartnerLedgerWindow : public ReceivablesTest {
protected:
    // The grid's rows as "summary|increase|decrease|balance" (numbers as the grid holds them, blank when empty).
    static QStringList rowsOf(const controls::GeneralGridModel& m, bool withSummary)
    {
        QStringList out;
        auto num = [](const QString& t) { return t.trimmed().isEmpty() ? QString() : QString::number(t.toDouble(), 'f', 2); };
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out.append((withSummary ? m.GetDataCell(kSummary, r) + u'|' : QString()) + num(m.GetDataCell(kAmount1, r)) + u'|'
                       + num(m.GetDataCell(kAmount2, r)) + u'|' + num(m.GetDataCell(kBalance, r)));
        return out;
    }
};

TEST_P(PartnerLedgerWindow, ACustomersTwoMonthsRunFromTheClosingBalanceBeforeAndAfterThePeriodClose)
{
    const QDate first = periodStart();
    ASSERT_TRUE(first.isValid());
    ASSERT_LT(first.month(), 12) << "the fixture's books open before December: a second period follows";
    const QDate second = first.addMonths(1);
    const QString customer = newCustomer(QStringLiteral("往来账测试客户"));
    // 100.00 sold on the 5th, 50.00 on the 20th; in the next month a receipt
    // of 120.00 settling the first sale and 20.00 of the second, and 30.00 sold.
    const int saleA = postSale(customer, 100, first.addDays(4));
    const int saleB = postSale(customer, 50, first.addDays(19));
    ASSERT_GT(saleA, 0);
    ASSERT_GT(saleB, 0);
    const int receipt = postReceipt(customer, second.addDays(4), {{saleA, 100}, {saleB, 20}});
    ASSERT_GT(receipt, 0);
    const int saleC = postSale(customer, 30, second.addDays(9));
    ASSERT_GT(saleC, 0);
    const QString from = day(first.addDays(14)), to = day(second.addMonths(1).addDays(-1));
    EXPECT_NEAR(receivableAt(customer, to), 60, 1e-6);

    // From the 15th: the first sale is brought forward and in the year's total.
    const QStringList expected = {QStringLiteral("上期结存|||100.00"),
                                  QStringLiteral("|50.00||150.00"),
                                  QStringLiteral("本期合计|50.00|0.00|150.00"),
                                  QStringLiteral("本年累计|150.00|0.00|150.00"),
                                  QStringLiteral("||120.00|30.00"),
                                  QStringLiteral("|30.00||60.00"),
                                  QStringLiteral("本期合计|30.00|120.00|60.00"),
                                  QStringLiteral("本年累计|180.00|120.00|60.00")};
    auto checkAccount = [&](const char* when) {
        receivables::TfrmMeMoYsYF w(dm(), customer, true, 0);
        w.Conditions.set(btDateBegin, from);
        w.Conditions.set(btDateEnd, to);
        ASSERT_GE(w.RunLedger(), 0) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        QStringList rows = rowsOf(m, true);
        ASSERT_EQ(rows.size(), 8) << when << " " << rows.join(u"  ").toStdString();
        // The receipt's row: its summary is the bill's own.
        EXPECT_EQ(m.GetDataCell(kDcode, 5).toInt(), receipt) << when;
        rows[4] = QStringLiteral("|") + rows[4].section(u'|', 1);
        EXPECT_EQ(rows, expected) << when << " " << rows.join(u"  ").toStdString();
        EXPECT_EQ(m.GetDataCell(kDcode, 2).toInt(), saleB) << when;
        EXPECT_EQ(m.GetDataCell(kDcode, 6).toInt(), saleC) << when;
    };
    auto checkLedger = [&](const char* when) {
        // Mode B on the receivable's account: debits, credits, the balance column and the label.
        std::array<QString, 13> texts;
        texts[0] = dm().AccountIdByNo(9);
        texts[2] = customer;
        receivables::TfrmMemo w(dm(), receivables::ledgerInputs(dm(), u'B', 0, 0, texts[0], QString()));
        w.Conditions.set(btBtype, customer);
        w.Conditions.set(btDateBegin, from);
        w.Conditions.set(btDateEnd, to);
        ASSERT_EQ(w.RunLedger(), 3) << messages.all().toStdString();
        EXPECT_EQ(w.mode().direction, 1);
        EXPECT_EQ(rowsOf(w.GrdMain->Model(), false),
                  (QStringList{QStringLiteral("50.00|0.00|150.00"), QStringLiteral("0.00|120.00|30.00"),
                               QStringLiteral("30.00|0.00|60.00")}))
            << when;
        EXPECT_NEAR(w.GrdMain->Model().GetRunningEnd(kBalance), 100, 1e-6) << when << ": the balance before the first row";
        EXPECT_TRUE(w.lblOpening->text().endsWith(u"100")) << w.lblOpening->text().toStdString();
        // On the payable's account the customer has nothing.
        receivables::TfrmMemo payable(dm(), receivables::ledgerInputs(dm(), u'B', 0, 0, dm().AccountIdByNo(10), QString()));
        payable.Conditions.set(btBtype, customer);
        payable.Conditions.set(btDateBegin, from);
        payable.Conditions.set(btDateEnd, to);
        EXPECT_EQ(payable.RunLedger(), 0);
        EXPECT_EQ(payable.mode().direction, 2);
    };
    checkAccount("open");
    checkLedger("open");

    // The first period closed: the balances come from its snapshot and the moves since.
    // (The cost carry-forward first, as the month end runs it. The period stays
    // closed: the next one holds bills, so it cannot be reopened; the other
    // tests post at the log-in date.)
    ASSERT_TRUE(closeTradePeriod(second.addDays(-1))) << messages.all().toStdString();
    ASSERT_GT(sqlValue(QStringLiteral("SELECT COUNT(*) FROM wl_qm WHERE dcid = :p1"), {customer}).toInt(), 0);
    EXPECT_NEAR(receivableAt(customer, to), 60, 1e-6);
    EXPECT_NEAR(receivableAt(customer, day(second.addDays(-1))), 150, 1e-6);
    checkAccount("closed");
    checkLedger("closed");

    // From the second period's first day and from its 10th: the year's
    // increase and decrease before are the closed period's kept ones (and
    // the receipt since).
    ASSERT_GT(sqlValue(QStringLiteral("SELECT COUNT(*) FROM wl_qm_ys WHERE dcid = :p1"), {customer}).toInt(), 0);
    const std::pair<QDate, QStringList> laterCases[] = {
        {second,
         {QStringLiteral("上期结存|||150.00"), QStringLiteral("||120.00|30.00"), QStringLiteral("|30.00||60.00"),
          QStringLiteral("本期合计|30.00|120.00|60.00"), QStringLiteral("本年累计|180.00|120.00|60.00")}},
        {second.addDays(9),
         {QStringLiteral("上期结存|||30.00"), QStringLiteral("|30.00||60.00"), QStringLiteral("本期合计|30.00|0.00|60.00"),
          QStringLiteral("本年累计|180.00|120.00|60.00")}},
    };
    for (const auto& [begin, rows] : laterCases) {
        receivables::TfrmMeMoYsYF later(dm(), customer, true, 0);
        later.Conditions.set(btDateBegin, day(begin));
        later.Conditions.set(btDateEnd, to);
        ASSERT_GE(later.RunLedger(), 0) << messages.all().toStdString();
        QStringList shown = rowsOf(later.GrdMain->Model(), true);
        if (shown.size() == 5) // the receipt's summary is the bill's own
            shown[1] = QStringLiteral("|") + shown[1].section(u'|', 1);
        EXPECT_EQ(shown, rows) << day(begin).toStdString() << " " << shown.join(u"  ").toStdString();
    }
}

// Modes A and T list the vouchers in the books on an account: the balance
// the ledger's own balances give before the first row and at the end date
// is what the rows run between.
TEST_P(PartnerLedgerWindow, AnAccountsLedgerRunsBetweenTheBooksBalances)
{
    const QDate begin = periodStart(), end = dm().login().LoginDate;
    // A sale carried forward at the month end: its cost voucher.
    ASSERT_LT(begin.month(), 12) << "the fixture's books open before December: a second period follows";
    ASSERT_GT(postSale(newCustomer(QStringLiteral("科目明细账客户")), 80, begin.addDays(2)), 0);
    ASSERT_GE(dm().ExecProc(QStringLiteral("Pz_pzcbjz;1"),
                            {QStringLiteral("@szEndDate"), QStringLiteral("@MS_zt"), QStringLiteral("@szOperator")},
                            {day(begin.addMonths(1).addDays(-1)), 1, dm().login().LoginOperatorId}),
              0)
        << messages.all().toStdString();
    const QString account = sqlValue(QStringLiteral("SELECT acid FROM Pz_sd WHERE State IN ('P', 'U') AND Date >= :p1 AND Date <= :p2 "
                                                    "GROUP BY acid ORDER BY COUNT(DISTINCT dcode) DESC, acid LIMIT 1"),
                                     {day(begin), day(end)})
                                .toString();
    if (account.isEmpty())
        GTEST_SKIP() << "no vouchers in the demonstration business";
    const int vouchers = sqlValue(QStringLiteral("SELECT COUNT(DISTINCT dcode) FROM Pz_sd WHERE State IN ('P', 'U') AND Date >= :p1 AND "
                                                 "Date <= :p2 AND substr(acid, 1, length(:p3)) = :p3"),
                                  {day(begin), day(end), account})
                             .toInt();
    auto booksAt = [&](const QDate& d) {
        double qty = 0, total = 0;
        dm().GetCurTotal(QStringLiteral("atypece_v"), account, QString(), QString(), QString(), QString(), day(d), qty, total);
        return total;
    };
    for (const QChar mode : {u'A', u'T'}) {
        receivables::TfrmMemo w(dm(), receivables::ledgerInputs(dm(), mode, 0, 0, account, QString()));
        w.Conditions.set(btDateBegin, day(begin));
        w.Conditions.set(btDateEnd, day(end));
        ASSERT_EQ(w.RunLedger(), vouchers) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        EXPECT_NEAR(m.GetDataCell(kAmount3, m.DataRowCount()).toDouble(), booksAt(end), 1e-6) << QString(mode).toStdString();
        EXPECT_NEAR(m.GetRunningEnd(kAmount3), booksAt(begin.addDays(-1)), 1e-6) << QString(mode).toStdString();
    }
    // Mode E on the account, every employee: a row per voucher, account and
    // employee; together they move the books' balance over the range.
    const int items = sqlValue(QStringLiteral(
                                   "SELECT COUNT(*) FROM (SELECT DISTINCT dcode, acid, zcid FROM Pz_sd WHERE State IN ('P', 'U') "
                                   "AND Date >= :p1 AND Date <= :p2 AND substr(acid, 1, length(:p3)) = :p3) x"),
                               {day(begin), day(end), account})
                          .toInt();
    receivables::TfrmMemo e(dm(), receivables::ledgerInputs(dm(), u'E', 0, 0, account, QString()));
    e.Conditions.set(btDateBegin, day(begin));
    e.Conditions.set(btDateEnd, day(end));
    ASSERT_EQ(e.RunLedger(), items) << messages.all().toStdString();
    EXPECT_EQ(e.mode().title, QStringLiteral("职员明细账"));
    double moved = 0;
    for (int r = 1; r <= e.GrdMain->Model().DataRowCount(); ++r)
        moved += e.GrdMain->Model().GetDataCell(kAmount, r).toDouble();
    EXPECT_NEAR(moved, booksAt(end) - booksAt(begin.addDays(-1)), 1e-6);
}

TEST_P(PartnerLedgerWindow, ASupplierAccountRunsFromTheNegatedTotalAndAClassHasNoBalanceColumn)
{
    const QString customer = newCustomer(QStringLiteral("往来账测试客户二"));
    const QDate today = dm().login().LoginDate;
    ASSERT_GT(postSale(customer, 40, today), 0);
    receivables::TfrmMeMoYsYF supplier(dm(), customer, false, 0);
    supplier.Conditions.set(btDateBegin, day(today.addDays(-1)));
    supplier.Conditions.set(btDateEnd, day(today));
    ASSERT_GE(supplier.RunLedger(), 0);
    const auto& m = supplier.GrdMain->Model();
    // The sale is no supplier's bill: it shows in neither column, but moves the balance
    // (the supplier's sense: what we owe, so the customer's 40.00 is -40.00).
    ASSERT_EQ(m.DataRowCount(), 4);
    EXPECT_TRUE(m.GetDataCell(kAmount1, 2).trimmed().isEmpty());
    EXPECT_TRUE(m.GetDataCell(kAmount2, 2).trimmed().isEmpty());
    EXPECT_NEAR(m.GetDataCell(kBalance, 2).toDouble(), -40, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kBalance, 1).toDouble(), 0, 1e-6);

    receivables::TfrmMeMoYsYF cls(dm(), QStringLiteral("00000"), true, 5);
    EXPECT_FALSE(cls.GrdMain->FieldListAll().join(u',').contains(u"余额"));
}

TEST_P(PartnerLedgerWindow, DispatcherCode1038OpensTheLedgerOfItsModeWithTheDatesGiven)
{
    const QDate today = dm().login().LoginDate;
    const QString customer = newCustomer(QStringLiteral("调度明细账客户"));
    ASSERT_GT(postSale(customer, 25, today), 0);
    client::EntryRegistry registry;
    client::registerReceivables(registry);
    test::QuietDispatchHost host;
    client::FunctionDispatcher dispatcher(dm(), registry, host);
    client::TFunParams p;
    p.Kind = u'B';
    p.Texts[0] = dm().AccountIdByNo(9);
    p.Texts[2] = customer;
    p.Texts[8] = day(today);
    p.Texts[9] = day(today);
    dispatcher.DispatchFunction(client::dcDetailLedger, p, QString());
    receivables::TfrmMemo* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<receivables::TfrmMemo*>(w))
            opened = m;
    ASSERT_TRUE(opened) << messages.all().toStdString();
    const std::unique_ptr<receivables::TfrmMemo> window(opened);
    EXPECT_EQ(opened->mode().title, QStringLiteral("单位明细账"));
    EXPECT_TRUE(opened->btnDate->isHidden()) << "both dates given: no date choice";
    ASSERT_EQ(opened->GrdMain->Model().DataRowCount(), 1);
    EXPECT_NEAR(opened->GrdMain->Model().GetDataCell(kBalance, 1).toDouble(), 25, 1e-6);
}

TEST_P(PartnerLedgerWindow, AGoodsLedgerRunsItsStockFromTheBookStockAtTheEndDate)
{
    const QDate today = dm().login().LoginDate;
    const QString goods = QStringLiteral("000000000100002"), store = QStringLiteral("0000000001");
    const QString customer = newCustomer(QStringLiteral("商品明细账客户"));
    // (A sale of one unit of some goods in stock; the ledger below is of 中性笔 in the main store.)
    ASSERT_GT(postSale(customer, 5, today), 0);
    const QString from = day(periodStart()), to = day(today);
    receivables::TfrmMemo w(dm(), receivables::ledgerInputs(dm(), u'P', 0, 0, QString(), QString()));
    w.Conditions.set(btPtype, goods);
    w.Conditions.set(btKtype, store);
    w.Conditions.set(btDateBegin, from);
    w.Conditions.set(btDateEnd, to);
    const int rows = w.RunLedger();
    ASSERT_GT(rows, 0) << messages.all().toStdString();
    double qty = 0, total = 0;
    dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), store, to, qty, total);
    // The stock before the range: the opening stock the books started with.
    const double before =
        sqlValue(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM qsckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toDouble()
        / 1e8;
    const auto& m = w.GrdMain->Model();
    constexpr int kRunning = 334, kMove = 333;
    EXPECT_NEAR(m.GetDataCell(kRunning, m.DataRowCount()).toDouble(), qty, 1e-6) << "the last row is the stock at the end date";
    double moved = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        moved += m.GetDataCell(kMove, r).toDouble();
    EXPECT_NEAR(qty - moved, before, 1e-6) << "the balance before the first row is the stock before the range";
    EXPECT_NEAR(m.GetRunningEnd(kRunning), before, 1e-6);
}

TEST_P(PartnerLedgerWindow, TheSalesDetailListShowsACustomersSaleAsSold)
{
    const QDate today = dm().login().LoginDate;
    const QString customer = newCustomer(QStringLiteral("销售明细客户"));
    const int sale = postSale(customer, 12, today);
    ASSERT_GT(sale, 0);
    receivables::TfrmMemo w(dm(), receivables::ledgerInputs(dm(), u'S', -1, 0, QString(), QStringLiteral("销售明细")));
    w.Conditions.set(btBtype, customer);
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    ASSERT_EQ(w.RunLedger(), 1) << messages.all().toStdString();
    EXPECT_EQ(w.Conditions.integer(btVchType), 0) << "bill type -1 queries with 0";
    const auto& m = w.GrdMain->Model();
    EXPECT_EQ(m.GetDataCell(kDcode, 1).toInt(), sale);
    EXPECT_NEAR(m.GetDataCell(333, 1).toDouble(), 1, 1e-6) << "sold, not the stock's minus";
    EXPECT_NEAR(m.GetDataCell(385, 1).toDouble(), 12, 1e-6);
    EXPECT_NEAR(m.GetDataCell(361, 1).toDouble(), 12, 1e-6) << "单价 = 金额 / 数量";
}

// A sale of 20 sheets of paper that gives 2 pens away (the rule 1 pen per
// 10 sheets, option 78), entered in the sale window as a user enters it:
// the gifts' sub-mode of the sales list ("ZENGPIN") lists the pens given
// away, not the paper sold; the plain sales list still lists the paper.
TEST_P(PartnerLedgerWindow, TheSalesGiftsListListsTheGoodsGivenAwayWithTheSales)
{
    const QDate today = dm().login().LoginDate;
    const auto [paper, pen] = penPerTenSheetsRule();
    ASSERT_FALSE(paper.isEmpty() || pen.isEmpty());
    // (The customer first: a new customer reloads the account set's caches, options too.)
    const QString customer = newCustomer(QStringLiteral("赠品明细客户"));
    dm().tables().setSysOption(78, true);
    const auto optionBack = qScopeGuard([&] { dm().tables().setSysOption(78, false); });
    bills::TfrmBillParent* bill = bills::NewBill(dm(), 11);
    windows.append(bill);
    ASSERT_TRUE(bill);
    bills::BillDocument& doc = bill->document();
    doc.setHeadValue(bills::hfBillDate, day(today));
    doc.setHeadValue(bills::hfPartner, customer);
    bill->rowFill().afterHeaderPick(bills::hfPartner, customer);
    bill->headEdit(bills::hfWarehouse)->setText(QStringLiteral("01"));
    bill->PickHeaderField(bills::hfWarehouse);
    bill->MainGrid->Model().SelectBasicRecord(QStringLiteral("0101"), 1, 1);
    ASSERT_EQ(bill->MainGrid->Model().GetCell(13, 1), paper) << messages.all().toStdString();
    bill->MainGrid->Model().CellEdited(311, 1, QStringLiteral("20"));
    ASSERT_EQ(doc.otherGrid().GetDataCell(13, 1), pen) << messages.all().toStdString();
    ASSERT_TRUE(bill->SaveCurrentBill()) << messages.all().toStdString();
    const int sale = bill->dcode();
    ASSERT_GT(sale, 0);
    // What the sale gave away, as stored (the stock's sign).
    const double givenAway =
        -sqlValue(QStringLiteral("SELECT SUM(qty) FROM dly WHERE dcode = :p1 AND usedtype = 5 AND scid = :p2"), {sale, pen}).toDouble()
        / 1e8;
    ASSERT_NEAR(givenAway, 2, 1e-6);

    struct Case {
        const char* what;
        QString account, goods;
        QString listedGoods;
        double qty;
    };
    const Case cases[] = {
        {"the gifts of the customer's sales", QStringLiteral("ZENGPIN"), QString(), pen, givenAway},
        {"the gifts of one goods", QStringLiteral("ZENGPIN"), pen, pen, givenAway},
        {"the sales of the paper", QString(), paper, paper, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receivables::TfrmMemo w(dm(), receivables::ledgerInputs(dm(), u'S', 0, 0, c.account, QStringLiteral("销售明细")));
        if (!c.account.isEmpty())
            EXPECT_EQ(w.mode().title, QStringLiteral("销售赠品明细账"));
        w.Conditions.set(btBtype, customer);
        w.Conditions.set(btPtype, c.goods);
        w.Conditions.set(btLMode, c.account.isEmpty() ? QString() : QStringLiteral("5"));
        w.Conditions.set(btDateBegin, day(today));
        w.Conditions.set(btDateEnd, day(today));
        ASSERT_EQ(w.RunLedger(), 1) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        EXPECT_EQ(m.GetDataCell(kDcode, 1).toInt(), sale);
        EXPECT_EQ(m.GetDataCell(2, 1), sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {c.listedGoods}).toString());
        EXPECT_NEAR(m.GetDataCell(333, 1).toDouble(), c.qty, 1e-6) << "as given away or sold, not the stock's minus";
        if (!c.account.isEmpty())
            EXPECT_NEAR(m.GetDataCell(385, 1).toDouble(), 0, 1e-6) << "a gift has no amount";
    }

    // Reversed, the sale gives nothing away any more; the sales list shows the sale and its reversal.
    messages.answers = {forms::mrOk, forms::mrOk, forms::mrOk};
    ASSERT_TRUE(bill->RedReverse()) << messages.all().toStdString();
    for (const bool gifts : {true, false}) {
        receivables::TfrmMemo w(dm(),
                                receivables::ledgerInputs(dm(), u'S', 0, 0, gifts ? QStringLiteral("ZENGPIN") : QString(),
                                                          QStringLiteral("销售明细")));
        w.Conditions.set(btBtype, customer);
        w.Conditions.set(btPtype, gifts ? pen : paper);
        w.Conditions.set(btDateBegin, day(today));
        w.Conditions.set(btDateEnd, day(today));
        EXPECT_EQ(w.RunLedger(), gifts ? 0 : 2) << gifts << messages.all().toStdString();
    }
}

TEST_P(PartnerLedgerWindow, TheEmployeesLedgerListsTheReceivablesOfThePartnersHeHandled)
{
    const QDate today = dm().login().LoginDate;
    const QString employee = QStringLiteral("0000000003");
    const QString customer = newCustomer(QStringLiteral("职员应收客户"));
    const int sale = postSale(customer, 15, today, {}, employee);
    ASSERT_GT(sale, 0);
    ASSERT_EQ(sqlValue(QStringLiteral("SELECT zcid FROM wl_mx WHERE dcode = :p1 AND Kind = 'B'"), {sale}).toString(), employee);
    receivables::TfrmMemo w(dm(), receivables::ledgerInputs(dm(), u'J', 0, 0, dm().AccountIdByNo(9), QString()));
    w.Conditions.set(btEtype, employee);
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    ASSERT_GT(w.RunLedger(), 0) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    int row = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kDcode, r).toInt() == sale)
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_NEAR(m.GetDataCell(kAmount1, row).toDouble(), 15, 1e-6);
    EXPECT_EQ(m.GetDataCell(27, row), QStringLiteral("职员应收客户"));
    // Another employee's ledger has not the sale.
    w.Conditions.set(btEtype, QStringLiteral("0000000004"));
    w.RunLedger();
    for (int r = 1; r <= m.DataRowCount(); ++r)
        EXPECT_NE(m.GetDataCell(kDcode, r).toInt(), sale);
}

// Mode G and mode E on the employee receipts' key list what an employee
// took from the customer (the receipt, not the sales); mode E on the
// receivable's account each of his bills with what it booked to the
// receivable and the payable. Another employee's bills are in none.
TEST_P(PartnerLedgerWindow, AnEmployeesReceiptsAndHisBillsReceivablesInModesEAndG)
{
    const QDate today = dm().login().LoginDate;
    const QString employee = QStringLiteral("0000000003"), other = QStringLiteral("0000000004");
    const QString customer = newCustomer(QStringLiteral("职员收款客户"));
    const int saleA = postSale(customer, 100, today, {}, employee);
    const int saleB = postSale(customer, 50, today, {}, employee);
    const int saleC = postSale(customer, 30, today, {}, other);
    for (int sale : {saleA, saleB, saleC})
        ASSERT_GT(sale, 0);
    const int receipt = postReceipt(customer, today, {{saleA, 70}}, employee);
    const int otherReceipt = postReceipt(customer, today, {{saleC, 30}}, other);
    ASSERT_GT(receipt, 0);
    ASSERT_GT(otherReceipt, 0);
    const QString cashName = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = '0000100001'")).toString();
    const QString receiptType = sqlValue(QStringLiteral("SELECT Name FROM Xb_billstyle WHERE billstyle = 4")).toString();

    auto ledger = [&](QChar mode, const QString& account) {
        auto w = std::make_unique<receivables::TfrmMemo>(dm(), receivables::ledgerInputs(dm(), mode, 0, 0, account, QString()));
        w->Conditions.set(btEtype, employee);
        w->Conditions.set(btBtype, customer);
        w->Conditions.set(btDateBegin, day(today));
        w->Conditions.set(btDateEnd, day(today));
        return w;
    };
    constexpr int kMoney = 385, kText = 171, kReceivable = 389, kPayable = 390, kPartner = 27;
    // Mode G: the receipt, its customer and its type.
    {
        auto w = ledger(u'G', QString());
        ASSERT_EQ(w->RunLedger(), 1) << messages.all().toStdString();
        const auto& m = w->GrdMain->Model();
        EXPECT_EQ(m.GetDataCell(kDcode, 1).toInt(), receipt);
        EXPECT_NEAR(m.GetDataCell(kMoney, 1).toDouble(), 70, 1e-6);
        EXPECT_EQ(m.GetDataCell(kPartner, 1), QStringLiteral("职员收款客户"));
        EXPECT_EQ(m.GetDataCell(kText, 1), receiptType);
    }
    // Mode E on "9999999999": the same receipt with the account it went to.
    {
        auto w = ledger(u'E', QStringLiteral("9999999999"));
        ASSERT_EQ(w->RunLedger(), 1) << messages.all().toStdString();
        const auto& m = w->GrdMain->Model();
        EXPECT_EQ(m.GetDataCell(kDcode, 1).toInt(), receipt);
        EXPECT_NEAR(m.GetDataCell(kMoney, 1).toDouble(), 70, 1e-6);
        EXPECT_EQ(m.GetDataCell(kText, 1), cashName);
    }
    // Mode E on the receivable's account: his two sales and his receipt.
    {
        auto w = ledger(u'E', dm().AccountIdByNo(9));
        ASSERT_EQ(w->RunLedger(), 3) << messages.all().toStdString();
        const auto& m = w->GrdMain->Model();
        QStringList rows;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            rows.append(QStringLiteral("%1 %2/%3")
                            .arg(m.GetDataCell(kDcode, r))
                            .arg(m.GetDataCell(kReceivable, r).toDouble(), 0, 'f', 2)
                            .arg(m.GetDataCell(kPayable, r).toDouble(), 0, 'f', 2));
        EXPECT_EQ(rows,
                  (QStringList{QStringLiteral("%1 100.00/0.00").arg(saleA), QStringLiteral("%1 50.00/0.00").arg(saleB),
                               QStringLiteral("%1 -70.00/0.00").arg(receipt)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerLedgerWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
