// The replay's steps for goods tracked by batch and by serial number: a
// batch goods' stock rows per batch in the stores and in the customers'
// positions, and a serial goods' serials where its units are.
#include "YearReplay.h"

#include <algorithm>

namespace ledra::year {

YearReplay::PositionKey YearReplay::batchPositionKey(const PositionKey& key, const QString& batch)
{
    return {std::get<0>(key), std::get<1>(key), std::get<2>(key) + u'/' + batch};
}

bool YearReplay::positionHolds(const PositionKey& key, const std::map<PositionKey, StockFigure>& in)
{
    const auto it = in.find(key);
    if (it == in.end())
        return true;
    const StockFigure& f = it->second;
    return f.qty >= 0 && !(f.qty > 0 && f.value < 0) && !(f.qty == 0 && f.value != 0);
}

StockFigure YearReplay::positionOf(const PositionKey& key, const QString& batch) const
{
    if (batch.isEmpty())
        return position(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    const auto it = m_batchPositions.find(batchPositionKey(key, batch));
    return it == m_batchPositions.end() ? StockFigure{} : it->second;
}

// A batch row of a store never goes below nothing (its value follows the
// pool's average, so an emptied batch may keep a remainder of value).
bool YearReplay::batchHolds(const QString& goods, const QString& store, const QString& batch) const
{
    if (batch.isEmpty())
        return true;
    const auto it = m_batches.find({goods, store, batch});
    return it == m_batches.end() || it->second.qty >= 0;
}

std::pair<QString, QString> YearReplay::serialWay(const ReplayMove& m, bool reversed)
{
    std::pair<QString, QString> way;
    switch (m.kind) {
    case ReplayMove::Kind::In:
    case ReplayMove::Kind::AssemblyIn:
        way = {QString(), m.store};
        break;
    case ReplayMove::Kind::Out:
    case ReplayMove::Kind::OutAt:
        way = {m.store, QString()};
        break;
    case ReplayMove::Kind::Transfer:
    case ReplayMove::Kind::Ship:
        way = {m.store, m.to};
        break;
    case ReplayMove::Kind::ShipBack:
        way = {m.to, m.store};
        break;
    case ReplayMove::Kind::Settle:
        way = {m.to, QString()};
        break;
    case ReplayMove::Kind::IntoPosition: // the goods from partners keep to goods without serials
        break;
    }
    if (reversed)
        std::swap(way.first, way.second);
    return way;
}

bool YearReplay::moveSerials(const QString& goods, const QStringList& serials, const QString& from, const QString& to)
{
    bool ok = true;
    for (const QString& serial : serials) {
        const auto it = m_serials.find({goods, serial});
        if (from.isEmpty() ? it != m_serials.end() : (it == m_serials.end() || it->second != from)) {
            ok = false;
            continue;
        }
        keepBefore(m_serials, {goods, serial}, &Undo::serials);
        if (to.isEmpty())
            m_serials.erase(it);
        else
            m_serials[{goods, serial}] = to;
    }
    return ok;
}

} // namespace ledra::year

namespace ledra::year {

bool YearReplay::serialsGoBack(const ReplayBill& bill) const
{
    YearReplay trial;
    trial.m_serials = m_serials;
    return trial.moveSerialsOf(bill.moves, true);
}

bool YearReplay::moveSerialsOf(const std::vector<ReplayMove>& moves, bool back)
{
    bool ok = true;
    auto step = [&](const ReplayMove& m) {
        const auto [from, to] = serialWay(m, back);
        ok = moveSerials(m.goods, m.serials, from, to) && ok;
    };
    if (back)
        std::for_each(moves.rbegin(), moves.rend(), step);
    else
        std::for_each(moves.begin(), moves.end(), step);
    return ok;
}

std::map<YearReplay::BatchKey, StockFigure> YearReplay::serialStock() const
{
    std::map<BatchKey, StockFigure> out;
    for (const auto& [key, store] : m_serials)
        out[{key.first, store, key.second}] = {1, 0};
    return out;
}

} // namespace ledra::year
