// The account reconciliation on both engines: the server's lines of an
// account with the balance before the range and the groups stored per
// line, and the rows of the four orders with the running and the group
// balances.
#include "analyses/AnalysesFixture.h"

#include "modules/analyses/AccountReconciliation.h"
#include "modules/analyses/TfrmATypeWldz.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::k2211;
using ledra::test::TestEngine;

namespace {
// Uses the shared fixture unchanged, under a name of its own for the instantiation on both
// engines.
class AccountReconciliationTest : public test::AnalysesTest {};

// Writes a row as increase, decrease, balance, group and group balance, so whole lists can be
// compared as text. Integer division drops decimals, so the amounts tested are whole units. A dash
// means that no group balance is shown, which is different from a balance of 0.
QStringList shown(const QList<analyses::ReconciliationRow>& rows)
{
    QStringList out;
    for (const analyses::ReconciliationRow& r : rows)
        out.append(QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.shownIncrease / 10000)
                       .arg(r.shownDecrease / 10000)
                       .arg(r.balance / 10000)
                       .arg(r.line.group)
                       .arg(r.showsGroupBalance ? QString::number(r.groupBalance / 10000) : QStringLiteral("-")));
    return out;
}
} // namespace

TEST_P(AccountReconciliationTest, LinesOpeningAndGroupsFromTheServer)
{
    // Groups are stored with the voucher lines, so any left there would change the order and the
    // texts expected below.
    sql(QStringLiteral("UPDATE Pz_sd SET MX_ZU = ''"));
    // 2211 is a credit account: Cr 800 increases it, Dr 300 decreases it.
    analyses::AccountReconciliation whole(dm(), k2211, 0, from, to);
    ASSERT_TRUE(whole.read()) << messages.all().toStdString();
    EXPECT_EQ(whole.opening(), 0);
    EXPECT_EQ(whole.openingText(), QStringLiteral("此前余额：0"));
    EXPECT_EQ(shown(whole.rows()), (QStringList{QStringLiteral("800 0 800 0 -"), QStringLiteral("0 300 500 0 -")}));
    EXPECT_TRUE(whole.rows()[0].line.number.startsWith(QStringLiteral("记账凭证-"))) << "the voucher word and number";
    // The sign of the total does not follow the account's direction: Cr 800 is -8000000 here
    // although it raises the balance of this credit account to 800.
    EXPECT_EQ(whole.rows()[0].line.total, -8000000) << "TOTAL = Dr - Cr";

    // After the day of both lines: none, and the credit balance of 500 before.
    const QString next = QDate::fromString(from, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    analyses::AccountReconciliation later(dm(), k2211, 0, next, to);
    ASSERT_TRUE(later.read());
    EXPECT_TRUE(later.rows().isEmpty());
    // Both lines now lie before the range, so they move into the opening: 800 - 300 = 500,
    // positive for a credit account.
    EXPECT_EQ(later.opening(), 5000000);
    EXPECT_EQ(later.openingText(), QStringLiteral("此前余额：500.00"));
    // With 2 as the third argument the opening leaves out posted vouchers, and both lines of this
    // account are posted.
    analyses::AccountReconciliation unposted(dm(), k2211, 2, next, to);
    ASSERT_TRUE(unposted.read());
    EXPECT_EQ(unposted.opening(), 0) << "unposted vouchers only";

    // A group stored on the second line, read back by the next read.
    ASSERT_TRUE(whole.setGroup(1, QStringLiteral("7"))) << messages.all().toStdString();
    whole.arrange(analyses::ReconciliationOrder::Group);
    // The running balance follows the order shown, not the dates: 0 - 300 = -300, then -300 + 800
    // = 500. The final balance is the same in either order.
    EXPECT_EQ(shown(whole.rows()), (QStringList{QStringLiteral("0 300 -300 7 -300"), QStringLiteral("800 0 500 0 -")}))
        << "grouped lines first";
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE MX_ZU = '7'")).toInt(), 1);
    // After the rearrangement the grouped line is row 0, so this clears the group that was set
    // through index 1.
    ASSERT_TRUE(whole.setGroup(0, QStringLiteral(""))) << "blank stores none";
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE MX_ZU = '7'")).toInt(), 0);

    // The store refuses another table, a negative group and a missing line.
    const qint64 line = whole.rows()[0].line.lineId;
    // Calls the store directly with the line id negated. It answers 0 when the group is stored and
    // -1 when the request is refused.
    const auto save = [&](qint64 id, int group, const QString& tag) {
        return dm().ExecProc(QStringLiteral("Pz_Save_wldzzuid"),
                             {QStringLiteral("@ldj_jlid"), QStringLiteral("@lzu_ID"), QStringLiteral("@cTableTag")}, {-id, group, tag});
    };
    EXPECT_EQ(save(line, 3, QStringLiteral("b")), -1);
    EXPECT_EQ(save(line, -3, QStringLiteral("a")), -1);
    EXPECT_EQ(save(99999999, 3, QStringLiteral("a")), -1);
    EXPECT_EQ(save(line, 0, QStringLiteral("a")), 0);
}

// Opened by name as the books open it: the range asked, the lines, a
// group set and shown in group order, a line's voucher.
TEST_P(AccountReconciliationTest, WindowOpensByNameOnTheRangeAsked)
{
    sql(QStringLiteral("UPDATE Pz_sd SET MX_ZU = ''"));
    QStringList asked;
    QList<QVariantList> args;
    // Stands in for the routines the window calls. It records name and arguments together and
    // answers the date question with the test's range; other routines get an empty value.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& a, const QString&) -> QVariant {
        asked.append(routine);
        args.append(a);
        return routine == u"SelectDateRange" ? QVariant(QVariantList{from, to}) : QVariant();
    });
    // The runner holds references to local lists of this case, so it must be removed before they
    // go out of scope.
    auto restore = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    QPointer<analyses::TfrmATypeWldz> window = analyses::ShowAccountReconciliation(dm(), k2211, 0);
    auto close = qScopeGuard([&] { delete window; });
    ASSERT_TRUE(window);
    EXPECT_EQ(asked.value(0), QStringLiteral("SelectDateRange"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("科目对账【日期:%1至%2】").arg(from, to));
    EXPECT_EQ(window->lblAType->text(), QStringLiteral("会计科目：应付职工薪酬"));
    EXPECT_EQ(window->lblLastTotal->text(), QStringLiteral("此前余额：0"));
    QTableWidget& grid = *window->MainGrid;
    // Two lines are shown, and blank rows fill the grid up to 20.
    EXPECT_EQ(grid.rowCount(), 20);
    EXPECT_EQ(grid.item(0, 4)->text(), QStringLiteral("800.00"));
    EXPECT_EQ(grid.item(1, 6)->text(), QStringLiteral("500.00"));
    ASSERT_TRUE(window->storeGroup(1, QStringLiteral("3")));
    window->arrange(analyses::ReconciliationOrder::Group);
    EXPECT_EQ(grid.columnCount(), 9);
    EXPECT_EQ(grid.item(0, 7)->text(), QStringLiteral("3"));
    // A debit of 300 on a credit account gives a group balance of -300. The grid shows the minus
    // by colour alone, unlike the print below.
    EXPECT_EQ(grid.item(0, 8)->text(), QStringLiteral("300.00")) << "the group's balance, its magnitude in red";
    EXPECT_EQ(grid.item(0, 8)->foreground().color(), QColor(Qt::red));
    // The print: what the grid shows, the group's balance with its sign,
    // the blank rows below the lines left out.
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("wldz.pdf"));
    ASSERT_TRUE(window->print(pdf)) << messages.all().toStdString();
    expectPrintedWhole(grid, pdf, {QStringLiteral("日期"), QStringLiteral("编号"), QStringLiteral("摘要")});
    const QString printed = test::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("组内余额")) && printed.contains(QStringLiteral("-300.00"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("\n 20 "))) << "no row numbers of blank rows";
    print::setTemplateFolder(QString());
    // In group order row 0 is the line of Dr 300, whose voucher is opened.
    grid.setCurrentCell(0, 1);
    ASSERT_TRUE(window->openVoucher());
    EXPECT_EQ(asked.last(), QStringLiteral("OpenVoucherEntry"));
    EXPECT_EQ(args.last().value(0), 125);
    sql(QStringLiteral("UPDATE Pz_sd SET MX_ZU = ''"));
}

