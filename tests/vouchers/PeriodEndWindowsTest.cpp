// The month-end windows offscreen against a real server on both engines:
// the exchange gain and loss window (the dollar account's difference at the
// period's rate, its transfer account chosen, the voucher and what the
// window refuses) and the profit and loss carry-forward window (the pairs
// with the default profit account, the refusals of a profit account, the
// carry and its refusals once carried).
#include "VoucherFixture.h"

#include "forms/base/TLedraForm.h"
#include "forms/print/core/PrintData.h"
#include "modules/vouchers/PeriodEndWindows.h"
#include "print/PrintReport.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QTableWidget>

namespace ledra::test {
namespace {

using namespace acct;

// Each test sets up balances or vouchers by SQL on fresh books, opens a month-end window and works
// it partly through its controls and partly through the object behind it. What was made is then
// read back from the tables. Stored amounts are in ten-thousandths, so 10000000 is 1,000.
class PeriodEndWindowsTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        books = makeVoucherBooks(GetParam());
    }
    void TearDown() override
    {
        // The vouchers the windows opened.
        QList<QPointer<QWidget>> opened;
        // The windows are gathered first and deleted afterwards. Deleting one may take another
        // with it, and its QPointer then turns null, which delete accepts. This happens while
        // books still exists, since members are destroyed only after TearDown().
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("ledra::vouchers::Tstandardcountvchwindow"))
                opened.append(w);
        for (const QPointer<QWidget>& w : opened)
            delete w.data();
    }
    client::TdmClient& dm() { return *books->client->dm; }
    // Gives the first column of the first row, or an empty QVariant when there is no row, which
    // toInt() reads as 0.
    QVariant sqlValue(const QString& query, const QVariantList& values = {})
    {
        db::SqlQuery q(*books->db, query);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    void exec(db::Connection& c, const QString& statement, const QVariantList& values)
    {
        db::SqlQuery q(c, statement);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
        q.exec();
    }
    // One text per voucher line, in line order: account code, debit, credit, in stored units.
    // "6601 0 1000000" is a credit of 100 to 6601.
    QStringList lines(qint64 dcode)
    {
        db::SqlQuery q(*books->db,
                       QStringLiteral("SELECT a.aCode, l.JF_TTotal, l.DF_TTotal FROM Pz_sd l JOIN ation_pz a ON a.dataid = l.acid "
                                      "WHERE l.dcode = :d ORDER BY l.LineNo"));
        q.bind(QStringLiteral("d"), dcode).exec();
        QStringList out;
        while (q.next())
            out.append(QStringLiteral("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toLongLong()).arg(q.value(2).toLongLong()));
        return out;
    }
    std::unique_ptr<VoucherBooks> books;
    ScriptedMessages messages;
};

} // namespace

TEST_P(PeriodEndWindowsTest, TheExchangeWindowRevaluesTheDollarAccountIntoItsTransferAccount)
{
    // All three accounts get the same 6,800 in local money, but only k100201 gets the 1,000
    // dollars. The next loop puts 6,800 on the credit side, so the opening balances agree and the
    // ledger check at the end can pass.
    for (const QString& acid : {k100201, QStringLiteral("0000100002"), QStringLiteral("00001")})
        exec(*books->db, QStringLiteral("UPDATE ation_pz SET JF_PR00 = 68000000, wJF_PR00 = :p2 WHERE dataid = :p1"),
             {acid, acid == k100201 ? 10000000 : 0});
    for (const QString& acid : {k4103, QStringLiteral("00004")})
        exec(*books->db, QStringLiteral("UPDATE ation_pz SET DF_PR00 = 68000000 WHERE dataid = :p1"), {acid});

    QPointer<vouchers::TfrmHDSY01> w = vouchers::ShowExchangeGainLoss(dm());
    vouchers::ExchangeGainLoss& x = w->exchange();
    ASSERT_EQ(x.rows().size(), 1);
    EXPECT_EQ(w->MainGrid->item(0, 7)->text(), QStringLiteral("6900")) << "1,000 dollars at 6.9";
    // 6,900 at the period's rate less the 6,800 in the books.
    EXPECT_EQ(w->MainGrid->item(0, 9)->text(), QStringLiteral("100"));
    EXPECT_FALSE(x.rows()[0].ticked) << "no transfer account yet";
    // Ticking is refused until the row has a transfer account, so the account is set before the
    // second try.
    EXPECT_FALSE(x.setTicked(0, true));
    ASSERT_TRUE(x.setTransferAccount(0, k6601, QStringLiteral("销售费用"), QStringLiteral("6601")));
    // The choice is stored at once, not only when the voucher is made.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Hacid FROM Pz_Wb WHERE Wbid = 1")).toString(), k6601);
    ASSERT_TRUE(x.setTicked(0, true));

    messages.answers = {forms::mrOk};
    // A date outside the period gives 0 and makes nothing, so the run below starts from the same
    // state.
    EXPECT_EQ(x.makeVoucher(QStringLiteral("2026-02-10")), 0);
    EXPECT_EQ(messages.last(), QStringLiteral("汇兑损益日期必须在本会计期间！"));

    messages.answers = {forms::mrOk};
    // The window's makeVoucher() has no date argument; the date is set in its field first.
    w->dtpDate->setDate(QDate(2026, 1, 31));
    const qint64 made = w->makeVoucher();
    ASSERT_GT(made, 0) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"汇兑损益成功。"));
    // The dollar account rises by 100, so it is debited and the transfer account credited: 100 is
    // stored as 1000000.
    EXPECT_EQ(lines(made), QStringList({QStringLiteral("100201 1000000 0"), QStringLiteral("6601 0 1000000")}));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1 AND USEDTYPE = 3"), {made}).toInt(), 2);
    // Loaded again: no difference left, and none can be ticked.
    EXPECT_EQ(w->MainGrid->item(0, 9)->text(), QString());
    EXPECT_FALSE(x.setTicked(0, true));
    EXPECT_EQ(messages.last(), QStringLiteral("汇兑损益金额不足1分不能选择!"));
    // The voucher waits to be posted: a new run is refused.
    messages.answers = {forms::mrOk};
    // Set directly in the row because setTicked() has just refused it. With a ticked row the run
    // gets as far as the check for vouchers not yet posted.
    x.rows()[0].ticked = true;
    EXPECT_EQ(x.makeVoucher(QStringLiteral("2026-01-31")), 0);
    EXPECT_EQ(messages.last(), QStringLiteral("有未记账凭证不能做汇兑损益！"));
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
    delete w.data();
}

