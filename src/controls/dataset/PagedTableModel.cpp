/*
 * Presents a PagedDataSet to Qt views as a flat, read-only table. The model stores no cells: each
 * request goes on to the dataset, which may call the server from within data(). The dataset is
 * held by reference and must outlive the model.
 */
#include "controls/dataset/PagedTableModel.h"

#include <limits>

namespace ledra::controls {

PagedTableModel::PagedTableModel(PagedDataSet& rows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_rows(rows)
{
}

void PagedTableModel::reload()
{
    beginResetModel();
    m_rows.open();
    endResetModel();
}

int PagedTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_rows.active())
        return 0;
    // Qt counts rows in int, so a larger total is cut to the largest int.
    return int(std::min<qsizetype>(m_rows.rowCount(), std::numeric_limits<int>::max()));
}

int PagedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rows.active() ? 0 : int(m_rows.fields().size());
}

QVariant PagedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = m_rows.value(index.row(), index.column());
    // Display text is the value as a string; the edit role gets the value with its own type, and a
    // null stays null for both.
    return role == Qt::DisplayRole && !v.isNull() ? QVariant(v.toString()) : v;
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1, so section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_rows.fields().size() ? QVariant(m_rows.fields()[section].name) : QVariant();
}

} // namespace ledra::controls