TEST(ReconciliationRows, OrdersRunningAndGroupBalances)
{
    using L = analyses::ReconciliationLine;
    // Takes whole units and scales them to ten-thousandths. The line id equals dcode, and the
    // total is increase less decrease, so a payment of 60 has a total of -60.
    const auto line = [](qint64 dcode, const char* date, int group, qint64 inc, qint64 dec, bool red = false) {
        L l;
        l.dcode = dcode;
        l.lineId = dcode;
        l.date = QString::fromLatin1(date);
        l.number = QStringLiteral("记-%1").arg(dcode);
        l.group = group;
        l.increase = inc * 10000;
        l.decrease = dec * 10000;
        l.total = (inc - dec) * 10000;
        l.red = red;
        return l;
    };
    // An invoice of 100 paid by 60 and 40 (group 1), another of 50 (group
    // 2, unpaid), a red reversal of -30 and a line without a group.
    const QList<L> lines{line(4, "2026-03-04", 1, 0, 60), line(1, "2026-03-01", 1, 100, 0), line(3, "2026-03-02", 2, 50, 0),
                         line(2, "2026-03-05", 0, 20, 0), line(5, "2026-03-03", 1, 0, 40),  line(6, "2026-03-06", 0, -30, 0, true)};
    // Entry order follows dcode, not the order of the list. From an opening of 10 it runs 110,
    // 130, 180, 120, 80 and 50.
    EXPECT_EQ(shown(analyses::reconciliationRows(lines, analyses::ReconciliationOrder::Entry, 10 * 10000)),
              (QStringList{QStringLiteral("100 0 110 1 -"), QStringLiteral("20 0 130 0 -"), QStringLiteral("50 0 180 2 -"),
                           QStringLiteral("0 60 120 1 -"), QStringLiteral("0 40 80 1 -"), QStringLiteral("30 0 50 0 -")}))
        << "the red reversal shows 30 and lowers the balance by 30";
    // Inside group 1 the lines go by date, so entry 5 of 03-03 comes before entry 4 of 03-04: 100
    // - 40 = 60, then 60 - 60 = 0.
    const QList<analyses::ReconciliationRow> byGroup = analyses::reconciliationRows(lines, analyses::ReconciliationOrder::Group, 0);
    EXPECT_EQ(shown(byGroup),
              (QStringList{QStringLiteral("100 0 100 1 -"), QStringLiteral("0 40 60 1 -"), QStringLiteral("0 60 0 1 0"),
                           QStringLiteral("50 0 50 2 50"), QStringLiteral("20 0 70 0 -"), QStringLiteral("30 0 40 0 -")}))
        << "settled group 1 shows 0 on its last line only; the ungrouped lines last";
    QList<int> bands;
    for (const analyses::ReconciliationRow& r : byGroup)
        bands.append(r.band);
    // Bands number the groups in the order shown, starting from 0; lines without a group get -1.
    EXPECT_EQ(bands, (QList<int>{0, 0, 0, 1, -1, -1}));
    QStringList dates;
    for (const analyses::ReconciliationRow& r : analyses::reconciliationRows(lines, analyses::ReconciliationOrder::Date, 0))
        dates.append(r.line.date.right(2));
    EXPECT_EQ(dates,
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                           QStringLiteral("06")}));
    // The amount order sorts by signed total from the lowest, so -60 precedes -40 and the
    // reversal's -30.
    EXPECT_EQ(analyses::reconciliationRows(lines, analyses::ReconciliationOrder::Amount, 0).first().line.dcode, 4) << "TOTAL -60 first";
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountReconciliationTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
