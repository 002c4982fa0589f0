// System values, option switches, key accounts, accounting periods and the
// small service procedures of the server.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/cashier/CashierBooks.h"
#include "db/procedures/periods/AccountingClose.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <algorithm>

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// ---- system values ---------------------------------------------------

// The values the log-in wizard reads before an operator has logged in
// (the data version, the upgrade level, the backup name's prefix, the
// version the upgrade leaves behind); every other value needs a log-in.
bool readableBeforeLogin(const QString& name)
{
    static const QStringList names{QStringLiteral("version2"), QStringLiteral("versionnodetail"), QStringLiteral("dbversion"),
                                   QStringLiteral("versionno")};
    return names.contains(name.toLower());
}

// Reads a value into the output parameter; empty when the account set has
// none of that name.
ProcedureBody reader(const char* nameParam, const char* returnParam, SysValueSide side)
{
    return [=](ProcedureCall& call) {
        const QString name = call.text(QString::fromLatin1(nameParam)).trimmed();
        if (!call.caller().loggedIn && !readableBeforeLogin(name))
            throw DbError(QStringLiteral("请先登录，再读取系统值 %1。").arg(name));
        call.setValue(QString::fromLatin1(returnParam), readSysValue(call.connection(), name, side));
        call.setReturnValue(0);
    };
}

// A client writes only the values of the allow-list, each with the right
// of the window that maintains it.
CallRight writeRight(const ProcedureCall& call)
{
    const QString name = requiredText(call, u"@szName").trimmed();
    const QList<int> functions = sysValueWriteRights(name);
    if (functions.isEmpty())
        throw DbError(QStringLiteral("系统值 %1 不能由客户端修改。").arg(name));
    for (int f : functions)
        if (holdsFunction(call.connection(), call.caller().operatorId, f))
            return {.changes = true, .functionRight = f};
    return {.changes = true, .functionRight = functions.first()}; // refused, naming the first
}

// Whether the books are opened for business (the trade side's "iniover").
bool booksOpened(Connection& c)
{
    return readSysValue(c, QStringLiteral("iniover"), SysValueSide::Trade).trimmed() == u"1";
}

// The opening's own values of opened books: "iniover", "OpenPeriod" and
// "CurrentYear" move only through opening the books and its way back
// ("xt_kzbegin"), the system rebuild and the year close, each with its
// checks; a written "iniover" would open or reopen the books around them.
void checkOpeningValue(Connection& c, const QString& name)
{
    static const QStringList names{QStringLiteral("iniover"), QStringLiteral("openperiod"), QStringLiteral("currentyear")};
    if (names.contains(name.trimmed().toLower()) && booksOpened(c))
        throw DbError(QStringLiteral("账套已经启用，%1 只能由启用账套、系统重建和年结存改变。").arg(name.trimmed()));
}

// The cost method of opened books stays the one their bills were costed by
// (as the set-up's "Jb_XG_cbsf" keeps it); the same method may be written.
void checkCostMethodValue(Connection& c, const QString& name, const QString& value)
{
    if (name.trimmed().compare(u"usesamecostmode", Qt::CaseInsensitive) != 0 || !booksOpened(c))
        return;
    if (value.trimmed() != readSysValue(c, QStringLiteral("usesamecostmode"), SysValueSide::Finance).trimmed())
        throw DbError(QStringLiteral("账套已经启用，不能修改成本计算方法。"));
}

ProcedureBody writer(SysValueSide side)
{
    return [=](ProcedureCall& call) {
        // The cashier's state values keep the rules of its books.
        cashier::checkStateValue(call.connection(), requiredText(call, u"@szName"), call.text(u"@szValue"));
        // The periods of opened books move only through their closes.
        checkPeriodValue(call.connection(), requiredText(call, u"@szName"));
        checkOpeningValue(call.connection(), requiredText(call, u"@szName"));
        checkCostMethodValue(call.connection(), requiredText(call, u"@szName"), call.text(u"@szValue"));
        writeSysValue(call.connection(), requiredText(call, u"@szName"), call.text(u"@szValue"), side);
        call.setReturnValue(0);
    };
}

