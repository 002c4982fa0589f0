// The goods received at an estimated price (161) and their reversals (the
// red reversal that turns an estimate into a purchase): the summary by
// supplier or goods ("Suc_BB_KC_gjrkhz") and the detail with its groups'
// openings ("Suc_BB_KC_gjrkmx"). An estimate is open from its date until
// the date of its reversal. The opening at a date is read from the
// estimates still open (their bills are not marked reversed, the partial
// index sd_lead_open_estimates) and the estimates before the date reversed
// on or after it, never from every estimate ever posted.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"

#include <functional>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;

constexpr int Q = stored::Q, M = stored::M;

// One goods row of an estimate or of its reversal, as posted: a reversal's
// quantity and amount are the estimate's negated.
struct EstimateRow {
    qint64 dcode = 0;
    QString date, number, summary, supplier, goods;
    bool reversal = false;
    qint64 qty = 0, amount = 0; // scale 8, money
};

using EachRow = std::function<void(const EstimateRow&)>;

void readRows(BoundQuery& q, const EachRow& each)
{
    q.exec();
    while (q.next()) {
        EstimateRow r;
        r.dcode = q.integer(0);
        r.date = q.text(1);
        r.number = q.text(2);
        r.summary = q.text(3);
        r.reversal = q.text(4) == u"T";
        r.supplier = q.text(5);
        r.goods = q.text(6);
        r.qty = q.integer(7);
        r.amount = q.integer(8);
        each(r);
    }
}

const QString kColumns = QStringLiteral("h.dcode, h.Date, h.Number, h.ZY, h.Red_Z, h.dcid, d.scid, d.qty, d.agitotal");

// The rows of the estimates and reversals dated in the range, in date and
// bill order.
void rangeRows(Connection& c, const QString& begin, const QString& end, const EachRow& each)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT %1 FROM sd_lead h JOIN dly d ON d.dcode = h.dcode WHERE h.billstyle = 161 AND h.Date >= :f "
                                "AND h.Date <= :t AND +h.Draft = 2 AND d.scid <> '' ORDER BY h.Date, h.dcode, d.dj_jlid")
                     .arg(kColumns));
    q.bind(QStringLiteral("f"), begin).bind(QStringLiteral("t"), end);
    readRows(q, each);
}

// The rows of the estimates open at the start of `begin`: those dated before
// it that are open now, and those dated before it whose reversal is dated on
// or after it (the reversal names the estimate it reverses).
void openingRows(Connection& c, const QString& begin, const EachRow& each)
{
    BoundQuery open(c,
                    QStringLiteral("SELECT %1 FROM sd_lead h JOIN dly d ON d.dcode = h.dcode WHERE h.billstyle = 161 "
                                   "AND h.RED_ndx = 'F' AND h.Red_Z = 'F' AND h.Date < :f AND +h.Draft = 2 AND d.scid <> ''")
                        .arg(kColumns));
    open.bind(QStringLiteral("f"), begin);
    readRows(open, each);
    BoundQuery later(c,
                     QStringLiteral("SELECT %1 FROM sd_lead r JOIN sd_lead h ON h.dcode = r.Sourcedcode JOIN dly d ON d.dcode = h.dcode "
                                    "WHERE r.billstyle = 161 AND r.Red_Z = 'T' AND r.Date >= :f AND +r.Draft = 2 AND h.billstyle = 161 "
                                    "AND h.Date < :f2 AND d.scid <> ''")
                         .arg(kColumns));
    later.bind(QStringLiteral("f"), begin).bind(QStringLiteral("f2"), begin);
    readRows(later, each);
}

bool under(const QString& id, const QString& prefix)
{
    return prefix.isEmpty() || id.startsWith(prefix);
}

