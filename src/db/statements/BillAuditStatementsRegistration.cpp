// Statements of the bill window's audit engine: the state of a stored bill,
// the audit order of a bill type and the levels at which the session's
// operator audits bills of a type.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerBillAuditStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("BillAudit.State", "SELECT Draft, PostedTo FROM sd_lead WHERE dcode = :dcode",
         "the state (Draft) of a stored bill and the bill its post made (PostedTo)");
    read("BillAudit.Order", "SELECT AudtgOrder FROM Xb_billstyle WHERE billstyle = :billstyle", "the audit order of a bill type");
    read("BillAudit.OperatorLevels",
         "SELECT DISTINCT Auditlel FROM J_dj_waitaud WHERE Billstyle = :billstyle AND AESORID = :sessionOperator ORDER BY Auditlel",
         "the audit levels at which the session's operator audits bills of a type");
    read("BillAudit.LevelRows", "SELECT Auditlel, AUDITSTATUS, Oper_id FROM J_dj_waitaud WHERE dCODE = :dcode ORDER BY Auditlel, ID",
         "the audit rows of a bill by level (status and the operator who acted)");
}

} // namespace ledra::db
