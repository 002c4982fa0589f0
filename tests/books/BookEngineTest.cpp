// The books' row builders: running balance and side, the totals, the
// trial balance's netting and the page layout with brought- and
// carried-forward rows.
#include "modules/books/BookEngine.h"
#include "modules/books/DetailConditions.h"

#include <gtest/gtest.h>

#include <array>

using namespace ledra::books;

namespace {

// Money is held in integers of ten-thousandths, so 500 * k is 5000000 and every comparison below
// is exact, with no rounding to allow for.
constexpr qint64 k = 10000; // one unit of money

// Takes dr and cr in whole units and scales them here, so a caller that passes an amount already
// multiplied by k scales it twice. Every line is marked posted, and dcode defaults to 1 so that a
// row made from a line can be told from an opening row, whose dcode is 0.
BookLine line(const char* date, qint64 dr, qint64 cr, int period = 1, qint64 dcode = 1)
{
    BookLine l;
    l.date = QString::fromLatin1(date);
    l.period = period;
    l.dr = dr * k;
    l.cr = cr * k;
    l.dcode = dcode;
    l.posted = true;
    return l;
}

// caption direction balance, one text a row.
QStringList shown(const QList<BookRow>& rows)
{
    // The balance is printed without a sign and the side stands in the direction text, so a credit
    // of 300 reads " 贷 300". Rows made from plain lines have an empty caption, which leaves the
    // leading space seen in the expected texts.
    QStringList out;
    for (const BookRow& r : rows)
        out.append(QStringLiteral("%1 %2 %3").arg(r.caption, r.direction, amountText(r.balance, false)));
    return out;
}

} // namespace

// A credit account with an opening of -500 and January Cr 800, Dr 300, Cr 100.
TEST(BookEngine, DetailLedgerOfACreditAccountTurnsSidesAndGoesOnFromLevel)
{
    BookOpening opening;
    // The opening is signed on the account's own side: for a credit account (first argument false)
    // -500 means a debit balance and prints as 借 500. The lines then give -500 + 800 = 300, 300 -
    // 300 = 0 and 0 + 100 = 100.
    opening.balance = -500 * k;
    const QList<BookLine> lines{line("2026-01-05", 0, 800), line("2026-01-10", 300, 0), line("2026-01-20", 0, 100)};
    // The last argument is the current period. The lines lie in period 1 and the current one is 2,
    // so January is a finished month and gets the captions 本月合计 and 本年累计.
    const QList<BookRow> rows = detailLedgerRows(false, opening, lines, QStringLiteral("2026-01-01"), 2);
    EXPECT_EQ(shown(rows),
              (QStringList{QStringLiteral("期    初 借 500"), QStringLiteral(" 贷 300"), QStringLiteral(" 平 0"), QStringLiteral(" 贷 100"),
                           QStringLiteral("本月合计 贷 100"), QStringLiteral("本年累计 贷 100")}));
    // The month total sums the lines alone: Dr 300 and Cr 800 + 100 = 900. The opening of -500
    // enters the balance but not these sums.
    EXPECT_EQ(rows[4].dr, 300 * k);
    EXPECT_EQ(rows[4].cr, 900 * k);
    EXPECT_EQ(rows[4].month, QStringLiteral("01"));
    EXPECT_EQ(rows[1].dcode, 1);
    EXPECT_EQ(rows[0].dcode, 0) << "no voucher behind the opening";
    // While January is the current period the totals are the current ones.
    const QList<BookRow> current = detailLedgerRows(false, opening, lines, QStringLiteral("2026-01-01"), 1);
    EXPECT_EQ(current[4].caption, QStringLiteral("当前合计"));
    EXPECT_EQ(current[5].caption, QStringLiteral("当前累计"));
}

