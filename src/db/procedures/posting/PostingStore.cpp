/*
 * Reads and writes what a posting touches in the database: settings and base data, bill headers
 * and rows, stock, last prices, source quantities and orders. Stock travels in a StockBook:
 * lockAndLoad or lockAndLoadMoves fills it and remembers the row ids, saveBook writes the values
 * that differ between two books, and writeMoves names stock rows by those same ids, so loading
 * comes first. Reads that outlive a call sit in the session's KeptPostingReads, taken up by
 * settingsOn or goodsRead and handed back by keepReadsForNextCall after the last write. Amounts
 * are stored as scaled integers, written through u4 and u8 and read through money and qty. Draft =
 * 2 on a header is what makes its rows count as posted.
 */
#include "db/procedures/posting/PostingStore.h"

#include "common/routines/IsoDate.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/RowGroups.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <tuple>

namespace ledra::db {
namespace {

using namespace stored;

// Anything but Posted maps to the draft table. The name goes into SQL text unbound, so it has to
// stay a constant of the code.
const char* rowTableName(RowTable t)
{
    return t == RowTable::Posted ? "dly" : "cddraft";
}

// The one column list of a header, used for its INSERT, UPDATE and SELECT. readHead takes the
// values in this order, and bindHead binds each name as a placeholder, so a column added here
// needs a line in both. The order statements cut out the text ", zcid2", which therefore must keep
// this spelling, comma and single space included.
const QString kHeadColumns = QStringLiteral(
    "Date, Number, billstyle, ZY, BZ, dcid, zcid, ccid, ccid2, proctid, IF_DJSH, Period, Draft, ZDR, Checke, accte, "
    "Red_Z, Attach, BL_LX, DJSJ_RQ, zdy1, zdy2, zdy3, zdy4, zdy5, SourceNumber, Sourcedcode, Sourcebillstyle, DJJE, "
    "TS_type, XJ_JS, zcid2");

// Binds by name, so the order of the lines does not matter, but a column of kHeadColumns without a
// line here would leave its placeholder unbound. The order statements, which lack zcid2, are bound
// here too.
void bindHead(BoundQuery& q, const BillHead& h)
{
    // Red_Z is normalised on the way in: anything but exactly "T", an empty text included, is
    // stored as "F", the value the queries for live rows compare with.
    q.bind(QStringLiteral("Date"), h.date)
        .bind(QStringLiteral("Number"), h.number)
        .bind(QStringLiteral("billstyle"), h.billstyle)
        .bind(QStringLiteral("ZY"), h.zy)
        .bind(QStringLiteral("BZ"), h.bz)
        .bind(QStringLiteral("dcid"), h.dcid)
        .bind(QStringLiteral("zcid"), h.zcid)
        .bind(QStringLiteral("ccid"), h.ccid)
        .bind(QStringLiteral("ccid2"), h.ccid2)
        .bind(QStringLiteral("proctid"), h.proctid)
        .bind(QStringLiteral("IF_DJSH"), h.ifDjsh)
        .bind(QStringLiteral("Period"), h.period)
        .bind(QStringLiteral("Draft"), h.draft)
        .bind(QStringLiteral("ZDR"), h.zdr)
        .bind(QStringLiteral("Checke"), h.checke)
        .bind(QStringLiteral("accte"), h.accte)
        .bind(QStringLiteral("Red_Z"), h.redZ == u"T" ? QStringLiteral("T") : QStringLiteral("F"))
        .bind(QStringLiteral("Attach"), h.attach)
        .bind(QStringLiteral("BL_LX"), h.blLx)
        .bind(QStringLiteral("DJSJ_RQ"), h.djsjRq)
        .bind(QStringLiteral("zdy1"), h.zdy[0])
        .bind(QStringLiteral("zdy2"), h.zdy[1])
        .bind(QStringLiteral("zdy3"), h.zdy[2])
        .bind(QStringLiteral("zdy4"), h.zdy[3])
        .bind(QStringLiteral("zdy5"), h.zdy[4])
        .bind(QStringLiteral("SourceNumber"), h.sourceNumber)
        .bind(QStringLiteral("Sourcedcode"), h.sourceDcode)
        .bind(QStringLiteral("Sourcebillstyle"), h.sourceBillstyle)
        .bind(QStringLiteral("DJJE"), u4(h.dTotal))
        // The receipt type of receipts and payments is the leading number of "@szTemp1".
        .bind(QStringLiteral("TS_type"), (h.billstyle == 4 || h.billstyle == 66) ? leadingInteger(h.temp1) : 0)
        .bind(QStringLiteral("XJ_JS"), h.xjJs)
        .bind(QStringLiteral("zcid2"), h.zcid2);
}

// Turns a column list into its placeholders: "Date, Number" becomes ":Date, :Number".
QString placeholders(const QString& columns)
{
    QStringList out;
    // Splitting at the comma leaves a space before every name but the first; without the trim the
    // second placeholder would read ": Number".
    for (const QString& c : columns.split(u','))
        out.append(u':' + c.trimmed());
    return out.join(QStringLiteral(", "));
}

// "INSERT INTO table (columns) VALUES (:column, ...)".
QString insertStatement(const QString& table, const QString& columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, placeholders(columns));
}

// Reads a header by position, starting at column `from`, in the order of kHeadColumns. Every call
// of t or n uses up one column, so the statements below must stay in that order: one left out
// shifts all the fields after it.
BillHead readHead(const SqlQuery& q, int from)
{
    BillHead h;
    int i = from;
    auto t = [&] { return q.value(i++).toString(); };
    auto n = [&] { return q.value(i++).toLongLong(); };
    h.date = t();
    h.number = t();
    h.billstyle = int(n());
    h.zy = t();
    h.bz = int(n());
    h.dcid = t();
    h.zcid = t();
    h.ccid = t();
    h.ccid2 = t();
    h.proctid = t();
    h.ifDjsh = t();
    h.period = int(n());
    h.draft = int(n());
    h.zdr = t();
    h.checke = t();
    h.accte = t();
    h.redZ = t();
    h.attach = int(n());
    h.blLx = int(n());
    h.djsjRq = t();
    // Takes one column per element, which fits zdy1 to zdy5 as long as the array has exactly five
    // elements.
    for (QString& z : h.zdy)
        z = t();
    h.sourceNumber = t();
    h.sourceDcode = n();
    h.sourceBillstyle = int(n());
    h.dTotal = money(q.value(i++));
    // Read past and dropped, since bindHead derives this column from temp1 when writing. Without
    // the call xjJs would receive the TS_type value and zcid2 the one of XJ_JS.
    n(); // TS_type
    h.xjJs = int(n());
    h.zcid2 = t();
    return h;
}

// The columns of a detail row without its id and dcode. insertRows streams its values in this
// order and rowsOf reads them back in it, both by position, so a change here has to be made in
// both places at the same spot.
const QString kRowColumns = QStringLiteral(
    "billstyle, date, period, acid, dcid, zcid, ccid, ccid2, scid, proctid, zcid2, red_Z, zdy1, zdy2, zdy3, zdy4, zdy5, "
    "SP_PH, SC_RQ, goodsno, cbsf, unit, usedtype, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, tax, "
    "HS_price, HS_total, CJ_total, JF_Ttotal, DF_Ttotal, Notes, XL_BH, Sourcedj_jlid, KP_total, DJ_BZmx, FamB");

} // namespace

// ---- settings and base data ---------------------------------------------

namespace {

// The system values the posting reads, as looked up (lower case), and the
// side whose row wins when both hold the name (readSysValue's order).
struct SettingName {
    // Must be lower case, since it is compared with lower(SubName), and free of quotes, since it
    // is written into the statement as a literal.
    const char* name;
    // True gives the row of Xb_xtdata_cw rank 0 and the one of SysData rank 1; false gives them
    // the other way round.
    bool financeFirst;
};
// An entry's index goes into the statement as the row's key and comes back as a SettingKey, so the
// order here and in the enum must be the same.
constexpr SettingName kSettingNames[] = {{"iniover", false}, {"usesamecostmode", false}, {"jxcperiod", false}, {"endstate", false},
                                         {"inidate", false}, {"currentyear", false},     {"jxcandcw", true}};
// The rows of the settings statement by number: the names above in their
// order, then the three options, the calendar and a new bill's look-ups.
enum SettingKey {
    IniOver,
    CostMode,
    JxcPeriod,
    EndState,
    IniDate,
    CurrentYear,
    JxcAndCw,
    // The three options must stay next to each other and in this order: readSettings turns a key
    // into an index by subtracting Option14, giving 0, 1 and 2.
    Option14,
    Option64,
    Option98,
    Calendar,
    BillType,
    Manager,
    Partner,
    Store,
    // The number of keys: it sizes the array readSettings collects into and bounds the key column
    // before it is used as an index.
    SettingKeys
};
// Fails the build when a name is added to one list and not to the other. It compares counts alone,
// so two names swapped in one list would pass and exchange their values.
static_assert(std::size(kSettingNames) == Option14);

// The lowest period of the calendar holding the date :d (= :d2), NULL when
// none does; read with the calendar's row count in one pass over its few rows.
const QString kPeriodOfDate = QStringLiteral("MIN(CASE WHEN StartDate <= :d AND EndDate >= :d2 THEN period END)");

// One statement for every setting: rows of (rank, key, value, spelling),
// the key a SettingKey, rank 0 the preferred side's row of a name. Each value is found through
// the index on the lower-cased name by an equality of its own (an IN list
// would make SQLite build a temporary b-tree on every run); with a date,
// the period calendar's answer for it (row Calendar: the period holding
// the date, none when none does, and the calendar's row count in place of
// the spelling). With the look-ups, a new bill's other reads as rows of
// their own: the type's audit order and name (BillType, in place of the
// rank the lowest function captioned with that name: functionNumberByCaption's
// read), the operator's manager mark (Manager, isManagerOperator's read),
// and the deleted and class marks of the partner and the store.
QString settingsStatement(bool sqlite, bool withPeriod, bool withLookups)
{
    // The numbers as they are on SQLite, whose legs may differ in their
    // columns' types; elsewhere as texts like the values (the legs' types
    // must agree). The loop reads them as numbers either way.
    auto number = [sqlite](const QString& e) { return sqlite ? e : QStringLiteral("CAST(%1 AS VARCHAR(12))").arg(e); };
    // The plain statement has 17 legs (seven names in two tables, three options), 18 with the
    // period and 22 with the look-ups.
    QStringList parts;
    for (int key = 0; key < int(std::size(kSettingNames)); ++key)
        for (const bool finance : {false, true})
            parts.append(
                QStringLiteral("SELECT %1, %2, SubValue, SubName FROM %3 WHERE lower(SubName) = '%4'")
                    .arg(finance == kSettingNames[key].financeFirst ? 0 : 1)
                    .arg(key)
                    .arg(finance ? QStringLiteral("Xb_xtdata_cw") : QStringLiteral("SysData"), QLatin1StringView(kSettingNames[key].name)));
    // These legs have a single source, so rank 0 and the empty spelling are there to fill the four
    // columns every leg of the union must have.
    for (const auto& [key, option] : {std::pair(Option14, 14), std::pair(Option64, 64), std::pair(Option98, 98)})
        parts.append(QStringLiteral("SELECT 0, %1, %2, '' FROM Xb_syscon WHERE conid = %3")
                         .arg(key)
                         .arg(number(QStringLiteral("Stats")))
                         .arg(option));
    // Aggregates without GROUP BY answer one row even over an empty calendar: a NULL period and a
    // count of 0. That is how readSettings tells "no calendar" from "date outside the calendar".
    if (withPeriod) // the period holding the date and the calendar's row count
        parts.append(QStringLiteral("SELECT 0, %1, %2, %3 FROM B_Month_jc")
                         .arg(Calendar)
                         .arg(number(kPeriodOfDate), number(QStringLiteral("COUNT(*)"))));
    if (withLookups) {
        // The subquery in the rank's place is NULL when no function bears the type's name. A type
        // that does not exist gives no row at all, which leaves typeFound as the caller set it.
        parts.append(
            QStringLiteral("SELECT (SELECT MIN(f.Fuc_no) FROM B_fuclb f WHERE f.Caption = b.Name), %1, %2, b.Name FROM Xb_billstyle b "
                           "WHERE b.billstyle = :b")
                .arg(BillType)
                .arg(number(QStringLiteral("b.AudtgOrder"))));
        parts.append(
            QStringLiteral("SELECT 0, %1, %2, '' FROM B_ZYqx WHERE zcid = :z").arg(Manager).arg(number(QStringLiteral("ISMANAGER"))));
        // Both tables answer the same shape, deled in column 2 and child in column 3, so
        // readSettings judges the two with one lambda.
        for (const auto& [key, table, name] : {std::tuple(Partner, "ction", "p"), std::tuple(Store, "stion", "s")})
            parts.append(QStringLiteral("SELECT 0, %1, %2, %3 FROM %4 WHERE dataid = :%5")
                             .arg(key)
                             .arg(number(QStringLiteral("deled")), number(QStringLiteral("child")), QLatin1StringView(table),
                                  QLatin1StringView(name)));
    }
    // UNION ALL promises no order of the rows, so the reader goes by the key and rank in each row
    // and not by where the row comes.
    return parts.join(QStringLiteral(" UNION ALL "));
}

// The period of a date from what the calendar answered: its period, 0 when
// a calendar exists and the date is outside it, else the calendar month of
// "CurrentYear".
int periodFromCalendar(std::optional<int> found, bool calendarExists, const QString& date, const PostingSettings& s)
{
    // The overlap of two periods is already settled here, since the statement took the lowest one.
    if (found)
        return *found;
    // Period 0 stands for "no period": gate refuses such a bill with -8173.
    if (calendarExists)
        return 0;
    // The second parse is tried when the first one gives no valid date; a text neither can read
    // ends as period 0.
    QDate d = usualIsoDate(date);
    if (!d.isValid())
        d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // With currentYear 2024 the date 2024-03-15 gives 3 and 2023-03-15 gives 0. A currentYear of 0
    // or less accepts the month of any year.
    if (!d.isValid() || (s.currentYear > 0 && d.year() != s.currentYear))
        return 0;
    return d.month();
}

} // namespace