// "@nSysCon" in, "@bStat" out: the state of an option switch (1 on, 0 off),
// null when the account set has no such option.
void checkOption(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = :c"));
    q.bind(QStringLiteral("c"), requiredInteger(call, u"@nSysCon")).exec();
    call.setValue(u"@bStat", q.next() ? QVariant(q.value(0).toInt()) : QVariant());
    call.setReturnValue(0);
}

// "@acidno" in, "@acid" out: the account id of a key account by number.
void keyAccountId(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT acid FROM Pz_KMDB WHERE dbxm_no = :n"));
    q.bind(QStringLiteral("n"), requiredInteger(call, u"@acidno")).exec();
    const bool found = q.next();
    call.setValue(u"@acid", found ? q.value(0).toString() : QString());
    call.setReturnValue(found ? 0 : -1);
}

// The periodic call of a logged-in client: records when the operator was
// last active ("@dcode" is the client's marker and is not stored).
void periodicTask(ProcedureCall& call)
{
    const QString op = callerOperator(call, u"@szOper_id");
    const QString now = nowText();
    SqlQuery q(call.connection(), QStringLiteral("UPDATE B_ZYqx SET LastActive = :t WHERE zcid = :z"));
    q.bind(QStringLiteral("t"), now).bind(QStringLiteral("z"), op).exec();
    call.setValue(u"@szTime", now);
    call.setValue(u"@nRet", 0);
    call.setReturnValue(0);
}

// The connection test procedure: hands "@total" back unchanged and as one
// row, so a client can see values and rows make the round trip.
void testProcedure(ProcedureCall& call)
{
    DataPacket rows({FieldInfo{QStringLiteral("total"), FieldType::Decimal, 0, 18, 4}});
    rows.appendRow({call.value(u"@total")});
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// ---- accounting periods ------------------------------------------------

// "@lMode" 1: the dates of the current period (trade side with
// periodValue "JxcPeriod", accounting side with "Period"); 2: the period
// that holds the date in "@szBeginDate"; 3: the dates of period "@lPeriod".
// Outputs "@lPeriod", "@szBeginDate", "@szEndDate"; -1 when there is no
// such period.
ProcedureBody periodProcedure(const char* periodValue)
{
    return [=](ProcedureCall& call) {
        Connection& c = call.connection();
        const int mode = int(requiredInteger(call, u"@lMode"));
        const QList<ledger::PeriodRange> periods = ledger::Calendar::load(c).periods();
        auto answer = [&](const ledger::PeriodRange& p) {
            call.setValue(u"@lPeriod", p.number);
            call.setValue(u"@szBeginDate", p.begin.toString(QStringLiteral("yyyy-MM-dd")));
            call.setValue(u"@szEndDate", p.end.toString(QStringLiteral("yyyy-MM-dd")));
            call.setReturnValue(0);
        };
        auto byNumber = [&](int n) {
            for (const ledger::PeriodRange& p : periods)
                if (p.number == n)
                    return answer(p);
            call.setReturnValue(-1);
        };
        switch (mode) {
        case 1:
            byNumber(std::clamp(leadingInteger(readSysValue(c, QString::fromLatin1(periodValue), SysValueSide::Trade)), 1, 12));
            return;
        case 2: {
            const QDate d = requiredDate(call, u"@szBeginDate");
            for (const ledger::PeriodRange& p : periods) {
                if (p.begin <= d && d <= p.end) {
                    call.setValue(u"@lPeriod", p.number);
                    call.setReturnValue(0);
                    return;
                }
            }
            call.setValue(u"@lPeriod", 0);
            call.setReturnValue(-1);
            return;
        }
        case 3:
            byNumber(int(requiredInteger(call, u"@lPeriod")));
            return;
        default:
            throw DbError(QStringLiteral("过程 %1 不认识参数 @lMode 的值 %2。").arg(call.definition().name).arg(mode));
        }
    };
}

QList<ProcParam> periodParams()
{
    return {integer("@lMode"), integer("@lPeriod", InOut), text("@szBeginDate", 10, InOut), text("@szEndDate", 10, InOut)};
}

} // namespace

