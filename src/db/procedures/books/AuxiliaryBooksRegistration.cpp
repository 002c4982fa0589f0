// The auxiliary books' reader "PZ_KJZB_data": the accounts kept by an
// item kind, the movements of a range per account of one item ('XK') or
// per item of one account ('KX'), per period ('SL'), and the voucher lines
// of each ('XKM', 'KXM', 'SLM'), and the project-by-item books ('MX',
// 'XM' and their lines 'MXM', 'XMM'). Whole periods come from the maintained
// auxiliary balances (Pz_AuxBal), only the days of the periods a range
// cuts and the lines a detail lists are read from the voucher lines.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/books/BookReaders.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <map>
#include <set>
#include <tuple>

namespace ledra::db {
namespace {

using namespace ledger;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int Q = Decimal::kQuantityScale;

// The menu functions of the auxiliary books (B_fuclb): the general entry
// 辅助核算 and the books 职员科目账 .. 项目供应商账.
constexpr int kAuxBooksRight = 3326;
constexpr int kFirstAuxBookRight = 3330;
constexpr int kLastAuxBookRight = 3356;
constexpr int kAuxAccountAnalysisRight = 3327; // 辅助科目分析
constexpr int kAuxProjectAnalysisRight = 3328; // 辅助项目分析

// An item kind by its letter: the account flag that keeps it, the line
// and balance column that holds it, the opening's column and its table.
struct ItemKind {
    char letter;
    const char* flag;
    const char* lineColumn;
    const char* openingColumn;
    const char* table;
    const char* tableFilter;
};

constexpr ItemKind kKinds[] = {
    {'D', "JC_BM", "proctid", "ddataid", "department", ""},
    {'E', "JC_ZY", "zcid", "zcid", "etion", ""},
    {'C', "JC_KH", "dcid", "clientid", "ction", " AND if_kh = 1"},
    {'S', "JC_DW", "dcid", "dcid", "ction", " AND if_kh = 0"},
    {'M', "JC_Mtion", "McID", "mcid", "Mtion", ""},
};

const ItemKind* kindOf(const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    for (const ItemKind& k : kKinds)
        if (l.size() == 1 && l.at(0) == QLatin1Char(k.letter))
            return &k;
    return nullptr;
}

bool isAll(const QString& id)
{
    return id.trimmed().isEmpty() || id.trimmed() == u"00000";
}

QString itemOf(const ItemKind& kind, const AuxKey& key)
{
    switch (kind.letter) {
    case 'D':
        return key.proctid;
    case 'E':
        return key.zcid;
    case 'M':
        return key.mcid;
    default:
        return key.dcid;
    }
}

// The four item itemSlots of the call.
AuxFilter slotsOf(const ProcedureCall& call)
{
    return {call.text(u"@prm_Ddataid").trimmed(), call.text(u"@prm_dcid").trimmed(), call.text(u"@prm_zcid").trimmed(),
            call.text(u"@prm_Mcid").trimmed()};
}

// "@Prm_AtypeSQL": the chosen items, each between single quotes, joined by
// commas. Every id is checked to be a tree id and travels as a value;
// empty (or the root) is no condition. nullopt: a malformed list.
std::optional<QStringList> itemList(const QString& text)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z]{1,50}$"));
    QStringList ids;
    for (QString part : text.split(u',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.size() >= 2 && part.startsWith(u'\'') && part.endsWith(u'\''))
            part = part.mid(1, part.size() - 2).trimmed();
        if (part.isEmpty())
            continue;
        if (!idPattern.match(part).hasMatch())
            return std::nullopt;
        if (part == u"00000")
            return QStringList{};
        ids.append(part);
    }
    return ids;
}

bool inList(const QStringList& ids, const QString& id)
{
    if (ids.isEmpty())
        return true;
    for (const QString& p : ids)
        if (id.startsWith(p))
            return true;
    return false;
}

