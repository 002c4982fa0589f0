/*
 * Turns account openings, voucher lines and monthly sums into the display rows of the detail
 * ledger, journal, general ledger and trial balance, and lays out print rows in pages. The ledger
 * builders share one running balance and one set of period sums: they open the balance on the
 * account's side, apply the movements in order and copy the state into a row after each step.
 * Because rows are snapshots, a total has to be appended before the next movement is applied.
 * Amounts stay integers in money units until they become text for printing; page layout parses
 * that text back when a forwarded row needs sums.
 */
#include "modules/books/BookEngine.h"

#include "common/numeric/Decimal.h"

#include <cstdlib>

namespace ledra::books {
namespace {

const QString kDebit = QStringLiteral("借");
const QString kCredit = QStringLiteral("贷");
const QString kLevel = QStringLiteral("平");

// The balance as a book carries it: the amount on a side ('d' or 'l').
struct Running {
    // The balance is held as a magnitude, zero or more between calls, with its side in debit. The
    // quantity and foreign amount are signed relative to that side, so they can be negative while
    // the balance is positive.
    qint64 balance = 0, qty = 0, fx = 0;
    bool debit = true;
    QString direction;

    // Opening: the balance signed on the account's side.
    void open(bool debitAccount, qint64 signedBalance, qint64 signedQty, qint64 signedFx)
    {
        // A debit account opening at -500 becomes 500 on the credit side. Quantity and foreign
        // amount change sign along with it, since they are measured against the side.
        const bool negative = signedBalance < 0;
        debit = debitAccount != negative;
        balance = std::llabs(signedBalance);
        qty = negative ? -signedQty : signedQty;
        fx = negative ? -signedFx : signedFx;
        direction = debit ? kDebit : kCredit;
        if (balance == 0)
            direction = kLevel;
    }
    // A line: the balance moves on its side and turns when it goes below
    // zero. zeroSide: where a "平" balance goes on.
    void move(qint64 dr, qint64 cr, qint64 drQty, qint64 crQty, qint64 drFx, qint64 crFx, bool zeroOnDebit)
    {
        // Debits raise a balance on the debit side and lower one on the credit side. A debit
        // balance of 100 with a credit of 130 gives -30, which the turn below stores as 30 on the
        // credit side.
        const int s = debit ? 1 : -1;
        balance += s * (dr - cr);
        qty += s * (drQty - crQty);
        fx += s * (drFx - crFx);
        if (balance < 0) {
            debit = !debit;
            balance = -balance;
            qty = -qty;
            fx = -fx;
        }
        direction = balance == 0 ? kLevel : (debit ? kDebit : kCredit);
        // The direction text is set before this, so the row shows "平" whichever side is chosen
        // here for the next movement.
        if (balance == 0)
            debit = zeroOnDebit;
    }
};

QString monthOf(const QString& date)
{
    // Positions 5 and 6 of "yyyy-mm-dd"; an empty date gives an empty text.
    return date.mid(5, 2);
}
QString dayOf(const QString& date)
{
    return date.mid(8, 2);
}

struct Sums {
    qint64 dr = 0, cr = 0, drQty = 0, crQty = 0, drFx = 0, crFx = 0;
    // A line or another sum (the same six fields).
    template <typename T> void add(const T& l)
    {
        dr += l.dr;
        cr += l.cr;
        drQty += l.drQty;
        crQty += l.crQty;
        drFx += l.drFx;
        crFx += l.crFx;
    }
};

// The sums come from the period but the balance from the running state, so the call belongs before
// the first line of the next period moves it.
BookRow totalRow(RowKind kind, const QString& caption, const QString& month, const Sums& s, const Running& run)
{
    BookRow r;
    r.kind = kind;
    r.caption = caption;
    r.month = month;
    r.dr = s.dr;
    r.cr = s.cr;
    r.drQty = s.drQty;
    r.crQty = s.crQty;
    r.drFx = s.drFx;
    r.crFx = s.crFx;
    r.direction = run.balance == 0 ? kLevel : (run.debit ? kDebit : kCredit);
    r.balance = run.balance;
    r.qty = run.qty;
    r.fx = run.fx;
    return r;
}

BookRow openingRow(const Running& run)
{
    BookRow r;
    r.kind = RowKind::Opening;
    r.caption = kOpeningCaption;
    r.direction = run.direction;
    r.balance = run.balance;
    r.qty = run.qty;
    r.fx = run.fx;
    return r;
}

BookRow lineRow(const BookLine& l, const Running& run)
{
    BookRow r;
    r.month = monthOf(l.date);
    r.day = dayOf(l.date);
    r.voucher = l.voucher;
    r.caption = l.summary;
    r.counterpart = l.counterpart;
    r.dr = l.dr;
    r.cr = l.cr;
    r.drQty = l.drQty;
    r.crQty = l.crQty;
    r.drFx = l.drFx;
    r.crFx = l.crFx;
    r.direction = run.direction;
    r.balance = run.balance;
    r.qty = run.qty;
    r.fx = run.fx;
    r.dcode = l.dcode;
    r.posted = l.posted;
    return r;
}

// Groups are closed when a line's date or period differs from the line before it, so the lines
// must arrive in date order; unsorted lines would give repeated totals for the same day or month.
// With no lines the opening is still followed by closing totals.
QList<BookRow> ledgerRows(bool debitAccount, const BookOpening& opening, const QList<BookLine>& lines, const QString& startDate,
                          int currentPeriod, bool dayTotals)
{
    QList<BookRow> rows;
    Running run;
    run.open(debitAccount, opening.balance, opening.qty, opening.fx);
    // The journal's "平" continues on the credit side, the detail ledger's on the debit side.
    const bool zeroOnDebit = !dayTotals;
    if (run.balance == 0 && dayTotals)
        run.debit = false;
    rows.append(openingRow(run));
    // The year's sums start from the movements before the book's first line, so the cumulative row
    // covers more than the lines listed here. Month and day start at zero.
    Sums month, year{opening.ytdDr, opening.ytdCr, opening.ytdDrQty, opening.ytdCrQty, opening.ytdDrFx, opening.ytdCrFx}, day;
    int period = lines.isEmpty() ? startDate.mid(5, 2).toInt() : lines.first().period;
    QString monthText = lines.isEmpty() ? monthOf(startDate) : monthOf(lines.first().date);
    QString dayDate = lines.isEmpty() ? QString() : lines.first().date;
    // Takes the caption's date from dayDate, which still holds the finished day; the caller moves
    // it on afterwards.
    auto closeDay = [&] {
        BookRow r = totalRow(RowKind::DayTotal, QStringLiteral("本日合计"), monthOf(dayDate), day, run);
        r.day = dayOf(dayDate);
        rows.append(r);
        day = {};
    };
    // Adds the month's row and the cumulative row, then clears only the month, as the year runs
    // on. Periods before the current one are captioned as finished, the current and later ones as
    // "当前".
    auto closePeriod = [&] {
        const bool before = period < currentPeriod;
        rows.append(totalRow(RowKind::MonthTotal, before ? QStringLiteral("本月合计") : QStringLiteral("当前合计"), monthText, month, run));
        rows.append(totalRow(RowKind::YearTotal, before ? QStringLiteral("本年累计") : QStringLiteral("当前累计"), monthText, year, run));
        month = {};
    };
    for (const BookLine& l : lines) {
        // The day is closed before the period, so at a month's end the last day's total stands
        // above the month's totals. Both come before the line is added, which keeps it out of the
        // old sums and balance.
        if (dayTotals && l.date != dayDate) {
            closeDay();
            dayDate = l.date;
        }
        if (l.period != period) {
            closePeriod();
            period = l.period;
            monthText = monthOf(l.date);
        }
        month.add(l);
        year.add(l);
        day.add(l);
        run.move(l.dr, l.cr, l.drQty, l.crQty, l.drFx, l.crFx, zeroOnDebit);
        rows.append(lineRow(l, run));
    }
    if (dayTotals)
        closeDay();
    closePeriod();
    return rows;
}

// Puts the difference on one side and zero on the other: 70 against 100 gives 0 for the debit side
// and 30 for the credit side.
qint64 net(qint64 x, qint64 y, bool debitSide)
{
    const qint64 d = x - y;
    return debitSide ? std::max<qint64>(d, 0) : std::max<qint64>(-d, 0);
}

} // namespace

QList<BookRow> detailLedgerRows(bool debitAccount, const BookOpening& opening, const QList<BookLine>& lines, const QString& startDate,
                                int currentPeriod)
{
    return ledgerRows(debitAccount, opening, lines, startDate, currentPeriod, false);
}

// Passes no start date, so a journal without lines has blank month texts and period 0 in its
// totals.
QList<BookRow> journalRows(bool debitAccount, const BookOpening& opening, const QList<BookLine>& lines, int currentPeriod)
{
    return ledgerRows(debitAccount, opening, lines, QString(), currentPeriod, true);
}

// Walks the months from January even when the listing starts later, because the opening and the
// cumulative sums depend on the earlier ones. Periods 3 to 5 give seven rows: the opening as it
// stands after month 2, then two totals for each of three months.
QList<BookRow> generalLedgerRows(bool debitAccount, const LedgerMonths& m, int endPeriod, int currentPeriod, int startPeriod)
{
    QList<BookRow> rows;
    Running run;
    const qint64 opening = debitAccount ? m.jfPr00 - m.dfPr00 : m.dfPr00 - m.jfPr00;
    const qint64 openingFx = debitAccount ? m.wJfPr00 - m.wDfPr00 : m.wDfPr00 - m.wJfPr00;
    run.open(debitAccount, opening, m.qty00, openingFx);
    // The same absolute amount is added to both sides, which raises the cumulative debit and
    // credit without changing their difference. Quantities have no starting sums.
    Sums year{m.jfT00 + std::llabs(m.jfdfT),   m.dfT00 + std::llabs(m.jfdfT),  0, 0,
              m.wJfT00 + std::llabs(m.wJfdfT), m.wDfT00 + std::llabs(m.wJfdfT)};
    const int last = std::min(endPeriod, 12), start = std::max(startPeriod, 1);
    for (int k = 1; k <= 12; ++k) {
        if (k > last)
            break;
        const Sums month{m.dr[k], m.cr[k], m.drQty[k], m.crQty[k], m.drFx[k], m.crFx[k]};
        year.add(month);
        // Has to run before the month's movement is applied, or the opening would already contain
        // the start month.
        if (k == start) {
            // The opening is the balance at the start period's beginning.
            BookRow first = openingRow(run);
            first.caption = QStringLiteral("期初余额");
            rows.append(first);
        }
        run.move(m.dr[k], m.cr[k], m.drQty[k], m.crQty[k], m.drFx[k], m.crFx[k], true);
        // The opening row is added at the start month, so an empty list means that month has not
        // been reached.
        if (rows.isEmpty())
            continue; // a month before the start period: carried, not listed
        const QString mm = QStringLiteral("%1月").arg(k, 2, 10, QLatin1Char('0'));
        const bool before = k < currentPeriod;
        rows.append(totalRow(RowKind::MonthTotal, before ? QStringLiteral("本期合计") : QStringLiteral("当前合计"), mm, month, run));
        rows.append(totalRow(RowKind::YearTotal, before ? QStringLiteral("本年累计") : QStringLiteral("当前累计"), mm, year, run));
    }
    // Reached when the start period lies after the last one, or the end period is below 1; the
    // balance then includes the months already carried.
    if (rows.isEmpty()) { // no month listed: the opening alone
        BookRow first = openingRow(run);
        first.caption = QStringLiteral("期初余额");
        rows.append(first);
    }
    return rows;
}

// Computes each account's opening, movement and closing, and compares the closing with the stored
// balance of period e. The period s must be at least 1, since the opening is read from index s -
// 1. The total row is appended even when no account is listed.
QList<TrialRow> trialBalanceRows(const QList<TrialInput>& input, int s, int e, bool show, bool withUnposted)
{
    QList<TrialRow> out;
    TrialRow total;
    total.code = QStringLiteral("合计");
    total.total = true;
    int number = 0;
    for (const TrialInput& in : input) {
        qint64 x = in.jfPr[s - 1], y = in.dfPr[s - 1];
        // In the Begin, End and aDfT/aJfT fields the df amount goes to the debit side and the jf
        // amount to the credit side, the reverse of jfPr and jfT. Keep this crossing when changing
        // any of these sums.
        if (withUnposted && s > 1) {
            x += in.dfTBegin;
            y += in.jfTBegin;
        }
        TrialRow r;
        r.openDr = net(x, y, true);
        r.openCr = net(x, y, false);
        for (int k = s; k <= e; ++k) {
            r.rangeDr += in.jfT[k];
            r.rangeCr += in.dfT[k];
        }
        r.rangeDr += in.aDfT;
        r.rangeCr += in.aJfT;
        // An opening debit of 100 with movements of 20 debit and 150 credit compares 120 with 150,
        // so the closing is 30 on the credit side.
        r.closeDr = net(r.openDr + r.rangeDr, r.openCr + r.rangeCr, true);
        r.closeCr = net(r.openDr + r.rangeDr, r.openCr + r.rangeCr, false);
        qint64 p = in.jfPr[e], q = in.dfPr[e];
        if (withUnposted) {
            p += in.dfTEnd;
            q += in.jfTEnd;
        }
        // Checks the closing worked out from the movements against the one from the balances at
        // period e; a difference on either side marks the row.
        r.disagrees = net(p, q, true) != r.closeDr || net(p, q, false) != r.closeCr;
        const bool empty = !r.openDr && !r.openCr && !r.rangeDr && !r.rangeCr && !r.closeDr && !r.closeCr;
        // Skipped before the number is drawn, so the listed rows stay numbered without gaps.
        if (empty && !show)
            continue;
        r.number = QString::number(++number);
        r.code = in.code;
        // Indents two spaces for each level below the first: level 3 gets four, levels 0 and 1
        // none.
        r.name = QString(std::max(0, in.level - 1) * 2, QLatin1Char(' ')) + in.name;
        // Only accounts with a five-character dataid enter the total; the others are listed
        // without changing it. Sides are summed separately and not netted, so the total can show
        // both a debit and a credit.
        if (in.dataid.size() == 5) {
            total.openDr += r.openDr;
            total.openCr += r.openCr;
            total.rangeDr += r.rangeDr;
            total.rangeCr += r.rangeCr;
            total.closeDr += r.closeDr;
            total.closeCr += r.closeCr;
        }
        out.append(r);
    }
    out.append(total);
    return out;
}

QString amountText(qint64 units, bool blankZero)
{
    if (units == 0 && blankZero)
        return QString();
    return Decimal(units, Decimal::kMoneyScale).normalized().toString();
}

QList<PrintRow> printRows(const QList<BookRow>& rows, const QString& year)
{
    QList<PrintRow> out;
    for (const BookRow& r : rows) {
        PrintRow p;
        // Opening and total rows keep an empty date.
        if (r.kind == RowKind::Line)
            p.date = year + QStringLiteral("-") + r.month + QStringLiteral("-") + r.day;
        p.voucher = r.voucher;
        p.summary = r.caption;
        p.dr = amountText(r.dr);
        p.cr = amountText(r.cr);
        p.direction = r.direction;
        p.balance = amountText(r.balance);
        out.append(p);
    }
    return out;
}

// Builds the print pool with its own running balance, signed on the account's side instead of held
// as magnitude and side. The cumulative sums start at zero and cover only the lines given. Without
// lines there is no opening row, just the two closing totals.
QList<PrintRow> collectPrintRows(bool debitAccount, qint64 opening, const QList<PrintLine>& lines)
{
    // The side of a balance signed on the account's side: its own for B > 0,
    // the other for B < 0, "平" and no amount for 0.
    auto side = [&](qint64 b) { return b == 0 ? kLevel : ((b > 0) == debitAccount ? kDebit : kCredit); };
    auto plain = [](const QString& caption, qint64 dr, qint64 cr) {
        PrintRow r;
        r.summary = caption;
        r.dr = amountText(dr);
        r.cr = amountText(cr);
        return r;
    };
    QList<PrintRow> out;
    qint64 balance = opening, monthDr = 0, monthCr = 0, yearDr = 0, yearCr = 0;
    int period = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const PrintLine& l = lines[i];
        monthDr += l.dr;
        monthCr += l.cr;
        yearDr += l.dr;
        yearCr += l.cr;
        if (i == 0) {
            period = l.period;
            PrintRow first = plain(QStringLiteral("期初金额"), 0, 0);
            first.direction = side(balance);
            first.balance = amountText(std::llabs(balance));
            out.append(first);
        } else if (l.period != period) {
            // The current line is already in the sums, so it is taken out again for the finished
            // month. With 100 before and a new line of 40, the sum is 140, the row shows 100 and
            // the new month starts at 40.
            out.append(plain(QStringLiteral("本月合计"), monthDr - l.dr, monthCr - l.cr));
            out.append(plain(QStringLiteral("累    计"), yearDr - l.dr, yearCr - l.cr));
            monthDr = l.dr;
            monthCr = l.cr;
            period = l.period;
        }
        balance += debitAccount ? l.dr - l.cr : l.cr - l.dr;
        PrintRow r{l.date, l.number, l.notes, amountText(l.dr), amountText(l.cr), side(balance), amountText(std::llabs(balance))};
        out.append(r);
    }
    out.append(plain(QStringLiteral("当前合计"), monthDr, monthCr));
    out.append(plain(QStringLiteral("本年累计"), yearDr, yearCr));
    return out;
}

