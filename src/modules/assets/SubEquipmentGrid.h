#pragma once

#include "modules/assets/AssetCard.h"

#include <QtWidgets/QTableWidget>

namespace ledra::assets {

// The bytes (code page 936) a sub-equipment cell takes while it is typed:
// name, model and notes 50, unit, quantity and amount 9, the date 12. A key
// that would take the cell beyond is refused; erasing always goes.
int subEquipmentByteLimit(int column);

// The sub-equipment grid of the asset cards ("附属设备"): the rows of the
// card, editable unless read-only. Leaving a cell puts it into its form; a
// name another row holds is refused ("设备名称不能相同！"); a new name gets
// its defaults (quantity 0 and one row more, amount 0.00, the log-in date).
// Each cell is typed within its byte limit (subEquipmentByteLimit).
class SubEquipmentGrid : public QTableWidget {
    Q_OBJECT
public:
    // `rows`: the grid's rows at least (the finance value "billrow").
    SubEquipmentGrid(int rows, bool readOnly, const QDate& loginDate, QWidget* parent = nullptr);
    static QStringList captions();
    void setRows(const QList<SubEquipment>& rows);
    // Every row, empty ones too, as typed.
    QList<SubEquipment> rows() const;
    // The checks and defaults of leaving the cell; false when the move is refused.
    bool leaveCell(int row, int column);

private:
    QDate m_loginDate;
    bool m_moving = false;
};

} // namespace ledra::assets
