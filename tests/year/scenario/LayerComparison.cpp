/*
 * Compares two lists of cost layers position by position: the replay's layers in the order they
 * were opened and the server's rows by ID. Each pair is turned into text and the texts are
 * compared, so a layer absent on one side shifts the later pairs and can make them differ too.
 */
#include "LayerComparison.h"

#include "LedgerJournal.h"
#include "ServerSession.h"

#include "db/engine/SqlQuery.h"

namespace ledra::year {

namespace {

constexpr std::int64_t kQuantityUnit = 100000000; // stored quantities carry eight places

QString describe(const ReplayLayer& l)
{
    // This text is also what decides equality, so a field left out here would no longer be
    // compared. The marks / and # keep a partner apart from a batch of the same name.
    return QStringLiteral("%1@%2%3%4 at %5: %6 for %7")
        .arg(l.goods, l.store, l.partner.isEmpty() ? QString() : u'/' + l.partner, l.batch.isEmpty() ? QString() : u'#' + l.batch)
        .arg(double(l.unitCost) / 1e8, 0, 'f', 8)
        .arg(l.qty)
        .arg(moneyUnitsText(l.value));
}

} // namespace

void compareLayers(test::AccountSetDb& db, const LayerReplay& replay, QStringList& out)
{
    std::vector<ReplayLayer> expected;
    // Spent layers stay in the replay, so they are dropped here by the same condition as in the
    // query below, or the positions would not match.
    for (const ReplayLayer& l : replay.layers())
        if (l.qty != 0 || l.value != 0)
            expected.push_back(l);
    std::vector<ReplayLayer> server;
    db::SqlQuery q(db.c(),
                   QStringLiteral("SELECT scid, ccid, dcid, KC_SP_BH, price, qty, total FROM sckgoods "
                                  "WHERE qty <> 0 OR total <> 0 ORDER BY ID"));
    q.exec();
    while (q.next()) {
        const std::int64_t qty = q.value(5).toLongLong();
        // The replay counts whole units: a stored 250000000 is reported here, then compared as 2.
        if (qty % kQuantityUnit != 0)
            out.append(
                QStringLiteral("layer of %1@%2: a quantity of a fraction %3").arg(q.value(0).toString(), q.value(1).toString()).arg(qty));
        server.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toLongLong(), qty / kQuantityUnit, q.value(6).toLongLong()});
    }
    const std::size_t n = std::max(expected.size(), server.size());
    // The limit of 40 also counts lines already in the list.
    for (std::size_t i = 0; i < n && out.size() < 40; ++i) {
        const QString want = i < expected.size() ? describe(expected[i]) : QStringLiteral("none");
        const QString got = i < server.size() ? describe(server[i]) : QStringLiteral("none");
        if (want != got)
            out.append(QStringLiteral("layer %1: the replay %2, the server %3").arg(i + 1).arg(want, got));
    }
}

} // namespace ledra::year