TEST(BookEngine, DetailLedgerTotalsEachPeriodAndTheYearFromTheOpeningsSums)
{
    BookOpening opening;
    // The opening brings the year's sums with it, and they agree with its balance: 1000 debit less
    // 900 credit is 100. The rows that total the year have to start from these two sums, not from
    // zero.
    opening.balance = 100 * k;
    opening.ytdDr = 1000 * k;
    opening.ytdCr = 900 * k;
    const QList<BookLine> lines{line("2026-03-02", 20, 0, 3), line("2026-03-09", 0, 5, 3), line("2026-04-01", 7, 0, 4)};
    const QList<BookRow> rows = detailLedgerRows(true, opening, lines, QStringLiteral("2026-03-01"), 4);
    const QStringList captions = [&] {
        QStringList c;
        for (const BookRow& r : rows)
            c.append(r.caption);
        return c;
    }();
    // There is one opening row for the whole range; each period then closes with its own pair of
    // totals. Rows 3 and 4 close March and rows 6 and 7 close April, which is why the checks below
    // use those indexes.
    EXPECT_EQ(captions,
              (QStringList{kOpeningCaption, QString(), QString(), QStringLiteral("本月合计"), QStringLiteral("本年累计"), QString(),
                           QStringLiteral("当前合计"), QStringLiteral("当前累计")}));
    EXPECT_EQ(rows[3].dr, 20 * k);
    EXPECT_EQ(rows[4].dr, 1020 * k) << "the year's debit: the opening's sums and the lines so far";
    EXPECT_EQ(rows[4].cr, 905 * k);
    // 1000 from the opening, 20 in March and 7 in April make 1027. The balance runs 100 + 20 - 5 +
    // 7 = 122.
    EXPECT_EQ(rows[7].dr, 1027 * k);
    EXPECT_EQ(rows[7].balance, 122 * k);
    // A range without lines: the opening and the two totals of its month.
    const QList<BookRow> empty = detailLedgerRows(true, opening, {}, QStringLiteral("2026-05-01"), 4);
    // With no line to take a month from, the totals take it from the start date, here "05". May
    // lies after the current period 4 and still gets the current captions, and the year's debit
    // stays at the opening's 1000.
    ASSERT_EQ(empty.size(), 3);
    EXPECT_EQ(empty[1].caption, QStringLiteral("当前合计"));
    EXPECT_EQ(empty[1].month, QStringLiteral("05"));
    EXPECT_EQ(empty[2].dr, 1000 * k);
}

// The journal: a day total after each day, "平" goes on on the credit side.
TEST(BookEngine, JournalTotalsEachDay)
{
    BookOpening opening;
    opening.balance = 50 * k;
    // The two lines of January 5th share one day total, because a total is written only when the
    // date changes. The balance runs 50 - 50 = 0, + 10 = 10 debit, - 30 = 20 credit, + 5 = 15
    // credit. Where a period ends as well, the day total comes before the month's pair.
    const QList<BookLine> lines{line("2026-01-05", 0, 50), line("2026-01-05", 10, 0), line("2026-01-06", 0, 30),
                                line("2026-02-01", 5, 0, 2)};
    const QList<BookRow> rows = journalRows(true, opening, lines, 2);
    EXPECT_EQ(shown(rows),
              (QStringList{QStringLiteral("期    初 借 50"), QStringLiteral(" 平 0"), QStringLiteral(" 借 10"),
                           QStringLiteral("本日合计 借 10"), QStringLiteral(" 贷 20"), QStringLiteral("本日合计 贷 20"),
                           QStringLiteral("本月合计 贷 20"), QStringLiteral("本年累计 贷 20"), QStringLiteral(" 贷 15"),
                           QStringLiteral("本日合计 贷 15"), QStringLiteral("当前合计 贷 15"), QStringLiteral("当前累计 贷 15")}));
    // The day's sums are those of its two lines, Dr 10 and Cr 50. Row 6 is January's total, so its
    // credit adds the 30 of the 6th and reaches 80.
    EXPECT_EQ(rows[3].dr, 10 * k);
    EXPECT_EQ(rows[3].cr, 50 * k);
    EXPECT_EQ(rows[3].day, QStringLiteral("05"));
    EXPECT_EQ(rows[6].cr, 80 * k);
}

