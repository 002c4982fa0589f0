// The data rights over base data (table Jb_Rt, see DataRights.h): their
// window's reads and changes, all under the function "基本信息权限".
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/DataRights.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kDataRightsRight = 3011; // 基本信息权限

// The kinds that carry data rights, by the letter of the rights, with the
// base kind whose table holds their records.
const BaseKind& rightKind(const ProcedureCall& call)
{
    // The letters of the rights and of the base kinds differ in one place: suppliers are S in
    // Jb_Rt but B among the base kinds. The rows are therefore read and written with letterOf, and
    // only the table and its columns come from the kind found here.
    static const QHash<QString, QString> kinds{{QStringLiteral("C"), QStringLiteral("C")}, {QStringLiteral("S"), QStringLiteral("B")},
                                               {QStringLiteral("P"), QStringLiteral("P")}, {QStringLiteral("E"), QStringLiteral("E")},
                                               {QStringLiteral("K"), QStringLiteral("K")}, {QStringLiteral("D"), QStringLiteral("D")},
                                               {QStringLiteral("M"), QStringLiteral("M")}, {QStringLiteral("J"), QStringLiteral("J")},
                                               {QStringLiteral("A"), QStringLiteral("A")}};
    const QString letter = call.text(u"@cRBaseType").trimmed().toUpper();
    const auto it = kinds.constFind(letter);
    // An unknown letter ends the call here, which is why the procedures call this before they
    // touch any row.
    if (it == kinds.constEnd())
        throw DbError(QStringLiteral("没有权限类“%1”。").arg(letter.left(4)));
    return *kindByLetter(*it);
}

QString letterOf(const ProcedureCall& call)
{
    // Normalised just as in rightKind, so that the letter stored in Jb_Rt is the one that was
    // checked there.
    return call.text(u"@cRBaseType").trimmed().toUpper();
}

// The records of a kind: a class of partners is both kinds'.
QString recordsOf(const BaseKind& kind)
{
    // A row with children is a class and skips the kind's filter; a row without children must pass
    // it. Where the table has a deled column, deleted rows are left out, so they can be neither
    // listed nor newly granted.
    return QStringLiteral("SELECT t.dataid, t.Pid, t.child, t.%1, t.%2 FROM %3 t WHERE %4 AND (t.child > 0 OR %5)")
        .arg(QLatin1StringView(kind.codeColumn), QLatin1StringView(kind.nameColumn), QLatin1StringView(kind.table),
             kind.hasDeled ? QStringLiteral("t.deled = 0") : QStringLiteral("1 = 1"), kindFilter(kind));
}

QString requiredOperator(Connection& c, const ProcedureCall& call, QStringView param)
{
    const QString id = requiredText(call, param).trimmed();
    // The id must belong to an operator in B_ZYqx, otherwise rights could be recorded for someone
    // who does not exist. Callers go on with the trimmed id returned here, which is the form that
    // was looked up.
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM B_ZYqx WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), id).exec();
    if (!q.next())
        throw DbError(QStringLiteral("操作员 %1 不存在。").arg(id));
    return id;
}

// "Jb_HQ_ETypeRt" (@cRBaseType, @szzcId, @bList, @isRigthID): with
// @isRigthID 0 the records of the kind (dataid, PiD, child, aCode, wh_mc;
// @bList 1 only the records, not the classes); with 1 the operator's
// rights of the kind, RTID and scount (a granted class counts its
// children, any other row its granted children).
void readRights(ProcedureCall& call)
{
    Connection& c = call.connection();
    const BaseKind& kind = rightKind(call);
    // This branch lists the kind's records for anyone who may run the procedure; the operator
    // parameter is not read, so it may be left empty.
    if (call.integer(u"@isRigthID") == 0) {
        QString sql = recordsOf(kind);
        if (call.integer(u"@bList") != 0)
            sql += QStringLiteral(" AND t.child = 0");
        // In id order a class comes before the records under it, since its id is the beginning of
        // theirs.
        SqlQuery q(c, sql + QStringLiteral(" ORDER BY t.dataid"));
        q.exec();
        // The field list names the columns by position, so the kind's own code and name columns
        // arrive as aCode and wh_mc. Its order must follow the SELECT in recordsOf.
        call.setResult(q.fetchPacket({{QStringLiteral("dataid"), FieldType::String, 50, 0, 0},
                                      {QStringLiteral("PiD"), FieldType::String, 50, 0, 0},
                                      {QStringLiteral("child"), FieldType::Integer, 0, 0, 0},
                                      {QStringLiteral("aCode"), FieldType::String, 50, 0, 0},
                                      {QStringLiteral("wh_mc"), FieldType::String, 66, 0, 0}}));
        call.setReturnValue(0);
        return;
    }
    const QString op = requiredOperator(c, call, u"@szzcId");
    // Each level adds 5 characters to an id, which is how direct children are told from deeper
    // rows. For a row "00001" with Own 0, the rows "0000100001" and "0000100004" count, giving 2,
    // while a row of 15 characters does not. A granted class takes the child number of its base
    // record instead, or 0 when that record is gone.
    SqlQuery q(c,
               QStringLiteral("SELECT r.RTID, CASE WHEN r.Own = 1 AND r.bF_id = 1 THEN COALESCE((SELECT t.child FROM %1 t WHERE t.dataid = "
                              "r.RTID), 0) ELSE (SELECT COUNT(*) FROM Jb_Rt s WHERE s.zcid = r.zcid AND s.RtType = r.RtType AND "
                              "length(s.RTID) = length(r.RTID) + 5 AND substr(s.RTID, 1, length(r.RTID)) = r.RTID) END "
                              "FROM Jb_Rt r WHERE r.zcid = :z AND r.RtType = :k ORDER BY r.RTID")
                   .arg(QLatin1StringView(kind.table)));
    q.bind(QStringLiteral("z"), op).bind(QStringLiteral("k"), letterOf(call)).exec();
    call.setResult(
        q.fetchPacket({{QStringLiteral("RTID"), FieldType::String, 50, 0, 0}, {QStringLiteral("scount"), FieldType::Integer, 0, 0, 0}}));
    call.setReturnValue(0);
}

