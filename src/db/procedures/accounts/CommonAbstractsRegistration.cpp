// The common abstracts: a two-level list of classes (PID 0) and their
// abstracts (PID the class's Id) in Pz_zyxx, read by mode, added or
// changed, and deleted one by one or a class's all at once.
#include "common/text/Cp936.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// The function "常用摘要": every change of the list needs its right.
constexpr int kAbstractsFunction = 3040;
// The one failure code of the three procedures.
constexpr int kFailed = -100;
// An abstract becomes a voucher line's text, which holds 60 bytes.
constexpr int kTextBytes = 60;
constexpr int kCodeBytes = 66;

// A text to bind: never null (a null QString binds as NULL).
QVariant nn(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

// "@cModal" A the classes; B every abstract; S the abstracts of class
// "@lPID"; Q the abstracts whose code or query code equals "@szAbstract"
// (ignoring case and blanks around it) or whose text equals it.
void readAbstracts(ProcedureCall& call)
{
    const QString mode = call.text(u"@cModal").trimmed().toUpper();
    QString where;
    if (mode == u"A")
        where = QStringLiteral("PID = 0");
    else if (mode == u"B")
        where = QStringLiteral("PID <> 0");
    else if (mode == u"S")
        where = QStringLiteral("PID = :pid AND PID <> 0");
    else if (mode == u"Q")
        where = QStringLiteral("PID <> 0 AND (upper(aCode) = upper(:t) OR upper(mc_PY) = upper(:t2) OR zyxx = :t3)");
    else
        throw DbError(QStringLiteral("过程 Pz_HQ_ZY 不认识参数 @cModal 的值 '%1'。").arg(mode));
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT zyxx, Id, aCode, mc_PY, PID FROM Pz_zyxx WHERE %1 ORDER BY PID, aCode, Id").arg(where));
    if (mode == u"S")
        q.bind(QStringLiteral("pid"), call.integer(u"@lPID"));
    if (mode == u"Q") {
        const QString t = call.text(u"@szAbstract").trimmed();
        q.bind(QStringLiteral("t"), t).bind(QStringLiteral("t2"), t).bind(QStringLiteral("t3"), t);
    }
    q.exec();
    call.setResult(q.fetchPacket({field("zyxx", FieldType::String, 120), field("Id", FieldType::Integer),
                                  field("aCode", FieldType::String, kCodeBytes), field("mc_PY", FieldType::String, 60),
                                  field("PID", FieldType::Integer)}));
    call.setReturnValue(0);
}

bool isClass(Connection& c, qint64 id)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM Pz_zyxx WHERE Id = :id AND PID = 0"));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next();
}

// "@cModal" A adds a class ("@lPID" 0) or an abstract of class "@lPID";
// U changes row "@lID" (an abstract may move to class "@lPID"). -100 for
// a blank or too long text, a missing class or row.
void writeAbstract(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cModal").trimmed().toUpper();
    const qint64 id = call.integer(u"@lID");
    const qint64 parent = call.integer(u"@lPID");
    const QString textValue = call.text(u"@szAbstract").trimmed();
    const QString py = call.text(u"@szmc_Py").trimmed();
    const QString code = call.text(u"@szacode").trimmed();
    if (textValue.isEmpty() || cp936::byteLength(textValue) > kTextBytes || cp936::byteLength(py) > kTextBytes
        || cp936::byteLength(code) > kCodeBytes || (parent != 0 && !isClass(c, parent)))
        return call.setReturnValue(kFailed);
    if (mode == u"A") {
        SqlQuery(c, QStringLiteral("INSERT INTO Pz_zyxx (PID, zyxx, aCode, mc_PY) VALUES (:p, :t, :c, :py)"))
            .bind(QStringLiteral("p"), parent)
            .bind(QStringLiteral("t"), nn(textValue))
            .bind(QStringLiteral("c"), nn(code))
            .bind(QStringLiteral("py"), nn(py))
            .exec();
        return call.setReturnValue(0);
    }
    if (mode != u"U")
        throw DbError(QStringLiteral("过程 Pz_Add_ZYLB 不认识参数 @cModal 的值 '%1'。").arg(mode));
    SqlQuery row(c, QStringLiteral("SELECT PID FROM Pz_zyxx WHERE Id = :id"));
    row.bind(QStringLiteral("id"), id).exec();
    if (!row.next())
        return call.setReturnValue(kFailed);
    const bool rowIsClass = row.value(0).toLongLong() == 0;
    // A class stays a class; an abstract stays below a class.
    if (rowIsClass != (parent == 0))
        return call.setReturnValue(kFailed);
    SqlQuery(c, QStringLiteral("UPDATE Pz_zyxx SET PID = :p, zyxx = :t, aCode = :c, mc_PY = :py WHERE Id = :id"))
        .bind(QStringLiteral("p"), parent)
        .bind(QStringLiteral("t"), nn(textValue))
        .bind(QStringLiteral("c"), nn(code))
        .bind(QStringLiteral("py"), nn(py))
        .bind(QStringLiteral("id"), id)
        .exec();
    call.setReturnValue(0);
}

// "@cModal" O deletes row "@lID" (a class only once it has no abstracts);
// G deletes every abstract of class "@lPID".
void deleteAbstract(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cModal").trimmed().toUpper();
    if (mode == u"G") {
        SqlQuery(c, QStringLiteral("DELETE FROM Pz_zyxx WHERE PID = :p AND PID <> 0"))
            .bind(QStringLiteral("p"), call.integer(u"@lPID"))
            .exec();
        return call.setReturnValue(0);
    }
    if (mode != u"O")
        throw DbError(QStringLiteral("过程 Pz_Del_ZY 不认识参数 @cModal 的值 '%1'。").arg(mode));
    const qint64 id = call.integer(u"@lID");
    SqlQuery below(c, QStringLiteral("SELECT 1 FROM Pz_zyxx WHERE PID = :id"));
    below.bind(QStringLiteral("id"), id).exec();
    if (below.next())
        return call.setReturnValue(kFailed);
    SqlQuery del(c, QStringLiteral("DELETE FROM Pz_zyxx WHERE Id = :id"));
    del.bind(QStringLiteral("id"), id).exec();
    call.setReturnValue(del.rowsAffected() > 0 ? 0 : kFailed);
}

} // namespace

void registerCommonAbstracts(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_ZY"),
                      .params = {integer("@lID"), integer("@lPID"), text("@szAbstract", 120), text("@cModal", 1)},
                      .body = readAbstracts,
                      .description = QStringLiteral("the abstract classes (A), all abstracts (B), a class's (S) or the matches (Q)"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_Add_ZYLB"),
                      .params = {integer("@lID"), integer("@lPID"), text("@szAbstract", 120), text("@szmc_Py", 120), text("@szacode", 132),
                                 text("@cModal", 1)},
                      .body = writeAbstract,
                      .description = QStringLiteral("adds (A) or changes (U) an abstract class or an abstract"),
                      .functionRight = kAbstractsFunction});
    c.procedures.add({.name = QStringLiteral("Pz_Del_ZY"),
                      .params = {integer("@lID"), integer("@lPID"), text("@cModal", 1)},
                      .body = deleteAbstract,
                      .description = QStringLiteral("deletes an abstract or class (O) or a class's abstracts (G)"),
                      .functionRight = kAbstractsFunction});
}

} // namespace ledra::db
