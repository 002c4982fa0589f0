// Changing posted bills: whether a bill may be changed, its lock counter
// and whether a re-cost wrote new costs into it since it was loaded.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// "@ndcode": 0 when the posted bill may be changed, else the refusal.
void changeAllowed(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = requiredInteger(call, u"@ndcode");
    int code = changeRefusal(c, dcode, PostingStore(c).settings());
    if (code == 0)
        code = PostingStore(c).changeBlock(dcode);
    call.setReturnValue(code);
}

// "@cMode" 'U' (the bill is opened for a change: the value is kept for
// this session) or 'S' (saving): the lock counter of "@ndcode" in "@nLockValue".
void lockValue(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"U" && mode != u"S")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, mode));
    const qint64 dcode = requiredInteger(call, u"@ndcode");
    BoundQuery q(c, QStringLiteral("SELECT GXZT FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next()) {
        call.setValue(u"@nLockValue", 0);
        call.setReturnValue(kBillGone);
        return;
    }
    const int value = q.value(0).toInt();
    if (mode == u"U")
        recordLockValue(c, dcode, value);
    call.setValue(u"@nLockValue", value);
    call.setReturnValue(0);
}

// "@ndcode": 1 when a re-cost changed the bill's costs since it was last
// asked (the mark is cleared), else 0.
void recostedSinceLoad(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = requiredInteger(call, u"@ndcode");
    BoundQuery q(c, QStringLiteral("SELECT Recosted FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    const int recosted = q.next() ? q.value(0).toInt() : 0;
    if (recosted != 0)
        BoundQuery(c, QStringLiteral("UPDATE sd_lead SET Recosted = 0 WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    call.setReturnValue(recosted != 0 ? 1 : 0);
}

// Reading a bill's marks belongs to whoever may open bills of its type.
CallRight billTypeRight(const ProcedureCall& call)
{
    return CallRight{.changes = true, .billType = int(call.integer(u"@nbillstyle"))};
}

} // namespace

void registerBillChanges(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_JC_djif_mod;1"),
                      .params = {integer("@ndcode")},
                      .body = changeAllowed,
                      .description = QStringLiteral("whether a posted bill may be changed or deleted"),
                      .readOnly = true});
    // The session's own record of the counter: every operator who opens a bill takes it.
    c.procedures.add({.name = QStringLiteral("Suc_Djgxzt;1"),
                      .params = {text("@cMode", 1), integer("@ndcode"), integer("@nbillstyle"), integer("@nLockValue", param::InOut)},
                      .body = lockValue,
                      .description = QStringLiteral("the lock counter of a bill, kept for the session when it is opened for a change"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_ifback;1"),
                      .params = {integer("@ndcode"), integer("@nbillstyle")},
                      .body = recostedSinceLoad,
                      .description = QStringLiteral("whether a re-cost wrote new costs into a bill (and clears the mark)"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = billTypeRight});
}

} // namespace ledra::db
