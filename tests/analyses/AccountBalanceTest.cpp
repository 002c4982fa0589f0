// The account balance table against a real server holding the
// demonstration account set, on both engines: the table of the whole chart
// equal to the trial balance, its class subtotals and total, the checks of
// its conditions, and a saved condition set reopened by another session of
// the same operator.
#include "analyses/AnalysesFixture.h"

#include <cmath>

#include "modules/analyses/AccountBalance.h"
#include "modules/analyses/TFrmAtypeBalance.h"
#include "modules/analyses/TFrmAtypeBalanceQuery.h"
#include "modules/books/SchemeTreeBox.h"
#include "modules/books/TFrmDetailCount.h"
#include "print/PrintSample.h"
#include "print/PrintTemplate.h"
#include "support/TempDir.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/BookSchemes.h"
#include "session/TdmClient.h"
#include "support/LedgerBooks.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <array>
#include <map>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::k1001;
using ledra::test::k2211;
using ledra::test::TestEngine;

namespace {
// Adds nothing to the shared fixture. Its own name lets the instantiation at the end of the file
// run the TEST_P cases on both engines, while the two plain TEST cases need no server and run
// once.
class AccountBalanceTest : public test::AnalysesTest {};
} // namespace

// Runs both reports on the same books and reduces them to signed figures per account code, so that
// they can be compared as two maps whatever order their rows come in.
TEST_P(AccountBalanceTest, WholeChartEqualsTheTrialBalance)
{
    analyses::AccountBalance table(dm());
    ASSERT_TRUE(table.run(wholeChart())) << messages.all().toStdString();
    books::TrialBalance trial(dm());
    ASSERT_TRUE(trial.run(10, false, true, 1, period)) << messages.all().toStdString();

    // Per account code: opening, debit, credit and closing, signed.
    using Figures = std::array<qint64, 4>;
    // Figures are whole numbers in ten-thousandths of the currency unit, so 5000000 is 500.00.
    // Comparing integers keeps the maps exact, with no rounding tolerance.
    std::map<QString, Figures> ours, theirs;
    qint64 ourClose = 0, ourDr = 0;
    int subtotals = 0;
    for (const analyses::BalanceRow& r : table.rows()) {
        if (r.kind == analyses::BalanceRow::Kind::Account) {
            ours[r.code] = {r.open, r.periodDr, r.periodCr, r.close};
            EXPECT_FALSE(r.disagrees) << r.code.toStdString();
        } else if (r.kind == analyses::BalanceRow::Kind::Subtotal) {
            ++subtotals;
            EXPECT_TRUE(r.code.endsWith(QStringLiteral("小计"))) << r.code.toStdString();
        } else {
            // A row that is neither an account nor a subtotal must be the grand total, and its
            // caption has four spaces between the two characters.
            EXPECT_EQ(r.code, QStringLiteral("合    计"));
            ourClose = r.close;
            ourDr = r.periodDr;
        }
    }
    qint64 theirDr = 0;
    for (const books::TrialRow& r : trial.rows()) {
        // The trial balance's total row is taken out before the map is filled. Otherwise it would
        // land there under its own code as if it were an account.
        if (r.total) {
            theirDr = r.rangeDr;
            continue;
        }
        // The trial balance keeps debit and credit balances in separate columns, and the balance
        // table one signed figure. Debit minus credit brings them together: a credit balance of
        // 500.00 becomes 0 - 5000000 = -5000000.
        theirs[r.code] = {r.openDr - r.openCr, r.rangeDr, r.rangeCr, r.closeDr - r.closeCr};
    }
    // The trial balance also lists the classes; the balance table lists
    // the accounts below them.
    for (auto it = theirs.begin(); it != theirs.end();)
        it = ours.count(it->first) ? std::next(it) : theirs.erase(it);
    // After the loop above, theirs holds just the codes that ours has too. The sizes therefore
    // differ when the balance table lists a code that the trial balance does not know.
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(ours, theirs);
    // The closing is the opening plus 300 less 800, which is 500 lower, or 5000000 in
    // ten-thousandths. If 2211 were absent, operator[] would insert zeros and the comparison 0 =
    // -5000000 would still fail. The insertion does no harm here because the maps have already
    // been compared.
    EXPECT_EQ(ours[QStringLiteral("2211")][3], ours[QStringLiteral("2211")][0] - 5000000) << "Cr 800 and Dr 300";
    // A parent account already contains the movements of the accounts below it, so adding up
    // several levels would count the same debit more than once.
    EXPECT_EQ(ourDr, theirDr) << "first-level accounts only are summed";
    EXPECT_EQ(ourClose, 0) << "the demonstration set balances";
    EXPECT_GE(subtotals, 2);
    // The other cases read the total through rows().last(), so this position is a rule they depend
    // on.
    EXPECT_EQ(table.rows().last().kind, analyses::BalanceRow::Kind::Total);
}

