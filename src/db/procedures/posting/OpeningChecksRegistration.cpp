// The opening window's checks before the books are opened: the business
// openings against themselves and the accounts ("Suc_qc_bj1") and the
// serials of serial goods against their opening stock ("Suc_xuelietokc").
// Both only read; "xt_kzbegin" refuses on its own what they find that
// stops an opening (OpeningChecks.h).
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/OpeningChecks.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

void flags(ProcedureCall& call)
{
    call.setValue(u"@zdy1", openingFlags(call.connection()));
    call.setReturnValue(0);
}

// "@lMode" 1 the book stock (the opening of the books), 2 the warehouse
// stock (its start).
void serials(ProcedureCall& call)
{
    const int mode = int(call.integer(u"@lMode", 1));
    if (mode != 1 && mode != 2)
        throw DbError(QStringLiteral("过程 Suc_xuelietokc 不认识参数 @lMode 的值 %1。").arg(mode));
    const SerialMismatch m = serialMismatch(call.connection(), mode == 2);
    call.setValue(u"@szscID", m.scid);
    call.setValue(u"@szKtypeID", m.ccid);
    call.setReturnValue(m.code);
}

} // namespace

void registerOpeningChecks(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_qc_bj1"),
                      .params = {text("@zdy1", 20, param::InOut)},
                      .body = flags,
                      .description = QStringLiteral("what stands in the way of opening the books, one flag per check"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_xuelietokc"),
                      .params = {integer("@lMode"), text("@szscID", 50, param::InOut), text("@szKtypeID", 25, param::InOut)},
                      .body = serials,
                      .description = QStringLiteral("the first serial goods whose opening serials do not make up its opening stock"),
                      .readOnly = true});
}

} // namespace ledra::db