TEST(BookEngine, GeneralLedgerMonthsCarryTheBalance)
{
    LedgerMonths m;
    // The arrays dr and cr are indexed by period, so element 1 is January. With an opening of 100,
    // January closes at 100 + 50 - 200 = -50, shown as 贷 50.
    m.jfPr00 = 100 * k;
    m.dr[1] = 50 * k;
    m.cr[1] = 200 * k;
    // The third argument is the last period shown and the fourth the current one. February has no
    // movement but still gets its two rows, with January's balance carried on and the current
    // captions because it is the current period.
    const QList<BookRow> rows = generalLedgerRows(true, m, 2, 2);
    EXPECT_EQ(shown(rows),
              (QStringList{QStringLiteral("期初余额 借 100"), QStringLiteral("本期合计 贷 50"), QStringLiteral("本年累计 贷 50"),
                           QStringLiteral("当前合计 贷 50"), QStringLiteral("当前累计 贷 50")}));
    EXPECT_EQ(rows[1].month, QStringLiteral("01月"));
    EXPECT_EQ(rows[2].cr, 200 * k);

    // From period 2: January is carried into the opening, the year's sums keep it.
    m.dr[2] = 70 * k;
    // The fifth argument is the first period shown. The opening row becomes January's closing of
    // 50 credit, and February's debit of 70 turns it to 20 debit. The year's debit still counts
    // January: 50 + 70 = 120.
    const QList<BookRow> fromFebruary = generalLedgerRows(true, m, 2, 3, 2);
    EXPECT_EQ(shown(fromFebruary),
              (QStringList{QStringLiteral("期初余额 贷 50"), QStringLiteral("本期合计 借 20"), QStringLiteral("本年累计 借 20")}));
    EXPECT_EQ(fromFebruary[1].month, QStringLiteral("02月"));
    EXPECT_EQ(std::pair(fromFebruary[1].dr, fromFebruary[2].dr), std::pair(70 * k, 120 * k));
}

// Quantities (scale 8) and foreign amounts travel beside the amounts; the
// year's foreign sums start from the opening's, its quantities from 0. A
// credit balance turns the quantity and the foreign amount with it.
TEST(BookEngine, GeneralLedgerMonthsCarryQuantitiesAndForeignAmounts)
{
    // Quantities use eight decimals where money uses four, so the two need separate unit
    // constants; a quantity written with k would be too small by a factor of 10000.
    constexpr qint64 q = 100000000; // one unit of quantity
    LedgerMonths m;
    m.jfPr00 = 700 * k;
    m.wJfPr00 = 100 * k;
    m.qty00 = 5 * q;
    // The year's foreign debit starts at 30 + 4 and its credit at 4, the adjustment's absolute
    // value going to both. January therefore reads 34 + 20 = 54 and 4 + 5 = 9, and February's
    // credit reads 9 + 150 = 159.
    m.wJfT00 = 30 * k;
    m.wJfdfT = -4 * k; // counts on both sides as its absolute value
    m.dr[1] = 140 * k, m.drFx[1] = 20 * k, m.drQty[1] = 2 * q;
    m.cr[1] = 35 * k, m.crFx[1] = 5 * k, m.crQty[1] = 1 * q;
    m.cr[2] = 1000 * k, m.crFx[2] = 150 * k, m.crQty[2] = 10 * q;
    const QList<BookRow> rows = generalLedgerRows(true, m, 2, 3);
    // This must stop the test on a mismatch, because the loop below runs over rows and indexes
    // expected, which holds five entries.
    ASSERT_EQ(rows.size(), 5);
    struct Expected {
        const char* caption;
        qint64 balance, fx, qty, dr, drFx, drQty, cr, crFx, crQty;
    };
    // January gives 700 + 140 - 35 = 805, foreign 100 + 20 - 5 = 115 and quantity 5 + 2 - 1 = 6.
    // February takes off 1000, 150 and 10, which leaves -195, -35 and -4. All three are shown
    // without sign, since the direction column carries the side.
    const Expected expected[] = {
        {"期初余额", 700 * k, 100 * k, 5 * q, 0, 0, 0, 0, 0, 0},
        {"本期合计", 805 * k, 115 * k, 6 * q, 140 * k, 20 * k, 2 * q, 35 * k, 5 * k, 1 * q},
        {"本年累计", 805 * k, 115 * k, 6 * q, 140 * k, 54 * k, 2 * q, 35 * k, 9 * k, 1 * q},
        {"本期合计", 195 * k, 35 * k, 4 * q, 0, 0, 0, 1000 * k, 150 * k, 10 * q},
        {"本年累计", 195 * k, 35 * k, 4 * q, 140 * k, 54 * k, 2 * q, 1035 * k, 159 * k, 11 * q},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const BookRow& r = rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.caption, QString::fromUtf8(e.caption)) << i;
        EXPECT_EQ((std::array{r.balance, r.fx, r.qty, r.dr, r.drFx, r.drQty, r.cr, r.crFx, r.crQty}),
                  (std::array{e.balance, e.fx, e.qty, e.dr, e.drFx, e.drQty, e.cr, e.crFx, e.crQty}))
            << "row " << i;
    }
    EXPECT_EQ(rows[3].direction, QStringLiteral("贷")) << "the balance turned";
}

