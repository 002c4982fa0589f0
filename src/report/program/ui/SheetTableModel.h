#pragma once

#include <QtCore/QAbstractTableModel>

namespace ledra::report {

class TlcCustomSheetBook;

// One page of a workbook as a read-only table: what each cell shows (the
// display text of formula and key cells), its font, colours and alignment.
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

private:
    TlcCustomSheetBook* m_book;
    int m_page = 0;
    int m_rows = 0; // the page's extent with room around it, taken when the page is set
    int m_cols = 0;
};

} // namespace ledra::report
