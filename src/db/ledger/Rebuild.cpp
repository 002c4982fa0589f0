#include "db/ledger/Rebuild.h"

#include "db/engine/SqlQuery.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace ledra::db::ledger {

namespace {

// The year's sums per balance key, from the lines or from the tables.
struct Sums {
    std::map<std::tuple<QString, int, QString>, Measures> ac;          // acid, period, layer
    std::map<std::tuple<QString, AuxKey, int, QString>, Measures> aux; // acid, items, period, layer
    qint64 lines = 0;
};

// The rows the sums are read from, in pages straight from the engine (no
// value objects per cell): acid, Period, layer, the four items, the eight
// measures and the lines the row stands for.
const QList<FieldInfo>& rowFields()
{
    static const QList<FieldInfo> fields = [] {
        QList<FieldInfo> f;
        for (const char* name : {"acid", "Period", "Layer", "proctid", "dcid", "zcid", "McID"})
            f.append(FieldInfo{QString::fromLatin1(name), FieldType::String});
        f[1].type = FieldType::LargeInt;
        for (const char* name : {"DrAmt", "CrAmt", "DrQty", "CrQty", "DrFx", "CrFx", "JzDrAmt", "JzCrAmt"})
            f.append(FieldInfo{QString::fromLatin1(name), FieldType::LargeInt});
        f.append(FieldInfo{QStringLiteral("Lines"), FieldType::LargeInt});
        return f;
    }();
    return fields;
}

// Adds rows to the sums. A line's items count under its account's flags;
// a stored Pz_AuxBal row's items are its key as they stand. The work per
// row is a lookup of the account's text and a few integer reads: the
// account, its items and the periods are numbered as they are first seen,
// and the ordered keys of Sums are made once per key at the end.
class SumsBuilder {
public:
    enum class Items { ByFlags, AsStored, None };

    SumsBuilder(Connection& c, Items items)
        : m_items(items)
        , m_flags(c)
    {
        if (items == Items::ByFlags)
            m_flags.loadAll();
    }

    void add(SqlQuery& q)
    {
        // Small pages: their buffers are reused by the allocator instead of
        // being grown, copied and faulted in afresh for every page.
        constexpr qsizetype kPage = 2048;
        for (;;) {
            const DataPacket page = q.fetchPacket(rowFields(), kPage);
            const qsizetype n = page.rowCount();
            for (qsizetype r = 0; r < n; ++r)
                addRow(page, r);
            if (n < kPage)
                return;
        }
    }

    // The sums in the ordered keys of Sums; the lines read.
    void into(Sums& s) const
    {
        s.lines += m_lines;
        for (const Account& a : m_accounts)
            for (int slot = 0; slot < kSlots; ++slot)
                if (a.used[std::size_t(slot)])
                    s.ac[{a.acid, slot / 2, QString(QChar::fromLatin1(slot % 2 ? 'P' : 'U'))}].add(a.sums[std::size_t(slot)]);
        for (const auto& [key, m] : m_ac) {
            const Account& a = m_accounts[std::size_t(key >> 16)];
            s.ac[{a.acid, int(qint16(key >> 8 & 0xff) - 128), QString(QChar::fromLatin1(char(key & 0xff)))}].add(m);
        }
        for (const auto& [key, m] : m_aux) {
            const Account& a = m_accounts[std::size_t(key.first >> 16)];
            s.aux[{a.acid, m_combos[std::size_t(key.second)], int(qint16(key.first >> 8 & 0xff) - 128),
                   QString(QChar::fromLatin1(char(key.first & 0xff)))}]
                .add(m);
        }
    }

private:
    // The sums of periods 0..12 in layers U and P sit with the account;
    // any other period or layer goes to m_ac.
    static constexpr int kSlots = 13 * 2;
    struct Account {
        QString acid;
        AuxFlags flags;
        std::array<Measures, kSlots> sums{};
        std::bitset<kSlots> used;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<quint64, quint64>& k) const { return std::hash<quint64>()(k.first * 1000003u ^ k.second); }
    };

