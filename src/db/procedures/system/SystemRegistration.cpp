// System values of the account set.
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {
namespace {

// "@szName" in, "@szReturn" out: the value of a system value, empty when the
// account set has none of that name.
void getSysValue(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = lower(:name)"));
    q.bind(QStringLiteral("name"), call.text(u"@szName").trimmed()).exec();
    call.setValue(u"@szReturn", q.next() ? q.value(0).toString() : QString());
    call.setReturnValue(0);
}

} // namespace

void registerSystem(Catalogues& c)
{
    c.procedures.add({
        .name = QStringLiteral("GetSysValue;1"),
        .params = {{QStringLiteral("@szName"), FieldType::String, ParamDirection::Input, 60},
                   {QStringLiteral("@szReturn"), FieldType::String, ParamDirection::InputOutput, 255}},
        .body = getSysValue,
        .description = QStringLiteral("reads a system value by name"),
        .readOnly = true,
        .beforeLogin = true,
    });
}

} // namespace ledra::db