QString dateOf(const ProcedureCall& call, QStringView name, const QString& none)
{
    return call.text(name).trimmed().isEmpty() ? none : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

struct Range {
    QString supplier, goods, begin, end;
    bool bySupplier = true;
};

Range rangeOf(const ProcedureCall& call)
{
    Range r;
    r.supplier = treeCondition(call.text(u"@dcid").trimmed());
    r.goods = treeCondition(call.text(u"@scid").trimmed());
    r.begin = dateOf(call, u"@szStartDate", QString());
    r.end = dateOf(call, u"@szStopDate", QStringLiteral("9999-12-31"));
    r.bySupplier = !call.text(u"@cMode").trimmed().toUpper().startsWith(u'P');
    return r;
}

const TreeColumns& supplierColumns()
{
    static const TreeColumns suppliers{QStringLiteral("ction"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    return suppliers;
}

// The opening, the estimated in and the reversed of the range per supplier
// or goods (quantities then amounts), each a positive figure.
TreeTotals totalsOf(Connection& c, const Range& r, const QString& supplierPrefix, const QString& goodsPrefix)
{
    TreeTotals totals(6); // opening qty, amount; in qty, amount; reversed qty, amount
    const Decimal none(0, M);
    auto key = [&](const EstimateRow& row) { return r.bySupplier ? row.supplier : row.goods; };
    auto kept = [&](const EstimateRow& row) { return under(row.supplier, supplierPrefix) && under(row.goods, goodsPrefix); };
    openingRows(c, r.begin, [&](const EstimateRow& row) {
        if (kept(row))
            totals.add(key(row), {Decimal(row.qty, Q), Decimal(row.amount, M), none, none, none, none});
    });
    rangeRows(c, r.begin, r.end, [&](const EstimateRow& row) {
        if (!kept(row))
            return;
        if (row.reversal)
            totals.add(key(row), {none, none, none, none, Decimal(-row.qty, Q), Decimal(-row.amount, M)});
        else
            totals.add(key(row), {none, none, Decimal(row.qty, Q), Decimal(row.amount, M), none, none});
    });
    return totals;
}

QVariant money(const Decimal& d)
{
    return QVariant::fromValue(d.rescaled(M));
}
QVariant quantity(const Decimal& d)
{
    return QVariant::fromValue(d.rescaled(Q));
}

// "Suc_BB_KC_gjrkhz" (@dcid, @scid, @szStartDate, @szStopDate, @cMode B | P):
// one row per record directly under the parent of the mode's tree (the
// suppliers under @dcid for B, the goods under @scid for P) with its opening
// at the start date, what was received at an estimated price in the range
// and what was reversed in it. The other tree's id is not a condition: the
// window walks one tree.
void summary(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Range r = rangeOf(call);
    const TreeTotals totals = totalsOf(c, r, QString(), QString());
    const QString parent = r.bySupplier ? r.supplier : r.goods;
    DataPacket out(r.bySupplier
                       ? QList<FieldInfo>{str("ACode", 25), str("wh_mc", 66), dec("Initagitotal", M), dec("Inagitotal", M),
                                          dec("redagitotal", M), str("dcid", 25), num("child")}
                       : QList<FieldInfo>{str("ACode", 50), str("wh_mc", 66), dec("InitQty", Q), dec("Initagitotal", M), dec("InQty", Q),
                                          dec("Inagitotal", M), dec("redQty", Q), dec("redagitotal", M), str("scid", 50), num("child")});
    const QList<TreeTotals::Row> rows = totals.level(c, r.bySupplier ? supplierColumns() : goodsTreeColumns(), parent, true);
    for (const TreeTotals::Row& row : rows) {
        const QList<Decimal>& v = row.values;
        if (r.bySupplier)
            out.appendRow({row.record.value(0), row.record.value(1), money(v[1]), money(v[3]), money(v[5]), row.id, row.child});
        else
            out.appendRow({row.record.value(0), row.record.value(1), quantity(v[0]), money(v[1]), quantity(v[2]), money(v[3]),
                           quantity(v[4]), money(v[5]), row.id, row.child});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_BB_KC_gjrkmx" (@dcid, @scid, @szStartDate, @szStopDate, @cMode):
// B1 / P1 the groups (every supplier, or goods, under its id with an
// opening or a row in the range, the other id narrowing the rows), each
// with its opening; B2 / P2 the rows of the range of those groups in date
// order, the goods (B) or the supplier (P) named, an estimate's Red_Z "F".
void detail(ProcedureCall& call)
{
    Connection& c = call.connection();
    const Range r = rangeOf(call);
    const bool rows = call.text(u"@cMode").trimmed().endsWith(u'2');
    if (!rows) {
        const TreeTotals totals = totalsOf(c, r, r.supplier, r.goods);
        DataPacket out(r.bySupplier ? QList<FieldInfo>{str("ACODE", 25), str("wh_mc", 66), dec("InItagitotal", M), str("dcid", 25)}
                                    : QList<FieldInfo>{str("ACODE", 50), str("wh_mc", 66), str("unit_mc1", 8), dec("InitQty", Q),
                                                       dec("InitTotal", M), str("scid", 50)});
        const TreeColumns& kind = r.bySupplier ? supplierColumns() : goodsTreeColumns();
        for (const TreeTotals::Row& row : totals.leaves(c, kind, r.bySupplier ? r.supplier : r.goods, false)) {
            if (r.bySupplier)
                out.appendRow({row.record.value(0), row.record.value(1), money(row.values[1]), row.id});
            else // goodsTreeColumns: ACode, wh_mc, GG, Type, Area, unit_mc1, Unit_pec1
                out.appendRow(
                    {row.record.value(0), row.record.value(1), row.record.value(5), quantity(row.values[0]), money(row.values[1]), row.id});
        }
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    // The names of the other side, read once per record.
    QHash<QString, QVariantList> names;
    auto named = [&](const QString& table, const QString& id) {
        const QString key = table + u'/' + id;
        if (!names.contains(key)) {
            BoundQuery q(c,
                         table == u"gtion" ? QStringLiteral("SELECT ACode, wh_mc, unit_mc1 FROM gtion WHERE dataid = :i")
                                           : QStringLiteral("SELECT ACode, wh_mc, '' FROM ction WHERE dataid = :i"));
            q.bind(QStringLiteral("i"), id).exec();
            names.insert(key, q.next() ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{QString(), QString(), QString()});
        }
        return names.value(key);
    };
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), str("Date", 10), str("Number", 60), str("ZY", 250), str("Unit_mc1", 8),
                    num("dCode"), dec("Qty", Q), dec("Total", M), str("Red_Z", 1), str("dcid", 25), str("scid", 50)});
    rangeRows(c, r.begin, r.end, [&](const EstimateRow& row) {
        if (!under(row.supplier, r.supplier) || !under(row.goods, r.goods))
            return;
        const QVariantList other = r.bySupplier ? named(QStringLiteral("gtion"), row.goods) : named(QStringLiteral("ction"), row.supplier);
        const QVariantList goods = named(QStringLiteral("gtion"), row.goods);
        out.appendRow({other.value(0), other.value(1), row.date, row.number, row.summary, goods.value(2), row.dcode,
                       quantity(Decimal(row.qty, Q)), money(Decimal(row.amount, M)),
                       row.reversal ? QStringLiteral("T") : QStringLiteral("F"), row.supplier, row.goods});
    });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

QList<ProcParam> estimateParams()
{
    return {text("@dcid", 25), text("@scid", 50), text("@szStartDate", 10), text("@szStopDate", 10), text("@cMode", 2)};
}

} // namespace

void registerEstimatedStock(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_gjrkhz"),
                      .params = estimateParams(),
                      .body = summary,
                      .description = QStringLiteral("the goods received at an estimated price by supplier (B) or goods (P): the "
                                                    "opening, what came in and what was reversed in a range"),
                      .readOnly = true,
                      // An estimate's amount is what the goods cost.
                      .cost = {.columns = {QStringLiteral("Initagitotal"), QStringLiteral("Inagitotal"), QStringLiteral("redagitotal")}}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_gjrkmx"),
                      .params = estimateParams(),
                      .body = detail,
                      .description = QStringLiteral("the goods received at an estimated price: the groups with their openings (B1, "
                                                    "P1) and the rows of a range (B2, P2)"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("InItagitotal"), QStringLiteral("InitTotal"), QStringLiteral("Total")}}});
}

} // namespace ledra::db
