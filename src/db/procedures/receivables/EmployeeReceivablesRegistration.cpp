// Receivables by employee: one level of the employee tree ("Suc_ysyf_zyzu")
// or every employee under a class ("Suc_ysyf_zylb1") with the receivable the
// employee's bills left on the partners at the end date, what the range's
// bills raised and lowered it by and the employee's credit limit; and the
// partners one employee handles with their receivable and payable of his
// ("Suc_ysyf_zylb"). All read the employees' openings and the partner
// ledger rows keyed by the employee (PartnerBalances).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/common/ReportBillTypes.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/receivables/PartnerBalances.h"

#include <QtCore/QMap>

namespace ledra::db {
namespace {

using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kNotOneEmployee = -2102; // 请选择一个具体的职员！

using fields::dec;
using fields::num;
using fields::str;

const TreeColumns& employeeTreeColumns()
{
    static const TreeColumns employees{QStringLiteral("etion"), {QStringLiteral("aCode"), QStringLiteral("wh_mc")}};
    return employees;
}

QString dateOf(const ProcedureCall& call, QStringView name)
{
    return call.text(name).trimmed().isEmpty() ? QString() : requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd"));
}

void employeeBalances(ProcedureCall& call, bool list)
{
    callerOperator(call, u"@Oper_ID");
    const QHash<QString, SideBalance> sides = employeeReceivables(call.connection(), dateOf(call, u"@szBeginDate"),
                                                                  dateOf(call, u"@szEndDate"), reportset::kEmployeeReceivables);
    TreeTotals totals(4); // increase, decrease, closing, credit limit
    const Decimal none(0, M);
    for (auto it = sides.begin(); it != sides.end(); ++it)
        totals.add(it.key(), {it->increase, it->decrease, it->closing, none});
    // A class's limit is its employees' together, so that its excess compares like with like.
    SqlQuery limits(call.connection(),
                    QStringLiteral("SELECT dataid, XY_MAX_LMT FROM etion WHERE child = 0 AND deled = 0 AND XY_MAX_LMT <> 0"));
    limits.exec();
    while (limits.next())
        totals.add(limits.text(0), {none, none, none, Decimal(limits.integer(1), M)});
    const QString under = call.text(u"@szzcid").trimmed();
    const QList<TreeTotals::Row> rows = list ? totals.leaves(call.connection(), employeeTreeColumns(), under, true)
                                             : totals.level(call.connection(), employeeTreeColumns(), under, true);
    // XS and HK repeat the increase and decrease (the sales and receipts of the range).
    DataPacket out({str("ACode", 25), str("wh_mc", 66), dec("ARD", M), dec("ARL", M), dec("AR", M), str("SK_lmt", 30), dec("XS", M),
                    dec("HK", M), num("child"), str("dataid", 25)});
    for (const TreeTotals::Row& r : rows) {
        const QVariant up = QVariant::fromValue(r.values[0].rescaled(M)), down = QVariant::fromValue(r.values[1].rescaled(M));
        out.appendRow({r.record.value(0), r.record.value(1), up, down, QVariant::fromValue(r.values[2].rescaled(M)),
                       r.values[3].rescaled(2).toString(), up, down, r.child, r.id});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_ysyf_zylb" (@szzcid, @Oper_ID): the partners of one employee with
// the openings the employee holds of them and the receivable and payable
// of his now (openings plus his bills' ledger rows). -2102 for a class or
// no employee.
void employeePartners(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString employee = requiredText(call, u"@szzcid").trimmed();
    SqlQuery who(call.connection(), QStringLiteral("SELECT child FROM etion WHERE dataid = :e AND deled = 0"));
    who.bind(QStringLiteral("e"), employee).exec();
    if (!who.next() || who.integer(0) > 0) {
        call.setReturnValue(kNotOneEmployee);
        return;
    }
    struct Figures {
        qint64 openingR = 0, openingP = 0, r = 0, p = 0;
    };
    QMap<QString, Figures> byPartner; // in partner id order
    SqlQuery openings(call.connection(),
                      QStringLiteral(
                          "SELECT dcid, EskTotal00, EfkTotal00 FROM Ysyf_ZY WHERE zcid = :e AND (EskTotal00 <> 0 OR EfkTotal00 <> 0)"));
    openings.bind(QStringLiteral("e"), employee).exec();
    while (openings.next()) {
        Figures& f = byPartner[openings.text(0)];
        f.openingR = openings.integer(1);
        f.openingP = openings.integer(2);
    }
    // The employee's part of the last closed period's snapshot and his
    // ledger rows since: no history before the snapshot.
    SqlQuery last(call.connection(), QStringLiteral("SELECT MAX(Period) FROM wl_qm_zy WHERE zcid = :e"));
    last.bind(QStringLiteral("e"), employee).exec();
    const qint64 snapshot = last.next() && !last.value(0).isNull() ? last.integer(0) : -1;
    SqlQuery kept(call.connection(),
                  QStringLiteral("SELECT dcid, Side, Amount FROM wl_qm_zy WHERE zcid = :e AND Period = :s AND dcid <> '*'"));
    kept.bind(QStringLiteral("e"), employee).bind(QStringLiteral("s"), snapshot).exec();
    SqlQuery moves(call.connection(),
                   QStringLiteral("SELECT dcid, Side, CAST(SUM(Amount) AS BIGINT) FROM wl_mx WHERE zcid = :e AND Period > :s "
                                  "AND Side IN ('R', 'P') AND Kind <> 'O' GROUP BY dcid, Side"));
    moves.bind(QStringLiteral("e"), employee).bind(QStringLiteral("s"), snapshot).exec();
    for (SqlQuery* q : {&kept, &moves})
        while (q->next()) {
            Figures& f = byPartner[q->text(0)];
            (q->text(1) == u"R" ? f.r : f.p) += q->integer(2);
        }
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), str("DH_DZ", 66), dec("SKTOTAL", M), dec("FKTOTAL", M), dec("qichuin", M),
                    dec("qichuout", M), dec("TOTAL", M), str("dataid", 25)});
    SqlQuery partner(call.connection(), QStringLiteral("SELECT ACode, wh_mc, DH_DZ FROM ction WHERE dataid = :p"));
    for (auto it = byPartner.cbegin(); it != byPartner.cend(); ++it) {
        partner.bind(QStringLiteral("p"), it.key()).exec();
        const bool known = partner.next();
        const qint64 r = it->openingR + it->r, p = it->openingP + it->p;
        out.appendRow({known ? partner.text(0) : QString(), known ? partner.text(1) : QString(), known ? partner.text(2) : QString(),
                       QVariant::fromValue(Decimal(r, M)), QVariant::fromValue(Decimal(p, M)),
                       QVariant::fromValue(Decimal(it->openingR, M)), QVariant::fromValue(Decimal(it->openingP, M)),
                       QVariant::fromValue(Decimal(r - p, M)), it.key()});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

QList<ProcParam> balanceParams()
{
    return {text("@cMode", 1), text("@szzcid", 25), text("@Oper_ID", 25), text("@szBeginDate", 10), text("@szEndDate", 10)};
}

} // namespace

void registerEmployeeReceivables(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_zyzu"),
                      .params = balanceParams(),
                      .body = [](ProcedureCall& call) { employeeBalances(call, false); },
                      .description = QStringLiteral("one level of the employee tree with each row's receivable at the end date, what "
                                                    "the range raised and lowered it by, and the credit limit"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_zylb1"),
                      .params = balanceParams(),
                      .body = [](ProcedureCall& call) { employeeBalances(call, true); },
                      .description = QStringLiteral("every employee under a class with the receivable at the end date, what the range "
                                                    "raised and lowered it by, and the credit limit"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_zylb"),
                      .params = {text("@szzcid", 25), text("@Oper_ID", 25)},
                      .body = employeePartners,
                      .description = QStringLiteral("the partners one employee handles with the openings he holds of them and his "
                                                    "receivable and payable of each now"),
                      .readOnly = true});
}

} // namespace ledra::db
