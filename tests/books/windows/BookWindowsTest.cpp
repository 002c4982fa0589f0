// The detail ledger and the trial balance offscreen against a real server
// holding the demonstration account set, on both engines: a credit account
// with an opening of -500 and the current period's Cr 800, Dr 300, Cr 100
// through the windowless ledger and its window (drill-down to the voucher
// included), the trial balance window's row of that account, and a book
// printed to PDF over three pages with its carried-forward rows.
#include "bills/BillFixture.h"
#include "print/PrintSample.h"

#include "controls/accountgrid/AccountGridNew.h"
#include "forms/base/TfrmAccountParent.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/BookSchemes.h"
#include "modules/books/TAtypePrintForm.h"
#include "modules/books/TBalanceTableForm.h"
#include "modules/books/TFrmDetailCount.h"
#include "modules/books/LedgerConditions.h"
#include "modules/books/SchemeTreeBox.h"
#include "modules/books/TFrmClassCountQuery.h"
#include "modules/books/TFrmDetailCountQuery.h"
#include "modules/books/TFrmEveryDayQuery.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "modules/books/TSBalanceForm.h"
#include "modules/books/TfrmSubjectGather.h"
#include "modules/books/TfrmSubjectGatherCond.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"
#include "print/PrintTemplate.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "support/LedgerBooks.h"
#include "support/TempDir.h"
#include "year/scenario/LedgerJournal.h"

#include "db/engine/SqlQuery.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Accounts are known here by two keys: these ids go into queries, routine arguments and SQL, while
// the codes 1001 and 2211 are what the windows show and what the dialogs accept as typed text.
const QString k1001 = QStringLiteral("0000100001");
const QString k2211 = QStringLiteral("0000200005");

// Gives every case the same small ledger of 2211. Money is kept in units of 1/10000, so 8000000 is
// 800. An opening of 500 on the debit side followed by Cr 800, Dr 300 and Cr 100 leaves balances
// of credit 300, zero and credit 100, with period sums of 300 debit and 900 credit. Most expected
// figures below come from these vouchers, so a change to one of them has to be carried through the
// cases.
class BookWindows : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip inside the base set-up returns from that function and no further, so it has to be
        // asked for here; otherwise the code below would go on to a database that was not set up.
        if (IsSkipped())
            return;
        // The current period is read from the account set and its first and last day are derived
        // from it. Expected texts and row counts are built from these values and not from a fixed
        // month.
        period = sqlValue(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'period'")).toInt();
        dm().GetPeriodDates(period, from, to);
        // Once per server: 2211's opening on the debit side 500.00 and
        // three posted vouchers of the current period.
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE acid = :p1"), {k2211}).toInt() == 0) {
            // The update adds to the stored opening, so running it twice would give 1000. The
            // voucher count tested above is what keeps it to one run. The row 00002, whose id is
            // the first five digits of 2211's, is raised by the same 500.
            for (const QString& id : {k2211, QStringLiteral("00002")})
                sql(QStringLiteral("UPDATE ation_pz SET JF_PR00 = JF_PR00 + 5000000 WHERE dataid = '%1'").arg(id));
            // The first eight characters of the start date are the year and month with their
            // dashes, so d2 and d3 are the 5th and the 9th of the same month. Three separate days
            // are what gives the journal three day totals.
            const QString d1 = from, d2 = from.left(8) + QStringLiteral("05"), d3 = from.left(8) + QStringLiteral("09");
            // Each line is an account id, a debit and a credit, and each voucher balances between
            // 1001 and 2211. These two accounts are therefore the ones known to have moved, which
            // the cases hiding accounts without movement rely on.
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d1, {{k1001, 8000000, 0}, {k2211, 0, 8000000}}), 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d2, {{k2211, 3000000, 0}, {k1001, 0, 3000000}}), 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, d3, {{k1001, 1000000, 0}, {k2211, 0, 1000000}}), 0);
            // A checker is entered before the posting call. The update takes in every voucher that
            // has none, also those the demonstration set may bring along, which is why the posted
            // count is tested as at least three.
            sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
            ASSERT_GE(test::postAuditedDirect(*demo->db), 3);
        }
    }
    // The same account at both ends makes a range of one, and the dates span exactly the current
    // period. The code is left unset, for loading the accounts has to fill it.
    books::BookQuery ledgerOf(const QString& acid) const
    {
        books::BookQuery q;
        q.Sacid = acid;
        q.Eacid = acid;
        q.StartDate = from;
        q.EndDate = to;
        return q;
    }

    // Another area's routines run by name, recorded instead; the guard
    // also puts the print templates' folder back.
    auto recordRoutines()
    {
        // Name and arguments go into two lists in step, so entry n of one belongs to entry n of
        // the other. The callback holds this fixture's address and must be taken out before the
        // fixture goes.
        client::setAreaRoutineRunner([this](const QString& routine, const QVariantList& args, const QString&) {
            routines.append(routine);
            routineArgs.append(args);
            return QVariant();
        });
        // The caller has to keep the guard in a local variable, as the cleanup runs when it is
        // destroyed. That covers a case left early by a failed ASSERT as well, so neither the
        // runner nor the template folder reaches the next case.
        return qScopeGuard([] {
            client::setAreaRoutineRunner({});
            print::setTemplateFolder(QString());
        });
    }

    // The period counts from 1, and the two dates are ISO text such as 2026-01-01, which lets the
    // cases compare them with a query's dates as plain strings.
    int period = 0;
    QString from, to;
    QStringList routines;
    QList<QVariantList> routineArgs;
};

// Puts caption, direction and balance of every row into one line of text, so a whole book is
// compared at once and a failure prints both books in full. The amount carries no sign of its own;
// the side is told by the direction, and a balance of zero has 平.
QStringList shown(const QList<books::BookRow>& rows)
{
    QStringList out;
    for (const books::BookRow& r : rows)
        out.append(QStringLiteral("%1 %2 %3").arg(r.caption, r.direction, books::amountText(r.balance, false)));
    return out;
}

} // namespace

TEST_P(BookWindows, DetailLedgerOfACreditAccountFromTheServer)
{
    books::DetailLedger ledger(dm());
    // The query has to be in place before loadAccounts(), which works on its range, and the
    // accounts have to be loaded before fill() can build rows for the current one.
    ledger.query() = ledgerOf(k2211);
    ASSERT_GE(ledger.loadAccounts(k2211), 0) << messages.all().toStdString();
    ASSERT_EQ(ledger.accounts().rowCount(), 1);
    // The query went in with ids and dates alone, so the code found here was taken over from the
    // account that loading made current.
    EXPECT_EQ(ledger.query().aCode, QStringLiteral("2211"));
    ASSERT_EQ(ledger.fill(), 0) << messages.all().toStdString();
    // The period is the current one: its totals are the current ones.
    EXPECT_EQ(shown(ledger.rows()),
              (QStringList{QStringLiteral("期    初 借 500"), QStringLiteral("摘要 贷 300"), QStringLiteral("摘要 平 0"),
                           QStringLiteral("摘要 贷 100"), QStringLiteral("当前合计 贷 100"), QStringLiteral("当前累计 贷 100")}));
    // Row 4 is the period's total: 300 debit, and 800 + 100 = 900 credit. The opening of 500 shows
    // in the balance but is not part of these sums.
    EXPECT_EQ(ledger.rows()[4].dr, 3000000);
    EXPECT_EQ(ledger.rows()[4].cr, 9000000);
    EXPECT_EQ(ledger.rows()[1].voucher, QStringLiteral("记_1"));
}

TEST_P(BookWindows, DetailLedgerWindowShowsTheBookAndOpensTheVoucherOfALine)
{
    QStringList routines;
    QVariantList voucherArgs;
    // This case uses its own recorder, and its local list hides the fixture's list of the same
    // name. It captures the locals by reference, so the guard that removes it is declared after
    // them and runs before they are gone.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        routines.append(routine);
        voucherArgs = args;
        return QVariant();
    });
    auto restore = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    QPointer<books::TFrmDetailCount> window = books::OpenDetailLedgerFor(dm(), ledgerOf(k2211));
    ASSERT_TRUE(window) << messages.all().toStdString();
    // Guards run in reverse order: the window is deleted first, while the recorder is still
    // installed, and only then is the runner reset. Through the QPointer the delete does nothing
    // if the window has already gone.
    auto close = qScopeGuard([&] { delete window; });
    const auto& grid = window->AGrid_Detail->Model();
    // GetCell takes the column first and then the row, and rows count from 1 below the heading, so
    // grid row 5 is entry 4 of the ledger's rows. Column 4 is the caption, 8 the debit, 11 the
    // credit, 13 the direction and 21 the balance; the other windows on this grid use the same
    // numbers.
    EXPECT_EQ(grid.GetCell(4, 1), QStringLiteral("期    初"));
    EXPECT_EQ(grid.GetCell(13, 1), QStringLiteral("借"));
    EXPECT_EQ(grid.GetCell(21, 1), QStringLiteral("500"));
    EXPECT_EQ(grid.GetCell(11, 2), QStringLiteral("800"));
    EXPECT_EQ(grid.GetCell(13, 2), QStringLiteral("贷"));
    EXPECT_EQ(grid.GetCell(21, 2), QStringLiteral("300"));
    EXPECT_EQ(grid.GetCell(13, 3), QStringLiteral("平"));
    EXPECT_EQ(grid.GetCell(4, 5), QStringLiteral("当前合计"));
    EXPECT_EQ(grid.DataRowCount(), 6);
    EXPECT_TRUE(window->Label_Month->text().startsWith(QStringLiteral("查询期间：") + from.left(4) + QStringLiteral("年")));
    EXPECT_FALSE(window->AcPrep->isEnabled());
    EXPECT_FALSE(window->AcNext->isEnabled()) << "one account in the range";

    // The opening row has no voucher: the message and nothing opened.
    window->AGrid_Detail->SetRow(1);
    EXPECT_FALSE(window->loadVoucher());
    EXPECT_TRUE(messages.contains(books::kNoVoucherOnRow)) << messages.all().toStdString();
    EXPECT_TRUE(routines.isEmpty());
    window->AGrid_Detail->SetRow(2);
    EXPECT_TRUE(window->loadVoucher());
    ASSERT_EQ(routines, QStringList{QStringLiteral("OpenVoucherEntry")});
    EXPECT_EQ(voucherArgs.value(1).toLongLong(), window->ledger().voucherAt(2));
    // Needed beside the comparison above: value(1) of a list too short yields an empty variant
    // that reads as 0, and two zeros would compare equal without any voucher behind them.
    EXPECT_GT(voucherArgs.value(1).toLongLong(), 0);
}

// The detail ledger's display modes and its print under the template of
// the mode; 打  印 before a choice of its menu prints nothing.
TEST_P(BookWindows, DetailLedgerWindowSwitchesModesAndPrintsUnderTheModesTemplate)
{
    auto restore = recordRoutines();
    QPointer<books::TFrmDetailCount> window = books::OpenDetailLedgerFor(dm(), ledgerOf(k2211));
    ASSERT_TRUE(window) << messages.all().toStdString();
    auto close = qScopeGuard([&] { delete window; });
    // The number of modes depends on an option of the account set, so the box is compared with the
    // option's value and not with a fixed count.
    EXPECT_EQ(window->DisMode_Box->count(), dm().SysOption(88) ? 3 : 2);
    EXPECT_FALSE(window->AcAtypePrint->isVisible()) << "账表 by its shortcut only";
    window->DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    EXPECT_TRUE(window->AGrid_Detail->QtyTotal());
    // isHidden() reads the label's own flag. isVisible() would also depend on whether the window
    // around it is on the screen.
    EXPECT_FALSE(window->Label3->isHidden());
    EXPECT_TRUE(window->Label3->text().startsWith(QStringLiteral("数量单位：")));
    EXPECT_FALSE(window->print(QChar()));
    test::TempDir dir;
    // The folder is a new one without templates, so the file looked for after the print can only
    // have been put there by the print. Its name joins the book and the display mode, which ties
    // the template to the mode chosen above.
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("ledger.pdf"));
    ASSERT_EQ(window->printBook(print::pmPdf, pdf), 1) << messages.all().toStdString();
    EXPECT_TRUE(QFileInfo::exists(print::templateFilePath(print::templateFolder(), QStringLiteral("明细分类帐--数量金额式"))));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("当前累计")));
    window->DisMode_Box->setCurrentText(QStringLiteral("金额式"));
    EXPECT_FALSE(window->AGrid_Detail->QtyTotal());
    EXPECT_TRUE(window->Label3->isHidden());
}