// The posting accounts that keep the kind, under acid when given.
QSet<QString> keptAccounts(Connection& c, const ItemKind& kind, const QString& acid)
{
    const bool under = !isAll(acid);
    SqlQuery q(c,
               QStringLiteral("SELECT dataid FROM ation_pz WHERE deled = 0 AND %1 = 1%2")
                   .arg(QLatin1StringView(kind.flag), under ? QStringLiteral(" AND substr(dataid, 1, :n) = :a") : QString()));
    if (under)
        q.bind(QStringLiteral("n"), int(acid.trimmed().size())).bind(QStringLiteral("a"), acid.trimmed());
    q.exec();
    QSet<QString> out;
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

struct Named {
    QString code, name;
};

// The code and name of a record of the table (an account or an item),
// read once per call.
class RecordCodes {
public:
    explicit RecordCodes(Connection& c)
        : m_c(c)
    {
    }
    Named of(const char* table, const QString& id)
    {
        const QString key = QString::fromLatin1(table) + u'/' + id;
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return *it;
        SqlQuery q(m_c, QStringLiteral("SELECT aCode, wh_mc FROM %1 WHERE dataid = :d").arg(QLatin1StringView(table)));
        q.bind(QStringLiteral("d"), id).exec();
        Named n;
        if (q.next())
            n = {q.value(0).toString(), q.value(1).toString()};
        m_cache.insert(key, n);
        return n;
    }
    Named account(const QString& acid) { return of("ation_pz", acid); }

private:
    Connection& m_c;
    QHash<QString, Named> m_cache;
};

// The (account, project, item of the kind) combinations that have an
// opening or a balance row of the year matching the slots: the rows of a
// book that shows balances even where the range moved nothing.
using Combination = std::tuple<QString, QString, QString>;
std::set<Combination> combinationsWithBalances(Connection& c, const ItemKind& kind, const QString& acid, const AuxFilter& itemSlots,
                                               Layers layers, int year)
{
    std::set<Combination> out;
    const bool under = !isAll(acid);
    const std::pair<const char*, QString> balanceSlots[] = {{"proctid", itemSlots.proctid},
                                                            {"dcid", itemSlots.dcid},
                                                            {"zcid", itemSlots.zcid},
                                                            {"McID", itemSlots.mcid}};
    // The opening rows keep the partner in clientid (customer) or dcid (supplier).
    const std::pair<const char*, QString> openingSlots[] = {{"ddataid", itemSlots.proctid},
                                                            {kind.letter == 'C' ? "clientid" : "dcid", itemSlots.dcid},
                                                            {"zcid", itemSlots.zcid},
                                                            {"mcid", itemSlots.mcid}};
    auto read = [&](const QString& sql, const auto& slotColumns, bool balances) {
        QString where = sql;
        if (under)
            where += QStringLiteral(" AND substr(acid, 1, :n) = :a");
        for (const auto& [column, id] : slotColumns)
            if (!isAll(id))
                where += QStringLiteral(" AND substr(%1, 1, :n_%1) = :v_%1").arg(QLatin1StringView(column));
        SqlQuery q(c, where);
        if (under)
            q.bind(QStringLiteral("n"), int(acid.trimmed().size())).bind(QStringLiteral("a"), acid.trimmed());
        for (const auto& [column, id] : slotColumns)
            if (!isAll(id))
                q.bind(QStringLiteral("n_%1").arg(QLatin1StringView(column)), int(id.trimmed().size()))
                    .bind(QStringLiteral("v_%1").arg(QLatin1StringView(column)), id.trimmed());
        if (balances)
            q.bind(QStringLiteral("y"), year);
        q.exec();
        while (q.next())
            if (!q.value(2).toString().isEmpty())
                out.insert({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    };
    read(QStringLiteral("SELECT DISTINCT acid, McID, %1 FROM Pz_AuxBal WHERE Year = :y AND %2")
             .arg(QLatin1StringView(kind.lineColumn),
                  layers == Layers::Posted ? QStringLiteral("Layer = 'P'") : QStringLiteral("Layer IN ('P', 'U')")),
         balanceSlots, true);
    read(QStringLiteral("SELECT DISTINCT acid, mcid, %1 FROM Pz_qc WHERE 1 = 1").arg(QLatin1StringView(kind.openingColumn)), openingSlots,
         false);
    return out;
}

QVariant money(qint64 units)
{
    return QVariant::fromValue(Decimal(units, M));
}
QVariant quantity(qint64 units)
{
    return QVariant::fromValue(Decimal(units, Q));
}

QList<FieldInfo> movementFields()
{
    return {textField("dataid"),   textField("aCODE", 50),  textField("wh_mc", 255), decField("NJF_PR", M), decField("NJF_TQTY", Q),
            decField("NDF_PR", M), decField("NDF_TQTY", Q), decField("wNJF_PR", M),  decField("wNDF_PR", M)};
}

void appendMovement(DataPacket& out, const QString& id, const Named& n, const Measures& m)
{
    out.appendRow({id, n.code, n.name, money(m.drAmt), quantity(m.drQty), money(m.crAmt), quantity(m.crQty), money(m.drFx), money(m.crFx)});
}

struct BookCall {
    const ItemKind* kind = nullptr;
    QString acid;
    AuxFilter itemSlots;
    QStringList items;
    QDate from, to;
    Layers layers = Layers::Posted;
};

// 'XK': per account that keeps the item (the kind's slot), in code order.
// 'KX': per item of the account, in id order; the list narrows the items.
DataPacket movementRows(Connection& c, const BookCall& b, bool byAccount)
{
    const int year = Calendar::load(c).year();
    Balances balances(c, year);
    const QString under = byAccount ? QString() : b.acid;
    const QSet<QString> kept = keptAccounts(c, *b.kind, under);
    std::map<QString, Measures> rows;
    for (const auto& [pair, m] : balances.auxRange(under, dateText(b.from), dateText(b.to), b.layers, b.itemSlots)) {
        const QString item = itemOf(*b.kind, pair.second);
        if (kept.contains(pair.first) && !item.isEmpty() && inList(b.items, item))
            rows[byAccount ? pair.first : item].add(m);
    }
    // The rows with a balance but no movement in the range.
    for (const auto& [acid, project, item] : combinationsWithBalances(c, *b.kind, under, b.itemSlots, b.layers, year))
        if (kept.contains(acid) && inList(b.items, item))
            rows.try_emplace(byAccount ? acid : item);
    RecordCodes names(c);
    DataPacket out(movementFields());
    if (!byAccount) {
        for (const auto& [item, m] : rows)
            appendMovement(out, item, names.of(b.kind->table, item), m);
        return out;
    }
    // Code order, as the chart lists them.
    std::map<std::pair<QString, QString>, const Measures*> byCode;
    for (const auto& [acid, m] : rows)
        byCode[{names.account(acid).code, acid}] = &m;
    for (const auto& [key, m] : byCode)
        appendMovement(out, key.second, names.account(key.second), *m);
    return out;
}

// 'SL': one row per period of the range in which the account moved for
// the item, in period order.
DataPacket periodRows(Connection& c, const BookCall& b)
{
    const Calendar cal = Calendar::load(c);
    Balances balances(c, cal.year());
    DataPacket out({intField("period"), decField("JF_TQTY", Q), decField("JF_TTOTAL", M), decField("wJF_TTOTAL", M), decField("DF_TQTY", Q),
                    decField("DF_TTOTAL", M), decField("wDF_TTOTAL", M)});
    for (const PeriodRange& p : cal.periods()) {
        if (p.end < b.from || p.begin > b.to)
            continue;
        const Measures m = balances.range(b.acid, dateText(std::max(p.begin, b.from)), dateText(std::min(p.end, b.to)), b.layers,
                                          b.itemSlots);
        if (m.drAmt == 0 && m.crAmt == 0 && m.drQty == 0 && m.crQty == 0 && m.drFx == 0 && m.crFx == 0)
            continue;
        out.appendRow({p.number, quantity(m.drQty), money(m.drAmt), money(m.drFx), quantity(m.crQty), money(m.crAmt), money(m.crFx)});
    }
    return out;
}

// 'XKM', 'KXM', 'SLM': the lines grouped by account (XK: every account
// that keeps the kind; SL: the one account) or by item (KX), in date
// order within a group; the summary composed under "@prm_SummFlat".
DataPacket lineRows(Connection& c, const BookCall& b, const QString& book, const QString& summaryFlags)
{
    const bool byItem = book == u"KX";
    const QString under = book == u"XK" ? (isAll(b.acid) ? QString() : b.acid) : b.acid;
    const QSet<QString> kept = keptAccounts(c, *b.kind, under);
    const DataPacket lines = books::accountLines(c, under, b.from, b.to, b.layers, b.itemSlots);
    const int itemColumn = lines.fieldIndex(QString::fromLatin1(b.kind->lineColumn));
    const int acidColumn = lines.fieldIndex(QStringLiteral("acid"));
    // Stable grouping: the lines keep their date order inside a group.
    std::map<QString, QList<int>> groups;
    RecordCodes names(c);
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString acid = lines.value(r, acidColumn).toString();
        const QString item = lines.value(r, itemColumn).toString();
        if (!kept.contains(acid) || item.isEmpty() || !inList(b.items, item))
            continue;
        const QString key = byItem ? item : names.account(acid).code + u'\x1f' + acid;
        groups[key].append(r);
    }
    DataPacket out({textField("dataid"), textField("wh_mc", 255), textField("aCode", 50), intField("PERIOD"), textField("DATE", 10),
                    textField("Notes", 30), textField("ZY", 250), decField("JF_TTOTAL", M), decField("JF_TQTY", Q),
                    decField("WJF_TTOTAL", M), decField("DF_TTOTAL", M), decField("DF_TQTY", Q), decField("WDF_TTOTAL", M),
                    textField("ACCTE", 25), intField("dcode")});
    for (const auto& [key, rows] : groups)
        for (int r : rows) {
            auto v = [&](const char* name) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(name))); };
            const QString acid = v("acid").toString();
            const QString item = lines.value(r, itemColumn).toString();
            const QString id = byItem ? item : acid;
            const Named n = byItem ? names.of(b.kind->table, item) : names.account(acid);
            out.appendRow({id, n.name, n.code, v("PERIOD"), v("DATE"),
                           v("cwpz_jm").toString().trimmed() + QStringLiteral("_") + v("pz_no").toString(),
                           lineSummary(lines, r, summaryFlags), v("JF_Ttotal"), v("JF_Tqty"), v("wJF_Ttotal"), v("DF_Ttotal"), v("DF_Tqty"),
                           v("wDF_Ttotal"), v("Accte"), v("dCODE")});
        }
    return out;
}

