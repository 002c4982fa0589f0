/*
 * Keeps per-period sums of voucher lines in two tables, one by account and one by account and
 * auxiliary items, and answers balance questions from them. On the writing side lines are gathered
 * into deltas in memory and then added to the stored rows by upsert. On the reading side whole
 * periods come from the balance rows, and only the days of a partly covered period are summed from
 * the lines in Pz_sd. Account and item ids are hierarchical, so a prefix of an id selects
 * everything below it. The order of the measure columns is shared by the SQL texts and
 * measuresAt().
 */
#include "db/ledger/Balances.h"

#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/MultiRowInsert.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace ledra::db::ledger {

namespace {

const QString kRoot = QStringLiteral("00000");

// Posted reads the 'P' rows alone; any other choice adds the 'U' rows. The same letters serve the
// Layer column of the balance tables and the State column of the lines, so the caller passes the
// column.
QString layerCondition(const QString& column, Layers layers)
{
    return layers == Layers::Posted ? QStringLiteral("%1 = 'P'").arg(column) : QStringLiteral("%1 IN ('P', 'U')").arg(column);
}

// An empty id and the root id "00000" both mean no narrowing. The root needs this case because it
// is not a prefix of the ids below it: "00001" does not begin with "00000".
bool isAll(const QString& id)
{
    return id.trimmed().isEmpty() || id.trimmed() == kRoot;
}

// " AND substr(col, 1, :n_x) = :v_x" for each item of the filter that
// narrows; binds come from bindFilter.
struct FilterSql {
    QString sql;
    QList<std::pair<QString, QString>> binds; // name -> prefix

    // The expression and the name go into the SQL text itself, so they must be fixed words of this
    // code; only the id is bound. The name keeps the binds of several items apart: for name "d"
    // and id "0000100002" the query gets :n_d = 10 and :v_d = "0000100002", which matches that id
    // and those below it.
    void add(const QString& expr, const QString& name, const QString& id)
    {
        if (isAll(id))
            return;
        sql += QStringLiteral(" AND substr(%1, 1, :n_%2) = :v_%2").arg(expr, name);
        binds.append({name, id.trimmed()});
    }
    void bind(SqlQuery& q) const
    {
        for (const auto& [name, id] : binds)
            q.bind(QStringLiteral("n_") + name, int(id.size())).bind(QStringLiteral("v_") + name, id);
    }
};

// Pz_AuxBal and Pz_sd name these four columns alike, so one filter text serves both the balance
// rows and the lines.
FilterSql auxFilterSql(const AuxFilter& f)
{
    FilterSql s;
    s.add(QStringLiteral("proctid"), QStringLiteral("p"), f.proctid);
    s.add(QStringLiteral("dcid"), QStringLiteral("d"), f.dcid);
    s.add(QStringLiteral("zcid"), QStringLiteral("z"), f.zcid);
    s.add(QStringLiteral("McID"), QStringLiteral("m"), f.mcid);
    return s;
}

// Eight sums in the order measuresAt() reads them. A SUM over no rows is NULL, which COALESCE
// turns into 0, and the cast keeps the result a 64-bit integer where PostgreSQL would widen it to
// numeric. The Lines column is not among them, so Measures read this way carry no line count.
const char* kMeasureSums = "CAST(COALESCE(SUM(DrAmt), 0) AS BIGINT), CAST(COALESCE(SUM(CrAmt), 0) AS BIGINT), "
                           "CAST(COALESCE(SUM(DrQty), 0) AS BIGINT), CAST(COALESCE(SUM(CrQty), 0) AS BIGINT), "
                           "CAST(COALESCE(SUM(DrFx), 0) AS BIGINT), CAST(COALESCE(SUM(CrFx), 0) AS BIGINT), "
                           "CAST(COALESCE(SUM(JzDrAmt), 0) AS BIGINT), CAST(COALESCE(SUM(JzCrAmt), 0) AS BIGINT)";

// The line columns summed as the balance rows keep them.
const char* kLineSums = "CAST(COALESCE(SUM(JF_TTotal), 0) AS BIGINT), CAST(COALESCE(SUM(DF_TTotal), 0) AS BIGINT), "
                        "CAST(COALESCE(SUM(JF_TQTY), 0) AS BIGINT), CAST(COALESCE(SUM(DF_TQTY), 0) AS BIGINT), "
                        "CAST(COALESCE(SUM(wJF_TTotal), 0) AS BIGINT), CAST(COALESCE(SUM(wDF_TTotal), 0) AS BIGINT), "
                        "CAST(COALESCE(SUM(CASE WHEN USEDTYPE = 2 THEN JF_TTotal ELSE 0 END), 0) AS BIGINT), "
                        "CAST(COALESCE(SUM(CASE WHEN USEDTYPE = 2 THEN DF_TTotal ELSE 0 END), 0) AS BIGINT)";

// A date range cut by the calendar: the whole periods inside it (first..
// last, none when first > last) and the day spans of the periods it only
// partly covers.
struct RangeCut {
    // Starts as an empty span, so that a test for first <= last skips the balance query when no
    // whole period fits.
    int first = 1, last = 0;
    QList<std::pair<QDate, QDate>> edges;
};

// With monthly periods, 15 January to 31 March gives one edge, 15 to 31 January, and the whole
// periods 2 to 3. Days that lie in no period end up in neither part and count for nothing. Since
// only the first and last whole numbers are kept, the periods must come in order of date and
// number.
RangeCut cutRange(const Calendar& cal, const QDate& d1, const QDate& d2)
{
    RangeCut cut;
    int first = 0, last = -1;
    for (const PeriodRange& p : cal.periods()) {
        if (p.end < d1 || p.begin > d2)
            continue;
        if (p.begin >= d1 && p.end <= d2) {
            // 0 stands for none found yet, which works because period numbers start at 1.
            if (first == 0)
                first = p.number;
            last = p.number;
        } else {
            // Clipped on both sides, since a range that lies inside one period cuts it at its
            // beginning and at its end.
            cut.edges.append({std::max(p.begin, d1), std::min(p.end, d2)});
        }
    }
    if (first != 0) {
        cut.first = first;
        cut.last = last;
    }
    return cut;
}

// Reads eight neighbouring columns starting at the given one; queries that select key columns
// first pass their count, such as 5 for an account and its four items.
Measures measuresAt(SqlQuery& q, int first)
{
    Measures m;
    m.drAmt = q.value(first).toLongLong();
    m.crAmt = q.value(first + 1).toLongLong();
    m.drQty = q.value(first + 2).toLongLong();
    m.crQty = q.value(first + 3).toLongLong();
    m.drFx = q.value(first + 4).toLongLong();
    m.crFx = q.value(first + 5).toLongLong();
    m.jzDr = q.value(first + 6).toLongLong();
    m.jzCr = q.value(first + 7).toLongLong();
    return m;
}

} // namespace

