#pragma once

#include <QtCore/QString>

namespace ledra {

// How a bill type changes the stock of the warehouse it names, as the stock
// reconciliation shows it: an issue ("出库"), a receipt ("入库") or
// another change ("其它").
enum class StockChange { Issue, Receipt, Other };

StockChange stockChangeOf(int billstyle);
QString stockChangeText(StockChange change);

} // namespace ledra
