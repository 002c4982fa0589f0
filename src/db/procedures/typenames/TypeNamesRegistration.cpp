// The type-name look-ups of the client's procedure-backed dataset: each takes
// an id in "@ID" and answers its name in "@Name". A blank id answers an empty
// name with code 0 (a look-up the window did not fill); an id without a
// record answers an empty name with -1. "X_HQ_Basic_mc" answers the names
// and class flags of five base records in one row. A record the caller's
// data rights leave out of his lists is answered as if there were none.
#include "common/data/DataPacket.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/DataRights.h"
#include "db/procedures/system/Periods.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::text;

QList<ProcParam> lookupParams()
{
    return {text("@ID", 50), text("@Name", 66, InOut)};
}

void answer(ProcedureCall& call, const QString& name, bool found)
{
    call.setValue(u"@Name", name);
    call.setReturnValue(found ? 0 : -1);
}

// Whether the caller sees the record of a data-right letter (none: any).
bool seen(ProcedureCall& call, const char16_t* rightLetter, const QString& id)
{
    return !rightLetter || seesRecord(call.connection(), call.caller(), QString::fromUtf16(rightLetter), id);
}

// The full name (wh_mc) of the record of a base-data table; the table name
// is one of the catalogue's own, the id a bound value.
ProcedureBody recordName(const char* table, const char16_t* rightLetter)
{
    const QString sql = QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :id").arg(QString::fromLatin1(table));
    return [sql, rightLetter](ProcedureCall& call) {
        const QString id = call.text(u"@ID").trimmed();
        if (id.isEmpty())
            return answer(call, QString(), true);
        SqlQuery q(call.connection(), sql);
        q.bind(QStringLiteral("id"), id).exec();
        const bool found = seen(call, rightLetter, id) && q.next();
        answer(call, found ? q.value(0).toString().trimmed() : QString(), found);
    };
}

// "@ID" a period number: "@Name" its dates "yyyy-mm-dd 至 yyyy-mm-dd".
void periodName(ProcedureCall& call)
{
    const QString id = call.text(u"@ID").trimmed();
    if (id.isEmpty())
        return answer(call, QString(), true);
    bool ok = false;
    const int number = id.toInt(&ok);
    if (ok) {
        for (const AccountingPeriod& p : accountingPeriods(call.connection())) {
            if (p.number == number)
                return answer(call, p.begin.toString(u"yyyy-MM-dd") + QStringLiteral(" 至 ") + p.end.toString(u"yyyy-MM-dd"), true);
        }
    }
    answer(call, QString(), false);
}

// "@ID" a date "yyyy-mm-dd": "@Name" the number of the period that holds it.
void periodOfDate(ProcedureCall& call)
{
    const QString id = call.text(u"@ID").trimmed();
    if (id.isEmpty())
        return answer(call, QString(), true);
    const QDate day = periodDateOf(id);
    if (day.isValid()) {
        for (const AccountingPeriod& p : accountingPeriods(call.connection())) {
            if (p.begin <= day && day <= p.end)
                return answer(call, QString::number(p.number), true);
        }
    }
    answer(call, QString(), false);
}

