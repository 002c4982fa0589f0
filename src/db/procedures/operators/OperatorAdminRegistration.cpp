// Administration of operators and rights: operators made from employees,
// their groups, the right groups with their function rights, the change of
// an operator's own password. Every change names its right; the rights are
// read from the tables at every call, so a change takes effect at the
// operator's next call without a new log-in.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/operators/PasswordHash.h"
#include "db/procedures/operators/Rights.h"

#include <limits>
#include <QtCore/QRegularExpression>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kOperatorsRight = 3009; // 操作员授权
constexpr int kGroupsRight = 3010;    // 权限设置
constexpr int kDetailRights = 200;    // characters of a detail-right text
const QString kSystemAdministrator = QStringLiteral("00000");

// X_Czywritedata modes.
constexpr int kAddOperator = 1;
constexpr int kClearPassword = 2;
constexpr int kDeleteOperator = 4;
constexpr int kMakeManager = 5;

FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

void run(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& values = {})
{
    SqlQuery q(c, sql);
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
}

bool exists(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& values)
{
    SqlQuery q(c, sql);
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    return q.next();
}

bool isOperator(Connection& c, const QString& id)
{
    return exists(c, QStringLiteral("SELECT 1 FROM B_ZYqx WHERE zcid = :z"), {{QStringLiteral("z"), id}});
}

// An administrator who is not the manager cannot take from himself the
// right he administers with: the change is refused and rolled back.
void keepOwnRight(const ProcedureCall& call, int function)
{
    const CallerInfo& caller = call.caller();
    if (isManagerOperator(call.connection(), caller.operatorId))
        return;
    if (!holdsFunction(call.connection(), caller.operatorId, function))
        throw DbError(QStringLiteral("不能取消您自己最后的管理权限。"));
}

struct GroupRow {
    bool found = false;
    QString name;
    bool builtIn = false;
};

GroupRow groupRow(Connection& c, qint64 id)
{
    SqlQuery q(c, QStringLiteral("SELECT zu_Name, xtid FROM \"group\" WHERE ID = :i"));
    q.bind(QStringLiteral("i"), id).exec();
    GroupRow g;
    if (!q.next())
        return g;
    g.found = true;
    g.name = q.value(0).toString().trimmed();
    g.builtIn = g.name == u"系统组" || q.value(1).toInt() == 1;
    return g;
}

// A group that a change may touch: it exists and is not built in (refused
// with builtInRefusal).
GroupRow changeableGroup(Connection& c, qint64 id, const QString& builtInRefusal)
{
    const GroupRow g = groupRow(c, id);
    if (!g.found)
        throw DbError(QStringLiteral("权限组 %1 不存在。").arg(id));
    if (g.builtIn)
        throw DbError(builtInRefusal);
    return g;
}

// ---- operators ----------------------------------------------------------

// "X_HQ_CzyQx": the operators but the system administrator: zcid, acode,
// wh_mc, ISMANAGER and the name of the first group ("..." after it when
// there are more).
void operatorRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    SqlQuery q(c,
               QStringLiteral("SELECT q.zcid, e.aCode, e.wh_mc, q.ISMANAGER FROM B_ZYqx q JOIN etion e ON e.dataid = q.zcid "
                              "WHERE e.deled <> 1 AND q.zcid <> :admin ORDER BY e.aCode, q.zcid"));
    q.bind(QStringLiteral("admin"), kSystemAdministrator).exec();
    DataPacket rows({field("zcid", FieldType::String, 25), field("acode", FieldType::String, 25), field("wh_mc", FieldType::String, 60),
                     field("ISMANAGER", FieldType::Integer), field("zu_Name", FieldType::String, 44)});
    while (q.next()) {
        SqlQuery g(c,
                   QStringLiteral(
                       "SELECT g.zu_Name FROM xt_yhtozu u JOIN \"group\" g ON g.ID = u.ZU_id WHERE u.operid = :o ORDER BY g.ID"));
        g.bind(QStringLiteral("o"), q.value(0)).exec();
        QString groups;
        if (g.next()) {
            groups = g.value(0).toString().trimmed();
            if (g.next())
                groups += QStringLiteral("...");
        }
        rows.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), groups});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "X_HQ_oneCzy": the operators of the change of operator (zcID, ewh_mc,
// IsManager), the system administrator left out.
void operatorChoice(ProcedureCall& call)
{
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT q.zcid, e.wh_mc, q.ISMANAGER FROM B_ZYqx q JOIN etion e ON e.dataid = q.zcid "
                              "WHERE e.deled <> 1 AND q.zcid <> :admin ORDER BY e.aCode, q.zcid"));
    q.bind(QStringLiteral("admin"), kSystemAdministrator).exec();
    call.setResult(q.fetchPacket(
        {field("zcID", FieldType::String, 25), field("ewh_mc", FieldType::String, 60), field("IsManager", FieldType::Integer)}));
    call.setReturnValue(0);
}