    void addRow(const DataPacket& page, qsizetype r)
    {
        const QByteArrayView acidBytes = page.textAt(r, 0);
        m_text.assign(acidBytes.data(), std::size_t(acidBytes.size()));
        auto it = m_accountIndex.find(m_text);
        if (it == m_accountIndex.end()) {
            Account a{QString::fromUtf8(acidBytes), {}};
            a.flags = m_items == Items::ByFlags ? m_flags.of(a.acid) : AuxFlags{true, true, true, true};
            m_accounts.push_back(std::move(a));
            it = m_accountIndex.emplace(m_text, quint64(m_accounts.size() - 1)).first;
        }
        const quint64 account = it->second;
        const qint64 period = page.integerAt(r, 1);
        const QByteArrayView layer = page.textAt(r, 2);
        // account << 16 | period (+128, one byte) << 8 | layer letter
        const quint64 key = account << 16 | quint64(std::clamp<qint64>(period + 128, 0, 255)) << 8
            | quint64(layer.isEmpty() ? 0 : quint8(layer[0]));
        Measures m;
        qint64* cols[] = {&m.drAmt, &m.crAmt, &m.drQty, &m.crQty, &m.drFx, &m.crFx, &m.jzDr, &m.jzCr};
        for (int i = 0; i < 8; ++i)
            *cols[i] = page.integerAt(r, 7 + i);
        m.lines = page.integerAt(r, 15);
        m_lines += m.lines;
        Account& acc = m_accounts[std::size_t(account)];
        if (m_items != Items::AsStored) {
            const bool layerUP = layer.size() == 1 && (layer[0] == 'U' || layer[0] == 'P');
            if (period >= 0 && period <= 12 && layerUP) {
                const std::size_t slot = std::size_t(period * 2 + (layer[0] == 'P' ? 1 : 0));
                acc.sums[slot].add(m);
                acc.used.set(slot);
            } else {
                m_ac[key].add(m);
            }
        }
        const AuxFlags& f = acc.flags;
        if (m_items == Items::None || !f.any())
            return;
        m_text.clear();
        const bool kept[] = {f.dept, f.partner, f.employee, f.project};
        for (int i = 0; i < 4; ++i) {
            if (kept[i]) {
                const QByteArrayView item = page.textAt(r, 3 + i);
                m_text.append(item.data(), std::size_t(item.size()));
            }
            m_text.push_back('\x1f');
        }
        auto combo = m_comboIndex.find(m_text);
        if (combo == m_comboIndex.end()) {
            auto item = [&](int i) { return kept[i] ? QString::fromUtf8(page.textAt(r, 3 + i)) : QStringLiteral(""); };
            m_combos.push_back(AuxKey{item(0), item(1), item(2), item(3)});
            combo = m_comboIndex.emplace(m_text, quint64(m_combos.size() - 1)).first;
        }
        m_aux[{key, combo->second}].add(m);
    }

    Items m_items;
    AuxFlagCache m_flags;
    qint64 m_lines = 0;
    std::string m_text; // reused for every lookup: no allocation per row
    std::vector<Account> m_accounts;
    std::unordered_map<std::string, quint64> m_accountIndex;
    std::vector<AuxKey> m_combos;
    std::unordered_map<std::string, quint64> m_comboIndex;
    std::unordered_map<quint64, Measures> m_ac;
    std::unordered_map<std::pair<quint64, quint64>, Measures, PairHash> m_aux;
};

