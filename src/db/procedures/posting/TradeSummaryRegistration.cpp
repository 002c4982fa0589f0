// The sales and purchase summaries of posted bills by one dimension at a
// time (goods, partner, employee, store, department, brand): one level of
// the dimension's tree ("Suc_BB_saleph", "Suc_BB_Jhhz") or the records
// under a class ("Suc_BB_salephlb", "Suc_BB_JhhzList"), each with the
// quantity, amount, cost, tax and tax-included amount of the live goods
// rows booked under it.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/bills/BillTypeChoice.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

enum class Side { Sales, Purchases };

// A dimension of the summaries: its kind letter, the column of the
// bill rows it is booked on, its tree and the parameter of its filter.
struct Dimension {
    char letter;
    const char* key; // over dly d, sd_lead h and gtion g
    TreeColumns tree;
    const char16_t* filter;
};

const QList<Dimension>& dimensions()
{
    auto base = [](const char* table, const char* notes) {
        QStringList columns{QStringLiteral("ACode"), QStringLiteral("wh_mc")};
        if (notes)
            columns.append(QString::fromLatin1(notes));
        return TreeColumns{QString::fromLatin1(table), columns};
    };
    static const QList<Dimension> all{
        {'P',
         "d.scid",
         {QStringLiteral("gtion"),
          {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("GG"), QStringLiteral("Type"), QStringLiteral("Area"),
           QStringLiteral("unit_mc1"), QStringLiteral("unit_mc2"), QStringLiteral("Unit_pec1")}},
         u"@szscid"},
        {'B', "h.dcid", base("ction", "Notes"), u"@szdcid"},
        {'E', "h.zcid", base("etion", "Notes"), u"@szzcid"},
        {'K', "d.ccid", base("stion", "Notes"), u"@szccid"},
        {'D', "h.proctid", base("department", "Notes"), u"@szDdataid"},
        {'H', "COALESCE(g.Branddataid, '')", base("Q_PP", nullptr), u"@szPinPai"},
    };
    return all;
}

const Dimension& dimensionOf(const ProcedureCall& call)
{
    const QString letter = call.text(u"@cMode").trimmed().toUpper();
    for (const Dimension& d : dimensions())
        if (letter.size() == 1 && letter.at(0) == QLatin1Char(d.letter))
            return d;
    throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, letter));
}

constexpr int kFigures = 5; // QTY, TOTAL, CBTOTAL, tax, CJ_TOTAL

// The live goods rows of the side's posted bills dated "@szBeginDate" to
// "@szEndDate" under every dimension filter, summed per record of the
// dimension asked. Sales count as sold (returns lower them), purchases as
// bought (returns lower them); TOTAL is the amount after discount, tax
// the output or input tax. The sales count the bill types the operator
// chose for the sales summaries (单据配置, function type 2; its template
// holds every sales type): the session's operator, whatever "@Oper_ID"
// names.
TreeTotals tradeTotals(ProcedureCall& call, Side side, const Dimension& asked)
{
    constexpr int kSalesSummaryFunction = 2;
    const std::optional<QList<int>> chosen = side == Side::Sales
        ? std::optional(chosenBillTypes(call.connection(), call.caller().operatorId, kSalesSummaryFunction))
        : std::nullopt;
    QString where = QStringLiteral("d.FamB = :family AND d.scid <> '' AND d.red_Z = 'F' AND d.RED_ndx = 'F' "
                                   "AND (:begin = '' OR h.Date >= :begin2) AND (:end = '' OR h.Date <= :end2)");
    QList<std::pair<QString, QString>> filters;
    for (const Dimension& d : dimensions()) {
        const QString id = treeCondition(call.text(d.filter));
        if (id.isEmpty())
            continue;
        const QString name = QStringLiteral("f%1").arg(QLatin1Char(d.letter));
        where += QStringLiteral(" AND substr(%1, 1, length(:%2)) = :%2b").arg(QString::fromLatin1(d.key), name);
        filters.append({name, id});
    }
    BoundQuery
        q(call.connection(),
          QStringLiteral(
              "SELECT %1, d.qty, d.agitotal, d.cbtotal, d.HS_total, d.CJ_total, h.billstyle FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
              "LEFT JOIN gtion g ON g.dataid = d.scid WHERE %2")
              .arg(QString::fromLatin1(asked.key), where));
    const QString begin = dateCondition(call, u"@szBeginDate");
    const QString end = dateCondition(call, u"@szEndDate");
    q.bind(QStringLiteral("family"), side == Side::Sales ? QStringLiteral("S") : QStringLiteral("B"))
        .bind(QStringLiteral("begin"), begin)
        .bind(QStringLiteral("begin2"), begin)
        .bind(QStringLiteral("end"), end)
        .bind(QStringLiteral("end2"), end);
    for (const auto& [name, id] : filters)
        q.bind(name, id).bind(name + QLatin1Char('b'), id);
    q.exec();
    TreeTotals totals(kFigures);
    while (q.next()) {
        if (chosen && !chosen->contains(q.value(6).toInt()))
            continue;
        // Stored with the stock's sign: a sale is negative, a purchase positive.
        QList<Decimal> v{stored::qty(q.value(1)), stored::money(q.value(2)), stored::money(q.value(3)), stored::money(q.value(4)),
                         stored::money(q.value(5))};
        if (side == Side::Sales)
            for (Decimal& x : v)
                x = -x;
        totals.add(q.value(0).toString(), v);
    }
    return totals;
}

