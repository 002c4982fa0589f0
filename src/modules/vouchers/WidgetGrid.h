/*
 * Adapts the grid control of the voucher window to the VoucherGrid interface, so that voucher
 * logic can work on the control without knowing its type. The adapter keeps no rows or totals of
 * its own; each getter asks the control anew and each setter writes straight to it. The calls
 * themselves are made in the source file, which is the place where the control's full type is
 * needed.
 */
#pragma once

#include "modules/vouchers/VoucherGrid.h"

namespace ledra::controls {
// A forward declaration is enough for a reference, so code including this header does not pull in
// the control's header.
class TNewAccountGrid2;
}

namespace ledra::vouchers {

// The voucher window's entry grid as the windowless voucher sees it.
class WidgetGrid : public VoucherGrid {
public:
    // Borrows the grid: it must exist before this object and outlive it. The keyword explicit
    // keeps a control from turning silently into a temporary adapter.
    explicit WidgetGrid(controls::TNewAccountGrid2& grid)
        : m_g(grid)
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
    void setForeignColumns(bool shown) override;
    void setEditText(const QString& text) override;
    void setAutoTotals(bool on) override;
    void recalcTotals() override;
    // The totals are not const, unlike the row getters; override makes the compiler hold both to
    // the signatures in VoucherGrid.
    double debitTotal() override;
    double creditTotal() override;
    void insertRow(int row) override;
    void deleteRow(int row) override;
    void autoBalance() override;

private:
    // Not owned. Being a reference, it cannot be pointed at another grid later, so a second
    // control needs a second adapter.
    controls::TNewAccountGrid2& m_g;
};

} // namespace ledra::vouchers
