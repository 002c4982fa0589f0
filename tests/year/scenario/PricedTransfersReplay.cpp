// The replay of a transfer at price (21) under cost layers: the row's
// total comes into the other store in place of the cost that left, spread
// over what the row took from each layer by quantity (each part rounded
// once, the last taking the rest), each part opening or joining a layer of
// its batch at the part's own unit cost. Under the moving average the
// replay moves a 21 as a transfer (in at the cost that left); nothing here.
#include "LayerReplay.h"
#include "YearReplay.h"

namespace ledra::year {

void carryAtPrice(LayerReplay& book, const ReplayMove& move, std::size_t index, const std::vector<LayerPiece>& taken,
                  std::vector<LayerPiece>& pieces)
{
    std::int64_t given = 0;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        const std::int64_t qty = -taken[k].qty; // a piece out is negative
        const std::int64_t part = k + 1 == taken.size() ? move.amount - given : mulDivRounded(move.amount, qty, move.qty);
        given += part;
        const QString batch = book.layers()[taken[k].layer].batch;
        pieces.push_back(book.put(move.goods, move.to, {}, batch, LayerReplay::unitCostOf(part, qty), qty, part, index));
    }
}

} // namespace ledra::year
