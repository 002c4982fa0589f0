// The warehouse's own stock, kept apart from the book stock since the
// warehouse start: warehouse-in 46 and warehouse-out 47 bills, transfers
// 48 and assemblies 49 move it by their rows' quantities and nothing else
// (no cost, no book stock, no partner's balance, no voucher), batch goods
// by batch and serial goods serial by serial (option 65: one serial a
// unit). The replay (WarehouseReplay) holds it and decides first: a row
// out, a change, delete or reversal is sent only when the warehouse holds
// it, so every refusal is a fault.
#include "WarehouseBills.h"

#include "KillRecovery.h"
#include "YearScenario.h"

#include "common/numeric/Decimal.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QDate>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace ledra::year {

using test::BillLine;
using test::SecondLine;
using Row = WarehouseReplay::Row;

namespace {
void compareWarehouseChangeTable(ServerConnection& c, const WarehouseReplay& replay, const QString& latest, QStringList& out);

constexpr std::int64_t kUnits = 100000000; // a unit of quantity in the server's rows

// The bill's rows and serial lines as the warehouse bill window sends them.
std::pair<QList<BillLine>, QList<SecondLine>> packetOf(const std::vector<Row>& rows)
{
    QList<BillLine> lines;
    QList<SecondLine> second;
    for (const Row& r : rows) {
        BillLine l{r.goods, double(r.units), 0, 0, r.store, r.store2, 0, r.usedType};
        l.batch = r.batch;
        l.sourceRow = r.sourceRow;
        lines.append(l);
        for (const QString& serial : r.serials) {
            SecondLine s{r.goods, 1, QString(), QString(), serial};
            s.store = r.store;
            s.usedType = r.usedType;
            second.append(s);
        }
    }
    return {lines, second};
}

bool ofBatches(const std::vector<Row>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.batch.isEmpty(); });
}

bool ofSerials(const std::vector<Row>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.serials.isEmpty(); });
}
} // namespace

