#pragma once

#include "common/numeric/Decimal.h"
#include "controls/voucher/model/VoucherNumbers.h"

#include <QtCore/QString>

#include <array>
#include <stdexcept>
#include <vector>

// The windowless part of the voucher entry grid: the row store of 21 text
// columns per voucher line, the five visible lines over it (TopRow, Row, Col,
// current visible line, the scroll bar's range), the debit and credit totals
// and the amount rules of a line (one side only, refused amounts, "=" and the
// space swap, the foreign-amount conversion and the quantity/price follow-up).
// Rows are store rows 1..RowCount; visible lines are 1..5.
namespace ledra::voucher {

// A row or column outside the store ("行数=%d 不在有效范围。",
// "列数=%d,行数=%d 不在有效范围。").
class VoucherRangeError : public std::out_of_range {
public:
    explicit VoucherRangeError(const QString& message);
    const QString& message() const { return m_message; }

    static VoucherRangeError forRow(int row);
    static VoucherRangeError forCell(int col, int row);

private:
    QString m_message;
};

// Store columns.
enum VoucherColumn : int {
    kColAbstract = 1,
    kColSubject = 2,
    kColDebit = 3,
    kColLend = 4,
    kColSubjectCode = 5,
    kColDept = 6,
    kColEditable = 7,
    kColQty = 8,
    kColPrice = 9,
    kColTicketNo = 10,
    kColTicketDate = 11,
    kColItem = 12,
    kColUnit = 13,
    kColPerson = 14,
    kColClient = 15,
    kColYeWu = 16,
    kColDepartment = 17,
    kColBtypeCaption = 18,
    kColOutKind = 19,
    kColOutRate = 20,
    kColOutMoney = 21,
};

// The outcome of an amount change on one side of a line.
enum class AmountChange {
    Stored,        // written (as RoundTo2Text) and the totals followed
    DebitConflict, // a credit amount is already there: debitConflictText()
    LendConflict,  // a debit amount is already there: lendConflictText()
    TooLarge,      // more than ten integer digits (twelve digit cells): nothing changes
};

// The texts of the remarks band for one line.
struct VoucherRemarks {
    QString item, department, person, partner, salesman, quantity, price, ticketNo, ticketDate;
    QString partnerCaption; // becomes LabelBtypeCaption
};

class VoucherStore {
public:
    static constexpr int kColumns = 21;
    static constexpr int kVisibleLines = 5;

    VoucherStore();

    // The warnings of the one-side rule and of the line check.
    static QString debitConflictText();
    static QString lendConflictText();
    static QString invalidLineText();

    // --- the store ---------------------------------------------------------
    int rowCount() const { return int(m_rows.size()); }
    // Values below 1 become 1; rows that remain keep their content; Row, TopRow
    // and the current visible line follow so that Row stays visible.
    void setRowCount(int value);

    // Any column 1..21; throws VoucherRangeError outside.
    QString cells(int col, int row) const;

    // Text columns: reading outside the rows gives an empty text, writing
    // outside throws VoucherRangeError.
    QString cellsAbstract(int row) const { return text(kColAbstract, row); }
    void setCellsAbstract(int row, const QString& value) { setText(kColAbstract, row, value); }
    QString cellsSubject(int row) const { return text(kColSubject, row); }
    void setCellsSubject(int row, const QString& value) { setText(kColSubject, row, value); }
    QString cellsSubjectCode(int row) const { return text(kColSubjectCode, row); }
    void setCellsSubjectCode(int row, const QString& value) { setText(kColSubjectCode, row, value); }
    QString cellsDept(int row) const { return text(kColDept, row); }
    void setCellsDept(int row, const QString& value) { setText(kColDept, row, value); }

    // What the account cell of a line shows: code, a blank and the name, then
    // "→" and the unit when there is one.
    QString subjectDisplay(int row) const;

