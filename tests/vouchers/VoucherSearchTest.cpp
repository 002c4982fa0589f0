// The voucher search against a real server on both engines: the conditions
// the server applies (a table of cases over a few vouchers of their own),
// the current period for an empty condition set, the rows the list shows,
// and the list's actions: open, copy to draft, red reversal, delete and
// printing one voucher and fifty in a row to PDF.
#include "VoucherFixture.h"

#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/vouchers/TFrmSearchVoucher.h"
#include "modules/vouchers/VoucherPrint.h"
#include "modules/vouchers/VoucherSearch.h"
#include "modules/vouchers/VoucherSelect.h"
#include "print/PrintSample.h"
#include "session/TdmClient.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <set>

namespace ledra::test {
namespace {

using vouchers::VoucherSearchConditions;
using vouchers::VoucherSearchList;

class VoucherSearchTest : public VoucherTest {
protected:
    // Only ids in `among` count, so vouchers the books already hold do not disturb a comparison.
    // The set drops order and repeats, and a failed search is reported without ending the test.
    std::set<int> found(VoucherSearchList& list, const std::set<int>& among)
    {
        std::set<int> out;
        EXPECT_TRUE(list.search()) << messages.all().toStdString();
        for (int id : list.voucherIds())
            if (among.count(id))
                out.insert(id);
        return out;
    }
};

// Three vouchers differ in amount, accounts, maker and audit state, so a condition shows itself by
// which of them it keeps: small is 100, made by A and audited, large is 250 by A, and byB is 40 by
// B.
TEST_P(VoucherSearchTest, TheServerAppliesEveryConditionAndAnEmptySetListsTheCurrentPeriod)
{
    const QString tag = QStringLiteral("查找%1").arg(int(GetParam()));
    const int small = saveVoucher(*books->a, acct::k6601, 100, acct::k1001, tag + QStringLiteral("甲"));
    // Of the three, only large touches account 2211, which the account case and the row checks
    // below rely on.
    const int large = saveVoucher(*books->a, acct::k6601, 250, acct::k2211, tag + QStringLiteral("乙"));
    const int byB = saveVoucher(*books->b, acct::k4103, 40, acct::k1001, tag + QStringLiteral("丙"));
    ASSERT_TRUE(small && large && byB) << messages.all().toStdString();
    auditByB(small);
    const std::set<int> mine{small, large, byB};
    // The number is given by the save, so it has to be read back before a case can ask for it.
    const int numberOfLarge = sqlValue(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {large}).toInt();

    struct Case {
        const char* what;
        std::function<void(VoucherSearchConditions&)> set;
        std::set<int> expected;
    };
    // The amounts 100, 250 and 40 place the limits: `> 100` keeps 250 alone, `>= 100` keeps 100
    // and 250. For a credit `< 100` each voucher also has a debit line with credit 0; if that
    // counted, all three would match instead of the 40 alone.
    const Case cases[] = {
        {"an empty condition set: the current period", [](VoucherSearchConditions& k) { k = {}; }, mine},
        {"a date range before the vouchers",
         [](VoucherSearchConditions& k) { k.startDate = k.endDate = QStringLiteral("2026-01-01"); },
         {}},
        {"the vouchers' own day", [](VoucherSearchConditions& k) { k.startDate = k.endDate = kVoucherDate; }, mine},
        {"one number", [&](VoucherSearchConditions& k) { k.typeId = 1, k.firstNumber = k.lastNumber = numberOfLarge; }, {large}},
        {"audited", [](VoucherSearchConditions& k) { k.auditState = 1; }, {small}},
        {"not audited", [](VoucherSearchConditions& k) { k.auditState = 2; }, {large, byB}},
        {"posted", [](VoucherSearchConditions& k) { k.postState = 1; }, {}},
        {"an account on one line: every line of the voucher", [](VoucherSearchConditions& k) { k.accountId = acct::k2211; }, {large}},
        {"debit > 100: exactly 100 is not",
         [](VoucherSearchConditions& k) { k.advanced = true, k.debitOp = QStringLiteral(">"), k.debitAmount = 100; },
         {large}},
        {"debit >= 100",
         [](VoucherSearchConditions& k) { k.advanced = true, k.debitOp = QStringLiteral(">="), k.debitAmount = 100; },
         {small, large}},
        {"credit < 100: a zero credit never meets it",
         [](VoucherSearchConditions& k) { k.advanced = true, k.creditOp = QStringLiteral("<"), k.creditAmount = 100; },
         {byB}},
        {"a comparison typed while the box is closed counts nothing",
         [](VoucherSearchConditions& k) { k.debitOp = QStringLiteral(">"), k.debitAmount = 1000; }, mine},
        {"the maker", [](VoucherSearchConditions& k) { k.advanced = true, k.makerId = acct::kOperatorB; }, {byB}},
        {"the remark", [&](VoucherSearchConditions& k) { k.advanced = true, k.remark = tag + QStringLiteral("乙"); }, {large}},
        {"a summary text of a line", [](VoucherSearchConditions& k) { k.advanced = true, k.summary = QStringLiteral("销售"); }, mine},
        {"red vouchers only", [](VoucherSearchConditions& k) { k.advanced = true, k.redState = 2; }, {}},
        {"entered vouchers", [](VoucherSearchConditions& k) { k.advanced = true, k.source = 1; }, mine},
        {"generated vouchers", [](VoucherSearchConditions& k) { k.advanced = true, k.source = 2; }, {}},
    };
    VoucherSearchList list(*books->a, u'S');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One list serves all cases, so conditions left from the case before, such as `advanced`,
        // would carry over without this.
        list.conditions = {};
        c.set(list.conditions);
        EXPECT_EQ(found(list, mine), c.expected);
    }