// "Jb_AddRt" (@cRBaseType, @szEId the operator, @szRTID the record or
// class, @szRightName, @bF_id 1 for a class, @cMode 0 a grant, 1 a class
// recorded on the way to a grant): -1 when the kind has no such record.
void addRight(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@szOper_id");
    const BaseKind& kind = rightKind(call);
    const QString op = requiredOperator(c, call, u"@szEId");
    const QString id = requiredText(call, u"@szRTID").trimmed();
    // Wrapping recordsOf checks the id by the same rules as the list, so a deleted record or one
    // of another kind counts as unknown, and the call returns -1 before anything is written.
    SqlQuery known(c, QStringLiteral("SELECT child FROM (%1) r WHERE r.dataid = :i").arg(recordsOf(kind)));
    known.bind(QStringLiteral("i"), id).exec();
    if (!known.next()) {
        call.setReturnValue(-1);
        return;
    }
    // Either source makes it a class: children in the table, or the client's flag for a class that
    // is still empty. The flag matters later, as only rows with bF_id 1 cover the ids below them.
    const bool isClass = known.value(0).toInt() > 0 || call.integer(u"@bF_id") != 0;
    // Only "1" marks a class on the way; an empty or any other mode is a grant.
    const bool own = call.text(u"@cMode").trimmed() != u"1";
    SqlQuery held(c, QStringLiteral("SELECT Own FROM Jb_Rt WHERE zcid = :z AND RtType = :k AND RTID = :i"));
    held.bind(QStringLiteral("z"), op).bind(QStringLiteral("k"), letterOf(call)).bind(QStringLiteral("i"), id).exec();
    // A row that exists is only ever raised: a grant turns Own 0 into 1, while recording the same
    // class as on the way leaves a grant as it is. This lets a client send the classes above a
    // record again with each grant. The update changes nothing but Own.
    if (held.next()) {
        if (own) {
            SqlQuery u(c, QStringLiteral("UPDATE Jb_Rt SET Own = 1 WHERE zcid = :z AND RtType = :k AND RTID = :i"));
            u.bind(QStringLiteral("z"), op).bind(QStringLiteral("k"), letterOf(call)).bind(QStringLiteral("i"), id).exec();
        }
    } else {
        SqlQuery i(c, QStringLiteral("INSERT INTO Jb_Rt (zcid, RtType, RTID, RightName, bF_id, Own) VALUES (:z, :k, :i, :n, :f, :o)"));
        i.bind(QStringLiteral("z"), op)
            .bind(QStringLiteral("k"), letterOf(call))
            .bind(QStringLiteral("i"), id)
            .bind(QStringLiteral("n"), QStringLiteral("") + call.text(u"@szRightName").trimmed().left(66))
            .bind(QStringLiteral("f"), isClass ? 1 : 0)
            .bind(QStringLiteral("o"), own ? 1 : 0)
            .exec();
    }
    call.setReturnValue(0);
}