// Varies one set of conditions step by step. The level and leaf queries are checked through their
// totals, the balance bounds through the number of rows left.
TEST_P(AccountBalanceTest, FiltersByLevelLeavesAndBalanceBounds)
{
    analyses::AccountBalance table(dm());
    analyses::BalanceConditions c = wholeChart();
    // The condition counts levels from the first accounts, while a row's own level is one higher
    // because the classes stand above them. A bound of 1 therefore leaves account rows of level 2.
    c.ELevel = 1;
    ASSERT_TRUE(table.run(c));
    for (const analyses::BalanceRow& r : table.rows()) {
        if (r.kind == analyses::BalanceRow::Kind::Account) {
            EXPECT_EQ(r.level, 2) << r.code.toStdString();
        }
    }
    // Kept in a variable because the next run replaces the table's rows.
    const qint64 firstLevelTotal = table.rows().last().periodDr;

    c.LeafOnly = 1;
    // Both levels go to 0 together with LeafOnly, the form in which the confirmation hands over a
    // leaves-only choice. Parents drop out and their leaves come in, so the debit total must stay
    // what it was for the first level.
    c.SLevel = c.ELevel = 0;
    ASSERT_TRUE(table.run(c));
    EXPECT_EQ(table.rows().last().periodDr, firstLevelTotal) << "every leaf summed once";

    // Only 2211 and 1001 moved: a bound above 0 on the end balance keeps
    // the accounts with a balance.
    c = wholeChart();
    // With a single account the row count alone tells whether a bound kept it: three rows with the
    // account, two without.
    c.SAcId = c.EAcId = k2211;
    ASSERT_TRUE(table.run(c));
    ASSERT_EQ(table.rows().size(), 3) << "the account, its class subtotal, the total";
    // The bounds are magnitudes in currency units, while the row holds a signed count of
    // ten-thousandths, so a closing of -5000000 would give 500. Using the account's exact balance
    // as the bound is what separates a strict comparison from an inclusive one.
    const double balance = std::abs(double(table.rows()[0].close) / 10000.0);
    c.BalanceAbove = balance;
    ASSERT_TRUE(table.run(c));
    EXPECT_EQ(table.rows().size(), 2) << "strictly above";
    // -1 means no lower bound, the value the confirmation gives for a blank field. Without this
    // reset the earlier bound would drop the account by itself, and the check of BalanceBelow
    // would prove nothing.
    c.BalanceAbove = -1;
    c.BalanceBelow = balance;
    ASSERT_TRUE(table.run(c));
    EXPECT_EQ(table.rows().size(), 2) << "strictly below";
    // In the first case the caption is only required to end in 小计. Here it must be exactly that,
    // since no account row remains to supply a class name before it.
    EXPECT_EQ(table.rows()[0].code, QStringLiteral("小计")) << "no account: the subtotal alone";
}

// Feeds the dialog's raw state to the confirmation, without a window or a server, and compares
// both the answer and the exact message.
TEST(BalanceConditions, TheChecksOfConfirmation)
{
    // The two texts are what the operator typed, the numbers what was picked in the lists. An
    // empty message marks a case that must be accepted.
    struct Case {
        const char* above;
        const char* below;
        int sLevel, eLevel, sPeriod, ePeriod;
        QString message;
    };
    // Period 13 is the choice 本月 and is replaced by the current period, 7 in this test, before the
    // range is checked. So 12 to 13 becomes 12 to 7 and is refused as reversed, while 13 to 13
    // becomes 7 to 7 and passes. Text that is no number and a negative number have separate
    // messages for each bound.
    const QList<Case> cases{
        {"", "", 1, 9, 13, 13, QString()},
        {"100", "", 1, 9, 1, 12, QString()},
        {"", "", 3, 2, 1, 1, analyses::kLevelsReversed},
        {"", "", 1, 9, 12, 13, analyses::kPeriodsReversed},
        {"abc", "", 1, 9, 1, 1, QStringLiteral("您录入的余额大于的金额条件不正确，请重新输入！")},
        {"-1", "", 1, 9, 1, 1, QStringLiteral("您录入的余额大于的金额必须是大于或等于零的数值，请重新输入！")},
        {"", "x", 1, 9, 1, 1, QStringLiteral("您录入的余额小于的金额条件不正确，请重新输入！")},
        {"", "-5", 1, 9, 1, 1, QStringLiteral("您录入的余额小于的金额必须是大于或等于零的数值，请重新输入！")},
        {"200", "100", 1, 9, 1, 1, QStringLiteral("您录入的余额大于的金额不能比余额小于的金额还大，请重新输入！")},
    };
    for (const Case& k : cases) {
        analyses::BalanceDialogState s;
        s.aboveText = QString::fromLatin1(k.above);
        s.belowText = QString::fromLatin1(k.below);
        s.startLevel = k.sLevel;
        s.endLevel = k.eLevel;
        s.startPeriod = k.sPeriod;
        s.endPeriod = k.ePeriod;
        analyses::BalanceConditions c;
        QString message;
        // The return value and the message have to agree: true with an empty message, false with a
        // reason.
        EXPECT_EQ(analyses::confirmBalanceConditions(s, 7, c, &message), k.message.isEmpty()) << k.above << k.below;
        EXPECT_EQ(message, k.message) << k.above << "|" << k.below;
        // Just the first case gets in here. It shows that the current period passed as 7 reaches
        // the conditions, and that a blank amount becomes -1 and not 0, which would be a real
        // bound.
        if (k.message.isEmpty() && k.sPeriod == 13) {
            EXPECT_EQ(c.SPeriod, 7) << "本月 is the current period";
            EXPECT_EQ(c.BalanceAbove, -1);
        }
    }
    // Levels 5 to 2 would be refused as reversed in an ordinary query. With leaves alone they are
    // ignored, and the start level comes out as 0.
    analyses::BalanceDialogState leaves;
    leaves.leafOnly = true;
    leaves.startLevel = 5;
    leaves.endLevel = 2;
    analyses::BalanceConditions c;
    QString message;
    ASSERT_TRUE(analyses::confirmBalanceConditions(leaves, 3, c, &message)) << "levels not checked for leaves";
    EXPECT_EQ(c.LeafOnly, 1);
    EXPECT_EQ(c.SLevel, 0);
}