// A change of an operator needs the operators' right; one that makes a
// manager, or touches a manager, needs the manager (a right cannot give
// more than its holder has).
CallRight operatorChangeRight(const ProcedureCall& call)
{
    const qint64 mode = call.integer(u"@lMode");
    const QString target = call.text(u"@szzcID").trimmed();
    if (mode != kAddOperator && mode != kClearPassword && mode != kDeleteOperator && mode != kMakeManager)
        throw DbError(QStringLiteral("X_Czywritedata 没有工作方式 %1。").arg(mode));
    const bool touchesManager = mode != kAddOperator && isManagerOperator(call.connection(), target);
    return CallRight{.changes = true, .functionRight = mode == kMakeManager || touchesManager ? kManagerOnlyRight : kOperatorsRight};
}

// "X_Czywritedata" (@lMode, @szzcID): 1 makes the employee an operator
// (without a password), 2 clears the operator's password (it becomes the
// empty one), 4 deletes the operator with his groups and rights (-8032 the
// operator logged in, -8030 the system administrator), 5 makes him the
// accounting manager. -1 for an unknown employee or operator.
void writeOperator(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 mode = call.integer(u"@lMode");
    const QString id = requiredText(call, u"@szzcID").trimmed();
    const QList<std::pair<QString, QVariant>> who{{QStringLiteral("z"), id}};
    if (mode == kAddOperator) {
        if (!exists(c, QStringLiteral("SELECT 1 FROM etion WHERE dataid = :z AND child = 0 AND deled <> 1"), who))
            throw DbError(QStringLiteral("职员 %1 不存在，不能设为操作员。").arg(id));
        if (isOperator(c, id))
            throw DbError(QStringLiteral("用户[%1]已经存在。").arg(id));
        // The empty password is given to him: he sets his own at his first log-in.
        run(c, QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash, PassReset) VALUES (:z, 0, :h, 1)"),
            {{QStringLiteral("z"), id}, {QStringLiteral("h"), hashPassword(QString())}});
        call.setReturnValue(1);
        return;
    }
    if (mode == kDeleteOperator && id == call.caller().operatorId) {
        call.setReturnValue(-8032);
        return;
    }
    if (id == kSystemAdministrator) {
        call.setReturnValue(-8030);
        return;
    }
    if (!isOperator(c, id)) {
        call.setReturnValue(-1);
        return;
    }
    switch (mode) {
    case kClearPassword: {
        // Clearing a password hands the operator's rights to whoever logs
        // in next: not those of an operator who holds more than the caller.
        const QString& self = call.caller().operatorId;
        if (!isManagerOperator(c, self) && firstRightBeyond(heldRights(c, id), heldRights(c, self)))
            throw DbError(QStringLiteral("操作员[%1]拥有您没有的权限，您不能清除他的密码。").arg(id));
        run(c, QStringLiteral("UPDATE B_ZYqx SET PassHash = :h, PassReset = :r WHERE zcid = :z"),
            {{QStringLiteral("h"), hashPassword(QString())}, {QStringLiteral("r"), id == self ? 0 : 1}, {QStringLiteral("z"), id}});
        call.setReturnValue(1);
        return;
    }
    case kDeleteOperator:
        if (isManagerOperator(c, id) && !exists(c, QStringLiteral("SELECT 1 FROM B_ZYqx WHERE ISMANAGER = 1 AND zcid <> :z"), who))
            throw DbError(QStringLiteral("不能删除最后一位会计主管。"));
        run(c, QStringLiteral("DELETE FROM xt_yhtozu WHERE operid = :z"), who);
        run(c, QStringLiteral("DELETE FROM B_yhpz WHERE zcid = :z"), who);
        run(c, QStringLiteral("DELETE FROM Jb_Rt WHERE zcid = :z"), who);
        run(c, QStringLiteral("DELETE FROM B_ZYqx WHERE zcid = :z"), who);
        break;
    case kMakeManager:
        run(c, QStringLiteral("UPDATE B_ZYqx SET ISMANAGER = 1 WHERE zcid = :z"), who);
        run(c, QStringLiteral("DELETE FROM xt_yhtozu WHERE operid = :z"), who); // the manager holds all, without groups
        break;
    }
    keepOwnRight(call, kOperatorsRight);
    call.setReturnValue(0);
}

