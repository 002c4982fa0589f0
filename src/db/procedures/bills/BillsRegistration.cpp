// Balances from posted bills and the assembly check of incoming goods.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <functional>
#include <tuple>

namespace ledra::db {
namespace {

using param::decimal;
using param::InOut;
using param::integer;
using param::text;

constexpr int kPosted = 2;
constexpr int kAssemblyBillStyle = 16;
constexpr int kNotFound = -1;
const QString kRoot = QStringLiteral("00000"); // the root of every tree: all records

// "yyyy-mm-dd" of a date parameter; empty when the caller sent none.
QString optionalDateText(const ProcedureCall& call, QStringView name)
{
    if (call.text(name).trimmed().isEmpty() && call.value(name).metaType().id() != QMetaType::QDate)
        return {};
    return requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

// An account given by the number of a key account ("9") stands for the
// account that key names; anything else is an account id.
QString accountOf(Connection& c, const QString& given)
{
    static const QRegularExpression keyNumber(QStringLiteral("^[0-9]{1,2}$"));
    if (!keyNumber.match(given).hasMatch())
        return given;
    SqlQuery q(c, QStringLiteral("SELECT acid FROM Pz_KMDB WHERE dbxm_no = :n"));
    q.bind(QStringLiteral("n"), given.toInt()).exec();
    const QString acid = q.next() ? q.value(0).toString().trimmed() : QString();
    // A key without an account matches no row rather than every row.
    return acid.isEmpty() ? QStringLiteral("-") : acid;
}

// ---- current quantity and amount ---------------------------------------

enum class RowKind { Goods, Account };

struct SelectKey {
    const char* name;
    RowKind rows;
    QStringList filters; // parameters whose ids narrow the answer
    enum class Stock { Book, Physical, None } stock;
    // The partner side the key reads from the partner ledger ('C': the
    // receivable or payable by the account asked), 0 for an account balance.
    char side = 0;
};

// What each key answers: book stock, physical stock (the warehouse bills
// 46..49), a partner side, or an account's balance in the books.
const SelectKey* selectKey(const QString& key)
{
    using S = SelectKey::Stock;
    static const SelectKey keys[] = {
        {"gtion", RowKind::Goods, {QStringLiteral("acid"), QStringLiteral("scid"), QStringLiteral("ccid")}, S::Book},
        {"factgoods", RowKind::Goods, {QStringLiteral("scid"), QStringLiteral("ccid")}, S::Physical},
        {"ction", RowKind::Account, {QStringLiteral("acid"), QStringLiteral("dcid")}, S::None, 'C'},
        {"send", RowKind::Account, {QStringLiteral("dcid")}, S::None, 'F'},
        {"wststock", RowKind::Account, {QStringLiteral("dcid")}, S::None, 'W'},
        {"rewststock", RowKind::Account, {QStringLiteral("dcid")}, S::None, 'T'},
        {"atypece_v", RowKind::Account, {QStringLiteral("acid"), QStringLiteral("dcid"), QStringLiteral("zcid")}, S::None},
        {"ation_pz_w", RowKind::Account, {QStringLiteral("acid"), QStringLiteral("zcid")}, S::None},
    };
    for (const SelectKey& k : keys)
        if (key.compare(QLatin1StringView(k.name), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The base table whose tree an id filter of a column walks.
const char* treeOf(const QString& column)
{
    if (column == u"scid")
        return "gtion";
    if (column == u"ccid")
        return "stion";
    if (column == u"dcid")
        return "ction";
    return nullptr;
}

// Narrows `alias.column` to the record id and the records under it: a leaf
// by equality (so an index finds its rows), a class by its id's prefix.
// The id is bound as :v_<filter> (and its length as :n_<filter>); the
// filter names the tree, the column defaults to it.
QString treeFilter(Connection& c, const QString& alias, const QString& filter, const QString& id, const QString& column = {})
{
    const QString col = column.isEmpty() ? filter : column;
    if (const char* table = treeOf(filter)) {
        SqlQuery leaf(c, QStringLiteral("SELECT child FROM %1 WHERE dataid = :d").arg(QLatin1StringView(table)));
        leaf.bind(QStringLiteral("d"), id).exec();
        if (leaf.next() && leaf.value(0).toInt() == 0)
            return QStringLiteral(" AND %1.%2 = :v_%3").arg(alias, col, filter);
    }
    return QStringLiteral(" AND substr(%1.%2, 1, :n_%3) = :v_%3").arg(alias, col, filter);
}

// The goods and warehouse filters of a stock statement over `alias`: the
// goods, the warehouse (real warehouses only unless one is named) and the
// goods whose costing class posts to the account.
QString stockFilter(Connection& c, const QString& alias, const QHash<QString, QString>& ids)
{
    QString w;
    if (ids.contains(QStringLiteral("scid")))
        w += treeFilter(c, alias, QStringLiteral("scid"), ids.value(QStringLiteral("scid")));
    if (ids.contains(QStringLiteral("ccid")))
        w += treeFilter(c, alias, QStringLiteral("ccid"), ids.value(QStringLiteral("ccid")));
    else
        w += QStringLiteral(" AND %1.ccid NOT IN ('9999900001', '9999900002', '9999900003')").arg(alias);
    if (ids.contains(QStringLiteral("acid")))
        w += QStringLiteral(" AND %1.scid IN (SELECT g.dataid FROM gtion g JOIN xb_sp_pro p ON p.dataid = g.GoodsProp "
                            "WHERE substr(p.Pacid, 1, :n_acid) = :v_acid)")
                 .arg(alias);
    return w;
}

// The two sums of a stock statement with the ids' filters bound (and `more`
// binding the rest).
std::pair<qint64, qint64> stockSums(Connection& c, const QString& sql, const QHash<QString, QString>& ids,
                                    const std::function<void(SqlQuery&)>& more = {})
{
    SqlQuery q(c, sql);
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
        q.bind(QStringLiteral("v_") + it.key(), it.value());
        if (sql.contains(QStringLiteral(":n_") + it.key()))
            q.bind(QStringLiteral("n_") + it.key(), int(it.value().size()));
    }
    if (more)
        more(q);
    q.exec();
    return q.next() ? std::make_pair(q.value(0).toLongLong(), q.value(1).toLongLong()) : std::make_pair(qint64(0), qint64(0));
}

// Book stock from the maintained tables, never by summing the posted rows:
// the warehouse rows now, or as of a date the last period snapshot before
// the date's period (the openings at least) plus the moves since, up to the
// date.
std::pair<qint64, qint64> bookStock(Connection& c, const QString& endDate, const QHash<QString, QString>& ids)
{
    if (endDate.isEmpty())
        return stockSums(c,
                         QStringLiteral("SELECT CAST(COALESCE(SUM(s.qty), 0) AS BIGINT), CAST(COALESCE(SUM(s.total), 0) AS BIGINT) "
                                        "FROM sckgoods s WHERE 1 = 1")
                             + stockFilter(c, QStringLiteral("s"), ids),
                         ids);
    const qint64 since = PostingStore(c).snapshotPeriodBefore(endDate);
    std::pair<qint64, qint64> at{0, 0};
    if (since >= 0)
        at = stockSums(c,
                       QStringLiteral("SELECT CAST(COALESCE(SUM(q.Qty), 0) AS BIGINT), CAST(COALESCE(SUM(q.cbTotal), 0) AS BIGINT) "
                                      "FROM kc_qm q WHERE q.Period = :s")
                           + stockFilter(c, QStringLiteral("q"), ids),
                       ids, [&](SqlQuery& q) { q.bind(QStringLiteral("s"), since); });
    // The moves since: of one goods (or class) by the moves' own index, which
    // leads with the goods; of all goods through the bills of the periods
    // after the snapshot (their period index, then the moves by bill), so
    // the read grows with those periods, not with the history. Every move
    // of a period after a snapshot is a bill's and carries its period and
    // date (the moves without a bill are of period 0).
    const QString sums = QStringLiteral("SELECT CAST(COALESCE(SUM(m.Qty), 0) AS BIGINT), CAST(COALESCE(SUM(m.cbTotal), 0) AS BIGINT) ");
    const bool throughBills = since >= 0 && !ids.contains(QStringLiteral("scid"));
    const QString from = throughBills ? QStringLiteral("FROM sd_lead h CROSS JOIN kc_mx m WHERE h.Period > :s2 AND m.dcode = h.dcode "
                                                       "AND m.Period > :s AND m.Date <= :d")
                                      : QStringLiteral("FROM kc_mx m WHERE m.Period > :s AND m.Date <= :d");
    const auto moved = stockSums(c, sums + from + stockFilter(c, QStringLiteral("m"), ids), ids, [&](SqlQuery& q) {
        q.bind(QStringLiteral("s"), since).bind(QStringLiteral("d"), endDate);
        if (throughBills)
            q.bind(QStringLiteral("s2"), since);
    });
    return {at.first + moved.first, at.second + moved.second};
}

// Physical stock (the warehouse bills' stock, quantity only) from the
// maintained rows: sw_kc now, or as of a date the last snapshot before the
// date's period plus the moves since, up to the date (before any snapshot:
// the warehouse start's opening plus the moves). Nothing before the
// warehouse start.
qint64 physicalStock(Connection& c, const QString& endDate, const QHash<QString, QString>& ids)
{
    if (readSysValue(c, QStringLiteral("factstocks"), SysValueSide::Trade).trimmed() != u"1")
        return 0;
    auto quantity = [&](const QString& sql, const QString& alias, const std::function<void(SqlQuery&)>& more = {}) {
        return stockSums(c, sql + stockFilter(c, alias, ids), ids, more).first;
    };
    if (endDate.isEmpty())
        return quantity(QStringLiteral("SELECT CAST(COALESCE(SUM(k.Qty), 0) AS BIGINT), 0 FROM sw_kc k WHERE 1 = 1"), QStringLiteral("k"));
    const qint64 since = PostingStore(c).snapshotPeriodBefore(endDate, "sw_qm");
    const qint64 at = since >= 0
        ? quantity(QStringLiteral("SELECT CAST(COALESCE(SUM(q.Qty), 0) AS BIGINT), 0 FROM sw_qm q WHERE q.Period = :s"),
                   QStringLiteral("q"), [&](SqlQuery& q) { q.bind(QStringLiteral("s"), since); })
        : quantity(QStringLiteral("SELECT CAST(COALESCE(SUM(o.Qty), 0) AS BIGINT), 0 FROM Qsw_kc o WHERE 1 = 1"), QStringLiteral("o"));
    return at
        + quantity(QStringLiteral("SELECT CAST(COALESCE(SUM(m.Qty), 0) AS BIGINT), 0 FROM sw_mx m WHERE m.Period > :s AND m.Date <= :d"),
                   QStringLiteral("m"), [&](SqlQuery& q) { q.bind(QStringLiteral("s"), since).bind(QStringLiteral("d"), endDate); });
}

// ---- partner sides ------------------------------------------------------

// The current column and the opening column of a partner side in ction.
std::pair<const char*, const char*> sideColumns(char side)
{
    for (const PartnerSideColumns& s : kPartnerSides)
        if (s.side == side)
            return {s.current, s.opening};
    throw DbError(QStringLiteral("没有往来的这一方：%1。").arg(QChar::fromLatin1(side)));
}

// One side of the partners `partner` narrows to (empty: all) from the
// maintained balances, never by summing the posted rows: the current side
// now, or as of a date the last period snapshot before the date's period
// plus the ledger moves since, up to the date (the openings plus the
// moves when no period was snapshotted yet).
qint64 partnerSide(Connection& c, char side, const QString& partner, const QString& endDate)
{
    const auto [current, opening] = sideColumns(side);
    auto filter = [&](const QString& alias, const QString& column) {
        return partner.isEmpty() ? QString() : treeFilter(c, alias, QStringLiteral("dcid"), partner, column);
    };
    auto sum = [&](const QString& sql, const std::function<void(SqlQuery&)>& more) {
        SqlQuery q(c, sql);
        if (!partner.isEmpty()) {
            q.bind(QStringLiteral("v_dcid"), partner);
            if (sql.contains(QStringLiteral(":n_dcid")))
                q.bind(QStringLiteral("n_dcid"), int(partner.size()));
        }
        if (more)
            more(q);
        q.exec();
        return q.next() ? q.value(0).toLongLong() : qint64(0);
    };
    const QString sideText(QChar::fromLatin1(side));
    if (endDate.isEmpty())
        return sum(QStringLiteral("SELECT CAST(COALESCE(SUM(p.%1), 0) AS BIGINT) FROM ction p WHERE 1 = 1").arg(QLatin1StringView(current))
                       + filter(QStringLiteral("p"), QStringLiteral("dataid")),
                   {});
    const qint64 since = PostingStore(c).snapshotPeriodBefore(endDate, "wl_qm");
    const QVariant snapshot = since >= 0 ? QVariant(since) : QVariant();
    qint64 at = 0;
    QString moves = QStringLiteral("SELECT CAST(COALESCE(SUM(m.Amount), 0) AS BIGINT) FROM wl_mx m WHERE m.Side = :side AND m.Date <= :d");
    if (!snapshot.isNull()) {
        at = sum(QStringLiteral("SELECT CAST(COALESCE(SUM(q.Amount), 0) AS BIGINT) FROM wl_qm q WHERE q.Period = :s AND q.Side = :side")
                     + filter(QStringLiteral("q"), QStringLiteral("dcid")),
                 [&](SqlQuery& q) { q.bind(QStringLiteral("s"), snapshot.toInt()).bind(QStringLiteral("side"), sideText); });
        moves += QStringLiteral(" AND m.Period > :s");
    } else {
        // Before any closed period the openings are the partners' opening
        // columns; opening rows of the ledger would count them twice.
        at = sum(QStringLiteral("SELECT CAST(COALESCE(SUM(p.%1), 0) AS BIGINT) FROM ction p WHERE 1 = 1").arg(QLatin1StringView(opening))
                     + filter(QStringLiteral("p"), QStringLiteral("dataid")),
                 {});
        moves += QStringLiteral(" AND m.Kind <> 'O'");
    }
    return at + sum(moves + filter(QStringLiteral("m"), QStringLiteral("dcid")), [&](SqlQuery& q) {
               q.bind(QStringLiteral("side"), sideText).bind(QStringLiteral("d"), endDate);
               if (!snapshot.isNull())
                   q.bind(QStringLiteral("s"), snapshot.toInt());
           });
}

// What "ction" answers for the account asked: the receivable for the
// receivable's key account (9) or an account under it, the payable as a
// credit (negative) for the payable's key account (10) or one under it,
// receivable less payable without an account, nothing for any other account.
qint64 receivableOrPayable(Connection& c, const QString& account, const QString& partner, const QString& endDate)
{
    if (account.isEmpty())
        return partnerSide(c, 'R', partner, endDate) - partnerSide(c, 'P', partner, endDate);
    // accountOf answers "-" for a key without an account: nothing is under it.
    auto under = [&](const char* keyNumber) {
        const QString key = accountOf(c, QString::fromLatin1(keyNumber));
        return key != u"-" && account.startsWith(key);
    };
    if (under("9"))
        return partnerSide(c, 'R', partner, endDate);
    if (under("10"))
        return -partnerSide(c, 'P', partner, endDate);
    return 0;
}

// The balance (debit - credit) of the account and the accounts under it in
// the books (saved and posted vouchers) from the ledger's maintained
// balances: now the whole year, as of a date its opening, the periods
// before the date's and the lines of its period up to the date. The
// partner and employee narrow to the auxiliary items of the account.
qint64 accountBalance(Connection& c, const QHash<QString, QString>& ids, const QString& endDate)
{
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    ledger::Balances balances(c, calendar.year());
    const QString account = ids.value(QStringLiteral("acid"), QStringLiteral(""));
    ledger::AuxFilter items;
    items.dcid = ids.value(QStringLiteral("dcid"));
    items.zcid = ids.value(QStringLiteral("zcid"));
    constexpr ledger::Layers kInTheBooks = ledger::Layers::WithUnposted;
    if (endDate.isEmpty())
        return balances.balEnd(account, 12, kInTheBooks, items);
    return balances.atDate(account, endDate, kInTheBooks, items);
}

// "@szselect" names what to answer (see selectKey); the ids narrow it,
// each to the record and the records under it in its tree (empty or the
// root "00000": all); "@szEndDate" the last date counted (empty: now).
// "@dQty" and "@dTotal" answer book stock (quantity and cost), physical
// stock (quantity), the partner sides ("ction" the receivable or payable,
// "send" shipped, "wststock" consigned out, "rewststock" consigned in, all
// at price) and the account balances of the other keys, each from
// maintained values and period snapshots plus the moves since, never by
// summing the history. -1 for an unknown key.
void currentTotal(ProcedureCall& call)
{
    Connection& c = call.connection();
    call.setValue(u"@dQty", QVariant::fromValue(Decimal(0, Decimal::kQuantityScale)));
    call.setValue(u"@dTotal", QVariant::fromValue(Decimal(0, Decimal::kMoneyScale)));
    const SelectKey* key = selectKey(call.text(u"@szselect").trimmed());
    if (!key) {
        call.setReturnValue(kNotFound);
        return;
    }
    const QString endDate = optionalDateText(call, u"@szEndDate");

    QHash<QString, QString> ids;
    for (const QString& column : key->filters) {
        QString id = call.text(QString(QStringLiteral("@sz") + column)).trimmed();
        if (column == u"acid" && key->stock == SelectKey::Stock::Book && id == u"8")
            continue; // the stock key account: every goods
        if (column == u"acid" && !id.isEmpty())
            id = accountOf(c, id);
        if (id.isEmpty() || id == kRoot)
            continue;
        ids.insert(column, id);
    }

    qint64 qty = 0;
    qint64 total = 0;
    if (key->stock == SelectKey::Stock::Book)
        std::tie(qty, total) = bookStock(c, endDate, ids);
    else if (key->stock == SelectKey::Stock::Physical)
        qty = physicalStock(c, endDate, ids);
    else if (key->side == 'C')
        total = receivableOrPayable(c, ids.value(QStringLiteral("acid")), ids.value(QStringLiteral("dcid")), endDate);
    else if (key->side != 0)
        total = partnerSide(c, key->side, ids.value(QStringLiteral("dcid")), endDate);
    else
        total = accountBalance(c, ids, endDate);

    call.setValue(u"@dQty", QVariant::fromValue(Decimal(qty, Decimal::kQuantityScale)));
    call.setValue(u"@dTotal", QVariant::fromValue(Decimal(total, Decimal::kMoneyScale)));
    call.setReturnValue(0);
}

// ---- assembly after an incoming bill ------------------------------------

// Whether the goods "@szscid" went into a posted assembly or split bill
// dated on or after "@szDate" (other than the bill "@ndcode"): its cost
// would change with a bill of that date. -1 when it did, else 0; "@szscid"
// answers the goods checked.
void assemblyAfter(ProcedureCall& call)
{
    const QString goods = call.text(u"@szscid").trimmed();
    call.setValue(u"@szscid", goods);
    if (goods.isEmpty()) {
        call.setReturnValue(0);
        return;
    }
    const QString date = requiredDate(call, u"@szDate").toString(QStringLiteral("yyyy-MM-dd"));
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT 1 FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                              "WHERE h.billstyle = :style AND h.Draft = :posted AND d.scid = :goods AND h.Date >= :date "
                              "AND h.dcode <> :bill"));
    q.bind(QStringLiteral("style"), kAssemblyBillStyle)
        .bind(QStringLiteral("posted"), kPosted)
        .bind(QStringLiteral("goods"), goods)
        .bind(QStringLiteral("date"), date)
        .bind(QStringLiteral("bill"), call.integer(u"@ndcode"))
        .exec();
    call.setReturnValue(q.next() ? kNotFound : 0);
}

} // namespace

void registerBills(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_HQ_Curtotal;1"),
         .params = {text("@szselect", 30), text("@szacid", 25), text("@szscid", 50), text("@szdcid", 25), text("@szzcid", 25),
                    text("@szccid", 25), text("@szEndDate", 10), decimal("@dQty", Decimal::kQuantityScale),
                    decimal("@dTotal", Decimal::kMoneyScale)},
         .body = currentTotal,
         .description = QStringLiteral(
             "current quantity and amount: book and physical stock, partner sides and account balances from the maintained values and snapshots"),
         .readOnly = true,
         // The amount of a goods selection is the cost of the stock.
         .cost = {.outputs = {QStringLiteral("@dTotal")}, .applies = [](const ProcedureCall& call) {
                      const SelectKey* key = selectKey(call.text(u"@szselect").trimmed());
                      return key && key->rows == RowKind::Goods;
                  }}});
    c.procedures.add({.name = QStringLiteral("suc_YXCB;1"),
                      .params = {integer("@ndcode"), text("@szDate", 10), text("@szscid", 25, InOut)},
                      .body = assemblyAfter,
                      .description = QStringLiteral("whether goods went into an assembly or split bill on or after a date"),
                      .readOnly = true});
}

} // namespace ledra::db
