// The goods tracked by batch in the company costed by layers: a batch goods'
// layers carry the batch, so every bill of it moves the layers of the batch
// its row names (oldest first), a transfer and a shipment carrying them into
// the other store or the customer's position under the same batch, an
// assembly's product and a count's gain opening a layer of their batch.
#include "YearScenario.h"

#include <array>
#include <functional>

namespace ledra::year {

void Clerk::trackedGoodsOnLayers(const QString& date)
{
    const std::array<std::function<void()>, 10> kinds{
        [&] { batchTransfer(date); },
        [&] { batchReturn(6, date); },
        [&] { batchShipment(date); },
        [&] { batchReturn(45, date); },
        [&] { batchFromPosition(date, true); },
        [&] { batchAssembly(date); },
        [&] { batchFromPosition(date, false); },
        [&] { batchStockCount(date); },
        [&] { batchShipment(date); },
        [&] { edit(date, true); },
    };
    kinds[std::size_t(m_trackedTurn++) % kinds.size()]();
}

} // namespace ledra::year
