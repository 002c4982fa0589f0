// The production and outsourcing tasks that acceptance bills are made from
// ("P_SC_RWD_TO_JXC;1") and the material list of a task that a material
// issue takes its rows from ("P_SC_TL_TO_JXC;1"), over SC_RWD, SC_TLD and
// SC_TLD_MX. Both answer the fields of the task picker and, under the names
// of the bill layouts' columns (scid, ACode, Pwh_mc, GG, unit_mc1,
// Unit_pec1, qty, Notes), what a bill row takes.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;

// The goods' columns of a bill row, from gtion g.
const char* const kGoodsColumns = "g.dataid AS scid, g.ACode, g.wh_mc AS Pwh_mc, g.GG, g.unit_mc1, g.Unit_pec1";
const QList<FieldInfo> kGoodsFields{str("scid", 50), str("ACode", 50),   str("Pwh_mc", 66),
                                    str("GG", 20),   str("unit_mc1", 8), dec("Unit_pec1", Q)};

// "P_SC_RWD_TO_JXC;1" (@lMode 0 production tasks, 1 outsourcing tasks;
// @szATypeID unused, 0): the open tasks of the kind (not closed, something
// left to accept), oldest first: the picker's fields (the workshop's name
// in dfullname, the processing partner's in bfullname; Surplus what is
// left; TLD_ID the task's audited material list, 0 when none) and the bill
// row's (qty: what is left).
void openTasks(ProcedureCall& call)
{
    const int kind = call.integer(u"@lMode") == 1 ? 1 : 0;
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT t.WL_ID, t.taskbillno, t.RWD_RQ, t.btypeid, COALESCE(b.wh_mc, ''), COALESCE(d.wh_mc, ''), g.ACode, g.wh_mc,"
                     " g.GG, g.Type, g.unit_mc1, t.TaskQty, t.Incoming, t.TaskQty - t.Incoming, t.ID, t.DJ_LYMS, t.DJ_ZTMS, t.CBDX_MC,"
                     " t.JH_WGRQ, g.Unit_pec1, t.scid, t.CBDX,"
                     " COALESCE((SELECT MIN(l.ID) FROM SC_TLD l WHERE l.RWD_ID = t.ID AND l.Audited = 1), 0), %1,"
                     " t.TaskQty - t.Incoming, t.taskbillno"
                     " FROM SC_RWD t JOIN gtion g ON g.dataid = t.scid LEFT JOIN ction b ON b.dataid = t.btypeid"
                     " LEFT JOIN department d ON d.dataid = t.btypeid"
                     " WHERE t.Kind = :k AND t.Closed = 0 AND t.TaskQty > t.Incoming ORDER BY t.RWD_RQ, t.ID")
                     .arg(QLatin1StringView(kGoodsColumns)));
    q.bind(QStringLiteral("k"), kind).exec();
    QList<FieldInfo> fields{num("WL_ID"),         str("taskbillno", 60), str("RWD_RQ", 10),    str("btypeid", 25),  str("bfullname", 66),
                            str("dfullname", 66), str("PUSERCODE", 50),  str("PFULLNAME", 66), str("STANDARD", 20), str("TYPE", 20),
                            str("unit1", 8),      dec("TaskQty", Q),     dec("Incoming", Q),   dec("Surplus", Q),   num("ID"),
                            str("DJ_LYMS", 30),   str("DJ_ZTMS", 30),    str("CBDX_MC", 66),   str("JH_WGRQ", 10),  dec("UnitRate", Q),
                            str("PTypeID", 50),   str("RWD_CBDX", 25),   num("TLD_ID")};
    fields.append(kGoodsFields);
    fields.append({dec("qty", Q), str("Notes", 100)});
    call.setResult(q.fetchPacket(fields));
    call.setReturnValue(0);
}

// "P_SC_TL_TO_JXC;1" (@lMode 1; @szATypeID the material list; @szBTypeID 0
// production, 1 outsourcing): the rows of the audited material list of a
// task of that kind, in their order, as bill rows. -1 when there is no such
// list.
void materialList(ProcedureCall& call)
{
    const qint64 list = call.text(u"@szATypeID").trimmed().toLongLong();
    const int kind = call.text(u"@szBTypeID").trimmed() == u"1" ? 1 : 0;
    BoundQuery head(call.connection(),
                    QStringLiteral("SELECT 1 FROM SC_TLD l JOIN SC_RWD t ON t.ID = l.RWD_ID"
                                   " WHERE l.ID = :l AND l.Audited = 1 AND t.Kind = :k"));
    if (list <= 0 || !head.bind(QStringLiteral("l"), list).bind(QStringLiteral("k"), kind).exec().next()) {
        call.setReturnValue(-1);
        return;
    }
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT %1, m.Qty, m.Notes FROM SC_TLD_MX m JOIN gtion g ON g.dataid = m.scid"
                                " WHERE m.TLD_ID = :l ORDER BY m.ID")
                     .arg(QLatin1StringView(kGoodsColumns)));
    q.bind(QStringLiteral("l"), list).exec();
    QList<FieldInfo> fields = kGoodsFields;
    fields.append({dec("qty", Q), str("Notes", 100)});
    call.setResult(q.fetchPacket(fields));
    call.setReturnValue(0);
}

} // namespace

void registerProductionTasks(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("P_SC_RWD_TO_JXC;1"),
                      .params = {integer("@lMode"), text("@szATypeID", 25)},
                      .body = openTasks,
                      .description = QStringLiteral("the open production (0) or outsourcing (1) tasks an acceptance bill is made from"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("P_SC_TL_TO_JXC;1"),
                      .params = {integer("@lMode"), text("@szATypeID", 25), text("@szBTypeID", 25)},
                      .body = materialList,
                      .description = QStringLiteral("the rows of a task's audited material list a material issue takes"),
                      .readOnly = true});
}

} // namespace ledra::db