    // The rows as the list shows them: date and number on a voucher's first line.
    list.conditions = {};
    // Found by 2211, the account of large's second line, the voucher still has to come with its
    // 6601 line as first row.
    list.conditions.accountId = acct::k2211;
    ASSERT_TRUE(list.search());
    // Other vouchers may touch 2211 too, so the first row of large is looked up rather than taken
    // as 0.
    int first = -1;
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.row(r).voucherId == large) {
            first = r;
            break;
        }
    ASSERT_GE(first, 0);
    // A voucher's lines stand next to each other, so the row after its first is the credit line.
    const VoucherSearchList::Row a = list.row(first), b = list.row(first + 1);
    EXPECT_EQ(a.date, kVoucherDate);
    EXPECT_EQ(a.number, QStringLiteral("记_%1").arg(numberOfLarge));
    EXPECT_EQ(a.summary, QStringLiteral("付销售费用"));
    EXPECT_EQ(a.debit, QStringLiteral("250"));
    EXPECT_TRUE(a.credit.isEmpty());
    EXPECT_EQ(a.accountCode, QStringLiteral("6601"));
    EXPECT_FALSE(a.accountName.isEmpty());
    EXPECT_EQ(a.audited, QStringLiteral("0"));
    EXPECT_EQ(a.remark, tag + QStringLiteral("乙"));
    EXPECT_EQ(b.voucherId, large);
    EXPECT_TRUE(b.date.isEmpty() && b.number.isEmpty());
    EXPECT_EQ(b.credit, QStringLiteral("250"));
    list.conditions.startDate = QStringLiteral("2026-01-01");
    list.conditions.endDate = QStringLiteral("2026-01-31");
    ASSERT_TRUE(list.search());
    // With both dates set the label spells the range out; the four blanks at its end belong to the
    // expected text.
    EXPECT_EQ(list.periodLabel(), QStringLiteral("查询期间：2026年01月01日～2026年01月31日    "));

    // Mode 'L' picks the voucher of the row; a row past the end picks nothing.
    VoucherSearchList pick(*books->a, u'L');
    // The same account condition as in the list above keeps `first` valid as an index here.
    pick.conditions.accountId = acct::k2211;
    ASSERT_TRUE(pick.search());
    EXPECT_FALSE(pick.load(pick.rowCount()));
    // The second line shows neither date nor number, yet the row still knows its voucher.
    ASSERT_TRUE(pick.load(first + 1));
    EXPECT_EQ(pick.chosenVoucher(), large);
}