// "X_HQ_CzyGroups" (@szzcID): the operator's groups, ZU_id and zu_Name.
void operatorGroups(ProcedureCall& call)
{
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT u.ZU_id, g.zu_Name FROM xt_yhtozu u JOIN \"group\" g ON g.ID = u.ZU_id "
                              "WHERE u.operid = :o ORDER BY g.ID"));
    q.bind(QStringLiteral("o"), call.text(u"@szzcID").trimmed()).exec();
    call.setResult(q.fetchPacket({field("ZU_id", FieldType::Integer), field("zu_Name", FieldType::String, 40)}));
    call.setReturnValue(0);
}

QList<qint64> idList(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        // Group ids are INTEGER columns: a larger number names no group and
        // must not reach a statement (PostgreSQL refuses it as out of range).
        if (!ok || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
            throw DbError(QStringLiteral("权限组编号“%1”不正确。").arg(part.trimmed().left(20)));
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// "X_Czy_SetGroups" (@szzcID, @szGroups: group ids separated by commas):
// the operator's groups become those. Only the manager sets his own
// groups or gives groups with rights he does not hold himself.
void setOperatorGroups(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString id = requiredText(call, u"@szzcID").trimmed();
    if (!isOperator(c, id))
        throw DbError(QStringLiteral("操作员 %1 不存在。").arg(id));
    if (isManagerOperator(c, id))
        throw DbError(QStringLiteral("不能对会计主管的权限进行设置！"));
    const QList<qint64> groups = idList(call.text(u"@szGroups"));
    for (qint64 g : groups)
        if (!groupRow(c, g).found)
            throw DbError(QStringLiteral("权限组 %1 不存在。").arg(g));
    if (id == call.caller().operatorId && !isManagerOperator(c, id))
        throw DbError(QStringLiteral("不能设置您自己的权限组。"));
    requireRightsWithinCaller(c, call.caller(), groupsRights(c, groups));
    run(c, QStringLiteral("DELETE FROM xt_yhtozu WHERE operid = :z"), {{QStringLiteral("z"), id}});
    for (qint64 g : groups)
        run(c, QStringLiteral("INSERT INTO xt_yhtozu (operid, ZU_id) VALUES (:z, :g)"),
            {{QStringLiteral("z"), id}, {QStringLiteral("g"), g}});
    keepOwnRight(call, kOperatorsRight);
    call.setReturnValue(0);
}

// ---- groups -------------------------------------------------------------

// "X_HQ_Group": the groups, ID, zu_Name, xtid, Memo.
void groupRows(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT ID, zu_Name, xtid, Memo FROM \"group\" ORDER BY ID"));
    q.exec();
    call.setResult(q.fetchPacket({field("ID", FieldType::Integer), field("zu_Name", FieldType::String, 40),
                                  field("xtid", FieldType::Integer), field("Memo", FieldType::String, 400)}));
    call.setReturnValue(0);
}

