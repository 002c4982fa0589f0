#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::inventory {

// The detail of the goods received at an estimated price, without a
// window: the groups (suppliers or goods) with their openings and the rows
// of the range become the grid's rows, group by group: a heading, "期初",
// the rows with the running balance, "期末", and an empty row before the
// next group. Every figure is text of at most 4 decimals.
struct EstimateGroup {
    QString code, name, id, unit;
    double openingQty = 0, openingAmount = 0;
};
struct EstimateLine {
    QString code, name, date, number, summary, unit, group; // group: the supplier (B) or goods (P) id
    qint64 bill = 0;
    double qty = 0, amount = 0; // as posted: a reversal's are negative
    bool reversal = false;
};

// The fields of the built rows, bound as `estimateDetailBindings` says.
DataPacket estimateDetailRows(bool bySupplier, const QList<EstimateGroup>& groups, const QList<EstimateLine>& lines);
QStringList estimateDetailBindings();

} // namespace ledra::inventory
