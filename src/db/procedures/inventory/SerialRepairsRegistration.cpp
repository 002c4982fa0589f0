// The repair records of a serial number: listed with the goods and the
// customer of the serial line ("Suc_Wxjlcx") and saved or deleted
// ("Suc_Wxjl_save"). A record belongs to a serial line (D_djxlh) of a posted
// bill; the right is that of the serial service the list was opened from
// ("G" the book stock's, else the warehouse stock's).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

#include <QtCore/QDate>

namespace ledra::db {
namespace {

using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int kBookSerialService = 3148;      // 账面库存序列号服务
constexpr int kWarehouseSerialService = 3149; // 仓库库存序列号服务
constexpr int kDeleteFailed = -2178, kNoSuchSerialLine = -2449, kBadRecord = -2450;
constexpr qsizetype kTextLength = 500;

// The serial line's goods and the partner and date of its bill; false when
// there is no such line of a posted bill.
bool serialLineExists(Connection& c, qint64 line)
{
    BoundQuery q(c, QStringLiteral("SELECT COUNT(*) FROM D_djxlh x JOIN sd_lead h ON h.dcode = x.dcode WHERE x.ID = :i AND h.Draft = 2"));
    q.bind(QStringLiteral("i"), line).exec();
    return q.next() && q.value(0).toInt() > 0;
}

// "@Serial_ID" the serial line: its records newest first, the outputs its
// customer (the bill's partner), the bill's date and the goods.
void repairRecords(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 line = call.integer(u"@Serial_ID");
    BoundQuery head(c,
                    QStringLiteral("SELECT COALESCE(p.ACode, ''), COALESCE(p.wh_mc, ''), h.Date, g.ACode, g.wh_mc, g.GG, g.Type, g.Area "
                                   "FROM D_djxlh x JOIN sd_lead h ON h.dcode = x.dcode JOIN gtion g ON g.dataid = x.scid "
                                   "LEFT JOIN ction p ON p.dataid = h.dcid WHERE x.ID = :i AND h.Draft = 2"));
    head.bind(QStringLiteral("i"), line).exec();
    if (!head.next())
        return call.setReturnValue(kNoSuchSerialLine);
    const char16_t* outputs[] = {u"@CustomerNo", u"@CustomerName", u"@BuyDate", u"@ProductNo", u"@ProductName", u"@GG", u"@Type", u"@Area"};
    for (int i = 0; i < 8; ++i)
        call.setValue(outputs[i], head.value(i).toString());
    BoundQuery q(c,
                 QStringLiteral("SELECT w.Service_Date, w.Service_ID, w.Question, w.Description, COALESCE(e.wh_mc, w.Operator), w.Status "
                                "FROM Xlh_Wxjl w LEFT JOIN etion e ON e.dataid = w.Operator WHERE w.Serial_ID = :i "
                                "ORDER BY w.Service_Date DESC, w.Service_ID DESC"));
    q.bind(QStringLiteral("i"), line).exec();
    call.setResult(q.fetchPacket(
        {str("Service_Date", 10), num("Service_ID"), str("Question", 500), str("Description", 500), str("Operator", 66), num("Status")}));
    call.setReturnValue(0);
}

// "@szMode" N: record "@nService_ID" (0 a new one of serial line
// "@nSerial_ID") with its date, question, repair and state (0 to 2),
// recorded by the session's operator; D: record "@nService_ID" deleted.
void saveRepair(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@szMode").trimmed().toUpper();
    const qint64 id = call.integer(u"@nService_ID");
    if (mode == u"D") {
        BoundQuery del(c, QStringLiteral("DELETE FROM Xlh_Wxjl WHERE Service_ID = :i"));
        del.bind(QStringLiteral("i"), id).exec();
        return call.setReturnValue(del.rowsAffected() > 0 ? 0 : kDeleteFailed);
    }
    if (mode != u"N")
        throw DbError(QStringLiteral("过程 Suc_Wxjl_save 不认识参数 @szMode 的值 '%1'。").arg(mode));
    const QString recorder = callerOperator(call, u"@szzcID");
    const QDate date = QDate::fromString(call.text(u"@szService_Date").trimmed(), Qt::ISODate);
    bool statusOk = false;
    const int status = call.text(u"@szStatus").trimmed().toInt(&statusOk);
    const QString question = call.text(u"@szQuestion").left(kTextLength), repair = call.text(u"@szDescription").left(kTextLength);
    if (!date.isValid() || !statusOk || status < 0 || status > 2)
        return call.setReturnValue(kBadRecord);
    if (id > 0) {
        BoundQuery update(c,
                          QStringLiteral("UPDATE Xlh_Wxjl SET Service_Date = :d, Question = :q, Description = :r, Status = :s, "
                                         "Operator = :o WHERE Service_ID = :i"));
        update.bind(QStringLiteral("d"), date.toString(Qt::ISODate))
            .bind(QStringLiteral("q"), question)
            .bind(QStringLiteral("r"), repair)
            .bind(QStringLiteral("s"), status)
            .bind(QStringLiteral("o"), recorder)
            .bind(QStringLiteral("i"), id)
            .exec();
        return call.setReturnValue(update.rowsAffected() > 0 ? 0 : kBadRecord);
    }
    const qint64 line = call.integer(u"@nSerial_ID");
    if (!serialLineExists(c, line))
        return call.setReturnValue(kNoSuchSerialLine);
    BoundQuery(c,
               QStringLiteral("INSERT INTO Xlh_Wxjl (Serial_ID, Service_Date, Question, Description, Operator, Status, if_jxc) "
                              "VALUES (:l, :d, :q, :r, :o, :s, :k)"))
        .bind(QStringLiteral("l"), line)
        .bind(QStringLiteral("d"), date.toString(Qt::ISODate))
        .bind(QStringLiteral("q"), question)
        .bind(QStringLiteral("r"), repair)
        .bind(QStringLiteral("o"), recorder)
        .bind(QStringLiteral("s"), status)
        .bind(QStringLiteral("k"), call.text(u"@if_jxc").left(1))
        .exec();
    call.setReturnValue(0);
}

} // namespace

void registerSerialRepairs(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_Wxjlcx"),
         .params = {integer("@Serial_ID"), text("@CustomerNo", 50, param::InOut), text("@CustomerName", 66, param::InOut),
                    text("@BuyDate", 10, param::InOut), text("@ProductNo", 50, param::InOut), text("@ProductName", 66, param::InOut),
                    text("@GG", 20, param::InOut), text("@Type", 20, param::InOut), text("@Area", 30, param::InOut), text("@if_jxc", 1)},
         .body = repairRecords,
         .description = QStringLiteral("the repair records of a serial line with its goods and customer"),
         .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_Wxjl_save"),
                      .params = {text("@szMode", 1), integer("@nService_ID"), integer("@nSerial_ID"), text("@szService_Date", 10),
                                 text("@szQuestion", 500), text("@szDescription", 500), text("@szStatus", 10), text("@szzcID", 25),
                                 text("@szETypeID", 25), text("@if_jxc", 1), text("@isJxc", 1)},
                      .body = saveRepair,
                      .description = QStringLiteral("a serial's repair record saved (N) or deleted (D)"),
                      .commitRule = CommitRule::returnIs(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // The save names the kind "@if_jxc", the delete "@isJxc".
                          const QString kind = (call.text(u"@if_jxc") + call.text(u"@isJxc")).trimmed().toUpper();
                          return CallRight{.changes = true, .functionRight = kind == u"G" ? kBookSerialService : kWarehouseSerialService};
                      }});
}

} // namespace ledra::db
