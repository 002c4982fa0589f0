// The multi-column ledger on a real server holding the demonstration set,
// both engines: the definition editor's add, duplicate, rename and delete,
// the conditions dialog's checks, the window's rows, drill-down and print; the liability class as the index account, one column
// per liability leaf (more than two, so several passes fill a line), the
// period's lines spread over their columns, the month and year-to-date
// rows, and the running balance ending where the balance table's
// liability subtotal ends; a range without lines gives the opening alone.
#include "analyses/AnalysesFixture.h"

#include "modules/analyses/MultiColumnLedger.h"
#include "modules/analyses/MultiColumnWindows.h"
#include "modules/books/SchemeTreeBox.h"
#include "print/PrintSample.h"
#include "session/ClientDataSet.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace ledra;
using namespace ledra::test;

namespace {

// Adds to the analyses fixture one call of the PZ_HQ_soncolation procedure and, built on it, a
// stored definition for the liability class, whose dataid is 00002. Both cases begin with
// liabilityDefinition(), which works whether or not the set already holds such a definition.
class MultiColumnLedgerTest : public AnalysesTest {
protected:
    // Calls the procedure with a mode letter and an object name: here "R" reads the definitions,
    // "C" proposes the columns of an account and "A" adds a definition or one of its columns. With
    // `rows` the result set is opened into it, otherwise the procedure is only executed. Either
    // way the procedure's number comes back: a new definition's id above 0, or 0 for success where
    // columns are proposed or added.
    int soncolation(const QString& mode, const QString& object, const QString& acid, const QString& caption, int definition, int column,
                    client::ClientDataSet* rows = nullptr)
    {
        const QStringList names{QStringLiteral("@cMode"),    QStringLiteral("@Op_ID"),       QStringLiteral("@DbName"),
                                QStringLiteral("@Acid"),     QStringLiteral("@wh_mc"),       QStringLiteral("@lOrderIdNdx"),
                                QStringLiteral("@lOrderId"), QStringLiteral("@prm_SummFlat")};
        // Values pair with the names above by position, so both lists must keep the same order and
        // length; the last value is a string of 28 ones.
        const QVariantList values{mode, dm().login().LoginOperatorId, object, acid, caption, definition, column, QString(28, u'1')};
        if (rows)
            return dm().OpenProcData(QStringLiteral("PZ_HQ_soncolation"), names, values, *rows);
        return dm().ExecProc(QStringLiteral("PZ_HQ_soncolation"), names, values);
    }
    // The liability class's definition with its proposed columns saved.
    int liabilityDefinition()
    {
        // A definition already stored is returned as it is, columns included. Adding a second one
        // for the same account is not an option: the editor case below sees that refused.
        client::ClientDataSet list;
        soncolation(QStringLiteral("R"), QStringLiteral("ASONCOLNDX"), QString(), QString(), 0, 0, &list);
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName(u"dataid").asString() == u"00002")
                return int(list.fieldByName(u"ORDERID").asInteger());
        client::ClientDataSet proposed;
        // The proposal is read with definition 0, before the definition exists. The add that
        // follows returns the id under which the columns are then stored.
        EXPECT_EQ(soncolation(QStringLiteral("C"), QStringLiteral("ASONCOL"), QStringLiteral("00002"), QString(), 0, 0, &proposed), 0);
        const int id = soncolation(QStringLiteral("A"), QStringLiteral("ASONCOLNDX"), QStringLiteral("00002"), QStringLiteral("负债多栏"),
                                   0, 0);
        EXPECT_GT(id, 0);
        // Each proposed row goes in with its own ORDERID as column number, so the stored columns
        // keep the proposal's order.
        for (proposed.first(); !proposed.eof(); proposed.next())
            EXPECT_EQ(soncolation(QStringLiteral("A"), QStringLiteral("ASONCOL"), proposed.fieldByName(u"dataid").asString(),
                                  proposed.fieldByName(u"wh_mc").asString(), id, int(proposed.fieldByName(u"ORDERID").asInteger())),
                      0);
        return id;
    }
};