// Saves two sets in one session, reads them back in a second one, and then confirms the set read
// to see that it still gives usable conditions.
TEST_P(AccountBalanceTest, SavedSetReopensInAnotherSessionOfTheSameOperator)
{
    // Sets left from elsewhere would shift the count of 2 and the index 1 expected below, so the
    // table starts empty.
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    analyses::BalanceDialogState state;
    state.SAcId = k1001;
    state.SAccountText = QStringLiteral("1001");
    state.EAcId = k2211;
    state.EAccountText = QStringLiteral("2211");
    state.startLevel = 1;
    state.endLevel = 2;
    state.classText = QStringLiteral("资产类");
    state.classId = QStringLiteral("00001");
    state.startPeriod = 1;
    // 13 is saved on purpose. A set that stored the month number behind 本月 would reopen in a later
    // month on the wrong period.
    state.endPeriod = 13;
    state.aboveText = QStringLiteral("10");
    state.unposted = true;
    {
        // The block ends this object before the data module it was built on is swapped out.
        books::BookSchemes sets(dm(), analyses::kBalanceSetKind);
        // A set with default conditions goes in first, so that the set marked as used stands at
        // index 1. An answer that simply took the first set would then be noticed.
        ASSERT_TRUE(sets.add(QStringLiteral("往来"), analyses::balanceSetConditions({}))) << messages.all().toStdString();
        ASSERT_TRUE(sets.add(QStringLiteral("资产"), analyses::balanceSetConditions(state)));
        ASSERT_TRUE(sets.markUsed(QStringLiteral("资产")));
    }
    // Another session of the manager: a data module of its own, logged in anew.
    std::unique_ptr<client::TdmClient> other = std::make_unique<client::TdmClient>(demo->client->folder.path());
    // From here on dm() answers the new module, and other keeps the first one alive for the swap
    // back.
    std::swap(demo->client->dm, other);
    // Declared after other and before the second sets object, so on leaving, sets goes first, then
    // the fixture gets its own module back, and at last other deletes the second one. This order
    // also holds when an ASSERT returns early.
    const auto back = qScopeGuard([&] { std::swap(demo->client->dm, other); });
    demo->client->logIn();
    // Confirms that dm() follows the swap. If it still gave the first module, the rest would read
    // the sets back through the session that saved them.
    ASSERT_NE(&dm(), other.get());
    books::BookSchemes sets(dm(), analyses::kBalanceSetKind);
    ASSERT_TRUE(sets.load()) << messages.all().toStdString();
    ASSERT_EQ(sets.schemes().size(), 2);
    ASSERT_EQ(sets.chosen(), 1) << "the set confirmed last";
    const analyses::BalanceDialogState again = analyses::balanceStateFromSet(sets.schemes()[1].conditions);
    // Both states are compared in their stored form, which covers the whole list of saved
    // conditions in one check.
    EXPECT_EQ(analyses::balanceSetConditions(again), analyses::balanceSetConditions(state));
    EXPECT_EQ(again.endPeriod, 13) << "本月 kept as 本月";
    analyses::BalanceConditions c;
    QString message;
    ASSERT_TRUE(analyses::confirmBalanceConditions(again, period, c, &message)) << message.toStdString();
    // The choice 本月 turns into a month on confirmation, not on saving or reopening, so 13 becomes
    // the current period here.
    EXPECT_EQ(c.EPeriod, period);
    EXPECT_EQ(c.BalanceAbove, 10);
    // The profit-and-loss class: "00004" reads as the one class "损益类".
    QStringList pl = analyses::balanceSetConditions(state);
    // Item 7 of a set is the class name and item 8 the class id. Only the id is changed, so the
    // name 损益类 in the answer must come from the id and not from the 资产类 stored beside it.
    pl[8] = QStringLiteral("00004");
    EXPECT_EQ(analyses::balanceStateFromSet(pl).classId, QStringLiteral("00003"));
    EXPECT_EQ(analyses::balanceStateFromSet(pl).classText, analyses::kProfitLossClass);
}

