#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>

namespace ledra::db {

class Connection;

// The maintained book stock per goods (quantity at scale 8, cost amount at
// scale 4) of the goods under `goodsPrefix` in the stores under
// `storePrefix` (empty: every goods, every real store); the virtual stores
// of consignment are not book stock.
void forEachBookStock(Connection& c, const QString& goodsPrefix, const QString& storePrefix,
                      const std::function<void(const QString& goods, qint64 qty, qint64 total)>& each);

// The quantity issued per goods (positive; scale 8) from `begin` to `end`:
// what the stock moves of the bill types the report set `reportSet` counts
// took out, net (as seeded, the sales bills less their returns 11, 45), of
// the goods under `goodsPrefix` in the stores under `storePrefix` (empty:
// every real store); goods that issued nothing net are left out.
QMap<QString, qint64> goodsSold(Connection& c, const QString& reportSet, const QString& goodsPrefix, const QString& storePrefix,
                                const QString& begin, const QString& end);

// The days from `begin` to `end` ("yyyy-mm-dd"), both counted; a range
// that is no range is refused ("开始日期不能大于结束日期！").
qint64 daysOfRange(const QString& begin, const QString& end);

} // namespace ledra::db
