// The employees' basic pay ("基本工资录入"): "P_GZ_UpdatePay" writes the four
// payroll values of one employee record (basic pay, pay stopped, personnel
// type, bank account); the window reads the list through "BasePay.Employees".
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// The function "基本工资录入".
constexpr int kBasePayRight = 3427;
constexpr int M = Decimal::kMoneyScale;
constexpr int kRefused = -1;
// At most this much basic pay (the window takes 15 characters).
const Decimal kMaximumPay = Decimal(9999999999999, 0).rescaled(M);

// @lID the employee's record number, @nPay the basic pay, @lIncumbency 1
// paid / 0 pay stopped, @ls_ProduceType 0 production staff / 1 the others,
// @lAccount the bank account. -1: no such employee (a class or a deleted
// one is none either), a flag other than 0 or 1, a negative or too large pay.
void updatePay(ProcedureCall& call)
{
    call.setReturnValue(kRefused);
    const qint64 rec = call.integer(u"@lID");
    const Decimal pay = call.decimal(u"@nPay").value_or(Decimal(0, M)).rescaled(2).rescaled(M);
    const qint64 paid = call.integer(u"@lIncumbency", -1), type = call.integer(u"@ls_ProduceType", -1);
    if (rec <= 0 || pay.isNegative() || pay > kMaximumPay || (paid != 0 && paid != 1) || (type != 0 && type != 1))
        return;
    BoundQuery update(call.connection(),
                      QStringLiteral("UPDATE etion SET Pay = :pay, ICBY = :paid, Gc_lx = :type, Account = :account "
                                     "WHERE Rec = :rec AND child = 0 AND deled = 0"));
    update.bind(QStringLiteral("pay"), pay.units())
        .bind(QStringLiteral("paid"), paid)
        .bind(QStringLiteral("type"), QString::number(type))
        .bind(QStringLiteral("account"), call.text(u"@lAccount").left(66))
        .bind(QStringLiteral("rec"), rec)
        .exec();
    if (update.rowsAffected() == 1)
        call.setReturnValue(0);
}

} // namespace

void registerBasePay(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("P_GZ_UpdatePay"),
                      .params = {integer("@lID"), param::decimal("@nPay", M, param::In), integer("@lIncumbency"),
                                 integer("@ls_ProduceType"), text("@lAccount", 66)},
                      .body = updatePay,
                      .description = QStringLiteral("writes an employee's basic pay, pay-stopped mark, personnel type and bank account"),
                      .functionRight = kBasePayRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.statements.add(
        {.name = QStringLiteral("BasePay.Employees"),
         .sql = QStringLiteral("SELECT Rec, aCode AS UserCode, wh_mc AS FullName, Account, "
                               "CAST(Pay AS DOUBLE PRECISION) / 10000.0 AS Pay, ICBY AS Incumbency, "
                               "CASE WHEN Gc_lx = '0' THEN 0 ELSE 1 END AS ProduceType "
                               "FROM etion WHERE child = 0 AND deled = 0 ORDER BY dataid"),
         .description = QStringLiteral("the employees with their basic pay, pay-stopped mark, personnel type and bank account"),
         .readOnly = true,
         .functionRight = kBasePayRight});
}

} // namespace ledra::db
