/*
 * Fills the change table in one run: the goods tree is loaded first, because the later results
 * carry just a record number and a quantity and need its rows to land on. Each result is then
 * summed up the chain of its record, and the quantity before the range is worked out last, from
 * the finished sums.
 */
#include "modules/inventory/StockChangeTable.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::inventory {
namespace {

// Passing a sum through its 4-decimal text keeps binary residue from building up, so allZero can
// compare with exactly 0.
double rounded4(double value)
{
    return StrToFloat4(RoundTo4Str(value));
}

} // namespace

int StockChangeTable::Build(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end)
{
    m_tree.Clear();
    NumberedFigures figures(dm, store, begin, end);
    client::ClientDataSet tree(QStringLiteral("cdsTree"));
    if (figures.Open(QStringLiteral("Suc_BB_KC_Bdbase"), 1, tree))
        m_tree.Load(tree);

    // Each (REC, QTY) row of a result added along the chain.
    auto addEach = [&](client::ClientDataSet& rows, auto add) {
        for (rows.first(); !rows.eof(); rows.next()) {
            const double q = rows.fieldByName(u"QTY").asFloat();
            m_tree.AlongChain(int(rows.fieldByName(u"REC").asInteger()), [&](StockChangeRow& r) { add(r, q); });
        }
    };
    client::ClientDataSet moves(QStringLiteral("cdsMoves"));
    if (figures.Open(QStringLiteral("Suc_BB_KC_swstion"), 1, moves))
        addEach(moves, [](StockChangeRow& r, double q) {
            // The sign picks the side: a move of -5 adds 5 to issued and leaves received alone.
            if (q > 0)
                r.received = rounded4(r.received + q);
            else
                r.issued = rounded4(r.issued - q);
        });
    client::ClientDataSet after(QStringLiteral("cdsAfter"));
    if (figures.Open(QStringLiteral("Suc_BB_KC_swstion"), 2, after))
        addEach(after, [](StockChangeRow& r, double q) { r.end = rounded4(r.end - q); });
    client::ClientDataSet now(QStringLiteral("cdsNow"));
    if (figures.Open(QStringLiteral("Suc_BB_KC_swsckgoods"), 2, now))
        addEach(now, [](StockChangeRow& r, double q) { r.end = rounded4(r.end + q); });

    // Must follow all the sums: end 10, received 4 and issued 1 give 7 before.
    for (StockChangeRow& r : m_tree.Rows())
        r.before = rounded4(r.end - r.received + r.issued);
    return figures.Failure();
}

} // namespace ledra::inventory