double roundedMoney(double v)
{
    return std::round(v * 10000) / 10000;
}

} // namespace

TEST_P(MultiColumnLedgerTest, ThePeriodsLinesSpreadOverTheirColumnsWithTotalsAndBalance)
{
    const int definition = liabilityDefinition();
    ASSERT_GT(definition, 0);
    analyses::MultiColumnConditions c;
    c.startDate = from;
    c.endDate = to;
    // The definition supplies the columns and accountId the index account. With book direction "c"
    // a credit counts as positive in its column, so 800.00 credited shows as 800 and 300.00
    // debited as -300.
    c.columnSetId = definition;
    c.accountId = QStringLiteral("00002");
    c.bookDirection = QStringLiteral("c");
    analyses::MultiColumnLedger ledger(dm());
    ASSERT_TRUE(ledger.run(c)) << messages.all().toStdString();
    const QString wages = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {k2211}).toString();
    // indexOf gives -1 when the caption is missing, so the check for at least 2 also covers a
    // wages column that was not built at all.
    const int wagesColumn = int(ledger.captions().indexOf(wages));
    ASSERT_GE(wagesColumn, 2) << "more than one pass";
    const QList<analyses::MultiColumnRow>& rows = ledger.rows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.first().kind, analyses::MultiColumnRow::Kind::Opening);
    EXPECT_EQ(rows.first().label, QStringLiteral("期初余额"));

    // Every line's debit and credit are the sums of its columns' sides; its
    // column on the index side.
    const int posted = sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE substr(acid, 1, 5) = '00002' AND State = 'P' "
                                               "AND Date BETWEEN :p1 AND :p2"),
                                {from, to})
                           .toInt();
    int lines = 0;
    double sumDr = 0, sumCr = 0;
    bool wagesCredit = false, wagesDebit = false;
    for (const analyses::MultiColumnRow& r : rows) {
        if (r.kind != analyses::MultiColumnRow::Kind::Line)
            continue;
        ++lines;
        sumDr += r.debit;
        sumCr += r.credit;
        double net = 0;
        for (double v : r.columns)
            net += v;
        // On the credit side the columns of a line add up to credit minus debit: a line crediting
        // 800.00 gives 800 and one debiting 300.00 gives -300.
        EXPECT_DOUBLE_EQ(roundedMoney(net), roundedMoney(r.credit - r.debit)) << r.label.toStdString();
        EXPECT_GT(r.voucher, 0);
        EXPECT_TRUE(r.posted);
        wagesCredit = wagesCredit || r.columns.value(wagesColumn) == 800;
        wagesDebit = wagesDebit || r.columns.value(wagesColumn) == -300;
    }
    // The count comes straight from the detail table, so a line dropped, doubled or merged with
    // another of its voucher would show here.
    EXPECT_EQ(lines, posted);
    EXPECT_TRUE(wagesCredit && wagesDebit) << "Cr 2211 800.00 and Dr 2211 300.00 on their column";

    // The month total and the year-to-date row close the month.
    const analyses::MultiColumnRow& month = rows[rows.size() - 2];
    const analyses::MultiColumnRow& year = rows.last();
    EXPECT_EQ(month.kind, analyses::MultiColumnRow::Kind::MonthTotal);
    EXPECT_EQ(month.label, QStringLiteral("当前合计")) << "the current period";
    EXPECT_EQ(year.label, QStringLiteral("当前累计"));
    EXPECT_DOUBLE_EQ(roundedMoney(month.debit), roundedMoney(sumDr));
    EXPECT_DOUBLE_EQ(roundedMoney(month.credit), roundedMoney(sumCr));
    // The year's credits contain the month's, and earlier periods may add to them, hence "at
    // least" and not "equal".
    EXPECT_GE(year.credit, month.credit);

    // The balance ends where the balance table's liability subtotal does.
    analyses::AccountBalance table(dm());
    analyses::BalanceConditions b = wholeChart();
    b.SPeriod = b.EPeriod = period;
    ASSERT_TRUE(table.run(b));
    qint64 liabilities = 0;
    // Only ids of ten characters that begin with 00002 are added, one five-character step below
    // the class. Taking longer ids too would count amounts already contained in their parents.
    for (const analyses::BalanceRow& r : table.rows())
        if (r.kind == analyses::BalanceRow::Kind::Account && r.dataid.size() == 10 && r.dataid.startsWith(u"00002"))
            liabilities += r.close;
    // The balance table holds whole units of a ten-thousandth with credits negative: a close of
    // -5000000 is 500.00 on the credit side.
    const double expected = -double(liabilities) / 10000; // on the credit side
    // The ledger gives an amount and a direction text apart. A balance not on the credit side is
    // negated so that both figures carry the same sign rule.
    const double ours = year.direction == u"贷" ? year.balance : -year.balance;
    EXPECT_DOUBLE_EQ(roundedMoney(ours), roundedMoney(expected));
    EXPECT_DOUBLE_EQ(roundedMoney(rows.first().balance + sumCr - sumDr), roundedMoney(ours)) << "opening plus movements";

    // A range without lines: the opening alone.
    analyses::MultiColumnConditions empty = c;
    // The first of January of the year before the period's: a start of 2026-02-01 gives 2025-01-01
    // for both ends of the range.
    empty.startDate = empty.endDate = QStringLiteral("%1-01-01").arg(from.left(4).toInt() - 1);
    ASSERT_TRUE(ledger.run(empty));
    ASSERT_EQ(ledger.rows().size(), 1);
    EXPECT_EQ(ledger.rows().first().kind, analyses::MultiColumnRow::Kind::Opening);
}

