/*
 * Passes the calls of the voucher's grid interface on to the grid control behind m_g, so that
 * voucher logic can read and change entry rows through VoucherGrid alone. Row numbers, texts and
 * amounts go through unchanged: nothing is checked, cached or converted here, so the control's own
 * rules for rows and values apply. What needs care is the pairing of names, since several control
 * methods are called differently: credit is Lend, project is Item, partner is Client, and the
 * foreign currency side is the group OutKind, OutRate and OutMoneyValue.
 */
#include "modules/vouchers/WidgetGrid.h"

#include "controls/voucher/NewAccountGrid2.h"

namespace ledra::vouchers {

int WidgetGrid::rowCount() const
{
    return m_g.RowCount();
}

void WidgetGrid::setRowCount(int count)
{
    m_g.SetRowCount(count);
}

int WidgetGrid::row() const
{
    return m_g.Row();
}

int WidgetGrid::col() const
{
    return m_g.Col();
}

void WidgetGrid::setRow(int row)
{
    m_g.SetRow(row);
}

void WidgetGrid::setCol(int col)
{
    m_g.SetCol(col);
}

QString WidgetGrid::abstract(int row) const
{
    return m_g.Cells_Abstract(row);
}

void WidgetGrid::setAbstract(int row, const QString& text)
{
    m_g.SetCells_Abstract(row, text);
}

QString WidgetGrid::subject(int row) const
{
    return m_g.Cells_Subject(row);
}

void WidgetGrid::setSubject(int row, const QString& text)
{
    m_g.SetCells_Subject(row, text);
}

QString WidgetGrid::subjectCode(int row) const
{
    return m_g.Cells_SubjectCode(row);
}

void WidgetGrid::setSubjectCode(int row, const QString& text)
{
    m_g.SetCells_SubjectCode(row, text);
}

double WidgetGrid::debit(int row) const
{
    return m_g.Cells_Debit(row);
}

// The bool is the control's own answer, handed on as it is. Only setDebit and setCredit give one;
// the other setters return nothing.
bool WidgetGrid::setDebit(int row, double value)
{
    return m_g.SetCells_Debit(row, value);
}

// Reads the control's Lend side, the same one that setCredit writes and creditTotal asks for.
double WidgetGrid::credit(int row) const
{
    return m_g.Cells_Lend(row);
}

bool WidgetGrid::setCredit(int row, double value)
{
    return m_g.SetCells_Lend(row, value);
}

double WidgetGrid::qty(int row) const
{
    return m_g.GetQty(row);
}

void WidgetGrid::setQty(int row, double value)
{
    m_g.SetQty(row, value);
}

double WidgetGrid::price(int row) const
{
    return m_g.GetPrice(row);
}

void WidgetGrid::setPrice(int row, double value)
{
    m_g.SetPrice(row, value);
}

void WidgetGrid::setUnit(int row, const QString& text)
{
    m_g.SetUnit(row, text);
}

void WidgetGrid::setTicketNo(int row, const QString& text)
{
    m_g.SetTicketNo(row, text);
}

void WidgetGrid::setTicketDate(int row, const QString& text)
{
    m_g.SetTicketDate(row, text);
}

void WidgetGrid::setProject(int row, const QString& text)
{
    m_g.SetItem(row, text);
}

void WidgetGrid::setPerson(int row, const QString& text)
{
    m_g.SetPerson(row, text);
}

void WidgetGrid::setPartner(int row, const QString& text)
{
    m_g.SetClient(row, text);
}

void WidgetGrid::setDepartment(int row, const QString& text)
{
    m_g.SetDepartment(row, text);
}

// The caption is set for a single row and apart from the partner text, so a caller that changes
// both needs two calls.
void WidgetGrid::setPartnerCaption(int row, const QString& text)
{
    m_g.SetRowBtypeCaption(row, text);
}

// Currency, rate and foreign amount are three separate calls on the control; this class derives
// none of them from the others.
QString WidgetGrid::currency(int row) const
{
    return m_g.GetOutKind(row);
}

void WidgetGrid::setCurrency(int row, const QString& text)
{
    m_g.SetOutKind(row, text);
}

double WidgetGrid::rate(int row) const
{
    return m_g.GetOutRate(row);
}

void WidgetGrid::setRate(int row, double value)
{
    m_g.SetOutRate(row, value);
}

double WidgetGrid::foreignAmount(int row) const
{
    return m_g.GetOutMoneyValue(row);
}

void WidgetGrid::setForeignAmount(int row, double value)
{
    m_g.SetOutMoneyValue(row, value);
}

bool WidgetGrid::rowEditable(int row) const
{
    return m_g.GetRowEditable(row);
}

void WidgetGrid::setRowEditable(int row, bool editable)
{
    m_g.SetRowEditable(row, editable);
}

bool WidgetGrid::readOnly() const
{
    return m_g.ReadOnly();
}

void WidgetGrid::setReadOnly(bool value)
{
    m_g.SetReadOnly(value);
}

void WidgetGrid::recalcTotals()
{
    m_g.prcCalcTotal();
}

double WidgetGrid::debitTotal()
{
    return m_g.DebitTotal();
}

double WidgetGrid::creditTotal()
{
    return m_g.LendTotal();
}

void WidgetGrid::insertRow(int row)
{
    m_g.prcInsertRow(row);
}

void WidgetGrid::deleteRow(int row)
{
    m_g.prcDeleteRow(row);
}

// SetOutMoney takes a switch for the whole grid. It is easily confused with SetOutMoneyValue,
// which takes a row and an amount.
void WidgetGrid::setForeignColumns(bool shown)
{
    m_g.SetOutMoney(shown);
}

void WidgetGrid::setEditText(const QString& text)
{
    m_g.SetEditText(text);
}

// No row is passed: which entry gets balanced depends on the control's state, not on an argument.
void WidgetGrid::autoBalance()
{
    m_g.AutoBalanceCurrent();
}

// Sets the control's automatic totalling; recalcTotals is the separate, explicit request.
void WidgetGrid::setAutoTotals(bool on)
{
    m_g.SetAutoCalcTotal(on);
}

} // namespace ledra::vouchers
