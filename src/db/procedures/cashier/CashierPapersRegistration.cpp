// The cashier's papers: the cheque register (a run of bought cheques, their
// use, write-off and void, the deletion of an unused one) and the bank
// bills. The server keeps the cheques' rules: a written-off cheque is only
// written off again and a void one only voided again, the amount used
// stays within the limit, no date before the purchase, only an unused
// cheque is deleted; a completed bank bill is read-only.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/cashier/CashierBooks.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using namespace cashier;
using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kChequeRight = 3404; // 支票管理
constexpr int kBillRight = 3405;   // 银行票据管理

// The day of a stored or sent date-and-time text; "" when it has none.
QString dayOf(const QString& text)
{
    return dateOrEmpty(text.left(10));
}
bool digitsOnly(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// "N_save_JCxx": registers one bought cheque "@buynum" of the bank account
// "@bankid"; 2 when the bank already has that number, -1 when the account
// is no bank account, -3 when the number is not all digits or the date is none.
void buyCheque(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString bank = requiredText(call, u"@bankid").trimmed(), number = call.text(u"@buynum").trimmed();
    if (!accountOfBook(c, bank, Book::Bank)) {
        call.setReturnValue(-1);
        return;
    }
    const QString bought = call.text(u"@b_rq").trimmed();
    if (!digitsOnly(number) || dayOf(bought).isEmpty()) {
        call.setReturnValue(-3);
        return;
    }
    BoundQuery d(c, QStringLiteral("SELECT 1 FROM CAR_Jcgl WHERE bankid = :b AND jc_sl = :n AND deled = 0"));
    d.bind(QStringLiteral("b"), bank).bind(QStringLiteral("n"), number).exec();
    if (d.next()) {
        call.setReturnValue(2);
        return;
    }
    BoundQuery(c, QStringLiteral("INSERT INTO CAR_Jcgl (bankid, Bank_mc, jc_sl, b_rq, b_ren, jc_lx) VALUES (:b, :m, :n, :d, :r, :t)"))
        .bind(QStringLiteral("b"), bank)
        .bind(QStringLiteral("m"), call.text(u"@Bank_mc").trimmed().left(60))
        .bind(QStringLiteral("n"), number)
        .bind(QStringLiteral("d"), bought.left(19))
        .bind(QStringLiteral("r"), call.text(u"@b_ren").trimmed().left(100))
        .bind(QStringLiteral("t"), call.integer(u"@jc_lx") == 1 ? 1 : 0)
        .exec();
    call.setReturnValue(0);
}

QList<FieldInfo> chequeFields()
{
    return {{QStringLiteral("id"), FieldType::Integer, 0, 18, 0},
            intField("deled"),
            textField("bankid"),
            textField("Bank_mc", 60),
            textField("jc_sl", 100),
            textField("b_rq", 19),
            textField("b_ren", 100),
            intField("jc_lx"),
            intField("status"),
            textField("u_ren", 100),
            textField("u_rq", 19),
            moneyField("u_qx"),
            moneyField("u_ql"),
            textField("gathereid", 100),
            textField("used", 200),
            textField("bank_fcrq", 19),
            textField("hxr", 100)};
}
const QString kChequeColumns = QStringLiteral(
    "SELECT id, deled, bankid, Bank_mc, jc_sl, b_rq, b_ren, jc_lx, status, u_ren, u_rq, u_qx, u_ql, gathereid, used, bank_fcrq, hxr "
    "FROM CAR_Jcgl ");

// "N_HQ_JCxx": the cheques bought from "@StartDate" to "@EndDate", of the
// bank "@bankid" (empty: all) and the status "@status" (-1: all), by bank
// name and number.
void listCheques(ProcedureCall& call)
{
    QString sql = kChequeColumns + QStringLiteral("WHERE deled = 0 AND substr(b_rq, 1, 10) >= :d1 AND substr(b_rq, 1, 10) <= :d2");
    const QString bank = call.text(u"@bankid").trimmed();
    const qint64 status = call.integer(u"@status", -1);
    if (!bank.isEmpty())
        sql += QStringLiteral(" AND bankid = :b");
    if (status >= 0)
        sql += QStringLiteral(" AND status = :s");
    BoundQuery q(call.connection(), sql + QStringLiteral(" ORDER BY Bank_mc, jc_sl"));
    q.bind(QStringLiteral("d1"), dateOrEmpty(call.text(u"@StartDate"))).bind(QStringLiteral("d2"), dateOrEmpty(call.text(u"@EndDate")));
    if (!bank.isEmpty())
        q.bind(QStringLiteral("b"), bank);
    if (status >= 0)
        q.bind(QStringLiteral("s"), status);
    q.exec();
    call.setResult(q.fetchPacket(chequeFields()));
    call.setReturnValue(0);
}

// "N_HQ_JCdata": one cheque by id; -1 when there is none.
void readCheque(ProcedureCall& call)
{
    BoundQuery q(call.connection(), kChequeColumns + QStringLiteral("WHERE id = :id AND deled = 0"));
    q.bind(QStringLiteral("id"), call.integer(u"@id")).exec();
    const DataPacket rows = q.fetchPacket(chequeFields());
    call.setReturnValue(rows.rowCount() > 0 ? 0 : -1);
    call.setResult(rows);
}

// "N_XG_JCxx": the use ("@status" 1), the write-off (2) or the void (3) of
// the cheque "@id". Refusals: -1 no such cheque, -2 a written-off cheque
// only written off again, a void one only voided again, -4 no user, -5 a
// write-off or void without its person, -6 the amount above the limit,
// -7 a use, write-off or void dated before the purchase, -8 a write-off or
// void dated before the use.
void useCheque(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@id"), status = call.integer(u"@status");
    if (status < 1 || status > 3)
        throw DbError(QStringLiteral("支票的状态 %1 不存在。").arg(status));
    BoundQuery q(c, QStringLiteral("SELECT status, b_rq, u_rq FROM CAR_Jcgl WHERE id = :id AND deled = 0%1").arg(c.rowLockClause()));
    q.bind(QStringLiteral("id"), id).exec();
    if (!q.next()) {
        call.setReturnValue(-1);
        return;
    }
    const qint64 current = q.integer(0);
    const QString bought = dayOf(q.text(1)), storedUse = q.text(2);
    auto refuse = [&](int code) { call.setReturnValue(code); };
    if (current >= 2 && current != status)
        return refuse(-2);
    const QString user = call.text(u"@u_ren").trimmed(), closer = call.text(u"@hxr").trimmed();
    if (user.isEmpty())
        return refuse(-4);
    if (status >= 2 && closer.isEmpty())
        return refuse(-5);
    const qint64 limit = units(call, u"@u_qx"), amount = units(call, u"@u_ql");
    if (amount > limit)
        return refuse(-6);
    const QString useDate = call.text(u"@u_rq").trimmed(), closeDate = call.text(u"@bank_fcrq").trimmed();
    const QString useDay = status == 1 ? dayOf(useDate) : dayOf(storedUse.isEmpty() ? useDate : storedUse);
    const QString closeDay = dayOf(closeDate);
    if (status == 1 ? useDay.isEmpty() : closeDay.isEmpty())
        throw DbError(QStringLiteral("请给出支票的领用、核销或作废日期。"));
    if ((!useDay.isEmpty() && useDay < bought) || (status >= 2 && closeDay < bought))
        return refuse(-7);
    if (status >= 2 && !useDay.isEmpty() && closeDay < useDay)
        return refuse(-8);
    BoundQuery u(c,
                 status == 1
                     ? QStringLiteral("UPDATE CAR_Jcgl SET u_ren = :r, u_rq = :d, u_qx = :qx, u_ql = :ql, gathereid = :g, status = 1, "
                                      "used = :us WHERE id = :id")
                     : QStringLiteral("UPDATE CAR_Jcgl SET u_ren = :r, bank_fcrq = :d, u_qx = :qx, u_ql = :ql, gathereid = :g, "
                                      "status = :s, used = :us, hxr = :h WHERE id = :id"));
    u.bind(QStringLiteral("r"), user.left(100))
        .bind(QStringLiteral("d"), (status == 1 ? useDate : closeDate).left(19))
        .bind(QStringLiteral("qx"), limit)
        .bind(QStringLiteral("ql"), amount)
        .bind(QStringLiteral("g"), call.text(u"@gathereid").trimmed().left(100))
        .bind(QStringLiteral("us"), call.text(u"@used").trimmed().left(200))
        .bind(QStringLiteral("id"), id);
    if (status != 1)
        u.bind(QStringLiteral("s"), status).bind(QStringLiteral("h"), closer.left(100));
    u.exec();
    call.setReturnValue(0);
}

// "N_Dele_JCxx": deletes an unused cheque; -1 no such cheque, -2 in use,
// written off or void.
void deleteCheque(ProcedureCall& call)
{
    Connection& c = call.connection();
    BoundQuery q(c, QStringLiteral("SELECT status FROM CAR_Jcgl WHERE id = :id AND deled = 0"));
    q.bind(QStringLiteral("id"), call.integer(u"@id")).exec();
    if (!q.next()) {
        call.setReturnValue(-1);
        return;
    }
    if (q.integer(0) != 0) {
        call.setReturnValue(-2);
        return;
    }
    BoundQuery(c, QStringLiteral("UPDATE CAR_Jcgl SET deled = 1 WHERE id = :id")).bind(QStringLiteral("id"), call.integer(u"@id")).exec();
    call.setReturnValue(0);
}

// The values of a new or changed bank bill the edit dialog checks, refused
// with its messages: a number, a partner (for a new bill one of the
// partners by its full or short name: the server cannot tell a picked name
// from a typed one; a change keeps a typed name) and an amount above 0.
void checkBankBill(ProcedureCall& call, bool added)
{
    if (call.text(u"@PJGLNO").trimmed().isEmpty())
        throw DbError(QStringLiteral("票据票号不能为空！"));
    const QString partner = call.text(u"@dcID").trimmed();
    if (partner.isEmpty())
        throw DbError(QStringLiteral("往来单位不能为空！"));
    if (units(call, u"@Total") <= 0)
        throw DbError(QStringLiteral("请填写正确的金额，金额不能为零和负数。"));
    if (!added)
        return;
    BoundQuery p(call.connection(), QStringLiteral("SELECT 1 FROM ction WHERE (wh_mc = :p OR Name = :p2) AND deled = 0 AND child = 0"));
    if (!p.bind(QStringLiteral("p"), partner).bind(QStringLiteral("p2"), partner).exec().next())
        throw DbError(QStringLiteral("请选择正确的往来单位名称。"));
}

// "N_HQ_PJGL": the bank bills by "@Mode": 'S' the list (partner name
// "@dcID" empty for all; "@Finish" -1 all, 1 completed, 0 not, -2 not
// completed and due by "@ToDate"), 'I' a new bill (-102 the number exists,
// -101 a number longer than 25), 'U' a change, 'F' completed, 'D' deleted
// (-103 a completed bill is neither changed nor deleted, -104 no such
// bill). The values of 'I' and 'U' are checked as checkBankBill says.
void bankBills(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@Mode").trimmed().toUpper();
    const qint64 id = call.integer(u"@ID");
    if (mode == u"S") {
        QString sql = QStringLiteral("SELECT ID, PJGLNO, ctionname, ToDate, Total, Finish, Memo FROM CAR_PJGL WHERE 1 = 1");
        const QString partner = call.text(u"@dcID").trimmed();
        const qint64 finish = call.integer(u"@Finish", -1);
        if (!partner.isEmpty())
            sql += QStringLiteral(" AND ctionname = :p");
        if (finish == 0 || finish == 1)
            sql += QStringLiteral(" AND Finish = :f");
        else if (finish == -2)
            sql += QStringLiteral(" AND Finish <> 1 AND ToDate <= :d");
        BoundQuery q(c, sql + QStringLiteral(" ORDER BY ToDate, PJGLNO"));
        if (!partner.isEmpty())
            q.bind(QStringLiteral("p"), partner);
        if (finish == 0 || finish == 1)
            q.bind(QStringLiteral("f"), finish);
        else if (finish == -2)
            q.bind(QStringLiteral("d"), dateOrEmpty(call.text(u"@ToDate")));
        q.exec();
        call.setResult(q.fetchPacket({{QStringLiteral("ID"), FieldType::Integer, 0, 18, 0},
                                      textField("PJGLNO", 25),
                                      textField("ctionname", 100),
                                      textField("ToDate", 10),
                                      moneyField("Total"),
                                      intField("Finish"),
                                      textField("Memo", 100)}));
        call.setReturnValue(0);
        return;
    }
    if (mode == u"I") {
        checkBankBill(call, true);
        const QString number = call.text(u"@PJGLNO").trimmed();
        if (number.size() > 25) {
            call.setReturnValue(-101);
            return;
        }
        BoundQuery d(c, QStringLiteral("SELECT 1 FROM CAR_PJGL WHERE PJGLNO = :n"));
        d.bind(QStringLiteral("n"), number).exec();
        if (d.next()) {
            call.setReturnValue(-102);
            return;
        }
        BoundQuery(c, QStringLiteral("INSERT INTO CAR_PJGL (PJGLNO, ctionname, ToDate, Total, Memo) VALUES (:n, :p, :d, :t, :m)"))
            .bind(QStringLiteral("n"), number)
            .bind(QStringLiteral("p"), call.text(u"@dcID").trimmed().left(100))
            .bind(QStringLiteral("d"), dateOrEmpty(call.text(u"@ToDate")))
            .bind(QStringLiteral("t"), units(call, u"@Total"))
            .bind(QStringLiteral("m"), call.text(u"@Memo").trimmed().left(100))
            .exec();
        call.setReturnValue(0);
        return;
    }
    if (mode != u"U" && mode != u"F" && mode != u"D")
        throw DbError(QStringLiteral("银行票据的操作 '%1' 不存在。").arg(mode));
    BoundQuery f(c, QStringLiteral("SELECT Finish FROM CAR_PJGL WHERE ID = :id"));
    f.bind(QStringLiteral("id"), id).exec();
    if (!f.next()) {
        call.setReturnValue(-104);
        return;
    }
    if (f.integer(0) == 1 && mode != u"F") {
        call.setReturnValue(-103);
        return;
    }
    if (mode == u"U") {
        checkBankBill(call, false);
        const QString number = call.text(u"@PJGLNO").trimmed();
        BoundQuery d(c, QStringLiteral("SELECT 1 FROM CAR_PJGL WHERE PJGLNO = :n AND ID <> :id"));
        d.bind(QStringLiteral("n"), number).bind(QStringLiteral("id"), id).exec();
        if (number.isEmpty() || d.next()) {
            call.setReturnValue(number.isEmpty() ? -101 : -102);
            return;
        }
        BoundQuery(c, QStringLiteral("UPDATE CAR_PJGL SET PJGLNO = :n, ctionname = :p, ToDate = :d, Total = :t, Memo = :m WHERE ID = :id"))
            .bind(QStringLiteral("n"), number.left(25))
            .bind(QStringLiteral("p"), call.text(u"@dcID").trimmed().left(100))
            .bind(QStringLiteral("d"), dateOrEmpty(call.text(u"@ToDate")))
            .bind(QStringLiteral("t"), units(call, u"@Total"))
            .bind(QStringLiteral("m"), call.text(u"@Memo").trimmed().left(100))
            .bind(QStringLiteral("id"), id)
            .exec();
    } else if (mode == u"F") {
        BoundQuery(c, QStringLiteral("UPDATE CAR_PJGL SET Finish = 1 WHERE ID = :id")).bind(QStringLiteral("id"), id).exec();
    } else {
        BoundQuery(c, QStringLiteral("DELETE FROM CAR_PJGL WHERE ID = :id")).bind(QStringLiteral("id"), id).exec();
    }
    call.setReturnValue(0);
}

CallRight chequeRead(const ProcedureCall&)
{
    return {.functionRight = kChequeRight};
}

} // namespace