// ---- project-by-item books -----------------------------------------------

const ItemKind& projectKind()
{
    return kKinds[4];
}

// An item's id cut to the level the book lists (0: as it is).
QString atLevel(const QString& id, int level)
{
    return level > 0 && id.size() > 5 * level ? id.left(5 * level) : id;
}

// The accounts that keep both projects and the kind.
QSet<QString> projectAccounts(Connection& c, const ItemKind& kind, const QString& acid)
{
    return keptAccounts(c, kind, acid).intersect(keptAccounts(c, projectKind(), acid));
}

// 'MX' (per project, its items) and 'XM' (per item, its projects): the
// movements of the range of each project of the list and item of the kind
// (the one in its slot, or every item cut to the level), with the pairs
// that have a balance but did not move.
DataPacket projectRows(Connection& c, const BookCall& b, int level, bool byProject)
{
    const int year = Calendar::load(c).year();
    Balances balances(c, year);
    const QSet<QString> kept = projectAccounts(c, *b.kind, b.acid);
    std::map<std::pair<QString, QString>, Measures> rows; // (outer, inner)
    auto keyOf = [&](const QString& project, const QString& item) {
        return byProject ? std::pair{project, atLevel(item, level)} : std::pair{atLevel(item, level), project};
    };
    for (const auto& [pair, m] : balances.auxRange(b.acid, dateText(b.from), dateText(b.to), b.layers, b.itemSlots)) {
        const QString item = itemOf(*b.kind, pair.second);
        if (kept.contains(pair.first) && !item.isEmpty() && !pair.second.mcid.isEmpty() && inList(b.items, pair.second.mcid))
            rows[keyOf(pair.second.mcid, item)].add(m);
    }
    for (const auto& [acid, project, item] : combinationsWithBalances(c, *b.kind, b.acid, b.itemSlots, b.layers, year))
        if (kept.contains(acid) && !project.isEmpty() && inList(b.items, project))
            rows.try_emplace(keyOf(project, item));
    RecordCodes names(c);
    DataPacket out({textField("Mcid"), textField("MName", 66), textField("Xdataid"), textField("XName", 66), decField("NJF_PR", M),
                    decField("NJF_TQTY", Q), decField("NDF_PR", M), decField("NDF_TQTY", Q), decField("wNJF_PR", M),
                    decField("wNDF_PR", M)});
    for (const auto& [key, m] : rows) {
        const QString& project = byProject ? key.first : key.second;
        const QString& item = byProject ? key.second : key.first;
        out.appendRow({project, names.of(projectKind().table, project).name, item, names.of(b.kind->table, item).name, money(m.drAmt),
                       quantity(m.drQty), money(m.crAmt), quantity(m.crQty), money(m.drFx), money(m.crFx)});
    }
    return out;
}

