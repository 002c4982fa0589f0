// The three base lists of the fixed assets in D_Base: categories ('C'),
// add/decrease modes ('A', with the account an addition comes from) and
// usage states ('U'). Each change needs the right of its list's function.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/assets/AssetRecords.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using namespace assets;
using param::integer;
using param::text;

// Every refusal is negative, so it cannot be taken for the record id that addBase returns and it
// stays below the 0 of the commit rule.
constexpr int kFailed = -1, kNameExists = -2, kAccountGone = -4, kInUse = -10;

// Any mode other than 1 and 2 ends at the states' right, so an unknown kind must be settled before
// the call: modeOfCall throws on it and rightOfRecord puts 1 in its place.
int functionOfMode(int mode)
{
    return mode == 1 ? fn::kCategories : mode == 2 ? fn::kModes : fn::kStates;
}

// Does not return 0: a letter baseMode does not know ends the call with a message, so the callers
// need no check of their own.
int modeOfCall(const ProcedureCall& call)
{
    const int mode = baseMode(kindLetter(call, u"@szDbName"));
    if (mode == 0)
        throw DbError(QStringLiteral("固定资产基础资料的类别 '%1' 不存在。").arg(call.text(u"@szDbName")));
    return mode;
}

// Gives 0 when no record has the id; changeBase and deleteBase turn that into -1.
int modeOfRecord(Connection& c, qint64 id)
{
    BoundQuery q(c, QStringLiteral("SELECT mode FROM D_Base WHERE trans_BH = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next() ? int(q.integer(0)) : 0;
}

QString checkedName(const ProcedureCall& call, QStringView name)
{
    const QString n = requiredText(call, name);
    // size() counts UTF-16 units, so a name of 50 common Chinese characters passes and one of 51
    // is refused.
    if (n.size() > 50)
        throw DbError(QStringLiteral("名称不能超过50个字符。"));
    return n;
}

// Names are unique within a mode, so a category and a usage state may share one. The record self
// is left out of the search, which lets a record be saved under the name it has; addBase passes -1
// to leave none out.
bool nameTaken(Connection& c, int mode, const QString& name, qint64 self)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM D_Base WHERE mode = :m AND wh_mc = :n AND trans_BH <> :self"));
    q.bind(QStringLiteral("m"), mode).bind(QStringLiteral("n"), name).bind(QStringLiteral("self"), self).exec();
    return q.next();
}

// The values of a new or changed record, or the refusal: the name free in
// its kind (-2); the flag; only an addition mode has an account, and it must
// be a usable leaf (-4).
struct BaseValues {
    QString name;
    // In mode 2, 1 marks a decrease and 0 an addition; storeDecrease accepts just the modes with
    // 1. Categories keep 0.
    int flag = 0;
    // Filled for an addition mode and empty for the rest, so turning an addition mode into a
    // decrease clears its stored account.
    QString acid;
    // The return value for the client. 0 means the values may be stored; otherwise the fields
    // after the name may not be filled.
    int refusal = 0;
};
// The account's parameter name is handed in because the two procedures spell it differently
// (@sacid and @sacID). The name is tested before the account, so a call that fails both gets -2.
BaseValues checkedValues(Connection& c, const ProcedureCall& call, int mode, qint64 self, QStringView accountParam)
{
    BaseValues v;
    v.name = checkedName(call, u"@szwh_mc");
    if (nameTaken(c, mode, v.name, self)) {
        v.refusal = kNameExists;
        return v;
    }
    // Categories ignore @lntype. For the other kinds any nonzero value becomes 1, so 5 is stored
    // as 1.
    v.flag = mode == 1 ? 0 : (call.integer(u"@lntype") != 0 ? 1 : 0);
    if (mode == 2 && v.flag == 0) {
        v.acid = call.text(accountParam).trimmed();
        if (v.acid.isEmpty() || !usableAccount(c, v.acid))
            v.refusal = kAccountGone;
    }
    return v;
}

// "G_HQ_base": the records of a kind (trans_BH, wh_mc, ntype, acid and the
// account's name ationname).
void readBase(ProcedureCall& call)
{
    // The left join keeps records without an account and COALESCE gives them an empty account
    // name.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT b.trans_BH, b.wh_mc, b.ntype, b.acid, COALESCE(a.wh_mc, '') "
                                "FROM D_Base b LEFT JOIN ation_pz a ON a.dataid = b.acid AND b.acid <> '' "
                                "WHERE b.mode = :m ORDER BY b.trans_BH"));
    q.bind(QStringLiteral("m"), modeOfCall(call)).exec();
    call.setResult(q.fetchPacket({{QStringLiteral("trans_BH"), FieldType::Integer},
                                  {QStringLiteral("wh_mc"), FieldType::String, 50},
                                  {QStringLiteral("ntype"), FieldType::Integer},
                                  {QStringLiteral("acid"), FieldType::String, 50},
                                  {QStringLiteral("ationname"), FieldType::String, 60}}));
    call.setReturnValue(0);
}

// "G_new_base1": the new record's id; -2 the name exists in the kind, -4 the
// account of an addition mode is deleted or not a leaf (or missing).
void addBase(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int mode = modeOfCall(call);
    const BaseValues v = checkedValues(c, call, mode, -1, u"@sacid");
    if (v.refusal != 0) {
        call.setReturnValue(v.refusal);
        return;
    }
    BoundQuery(c, QStringLiteral("INSERT INTO D_Base (mode, wh_mc, ntype, acid, Notes) VALUES (:m, :n, :t, :a, '')"))
        .bind(QStringLiteral("m"), mode)
        .bind(QStringLiteral("n"), v.name)
        .bind(QStringLiteral("t"), v.flag)
        .bind(QStringLiteral("a"), v.acid)
        .exec();
    // The id is read back by kind and name, which is enough because nameTaken found that pair free
    // before the insert.
    BoundQuery q(c, QStringLiteral("SELECT trans_BH FROM D_Base WHERE mode = :m AND wh_mc = :n"));
    q.bind(QStringLiteral("m"), mode).bind(QStringLiteral("n"), v.name).exec();
    call.setReturnValue(q.next() ? int(q.integer(0)) : kFailed);
}