// Runs the statement without a date on every call; the answers kept for the session serve
// settingsOn alone.
PostingSettings PostingStore::settings()
{
    return readSettings(nullptr, nullptr);
}

// The session's kept reads, emptied first unless the data stamp still equals the one recorded
// last. A missing stamp, on the first use or after settle reset it, empties them as well. On
// engines other than SQLite each call starts empty.
KeptPostingReads& KeptPostingReads::of(Connection& c)
{
    KeptPostingReads& k = c.sessionState<KeptPostingReads>("posting.reads");
    const Connection::DataStamp now = c.dataStamp();
    // Only SQLite's stamp tells this connection's own writes: elsewhere a
    // session's transaction may change a goods between two of its bills.
    if (c.kind() != EngineKind::Sqlite || !k.m_stamp || *k.m_stamp != now) {
        k.m_settings.clear();
        k.m_goods = std::make_shared<Goods>(); // a posting under way keeps the ones it holds
        k.m_stock = std::make_shared<KeptStock>();
        // Recorded right away, so that on SQLite a second call before any write finds what was
        // read after the first.
        k.m_stamp = now;
    }
    return k;
}

// Ends a posting's use of the kept reads and decides whether the next call may go on with them. It
// has to run after the call's last write: the stamp taken here covers the call's own changes, and
// a later write would move the stamp on and discard everything.
void KeptPostingReads::settle(Connection& c, std::shared_ptr<Goods> goods, std::shared_ptr<KeptStock> stock)
{
    KeptPostingReads& k = c.sessionState<KeptPostingReads>("posting.reads");
    // Goods and stock are compared by pointer. If `of` replaced the containers while this posting
    // held the old ones, what the posting updated is no longer what the session keeps, and neither
    // can be carried on.
    if (c.kind() != EngineKind::Sqlite || !goods || goods != k.m_goods || goods->size() > kMaxGoods || (stock && stock != k.m_stock)) {
        // Without a stamp the next call of `of` empties settings, goods and stock together.
        k.m_stamp.reset(); // read again next time
        return;
    }
    // A null stock means the caller does not vouch for it; the goods and settings are kept all the
    // same. The size limit drops the whole stock and not single rows.
    if (!stock || stock->size() > kMaxStockRows)
        k.m_stock = std::make_shared<KeptStock>(); // the posting may have written stock rows another way
    k.m_stamp = c.dataStamp();
}

// The pointer leads into the hash, so it holds until keepSettings or `of` changes the hash.
// settingsOn copies what it needs before either runs again.
const KeptPostingReads::Settings* KeptPostingReads::findSettings(const QString& key) const
{
    const auto it = m_settings.constFind(key);
    return it == m_settings.cend() ? nullptr : &*it;
}

// A full store is emptied as a whole before the new answer goes in, so after reaching the limit it
// holds one entry again.
void KeptPostingReads::keepSettings(const QString& key, Settings answer)
{
    if (m_settings.size() >= kMaxSettings)
        m_settings.clear();
    m_settings.insert(key, std::move(answer));
}

// Settings, period and look-ups for one bill in a single statement, or from the session's kept
// answer when the same date, type, operator, partner and store were asked under the same data
// stamp. Either way the partner's and store's answers are left in this object, so that
// partnerUsable and storeUsable need no query of their own.
PostingSettings PostingStore::settingsOn(const QString& date, int& period, const BillLookupKeys& keys, BillLookups& found)
{
    KeptPostingReads& kept = KeptPostingReads::of(m_c);
    // Taken from the same `kept` the settings come from. Goods already held stay in use even if
    // `kept` has just been emptied; settle then notices the difference.
    if (!m_goods)
        takeKeptReads(kept);
    // The separator keeps neighbouring texts apart: without it the ids "1" and "23" would give the
    // same key as "12" and "3".
    const QString key = QStringList{date, QString::number(keys.billstyle), keys.operatorId, keys.dcid, keys.ccid}.join(QChar(0x1f));
    if (const KeptPostingReads::Settings* a = kept.findSettings(key)) {
        period = a->period;
        found = a->lookups;
        // Unset when the question was asked with an empty partner id; then nothing may be recorded
        // for it.
        if (a->partnerUsable)
            m_partnerRead = std::pair(keys.dcid, *a->partnerUsable);
        if (a->storeUsable)
            m_storeUsable.insert(keys.ccid, *a->storeUsable);
        return a->settings;
    }
    KeptPostingReads::Settings a;
    a.settings = readSettings(&date, &period, &keys, &found);
    a.period = period;
    a.lookups = found;
    // The optional is filled here, because readSettings sets it whenever dcid is not empty. The
    // test must stay the same in both places.
    if (!keys.dcid.isEmpty())
        a.partnerUsable = m_partnerRead->second;
    if (!keys.ccid.isEmpty())
        a.storeUsable = m_storeUsable.value(keys.ccid);
    kept.keepSettings(key, a);
    return a.settings;
}

// Call it last, once everything is written. The stock is handed on only if this store worked in
// one of the two keeping modes and nothing has marked it forgotten; otherwise settle puts an empty
// one in its place.
void PostingStore::keepReadsForNextCall()
{
    KeptPostingReads::settle(m_c, m_goods, (m_keepStock || m_keepLayers) && !m_stockForgotten ? m_keptStock : nullptr);
}

// Goods and stock are shared with the session and not copied, so what this posting reads or writes
// into them is there for the next one.
void PostingStore::takeKeptReads(KeptPostingReads& kept)
{
    m_goods = kept.goods();
    m_keptStock = kept.stock();
}

// Fetches the kept reads on first use, which also sets m_keptStock. From then on this store stays
// with the same containers, even if the session's are replaced.
QHash<QString, PostingStore::GoodsInfo>& PostingStore::goodsRead()
{
    if (!m_goods)
        takeKeptReads(KeptPostingReads::of(m_c));
    return *m_goods;
}

// Runs one of three variants of the settings statement and sorts its rows by key. `date` needs
// `period`, and `keys` needs both of them and `lookups`, because the variant with the look-ups
// also contains the calendar's placeholders.
PostingSettings PostingStore::readSettings(const QString* date, int* period, const BillLookupKeys* keys, BillLookups* lookups)
{
    // [on SQLite][the variant: plain, with the period, with the look-ups too]
    static const QString texts[2][3] = {{settingsStatement(false, false, false), settingsStatement(false, true, false),
                                         settingsStatement(false, true, true)},
                                        {settingsStatement(true, false, false), settingsStatement(true, true, false),
                                         settingsStatement(true, true, true)}};
    // Per name the preferred side's row wins, then the first by its spelling.
    struct Found {
        // One worse than the ranks 0 and 1 of the statement, so the first row found for a name
        // replaces this empty entry whatever its side.
        int rank = 2;
        QString spelling;
        QString value;
    };
    std::array<Found, SettingKeys> found;
    std::optional<int> periodOfDate;
    bool calendarExists = false;
    // A look-up's row: none when its key finds no row.
    std::optional<std::pair<qint64, qint64>> partnerMarks, storeMarks;
    bool options[3] = {false, false, false}; // options 14, 64 and 98 on
    // The six texts are built once per process; the engine and the arguments given pick one of
    // them.
    BoundQuery q(m_c, texts[m_c.kind() == EngineKind::Sqlite ? 1 : 0][keys ? 2 : date ? 1 : 0]);
    if (date)
        q.bind(QStringLiteral("d"), *date).bind(QStringLiteral("d2"), *date);
    if (keys)
        q.bind(QStringLiteral("b"), keys->billstyle)
            .bind(QStringLiteral("z"), keys->operatorId)
            .bind(QStringLiteral("p"), keys->dcid)
            .bind(QStringLiteral("s"), keys->ccid);
    q.exec();
    while (q.next()) {
        const qint64 key = q.integer(1);
        // Guards the index into `found` below.
        if (key < 0 || key >= SettingKeys)
            continue;
        switch (key) {
        case Option14:
        case Option64:
        case Option98:
            options[key - Option14] = q.integer(2) == 1;
            continue;
        case Calendar:
            // NULL means no period holds the date. The optional stays empty then, because a 0
            // stored in it would count as a period found.
            if (!q.value(2).isNull())
                periodOfDate = int(q.integer(2));
            calendarExists = q.integer(3) > 0;
            continue;
        case BillType:
            // Tells a type without a matching function (found, number 0) from a type that is not
            // in the table.
            lookups->typeFound = true;
            lookups->functionOfName = int(q.integer(0)); // NULL: none
            lookups->auditOrder = int(q.integer(2));
            lookups->typeName = q.text(3);
            continue;
        case Manager:
            lookups->manager = q.integer(2) == 1;
            continue;
        case Partner:
            partnerMarks = std::pair(q.integer(2), q.integer(3));
            continue;
        case Store:
            storeMarks = std::pair(q.integer(2), q.integer(3));
            continue;
        default:
            break;
        }
        Found& f = found[std::size_t(key)];
        const int rank = int(q.integer(0));
        const QString spelling = q.text(3);
        // Where SysData holds both "IniOver" and "iniover", the first wins, as a capital sorts
        // before a small letter. The answer thus does not depend on the order in which the
        // database delivers the rows.
        if (rank < f.rank || (rank == f.rank && spelling < f.spelling))
            f = Found{rank, spelling, q.text(2).trimmed()};
    }
    if (keys) {
        // As isManagerOperator, partnerUsable and storeUsable answer them.
        if (keys->operatorId.isEmpty())
            lookups->manager = false;
        // A missing row counts as not usable, like one marked deleted or one that is a class and
        // not a single record.
        auto usable = [](const auto& marks) { return marks && marks->first == 0 && marks->second == 0; };
        // An empty id is left unrecorded, so a later question about it goes to the database.
        if (!keys->dcid.isEmpty())
            m_partnerRead = std::pair(keys->dcid, usable(partnerMarks));
        if (!keys->ccid.isEmpty())
            m_storeUsable.insert(keys->ccid, usable(storeMarks));
    }
    auto value = [&](SettingKey k) -> const QString& { return found[k].value; };
    PostingSettings s;
    s.booksOpened = value(IniOver) == u"1";
    s.costMode = leadingInteger(value(CostMode));
    // Anything below 1 is raised to 1, so the comparison in gate works with a real period.
    s.jxcPeriod = std::max(1, leadingInteger(value(JxcPeriod)));
    s.endStateIn = value(EndState).compare(u"in", Qt::CaseInsensitive) == 0;
    s.iniDate = value(IniDate);
    s.currentYear = leadingInteger(value(CurrentYear));
    // The stored value reads the other way round: 0 means linked, another number means separate.
    s.linkedToBooks = leadingInteger(value(JxcAndCw)) == 0;
    // The indexes follow the keys: 0 is option 14, 1 is option 64 and 2 is option 98.
    s.negativeStock = options[0];
    s.serialsInBookStock = options[1];
    s.warehouseBillsTakeRows = options[2];
    // Comes after currentYear is set, since periodFromCalendar falls back on it where there is no
    // calendar. Without a date the pointer may be null and is left alone.
    if (date)
        *period = periodFromCalendar(periodOfDate, calendarExists, *date, s);
    return s;
}