// Takes one window through filling, switching modes, the actions on a row and printing. The steps
// build on each other: the current row decides what the actions do, and a new fill resets the
// mode.
TEST_P(AccountBalanceTest, WindowFillsDrillsDownAndPrints)
{
    auto restore = recordRoutines();
    QPointer<analyses::TFrmAtypeBalance> window = new analyses::TFrmAtypeBalance(dm());
    QPointer<books::TFrmDetailCount> ledger;
    // Set up before the first ASSERT so that an early return still frees both windows. The ledger
    // goes before the window that opened it; a QPointer is null if its window has already gone,
    // and deleting null does nothing.
    auto close = qScopeGuard([&] {
        delete ledger;
        delete window;
    });
    analyses::BalanceConditions c = wholeChart();
    c.SPeriod = period;
    // Chosen before the fill so that the check for 金额式 below proves that the query resets the
    // mode, not merely that the window starts on it.
    window->DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    ASSERT_TRUE(window->FillBalanceTable(c)) << messages.all().toStdString();
    const QString year = dm().login().LoginDate.toString(QStringLiteral("yyyy"));
    EXPECT_EQ(window->Label_Month->text(), QStringLiteral("月份：%1年%2月     ").arg(year).arg(period, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(window->DisMode_Box->currentText(), QStringLiteral("金额式")) << "a query starts on the amounts";
    QTableWidget& grid = *window->AGrid_Balance;
    EXPECT_TRUE(grid.isColumnHidden(3)) << "no quantities in 金额式";
    window->DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    EXPECT_FALSE(grid.isColumnHidden(3));
    const int row = rowOfCode(grid, QStringLiteral("2211"));
    ASSERT_GE(row, 0);
    // Looks a column up by caption, hidden ones included, so the checks do not depend on
    // positions. The first match wins, which matters for 方向, a caption that heads two columns; -1
    // means there is no such column.
    const auto columnOf = [&](const QString& caption) {
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.horizontalHeaderItem(c)->text() == caption)
                return c;
        return -1;
    };
    EXPECT_EQ(grid.item(row, columnOf(QStringLiteral("本期借方发生")))->text(), QStringLiteral("300")) << "the period's debit";
    EXPECT_EQ(grid.item(row, columnOf(QStringLiteral("本期贷方发生")))->text(), QStringLiteral("800"));
    const int total = grid.rowCount() - 1;
    EXPECT_EQ(grid.item(total, 0)->text(), QStringLiteral("合    计"));
    EXPECT_EQ(grid.item(total, 0)->background().color(), QColor(0xDB, 0xE8, 0xEE));
    EXPECT_TRUE(grid.item(total - 1, 0)->text().endsWith(QStringLiteral("小计")));

    // The total row has no account, so the three actions must refuse. The messages are cleared
    // first to make sure that the last one comes from this attempt.
    grid.setCurrentCell(total, 1);
    messages.shown.clear();
    EXPECT_EQ(window->openDetailLedger(), nullptr);
    EXPECT_EQ(messages.last(), analyses::kNoAccountOnRow);
    EXPECT_FALSE(window->monthlyComparison()) << "no account on the total row";
    EXPECT_FALSE(window->reconcile());
    grid.setCurrentCell(row, 1);
    ledger = window->openDetailLedger();
    ASSERT_NE(ledger, nullptr) << messages.all().toStdString();
    EXPECT_TRUE(window->monthlyComparison());
    EXPECT_TRUE(window->reconcile());
    // The list is compared whole and in order. It therefore also shows that the refused calls on
    // the total row started no routine, and that opening the detail ledger does not go through
    // one.
    EXPECT_EQ(routines, (QStringList{QStringLiteral("ShowDrawBarCW"), QStringLiteral("ShowAccountReconciliation")}));
    // value(1) gives an empty list if the second call was not recorded, so a missing call fails
    // the comparison instead of indexing past the end.
    EXPECT_EQ(routineArgs.value(1), (QVariantList{k2211, 0, period}));

    test::TempDir dir;
    // Printing works with a template folder inside the temporary directory, which has to be set
    // and created before the first print.
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    c.SAcId = c.EAcId = k2211;
    ASSERT_TRUE(window->FillBalanceTable(c));
    // The fill just above put the window back to 金额式, so the quantity mode has to be chosen again
    // before printing.
    window->DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    const QString pdf = dir.file(QStringLiteral("balance.pdf"));
    ASSERT_TRUE(window->print(pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf, 1, 1);
    for (const char* shown : {"2211", "应付职工薪酬", "小计", "800", "科目余额账--数量金额式"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // The quantity mode prints what it shows, its unit prices and the
    // period's and year's quantities too, legible on as many pages as it
    // takes, each band of columns with the account's code and name.
    const QString all = test::pdfText(pdf);
    for (const char* caption : {"期初单价", "本借数量", "本贷数量", "累借数量", "累贷数量", "余额数量", "余额单价"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(caption))) << caption;
    expectPrintedWhole(grid, pdf, {QStringLiteral("科目编码"), QStringLiteral("科目名称")});
    // The whole chart in every mode.
    ASSERT_TRUE(window->FillBalanceTable(wholeChart()));
    // The mode is set after the fill and the rows stay the same, so the two prints differ only in
    // the columns shown. The mode's name is also the file name, which keeps the two files apart.
    for (const QString& mode : {QStringLiteral("金额式"), QStringLiteral("数量金额式")}) {
        window->DisMode_Box->setCurrentText(mode);
        const QString chartPdf = dir.file(mode + QStringLiteral(".pdf"));
        ASSERT_TRUE(window->print(chartPdf)) << messages.all().toStdString();
        EXPECT_GT(expectPrintedWhole(grid, chartPdf, {QStringLiteral("科目编码"), QStringLiteral("科目名称")}), 1) << mode.toStdString();
    }
}

// The quantities, unit prices and foreign amounts of a row as the balance
// table computes them from the reader's columns (the reader's own figures
// are checked against the trial balance above): the foreign opening is the
// year's opening with what came before the range, the closing the opening
// with the range's movements.
TEST(AccountBalanceRows, QuantitiesAndForeignAmountsOfARow)
{
    QList<FieldInfo> fields;
    QVariantList values;
    // Adds a field and its value together. Both lists must stay in step, because the row is later
    // appended as values in field order. The field type follows from the value: text becomes a
    // string field, anything else a decimal one.
    const auto put = [&](const char* name, const QVariant& v) {
        fields.append({QString::fromLatin1(name), v.typeId() == QMetaType::QString ? FieldType::String : FieldType::Decimal, 50, 18, 4});
        values.append(v);
    };
    const auto dec = [](const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); };
    put("dataid", QStringLiteral("0000100002"));
    put("acode", QStringLiteral("1002"));
    put("wh_mc", QStringLiteral("银行存款"));
    put("direction", QStringLiteral("d"));
    put("lel", QStringLiteral("2"));
    put("child", QStringLiteral("0"));
    put("classname", QStringLiteral("资产类"));
    // Every amount column the reader answers, 0 unless set below.
    QList<QByteArray> zeros{"aDF_T", "aJF_T", "JFDF_T", "DF_TBegin", "JF_TBegin", "DF_TEnd", "JF_TEnd"};
    // Adds 4 x 13 = 52 names, from JF_PR00 to JF_T12, with the month padded to two digits as in
    // 03.
    for (const char* stem : {"JF_PR", "DF_PR", "DF_T", "JF_T"})
        for (int m = 0; m <= 12; ++m)
            zeros.append(QByteArray(stem) + QByteArray::number(m).rightJustified(2, '0'));
    for (const QByteArray& name : zeros)
        put(name.constData(), dec(name == "JF_PR00" || name == "JF_PR01" ? "1000" : "0"));
    // Each column gets a small figure of its own, so that a term left out or taken with the wrong
    // sign changes the result.
    for (const auto& [name, value] : {std::pair{"QtyBegin", "10"},
                                      {"JF_TQtyBegin", "2"},
                                      {"DF_TQtyBegin", "1"},
                                      {"JF_TQty", "5"},
                                      {"DF_TQty", "3"},
                                      {"wJF_PR00", "100"},
                                      {"wDF_TBegin", "20"},
                                      {"wDF_PR00", "10"},
                                      {"wJF_TBegin", "5"},
                                      {"awDF_T", "30"},
                                      {"awJF_T", "8"},
                                      {"wJF_T00", "1"},
                                      {"wJFDF_T", "2"},
                                      {"LjwDF_T", "40"},
                                      {"wDF_T00", "3"},
                                      {"LjwJF_T", "4"}})
        put(name, dec(value));
    DataPacket rows(fields);
    rows.appendRow(values);
    analyses::BalanceConditions c;
    c.LeafOnly = 1;
    c.SPeriod = c.EPeriod = 1;
    const QList<analyses::BalanceRow> out = analyses::balanceTableRows(rows, c, QString());
    // The account row is expected first, so at least one row must exist before first() is called.
    ASSERT_GE(out.size(), 1);
    const analyses::BalanceRow& r = out.first();
    // Quantities are counted in units of 1/100000000 and foreign amounts in ten-thousandths, so 11
    // units are 1100000000 while a foreign 105 is 1050000.
    const qint64 q = 100000000; // a quantity unit
    // The opening quantity is 10 + 2 - 1 = 11 and the closing 11 + 5 - 3 = 13. The year's debit
    // adds what came before the range, 2 + 5 = 7, and its credit 1 + 3 = 4. The foreign closing
    // follows the same pattern: 105 + 30 - 8 = 127.
    const struct {
        const char* what;
        qint64 value, expected;
    } cases[] = {
        {"opening quantity", r.openQty, 11 * q},         {"closing quantity", r.closeQty, 13 * q},
        {"period debit quantity", r.periodDrQty, 5 * q}, {"period credit quantity", r.periodCrQty, 3 * q},
        {"year debit quantity", r.yearDrQty, 7 * q},     {"year credit quantity", r.yearCrQty, 4 * q},
        {"foreign opening", r.openFx, 1050000},          {"foreign period debit", r.periodDrFx, 300000},
        {"foreign period credit", r.periodCrFx, 80000},  {"foreign year debit", r.yearDrFx, 430000},
        {"foreign year credit", r.yearCrFx, 90000},      {"foreign closing", r.closeFx, 1270000},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.value, k.expected) << k.what;
}

// "外币金额式" is offered with option 88 only; each mode shows its columns:
// the quantities with the unit prices, or the foreign amounts on their
// amount's side.
TEST_P(AccountBalanceTest, TheDisplayModesShowTheirColumns)
{
    // The option's value is kept so that the guard can put it back. The guard also reloads the
    // options, since the data module would otherwise go on with the value of this test.
    const int before = sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 88")).toInt();
    auto restore = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 88").arg(before));
        dm().LoadSysOptions();
    });
    QPointer<analyses::TFrmAtypeBalance> window = new analyses::TFrmAtypeBalance(dm());
    auto close = qScopeGuard([&] { delete window; });
    // The same window is filled under both values, so the list of modes has to follow the option
    // at each fill. The order matters: ending on 1 leaves 外币金额式 available for the checks further
    // down.
    for (int option : {0, 1}) {
        sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 88").arg(option));
        dm().LoadSysOptions();
        ASSERT_TRUE(window->FillBalanceTable(wholeChart())) << messages.all().toStdString();
        EXPECT_EQ(window->DisMode_Box->findText(QStringLiteral("外币金额式")) >= 0, option == 1);
        EXPECT_EQ(window->DisMode_Box->currentText(), QStringLiteral("金额式"));
    }
    QTableWidget& grid = *window->AGrid_Balance;
    // Gives the visible captions from left to right, so comparing two lists checks the order of
    // the columns as well as which are shown.
    const auto shown = [&] {
        QStringList captions;
        for (int c = 0; c < grid.columnCount(); ++c)
            if (!grid.isColumnHidden(c))
                captions.append(grid.horizontalHeaderItem(c)->text());
        return captions;
    };
    const QStringList amounts{QStringLiteral("科目编码"),     QStringLiteral("科目名称"),     QStringLiteral("方向"),
                              QStringLiteral("期初金额"),     QStringLiteral("本期借方发生"), QStringLiteral("本期贷方发生"),
                              QStringLiteral("累计借方发生"), QStringLiteral("累计贷方发生"), QStringLiteral("方向"),
                              QStringLiteral("期末余额")};
    EXPECT_EQ(shown(), amounts);
    window->DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    // Each quantity stands directly before its amount. Unit prices appear for the opening and
    // closing balances alone, not for the movements.
    const QStringList quantities{QStringLiteral("科目编码"),     QStringLiteral("科目名称"),     QStringLiteral("方向"),
                                 QStringLiteral("期初数量"),     QStringLiteral("期初单价"),     QStringLiteral("期初金额"),
                                 QStringLiteral("本借数量"),     QStringLiteral("本期借方发生"), QStringLiteral("本贷数量"),
                                 QStringLiteral("本期贷方发生"), QStringLiteral("累借数量"),     QStringLiteral("累计借方发生"),
                                 QStringLiteral("累贷数量"),     QStringLiteral("累计贷方发生"), QStringLiteral("方向"),
                                 QStringLiteral("余额数量"),     QStringLiteral("余额单价"),     QStringLiteral("期末余额")};
    EXPECT_EQ(shown(), quantities);
    EXPECT_FALSE(shown().contains(QStringLiteral("余额外币")));
    window->DisMode_Box->setCurrentText(QStringLiteral("外币金额式"));
    // One foreign column joins each of the six amounts, the opening, four movements and the
    // closing: 10 + 6 = 16 captions.
    EXPECT_EQ(shown().size(), amounts.size() + 6);
    EXPECT_TRUE(shown().contains(QStringLiteral("本借外币")));
    EXPECT_FALSE(shown().contains(QStringLiteral("期初数量")));
    // The account rows carry the values the rows computed; sums rows none.
    const QList<analyses::BalanceRow> rows = [&] {
        analyses::AccountBalance table(dm());
        EXPECT_TRUE(table.run(wholeChart()));
        return table.rows();
    }();
    // Has to be an ASSERT, as the loop below uses the grid's row numbers as indexes into rows.
    ASSERT_EQ(grid.rowCount(), rows.size());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.horizontalHeaderItem(c)->text() == u"余额外币" && rows[r].kind != analyses::BalanceRow::Kind::Account)
                EXPECT_TRUE(grid.item(r, c)->text().isEmpty()) << "no foreign sums";
}

