#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The account books' row builders, windowless and without a server: the
// detail ledger and the journal (running balance on the opening's side, a
// negative balance turns the side, exactly 0 shows "平" and goes on on the
// debit side in the detail ledger, on the credit side in the journal), the
// general ledger's month rows, the trial balance's netting and the print
// layout of a book on pages with brought- and carried-forward rows.
// Amounts are money units (scale 4), quantities scale 8.
namespace ledra::books {

// One voucher line of an account as the book readers return it.
struct BookLine {
    int period = 0;
    QString date; // "yyyy-mm-dd"
    QString voucher;
    QString summary;
    QString counterpart;
    qint64 dr = 0, cr = 0, drQty = 0, crQty = 0, drFx = 0, crFx = 0;
    bool posted = false;
    qint64 dcode = 0;
};

// The opening of a book ("PZ_HQ_Qctotal"): the balance signed on the
// account's side and the year's sums before the range.
struct BookOpening {
    qint64 balance = 0, qty = 0, fx = 0;
    qint64 ytdDr = 0, ytdCr = 0, ytdDrQty = 0, ytdCrQty = 0, ytdDrFx = 0, ytdCrFx = 0;
};

enum class RowKind { Opening, Line, DayTotal, MonthTotal, YearTotal };

struct BookRow {
    RowKind kind = RowKind::Line;
    QString month, day; // two digits each, empty on the opening row
    QString voucher;
    QString caption; // the summary of a line, the text of the other rows
    QString counterpart;
    qint64 dr = 0, cr = 0, drQty = 0, crQty = 0, drFx = 0, crFx = 0; // signed: a negative figure shows red
    QString direction;                                               // "借", "贷" or "平"
    qint64 balance = 0, qty = 0, fx = 0;                             // as shown, on the direction's side
    qint64 dcode = 0;                                                // 0: no voucher (opening and totals)
    bool posted = true;
};

inline const QString kOpeningCaption = QStringLiteral("期    初");

// The detail ledger: the opening row, the lines with their running
// balance and after each period its "本月合计" and "本年累计" rows ("当前合计"
// and "当前累计" for the current period and later). startDate gives the
// month of the totals when there is no line.
QList<BookRow> detailLedgerRows(bool debitAccount, const BookOpening& opening, const QList<BookLine>& lines, const QString& startDate,
                                int currentPeriod);

// The journal: as the detail ledger with a "本日合计" row after each day.
QList<BookRow> journalRows(bool debitAccount, const BookOpening& opening, const QList<BookLine>& lines, int currentPeriod);

// One account's general-ledger row ("Pz_HQ_KMZZ" 'C').
struct LedgerMonths {
    qint64 jfPr00 = 0, dfPr00 = 0, jfT00 = 0, dfT00 = 0, jfdfT = 0, qty00 = 0;
    qint64 wJfPr00 = 0, wDfPr00 = 0, wJfT00 = 0, wDfT00 = 0, wJfdfT = 0; // the foreign twins
    qint64 dr[13] = {}, cr[13] = {};                                     // [1..12]
    qint64 drQty[13] = {}, crQty[13] = {}, drFx[13] = {}, crFx[13] = {};
};
// "期初余额" (the balance at the start period's beginning), then per month
// from startPeriod to endPeriod "本期合计" (or "当前合计") and "本年累计"
// (or "当前累计") with the balance after the month; quantities and foreign
// amounts travel beside the amounts (the year's quantities start at 0).
QList<BookRow> generalLedgerRows(bool debitAccount, const LedgerMonths& months, int endPeriod, int currentPeriod, int startPeriod = 1);

// ---- the trial balance -----------------------------------------------------------

// One account of "Pz_HQ_Balctable".
struct TrialInput {
    QString dataid, code, name;
    int level = 0;
    qint64 jfPr[13] = {}, dfPr[13] = {}; // balance sides at the end of period nn (00 the opening)
    qint64 jfT[13] = {}, dfT[13] = {};   // period amounts [1..12]
    qint64 aDfT = 0, aJfT = 0, dfTBegin = 0, jfTBegin = 0, dfTEnd = 0, jfTEnd = 0;
};
struct TrialRow {
    QString number, code, name; // the name indented two blanks a level below the first
    qint64 openDr = 0, openCr = 0, rangeDr = 0, rangeCr = 0, closeDr = 0, closeCr = 0;
    bool disagrees = false; // the reported closing differs from opening plus amounts
    bool total = false;
};
// The rows of periods s..e: openings, range amounts, closings netted; rows
// without figures left out unless show; a "合计" row over the 5-character ids.
QList<TrialRow> trialBalanceRows(const QList<TrialInput>& input, int s, int e, bool show, bool withUnposted);

// ---- printing on pages -----------------------------------------------------------

// A printed book row: date, voucher number, summary, debit, credit,
// direction, balance (texts).
struct PrintRow {
    QString date, voucher, summary, dr, cr, direction, balance;
    bool isVoucherRow() const { return !date.isEmpty(); }
};
struct PageOptions {
    int rowsPerPage = 40;
    bool carriedForward = false;      // "见次页" at the bottom of a page
    bool carriedForwardTotal = false; // with the sums of the voucher rows so far
    bool broughtForward = false;      // "承前页" at the top of every page but the first
    bool broughtForwardTotal = false;
    bool newPageEachMonth = false;
};
// The rows laid out on pages of rowsPerPage rows (a skipped row is empty).
QList<PrintRow> layoutPages(const QList<PrintRow>& rows, const PageOptions& options);
int pageCount(int laidRows, int rowsPerPage);
// One posted line of the year as the book print reads it ("PZ_ationprint111" 'A').
struct PrintLine {
    QString date, number, notes;
    int period = 0;
    qint64 dr = 0, cr = 0;
};
// The print pool of an account's year: "期初金额" with the year's opening,
// the lines with the running balance, "本月合计" and "累    计" when the
// period changes, "当前合计" and "本年累计" at the end.
QList<PrintRow> collectPrintRows(bool debitAccount, qint64 opening, const QList<PrintLine>& lines);
// A book's rows as printed rows.
QList<PrintRow> printRows(const QList<BookRow>& rows, const QString& year);

// "12.5" for 125000 units of scale 4 (shortest form, "" for 0 when blank).
QString amountText(qint64 units, bool blankZero = true);

} // namespace ledra::books
