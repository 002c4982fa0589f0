// Chart of accounts: the key account look-up by name and the attribute
// checks (cash, bank, income, expense, profit) of an account.
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

constexpr int kNo = -1;
constexpr int kCash = 1;
constexpr int kBank = 2;

// Whether the id names an account of the chart that is not deleted.
bool liveAccount(Connection& c, const QString& id)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :id AND deled <> 1"));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next();
}

// The attribute classes an account carries, nearest first: those given to
// the account itself and those given to one of the accounts above it (a
// class given to an account holds for its whole branch).
QList<int> attributesOf(Connection& c, const QString& id)
{
    SqlQuery q(c,
               QStringLiteral("SELECT SX_ID FROM Pz_szationlb WHERE length(acid) > 0 AND acid = substr(:id, 1, length(acid)) "
                              "ORDER BY length(acid) DESC, SX_ID"));
    q.bind(QStringLiteral("id"), id).exec();
    QList<int> found;
    while (q.next())
        found.append(q.value(0).toInt());
    return found;
}

// "@proctid" (the department the key is asked for; the key accounts hold
// for every department), "@dbxm_mc" (the key's name, e.g. "YearProfit_ID",
// or its Chinese name): the key's row with its account id acid (empty while
// none is assigned). 0 when the key exists, -1 when there is none of that
// name.
void keyAccountByName(ProcedureCall& call)
{
    const QString name = call.text(u"@dbxm_mc").trimmed();
    DataPacket rows({field("acid", FieldType::String, 50), field("dbxm_no", FieldType::Integer), field("dbxm_mc", FieldType::String, 60),
                     field("dbxm_mcEn", FieldType::String, 60)});
    if (!name.isEmpty()) {
        SqlQuery q(call.connection(),
                   QStringLiteral("SELECT acid, dbxm_no, dbxm_mc, dbxm_mcEn FROM Pz_KMDB "
                                  "WHERE upper(dbxm_mcEn) = upper(:en) OR dbxm_mc = :mc ORDER BY dbxm_no"));
        q.bind(QStringLiteral("en"), name).bind(QStringLiteral("mc"), name).exec();
        rows = q.fetchPacket(rows.fields());
    }
    call.setResult(rows);
    call.setReturnValue(rows.rowCount() > 0 ? 0 : kNo);
}

// "@acid", "@SX_ID": 0 when the live account carries the attribute class,
// -1 when it does not or there is no such account.
void accountHasAttribute(ProcedureCall& call)
{
    const QString id = call.text(u"@acid").trimmed();
    const int attribute = int(requiredInteger(call, u"@SX_ID"));
    Connection& c = call.connection();
    const bool holds = !id.isEmpty() && liveAccount(c, id) && attributesOf(c, id).contains(attribute);
    call.setReturnValue(holds ? 0 : kNo);
}

// "@acid": 1 for a cash account, 2 for a bank account (the nearest of the
// two classes on the account's branch), -1 for any other account and for
// an id that names no live account.
void cashOrBankKind(ProcedureCall& call)
{
    const QString id = call.text(u"@acid").trimmed();
    Connection& c = call.connection();
    int kind = kNo;
    if (!id.isEmpty() && liveAccount(c, id)) {
        for (int attribute : attributesOf(c, id)) {
            if (attribute == kCash || attribute == kBank) {
                kind = attribute;
                break;
            }
        }
    }
    call.setReturnValue(kind);
}

} // namespace

void registerAccounts(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_KM;1"),
                      .params = {text("@proctid", 50), text("@dbxm_mc", 60)},
                      .body = keyAccountByName,
                      .description = QStringLiteral("the account of a key account by name"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_JC_setation;1"),
                      .params = {text("@acid", 50), integer("@SX_ID")},
                      .body = accountHasAttribute,
                      .description = QStringLiteral("whether an account carries an attribute class"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Pz_JC_setationxx;1"),
                      .params = {text("@acid", 50)},
                      .body = cashOrBankKind,
                      .description = QStringLiteral("whether an account is a cash (1) or bank (2) account"),
                      .readOnly = true});
}

} // namespace ledra::db