// The dialog opens on the set confirmed last, refuses what 确定 refuses
// and hands the conditions over.
TEST_P(AccountBalanceTest, ConditionsDialogOpensOnTheLastSetAndChecksItsFields)
{
    // Without saved sets the first dialog opens on its defaults, which are checked next.
    sql(QStringLiteral("DELETE FROM Pz_cwzb"));
    {
        analyses::TFrmAtypeBalanceQuery first(dm());
        ASSERT_TRUE(first.ready()) << messages.all().toStdString();
        EXPECT_EQ(first.ComBox_SPeriod->currentText(), QStringLiteral("本月"));
        EXPECT_EQ(first.ComBox_ELevel->currentText(), QStringLiteral("9"));
        // The 2006 chart: every class by its name, after "全部", the default.
        EXPECT_EQ(first.ComBox_Atype->currentText(), analyses::kAllClasses);
        EXPECT_EQ(first.ComBox_AtypeID->currentText(), QStringLiteral("00000"));
        ASSERT_GE(first.ComBox_AtypeID->findText(QStringLiteral("00004")), 0);
        // The names and the ids are two parallel lists: the index found in one is the entry's
        // place in the other.
        EXPECT_EQ(first.ComBox_Atype->itemText(first.ComBox_AtypeID->findText(QStringLiteral("00004"))), QStringLiteral("所有者权益类"));
        EXPECT_EQ(first.ComBox_Atype->findText(analyses::kProfitLossClass), -1) << "共同类 is no profit-and-loss class";
        // Codes are typed as an operator would, without the account ids; resolving them is left to
        // accept.
        first.Edit_SAtype->setText(QStringLiteral("2211"));
        first.Edit_EAtype->setText(QStringLiteral("2211"));
        first.Edit_SYue->setText(QStringLiteral("1"));
        ASSERT_TRUE(first.Schemes->addScheme(QStringLiteral("薪酬"))) << messages.all().toStdString();
        // The new set is made the current item before accept, so that it is the one confirmed and
        // the one on which the second dialog opens.
        first.Schemes->Tree_MyAccount->setCurrentItem(first.Schemes->Tree_MyAccount->topLevelItem(0)->child(0));
        first.accept();
        ASSERT_EQ(first.result(), QDialog::Accepted) << messages.all().toStdString();
        EXPECT_EQ(first.conditions().SAcId, k2211) << "the typed code resolved";
        EXPECT_EQ(first.conditions().SPeriod, period);
        EXPECT_EQ(first.conditions().BalanceAbove, 1);
    }
    analyses::TFrmAtypeBalanceQuery again(dm());
    EXPECT_EQ(again.Edit_SAtype->text(), QStringLiteral("2211")) << "the set confirmed last";
    EXPECT_EQ(again.Edit_SYue->text(), QStringLiteral("1"));
    // Start index 4 lies past end index 1, so the levels are reversed and accept must leave the
    // dialog unaccepted.
    again.ComBox_SLevel->setCurrentIndex(4);
    again.ComBox_ELevel->setCurrentIndex(1);
    messages.shown.clear();
    again.accept();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(messages.last(), analyses::kLevelsReversed);
    // click() goes through the box's signals as a user would. Ticking and unticking also resets
    // the reversed levels to the whole range, which is why the next accept succeeds with no other
    // change.
    again.CheckBox_Atype->click();
    EXPECT_FALSE(again.ComBox_SLevel->isEnabled()) << "leaves only: no levels";
    again.CheckBox_Atype->click();
    EXPECT_EQ(again.ComBox_SLevel->currentText(), QStringLiteral("1")) << "unticked: the whole range";
    again.accept();
    EXPECT_EQ(again.result(), QDialog::Accepted) << messages.all().toStdString();
}

