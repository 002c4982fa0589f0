#pragma once

#include "common/data/DataPacket.h"
#include "forms/print/core/PrintData.h"
#include "controls/accountgrid/model/AccountHeadLayout.h"
#include "modules/books/BookEngine.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>

// The windowless books over the server's book readers: the detail ledger
// (its account list, one account's rows, stepping through the list, the
// voucher behind a row) and the trial balance. The windows only show what
// these hold.
namespace ledra::client {
class TdmClient;
}
namespace ledra::controls {
class AccountGridModel;
}

class QAction;
class QWidget;
class QTableWidget;
class QToolBar;

namespace ledra::books {

// The summary option string the books start with: every item shown.
inline const QString kAllSummaryItems = QStringLiteral("111111111111111111111111111111");

// The book query record.
struct BookQuery {
    QString Sacid, Eacid, DepartmentId, aCode, wh_mc, Awh_mc, Direction;
    int TimeMode = 0, StartPeriod = 0, EndPeriod = 0;
    QString StartDate, EndDate; // "yyyy-mm-dd"
    int laccte = 0, lOther = 0, lVisable = 0;
    bool HasQty = false;
};

// "Pz_HQ_KMDiary" 'A' (the accounts from..to below the classes), 'B' the
// bank, 'C' the cash accounts; the result code, a refusal shown.
int loadBookAccounts(client::TdmClient& dm, const QString& mode, const QString& from, const QString& to, DataPacket& out);

// A book's rows into the grid under the head mode: the month and day, the
// voucher, the caption, the amounts (negative ones red), the balance with
// its direction, the voucher id in column 32; totals and openings in the
// total colour, unposted lines in theirs.
void writeBookRows(controls::AccountGridModel& grid, const QList<BookRow>& rows, controls::TAccountGridMode head);
// An amount cell: a negative figure red as its absolute value (quantity:
// scale 8).
void setAmountCell(controls::AccountGridModel& grid, int col, int row, qint64 units, bool quantity = false);

// The items a book's opening narrows to ('' or "00000" all).
struct OpeningItems {
    QString partner, employee, department, project;
};
// "PZ_HQ_Qctotal" from the source view (docs/books.md) at the end of the
// day before startDate ("yyyy-mm-dd"): the opening on the account's side
// and the year's sums before it (the amounts come back crossed). The
// result code; a refusal shown.
int readBookOpening(client::TdmClient& dm, const QString& source, const QString& acid, const OpeningItems& items, const QString& startDate,
                    BookOpening& opening);

class DetailLedger {
public:
    // The detail ledger, or a journal (kind 'C' cash, 'B' bank, 'E' any
    // account): the journal lists the lines with their counterparts and
    // totals each day.
    enum class Book { Detail, Journal };
    explicit DetailLedger(client::TdmClient& dm, Book book = Book::Detail, QChar journalKind = u'E');
    Book book() const { return m_book; }

    BookQuery& query() { return m_query; }
    // The summary option string the lines are read with.
    QString summaryItems = kAllSummaryItems;

    // "Pz_HQ_KMDiary" 'A' for the range Sacid..end; the current account is
    // Sacid's row (the first when it is not listed). The result code; a
    // refusal has been shown.
    int loadAccounts(const QString& endAccount);
    const DataPacket& accounts() const { return m_accounts; }
    int current() const { return m_current; }
    bool canPrevious() const { return m_current > 0; }
    bool canNext() const { return m_current + 1 < m_accounts.rowCount(); }
    // Makes row i of the list the account shown (the record follows it).
    void selectAccount(int i);