void registerCashierPapers(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("N_save_JCxx"),
                      .params = {text("@Bank_mc", 60), text("@b_rq", 19), text("@buynum", 100), text("@b_ren", 100), integer("@jc_lx"),
                                 text("@bankid", 50)},
                      .body = buyCheque,
                      .description = QStringLiteral("registers one bought cheque of a bank account"),
                      .functionRight = kChequeRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("N_HQ_JCxx"),
                      .params = {text("@bankid", 50), integer("@status"), text("@StartDate", 10), text("@EndDate", 10)},
                      .body = listCheques,
                      .description = QStringLiteral("the cheques bought in a date range, of a bank and a status"),
                      .readOnly = true,
                      .rightOfCall = chequeRead});
    c.procedures.add({.name = QStringLiteral("N_HQ_JCdata"),
                      .params = {integer("@id")},
                      .body = readCheque,
                      .description = QStringLiteral("one cheque of the register"),
                      .readOnly = true,
                      .rightOfCall = chequeRead});
    c.procedures.add(
        {.name = QStringLiteral("N_XG_JCxx"),
         .params = {integer("@id"), integer("@status"), text("@u_ren", 100), text("@u_rq", 19), decimal("@u_qx", M, param::In),
                    decimal("@u_ql", M, param::In), text("@gathereid", 100), text("@used", 200), text("@bank_fcrq", 19), text("@hxr", 100)},
         .body = useCheque,
         .description = QStringLiteral("the use, write-off or void of a cheque"),
         .functionRight = kChequeRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("N_Dele_JCxx"),
                      .params = {integer("@id")},
                      .body = deleteCheque,
                      .description = QStringLiteral("deletes an unused cheque"),
                      .functionRight = kChequeRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("N_HQ_PJGL"),
                      .params = {text("@Mode", 1), integer("@ID"), text("@PJGLNO", 25), text("@dcID", 100), decimal("@Total", M, param::In),
                                 text("@ToDate", 10), text("@Memo", 100), integer("@Finish")},
                      .body = bankBills,
                      .description = QStringLiteral("lists, adds, changes, completes and deletes the bank bills"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return CallRight{.changes = call.text(u"@Mode").trimmed().toUpper() != u"S", .functionRight = kBillRight};
                      }});
}

} // namespace ledra::db