    // Amounts as doubles (0 outside the rows or for an empty cell). Writing
    // stores RoundTo2Text; an amount with more than ten integer digits (or no
    // number) is refused and false returned, nothing changed. With
    // AutoCalcTotal the totals follow at once. These accessors do not apply
    // the one-side rule (changeAmount does).
    double cellsDebit(int row) const { return number(kColDebit, row); }
    bool setCellsDebit(int row, double value) { return setAmount(kColDebit, row, value); }
    double cellsLend(int row) const { return number(kColLend, row); }
    bool setCellsLend(int row, double value) { return setAmount(kColLend, row, value); }

    // Column 7: "0" locks the line. Both throw outside the rows.
    bool GetRowEditable(int row) const;
    void SetRowEditable(int row, bool editable);

    double GetQty(int row) const { return number(kColQty, row); }
    void SetQty(int row, double value) { setText(kColQty, row, RoundTo4Text(value)); }
    double GetPrice(int row) const { return number(kColPrice, row); }
    void SetPrice(int row, double value) { setText(kColPrice, row, RoundTo4Text(value)); }
    QString GetTicketNo(int row) const { return text(kColTicketNo, row); }
    void SetTicketNo(int row, const QString& v) { setText(kColTicketNo, row, v); }
    QString GetTicketDate(int row) const { return text(kColTicketDate, row); }
    void SetTicketDate(int row, const QString& v) { setText(kColTicketDate, row, v); }
    QString GetItem(int row) const { return text(kColItem, row); }
    void SetItem(int row, const QString& v) { setText(kColItem, row, v); }
    QString GetUnit(int row) const { return text(kColUnit, row); }
    void SetUnit(int row, const QString& v) { setText(kColUnit, row, v); }
    QString GetPerson(int row) const { return text(kColPerson, row); }
    void SetPerson(int row, const QString& v) { setText(kColPerson, row, v); }
    QString GetClient(int row) const { return text(kColClient, row); }
    void SetClient(int row, const QString& v) { setText(kColClient, row, v); }
    void SetYeWu(int row, const QString& v) { setText(kColYeWu, row, v); }
    QString GetDepartment(int row) const { return text(kColDepartment, row); }
    void SetDepartment(int row, const QString& v) { setText(kColDepartment, row, v); }
    QString GetRowBtypeCaption(int row) const { return text(kColBtypeCaption, row); }
    void SetRowBtypeCaption(int row, const QString& v) { setText(kColBtypeCaption, row, v); }
    QString GetOutKind(int row) const { return text(kColOutKind, row); }
    void SetOutKind(int row, const QString& v) { setText(kColOutKind, row, v); }
    double GetOutRate(int row) const { return number(kColOutRate, row); }
    void SetOutRate(int row, double value);
    double GetOutMoneyValue(int row) const { return number(kColOutMoney, row); }
    // Refused (false) like an amount.
    bool SetOutMoneyValue(int row, double value) { return setAmount(kColOutMoney, row, value); }

    // Inserts an empty line before row (1..RowCount); the totals stay.
    void prcInsertRow(int row);
    // Deletes line row; a one-line voucher is emptied instead. The totals are
    // recalculated and shown.
    void prcDeleteRow(int row);

    // --- totals --------------------------------------------------------------
    bool autoCalcTotal() const { return m_autoCalcTotal; }
    // Setting it true recalculates and shows the totals (prcCalcTotal).
    void setAutoCalcTotal(bool value);
    // The sums of the non-blank debit (credit) cells, exact to the cent;
    // recalculated first when AutoCalcTotal is false.
    double DebitTotal() { return debitTotalExact().toDouble(); }
    double LendTotal() { return lendTotalExact().toDouble(); }
    Decimal debitTotalExact();
    Decimal lendTotalExact();
    // Recalculates both totals and shows them in the total cells.
    void prcCalcTotal();
    // What the two total cells show (updated by prcCalcTotal, or at each
    // amount write with AutoCalcTotal).
    Decimal shownDebitTotal() const { return m_shownDebit; }
    Decimal shownLendTotal() const { return m_shownLend; }

    // The remarks band of the current row: the quantity with its unit after a
    // blank, the price, bill number and date, item, department, person,
    // partner, salesman and the partner caption as stored.
    VoucherRemarks remarks() const;