TEST_P(BookWindows, TrialBalanceWindowRowOfTheAccountAndItsDetailLedger)
{
    QPointer<books::TBalanceTableForm> window = new books::TBalanceTableForm(dm());
    auto close = qScopeGuard([&] { delete window; });
    // Level 2 is the first one below the account classes; the window's caption counts one less, as
    // the case with level 4 shows.
    ASSERT_TRUE(window->runQuery(2, false, false, period, period)) << messages.all().toStdString();
    int row = -1;
    // The row is searched by code because its place depends on the other accounts of the set. A
    // cell that was not filled has no item at all, so the pointer is tested before its text is
    // read. If nothing matches, row stays -1 and the ASSERT ends the case.
    for (int r = 0; r < window->MainGrid->rowCount(); ++r)
        if (window->MainGrid->item(r, 1) && window->MainGrid->item(r, 1)->text() == u"2211")
            row = r;
    ASSERT_GE(row, 0);
    auto cell = [&](int c) { return window->MainGrid->item(row, c)->text(); };
    // Each side has a column of its own here, and amounts show two decimals, unlike the ledger's
    // grid. The figures hang together as 500 + 300 - 900 = -100, which puts the closing of 100.00
    // in the credit column.
    EXPECT_EQ(cell(3), QStringLiteral("500.00")) << "the opening on the debit side";
    EXPECT_EQ(cell(5), QStringLiteral("300.00"));
    EXPECT_EQ(cell(6), QStringLiteral("900.00"));
    EXPECT_EQ(cell(8), QStringLiteral("100.00")) << "the closing on the credit side";
    EXPECT_EQ(window->MainGrid->item(window->MainGrid->rowCount() - 1, 1)->text(), QStringLiteral("合计"));
    // The drill-down takes its account from the current cell, so the cell has to be set before the
    // ledger is asked for.
    window->MainGrid->setCurrentCell(row, 1);
    QPointer<books::TFrmDetailCount> ledger = window->openDetailLedger();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->ledger().query().Sacid, k2211);
    EXPECT_EQ(ledger->AGrid_Detail->Model().GetCell(21, 4), QStringLiteral("100"));
    // The ledger is a second window with no guard of its own, so it is deleted by hand before the
    // guard takes the trial balance away.
    delete ledger;
}

// The trial balance of the demonstration set through the server: every
// leaf's closing equals what the `ledger` program sums from an export of
// the same openings and posted voucher lines, read straight from the
// tables.
TEST_P(BookWindows, TrialBalanceOfTheDemonstrationSetAgreesWithLedgerCli)
{
    const auto units = [](const QVariant& v) { return v.toLongLong(); }; // money is kept in units
    test::TempDir dir;
    year::LedgerJournal journal(dir.file(QStringLiteral("demo.ledger")));
    QHash<QString, QString> codeOf;
    QSet<QString> leaves;
    QList<year::JournalLine> openings;
    qint64 openingNet = 0;
    {
        // The inner block ends this query before the voucher query is opened on the same
        // connection. Parent accounts are read as well, since every id goes into the code table.
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT dataid, aCode, child, JF_PR00, DF_PR00 FROM ation_pz WHERE deled = 0"));
        q.exec();
        while (q.next()) {
            const QString id = q.value(0).toString(), code = q.value(1).toString();
            codeOf.insert(id, code);
            // A parent's opening repeats what its children hold, so counting both would double the
            // sums. Only accounts without children become leaves and opening lines, and the same
            // set of leaves filters the trial balance's rows later.
            if (q.value(2).toInt() != 0)
                continue;
            leaves.insert(code);
            const qint64 dr = units(q.value(3)), cr = units(q.value(4));
            if (dr != 0 || cr != 0)
                openings.append({code, dr, cr});
            // The net is debit less credit over all leaves. With 5000000 left on the debit side
            // the balancing line gets max(-5000000, 0) = 0 as its debit and 5000000 as its credit;
            // a credit surplus turns the two round.
            openingNet += dr - cr;
        }
    }
    // The fixture's opening of 2211 has no other side: a line of its own
    // balances the opening transaction, outside the chart.
    if (openingNet != 0)
        openings.append({QStringLiteral("OpeningDifference"), std::max<qint64>(-openingNet, 0), std::max<qint64>(openingNet, 0)});
    // All openings go in as one voucher numbered 0 on the first of January, ahead of the posted
    // vouchers read next.
    if (!openings.isEmpty())
        journal.addVoucher(from.left(4) + QStringLiteral("-01-01"), 0, openings);
    int vouchers = 0;
    {
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dcode, Date, acid, JF_TTotal, DF_TTotal FROM Pz_sd WHERE State = 'P' AND Year = :y "
                                      "ORDER BY dcode, LineNo"));
        q.bind(QStringLiteral("y"), from.left(4).toInt()).exec();
        qint64 dcode = -1;
        QString date;
        QList<year::JournalLine> lines;
        // Hands the lines collected so far to the journal under the number and date then in force,
        // and starts an empty list. It reads these variables by reference, so it has to run before
        // they are overwritten with the next voucher's.
        auto flush = [&] {
            if (!lines.isEmpty())
                journal.addVoucher(date, dcode, lines);
            lines.clear();
            ++vouchers;
        };
        while (q.next()) {
            // The query is ordered by voucher number, so a change of number marks the end of a
            // voucher. Without that order one voucher could be cut in pieces that do not balance.
            // The starting value -1 tells that no voucher is open yet.
            if (q.value(0).toLongLong() != dcode) {
                if (dcode >= 0)
                    flush();
                dcode = q.value(0).toLongLong();
                date = q.value(1).toString().left(10);
            }
            lines.append({codeOf.value(q.value(2).toString()), units(q.value(3)), units(q.value(4))});
        }
        // The last voucher has no following row to close it, so it is written here. With no rows
        // at all the number is still -1 and nothing is written.
        if (dcode >= 0)
            flush();
    }
    ASSERT_GE(vouchers, 3);
    QString error;
    const std::map<QString, std::int64_t> expected = journal.balances(&error);
    // An error from the outside program ends the case here, before its balances are compared with
    // ours.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    books::TrialBalance balance(dm());
    // The run starts at period 1, so the closings grow from the year's openings just as the
    // journal does. Level 10 is what the general ledger's conditions send for their deepest level
    // 9, which brings the leaves into the result.
    ASSERT_TRUE(balance.run(10, false, true, 1, period)) << messages.all().toStdString();
    std::map<QString, std::int64_t> ours;
    // The total row and the parents are dropped, as the journal knows leaves alone. Debit less
    // credit gives a signed figure, -1000000 for 2211. Accounts that close at zero are left out,
    // so the two maps agree only if the journal's balances leave them out too.
    for (const books::TrialRow& r : balance.rows())
        if (!r.total && leaves.contains(r.code) && r.closeDr != r.closeCr)
            ours[r.code] = r.closeDr - r.closeCr;
    std::map<QString, std::int64_t> theirs = expected;
    // This account was added to balance the openings and has no row in the trial balance. Erasing
    // a key that is not there does nothing, so the line also holds when the openings balanced by
    // themselves.
    theirs.erase(QStringLiteral("OpeningDifference"));
    EXPECT_EQ(ours, theirs) << vouchers << " vouchers";
    // Two empty maps would compare equal, so at least one account known to have moved must be in
    // ours.
    EXPECT_TRUE(ours.count(QStringLiteral("2211"))) << "the posted vouchers of the fixture are in";
}

// The book base window's conventions: the cell rules, the colours of the
// row states by the legend, the legend's places, the period text, the
// print copy and the display mode left alone while the window is busy.
TEST_P(BookWindows, BookBaseWindowColoursItsRowsAndCopiesTheBookForPrinting)
{
    forms::TfrmAccountParent window(dm());
    EXPECT_EQ(window.Label_Main->text(), QStringLiteral("会计账簿"));
    window.SetPeriodText(QStringLiteral("2008-01-01,2008-03-31"));
    EXPECT_EQ(window.Label_Right->text(), QStringLiteral("查询期间：2008年01月01日～2008年03月31日"));
    window.SetDataRowCount(5);
    // The cells written here go through the rules read back below: a zero shows as blank, but not
    // in column 33, where 0 is a state of its own; text that is no number is not written into an
    // amount column; and a minus turns into a red figure.
    window.SetCell(8, 1, QStringLiteral("0"));
    window.SetCell(33, 1, QStringLiteral("0"));
    window.SetCell(8, 2, QStringLiteral("-12.5"));
    window.SetCell(11, 2, QStringLiteral("无"));
    window.SetCell(4, 2, QStringLiteral("0"));
    EXPECT_EQ(window.GetCell(8, 1), QString());
    EXPECT_EQ(window.GetCell(33, 1), QStringLiteral("0")) << "the state column keeps its 0";
    EXPECT_EQ(window.GetCell(8, 2), QStringLiteral("12.5"));
    // The sign is kept in the font alone: the cell holds 12.5 and red stands for the minus. Code
    // that reads or copies a cell has to look at its colour too, as the print copy does when it
    // writes -12.5 again.
    EXPECT_EQ(window.AGrid->GetCellFont(8, 2).color, controls::clRed);
    EXPECT_EQ(window.GetCell(11, 2), QString()) << "no number, nothing written";
    EXPECT_EQ(window.GetCell(4, 2), QString());
    const QList<QStringList> copy = window.BuildPrintGrid();
    // Heading plus five data rows. Row numbers stay those of the grid, since the heading takes
    // index 0, but columns move down by one: the debit of grid column 8 is found at index 7.
    ASSERT_EQ(copy.size(), 6);
    EXPECT_EQ(copy[0].value(7), QStringLiteral("借方金额"));
    EXPECT_EQ(copy[2].value(7), QStringLiteral("-12.5")) << "red prints with its sign";

    // The legend 0x2E: entries 1, 2 and 5 on the first line, 3 on the second.
    window.ShowLegend(0x2E);
    // 0x2E is 101110 in binary, which sets bits 1, 2, 3 and 5. Empty labels are passed over, and
    // each remaining one is noted with its text and place; on the first line the places step by
    // 76: 3, 79, 155.
    QStringList placed;
    for (QLabel* l : window.LegendLabels())
        if (!l->text().isEmpty())
            placed.append(QStringLiteral("%1@%2,%3").arg(l->text()).arg(l->x() - 16).arg(l->y()));
    EXPECT_EQ(placed,
              (QStringList{QStringLiteral("标准凭证@3,17"), QStringLiteral("审核凭证@79,17"), QStringLiteral("记账凭证@155,17"),
                           QStringLiteral("标错凭证@3,32")}));
    // The legend 0x2E is still in force. States 1 and 3 have their bits set and get their own
    // colour, states 0 and 4 do not and keep the row's default. A state of -1 takes the colour of
    // a total row, and text that is no number falls back to the default.
    const std::pair<const char*, controls::TColor> states[] = {{"0", window.faRowDefaultColor},
                                                               {"1", 15334628},
                                                               {"3", 15789311},
                                                               {"4", window.faRowDefaultColor},
                                                               {"6", window.faRowDefaultColor},
                                                               {"7", window.faRowDefaultColor},
                                                               {"-1", window.faTotalRowColor},
                                                               {"x", window.faRowDefaultColor}};
    for (const auto& [state, colour] : states) {
        window.SetCell(33, 3, QString::fromLatin1(state));
        window.ColorRowByState(3);
        EXPECT_EQ(window.AGrid->Model().rowColor(3), colour) << "state " << state;
    }
    // Row 1 still holds the 0 written into column 33 at the start. The same state that had the
    // default colour in the table above gets one of its own now that bit 0 is set.
    window.ShowLegend(0x01);
    window.ColorRowByState(1);
    EXPECT_EQ(window.AGrid->Model().rowColor(1), controls::TColor(16769506)) << "state 0 once its entry is shown";

    // The display mode: the box's change is ignored while busy.
    window.FillModeBox(true);
    ASSERT_EQ(window.DisMode_Box->findText(QStringLiteral("数量金额式")), window.DisMode_Box->count() - 1);
    // Between BeginUpdate() and EndUpdate() the box may be moved without the book following, so
    // afterwards the box says quantity while the style is still money.
    window.BeginUpdate();
    window.DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    window.EndUpdate();
    EXPECT_EQ(window.GridShowStyle(), forms::TGridShowStyle::gmMoney);
    // A combo box reports no change when it is set to the entry it already shows. It has to be
    // moved away first, or choosing the quantity mode again would go unnoticed.
    window.DisMode_Box->setCurrentIndex(0);
    window.DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    EXPECT_EQ(window.GridShowStyle(), forms::TGridShowStyle::gmQtyMoney);
    EXPECT_TRUE(window.AGrid->QtyTotal());
    // InitView() puts the style back to money and clears the cells, the state in column 33
    // included, which had kept its 0 until now.
    window.InitView();
    EXPECT_EQ(window.GridShowStyle(), forms::TGridShowStyle::gmMoney);
    EXPECT_EQ(window.GetCell(33, 1), QString()) << "the book emptied";
}