// The empty condition set's row count is read from the period's balance
// rows plus the lines of its void vouchers: it stays the number of lines
// of the saved vouchers of the period, counted here straight from the
// lines, as a voucher is saved, voided and restored.
TEST_P(VoucherSearchTest, TheCurrentPeriodsRowCountIsTheNumberOfItsSavedLines)
{
    const int kept = saveVoucher(*books->a, acct::k6601, 30, acct::k1001, QStringLiteral("计数甲"));
    const int voided = saveVoucher(*books->a, acct::k6601, 20, acct::k2211, QStringLiteral("计数乙"));
    ASSERT_TRUE(kept && voided) << messages.all().toStdString();
    // The year and period come from the head of `kept`, so no period is written into the query.
    // Only heads with Draft = 2 count.
    const auto linesOfThePeriod = [&] {
        return sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode JOIN Pz_sd_lead k "
                                       "ON k.dcode = :p1 WHERE h.Draft = 2 AND h.Year = k.Year AND h.Period = k.Period"),
                        {kept})
            .toInt();
    };
    const QStringList voidNames{QStringLiteral("@zdy1"), QStringLiteral("@dcode"), QStringLiteral("@szzcID"), QStringLiteral("@DATE")};
    VoucherSearchList list(*books->a, u'S');
    // The value doubles as the procedure's @zdy1: 0 voids the voucher and 1 restores it, while -1
    // skips the call and checks the state right after saving.
    for (const int restore : {-1, 0, 1}) {
        SCOPED_TRACE(restore < 0 ? "saved" : restore == 0 ? "one voided" : "restored");
        if (restore >= 0)
            ASSERT_EQ(books->a->ExecProc(QStringLiteral("Pz_SET_Cancel;1"), voidNames, {restore, voided, acct::kOperatorA, kVoucherDate}),
                      0)
                << messages.all().toStdString();
        ASSERT_TRUE(list.search()) << messages.all().toStdString();
        // A voided voucher keeps its lines in both counts, and its id must stay in the list as
        // well.
        EXPECT_EQ(list.rowCount(), linesOfThePeriod());
        const QList<int> ids = list.voucherIds();
        EXPECT_TRUE(ids.contains(kept) && ids.contains(voided));
    }
    EXPECT_EQ(ledgerFaults(*books->db), QStringList());
}

