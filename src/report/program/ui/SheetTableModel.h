#pragma once

#include <QtCore/QAbstractTableModel>

#include <functional>

namespace ledra::report {

class TlcCustomSheetBook;

// One page of a workbook as a table: what each cell shows (the display text
// of formula and key cells), its font, colours and alignment. The format
// page's cells and the data pages' input cells are edited through the
// edit hook.
class SheetTableModel : public QAbstractTableModel {
public:
    explicit SheetTableModel(TlcCustomSheetBook& book, QObject* parent = nullptr);

    void setBook(TlcCustomSheetBook* book);
    void setPage(int page);
    int page() const { return m_page; }
    // The book changed (loaded, computed).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Receives a typed text (column, row, text) of the shown page.
    std::function<void(int, int, const QString&)> onEdit;

private:
    TlcCustomSheetBook* m_book;
    int m_page = 0;
    int m_rows = 0; // the page's extent with room around it, taken when the page is set
    int m_cols = 0;
};

} // namespace ledra::report