TEST_P(PeriodEndWindowsTest, TheCarryForwardWindowCarriesTheTickedAccountsToTheDefaultProfitAccount)
{
    // The default profit account is put in place before the window opens, as its pairs are filled
    // on loading.
    exec(*books->db, QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_mcEn = 'YearProfit_ID'"), {k4103});
    // Income of 1,000 on 6001 and a cost of 600 on 6601 leave a profit of 400. These are the two
    // accounts to carry.
    ASSERT_GT(saveVoucherDirect(*books->db, QStringLiteral("2026-01-10"), {{k1001, 10000000, 0}, {k6001, 0, 10000000, kD1}}), 0);
    ASSERT_GT(saveVoucherDirect(*books->db, QStringLiteral("2026-01-11"), {{k6601, 6000000, 0}, {k1001, 0, 6000000}}), 0);

    QPointer<vouchers::TfrmJZSY01> w = vouchers::ShowPLCarryForward(dm());
    vouchers::ProfitCarryForward& c = w->carryForward();
    ASSERT_EQ(c.rows().size(), 2);
    EXPECT_EQ(c.rows()[0].pl.code, QStringLiteral("6001"));
    EXPECT_EQ(w->MainGrid->item(0, 4)->text(), QStringLiteral("部门 "));
    EXPECT_EQ(c.rows()[0].profit.code, QStringLiteral("4103")) << "the default profit account";
    EXPECT_TRUE(c.rows()[0].ticked && c.rows()[1].ticked);
    // Regression: 选择 read "T"; a ticked row shows its mark, a double click
    // takes it off and puts it back.
    EXPECT_EQ(w->MainGrid->item(0, 1)->text(), QStringLiteral("√"));
    // The signal is sent by hand in place of a real double click; the window's handler changes
    // both the row's tick and the mark in column 1.
    emit w->MainGrid->cellDoubleClicked(0, 1);
    EXPECT_FALSE(c.rows()[0].ticked);
    EXPECT_EQ(w->MainGrid->item(0, 1)->text(), QString());
    emit w->MainGrid->cellDoubleClicked(0, 1);
    EXPECT_EQ(w->MainGrid->item(0, 1)->text(), QStringLiteral("√"));

    // A profit account must be one (class 9) and keep no kind its P&L account lacks.
    EXPECT_FALSE(c.setProfitAccount(0, k1001));
    EXPECT_EQ(messages.last(), QStringLiteral("请选择结转损益类型的科目。"));
    // The profit account now keeps departments while 6601, in row 1, does not, so that pair no
    // longer fits. Row 0 has departments and does fit.
    exec(*books->db, QStringLiteral("UPDATE ation_pz SET JC_BM = 1 WHERE dataid = :p1"), {k4103});
    EXPECT_FALSE(c.setProfitAccount(1, k4103));
    EXPECT_EQ(messages.last(), QStringLiteral("利润科目的辅助核算必须包含在对应的接转科目的辅助核算中。"));
    EXPECT_TRUE(vouchers::ProfitCarryForward::auxFits(c.rows()[0].pl, {k4103, {}, {}, QStringLiteral("10000"), {}, 0}));
    // Put back before the carry, so that 4103 fits both pairs again.
    exec(*books->db, QStringLiteral("UPDATE ation_pz SET JC_BM = 0 WHERE dataid = :p1"), {k4103});

    w->GCheckBox1->setChecked(true); // the saved vouchers too
    const qint64 made = w->carry();
    ASSERT_GT(made, 0) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"结转损益成功，请退出！"));
    // Each account is closed from its other side: 6001 debited 1,000, 6601 credited 600. The
    // remaining 400 goes to 4103 in a single line.
    EXPECT_EQ(lines(made),
              QStringList({QStringLiteral("6001 10000000 0"), QStringLiteral("6601 0 6000000"), QStringLiteral("4103 0 4000000")}));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM pz_Jzsy WHERE ifselect = 1")).toInt(), 2) << "the pairs were saved first";

    // The box is still ticked, so unposted vouchers are no obstacle and the refusal comes from the
    // carry already made.
    EXPECT_EQ(w->carry(), 0);
    EXPECT_EQ(messages.last(), QStringLiteral(" 已经结转损益,不能结转损益。"));
    // Unticked, the same call names the unposted vouchers instead, although the carry has been
    // made as well: that check comes first.
    w->GCheckBox1->setChecked(false);
    EXPECT_EQ(w->carry(), 0);
    EXPECT_EQ(messages.last(), QStringLiteral(" 有未记账凭证,不能结转损益。"));
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
    delete w.data();
}