TEST_P(MultiColumnLedgerTest, TheEditorTheConditionsAndTheWindow)
{
    const int liabilities = liabilityDefinition();
    ASSERT_GT(liabilities, 0);
    // The editor: an index account already defined is refused; a new one
    // is stored with its proposed columns, then renamed and shortened.
    analyses::MultiColumnSetup again(dm(), u'A', 0, QString(), QString(), QString());
    // Picking the account succeeds even though it has a definition; the duplicate is refused on
    // saving.
    ASSERT_TRUE(again.takeAccount(QStringLiteral("00002"), QStringLiteral("2"), QStringLiteral("负债")));
    EXPECT_FALSE(again.save());
    EXPECT_EQ(messages.last(), QStringLiteral("您所选择的多栏账科目已经存在，请重新选择！"));
    analyses::MultiColumnSetup empty(dm(), u'A', 0, QString(), QString(), QString());
    EXPECT_TRUE(empty.save()) << "nothing picked: nothing stored, the editor closes";

    analyses::MultiColumnSetup assets(dm(), u'A', 0, QString(), QString(), QString());
    // Looks through a separate dialog's list for an entry of account code 1. The blank in "1 "
    // matters, since a code such as 1001 would otherwise match. When the definition exists, adding
    // it again would be refused, so the block below is skipped.
    const bool hadAssets = [&] {
        analyses::TFrmDLASonColQuery probe(dm());
        probe.loadLedgerList();
        for (int r = 0; r < probe.AtypeTree->count(); ++r)
            if (probe.AtypeTree->item(r)->text().startsWith(u"1 "))
                return true;
        return false;
    }();
    if (!hadAssets) {
        ASSERT_TRUE(assets.takeAccount(QStringLiteral("00001"), QStringLiteral("1"), QStringLiteral("资产")));
        // Two columns at least, because the editor step further down renames the first and removes
        // the last.
        ASSERT_GE(assets.columns().size(), 2);
        assets.name = QStringLiteral("资产多栏");
        ASSERT_TRUE(assets.save()) << messages.all().toStdString();
    }

    analyses::TFrmDLASonColQuery dialog(dm());
    dialog.loadLedgerList();
    int assetsRow = -1, liabilitiesRow = -1;
    for (int r = 0; r < dialog.AtypeTree->count(); ++r) {
        if (dialog.AtypeTree->item(r)->text().startsWith(u"1 "))
            assetsRow = r;
        if (dialog.AtypeTree->item(r)->text().startsWith(u"2 "))
            liabilitiesRow = r;
    }
    ASSERT_GE(assetsRow, 0);
    ASSERT_GE(liabilitiesRow, 0);
    int editorRuns = 0;
    // Stands in for the editor window: the click on the update button calls it with the mode and
    // the chosen definition. The changes are made on a MultiColumnSetup that is not saved, so the
    // stored definition keeps its columns.
    dialog.runEditor = [&](QChar mode, int set, const QString& account, const QString& code, const QString& name) {
        ++editorRuns;
        EXPECT_EQ(mode, u'M');
        analyses::MultiColumnSetup change(dm(), mode, set, account, code, name);
        ASSERT_TRUE(change.readColumns());
        const int before = int(change.columns().size());
        // Thirteen Chinese characters pass the limit of 25 only because each counts as two: 26.
        EXPECT_FALSE(change.rename(0, QString(13, QChar(0x8D39))));
        EXPECT_EQ(messages.last(), QStringLiteral("名称不能为空，长度不能超过25位字符！"));
        ASSERT_TRUE(change.rename(0, QStringLiteral("现金类")));
        EXPECT_EQ(change.columns().first().caption, QStringLiteral("现金类"));
        ASSERT_TRUE(change.remove(before - 1));
        EXPECT_EQ(change.columns().size(), before - 1);
    };
    dialog.AtypeTree->setCurrentRow(assetsRow);
    dialog.Butt_AtypeUpdate->click();
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(dialog.AtypeTree->currentRow(), -1) << "the list read again, nothing chosen";

    // The conditions: a definition must be chosen; the range by periods
    // ("本月" the current one) or dates, never reversed.
    EXPECT_FALSE(dialog.confirmConditions());
    EXPECT_EQ(messages.last(), QStringLiteral("请选择多栏账科目！"));
    dialog.AtypeTree->setCurrentRow(liabilitiesRow);
    ASSERT_TRUE(dialog.confirmConditions());
    EXPECT_EQ(dialog.conditions().startDate, from);
    EXPECT_EQ(dialog.conditions().endDate, to);
    EXPECT_EQ(dialog.conditions().accountId, QStringLiteral("00002"));
    dialog.Rb_Date->setChecked(true);
    // The start becomes the period's last day and the end the day before its first, a reversed
    // range whatever the length of the period.
    dialog.DateTime_Start->setDate(QDate::fromString(to, QStringLiteral("yyyy-MM-dd")));
    dialog.DateTime_End->setDate(QDate::fromString(from, QStringLiteral("yyyy-MM-dd")).addDays(-1));
    EXPECT_FALSE(dialog.confirmConditions());
    EXPECT_EQ(messages.last(), QStringLiteral("您选择的开始时间不能大于结束时间！"));
    dialog.Rb_Period->setChecked(true);
    dialog.Cb_Account->setChecked(true);
    ASSERT_TRUE(dialog.confirmConditions());
    EXPECT_EQ(dialog.conditions().withUnposted, 1);

    // A condition set of kind "DL" keeps the definition by its text, the
    // mode, "本月" as 13 and the ticks; a new dialog opens on it.
    const QString setName = QStringLiteral("负债本月%1").arg(int(GetParam()));
    // The engine's number is part of the name, so the runs on the two engines use different set
    // names.
    ASSERT_TRUE(dialog.Schemes->addScheme(setName)) << messages.all().toStdString();
    const QStringList stored = dialog.setConditions();
    EXPECT_EQ(stored.mid(0, 5),
              (QStringList{QStringLiteral("13"), QStringLiteral("13"), QStringLiteral("1"), dialog.AtypeTree->item(liabilitiesRow)->text(),
                           QStringLiteral("1")}));
    ASSERT_TRUE(dialog.confirmConditions()) << "the set confirmed becomes the last used";
    {
        analyses::TFrmDLASonColQuery reopened(dm());
        // The definitions are loaded before the sets, because a set keeps its definition as the
        // list's text and needs the list to find it in.
        reopened.loadLedgerList();
        reopened.Schemes->load();
        EXPECT_EQ(reopened.AtypeTree->currentRow(), liabilitiesRow);
        EXPECT_TRUE(reopened.Cb_Account->isChecked());
        EXPECT_TRUE(reopened.Rb_Period->isChecked());
        EXPECT_EQ(reopened.ComBox_SPeriod->currentText(), QStringLiteral("本月"));
        // The set is removed again, so no later dialog opens on it.
        ASSERT_TRUE(reopened.Schemes->removeCurrent());
    }

    // The window: the ledger's rows under its columns, a line's voucher, the print.
    auto restore = recordRoutines();
    analyses::TFrmDLASonCol window(dm());
    ASSERT_TRUE(window.query(dialog.conditions())) << messages.all().toStdString();
    // A second ledger, run on the same conditions, is the measure for the window's grid.
    analyses::MultiColumnLedger ledger(dm());
    ASSERT_TRUE(ledger.run(dialog.conditions()));
    QTableWidget& grid = *window.AGrid_Main;
    ASSERT_EQ(grid.rowCount(), ledger.rows().size());
    // Eight fixed columns come first, so the ledger's first caption stands at index 8.
    EXPECT_EQ(grid.columnCount(), 8 + ledger.captions().size());
    EXPECT_EQ(grid.horizontalHeaderItem(8)->text(), ledger.captions().first());
    EXPECT_EQ(grid.item(0, 3)->text(), QStringLiteral("期初余额"));
    EXPECT_TRUE(window.Label_Atype->text().startsWith(QStringLiteral("会计科目：2 ")));
    EXPECT_TRUE(window.Label_Month->text().startsWith(QStringLiteral("查询期间：") + from.left(4) + u'年'));
    // Row 0 is the opening balance, which has no voucher to open.
    grid.setCurrentCell(0, 0);
    EXPECT_FALSE(window.openVoucher());
    EXPECT_EQ(messages.last(), QStringLiteral("请将光标移动到有发生的数据行上，再调阅凭证！"));
    int line = -1;
    // Stops at the first row of kind Line, through the second half of the condition.
    for (int r = 0; r < ledger.rows().size() && line < 0; ++r)
        if (ledger.rows()[r].kind == analyses::MultiColumnRow::Kind::Line)
            line = r;
    ASSERT_GE(line, 0);
    grid.setCurrentCell(line, 0);
    EXPECT_TRUE(window.openVoucher());
    ASSERT_EQ(routines, QStringList{QStringLiteral("OpenVoucherEntry")});
    EXPECT_EQ(routineArgs.first().value(1).toLongLong(), ledger.rows()[line].voucher);

    test::TempDir dir;
    // The template folder points into a fresh temporary folder, so templates stored elsewhere have
    // no part in the print.
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    const QString pdf = dir.file(QStringLiteral("dl.pdf"));
    ASSERT_TRUE(window.print(u'G', pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf, 1, 1);
    // The head as the window shows it, and the body on the ledger's own
    // layout: the many columns of the liability leaves in bands of legible
    // columns, each with the line's date, voucher and summary.
    for (const QString& shown : {QStringLiteral("多栏账簿"), QStringLiteral("会计科目"), QStringLiteral("查询期间")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
    expectPrintedWhole(grid, pdf, {QStringLiteral("凭证号"), QStringLiteral("摘要")});
}

INSTANTIATE_TEST_SUITE_P(Engines, MultiColumnLedgerTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