// 'MXM' / 'XMM': the lines of those pairs ordered by the outer key, the
// inner key, then date.
DataPacket projectLines(Connection& c, const BookCall& b, int level, bool byProject, const QString& summaryFlags)
{
    const QSet<QString> kept = projectAccounts(c, *b.kind, b.acid);
    const DataPacket lines = books::accountLines(c, b.acid, b.from, b.to, b.layers, b.itemSlots);
    const int itemColumn = lines.fieldIndex(QString::fromLatin1(b.kind->lineColumn));
    const int projectColumn = lines.fieldIndex(QStringLiteral("McID"));
    const int acidColumn = lines.fieldIndex(QStringLiteral("acid"));
    std::map<std::pair<QString, QString>, QList<int>> groups;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString project = lines.value(r, projectColumn).toString();
        const QString item = atLevel(lines.value(r, itemColumn).toString(), level);
        if (!kept.contains(lines.value(r, acidColumn).toString()) || project.isEmpty() || item.isEmpty() || !inList(b.items, project))
            continue;
        groups[byProject ? std::pair{project, item} : std::pair{item, project}].append(r);
    }
    RecordCodes names(c);
    DataPacket out({textField("Mcid"), textField("MName", 66), textField("Xdataid"), textField("XName", 66), intField("dcode"),
                    textField("date", 10), textField("ZY", 250), textField("NUMBER", 30), decField("JF_Ttotal", M), decField("JF_Tqty", Q),
                    decField("wJF_Ttotal", M), decField("DF_Ttotal", M), decField("DF_Tqty", Q), decField("wDF_Ttotal", M)});
    for (const auto& [key, rows] : groups) {
        const QString& project = byProject ? key.first : key.second;
        const QString& item = byProject ? key.second : key.first;
        for (int r : rows) {
            auto v = [&](const char* name) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(name))); };
            out.appendRow({project, names.of(projectKind().table, project).name, item, names.of(b.kind->table, item).name, v("dCODE"),
                           v("DATE"), lineSummary(lines, r, summaryFlags),
                           v("cwpz_jm").toString().trimmed() + QStringLiteral("_") + v("pz_no").toString(), v("JF_Ttotal"), v("JF_Tqty"),
                           v("wJF_Ttotal"), v("DF_Ttotal"), v("DF_Tqty"), v("wDF_Ttotal")});
        }
    }
    return out;
}