// The sign multiplies every measure, the line count included, so adding the same values with 1 and
// then with -1 leaves the sums as they were.
Measures& Measures::add(const Measures& m, int sign)
{
    drAmt += sign * m.drAmt;
    crAmt += sign * m.crAmt;
    drQty += sign * m.drQty;
    crQty += sign * m.crQty;
    drFx += sign * m.drFx;
    crFx += sign * m.crFx;
    jzDr += sign * m.jzDr;
    jzCr += sign * m.jzCr;
    lines += sign * m.lines;
    return *this;
}

bool Measures::isZero() const
{
    return *this == Measures{};
}

AuxKey AuxFlags::keyOf(const QString& proctid, const QString& dcid, const QString& zcid, const QString& mcid) const
{
    // '' for an item the account does not keep (never a null text: the
    // key columns are NOT NULL).
    auto item = [](bool kept, const QString& id) { return kept && !id.isNull() ? id : QStringLiteral(""); };
    return {item(dept, proctid), item(partner, dcid), item(employee, zcid), item(project, mcid)};
}

// Each account is queried once and then answered from the map. An account missing from ation_pz is
// remembered too, with default flags. The result refers into the map, so read it before the next
// lookup, which may insert.
const AuxFlags& AuxFlagCache::of(const QString& acid)
{
    auto it = m_flags.find(acid);
    if (it != m_flags.end())
        return *it;
    SqlQuery q(m_c, QStringLiteral("SELECT JC_BM, JC_KH, JC_DW, JC_ZY, JC_Mtion FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), acid).exec();
    AuxFlags f;
    if (q.next()) {
        f.dept = q.value(0).toInt() == 1;
        // Two flags of the account share the single partner item: either one is enough for dcid to
        // be kept in the key.
        f.partner = q.value(1).toInt() == 1 || q.value(2).toInt() == 1;
        f.employee = q.value(3).toInt() == 1;
        f.project = q.value(4).toInt() == 1;
    }
    return *m_flags.insert(acid, f);
}

// Fills the cache with one query, after which of() finds every account read here without asking
// the database again. Worth it when many accounts are about to be looked up.
void AuxFlagCache::loadAll()
{
    SqlQuery q(m_c, QStringLiteral("SELECT dataid, JC_BM, JC_KH, JC_DW, JC_ZY, JC_Mtion FROM ation_pz"));
    q.exec();
    while (q.next()) {
        AuxFlags f;
        f.dept = q.value(1).toInt() == 1;
        f.partner = q.value(2).toInt() == 1 || q.value(3).toInt() == 1;
        f.employee = q.value(4).toInt() == 1;
        f.project = q.value(5).toInt() == 1;
        m_flags.insert(q.value(0).toString(), f);
    }
}

// Each line counts in its account's row, and in an auxiliary row as well when the account keeps at
// least one item. Two lines of one account, year, period and layer with partners "00001" and
// "00002" thus share one account row but make two auxiliary rows, provided the account keeps
// partners. Nothing reaches the database before write().
void BalanceDeltas::add(const BalanceLine& line, char layer, int sign)
{
    m_ac[{line.year, line.period, layer, line.acid}].add(line.m, sign);
    const AuxFlags& flags = m_flags.of(line.acid);
    if (flags.any())
        m_aux[{line.year, line.period, layer, line.acid, flags.keyOf(line.proctid, line.dcid, line.zcid, line.mcid)}].add(line.m, sign);
}

namespace {

// The stored row plus the delta; the stored row named by its table, which
// both engines accept beside "excluded".
QString upsertSet(const char* table)
{
    // Builds terms such as "DrAmt = Pz_AcBal.DrAmt + excluded.DrAmt", joined by commas; the table
    // name is needed because a bare column would be ambiguous beside excluded.
    QString sets;
    for (const char* col : {"DrAmt", "CrAmt", "DrQty", "CrQty", "DrFx", "CrFx", "JzDrAmt", "JzCrAmt", "Lines"})
        sets += QStringLiteral("%1%2 = %3.%2 + excluded.%2")
                    .arg(sets.isEmpty() ? QString() : QStringLiteral(", "), QLatin1StringView(col), QLatin1StringView(table));
    return QStringLiteral("DO UPDATE SET ") + sets;
}

// The order must match the values array in upsertRows(), which binds the measures by position.
const QStringList kMeasureColumns = {QStringLiteral("DrAmt"),   QStringLiteral("CrAmt"),   QStringLiteral("DrQty"),
                                     QStringLiteral("CrQty"),   QStringLiteral("DrFx"),    QStringLiteral("CrFx"),
                                     QStringLiteral("JzDrAmt"), QStringLiteral("JzCrAmt"), QStringLiteral("Lines")};

// A balance table's upsert for up to MultiRowInsert::kMaxRows rows: a
// voucher's ten lines are one or two statements instead of one per row.
// The rows of one statement share their year, period and layer (the key
// begins with them), which are bound once.
MultiRowInsert balanceUpsert(const char* table, const QStringList& keyColumns)
{
    // The conflict target is the full list of key columns, so each table needs a unique key over
    // exactly these columns. Without one the database refuses the statement.
    return MultiRowInsert(QLatin1StringView(table), keyColumns + kMeasureColumns,
                          QStringLiteral("ON CONFLICT (%1) ").arg(keyColumns.join(QStringLiteral(", "))) + upsertSet(table),
                          {QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("Layer")});
}

// Writes the non-zero rows in key order, kMaxRows at a time and a
// statement per year, period and layer; bindKey binds the key columns of
// one row (the measures follow them).
template <typename Map, typename BindKey>
void upsertRows(Connection& c, const MultiRowInsert& text, int keyColumns, const Map& rows, BindKey bindKey)
{
    // Year, period and layer are the first three parts of both key types, so one lambda serves
    // both maps.
    auto sharedPart = [](const typename Map::key_type& key) { return std::tuple(std::get<0>(key), std::get<1>(key), std::get<2>(key)); };
    // Holds iterators rather than copies; the map is const here and they stay valid until the
    // flush.
    std::vector<typename Map::const_iterator> pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        // The statement text depends on the number of rows, so the last, shorter batch gets a text
        // of its own.
        SqlQuery q(c, text.sql(int(pending.size())));
        for (int i = 0; i < int(pending.size()); ++i) {
            bindKey(q, i, pending[std::size_t(i)]->first);
            const Measures& m = pending[std::size_t(i)]->second;
            const qint64 values[] = {m.drAmt, m.crAmt, m.drQty, m.crQty, m.drFx, m.crFx, m.jzDr, m.jzCr, m.lines};
            // The measures follow the key columns in each row: with 4 key columns they take
            // positions 4 to 12, with 8 key columns 8 to 16.
            for (int k = 0; k < 9; ++k)
                q.bindInteger(text.name(i, keyColumns + k), values[k]);
        }
        q.exec();
        pending.clear();
    };
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // Deltas that cancel out, such as a line taken out and put back unchanged, cost no write
        // and create no row.
        if (it->second.isZero())
            continue;
        // A statement binds its year, period and layer once, so a row that differs in any of them
        // must start a new one. The map's order keeps equal ones together.
        if (!pending.empty() && sharedPart(pending.front()->first) != sharedPart(it->first))
            flush();
        pending.push_back(it);
        if (int(pending.size()) == MultiRowInsert::kMaxRows)
            flush();
    }
    // The loop flushes only on a full batch or a change of period, so the remaining rows go out
    // here.
    flush();
}

} // namespace

