// Custom bill types (自定义单据设置): their rows in Xb_billstyle from 1001 on
// ("Suc_Savext_dj_zdy": add, change, delete, the voucher pattern saved) and
// the operators' rights on them in dj_RTS ("Suc_set_djrts;1"). A type with
// bills is never deleted (101).
#include "common/bills/CustomBillPatternRules.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

#include <algorithm>

namespace ledra::db {
namespace {

using fields::num;
using param::integer;
using param::text;

// Both procedures ask for this right, and listing an operator's types needs it just as changing
// them does.
constexpr int kCustomBillsRight = 3094; // 自定义单据设置
// Lower bound in isCustomType and the first number that saveCustomType draws, so smaller numbers
// can be neither changed nor deleted through these procedures.
constexpr int kFirstCustomType = 1001;
// Answered before the first delete runs, so a call that returns it has changed nothing.
constexpr int kTypeInUse = 101;
// The number format a new type starts with (the built-in types' own).
const QString kDefaultNumberFormat = QStringLiteral("\"单据前缀\"\r-\ryyyy\r-\rmm\r-\rdd\r-\r[00000]\r");

// A number counts only when it is in the custom range and has a row. The range test comes first,
// so a smaller number is refused without a query even though its row may exist.
bool isCustomType(Connection& c, int billstyle)
{
    if (billstyle < kFirstCustomType)
        return false;
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM Xb_billstyle WHERE billstyle = :b"));
    return q.bind(QStringLiteral("b"), billstyle).exec().next();
}

// Throws instead of answering a flag, so callers can use the returned number in their statements
// without testing it again.
int requiredCustomType(const ProcedureCall& call, QStringView name)
{
    const int billstyle = int(requiredInteger(call, name));
    if (!isCustomType(call.connection(), billstyle))
        throw DbError(QStringLiteral("单据类型 %1 不是自定义单据。").arg(billstyle));
    return billstyle;
}

// The row with billstyle 0 counts its children in a stored column. It has to move by +1 with each
// type inserted and by -1 with each one deleted, or the count drifts from the rows.
void changeRootChildren(Connection& c, int by)
{
    BoundQuery(c, QStringLiteral("UPDATE Xb_billstyle SET child = child + :n WHERE billstyle = 0")).bind(QStringLiteral("n"), by).exec();
}

// The layout of a new type, from the family "CUSTOM": the bill window opens
// it as a bill of account rows whose rows pick the type's items.
void addCustomLayout(Connection& c, int billstyle)
{
    // The type's row must already be in Xb_billstyle, because the first statement is an UPDATE
    // that would otherwise match nothing. The head and column rows are copied from the templates,
    // so a later change to a template does not reach types that already exist. Each statement
    // names :b once, which lets one bind serve all four.
    for (const char* statement :
         {"UPDATE Xb_billstyle SET ZY_gridtype = 1, ZY_KMtype = 3 WHERE billstyle = :b",
          "INSERT INTO J_Dj_style (billstyle, family, SJZD) VALUES (:b, 'CUSTOM', '10000')",
          "INSERT INTO J_Dj_head (billstyle, head_ord, dis_fsName, Required, DataType, BtnVisible)"
          " SELECT :b, head_ord, dis_fsName, Required, DataType, BtnVisible FROM J_Dj_headmb WHERE family = 'CUSTOM'",
          "INSERT INTO J_Dj_col (billstyle, SJ_dq, columnno, ZD_mc, dis_fsname, col_ord, Col_mc, visible, canset)"
          " SELECT :b, SJ_dq, columnno, ZD_mc, dis_fsname, col_ord, Col_mc, visible, canset FROM J_Dj_colmb WHERE family = 'CUSTOM'"})
        BoundQuery(c, QString::fromLatin1(statement)).bind(QStringLiteral("b"), billstyle).exec();
}

// The type has drafts, bills in the flow or posted bills: their rows stand
// on its pattern.
bool customTypeInUse(Connection& c, int billstyle)
{
    // Narrower than the test that guards deletion: that one counts sd_lead rows whatever their
    // Draft value, and looks in sd_leadorder as well.
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE billstyle = :b AND Draft IN (1, 2, 4, 5, 6)"));
    return q.bind(QStringLiteral("b"), billstyle).exec().next();
}

// An id without a row in ation_pz stands in for its own name, so a refusal message can still point
// at the account.
QString accountName(Connection& c, const QString& acid)
{
    BoundQuery q(c, QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :a"));
    return q.bind(QStringLiteral("a"), acid).exec().next() ? q.value(0).toString().trimmed() : acid;
}

// 'O': the pattern as the client stored it keeps the rules of its dialog
// (refused with the dialog's words, the caller's transaction undone): one
// main row on the type's direction and main account, the items' rules, and
// for a type in use its main side and every account its rows use.
void checkStoredPattern(Connection& c, int billstyle)
{
    // The result of next() is not tested here: the caller has already passed the number through
    // requiredCustomType, so the row exists.
    BoundQuery head(c, QStringLiteral("SELECT ZDR_name2, ZDR_name3 FROM Xb_billstyle WHERE billstyle = :b"));
    head.bind(QStringLiteral("b"), billstyle).exec().next();
    bills::CustomPattern p;
    p.billstyle = billstyle;
    // Only "D" gives the debit side; an empty or other value is read as "L".
    p.direction = head.value(0).toString().trimmed() == u"D" ? QStringLiteral("D") : QStringLiteral("L");
    const QString typeMain = head.value(1).toString().trimmed();
    // Only chooses the wording of the refusal below; the main row must match the type's direction
    // and account whether or not bills exist.
    const bool inUse = customTypeInUse(c, billstyle);
    BoundQuery rows(c, QStringLiteral("SELECT aCode, wh_mc, direct, acid FROM xt_dj_zdy WHERE billstyle = :b ORDER BY ID"));
    rows.bind(QStringLiteral("b"), billstyle).exec();
    int mainRows = 0;
    while (rows.next()) {
        const QString acid = rows.value(3).toString().trimmed();
        // A row on the type's own direction is a main row, and a row on the other side is an item.
        // With direction D, rows D, L, L give one main row and two items. A second D row would
        // overwrite mainId, but mainRows is then 2 and the pattern is refused.
        if (rows.value(2).toString().trimmed() == p.direction) {
            ++mainRows;
            p.mainId = acid;
            p.mainName = accountName(c, acid);
        } else {
            p.items.append({rows.value(0).toString().trimmed(), rows.value(1).toString().trimmed(), acid, accountName(c, acid)});
        }
    }
    // The type's own direction and main account are those of the main row
    // (the statement that sets them leaves a type in use as it was).
    if (mainRows != 1 || p.mainId != typeMain)
        throw DbError(inUse ? QStringLiteral("该自定义单据已经有单据纪录，不能修改凭证的方向和主科目。")
                            : QStringLiteral("请选择借方/贷方科目。"));
    // A key number without a row in Pz_KMDB leaves its member as it was constructed.
    bills::CustomPatternKeys keys;
    BoundQuery key(c, QStringLiteral("SELECT dbxm_no, acid FROM Pz_KMDB WHERE dbxm_no IN (9, 10)"));
    key.exec();
    while (key.next())
        (key.value(0).toInt() == 9 ? keys.receivable : keys.payable) = key.value(1).toString().trimmed();
    // Holds the connection by reference and runs one query per account asked, matching Pacid
    // exactly, so keys must not outlive this call.
    keys.isStockAccount = [&c](const QString& acid) {
        BoundQuery q(c, QStringLiteral("SELECT 1 FROM xb_sp_pro WHERE Pacid = :a"));
        return q.bind(QStringLiteral("a"), acid).exec().next();
    };
    // An empty text means the pattern is accepted; anything else is the message shown to the user.
    if (const QString refusal = bills::customPatternRefusal(p, keys); !refusal.isEmpty())
        throw DbError(refusal);
    // Every account the rows of its bills use is still an item.
    BoundQuery used(c,
                    QStringLiteral("SELECT DISTINCT acid FROM (SELECT acid FROM cddraft WHERE billstyle = :b UNION ALL "
                                   "SELECT acid FROM dly WHERE billstyle = :b2) u WHERE acid <> :main ORDER BY acid"));
    // The type is bound twice because each half of the union has its own placeholder. The main
    // account is left out since it is not among the items and was already compared with the type's
    // own above.
    used.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("b2"), billstyle).bind(QStringLiteral("main"), p.mainId).exec();
    while (used.next()) {
        const QString acid = used.value(0).toString().trimmed();
        // NULL accounts never get this far, because NULL <> :main is not true in SQL; this skips
        // the blank ones.
        if (acid.isEmpty())
            continue;
        const bool kept = std::any_of(p.items.cbegin(), p.items.cend(),
                                      [&](const bills::CustomPatternItem& i) { return i.accountId == acid; });
        if (!kept)
            throw DbError(QStringLiteral("该科目已经有单据纪录，不能删除。\r\r科目:") + accountName(c, acid));
    }
}

// @zdy1..@zdy5: code, name, prefix, summary, memo; the name is required.
struct Header {
    // headerOf fills the fields by position, so their order here must stay that of @zdy1 to @zdy5.
    QString code, name, prefix, summary, memo;
};

// Trims before cutting to length, so leading blanks do not use up the width, and a name made only
// of blanks counts as missing. Both 'A' and 'M' call this before they write.
Header headerOf(const ProcedureCall& call)
{
    Header h{call.text(u"@zdy1").trimmed().left(20), call.text(u"@zdy2").trimmed().left(30), call.text(u"@zdy3").trimmed().left(20),
             call.text(u"@zdy4").trimmed().left(100), call.text(u"@zdy5").trimmed().left(250)};
    if (h.name.isEmpty())
        throw DbError(QStringLiteral("请录入单据名称。"));
    return h;
}

// 'A' a new type (its number drawn here, its answer), 'M' its header, 'D'
// the type with its items, rights and audit set-up unless bills use it
// (101), 'O' its voucher pattern was saved (the type must exist).
void saveCustomType(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Handled ahead of requiredCustomType because the type does not exist yet; @billstyle is
    // ignored in this mode.
    if (mode == u"A") {
        const Header h = headerOf(call);
        // One above the highest custom number. With no custom type MAX is NULL, so 1001 - 1 + 1
        // gives 1001; with 1001 and 1004 the next is 1005. Gaps are not refilled, but deleting the
        // highest type frees its number again.
        BoundQuery next(c, QStringLiteral("SELECT COALESCE(MAX(billstyle), :first - 1) + 1 FROM Xb_billstyle WHERE billstyle >= :first2"));
        next.bind(QStringLiteral("first"), kFirstCustomType).bind(QStringLiteral("first2"), kFirstCustomType).exec();
        next.next();
        const int billstyle = next.value(0).toInt();
        // The dataid is the root's "00000" followed by the number padded to five digits, so 1001
        // becomes "0000001001". The direction and main account (ZDR_name2, ZDR_name3) are not set
        // here.
        BoundQuery(c,
                   QStringLiteral(
                       "INSERT INTO Xb_billstyle (billstyle, dataid, parid, child, Name, wh_mc, DJ_head, DJBH_FORT, ZDR_name1, ZY, BZ)"
                       " VALUES (:b, :id, '00000', 0, :name, :name2, :prefix, :format, :code, :summary, :memo)"))
            .bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("id"), QStringLiteral("00000%1").arg(billstyle, 5, 10, QChar(u'0')))
            .bind(QStringLiteral("name"), h.name)
            .bind(QStringLiteral("name2"), h.name)
            .bind(QStringLiteral("prefix"), h.prefix)
            .bind(QStringLiteral("format"), kDefaultNumberFormat)
            .bind(QStringLiteral("code"), h.code)
            .bind(QStringLiteral("summary"), h.summary)
            .bind(QStringLiteral("memo"), h.memo)
            .exec();
        // Has to follow the insert, since the layout starts by updating the new row.
        addCustomLayout(c, billstyle);
        changeRootChildren(c, 1);
        // At least 1001, so it cannot be confused with the 0 or 101 that the other modes return.
        call.setReturnValue(billstyle);
        return;
    }
    // The remaining modes work on an existing type, and a bad number is refused before the mode
    // itself is looked at.
    const int billstyle = requiredCustomType(call, u"@billstyle");
    if (mode == u"M") {
        // Leaves the number format, direction and main account alone, so this header can change
        // even while bills use the type.
        const Header h = headerOf(call);
        BoundQuery(c,
                   QStringLiteral(
                       "UPDATE Xb_billstyle SET Name = :name, wh_mc = :name2, DJ_head = :prefix, ZDR_name1 = :code, ZY = :summary,"
                       " BZ = :memo WHERE billstyle = :b"))
            .bind(QStringLiteral("name"), h.name)
            .bind(QStringLiteral("name2"), h.name)
            .bind(QStringLiteral("prefix"), h.prefix)
            .bind(QStringLiteral("code"), h.code)
            .bind(QStringLiteral("summary"), h.summary)
            .bind(QStringLiteral("memo"), h.memo)
            .bind(QStringLiteral("b"), billstyle)
            .exec();
    } else if (mode == u"D") {
        // A single row in either table blocks the deletion. The table name is put into the text
        // because SQL cannot bind one.
        for (const char* table : {"sd_lead", "sd_leadorder"}) {
            BoundQuery used(c, QStringLiteral("SELECT 1 FROM %1 WHERE billstyle = :b").arg(QLatin1StringView(table)));
            if (used.bind(QStringLiteral("b"), billstyle).exec().next()) {
                call.setReturnValue(kTypeInUse);
                return;
            }
        }
        // The rows that refer to the type go first and its own row last. The rights table spells
        // its column billtyle, unlike the others.
        for (const char* statement : {"DELETE FROM xt_dj_zdy WHERE billstyle = :b", "DELETE FROM dj_RTS WHERE billtyle = :b",
                                      "DELETE FROM J_djaudaesor WHERE Billstyle = :b", "DELETE FROM J_djaudlel WHERE Billstyle = :b",
                                      "DELETE FROM J_Dj_col WHERE billstyle = :b", "DELETE FROM J_Dj_head WHERE billstyle = :b",
                                      "DELETE FROM J_Dj_style WHERE billstyle = :b", "DELETE FROM Xb_billstyle WHERE billstyle = :b"})
            BoundQuery(c, QString::fromLatin1(statement)).bind(QStringLiteral("b"), billstyle).exec();
        changeRootChildren(c, -1);
    } else if (mode == u"O") {
        // Writes nothing: the pattern rows are already stored, and this call either accepts them
        // or throws.
        checkStoredPattern(c, billstyle);
    } else {
        throw DbError(QStringLiteral("Suc_Savext_dj_zdy 不认识的操作 %1。").arg(mode));
    }
    call.setReturnValue(0);
}

// "R" the custom types the operator may use (billstyle), "A" grant one,
// "D" withdraw one.
void customTypeRights(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cmode").trimmed().toUpper();
    // Needed in every mode, reading included.
    const QString op = requiredText(call, u"@oper_id");
    if (mode == u"R") {
        BoundQuery q(c, QStringLiteral("SELECT billtyle FROM dj_RTS WHERE zcid = :z ORDER BY billtyle"));
        q.bind(QStringLiteral("z"), op).exec();
        // The table's billtyle column is answered under the name billstyle. An operator without
        // rights gets an empty packet and return value 0, not an error.
        DataPacket out({num("billstyle")});
        while (q.next())
            out.appendRow({q.value(0)});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    const int billstyle = requiredCustomType(call, u"@billstyle");
    // Applies to withdrawing as well as granting: an id without a row in B_ZYqx is refused either
    // way.
    BoundQuery known(c, QStringLiteral("SELECT 1 FROM B_ZYqx WHERE zcid = :o"));
    if (!known.bind(QStringLiteral("o"), op).exec().next())
        throw DbError(QStringLiteral("%1 不是操作员。").arg(op));
    // Runs for a grant too, so granting the same type twice still leaves one row. Withdrawing a
    // right the operator does not have deletes nothing and returns 0.
    BoundQuery(c, QStringLiteral("DELETE FROM dj_RTS WHERE zcid = :z AND billtyle = :b"))
        .bind(QStringLiteral("z"), op)
        .bind(QStringLiteral("b"), billstyle)
        .exec();
    if (mode == u"A")
        BoundQuery(c, QStringLiteral("INSERT INTO dj_RTS (zcid, billtyle) VALUES (:z, :b)"))
            .bind(QStringLiteral("z"), op)
            .bind(QStringLiteral("b"), billstyle)
            .exec();
    else if (mode != u"D")
        throw DbError(QStringLiteral("Suc_set_djrts 不认识的操作 %1。").arg(mode));
    call.setReturnValue(0);
}

} // namespace

void registerCustomBillTypes(Catalogues& c)
{
    // 0, 101 and new type numbers are all at or above the commit rule's limit of 0; the other
    // refusals are thrown as DbError.
    c.procedures.add({.name = QStringLiteral("Suc_Savext_dj_zdy"),
                      .params = {text("@cMode", 1), integer("@billstyle"), text("@zdy1", 20), text("@zdy2", 30), text("@zdy3", 20),
                                 text("@zdy4", 100), text("@zdy5", 250)},
                      .body = saveCustomType,
                      .description = QStringLiteral("adds (A, the new type number from 1001), changes (M) or deletes (D; 101 while bills "
                                                    "use it) a custom bill type; O its voucher pattern was saved"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.changes = true, .functionRight = kCustomBillsRight}; }});
    c.procedures.add({.name = QStringLiteral("Suc_set_djrts;1"),
                      .params = {text("@cmode", 1), text("@oper_id", 25), integer("@billstyle")},
                      .body = customTypeRights,
                      .description = QStringLiteral("the custom bill types an operator may use: read (R), grant (A), withdraw (D)"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Must normalise the mode exactly as customTypeRights does. If the two
                          // differed, a call could be declared a read here and still change rights
                          // in the body.
                          const bool reads = call.text(u"@cmode").trimmed().toUpper() == u"R";
                          return CallRight{.changes = !reads, .functionRight = kCustomBillsRight};
                      }});
}

} // namespace ledra::db