    // The opening and the lines of the account shown, as book rows.
    int fill();
    const QList<BookRow>& rows() const { return m_rows; }
    // The rows into the book grid (data rows 1..n, head mode detail).
    void writeTo(controls::AccountGridModel& grid) const;
    // The voucher of grid row r (1-based); 0 on the opening and total rows.
    qint64 voucherAt(int row) const;
    // Opens that voucher through the voucher area ("OpenVoucherEntry");
    // false with the message when the row has none.
    bool openVoucher(int row, QString* message) const;

private:
    client::TdmClient& m_dm;
    Book m_book;
    QChar m_kind;
    BookQuery m_query;
    DataPacket m_accounts;
    int m_current = -1;
    QList<BookRow> m_rows;
};

// The general ledger: the accounts of a range and levels ("Pz_HQ_KMZZ"
// 'B') and per account its opening and months ('C') as book rows.
class GeneralLedger {
public:
    explicit GeneralLedger(client::TdmClient& dm);
    // false after the message when there is no account.
    bool loadAccounts(const QString& from, const QString& to, int startLevel, int endLevel, bool leavesOnly);
    const DataPacket& accounts() const { return m_accounts; }
    // The rows of account i of the list from the start through the end period.
    bool fillAccount(int i, int endPeriod, int startPeriod = 1);
    // "显示所选的全部科目总账": every account's rows, an empty row between two.
    bool fillAll(int endPeriod, int startPeriod = 1);
    // The account of grid row r (1-based); '' on an empty row.
    QString accountAtRow(int row) const;
    // "无发生数据不显示": leaves the accounts with a debit or credit in a
    // month of the year; false after the message of a failed read.
    bool dropAccountsWithoutMovement();
    const QList<BookRow>& rows() const { return m_rows; }
    QString accountId() const { return m_acid; }
    void writeTo(controls::AccountGridModel& grid) const;

private:
    bool readMonths(const QString& acid, LedgerMonths& months) const;
    bool rowsOf(int i, int endPeriod, int startPeriod, QList<BookRow>& out) const;
    client::TdmClient& m_dm;
    DataPacket m_accounts;
    QList<BookRow> m_rows;
    QList<int> m_rowAccount; // the account (list index) of each row, -1 the empty row
    QString m_acid;
};

inline const QString kNoAccountFound = QStringLiteral("没有找到符合条件的科目数据，请更新查询条件后重新查询。");

inline const QString kNoVoucherOnRow = QStringLiteral("请将光标移动到有发生的数据行上，再调阅凭证！");

// The account summary's conditions (TGatherCond).
struct GatherCond {
    int Period = 0; // 0 the year
    int LimitKind = 0, VoucherType = 0;
    QString DF_TSubject, JF_TSubject; // ids of the debit and credit account boxes
    QString DF_TSubjectName, JF_TSubjectName, DF_TSubjectCode, JF_TSubjectCode;
    int Logic = 0, DF_TCond = 0, JF_TCond = 0;
    QString ZDR, ZDRName;
    int SubjectLevel = 0;
    int RangeType = 0;
    QString RangeStart, RangeEnd;
    int VoucherState = 2;
    QString VoucherTypeText;
};
struct SummaryRow {
    QString code, name, dataid;
    qint64 dr = 0, cr = 0;
    int level = 0, children = 0;
    bool total = false;
};

// The account summary ("Pz_KmHzb"): the totals per account, a "合计" row
// over the first-level rows, and the voucher counts.
class AccountSummary {
public:
    explicit AccountSummary(client::TdmClient& dm);
    GatherCond& conditions() { return m_cond; }
    bool run();
    const QList<SummaryRow>& rows() const { return m_rows; }
    int vouchers() const { return m_vouchers; }
    int posted() const { return m_posted; }
    int attachments() const { return m_attach; }
    // "共n张凭证，其中已记账n张，未记账n张"
    QString countsText() const;

private:
    client::TdmClient& m_dm;
    GatherCond m_cond;
    QList<SummaryRow> m_rows;
    int m_vouchers = 0, m_posted = 0, m_attach = 0;
};

// The trial balance of periods s..e down to a level.
class TrialBalance {
public:
    explicit TrialBalance(client::TdmClient& dm);
    // "Pz_HQ_Balctable" and the computation; false (after the message) on a refusal.
    bool run(int level, bool withUnposted, bool show, int startPeriod, int endPeriod);
    const QList<TrialRow>& rows() const { return m_rows; }
    // The account id of row r (0-based), '' for the total row.
    QString accountAt(int r) const { return r >= 0 && r < m_ids.size() ? m_ids[r] : QString(); }

private:
    client::TdmClient& m_dm;
    QList<TrialRow> m_rows;
    QStringList m_ids;
};

// An account's book for the year printed on pages of a fixed number of
// rows ("账表打印"): its settings ("PZ_ationprint"), the pool of its posted
// lines ("PZ_ationprint111" 'A', "N_HQ_FWLtotal"), the laid pages with
// their brought- and carried-forward rows, and a range of pages printed,
// after which the next print continues where this one ended.
struct BookPrintSettings {
    QString acid, code, name, direction;
    bool printBefore = false, printNext = false, beforeTotal = false, nextTotal = false;
    bool newPageEachMonth = true, allYear = false;
    int rowsPerPage = 80;
    int printed = 0; // the end page of the last print
};

class BookPrintJob {
public:
    explicit BookPrintJob(client::TdmClient& dm);
    // The account's stored settings, or the defaults (false) when it has none.
    bool readSettings(QString acid); // by value: callers pass the id the settings hold
    BookPrintSettings& settings() { return m_settings; }
    bool writeSettings();
    // 准备数据: the pool and its pages; false after the message on a refusal.
    bool prepare();
    const QList<PrintRow>& pool() const { return m_pool; }
    const QList<PrintRow>& laid() const { return m_laid; }
    int pageCount() const { return books::pageCount(int(m_laid.size()), m_settings.rowsPerPage); }
    // The pages the next print proposes: after the printed ones, or the last.
    std::pair<int, int> proposedRange() const;
    // Prints pages from..to (clipped to the book) through the print layer
    // and records the end page; the pages the layer made, -1 on a failure.
    int print(int from, int to, int mode, const QString& outputFile = {});

private:
    client::TdmClient& m_dm;
    BookPrintSettings m_settings;
    QList<PrintRow> m_pool, m_laid;
};

inline const QString kBadPageRange = QStringLiteral("您配置的打印的页数有错误！\r1. 起始页和终止页不能小于1。\r2. 起始页不能大于终止页。");

// A book printed through the print layer: the rows as the print body
// (日期, 凭证编号, 凭证摘要, 借方, 贷方, 方向, 余额), the head from the window.
// The books' template carries "承前页" / "过次页" rows; it is written to
// the template folder when it is not there yet. mode: 0 preview, 1 print,
// 2 PDF to outputFile, kTemplateEditor the editor. The pages made (0 from
// the editor), or -1.
// The print mode that opens the template editor on the book instead of printing.
inline constexpr int kTemplateEditor = -1;
// A head item of a book print: at least 20 wide, wider for a longer value
// (a long account name is not cut in the book's title).
forms::TPrintHeadItem bookHeadItem(const QString& name, const QString& value);
int printRowsOnLayer(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QList<PrintRow>& rows, int mode,
                     const QString& outputFile, bool carryRows);
int printBook(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QList<BookRow>& rows, const QString& year,
              int mode, const QString& outputFile = {});

// A column of a book's print copy: its caption and the book grid's data
// column; a signed one prints a red (negative) amount with its sign.
struct PrintColumn {
    QString caption;
    int dataCol = 0;
    bool signedAmount = false;
};
// The general ledger's print columns (科目代码 … 余额外币).
QList<PrintColumn> generalLedgerPrintColumns();
// The book grid's data rows copied for printing, row 0 the captions.
QList<QStringList> bookPrintCopy(controls::AccountGridModel& grid, const QList<PrintColumn>& columns);
// A plain grid's headings and cells as a table to print.
QList<QStringList> gridCopy(const QTableWidget& grid);
// What a plain grid shows, as a table to print: its columns in view, its
// rows up to the last that holds a text, and a red amount (the grid shows
// a negative amount red without its sign) with its sign.
QList<QStringList> shownGridCopy(const QTableWidget& grid);
// A table (row 0 the captions) printed with its head under a template
// name: choice 'P' the template editor, 'V' the preview, 'G' the print;
// with an output file a PDF into it. False after the message of a print
// layer that cannot work here, or when nothing was made. A finance body
// takes the last data row for the totals when it reads as one.
bool printTable(const QString& templateName, const QList<forms::TPrintHeadItem>& head, QList<QStringList> table, QChar choice,
                const QString& outputFile = {}, bool financeBody = false);
// printTable on a wide table's own layout, written once under the template
// name for the template editor to adjust: landscape, each column as wide
// as its widest text, numbers to the right, and, when the columns do not
// fit across a page, bands of columns on pages of their own with the first
// `keyColumns` (what tells the rows apart) on every band.
bool printWideTable(const QString& templateName, const QList<forms::TPrintHeadItem>& head, QList<QStringList> table, int keyColumns,
                    QChar choice, const QString& outputFile = {});

// A book window's "打  印" on its toolbar: it runs the last choice of its
// menu ("打   印" 'G', "打印预览" 'V', "模板编辑" 'P'; `lastChoice`, none at
// first), and each entry of the menu makes its choice and runs it; the
// third entry's caption may be another than "模板编辑".
QAction* addPrintChoiceAction(QToolBar& toolBar, QChar& lastChoice, const std::function<void(QChar)>& print,
                              const QString& templateCaption = QStringLiteral("模板编辑"));

// A legend line of the book windows: a square of the rows' colour
// (0x00BBGGRR) and what it marks.
QWidget* colourLegend(QWidget* parent, std::uint32_t colour, const QString& text);
// An amount cell of a book grid: black at zero or more (or within 0.0001 of
// it), else its absolute value in red; at most four decimals.
void setBookAmount(controls::AccountGridModel& grid, int col, int row, double value);

} // namespace ledra::books