// "PZ_KJZB_data": "@prm_AcTS_type" 'A' the accounts kept by the kind of
// "@prm_Xtion" (-102: none), 'XK' / 'KX' / 'SL' the movements of the
// range, with 'M' after them the lines. The item itemSlots narrow by prefix;
// "@prm_Account" 1 counts unposted vouchers (not with option 61).
void auxBookData(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@prm_Op_ID");
    const QString mode = call.text(u"@prm_AcTS_type").trimmed().toUpper();
    const ItemKind* kind = kindOf(call.text(u"@prm_Xtion"));
    if (!kind)
        throw DbError(QStringLiteral("过程 %1 不认识辅助核算类别 %2。").arg(call.definition().name, call.text(u"@prm_Xtion")));
    if (mode == u"A") {
        const QSet<QString> kept = keptAccounts(c, *kind, QString());
        if (kept.isEmpty()) {
            call.setReturnValue(-102);
            return;
        }
        call.setResult(books::accountList(c, QString(), QString(),
                                          [&](int level, bool, const QString& id) { return level >= 2 && kept.contains(id); }));
        call.setReturnValue(0);
        return;
    }
    const QString book = mode.left(2);
    const bool lines = mode.size() == 3 && mode.endsWith(u'M');
    const bool projectBook = book == u"MX" || book == u"XM";
    if ((mode.size() != 2 && !lines) || (book != u"XK" && book != u"KX" && book != u"SL" && !projectBook))
        throw DbError(QStringLiteral("过程 %1 不认识参数 @prm_AcTS_type 的值 %2。").arg(call.definition().name, mode));
    if (projectBook && kind->letter == 'M')
        throw DbError(QStringLiteral("过程 %1 的项目账需要部门、职员、客户或供应商类别。").arg(call.definition().name));
    const std::optional<QStringList> items = itemList(call.text(u"@Prm_AtypeSQL"));
    if (!items) {
        call.setReturnValue(-1);
        return;
    }
    BookCall b{.kind = kind,
               .acid = call.text(u"@prm_acid").trimmed(),
               .itemSlots = slotsOf(call),
               .items = *items,
               .from = requiredDate(call, u"@prm_STime"),
               .to = requiredDate(call, u"@prm_ETime"),
               .layers = books::bookLayers(c, call.integer(u"@prm_Account") == 1)};
    if (book != u"XK" && isAll(b.acid))
        throw DbError(QStringLiteral("过程 %1 需要参数 @prm_acid 的科目。").arg(call.definition().name));
    if (projectBook) {
        // "@prm_Mcid" carries the level the items are listed at, the
        // projects come in the list.
        const int level = std::clamp(call.text(u"@prm_Mcid").trimmed().toInt(), 0, 10);
        b.itemSlots.mcid.clear();
        call.setResult(lines ? projectLines(c, b, level, book == u"MX", call.text(u"@prm_SummFlat"))
                             : projectRows(c, b, level, book == u"MX"));
    } else if (lines)
        call.setResult(lineRows(c, b, book, call.text(u"@prm_SummFlat")));
    else if (book == u"SL")
        call.setResult(periodRows(c, b));
    else
        call.setResult(movementRows(c, b, book == u"XK"));
    call.setReturnValue(0);
}

// ---- the item-by-account analysis ------------------------------------------------