TEST(BookEngine, TrialBalanceNetsOpeningAndClosingAndMarksDisagreements)
{
    struct Case {
        const char* what;
        qint64 openDr, openCr, dr3, cr3, reportedDr, reportedCr;
        qint64 wantOpenDr, wantOpenCr, wantCloseDr, wantCloseCr;
        bool disagrees;
    };
    // Closing is opening plus debit less credit, placed on one side: 100 + 20 - 5 = 115 debit, 30
    // - 80 = 50 credit. In the last case the input reports 110; the row keeps the computed 115 and
    // only sets the flag.
    const Case cases[] = {
        {"debit opening", 100, 0, 20, 5, 115, 0, 100, 0, 115, 0, false},
        {"credit side larger", 30, 80, 0, 0, 0, 50, 0, 50, 0, 50, false},
        {"nets to zero", 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, false},
        {"reported differs", 100, 0, 20, 5, 110, 0, 100, 0, 115, 0, true},
    };
    for (const Case& c : cases) {
        TrialInput in;
        in.dataid = QStringLiteral("00001");
        in.code = QStringLiteral("1");
        in.name = QStringLiteral("资产");
        in.level = 1;
        // The balance at the end of period 2 serves as the opening of a range that starts at
        // period 3. Slot 3 of the same arrays holds the reported closing, which is only compared
        // with the computed one.
        in.jfPr[2] = c.openDr * k;
        in.dfPr[2] = c.openCr * k;
        in.jfT[3] = c.dr3 * k;
        in.dfT[3] = c.cr3 * k;
        in.jfPr[3] = c.reportedDr * k;
        in.dfPr[3] = c.reportedCr * k;
        // The fourth argument asks for rows without figures. The case that nets to zero is kept
        // without it, because its movement of 10 on each side is a figure even though both
        // balances are zero.
        const QList<TrialRow> rows = trialBalanceRows({in}, 3, 3, false, false);
        ASSERT_EQ(rows.size(), 2) << c.what;
        EXPECT_EQ(rows[0].openDr, c.wantOpenDr * k) << c.what;
        EXPECT_EQ(rows[0].openCr, c.wantOpenCr * k) << c.what;
        EXPECT_EQ(rows[0].closeDr, c.wantCloseDr * k) << c.what;
        EXPECT_EQ(rows[0].closeCr, c.wantCloseCr * k) << c.what;
        EXPECT_EQ(rows[0].disagrees, c.disagrees) << c.what;
        EXPECT_TRUE(rows[1].total);
        EXPECT_EQ(rows[1].closeDr, rows[0].closeDr) << "a 5-character id counts in the total";
    }
    // Rows without figures are left out unless shown; deeper levels are
    // indented and stay out of the total.
    TrialInput quiet;
    quiet.dataid = QStringLiteral("00002");
    TrialInput sub;
    sub.dataid = QStringLiteral("0000100001");
    sub.name = QStringLiteral("现金");
    sub.level = 2;
    // Movement and reported balance are both 5, so this account has figures of its own. Its
    // ten-character id keeps it out of the total, which is why the total's closing debit is 0
    // below.
    sub.jfT[1] = 5 * k;
    sub.jfPr[1] = 5 * k;
    const QList<TrialRow> hidden = trialBalanceRows({quiet, sub}, 1, 1, false, false);
    ASSERT_EQ(hidden.size(), 2);
    // Numbers are given to the rows that are shown: the quiet account ahead of this one takes
    // none. The name gets two leading spaces at level 2.
    EXPECT_EQ(hidden[0].number, QStringLiteral("1"));
    EXPECT_EQ(hidden[0].name, QStringLiteral("  现金"));
    EXPECT_EQ(hidden[1].closeDr, 0);
    EXPECT_EQ(trialBalanceRows({quiet, sub}, 1, 1, true, false).size(), 3);
    EXPECT_EQ(trialBalanceRows({}, 1, 1, false, false).size(), 1) << "the total row alone";
}

