/*
 * Implements the grid interface by passing calls straight on to a VoucherStore. No row values are
 * held here, so a change made directly in the store is visible at the next call, and the other way
 * round. Row numbers and amounts go through unchecked and unconverted, which leaves range handling
 * and rounding to the store.
 */
#include "modules/vouchers/VoucherGrid.h"

#include "controls/voucher/model/VoucherStore.h"

namespace ledra::vouchers {

int StoreGrid::rowCount() const
{
    return m_s.rowCount();
}

void StoreGrid::setRowCount(int count)
{
    // The row count belongs to the store, so other holders of the same store see the new size as
    // well.
    m_s.setRowCount(count);
}

int StoreGrid::row() const
{
    return m_s.row();
}

int StoreGrid::col() const
{
    return m_s.col();
}

void StoreGrid::setRow(int row)
{
    m_s.setRow(row);
}

void StoreGrid::setCol(int col)
{
    m_s.setCol(col);
}

QString StoreGrid::abstract(int row) const
{
    return m_s.cellsAbstract(row);
}

void StoreGrid::setAbstract(int row, const QString& text)
{
    m_s.setCellsAbstract(row, text);
}

QString StoreGrid::subject(int row) const
{
    return m_s.cellsSubject(row);
}

void StoreGrid::setSubject(int row, const QString& text)
{
    m_s.setCellsSubject(row, text);
}

QString StoreGrid::subjectCode(int row) const
{
    return m_s.cellsSubjectCode(row);
}

void StoreGrid::setSubjectCode(int row, const QString& text)
{
    m_s.setCellsSubjectCode(row, text);
}

double StoreGrid::debit(int row) const
{
    return m_s.cellsDebit(row);
}

bool StoreGrid::setDebit(int row, double value)
{
    // The store's own result is handed back, so a caller learns the outcome of the write only by
    // looking at it.
    return m_s.setCellsDebit(row, value);
}

double StoreGrid::credit(int row) const
{
    // The store's word for the credit side is "Lend"; the setter and the total use it too.
    return m_s.cellsLend(row);
}

bool StoreGrid::setCredit(int row, double value)
{
    return m_s.setCellsLend(row, value);
}

double StoreGrid::qty(int row) const
{
    return m_s.GetQty(row);
}

void StoreGrid::setQty(int row, double value)
{
    m_s.SetQty(row, value);
}

double StoreGrid::price(int row) const
{
    return m_s.GetPrice(row);
}

void StoreGrid::setPrice(int row, double value)
{
    m_s.SetPrice(row, value);
}

void StoreGrid::setUnit(int row, const QString& text)
{
    m_s.SetUnit(row, text);
}

void StoreGrid::setTicketNo(int row, const QString& text)
{
    m_s.SetTicketNo(row, text);
}

void StoreGrid::setTicketDate(int row, const QString& text)
{
    m_s.SetTicketDate(row, text);
}

void StoreGrid::setProject(int row, const QString& text)
{
    // The project is the store's "Item", just as the partner below is its "Client".
    m_s.SetItem(row, text);
}

void StoreGrid::setPerson(int row, const QString& text)
{
    m_s.SetPerson(row, text);
}

void StoreGrid::setPartner(int row, const QString& text)
{
    m_s.SetClient(row, text);
}

void StoreGrid::setDepartment(int row, const QString& text)
{
    m_s.SetDepartment(row, text);
}

void StoreGrid::setPartnerCaption(int row, const QString& text)
{
    // Sets the caption shown for the partner in this row, not the partner's own text, which
    // setPartner() writes.
    m_s.SetRowBtypeCaption(row, text);
}

QString StoreGrid::currency(int row) const
{
    return m_s.GetOutKind(row);
}

void StoreGrid::setCurrency(int row, const QString& text)
{
    m_s.SetOutKind(row, text);
}

double StoreGrid::rate(int row) const
{
    return m_s.GetOutRate(row);
}

void StoreGrid::setRate(int row, double value)
{
    m_s.SetOutRate(row, value);
}

double StoreGrid::foreignAmount(int row) const
{
    // Currency, rate and foreign amount are the store's "Out" values. They are set one by one, and
    // nothing is recalculated between them here.
    return m_s.GetOutMoneyValue(row);
}

void StoreGrid::setForeignAmount(int row, double value)
{
    m_s.SetOutMoneyValue(row, value);
}

bool StoreGrid::rowEditable(int row) const
{
    return m_s.GetRowEditable(row);
}

void StoreGrid::setRowEditable(int row, bool editable)
{
    m_s.SetRowEditable(row, editable);
}

bool StoreGrid::readOnly() const
{
    return m_s.readOnly();
}

void StoreGrid::setReadOnly(bool value)
{
    m_s.setReadOnly(value);
}

void StoreGrid::recalcTotals()
{
    // Needed after filling rows with automatic totals off, if the totals are to be read before
    // they are switched on again.
    m_s.prcCalcTotal();
}

double StoreGrid::debitTotal()
{
    return m_s.DebitTotal();
}

double StoreGrid::creditTotal()
{
    return m_s.LendTotal();
}

void StoreGrid::insertRow(int row)
{
    m_s.prcInsertRow(row);
}

void StoreGrid::deleteRow(int row)
{
    m_s.prcDeleteRow(row);
}

void StoreGrid::autoBalance()
{
    // Works on the store's current cell, so setRow() and setCol() must have selected the amount
    // cell to fill beforehand.
    m_s.balanceAmount(m_s.row(), m_s.col());
}

void StoreGrid::setAutoTotals(bool on)
{
    m_s.setAutoCalcTotal(on);
}

} // namespace ledra::vouchers
