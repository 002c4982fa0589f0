// The goods tracked by batch and by serial in the company costed by layers:
// a batch goods' layers carry the batch, so every bill of it moves the
// layers of the batch its row names (oldest first), a transfer and a
// shipment carrying them into the other store or the customer's position
// under the same batch, an assembly's product and a count's gain opening a
// layer of their batch. A serial goods' layers keep no serials: its rows
// take the store's layers oldest first, and its serials go beside them.
#include "YearScenario.h"

#include <array>
#include <functional>
#include <random>

namespace ledra::year {

void Clerk::trackedGoodsOnLayers(const QString& date)
{
    auto either = [&](int a, int b) { return std::uniform_int_distribution<int>(0, 1)(m_random) == 0 ? a : b; };
    const std::array<std::function<void()>, 25> kinds{
        [&] { batchTransfer(date); },
        [&] { serialBill(34, date); },
        [&] { batchReturn(6, date); },
        [&] { serialBill(11, date); },
        [&] { batchShipment(date); },
        [&] { serialBill(either(23, 25), date); },
        [&] { batchReturn(45, date); },
        [&] { serialBill(24, date); },
        [&] { batchFromPosition(date, true); },
        [&] { serialBill(6, date); },
        [&] { batchAssembly(date); },
        [&] { serialBill(34, date); },
        [&] { edit(date, true); }, // a change of the latest serial purchase or sale
        [&] { batchFromPosition(date, false); },
        [&] { serialBill(45, date); },
        [&] { batchStockCount(date); },
        [&] { serialBill(17, date); },
        [&] { serialBill(either(23, 25), date); },
        [&] { serialBill(29, date); },
        [&] { batchAssembly(date, true); },
        [&] { serialBill(either(9, 14), date); },
        [&] { batchShipment(date); },
        [&] { serialBill(11, date); },
        [&] { batchChangeOnLayers(date); },      // a change of the latest batch purchase or sale
        [&] { edit(date, false, false, true); }, // a reversal of a shipment, settlement or return of them
    };
    kinds[std::size_t(m_trackedTurn++) % kinds.size()]();
}

} // namespace ledra::year