WarehouseReplay::Key Clerk::warehouseStocked(bool (*of)(int))
{
    std::vector<WarehouseReplay::Key> stocked;
    for (const auto& [key, units] : m_replay.warehouse().stock()) {
        const int i = std::get<0>(key).right(5).toInt() - 1;
        if (units > 0 && i >= m_firstGoods && i < m_firstGoods + m_goodsCount && (!of || of(i)))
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
    if (kind >= 4) {
        warehouseEdit(date);
        return;
    }
    WarehouseReplay& replay = m_replay.warehouse();
    auto anyStore = [&] { return store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random)); };
    // New serials of the warehouse stock, unique to the clerk and its bill.
    auto newSerials = [&](const QString& g, std::int64_t units) {
        QStringList serials;
        for (std::int64_t u = 0; u < units; ++u)
            serials.append(QStringLiteral("W%1-%2-%3-%4").arg(m_firstGoods).arg(m_billNumber + 1).arg(g.right(5)).arg(u + 1));
        return serials;
    };
    // A row into a store: in one bill of three a batch goods (under the
    // month's batch) or a serial goods, else a goods without either.
    auto rowIn = [&](std::int64_t units, int usedType) -> Row {
        const int tracked = std::uniform_int_distribution<int>(0, 5)(m_random);
        const int i = tracked == 0 ? anyOf(&Clerk::isBatchGoods) : tracked == 1 ? anyOf(&Clerk::isSerialGoods) : anyGoods();
        if (i < 0 || (tracked > 1 && (isBatchGoods(i) || isSerialGoods(i))))
            return {};
        Row r{goods(i), anyStore(), {}, {}, units, usedType};
        if (isBatchGoods(i))
            r.batch = QStringLiteral("W") + date.left(7) + (usedType == 2 ? QStringLiteral("/A") : QString());
        if (isSerialGoods(i))
            r.serials = newSerials(r.goods, units);
        return r;
    };
    // A row out of what a store holds: a serial goods' row takes serials it holds there.
    auto rowOut = [&](const WarehouseReplay::Key& key, std::int64_t units) -> Row {
        const auto& [g, from, batch] = key;
        Row r{g, from, {}, batch, units};
        if (isSerialGoods(g.right(5).toInt() - 1)) {
            for (const auto& [serial, at] : replay.serials())
                if (serial.first == g && at == from && r.serials.size() < units)
                    r.serials.append(serial.second);
            r.units = r.serials.size();
        }
        return r;
    };
    auto post = [&](int billstyle, const QString& partner, std::vector<Row> rows) {
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& r) { return r.goods.isEmpty() || r.units <= 0; }), rows.end());
        if (rows.empty())
            return;
        WarehouseReplay::Bill bill{0, billstyle, date, {}, partner, rows};
        if (!WarehouseReplay(replay).post(bill)) // the replay decides first
            return;
        const auto [lines, second] = packetOf(rows);
        bill.dcode = postBill(billstyle, date, partner, lines, billstyle == 48 ? rows.front().store2 : QString(), second);
        if (bill.dcode <= 0)
            return;
        bill.number = m_lastNumber;
        if (!replay.post(bill))
            fault(QStringLiteral("warehouse bill %1 (%2) posted beyond the replay's stock").arg(bill.dcode).arg(billstyle));
        ++m_counts.byType[billstyle];
        m_counts.warehouseBatchByType[billstyle] += ofBatches(rows) ? 1 : 0;
        m_counts.warehouseSerialByType[billstyle] += ofSerials(rows) ? 1 : 0;
        m_counts.warehouseFromSourcesByType[billstyle] += rows.front().sourceRow != 0 ? 1 : 0;
    };
    // Under option 98 a warehouse-in 46 takes part of what rows of one of
    // the clerk's purchases have left, a warehouse-out 47 of a sale's (as
    // far as the store holds the goods): of bills a settlement ties, which
    // no edit of the mix touches.
    if (kind <= 1 && warehouseTakesRows(date)) {
        const int source = kind == 0 ? 34 : 11;
        const std::map<qint64, std::int64_t> taken = replay.taken();
        std::vector<std::pair<const PostedBill*, std::vector<Row>>> open;
        for (const PostedBill& p : m_posted) {
            if (p.billstyle != source || !m_settled.contains(p.dcode) || p.date.left(4) != date.left(4))
                continue;
            std::vector<Row> rows;
            QSet<QString> seen; // the row of a goods is its first
            for (const BillLine& l : p.lines) {
                if (l.goods.isEmpty() || seen.contains(l.goods))
                    continue;
                seen.insert(l.goods);
                const qint64 row = m_rowOf(p.dcode, l.goods);
                const auto t = taken.find(row);
                std::int64_t left = std::llround(std::abs(l.qty)) - (t == taken.end() ? 0 : t->second);
                if (kind == 1)
                    left = std::min(left, replay.held(l.goods, l.store, l.batch));
                if (row <= 0 || left <= 0)
                    continue;
                Row r{l.goods, l.store, {}, l.batch, left};
                r.sourceRow = row;
                rows.push_back(r);
            }
            if (!rows.empty())
                open.emplace_back(&p, rows);
        }
        if (open.empty())
            return;
        const auto& [p, rows] = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(m_random)];
        std::vector<Row> taking;
        for (const Row& r : rows) {
            if (taking.size() == 3)
                break;
            const std::int64_t units = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(r.units, kind == 0 ? 10 : 5))(
                m_random);
            Row t = r;
            t.units = units;
            if (kind == 1)
                t = rowOut({r.goods, r.store, r.batch}, units);
            else if (isSerialGoods(r.goods.right(5).toInt() - 1))
                t.serials = newSerials(r.goods, units);
            t.sourceRow = r.sourceRow;
            taking.push_back(t);
        }
        post(kind == 0 ? 46 : 47, p->partner, taking);
        return;
    }
    if (kind == 0) { // goods into the warehouse from a supplier: 1 to 3 rows
        const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
        std::vector<Row> rows;
        const int count = std::uniform_int_distribution<int>(1, 3)(m_random);
        for (int r = 0; r < count; ++r)
            rows.push_back(rowIn(std::uniform_int_distribution<int>(1, 10)(m_random), 1));
        post(46, partner, rows);
        return;
    }
    // Until the type has moved each, out of a batch goods' stock first,
    // then a serial goods'; then in one bill of four each, when there is some.
    const int billstyle = 46 + kind;
    auto noneYet = [&](const std::map<int, int>& byType) {
        const auto it = byType.find(billstyle);
        return it == byType.end() || it->second == 0;
    };
    const int tracked = noneYet(m_counts.warehouseBatchByType) ? 0
        : noneYet(m_counts.warehouseSerialByType)              ? 1
                                                               : std::uniform_int_distribution<int>(0, 3)(m_random);
    WarehouseReplay::Key key = tracked == 0 ? warehouseStocked(&Clerk::isBatchGoods)
        : tracked == 1                      ? warehouseStocked(&Clerk::isSerialGoods)
                                            : WarehouseReplay::Key();
    if (std::get<0>(key).isEmpty())
        key = warehouseStocked();
    const auto& [g, from, batch] = key;
    if (g.isEmpty())
        return;
    const std::int64_t has = replay.held(g, from, batch);
    if (kind == 1) { // out of the warehouse to a customer, at most what it holds
        const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
        post(47, partner, {rowOut(key, std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(has, 5))(m_random))});
        return;
    }
    if (kind == 2) { // to another store
        QString to = from;
        while (to == from)
            to = anyStore();
        Row r = rowOut(key, std::uniform_int_distribution<std::int64_t>(1, has)(m_random));
        r.store2 = to;
        post(48, QString(), {r});
        return;
    }
    // An assembly: one part out of the store that holds it, a second part
    // when another goods is held there too, a product of other goods in.
    std::vector<Row> rows{rowOut(key, std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(has, 3))(m_random))};
    const WarehouseReplay::Key second = warehouseStocked();
    if (!std::get<0>(second).isEmpty() && std::get<0>(second) != g && std::get<1>(second) == from)
        rows.push_back(rowOut(second, 1));
    const Row product = rowIn(std::uniform_int_distribution<int>(1, 2)(m_random), 2);
    if (product.goods.isEmpty() || std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.goods == product.goods; }))
        return;
    rows.push_back(product);
    post(49, QString(), rows);
}