// Adds the gathered deltas to the stored rows and leaves the maps as they are, so a second call
// with the same object would count everything twice. The two kinds of rows can be written
// separately through the rows argument.
void BalanceDeltas::write(Connection& c, Rows rows) const
{
    // Built once and reused by later calls. The order of the key columns fixes the positions that
    // bindKey and the lambdas below use: 0 to 3 for year, period, layer and account, then 4 to 7
    // for the items.
    static const MultiRowInsert ac = balanceUpsert("Pz_AcBal",
                                                   {QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("Layer"),
                                                    QStringLiteral("acid")});
    static const MultiRowInsert aux = balanceUpsert("Pz_AuxBal",
                                                    {QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("Layer"),
                                                     QStringLiteral("acid"), QStringLiteral("proctid"), QStringLiteral("dcid"),
                                                     QStringLiteral("zcid"), QStringLiteral("McID")});
    auto bindKey = [](const MultiRowInsert& text, SqlQuery& q, int i, int year, int period, char layer, const QString& acid) {
        // The shared columns are bound only for a row that has its own parameters for them; the
        // account is bound for every row.
        if (text.binds(i, 0))
            q.bindInteger(text.name(i, 0), year)
                .bindInteger(text.name(i, 1), period)
                .bindText(text.name(i, 2), QString(QChar::fromLatin1(layer)));
        q.bindText(text.name(i, 3), acid);
    };
    if (rows != Rows::AuxOnly)
        upsertRows(c, ac, 4, m_ac, [&](SqlQuery& q, int i, const AcKey& key) {
            bindKey(ac, q, i, std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key));
        });
    if (rows != Rows::AccountOnly)
        upsertRows(c, aux, 8, m_aux, [&](SqlQuery& q, int i, const AuxRowKey& key) {
            bindKey(aux, q, i, std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key));
            const AuxKey& items = std::get<4>(key);
            q.bindText(aux.name(i, 4), items.proctid)
                .bindText(aux.name(i, 5), items.dcid)
                .bindText(aux.name(i, 6), items.zcid)
                .bindText(aux.name(i, 7), items.mcid);
        });
}