// "PZ_XAtypeFX": for the analysis code ("DAFX", "EAFX", "CAFX", "SAFX",
// "MAFX") per account of level "@prm_Level" that keeps the kind (in code
// order; for projects those of the classes of the chosen projects) and
// chosen item of "@Prm_AtypeSQL" (in id order): the opening at
// "@prm_SDate" (the openings of Pz_qc and the year's movement before the
// day), the debit and credit to "@prm_EDate" and the closing, each account
// and item collecting those below it. −1: no item chosen or a malformed list.
void itemAccountAnalysis(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@prm_OP_id");
    const QString code = call.text(u"@prm_Code").trimmed().toUpper();
    const ItemKind* kind = code.size() == 4 && code.mid(1) == u"AFX" ? kindOf(code.left(1)) : nullptr;
    if (!kind)
        throw DbError(QStringLiteral("过程 %1 不认识分析代码 %2。").arg(call.definition().name, code));
    const std::optional<QStringList> chosen = itemList(call.text(u"@Prm_AtypeSQL"));
    if (!chosen || chosen->isEmpty()) {
        call.setReturnValue(-1);
        return;
    }
    const QDate from = requiredDate(call, u"@prm_SDate");
    const QDate to = requiredDate(call, u"@prm_EDate");
    const Layers layers = books::bookLayers(c, call.integer(u"@prm_Account") == 1);
    const int level = int(call.integer(u"@prm_Level"));
    const Calendar cal = Calendar::load(c);

    // The chosen items as the item table has them, in id order.
    QStringList items;
    {
        SqlQuery q(c, QStringLiteral("SELECT dataid FROM %1 WHERE deled = 0 ORDER BY dataid").arg(QLatin1StringView(kind->table)));
        q.exec();
        const QSet<QString> wanted(chosen->begin(), chosen->end());
        while (q.next())
            if (wanted.contains(q.value(0).toString()))
                items.append(q.value(0).toString());
    }
    QSet<QString> classes;
    for (const QString& id : items)
        classes.insert(id.left(5));
    struct Account {
        QString id, code, name, direction;
    };
    QList<Account> accounts;
    {
        SqlQuery q(c,
                   QStringLiteral(
                       "SELECT dataid, aCode, wh_mc, direction, Checkmcid FROM ation_pz WHERE deled <> 1 AND %1 = 1 AND lel = :l "
                       "ORDER BY aCode")
                       .arg(QLatin1StringView(kind->flag)));
        q.bind(QStringLiteral("l"), level).exec();
        while (q.next())
            if (kind->letter != 'M' || classes.contains(q.value(4).toString().trimmed()))
                accounts.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    // Per (account, item) the opening net, debit and credit, collected by
    // prefix from the leaves' rows.
    struct Sums {
        qint64 opening = 0, dr = 0, cr = 0;
    };
    std::map<std::pair<int, int>, Sums> sums;
    auto collect = [&](const QString& acid, const QString& item, auto add) {
        if (item.isEmpty())
            return;
        for (int a = 0; a < accounts.size(); ++a)
            if (acid.startsWith(accounts[a].id))
                for (int i = 0; i < items.size(); ++i)
                    if (item.startsWith(items[i]))
                        add(sums[{a, i}]);
    };
    {
        SqlQuery q(c, QStringLiteral("SELECT acid, %1, JF_PR00, DF_PR00 FROM Pz_qc").arg(QLatin1StringView(kind->openingColumn)));
        q.exec();
        QList<std::tuple<QString, QString, qint64>> rows;
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong() - q.value(3).toLongLong()});
        for (const auto& [acid, item, net] : rows)
            collect(acid, item, [&](Sums& s) { s.opening += net; });
    }
    Balances balances(c, cal.year());
    if (!cal.periods().isEmpty() && from > cal.periods().first().begin)
        for (const auto& [pair, m] :
             balances.auxRange(QString(), dateText(cal.periods().first().begin), dateText(from.addDays(-1)), layers))
            collect(pair.first, itemOf(*kind, pair.second), [&](Sums& s) { s.opening += m.drAmt - m.crAmt; });
    for (const auto& [pair, m] : balances.auxRange(QString(), dateText(from), dateText(to), layers))
        collect(pair.first, itemOf(*kind, pair.second), [&](Sums& s) {
            s.dr += m.drAmt;
            s.cr += m.crAmt;
        });
    DataPacket out({textField("dataid"), textField("acode", 50), textField("wh_mc", 255), textField("Direction", 1), textField("itemid"),
                    textField("itemname", 66), decField("opening", M), decField("debit", M), decField("credit", M),
                    decField("closing", M)});
    RecordCodes names(c);
    for (int a = 0; a < accounts.size(); ++a)
        for (int i = 0; i < items.size(); ++i) {
            const auto it = sums.find({a, i});
            const Sums s = it == sums.end() ? Sums{} : it->second;
            out.appendRow({accounts[a].id, accounts[a].code, accounts[a].name, accounts[a].direction, items[i],
                           names.of(kind->table, items[i]).name, money(s.opening), money(s.dr), money(s.cr),
                           money(s.opening + s.dr - s.cr)});
        }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- the project-by-item analysis ----------------------------------------------

// Two ids are related when one begins with the other ('' begins every id):
// an item of a higher level takes in what is kept on the items below it,
// and what is kept on a higher item counts for every item below it.
bool related(const QString& a, const QString& b)
{
    return a.startsWith(b) || b.startsWith(a);
}

// The account's path: the names from its first level down, each followed
// by "/", the account's own name with its code in brackets; '' for an id
// shorter than a first-level account's.
QString analysisAccountPath(Connection& c, const QString& acid)
{
    if (acid.size() < 10)
        return QString();
    SqlQuery q(c, QStringLiteral("SELECT dataid, wh_mc, aCode FROM ation_pz WHERE substr(dataid, 1, 10) = :a ORDER BY dataid"));
    q.bind(QStringLiteral("a"), acid.left(10)).exec();
    QString path;
    while (q.next()) {
        const QString id = q.value(0).toString();
        if (id == acid)
            return path + q.value(1).toString() + QStringLiteral("（") + q.value(2).toString() + QStringLiteral("）");
        if (acid.startsWith(id))
            path += q.value(1).toString() + u'/';
    }
    return QString();
}

