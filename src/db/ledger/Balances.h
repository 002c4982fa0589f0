#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <map>
#include <tuple>
#include <utility>

namespace ledra::db {
class Connection;
class SqlQuery;
} // namespace ledra::db

namespace ledra::db::ledger {

// The measures a balance row keeps: debit and credit amounts (scale 4),
// quantities (8), foreign amounts (4) and the carry-forward amounts.
struct Measures {
    qint64 drAmt = 0, crAmt = 0, drQty = 0, crQty = 0, drFx = 0, crFx = 0, jzDr = 0, jzCr = 0;
    // The lines counted (a line's own delta is 1); kept with the sums so a
    // period's line count is read from its balance rows (the voucher
    // search's row count), never from the lines. The readers leave it 0.
    qint64 lines = 0;

    Measures& add(const Measures& m, int sign = 1);
    bool isZero() const;
    qint64 net() const { return drAmt - crAmt; }
    bool operator==(const Measures&) const = default;
};

// Which balance layers a reader counts: posted only, or saved as well.
enum class Layers { Posted, WithUnposted };

// The auxiliary items of a line that an account's flags keep: department
// (JC_BM), partner (JC_KH or JC_DW), employee (JC_ZY), project
// (JC_Mtion); '' for an item the account does not track.
struct AuxKey {
    QString proctid, dcid, zcid, mcid;
    bool operator<(const AuxKey& o) const { return std::tie(proctid, dcid, zcid, mcid) < std::tie(o.proctid, o.dcid, o.zcid, o.mcid); }
    bool operator==(const AuxKey& o) const { return std::tie(proctid, dcid, zcid, mcid) == std::tie(o.proctid, o.dcid, o.zcid, o.mcid); }
};

// The auxiliary flags of an account.
struct AuxFlags {
    bool dept = false, partner = false, employee = false, project = false;
    bool any() const { return dept || partner || employee || project; }
    AuxKey keyOf(const QString& proctid, const QString& dcid, const QString& zcid, const QString& mcid) const;
};

// Reads and caches the auxiliary flags of accounts for one call.
class AuxFlagCache {
public:
    explicit AuxFlagCache(Connection& c)
        : m_c(c)
    {
    }
    const AuxFlags& of(const QString& acid);
    void put(const QString& acid, const AuxFlags& flags) { m_flags.insert(acid, flags); }
    // Reads the flags of every account at once: for loops over an open
    // result, which some engines cannot interleave with another query.
    void loadAll();

private:
    Connection& m_c;
    QHash<QString, AuxFlags> m_flags;
};

// The line fields a balance delta needs.
struct BalanceLine {
    int year = 0;
    int period = 0;
    QString acid;
    QString proctid, dcid, zcid, mcid;
    Measures m;
};

// The balance changes of one call, summed per key and written in key
// order (Year, Period, Layer, acid, then the auxiliary key: the tables'
// own order), so two writers never wait for each other in opposite orders.
class BalanceDeltas {
public:
    explicit BalanceDeltas(AuxFlagCache& flags)
        : m_flags(flags)
    {
    }
    // +m (sign 1) or -m (sign -1) on the line's rows of layer ('U'/'P').
    void add(const BalanceLine& line, char layer, int sign);
    bool isEmpty() const { return m_ac.empty(); }
    enum class Rows { All, AccountOnly, AuxOnly };
    void write(Connection& c, Rows rows = Rows::All) const;

private:
    using AcKey = std::tuple<int, int, char, QString>;
    using AuxRowKey = std::tuple<int, int, char, QString, AuxKey>;
    AuxFlagCache& m_flags;
    std::map<AcKey, Measures> m_ac;
    std::map<AuxRowKey, Measures> m_aux;
};

// An account's opening columns (ation_pz, or the sum of Pz_qc rows).
struct Opening {
    qint64 jfT00 = 0, dfT00 = 0, jfPr00 = 0, dfPr00 = 0, jfdfT = 0;
    qint64 wJfT00 = 0, wDfT00 = 0, wJfPr00 = 0, wDfPr00 = 0, wJfdfT = 0;
    qint64 qty00 = 0;
    qint64 net() const { return jfPr00 - dfPr00; }
};

// Filter of the auxiliary items: each '' or "00000" means all; otherwise
// the item's id begins with it.
struct AuxFilter {
    QString proctid, dcid, zcid, mcid;
    bool all() const;
};

// Whether the account's direction is debit (also for an unknown account),
// and whether the chart has the account.
bool debitAccount(Connection& c, const QString& acid);
bool accountExists(Connection& c, const QString& acid);

// The lines of D(a) as a condition on a line table's account column that
// the account-first line index (Pz_sd_account: acid, Date) seeks, so that a
// reader of a date range visits the account's lines of the range only, not
// every line of the range nor every line of the account: a leaf by its id;
// a parent by the chart's accounts under it, each one seek of the index;
// an id the chart does not hold by the range of ids it begins (every id
// from it up to the one after its last character); '' every account. sql starts with " AND "; binds :acct and :acct_end.
struct AccountLineSeek {
    QString sql;
    QString acid, end;
    void bind(SqlQuery& q) const;
};
AccountLineSeek accountLineSeek(Connection& c, const QString& column, const QString& acid);

// The balance primitives every book, analysis and report value reads.
// D(a) is the account a and every account below it.
class Balances {
public:
    Balances(Connection& c, int year);

