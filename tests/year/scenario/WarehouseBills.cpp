// The warehouse's own stock, kept apart from the book stock since the
// warehouse start: warehouse-in 46 and warehouse-out 47 bills, transfers
// 48 and assemblies 49 move it by their rows' quantities and nothing else
// (no cost, no book stock, no partner's balance, no voucher). The replay
// holds it per goods and store and decides first: a row out is sent only
// when the warehouse holds it, so every refusal is a fault.
#include "WarehouseBills.h"

#include "YearScenario.h"

#include "db/engine/SqlQuery.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>
#include <set>

namespace ledra::year {

using test::BillLine;

namespace {
constexpr std::int64_t kUnits = 100000000; // a unit of quantity in the server's rows

std::int64_t held(const YearReplay& replay, const QString& goods, const QString& store)
{
    const auto it = replay.warehouseStock().find({goods, store});
    return it == replay.warehouseStock().end() ? 0 : it->second;
}
} // namespace

std::pair<QString, QString> Clerk::warehouseStocked()
{
    std::vector<std::pair<QString, QString>> stocked;
    for (const auto& [key, units] : m_replay.warehouseStock()) {
        const int i = key.first.right(5).toInt() - 1;
        if (units > 0 && i >= m_firstGoods && i < m_firstGoods + m_goodsCount)
            stocked.push_back(key);
    }
    if (stocked.empty())
        return {};
    return stocked[std::uniform_int_distribution<std::size_t>(0, stocked.size() - 1)(m_random)];
}

void Clerk::warehouseBill(const QString& date, int kind)
{
    std::swap(m_random, m_warehouseRandom);
    const auto back = qScopeGuard([this] { std::swap(m_random, m_warehouseRandom); });
    auto& stock = m_replay.warehouseStock();
    auto anyStore = [&] { return store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random)); };
    auto posted = [&](int billstyle, int dcode, const std::vector<std::tuple<QString, QString, std::int64_t>>& moves) {
        if (dcode <= 0)
            return;
        for (const auto& [g, s, units] : moves)
            stock[{g, s}] += units;
        ++m_counts.byType[billstyle];
    };
    // Plain goods only: the batch and serial goods' rows would name their batches and serials.
    auto plainGoods = [&]() -> QString {
        const int i = anyGoods();
        return isBatchGoods(i) || isSerialGoods(i) ? QString() : goods(i);
    };
    if (kind == 0) { // goods into the warehouse from a supplier: 1 to 3 rows
        const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
        QList<BillLine> lines;
        std::vector<std::tuple<QString, QString, std::int64_t>> moves;
        const int rows = std::uniform_int_distribution<int>(1, 3)(m_random);
        for (int r = 0; r < rows; ++r) {
            const QString g = plainGoods();
            if (g.isEmpty())
                continue;
            const QString s = anyStore();
            const std::int64_t qty = std::uniform_int_distribution<int>(1, 10)(m_random);
            lines.append({g, double(qty), 0, 0, s});
            moves.emplace_back(g, s, qty);
        }
        if (!lines.isEmpty())
            posted(46, postBill(46, date, partner, lines), moves);
        return;
    }
    const auto [g, from] = warehouseStocked();
    if (g.isEmpty())
        return;
    const std::int64_t has = held(m_replay, g, from);
    if (kind == 1) { // out of the warehouse to a customer, at most what it holds
        const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(has, 5))(m_random);
        posted(47, postBill(47, date, partner, {{g, double(qty), 0, 0, from}}), {{g, from, -qty}});
        return;
    }
    if (kind == 2) { // to another store
        QString to = from;
        while (to == from)
            to = anyStore();
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, has)(m_random);
        posted(48, postBill(48, date, QString(), {{g, double(qty), 0, 0, from, to}}, to), {{g, from, -qty}, {g, to, qty}});
        return;
    }
    // An assembly: one part out of the store that holds it, a second part
    // when another goods is held there too, a product of other goods in.
    QList<BillLine> lines;
    std::vector<std::tuple<QString, QString, std::int64_t>> moves;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(has, 3))(m_random);
    lines.append({g, double(qty), 0, 0, from, {}, 0, 1});
    moves.emplace_back(g, from, -qty);
    const auto [second, at] = warehouseStocked();
    if (!second.isEmpty() && second != g && at == from) {
        lines.append({second, 1, 0, 0, from, {}, 0, 1});
        moves.emplace_back(second, from, -1);
    }
    const QString product = plainGoods();
    if (product.isEmpty() || std::any_of(moves.begin(), moves.end(), [&](const auto& m) { return std::get<0>(m) == product; }))
        return;
    const QString into = anyStore();
    const std::int64_t made = std::uniform_int_distribution<int>(1, 2)(m_random);
    lines.append({product, double(made), 0, 0, into, {}, 0, 2});
    moves.emplace_back(product, into, made);
    posted(49, postBill(49, date, QString(), lines), moves);
}