// The trial balance's heading follows its columns, resized widths are
// kept for the next window (record 622 of the local store), Esc closes.
TEST_P(BookWindows, TrialBalanceWindowKeepsItsColumnWidthsAndItsHeadingFollowsThem)
{
    test::AutocolTable store(700);
    {
        // The first window lives in a block of its own and is closed in it, so the second one is
        // built after the widths were put away and has nothing but the store to take them from.
        books::TBalanceTableForm window(dm());
        window.resize(900, 500);
        window.MainGrid->setColumnWidth(3, 111);
        window.MainGrid->setColumnWidth(4, 122);
        EXPECT_EQ(window.HeadGrid->item(0, 1)->text(), QStringLiteral("期初金额"));
        // A heading cell spans a debit and a credit column and the one pixel line between them:
        // 111 + 122 + 1 = 234. Heading column 1 covers columns 3 and 4, and heading column 3
        // covers columns 7 and 8.
        EXPECT_EQ(window.HeadGrid->columnWidth(1), 111 + 122 + 1);
        EXPECT_EQ(window.HeadGrid->columnWidth(3), window.MainGrid->columnWidth(7) + window.MainGrid->columnWidth(8) + 1);
        window.close();
    }
    QPointer<books::TBalanceTableForm> again = new books::TBalanceTableForm(dm());
    auto close = qScopeGuard([&] { delete again; });
    EXPECT_EQ(std::pair(again->MainGrid->columnWidth(3), again->MainGrid->columnWidth(4)), std::pair(111, 122));
    // The window is shown before the key is sent. Otherwise isVisible() would be false from the
    // start and the check after Esc would prove nothing.
    again->show();
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
}

// The detail ledger's conditions: an account that does not resolve is
// refused, a period range becomes the record's dates, and a scheme saved
// from the dialog is the one it opens on next time.
TEST_P(BookWindows, DetailConditionsDialogFillsTheRecordAndKeepsItsSchemes)
{
    // The dialog opens on a stored scheme if it finds one. Cases share the database of a server,
    // so schemes left by another case would change the defaults tested here.
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    books::BookQuery record;
    // In this dialog Eacid carries the string of summary items and not a second account. It goes
    // in with all items and has to come out unchanged, while the account chosen ends up in Sacid.
    record.Eacid = books::kAllSummaryItems;
    {
        books::TFrmDetailCountQuery dialog(dm(), record);
        EXPECT_TRUE(dialog.Rb_Period->isChecked());
        EXPECT_EQ(dialog.ComBox_SPeriod->currentText(), QStringLiteral("本月"));
        EXPECT_FALSE(dialog.Butt_Save->isEnabled()) << "the root is selected";
        // Regression: "开始时间：" and "结束时间：" stood without their fields
        // while the periods were shown; each pair shows with its captions,
        // the dates holding the log-in date when first shown.
        const auto captionShown = [&](QWidget* field) {
            // Looks up the caption through the form layout that holds the field; if the layout or
            // the label is not found, the caption counts as not shown. isVisibleTo() tells whether
            // it would show once the dialog does, so the dialog need not be on the screen.
            const auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
            QWidget* label = form ? form->labelForField(field) : nullptr;
            return label && label->isVisibleTo(&dialog);
        };
        EXPECT_TRUE(captionShown(dialog.ComBox_SPeriod));
        EXPECT_FALSE(captionShown(dialog.DateTime_Start));
        EXPECT_FALSE(captionShown(dialog.DateTime_End));
        dialog.Rb_Date->click();
        EXPECT_FALSE(captionShown(dialog.ComBox_SPeriod));
        EXPECT_TRUE(captionShown(dialog.DateTime_Start));
        EXPECT_EQ(dialog.DateTime_End->date(), dm().login().LoginDate);
        dialog.Rb_Period->click();
        dialog.Edit_SAtype->setText(QStringLiteral("no such account"));
        dialog.accept();
        // A dialog that has not been closed by accept() has the result 0, which is the value of
        // Rejected. The check therefore tells that accept() turned the input down and left the
        // dialog open.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(messages.last(), books::kNoSuchAccount);
        dialog.Edit_SAtype->setText(QStringLiteral("2211"));
        dialog.Cb_Account->setChecked(true);
        ASSERT_TRUE(dialog.addScheme(QStringLiteral("工资"))) << messages.all().toStdString();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.all().toStdString();
        EXPECT_EQ(dialog.record().Sacid, k2211);
        // The period box still stands on the current month, so the record gets the first and last
        // day of the current period and not the dates that were shown for a moment.
        EXPECT_EQ(dialog.record().StartDate, from);
        EXPECT_EQ(dialog.record().EndDate, to);
        EXPECT_EQ(dialog.record().laccte, 1);
        EXPECT_EQ(dialog.record().Eacid, books::kAllSummaryItems);
    }
    // The record passed in is the one from the start of the case, with no account in it. Whatever
    // account the dialog shows must therefore come from the stored scheme.
    books::TFrmDetailCountQuery again(dm(), record);
    EXPECT_EQ(again.Edit_SAtype->text(), QStringLiteral("2211")) << "the scheme confirmed last";
    EXPECT_TRUE(again.Cb_Account->isChecked());
    EXPECT_TRUE(again.Butt_Save->isEnabled());
}

// The summary options: the custom items named from the server, the boxes
// from and into the option string, a named choice kept, 取消 all items.
TEST_P(BookWindows, SummaryOptionsDialogKeepsTheOperatorsChoices)
{
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    {
        books::TFrm_AccountSummary dialog(dm(), books::kAllSummaryItems);
        ASSERT_TRUE(dialog.prepare()) << messages.all().toStdString();
        ASSERT_EQ(dialog.CheckListB_ZiDingYi->count(), 16);
        EXPECT_EQ(dialog.CheckListB_ZiDingYi->item(0)->text(), QStringLiteral("自定义项1"));
        // The string has 26 places, a 1 or 0 for each: eight, then two that come out as 0 even
        // when all items are asked for, then sixteen, as many as the custom list has entries.
        EXPECT_EQ(dialog.options(), QStringLiteral("11111111001111111111111111"));
        dialog.applyOptions(QStringLiteral("1"));
        EXPECT_EQ(dialog.options(), QStringLiteral("10000000000000000000000000")) << "beyond the end unchecks";
        // Emptied so that the message read below can only come from the refused call that follows.
        messages.shown.clear();
        EXPECT_FALSE(dialog.addScheme(QString()));
        EXPECT_EQ(messages.last(), books::kEmptySummaryName);
        ASSERT_TRUE(dialog.addScheme(QStringLiteral("部门")));
        dialog.accept();
        // result() of this dialog is the option string and not the code of QDialog. The caller
        // gets the new string after accept() and the one it passed in after reject().
        EXPECT_EQ(dialog.result(), QStringLiteral("10000000000000000000000000"));
    }
    books::TFrm_AccountSummary again(dm(), books::kAllSummaryItems);
    ASSERT_TRUE(again.prepare());
    EXPECT_EQ(again.options(), QStringLiteral("10000000000000000000000000")) << "the last confirmed choice";
    // The dialog had taken up the stored choice, yet cancelling hands back the options it was
    // called with.
    again.reject();
    EXPECT_EQ(again.result(), books::kAllSummaryItems);
}

// The condition dialog opens on the current period and refuses a reversed range.
TEST_P(BookWindows, TrialBalanceConditionsRefuseAReversedRange)
{
    books::TSBalanceForm form(dm());
    EXPECT_EQ(form.choice().startPeriod, period);
    EXPECT_EQ(form.choice().endPeriod, period);
    EXPECT_EQ(form.choice().level, 2);
    EXPECT_TRUE(form.choice().show);
    EXPECT_FALSE(form.choice().withUnposted);
    // The period boxes count from 0 and have no entry for a whole year, so index 4 is period 5 and
    // index 2 is period 3, a range that runs backwards. The level box starts at level 2, so its
    // index 1 is level 3.
    form.StartBox->setCurrentIndex(4);
    form.EndBox->setCurrentIndex(2);
    form.LevelBox->setCurrentIndex(1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected) << "stays open";
    EXPECT_EQ(messages.last(), books::kPeriodsReversed);
    form.EndBox->setCurrentIndex(5);
    // The same dialog goes on after the refusal. Only the end period was changed, and the start
    // and the level chosen before are still in force.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.choice().level, 3);
    EXPECT_EQ(form.choice().startPeriod, 5);
    EXPECT_EQ(form.choice().endPeriod, 6);
}

