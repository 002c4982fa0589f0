// The system log: "X_HQ_XTRZ" writes an event, "Jb_HQ_RZ" writes, lists
// and clears. The time stored is the server's, the operator the session's.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

using param::In;
using param::text;

// The function whose right lets an operator read and clear the log.
const QString kLogFunction = QStringLiteral("系统日志");

QString operatorName(Connection& c, const QString& id)
{
    SqlQuery q(c, QStringLiteral("SELECT wh_mc FROM etion WHERE dataid = :d"));
    q.bind(QStringLiteral("d"), id).exec();
    return q.next() ? q.value(0).toString() : QString();
}

void writeEvent(ProcedureCall& call, const QString& hostParam, const QString& operatorParam, const QString& eventParam)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, operatorParam);
    QString host = call.text(hostParam).trimmed();
    if (host.isEmpty())
        host = call.caller().computerName;
    const QString event = call.text(eventParam);
    if (event.size() > 1000)
        throw DbError(QStringLiteral("日志内容超过 1000 个字符。"));
    SqlQuery q(c, QStringLiteral("INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) VALUES (:t, :h, :i, :n, :e)"));
    q.bind(QStringLiteral("t"), nowText())
        .bind(QStringLiteral("h"), host.left(60))
        .bind(QStringLiteral("i"), op)
        .bind(QStringLiteral("n"), operatorName(c, op))
        .bind(QStringLiteral("e"), event)
        .exec();
    call.setReturnValue(0);
}

// A date bound of the listing: "yyyy-mm-dd" (or with "/"), empty for none.
QString dateBound(const ProcedureCall& call, QStringView name)
{
    QString t = call.text(name).trimmed();
    if (t.isEmpty())
        return {};
    t.replace(u'/', u'-');
    if (!QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")).isValid())
        throw DbError(QStringLiteral("参数 %1 的值 '%2' 不是 yyyy-mm-dd 格式的日期。").arg(name.toString(), call.text(name)));
    return t.left(10);
}

// The events a listing or a clearing covers: the dates "@zdy2" to "@zdy3"
// (either may be empty) and, for a clearing, the events up to the ID in
// "@zdy1" (the last one exported; empty for all), so that events written
// after the export stay.
struct LogRange {
    QString where = QStringLiteral("1 = 1");
    QString from;
    QString to;
    qint64 lastId = -1;
    template <typename Query> // SqlQuery or ResultQuery
    void bind(Query& q) const
    {
        if (!from.isEmpty())
            q.bind(QStringLiteral("f"), from);
        if (!to.isEmpty())
            q.bind(QStringLiteral("t"),
                   QDate::fromString(to, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
        if (lastId >= 0)
            q.bind(QStringLiteral("i"), lastId);
    }
};

LogRange logRange(const ProcedureCall& call, bool clearing)
{
    LogRange r;
    r.from = dateBound(call, u"@zdy2");
    r.to = dateBound(call, u"@zdy3");
    if (!r.from.isEmpty())
        r.where += QStringLiteral(" AND LogDate >= :f");
    if (!r.to.isEmpty())
        r.where += QStringLiteral(" AND LogDate < :t");
    const QString last = call.text(u"@zdy1").trimmed();
    if (clearing && !last.isEmpty()) {
        bool ok = false;
        r.lastId = last.toLongLong(&ok);
        if (!ok || r.lastId < 0)
            throw DbError(QStringLiteral("参数 @zdy1 的值 '%1' 不是日志的 ID 号。").arg(last));
        r.where += QStringLiteral(" AND ID <= :i");
    }
    return r;
}

// "@Mode" 'I' (the only mode): one event; "@Date" is replaced by the
// server's time, "@etionID" must be the session's operator, "@etion" is
// taken from the operator's employee row.
void xtrz(ProcedureCall& call)
{
    if (call.text(u"@Mode").trimmed().compare(u"I", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("过程 X_HQ_XTRZ 只能写入日志（@Mode 'I'）。"));
    writeEvent(call, QStringLiteral("@HostName"), QStringLiteral("@etionID"), QStringLiteral("@Event"));
}

// Writing an event is every operator's; listing and clearing the log is
// the business of the function 系统日志.
CallRight logRight(const ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"I")
        return {.changes = true, .anyOperator = true};
    const int function = functionNumberByCaption(call.connection(), kLogFunction);
    const int right = function > 0 ? function : kManagerOnlyRight;
    return {.changes = mode != u"R", .functionRight = right};
}

// "@cMode" 'I' writes an event ("@zdy1" computer, "@zdy2" operator,
// "@szStrings" text); 'R' lists the events between the dates "@zdy2" and
// "@zdy3" (either may be empty) as ID, DATE, HOSTNAME, etion, EVENT,
// etionID; 'C' clears the events of such a range up to the ID in "@zdy1"
// (all of the range when it is empty). Listing and clearing need the right of the
// function 系统日志.
void rz(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"I") {
        writeEvent(call, QStringLiteral("@zdy1"), QStringLiteral("@zdy2"), QStringLiteral("@szStrings"));
        return;
    }
    if (mode == u"R" || mode == u"C") {
        requireFunctionRight(c, call.caller(), kLogFunction);
        const LogRange range = logRange(call, mode == u"C");
        if (mode == u"C") {
            SqlQuery q(c, QStringLiteral("DELETE FROM Xt_SysLog WHERE ") + range.where);
            range.bind(q);
            q.exec();
            call.setReturnValue(0);
            return;
        }
        // A listing may be long: the rows go as a statement, read page by page
        // where the caller pages.
        ResultQuery rows(QStringLiteral("SELECT ID, LogDate, HOSTNAME, etion, EVENT, etionID FROM Xt_SysLog WHERE ") + range.where
                             + QStringLiteral(" ORDER BY ID"),
                         {{QStringLiteral("ID"), FieldType::LargeInt},
                          {QStringLiteral("DATE"), FieldType::String, 19},
                          {QStringLiteral("HOSTNAME"), FieldType::String, 60},
                          {QStringLiteral("etion"), FieldType::String, 60},
                          {QStringLiteral("EVENT"), FieldType::String, 1000},
                          {QStringLiteral("etionID"), FieldType::String, 25}});
        rows.countSql = QStringLiteral("SELECT COUNT(*) FROM Xt_SysLog WHERE ") + range.where;
        range.bind(rows);
        call.setResult(std::move(rows));
        call.setReturnValue(0);
        return;
    }
    throw DbError(QStringLiteral("过程 Jb_HQ_RZ 不认识参数 @cMode 的值 '%1'。").arg(call.text(u"@cMode")));
}

} // namespace

void registerSysLog(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("X_HQ_XTRZ"),
                      .params = {text("@Mode", 1), text("@Date", 19), text("@HostName", 60), text("@etionID", 25), text("@etion", 60),
                                 text("@Event", 1000)},
                      .body = xtrz,
                      .description = QStringLiteral("writes one system-log event"),
                      .commitRule = CommitRule::always(), // a logged refusal is still a record
                      .anyOperator = true});              // every operator's actions are logged under the session's operator
    c.procedures.add({.name = QStringLiteral("Jb_HQ_RZ"),
                      .params = {text("@cMode", 1), text("@Date", 19), text("@zdy1", 60), text("@zdy2", 60), text("@zdy3", 60),
                                 text("@szStrings", 1000)},
                      .body = rz,
                      .description = QStringLiteral("the system log: write (I), list (R), clear (C)"),
                      .commitRule = CommitRule::always(),
                      .rightOfCall = logRight});
}

} // namespace ledra::db
