/*
 * Separates the voucher rules from the widget that shows them. The abstract class names the
 * operations the rules need, and the second class carries them out on a plain store, so the same
 * rules can run without a window. Access is by row index plus a current cell, which matters only
 * to operations that take no row, such as balancing. Code that fills many rows switches automatic
 * totals off first and on again at the end.
 */
#pragma once

#include <QtCore/QString>

namespace ledra::voucher {
// The adapter below holds only a reference, so a declaration is enough here and users of this
// header do not depend on the store's own header.
class VoucherStore;
}

// What the windowless voucher reads and writes of the entry grid: the rows'
// texts and amounts, the remarks of a row, the current cell, the totals. The
// window hands over its TNewAccountGrid2, the tests a bare VoucherStore;
// both keep the values in the same store, so the rules run the same.
namespace ledra::vouchers {

// A new operation added here must be implemented by each concrete grid, since the operations are
// pure virtual.
class VoucherGrid {
public:
    // Lets a grid be destroyed through a pointer to this interface.
    virtual ~VoucherGrid() = default;

    virtual int rowCount() const = 0;
    virtual void setRowCount(int count) = 0;
    // The current cell is shared state: moving it changes what autoBalance() acts on.
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual void setRow(int row) = 0;
    virtual void setCol(int col) = 0;

    virtual QString abstract(int row) const = 0;
    virtual void setAbstract(int row, const QString& text) = 0;
    virtual QString subject(int row) const = 0;
    virtual void setSubject(int row, const QString& text) = 0;
    virtual QString subjectCode(int row) const = 0;
    virtual void setSubjectCode(int row, const QString& text) = 0;
    virtual double debit(int row) const = 0;
    // Unlike the text setters, the two amount setters return a bool, which implementations use to
    // report the outcome of the write.
    virtual bool setDebit(int row, double value) = 0;
    virtual double credit(int row) const = 0;
    virtual bool setCredit(int row, double value) = 0;

    virtual double qty(int row) const = 0;
    virtual void setQty(int row, double value) = 0;
    virtual double price(int row) const = 0;
    virtual void setPrice(int row, double value) = 0;
    virtual void setUnit(int row, const QString& text) = 0;
    virtual void setTicketNo(int row, const QString& text) = 0;
    virtual void setTicketDate(int row, const QString& text) = 0;
    virtual void setProject(int row, const QString& text) = 0;
    virtual void setPerson(int row, const QString& text) = 0;
    virtual void setPartner(int row, const QString& text) = 0;
    virtual void setDepartment(int row, const QString& text) = 0;
    virtual void setPartnerCaption(int row, const QString& text) = 0;
    virtual QString currency(int row) const = 0;
    virtual void setCurrency(int row, const QString& text) = 0;
    virtual double rate(int row) const = 0;
    virtual void setRate(int row, double value) = 0;
    virtual double foreignAmount(int row) const = 0;
    virtual void setForeignAmount(int row, double value) = 0;

    // Editing is controlled on two levels: this one for a single row, readOnly() for the grid as a
    // whole.
    virtual bool rowEditable(int row) const = 0;
    virtual void setRowEditable(int row, bool editable) = 0;
    virtual bool readOnly() const = 0;
    virtual void setReadOnly(bool value) = 0;
    // This and setEditText() concern only what a window displays; a grid without a widget may
    // reduce them to a flag or to nothing.
    virtual void setForeignColumns(bool shown) = 0;
    virtual void setEditText(const QString& text) = 0;

    // Off while many lines are filled: the totals follow once when it is set again.
    virtual void setAutoTotals(bool on) = 0;
    virtual void recalcTotals() = 0;
    // The totals are not const, so reading them needs a modifiable grid; an implementation is free
    // to recalculate on the way.
    virtual double debitTotal() = 0;
    virtual double creditTotal() = 0;
    virtual void insertRow(int row) = 0;
    virtual void deleteRow(int row) = 0;
    // "=" on the current amount cell: it takes what balances the voucher.
    virtual void autoBalance() = 0;
};

// The grid over a bare store (no widget): the windowless voucher's tests.
class StoreGrid : public VoucherGrid {
public:
    // The store is borrowed, not owned, and must outlive this object.
    explicit StoreGrid(voucher::VoucherStore& store)
        : m_s(store)
    {
    }

    int rowCount() const override;
    void setRowCount(int count) override;
    int row() const override;
    int col() const override;
    void setRow(int row) override;
    void setCol(int col) override;
    QString abstract(int row) const override;
    void setAbstract(int row, const QString& text) override;
    QString subject(int row) const override;
    void setSubject(int row, const QString& text) override;
    QString subjectCode(int row) const override;
    void setSubjectCode(int row, const QString& text) override;
    double debit(int row) const override;
    bool setDebit(int row, double value) override;
    double credit(int row) const override;
    bool setCredit(int row, double value) override;
    double qty(int row) const override;
    void setQty(int row, double value) override;
    double price(int row) const override;
    void setPrice(int row, double value) override;
    void setUnit(int row, const QString& text) override;
    void setTicketNo(int row, const QString& text) override;
    void setTicketDate(int row, const QString& text) override;
    void setProject(int row, const QString& text) override;
    void setPerson(int row, const QString& text) override;
    void setPartner(int row, const QString& text) override;
    void setDepartment(int row, const QString& text) override;
    void setPartnerCaption(int row, const QString& text) override;
    QString currency(int row) const override;
    void setCurrency(int row, const QString& text) override;
    double rate(int row) const override;
    void setRate(int row, double value) override;
    double foreignAmount(int row) const override;
    void setForeignAmount(int row, double value) override;
    bool rowEditable(int row) const override;
    void setRowEditable(int row, bool editable) override;
    bool readOnly() const override;
    void setReadOnly(bool value) override;
    // There are no columns to show or hide, so the request is only remembered, and
    // foreignColumns() lets a test see what the rules asked for.
    void setForeignColumns(bool shown) override { m_foreign = shown; }
    // Without a widget there is no open editor whose text could be replaced, so the call has no
    // effect.
    void setEditText(const QString&) override {}
    void setAutoTotals(bool on) override;
    void recalcTotals() override;
    double debitTotal() override;
    double creditTotal() override;
    void insertRow(int row) override;
    void deleteRow(int row) override;
    void autoBalance() override;

    // Not part of the interface: it is reachable only through a StoreGrid, not through a
    // VoucherGrid reference.
    bool foreignColumns() const { return m_foreign; }

private:
    voucher::VoucherStore& m_s;
    // The one piece of state held outside the store; it starts as hidden, so a test can tell
    // whether the columns were ever switched on.
    bool m_foreign = false;
};

} // namespace ledra::vouchers