// Rounds up, with at least one page: 161 rows at 80 a page make 3, and no rows make 1. The rows
// per page must be above zero, as they are the divisor.
int pageCount(int laidRows, int rowsPerPage)
{
    return std::max(1, (laidRows + rowsPerPage - 1) / rowsPerPage);
}

QList<PrintRow> layoutPages(const QList<PrintRow>& rows, const PageOptions& o)
{
    const int per = std::max(1, o.rowsPerPage);
    QList<PrintRow> out; // index i is laid row i + 1
    // The 1-based position the next row will take. With 80 rows a page, n % 80 == 0 is the last
    // place on a page and (n - 1) % 80 == 0 the first.
    auto n = [&] { return int(out.size()) + 1; };
    auto forward = [&](const QString& caption, bool withTotal) {
        PrintRow f;
        f.voucher = caption;
        f.balance = out.isEmpty() ? QString() : out.last().balance;
        if (withTotal) {
            Decimal dr(0, Decimal::kMoneyScale), cr(0, Decimal::kMoneyScale);
            // Sums the voucher rows laid so far from the start of the book, not just those of the
            // page. An amount text that yields no number counts as zero.
            for (const PrintRow& r : out)
                if (r.isVoucherRow()) {
                    dr += Decimal::parse(r.dr).value_or(Decimal(0, 0));
                    cr += Decimal::parse(r.cr).value_or(Decimal(0, 0));
                }
            f.summary = QStringLiteral("合计");
            f.dr = dr.isZero() ? QString() : dr.normalized().toString();
            f.cr = cr.isZero() ? QString() : cr.normalized().toString();
        }
        out.append(f);
    };
    QString month;
    for (const PrintRow& r : rows) {
        if (r.isVoucherRow()) {
            const QString m = r.date.mid(5, 2);
            if (o.newPageEachMonth) {
                if (month.isEmpty())
                    month = m;
                if (m != month) {
                    month = m;
                    // Fills the rest of the page with empty rows so that the new month starts on a
                    // fresh one; nothing is added when the page is already full.
                    while ((n() - 1) % per != 0)
                        out.append(PrintRow{});
                }
            }
            // The order of the two checks matters: with 80 rows a page and both options on, a
            // voucher row due at 80 puts "见次页" there, which makes 81 the next place, so "承前页"
            // follows and the row itself lands at 82. The n() > per condition keeps the first page
            // free of a brought-forward row.
            if (o.carriedForward && n() % per == 0)
                forward(QStringLiteral("见次页"), o.carriedForwardTotal);
            if (o.broughtForward && (n() - 1) % per == 0 && n() > per)
                forward(QStringLiteral("承前页"), o.broughtForwardTotal);
        }
        out.append(r);
    }
    return out;
}

} // namespace ledra::books