// From October of the year the company under the moving average makes its
// warehouse-in and -out bills from its purchases and sales: option 98,
// switched on for the whole company ("X_Savesyscon", as the options window
// does) by the clerk's first such bill; false while it is not on.
bool Clerk::warehouseTakesRows(const QString& date)
{
    WarehouseReplay& replay = m_replay.warehouse();
    if (!replay.takesRowsSince().isEmpty())
        return true;
    if (m_replay.layers() || !m_rowOf || date < date.left(4) + QStringLiteral("-10-01"))
        return false;
    int answer = 0;
    const CallOutcome outcome = callThroughKills(
        m_kills, QStringLiteral("set-up value"), fewCallsChance(m_kills),
        [&] {
            ++m_counts.calls;
            try {
                answer = test::execProc(*m_c, QStringLiteral("X_Savesyscon"),
                                        test::pairs({{QStringLiteral("@lMode"), 1},
                                                     {QStringLiteral("@zdy1"), QStringLiteral("98")},
                                                     {QStringLiteral("@zdy2"), QStringLiteral("1")}}))
                             .result.toInt();
            } catch (const std::exception&) {
                return std::optional<bool>();
            }
            return std::optional<bool>(answer == 0);
        },
        [&] { return m_kills->read(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 98"), {}).toInt() == 1; });
    if (outcome == CallOutcome::Failed || outcome == CallOutcome::LostAfterKill || (outcome == CallOutcome::Answered && answer != 0)) {
        fault(QStringLiteral("option 98 switched on on %1 answered %2").arg(date).arg(answer));
        return false;
    }
    replay.takeRowsFrom(date);
    return true;
}

// A change or delete of a warehouse bill of the month, or a red reversal
// of one of the year: a change moves its first row's quantity by one (a
// serial goods' row gives its last serial back or takes one more).
void Clerk::warehouseEdit(const QString& date)
{
    WarehouseReplay& replay = m_replay.warehouse();
    std::vector<const WarehouseReplay::Bill*> ofMonth, ofYear;
    for (const WarehouseReplay::Bill& b : replay.bills()) {
        if (b.red != 0 || b.date.left(4) != date.left(4) || !b.number.startsWith(QStringLiteral("Y%1-").arg(m_firstGoods)))
            continue;
        ofYear.push_back(&b);
        if (b.date.left(7) == date.left(7))
            ofMonth.push_back(&b);
    }
    enum { Change, Delete, Reverse } what = std::array{Change, Delete, Reverse}[std::uniform_int_distribution<std::size_t>(0, 2)(m_random)];
    if (ofMonth.empty())
        what = Reverse;
    const auto& from = what == Reverse ? ofYear : ofMonth;
    if (from.empty())
        return;
    const WarehouseReplay::Bill p = *from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(m_random)];
    WarehouseReplay trial = replay;
    // The server's answer (a reversal's own code, else the bill's); through
    // a kill `kept` reads the code the set shows for the edit done.
    auto answered = [&](const char* kind, const QString& method, int mode, const QVariant& owner, const std::function<int()>& kept) {
        const bool reversal = mode == test::pmRed;
        int r = 0;
        QString error;
        const CallOutcome outcome = callThroughKills(
            m_kills, QString::fromLatin1(kind), fewCallsChance(m_kills),
            [&] {
                ++m_counts.calls;
                error.clear();
                try {
                    r = m_c->call(method, {mode, false, owner, QVariant()}).result.toInt();
                } catch (const std::exception& e) {
                    error = QString::fromUtf8(e.what());
                    return std::optional<bool>();
                }
                return std::optional<bool>(reversal ? r > 0 : r == p.dcode);
            },
            [&] { return (r = kept()) > 0; });
        const bool ok = outcome != CallOutcome::Failed && outcome != CallOutcome::LostAfterKill && (reversal ? r > 0 : r == p.dcode);
        if (!ok)
            fault(QStringLiteral("the warehouse %1 of bill %2 (%3) on %4 answered %5 %6")
                      .arg(QLatin1StringView(kind))
                      .arg(p.dcode)
                      .arg(p.billstyle)
                      .arg(date)
                      .arg(r)
                      .arg(error));
        return ok ? r : 0;
    };
    const auto read = [this](const char* sql, qint64 dcode) { return m_kills->read(QString::fromLatin1(sql), {dcode}).toLongLong(); };
    if (what == Reverse) {
        if (!trial.reverse(p.dcode, 1, date))
            return;
        const int red = answered("reversal", QStringLiteral("ProcessBill"), test::pmRed,
                                 test::ownerData(QVariant(), {}, QVariantList{p.dcode, 0, test::kManager, date}), [&] {
                                     return int(
                                         read("SELECT dcode FROM sd_lead WHERE Sourcedcode = :p1 AND Red_Z = 'T' AND Draft = 2", p.dcode));
                                 });
        if (red > 0 && replay.reverse(p.dcode, red, date))
            ++m_counts.warehouseReversals;
        return;
    }
    if (what == Delete) {
        if (!trial.remove(p.dcode))
            return;
        if (answered("delete", QStringLiteral("ModifyBill"), test::pmDelete,
                     test::ownerData(QVariant(), {}, QVariantList{p.dcode, p.billstyle, test::kManager, date}),
                     [&] { return read("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1", p.dcode) == 0 ? int(p.dcode) : 0; })
            && replay.remove(p.dcode))
            ++m_counts.warehouseDeletes;
        return;
    }
    // The first row one unit less when it has more, else one more (not
    // a row taking from a purchase or sale: the replay does not know what
    // the source row has left).
    std::vector<Row> rows = p.rows;
    Row& r = rows.front();
    if (r.units == 1 && r.sourceRow != 0)
        return;
    const bool in = p.billstyle == 46 || r.usedType == 2;
    if (r.units > 1) {
        --r.units;
        if (!r.serials.isEmpty())
            r.serials.removeLast();
    } else if (!r.serials.isEmpty()) {
        const int before = int(r.serials.size());
        if (in)
            r.serials.append(r.serials.back() + QStringLiteral("+"));
        else
            for (const auto& [serial, at] : replay.serials())
                if (serial.first == r.goods && at == r.store && !r.serials.contains(serial.second)) {
                    r.serials.append(serial.second);
                    break;
                }
        if (r.serials.size() == before)
            return;
        ++r.units;
    } else {
        ++r.units;
    }
    if (!trial.change(p.dcode, rows))
        return;
    const auto [lines, second] = packetOf(rows);
    QVariantList packetRows;
    for (const BillLine& l : lines)
        packetRows.append(test::rowPacket(p.billstyle, p.date, p.partner, l));
    const QVariant owner = withSecondRows(test::ownerData(numberedHead(p.billstyle, p.date, p.partner, lines.first().store,
                                                                       p.billstyle == 48 ? r.store2 : QString(), p.number),
                                                          packetRows, QVariantList{p.dcode, p.billstyle, test::kManager, p.date}),
                                          p.billstyle, p.partner, second);
    const qint64 lockBefore = m_kills ? read("SELECT GXZT FROM sd_lead WHERE dcode = :p1", p.dcode) : 0;
    if (answered("change", QStringLiteral("ProcessBill"), test::pmUpdate, owner,
                 [&] { return read("SELECT GXZT FROM sd_lead WHERE dcode = :p1", p.dcode) != lockBefore ? int(p.dcode) : 0; })
        && replay.change(p.dcode, rows))
        ++m_counts.warehouseChanges;
}

void compareWarehouseStock(ServerConnection& c, test::AccountSetDb& db, const YearReplay& year, QStringList& out)
{
    const WarehouseReplay& replay = year.warehouse();
    using Key = WarehouseReplay::Key;
    std::map<Key, std::int64_t> rows;
    std::map<QString, std::int64_t> expectedPerGoods;
    {
        db::SqlQuery q(db.c(), QStringLiteral("SELECT scid, ccid, SP_PH, SUM(Qty) FROM sw_kc GROUP BY scid, ccid, SP_PH"));
        q.exec();
        while (q.next())
            if (const qint64 units = q.value(3).toLongLong(); units != 0)
                rows[{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}] = units;
    }
    std::set<Key> keys;
    for (const auto& [key, units] : replay.stock())
        if (units != 0) {
            keys.insert(key);
            expectedPerGoods[std::get<0>(key)] += units;
        }
    for (const auto& [key, units] : rows)
        keys.insert(key);
    for (const auto& key : keys) {
        const auto& [g, s, batch] = key;
        const std::int64_t expected = replay.held(g, s, batch) * kUnits;
        const auto it = rows.find(key);
        const std::int64_t server = it == rows.end() ? 0 : it->second;
        if (expected != server)
            out.append(QStringLiteral("warehouse stock %1@%2 batch '%3': server %4, replay %5")
                           .arg(g, s, batch)
                           .arg(double(server) / kUnits)
                           .arg(double(expected) / kUnits));
    }
    // The serials of serial goods, each in its store.
    {
        std::map<WarehouseReplay::SerialKey, QString> serials;
        db::SqlQuery q(db.c(), QStringLiteral("SELECT x.scid, x.XULIE, k.ccid FROM sw_kc_xlh x JOIN sw_kc k ON k.swkcid = x.swkcid"));
        q.exec();
        while (q.next())
            serials[{q.value(0).toString(), q.value(1).toString()}] = q.value(2).toString();
        if (serials != replay.serials()) {
            for (const auto& [key, s] : serials)
                if (const auto it = replay.serials().find(key); it == replay.serials().end() || it->second != s)
                    out.append(QStringLiteral("warehouse serial %1 %2: server in '%3', replay in '%4'")
                                   .arg(key.first, key.second, s, it == replay.serials().end() ? QString() : it->second));
            for (const auto& [key, s] : replay.serials())
                if (!serials.count(key))
                    out.append(QStringLiteral("warehouse serial %1 %2: server nowhere, replay in '%3'").arg(key.first, key.second, s));
        }
    }
    auto readAt = [&](const QString& g, const QString& store, const QString& date, std::int64_t expected) {
        try {
            const CallResult r = test::execProc(c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                                test::pairs({{QStringLiteral("@szselect"), QStringLiteral("FactGoods")},
                                                             {QStringLiteral("@szacid"), QString()},
                                                             {QStringLiteral("@szscid"), g},
                                                             {QStringLiteral("@szdcid"), QString()},
                                                             {QStringLiteral("@szzcid"), QString()},
                                                             {QStringLiteral("@szccid"), store},
                                                             {QStringLiteral("@szEndDate"), date},
                                                             {QStringLiteral("@dQty"), 0},
                                                             {QStringLiteral("@dTotal"), 0}}));
            const std::int64_t read = std::llround(test::packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble());
            if (r.result.toInt() != 0 || read != expected)
                out.append(QStringLiteral("warehouse stock read of '%1' in '%2' at '%3': answered %4, %5 units, replay %6")
                               .arg(g, store, date)
                               .arg(r.result.toInt())
                               .arg(read)
                               .arg(expected));
        } catch (const std::exception& e) {
            out.append(
                QStringLiteral("warehouse stock read of '%1' in '%2' at '%3' failed: %4").arg(g, store, date, QString::fromUtf8(e.what())));
        }
    };
    // The read the windows show: per goods over every store, now and at
    // the day of the latest move (the snapshot of the month before plus
    // the moves since), which must agree with it.
    std::set<QString> goods;
    for (const auto& key : keys)
        goods.insert(std::get<0>(key));
    const QString latest = db.scalar(QStringLiteral("SELECT MAX(Date) FROM sw_mx")).toString();
    for (const QString& g : goods) {
        readAt(g, QString(), QString(), expectedPerGoods[g]);
        if (!latest.isEmpty())
            readAt(g, QString(), latest, expectedPerGoods[g]);
    }
    // As of the end of every month of the year up to the latest move (the
    // closed months' snapshots, the changes, deletes and reversals dated
    // since), per store over every goods.
    if (latest.isEmpty())
        return;
    for (QDate end = QDate(latest.left(4).toInt(), 1, 31);; end = QDate(end.year(), end.month(), 1).addMonths(2).addDays(-1)) {
        const QString date = std::min(end.toString(Qt::ISODate), latest);
        for (int s = 0; s < YearScenario::kStores; ++s)
            readAt(QString(), Clerk::store(s), date, replay.at(date, Clerk::store(s)));
        if (date == latest)
            break;
    }
    compareWarehouseChangeTable(c, replay, latest, out);
    // Under option 98: what the warehouse bills of the year took from each
    // purchase and sale row, in the row's ToQty.
    if (replay.takesRowsSince().isEmpty())
        return;
    std::map<qint64, std::int64_t> taken;
    db::SqlQuery q(db.c(),
                   QStringLiteral("SELECT d.dj_jlid, d.ToQty FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                  "WHERE d.ToQty <> 0 AND h.billstyle IN (34, 11) AND substr(h.Date, 1, 4) = :y"));
    q.bind(QStringLiteral("y"), latest.left(4));
    q.exec();
    while (q.next())
        taken[q.value(0).toLongLong()] = std::llabs(q.value(1).toLongLong()) / kUnits;
    std::map<qint64, std::int64_t> expected;
    for (const auto& [row, units] : replay.taken(latest.left(4)))
        if (units != 0)
            expected[row] = units;
    if (taken != expected)
        for (const auto& [row, units] : expected)
            if (!taken.count(row) || taken.at(row) != units)
                out.append(QStringLiteral("the row %1 taken by warehouse bills: server %2, replay %3")
                               .arg(row)
                               .arg(taken.count(row) ? taken.at(row) : 0)
                               .arg(units));
    for (const auto& [row, units] : taken)
        if (!expected.count(row))
            out.append(QStringLiteral("the row %1 taken by warehouse bills: server %2, replay none").arg(row).arg(units));
}

namespace {
// The warehouse change table ("Suc_BB_KC_swstion", by the goods' numbers
// of "Suc_BB_KC_Bdbase"): per store what the month of the latest move
// brought in and took out, and the net moves after the year's first month.
void compareWarehouseChangeTable(ServerConnection& c, const WarehouseReplay& replay, const QString& latest, QStringList& out)
{
    const QDate month = QDate::fromString(latest.left(7) + QStringLiteral("-01"), Qt::ISODate);
    const QString first = month.toString(Qt::ISODate);
    const QString january = QDate(month.year(), 1, 31).toString(Qt::ISODate);
    auto table = [&](const char* procedure, const QString& store, const QString& begin, const QString& end, int mode) {
        return test::openProc(c, QString::fromLatin1(procedure),
                              test::pairs({{QStringLiteral("@szccid"), store},
                                           {QStringLiteral("@szBeginDate"), begin},
                                           {QStringLiteral("@szEndDate"), end},
                                           {QStringLiteral("@lMode"), mode},
                                           {QStringLiteral("@Oper_ID"), test::kManager}}));
    };
    try {
        std::map<int, QString> goodsOf;
        const DataPacket tree = table("Suc_BB_KC_Bdbase", Clerk::store(0), first, latest, 1);
        for (int row = 0; row < tree.rowCount(); ++row)
            goodsOf[tree.value(row, tree.fieldIndex(u"REC")).toInt()] = tree.value(row, tree.fieldIndex(u"dataid")).toString();
        auto read = [&](const DataPacket& p) {
            std::map<QString, WarehouseReplay::Moved> moved;
            for (int row = 0; row < p.rowCount(); ++row) {
                const std::int64_t units = p.value(row, p.fieldIndex(u"QTY")).value<Decimal>().unitsAt(0);
                WarehouseReplay::Moved& m = moved[goodsOf[p.value(row, p.fieldIndex(u"REC")).toInt()]];
                (units > 0 ? m.in : m.out) += units;
            }
            return moved;
        };
        auto differ = [&](const QString& what, const std::map<QString, WarehouseReplay::Moved>& server,
                          const std::map<QString, WarehouseReplay::Moved>& expected, bool net) {
            std::set<QString> goods;
            for (const auto& [g, m] : server)
                goods.insert(g);
            for (const auto& [g, m] : expected)
                goods.insert(g);
            for (const QString& g : goods) {
                const auto s = server.count(g) ? server.at(g) : WarehouseReplay::Moved{};
                const auto e = expected.count(g) ? expected.at(g) : WarehouseReplay::Moved{};
                if (net ? s.in + s.out != e.in + e.out : s.in != e.in || s.out != e.out)
                    out.append(QStringLiteral("warehouse change table %1 of %2: server in %3 out %4, replay in %5 out %6")
                                   .arg(what, g)
                                   .arg(s.in)
                                   .arg(s.out)
                                   .arg(e.in)
                                   .arg(e.out));
            }
        };
        // The warehouse-in and -out bills of the month bill by bill
        // ("Suc_BB_swkccx" "V": the quantity as entered, a reversal's negative).
        for (const int billstyle : {46, 47}) {
            const DataPacket bills = test::openProc(c, QStringLiteral("Suc_BB_swkccx"),
                                                    test::pairs({{QStringLiteral("@szscid"), QString()},
                                                                 {QStringLiteral("@szdcid"), QString()},
                                                                 {QStringLiteral("@szzcid"), QString()},
                                                                 {QStringLiteral("@szDdataid"), QString()},
                                                                 {QStringLiteral("@billstyle"), billstyle},
                                                                 {QStringLiteral("@szBeginDate"), first},
                                                                 {QStringLiteral("@szEndDate"), latest},
                                                                 {QStringLiteral("@cMode"), QStringLiteral("V")},
                                                                 {QStringLiteral("@lMode"), 0},
                                                                 {QStringLiteral("@Oper_ID"), test::kManager}}));
            std::map<qint64, std::int64_t> server;
            for (int row = 0; row < bills.rowCount(); ++row)
                server[bills.value(row, bills.fieldIndex(u"dCode")).toLongLong()] =
                    bills.value(row, bills.fieldIndex(u"Qty")).value<Decimal>().unitsAt(0);
            const std::map<qint64, std::int64_t> expected = replay.billsBetween(billstyle, first, latest);
            std::set<qint64> codes;
            for (const auto& [dcode, units] : server)
                codes.insert(dcode);
            for (const auto& [dcode, units] : expected)
                codes.insert(dcode);
            for (const qint64 dcode : codes)
                if (!server.count(dcode) || !expected.count(dcode) || server.at(dcode) != expected.at(dcode))
                    out.append(QStringLiteral("warehouse bill %1 (%2) in the bills from %3: server %4, replay %5")
                                   .arg(dcode)
                                   .arg(billstyle)
                                   .arg(first)
                                   .arg(server.count(dcode) ? QString::number(server.at(dcode)) : QStringLiteral("none"))
                                   .arg(expected.count(dcode) ? QString::number(expected.at(dcode)) : QStringLiteral("none")));
        }
        for (int s = 0; s < YearScenario::kStores; ++s) {
            const QString store = Clerk::store(s);
            differ(QStringLiteral("in %1 from %2").arg(store, first), read(table("Suc_BB_KC_swstion", store, first, latest, 1)),
                   replay.moved(first, latest, store), false);
            if (january < first)
                differ(QStringLiteral("in %1 after %2").arg(store, january), read(table("Suc_BB_KC_swstion", store, first, january, 2)),
                       replay.moved(QDate(month.year(), 2, 1).toString(Qt::ISODate), {}, store), true);
        }
    } catch (const std::exception& e) {
        out.append(QStringLiteral("warehouse change table read failed: %1").arg(QString::fromUtf8(e.what())));
    }
}
} // namespace

} // namespace ledra::year