// "X_HQ_Basic_mc": one row with the names (Awh_mc ...) and class flags
// (Achild ... : 1 for a record with children) of an account (@szAcId), a
// product (@szscId), a partner (@szdcId), an employee (@szzcId) and a
// warehouse (@szccId); "%%" or a blank asks for none (empty name, flag 0).
void basicNames(ProcedureCall& call)
{
    struct Kind {
        const char* param;
        const char* table;
        const char* prefix;
        const char16_t* rightLetter; // "B" a partner by its record
    };
    static const Kind kinds[] = {{"@szAcId", "ation_pz", "A", u"A"},
                                 {"@szscId", "gtion", "P", u"P"},
                                 {"@szdcId", "ction", "B", u"B"},
                                 {"@szzcId", "etion", "E", u"E"},
                                 {"@szccId", "stion", "K", u"K"}};
    QList<FieldInfo> fields;
    for (const Kind& k : kinds)
        fields.append(FieldInfo{QString::fromLatin1(k.prefix) + QStringLiteral("wh_mc"), FieldType::String, 66});
    for (const Kind& k : kinds)
        fields.append(FieldInfo{QString::fromLatin1(k.prefix) + QStringLiteral("child"), FieldType::Integer});
    QVariantList names;
    QVariantList flags;
    for (const Kind& k : kinds) {
        const QString id = call.text(QString::fromLatin1(k.param)).trimmed();
        QString name;
        int child = 0;
        if (!id.isEmpty() && id != u"%%" && seen(call, k.rightLetter, id)) {
            SqlQuery q(call.connection(),
                       QStringLiteral("SELECT wh_mc, child FROM %1 WHERE dataid = :id").arg(QString::fromLatin1(k.table)));
            q.bind(QStringLiteral("id"), id).exec();
            if (q.next()) {
                name = q.value(0).toString().trimmed();
                child = q.value(1).toInt() > 0 ? 1 : 0;
            }
        }
        names.append(name);
        flags.append(child);
    }
    DataPacket rows(fields);
    rows.appendRow(names + flags);
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

// "J_HQ_onejl": the record of the kind of a letter (@cMode: A accounts, P
// goods, B, C, S partners, K warehouses, E employees, D departments, H
// brands, Z regions, J settlement methods, M projects, T stock kinds) with
// the id @szPubId, all its columns; no row when there is none.
void oneRecord(ProcedureCall& call)
{
    static const struct {
        char16_t letter;
        const char* table;
        const char16_t* rightLetter; // "B" a partner by its record
    } kinds[] = {{u'A', "ation_pz", u"A"}, {u'P', "gtion", u"P"},    {u'B', "ction", u"B"}, {u'C', "ction", u"B"},
                 {u'S', "ction", u"B"},    {u'K', "stion", u"K"},    {u'E', "etion", u"E"}, {u'D', "department", u"D"},
                 {u'H', "Q_PP", nullptr},  {u'Z', "DQ_LX", nullptr}, {u'J', "jtion", u"J"}, {u'M', "Mtion", u"M"},
                 {u'T', "FKC_lx", nullptr}};
    const QString mode = requiredText(call, u"@cMode").toUpper();
    for (const auto& k : kinds) {
        if (mode != QChar(k.letter))
            continue;
        const QString id = call.text(u"@szPubId").trimmed();
        // A record he may not see reads as none: no row, but the table's columns.
        SqlQuery q(call.connection(),
                   QStringLiteral("SELECT * FROM %1 WHERE dataid = :id AND :seen = 1").arg(QString::fromLatin1(k.table)));
        q.bind(QStringLiteral("id"), id).bind(QStringLiteral("seen"), seen(call, k.rightLetter, id) ? 1 : 0).exec();
        call.setResult(q.fetchPacket());
        call.setReturnValue(0);
        return;
    }
    throw DbError(QStringLiteral("过程 J_HQ_onejl 不认识参数 @cMode 的值 '%1'。").arg(mode));
}

} // namespace

void registerTypeNames(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("J_HQ_onejl"),
                      .params = {text("@cMode", 1), text("@szPubId", 50)},
                      .body = oneRecord,
                      .description = QStringLiteral("one base record of the kind of a letter"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("X_HQ_Basic_mc"),
                      .params = {text("@szAcId", 50), text("@szscId", 50), text("@szdcId", 25), text("@szzcId", 25), text("@szccId", 25)},
                      .body = basicNames,
                      .description = QStringLiteral("names and class flags of five base records"),
                      .readOnly = true});
    struct Lookup {
        const char* procedure;
        const char* table;
        const char* what;
        const char16_t* rightLetter;
    };
    static const Lookup lookups[] = {
        {"proc_GetATypeName", "ation_pz", "account", u"A"},      {"proc_GetBTypeName", "ction", "partner", u"B"},
        {"Proc_GetETypeName", "etion", "employee", u"E"},        {"Proc_GetKtypeName", "stion", "warehouse", u"K"},
        {"proc_GetPTypeName", "gtion", "product", u"P"},         {"proc_GetZTypeName", "FKC_lx", "stock kind", nullptr},
        {"proc_GetDTypeName", "department", "department", u"D"},
    };
    for (const Lookup& l : lookups)
        c.procedures.add({.name = QString::fromLatin1(l.procedure),
                          .params = lookupParams(),
                          .body = recordName(l.table, l.rightLetter),
                          .description = QStringLiteral("name of the %1 with the id @ID").arg(QString::fromLatin1(l.what)),
                          .readOnly = true});
    c.procedures.add({.name = QStringLiteral("proc_GetPeriod"),
                      .params = lookupParams(),
                      .body = periodName,
                      .description = QStringLiteral("dates of the accounting period numbered @ID"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("proc_GetPeriodID"),
                      .params = lookupParams(),
                      .body = periodOfDate,
                      .description = QStringLiteral("number of the accounting period that holds the date @ID"),
                      .readOnly = true});
}

} // namespace ledra::db
