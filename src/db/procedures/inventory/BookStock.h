#pragma once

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

} // namespace ledra::db
