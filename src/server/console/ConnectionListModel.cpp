/*
 * Shows a ConnectionList as a Qt table padded to a minimum height. The model copies nothing but
 * the row count: data() reads the list afresh on each call, so the list must outlive the model.
 * The list's changed signal leads to listChanged(), which resets the model when the row count
 * moves and otherwise only announces new cell contents.
 */
#include "server/console/ConnectionListModel.h"

#include "server/console/ConnectionList.h"

#include <algorithm>

namespace ledra::server {

ConnectionListModel::ConnectionListModel(const ConnectionList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_rows(kMinimumRows)
{
    connect(&list, &ConnectionList::changed, this, &ConnectionListModel::listChanged);
    m_rows = std::max(kMinimumRows, int(m_list.entries().size()));
}

int ConnectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ConnectionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ConnectionListModel::data(const QModelIndex& index, int role) const
{
    // Blank rows have a valid index but no entry: with 3 clients, rows 3 to 13 stop here, before
    // at() would be asked for an entry past the end.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.entries().size())
        return {};
    const auto& e = m_list.entries().at(index.row());
    switch (index.column()) {
    case MachineName:
        return e.computerName;
    case IpAddress:
        return e.ipAddress;
    case LoginTime:
        return connectionTimeText(e.loginTime);
    default:
        return {};
    }
}

QVariant ConnectionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case MachineName:
        return QStringLiteral("机器名");
    case IpAddress:
        return QStringLiteral("IP地址");
    case LoginTime:
        return QStringLiteral("登录时间");
    default:
        return {};
    }
}

int ConnectionListModel::columnWidth(int column)
{
    static constexpr int widths[ColumnCount] = {76, 138, 129};
    return column >= 0 && column < ColumnCount ? widths[column] : 0;
}

void ConnectionListModel::listChanged()
{
    const int rows = std::max(kMinimumRows, int(m_list.entries().size()));
    if (rows != m_rows) {
        // Views learn of a new row count through the reset, with m_rows changed between the two
        // calls; going from 14 to 15 clients comes here, from 3 to 4 does not.
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // Rows below a removed one move up: every shown row may have changed.
    emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1), {Qt::DisplayRole});
}

} // namespace ledra::server