// 50 lines printed to PDF: three pages, the first two closed by "过次页"
// with the sums so far, the last two opened by "承前页".
TEST_P(BookWindows, ABookPrintsOnPagesWithItsCarriedForwardRows)
{
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    auto restore = qScopeGuard([] { print::setTemplateFolder(QString()); });
    QList<books::BookLine> lines;
    // Day 1 + i % 28 stays between 1 and 28 and so is a valid date in any month: i = 27 gives the
    // 28th, i = 28 the 1st, i = 50 the 23rd. Each line is 10000 units, which is 1.00.
    for (int i = 1; i <= 50; ++i) {
        books::BookLine l;
        l.period = 1;
        l.date = QStringLiteral("2026-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        l.voucher = QStringLiteral("记_%1").arg(i);
        l.summary = QStringLiteral("收款");
        l.dr = 10000;
        l.posted = true;
        lines.append(l);
    }
    const QList<books::BookRow> rows = books::detailLedgerRows(true, {}, lines, QStringLiteral("2026-01-01"), 2);
    const QString pdf = dir.file(QStringLiteral("book.pdf"));
    // The return value is the number of pages printed. The head is given as fields of a name, a
    // width and a text, and the rows come straight from the book's own builder, so no window and
    // no server book takes part.
    const int pages = books::printBook(QStringLiteral("明细分类帐--金额式"), {{QStringLiteral("表名"), 40, QStringLiteral("明细分类账簿")}},
                                       rows, QStringLiteral("2026"), print::pmPdf, pdf);
    ASSERT_EQ(pages, 3) << messages.all().toStdString();
    // The two numbers are the first and last page to read. Taking one page at a time is what lets
    // the case tell on which page a forward row stands.
    const QString first = test::pdfText(pdf, 1, 1), second = test::pdfText(pdf, 2, 2), third = test::pdfText(pdf, 3, 3);
    EXPECT_TRUE(first.contains(QStringLiteral("过次页"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("承前页")));
    EXPECT_TRUE(second.contains(QStringLiteral("承前页")));
    EXPECT_TRUE(second.contains(QStringLiteral("过次页")));
    EXPECT_TRUE(third.contains(QStringLiteral("承前页")));
    EXPECT_FALSE(third.contains(QStringLiteral("过次页")));
    EXPECT_TRUE(third.contains(QStringLiteral("本年累计")));
}

// The detail ledger's schemes: the tree opens on the last confirmed one,
// else the first; an empty name is refused before any call.
TEST_P(BookWindows, SchemesOpenOnTheLastConfirmedOne)
{
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    books::BookSchemes schemes(dm(), QStringLiteral("MXZ"));
    ASSERT_TRUE(schemes.load());
    EXPECT_EQ(schemes.chosen(), -1) << "no scheme: the root and the defaults";
    // The conditions of a scheme are plain text in a fixed order. Place 4, counted from 0, holds
    // the account id, which is read back below.
    const QStringList byPeriod{QStringLiteral("1"),
                               QStringLiteral("13"),
                               QStringLiteral("13"),
                               QStringLiteral("1"),
                               k2211,
                               QStringLiteral("2211 应付职工薪酬")};
    ASSERT_TRUE(schemes.add(QStringLiteral("工资"), byPeriod)) << messages.all().toStdString();
    ASSERT_TRUE(schemes.add(QStringLiteral("现金"), byPeriod));
    ASSERT_TRUE(schemes.add(QStringLiteral("银行"), byPeriod));
    EXPECT_EQ(schemes.chosen(), 0);
    // markUsed() records the choice on the server, and the list is loaded again before it is read.
    // The mark moves the choice to index 1 and leaves the order of the schemes as they were added.
    ASSERT_TRUE(schemes.markUsed(QStringLiteral("现金")));
    ASSERT_TRUE(schemes.load());
    EXPECT_EQ(schemes.chosen(), 1);
    EXPECT_EQ(schemes.schemes()[1].conditions.value(4), k2211);
    EXPECT_FALSE(schemes.add(QStringLiteral("现金"), byPeriod)) << "a name once";
    // Earlier messages are dropped, so the one read after remove() belongs to the empty name.
    messages.shown.clear();
    EXPECT_FALSE(schemes.remove(QString()));
    EXPECT_EQ(messages.last(), books::kEmptySchemeName);
    ASSERT_TRUE(schemes.remove(QStringLiteral("现金")));
    EXPECT_EQ(schemes.schemes().size(), 2);
    EXPECT_EQ(schemes.chosen(), 0) << "none marked any more: the first";
    // The summary options are a kind of their own.
    books::BookSchemes summary(dm(), QString(), true);
    // Places not given count as off, so a single true becomes a 1 followed by 25 zeros. The list
    // holds one scheme although two of the detail ledger's are still stored, so the two kinds do
    // not mix.
    ASSERT_TRUE(summary.add(QStringLiteral("只看部门"), {books::summaryOptions({true}, {})}));
    EXPECT_EQ(summary.schemes().size(), 1);
    EXPECT_EQ(summary.schemes()[0].conditions.value(0), QStringLiteral("10000000000000000000000000"));
    // Items count from 1: item 26 is the last place of the full string, and item 3 of a string of
    // two places is off.
    EXPECT_TRUE(books::summaryItemOn(books::kAllSummaryItems, 26));
    EXPECT_FALSE(books::summaryItemOn(QStringLiteral("11"), 3)) << "beyond the end unchecks";
}

// The account summary of the current period: the three posted vouchers.
TEST_P(BookWindows, AccountSummaryCountsThePeriodsVouchers)
{
    QPointer<books::TfrmSubjectGather> window = new books::TfrmSubjectGather(dm());
    auto close = qScopeGuard([&] { delete window; });
    // The conditions are set on the window's own summary object before query(), which reads them
    // from there; no dialog is involved.
    window->summary().conditions().Period = period;
    window->summary().conditions().SubjectLevel = 0;
    ASSERT_TRUE(window->query()) << messages.all().toStdString();
    // Counted as at least three, and the credit of 2211 as at least 900, because the summary takes
    // in whatever else the period holds. The equality of the two total columns does not depend on
    // that.
    EXPECT_GE(window->summary().vouchers(), 3);
    EXPECT_EQ(window->CountLabel->text(), window->summary().countsText());
    const QList<books::SummaryRow>& rows = window->summary().rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().total);
    EXPECT_EQ(rows.last().dr, rows.last().cr) << "every voucher balances";
    bool found = false;
    for (const books::SummaryRow& r : rows)
        if (r.dataid == k2211) {
            found = true;
            EXPECT_GE(r.cr, 9000000);
        }
    EXPECT_TRUE(found);
}

// The account summary's conditions: the defaults, the whole year going by
// dates, a start date before the period refused, a side's account handed
// back; the operator picker with or without the operator himself.
TEST_P(BookWindows, AccountSummaryConditionsKeepTheRangeInsideThePeriod)
{
    // The dialog starts from a record. LimitKind 1 is read back as the choice by account, and
    // VoucherState 0 as posted vouchers only; both are checked in the tuple below.
    books::GatherCond c;
    c.Period = period;
    c.LimitKind = 1;
    c.VoucherState = 0;
    books::TfrmSubjectGatherCond dialog(dm(), c);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("科目汇总表查询条件"));
    // The period box has the whole year at index 0, so here the index equals the period's number,
    // unlike the boxes of the trial balance's dialog.
    EXPECT_EQ(std::tuple(dialog.Period_Box->currentIndex(), dialog.Radio_Subject->isChecked(), dialog.Panel_Subject->isHidden(),
                         dialog.Radio_Number->isChecked(), dialog.State_Posted->isChecked(), dialog.Level_Box->currentText()),
              std::tuple(period, true, false, true, true, QStringLiteral("第一级")));
    EXPECT_EQ(dialog.VoucherType_Box->itemText(0), QStringLiteral("[所有类型]"));
    dialog.Date_Start->setDate(QDate::fromString(from, QStringLiteral("yyyy-MM-dd")).addDays(-1));
    EXPECT_FALSE(dialog.checkStartDate());
    EXPECT_EQ(messages.last(), QStringLiteral("开始日期不能小于会计期间的开始日期！"));
    // The refusal also puts the date back to the first day of the period, so the dialog is not
    // left with a value it would refuse again.
    EXPECT_EQ(dialog.Date_Start->date().toString(QStringLiteral("yyyy-MM-dd")), from);
    // Now the start lies inside the period but one day after the end. The first check passes and
    // the second one, start against end, is reached.
    dialog.Date_End->setDate(QDate::fromString(from, QStringLiteral("yyyy-MM-dd")));
    dialog.Date_Start->setDate(QDate::fromString(from, QStringLiteral("yyyy-MM-dd")).addDays(1));
    EXPECT_FALSE(dialog.checkStartDate());
    EXPECT_EQ(messages.last(), QStringLiteral("开始日期不能大于结束日期！"));
    // Voucher numbers are not offered for a whole year: index 0 switches to dates, and a click on
    // the number choice does not stick while it is selected.
    dialog.Period_Box->setCurrentIndex(0);
    EXPECT_TRUE(dialog.Radio_Date->isChecked()) << "the whole year goes by dates";
    dialog.Radio_Number->click();
    EXPECT_TRUE(dialog.Radio_Date->isChecked());
    dialog.Period_Box->setCurrentIndex(period);
    // The side letter D fills the fields that begin with DF_. The name comes before the code in
    // this call, though both are plain strings, so a swap would compile.
    dialog.setSideAccount(u'D', k2211, QStringLiteral("应付职工薪酬"), QStringLiteral("2211"));
    dialog.DF_Cond_Box->setCurrentIndex(1);
    dialog.State_All->setChecked(true);
    dialog.accept();
    const books::GatherCond& out = dialog.conditions();
    // RangeType 1 stands for the range by dates, which stayed on after the whole year was left
    // again, and VoucherState 2 for all vouchers.
    EXPECT_EQ(std::tuple(out.LimitKind, out.DF_TSubject, out.DF_TSubjectCode, out.DF_TCond, out.RangeType, out.VoucherState, out.Period),
              std::tuple(1, k2211, QStringLiteral("2211"), 1, 1, 2, period));
    // The start is the first day of the period again, though it had been moved one day later
    // above.
    EXPECT_EQ(out.RangeStart, from);

    // The pickers differ in nothing but the flag, so the counts are compared with each other and
    // not with a number of operators that the set would have to keep.
    books::Tzz_frmGetOperator all(dm(), true), others(dm(), false);
    EXPECT_EQ(all.windowTitle(), QStringLiteral("选择操作员"));
    EXPECT_EQ(others.count(), all.count() - 1) << "the operator himself only with includeSelf";
    for (int i = 0; i < all.count(); ++i)
        EXPECT_NE(all.List->item(i)->data(Qt::UserRole).toString(), QStringLiteral("00000"));
}

// The account summary limited to 2211 on the debit side ("不含" none):
// reconciliation and the detail ledger from its row, none from the total
// row, and the print of the grid.
TEST_P(BookWindows, AccountSummaryWindowDrillsDownFromAnAccountRowAndPrints)
{
    auto restore = recordRoutines();
    QPointer<books::TfrmSubjectGather> window = new books::TfrmSubjectGather(dm());
    auto close = qScopeGuard([&] { delete window; });
    window->summary().conditions().Period = period;
    ASSERT_TRUE(window->query()) << messages.all().toStdString();
    int row = -1;
    for (int r = 0; r < window->MainGrid->rowCount(); ++r)
        if (window->MainGrid->item(r, 1) && window->MainGrid->item(r, 1)->text() == u"2211")
            row = r;
    ASSERT_GE(row, 0);
    // The last row is the total, which has no account. Both drill-downs must turn it down: one
    // returns false, the other a null pointer.
    window->MainGrid->setCurrentCell(window->MainGrid->rowCount() - 1, 1);
    EXPECT_FALSE(window->reconcile()) << "the total row";
    EXPECT_EQ(window->openDetailLedger(), nullptr);
    window->MainGrid->setCurrentCell(row, 1);
    EXPECT_TRUE(window->reconcile());
    EXPECT_EQ(routines, QStringList{QStringLiteral("ShowAccountReconciliation")});
    // The reconciliation gets the account's id, not the code seen in the grid, and the period of
    // the conditions as its last argument.
    EXPECT_EQ(routineArgs.value(0), (QVariantList{k2211, 0, period}));
    QPointer<books::TFrmDetailCount> ledger = window->openDetailLedger();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->ledger().query().Sacid, k2211);
    EXPECT_EQ(ledger->ledger().query().StartDate, from);
    delete ledger;

    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    // The folder has to exist before the print, because setting its name alone does not create it.
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("summary.pdf"));
    ASSERT_TRUE(window->print(pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("应付职工薪酬")) && text.contains(QStringLiteral("合计"))) << text.toStdString();
}

// The journal of 2211: a day total after each day, the counterpart by code.
TEST_P(BookWindows, JournalWindowTotalsEachDayWithTheCounterparts)
{
    // The journal uses the same window class as the detail ledger. The book passed to the
    // constructor changes the title, the heading and the way the rows are built.
    QPointer<books::TFrmDetailCount> window = new books::TFrmDetailCount(dm(), books::DetailLedger::Book::Journal, u'E');
    auto close = qScopeGuard([&] { delete window; });
    EXPECT_EQ(window->windowTitle(), QStringLiteral("日记账簿"));
    EXPECT_TRUE(window->AcAtypePrint->isVisible()) << "账表 shown";
    EXPECT_FALSE(window->AcPrep->isVisible()) << "one account: nothing to step through";
    // This is the order a caller has to follow when it fills the window itself: first the query,
    // then the accounts for its range, then refill(), which builds the rows and shows them.
    window->ledger().query() = ledgerOf(k2211);
    ASSERT_GE(window->ledger().loadAccounts(k2211), 0) << messages.all().toStdString();
    ASSERT_TRUE(window->refill()) << messages.all().toStdString();
    QStringList rows;
    for (const books::BookRow& r : window->ledger().rows())
        rows.append(QStringLiteral("%1 %2 %3 %4").arg(r.caption, r.counterpart, r.direction, books::amountText(r.balance, false)));
    // Nine rows: the opening, three vouchers each followed by its day's total, and two rows for
    // the period. Rows without a counterpart leave two blanks in a row in the text, since the
    // place between them is empty.
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("期    初  借 500"), QStringLiteral("摘要 1001 贷 300"), QStringLiteral("本日合计  贷 300"),
                           QStringLiteral("摘要 1001 平 0"), QStringLiteral("本日合计  平 0"), QStringLiteral("摘要 1001 贷 100"),
                           QStringLiteral("本日合计  贷 100"), QStringLiteral("当前合计  贷 100"), QStringLiteral("当前累计  贷 100")}));
    EXPECT_EQ(window->AGrid_Detail->Model().HeadMode(), controls::TAccountGridMode::agmCash);
    EXPECT_EQ(window->AGrid_Detail->Model().GetCell(5, 2), QStringLiteral("1001"));
    EXPECT_EQ(window->AGrid_Detail->Model().GetCell(11, 2), QStringLiteral("800"));
}

