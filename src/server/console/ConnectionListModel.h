#pragma once

#include <QtCore/QAbstractTableModel>

namespace ledra::server {

class ConnectionList;

// The console's grid of connected clients as a table: columns "机器名",
// "IP地址" and "登录时间", at least kMinimumRows data rows (the empty ones
// blank) and one more row for every client beyond them, so no client is
// ever hidden.
class ConnectionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMinimumRows = 14;
    enum Column { MachineName, IpAddress, LoginTime, ColumnCount };

    explicit ConnectionListModel(const ConnectionList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column widths of the console's grid.
    static int columnWidth(int column);

private:
    void listChanged();

    const ConnectionList& m_list;
    int m_rows;
};

} // namespace ledra::server
