// The fee items of the fee allocation bills (160 采购费用分配单, 165
// 委外加工费用分配单, table J_Fyzu_lx): a fee bill's row names an item
// instead of an account. The fee item picker lists, adds, changes and
// deletes them through "Suc_Fyzu_lx"; its checks live here, not in
// statements the client sends.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseTree.h"
#include "db/procedures/common/ProcedureHelpers.h"

#include "common/text/Cp936.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kPurchaseFeeBill = 160;
constexpr int kOutsourcingFeeBill = 165;

// Return codes the picker turns into its messages.
constexpr int kDone = 0;
constexpr int kGone = -1;  // no item of the id
constexpr int kUsed = -2;  // a fee bill names the item (messages 2277, 2278)
constexpr int kClash = -3; // code or name of another item (message 2276)
constexpr int kBlank = -4; // code or name left empty

const QString kTable = QStringLiteral("J_Fyzu_lx");

QString modeOf(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper();
}

QString checkedText(const ProcedureCall& call, QStringView name, int bytes, const char* caption)
{
    const QString t = call.text(name).trimmed();
    if (cp936::byteLength(t) > bytes)
        throw DbError(QStringLiteral("%1不能超过%2个字节（一个汉字占2个字节）！").arg(QString::fromUtf8(caption)).arg(bytes));
    return t;
}

bool itemExists(Connection& c, qint64 id)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM J_Fyzu_lx WHERE dataid = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next();
}

// Another item with the code or the name (the table's unique keys).
bool clashes(Connection& c, const QString& code, const QString& name, qint64 self)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM J_Fyzu_lx WHERE (acode = :c OR wh_mc = :n) AND dataid <> :self"));
    q.bind(QStringLiteral("c"), code).bind(QStringLiteral("n"), name).bind(QStringLiteral("self"), self).exec();
    return q.next();
}

// "Suc_Fyzu_lx": "@cMode" R lists every item (dataid, acode, wh_mc,
// isTax); U asks whether the item "@dataid" may change (before the
// picker's edit dialog); A adds "@acode", "@wh_mc", "@isTax" (answers the
// new id), M changes the item to them, D deletes it. Refusals: -1 no such
// item, -2 a fee bill uses it (no change, no delete), -3 the code or name
// of another item, -4 a blank code or name.
void feeItems(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = modeOf(call);
    if (mode == u"R") {
        SqlQuery q(c, QStringLiteral("SELECT dataid, acode, wh_mc, isTax FROM J_Fyzu_lx ORDER BY acode, dataid"));
        q.exec();
        call.setResult(q.fetchPacket({{QStringLiteral("dataid"), FieldType::Integer},
                                      {QStringLiteral("acode"), FieldType::String, 26},
                                      {QStringLiteral("wh_mc"), FieldType::String, 66},
                                      {QStringLiteral("isTax"), FieldType::Integer}}));
        call.setReturnValue(kDone);
        return;
    }
    const qint64 id = call.integer(u"@dataid");
    if (mode != u"A") {
        if (!itemExists(c, id)) {
            call.setReturnValue(kGone);
            return;
        }
        if (!usedBy(c, kTable, id).isEmpty()) {
            call.setReturnValue(kUsed);
            return;
        }
    }
    if (mode == u"U") {
        call.setReturnValue(kDone);
        return;
    }
    if (mode == u"D") {
        SqlQuery(c, QStringLiteral("DELETE FROM J_Fyzu_lx WHERE dataid = :id")).bind(QStringLiteral("id"), id).exec();
        call.setReturnValue(kDone);
        return;
    }
    const QString code = checkedText(call, u"@acode", 26, "费用编号");
    const QString name = checkedText(call, u"@wh_mc", 66, "费用名称");
    const int taxable = call.integer(u"@isTax") != 0 ? 1 : 0;
    if (code.isEmpty() || name.isEmpty()) {
        call.setReturnValue(kBlank);
        return;
    }
    if (clashes(c, code, name, mode == u"A" ? -1 : id)) {
        call.setReturnValue(kClash);
        return;
    }
    if (mode == u"A") {
        SqlQuery(c, QStringLiteral("INSERT INTO J_Fyzu_lx (acode, wh_mc, isTax) VALUES (:c, :n, :t)"))
            .bind(QStringLiteral("c"), code)
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("t"), taxable)
            .exec();
        SqlQuery q(c, QStringLiteral("SELECT dataid FROM J_Fyzu_lx WHERE acode = :c"));
        q.bind(QStringLiteral("c"), code).exec();
        call.setReturnValue(q.next() ? q.value(0).toInt() : kGone);
        return;
    }
    SqlQuery(c, QStringLiteral("UPDATE J_Fyzu_lx SET acode = :c, wh_mc = :n, isTax = :t WHERE dataid = :id"))
        .bind(QStringLiteral("c"), code)
        .bind(QStringLiteral("n"), name)
        .bind(QStringLiteral("t"), taxable)
        .bind(QStringLiteral("id"), id)
        .exec();
    call.setReturnValue(kDone);
}

// Reading needs nothing; a change needs the right to enter the fee bill
// whose row opened the picker ("@billstyle" 160 or 165; 160 when none).
CallRight feeItemRight(const ProcedureCall& call)
{
    const QString mode = modeOf(call);
    if (mode == u"R" || mode == u"U")
        return {};
    if (mode != u"A" && mode != u"M" && mode != u"D")
        throw DbError(QStringLiteral("过程 Suc_Fyzu_lx 不认识参数 @cMode 的值 '%1'。").arg(mode));
    const qint64 billType = call.integer(u"@billstyle", kPurchaseFeeBill);
    if (billType != kPurchaseFeeBill && billType != kOutsourcingFeeBill && billType != 0)
        throw DbError(QStringLiteral("费用项目只用于采购费用分配单和委外加工费用分配单。"));
    return {.changes = true, .billType = int(billType == 0 ? kPurchaseFeeBill : billType)};
}

} // namespace

void registerFeeItems(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Fyzu_lx"),
                      .params = {text("@cMode", 1), integer("@dataid"), text("@acode", 60), text("@wh_mc", 120), integer("@isTax"),
                                 integer("@billstyle")},
                      .body = feeItems,
                      .description = QStringLiteral("lists, adds, changes and deletes the fee items of the fee allocation bills"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = feeItemRight});
}

} // namespace ledra::db
