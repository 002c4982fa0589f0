// Operators: the operator list of the log-in, the password check, the
// operator's function table, the right check by caption and the menu.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/PasswordHash.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {
namespace {

using param::In;
using param::text;

FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

// The longest password the server hashes; the client's box takes 30.
constexpr qsizetype kMaxPasswordLength = 256;

// "@szOper_id", "@szPassword": 1 when the password is the operator's,
// 0 when it is not (or the operator has no password set yet), 2 when
// there is no such operator. Every answer costs one slow hash.
void checkPassword(ProcedureCall& call)
{
    const QString op = call.text(u"@szOper_id").trimmed();
    const QString password = call.text(u"@szPassword");
    if (password.size() > kMaxPasswordLength) {
        call.setReturnValue(0);
        return;
    }
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT PassHash FROM B_ZYqx q JOIN etion e ON e.dataid = q.zcid "
                              "WHERE q.zcid = :z AND e.deled <> 1"));
    q.bind(QStringLiteral("z"), op).exec();
    if (op.isEmpty() || !q.next()) {
        burnPasswordTime(password);
        call.setReturnValue(2);
        return;
    }
    const QVariant stored = q.value(0);
    if (stored.isNull()) {
        burnPasswordTime(password);
        call.setReturnValue(0);
        return;
    }
    call.setReturnValue(verifyPassword(password, stored.toString()) ? 1 : 0);
}

// The operators who may log in: zcID, eaCode, Ewh_mc, IsManager.
void operatorList(ProcedureCall& call)
{
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT q.zcid, e.aCode, e.wh_mc, q.ISMANAGER FROM B_ZYqx q "
                              "JOIN etion e ON e.dataid = q.zcid WHERE e.deled <> 1 ORDER BY e.aCode, q.zcid"));
    q.exec();
    call.setResult(q.fetchPacket({field("zcID", FieldType::String, 25), field("eaCode", FieldType::String, 25),
                                  field("Ewh_mc", FieldType::String, 60), field("IsManager", FieldType::Integer)}));
    call.setReturnValue(0);
}

// "@szzcid" (the session's operator), "@zdy1" (not used): every function
// with Fuc_no, Caption and LIMIT "yes" when the operator holds its right,
// "no" otherwise.
void functionTable(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@szzcid");
    const bool manager = isManagerOperator(c, op);
    const QSet<int> granted = manager ? QSet<int>() : grantedFunctions(c, op);
    SqlQuery q(c, QStringLiteral("SELECT Fuc_no, Caption FROM B_fuclb ORDER BY Fuc_no"));
    q.exec();
    DataPacket rows({field("Fuc_no", FieldType::Integer), field("Caption", FieldType::String, 60), field("LIMIT", FieldType::String, 3)});
    while (q.next()) {
        const int no = q.value(0).toInt();
        rows.appendRow({no, q.value(1).toString(), manager || granted.contains(no) ? QStringLiteral("yes") : QStringLiteral("no")});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "@Caption", "@zcID" (the session's operator), "@Ver": one row whose
// first field is 1 when the operator may use the function, else 0.
void functionAllowed(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@zcID");
    const int no = functionNumberByCaption(c, call.text(u"@Caption"));
    const bool allowed = isManagerOperator(c, op) || (no > 0 && holdsFunction(c, op, no));
    DataPacket rows({field("bAllowed", FieldType::Integer)});
    rows.appendRow({allowed ? 1 : 0});
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "@Ver" (the product letter), "@zcID" (the session's operator), "@nMode":
// the menu rows F_idNO, Fuc_no, CAPTION, child, VERSION, ONCLICK in menu
// order. Headings and separators always come; a function only when the
// operator holds its right; entries switched off (Visible 0, or the
// foreign-currency entries without option 88 and the batch and serial
// entries without option 64) never.
void menuRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@zcID");
    QString letter = call.text(u"@Ver").trimmed().toLower();
    if (letter.isEmpty())
        letter = QStringLiteral("e");
    const bool manager = isManagerOperator(c, op);
    const QSet<int> granted = manager ? QSet<int>() : grantedFunctions(c, op);
    auto option = [&](int conid) {
        SqlQuery q(c, QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = :c"));
        q.bind(QStringLiteral("c"), conid).exec();
        return q.next() && q.value(0).toInt() == 1;
    };
    const bool foreignCurrency = option(88);
    const bool batches = option(64);
    static const QSet<int> foreignCurrencyEntries{1029, 1217};
    static const QSet<int> batchEntries{1066, 1067, 1553, 1554, 1558};

    SqlQuery q(c,
               QStringLiteral("SELECT F_idNO, Fuc_no, Caption, child, VERSION, ONCLICK FROM B_fuclb "
                              "WHERE Visible = 1 AND (lower(VERSION) = :v OR lower(VERSION) = 'm') "
                              "ORDER BY F_idNO, ord, Fuc_no"));
    q.bind(QStringLiteral("v"), letter).exec();
    DataPacket rows({field("F_idNO", FieldType::Integer), field("Fuc_no", FieldType::Integer), field("CAPTION", FieldType::String, 60),
                     field("child", FieldType::String, 10), field("VERSION", FieldType::String, 10),
                     field("ONCLICK", FieldType::String, 60)});
    while (q.next()) {
        const int no = q.value(1).toInt();
        const QString caption = q.value(2).toString();
        const int children = q.value(3).toInt();
        if ((!foreignCurrency && foreignCurrencyEntries.contains(no)) || (!batches && batchEntries.contains(no)))
            continue;
        const bool function = children == 0 && caption.trimmed() != u"-";
        if (function && !manager && !granted.contains(no))
            continue;
        rows.appendRow({q.value(0), no, caption, QString::number(children), q.value(4), q.value(5)});
    }
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

} // namespace

void registerOperators(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Xt_JC_Password"),
                      .params = {text("@szOper_id", 25), text("@szPassword", 30)},
                      .body = checkPassword,
                      .description = QStringLiteral("checks an operator's password (1 right, 0 wrong, 2 no such operator)"),
                      .readOnly = true,
                      .beforeLogin = true});
    c.procedures.add(
        {.name = QStringLiteral("X_HQ_PassDue"),
         .params = {},
         .body = [](ProcedureCall& call) { call.setReturnValue(0); }, // the server answers it from the session
         .description = QStringLiteral("1 when the operator whose password the session checked must set his own first, else 0"),
         .readOnly = true,
         .beforeLogin = true});
    c.procedures.add({.name = QStringLiteral("X_Load_Czy;1"),
                      .params = {},
                      .body = operatorList,
                      .description = QStringLiteral("the operators who may log in"),
                      .readOnly = true,
                      .beforeLogin = true});
    c.procedures.add({.name = QStringLiteral("X_all_fuc;1"),
                      .params = {text("@szzcid", 25), text("@zdy1", 50)},
                      .body = functionTable,
                      .description = QStringLiteral("the operator's function table with its rights"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("X_Fuc_jc;1"),
                      .params = {text("@Caption", 60), text("@zcID", 25), text("@Ver", 10)},
                      .body = functionAllowed,
                      .description = QStringLiteral("whether the operator may use a function"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_HQ_XtCD"),
                      .params = {text("@Ver", 10), text("@zcID", 25), {QStringLiteral("@nMode"), FieldType::Integer, In, 0, 10}},
                      .body = menuRows,
                      .description = QStringLiteral("the operator's menu rows"),
                      .readOnly = true});
}

} // namespace ledra::db