// The steps build on each other: both vouchers are copied to drafts, the one in row 0 is audited,
// posted and reversed, and the other, still unposted, is deleted at the end.
TEST_P(VoucherSearchTest, TheListCopiesEachSelectedVoucherOnceReversesAPostedOneAndDeletesAnother)
{
    const QString tag = QStringLiteral("动作%1").arg(int(GetParam()));
    const int one = saveVoucher(*books->a, acct::k6601, 30, acct::k1001, tag + QStringLiteral("一"));
    const int two = saveVoucher(*books->a, acct::k6601, 20, acct::k1001, tag + QStringLiteral("二"));
    ASSERT_TRUE(one && two) << messages.all().toStdString();
    VoucherSearchList list(*books->a, u'S');
    list.conditions.advanced = true;
    // The bare tag finds both vouchers, although each remark has one more character: the remark
    // condition matches a part of the text.
    list.conditions.remark = tag;
    ASSERT_TRUE(list.search());
    ASSERT_EQ(list.rowCount(), 4);

    // A selection over both vouchers' lines: two copies, one question, one summary.
    const int draftsBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 1")).toInt();
    messages.shown.clear();
    messages.answers = {forms::mrOk};
    // Rows 0 to 3 are four lines of two vouchers; copying per line would give 4.
    EXPECT_EQ(list.copyToDraft(0, 3), 2);
    EXPECT_EQ(messages.last(), QStringLiteral("有2张凭证复制操作成功！"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 1")).toInt(), draftsBefore + 2);

    // Red reversal: refused while unposted, then done once posted; the list searches again.
    messages.shown.clear();
    EXPECT_FALSE(list.redReverse(0));
    EXPECT_EQ(messages.last(), QStringLiteral("这张凭证还未记账，不能进行红字反冲。"));
    auditByB(list.row(0).voucherId);
    ASSERT_GE(postAll(), 1);
    VoucherSearchList byB(*books->b, u'S');
    byB.conditions = list.conditions;
    ASSERT_TRUE(byB.search());
    // redReverse needs the posted voucher here, which row 0 is as long as B's list, under the same
    // conditions, has the order of A's.
    const int reversed = byB.row(0).voucherId;
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(byB.redReverse(0)) << messages.all().toStdString();
    // The original is marked with T, and the red voucher points back to it through RedSrcdcode.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM Pz_sd_lead WHERE dcode = :p1"), {reversed}).toString(), QStringLiteral("T"));
    // The red voucher is dated the log-in date and names the original.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Date FROM Pz_sd_lead WHERE RedSrcdcode = :p1"), {reversed}).toString(),
              books->b->login().LoginDateText);
    byB.conditions.remark = QStringLiteral("红冲");
    byB.conditions.advanced = true;
    byB.conditions.redState = 2;
    ASSERT_TRUE(byB.search());
    EXPECT_GE(byB.rowCount(), 2);

    // Delete the other voucher from the list.
    ASSERT_TRUE(list.search());
    int row = -1;
    // The loop keeps the last fitting row; any line of the unreversed voucher will do, since
    // deleteVoucher acts on the voucher of the row.
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.row(r).voucherId != reversed && !list.row(r).accountName.isEmpty())
            row = r;
    ASSERT_GE(row, 0);
    const int gone = list.row(row).voucherId;
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(list.deleteVoucher(row)) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE dcode = :p1"), {gone}).toInt(), 0);
    // Under the tag only the reversed original is left: the two draft copies and the red voucher
    // must not appear in this search.
    EXPECT_EQ(list.voucherIds(), QList<int>{reversed});
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

// The single print checks the data first and then the text of the PDF; the run of fifty is checked
// by its progress reports and files, and once more with a callback that stops it.
TEST_P(VoucherSearchTest, OneVoucherPrintsToPdfAndFiftyPrintInARowWithProgressAndAStop)
{
    const QString tag = QStringLiteral("打印%1").arg(int(GetParam()));
    QList<int> ids;
    for (int i = 0; i < 50; ++i) {
        // Amounts run from 10 to 59, so the first voucher has 10, the debit checked below. The tag
        // without a suffix lets one search find them all.
        const int id = saveVoucher(*books->a, acct::k6601, 10 + i, acct::k1001, tag);
        ASSERT_GT(id, 0) << messages.all().toStdString();
        ids.append(id);
    }
    // One voucher: its head and lines in the pick list's layout.
    const vouchers::VoucherPrintData data = vouchers::buildVoucherPrintData(*books->a, ids.first(),
                                                                            vouchers::VoucherPrintVariant::PickList);
    ASSERT_TRUE(data.found);
    ASSERT_EQ(data.head.size(), 12);
    EXPECT_EQ(data.head[7].Name, QStringLiteral("制单:"));
    EXPECT_EQ(data.head[7].Value, QStringLiteral("制单员"));
    EXPECT_EQ(data.head[10].Value, QStringLiteral("记"));
    ASSERT_EQ(data.body.rowCount(), 2);
    EXPECT_EQ(data.body.value(0, data.body.fieldIndex(QStringLiteral("借方金额"))).toString(), QStringLiteral("10"));
    // The pick-list variant leaves a zero amount empty, where the batch dialog's variant prints 0.
    EXPECT_TRUE(data.body.value(0, data.body.fieldIndex(QStringLiteral("贷方金额"))).toString().isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
    ASSERT_TRUE(vouchers::printVoucherData(data, QStringLiteral("凭证有出纳"), 2, pdf)) << messages.all().toStdString();
    // The text is read back from the file, so the check covers what was printed and not just the
    // data handed over.
    const QString text = pdfText(pdf);
    const QString number = sqlValue(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {ids.first()}).toString();
    for (const QString& part :
         {QStringLiteral("付销售费用"), QStringLiteral("制单员"), QStringLiteral("6601"), QStringLiteral("1001"), number})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();

    // Fifty in a row from the list, with their progress.
    VoucherSearchList list(*books->a, u'S');
    list.conditions.advanced = true;
    list.conditions.remark = tag;
    ASSERT_TRUE(list.search());
    ASSERT_EQ(list.voucherIds().size(), 50);
    QList<int> seen;
    messages.answers = {forms::mrOk};
    // The callback reports progress and also decides: returning true lets the run go on.
    EXPECT_EQ(list.printAll(2, dir.path(),
                            [&](int done, int total) {
                                EXPECT_EQ(total, 50);
                                seen.append(done);
                                return true;
                            }),
              50);
    // There is one report more than there are vouchers, and the last one says 50 of 50.
    EXPECT_EQ(seen.size(), 51);
    EXPECT_EQ(seen.last(), 50);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("50.pdf"))));
    EXPECT_TRUE(pdfText(dir.filePath(QStringLiteral("50.pdf"))).contains(QStringLiteral("付销售费用")));

    // Stopped after ten: ten printed, nothing more written.
    QTemporaryDir stopped;
    messages.answers = {forms::mrOk};
    // The callback returns false once done reaches 10, so exactly ten vouchers are out by then.
    EXPECT_EQ(list.printAll(2, stopped.path(), [](int done, int) { return done < 10; }), 10);
    // The count holds because this directory starts empty; the first one already has one.pdf and
    // the files of the full run.
    EXPECT_EQ(QDir(stopped.path()).entryList(QDir::Files).size(), 10);
}