// "PZ_MXtypeFX": for the analysis code (the row kind's letter, the column
// kind's, "FX"; one of them M) on the account "@prm_acid" and its project
// class: per item of the row kind at level "@prm_Level" (code order; the
// projects of the class) and per chosen column item of "@Prm_AtypeSQL" (id
// order) the opening at "@prm_SDate" (the openings of Pz_qc and the year's
// movement before the day), the debit and credit to "@prm_EDate" and the
// closing, matched by related ids. Without a row item one row per column
// item names the columns (its dataid empty). −1: no column item.
void projectItemAnalysis(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@prm_OP_id");
    const QString code = call.text(u"@prm_Code").trimmed().toUpper();
    const ItemKind* rowKind = code.size() == 4 && code.mid(2) == u"FX" ? kindOf(code.mid(0, 1)) : nullptr;
    const ItemKind* columnKind = rowKind ? kindOf(code.mid(1, 1)) : nullptr;
    if (!rowKind || !columnKind || (rowKind->letter == 'M') == (columnKind->letter == 'M'))
        throw DbError(QStringLiteral("过程 %1 不认识分析代码 %2。").arg(call.definition().name, code));
    const bool projectRows = rowKind->letter == 'M';
    const ItemKind& other = projectRows ? *columnKind : *rowKind;
    const QString acid = call.text(u"@prm_acid").trimmed();
    if (isAll(acid))
        throw DbError(QStringLiteral("过程 %1 需要参数 @prm_acid 的科目。").arg(call.definition().name));
    const std::optional<QStringList> chosen = itemList(call.text(u"@Prm_AtypeSQL"));
    if (!chosen || chosen->isEmpty()) {
        call.setReturnValue(-1);
        return;
    }
    const QDate from = requiredDate(call, u"@prm_SDate");
    const QDate to = requiredDate(call, u"@prm_EDate");
    const Layers layers = books::bookLayers(c, call.integer(u"@prm_Account") == 1);
    QString projectClass;
    {
        SqlQuery q(c, QStringLiteral("SELECT Checkmcid FROM ation_pz WHERE dataid = :a"));
        q.bind(QStringLiteral("a"), acid).exec();
        if (q.next())
            projectClass = q.value(0).toString().trimmed();
    }
    // The column items in id order, the row items of the level in code order.
    QList<std::pair<QString, QString>> columns;
    {
        SqlQuery q(c, QStringLiteral("SELECT dataid, wh_mc FROM %1 ORDER BY dataid").arg(QLatin1StringView(columnKind->table)));
        q.exec();
        const QSet<QString> wanted(chosen->begin(), chosen->end());
        while (q.next())
            if (wanted.contains(q.value(0).toString()))
                columns.append({q.value(0).toString(), q.value(1).toString()});
    }
    if (columns.isEmpty()) {
        call.setReturnValue(-1);
        return;
    }
    struct Item {
        QString id, code, name;
    };
    QList<Item> rowItems;
    {
        SqlQuery q(c,
                   QStringLiteral("SELECT dataid, aCode, wh_mc FROM %1 WHERE deled <> 1 AND lel = :l%2%3 ORDER BY aCode")
                       .arg(QLatin1StringView(rowKind->table), QLatin1StringView(rowKind->tableFilter),
                            projectRows ? QStringLiteral(" AND substr(dataid, 1, :n) = :cls") : QString()));
        q.bind(QStringLiteral("l"), int(call.integer(u"@prm_Level")));
        if (projectRows)
            q.bind(QStringLiteral("n"), int(projectClass.size())).bind(QStringLiteral("cls"), projectClass);
        q.exec();
        while (q.next())
            rowItems.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    // The account's figures per (project, other item): the openings, the
    // year's movement before the range and the range's, of the lines on
    // the projects of the class.
    struct Sums {
        qint64 opening = 0, dr = 0, cr = 0;
    };
    std::map<std::pair<QString, QString>, Sums> kept;
    {
        SqlQuery q(c,
                   QStringLiteral("SELECT mcid, %1, JF_PR00, DF_PR00 FROM Pz_qc WHERE substr(acid, 1, :n) = :a")
                       .arg(QLatin1StringView(other.openingColumn)));
        q.bind(QStringLiteral("n"), int(acid.size())).bind(QStringLiteral("a"), acid).exec();
        while (q.next())
            kept[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}].opening += q.value(2).toLongLong()
                - q.value(3).toLongLong();
    }
    const Calendar cal = Calendar::load(c);
    Balances balances(c, cal.year());
    const AuxFilter onClass{.mcid = projectClass};
    if (!cal.periods().isEmpty() && from > cal.periods().first().begin)
        for (const auto& [pair, m] :
             balances.auxRange(acid, dateText(cal.periods().first().begin), dateText(from.addDays(-1)), layers, onClass))
            kept[{pair.second.mcid, itemOf(other, pair.second)}].opening += m.drAmt - m.crAmt;
    for (const auto& [pair, m] : balances.auxRange(acid, dateText(from), dateText(to), layers, onClass)) {
        Sums& s = kept[{pair.second.mcid, itemOf(other, pair.second)}];
        s.dr += m.drAmt;
        s.cr += m.crAmt;
    }
    DataPacket out({textField("dataid"), textField("acode", 50), textField("wh_mc", 255), textField("itemid"), textField("itemname", 66),
                    decField("opening", M), decField("debit", M), decField("credit", M), decField("closing", M),
                    textField("AccountPath", 255)});
    const QString path = analysisAccountPath(c, acid);
    if (rowItems.isEmpty())
        for (const auto& [id, name] : columns)
            out.appendRow({QString(), QString(), QString(), id, name, money(0), money(0), money(0), money(0), path});
    for (const Item& row : rowItems)
        for (const auto& [id, name] : columns) {
            Sums s;
            for (const auto& [key, k] : kept) {
                const QString& project = key.first;
                const QString& item = key.second;
                if (projectRows ? related(project, row.id) && related(item, id) : related(item, row.id) && related(project, id)) {
                    s.opening += k.opening;
                    s.dr += k.dr;
                    s.cr += k.cr;
                }
            }
            out.appendRow(
                {row.id, row.code, row.name, id, name, money(s.opening), money(s.dr), money(s.cr), money(s.opening + s.dr - s.cr), path});
        }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "PZ_MxtionFX" "@prm_Mode" of two kind letters (one of them M) and 'A':
// the accounts that keep projects and the other kind, −1 when none.
void projectAnalysisAccounts(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@prm_OP_id");
    const QString mode = call.text(u"@prm_Mode").trimmed().toUpper();
    const ItemKind* first = mode.size() == 3 ? kindOf(mode.mid(0, 1)) : nullptr;
    const ItemKind* second = mode.size() == 3 ? kindOf(mode.mid(1, 1)) : nullptr;
    if (!first || !second || mode.at(2) != u'A' || (first->letter == 'M') == (second->letter == 'M'))
        throw DbError(QStringLiteral("过程 %1 不认识参数 @prm_Mode 的值 %2。").arg(call.definition().name, mode));
    const QSet<QString> kept = projectAccounts(c, first->letter == 'M' ? *second : *first, QString());
    if (kept.isEmpty()) {
        call.setReturnValue(-1);
        return;
    }
    call.setResult(
        books::accountList(c, QString(), QString(), [&](int level, bool, const QString& id) { return level >= 2 && kept.contains(id); }));
    call.setReturnValue(0);
}

} // namespace