// The lines' sums. SQLite reads the counted lines once in table order and
// sums them here; PostgreSQL sums them in one grouped statement (its hash
// aggregate) and sends a row per account, period, layer and items.
Sums fromLines(Connection& c, int year)
{
    static const QString perLine = QStringLiteral(
        "SELECT acid, Period, State, proctid, dcid, zcid, McID, JF_TTotal, DF_TTotal, JF_TQTY, DF_TQTY, wJF_TTotal, wDF_TTotal, "
        "CASE WHEN USEDTYPE = 2 THEN JF_TTotal ELSE 0 END, CASE WHEN USEDTYPE = 2 THEN DF_TTotal ELSE 0 END, 1 "
        "FROM Pz_sd WHERE Year = :y AND State IN ('U', 'P')");
    static const QString grouped = [] {
        QString sums;
        for (const char* e : {"JF_TTotal", "DF_TTotal", "JF_TQTY", "DF_TQTY", "wJF_TTotal", "wDF_TTotal",
                              "CASE WHEN USEDTYPE = 2 THEN JF_TTotal ELSE 0 END", "CASE WHEN USEDTYPE = 2 THEN DF_TTotal ELSE 0 END"})
            sums += QStringLiteral("CAST(SUM(%1) AS BIGINT), ").arg(QLatin1StringView(e));
        return QStringLiteral(
                   "SELECT acid, Period, State, proctid, dcid, zcid, McID, %1COUNT(*) FROM Pz_sd WHERE Year = :y AND State IN ('U', 'P') "
                   "GROUP BY acid, Period, State, proctid, dcid, zcid, McID")
            .arg(sums);
    }();
    Sums s;
    SumsBuilder b(c, SumsBuilder::Items::ByFlags);
    SqlQuery q(c, c.kind() == EngineKind::Sqlite ? perLine : grouped);
    q.bind(QStringLiteral("y"), year).exec();
    b.add(q);
    b.into(s);
    return s;
}

Sums fromTables(Connection& c, int year)
{
    Sums s;
    SumsBuilder ac(c, SumsBuilder::Items::None);
    SqlQuery a(c,
               QStringLiteral("SELECT acid, Period, Layer, '', '', '', '', DrAmt, CrAmt, DrQty, CrQty, DrFx, CrFx, JzDrAmt, JzCrAmt, Lines "
                              "FROM Pz_AcBal WHERE Year = :y"));
    a.bind(QStringLiteral("y"), year).exec();
    ac.add(a);
    ac.into(s);
    SumsBuilder aux(c, SumsBuilder::Items::AsStored);
    SqlQuery x(c,
               QStringLiteral("SELECT acid, Period, Layer, proctid, dcid, zcid, McID, DrAmt, CrAmt, DrQty, CrQty, DrFx, CrFx, JzDrAmt, "
                              "JzCrAmt, Lines FROM Pz_AuxBal WHERE Year = :y"));
    x.bind(QStringLiteral("y"), year).exec();
    aux.add(x);
    aux.into(s);
    return s;
}

template <typename Map, typename KeyText>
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
    compare(
        stored.ac, computed.ac, QStringLiteral("Pz_AcBal"),
        [&](const auto& k) {
            return QStringList{y, std::get<0>(k), QString::number(std::get<1>(k)), std::get<2>(k)}.join(u'|');
        },
        out);
    compare(
        stored.aux, computed.aux, QStringLiteral("Pz_AuxBal"),
        [&](const auto& k) {
            const AuxKey& a = std::get<1>(k);
            return QStringList{y, std::get<0>(k), a.proctid, a.dcid, a.zcid, a.mcid, QString::number(std::get<2>(k)), std::get<3>(k)}.join(
                u'|');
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
        {"custom items of no line",
         "SELECT s.dj_jlid FROM Pz_sdsup s WHERE NOT EXISTS (SELECT 1 FROM Pz_sd l WHERE l.dj_jlid = s.dj_jlid)"},
        {"red voucher without its reversed original",
         "SELECT h.dcode FROM Pz_sd_lead h WHERE h.RED_Z = 'T' AND NOT EXISTS (SELECT 1 FROM Pz_sd_lead o WHERE o.dcode = h.RedSrcdcode "
         "AND o.RED_ndx = 'T')"},
        {"taken queue entry without its merge row",
         // The merge rows' entries as one list (no index leads from an entry to its merge row).
         "SELECT e.qdcode FROM pz_qsd_lead e WHERE (e.Taken = 1) <> (e.qdcode IN (SELECT m.qdcode FROM Pz_PzHb m))"},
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