// The older charts keep "00003" and "00004" as the two halves of 损益类,
// offered once; an "all classes" choice leads the list there too.
TEST_P(AccountBalanceTest, TheOlderChartsOfferTheProfitAndLossClassOnce)
{
    const QString trade = sqlValue(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'TradeAtype'")).toString();
    sql(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'TradeAtype'"));
    // Puts the chart kind back even if an ASSERT fails, since other cases expect the 2006 list of
    // classes.
    const auto back = qScopeGuard(
        [&] { sql(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '%1' WHERE SubName = 'TradeAtype'").arg(trade)); });
    analyses::TFrmAtypeBalanceQuery dialog(dm());
    ASSERT_TRUE(dialog.ready()) << messages.all().toStdString();
    EXPECT_EQ(dialog.ComBox_Atype->itemText(0), analyses::kAllClasses);
    EXPECT_EQ(dialog.ComBox_AtypeID->findText(QStringLiteral("00004")), -1) << "损益类 once";
    EXPECT_EQ(dialog.ComBox_AtypeID->itemText(dialog.ComBox_Atype->findText(analyses::kProfitLossClass)), QStringLiteral("00003"));
    // The id is again item 8 of the list. With false as the second argument 00004 is kept, where
    // the default call in the saved-set case turns it into 00003.
    EXPECT_EQ(analyses::balanceStateFromSet({{}, {}, {}, {}, {}, {}, {}, QStringLiteral("所有者权益类"), QStringLiteral("00004")}, false)
                  .classId,
              QStringLiteral("00004"))
        << "the 2006 chart reads a saved 00004 as itself";
}

// "数量金额式" shows an account's quantities of the opening, the period, the
// year and the closing with the unit prices of its balances: Dr 1405 1,000.00
// for 8 units against 4001 gives 8 units in the period and the year, and
// the closing's unit price.
TEST_P(AccountBalanceTest, TheQuantityModeShowsQuantitiesAndUnitPrices)
{
    const QString k1405 = sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = '1405'")).toString();
    const QString k4001 = sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = '4001'")).toString();
    ASSERT_FALSE(k1405.isEmpty() || k4001.isEmpty());
    // The voucher is saved only if 1405 has no lines yet. A second run on the same books would
    // otherwise bring 16 units where 8 are expected.
    if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE acid = :p1"), {k1405}).toInt() == 0) {
        // The account is set to count quantities before the voucher is saved with one.
        sql(QStringLiteral("UPDATE ation_pz SET JC_QTY = 1, QtyUnit = '件' WHERE dataid = '%1'").arg(k1405));
        // 10000000 ten-thousandths are the debit of 1,000.00, and the credit on 4001 below has the
        // same amount, so the voucher balances.
        test::TestLine goods{k1405, 10000000, 0};
        goods.qty = QStringLiteral("8");
        ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {goods, {k4001, 0, 10000000}}), 0);
        // Vouchers with an empty CHECKE get a value first, so that the posting that follows finds
        // the new one among the audited vouchers.
        sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
        ASSERT_GE(test::postAuditedDirect(*demo->db), 1);
    }
    analyses::TFrmAtypeBalance window(dm());
    analyses::BalanceConditions c = wholeChart();
    c.SPeriod = c.EPeriod = period;
    ASSERT_TRUE(window.FillBalanceTable(c)) << messages.all().toStdString();
    window.DisMode_Box->setCurrentText(QStringLiteral("数量金额式"));
    QTableWidget& grid = *window.AGrid_Balance;
    const int row = rowOfCode(grid, QStringLiteral("1405"));
    ASSERT_GE(row, 0);
    // Returns a text for an unknown caption, so a renamed column fails with a readable message and
    // not on a null item.
    const auto cell = [&](const QString& caption) {
        for (int col = 0; col < grid.columnCount(); ++col)
            if (grid.horizontalHeaderItem(col)->text() == caption)
                return grid.item(row, col)->text();
        return QStringLiteral("(no column)");
    };
    // The goods bought before the period carry no quantity (the account
    // counted none then): their opening has no unit price.
    const double opening = cell(QStringLiteral("期初金额")).toDouble();
    const std::pair<const char*, const char*> expected[] = {{"期初数量", ""},         {"期初单价", ""}, {"本借数量", "8"},
                                                            {"本期借方发生", "1000"}, {"本贷数量", ""}, {"累借数量", "8"},
                                                            {"累贷数量", ""},         {"余额数量", "8"}};
    for (const auto& [caption, text] : expected)
        EXPECT_EQ(cell(QString::fromUtf8(caption)), QString::fromUtf8(text)) << caption;
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("期末余额")).toDouble(), opening + 1000);
    // The unit price is the closing amount over the closing quantity, rounded to four decimals.
    // With an opening of 0 it would be 1000 / 8 = 125.
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("余额单价")).toDouble(), std::round((opening + 1000) / 8 * 10000) / 10000);
    // The sums rows hold amounts only.
    const int total = grid.rowCount() - 1;
    for (int col = 0; col < grid.columnCount(); ++col)
        if (grid.horizontalHeaderItem(col)->text().endsWith(u"数量") || grid.horizontalHeaderItem(col)->text().endsWith(u"单价"))
            EXPECT_TRUE(grid.item(total, col)->text().isEmpty()) << col;
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountBalanceTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
