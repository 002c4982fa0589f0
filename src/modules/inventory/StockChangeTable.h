#pragma once

#include "modules/inventory/NumberedGoodsTree.h"

namespace ledra::client {
class TdmClient;
}

// The store stock change table's working table, without a window: the goods
// tree of "Suc_BB_KC_Bdbase" by record number, each physical move of the
// range ("Suc_BB_KC_swstion" mode 1) added to its goods and every class
// above it, the end quantity as the physical stock now
// ("Suc_BB_KC_swsckgoods") less the moves after the range (mode 2), and
// the quantity before the range as end - received + issued.
namespace ledra::inventory {

struct StockChangeRow : GoodsTreeRow {
    // Quantities rounded to 4 decimals; issued is positive.
    double before = 0, received = 0, issued = 0, end = 0;
    bool allZero() const { return before == 0 && received == 0 && issued == 0 && end == 0; }
};

class StockChangeTable {
public:
    // Runs the three procedures for the store and range as the operator;
    // the first negative return code, else 0. Rows already read stay and
    // the later steps still run on what came back.
    int Build(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end);

    QList<StockChangeRow> Level(const QString& parent) const { return m_tree.Level(parent); }
    QList<StockChangeRow> List(const QString& classId) const { return m_tree.List(classId); }
    const StockChangeRow* Find(const QString& id) const { return m_tree.Find(id); }

private:
    NumberedGoodsTree<StockChangeRow> m_tree;
};

} // namespace ledra::inventory
