#pragma once

#include "controls/dataset/PagedDataSet.h"

#include <QtCore/QAbstractTableModel>

// A list grid's rows over a PagedDataSet: the view asks only for the cells it
// shows, and the dataset reads the pages that hold them as the view scrolls.
// Headers are the field names.
namespace ledra::controls {

class PagedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PagedTableModel(PagedDataSet& rows, QObject* parent = nullptr);

    // Re-reads the first page and resets the view.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    PagedDataSet& m_rows;
};

} // namespace ledra::controls