// For a date other than the one the settings were read with; `s` supplies currentYear for books
// without a calendar.
int PostingStore::periodOf(const QString& date, const PostingSettings& s)
{
    // The same answer as the settings statement's calendar row.
    static const QString text = QStringLiteral("SELECT %1, COUNT(*) FROM B_Month_jc").arg(kPeriodOfDate);
    BoundQuery q(m_c, text);
    q.bind(QStringLiteral("d"), date).bind(QStringLiteral("d2"), date).exec();
    std::optional<int> found;
    bool calendarExists = false;
    if (q.next()) {
        if (!q.value(0).isNull())
            found = int(q.integer(0));
        calendarExists = q.integer(1) > 0;
    }
    return periodFromCalendar(found, calendarExists, date, s);
}

// The newest period of a snapshot table that lies before the date's own period, or -1 when there
// is none. With snapshots for 2, 3 and 5 and a date in period 5 the answer is 3. The table name
// goes into the statement as text, so it must be a constant of the code.
qint64 PostingStore::snapshotPeriodBefore(const QString& date, const char* table)
{
    const int period = periodOf(date, settings());
    BoundQuery last(m_c, QStringLiteral("SELECT MAX(Period) FROM %1 WHERE Period < :p").arg(QLatin1StringView(table)));
    last.bind(QStringLiteral("p"), period > 0 ? period : 0).exec();
    // MAX over no rows still answers one row holding NULL, so the value is tested for NULL and not
    // just the row for being there.
    const QVariant snapshot = last.next() ? last.value(0) : QVariant();
    return snapshot.isNull() ? -1 : snapshot.toLongLong();
}

// Answers 0 when a bill of this date may be posted, else the code of the first rule it breaks. The
// order of the tests decides which reason is reported when several apply.
int PostingStore::gate(const PostingSettings& s, const QString& date, int period)
{
    if (!s.booksOpened)
        return -8170;
    if (s.costMode == 4)
        return -8074;
    // Cost modes 0 to 3 can be posted. Mode 4 has a code of its own above; any other value ends
    // the call with an exception and not with a code.
    if (s.costMode < 0 || s.costMode > 3)
        throw DbError(QStringLiteral("本账套的成本计算方法 (%1) 不能过账。").arg(s.costMode));
    // The dates are compared as texts, which is right for yyyy-MM-dd with leading zeros:
    // "2024-01-31" sorts before "2024-02-01". An empty iniDate sets no lower limit.
    if (period == 0 || (!s.iniDate.isEmpty() && date < s.iniDate))
        return -8173;
    // Under cost layers a bill may be dated in a closed period: its
    // deltas go into the snapshots of that period on (addSnapshotDeltas).
    if (period < s.jxcPeriod && s.costMode == 0)
        return -8171;
    // Tested after the date rules, so a bill with a wrong date hears of that first.
    if (s.endStateIn)
        return -8172;
    return 0;
}

