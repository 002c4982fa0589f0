/*
 * Walks a demonstration account set through its month and year end by calling catalogue procedures
 * one after another through a single helper. The steps hand each other almost nothing in memory:
 * each works on what the ones before it left in the database, so their order matters. Nothing here
 * commits or rolls back, so when a step throws, the work of the earlier steps is still in the
 * caller's transaction.
 */
#include "db/schema/demo/DemoMonthEnd.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {
namespace {

const QString kManagerId = QStringLiteral("0000000001");
// 李娜 of the accounting department audits what the manager's run made.
const QString kAccountant = QStringLiteral("0000000003");

using Inputs = QList<std::pair<QString, QVariant>>;

// One procedure of the catalogue as the operator calls it, in the caller's
// transaction; a refusal by its own commit rule throws.
std::unique_ptr<ProcedureCall> run(Connection& c, const QString& name, const Inputs& inputs, const QString& operatorId = kManagerId)
{
    const ProcedureDef* def = catalogues().procedures.find(name);
    if (!def)
        throw DbError(QStringLiteral("过程 %1 不存在。").arg(name));
    CallerInfo caller;
    caller.operatorId = operatorId;
    caller.loggedIn = true;
    // Only the manager's id gets manager standing; a call made as the accountant runs as an
    // ordinary logged-in operator.
    caller.isManager = operatorId == kManagerId;
    auto call = std::make_unique<ProcedureCall>(c, *def, caller);
    for (const auto& [param, value] : inputs)
        call->setValue(param, value);
    def->body(*call);
    // A read-only procedure is not held to its commit rule, so its return value reaches the caller
    // unjudged.
    if (!def->readOnly && !def->commitRule.accepts(*call))
        throw DbError(QStringLiteral("月末处理的 %1 不成功 (%2)。").arg(name).arg(call->returnValue()));
    return call;
}

QList<qint64> ids(Connection& c, const QString& sql)
{
    // The whole result is read before returning, so the caller can change the selected rows while
    // it walks the list.
    QList<qint64> out;
    SqlQuery q(c, sql);
    q.exec();
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

QString sysValue(Connection& c, const QString& name)
{
    SqlQuery q(c,
               QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = lower(:n) UNION ALL "
                              "SELECT SubValue FROM SysData WHERE lower(SubName) = lower(:n)"));
    q.bind(QStringLiteral("n"), name).exec();
    // Only the first row counts, and a name found in neither table gives an empty string, the same
    // as a blank value.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

void auditAndPost(Connection& c)
{
    // Vouchers that already carry a checker are passed over, which lets this function run twice in
    // one month end: the second pass takes only what is still unaudited.
    for (const qint64 dcode : ids(c, QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE Draft = 2 AND CHECKE = '' ORDER BY dcode")))
        run(c, QStringLiteral("Pz_HQ_JC;1"),
            {{QStringLiteral("@cMode"), QStringLiteral("O")},
             {QStringLiteral("@ldcode"), dcode},
             {QStringLiteral("@StartDate"), QString()},
             {QStringLiteral("@endDate"), QString()},
             {QStringLiteral("@Op_ID"), kAccountant},
             {QStringLiteral("@IF_DJSH"), QString()}},
            kAccountant);
    // Posting is one call after the loop, under the manager's id, and is made even when no voucher
    // was waiting for audit.
    run(c, QStringLiteral("Pz_Keep_Accounts;1"),
        {{QStringLiteral("@Prm_Mode"), 1},
         {QStringLiteral("@Prm_Op_ID"), kManagerId},
         {QStringLiteral("@Prm_StartDate"), QString()},
         {QStringLiteral("@Prm_EndDate"), QString()},
         {QStringLiteral("@Prm_SNumber"), 0},
         {QStringLiteral("@Prm_ENumber"), 0},
         {QStringLiteral("@Prm_TS_Type"), 0},
         {QStringLiteral("@Prm_VchRow"), 0},
         {QStringLiteral("@Prm_AppCode"), 0},
         {QStringLiteral("@prm_ErrorMsg"), QString()}});
}

} // namespace

void closeMonthOfBooks(Connection& c, const QDate& monthEnd)
{
    const QString end = monthEnd.toString(Qt::ISODate);
    // A missing EndState reads as empty, which differs from "in", so the cost step runs then too.
    if (sysValue(c, QStringLiteral("EndState")).toLower() != u"in")
        run(c, QStringLiteral("Pz_pzcbjz;1"),
            {{QStringLiteral("@szEndDate"), end}, {QStringLiteral("@MS_zt"), 1}, {QStringLiteral("@szOperator"), kManagerId}});
    // The query has no date condition: every waiting bill is handed over with this month's end, so
    // bills of later months should not be entered yet. The list is filled before the first call
    // because the procedures work on these same bills.
    SqlQuery waiting(c, QStringLiteral("SELECT dcode, billstyle FROM sd_lead WHERE VchState = 1 AND Draft = 2 ORDER BY dcode"));
    waiting.exec();
    QList<std::pair<qint64, int>> bills;
    while (waiting.next())
        bills.append({waiting.value(0).toLongLong(), waiting.value(1).toInt()});
    for (const auto& [dcode, billstyle] : bills)
        run(c, QStringLiteral("Pz_Qc_MergVoucher001;1"),
            {{QStringLiteral("@zdy1"), QStringLiteral("0")},
             {QStringLiteral("@szEndDate"), end},
             {QStringLiteral("@MS_zt"), 1},
             {QStringLiteral("@dcode"), dcode},
             {QStringLiteral("@billstyle"), billstyle},
             {QStringLiteral("@zdy2"), 0},
             {QStringLiteral("@szOperator"), kManagerId},
             {QStringLiteral("@zdy3"), 0}});
    auditAndPost(c);
    // Income and expense to the year's profit, when the month moved any.
    const auto needs = run(c, QStringLiteral("Pz_NeedJZSY"), {{QStringLiteral("@ErrorMessage"), QString()}});
    if (needs->returnValue() != 0) {
        run(c, QStringLiteral("Pz_JZSYAtype01"),
            {{QStringLiteral("@lAccount"), -1}, {QStringLiteral("@OP_id"), kManagerId}, {QStringLiteral("@ErrORMessage"), QString()}});
        // The first pass ran before the carry-forward, so its vouchers need a second one before
        // the period is closed.
        auditAndPost(c);
    }
    // November (11) passes this test and December (12) does not; the accounting period below is
    // closed in both cases.
    if (monthEnd.month() < 12)
        run(c, QStringLiteral("Jb_Jxcjz;1"), {});
    run(c, QStringLiteral("Pz_JC_out;1"), {{QStringLiteral("@cMode"), QStringLiteral("C")}});
}

void pairProfitAndLoss(Connection& c)
{
    // An account takes its class from the row whose acid is a prefix of its id: acid "00004" would
    // cover "0000400001". Accounts already in pz_Jzsy are left out, so a repeated call does not
    // pair them again. The classes are spliced into the SQL as text, so pass only fixed lists such
    // as "5, 6".
    const auto leavesOf = [&](const QString& classes) {
        QList<std::pair<QString, int>> out;
        SqlQuery q(c,
                   QStringLiteral("SELECT a.dataid, s.SX_ID FROM ation_pz a JOIN Pz_szationlb s ON substr(a.dataid, 1, length(s.acid)) = "
                                  "s.acid WHERE a.child = 0 AND a.deled = 0 AND s.SX_ID IN (%1) AND NOT EXISTS "
                                  "(SELECT 1 FROM pz_Jzsy j WHERE j.SYAcID = a.dataid) ORDER BY a.aCode")
                       .arg(classes));
        q.exec();
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toInt()});
        return out;
    };
    // Without an unpaired leaf of class 9 there is no target, and the function returns quietly
    // with nothing paired. With several, the lowest aCode receives every pair.
    const QList<std::pair<QString, int>> profit = leavesOf(QStringLiteral("9"));
    if (profit.isEmpty())
        return;
    for (const auto& [acid, klass] : leavesOf(QStringLiteral("5, 6")))
        run(c, QStringLiteral("Pz_UpJZSYCon"),
            {{QStringLiteral("@ConID"), 0},
             {QStringLiteral("@ifselect"), QStringLiteral("T")},
             {QStringLiteral("@SYAcID"), acid},
             {QStringLiteral("@NRAcID"), profit.first().first},
             {QStringLiteral("@SX_id"), klass}});
}

void closeYearOfBooks(Connection& c)
{
    run(c, QStringLiteral("X_NJC"), {{QStringLiteral("@lMode"), 0}});
}

} // namespace ledra::db
