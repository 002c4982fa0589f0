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
    q.bind(QStringLiteral("t"), nowText()).bind(QStringLiteral("h"), host.left(60)).bind(QStringLiteral("i"), op)
        .bind(QStringLiteral("n"), operatorName(c, op)).bind(QStringLiteral("e"), event).exec();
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

// "@Mode" 'I' (the only mode): one event; "@Date" is replaced by the
// server's time, "@etionID" must be the session's operator, "@etion" is
// taken from the operator's employee row.
void xtrz(ProcedureCall& call)
{
    if (call.text(u"@Mode").trimmed().compare(u"I", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("过程 X_HQ_XTRZ 只能写入日志（@Mode 'I'）。"));
    writeEvent(call, QStringLiteral("@HostName"), QStringLiteral("@etionID"), QStringLiteral("@Event"));
}

// "@cMode" 'I' writes an event ("@zdy1" computer, "@zdy2" operator,
// "@szStrings" text); 'R' lists the events between the dates "@zdy2" and
// "@zdy3" (either may be empty) as ID, DATE, HOSTNAME, etion, EVENT,
// etionID; 'C' clears the log. Listing and clearing need the right of the
// function 系统日志.
void rz(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode == u"I") {
        writeEvent(call, QStringLiteral("@zdy1"), QStringLiteral("@zdy2"), QStringLiteral("@szStrings"));
        return;
    }
    if (mode == u"R") {
        requireFunctionRight(c, call.caller(), kLogFunction);
        const QString from = dateBound(call, u"@zdy2");
        const QString to = dateBound(call, u"@zdy3");
        QString sql = QStringLiteral("SELECT ID, LogDate, HOSTNAME, etion, EVENT, etionID FROM Xt_SysLog WHERE 1 = 1");
        if (!from.isEmpty())
            sql += QStringLiteral(" AND LogDate >= :f");
        if (!to.isEmpty())
            sql += QStringLiteral(" AND LogDate < :t");
        sql += QStringLiteral(" ORDER BY ID");
        SqlQuery q(c, sql);
        if (!from.isEmpty())
            q.bind(QStringLiteral("f"), from);
        if (!to.isEmpty())
            q.bind(QStringLiteral("t"), QDate::fromString(to, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
        q.exec();
        call.setResult(q.fetchPacket({{QStringLiteral("ID"), FieldType::LargeInt}, {QStringLiteral("DATE"), FieldType::String, 19},
                                      {QStringLiteral("HOSTNAME"), FieldType::String, 60}, {QStringLiteral("etion"), FieldType::String, 60},
                                      {QStringLiteral("EVENT"), FieldType::String, 1000}, {QStringLiteral("etionID"), FieldType::String, 25}}));
        call.setReturnValue(0);
        return;
    }
    if (mode == u"C") {
        requireFunctionRight(c, call.caller(), kLogFunction);
        SqlQuery(c, QStringLiteral("DELETE FROM Xt_SysLog")).exec();
        call.setReturnValue(0);
        return;
    }
    throw DbError(QStringLiteral("过程 Jb_HQ_RZ 不认识参数 @cMode 的值 '%1'。").arg(call.text(u"@cMode")));
}

} // namespace

void registerSysLog(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("X_HQ_XTRZ"),
                      .params = {text("@Mode", 1), text("@Date", 19), text("@HostName", 60), text("@etionID", 25),
                                 text("@etion", 60), text("@Event", 1000)},
                      .body = xtrz, .description = QStringLiteral("writes one system-log event"),
                      .commitRule = CommitRule::always()}); // a logged refusal is still a record
    c.procedures.add({.name = QStringLiteral("Jb_HQ_RZ"),
                      .params = {text("@cMode", 1), text("@Date", 19), text("@zdy1", 60), text("@zdy2", 60), text("@zdy3", 60),
                                 text("@szStrings", 1000)},
                      .body = rz, .description = QStringLiteral("the system log: write (I), list (R), clear (C)"),
                      .commitRule = CommitRule::always()});
}

} // namespace ledra::db
