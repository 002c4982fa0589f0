// Receivables and payables by partner: one level of the partner tree
// ("Suc_ysyf_zu") or every partner under a class ("Suc_ysyf_lb") with the
// receivable (customers, "@cMode" C) or payable (suppliers, S) of each at
// the end date and what the range's bills raised and lowered it by, from
// the maintained sides (PartnerBalances); and a partner's credit limit
// stored ("Suc_ysyf_LMT").
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/common/ReportBillTypes.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/receivables/PartnerBalances.h"

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kReceivablesQuery = 3253; // 应收账款查询
constexpr int kPayablesQuery = 3254;    // 应付账款查询
// Server messages of the credit limit: a class has none, a limit is not negative.
constexpr int kLimitOfAClass = -2118;
constexpr int kNegativeLimit = -2149;

using fields::dec;
using fields::num;
using fields::str;

const TreeColumns& partnerTreeColumns()
{
    static const TreeColumns partners{QStringLiteral("ction"),
                                      {QStringLiteral("ACode"), QStringLiteral("wh_mc"), QStringLiteral("SK_LMT"), QStringLiteral("FK_LMT"),
                                       QStringLiteral("if_KH")}};
    return partners;
}

bool customers(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper() != u"S";
}

QString dateOf(const ProcedureCall& call, QStringView name)
{
    return call.text(name).trimmed().isEmpty() ? QString() : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

void balances(ProcedureCall& call, bool list)
{
    callerOperator(call, u"@Oper_ID");
    const bool c = customers(call);
    const QHash<QString, SideBalance> sides = sideBalances(call.connection(), c ? 'R' : 'P', dateOf(call, u"@szBeginDate"),
                                                           dateOf(call, u"@szEndDate"), c ? reportset::kReceivables : reportset::kPayables);
    TreeTotals totals(3); // increase, decrease, closing
    for (auto it = sides.begin(); it != sides.end(); ++it)
        totals.add(it.key(), {it->increase, it->decrease, it->closing});
    const QString under = call.text(u"@szdcid").trimmed();
    const QList<TreeTotals::Row> rows = list ? totals.leaves(call.connection(), partnerTreeColumns(), under, true)
                                             : totals.level(call.connection(), partnerTreeColumns(), under, true);
    // XS and HK repeat the increase and decrease (the sales and receipts of the range).
    DataPacket out(c ? QList<FieldInfo>{str("ACode", 25), str("wh_mc", 66), dec("ARD", M), dec("ARL", M), dec("AR", M), dec("SK_LMT", M),
                                        dec("XS", M), dec("HK", M), num("child"), str("dataid", 25)}
                     : QList<FieldInfo>{str("ACode", 25), str("wh_mc", 66), dec("APL", M), dec("APD", M), dec("AP", M), dec("FK_lmt", M),
                                        num("child"), str("dataid", 25)});
    for (const TreeTotals::Row& r : rows) {
        // The customers' query lists customers (and their classes), the
        // suppliers' suppliers; a partner of the other kind only when the
        // range's bills gave it such a balance.
        if (!r.any && (r.record.value(4).toInt() == 1) != c)
            continue;
        const QVariant up = QVariant::fromValue(r.values[0].rescaled(M)), down = QVariant::fromValue(r.values[1].rescaled(M)),
                       closing = QVariant::fromValue(r.values[2].rescaled(M));
        const QVariant limit = QVariant::fromValue(Decimal(r.record.value(c ? 2 : 3).toLongLong(), M));
        if (c)
            out.appendRow({r.record.value(0), r.record.value(1), up, down, closing, limit, up, down, r.child, r.id});
        else
            out.appendRow({r.record.value(0), r.record.value(1), up, down, closing, limit, r.child, r.id});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_ysyf_LMT" (@szdcid, @IsClient, @dTotal): the customer's (1) or
// supplier's credit limit, rounded to the cent. 0 stored; -2118 a class;
// -2149 a negative limit; -1 no such partner.
void storeLimit(ProcedureCall& call)
{
    const QString partner = requiredText(call, u"@szdcid");
    const Decimal limit = call.decimal(u"@dTotal").value_or(Decimal(0, M));
    if (limit.isNegative()) {
        call.setReturnValue(kNegativeLimit);
        return;
    }
    SqlQuery row(call.connection(), QStringLiteral("SELECT child FROM ction WHERE dataid = :p AND deled = 0"));
    row.bind(QStringLiteral("p"), partner).exec();
    if (!row.next()) {
        call.setReturnValue(-1);
        return;
    }
    if (row.integer(0) > 0) {
        call.setReturnValue(kLimitOfAClass);
        return;
    }
    const bool customer = call.integer(u"@IsClient", 1) == 1;
    SqlQuery store(call.connection(),
                   customer ? QStringLiteral("UPDATE ction SET SK_LMT = :v WHERE dataid = :p")
                            : QStringLiteral("UPDATE ction SET FK_LMT = :v WHERE dataid = :p"));
    store.bind(QStringLiteral("v"), qlonglong(limit.rescaled(2).rescaled(M).units())).bind(QStringLiteral("p"), partner).exec();
    call.setReturnValue(0);
}

QList<ProcParam> balanceParams()
{
    return {text("@szdcid", 25), text("@szBeginDate", 10), text("@szEndDate", 10),
            text("@cMode", 1),   integer("@IsClient"),     text("@Oper_ID", 25)};
}

} // namespace

void registerPartnerBalances(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_zu"),
                      .params = balanceParams(),
                      .body = [](ProcedureCall& call) { balances(call, false); },
                      .description = QStringLiteral("one level of the partner tree with each row's receivable (C) or payable (S) at "
                                                    "the end date, what the range raised and lowered it by, and the credit limit"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_lb"),
                      .params = balanceParams(),
                      .body = [](ProcedureCall& call) { balances(call, true); },
                      .description = QStringLiteral("every partner under a class with its receivable (C) or payable (S) at the end "
                                                    "date, what the range raised and lowered it by, and the credit limit"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_LMT"),
                      .params = {text("@szdcid", 25), integer("@IsClient"), decimal("@dTotal", M, param::In)},
                      .body = storeLimit,
                      .description = QStringLiteral("stores a customer's (@IsClient 1) or supplier's credit limit"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return CallRight{.changes = true,
                                           .functionRight = call.integer(u"@IsClient", 1) == 1 ? kReceivablesQuery : kPayablesQuery};
                      }});
}

} // namespace ledra::db