// The general ledger of 2211: the year's opening, then each month to the
// current period with its debit, credit and balance.
TEST_P(BookWindows, GeneralLedgerWindowCarriesTheBalanceMonthByMonth)
{
    QPointer<books::TFrmClassCount> window = new books::TFrmClassCount(dm());
    auto close = qScopeGuard([&] { delete window; });
    ASSERT_TRUE(window->query(k2211, k2211, 0, 0, false, period)) << messages.all().toStdString();
    const auto& grid = window->AGrid_Class->Model();
    // One opening row and then two rows for each period, the month's total and the total since the
    // start of the year. With period 3 this makes 1 + 2 * 3 = 7 rows.
    ASSERT_EQ(grid.DataRowCount(), 1 + 2 * period);
    EXPECT_EQ(grid.GetCell(4, 1), QStringLiteral("期初余额"));
    EXPECT_EQ(grid.GetCell(13, 1), QStringLiteral("借"));
    EXPECT_EQ(grid.GetCell(21, 1), QStringLiteral("500"));
    // Rows count from 1, so DataRowCount() itself is the last row, the year's total. One less is
    // the total of the current month.
    const int last = grid.DataRowCount() - 1;
    EXPECT_EQ(grid.GetCell(4, last), QStringLiteral("当前合计"));
    EXPECT_EQ(grid.GetCell(8, last), QStringLiteral("300"));
    EXPECT_EQ(grid.GetCell(11, last), QStringLiteral("900"));
    EXPECT_EQ(grid.GetCell(13, last), QStringLiteral("贷"));
    EXPECT_EQ(grid.GetCell(21, last), QStringLiteral("100"));
    EXPECT_FALSE(window->AcNext->isEnabled());
    QPointer<books::TFrmDetailCount> ledger = window->openDetailLedger();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->ledger().query().Sacid, k2211);
    delete ledger;
}