    // a's opening: its ation_pz row, or with a filter the Pz_qc rows of D(a)
    // that match it (the partner on dcid or clientid).
    Opening open(const QString& acid, const AuxFilter& f = {});
    // Σ of the balance rows of D(a) in periods from..to.
    Measures mov(const QString& acid, int from, int to, Layers layers, const AuxFilter& f = {});
    // Opening net (Dr - Cr) + Σ_{k ≤ n} movement net.
    qint64 balEnd(const QString& acid, int n, Layers layers, const AuxFilter& f = {});
    // Σ of the lines of D(a) dated d1..d2 (texts "yyyy-mm-dd").
    Measures lines(const QString& acid, const QString& d1, const QString& d2, Layers layers, const AuxFilter& f = {});
    // The balance (Dr - Cr) at the end of the date: opening, the whole
    // periods before the date's and the lines of its period up to it.
    qint64 atDate(const QString& acid, const QString& date, Layers layers, const AuxFilter& f = {});
    // The movement from the year's first day to the end of the date (none
    // for a date before the year; the whole year for one after it).
    Measures movToDate(const QString& acid, const QString& date, Layers layers, const AuxFilter& f = {});
    // The movement dated d1..d2: the balance rows of the whole periods
    // inside the range and the lines of the days of the periods it cuts.
    Measures range(const QString& acid, const QString& d1, const QString& d2, Layers layers, const AuxFilter& f = {});
    // The same per posting account under acid ('' every account) and
    // auxiliary combination that matches f, for the accounts kept by
    // auxiliary items (the lines' items projected on each account's flags).
    using AuxSums = std::map<std::pair<QString, AuxKey>, Measures>;
    AuxSums auxRange(const QString& acid, const QString& d1, const QString& d2, Layers layers, const AuxFilter& f = {});

    // One row per account of the trial balance: the movement of each
    // period 1..12 of the year, rolled up the chart from one read of the
    // year's balance rows.
    struct TrialRow {
        QString acid;
        QString code, name, direction;
        int level = 0;
        Opening opening;
        std::array<Measures, 13> periods; // [1..12]
    };
    QList<TrialRow> trialBalance(int maxLevel, Layers layers);
    // The movement of D(a) in each period 1..12 ([0] stays zero), one
    // grouped read of the balance rows.
    std::array<Measures, 13> byPeriod(const QString& acid, Layers layers);

private:
    Connection& m_c;
    int m_year;
};

} // namespace ledra::db::ledger