// "X_Group_write" (@ID 0 for a new group, @szName, @szMemo): adds or
// renames a group; the built-in groups keep their names and no other group
// takes one of them. Answers the group's id.
void writeGroup(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@ID");
    const QString name = call.text(u"@szName").trimmed();
    const QString memo = QStringLiteral("") + call.text(u"@szMemo"); // never NULL
    if (name.isEmpty())
        throw DbError(QStringLiteral("组名不能为空！"));
    if (name == u"系统组" || name == u"会计组")
        throw DbError(QStringLiteral("用户自定义组名不能是\"系统组\"或\"会计组\"！"));
    const QList<std::pair<QString, QVariant>> values{{QStringLiteral("n"), name}, {QStringLiteral("m"), memo}, {QStringLiteral("i"), id}};
    if (id <= 0) {
        // The new row's own id (the highest id may be another's: a group
        // another session added, or one made with its id).
        InsertQuery insert(c, QStringLiteral("INSERT INTO \"group\" (zu_Name, xtid, Memo) VALUES (:n, 0, :m)"), QStringLiteral("ID"));
        insert.query().bind(QStringLiteral("n"), name).bind(QStringLiteral("m"), memo);
        call.setReturnValue(int(insert.run()));
        return;
    }
    changeableGroup(c, id, QStringLiteral("对不起，系统组或会计组名字不能被修改！"));
    run(c, QStringLiteral("UPDATE \"group\" SET zu_Name = :n, Memo = :m WHERE ID = :i"), values);
    call.setReturnValue(int(id));
}

// "X_delRT_ZU" (@ID): deletes the group with its rights; 3 (nothing done)
// while operators are in it.
void deleteGroup(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = requiredInteger(call, u"@ID");
    changeableGroup(c, id, QStringLiteral("对不起，系统组或会计组不能删除！"));
    if (exists(c, QStringLiteral("SELECT 1 FROM xt_yhtozu WHERE ZU_id = :g"), {{QStringLiteral("g"), id}})) {
        call.setReturnValue(3);
        return;
    }
    run(c, QStringLiteral("DELETE FROM B_yhpz WHERE zu_id = :g AND zcid = ''"), {{QStringLiteral("g"), id}});
    run(c, QStringLiteral("DELETE FROM \"group\" WHERE ID = :g"), {{QStringLiteral("g"), id}});
    call.setReturnValue(0);
}

// "DD_HQ_Fuclb;1" (@VERSION): the functions that carry rights, zu_no
// (page of the rights editor), Caption, Fuc_no, in menu order.
void rightFunctions(ProcedureCall& call)
{
    QString letter = call.text(u"@VERSION").trimmed().toLower();
    if (letter.isEmpty())
        letter = QStringLiteral("e");
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT zu_no, Caption, Fuc_no FROM B_fuclb WHERE F_idNO <> 0 AND child = 0 AND Caption <> '-' "
                              "AND (lower(VERSION) = :v OR lower(VERSION) = 'm') ORDER BY zu_no, F_idNO, ord, Fuc_no"));
    q.bind(QStringLiteral("v"), letter).exec();
    call.setResult(
        q.fetchPacket({field("zu_no", FieldType::Integer), field("Caption", FieldType::String, 60), field("Fuc_no", FieldType::Integer)}));
    call.setReturnValue(0);
}

// "DD_HQ_YHGX;1" (@nLimitNo): the detail rights of a function, dis_fsName
// and DetailNo.
void detailRights(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT dis_fsName, DetailNo FROM B_powGX WHERE LIMITNO = :f ORDER BY DetailNo"));
    q.bind(QStringLiteral("f"), call.integer(u"@nLimitNo")).exec();
    call.setResult(q.fetchPacket({field("dis_fsName", FieldType::String, 60), field("DetailNo", FieldType::Integer)}));
    call.setReturnValue(0);
}