// "Jb_DelRt" (@cRBaseType, @szzcId the operator, @szRtId, @isOne): 0
// removes the right with the rights under it; 1 removes a class recorded
// on the way to grants once nothing under it is left.
void deleteRight(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@szOper_Id");
    // Called for its check alone: an unknown letter throws before anything is deleted.
    rightKind(call);
    const QString op = requiredOperator(c, call, u"@szzcId");
    const QString id = requiredText(call, u"@szRtId").trimmed();
    const QString letter = letterOf(call);
    if (call.integer(u"@isOne") != 0) {
        // Looks for rows below the id, leaving out the id itself. While one is left the class must
        // stay, because it shows the way to that grant, and the call still returns 0. Once none is
        // left, the prefix delete further down can match only the row itself.
        SqlQuery under(c,
                       QStringLiteral("SELECT 1 FROM Jb_Rt WHERE zcid = :z AND RtType = :k AND RTID <> :i AND substr(RTID, 1, :n) = :i2"));
        under.bind(QStringLiteral("z"), op)
            .bind(QStringLiteral("k"), letter)
            .bind(QStringLiteral("i"), id)
            .bind(QStringLiteral("n"), int(id.size()))
            .bind(QStringLiteral("i2"), id)
            .exec();
        if (under.next()) {
            call.setReturnValue(0);
            return;
        }
    }
    // The prefix takes the row and all that lies under it: "00001" with n = 5 also removes
    // "0000100002". n has to be the length of the trimmed id, or the comparison would match
    // nothing. When the operator's last row of the kind goes, he is no longer restricted in it and
    // uses every record again.
    SqlQuery d(c, QStringLiteral("DELETE FROM Jb_Rt WHERE zcid = :z AND RtType = :k AND substr(RTID, 1, :n) = :i"));
    d.bind(QStringLiteral("z"), op)
        .bind(QStringLiteral("k"), letter)
        .bind(QStringLiteral("n"), int(id.size()))
        .bind(QStringLiteral("i"), id)
        .exec();
    call.setReturnValue(0);
}

// "Jb_CopyRtTo" (@cRBaseType, @szSEId, @szDEId): the rights of the kind
// of operator @szDEId become those of operator @szSEId.
void copyRights(ProcedureCall& call)
{
    Connection& c = call.connection();
    rightKind(call);
    const QString from = requiredOperator(c, call, u"@szSEId");
    const QString to = requiredOperator(c, call, u"@szDEId");
    // This must come before the delete: with the same operator on both sides, his rows would be
    // gone before the copy could read them.
    if (from == to)
        throw DbError(QStringLiteral("对不起，不能自己向自己复制权限"));
    // The old rows go first, so the target ends with exactly the source's rows and not a mixture.
    // When the source holds none of the kind, the target ends with none too and is unrestricted in
    // it.
    SqlQuery d(c, QStringLiteral("DELETE FROM Jb_Rt WHERE zcid = :z AND RtType = :k"));
    d.bind(QStringLiteral("z"), to).bind(QStringLiteral("k"), letterOf(call)).exec();
    SqlQuery i(c,
               QStringLiteral(
                   "INSERT INTO Jb_Rt (zcid, RtType, RTID, RightName, bF_id, Own) SELECT :to, RtType, RTID, RightName, bF_id, Own "
                   "FROM Jb_Rt WHERE zcid = :from AND RtType = :k"));
    i.bind(QStringLiteral("to"), to).bind(QStringLiteral("from"), from).bind(QStringLiteral("k"), letterOf(call)).exec();
    call.setReturnValue(0);
}

} // namespace

void registerDataRights(Catalogues& c)
{
    // The one procedure of the four marked readOnly; the others write to Jb_Rt. The parameter
    // names are those the body asks for, so a name changed here has to change there too.
    c.procedures.add({.name = QStringLiteral("Jb_HQ_ETypeRt"),
                      .params = {text("@cRBaseType", 2), text("@szPId", 50), text("@szzcId", 25), text("@szRtId", 50), integer("@bList"),
                                 integer("@isRigthID")},
                      .body = readRights,
                      .description = QStringLiteral("the records of a base kind, or an operator's data rights of it"),
                      .readOnly = true,
                      .functionRight = kDataRightsRight});
    c.procedures.add({.name = QStringLiteral("Jb_AddRt"),
                      .params = {text("@cRBaseType", 2), text("@szEId", 25), text("@szRTID", 50), text("@szRightName", 66),
                                 integer("@bdis_fs"), integer("@bF_id"), integer("@lType"), text("@szOper_id", 25), text("@cMode", 1)},
                      .body = addRight,
                      .description = QStringLiteral("grants an operator a base record or class"),
                      .functionRight = kDataRightsRight});
    // The operator is @szzcId here but @szEId in Jb_AddRt; each body reads its own spelling.
    c.procedures.add({.name = QStringLiteral("Jb_DelRt"),
                      .params = {text("@cRBaseType", 2), text("@szzcId", 25), text("@szRightName", 66), text("@szRtId", 50),
                                 text("@szOper_Id", 25), integer("@isOne")},
                      .body = deleteRight,
                      .description = QStringLiteral("withdraws an operator's right on a base record or class"),
                      .functionRight = kDataRightsRight});
    c.procedures.add({.name = QStringLiteral("Jb_CopyRtTo"),
                      .params = {text("@cRBaseType", 2), text("@szSEId", 25), text("@szDEId", 25)},
                      .body = copyRights,
                      .description = QStringLiteral("copies one operator's data rights of a kind to another"),
                      .functionRight = kDataRightsRight});
}

} // namespace ledra::db
