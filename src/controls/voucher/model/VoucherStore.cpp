/*
 * Keeps voucher lines as text and turns cells into numbers only when a rule or a total needs them.
 * Amount entry runs through changeAmount, which checks the opposite side, stores through setAmount
 * and lets the foreign amount and quantity follow. Totals are summed as decimals into one pair of
 * fields and copied to a second pair, the shown one, by prcCalcTotal. The view is three numbers,
 * top row, current row and visible line, which agree when row = top + line - 1; setTopRow and
 * setRow change one of them alone, so the moves test for a row outside the view.
 */
#include "controls/voucher/model/VoucherStore.h"

#include <algorithm>
#include <cmath>

namespace ledra::voucher {

namespace {

// The twelve digit cells hold ten integer digits and two decimals.
const Decimal kAmountLimit = Decimal(1000000000000LL, 2);

// The amount as the cells hold it, or nothing when it does not fit them.
std::optional<Decimal> cellAmount(double value)
{
    // NaN, infinity and far too large values are turned away before the decimal conversion; the
    // exact limit is then tested on the two-decimal value, the one that sum adds.
    if (!std::isfinite(value) || std::fabs(value) >= 1e11)
        return std::nullopt;
    const Decimal d = Decimal::fromDouble(value, 2);
    if (d.abs() >= kAmountLimit)
        return std::nullopt;
    return d;
}

// Callers check first that col is debit or credit, because any column but debit answers debit
// here.
int otherSide(int col)
{
    return col == kColDebit ? kColLend : kColDebit;
}

} // namespace

// The base class holds the text as UTF-8 for what(), while m_message keeps the QString for
// display.
VoucherRangeError::VoucherRangeError(const QString& message)
    : std::out_of_range(message.toStdString())
    , m_message(message)
{
}

VoucherRangeError VoucherRangeError::forRow(int row)
{
    return VoucherRangeError(QStringLiteral("行数=%1 不在有效范围。").arg(row));
}

VoucherRangeError VoucherRangeError::forCell(int col, int row)
{
    return VoucherRangeError(QStringLiteral("列数=%1,行数=%2 不在有效范围。").arg(col).arg(row));
}

// The store starts with one empty line and never has fewer: setRowCount raises smaller counts to 1
// and prcDeleteRow empties a sole line instead of erasing it.
VoucherStore::VoucherStore()
    : m_rows(1)
{
}

QString VoucherStore::debitConflictText()
{
    return QStringLiteral("贷方栏已经录有金额数据，\r\n不可再在借方栏输入数据。");
}

QString VoucherStore::lendConflictText()
{
    return QStringLiteral("借方栏已经录有金额数据，\r\n不可再在贷方栏输入数据。");
}

QString VoucherStore::invalidLineText()
{
    return QStringLiteral("本行的数据无效，请重新输入! \r\n其中：会计科目和金额都不可为空。");
}

// --- the store -----------------------------------------------------------------

void VoucherStore::requireRow(int row) const
{
    if (!inRange(row))
        throw VoucherRangeError::forRow(row);
}

// Only the row is tested. The column must already be 1..21, which holds for the column constants
// passed in; cells() is the entry that checks a column from outside.
QString VoucherStore::text(int col, int row) const
{
    return inRange(row) ? m_rows[std::size_t(row - 1)][std::size_t(col - 1)] : QString();
}

void VoucherStore::setText(int col, int row, const QString& value)
{
    requireRow(row);
    m_rows[std::size_t(row - 1)][std::size_t(col - 1)] = value;
}

double VoucherStore::number(int col, int row) const
{
    return inRange(row) ? CleanStrToFloat(m_rows[std::size_t(row - 1)][std::size_t(col - 1)]) : 0.0;
}

QString VoucherStore::cells(int col, int row) const
{
    if (col < 1 || col > kColumns || !inRange(row))
        throw VoucherRangeError::forCell(col, row);
    return m_rows[std::size_t(row - 1)][std::size_t(col - 1)];
}

void VoucherStore::setRowCount(int value)
{
    const int count = std::max(1, value);
    const bool dropsLines = std::size_t(count) < m_rows.size();
    m_rows.resize(std::size_t(count));
    // The totals shown must not go on counting lines that are gone.
    if (dropsLines && m_autoCalcTotal)
        prcCalcTotal();
    if (m_row > count)
        m_row = count;
    if (m_row < m_topRow) {
        m_topRow = m_row;
        m_line = 1;
    }
    m_line = std::clamp(m_row - m_topRow + 1, 1, std::min(m_line, kVisibleLines));
}

QString VoucherStore::subjectDisplay(int row) const
{
    QString shown = text(kColSubjectCode, row) + QLatin1Char(' ') + text(kColSubject, row);
    const QString unit = text(kColDept, row);
    if (!unit.isEmpty())
        shown += QStringLiteral("→") + unit;
    return shown;
}

bool VoucherStore::setAmount(int col, int row, double value)
{
    requireRow(row);
    // The test comes before the write, so a refused value leaves both the cell and the totals as
    // they were.
    const std::optional<Decimal> amount = cellAmount(value);
    if (!amount)
        return false;
    m_rows[std::size_t(row - 1)][std::size_t(col - 1)] = RoundTo2Text(value);
    // The foreign amount is stored through here too, but it is in neither total, so it triggers no
    // recalculation.
    if (m_autoCalcTotal && (col == kColDebit || col == kColLend))
        prcCalcTotal();
    return true;
}

bool VoucherStore::GetRowEditable(int row) const
{
    requireRow(row);
    // An empty flag counts as editable, so new and inserted lines are open without being marked.
    return text(kColEditable, row) != QLatin1String("0");
}

void VoucherStore::SetRowEditable(int row, bool editable)
{
    requireRow(row);
    const QString flag = editable ? QStringLiteral("1") : QStringLiteral("0");
    if (text(kColEditable, row) != flag)
        setText(kColEditable, row, flag);
}

void VoucherStore::SetOutRate(int row, double value)
{
    setText(kColOutRate, row, RoundTo6Text(value));
}

// The row must exist, so this cannot add a line after the last one; appendRow does that. Row,
// TopRow and the visible line keep their numbers while the lines from row on move down by one.
void VoucherStore::prcInsertRow(int row)
{
    requireRow(row);
    m_rows.insert(m_rows.begin() + (row - 1), Line());
}

void VoucherStore::prcDeleteRow(int row)
{
    if (rowCount() == 1) {
        m_row = 1;
        m_topRow = 1;
        m_line = 1;
        m_rows[0] = Line();
        prcCalcTotal();
        return;
    }
    requireRow(row);
    m_rows.erase(m_rows.begin() + (row - 1));
    // A deletion below the visible window leaves the view alone. Otherwise the current row moves
    // up by one when the deleted line was at or above it: with top 4 and row 6, deleting row 2
    // gives row 5, which still holds the same line. The top row gives way only when Row would fall
    // above it.
    if (row < m_topRow + kVisibleLines) {
        if (m_row >= row && m_row > 1)
            --m_row;
        if (m_row < m_topRow)
            --m_topRow;
    }
    // A Row moved away from the view (TopRow written alone) may have been the
    // deleted last row: keep it within the rows.
    m_row = std::min(m_row, rowCount());
    m_topRow = std::min(m_topRow, m_row);
    const int line = m_row - m_topRow + 1;
    // The visible line is updated only when Row lies inside the window; otherwise it keeps its old
    // value, which remains within 1..5.
    if (line >= 1 && line <= kVisibleLines)
        m_line = line;
    prcCalcTotal();
}

VoucherRemarks VoucherStore::remarks() const
{
    VoucherRemarks r;
    r.quantity = text(kColQty, m_row) + QLatin1Char(' ') + text(kColUnit, m_row);
    r.price = text(kColPrice, m_row);
    r.ticketNo = text(kColTicketNo, m_row);
    r.ticketDate = text(kColTicketDate, m_row);
    r.item = text(kColItem, m_row);
    r.department = text(kColDepartment, m_row);
    r.person = text(kColPerson, m_row);
    r.partner = text(kColClient, m_row);
    r.salesman = text(kColYeWu, m_row);
    r.partnerCaption = text(kColBtypeCaption, m_row);
    return r;
}

// --- totals --------------------------------------------------------------------

Decimal VoucherStore::sum(int col) const
{
    // Adding decimals of scale 2 keeps the sum exact to the cent, where adding doubles would
    // gather binary rounding errors.
    Decimal total(0, 2);
    for (const Line& line : m_rows) {
        const QString& cell = line[std::size_t(col - 1)];
        if (cell.trimmed().isEmpty())
            continue;
        if (const std::optional<Decimal> amount = cellAmount(CleanStrToFloat(cell)))
            total += *amount;
    }
    return total;
}

// Leaves the shown totals untouched, so reading a total with AutoCalcTotal off does not alter what
// the total cells display.
void VoucherStore::recalc()
{
    m_debitTotal = sum(kColDebit);
    m_lendTotal = sum(kColLend);
}

void VoucherStore::setAutoCalcTotal(bool value)
{
    m_autoCalcTotal = value;
    if (value)
        prcCalcTotal();
}

Decimal VoucherStore::debitTotalExact()
{
    // With AutoCalcTotal on, amount writes, deletions and row count cuts have already refreshed
    // the totals, so no new sum is needed.
    if (!m_autoCalcTotal)
        recalc();
    return m_debitTotal;
}

Decimal VoucherStore::lendTotalExact()
{
    if (!m_autoCalcTotal)
        recalc();
    return m_lendTotal;
}

void VoucherStore::prcCalcTotal()
{
    recalc();
    m_shownDebit = m_debitTotal;
    m_shownLend = m_lendTotal;
}

// --- the view --------------------------------------------------------------------

bool VoucherStore::canLeaveCell() const
{
    return inRange(m_row) && m_col >= 1 && m_col <= 19;
}

void VoucherStore::setTopRow(int value)
{
    if (!canLeaveCell() || value == m_topRow || !inRange(value))
        return;
    m_topRow = value;
}

void VoucherStore::setRow(int value)
{
    if (!canLeaveCell() || value == m_row || !inRange(value))
        return;
    m_row = value;
}

void VoucherStore::setCol(int value)
{
    if (!canLeaveCell() || value == m_col || value < 1 || value > 6)
        return;
    m_col = value;
}

void VoucherStore::setCurrentLine(int line)
{
    if (line == m_line || !isLineEnabled(line))
        return;
    m_line = line;
    m_row = rowOfLine(line);
}

int VoucherStore::rowOfLine(int line) const
{
    if (line < 1 || line > kVisibleLines)
        return 0;
    const int row = m_topRow + line - 1;
    return row <= rowCount() ? row : 0;
}

bool VoucherStore::editorReadOnly() const
{
    if (m_col == kColAbstract)
        return m_readOnlySummary;
    // The range test must come first, because GetRowEditable throws for a row outside the store.
    return m_readOnly || (inRange(m_row) && !GetRowEditable(m_row));
}

bool VoucherStore::amountsReadOnly(int row) const
{
    return m_readOnly || (inRange(row) && !GetRowEditable(row));
}

// --- moves ---------------------------------------------------------------------

bool VoucherStore::focusCell(int line, int kind)
{
    const int row = rowOfLine(line);
    if (row == 0 || kind < 1 || kind > 5)
        return false;
    // Kinds 1..4 equal the store columns of the same number, but kind 5 is the foreign-currency
    // cell, not kColSubjectCode. The checks all precede the assignments, so a refused focus
    // changes nothing.
    if (kind == 5 && GetOutKind(row).isEmpty())
        return false;
    m_line = line;
    m_col = kind;
    m_row = row;
    return true;
}

bool VoucherStore::focusAfterScroll(int line, int kind)
{
    if (focusCell(line, kind))
        return true;
    // The cell could not be taken (a foreign-currency cell on a line without
    // a currency): the current row stays and its visible line follows the view.
    m_line = std::clamp(m_row - m_topRow + 1, 1, kVisibleLines);
    return false;
}

bool VoucherStore::moveNext()
{
    if (!canLeaveCell())
        return false;
    // The order within a line is abstract, subject, debit, credit, then the next line's abstract;
    // the foreign-currency cell leads to debit. On the last row, credit returns to the abstract of
    // the same line.
    switch (m_col) {
    case 5:
        return focusCell(m_line, kColDebit);
    case kColLend:
        m_row = std::min(m_row, rowCount());
        if (m_row == rowCount())
            return focusCell(m_line, kColAbstract);
        if (m_line == kVisibleLines) {
            ++m_topRow;
            return focusCell(kVisibleLines, kColAbstract);
        }
        // Gives the visible line of the next row: with top 2 and row 4, the current line is 3 and
        // the target 4. A Row above the view is refused.
        return m_row >= m_topRow && focusCell(m_row - m_topRow + 2, kColAbstract);
    case kColAbstract:
    case kColSubject:
    case kColDebit:
        return focusCell(m_line, m_col + 1);
    default:
        return false;
    }
}

bool VoucherStore::moveUp()
{
    if (!canLeaveCell())
        return false;
    if (m_topRow == m_row && m_topRow > 1) {
        --m_topRow;
        return focusAfterScroll(1, m_col);
    }
    return m_topRow < m_row && focusCell(m_row - m_topRow, m_col);
}

bool VoucherStore::moveDown()
{
    if (!canLeaveCell() || m_row > rowCount())
        return false;
    if (m_row == rowCount())
        return appendRow();
    if (m_line == kVisibleLines) {
        ++m_topRow;
        return focusAfterScroll(kVisibleLines, m_col);
    }
    return m_row >= m_topRow && focusCell(m_row - m_topRow + 2, m_col);
}

bool VoucherStore::scrollTo(int position)
{
    if (!canLeaveCell())
        return false;
    // scrollMaximum is one more than the row count, so the end position of the bar is taken as the
    // last row.
    if (position > rowCount())
        m_row = rowCount();
    else if (position == m_row || position < 1)
        return false;
    else
        m_row = position;
    if (m_row < m_topRow) {
        m_topRow = m_row;
        return focusAfterScroll(1, m_col);
    }
    if (m_row > m_topRow + kVisibleLines - 1) {
        m_topRow = m_row - kVisibleLines + 1;
        return focusAfterScroll(kVisibleLines, m_col);
    }
    m_line = m_row - m_topRow + 1;
    return true;
}

// --- line rules -------------------------------------------------------------------

AmountChange VoucherStore::changeAmount(int row, int col, double value)
{
    if (col != kColDebit && col != kColLend)
        throw VoucherRangeError::forCell(col, row);
    requireRow(row);
    // Zero passes even when the other side is filled, so a side can be cleared at any time;
    // balanceAmount and swapAmounts rely on this.
    if (value != 0.0 && number(otherSide(col), row) != 0.0)
        return col == kColDebit ? AmountChange::DebitConflict : AmountChange::LendConflict;
    // The cell refuses an amount beyond its digits; the store must not take
    // what the cell does not show.
    if (!setAmount(col, row, value))
        return AmountChange::TooLarge;
    if (m_freshQtyOutMoney)
        followAmount(row, value);
    return AmountChange::Stored;
}

void VoucherStore::followAmount(int row, double value)
{
    // Clearing an amount keeps the foreign amount and the quantity, which lets balanceAmount zero
    // a line and then give them the sign of the new amount.
    if (std::fabs(value) <= 0.00001)
        return;
    const bool negative = value < 0;
    if (!GetOutKind(row).isEmpty()) {
        const double foreign = std::fabs(GetOutMoneyValue(row));
        setText(kColOutMoney, row, RoundTo2Text(negative ? -foreign : foreign));
    }
    const double qty = GetQty(row);
    if (std::fabs(qty) > 0.00001) {
        // The quantity takes the sign of the amount, so the price comes out positive: -100 with
        // quantity 4 gives quantity -4 and price 25. The price divides by the stored quantity,
        // already rounded to four decimals.
        SetQty(row, negative ? -std::fabs(qty) : std::fabs(qty));
        SetPrice(row, value / GetQty(row));
    }
}

AmountChange VoucherStore::balanceAmount(int row, int col)
{
    if (col != kColDebit && col != kColLend)
        throw VoucherRangeError::forCell(col, row);
    requireRow(row);
    const bool saved = m_autoCalcTotal;
    struct Restore {
        VoucherStore* store;
        bool value;
        ~Restore() { store->setAutoCalcTotal(value); }
    } restore{this, saved};
    // Both sides are cleared without recalculating in between; setAutoCalcTotal(true) then sums
    // once, with this line counting as 0. If the other lines hold debit 300 and credit 500, "=" on
    // debit writes 200. Restore puts the caller's setting back on leaving, also after an
    // exception.
    m_autoCalcTotal = false;
    changeAmount(row, col, 0.0);
    changeAmount(row, otherSide(col), 0.0);
    setAutoCalcTotal(true);
    const Decimal balance = col == kColDebit ? m_lendTotal - m_debitTotal : m_debitTotal - m_lendTotal;
    return changeAmount(row, col, balance.toDouble());
}

void VoucherStore::swapAmounts(int row, int col)
{
    if (col != kColDebit && col != kColLend)
        throw VoucherRangeError::forCell(col, row);
    requireRow(row);
    const int other = otherSide(col);
    const double mine = number(col, row);
    const double theirs = number(other, row);
    if (mine != 0.0 && theirs != 0.0) {
        // A line stored with both amounts: they change places as they are;
        // the one-side rule would refuse the second one and lose it.
        setAmount(col, row, theirs);
        setAmount(other, row, mine);
        m_col = other;
        return;
    }
    // The own side is emptied first, or the one-side rule would refuse the amount moving across.
    // Debit 50 and credit 0 pass through 0 and 0 to 0 and 50; when the amount starts on the other
    // side, the second call clears it and the third writes it here.
    changeAmount(row, col, 0.0);
    changeAmount(row, other, mine);
    changeAmount(row, col, theirs);
    m_col = other;
}

bool VoucherStore::changeOutMoney(int row, double value)
{
    requireRow(row);
    if (!cellAmount(value))
        return false;
    if (GetOutKind(row).isEmpty()) {
        setText(kColOutMoney, row, RoundTo2Text(value));
        return true;
    }
    // The converted amount is tested before either cell is written, so a refusal leaves the line
    // whole. 100 at rate 6.5 stores 100 and a local 650. setAmount is used rather than
    // changeAmount, so followAmount does not touch the foreign amount just typed.
    const double local = value * GetOutRate(row);
    if (!cellAmount(local))
        return false;
    setText(kColOutMoney, row, RoundTo2Text(value));
    setAmount(std::fabs(cellsLend(row)) <= 0.0001 ? kColDebit : kColLend, row, local);
    return true;
}

bool VoucherStore::checkRow(int row) const
{
    if (!inRange(row))
        return false;
    // The display text of an empty account is a single blank, hence the trim.
    return !subjectDisplay(row).trimmed().isEmpty() && (cellsDebit(row) != 0.0 || cellsLend(row) != 0.0);
}

bool VoucherStore::appendRow()
{
    // The line tested is the one on the current visible line; rowOfLine answers 0 when it shows no
    // row, and checkRow refuses 0.
    if (editorReadOnly() || !checkRow(rowOfLine(m_line)))
        return false;
    m_rows.emplace_back();
    m_row = rowCount();
    // On visible line 5 the view scrolls by one; above it the next line
    // becomes current.
    if (m_line < kVisibleLines)
        ++m_line;
    m_topRow = m_row - m_line + 1;
    return true;
}

} // namespace ledra::voucher