// The function number belonging to a bill type, found through the type's name; 0 for a type that
// does not exist.
int PostingStore::billTypeFunction(int billstyle)
{
    BoundQuery q(m_c, QStringLiteral("SELECT Name FROM Xb_billstyle WHERE billstyle = :b"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    return q.next() ? functionNumberByCaption(m_c, q.value(0).toString()) : 0;
}

// The same answer from what settingsOn has read already. A query is needed just for a name stored
// with spaces around it.
int PostingStore::billTypeFunction(const BillLookups& found)
{
    if (!found.typeFound)
        return 0;
    // The read matched the name as stored; functionNumberByCaption matches it trimmed.
    return found.typeName.trimmed() == found.typeName ? found.functionOfName : functionNumberByCaption(m_c, found.typeName);
}

// Remembers one partner, the one settingsOn read; a different id is queried on each call and not
// recorded. A missing, deleted or class partner is not usable.
bool PostingStore::partnerUsable(const QString& dcid)
{
    if (m_partnerRead && m_partnerRead->first == dcid)
        return m_partnerRead->second;
    BoundQuery q(m_c, QStringLiteral("SELECT deled, child FROM ction WHERE dataid = :d"));
    q.bind(QStringLiteral("d"), dcid).exec();
    return q.next() && q.value(0).toInt() == 0 && q.value(1).toInt() == 0;
}

// Unlike the partner, the stores asked for are remembered, for as long as this object lives, so a
// change to a store in the meantime is not seen.
bool PostingStore::storeUsable(const QString& ccid)
{
    auto it = m_storeUsable.find(ccid);
    if (it != m_storeUsable.end())
        return *it;
    BoundQuery q(m_c, QStringLiteral("SELECT deled, child FROM stion WHERE dataid = :d"));
    q.bind(QStringLiteral("d"), ccid).exec();
    const bool usable = q.next() && q.value(0).toInt() == 0 && q.value(1).toInt() == 0;
    m_storeUsable.insert(ccid, usable);
    return usable;
}

// Reads the goods not known yet in one statement. One that gtion does not hold stays in the hash
// with its default values, so it is found there as missing and not sought again.
void PostingStore::loadGoods(const QStringList& scids)
{
    QHash<QString, GoodsInfo>& known = goodsRead();
    QStringList wanted; // each once: a goods asked for is in the goods read from here on
    for (const QString& scid : scids)
        if (!scid.isEmpty() && !known.contains(scid)) {
            known.insert(scid, GoodsInfo{}); // missing unless read below
            wanted.append(scid);
        }
    if (wanted.isEmpty())
        return;
    // The costing class's accounts come with the goods (none without a class).
    auto take = [&](GoodsInfo& g, const SqlQuery& q, int from) {
        // Set by a row that was read; the entry placed in advance for a goods without a row keeps
        // its default, and goodsCheck reports it as -6001.
        g.exists = true;
        g.deleted = q.integer(from) != 0;
        g.isClass = q.integer(from + 1) != 0;
        g.tracking = int(q.integer(from + 2));
        g.accounts = {q.text(from + 3), q.text(from + 4), q.text(from + 5), q.text(from + 6), q.text(from + 7)};
        // Kept as the stored integers, since setLastPrices compares them with the integers it
        // would write.
        g.lastPurchase = {q.integer(from + 8), q.integer(from + 9)};
    };
    // `take` reads these ten by position, counted from `from`; new columns belong at the end.
    static const QString columns = QStringLiteral(
        "g.deled, g.child, g.hz_pz, p.Pacid, p.Iacid, p.Oacid, p.Cacid, p.Wacid, g.zjPrice, g.agizj_price");
    if (NumberedKeysQuery::fits(m_c, wanted.size())) {
        // v.n is the place of the key in `wanted`, so the row need not repeat the id. SQLite keeps
        // the table order of a CROSS JOIN, so the few keys lead and gtion is searched by dataid.
        // Passing "%1" for %1 puts the marker back for the query class to fill with the values.
        static const NumberedKeysQuery few(QStringLiteral("WITH v(n, k) AS (VALUES %1) SELECT v.n, %2 FROM v CROSS JOIN gtion g "
                                                          "LEFT JOIN xb_sp_pro p ON p.dataid = g.GoodsProp WHERE g.dataid = v.k")
                                               .arg(QStringLiteral("%1"), columns),
                                           1);
        few.run(
            m_c, wanted.size(), [&](qsizetype k, int) -> const QString& { return wanted[k]; },
            [&](qsizetype k, const SqlQuery& q) { take(known[wanted[k]], q, 1); });
        return;
    }
    // For the longer lists: here the row names its goods, and "%1" passed for the second marker
    // leaves the place where the list of ids goes.
    static const KeyListQuery read(QStringLiteral("SELECT g.dataid, %1 FROM gtion g LEFT JOIN xb_sp_pro p ON p.dataid = g.GoodsProp "
                                                  "WHERE g.dataid IN (%2)")
                                       .arg(columns, QStringLiteral("%1")),
                                   1);
    read.run(
        m_c, {wanted}, [](BoundQuery&) {}, [&](const SqlQuery& q) { take(known[q.text(0)], q, 1); });
}

// Loads the goods on first request. The reference leads into the shared hash and may be lost when
// another goods is added, so copy what is needed before asking for the next one.
const PostingStore::GoodsInfo& PostingStore::goods(const QString& scid)
{
    const QHash<QString, GoodsInfo>& read = goodsRead();
    auto it = read.constFind(scid);
    if (it == read.constEnd()) {
        loadGoods({scid});
        it = read.constFind(scid);
    }
    if (it == read.constEnd()) { // an empty id names no goods
        static const GoodsInfo none;
        return none;
    }
    return *it;
}

// 0 for a goods that can stand on a bill, -6001 for one missing or deleted, -6003 for a class. A
// deleted class answers -6001.
int PostingStore::goodsCheck(const QString& scid)
{
    const GoodsInfo& g = goods(scid);
    if (!g.exists || g.deleted)
        return -6001;
    return g.isClass ? -6003 : 0;
}

bool PostingStore::batchTracked(const QString& scid)
{
    return goods(scid).tracking == 1;
}

const GoodsAccounts& PostingStore::goodsAccounts(const QString& scid)
{
    return goods(scid).accounts;
}

// Asked of the database on each call; it is not among the settings kept for the session.
bool PostingStore::physicalStockStarted()
{
    return readSysValue(m_c, QStringLiteral("factstocks"), SysValueSide::Trade).trimmed() == u"1";
}

// ---- headers -----------------------------------------------------------------

// A bill or order header into its table; its new dcode.
qint64 PostingStore::insertHeadRow(const QString& insert, const BillHead& h, const QString& failure)
{
    // `failure` is the message for the user, so that bills and orders share this insert and still
    // name what was not written.
    InsertQuery q(m_c, insert, QStringLiteral("dcode"));
    bindHead(q.query(), h);
    const qint64 dcode = q.run();
    if (dcode <= 0)
        throw DbError(failure);
    return dcode;
}

qint64 PostingStore::insertHead(const BillHead& h)
{
    static const QString insert = insertStatement(QStringLiteral("sd_lead"), kHeadColumns);
    return insertHeadRow(insert, h, QStringLiteral("单据表头没有写入。"));
}

// Writes PostSeq and VchState in the same INSERT. Draft and DJJE are taken from `h` as they are,
// so the caller must have set the values of a posted bill there; finishPost is the other way to do
// it, by a later UPDATE.
qint64 PostingStore::insertPostedHead(const BillHead& h, qint64 postSeq, int vchState)
{
    static const QString insert = insertStatement(QStringLiteral("sd_lead"), kHeadColumns + QStringLiteral(", PostSeq, VchState"));
    InsertQuery q(m_c, insert, QStringLiteral("dcode"));
    bindHead(q.query(), h);
    q.query().bind(QStringLiteral("PostSeq"), postSeq).bind(QStringLiteral("VchState"), vchState);
    const qint64 dcode = q.run();
    if (dcode <= 0)
        throw DbError(QStringLiteral("单据表头没有写入。"));
    return dcode;
}

// Overwrites every column of kHeadColumns, so `h` must be complete: a field left empty is stored
// empty. PostSeq, PostedTo, RED_ndx and GXZT are not in the list and keep their values.
void PostingStore::updateHead(qint64 dcode, const BillHead& h)
{
    QStringList sets;
    // Each name serves twice: "Number" becomes "Number = :Number".
    for (const QString& c : kHeadColumns.split(u','))
        sets.append(c.trimmed() + QStringLiteral(" = :") + c.trimmed());
    BoundQuery q(m_c, QStringLiteral("UPDATE sd_lead SET %1 WHERE dcode = :dcode").arg(sets.join(QStringLiteral(", "))));
    bindHead(q, h);
    q.bind(QStringLiteral("dcode"), dcode).exec();
}

// A stored header with its reversal mark, posting number and lock value. Bills of type 125 are
// treated as if they did not exist.
std::optional<StoredHead> PostingStore::head(qint64 dcode)
{
    BoundQuery q(m_c,
                 QStringLiteral("SELECT %1, RED_ndx, PostSeq, GXZT FROM sd_lead WHERE dcode = :d AND billstyle <> 125").arg(kHeadColumns));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next())
        return std::nullopt;
    StoredHead s;
    s.head = readHead(q, 0);
    s.head.dcode = dcode;
    // The columns added after the list start at its length: with its 32 names RED_ndx is column
    // 32, PostSeq 33 and GXZT 34. Counting keeps this right when the list grows.
    const int n = int(kHeadColumns.split(u',').size());
    s.redNdx = q.value(n).toString();
    s.postSeq = q.value(n + 1).toLongLong();
    s.gxzt = q.value(n + 2).toInt();
    return s;
}

// As head, but a bill in any state other than 2 answers as not found, so callers need not test the
// state themselves.
std::optional<StoredHead> PostingStore::postedHead(qint64 dcode)
{
    std::optional<StoredHead> h = head(dcode);
    if (!h || h->head.draft != 2)
        return std::nullopt;
    return h;
}

// Every stored state a posting comes from: a draft, waiting for audit, in
// audit (the audit list posts it once its last level audited) or marked wrong.
void PostingStore::markDraftPosted(qint64 draft, qint64 posted)
{
    // A bill in another state, or none at all, matches no row, and the statement then changes
    // nothing without an error.
    BoundQuery q(m_c, QStringLiteral("UPDATE sd_lead SET PostedTo = :p WHERE dcode = :d AND Draft IN (1, 4, 5, 6)"));
    q.bind(QStringLiteral("p"), posted).bind(QStringLiteral("d"), draft).exec();
}

// The dcode a draft was posted as. 0 is the value deletePostedBill puts back when the posted bill
// goes.
qint64 PostingStore::postedFrom(qint64 draft)
{
    BoundQuery q(m_c, QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :d"));
    return q.bind(QStringLiteral("d"), draft).exec().scalar().toLongLong();
}

// Setting Draft to 2 is what lets the bill count: the queries for taken quantities, latest prices
// and unit costs join the header on that state and pass over its rows until then.
void PostingStore::finishPost(qint64 dcode, qint64 postSeq, const Decimal& dTotal)
{
    BoundQuery q(m_c, QStringLiteral("UPDATE sd_lead SET Draft = 2, PostSeq = :s, DJJE = :t WHERE dcode = :d"));
    q.bind(QStringLiteral("s"), postSeq).bind(QStringLiteral("t"), u4(dTotal)).bind(QStringLiteral("d"), dcode).exec();
}

// Marks the header and its rows, because the searches for live rows test RED_ndx on dly and do not
// look at the header's mark. The lock value goes up in the same statement.
void PostingStore::markReversed(qint64 dcode)
{
    BoundQuery(m_c, QStringLiteral("UPDATE sd_lead SET RED_ndx = 'T', GXZT = GXZT + 1 WHERE dcode = :d"))
        .bind(QStringLiteral("d"), dcode)
        .exec();
    BoundQuery(m_c, QStringLiteral("UPDATE dly SET RED_ndx = 'T' WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
}

// Removes all that hangs on a draft except its header. Rows in dly are not touched.
void PostingStore::deleteDraftRows(qint64 dcode)
{
    for (const char* table : {"cddraft", "F_xlh", "cddraftxulie"})
        BoundQuery(m_c, QStringLiteral("DELETE FROM %1 WHERE dcode = :d").arg(QLatin1StringView(table)))
            .bind(QStringLiteral("d"), dcode)
            .exec();
    // A draft's fee items and settled delivery lines (a posted bill keeps
    // its own in the same tables).
    BoundQuery(m_c, QStringLiteral("DELETE FROM J_FYtoMx WHERE dcode IN (SELECT dcode FROM sd_lead WHERE dcode = :d AND Draft <> 2)"))
        .bind(QStringLiteral("d"), dcode)
        .exec();
    // For a posted bill the subquery gives nothing and the lines stay. It gives nothing for a
    // missing header either, so this has to run while the header is still there.
    BoundQuery(m_c, QStringLiteral("DELETE FROM J_Fhjs_dj WHERE jsdcode IN (SELECT dcode FROM sd_lead WHERE dcode = :d AND Draft <> 2)"))
        .bind(QStringLiteral("d"), dcode)
        .exec();
}

// 0 when a posted bill may still be changed, -8146 when one of its rows has a KP_total, -8178 when
// something later has taken from it. The first reason found is the one reported.
int PostingStore::changeBlock(qint64 dcode)
{
    BoundQuery invoiced(m_c, QStringLiteral("SELECT 1 FROM dly WHERE dcode = :d AND KP_total <> 0"));
    if (invoiced.bind(QStringLiteral("d"), dcode).exec().next())
        return -8146;
    if (takenByLaterBill(dcode))
        return -8178;
    // Catches quantities recorded on the rows themselves, in addition to the bills found by their
    // reference above.
    BoundQuery counted(m_c, QStringLiteral("SELECT 1 FROM dly WHERE dcode = :d AND ToQty <> 0"));
    return counted.bind(QStringLiteral("d"), dcode).exec().next() ? -8178 : 0;
}

// True when a row of another posted, unreversed bill names a row of this one as its source.
// References within the same bill do not count, nor do those from drafts.
bool PostingStore::takenByLaterBill(qint64 dcode)
{
    // "Sourcedj_jlid <> 0" as the index of source rows states it.
    BoundQuery taken(m_c,
                     QStringLiteral("SELECT 1 FROM dly s JOIN dly t ON t.Sourcedj_jlid = s.dj_jlid JOIN sd_lead h ON h.dcode = t.dcode "
                                    "WHERE s.dcode = :d AND t.Sourcedj_jlid <> 0 AND t.dcode <> s.dcode AND h.Draft = 2 "
                                    "AND t.red_Z = 'F' AND t.RED_ndx = 'F'"));
    return taken.bind(QStringLiteral("d"), dcode).exec().next();
}

// Deletes the stock moves, serials and rows before the header, then clears PostedTo in the draft
// the bill came from, which would otherwise point to a dcode that is gone. Stock and prices are
// not corrected here.
void PostingStore::deletePostedBill(qint64 dcode)
{
    for (const char* table : {"kc_mx", "D_djxlh", "dly", "sd_lead"})
        BoundQuery(m_c, QStringLiteral("DELETE FROM %1 WHERE dcode = :d").arg(QLatin1StringView(table)))
            .bind(QStringLiteral("d"), dcode)
            .exec();
    BoundQuery(m_c, QStringLiteral("UPDATE sd_lead SET PostedTo = 0 WHERE PostedTo = :d")).bind(QStringLiteral("d"), dcode).exec();
}

// The header and the draft's PostedTo stay, so the bill can be given new rows under the dcode it
// has.
void PostingStore::deletePostedRows(qint64 dcode)
{
    for (const char* table : {"kc_mx", "D_djxlh", "dly"})
        BoundQuery(m_c, QStringLiteral("DELETE FROM %1 WHERE dcode = :d").arg(QLatin1StringView(table)))
            .bind(QStringLiteral("d"), dcode)
            .exec();
}

// Counted up inside the statement, so no value read earlier can be written back. markReversed
// raises the same counter itself.
void PostingStore::bumpLockValue(qint64 dcode)
{
    BoundQuery(m_c, QStringLiteral("UPDATE sd_lead SET GXZT = GXZT + 1 WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
}

void PostingStore::deleteDraft(qint64 dcode)
{
    // Must come before the header is deleted: two of its statements look at the header to learn
    // that the bill is not posted.
    deleteDraftRows(dcode);
    BoundQuery(m_c, QStringLiteral("DELETE FROM sd_lead WHERE dcode = :d AND Draft <> 2")).bind(QStringLiteral("d"), dcode).exec();
}

// ---- rows ------------------------------------------------------------------

qint64 PostingStore::insertRow(RowTable table, qint64 dcode, const BillRow& r, const StoredExtras& x)
{
    // The list form throws unless it gets one valid id per row, so there is a first element to
    // return.
    return insertRows(table, dcode, {r}, {x}).first();
}

// rows[i] is written with extras[i], so `extras` must be at least as long as `rows`. Either a
// valid id comes back for each row or the call throws.
QList<qint64> PostingStore::insertRows(RowTable table, qint64 dcode, const QList<BillRow>& rows, const QList<StoredExtras>& extras)
{
    auto columns = [] {
        // dcode comes first, ahead of kRowColumns; the values streamed below begin with it for the
        // same reason.
        QStringList out{QStringLiteral("dcode")};
        for (const QString& c : kRowColumns.split(u','))
            out.append(c.trimmed());
        return out;
    };
    static const KeyedInsert insertPosted(QStringLiteral("dly"), columns(), QStringLiteral("dj_jlid"));
    static const KeyedInsert insertDraft(QStringLiteral("cddraft"), columns(), QStringLiteral("dj_jlid"));
    const QList<qint64> ids =
        (table == RowTable::Posted ? insertPosted : insertDraft).run(m_c, rows.size(), [&](RowBinder& b, qsizetype i) {
            const BillRow& r = rows[i];
            const StoredExtras& x = extras[i];
            // Money and account rows carry their debit and credit when the client sent neither.
            Decimal jf = r.jfTotal, df = r.dfTotal;
            // A total of 50 becomes a debit of 50, a total of -30 a credit of 30, so neither side
            // is stored negative by this rule. If the client sent one of the two sides, both are
            // stored as sent.
            if (!x.goodsRow && jf.isZero() && df.isZero()) {
                if (r.total.isNegative())
                    df = -r.total;
                else
                    jf = r.total;
            }
            // The values go by position, in the order of kRowColumns after the dcode. Two of the
            // same type exchanged here would be stored in each other's column without an error.
            b << dcode << r.billstyle << r.date << r.period << r.acid << r.dcid << r.zcid << r.ccid << r.ccid2 << r.scid << r.proctid
              << r.zcid2 << (r.redZ == u"T" ? QStringLiteral("T") : QStringLiteral("F"));
            for (const QString& z : r.zdy)
                b << z;
            // The last two belong to DJ_BZmx, 1 for a goods row and 2 for any other, and to FamB,
            // a single letter.
            b << r.spPh << r.scRq << r.goodsNo << r.cbsf << r.unit << r.usedType << u8(r.qty) << u8(r.price) << u4(r.total) << u8(r.agi)
              << u8(r.agiPrice) << u4(r.agiTotal) << u8(r.cbPrice) << u4(r.cbTotal) << u8(r.tax) << u8(r.hsPrice) << u4(r.hsTotal)
              << u4(r.cjTotal) << u4(jf) << u4(df) << r.notes << r.xlBh << r.sourceRow << u4(r.kpTotal) << (x.goodsRow ? 1 : 2)
              << QString(QChar::fromLatin1(x.famB));
        });
    // Too few ids, or one that is not positive, fails the whole bill: later steps tie stock moves
    // and source quantities to these ids.
    if (ids.size() != rows.size() || std::any_of(ids.begin(), ids.end(), [](qint64 id) { return id <= 0; }))
        throw DbError(QStringLiteral("单据明细没有写入。"));
    return ids;
}

// Serials of a draft go to F_xlh, from where draftSerials reads them and deleteDraftRows removes
// them.
void PostingStore::insertDraftSerial(qint64 dcode, const BillSerial& s)
{
    BoundQuery q(m_c,
                 QStringLiteral(
                     "INSERT INTO F_xlh (dcode, billstyle, VC_lno, scid, dcid, ccid, zcid, ddataid, xlh_no, "
                     "KC_SP_BH, KC_SC_RQ, tag, QTY, usedtype) VALUES (:d, :b, :l, :s, :dc, :c, :z, :dd, :x, :ph, :rq, :t, :q, :u)"));
    q.bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("b"), s.billstyle)
        .bind(QStringLiteral("l"), s.lineNo)
        .bind(QStringLiteral("s"), s.scid)
        .bind(QStringLiteral("dc"), s.dcid)
        .bind(QStringLiteral("c"), s.ccid)
        .bind(QStringLiteral("z"), s.zcid)
        .bind(QStringLiteral("dd"), s.ddataid)
        .bind(QStringLiteral("x"), s.xlhNo)
        .bind(QStringLiteral("ph"), s.spPh)
        .bind(QStringLiteral("rq"), s.scRq)
        .bind(QStringLiteral("t"), s.tag)
        .bind(QStringLiteral("q"), u8(s.qty))
        .bind(QStringLiteral("u"), s.usedType)
        .exec();
}

// The serials in the order of their ids. The fields are filled by column position, so the SELECT
// and the lines in the loop must keep the same order.
QList<BillSerial> PostingStore::draftSerials(qint64 dcode)
{
    BoundQuery q(m_c,
                 QStringLiteral("SELECT billstyle, VC_lno, scid, dcid, ccid, zcid, ddataid, xlh_no, KC_SP_BH, KC_SC_RQ, tag, QTY, usedtype "
                                "FROM F_xlh WHERE dcode = :d ORDER BY ID"));
    q.bind(QStringLiteral("d"), dcode).exec();
    QList<BillSerial> out;
    while (q.next()) {
        BillSerial s;
        int i = 0;
        s.billstyle = q.value(i++).toInt();
        s.lineNo = q.value(i++).toInt();
        s.scid = q.value(i++).toString();
        s.dcid = q.value(i++).toString();
        s.ccid = q.value(i++).toString();
        s.zcid = q.value(i++).toString();
        s.ddataid = q.value(i++).toString();
        s.xlhNo = q.value(i++).toString();
        s.spPh = q.value(i++).toString();
        s.scRq = q.value(i++).toString();
        s.tag = q.value(i++).toInt();
        s.qty = qty(q.value(i++));
        s.usedType = q.value(i++).toInt();
        out.append(s);
    }
    return out;
}

// All rows of a bill from the posted or the draft table, in the order of their ids; an unknown
// dcode gives an empty list.
QList<PostedRow> PostingStore::rowsOf(RowTable table, qint64 dcode)
{
    BoundQuery q(m_c,
                 QStringLiteral("SELECT dj_jlid, %1 FROM %2 WHERE dcode = :d ORDER BY dj_jlid")
                     .arg(kRowColumns, QLatin1StringView(rowTableName(table))));
    q.bind(QStringLiteral("d"), dcode).exec();
    QList<PostedRow> out;
    while (q.next()) {
        PostedRow p;
        p.id = q.value(0).toLongLong();
        // Column 0 is the row's id, so the columns of kRowColumns begin at 1.
        int i = 1;
        auto t = [&] { return q.value(i++).toString(); };
        auto n = [&] { return q.value(i++).toLongLong(); };
        // d8 reads what insertRows wrote with u8, and d4 what it wrote with u4. Using the wrong
        // one would move the decimal point.
        auto d8 = [&] { return qty(q.value(i++)); };
        auto d4 = [&] { return money(q.value(i++)); };
        BillRow& r = p.row;
        r.dcode = dcode;
        r.billstyle = int(n());
        r.date = t();
        r.period = int(n());
        r.acid = t();
        r.dcid = t();
        r.zcid = t();
        r.ccid = t();
        r.ccid2 = t();
        r.scid = t();
        r.proctid = t();
        r.zcid2 = t();
        r.redZ = t();
        for (QString& z : r.zdy)
            z = t();
        r.spPh = t();
        r.scRq = t();
        r.goodsNo = int(n());
        r.cbsf = int(n());
        r.unit = int(n());
        r.usedType = int(n());
        r.qty = d8();
        r.price = d8();
        r.total = d4();
        r.agi = d8();
        r.agiPrice = d8();
        r.agiTotal = d4();
        r.cbPrice = d8();
        r.cbTotal = d4();
        r.tax = d8();
        r.hsPrice = d8();
        r.hsTotal = d4();
        r.cjTotal = d4();
        r.jfTotal = d4();
        r.dfTotal = d4();
        r.notes = t();
        r.xlBh = n();
        r.sourceRow = n();
        r.kpTotal = d4();
        // DJ_BZmx is passed over; without the call the family letter below would be taken from
        // this column.
        n(); // DJ_BZmx
        const QString fam = t();
        // A row stored without a family letter counts as 'O'.
        p.famB = fam.isEmpty() ? 'O' : fam.at(0).toLatin1();
        out.append(p);
    }
    return out;
}

// The cost price a posted row was written with. There is none when the row belongs to another
// goods, its bill is not posted, or either reversal mark is set, so a wrong reference yields no
// cost instead of a foreign one.
std::optional<Decimal> PostingStore::postedRowUnitCost(qint64 rowId, const QString& scid)
{
    BoundQuery q(m_c,
                 QStringLiteral("SELECT d.cbprice FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                "WHERE d.dj_jlid = :r AND d.scid = :s AND h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F'"));
    q.bind(QStringLiteral("r"), rowId).bind(QStringLiteral("s"), scid).exec();
    if (!q.next())
        return std::nullopt;
    return qty(q.value(0));
}

// ---- stock -----------------------------------------------------------------

void PostingStore::lockGoods(QStringList goods, StockBook& book)
{
    // One global order: every posting creates and locks the goods it touches
    // sorted by id, so two postings never wait for each other in a circle.
    goods = distinctSorted(goods);
    if (m_keepStock) {
        // The pools the session's last bills left are taken as they are.
        QStringList unknown;
        for (const QString& scid : std::as_const(goods)) {
            if (const auto it = m_keptStock->pools.constFind(scid); it != m_keptStock->pools.constEnd()) {
                m_poolIds.insert(scid, it->id);
                book.pools.insert(scid, it->pool);
            } else {
                unknown.append(scid);
            }
        }
        // What is left is still sorted and free of duplicates, since it was collected in order;
        // the locking below depends on the one and the count in `read` on the other.
        goods = std::move(unknown);
    }
    if (goods.isEmpty())
        return;
    // What was read goes into the kept stock too.
    const auto keepRead = [&] {
        if (m_keepStock)
            for (const QString& scid : std::as_const(goods))
                m_keptStock->pools.insert(scid, {m_poolIds.value(scid), book.pools.value(scid)});
    };
    // An existing pool is left as it is, so running this for goods that partly have one is
    // harmless to their values.
    static const KeyListQuery create(QStringLiteral("INSERT INTO sckgoods_cb (scid) VALUES %1 ON CONFLICT (scid) DO NOTHING"), 1,
                                     KeyListQuery::Form::ValuesRows);
    static const KeyListQuery lock(QStringLiteral(
                                       "SELECT scid, ID, qty, total, last_avg FROM sckgoods_cb WHERE scid IN (%1) ORDER BY scid"),
                                   1);
    // Sorting within the locking statement carries the one order of goods into the row locks.
    static const KeyListQuery lockForUpdate(QStringLiteral("SELECT scid, ID, qty, total, last_avg FROM sckgoods_cb WHERE scid IN (%1) "
                                                           "ORDER BY scid FOR UPDATE"),
                                            1);
    static const NumberedKeysQuery few(QStringLiteral("WITH v(n, k) AS (VALUES %1) SELECT v.n, c.ID, c.qty, c.total, c.last_avg FROM v "
                                                      "CROSS JOIN sckgoods_cb c WHERE c.scid = v.k"),
                                       1);
    const bool rowLocks = !m_c.rowLockClause().isEmpty();
    // Reads the pools into the book and tells whether every goods had one. It can simply count,
    // because `goods` has no duplicates and scid is unique in the table.
    auto read = [&] {
        qsizetype found = 0;
        // Column 0 names the goods (its id, or its number in `goods`).
        auto take = [&](const QString& scid, const SqlQuery& q) {
            m_poolIds.insert(scid, q.integer(1));
            CostPool& p = book.pools[scid];
            p.value.qty = Decimal(q.integer(2), Q);
            p.value.total = Decimal(q.integer(3), M);
            p.lastAvg = Decimal(q.integer(4), Q);
            ++found;
        };
        // This form has no FOR UPDATE, so it is closed to engines with row locks, however few the
        // goods are.
        if (!rowLocks && NumberedKeysQuery::fits(m_c, goods.size()))
            few.run(
                m_c, goods.size(), [&](qsizetype k, int) -> const QString& { return goods[k]; },
                [&](qsizetype k, const SqlQuery& q) { take(goods[k], q); });
        else
            (rowLocks ? lockForUpdate : lock)
                .run(
                    m_c, {goods}, [](BoundQuery&) {}, [&](const SqlQuery& q) { take(q.text(0), q); });
        return found == goods.size();
    };
    // Without row locks (SQLite) the transaction holds the whole file, so
    // the pools are read first and created only when one is missing (a
    // goods' first posting); with them, creating first keeps the one order.
    if (!rowLocks && read()) {
        keepRead();
        return;
    }
    // With row locks this runs for every posting; on SQLite it runs when the first read came up
    // short, and the second read then fills in the pools just created along with the others.
    create.run(
        m_c, {goods}, [](BoundQuery&) {}, [](const SqlQuery&) {});
    if (!read())
        throw DbError(QStringLiteral("商品的库存行不能建立。"));
    keepRead();
}

// Throws for a goods that lockGoods has not handled, so a posting cannot go on with an id of 0.
qint64 PostingStore::poolId(const QString& scid) const
{
    const auto it = m_poolIds.constFind(scid);
    if (it == m_poolIds.constEnd())
        throw DbError(QStringLiteral("商品 %1 的库存行没有锁定。").arg(scid));
    return *it;
}

// Brings the warehouse row of each key into the book: from the kept stock, by its id if this store
// has met the key before, by its key otherwise, and newly created where none exists. Afterwards
// each key has a value in the book and an id in m_warehouseIds, which saveBook and writeMoves rely
// on.
void PostingStore::loadWarehouses(const QList<WarehouseKey>& keys, StockBook& book)
{
    // The keys not in the book yet, each once (wantedAt: its place in
    // `wanted`, plus 1), and the row found for each: a key's row is the one of
    // its lowest id, however many reads or rows name it.
    struct Found {
        qint64 id = 0;
        StockValue value;
    };
    QList<WarehouseKey> wanted;
    QHash<WarehouseKey, qsizetype> wantedAt;
    QList<qsizetype> byKey; // the wanted keys without a known row
    QStringList knownIds;
    for (const WarehouseKey& key : keys) {
        // A key already in the book keeps its value there, which may have been changed since it
        // was read.
        if (book.warehouses.contains(key))
            continue;
        if (m_keepStock)
            if (const auto kept = m_keptStock->warehouses.constFind(key); kept != m_keptStock->warehouses.constEnd()) {
                m_warehouseIds.insert(key, kept->id);
                book.warehouses.insert(key, kept->value);
                continue;
            }
        // The subscript inserts 0 for a new key, which means "not seen". The first key is then
        // appended at index 0 and recorded as 1, so a place can be told from that 0.
        qsizetype& at = wantedAt[key];
        if (at != 0)
            continue;
        wanted.append(key);
        at = wanted.size();
        // A row found for an earlier bill of the same call is read by its id.
        if (const auto known = m_warehouseIds.constFind(key); known != m_warehouseIds.constEnd())
            knownIds.append(QString::number(*known));
        else
            byKey.append(wanted.size() - 1);
    }
    if (wanted.isEmpty())
        return;
    std::vector<Found> found(wanted.size());
    auto take = [&](qsizetype k, const SqlQuery& q, int from) {
        const qint64 id = q.integer(from);
        Found& f = found[k];
        // Rows with the ids 7, 5 and 9 for one key leave 5: 7 is taken first, 5 replaces it and 9
        // is passed over. The order in which the reads deliver them thus makes no difference.
        if (f.id != 0 && f.id < id)
            return;
        f.id = id;
        f.value.qty = Decimal(q.integer(from + 1), Q);
        f.value.total = Decimal(q.integer(from + 2), M);
    };
    // A row that names its key: one of the wanted ones, or none.
    auto takeNamed = [&](const SqlQuery& q) {
        // An unknown key looks up as 0 and is dropped. That is needed for the read by goods and
        // store, which returns more than was asked.
        if (const qsizetype at = wantedAt.value({q.text(0), q.text(1), q.text(2)}); at > 0)
            take(at - 1, q, 3);
    };
    static const KeyListQuery byId(QStringLiteral("SELECT scid, ccid, KC_SP_BH, ID, qty, total FROM sckgoods WHERE ID IN (%1)"), 1);
    byId.run(
        m_c, {knownIds}, [](BoundQuery&) {}, takeNamed);
    // The first row of each key by its id is the warehouse row (the others are layers of another mode).
    if (NumberedKeysQuery::fits(m_c, byKey.size())) {
        static const NumberedKeysQuery few(QStringLiteral("WITH v(n, s, c, b) AS (VALUES %1) SELECT v.n, g.ID, g.qty, g.total FROM v "
                                                          "CROSS JOIN sckgoods g WHERE g.scid = v.s AND g.ccid = v.c AND g.dcid = '' "
                                                          "AND g.KC_SP_BH = v.b AND g.KC_SC_RQ = ''"),
                                           3);
        few.run(
            m_c, byKey.size(),
            [&](qsizetype k, int part) -> const QString& {
                const WarehouseKey& key = wanted[byKey[k]];
                // The parts must follow the columns s, c and b of the statement above.
                return part == 0 ? key.scid : part == 1 ? key.ccid : key.batch;
            },
            [&](qsizetype k, const SqlQuery& q) { take(byKey[k], q, 1); });
    } else {
        // Two IN lists read every pairing: for the keys (A, 1) and (B, 2) the rows of (A, 2) and
        // (B, 1) come too, and so do batches no one asked for. takeNamed drops them.
        static const KeyListQuery byGoodsAndStore(QStringLiteral(
                                                      "SELECT scid, ccid, KC_SP_BH, ID, qty, total FROM sckgoods WHERE scid IN (%1) "
                                                      "AND ccid IN (%2) AND dcid = '' AND KC_SC_RQ = '' ORDER BY ID"),
                                                  2);
        QStringList goods, stores;
        for (const qsizetype k : byKey) {
            goods.append(wanted[k].scid);
            stores.append(wanted[k].ccid);
        }
        byGoodsAndStore.run(
            m_c, {distinctSorted(goods), distinctSorted(stores)}, [](BoundQuery&) {}, takeNamed);
    }
    QList<qsizetype> missing;
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        // Id 0 is the default of an entry no read has touched, so this key has no row yet and gets
        // one below.
        if (found[k].id == 0) {
            missing.append(k);
            continue;
        }
        m_warehouseIds.insert(wanted[k], found[k].id);
        book.warehouses.insert(wanted[k], found[k].value);
        if (m_keepStock)
            m_keptStock->warehouses.insert(wanted[k], {found[k].id, found[k].value});
    }
    static const KeyedInsert create(QStringLiteral("sckgoods"),
                                    {QStringLiteral("scid"), QStringLiteral("ccid"), QStringLiteral("dcid"), QStringLiteral("KC_SP_BH")},
                                    QStringLiteral("ID"));
    // The ids answer to `missing` by position. The new rows start at zero in the book, and in the
    // kept stock too if that is in use.
    const QList<qint64> ids = create.run(m_c, missing.size(), [&](RowBinder& b, qsizetype i) {
        const WarehouseKey& key = wanted[missing[i]];
        b << key.scid << key.ccid << QString() << key.batch;
    });
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const WarehouseKey& key = wanted[missing[i]];
        if (ids[i] <= 0)
            throw DbError(QStringLiteral("商品 %1 在仓库 %2 的库存行不能建立。").arg(key.scid, key.ccid));
        m_warehouseIds.insert(key, ids[i]);
        book.warehouses[key] = StockValue{};
        if (m_keepStock)
            m_keptStock->warehouses.insert(key, {ids[i], StockValue{}});
    }
}

// The row of a partner's position: as a warehouse row, but with the partner in dcid. It is read or
// created singly and does not go into the kept stock.
void PostingStore::loadPosition(const PositionKey& key, StockBook& book)
{
    if (book.positions.contains(key))
        return;
    // Enters a zero value at once, which stands if no row is found. It also marks the position as
    // loaded for the test above.
    StockValue& v = book.positions[key];
    BoundQuery q(m_c,
                 QStringLiteral("SELECT ID, qty, total FROM sckgoods WHERE scid = :s AND ccid = :c AND dcid = :d "
                                "AND KC_SP_BH = :b AND KC_SC_RQ = '' ORDER BY ID"));
    q.bind(QStringLiteral("s"), key.scid)
        .bind(QStringLiteral("c"), key.ccid)
        .bind(QStringLiteral("d"), key.dcid)
        .bind(QStringLiteral("b"), key.batch)
        .exec();
    // The lowest id wins, as for warehouse rows; any further rows of the same key are not read.
    if (q.next()) {
        m_positionIds.insert(key, q.value(0).toLongLong());
        v.qty = qty(q.value(1));
        v.total = money(q.value(2));
        return;
    }
    InsertQuery ins(m_c, QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, KC_SP_BH) VALUES (:s, :c, :d, :b)"), QStringLiteral("ID"));
    ins.query()
        .bind(QStringLiteral("s"), key.scid)
        .bind(QStringLiteral("c"), key.ccid)
        .bind(QStringLiteral("d"), key.dcid)
        .bind(QStringLiteral("b"), key.batch);
    m_positionIds.insert(key, ins.run());
}

// The positions the cost rows refer to, all in the one given store. Rows that share goods, partner
// and batch cost one read, as loadPosition returns at once for a position in the book.
void PostingStore::loadPositions(const QString& virtualStore, const QList<CostRow>& rows, StockBook& book)
{
    for (const CostRow& r : rows)
        loadPosition({r.scid, virtualStore, r.partner, r.batch}, book);
}

// Locks the goods' pools, then reads the warehouse rows. That order matters: the warehouse rows
// are read without a lock of their own, so it is the pool's lock that keeps another posting of the
// same goods away. `goods` should therefore name the goods of all the rows.
StockBook PostingStore::lockAndLoad(const QStringList& goods, const QList<CostRow>& rows)
{
    StockBook book;
    lockGoods(goods, book);
    QList<WarehouseKey> keys;
    for (const CostRow& r : rows) {
        keys.append({r.scid, r.ccid, r.batch});
        // A row with a second store changes the stock there too, so both rows must be in the book.
        if (!r.ccid2.isEmpty())
            keys.append({r.scid, r.ccid2, r.batch});
    }
    loadWarehouses(keys, book);
    return book;
}

// The same for moves already stored, as when a posted bill is undone: the stock they touched is
// loaded, with the pools locked first.
StockBook PostingStore::lockAndLoadMoves(const QStringList& goods, const QList<PostedMove>& moves)
{
    StockBook book;
    lockGoods(goods, book);
    QList<WarehouseKey> keys;
    for (const PostedMove& m : moves) {
        // An empty dcid is a warehouse's stock, any other value a partner's position; writeMoves
        // makes the same distinction.
        if (m.move.dcid.isEmpty())
            keys.append({m.move.scid, m.move.ccid, m.move.batch});
        else
            loadPosition({m.move.scid, m.move.ccid, m.move.dcid, m.move.batch}, book);
    }
    loadWarehouses(keys, book);
    return book;
}

namespace {

// The stock rows (warehouse rows or partners' positions) whose values changed.
template <typename Key>
void saveStockRows(KeyedUpdate& rows, const QHash<Key, StockValue>& before, const QHash<Key, StockValue>& after,
                   const QHash<Key, qint64>& ids)
{
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        // A key that `before` lacks compares with a zero value, which is how a newly created row
        // stands in the database. It is written as soon as it holds something.
        const StockValue was = before.value(it.key());
        if (was.qty == it->qty && was.total == it->total)
            continue;
        // The price is worked out from the new quantity and total, so the three columns stay in
        // step.
        rows.add(ids.value(it.key()), {u8(it->qty), u4(it->total), u8(it->price())});
    }
}

} // namespace

// Writes the difference between two books. Rows must have been loaded through this store, as their
// ids come from its maps; keys that exist only in `before` are not looked at.
void PostingStore::saveBook(const StockBook& before, const StockBook& after)
{
    KeyedUpdate pools(m_c, QStringLiteral("sckgoods_cb"), QStringLiteral("ID"), 3,
                      QStringLiteral("qty = v.c1, total = v.c2, last_avg = v.c3"));
    for (auto it = after.pools.constBegin(); it != after.pools.constEnd(); ++it) {
        // value returns a copy, which the reference keeps alive for this pass of the loop.
        const CostPool& was = before.pools.value(it.key());
        // The last average is compared as well, since it can differ while quantity and total are
        // equal.
        if (was.value.qty == it->value.qty && was.value.total == it->value.total && was.lastAvg == it->lastAvg)
            continue;
        pools.add(m_poolIds.value(it.key()), {u8(it->value.qty), u4(it->value.total), u8(it->lastAvg)});
    }
    pools.flush();
    // Warehouse rows and positions are rows of the same table, so both go through one update.
    KeyedUpdate stock(m_c, QStringLiteral("sckgoods"), QStringLiteral("ID"), 3, QStringLiteral("qty = v.c1, total = v.c2, price = v.c3"));
    saveStockRows(stock, before.warehouses, after.warehouses, m_warehouseIds);
    saveStockRows(stock, before.positions, after.positions, m_positionIds);
    stock.flush();
    if (!m_keepStock)
        return;
    // The kept stock holds what is stored now: the values at their stored scales.
    auto stored = [](const StockValue& v) { return StockValue{Decimal(u8(v.qty), Q), Decimal(u4(v.total), M)}; };
    // An id of 0 means the pool was not loaded through this store; keeping it would give a later
    // posting a row it cannot update.
    for (auto it = after.pools.constBegin(); it != after.pools.constEnd(); ++it)
        if (const qint64 id = m_poolIds.value(it.key()); id != 0)
            m_keptStock->pools.insert(it.key(), {id, CostPool{stored(it->value), Decimal(u8(it->lastAvg), Q)}});
    // Partners' positions are left out and read from the database by each posting that needs them.
    for (auto it = after.warehouses.constBegin(); it != after.warehouses.constEnd(); ++it)
        if (const qint64 id = m_warehouseIds.value(it.key()); id != 0)
            m_keptStock->warehouses.insert(it.key(), {id, stored(*it)});
}

// Lets this store take pools and warehouse rows from the session's kept stock and leave them there
// for the next bill. Call it before loading. Elsewhere than on SQLite it does nothing, as the kept
// reads do not last there.
void PostingStore::keepStock()
{
    if (m_c.kind() != EngineKind::Sqlite)
        return;
    // Must come first: m_keptStock, used below, is set by this call if the store has no kept reads
    // yet.
    goodsRead(); // the kept reads taken
    m_keepStock = true;
    // The same tables written the layers' way are not kept that way.
    m_keptStock->layerPools.clear();
    m_keptStock->layersInStore.clear();
}

// The counterpart of keepStock for layers: it empties the kept pools and warehouse rows, as
// keepStock empties the layers, so the session does not hold two views of the same tables.
void PostingStore::keepLayers()
{
    if (m_c.kind() != EngineKind::Sqlite)
        return;
    goodsRead();
    m_keepLayers = true;
    m_keptStock->pools.clear();
    m_keptStock->warehouses.clear();
}

// The stock moves of a posted bill as they were written, in the order of their line numbers, with
// the move's own id settling ties.
QList<PostedMove> PostingStore::postedMoves(qint64 dcode)
{
    BoundQuery q(m_c,
                 QStringLiteral("SELECT dj_jlid, LineNo, scid, ccid, KC_SP_BH, Qty, cbTotal, Orderid, dcid, KC_SC_RQ FROM kc_mx "
                                "WHERE dcode = :d ORDER BY LineNo, mx_id"));
    q.bind(QStringLiteral("d"), dcode).exec();
    QList<PostedMove> out;
    while (q.next()) {
        PostedMove m;
        m.move.layer = q.value(7).toLongLong();
        m.move.dcid = q.value(8).toString();
        m.move.expiry = q.value(9).toString();
        m.rowId = q.value(0).toLongLong();
        m.move.side = q.value(1).toInt() % 2;
        m.move.scid = q.value(2).toString();
        m.move.ccid = q.value(3).toString();
        m.move.batch = q.value(4).toString();
        m.move.qty = qty(q.value(5));
        m.move.cost = money(q.value(6));
        out.append(m);
    }
    return out;
}

// Writes one kc_mx row per move. The two functions are given the index of the move, not of the
// bill row, and answer the id and the index of the row it came from. The stock rows must have been
// loaded by this store, or the move would be stored with stock row 0.
void PostingStore::writeMoves(qint64 dcode, const BillHead& h, const GoodsFamily& f, qint64 postSeq, const QList<StockMove>& moves,
                              const std::function<qint64(int)>& rowIdOf, const std::function<int(int)>& rowIndexOf, bool red)
{
    static const ledger::MultiRowInsert insert(
        QStringLiteral("kc_mx"),
        QStringLiteral("PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, Orderid, Qty, "
                       "cbTotal, Red_Z, zcid, proctid, FamB")
            .split(QStringLiteral(", ")),
        QString());
    const QString redMark = red ? QStringLiteral("T") : QStringLiteral("F");
    const QString famB(QChar::fromLatin1(f.famB));
    db::insertRows(m_c, insert, moves.size(), [&](RowBinder& b, qsizetype i) {
        const int k = int(i);
        const StockMove& m = moves[k];
        // A move out of or into a layer names the layer itself. Otherwise the row is the partner's
        // position where dcid is set, else the warehouse row.
        const qint64 stockRow = m.layer != 0 ? m.layer
            : m.dcid.isEmpty()               ? m_warehouseIds.value({m.scid, m.ccid, m.batch})
                                             : m_positionIds.value({m.scid, m.ccid, m.dcid, m.batch});
        // The second value is the line number: the row with index 3 takes 6 for side 0 and 7 for
        // side 1, so the two sides of a row stand together and do not collide with the next row's.
        b << postSeq << 2 * rowIndexOf(k) + m.side << dcode << rowIdOf(k) << h.billstyle << h.date << h.period << m.scid << m.ccid << m.dcid
          << m.batch << m.expiry << stockRow << u8(m.qty) << u4(m.cost) << redMark << h.zcid << h.proctid << famB;
    });
}

// ---- last prices -----------------------------------------------------------

void PostingStore::setLastPrices(const QString& dcid, const QList<BillRow>& rows, bool purchase)
{
    // One price per goods, the bill's last row of it winning (as one
    // statement per row in order would leave it): an upsert changes a row
    // once only. A price that stays is not written again (the rows are only
    // read then).
    QList<const BillRow*> last;
    // The place of each goods in `last`. For the rows A at 5, B at 7 and A at 6 the list ends as A
    // at 6, B at 7.
    QHash<QString, qsizetype> at;
    for (const BillRow& r : rows) {
        if (r.scid.isEmpty())
            continue;
        if (const auto it = at.constFind(r.scid); it != at.constEnd()) {
            last[*it] = &r;
            continue;
        }
        at.insert(r.scid, last.size());
        last.append(&r);
    }
    if (last.isEmpty())
        return;
    static const ledger::MultiRowInsert purchasePrices(QStringLiteral("Price"),
                                                       {QStringLiteral("scid"), QStringLiteral("dcid"), QStringLiteral("cbprice")},
                                                       QStringLiteral("ON CONFLICT (scid, dcid) DO UPDATE SET cbprice = excluded.cbprice "
                                                                      "WHERE Price.cbprice <> excluded.cbprice"));
    static const ledger::MultiRowInsert salePrices(
        QStringLiteral("Price"), {QStringLiteral("scid"), QStringLiteral("dcid"), QStringLiteral("xsprice"), QStringLiteral("agi")},
        QStringLiteral("ON CONFLICT (scid, dcid) DO UPDATE SET xsprice = excluded.xsprice, agi = excluded.agi "
                       "WHERE Price.xsprice <> excluded.xsprice OR Price.agi <> excluded.agi"));
    db::insertRows(m_c, purchase ? purchasePrices : salePrices, last.size(), [&](RowBinder& b, qsizetype i) {
        const BillRow& r = *last[i];
        // The sale statement has a fourth column for agi, the purchase statement ends at the
        // price; the number of values must match the one chosen.
        b << r.scid << dcid << u8(r.price);
        if (!purchase)
            b << u8(r.agi);
    });
    if (!purchase)
        return;
    // The goods' last purchase prices: the same rows once more, by goods.
    KeyedUpdateOf<QString> goodsPrices(m_c, QStringLiteral("gtion"), QStringLiteral("dataid"), 2,
                                       QStringLiteral("zjPrice = v.c1, agizj_price = v.c2"),
                                       QStringLiteral("zjPrice <> v.c1 OR agizj_price <> v.c2"));
    // On SQLite the transaction holds the file, so the prices the goods read
    // found are still the stored ones: a goods whose prices stay is left out.
    const bool pricesHeld = m_c.kind() == EngineKind::Sqlite;
    QHash<QString, GoodsInfo>& read = goodsRead();
    for (const BillRow* r : last) {
        // Compared as stored integers, so two prices that differ beyond the stored scale count as
        // equal and cause no write.
        const std::pair<qint64, qint64> prices{u8(r->price), u8(r->agiPrice)};
        const auto it = read.find(r->scid);
        if (pricesHeld && it != read.end() && it->lastPurchase == prices)
            continue;
        goodsPrices.add(r->scid, {prices.first, prices.second});
        // Keeps the goods read in step with the row about to be written; otherwise the next bill
        // of the session would compare with the old price.
        if (it != read.end())
            it->lastPurchase = prices;
    }
    goodsPrices.flush();
}

namespace {
// A goods' latest live row of the price-setting bill types, the goods and
// partner's when a partner is named: its price, purchase tax price and tax
// rate, by posting order (PostSeq, then row).
struct LatestPriceRow {
    // Stored integers, handed back to the database as they are, without passing through Decimal.
    qint64 price = 0, agiPrice = 0, agi = 0, postSeq = 0, rowId = 0;
    // Posting order first, the row's id second: (7, 20) comes before (8, 3), and (8, 3) before (8,
    // 4).
    bool operator<(const LatestPriceRow& o) const { return std::pair(postSeq, rowId) < std::pair(o.postSeq, o.rowId); }
};

// Finds the row whose price counts as the latest, in three steps: the newest moves of the goods
// read in groups, the partner's own rows if the groups do not show it, and last the rows that made
// no move. Without a partner any partner's row will do.
std::optional<LatestPriceRow> latestPriceRow(Connection& c, const QString& scid, const std::optional<QString>& dcid, bool purchase)
{
    const QString styles = purchase ? QStringLiteral("34, 161") : QStringLiteral("11, 12");
    const QString partner = dcid ? QStringLiteral("AND d.dcid = :d ") : QString();
    // The unary plus leaves the value as it is but keeps SQLite from using an index on Draft for
    // this condition. The partner text carries its own trailing space, so the marker stands
    // directly before AND.
    const QString live =
        QStringLiteral("d.billstyle IN (%1) %2AND +h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F'").arg(styles, partner);
    auto first = [&](const QString& sql) -> std::optional<LatestPriceRow> {
        BoundQuery q(c, sql);
        q.bind(QStringLiteral("s"), scid);
        if (dcid)
            q.bind(QStringLiteral("d"), *dcid);
        q.exec();
        if (!q.next())
            return std::nullopt;
        return LatestPriceRow{q.integer(0), q.integer(1), q.integer(2), q.integer(3), q.integer(4)};
    };
    // The live rows of its moves, newest first by the index of the goods'
    // price-setting moves (a row's moves carry its bill's PostSeq and
    // type). The first groups are read with the partner checked here, so
    // that PostgreSQL too walks the index back instead of sorting every move
    // of the goods for a partner it thinks rare; a partner not among them
    // is then sought by the statement itself.
    std::optional<LatestPriceRow> moved;
    // The call of arg at the end fills %1 alone; the live-row condition and the limit go in at
    // each pass of the loop. The bounds continue below the last row read: after (40, 12) the next
    // group starts with row 11 or lower of posting 40, or with an earlier posting.
    const QString walk = QStringLiteral(
                             "SELECT d.dcid, d.price, d.agiprice, d.agi, gm.PostSeq, gm.dj_jlid FROM kc_mx gm JOIN dly d ON d.dj_jlid = "
                             "gm.dj_jlid JOIN sd_lead h ON h.dcode = d.dcode WHERE gm.scid = :s AND %1 AND gm.PostSeq <= :p AND NOT "
                             "(gm.PostSeq = :p2 AND gm.dj_jlid >= :j) AND %2 ORDER BY gm.PostSeq DESC, gm.dj_jlid DESC LIMIT %3")
                             .arg(priceSettingMove(QStringLiteral("gm"), purchase));
    const QString liveRow = QStringLiteral("d.billstyle IN (%1) AND +h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F'").arg(styles);
    // A partner not among the newest groups: its own rows of the goods,
    // through the index of a partner's rows by goods (few for a partner the
    // goods' history hardly knows, none beyond the reversed bill for a new
    // one), each joined to its move by its bill, the rows first.
    const QString partnersRows =
        QStringLiteral("SELECT d.dcid, d.price, d.agiprice, d.agi, gm.PostSeq, gm.dj_jlid FROM dly d CROSS JOIN kc_mx gm JOIN sd_lead h "
                       "ON h.dcode = d.dcode WHERE d.dcid = :d AND d.dcid <> '' AND d.scid = :s AND gm.dcode = d.dcode AND gm.dj_jlid = "
                       "d.dj_jlid AND %1 AND gm.PostSeq <= :p AND NOT (gm.PostSeq = :p2 AND gm.dj_jlid >= :j) "
                       "AND %2 ORDER BY gm.PostSeq DESC, gm.dj_jlid DESC LIMIT 1")
            .arg(priceSettingMove(QStringLiteral("gm"), purchase), liveRow);
    // The largest values set no bound, so the first group starts at the newest move.
    qint64 belowSeq = std::numeric_limits<qint64>::max(), belowRow = std::numeric_limits<qint64>::max();
    // Groups of 8 and 32 moves; 0 stands for the partner's own statement. Without a partner the
    // first pass is already the last and reads a single row.
    for (const int group : {8, 32, 0}) {
        const bool last = group == 0 || !dcid; // the partner's row by its own rows, or any live row
        BoundQuery q(c, last && dcid ? partnersRows : walk.arg(liveRow).arg(last ? 1 : group));
        q.bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("p"), belowSeq)
            .bind(QStringLiteral("p2"), belowSeq)
            .bind(QStringLiteral("j"), belowRow);
        if (last && dcid)
            q.bind(QStringLiteral("d"), *dcid);
        q.exec();
        int read = 0;
        // The rows come newest first, so the first one that fits is the answer and the rest need
        // not be read.
        while (!moved && q.next()) {
            ++read;
            // Lowered before the partner is compared, so the next statement starts below a row
            // that did not fit.
            belowSeq = q.integer(4);
            belowRow = q.integer(5);
            if (!dcid || q.text(0) == *dcid)
                moved = LatestPriceRow{q.integer(1), q.integer(2), q.integer(3), belowSeq, belowRow};
        }
        // Fewer rows than the limit means the goods has no further moves: with 5 rows out of 8 the
        // partner has none, and the remaining statements are spared.
        if (moved || last || read < group)
            break;
    }
    // And its rows that make no move (quantity 0).
    const std::optional<LatestPriceRow> unmoved = first(
        QStringLiteral("SELECT d.price, d.agiprice, d.agi, h.PostSeq, d.dj_jlid FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                       "WHERE d.scid = :s AND %1 AND %2 ORDER BY h.PostSeq DESC, d.dj_jlid DESC LIMIT 1")
            .arg(unmovedGoodsRow(QStringLiteral("d")), live));
    // The later of the two in posting order wins, whether it moved stock or not.
    if (unmoved && (!moved || *moved < *unmoved))
        return unmoved;
    return moved;
}
} // namespace

// Works the latest prices out again from the live rows, for when a bill that set them is changed
// or reversed. When no live row is left the prices become 0.
void PostingStore::refreshLastPrices(const QString& scid, const QString& dcid, bool purchase)
{
    // The goods' remembered prices are about to become outdated. Left in place, they could make
    // setLastPrices skip a write that is needed.
    if (const auto it = goodsRead().find(scid); it != goodsRead().end())
        it->lastPurchase.reset(); // written below
    const std::optional<LatestPriceRow> own = latestPriceRow(m_c, scid, dcid, purchase);
    const bool found = own.has_value();
    const qint64 price = found ? own->price : 0;
    // A pair a change brought in has no price row yet.
    if (found)
        BoundQuery(
            m_c,
            QStringLiteral(
                "INSERT INTO Price (scid, dcid) SELECT :s, :d WHERE NOT EXISTS (SELECT 1 FROM Price WHERE scid = :s2 AND dcid = :d2)"))
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("d"), dcid)
            .bind(QStringLiteral("s2"), scid)
            .bind(QStringLiteral("d2"), dcid)
            .exec();
    if (purchase) {
        BoundQuery(m_c, QStringLiteral("UPDATE Price SET cbprice = :p WHERE scid = :s AND dcid = :d"))
            .bind(QStringLiteral("p"), price)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("d"), dcid)
            .exec();
        // The goods' own price follows the latest purchase from any partner, which need not be the
        // partner being refreshed.
        const std::optional<LatestPriceRow> any = latestPriceRow(m_c, scid, std::nullopt, true);
        BoundQuery(m_c, QStringLiteral("UPDATE gtion SET zjPrice = :p, agizj_price = :a WHERE dataid = :s"))
            .bind(QStringLiteral("p"), any ? any->price : 0)
            .bind(QStringLiteral("a"), any ? any->agiPrice : 0)
            .bind(QStringLiteral("s"), scid)
            .exec();
    } else {
        // A sale touches the partner's price row alone; gtion holds purchase prices.
        BoundQuery(m_c, QStringLiteral("UPDATE Price SET xsprice = :p, agi = :a WHERE scid = :s AND dcid = :d"))
            .bind(QStringLiteral("p"), price)
            .bind(QStringLiteral("a"), found ? own->agi : 0)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("d"), dcid)
            .exec();
    }
}

// ---- source rows ---------------------------------------------------------------

std::optional<Decimal> PostingStore::openSourceQuantity(qint64 rowId, const QString& scid)
{
    // The lock clause, empty on engines without row locks, holds the source row until the
    // transaction ends, so two bills cannot both count on the same remainder.
    BoundQuery q(m_c,
                 QStringLiteral("SELECT d.qty, d.ToQty FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE d.dj_jlid = :r "
                                "AND d.scid = :s AND h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F'")
                     + m_c.rowLockClause());
    q.bind(QStringLiteral("r"), rowId).bind(QStringLiteral("s"), scid).exec();
    if (!q.next())
        return std::nullopt;
    // Sizes are compared without their signs: a row of -10 with -4 taken leaves 6. The result is
    // negative if more was taken than the row has.
    return qty(q.value(0)).abs() - qty(q.value(1)).abs();
}

// The sum of the quantities taken from a source by posted, unreversed rows, without sign and as
// the stored integer. A positive source is a posted row's id, a negative one an order row's id
// negated; for an order row every bill type counts.
qint64 PostingStore::takenQuantity(qint64 source)
{
    // "Sourcedj_jlid <> 0" as the index of source rows states it. Of the rows
    // naming a posted row only the returns take from it (with option 98 the
    // warehouse-in and -out bills too): settlements, fee shares and
    // production rows name theirs for other ends.
    BoundQuery taken(m_c,
                     QStringLiteral(
                         "SELECT COALESCE(SUM(ABS(d.qty)), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                         "WHERE d.Sourcedj_jlid = :s AND d.Sourcedj_jlid <> 0 AND h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F'%1")
                         .arg(source > 0 ? QStringLiteral(" AND d.billstyle IN (%1)").arg(sourceTakingTypes(settings())) : QString()));
    return taken.bind(QStringLiteral("s"), source).exec().scalar().toLongLong();
}

// Recomputes ToQty from the rows that exist now instead of adding to it, so it can be run
// repeatedly and after a reversal as well as after a posting.
void PostingStore::refreshTakenQuantities(const QList<qint64>& sourceRows)
{
    for (const qint64 row : sourceRows) {
        const qint64 q = takenQuantity(row);
        BoundQuery sign(m_c, QStringLiteral("SELECT qty FROM dly WHERE dj_jlid = :r"));
        // ToQty carries the sign of the source row: with 4 taken from a row of -10 it becomes -4.
        const bool negative = sign.bind(QStringLiteral("r"), row).exec().scalar().toLongLong() < 0;
        BoundQuery(m_c, QStringLiteral("UPDATE dly SET ToQty = :t WHERE dj_jlid = :r"))
            .bind(QStringLiteral("t"), negative ? -q : q)
            .bind(QStringLiteral("r"), row)
            .exec();
    }
}

// ---- orders ------------------------------------------------------------------

QList<qint64> PostingStore::orderRowsOf(qint64 dcode)
{
    // Order rows are referred to by their negated id, so a stored -57 is the order row 57.
    // DISTINCT names an order row once even if several rows of the bill execute it.
    BoundQuery q(m_c, QStringLiteral("SELECT DISTINCT -Sourcedj_jlid FROM dly WHERE dcode = :d AND Sourcedj_jlid < 0"));
    q.bind(QStringLiteral("d"), dcode).exec();
    QList<qint64> out;
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

// Brings the executed quantity of each order row up to date, then the state of the orders they
// belong to. A row that no longer exists is skipped.
void PostingStore::refreshOrderRows(const QList<qint64>& orderRows)
{
    QSet<qint64> orders;
    for (const qint64 row : orderRows) {
        BoundQuery q(m_c, QStringLiteral("SELECT dcode, qty FROM cddraftorder WHERE dj_jlid = :r"));
        q.bind(QStringLiteral("r"), row).exec();
        if (!q.next())
            continue;
        orders.insert(q.value(0).toLongLong());
        const bool negative = q.value(1).toLongLong() < 0;
        // Passing the negated id is what marks the source as an order row to takenQuantity.
        const qint64 executed = takenQuantity(-row);
        BoundQuery(m_c, QStringLiteral("UPDATE cddraftorder SET toqty = :t WHERE dj_jlid = :r"))
            .bind(QStringLiteral("t"), negative ? -executed : executed)
            .bind(QStringLiteral("r"), row)
            .exec();
    }
    // Done once per order, after all the rows are written, since the state depends on every row of
    // the order.
    for (const qint64 order : orders)
        refreshOrderState(order);
}

// Sets ORDEROVER from the rows as they stand; false means there is no such order. The mark is
// written both ways, so an order opens again when a reversal lowers an executed quantity.
bool PostingStore::refreshOrderState(qint64 order)
{
    BoundQuery exists(m_c, QStringLiteral("SELECT 1 FROM sd_leadorder WHERE dcode = :d"));
    if (!exists.bind(QStringLiteral("d"), order).exec().next())
        return false;
    // Counts the rows still short: 6 of 10 is open, 10 of 10 or 12 of 10 is not. An order without
    // rows has none open and counts as done.
    BoundQuery open(m_c, QStringLiteral("SELECT COUNT(*) FROM cddraftorder WHERE dcode = :d AND ABS(toqty) < ABS(qty)"));
    const bool done = open.bind(QStringLiteral("d"), order).exec().scalar().toLongLong() == 0;
    BoundQuery(m_c, QStringLiteral("UPDATE sd_leadorder SET ORDEROVER = :o WHERE dcode = :d"))
        .bind(QStringLiteral("o"), done ? 1 : 0)
        .bind(QStringLiteral("d"), order)
        .exec();
    return true;
}

qint64 PostingStore::insertOrderHead(const BillHead& h)
{
    // Order headers have no zcid2 column. The list is copied first, because remove changes the
    // string it is called on.
    static const QString insert = insertStatement(QStringLiteral("sd_leadorder"), QString(kHeadColumns).remove(QStringLiteral(", zcid2")));
    return insertHeadRow(insert, h, QStringLiteral("订单表头没有写入。"));
}

// Overwrites an order's header and deletes its rows; the caller then adds the new ones with
// insertOrderRow. All tests come before the first write, so a refused order stays as it was.
int PostingStore::replaceOrder(qint64 dcode, const BillHead& h)
{
    BoundQuery q(m_c, QStringLiteral("SELECT billstyle, Draft, ORDEROVER, USEROVER FROM sd_leadorder WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    // The type cannot be changed by replacing: an order of another type answers -8114, like one
    // that does not exist.
    if (!q.next() || q.value(0).toInt() != h.billstyle)
        return -8114;
    // Either mark closes the order, ORDEROVER as refreshOrderState sets it or USEROVER.
    if (q.value(2).toInt() != 0 || q.value(3).toInt() != 0)
        return -8180;
    BoundQuery used(m_c, QStringLiteral("SELECT 1 FROM cddraftorder WHERE dcode = :d AND toqty <> 0"));
    if (used.bind(QStringLiteral("d"), dcode).exec().next())
        return -8180; // a row was executed by a later bill
    // The same list as for the insert, so an order's header is replaced in exactly the columns it
    // was created with.
    const QString columns = QString(kHeadColumns).remove(QStringLiteral(", zcid2"));
    QStringList sets;
    for (const QString& c : columns.split(u','))
        sets.append(c.trimmed() + QStringLiteral(" = :") + c.trimmed());
    BoundQuery up(m_c, QStringLiteral("UPDATE sd_leadorder SET %1 WHERE dcode = :dcode").arg(sets.join(QStringLiteral(", "))));
    bindHead(up, h);
    up.bind(QStringLiteral("dcode"), dcode).exec();
    BoundQuery(m_c, QStringLiteral("DELETE FROM cddraftorder WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    return 0;
}

// A new order row starts with toqty 0, wholly open. The type is the argument and not r.billstyle,
// and the row's cost values are not stored.
void PostingStore::insertOrderRow(qint64 dcode, int billstyle, const BillRow& r)
{
    BoundQuery q(m_c,
                 QStringLiteral("INSERT INTO cddraftorder (dcode, billstyle, date, period, acid, dcid, zcid, ccid, ccid2, scid, "
                                "proctid, zcid2, zdy1, zdy2, zdy3, zdy4, zdy5, SP_PH, SC_RQ, goodsno, cbsf, unit, usedtype, qty, "
                                "price, total, agi, agiprice, agitotal, tax, HS_price, HS_total, CJ_total, Notes, toqty) VALUES "
                                "(:d, :b, :date, :p, :acid, :dcid, :zcid, :ccid, :ccid2, :scid, :proctid, :zcid2, :z1, :z2, :z3, "
                                ":z4, :z5, :ph, :rq, :no, :cbsf, :unit, :used, :qty, :price, :total, :agi, :agip, :agit, :tax, "
                                ":hsp, :hst, :cjt, :notes, 0)"));
    // Bound by name, with placeholders shorter than the columns. Quantities, prices and rates go
    // through u8 and amounts through u4, the same split as in insertRows, so sums over either
    // table share their scale.
    q.bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("date"), r.date)
        .bind(QStringLiteral("p"), r.period)
        .bind(QStringLiteral("acid"), r.acid)
        .bind(QStringLiteral("dcid"), r.dcid)
        .bind(QStringLiteral("zcid"), r.zcid)
        .bind(QStringLiteral("ccid"), r.ccid)
        .bind(QStringLiteral("ccid2"), r.ccid2)
        .bind(QStringLiteral("scid"), r.scid)
        .bind(QStringLiteral("proctid"), r.proctid)
        .bind(QStringLiteral("zcid2"), r.zcid2)
        .bind(QStringLiteral("z1"), r.zdy[0])
        .bind(QStringLiteral("z2"), r.zdy[1])
        .bind(QStringLiteral("z3"), r.zdy[2])
        .bind(QStringLiteral("z4"), r.zdy[3])
        .bind(QStringLiteral("z5"), r.zdy[4])
        .bind(QStringLiteral("ph"), r.spPh)
        .bind(QStringLiteral("rq"), r.scRq)
        .bind(QStringLiteral("no"), r.goodsNo)
        .bind(QStringLiteral("cbsf"), r.cbsf)
        .bind(QStringLiteral("unit"), r.unit)
        .bind(QStringLiteral("used"), r.usedType)
        .bind(QStringLiteral("qty"), u8(r.qty))
        .bind(QStringLiteral("price"), u8(r.price))
        .bind(QStringLiteral("total"), u4(r.total))
        .bind(QStringLiteral("agi"), u8(r.agi))
        .bind(QStringLiteral("agip"), u8(r.agiPrice))
        .bind(QStringLiteral("agit"), u4(r.agiTotal))
        .bind(QStringLiteral("tax"), u8(r.tax))
        .bind(QStringLiteral("hsp"), u8(r.hsPrice))
        .bind(QStringLiteral("hst"), u4(r.hsTotal))
        .bind(QStringLiteral("cjt"), u4(r.cjTotal))
        .bind(QStringLiteral("notes"), r.notes)
        .exec();
}

} // namespace ledra::db