TEST_P(PeriodEndWindowsTest, TheExchangeListPrintsAsItStandsAndBothWindowsOpenTheirHelp)
{
    // No voucher is made and the ledger is not checked here, so the one account is enough to give
    // the list a row.
    exec(*books->db, QStringLiteral("UPDATE ation_pz SET JF_PR00 = 68000000, wJF_PR00 = 10000000 WHERE dataid = :p1"), {k100201});
    QStringList topics, printed;
    forms::setHelpHandler([&](const QString& topic) { topics << topic; });
    TempDir templates;
    print::setTemplateFolder(templates.path());
    auto& hooks = print::interaction();
    // No printer is reported and the choice is turned down, so nothing is printed. The hooks only
    // note what was asked or said.
    hooks.printerAvailable = [] { return false; };
    hooks.choosePrinter = [&](QWidget*, QPrinter&) {
        printed << QStringLiteral("printer asked");
        return false;
    };
    hooks.notice = [&](QWidget*, const QString& text) { printed << text; };
    // The handlers are global and hold references to topics and printed. Declared after both, this
    // guard runs before they are destroyed, also when an ASSERT leaves the test early.
    auto restore = qScopeGuard([] {
        forms::setHelpHandler({});
        print::resetInteraction();
        print::setTemplateFolder(QString());
    });

    QPointer<vouchers::TfrmHDSY01> exchange = vouchers::ShowExchangeGainLoss(dm());
    ASSERT_EQ(exchange->MainGrid->rowCount(), 1);
    EXPECT_EQ(exchange->MainGrid->item(0, 1)->text(), exchange->exchange().rows()[0].ticked ? QStringLiteral("√") : QString());
    ASSERT_NE(exchange->acPrint, nullptr);
    EXPECT_EQ(exchange->acPrint->text(), QStringLiteral("打印"));
    exchange->acPrint->trigger();
    // The request for a printer is the first entry, so no notice came before it.
    EXPECT_EQ(printed.value(0), QStringLiteral("printer asked"));
    // The body is the list: its headings as fields and its row.
    const DataPacket& body = forms::PrintBodyData();
    // The print data is filled although the printer was refused, so it can be checked without
    // printing.
    ASSERT_EQ(body.rowCount(), 1);
    // The fields keep the grid's column order, so the same numbers, 2 and 9, serve for both.
    EXPECT_EQ(body.fieldIndex(u"汇兑损益"), 9);
    EXPECT_EQ(body.value(0, 2).toString(), QStringLiteral("100201"));
    EXPECT_EQ(body.value(0, 9).toString(), exchange->MainGrid->item(0, 9)->text());
    exchange->acHelp->trigger();
    delete exchange.data();

    QPointer<vouchers::TfrmJZSY01> carry = vouchers::ShowPLCarryForward(dm());
    carry->acHelp->trigger();
    delete carry.data();
    // The topics come in the order the windows were opened, each looked up under its own function
    // name.
    EXPECT_EQ(topics, (QStringList{dm().GetFunctionHelp(QStringLiteral("汇兑损益")), dm().GetFunctionHelp(QStringLiteral("结转损益"))}));
}

// Runs each test on both engines, with the engine's label at the end of the name.
INSTANTIATE_TEST_SUITE_P(Engines, PeriodEndWindowsTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace ledra::test
