// The base list's procedures: one level of a kind's tree ("B_Base_zu;1"),
// everything below a class ("B_Base_lb;1"), deleting a record, the
// stopped and used checks, and the base-data rules ("Jb_HQ_Baspz").
#include "db/procedures/operators/DataRights.h"
#include "db/procedures/basedata/BaseDataAreas.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/basedata/BaseTree.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// The function of the base-data rules dialog.
constexpr int kRulesFunction = 3048;

QString classOf(const ProcedureCall& call)
{
    const QString id = call.text(u"@szTypeID").trimmed();
    return id.isEmpty() ? kRootId : id;
}

// The caller's data rights over a kind's rows, if the kind carries them.
QString dataRightsOf(const ProcedureCall& call, const BaseKind& kind, QList<std::pair<QString, QVariant>>& values)
{
    return andKindDataRights(call, QString::fromLatin1(kind.letter), values);
}

// "@cMode" the kind's letter, "@szTypeID" a class: the records directly
// below it.
void oneLevel(ProcedureCall& call)
{
    const BaseKind& kind = requiredKind(call.text(u"@cMode"), "@cMode");
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("p"), classOf(call)}};
    const QString rights = dataRightsOf(call, kind, values);
    call.setResult(selectRecords(call.connection(), kind, QStringLiteral("t.Pid = :p AND ") + kindFilter(kind) + rights, values));
    call.setReturnValue(0);
}

// "@cMode", "@szTypeID": every record below the class at any depth, in
// tree order ("00000": the whole kind).
void allBelow(ProcedureCall& call)
{
    const BaseKind& kind = requiredKind(call.text(u"@cMode"), "@cMode");
    const QString id = classOf(call);
    QList<std::pair<QString, QVariant>> values;
    QString where;
    if (id == kRootId) {
        where = QStringLiteral("t.dataid <> :root");
        values = {{QStringLiteral("root"), kRootId}};
    } else {
        where = QStringLiteral("substr(t.dataid, 1, :n) = :p AND t.dataid <> :p2");
        values = {{QStringLiteral("n"), int(id.size())}, {QStringLiteral("p"), id}, {QStringLiteral("p2"), id}};
    }
    const QString rights = dataRightsOf(call, kind, values);
    call.setResult(selectRecords(call.connection(), kind, where + QStringLiteral(" AND ") + kindFilter(kind) + rights, values));
    call.setReturnValue(0);
}

QString nameOf(Connection& c, const BaseKind& kind, const QString& id)
{
    SqlQuery
        q(c, QStringLiteral("SELECT %1 FROM %2 WHERE dataid = :id").arg(QLatin1StringView(kind.nameColumn), QLatin1StringView(kind.table)));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next() ? q.value(0).toString().trimmed() : id;
}

QString useMessage(Connection& c, const BaseKind& kind, const QString& id, const QString& use)
{
    return QStringLiteral("%1[%2]已被%3使用").arg(QString::fromUtf8(kind.caption), nameOf(c, kind, id), use);
}

// The kind of a record that a client table name and an id name (the
// partners' table serves two lists).
const BaseKind& recordKind(const ProcedureCall& call, const char* tableParam, const char* idParam)
{
    const BaseKind& kind = kindByClientTable(call.text(QString::fromLatin1(tableParam)));
    if (kind.partner < 0)
        return kind;
    const auto record = readTreeRecord(call.connection(), kind, call.text(QString::fromLatin1(idParam)));
    return record ? kindOfRecord(kind, *record) : kind;
}

// "B_Base_del;1": "@dataid" the record, "@DbName" its table (allow-list).
// 0 deleted; -1 no such record; -3 with "@prm_ErrorMsg" for a record that
// cannot go (the root, a class with records below, the built-in costing
// method); -5 with "@prm_ErrorMsg" naming the use of a record in use;
// -8021 a costing method that goods use.
void deleteRecord(ProcedureCall& call)
{
    Connection& c = call.connection();
    const BaseKind& kind = recordKind(call, "@DbName", "@dataid");
    const QString id = call.text(u"@dataid").trimmed();
    call.setValue(u"@prm_ErrorMsg", QString());
    auto refuse = [&](int code, const QString& message) {
        call.setValue(u"@prm_ErrorMsg", message);
        call.setReturnValue(code);
    };
    if (id == kRootId)
        return refuse(-3, QStringLiteral("根记录不能被删除！"));
    const auto record = readTreeRecord(c, kind, id, true);
    if (!record)
        return refuse(-1, QString());
    requireSeenRecord(c, call.caller(), QString::fromLatin1(kind.letter), id);
    if (record->child > 0)
        return refuse(-3, QStringLiteral("%1[%2]下还有下级记录，不能被删除！").arg(QString::fromUtf8(kind.caption), nameOf(c, kind, id)));
    if (QLatin1StringView(kind.table) == u"ation_pz" && id.size() == 5)
        return refuse(-3, QStringLiteral("科目类型[%1]不能被删除！").arg(nameOf(c, kind, id)));
    const bool costingMethod = QLatin1StringView(kind.table) == u"xb_sp_pro";
    if (costingMethod && id == u"00001")
        return refuse(-3, QStringLiteral("对不起，系统默认记录不能被删除！"));
    const QString use = usedBy(c, kind, id);
    if (!use.isEmpty()) {
        if (costingMethod)
            return refuse(-8021, useMessage(c, kind, id, use));
        return refuse(-5, useMessage(c, kind, id, use));
    }
    deleteDependentRows(c, kind, id);
    SqlQuery(c, QStringLiteral("DELETE FROM %1 WHERE dataid = :id").arg(QLatin1StringView(kind.table)))
        .bind(QStringLiteral("id"), id)
        .exec();
    if (!record->parent.isEmpty() && (record->parent != kRootId || kind.hasRootRow))
        addToChildCount(c, kind, record->parent, -1);
    call.setReturnValue(0);
}