void compareWarehouseStock(ServerConnection& c, test::AccountSetDb& db, const YearReplay& replay, QStringList& out)
{
    std::map<std::pair<QString, QString>, std::int64_t> rows;
    std::map<QString, std::int64_t> expectedPerGoods;
    {
        db::SqlQuery q(db.c(), QStringLiteral("SELECT scid, ccid, SUM(Qty) FROM sw_kc GROUP BY scid, ccid"));
        q.exec();
        while (q.next())
            if (const qint64 units = q.value(2).toLongLong(); units != 0)
                rows[{q.value(0).toString(), q.value(1).toString()}] = units;
    }
    std::set<std::pair<QString, QString>> keys;
    for (const auto& [key, units] : replay.warehouseStock())
        if (units != 0) {
            keys.insert(key);
            expectedPerGoods[key.first] += units;
        }
    for (const auto& [key, units] : rows)
        keys.insert(key);
    for (const auto& key : keys) {
        const std::int64_t expected = held(replay, key.first, key.second) * kUnits;
        const auto it = rows.find(key);
        const std::int64_t server = it == rows.end() ? 0 : it->second;
        if (expected != server)
            out.append(QStringLiteral("warehouse stock %1@%2: server %3, replay %4")
                           .arg(key.first, key.second)
                           .arg(double(server) / kUnits)
                           .arg(double(expected) / kUnits));
    }
    // The read the windows show: per goods over every store, now and at
    // the day of the latest move (the snapshot of the month before plus
    // the moves since), which must agree with it.
    std::set<QString> goods;
    for (const auto& key : keys)
        goods.insert(key.first);
    const QString latest = db.scalar(QStringLiteral("SELECT MAX(Date) FROM sw_mx")).toString();
    for (const QString& g : goods)
        for (const QString& date : {QString(), latest}) {
            try {
                const CallResult r = test::execProc(c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                                    test::pairs({{QStringLiteral("@szselect"), QStringLiteral("FactGoods")},
                                                                 {QStringLiteral("@szacid"), QString()},
                                                                 {QStringLiteral("@szscid"), g},
                                                                 {QStringLiteral("@szdcid"), QString()},
                                                                 {QStringLiteral("@szzcid"), QString()},
                                                                 {QStringLiteral("@szccid"), QString()},
                                                                 {QStringLiteral("@szEndDate"), date},
                                                                 {QStringLiteral("@dQty"), 0},
                                                                 {QStringLiteral("@dTotal"), 0}}));
                const std::int64_t read = std::llround(test::packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble());
                if (r.result.toInt() != 0 || read != expectedPerGoods[g])
                    out.append(QStringLiteral("warehouse stock read of %1 at '%2': answered %3, %4 units, replay %5")
                                   .arg(g, date)
                                   .arg(r.result.toInt())
                                   .arg(read)
                                   .arg(expectedPerGoods[g]));
            } catch (const std::exception& e) {
                out.append(QStringLiteral("warehouse stock read of %1 at '%2' failed: %3").arg(g, date, QString::fromUtf8(e.what())));
            }
            if (latest.isEmpty())
                break;
        }
}

} // namespace ledra::year
