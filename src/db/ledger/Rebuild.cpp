#include "db/ledger/Rebuild.h"

#include "db/engine/SqlQuery.h"

#include <map>

namespace ledra::db::ledger {

namespace {

// The year's sums per balance key, from the lines or from the tables.
struct Sums {
    std::map<std::tuple<QString, int, QString>, Measures> ac;                 // acid, period, layer
    std::map<std::tuple<QString, AuxKey, int, QString>, Measures> aux;        // acid, items, period, layer
    qint64 lines = 0;
};

Measures measuresAt(SqlQuery& q, int first)
{
    Measures m;
    qint64* cols[] = {&m.drAmt, &m.crAmt, &m.drQty, &m.crQty, &m.drFx, &m.crFx, &m.jzDr, &m.jzCr};
    for (int i = 0; i < 8; ++i)
        *cols[i] = q.value(first + i).toLongLong();
    return m;
}

Sums fromLines(Connection& c, int year)
{
    Sums s;
    AuxFlagCache flags(c);
    flags.loadAll();
    SqlQuery q(c, QStringLiteral("SELECT acid, Period, State, proctid, dcid, zcid, McID, JF_TTotal, DF_TTotal, JF_TQTY, DF_TQTY, "
                                 "wJF_TTotal, wDF_TTotal, USEDTYPE FROM Pz_sd WHERE Year = :y AND State IN ('U', 'P')"));
    q.bind(QStringLiteral("y"), year).exec();
    while (q.next()) {
        ++s.lines;
        const QString acid = q.value(0).toString();
        const int period = q.value(1).toInt();
        const QString layer = q.value(2).toString();
        Measures m;
        m.drAmt = q.value(7).toLongLong();
        m.crAmt = q.value(8).toLongLong();
        m.drQty = q.value(9).toLongLong();
        m.crQty = q.value(10).toLongLong();
        m.drFx = q.value(11).toLongLong();
        m.crFx = q.value(12).toLongLong();
        if (q.value(13).toInt() == 2) {
            m.jzDr = m.drAmt;
            m.jzCr = m.crAmt;
        }
        s.ac[{acid, period, layer}].add(m);
        const AuxFlags& f = flags.of(acid);
        if (f.any())
            s.aux[{acid, f.keyOf(q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString()), period, layer}]
                .add(m);
    }
    return s;
}

Sums fromTables(Connection& c, int year)
{
    Sums s;
    SqlQuery a(c, QStringLiteral("SELECT acid, Period, Layer, DrAmt, CrAmt, DrQty, CrQty, DrFx, CrFx, JzDrAmt, JzCrAmt FROM Pz_AcBal WHERE Year = :y"));
    a.bind(QStringLiteral("y"), year).exec();
    while (a.next())
        s.ac[{a.value(0).toString(), a.value(1).toInt(), a.value(2).toString()}].add(measuresAt(a, 3));
    SqlQuery x(c, QStringLiteral("SELECT acid, proctid, dcid, zcid, McID, Period, Layer, DrAmt, CrAmt, DrQty, CrQty, DrFx, CrFx, JzDrAmt, "
                                 "JzCrAmt FROM Pz_AuxBal WHERE Year = :y"));
    x.bind(QStringLiteral("y"), year).exec();
    while (x.next())
        s.aux[{x.value(0).toString(), AuxKey{x.value(1).toString(), x.value(2).toString(), x.value(3).toString(), x.value(4).toString()},
               x.value(5).toInt(), x.value(6).toString()}]
            .add(measuresAt(x, 7));
    return s;
}

template<typename Map, typename KeyText>
void compare(const Map& stored, const Map& computed, const QString& table, KeyText keyText, QList<BalanceDifference>& out)
{
    auto differ = [&](const auto& key, const Measures& st, const Measures& co) {
        if (!(st == co))
            out.append({table, keyText(key), st, co});
    };
    for (const auto& [key, st] : stored) {
        auto it = computed.find(key);
        differ(key, st, it == computed.end() ? Measures{} : it->second);
    }
    for (const auto& [key, co] : computed)
        if (stored.find(key) == stored.end())
            differ(key, Measures{}, co);
}

} // namespace

QList<BalanceDifference> checkBalances(Connection& c, int year)
{
    const Sums stored = fromTables(c, year);
    const Sums computed = fromLines(c, year);
    QList<BalanceDifference> out;
    const QString y = QString::number(year);
    compare(stored.ac, computed.ac, QStringLiteral("Pz_AcBal"),
            [&](const auto& k) { return QStringList{y, std::get<0>(k), QString::number(std::get<1>(k)), std::get<2>(k)}.join(u'|'); }, out);
    compare(stored.aux, computed.aux, QStringLiteral("Pz_AuxBal"),
            [&](const auto& k) {
                const AuxKey& a = std::get<1>(k);
                return QStringList{y, std::get<0>(k), a.proctid, a.dcid, a.zcid, a.mcid, QString::number(std::get<2>(k)), std::get<3>(k)}.join(u'|');
            },
            out);
    return out;
}

qint64 repairBalances(Connection& c, int year)
{
    const Sums computed = fromLines(c, year);
    SqlQuery(c, QStringLiteral("DELETE FROM Pz_AcBal WHERE Year = :y")).bind(QStringLiteral("y"), year).exec();
    SqlQuery(c, QStringLiteral("DELETE FROM Pz_AuxBal WHERE Year = :y")).bind(QStringLiteral("y"), year).exec();
    AuxFlagCache flags(c);
    BalanceDeltas deltas(flags);
    for (const auto& [key, m] : computed.ac) {
        BalanceLine l{year, std::get<1>(key), std::get<0>(key), {}, {}, {}, {}, m};
        // Only the account rows here: the auxiliary rows follow below with
        // their own keys.
        flags.put(l.acid, AuxFlags{});
        deltas.add(l, std::get<2>(key).at(0).toLatin1(), 1);
    }
    deltas.write(c, BalanceDeltas::Rows::AccountOnly);
    AuxFlags all{true, true, true, true};
    AuxFlagCache auxFlags(c);
    BalanceDeltas auxDeltas(auxFlags);
    for (const auto& [key, m] : computed.aux) {
        const AuxKey& a = std::get<1>(key);
        BalanceLine l{year, std::get<2>(key), std::get<0>(key), a.proctid, a.dcid, a.zcid, a.mcid, m};
        auxFlags.put(l.acid, all);
        auxDeltas.add(l, std::get<3>(key).at(0).toLatin1(), 1);
    }
    auxDeltas.write(c, BalanceDeltas::Rows::AuxOnly);
    return computed.lines;
}

QStringList voucherInvariantFaults(Connection& c)
{
    static const std::pair<const char*, const char*> rules[] = {
        {"saved voucher out of balance",
         "SELECT h.dcode FROM Pz_sd_lead h JOIN Pz_sd l ON l.dcode = h.dcode WHERE h.Draft = 2 GROUP BY h.dcode "
         "HAVING SUM(l.JF_TTotal) <> SUM(l.DF_TTotal)"},
        {"line with both or no side", "SELECT l.dj_jlid FROM Pz_sd l WHERE (l.JF_TTotal <> 0) = (l.DF_TTotal <> 0)"},
        {"line state or date against its header",
         "SELECT l.dj_jlid FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode WHERE l.State <> CASE WHEN h.Draft = 1 OR h.Qxren_no <> '' "
         "THEN 'X' WHEN h.accte <> '' THEN 'P' ELSE 'U' END OR l.Year <> h.Year OR l.Period <> h.Period OR l.Date <> h.Date"},
        {"line without a header", "SELECT l.dj_jlid FROM Pz_sd l WHERE NOT EXISTS (SELECT 1 FROM Pz_sd_lead h WHERE h.dcode = l.dcode)"},
        {"saved voucher without lines",
         "SELECT h.dcode FROM Pz_sd_lead h WHERE h.Draft = 2 AND NOT EXISTS (SELECT 1 FROM Pz_sd l WHERE l.dcode = h.dcode)"},
        {"saved voucher without a number", "SELECT h.dcode FROM Pz_sd_lead h WHERE h.Draft = 2 AND h.pz_no <= 0"},
        {"number held twice",
         "SELECT MIN(h.dcode) FROM Pz_sd_lead h WHERE h.Draft = 2 GROUP BY h.Year, h.Period, h.TS_type, h.pz_no HAVING COUNT(*) > 1"},
        {"custom items of no line", "SELECT s.dj_jlid FROM Pz_sdsup s WHERE NOT EXISTS (SELECT 1 FROM Pz_sd l WHERE l.dj_jlid = s.dj_jlid)"},
        {"red voucher without its reversed original",
         "SELECT h.dcode FROM Pz_sd_lead h WHERE h.RED_Z = 'T' AND NOT EXISTS (SELECT 1 FROM Pz_sd_lead o WHERE o.dcode = h.RedSrcdcode "
         "AND o.RED_ndx = 'T')"},
        {"taken queue entry without its merge row",
         "SELECT e.qdcode FROM pz_qsd_lead e WHERE (e.Taken = 1) <> EXISTS (SELECT 1 FROM Pz_PzHb m WHERE m.qdcode = e.qdcode)"},
    };
    QStringList faults;
    for (const auto& [what, sql] : rules) {
        SqlQuery q(c, QString::fromLatin1(sql));
        q.exec();
        while (q.next())
            faults.append(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), q.value(0).toString()));
    }
    return faults;
}

} // namespace ledra::db::ledger