// The general ledger's display modes, its drill-downs to the chart and
// the reconciliation, and its print: the grid's columns under the
// template of the mode, a red amount printed with its sign.
TEST_P(BookWindows, GeneralLedgerWindowSwitchesModesDrillsDownAndPrints)
{
    auto restore = recordRoutines();
    QPointer<books::TFrmClassCount> window = new books::TFrmClassCount(dm());
    auto close = qScopeGuard([&] { delete window; });
    ASSERT_TRUE(window->query(k2211, k2211, 0, 0, false, period)) << messages.all().toStdString();
    EXPECT_EQ(window->Label_Month->text(), QStringLiteral("会计期间：01月 至 %1月").arg(period, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(window->DisMode_Box->count(), dm().SysOption(88) ? 3 : 2) << "外币金额式 with option 88 only";
    window->DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    EXPECT_TRUE(window->AGrid_Class->QtyTotal());
    window->DisMode_Box->setCurrentText(QStringLiteral("金额式"));
    EXPECT_FALSE(window->AGrid_Class->QtyTotal());
    EXPECT_FALSE(window->AGrid_Class->OutMoney());

    // Taken as a changeable reference, since the colour of a cell is set on it further down.
    auto& grid = window->AGrid_Class->Model();
    const int last = grid.DataRowCount() - 1; // the current period's 当前合计
    window->AGrid_Class->SetRow(last);
    EXPECT_TRUE(window->monthlyComparison());
    EXPECT_TRUE(window->reconcile());
    EXPECT_EQ(routines, (QStringList{QStringLiteral("ShowDrawBarCW"), QStringLiteral("ShowAccountReconciliation")}));
    EXPECT_EQ(routineArgs.value(0), (QVariantList{k2211, 0}));
    // The last argument is 1, the first period of the range in the caption, although the cursor
    // stands on the row of the current period.
    EXPECT_EQ(routineArgs.value(1), (QVariantList{k2211, 0, 1}));

    // Printed: the rows as shown; a red figure with its sign.
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("ledger.pdf"));
    EXPECT_FALSE(window->print(QChar())) << "nothing before a choice of the print menu";
    ASSERT_TRUE(window->print(u'G', pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf); // every page: a ledger of many periods takes more than one
    for (const char* shown : {"2211", "期初余额", "当前合计", "当前累计", "900"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // Painting the cell red is enough to make 300 a negative figure, for the grid holds no sign.
    // The copy has to turn it into -300, while the credit beside it stays 900.
    grid.GetCellFont(8, last).color = controls::clRed;
    const QList<QStringList> copy = books::bookPrintCopy(grid, books::generalLedgerPrintColumns());
    ASSERT_EQ(copy.size(), grid.DataRowCount() + 1);
    // The print takes its own choice of columns, so the places differ from the grid: the debit of
    // column 8 is at 5, the credit of column 11 at 8 and the direction of column 13 at 10.
    EXPECT_EQ(copy[0].value(5), QStringLiteral("借方金额"));
    EXPECT_EQ(copy[last].value(5), QStringLiteral("-300"));
    EXPECT_EQ(copy[last].value(8), QStringLiteral("900"));
    EXPECT_EQ(copy[last].value(10), QStringLiteral("贷"));

    // Together: the empty row between two accounts has nothing to open.
    books::GeneralLedgerRequest all;
    // The id for all accounts at both ends means no limit. With display 0 the accounts stand in
    // one grid, one after another, which is what brings in the empty rows.
    all.fromAccount = all.toAccount = books::kAllAccountsId;
    all.startLevel = all.endLevel = 2;
    all.noActivityHidden = true;
    all.display = 0;
    all.startPeriod = 1;
    all.endPeriod = period;
    ASSERT_TRUE(window->query(all)) << messages.all().toStdString();
    // The first account takes 1 + 2 * period rows, so the next one is the empty row. In period 1
    // that is row 4, after rows 1 to 3.
    window->AGrid_Class->SetRow(1 + 2 * period + 1);
    ASSERT_EQ(window->ledger().accountAtRow(window->AGrid_Class->Row()), QString());
    EXPECT_FALSE(window->monthlyComparison());
    EXPECT_EQ(messages.last(), QStringLiteral("请将光标移动到有数据行上，再调阅每月比较！"));
    EXPECT_FALSE(window->reconcile());
    EXPECT_EQ(messages.last(), QStringLiteral("请将光标移动到有数据行上，再调阅往来对账！"));
    EXPECT_EQ(window->openDetailLedger(), nullptr);
    EXPECT_EQ(messages.last(), QStringLiteral("请将光标移动到有数据行上，再调明细账！"));
    // Still the two calls made from the account's row: each of the refused ones stopped at its
    // message and ran no routine.
    EXPECT_EQ(routines.size(), 2);
}

// The trial balance's captions of a range and a level, its drill-downs
// (none from the total row) and its print.
TEST_P(BookWindows, TrialBalanceWindowNamesItsRangeDrillsDownAndPrints)
{
    auto restore = recordRoutines();
    QPointer<books::TBalanceTableForm> window = new books::TBalanceTableForm(dm());
    auto close = qScopeGuard([&] { delete window; });
    ASSERT_TRUE(window->runQuery(4, false, false, 1, period)) << messages.all().toStdString();
    EXPECT_EQ(window->LevelLabel->text(), QStringLiteral("科目级别：3"));
    // The range runs from 1 to the current period. If that is period 1, both ends are equal and
    // the caption names a single month, so the expected text has to follow the period.
    EXPECT_EQ(window->PeriodLabel->text(),
              period == 1 ? QStringLiteral("会计期间：1月") : QStringLiteral("会计期间：从1月到%1月").arg(period));
    // A second query on the same window replaces the first one's captions and rows, so the rows
    // searched below belong to level 2 and to the current period.
    ASSERT_TRUE(window->runQuery(2, false, false, period, period)) << messages.all().toStdString();
    EXPECT_EQ(window->PeriodLabel->text(), QStringLiteral("会计期间：%1月").arg(period));
    window->MainGrid->setCurrentCell(window->MainGrid->rowCount() - 1, 1);
    EXPECT_FALSE(window->monthlyComparison()) << "the total row";
    EXPECT_FALSE(window->reconcile());
    int row = -1;
    for (int r = 0; r < window->MainGrid->rowCount(); ++r)
        if (window->MainGrid->item(r, 1) && window->MainGrid->item(r, 1)->text() == u"2211")
            row = r;
    ASSERT_GE(row, 0);
    window->MainGrid->setCurrentCell(row, 1);
    EXPECT_TRUE(window->monthlyComparison());
    EXPECT_TRUE(window->reconcile());
    EXPECT_EQ(routines, (QStringList{QStringLiteral("ShowDrawBarCW"), QStringLiteral("ShowAccountReconciliation")}));
    // Here the query began at the current period, and that number is what the reconciliation
    // receives.
    EXPECT_EQ(routineArgs.value(1), (QVariantList{k2211, 0, period}));

    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("trial.pdf"));
    ASSERT_TRUE(window->print(pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf, 1, 1);
    for (const char* shown : {"2211", "应付职工薪酬", "合计", "900.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
}

// The year's book of 2211 on pages of 4 rows with both forward rows:
// the settings are the defaults until written, the pages follow the
// rows, and a print records its end page so that the next one goes on.
TEST_P(BookWindows, BookPrintJobLaysTheYearOnPagesAndContinuesWhereItEnded)
{
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    auto restore = qScopeGuard([] { print::setTemplateFolder(QString()); });
    sql(QStringLiteral("DELETE FROM Pz_ationprint"));
    books::BookPrintJob job(dm());
    // False says that nothing was stored, yet the job is ready to use: it holds the defaults and
    // stands on this account, so writeSettings() below stores them for 2211 and the next read
    // finds them.
    EXPECT_FALSE(job.readSettings(k2211)) << "no settings yet";
    EXPECT_EQ(job.settings().rowsPerPage, 80);
    EXPECT_TRUE(job.settings().newPageEachMonth);
    job.settings().direction = QStringLiteral("l");
    job.settings().rowsPerPage = 4;
    job.settings().printNext = job.settings().nextTotal = job.settings().printBefore = job.settings().beforeTotal = true;
    // With this on, a month would begin on a new page, and the layout traced below would not
    // depend on the row count alone.
    job.settings().newPageEachMonth = false;
    ASSERT_TRUE(job.writeSettings()) << messages.all().toStdString();
    ASSERT_TRUE(job.readSettings(k2211));
    EXPECT_EQ(job.settings().rowsPerPage, 4);
    EXPECT_EQ(job.settings().code, QStringLiteral("2211"));
    ASSERT_TRUE(job.prepare()) << messages.all().toStdString();
    // 期初金额 借 500, 贷 300, 平, 贷 100, 当前合计, 本年累计.
    ASSERT_EQ(job.pool().size(), 6);
    // The pool holds the book's rows as text before they are divided into pages; laid() holds the
    // same rows with the forward rows put in between.
    EXPECT_EQ(job.pool()[0].direction, QStringLiteral("借"));
    EXPECT_EQ(job.pool()[0].balance, QStringLiteral("500"));
    EXPECT_EQ(job.pool()[3].balance, QStringLiteral("100"));
    // Four rows to a page with a forward row at the foot leaves three for the book. Page 1 has the
    // opening, Cr 800, Dr 300 and the forward row at index 3. Page 2 opens with its forward row at
    // index 4 and takes the other three, so six rows need two pages.
    EXPECT_EQ(job.laid()[3].voucher, QStringLiteral("见次页")) << "the third line is due at the foot of page 1";
    EXPECT_EQ(job.laid()[3].cr, QStringLiteral("800"));
    EXPECT_EQ(job.laid()[4].voucher, QStringLiteral("承前页"));
    EXPECT_EQ(job.pageCount(), 2);
    EXPECT_EQ(job.proposedRange(), std::pair(1, 2));
    // A range that runs backwards gives -1 and a message before anything is printed. An end beyond
    // the book, as in the next print, is accepted and cut to the last page.
    EXPECT_EQ(job.print(2, 1, print::pmPdf, dir.file(QStringLiteral("x.pdf"))), -1);
    EXPECT_TRUE(messages.contains(u"您配置的打印的页数有错误！"));
    EXPECT_GE(job.print(1, 9, print::pmPdf, dir.file(QStringLiteral("book.pdf"))), 1) << messages.all().toStdString();
    EXPECT_TRUE(test::pdfText(dir.file(QStringLiteral("book.pdf"))).contains(QStringLiteral("见次页")));
    ASSERT_TRUE(job.readSettings(k2211));
    EXPECT_EQ(job.settings().printed, 2) << "the end page, clipped to the book";
    // The pages are laid out again after the settings are read, since the proposal needs both the
    // recorded end page and the page count. With page 2 of 2 printed it offers page 2 once more
    // and not a range past the end.
    job.prepare();
    EXPECT_EQ(job.proposedRange(), std::pair(2, 2));
}

// The print window: the defaults keep the account, 打印 asks for 准备数据
// first, the settings dialog's choice is written and shown.
TEST_P(BookWindows, BookPrintWindowPreparesAndPrintsTheProposedPages)
{
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    auto restore = qScopeGuard([] { print::setTemplateFolder(QString()); });
    sql(QStringLiteral("DELETE FROM Pz_ationprint"));
    // The form is given an account with default settings and no stored ones, so the texts below
    // show what the defaults say.
    books::BookPrintSettings account;
    account.acid = k2211;
    account.code = QStringLiteral("2211");
    account.name = QStringLiteral("应付职工薪酬");
    account.direction = QStringLiteral("l");
    books::TAtypePrintForm form(dm(), account);
    EXPECT_EQ(form.AtypeNameLabel->text(), QStringLiteral("2211应付职工薪酬"));
    EXPECT_EQ(form.SettingLabels[0]->text(), QStringLiteral("不打印见次页行"));
    EXPECT_EQ(form.SettingLabels[4]->text(), QStringLiteral("每月报表使用新的一页"));
    EXPECT_EQ(form.printPages(print::pmPdf, dir.file(QStringLiteral("a.pdf"))), -1);
    EXPECT_EQ(messages.last(), books::kPrepareFirst);
    // The dialog works on a copy of the settings. Nothing changes in the job until its settings()
    // are assigned back, and nothing on the server until writeSettings() is called.
    books::TAtypePrintConfigForm config(form.job().settings());
    config.PrintNext->setChecked(true);
    config.HowManyRow_Edit->setText(QStringLiteral("4"));
    form.job().settings() = config.settings();
    ASSERT_TRUE(form.job().writeSettings());
    ASSERT_TRUE(form.prepareData()) << messages.all().toStdString();
    EXPECT_EQ(form.SettingLabels[0]->text(), QStringLiteral("打印见次页行"));
    // Four rows with one taken by the foot leave three on page 1, and page 2 has no opening
    // forward row, so it takes the other three of the six: two pages.
    EXPECT_EQ(form.SettingLabels[8]->text(), QStringLiteral("账表的总页数：2"));
    EXPECT_EQ(form.BeginPage_Edit->text(), QStringLiteral("1"));
    EXPECT_EQ(form.EndPage_Edit->text(), QStringLiteral("2"));
    EXPECT_GE(form.printPages(print::pmPdf, dir.file(QStringLiteral("b.pdf"))), 1) << messages.all().toStdString();
    EXPECT_EQ(form.SettingLabels[7]->text(), QStringLiteral("已经打印的页数：2"));
    EXPECT_EQ(books::settingsTexts(form.job().settings(), 2).value(6), QStringLiteral("每页打印的行数：4"));
    // The head: the book's name, the company, the print date, the maker, the account's name and code.
    const DataPacket& head = forms::PrintHeadData();
    // The head is shared by all prints and keeps the fields of the last one. The order of the
    // names matters, for the values below are read by their index.
    QStringList headNames;
    for (int f = 0; f < head.fieldCount(); ++f)
        headNames << head.fields().at(f).name;
    EXPECT_EQ(headNames,
              (QStringList{QStringLiteral("表名"), QStringLiteral("单位名称"), QStringLiteral("打印日期"), QStringLiteral("制表人"),
                           QStringLiteral("科目名称"), QStringLiteral("科目编号")}));
    EXPECT_EQ(head.value(0, 2).toString(), dm().login().LoginDate.toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(head.value(0, 3).toString(), dm().login().LoginOperatorName);
    EXPECT_EQ(head.value(0, 0).toString(), QStringLiteral("应付职工薪酬 明细账(2211)"));

    // 配置 after 准备数据 drops the pages with its message; 打印 then asks for 准备数据.
    EXPECT_TRUE(form.markSet(2));
    // configure() does not return until its dialog is closed, so the answer is queued beforehand
    // and runs in the dialog's own event loop. The cast makes sure that the settings dialog is the
    // one in front.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<books::TAtypePrintConfigForm*>(QApplication::activeModalWidget())) {
            d->HowManyRow_Edit->setText(QStringLiteral("5"));
            d->acceptSettings();
        }
    });
    form.configure();
    EXPECT_EQ(messages.last(), QStringLiteral("您已经更改了打印的配置，请重新准备数据！"));
    // All three marks are cleared, not just the last one, so printing is refused until the
    // preparation has run from its start.
    EXPECT_FALSE(form.markSet(0) || form.markSet(1) || form.markSet(2));
    EXPECT_EQ(form.SettingLabels[6]->text(), QStringLiteral("每页打印的行数：5"));
    EXPECT_EQ(form.printPages(print::pmPdf, dir.file(QStringLiteral("c.pdf"))), -1);
    EXPECT_EQ(messages.last(), books::kPrepareFirst);
    EXPECT_EQ(form.CheckListBox1->count(), 5);
    EXPECT_EQ(form.CheckListBox1->item(4)->text(), QStringLiteral("重排完毕，进行打印"));
    // 选择科目's account takes its own settings; the pages are to be prepared again.
    ASSERT_TRUE(form.prepareData());
    // The data is prepared just before, so the mark is set when the account changes and its loss
    // is due to takeAccount(). The four texts are id, code, name and direction.
    form.takeAccount({k1001, QStringLiteral("1001"), QStringLiteral("库存现金"), QStringLiteral("d")});
    EXPECT_EQ(form.AtypeNameLabel->text(), QStringLiteral("1001库存现金"));
    EXPECT_FALSE(form.markSet(2));
    EXPECT_EQ(form.job().settings().acid, k1001);
}

// The print selection: the kind buttons list their accounts (a parent with
// ".."), 确定 on a blank row does nothing, the other items print the cover
// and the title page of the account picked, or of the one printed last.
TEST_P(BookWindows, BookPrintSelectionListsTheKindsAndPrintsTheCoverOfTheAccount)
{
    test::TempDir dir;
    print::setTemplateFolder(dir.path());
    QStringList printed;
    auto& hooks = print::interaction();
    // With these hooks the case needs no printer. The chooser notes the title from the print head
    // and then declines, so each entry in the list stands for a print that had its head filled and
    // got as far as choosing a printer.
    hooks.printerAvailable = [] { return false; };
    hooks.choosePrinter = [&](QWidget*, QPrinter&) {
        printed << forms::PrintHeadData().value(0, 2).toString();
        return false;
    };
    hooks.notice = [](QWidget*, const QString&) {};
    // The chooser holds a reference to the list of titles. The guard is declared after that list,
    // so the hooks are put back before the list is destroyed.
    auto restore = qScopeGuard([] {
        print::resetInteraction();
        print::setTemplateFolder(QString());
    });

    books::TAtypePrintSelectForm select(dm(), u'D');
    EXPECT_EQ(select.windowTitle(), QStringLiteral("账表打印选择框"));
    // The list's proportions, kept when the dialog is resized.
    for (const QSize size : {QSize(420, 360), QSize(600, 520)}) {
        select.resize(size);
        select.show();
        // The layout reacts to the new size through events, so they are handled before the grid is
        // measured.
        QApplication::processEvents();
        const int w = select.Main_Grid->width(), h = select.Main_Grid->height();
        // Multiplied first and divided last, in whole numbers: a width of 425 gives columns of 60,
        // 140 and 180. Dividing first would turn 12 / 85 into 0.
        EXPECT_EQ(select.Main_Grid->columnWidth(0), w * 12 / 85) << w;
        EXPECT_EQ(select.Main_Grid->columnWidth(1), w * 28 / 85) << w;
        EXPECT_EQ(select.Main_Grid->columnWidth(2), w * 36 / 85) << w;
        EXPECT_EQ(select.Main_Grid->verticalHeader()->defaultSectionSize(), h * 17 / 150) << h;
    }
    select.hide();
    EXPECT_TRUE(select.Detail_Button->isChecked());
    EXPECT_FALSE(select.Select_Button->isEnabled());
    // Two steps: the accounts of the kind are fetched from the server, then the grid is filled
    // from them. The kind buttons used below do both by themselves.
    ASSERT_TRUE(select.listAccounts());
    select.fillList();
    // The list row of an account code, -1 for none.
    const auto rowIn = [](const books::TAtypePrintSelectForm& form, const QString& code) {
        for (int r = 0; r < form.Main_Grid->rowCount(); ++r)
            if (form.Main_Grid->item(r, 1) && form.Main_Grid->item(r, 1)->text() == code)
                return r;
        return -1;
    };
    const auto rowOf = [&](const QString& code) { return rowIn(select, code); };
    const int detailRows = sqlValue(QStringLiteral("SELECT COUNT(*) FROM ation_pz WHERE deled = 0 AND lel >= 2")).toInt();
    // There are two blank rows after the accounts and at least eight rows in all: 3 accounts give
    // 8 rows, 50 give 52. The last row is therefore blank for any number of accounts, which the
    // check on a blank row below makes use of.
    EXPECT_EQ(select.Main_Grid->rowCount(), std::max(8, detailRows + 2));
    // The parent is looked up in the chart, so the case does not depend on which accounts of the
    // set have children. An empty answer would make the check on its mark pointless, hence the
    // ASSERT.
    const QString parentCode =
        sqlValue(QStringLiteral("SELECT MIN(aCode) FROM ation_pz WHERE deled = 0 AND lel >= 2 AND child > 0")).toString();
    ASSERT_FALSE(parentCode.isEmpty());
    ASSERT_GE(rowOf(parentCode), 0);
    EXPECT_TRUE(select.Main_Grid->item(rowOf(parentCode), 0)->text().endsWith(QStringLiteral(".."))) << parentCode.toStdString();
    EXPECT_FALSE(select.Main_Grid->item(rowOf(QStringLiteral("2211")), 0)->text().endsWith(QStringLiteral("..")));
    // 日记账: the cash and bank accounts only.
    select.Cash_Button->setChecked(true);
    EXPECT_EQ(select.kind(), u'C');
    EXPECT_GE(rowOf(QStringLiteral("1001")), 0);
    EXPECT_LT(rowOf(QStringLiteral("2211")), 0);
    // A blank row does nothing.
    select.Main_Grid->setCurrentCell(select.Main_Grid->rowCount() - 1, 0);
    // Refused without a message box: the return value alone tells that the row held no account.
    EXPECT_FALSE(select.confirm());

    // 其它项目 without an account asks for one; with 选择科目's account row 1 prints the cover.
    select.Other_Button->setChecked(true);
    EXPECT_TRUE(select.Select_Button->isEnabled());
    EXPECT_EQ(select.Main_Grid->item(0, 2)->text(), QStringLiteral("账表封面"));
    EXPECT_EQ(select.Main_Grid->item(1, 2)->text(), QStringLiteral("账表扉页"));
    select.Main_Grid->setCurrentCell(0, 0);
    // Gives the message box its answer in advance, as no one is there to press the button.
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(select.confirm());
    EXPECT_EQ(messages.last(), QStringLiteral("请您先选择会计科目！"));
    select.takeOtherAccount({k2211, QStringLiteral("2211"), QStringLiteral("应付职工薪酬"), QStringLiteral("l")});
    EXPECT_EQ(select.Atype_Label->text(), QStringLiteral("科目名称：应付职工薪酬←"));
    select.confirm();
    // One entry, although confirm() was called twice by now: the first call stopped at the
    // question for an account and did not reach the printer.
    EXPECT_EQ(printed, QStringList{QStringLiteral("应付职工薪酬明细账")});
    EXPECT_EQ(forms::PrintHeadData().value(0, 1).toString(), QStringLiteral("2211"));
    select.Main_Grid->setCurrentCell(1, 0);
    select.confirm();
    EXPECT_EQ(printed.size(), 2) << "the title page";

    // A journal account printed from the list is the account of the cover after it.
    books::TAtypePrintSelectForm journals(dm(), u'C');
    QStringList opened;
    // The list again after the print window closes: a name changed meanwhile shows.
    const QString cashName = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE aCode = '1001'")).toString();
    // The new name is written to a database that other cases share, and some of them expect 库存现金.
    // The guard puts the old name back even if an ASSERT ends the case before its last line.
    auto renameBack = qScopeGuard([&] { sql(QStringLiteral("UPDATE ation_pz SET wh_mc = '%1' WHERE aCode = '1001'").arg(cashName)); });
    // Stands in for the print window. It notes the account it was given and renames it, as if the
    // change had been made while the window was open.
    journals.openPrintWindow = [&](const books::BookPrintSettings& a) {
        opened << a.code + a.name + a.direction;
        sql(QStringLiteral("UPDATE ation_pz SET wh_mc = '现金（改）' WHERE aCode = '1001'"));
    };
    ASSERT_TRUE(journals.listAccounts());
    journals.fillList();
    const auto journalRow = [&](const QString& code) { return rowIn(journals, code); };
    ASSERT_GE(journalRow(QStringLiteral("1001")), 0);
    journals.Main_Grid->setCurrentCell(journalRow(QStringLiteral("1001")), 0);
    EXPECT_TRUE(journals.confirm());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("1001"))) << opened.first().toStdString();
    EXPECT_EQ(journals.Main_Grid->item(journalRow(QStringLiteral("1001")), 2)->text(), QStringLiteral("现金（改）"));
    journals.Other_Button->setChecked(true);
    journals.Main_Grid->setCurrentCell(0, 0);
    journals.confirm();
    // No account was picked for the cover in this form, so 1001 can only have been kept from the
    // journal printed just before.
    EXPECT_EQ(forms::PrintHeadData().value(0, 1).toString(), QStringLiteral("1001"));
}

// The settings dialog's 确定 refuses what cannot be printed, in its order,
// and stays open; the caller's settings change only after 确定 passed.
TEST_P(BookWindows, TheBookPrintSettingsRefuseRowsThatCannotBePrinted)
{
    // One row of the table below: the state of the four boxes, the text typed as the row count and
    // the refusal expected. beforeAfter is set where the box for the forward row at the top has to
    // be on afterwards.
    struct Case {
        const char* what;
        bool next, nextTotal, before, beforeTotal;
        const char* rows;
        QString refusal; // empty: accepted
        bool beforeAfter = false;
    };
    const QString range = QStringLiteral("您配置的每页打印的行数有错误，\r请您再配置一次！");
    const QString sum = QStringLiteral("您配置的每页打印的行数有错误，\r每页打印的总行数不能等于打印承前见次行之和。\r请您再配置一次！");
    // The rows per page may be 1 to 80, and text that is no number is refused like a number out of
    // range. Each forward row takes one row from the book: one of them on a page of 1, or both on
    // a page of 2, would leave nothing, while both on a page of 3 leave one.
    const Case cases[] = {
        {"the defaults", false, false, false, false, "80", {}},
        {"见次页合计 without 见次页", false, true, false, false, "40", QStringLiteral("打印见次页合计行也必须打印见次页行！")},
        {"0 rows", false, false, false, false, "0", range},
        {"81 rows", false, false, false, false, "81", range},
        {"no number", false, false, false, false, "x", range},
        {"见次页 with 1 row", true, false, false, false, "1", sum},
        {"承前页 with 1 row", false, false, true, false, "1", sum},
        {"both with 2 rows", true, false, true, false, "2", sum},
        {"both with 3 rows", true, true, true, true, "3", {}, true},
        {"承前页合计 alone brings 承前页", false, false, false, true, "30", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        books::BookPrintSettings s;
        s.rowsPerPage = 80;
        books::TAtypePrintConfigForm config(s);
        EXPECT_EQ(config.windowTitle(), QStringLiteral("账表打印配置框"));
        config.PrintNext->setChecked(c.next);
        config.PrintNextTotal->setChecked(c.nextTotal);
        config.PrintBefore->setChecked(c.before);
        config.PrintBeforeTotal->setChecked(c.beforeTotal);
        config.HowManyRow_Edit->setText(QString::fromLatin1(c.rows));
        messages.answers = {forms::mrOk};
        // Remembered so that an accepted case can show that no message was added, and not merely
        // that the last one was a different one.
        const qsizetype shown = messages.shown.size();
        EXPECT_EQ(config.acceptSettings(), c.refusal.isEmpty());
        if (!c.refusal.isEmpty())
            EXPECT_EQ(messages.last(), c.refusal);
        else if (!c.beforeTotal || c.before)
            EXPECT_EQ(messages.shown.size(), shown) << "no message";
        EXPECT_EQ(config.result(), c.refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        // After a refusal there is nothing more to look at. For an accepted case the typed text
        // must have become the number, and the box for the top forward row must be on if it was
        // ticked or if its total brought it along.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(config.settings().rowsPerPage, QString::fromLatin1(c.rows).toInt());
            EXPECT_EQ(config.settings().printBefore, c.before || c.beforeAfter);
        }
    }
    EXPECT_EQ(books::TAtypePrintConfigForm({}).PrintNext->text(), QStringLiteral("打印“见次页”行"));
}

// The general ledger's conditions without a window: the level and period
// checks, what 确定 hands on, and the "ZFLZ" slots both ways; the account
// edits resolved in the server's account list ("00000" when no single one).
TEST_P(BookWindows, GeneralLedgerConditionsCheckTheRangesAndKeepTheirSlots)
{
    DataPacket list;
    ASSERT_GE(books::loadBookAccounts(dm(), QStringLiteral("A"), books::kAllAccountsId, books::kAllAccountsId, list), 0);
    // Turns typed text into an id. Text that finds no single account gives the id for all
    // accounts, so an empty edit and an unknown name both mean no limit.
    auto resolve = [&](const QString& text) {
        books::ResolvedAccount a;
        return books::findListedAccount(list, text, a) ? a.id : books::kAllAccountsId;
    };
    EXPECT_EQ(resolve(QStringLiteral("2211")), k2211);
    EXPECT_EQ(resolve(QStringLiteral("kucunxianjin")), k1001) << "the mnemonic, case ignored";
    EXPECT_EQ(resolve(QStringLiteral("1001 库存现金")), k1001) << "the text up to its first blank";
    EXPECT_EQ(resolve(QStringLiteral("no such")), books::kAllAccountsId);
    EXPECT_EQ(resolve(QString()), books::kAllAccountsId);

    struct Case {
        int startLevel, endLevel, startPeriod, endPeriod;
        bool leaves;
        QString refusal;
        int levelFrom, levelTo, periodFrom, periodTo;
    };
    // Levels are sent one higher than chosen, so 2 becomes 3 and 9 becomes 10. Period 13 stands
    // for the current one, 5 here, and is replaced before the ends are compared: 13 to 3 is 5 to
    // 3, and 6 to 13 is 6 to 5, both refused. With leaves only, the range 3 to 2 passes and 1 to
    // 10 is sent.
    const Case cases[] = {
        {3, 2, 1, 1, false, books::kStartLevelAfterEnd, 0, 0, 0, 0},
        {2, 2, 1, 1, false, {}, 3, 3, 1, 1},
        {1, 9, 13, 13, false, {}, 2, 10, 5, 5},
        {3, 2, 2, 4, true, {}, 1, 10, 2, 4}, // the levels do not count with the leaves
        {1, 9, 13, 3, false, books::kStartPeriodAfterEnd, 0, 0, 0, 0},
        {1, 9, 6, 13, false, books::kStartPeriodAfterEnd, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        books::GeneralLedgerConditions c;
        c.startLevel = k.startLevel;
        c.endLevel = k.endLevel;
        c.startPeriod = k.startPeriod;
        c.endPeriod = k.endPeriod;
        c.leavesOnly = k.leaves;
        c.startAccountText = QStringLiteral("2211");
        books::GeneralLedgerRequest r;
        EXPECT_EQ(c.confirm(resolve, 5, r), k.refusal) << k.startLevel << ".." << k.endLevel << " " << k.startPeriod << ".." << k.endPeriod;
        if (!k.refusal.isEmpty())
            continue;
        // The end account was left empty in every case, so the range runs from 2211 to the id for
        // all accounts.
        EXPECT_EQ(std::tuple(r.startLevel, r.endLevel, r.startPeriod, r.endPeriod, r.fromAccount, r.toAccount),
                  std::tuple(k.levelFrom, k.levelTo, k.periodFrom, k.periodTo, k2211, books::kAllAccountsId));
    }

    books::GeneralLedgerConditions c;
    c.startAccountId = k2211;
    c.startAccountText = QStringLiteral("2211");
    c.startLevel = 2;
    c.endLevel = 3;
    c.display = 1;
    c.noActivityHidden = true;
    c.startPeriod = 2;
    // A scheme has 20 places and this book fills the first twelve. The levels are stored as they
    // are sent, 3 and 4 for the choices 2 and 3, and applyScheme() has to take the one off again.
    const QStringList saved = c.schemeSlots();
    ASSERT_EQ(saved.size(), 20);
    EXPECT_EQ(saved.mid(0, 12),
              (QStringList{k2211, QStringLiteral("2211"), books::kAllAccountsId, QString(), QStringLiteral("0"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("13")}));
    books::GeneralLedgerConditions back;
    back.leavesOnly = true;
    // The flag is set beforehand to show that applying a scheme replaces what was there. Leaving
    // out the twelfth place must give 13, the value for the current period, as the end.
    back.applyScheme(saved.mid(0, 11)); // an empty Condition12 is "本月"
    EXPECT_EQ(std::tuple(back.startAccountId, back.leavesOnly, back.startLevel, back.endLevel, back.display, back.noActivityHidden,
                         back.startPeriod, back.endPeriod),
              std::tuple(k2211, false, 2, 3, 1, true, 2, 13));
}

// The journals' conditions without a window: the account resolved in the
// kind's list from the server (a bank account is not in the cash list),
// the ranges, the record handed back and the slots of a scheme by dates.
TEST_P(BookWindows, JournalConditionsResolveInTheKindsListAndFillTheRecord)
{
    DataPacket cash;
    ASSERT_GE(books::loadBookAccounts(dm(), QStringLiteral("C"), books::kAllAccountsId, books::kAllAccountsId, cash), 0);
    // The list handed to the lookup decides which accounts exist for the dialog. 1002 is a proper
    // account of the set, but it is not in the cash list, so it is refused as if it were unknown.
    auto resolve = [&](const QString& text, books::ResolvedAccount& a) { return books::findListedAccount(cash, text, a); };
    auto dates = [this](int p, QString& b, QString& e) { return dm().GetPeriodDates(p, b, e); };

    books::JournalConditions c = books::JournalConditions::defaults(QDate::fromString(from, Qt::ISODate));
    books::BookQuery record;
    // A marker that shows confirm() fills in its own fields and leaves the rest of the caller's
    // record alone.
    record.Eacid = QStringLiteral("kept");
    c.accountText = QStringLiteral("1002");
    EXPECT_EQ(c.confirm(resolve, dates, period, record), books::kNoJournalAccount);
    c.accountText = QStringLiteral("1001 库存现金");
    c.withUnposted = true;
    c.lOther = 1;
    c.lVisable = 1;
    ASSERT_EQ(c.confirm(resolve, dates, period, record), QString());
    EXPECT_EQ(std::tuple(record.Sacid, record.aCode, record.wh_mc, record.Direction, record.DepartmentId),
              std::tuple(k1001, QStringLiteral("1001"), QStringLiteral("库存现金"), QStringLiteral("d"), books::kAllAccountsId));
    // The period was given as the current month, and dates() turned it into the first and last
    // day. The wish for unposted vouchers reaches the record as laccte 1.
    EXPECT_EQ(std::tuple(record.StartDate, record.EndDate, record.laccte, record.lOther, record.lVisable, record.Eacid),
              std::tuple(from, to, 1, 1, 1, QStringLiteral("kept")));

    c.byPeriod = false;
    // Both ends on one day is the narrowest range allowed; moving the start one day further is the
    // first one refused.
    c.startDate = c.endDate = QDate::fromString(to, Qt::ISODate);
    ASSERT_EQ(c.confirm(resolve, dates, period, record), QString()) << "a range of one day";
    EXPECT_EQ(record.StartDate, to);
    c.startDate = c.endDate.addDays(1);
    EXPECT_EQ(c.confirm(resolve, dates, period, record), books::kStartDateAfterEnd);

    c.accountId = k1001;
    // The start is still one day after the end. Slots are written and read back without a check of
    // the range, which belongs to confirm().
    const QStringList saved = c.schemeSlots();
    EXPECT_EQ(saved.mid(0, 8),
              (QStringList{QStringLiteral("0"), c.startDate.toString(Qt::ISODate), to, k1001, QStringLiteral("1001 库存现金"),
                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    books::JournalConditions back;
    back.applyScheme(saved);
    EXPECT_EQ(std::tuple(back.byPeriod, back.startDate, back.endDate, back.accountId, back.lOther, back.lVisable, back.withUnposted),
              std::tuple(false, c.startDate, c.endDate, k1001, 1, 1, true));
    books::JournalConditions empty;
    EXPECT_EQ(empty.schemeRefusal(), books::kEmptyJournalAccount);
}

// The general ledger's dialog: the defaults, a reversed level range kept
// open, 确定 with a scheme marked as last used and the next opening on it,
// and the window queried on what it hands back.
TEST_P(BookWindows, GeneralLedgerConditionsDialogHandsTheRangeToTheWindow)
{
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    {
        books::TFrmClassCountQuery dialog(dm());
        ASSERT_TRUE(dialog.ready()) << messages.all().toStdString();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("总分类账条件选择"));
        EXPECT_EQ(std::tuple(dialog.ComBox_SLevel->currentText(), dialog.ComBox_ELevel->currentText(),
                             dialog.ComBox_SPeriod->currentText()),
                  std::tuple(QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("本月")));
        EXPECT_TRUE(dialog.Show_All->isChecked());
        // The boxes count from 0 while their texts start at 1, so these are the levels 3 and 2.
        dialog.ComBox_SLevel->setCurrentIndex(2);
        dialog.ComBox_ELevel->setCurrentIndex(1);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(messages.last(), books::kStartLevelAfterEnd);
        dialog.Edit_SAtype->setText(QStringLiteral("2211"));
        dialog.Edit_EAtype->setText(QStringLiteral("2211"));
        dialog.ComBox_ELevel->setCurrentIndex(0); // the first level below the classes, sent as 2
        dialog.ComBox_SLevel->setCurrentIndex(0);
        dialog.CheckBox_FaSheng->setChecked(true);
        // The scheme is stored with the values the dialog shows at this moment, so it comes after
        // all edits. The accept() that follows marks it as last used.
        ASSERT_TRUE(dialog.Schemes->addScheme(QStringLiteral("应付职工薪酬"))) << messages.all().toStdString();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.all().toStdString();
        const books::GeneralLedgerRequest& r = dialog.request();
        EXPECT_EQ(std::tuple(r.fromAccount, r.toAccount, r.startLevel, r.endLevel, r.noActivityHidden, r.endPeriod),
                  std::tuple(k2211, k2211, 2, 2, true, period));
        QPointer<books::TFrmClassCount> window = new books::TFrmClassCount(dm());
        auto close = qScopeGuard([&] { delete window; });
        ASSERT_TRUE(window->query(r)) << messages.all().toStdString();
        EXPECT_EQ(window->ledger().accountId(), k2211);
        EXPECT_EQ(window->AGrid_Class->Model().GetCell(21, window->AGrid_Class->Model().DataRowCount() - 1), QStringLiteral("100"));
        // "无发生数据不显示" over every first-level account: the ones moved in the year stay.
        books::GeneralLedgerRequest all = r;
        // The same request is run twice, first with every account and then without those that did
        // not move. Just the one flag differs, so the smaller count is its doing.
        all.fromAccount = all.toAccount = books::kAllAccountsId;
        all.noActivityHidden = false;
        ASSERT_TRUE(window->query(all)) << messages.all().toStdString();
        const qsizetype every = window->ledger().accounts().rowCount();
        all.noActivityHidden = true;
        ASSERT_TRUE(window->query(all)) << messages.all().toStdString();
        QStringList moved;
        for (int i = 0; i < window->ledger().accounts().rowCount(); ++i)
            moved.append(window->ledger().accounts().value(i, window->ledger().accounts().fieldIndex(u"dataid")).toString());
        EXPECT_LT(moved.size(), every);
        EXPECT_TRUE(moved.contains(k2211) && moved.contains(k1001)) << moved.join(u',').toStdString();
        // Together ("显示选项" 0): the accounts one after another, an empty row between two.
        all.display = 0;
        ASSERT_TRUE(window->query(all)) << messages.all().toStdString();
        const auto& grid = window->AGrid_Class->Model();
        // Each account takes one opening row and two for each period of the range. For a range of
        // one period that is 3 rows, and two accounts make 2 * 3 + 1 = 7 with the empty row
        // between them: row 4 is empty and row 5 is the second opening.
        const int perAccount = 1 + 2 * (period - r.startPeriod + 1);
        EXPECT_EQ(grid.DataRowCount(), moved.size() * perAccount + moved.size() - 1);
        EXPECT_EQ(grid.GetCell(4, perAccount + 1), QString()) << "the empty row";
        EXPECT_EQ(grid.GetCell(4, perAccount + 2), QStringLiteral("期初余额"));
        EXPECT_EQ(window->ledger().accountAtRow(perAccount + 2), moved.value(1));
        EXPECT_EQ(window->ledger().accountAtRow(perAccount + 1), QString());
        // All accounts stand in the one grid, so there is no next account to step to.
        EXPECT_FALSE(window->AcNext->isEnabled());
    }
    books::TFrmClassCountQuery again(dm());
    EXPECT_EQ(again.Schemes->Tree_MyAccount->currentItem()->text(0), QStringLiteral("应付职工薪酬"));
    EXPECT_EQ(std::tuple(again.Edit_SAtype->text(), again.ComBox_SLevel->currentText(), again.CheckBox_FaSheng->isChecked()),
              std::tuple(QStringLiteral("2211"), QStringLiteral("1"), true));
}

// The cash journal's dialog: its caption, a bank account refused, a
// scheme without an account refused, 确定 filling the record the journal
// window shows, and a scheme by dates reopened with its dates.
TEST_P(BookWindows, JournalConditionsDialogFillsTheRecordOfTheCashJournal)
{
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    books::BookQuery record;
    {
        books::TFrmEveryDayQuery dialog(dm(), u'C', record);
        ASSERT_TRUE(dialog.ready()) << messages.all().toStdString();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("现金日记账选择框"));
        EXPECT_TRUE(dialog.Rb_Period->isChecked());
        EXPECT_TRUE(dialog.Other_Spread->isChecked());
        // A scheme needs an account even before anything is confirmed, and the refusal leaves
        // nothing stored.
        EXPECT_FALSE(dialog.Schemes->addScheme(QStringLiteral("现金")));
        EXPECT_EQ(messages.last(), books::kEmptyJournalAccount);
        dialog.Edit_Atype->setText(QStringLiteral("1002"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(messages.last(), books::kNoJournalAccount);
        dialog.Edit_Atype->setText(QStringLiteral("1001"));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.all().toStdString();
        // Copied out of the dialog, because the second and third dialog of this case are opened
        // with it after this one is gone.
        record = dialog.record();
        EXPECT_EQ(std::tuple(record.Sacid, record.StartDate, record.EndDate), std::tuple(k1001, from, to));
        QPointer<books::TFrmDetailCount> window = new books::TFrmDetailCount(dm(), books::DetailLedger::Book::Journal, u'C');
        auto close = qScopeGuard([&] { delete window; });
        window->ledger().query() = record;
        // No account is named here, unlike in the cases that open 2211, so the range in the record
        // alone decides what is loaded.
        ASSERT_GE(window->ledger().loadAccounts(QString()), 0);
        ASSERT_TRUE(window->refill()) << messages.all().toStdString();
        EXPECT_EQ(window->ledger().query().Sacid, k1001);
        EXPECT_EQ(window->ledger().rows().first().caption, QStringLiteral("期    初"));
    }
    {
        books::TFrmEveryDayQuery dialog(dm(), u'C', record);
        dialog.Rb_Date->click();
        // The start is one day after the end, and accept() is refused. Moving the end to the last
        // day of the period makes the range good before it is stored as a scheme.
        dialog.DateTime_Start->setDate(QDate::fromString(from, Qt::ISODate).addDays(1));
        dialog.DateTime_End->setDate(QDate::fromString(from, Qt::ISODate));
        dialog.Edit_Atype->setText(QStringLiteral("1001"));
        dialog.accept();
        EXPECT_EQ(messages.last(), books::kStartDateAfterEnd);
        dialog.DateTime_End->setDate(QDate::fromString(to, Qt::ISODate));
        // Stored but not confirmed, so no scheme is marked as last used. The next dialog takes it
        // because it is the first in the list.
        ASSERT_TRUE(dialog.Schemes->addScheme(QStringLiteral("现金"))) << messages.all().toStdString();
    }
    books::TFrmEveryDayQuery again(dm(), u'C', record);
    EXPECT_TRUE(again.Rb_Date->isChecked());
    EXPECT_FALSE(again.ComBox_SPeriod->isVisibleTo(&again));
    EXPECT_EQ(again.DateTime_Start->date(), QDate::fromString(from, Qt::ISODate).addDays(1));
    // The account shows as it was typed, since a scheme keeps the text as well as the id.
    EXPECT_EQ(again.Edit_Atype->text(), QStringLiteral("1001"));
}

// Regression: in the general ledger of every account with movement each
// 当前累计 (本年累计) row showed a balance of 0.00 without a direction, and
// the empty row between two accounts a balance of 0.00. Over the vouchers
// of the fixture (1001 and 2211 moved): each year-to-date row carries the
// direction and the balance of its month row; the row between two
// accounts shows nothing.
TEST_P(BookWindows, GeneralLedgerYearRowsCarryTheBalanceAndTheRowBetweenAccountsIsEmpty)
{
    QPointer<books::TFrmClassCount> window = new books::TFrmClassCount(dm());
    auto close = qScopeGuard([&] { delete window; });
    books::GeneralLedgerRequest all;
    // The accounts and levels are left at the request's own defaults. Hiding what did not move
    // keeps the grid to accounts like 1001 and 2211.
    all.noActivityHidden = true;
    all.startPeriod = 1;
    all.endPeriod = period;
    ASSERT_TRUE(window->query(all)) << messages.all().toStdString();
    const auto& grid = window->AGrid_Class->Model();
    int yearRows = 0, emptyRows = 0, payroll = 0;
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        const QString caption = grid.GetCell(4, r);
        // Column 25 holds the account's code. The row noted here is used below as the opening row
        // of 2211, so the sum further down rests on the code standing on that row and on no later
        // one.
        if (grid.GetCell(25, r) == u"2211")
            payroll = r;
        // A row without a caption is taken as the one between two accounts. Every column is looked
        // at, because a stray 0.00 could stand in any amount column.
        if (caption.isEmpty()) {
            ++emptyRows;
            for (int c = 0; c < grid.bodyColCount(); ++c)
                EXPECT_EQ(grid.bodyText(c, r), QString()) << "row " << r << " column " << c;
            continue;
        }
        // Closed periods and the current one have different captions for the total since the start
        // of the year, and both are wanted. Opening and month rows are passed over.
        if (caption != u"本年累计" && caption != u"当前累计")
            continue;
        ++yearRows;
        EXPECT_FALSE(grid.GetCell(13, r).isEmpty()) << "row " << r;
        // The row above is the month's total, and at the end of a month the two balances are the
        // same by definition. Only direction and balance are compared, since the sums of debit and
        // credit may differ from the second period on.
        for (int c : {13, 21})
            EXPECT_EQ(grid.GetCell(c, r), grid.GetCell(c, r - 1)) << "row " << r << " column " << c;
    }
    // Without these two counts the loop would also pass on a grid where it found no such row at
    // all.
    EXPECT_GT(yearRows, 1);
    EXPECT_GT(emptyRows, 0) << "the rows between the accounts";
    // 2211's current year-to-date row: 贷 100, as its month row.
    ASSERT_GT(payroll, 0);
    // From the opening row it is two rows for each period to the account's last one: with the
    // opening in row 5 and period 1, that is row 7.
    const int last = payroll + 2 * period;
    EXPECT_EQ(grid.GetCell(4, last), QStringLiteral("当前累计"));
    EXPECT_EQ(grid.GetCell(13, last), QStringLiteral("贷"));
    EXPECT_EQ(grid.GetCell(21, last), QStringLiteral("100"));
}

// Each case runs on both engines, and engineName gives every run a name that tells which one it
// was.
INSTANTIATE_TEST_SUITE_P(Engines, BookWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