// The columns of a kind as the summary windows bind them.
QList<FieldInfo> fieldsOf(Side side, char letter)
{
    const bool sales = side == Side::Sales;
    auto figures = [](const char* tax, bool taxIncludedLast) {
        QList<FieldInfo> f{dec("QTY", Q), dec("TOTAL", M)};
        if (taxIncludedLast)
            f += {dec("CBTOTAL", M), dec(tax, M), dec("CJ_TOTAL", M)};
        else
            f += {dec("CJ_TOTAL", M), dec("CBTOTAL", M), dec(tax, M)};
        return f;
    };
    if (letter == 'P') {
        QList<FieldInfo> f{str("ACode", 50), str("wh_mc", 66),   str("GG", 20),      str("TYPE", 20),
                           str("AREA", 30),  str("unit_mc1", 8), str("unit_mc2", 8), dec("Unit_pec1", Q)};
        f += figures("HS_TOTAL", true);
        f += {num("child"), str("dataid", 50), dec("rate", M)};
        return f;
    }
    if (letter == 'H') {
        QList<FieldInfo> f{str("ACode", 50), str("wh_mc", 66)};
        f += figures("HS_TOTAL", true);
        f += {num("child"), str("dataid", 50)};
        return f;
    }
    // The sales employee summary names its columns its own way.
    const bool employee = sales && letter == 'E';
    QList<FieldInfo> f{str("ACODE", 50), str("wh_mc", 66), str(employee ? "COMMENT" : "BZ", 256)};
    f += figures(employee ? "TAXTOTAL" : "HS_TOTAL", false);
    f += {num(employee ? "SONNUM" : "child"), str(employee ? "TYPEID" : "dataid", 50)};
    return f;
}

DataPacket summaryPacket(Side side, const Dimension& d, const QList<TreeTotals::Row>& rows)
{
    DataPacket out(fieldsOf(side, d.letter));
    Decimal all(0, M);
    for (const TreeTotals::Row& r : rows)
        all += r.values[1];
    for (const TreeTotals::Row& r : rows) {
        const Decimal qty = r.values[0].rescaled(Q), total = r.values[1].rescaled(M), cost = r.values[2].rescaled(M),
                      tax = r.values[3].rescaled(M), taxed = r.values[4].rescaled(M);
        QVariantList cells = r.record;
        if (d.letter == 'P')
            cells[7] = QVariant::fromValue(stored::qty(cells[7]));
        cells << QVariant::fromValue(qty) << QVariant::fromValue(total);
        if (d.letter == 'P' || d.letter == 'H')
            cells << QVariant::fromValue(cost) << QVariant::fromValue(tax) << QVariant::fromValue(taxed);
        else
            cells << QVariant::fromValue(taxed) << QVariant::fromValue(cost) << QVariant::fromValue(tax);
        cells << r.child << r.id;
        if (d.letter == 'P') // the row's share of the amount of all rows, in per cent
            cells << QVariant::fromValue(all.isZero() ? Decimal(0, M) : Decimal::mulDiv(total, Decimal(100, 0), all, M));
        out.appendRow(cells);
    }
    return out;
}

// Tree view: the records directly under the filter of the window's own
// dimension ("00000": the top level), every record (the window hides the
// all-zero ones unless asked), each summing the rows under it.
void tradeLevel(ProcedureCall& call, Side side)
{
    const Dimension& d = dimensionOf(call);
    const TreeTotals totals = tradeTotals(call, side, d);
    call.setResult(summaryPacket(side, d, totals.level(call.connection(), d.tree, call.text(d.filter), true)));
    call.setReturnValue(0);
}

// List view: every record without children under the filter of the
// window's own dimension, each with its own rows.
void tradeList(ProcedureCall& call, Side side)
{
    const Dimension& d = dimensionOf(call);
    const TreeTotals totals = tradeTotals(call, side, d);
    call.setResult(summaryPacket(side, d, totals.leaves(call.connection(), d.tree, call.text(d.filter), true)));
    call.setReturnValue(0);
}

// The parameters the summary windows send (each non-empty slot); the area
// "@szZDataid" is taken and not used.
QList<ProcParam> summaryParams()
{
    return {text("@cMode", 1),        text("@szscid", 50),    text("@szdcid", 25),   text("@szzcid", 25),
            text("@szccid", 25),      text("@szDdataid", 25), text("@szPinPai", 25), text("@szZDataid", 25),
            text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)};
}

} // namespace

void registerTradeSummary(Catalogues& c)
{
    // A sale's cost is cost; a purchase's amounts are what the goods cost.
    const CostDeclaration salesCost{.columns = {QStringLiteral("CBTOTAL")}};
    const CostDeclaration purchaseCost{
        .columns = {QStringLiteral("TOTAL"), QStringLiteral("CBTOTAL"), QStringLiteral("HS_TOTAL"), QStringLiteral("CJ_TOTAL")}};
    struct Entry {
        const char* name;
        Side side;
        bool list;
        const char* what;
    };
    for (const Entry& e :
         {Entry{"Suc_BB_saleph", Side::Sales, false, "one level of a tree with the sales of posted bills under each record"},
          Entry{"Suc_BB_salephlb", Side::Sales, true, "the records under a class with the sales of posted bills of each"},
          Entry{"Suc_BB_Jhhz", Side::Purchases, false, "one level of a tree with the purchases of posted bills under each record"},
          Entry{"Suc_BB_JhhzList", Side::Purchases, true, "the records under a class with the purchases of posted bills of each"}}) {
        const Side side = e.side;
        ProcedureBody body = e.list ? ProcedureBody([side](ProcedureCall& call) { tradeList(call, side); })
                                    : ProcedureBody([side](ProcedureCall& call) { tradeLevel(call, side); });
        c.procedures.add({.name = QString::fromLatin1(e.name),
                          .params = summaryParams(),
                          .body = body,
                          .description = QString::fromLatin1(e.what),
                          .readOnly = true,
                          .cost = side == Side::Sales ? salesCost : purchaseCost});
    }
}

} // namespace ledra::db