void registerSystem(Catalogues& c)
{
    const QList<ProcParam> readParams{text("@szName", 60), text("@szReturn", 255, InOut)};
    const QList<ProcParam> writeParams{text("@szName", 60), text("@szValue", 255)};
    c.procedures.add({.name = QStringLiteral("GetSysValue;1"),
                      .params = readParams,
                      .body = reader("@szName", "@szReturn", SysValueSide::Trade),
                      .description = QStringLiteral("reads a system value by name"),
                      .readOnly = true,
                      .beforeLogin = true});
    c.procedures.add({.name = QStringLiteral("X_HQ_sysvalue;1"),
                      .params = readParams,
                      .body = reader("@szName", "@szReturn", SysValueSide::Trade),
                      .description = QStringLiteral("reads a system value (the client's ReadSysValue)"),
                      .readOnly = true,
                      .beforeLogin = true});
    c.procedures.add({.name = QStringLiteral("Xt_getsysvalue_cw;1"),
                      .params = {text("@prm_Name", 60), text("@prm_Return", 255, InOut)},
                      .body = reader("@prm_Name", "@prm_Return", SysValueSide::Finance),
                      .description = QStringLiteral("reads a finance system value"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("SetSysValue;1"),
                      .params = writeParams,
                      .body = writer(SysValueSide::Trade),
                      .description = QStringLiteral("stores a system value"),
                      .rightOfCall = writeRight});
    c.procedures.add({.name = QStringLiteral("X_SET_sysvalue1;1"),
                      .params = writeParams,
                      .body = writer(SysValueSide::Trade),
                      .description = QStringLiteral("stores a system value (the client's WriteSysValue)"),
                      .rightOfCall = writeRight});
    c.procedures.add({.name = QStringLiteral("X_SET_sysvalue1CW;1"),
                      .params = writeParams,
                      .body = writer(SysValueSide::Finance),
                      .description = QStringLiteral("stores a finance system value"),
                      .rightOfCall = writeRight});
    c.procedures.add({.name = QStringLiteral("Xt_Jc_con;1"),
                      .params = {integer("@nSysCon"), integer("@bStat", InOut)},
                      .body = checkOption,
                      .description = QStringLiteral("state of an option switch"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_acid;1"),
                      .params = {integer("@acidno"), text("@acid", 25, InOut)},
                      .body = keyAccountId,
                      .description = QStringLiteral("account id of a key account by number"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("X_HQ_Pidorday;1"),
                      .params = periodParams(),
                      .body = periodProcedure("Period"),
                      .description = QStringLiteral("accounting periods: current, of a date, dates of a period"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("X_HQ_Pidorday_suc;1"),
                      .params = periodParams(),
                      .body = periodProcedure("JxcPeriod"),
                      .description = QStringLiteral("periods with the trade side's current period"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("x_timeexc;1"),
                      .params = {text("@dcode", 50), text("@szOper_id", 25), text("@szTime", 19, InOut), integer("@nRet", InOut)},
                      .body = periodicTask,
                      .description = QStringLiteral("periodic call of a logged-in client"),
                      .anyOperator = true}); // records when the session's own operator was last active
    c.procedures.add({.name = QStringLiteral("p_test;1"),
                      .params = {{QStringLiteral("@total"), FieldType::Decimal, InOut, 0, 18, 4}},
                      .body = testProcedure,
                      .description = QStringLiteral("connection test: echoes @total"),
                      .readOnly = true});
}

} // namespace ledra::db