TEST(BookEngine, PagesCarryTheirSumsForwardAndStartEachMonthAnew)
{
    QList<PrintRow> rows;
    // The fields in order are date, voucher, summary, debit, credit, direction and balance, all as
    // text. Layout therefore has to sum the debit texts, and each of the twelve lines adds "1".
    rows.append({QString(), QString(), QStringLiteral("期    初"), QString(), QString(), QStringLiteral("借"), QStringLiteral("100")});
    for (int i = 1; i <= 12; ++i)
        rows.append({QStringLiteral("2026-01-%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i), QStringLiteral("line"),
                     QStringLiteral("1"), QString(), QStringLiteral("借"), QString::number(100 + i)});
    PageOptions o;
    o.rowsPerPage = 10;
    o.carriedForward = o.carriedForwardTotal = o.broughtForward = o.broughtForwardTotal = true;
    const QList<PrintRow> laid = layoutPages(rows, o);
    ASSERT_GE(laid.size(), 12);
    EXPECT_EQ(laid[9].voucher, QStringLiteral("见次页"));
    EXPECT_EQ(laid[9].dr, QStringLiteral("8")) << "the voucher rows of rows 1 to 9";
    EXPECT_EQ(laid[9].summary, QStringLiteral("合计"));
    EXPECT_EQ(laid[9].balance, QStringLiteral("108")) << "the balance of the row above";
    EXPECT_EQ(laid[10].voucher, QStringLiteral("承前页"));
    EXPECT_EQ(laid[10].dr, QStringLiteral("8"));
    EXPECT_EQ(laid[11].voucher, QStringLiteral("9"));
    EXPECT_EQ(pageCount(int(laid.size()), 10), 2);
    // Without the forward rows 85 lines, the opening and two totals: 3 pages of 40.
    EXPECT_EQ(pageCount(88, 40), 3);
    // A new page each month: February starts on the next page, none left empty.
    QList<PrintRow> months;
    for (int i = 1; i <= 10; ++i)
        months.append({QStringLiteral("2026-01-%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i)});
    months.append({QStringLiteral("2026-02-01"), QStringLiteral("11")});
    PageOptions m;
    m.rowsPerPage = 10;
    m.newPageEachMonth = true;
    const QList<PrintRow> byMonth = layoutPages(months, m);
    EXPECT_EQ(byMonth.size(), 11) << "January fills page 1 exactly";
    // Nine January rows are left, so one blank row has to fill index 9 before February can begin
    // page 2 at index 10. The size stays 11, but for another reason than before.
    months.removeAt(9); // January ends a row short of the page
    const QList<PrintRow> shortJanuary = layoutPages(months, m);
    ASSERT_EQ(shortJanuary.size(), 11);
    EXPECT_TRUE(shortJanuary[9].voucher.isEmpty()) << "the rest of January's page stays empty";
    EXPECT_EQ(shortJanuary[10].voucher, QStringLiteral("11"));
}

// The year's print pool: the opening, the lines, totals at each period change.
TEST(BookEngine, PrintPoolTotalsEachPeriodBeforeItsFirstLine)
{
    const QList<PrintLine> lines{{QStringLiteral("2026-01-05"), QStringLiteral("记_1"), QStringLiteral("a"), 1, 100 * k, 0},
                                 {QStringLiteral("2026-01-09"), QStringLiteral("记_2"), QStringLiteral("b"), 1, 0, 30 * k},
                                 {QStringLiteral("2026-02-01"), QStringLiteral("记_1"), QStringLiteral("c"), 2, 0, 200 * k}};
    // The balance runs 50 + 100 = 150, 150 - 30 = 120, 120 - 200 = 80 credit. Total rows leave
    // direction and balance blank, a side without movement prints as blank instead of 0, and the
    // year's credit is 30 + 200 = 230.
    const QList<PrintRow> pool = collectPrintRows(true, 50 * k, lines);
    QStringList captions;
    for (const PrintRow& r : pool)
        captions.append(QStringLiteral("%1|%2|%3|%4|%5").arg(r.summary, r.dr, r.cr, r.direction, r.balance));
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("期初金额|||借|50"), QStringLiteral("a|100||借|150"), QStringLiteral("b||30|借|120"),
                           QStringLiteral("本月合计|100|30||"), QStringLiteral("累    计|100|30||"), QStringLiteral("c||200|贷|80"),
                           QStringLiteral("当前合计||200||"), QStringLiteral("本年累计|100|230||")}));
    EXPECT_EQ(collectPrintRows(true, 50 * k, {}).size(), 2) << "no lines: the two totals only";
}

TEST(DetailConditions, SchemesRoundTripAndConfirmChecksTheRange)
{
    using ledra::books::DetailConditions;
    DetailConditions c = DetailConditions::defaults(QDate(2026, 4, 10));
    EXPECT_TRUE(c.byPeriod);
    // 13 is no real period but the choice 本月; confirm() replaces it with the current period it is
    // given, so the stored choice moves along with the calendar.
    EXPECT_EQ(c.startPeriod, 13);
    c.startAccountId = QStringLiteral("0000100001");
    c.startAccountText = QStringLiteral("1001 库存现金");
    c.withUnposted = true;
    DetailConditions back;
    back.applyScheme(c.schemeSlots());
    // The comparison is made on the slots, the form in which a scheme is stored, so a setting that
    // gets lost on the way through applyScheme() shows up here.
    EXPECT_EQ(back.schemeSlots(), c.schemeSlots());
    EXPECT_EQ(c.schemeSlots().size(), 20);
    // By date, recalled as dates.
    DetailConditions byDate = c;
    byDate.byPeriod = false;
    byDate.startDate = QDate(2026, 2, 1);
    byDate.endDate = QDate(2026, 2, 28);
    back.applyScheme(byDate.schemeSlots());
    EXPECT_FALSE(back.byPeriod);
    EXPECT_EQ(back.endDate, QDate(2026, 2, 28));

    // Stands in for the account lookup: any text that starts with 1001 resolves to the same
    // account, anything else returns false, which confirm() turns into kNoSuchAccount.
    auto resolve = [](const QString& text, ledra::books::ResolvedAccount& a) {
        if (!text.startsWith(u"1001"))
            return false;
        a = {QStringLiteral("0000100001"), QStringLiteral("1001"), QStringLiteral("库存现金"), QStringLiteral("d"), false};
        return true;
    };
    auto dates = [](int p, QString& b, QString& e) {
        b = QStringLiteral("2026-%1-01").arg(p, 2, 10, QLatin1Char('0'));
        e = QStringLiteral("2026-%1-28").arg(p, 2, 10, QLatin1Char('0'));
        return true;
    };
    ledra::books::BookQuery record;
    // The record comes in with an end account and a start period already set, to show which fields
    // confirm() writes: the start period is reset to 0, while the end account survives because
    // none was chosen.
    record.Eacid = ledra::books::kAllSummaryItems;
    record.StartPeriod = 3;
    // An empty text means success; a refusal returns the message itself, as the three cases at the
    // end show.
    ASSERT_EQ(c.confirm(resolve, dates, 4, record), QString());
    EXPECT_EQ(record.StartDate, QStringLiteral("2026-04-01")) << "本月 is the current period";
    EXPECT_EQ(record.Sacid, QStringLiteral("0000100001"));
    EXPECT_EQ(record.Eacid, ledra::books::kAllSummaryItems) << "no end account chosen: back as it came in";
    EXPECT_EQ(record.laccte, 1);
    EXPECT_EQ(record.StartPeriod, 0);
    DetailConditions reversed = c;
    reversed.endPeriod = 3; // 本月 (4) to 03
    EXPECT_EQ(reversed.confirm(resolve, dates, 4, record), ledra::books::kStartPeriodAfterEnd);
    byDate.endDate = QDate(2026, 1, 1);
    EXPECT_EQ(byDate.confirm(resolve, dates, 4, record), ledra::books::kStartDateAfterEnd);
    DetailConditions unknown = c;
    unknown.startAccountText = QStringLiteral("9999");
    EXPECT_EQ(unknown.confirm(resolve, dates, 4, record), ledra::books::kNoSuchAccount);
}
