// The project item of the voucher lines a posted bill leaves in the
// prepared-voucher queue, chosen after the bill is saved.
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kBillDeleted = -8107;
constexpr int kVoucherAudited = -9221;
constexpr int kVoucherSigned = -9222;
constexpr int kVoucherTaken = -9223;
constexpr int kProjectGone = -9225;
constexpr int kBillAccountsRight = 3043; // when the bill is gone: the set-up's right

// The queue entries of the posted bill.
const char* const kEntries = "SELECT qdcode FROM pz_qsd_lead WHERE Origindcode = :d AND MS_zt = 1 AND deled = 0";

// "Suc_GZ_fzhs": 'L' the lines of the bill's entries on accounts with
// project accounting (AtypeACode, Atypewh_mc, acid, Checkmcid: the line's
// project, else the account's project class); 'S' the project "@mcid" on
// the lines of account "@acid". Refused: the bill gone (-8107), the entry
// already in a voucher that is audited (-9221), signed by the cashier
// (-9222) or not (-9223: the voucher keeps the lines it took), a project
// that is gone or has sub-projects (-9225).
void projectItems(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const qint64 bill = call.integer(u"@dcode");
    if (mode == u"L") {
        SqlQuery q(c,
                   QStringLiteral("SELECT a.aCode, a.wh_mc, q.acid, MAX(CASE WHEN q.McID <> '' THEN q.McID ELSE a.Checkmcid END) "
                                  "FROM pz_qsd q JOIN ation_pz a ON a.dataid = q.acid WHERE a.JC_Mtion = 1 AND q.qdcode IN (%1) "
                                  "GROUP BY a.aCode, a.wh_mc, q.acid ORDER BY a.aCode")
                       .arg(QLatin1StringView(kEntries)));
        q.bind(QStringLiteral("d"), bill).exec();
        call.setResult(q.fetchPacket({{QStringLiteral("AtypeACode"), FieldType::String, 25, 0, 0},
                                      {QStringLiteral("Atypewh_mc"), FieldType::String, 60, 0, 0},
                                      {QStringLiteral("acid"), FieldType::String, 50, 0, 0},
                                      {QStringLiteral("Checkmcid"), FieldType::String, 50, 0, 0}}));
        call.setReturnValue(0);
        return;
    }
    SqlQuery posted(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE dcode = :d AND Draft = 2"));
    posted.bind(QStringLiteral("d"), bill).exec();
    if (!posted.next()) {
        call.setReturnValue(kBillDeleted);
        return;
    }
    SqlQuery voucher(c,
                     QStringLiteral("SELECT v.CHECKE, v.skrid FROM pz_qsd_lead e JOIN Pz_sd_lead v ON v.dcode = e.Fdcode "
                                    "WHERE e.Origindcode = :d AND e.MS_zt = 1 AND e.deled = 0 AND e.Fdcode <> 0"));
    voucher.bind(QStringLiteral("d"), bill).exec();
    if (voucher.next()) {
        call.setReturnValue(!voucher.value(0).toString().trimmed().isEmpty()       ? kVoucherAudited
                                : !voucher.value(1).toString().trimmed().isEmpty() ? kVoucherSigned
                                                                                   : kVoucherTaken);
        return;
    }
    const QString project = call.text(u"@mcid").trimmed();
    SqlQuery live(c, QStringLiteral("SELECT 1 FROM Mtion WHERE dataid = :m AND deled = 0 AND child = 0 AND length(dataid) > 5"));
    live.bind(QStringLiteral("m"), project).exec();
    if (!live.next()) {
        call.setReturnValue(kProjectGone);
        return;
    }
    SqlQuery(c, QStringLiteral("UPDATE pz_qsd SET McID = :m WHERE acid = :a AND qdcode IN (%1)").arg(QLatin1StringView(kEntries)))
        .bind(QStringLiteral("m"), project)
        .bind(QStringLiteral("a"), call.text(u"@acid").trimmed())
        .bind(QStringLiteral("d"), bill)
        .exec();
    call.setReturnValue(0);
}

// 'S' changes the bill's postings: the right of its bill type.
CallRight projectItemsRight(const ProcedureCall& call)
{
    if (call.text(u"@cMode").trimmed().toUpper() == u"L")
        return {};
    SqlQuery q(call.connection(), QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), call.integer(u"@dcode")).exec();
    if (q.next())
        return {.changes = true, .billType = q.value(0).toInt()};
    return {.changes = true, .functionRight = kBillAccountsRight};
}

} // namespace

void registerProjectItems(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_GZ_fzhs"),
                      .params = {text("@cMode", 1), integer("@dcode"), text("@acid", 50), text("@mcid", 50), integer("@nTYPE")},
                      .body = projectItems,
                      .description = QStringLiteral("the project items of a posted bill's queued voucher lines: list (L), store (S)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = projectItemsRight});
}

} // namespace ledra::db