bool AuxFilter::all() const
{
    return isAll(proctid) && isAll(dcid) && isAll(zcid) && isAll(mcid);
}

Balances::Balances(Connection& c, int year)
    : m_c(c)
    , m_year(year)
{
}

// Only a direction of "l", in either case and with blanks around it ignored, makes a credit
// account. An unknown account or an empty direction counts as debit.
bool debitAccount(Connection& c, const QString& acid)
{
    SqlQuery q(c, QStringLiteral("SELECT direction FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), acid).exec();
    return !q.next() || q.value(0).toString().trimmed().toLower() != u"l";
}

bool accountExists(Connection& c, const QString& acid)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), acid).exec();
    return q.next();
}

// Chooses the condition by what the account is. An empty id gives no condition at all, a leaf an
// equality, a parent the ids of the tree within the range, and an id missing from the tree the
// range directly on the column. The SQL uses :acct and :acct_end, so the caller must also call
// bind() on the query.
AccountLineSeek accountLineSeek(Connection& c, const QString& column, const QString& acid)
{
    AccountLineSeek s;
    s.acid = acid.trimmed();
    if (s.acid.isEmpty())
        return s;
    SqlQuery q(c, QStringLiteral("SELECT child FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), s.acid).exec();
    // Three states: true for a leaf, false for an account with others below it, empty when
    // ation_pz has no such id.
    const std::optional<bool> leaf = q.next() ? std::optional<bool>(q.value(0).toInt() == 0) : std::nullopt;
    if (leaf && *leaf) {
        s.sql = QStringLiteral(" AND %1 = :acct").arg(column);
        return s;
    }
    // The ids that begin with acid lie from it up to (not with) the id
    // whose last character follows acid's.
    s.end = s.acid;
    // For "0000100002" the end is "0000100003", which leaves out the next sibling but takes in
    // "000010000200001". A last digit of 9 becomes ':', the character after '9', so no carry is
    // needed.
    s.end.back() = QChar(char16_t(s.end.back().unicode() + 1));
    s.sql = leaf ? QStringLiteral(" AND %1 IN (SELECT dataid FROM ation_pz WHERE dataid >= :acct AND dataid < :acct_end)").arg(column)
                 : QStringLiteral(" AND %1 >= :acct AND %1 < :acct_end").arg(column);
    return s;
}

// Binds just the names that the condition contains: none for an empty account, and no end for a
// leaf, whose condition has no range.
void AccountLineSeek::bind(SqlQuery& q) const
{
    if (sql.isEmpty())
        return;
    q.bind(QStringLiteral("acct"), acid);
    if (!end.isEmpty())
        q.bind(QStringLiteral("acct_end"), end);
}

// Without a filter the opening figures are those stored on the account's own record; with one they
// are summed from the detail rows in Pz_qc for the account and all below it. An unknown account
// gives the default Opening.
Opening Balances::open(const QString& acid, const AuxFilter& f)
{
    Opening o;
    if (f.all()) {
        SqlQuery q(m_c,
                   QStringLiteral("SELECT JF_T00, DF_T00, JF_PR00, DF_PR00, JFDF_T, wJF_T00, wDF_T00, wJF_PR00, wDF_PR00, "
                                  "wJFDF_T, Qty00 FROM ation_pz WHERE dataid = :a"));
        q.bind(QStringLiteral("a"), acid).exec();
        if (!q.next())
            return o;
        // The pointers stand in the order of the selected columns, with the quantity last.
        // Changing one list means changing the other, here and in the filtered query below.
        qint64* cols[] = {&o.jfT00,  &o.dfT00,   &o.jfPr00,  &o.dfPr00, &o.jfdfT, &o.wJfT00,
                          &o.wDfT00, &o.wJfPr00, &o.wDfPr00, &o.wJfdfT, &o.qty00};
        for (int i = 0; i < 11; ++i)
            *cols[i] = q.value(i).toLongLong();
        return o;
    }
    FilterSql fs;
    fs.add(QStringLiteral("ddataid"), QStringLiteral("p"), f.proctid);
    // An opening row may carry the partner in dcid or in clientid, so either one may match. The id
    // is added twice, as "d" and "d2", because bind() makes one pair of parameters for each name.
    if (!isAll(f.dcid)) {
        fs.sql += QStringLiteral(" AND (substr(dcid, 1, :n_d) = :v_d OR substr(clientid, 1, :n_d2) = :v_d2)");
        fs.binds.append({QStringLiteral("d"), f.dcid.trimmed()});
        fs.binds.append({QStringLiteral("d2"), f.dcid.trimmed()});
    }
    fs.add(QStringLiteral("zcid"), QStringLiteral("z"), f.zcid);
    fs.add(QStringLiteral("mcid"), QStringLiteral("m"), f.mcid);
    SqlQuery q(m_c,
               QStringLiteral("SELECT CAST(COALESCE(SUM(JF_T00), 0) AS BIGINT), CAST(COALESCE(SUM(DF_T00), 0) AS BIGINT), "
                              "CAST(COALESCE(SUM(JF_PR00), 0) AS BIGINT), CAST(COALESCE(SUM(DF_PR00), 0) AS BIGINT), "
                              "CAST(COALESCE(SUM(JFDF_T), 0) AS BIGINT), CAST(COALESCE(SUM(wJF_T00), 0) AS BIGINT), "
                              "CAST(COALESCE(SUM(wDF_T00), 0) AS BIGINT), CAST(COALESCE(SUM(wJF_PR00), 0) AS BIGINT), "
                              "CAST(COALESCE(SUM(wDF_PR00), 0) AS BIGINT), CAST(COALESCE(SUM(wJFDF_T), 0) AS BIGINT), "
                              "CAST(COALESCE(SUM(qty), 0) AS BIGINT) FROM Pz_qc WHERE substr(acid, 1, :n) = :a")
                   + fs.sql);
    q.bind(QStringLiteral("n"), int(acid.size())).bind(QStringLiteral("a"), acid);
    fs.bind(q);
    q.exec();
    // An aggregate without GROUP BY returns a row even when nothing matches, so an empty selection
    // arrives here as zeros.
    if (q.next()) {
        qint64* cols[] = {&o.jfT00,  &o.dfT00,   &o.jfPr00,  &o.dfPr00, &o.jfdfT, &o.wJfT00,
                          &o.wDfT00, &o.wJfPr00, &o.wDfPr00, &o.wJfdfT, &o.qty00};
        for (int i = 0; i < 11; ++i)
            *cols[i] = q.value(i).toLongLong();
    }
    return o;
}

namespace {

// Whether the record of the tree table has no records below it.
bool isLeafRecord(Connection& c, const char* table, const QString& id)
{
    // An id that is not in the table is reported as no leaf, which sends the caller to the prefix
    // condition instead of the equality.
    SqlQuery q(c, QStringLiteral("SELECT child FROM %1 WHERE dataid = :d").arg(QLatin1StringView(table)));
    q.bind(QStringLiteral("d"), id).exec();
    return q.next() && q.value(0).toInt() == 0;
}

// The conditions on an account's auxiliary balance rows in the order of
// their key, so that the key seeks them however many rows the year holds:
// the account and each item by equality where it names a leaf (a prefix
// of a leaf is the leaf itself) and '' for the items a leaf account does
// not keep; a prefix otherwise.
struct AuxSeek {
    QString sql;
    QList<std::pair<QString, QString>> exact, prefix;
};

// Returns the SQL together with the values to bind: names in exact take :e_ followed by the name,
// names in prefix take :n_ and :v_. The caller binds both lists.
AuxSeek auxSeek(Connection& c, const QString& acid, const AuxFilter& f)
{
    AuxSeek s;
    const bool leafAccount = isLeafRecord(c, "ation_pz", acid);
    s.sql = leafAccount ? QStringLiteral(" AND acid = :e_a") : QStringLiteral(" AND substr(acid, 1, :n_a) = :v_a");
    (leafAccount ? s.exact : s.prefix).append({QStringLiteral("a"), acid});
    // For an account with others below it all four items count as kept, because the accounts under
    // it may keep different ones and a condition of '' would drop their rows.
    AuxFlags kept{true, true, true, true};
    // The flags are copied out within this statement; the temporary cache they refer into is gone
    // after it.
    if (leafAccount)
        kept = AuxFlagCache(c).of(acid);
    const struct {
        const char* column;
        const char* name;
        const char* table;
        bool kept;
        QString id;
    } items[] = {{"proctid", "p", "department", kept.dept, f.proctid.trimmed()},
                 {"dcid", "d", "ction", kept.partner, f.dcid.trimmed()},
                 {"zcid", "z", "etion", kept.employee, f.zcid.trimmed()},
                 {"McID", "m", "Mtion", kept.project, f.mcid.trimmed()}};
    for (const auto& item : items) {
        const QString name = QString::fromLatin1(item.name);
        if (!item.kept) {
            s.sql += QStringLiteral(" AND %1 = ''").arg(QLatin1StringView(item.column));
        } else if (isAll(item.id)) {
            continue;
        } else if (isLeafRecord(c, item.table, item.id)) {
            s.sql += QStringLiteral(" AND %1 = :e_%2").arg(QLatin1StringView(item.column), name);
            s.exact.append({name, item.id});
        } else {
            s.sql += QStringLiteral(" AND substr(%1, 1, :n_%2) = :v_%2").arg(QLatin1StringView(item.column), name);
            s.prefix.append({name, item.id});
        }
    }
    return s;
}

} // namespace

// The sums of the periods from..to, both included, for the account and all below it. A filter
// needs the auxiliary rows, which exist only for accounts that keep items; without one the account
// rows give the full figure.
Measures Balances::mov(const QString& acid, int from, int to, Layers layers, const AuxFilter& f)
{
    if (!f.all()) {
        // The periods as a list: each is one seek of the key (Year, Period,
        // Layer, acid, items).
        QStringList periods;
        // Clamped to 0..13, so a wide request cannot make a long list. From 1 to 3 gives "1, 2,
        // 3"; from 5 to 4 gives no list and the result is zero.
        for (int p = std::max(from, 0); p <= std::min(to, 13); ++p)
            periods.append(QString::number(p));
        if (periods.isEmpty())
            return {};
        const AuxSeek seek = auxSeek(m_c, acid, f);
        SqlQuery q(m_c,
                   QStringLiteral("SELECT %1 FROM Pz_AuxBal WHERE Year = :y AND Period IN (%2) AND %3%4")
                       .arg(QLatin1StringView(kMeasureSums), periods.join(u", "), layerCondition(QStringLiteral("Layer"), layers),
                            seek.sql));
        q.bind(QStringLiteral("y"), m_year);
        for (const auto& [name, id] : seek.exact)
            q.bind(QStringLiteral("e_") + name, id);
        for (const auto& [name, id] : seek.prefix)
            q.bind(QStringLiteral("n_") + name, int(id.size())).bind(QStringLiteral("v_") + name, id);
        q.exec();
        return q.next() ? measuresAt(q, 0) : Measures{};
    }
    SqlQuery q(m_c,
               QStringLiteral("SELECT %1 FROM Pz_AcBal WHERE Year = :y AND substr(acid, 1, :n) = :a AND Period BETWEEN :p1 AND :p2 AND %2")
                   .arg(QLatin1StringView(kMeasureSums), layerCondition(QStringLiteral("Layer"), layers)));
    q.bind(QStringLiteral("y"), m_year)
        .bind(QStringLiteral("n"), int(acid.size()))
        .bind(QStringLiteral("a"), acid)
        .bind(QStringLiteral("p1"), from)
        .bind(QStringLiteral("p2"), to);
    q.exec();
    return q.next() ? measuresAt(q, 0) : Measures{};
}

// The net opening balance plus the net movement of periods 1 to n. With n = 0 there is no movement
// and the opening balance alone is returned.
qint64 Balances::balEnd(const QString& acid, int n, Layers layers, const AuxFilter& f)
{
    return open(acid, f).net() + (n >= 1 ? mov(acid, 1, n, layers, f).net() : 0);
}

// Sums the lines themselves, both days included, for dates that cut through a period. The result
// has the same measures as mov(), so the two can be added. Of the account's conditions only the
// seek from accountLineSeek() is used, which is why it is bound separately from the item filter.
Measures Balances::lines(const QString& acid, const QString& d1, const QString& d2, Layers layers, const AuxFilter& f)
{
    const FilterSql fs = auxFilterSql(f);
    const AccountLineSeek account = accountLineSeek(m_c, QStringLiteral("acid"), acid);
    SqlQuery q(m_c,
               QStringLiteral("SELECT %1 FROM Pz_sd WHERE Date BETWEEN :d1 AND :d2 AND Year = :y AND %2")
                       .arg(QLatin1StringView(kLineSums), layerCondition(QStringLiteral("State"), layers))
                   + account.sql + fs.sql);
    q.bind(QStringLiteral("d1"), d1).bind(QStringLiteral("d2"), d2).bind(QStringLiteral("y"), m_year);
    account.bind(q);
    fs.bind(q);
    q.exec();
    return q.next() ? measuresAt(q, 0) : Measures{};
}

// Movement from the start of the year to the date, the date included. With monthly periods 10
// March is the lines of 1 to 10 March plus the balance rows of periods 1 and 2. An unreadable
// date, an empty calendar or a date before the first period gives zero.
Measures Balances::movToDate(const QString& acid, const QString& date, Layers layers, const AuxFilter& f)
{
    const Calendar cal = Calendar::load(m_c);
    const QDate d = parseDate(date);
    if (cal.periods().isEmpty() || !d.isValid() || d < cal.periods().first().begin)
        return {};
    const int p = cal.periodOf(d);
    // Dates before the first period have returned already, so this is a later date that no period
    // holds; it takes periods 1 to 12 whole.
    if (p == 0)
        return mov(acid, 1, 12, layers, f);
    const PeriodRange* range = cal.period(p);
    // A period's last day is the whole period: its balance rows, no lines.
    if (d >= range->end)
        return mov(acid, 1, p, layers, f);
    Measures m = lines(acid, dateText(range->begin), dateText(d), layers, f);
    // In the first period there are no earlier ones to add.
    if (p > 1)
        m.add(mov(acid, 1, p - 1, layers, f));
    return m;
}

// Whole periods come from the balance rows and each edge from the lines. As the edges lie outside
// the whole periods, no day is counted twice.
Measures Balances::range(const QString& acid, const QString& d1, const QString& d2, Layers layers, const AuxFilter& f)
{
    const RangeCut cut = cutRange(Calendar::load(m_c), parseDate(d1), parseDate(d2));
    Measures m;
    if (cut.first <= cut.last)
        m = mov(acid, cut.first, cut.last, layers, f);
    for (const auto& [from, to] : cut.edges)
        m.add(lines(acid, dateText(from), dateText(to), layers, f));
    return m;
}

// Like range(), but split by account and item key. Both sources add into the same map entry, so a
// key found in a whole period and in an edge ends up as one sum.
Balances::AuxSums Balances::auxRange(const QString& acid, const QString& d1, const QString& d2, Layers layers, const AuxFilter& f)
{
    const RangeCut cut = cutRange(Calendar::load(m_c), parseDate(d1), parseDate(d2));
    const FilterSql fs = auxFilterSql(f);
    // An empty account means all of them; the neutral condition keeps the AND chain valid, and
    // bindAccount then leaves out :n and :a, which the text does not contain.
    const QString account = acid.trimmed().isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("substr(acid, 1, :n) = :a");
    auto bindAccount = [&](SqlQuery& q) {
        if (!acid.trimmed().isEmpty())
            q.bind(QStringLiteral("n"), int(acid.trimmed().size())).bind(QStringLiteral("a"), acid.trimmed());
        fs.bind(q);
    };
    AuxSums out;
    if (cut.first <= cut.last) {
        SqlQuery q(m_c,
                   QStringLiteral("SELECT acid, proctid, dcid, zcid, McID, %1 FROM Pz_AuxBal WHERE Year = :y AND Period BETWEEN :p1 "
                                  "AND :p2 AND %2 AND %3%4 GROUP BY acid, proctid, dcid, zcid, McID")
                       .arg(QLatin1StringView(kMeasureSums), layerCondition(QStringLiteral("Layer"), layers), account, fs.sql));
        q.bind(QStringLiteral("y"), m_year).bind(QStringLiteral("p1"), cut.first).bind(QStringLiteral("p2"), cut.last);
        bindAccount(q);
        q.exec();
        while (q.next())
            out[{q.value(0).toString(), AuxKey{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}}]
                .add(measuresAt(q, 5));
    }
    if (cut.edges.isEmpty())
        return out;
    // The lines keep every item they were given; a balance row only those
    // of its account's flags, so the lines are projected the same way.
    QList<std::pair<BalanceLine, Measures>> lineSums;
    for (const auto& [from, to] : cut.edges) {
        SqlQuery q(m_c,
                   QStringLiteral("SELECT acid, proctid, dcid, zcid, McID, %1 FROM Pz_sd WHERE Year = :y AND Date BETWEEN :d1 AND "
                                  ":d2 AND %2 AND %3%4 GROUP BY acid, proctid, dcid, zcid, McID")
                       .arg(QLatin1StringView(kLineSums), layerCondition(QStringLiteral("State"), layers), account, fs.sql));
        q.bind(QStringLiteral("y"), m_year).bind(QStringLiteral("d1"), dateText(from)).bind(QStringLiteral("d2"), dateText(to));
        bindAccount(q);
        q.exec();
        while (q.next()) {
            BalanceLine l;
            l.acid = q.value(0).toString();
            l.proctid = q.value(1).toString();
            l.dcid = q.value(2).toString();
            l.zcid = q.value(3).toString();
            l.mcid = q.value(4).toString();
            lineSums.append({l, measuresAt(q, 5)});
        }
    }
    AuxFlagCache flags(m_c);
    auto under = [](const QString& id, const QString& prefix) { return isAll(prefix) || id.startsWith(prefix.trimmed()); };
    for (const auto& [l, m] : lineSums) {
        const AuxFlags& af = flags.of(l.acid);
        // Accounts without items get no auxiliary balance rows, so their lines are left out here
        // as well; otherwise the result would depend on where the range cuts a period.
        if (!af.any())
            continue;
        const AuxKey key = af.keyOf(l.proctid, l.dcid, l.zcid, l.mcid);
        // The filter is checked again after the projection. A line may carry partner "00001" and
        // pass the SQL filter although its account keeps no partners; its key then has '' there,
        // as its balance row does, and must not match.
        if (under(key.proctid, f.proctid) && under(key.dcid, f.dcid) && under(key.zcid, f.zcid) && under(key.mcid, f.mcid))
            out[{l.acid, key}].add(m);
    }
    return out;
}

qint64 Balances::atDate(const QString& acid, const QString& date, Layers layers, const AuxFilter& f)
{
    return open(acid, f).net() + movToDate(acid, date, layers, f).net();
}

// Reads the accounts and the balance rows with one query each and adds up the tree in memory,
// instead of querying per account. Each listed account gets its stored opening and the movement of
// itself and all below it.
QList<Balances::TrialRow> Balances::trialBalance(int maxLevel, Layers layers)
{
    QList<TrialRow> rows;
    // Maps an account to its position in rows, so rows must keep its order until the movements are
    // added.
    QHash<QString, qsizetype> index;
    {
        SqlQuery q(m_c,
                   QStringLiteral("SELECT dataid, lel, JF_T00, DF_T00, JF_PR00, DF_PR00, JFDF_T, wJF_T00, wDF_T00, wJF_PR00, "
                                  "wDF_PR00, wJFDF_T, Qty00, aCode, wh_mc, direction FROM ation_pz WHERE deled = 0 ORDER BY dataid"));
        q.exec();
        while (q.next()) {
            TrialRow r;
            r.acid = q.value(0).toString();
            r.level = q.value(1).toInt();
            qint64* cols[] = {&r.opening.jfT00,   &r.opening.dfT00,  &r.opening.jfPr00, &r.opening.dfPr00,
                              &r.opening.jfdfT,   &r.opening.wJfT00, &r.opening.wDfT00, &r.opening.wJfPr00,
                              &r.opening.wDfPr00, &r.opening.wJfdfT, &r.opening.qty00};
            // The opening columns follow dataid and lel, so they start at 2.
            for (int i = 0; i < 11; ++i)
                *cols[i] = q.value(2 + i).toLongLong();
            r.code = q.value(13).toString();
            r.name = q.value(14).toString();
            r.direction = q.value(15).toString();
            index.insert(r.acid, rows.size());
            rows.append(std::move(r));
        }
    }
    SqlQuery q(m_c,
               QStringLiteral("SELECT acid, Period, DrAmt, CrAmt, DrQty, CrQty, DrFx, CrFx, JzDrAmt, JzCrAmt FROM Pz_AcBal "
                              "WHERE Year = :y AND %1")
                   .arg(layerCondition(QStringLiteral("Layer"), layers)));
    q.bind(QStringLiteral("y"), m_year).exec();
    while (q.next()) {
        const QString acid = q.value(0).toString();
        const int period = q.value(1).toInt();
        // Only periods 1 to 12 have a place in the trial balance; rows of other periods are passed
        // over.
        if (period < 1 || period > 12)
            continue;
        const Measures m = measuresAt(q, 2);
        // The row counts for its account and every account above it.
        for (qsizetype len = acid.size(); len >= 5; len -= 5) {
            // Ids grow by five characters a level: "000010000200003" is looked up at lengths 15,
            // 10 and 5. An id not in the list is skipped, but the accounts above it still receive
            // the row.
            auto it = index.constFind(acid.left(len));
            if (it != index.constEnd())
                rows[*it].periods[period].add(m);
        }
    }
    QList<TrialRow> out;
    // Levels are cut only now, since the index holds positions in the full list. An account that
    // is shown already includes the movement of the deeper ones left out.
    for (TrialRow& r : rows)
        if (r.level <= maxLevel)
            out.append(std::move(r));
    return out;
}

// The array is indexed by period number, so element 0 stays empty, as do periods without rows.
// Grouping by period gives all twelve with one query where mov() would need one each.
std::array<Measures, 13> Balances::byPeriod(const QString& acid, Layers layers)
{
    SqlQuery q(m_c,
               QStringLiteral("SELECT Period, %1 FROM Pz_AcBal WHERE Year = :y AND substr(acid, 1, :n) = :a AND %2 GROUP BY Period")
                   .arg(QLatin1StringView(kMeasureSums), layerCondition(QStringLiteral("Layer"), layers)));
    q.bind(QStringLiteral("y"), m_year).bind(QStringLiteral("n"), int(acid.size())).bind(QStringLiteral("a"), acid).exec();
    std::array<Measures, 13> out{};
    while (q.next()) {
        const int period = q.value(0).toInt();
        if (period >= 1 && period <= 12)
            out[std::size_t(period)] = measuresAt(q, 1);
    }
    return out;
}

} // namespace ledra::db::ledger