void registerAuxiliaryBooks(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("PZ_KJZB_data;1"),
                      .params = {text("@prm_AcTS_type", 4), text("@prm_Xtion", 1), text("@prm_Op_ID", 25), text("@prm_SummFlat", 30),
                                 text("@prm_acid", 50), text("@prm_Ddataid", 25), text("@prm_zcid", 25), text("@prm_dcid", 25),
                                 text("@prm_Mcid", 50), text("@prm_McidDL", 25), text("@prm_STime", 10), text("@prm_ETime", 10),
                                 integer("@prm_Account"), text("@Prm_AtypeSQL", 4096)},
                      .body = auxBookData,
                      .description = QStringLiteral("the auxiliary books: the accounts of an item kind, an item's or an account's "
                                                    "movements of a range, per period, and their lines"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Any of the auxiliary book functions opens the books.
                          static const QList<int> rights = [] {
                              QList<int> r{kAuxBooksRight};
                              for (int f = kFirstAuxBookRight; f <= kLastAuxBookRight; ++f)
                                  r.append(f);
                              return r;
                          }();
                          return books::anyBookRight(call, rights);
                      }});
    c.procedures.add({.name = QStringLiteral("PZ_XAtypeFX;1"),
                      .params = {text("@prm_Code", 4), text("@prm_OP_id", 25), integer("@prm_Account"), integer("@prm_Level"),
                                 text("@prm_SDate", 10), text("@prm_EDate", 10), text("@Prm_AtypeSQL", 4096)},
                      .body = itemAccountAnalysis,
                      .description = QStringLiteral("the item-by-account analysis: per account of a level and chosen item its "
                                                    "opening, debit, credit and closing"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          // 辅助科目分析 or one of 职员科目分析 .. 项目科目分析.
                          return books::anyBookRight(call, {kAuxAccountAnalysisRight, 3358, 3359, 3360, 3361, 3362});
                      }});
    c.procedures.add({.name = QStringLiteral("PZ_MXtypeFX;1"),
                      .params = {text("@prm_Code", 4), text("@prm_OP_id", 25), text("@prm_acid", 50), integer("@prm_Account"),
                                 integer("@prm_Level"), text("@prm_SDate", 10), text("@prm_EDate", 10), text("@Prm_AtypeSQL", 4096)},
                      .body = projectItemAnalysis,
                      .description = QStringLiteral("the project-by-item analysis: per item of a level and chosen item of the "
                                                    "crossed kind the account's opening, debit, credit and closing"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          // 辅助项目分析 or one of 职员项目分析 .. 项目供应商分析.
                          return books::anyBookRight(call, {kAuxProjectAnalysisRight, 3364, 3365, 3366, 3367, 3368, 3369, 3370, 3371});
                      }});
    c.procedures.add(
        {.name = QStringLiteral("PZ_MxtionFX;1"),
         .params = {text("@prm_Mode", 3), text("@prm_OP_id", 25), text("@prm_mtionDlID", 25), text("@prm_XDataid", 25),
                    integer("@prm_Account"), integer("@prm_level"), text("@prm_SDate", 10), text("@prm_EDate", 10)},
         .body = projectAnalysisAccounts,
         .description = QStringLiteral("the accounts that keep projects and another auxiliary kind"),
         .readOnly = true,
         .rightOfCall = [](const ProcedureCall& call) {
             // The project books and the project analyses.
             return books::anyBookRight(call,
                                        {kAuxProjectAnalysisRight, 3353, 3354, 3355, 3356, 3364, 3365, 3366, 3367, 3368, 3369, 3370, 3371});
         }});
}

} // namespace ledra::db
