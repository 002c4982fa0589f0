#pragma once

#include <QtCore/QString>

class QWidget;

namespace ledra::client {
class TdmClient;
}
namespace ledra::forms {
class TConditions;
}

// The drill-downs the stock windows share.
namespace ledra::inventory {

// The stock detail ledger of a goods in a store (mode "0", no dates).
void openStockLedger(const QString& goods, const QString& store);
// The stock batches of a goods in the store of the window's slots (the
// goods slot set for the view and restored after).
void showStockBatches(client::TdmClient& dm, forms::TConditions& conditions, const QString& goods, QWidget* parent);

} // namespace ledra::inventory