// cashA and cashB have a line on 1001 and `other` has none, which is what the cashier filter
// splits by: WithCash prints 2, WithoutCash 1 and Any 3.
TEST_P(VoucherSearchTest, AContinuousRunPrintsAPeriodsRangeWithOrWithoutTheCashiersVouchers)
{
    const int cashA = saveVoucher(*books->a, acct::k6601, 5, acct::k1001);
    const int other = saveVoucher(*books->a, acct::k6601, 6, acct::k2211);
    const int cashB = saveVoucher(*books->a, acct::k4103, 7, acct::k1001);
    ASSERT_TRUE(cashA && other && cashB);
    const auto number = [&](int id) { return sqlValue(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {id}).toInt(); };
    // The three are saved one after another, so the range from first to last takes in `other`
    // between them.
    const int first = number(cashA), last = number(cashB);
    using vouchers::CashierFilter;
    // `message` is the last text shown; empty means that the run must print without one.
    struct Case {
        const char* what;
        int first, last;
        CashierFilter filter;
        int printed;
        QString message;
    } cases[] = {
        {"the cashier's", first, last, CashierFilter::WithCash, 2, QString()},
        {"the others", first, last, CashierFilter::WithoutCash, 1, QString()},
        {"every one", first, last, CashierFilter::Any, 3, QString()},
        {"one number", first, first, CashierFilter::Any, 1, QString()},
        {"a first number of 0", 0, last, CashierFilter::Any, 0, QStringLiteral("凭证起止编号录入错误！")},
        {"a last below the first", last, first, CashierFilter::Any, 0, QStringLiteral("凭证起止编号录入错误！")},
        {"only the other voucher, for the cashier", number(other), number(other), CashierFilter::WithCash, 0,
         QStringLiteral("可打印的凭证张数为0!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // Cases that print expect an empty last message, so anything shown earlier has to be gone.
        messages.shown.clear();
        EXPECT_EQ(vouchers::printVoucherRange(*books->a, 1, 1, c.first, c.last, c.filter, 2, dir.path()), c.printed);
        // One file per voucher; a refused range must leave the directory empty.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.printed);
        EXPECT_EQ(messages.last(), c.message);
    }
    // The dialog's variant: its own head names, zero amounts printed as "0".
    const vouchers::VoucherPrintData data = vouchers::buildVoucherPrintData(*books->a, other, vouchers::VoucherPrintVariant::BatchDialog);
    ASSERT_TRUE(data.found);
    EXPECT_EQ(data.head[5].Name, QStringLiteral("记帐:"));
    // The head entries stand at other places than in the pick-list variant: the maker's name is at
    // 4 here and at 7 there.
    EXPECT_EQ(data.head[4].Value, QStringLiteral("制单员"));
    EXPECT_EQ(data.body.fieldCount(), 6);
    EXPECT_EQ(data.body.value(0, data.body.fieldIndex(QStringLiteral("贷方金额"))).toString(), QStringLiteral("0"));
}

// The journal's account is 1001. A debit on it gives a positive amount and a credit a negative
// one: `in` debits it with 100 and yields 100 against 6601, `out` credits it with 50 and yields
// -50 against 2211.
TEST_P(VoucherSearchTest, TheCashierPicksAVoucherOnTheJournalsAccountWithItsAmountAndContraAccount)
{
    const int in = saveVoucher(*books->a, acct::k1001, 100, acct::k6601, QStringLiteral("收现"));
    const int out = saveVoucher(*books->a, acct::k2211, 50, acct::k1001, QStringLiteral("付现"));
    ASSERT_TRUE(in && out);
    vouchers::FinanceVoucherSelection pick(*books->a, acct::k1001, 1);
    pick.load(1, false);
    // One row for each voucher: only its line on 1001 is listed.
    ASSERT_EQ(pick.rows().size(), 2);
    // Looks the row up by voucher, so the checks do not depend on the list's order; -1 means not
    // listed.
    const auto rowOf = [&](int id) {
        for (int r = 0; r < pick.rows().size(); ++r)
            if (pick.rows()[r].voucherId == id)
                return r;
        return -1;
    };
    const auto a = pick.pick(rowOf(in));
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->amount, 100);
    EXPECT_EQ(a->contraCode, QStringLiteral("6601"));
    EXPECT_EQ(a->summary, QStringLiteral("收现"));
    const auto b = pick.pick(rowOf(out));
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->amount, -50);
    EXPECT_EQ(b->contraCode, QStringLiteral("2211"));
    // This list writes a zero debit as 0, unlike the search list, which leaves a zero amount
    // blank.
    EXPECT_EQ(pick.rows()[rowOf(out)].debit, QStringLiteral("0"));
    // A row without a voucher picks nothing; another period lists none.
    EXPECT_FALSE(pick.pick(2));
    pick.load(3, true);
    EXPECT_TRUE(pick.rows().isEmpty());
    // With no vouchers the grid still has 30 rows, so its row count does not tell how many
    // vouchers are listed.
    EXPECT_EQ(pick.gridRows(), 30);
    EXPECT_EQ(pick.period(), 3);
    // An account without lines in the voucher's books lists nothing.
    vouchers::FinanceVoucherSelection none(*books->a, acct::k4103, 1);
    none.load(1, false);
    EXPECT_TRUE(none.rows().isEmpty());
}