    // --- the view --------------------------------------------------------------
    int topRow() const { return m_topRow; }
    // Ignored when unchanged or outside 1..RowCount; Row and the current
    // visible line stay.
    void setTopRow(int value);
    int row() const { return m_row; }
    // 1..RowCount, else ignored. TopRow and the visible line stay.
    void setRow(int value);
    int col() const { return m_col; }
    // 1..6 (6 selects no cell), else ignored.
    void setCol(int value);
    int currentLine() const { return m_line; }
    // Makes visible line 1..5 current (Row follows); nothing for the current
    // line, another number or a line that shows no row.
    void setCurrentLine(int line);
    // The store row shown on visible line v, or 0 when the line shows no row.
    int rowOfLine(int line) const;
    // A visible line is enabled while it shows a store row.
    bool isLineEnabled(int line) const { return rowOfLine(line) != 0; }
    int scrollMaximum() const { return rowCount() + 1; }
    int scrollPosition() const { return m_topRow + m_line - 1; }
    // The move test: Row within the rows and Col 1..19.
    bool canLeaveCell() const;

    // Moves (Tab/Enter, Up, Down, the scroll bar's thumb). Each is refused
    // (false) when the move test fails, and answers whether the current cell
    // changed. Down on the last line appends a line (appendRow).
    // focusCell makes kind k (1..5) of visible line v current when that line
    // shows a row (the foreign-currency cell only when the line has a currency).
    bool focusCell(int line, int kind);
    bool moveNext();
    bool moveUp();
    bool moveDown();
    bool scrollTo(int position);

    // --- line rules ----------------------------------------------------------
    // The one-side rule, then the amount is stored; with FreshQtyOutMoney the
    // line's foreign amount, quantity and price follow; with AutoCalcTotal the
    // totals follow.
    AmountChange changeAmount(int row, int col, double value);
    // "=": the line's two amounts become 0 and the cell gets what balances
    // the voucher. AutoCalcTotal is restored afterwards.
    AmountChange balanceAmount(int row, int col);
    // Space: the line's debit and credit change places; Col moves to the other side.
    void swapAmounts(int row, int col);
    // A typed foreign amount: stored; with a currency the line's local amount
    // (credit when it holds one, else debit) becomes amount x rate.
    bool changeOutMoney(int row, double value);
    // A line is valid when its account, trimmed, is not empty and one of its
    // amounts is not zero.
    bool checkRow(int row) const;
    // Down on the last line: a new line when the current one is valid.
    bool appendRow();

    // ReadOnly and ReadOnlySummary. The in-place editor is read-only with
    // ReadOnly or a locked current line, but on the abstract exactly with
    // ReadOnlySummary; a line's amounts with ReadOnly or a locked line.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool value) { m_readOnly = value; }
    bool readOnlySummary() const { return m_readOnlySummary; }
    void setReadOnlySummary(bool value) { m_readOnlySummary = value; }
    bool editorReadOnly() const;
    bool amountsReadOnly(int row) const;

    bool freshQtyOutMoney() const { return m_freshQtyOutMoney; }
    void setFreshQtyOutMoney(bool value) { m_freshQtyOutMoney = value; }

private:
    using Line = std::array<QString, kColumns>;

    bool inRange(int row) const { return row >= 1 && row <= rowCount(); }
    void requireRow(int row) const;
    QString text(int col, int row) const;
    void setText(int col, int row, const QString& value);
    double number(int col, int row) const;
    bool setAmount(int col, int row, double value);
    Decimal sum(int col) const;
    void recalc();
    void followAmount(int row, double value);
    // focusCell after the view scrolled; the current line keeps to Row when
    // the cell cannot be taken.
    bool focusAfterScroll(int line, int kind);

    std::vector<Line> m_rows;
    int m_topRow = 1;
    int m_row = 1;
    int m_col = 1;
    int m_line = 1;
    bool m_autoCalcTotal = true;
    bool m_freshQtyOutMoney = true;
    bool m_readOnly = false;
    bool m_readOnlySummary = false;
    Decimal m_debitTotal = Decimal(0, 2);
    Decimal m_lendTotal = Decimal(0, 2);
    Decimal m_shownDebit = Decimal(0, 2);
    Decimal m_shownLend = Decimal(0, 2);
};

} // namespace ledra::voucher