// "G_XG_base1": 0 changed; -1 no such record, -2 the name exists, -4 the
// account as for a new record.
void changeBase(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = requiredInteger(call, u"@ltrans_BH");
    // The kind comes from the stored record, as the call sends no kind letter; the UPDATE leaves
    // mode alone, so a record stays in its kind.
    const int mode = modeOfRecord(c, id);
    if (mode == 0) {
        call.setReturnValue(kFailed);
        return;
    }
    const BaseValues v = checkedValues(c, call, mode, id, u"@sacID");
    if (v.refusal != 0) {
        call.setReturnValue(v.refusal);
        return;
    }
    BoundQuery(c, QStringLiteral("UPDATE D_Base SET wh_mc = :n, ntype = :t, acid = :a WHERE trans_BH = :id"))
        .bind(QStringLiteral("n"), v.name)
        .bind(QStringLiteral("t"), v.flag)
        .bind(QStringLiteral("a"), v.acid)
        .bind(QStringLiteral("id"), id)
        .exec();
    call.setReturnValue(0);
}

// "G_Dele_base1": 0 deleted; -1 no such record, -10 an asset card, a
// decrease or a change names it.
void deleteBase(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = requiredInteger(call, u"@ltrans_BH");
    const int mode = modeOfRecord(c, id);
    if (mode == 0) {
        call.setReturnValue(kFailed);
        return;
    }
    // One test for each mode, in the order of the mode numbers. Cards with Deled 1 do not count as
    // users, but a decreased card (Deled 2) still does.
    static const QString used[] = {
        QStringLiteral("SELECT 1 FROM D_Gdmx WHERE Deled <> 1 AND Fixdataid = :id"),
        QStringLiteral("SELECT 1 FROM D_Gdmx WHERE Deled <> 1 AND A_minus = :id"),
        QStringLiteral("SELECT 1 FROM D_Gdmx WHERE Deled <> 1 AND StateID = :id"),
    };
    // Mode 1 takes entry 0 and mode 3 entry 2. Mode 0 has returned above, and the modes in D_Base
    // must stay within 1 to 3 for the index to hold.
    const QString& test = used[mode - 1];
    BoundQuery q(c, test);
    q.bind(QStringLiteral("id"), id).exec();
    bool inUse = q.next();
    // A card's A_minus is the mode it came in by, while a decrease keeps its own mode in D_Delte,
    // so a mode needs both tests.
    if (!inUse && mode == 2) {
        BoundQuery d(c, QStringLiteral("SELECT 1 FROM D_Delte WHERE A_minus = :id"));
        d.bind(QStringLiteral("id"), id).exec();
        inUse = d.next();
    }
    // A row of D_BG can name a state that no card has at present.
    if (!inUse && mode == 3) {
        BoundQuery d(c, QStringLiteral("SELECT 1 FROM D_BG WHERE StateID = :id"));
        d.bind(QStringLiteral("id"), id).exec();
        inUse = d.next();
    }
    if (inUse) {
        call.setReturnValue(kInUse);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM D_Base WHERE trans_BH = :id")).bind(QStringLiteral("id"), id).exec();
    call.setReturnValue(0);
}

// For a new record, which has no stored kind yet: the letter in the call decides, and an unknown
// letter throws.
CallRight rightOfKind(const ProcedureCall& call)
{
    return {.changes = true, .functionRight = functionOfMode(modeOfCall(call))};
}

// The record's own kind decides; an unknown record needs the categories'
// right (the call then finds nothing).
CallRight rightOfRecord(const ProcedureCall& call)
{
    const int mode = modeOfRecord(call.connection(), call.integer(u"@ltrans_BH"));
    // The id of a usage state gives mode 3 and the states' right; an id without a record gives 0,
    // which becomes 1 and so the categories' right.
    return {.changes = true, .functionRight = functionOfMode(mode == 0 ? 1 : mode)};
}

} // namespace

void registerAssetBaseData(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("G_HQ_base"),
                      .params = {text("@szDbName", 1)},
                      .body = readBase,
                      .description = QStringLiteral("the fixed-asset categories, add/decrease modes or usage states"),
                      .readOnly = true});
    // Adding takes its right from the kind letter. The two procedures below carry a record id
    // instead and look the kind up.
    c.procedures.add({.name = QStringLiteral("G_new_base1"),
                      .params = {text("@szDbName", 1), text("@szwh_mc", 50), text("@szNotes", 50), integer("@lntype"), text("@sacid", 50)},
                      .body = addBase,
                      .description = QStringLiteral("adds a fixed-asset category, add/decrease mode or usage state"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = rightOfKind});
    c.procedures.add({.name = QStringLiteral("G_XG_base1"),
                      .params = {integer("@ltrans_BH"), text("@szwh_mc", 50), text("@szNotes", 50), integer("@lntype"), text("@sacID", 50)},
                      .body = changeBase,
                      .description = QStringLiteral("changes a fixed-asset base record"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = rightOfRecord});
    c.procedures.add({.name = QStringLiteral("G_Dele_base1"),
                      .params = {integer("@ltrans_BH")},
                      .body = deleteBase,
                      .description = QStringLiteral("deletes a fixed-asset base record no asset uses"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = rightOfRecord});
}

} // namespace ledra::db