// Goes from typed text to window in three parts: refusals of wrong inputs, the conditions a plain
// entry turns into, and the rows a window shows for a search.
TEST_P(VoucherSearchTest, TheConditionsDialogChecksInItsOrderAndTheWindowShowsTheRows)
{
    using vouchers::SearchConditionEntry;
    struct Case {
        const char* what;
        std::function<void(SearchConditionEntry&)> set;
        QString refusal;
    };
    // The first case shows that the defaults pass, so each later refusal comes from what its case
    // altered. The same debit text 1.2.3 is refused with the operator < and accepted under 任意数值.
    const Case cases[] = {
        {"the defaults", [](SearchConditionEntry&) {}, QString()},
        {"end period before start", [](SearchConditionEntry& e) { e.startPeriod = 5, e.endPeriod = 3; },
         QStringLiteral("查询凭证的开始期间不能比结束期间还大！")},
        {"start date after end",
         [](SearchConditionEntry& e) { e.periodMode = false, e.startDate = QDate(2026, 2, 1), e.endDate = QDate(2026, 1, 1); },
         QStringLiteral("查询凭证的开始日期不能比结束日期还大！")},
        {"a first number that is none", [](SearchConditionEntry& e) { e.firstNumber = QStringLiteral("12a"); },
         QStringLiteral("请输入正确的开始凭证编号！")},
        {"a last number that is none", [](SearchConditionEntry& e) { e.lastNumber = QStringLiteral("x"); },
         QStringLiteral("请输入正确的结束凭证编号！")},
        {"last below first", [](SearchConditionEntry& e) { e.firstNumber = QStringLiteral("5"), e.lastNumber = QStringLiteral("4"); },
         QStringLiteral("凭证编号的开始值不能比结束值还要大！")},
        {"a debit with two points",
         [](SearchConditionEntry& e) { e.advanced = true, e.debitOp = QStringLiteral("<"), e.debitText = QStringLiteral("1.2.3"); },
         QStringLiteral("请输入正确的凭证分录借方金额！")},
        {"a debit typed under 任意数值 is not read",
         [](SearchConditionEntry& e) { e.advanced = true, e.debitOp = QStringLiteral("任意数值"), e.debitText = QStringLiteral("1.2.3"); },
         QString()},
        {"an account no text finds", [](SearchConditionEntry& e) { e.accountText = QStringLiteral("9999"); },
         QStringLiteral("请您先输入正确的会计科目！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchConditionEntry e;
        c.set(e);
        VoucherSearchConditions out;
        const std::optional<QString> refused = vouchers::readSearchConditions(*books->a, e, out);
        EXPECT_EQ(refused.value_or(QString()), c.refusal);
    }
    SearchConditionEntry e;
    e.accountText = QStringLiteral("6601");
    e.firstNumber = QStringLiteral("");
    VoucherSearchConditions out;
    ASSERT_FALSE(vouchers::readSearchConditions(*books->a, e, out).has_value());
    EXPECT_EQ(out.accountId, acct::k6601);
    EXPECT_EQ(out.firstNumber, 0);
    // Number limits left empty open the range at both ends: 0 below and 999999999 above.
    EXPECT_EQ(out.lastNumber, 999999999);
    // The default period becomes its first and last day, here January 2026, the month of the
    // log-in date.
    EXPECT_EQ(out.startDate, QStringLiteral("2026-01-01"));
    EXPECT_EQ(out.endDate, QStringLiteral("2026-01-31"));
    EXPECT_FALSE(out.advanced);

    // The window over the list: its rows, cells and the period label.
    const QString tag = QStringLiteral("窗口%1").arg(int(GetParam()));
    const int id = saveVoucher(*books->a, acct::k6601, 12.5, acct::k1001, tag);
    ASSERT_GT(id, 0);
    QPointer<vouchers::TFrmSearchVoucher> window = new vouchers::TFrmSearchVoucher(*books->a, u'S');
    window->list().conditions.advanced = true;
    window->list().conditions.remark = tag;
    ASSERT_TRUE(window->searchAgain());
    const QAbstractItemModel* model = window->MainGrid->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("科目全名"));
    // Column 7 is the debit and 8 the credit: the debit stands on the voucher's first row, the
    // credit on its second.
    EXPECT_EQ(model->index(0, 7).data().toString(), QStringLiteral("12.5"));
    EXPECT_EQ(model->index(1, 8).data().toString(), QStringLiteral("12.5"));
    EXPECT_EQ(model->index(0, 12).data().toString(), tag);
    EXPECT_TRUE(model->index(1, 1).data().toString().isEmpty());
    // Only the start is compared, as the label ends in blanks.
    EXPECT_TRUE(window->PeriodLabel->text().startsWith(QStringLiteral("查询期间：2026年01月01日～2026年01月31日")));
    // The window works on A's data module, so it has to go before the books are released at the
    // end of the test.
    delete window.data();
}

// The pickers are answered by overrides instead of a person's choice; then the entry is checked,
// partly closed by the incomplete-auxiliary box, and finally confirmed into conditions for a list.
TEST_P(VoucherSearchTest, TheConditionsDialogPicksItemsAndPeopleAndTheListFindsByThem)
{
    using Dialog = vouchers::TFrmVoucherSearchCondition;
    const QString tag = QStringLiteral("人员%1").arg(int(GetParam()));
    const int byA = saveVoucher(*books->a, acct::k6601, 31, acct::k1001, tag);
    // Same accounts and tag, made by different operators: at the end the maker condition is what
    // separates them.
    const int byB = saveVoucher(*books->b, acct::k6601, 32, acct::k1001, tag);
    ASSERT_TRUE(byA && byB) << messages.all().toStdString();

    // Each picker answers a record of its kind; the request is kept.
    QHash<int, basedata::PickRequest> asked;
    // Overrides are registered by kind, so the employee, maker, auditor and poster pickers all
    // receive operator B.
    const std::pair<int, std::pair<QString, QString>> answers[] = {
        {iface::sbtBType, {acct::kC1, QStringLiteral("客户一")}},
        {iface::sbtEType, {acct::kOperatorB, QStringLiteral("审核员")}},
        {iface::sbtDType, {acct::kD1, QStringLiteral("销售部")}},
        {iface::sbtMType, {QStringLiteral("0000000009"), QStringLiteral("项目九")}},
    };
    QList<std::pair<int, basedata::PickerOverride>> replaced;
    for (const auto& [kind, record] : answers)
        replaced.append(
            {kind,
             basedata::registerPickerOverride(kind,
                                              [&asked, kind, record](const basedata::PickRequest& request, basedata::TBaseArray& out) {
                                                  asked.insert(kind, request);
                                                  basedata::TBaseRecord r;
                                                  r.TypeID = record.first;
                                                  r.FullName = record.second;
                                                  out = {r};
                                                  return true;
                                              })});
    // A scope guard, because a failed ASSERT leaves the test early; an override left registered
    // would write into `asked` after its end.
    auto restore = qScopeGuard([&] {
        for (const auto& [kind, previous] : replaced)
            basedata::registerPickerOverride(kind, previous);
    });

    Dialog dialog(*books->a);
    dialog.cbAdvanced->setChecked(true);
    // Pickers of one kind share an entry in `asked`, so the last one picked overwrites the earlier
    // requests.
    for (int p = 0; p < Dialog::pickerCount; ++p)
        ASSERT_TRUE(dialog.pick(Dialog::Picker(p))) << p;
    // A class may be an auxiliary item; the people are employees, leaves only.
    EXPECT_TRUE(asked.value(iface::sbtBType).options.testFlag(TBaseSelectOption::bopSelectClass));
    EXPECT_TRUE(asked.value(iface::sbtMType).options.testFlag(TBaseSelectOption::bopSelectClass));
    EXPECT_FALSE(asked.value(iface::sbtEType).options.testFlag(TBaseSelectOption::bopSelectClass)) << "the poster was picked last";
    EXPECT_EQ(dialog.pickerEdits[Dialog::pkPartner]->text(), QStringLiteral("客户一"));
    EXPECT_EQ(dialog.pickerEdits[Dialog::pkMaker]->text(), QStringLiteral("审核员"));
    vouchers::SearchConditionEntry e = dialog.entry();
    EXPECT_EQ(e.partnerId, acct::kC1);
    EXPECT_EQ(e.departmentId, acct::kD1);
    EXPECT_EQ(e.projectId, QStringLiteral("0000000009"));
    EXPECT_EQ(e.employeeId, acct::kOperatorB);
    EXPECT_EQ(e.makerId, acct::kOperatorB);
    EXPECT_EQ(e.auditorId, acct::kOperatorB);
    EXPECT_EQ(e.posterId, acct::kOperatorB);
    EXPECT_FALSE(e.incompleteAux);
    // A name typed over by hand names no record.
    dialog.pickerEdits[Dialog::pkAuditor]->setText(QStringLiteral("x"));
    // setText does not emit textEdited, which Qt sends only for edits by the user, so the signal
    // is sent by hand.
    emit dialog.pickerEdits[Dialog::pkAuditor]->textEdited(QStringLiteral("x"));
    EXPECT_TRUE(dialog.entry().auditorId.isEmpty());

    // Incomplete auxiliary data: the four item pickers emptied and closed,
    // still empty when opened again; the people stay.
    dialog.cbIncompleteAux->setChecked(true);
    e = dialog.entry();
    EXPECT_TRUE(e.incompleteAux);
    for (Dialog::Picker p : {Dialog::pkPartner, Dialog::pkEmployee, Dialog::pkDepartment, Dialog::pkProject}) {
        EXPECT_FALSE(dialog.pickerEdits[p]->isEnabled()) << p;
        EXPECT_TRUE(dialog.pickerEdits[p]->text().isEmpty()) << p;
        EXPECT_FALSE(dialog.pick(p)) << p;
    }
    EXPECT_TRUE(e.partnerId.isEmpty() && e.employeeId.isEmpty() && e.departmentId.isEmpty() && e.projectId.isEmpty());
    EXPECT_EQ(e.makerId, acct::kOperatorB);
    dialog.cbIncompleteAux->setChecked(false);
    EXPECT_TRUE(dialog.pickerEdits[Dialog::pkPartner]->isEnabled());
    // Unticking the box opens the field again but does not bring the earlier pick back.
    EXPECT_TRUE(dialog.pickerEdits[Dialog::pkPartner]->text().isEmpty());
    EXPECT_TRUE(dialog.entry().partnerId.isEmpty());

    // Confirmed with the maker and the remark, the list holds B's voucher only;
    // with the advanced box closed the maker is no condition.
    dialog.pickerEdits[Dialog::pkPoster]->clear();
    // No voucher here has been posted, so operator B left as poster would leave the result empty;
    // the auditor's id already went with the typed x.
    emit dialog.pickerEdits[Dialog::pkPoster]->textEdited(QString());
    dialog.edRemark->setText(tag);
    ASSERT_TRUE(dialog.confirm()) << messages.all().toStdString();
    EXPECT_EQ(dialog.conditions.makerId, acct::kOperatorB);
    VoucherSearchList list(*books->a, u'S');
    list.conditions = dialog.conditions;
    EXPECT_EQ(found(list, {byA, byB}), std::set<int>{byB});
    // The maker is still picked in the dialog; closing the advanced box alone keeps it out of the
    // conditions.
    dialog.cbAdvanced->setChecked(false);
    VoucherSearchConditions closed;
    ASSERT_FALSE(vouchers::readSearchConditions(*books->a, dialog.entry(), closed).has_value());
    EXPECT_TRUE(closed.makerId.isEmpty());
}

// Each test is instantiated once per engine, and SetUp can skip it by that engine.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherSearchTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

} // namespace
} // namespace ledra::test
