/*
 * Shows one page of a workbook in a Qt table view and passes typed text out. setBook(), setPage()
 * and reload() fix the page and its extent inside a model reset; data() then reads cell and style
 * from the book on each call, so only the extent is kept here. An edit goes from setData() to the
 * onEdit hook; the model itself writes nothing to the book. The book is held by pointer, is not
 * owned, and must outlive its use here.
 */
#include "report/program/ui/SheetTableModel.h"

#include "report/engine/workbook/SheetBook.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <algorithm>

namespace ledra::report {

namespace {

QColor paletteColor(const TcxSpreadSheetBook& book, int index)
{
    // The index is clamped to the palette's 0 to 55. Red sits in bits 16 to 23, so 0xFF8000 gives
    // 255, 128, 0.
    const std::uint32_t rgb = book.palette[std::size_t(std::clamp(index, 0, 55))];
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

SheetTableModel::SheetTableModel(TlcCustomSheetBook& book, QObject* parent)
    : QAbstractTableModel(parent)
    , m_book(&book)
{
    setPage(0);
}

void SheetTableModel::setBook(TlcCustomSheetBook* book)
{
    beginResetModel();
    m_book = book;
    m_page = 0;
    m_rows = std::max(m_book->sheet(0).rowCount() + 20, 50);
    m_cols = std::max(m_book->sheet(0).colCount() + 5, 26);
    endResetModel();
}

void SheetTableModel::setPage(int page)
{
    beginResetModel();
    // Needs a book with at least one page, as the upper bound is the last index. Through reload(),
    // a book that has shrunk falls back to its last page.
    m_page = std::clamp(page, 0, m_book->pageCount() - 1);
    // Leaves blank room past the data: 10 rows give 50 and 40 give 60; 10 columns give 26 and 30
    // give 35.
    m_rows = std::max(m_book->sheet(m_page).rowCount() + 20, 50);
    m_cols = std::max(m_book->sheet(m_page).colCount() + 5, 26);
    endResetModel();
}

void SheetTableModel::reload()
{
    setPage(m_page);
}

int SheetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SheetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const
{
    const TcxSSBookSheet& sheet = m_book->sheet(m_page);
    const ReportCell* cell = sheet.cell(index.column(), index.row());
    if (!cell)
        return {};
    const CellStyle& style = m_book->styleOf(*cell);
    switch (role) {
    case Qt::DisplayRole:
        return sheet.formattedText(index.column(), index.row());
    case Qt::EditRole:
        return cell->text;
    case Qt::ToolTipRole:
        return cell->kind == ckFormula ? cell->text : QVariant();
    case Qt::FontRole: {
        QFont font(style.font->name, style.font->size);
        font.setBold(style.font->bold);
        font.setItalic(style.font->italic);
        font.setUnderline(style.font->underline);
        font.setStrikeOut(style.font->strikeOut);
        return font;
    }
    case Qt::ForegroundRole:
        // An index of 56 or more stands for no palette colour; the empty value leaves the choice
        // to the view.
        return style.font->colorIndex < 56 ? QBrush(paletteColor(*m_book, style.font->colorIndex)) : QVariant();
    case Qt::BackgroundRole:
        return style.brushBg < 56 ? QBrush(paletteColor(*m_book, style.brushBg)) : QVariant();
    case Qt::TextAlignmentRole: {
        const Qt::Alignment vertical = style.vAlign == 0 ? Qt::AlignTop : (style.vAlign == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
        Qt::Alignment horizontal = Qt::AlignLeft;
        // Alignment 0 goes by content, numbers right and the rest left; 2 is centre, 3 is right,
        // other values stay left.
        if (style.hAlign == 2)
            horizontal = Qt::AlignHCenter;
        else if (style.hAlign == 3 || (style.hAlign == 0 && sheet.showsNumber(index.column(), index.row())))
            horizontal = Qt::AlignRight;
        return int(horizontal | vertical);
    }
    default:
        return {};
    }
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? TcxSpreadSheetBook::columnLetters(section) : QString::number(section + 1);
}

} // namespace ledra::report

namespace ledra::report {

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const ReportCell* cell = m_book->sheet(m_page).cell(index.column(), index.row());
    // Page 0 is editable throughout. Elsewhere the cell must be of the input kind, and a position
    // without a cell takes the sheet's default kind.
    const bool input = m_page == 0 || (cell && cell->kind == ckInput) || (!cell && m_book->sheet(m_page).defaultKind() == ckInput);
    if (onEdit && input)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !onEdit || !(flags(index) & Qt::ItemIsEditable))
        return false;
    onEdit(index.column(), index.row(), value.toString());
    // Announces this one cell; if the hook changes others, the view needs reload().
    emit dataChanged(index, index);
    return true;
}

} // namespace ledra::report
