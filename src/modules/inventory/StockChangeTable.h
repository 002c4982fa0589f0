#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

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

struct StockChangeRow {
    QString code, name, area, unit, spec, model;
    QString parentId, id;
    int children = 0;
    int parentRec = 0;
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

    // The rows whose parent is `parent` (one level of the tree).
    QList<StockChangeRow> Level(const QString& parent) const;
    // The goods rows under the class (every goods for "00000"; a goods id
    // lists that goods alone).
    QList<StockChangeRow> List(const QString& classId) const;
    // The row of an id; nullptr when the table has none.
    const StockChangeRow* Find(const QString& id) const;

private:
    // Adds to rec and each record above it; a chain that loops stops after
    // as many steps as the table has rows.
    template <typename Add> void alongChain(int rec, Add add);

    QVector<StockChangeRow> m_rows; // index: the server's record number
};

} // namespace ledra::inventory