// "X_HQ_GroupRights" (@szIDs: group ids separated by commas): the rights
// rows of those groups, zu_id, limitno, limitpower, of functions that
// carry rights.
void groupRights(ProcedureCall& call)
{
    Connection& c = call.connection();
    DataPacket rows(
        {field("zu_id", FieldType::Integer), field("limitno", FieldType::Integer), field("limitpower", FieldType::String, 200)});
    for (qint64 g : idList(call.text(u"@szIDs"))) {
        SqlQuery q(c,
                   QStringLiteral("SELECT r.zu_id, r.limitno, r.limitpower FROM B_yhpz r JOIN B_fuclb f ON f.Fuc_no = r.limitno "
                                  "WHERE r.zu_id = :g AND r.zcid = '' AND f.F_idNO <> 0 ORDER BY r.ID"));
        q.bind(QStringLiteral("g"), g).exec();
        while (q.next())
            rows.appendRow({q.value(0), q.value(1), q.value(2)});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "X_Save_GroupRights" (@ID, @szRights): the group's rights become the
// functions listed, "function:details" items separated by ";" where
// details are the detail-right characters ("1" granted, "0" not; missing
// positions are "0"). Every function with a second number (Fuc_no2) that
// the group holds gives the group that number too, with the same details.
void saveGroupRights(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = requiredInteger(call, u"@ID");
    changeableGroup(c, id, QStringLiteral("对不起，系统组或会计组的权限不能修改！"));
    QList<std::pair<int, QString>> granted;
    for (const QString& item : call.text(u"@szRights").split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        bool ok = false;
        const int function = item.left(colon < 0 ? item.size() : colon).trimmed().toInt(&ok);
        QString details = colon < 0 ? QString(kDetailRights, u'1') : item.mid(colon + 1).trimmed();
        if (!ok || details.size() > kDetailRights || details.contains(QRegularExpression(QStringLiteral("[^01]"))))
            throw DbError(QStringLiteral("权限项“%1”不正确。").arg(item.trimmed().left(40)));
        if (!exists(c, QStringLiteral("SELECT 1 FROM B_fuclb WHERE Fuc_no = :f AND F_idNO <> 0"), {{QStringLiteral("f"), function}}))
            throw DbError(QStringLiteral("功能 %1 不存在。").arg(function));
        granted.append({function, details.leftJustified(kDetailRights, u'0')});
    }
    // The second numbers follow the functions listed (a later row of a
    // function replaces an earlier one).
    QList<std::pair<int, QString>> rows = granted;
    for (const auto& [function, details] : granted) {
        SqlQuery q(c, QStringLiteral("SELECT Fuc_no2 FROM B_fuclb WHERE Fuc_no = :f AND Fuc_no2 > 0"));
        q.bind(QStringLiteral("f"), function).exec();
        if (q.next())
            rows.append({q.value(0).toInt(), details});
    }
    HeldRights given;
    for (const auto& [function, details] : rows)
        given.insert(function, details);
    requireRightsWithinCaller(c, call.caller(), given);
    const QList<std::pair<QString, QVariant>> group{{QStringLiteral("g"), id}};
    run(c, QStringLiteral("DELETE FROM B_yhpz WHERE zu_id = :g AND zcid = ''"), group);
    for (const auto& [function, details] : rows) {
        run(c, QStringLiteral("DELETE FROM B_yhpz WHERE zu_id = :g AND zcid = '' AND limitno = :f"),
            {{QStringLiteral("g"), id}, {QStringLiteral("f"), function}});
        run(c, QStringLiteral("INSERT INTO B_yhpz (zcid, limitno, limitpower, zu_id) VALUES ('', :f, :p, :g)"),
            {{QStringLiteral("f"), function}, {QStringLiteral("p"), details}, {QStringLiteral("g"), id}});
    }
    keepOwnRight(call, kGroupsRight);
    call.setReturnValue(0);
}

// ---- the own password ---------------------------------------------------

constexpr qsizetype kMaxPasswordLength = 256;

// "X_mod_pass" (@szOper_id the session's operator, @szOldPassword,
// @szNewPassword): 0 when the password was changed, 1 when the old one is
// wrong (the server counts that as a failed log-in), 2 when the new one is
// too long.
void changePassword(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@szOper_id");
    const QString oldPassword = call.text(u"@szOldPassword");
    const QString newPassword = call.text(u"@szNewPassword");
    SqlQuery q(c, QStringLiteral("SELECT PassHash FROM B_ZYqx WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), op).exec();
    const QString stored = q.next() ? q.value(0).toString() : QString();
    if (oldPassword.size() > kMaxPasswordLength || !verifyPassword(oldPassword, stored)) {
        call.setReturnValue(1);
        return;
    }
    if (newPassword.size() > kMaxPasswordLength) {
        call.setReturnValue(2);
        return;
    }
    run(c, QStringLiteral("UPDATE B_ZYqx SET PassHash = :h, PassReset = 0 WHERE zcid = :z"),
        {{QStringLiteral("h"), hashPassword(newPassword)}, {QStringLiteral("z"), op}});
    call.setReturnValue(0);
}

} // namespace

void registerOperatorAdmin(Catalogues& c)
{
    const auto read = [&](const char* name, QList<ProcParam> params, ProcedureBody body, const char* what, int right) {
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = std::move(params),
                          .body = std::move(body),
                          .description = QString::fromUtf8(what),
                          .readOnly = true,
                          .functionRight = right});
    };
    read("X_HQ_CzyQx", {}, operatorRows, "the operators with their manager mark and first group", kOperatorsRight);
    read("X_HQ_oneCzy", {}, operatorChoice, "the operators of the change of operator", 0);
    read("X_HQ_CzyGroups", {text("@szzcID", 25)}, operatorGroups, "the groups of an operator", kOperatorsRight);
    read("X_HQ_Group", {}, groupRows, "the right groups", 0);
    read("DD_HQ_Fuclb;1", {text("@VERSION", 10)}, rightFunctions, "the functions that carry rights, by page of the rights editor", 0);
    read("DD_HQ_YHGX;1", {integer("@nLimitNo")}, detailRights, "the detail rights of a function", 0);
    c.procedures.add({.name = QStringLiteral("X_HQ_GroupRights"),
                      .params = {text("@szIDs", 2000)},
                      .body = groupRights,
                      .description = QStringLiteral("the function rights of right groups"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kGroupsRight, kOperatorsRight})}); // either administrator

    c.procedures.add(
        {.name = QStringLiteral("X_Czywritedata"),
         .params = {integer("@lMode"), text("@szzcID", 25), text("@zdy1", 50), text("@zdy2", 50)},
         .body = writeOperator,
         .description = QStringLiteral("adds an operator (1), clears his password (2), deletes him (4), makes him the manager (5)"),
         .rightOfCall = operatorChangeRight});
    c.procedures.add({.name = QStringLiteral("X_Czy_SetGroups"),
                      .params = {text("@szzcID", 25), text("@szGroups", 2000)},
                      .body = setOperatorGroups,
                      .description = QStringLiteral("sets the right groups of an operator"),
                      .functionRight = kOperatorsRight});
    c.procedures.add({.name = QStringLiteral("X_Group_write"),
                      .params = {integer("@ID"), text("@szName", 40), text("@szMemo", 400)},
                      .body = writeGroup,
                      .description = QStringLiteral("adds or renames a right group"),
                      .functionRight = kGroupsRight});
    c.procedures.add({.name = QStringLiteral("X_delRT_ZU"),
                      .params = {integer("@ID")},
                      .body = deleteGroup,
                      .description = QStringLiteral("deletes a right group (3: operators are in it)"),
                      .functionRight = kGroupsRight});
    c.procedures.add({.name = QStringLiteral("X_Save_GroupRights"),
                      .params = {integer("@ID"), text("@szRights", 1000000)},
                      .body = saveGroupRights,
                      .description = QStringLiteral("stores the function rights of a right group"),
                      .functionRight = kGroupsRight});
    c.procedures.add({.name = QStringLiteral("X_mod_pass"),
                      .params = {text("@szOper_id", 25), text("@szOldPassword", 30), text("@szNewPassword", 30)},
                      .body = changePassword,
                      .description = QStringLiteral("changes the session operator's password (0 done, 1 wrong old password)"),
                      .commitRule = CommitRule::returnIs(0),
                      .anyOperator = true});
}

} // namespace ledra::db
