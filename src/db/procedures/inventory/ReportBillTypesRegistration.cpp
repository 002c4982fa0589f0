// The report bill-type sets (J_billstyle_day): "Suc_BillStyleDay" lists the
// bill types of a report's set with whether each counts; "Suc_SaveBillStyleDay"
// stores whether one bill type counts, under the right of the report's window.
// The procedures that count bills of a report read the set through
// countedBillTypes (ReportBillTypes.h).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/common/ReportBillTypes.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::num;
using fields::str;
using param::integer;
using param::text;

// The function whose right changes a report's set: the report's own window.
int rightOfReport(int report)
{
    switch (report) {
    case 0:
        return 3155; // 日平均供应报表
    case 1:
        return 3154; // 进货建议表
    case 3:
        return 3286; // 职员应收应付
    case 4:
        return 3253; // 应收账款查询
    case 5:
        return 3254; // 应付账款查询
    default:
        return 0;
    }
}

constexpr int kNoSuchReport = -1, kNoSuchBillType = -2;

// "Suc_BillStyleDay" (@lMode the report, @cMode the letter): every bill type
// in order with its name and visible (1 counts, 0 not; a type without a row
// counts); the letter "M" leaves out 161, 166 and 168. Another report: no rows.
void readSet(ProcedureCall& call)
{
    const QString set = reportSetId(int(call.integer(u"@lMode", -1)));
    const bool inventory = call.text(u"@cMode").trimmed().toUpper() == u"M";
    DataPacket out({num("billstyle"), str("name", 30), num("visible")});
    if (!set.isEmpty()) {
        BoundQuery q(call.connection(),
                     QStringLiteral("SELECT b.billstyle, b.Name, COALESCE(d.visible, 1) FROM Xb_billstyle b "
                                    "LEFT JOIN J_billstyle_day d ON d.billstyle = b.billstyle AND d.dataid = :s "
                                    "WHERE b.billstyle > 0 AND b.child = 0 AND b.Deled = 0%1 ORDER BY b.billstyle")
                         .arg(inventory ? QStringLiteral(" AND b.billstyle NOT IN (161, 166, 168)") : QString()));
        q.bind(QStringLiteral("s"), set).exec();
        while (q.next())
            out.appendRow({q.integer(0), q.value(1).toString(), q.integer(2) == 0 ? 0 : 1});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_SaveBillStyleDay" (@lMode the report, @billstyle, @visible): whether
// the bill type counts in the report (visible 0 leaves it out, anything
// else counts). -1 no such report (the server refuses it first: it has no
// right), -2 no such bill type.
void saveSet(ProcedureCall& call)
{
    const QString set = reportSetId(int(call.integer(u"@lMode", -1)));
    if (set.isEmpty()) {
        call.setReturnValue(kNoSuchReport);
        return;
    }
    Connection& c = call.connection();
    const qint64 billType = requiredInteger(call, u"@billstyle");
    BoundQuery known(c, QStringLiteral("SELECT 1 FROM Xb_billstyle WHERE billstyle = :b AND billstyle > 0"));
    known.bind(QStringLiteral("b"), billType).exec();
    if (!known.next()) {
        call.setReturnValue(kNoSuchBillType);
        return;
    }
    const int visible = call.integer(u"@visible", 1) == 0 ? 0 : 1;
    BoundQuery drop(c, QStringLiteral("DELETE FROM J_billstyle_day WHERE dataid = :s AND billstyle = :b"));
    drop.bind(QStringLiteral("s"), set).bind(QStringLiteral("b"), billType).exec();
    BoundQuery add(c, QStringLiteral("INSERT INTO J_billstyle_day (dataid, billstyle, visible) VALUES (:s, :b, :v)"));
    add.bind(QStringLiteral("s"), set).bind(QStringLiteral("b"), billType).bind(QStringLiteral("v"), visible).exec();
    call.setReturnValue(0);
}

} // namespace

void registerReportBillTypes(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BillStyleDay"),
                      .params = {integer("@lMode"), text("@cMode", 1)},
                      .body = readSet,
                      .description = QStringLiteral("the bill types of a report's set and whether each counts"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_SaveBillStyleDay"),
                      .params = {integer("@lMode"), integer("@billstyle"), integer("@visible")},
                      .body = saveSet,
                      .description = QStringLiteral("stores whether a bill type counts in a report"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // An unknown report has no right, so the server refuses the call.
                          return CallRight{.changes = true, .functionRight = rightOfReport(int(call.integer(u"@lMode", -1)))};
                      }});
}

} // namespace ledra::db