CallRight deleteRight(const ProcedureCall& call)
{
    const BaseKind& kind = recordKind(call, "@DbName", "@dataid");
    return {.changes = true, .functionRight = kind.functionRight, .detailRight = kDeleteDetail};
}

// "B_Base_ifdel": "@prm_dataid", "@prm_DBname": "@prm_IsDeled" 1 when the
// record is stopped or gone, else 0 (the root is never stopped).
void stoppedCheck(ProcedureCall& call)
{
    const BaseKind& kind = kindByClientTable(call.text(u"@prm_DBname"));
    const QString id = call.text(u"@prm_dataid").trimmed();
    int stopped = 0;
    if (!id.isEmpty() && id != kRootId) {
        const auto record = readTreeRecord(call.connection(), kind, id);
        stopped = !record || record->stopped ? 1 : 0;
    }
    call.setValue(u"@prm_IsDeled", stopped);
    call.setReturnValue(0);
}

// "B_ifused;1": "@Prm_dataid", "@Prm_TableName": "@Prm_Used" -5 with
// "@prm_ErrorMsg" naming the use when bills or other records use the
// record, else 0.
void usedCheck(ProcedureCall& call)
{
    const BaseKind& kind = kindByClientTable(call.text(u"@Prm_TableName"));
    const QString id = call.text(u"@Prm_dataid").trimmed();
    const QString use = id.isEmpty() ? QString() : usedBy(call.connection(), kind, id);
    call.setValue(u"@Prm_Used", use.isEmpty() ? 0 : -5);
    call.setValue(u"@prm_ErrorMsg", use.isEmpty() ? QString() : useMessage(call.connection(), kind, id, use));
    call.setReturnValue(0);
}

// "Jb_HQ_Baspz": "@cMode" "R" answers the ten rules (SUBNAME, MODE);
// "W" sets the rule of the kind "@cPubLib" to "@lMode" (0..2; accounts
// never take 1, their codes must differ).
void rules(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"R") {
        SqlQuery q(c, QStringLiteral("SELECT SUBNAME, MODE, PubLib FROM Xb_Baspz ORDER BY SUBNAME"));
        q.exec();
        call.setResult(q.fetchPacket({{QStringLiteral("SUBNAME"), FieldType::Integer},
                                      {QStringLiteral("MODE"), FieldType::Integer},
                                      {QStringLiteral("PubLib"), FieldType::String, 1}}));
        call.setReturnValue(0);
        return;
    }
    const QString letter = call.text(u"@cPubLib").trimmed().toUpper();
    const qint64 rule = call.integer(u"@lMode");
    if (rule < 0 || rule > 2)
        throw DbError(QStringLiteral("基本信息规则只能是 0、1 或 2。"));
    if (letter == u"A" && rule == 1)
        throw DbError(QStringLiteral("会计科目的编号不能相同。"));
    SqlQuery q(c, QStringLiteral("UPDATE Xb_Baspz SET MODE = :m WHERE PubLib = :l"));
    q.bind(QStringLiteral("m"), rule).bind(QStringLiteral("l"), letter).exec();
    if (q.rowsAffected() == 0)
        throw DbError(QStringLiteral("'%1' 不是基本信息规则的类别。").arg(letter));
    call.setReturnValue(0);
}

CallRight rulesRight(const ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"R")
        return {};
    if (mode != u"W")
        throw DbError(QStringLiteral("过程 Jb_HQ_Baspz 不认识参数 @cMode 的值 '%1'。").arg(mode));
    return {.changes = true, .functionRight = kRulesFunction};
}

} // namespace

void addBaseListProcedures(Catalogues& c)
{
    const QList<ProcParam> listParams{text("@cMode", 2), text("@szTypeID", 50), text("@Oper_ID", 25)};
    c.procedures.add({.name = QStringLiteral("B_Base_zu;1"),
                      .params = listParams,
                      .body = oneLevel,
                      .description = QStringLiteral("the records directly below a class of a base kind"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("B_Base_lb;1"),
                      .params = listParams,
                      .body = allBelow,
                      .description = QStringLiteral("every record below a class of a base kind"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("B_Base_del;1"),
                      .params = {text("@dataid", 50), text("@DbName", 30), text("@prm_ErrorMsg", 255, InOut)},
                      .body = deleteRecord,
                      .description = QStringLiteral("deletes a base record that nothing uses and that has no records below"),
                      .readOnly = false,
                      .rightOfCall = deleteRight});
    c.procedures.add({.name = QStringLiteral("B_Base_ifdel"),
                      .params = {text("@prm_dataid", 50), text("@prm_DBname", 30), integer("@prm_IsDeled", InOut)},
                      .body = stoppedCheck,
                      .description = QStringLiteral("whether a base record is stopped or gone"),
                      .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("B_ifused;1"),
         .params = {text("@Prm_dataid", 50), text("@Prm_TableName", 30), integer("@Prm_Used", InOut), text("@prm_ErrorMsg", 255, InOut)},
         .body = usedCheck,
         .description = QStringLiteral("whether bills or other records use a base record"),
         .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("Jb_HQ_Baspz"),
         .params = {text("@cPubLib", 1), text("@cMode", 1), integer("@lMode"), text("@dataid", 50), text("@aCode", 50), text("@wh_mc", 66)},
         .body = rules,
         .description = QStringLiteral("reads or sets whether codes or full names of a base kind may repeat"),
         .readOnly = false,
         .rightOfCall = rulesRight});
}

} // namespace ledra::db
