// The salary items of the payroll (Z_Gz_xm): the list, adding and changing
// an item (also the order moves) and deleting it. Every change needs the
// right of the function "工资项目". The built-in items keep their names,
// types and states; income items always post to the accrued-wages account.
#include "common/payroll/SalaryItems.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/assets/AssetRecords.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/payroll/SalaryMonth.h"
#include "db/procedures/posting/BoundQuery.h"

#include <optional>

namespace ledra::db {
namespace {

using namespace ledra::payroll;
using db::payroll::accruedWagesAccount;
using param::integer;
using param::text;

// The function "工资项目".
constexpr int kSalaryItemsRight = 3425;

// Answers of the item procedures.
constexpr int kIncomplete = -1, kNameExists = -4, kTooManyItems = -5;
constexpr int kItemEnabled = -2, kBuiltIn = -3, kInUse = -100, kNothingToShow = -100;

struct StoredItem {
    bool found = false;
    QString name, type, state;
};
StoredItem storedItem(Connection& c, qint64 id)
{
    BoundQuery q(c, QStringLiteral("SELECT Name, Type, State FROM Z_Gz_xm WHERE Id = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    if (!q.next())
        return {};
    return {true, q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed()};
}

// Another item's name, or a fixed column of the month's result set.
bool nameTaken(Connection& c, const QString& name, qint64 self)
{
    if (isMonthColumnName(name))
        return true;
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM Z_Gz_xm WHERE TRIM(Name) = :n AND Id <> :self"));
    q.bind(QStringLiteral("n"), name).bind(QStringLiteral("self"), self).exec();
    return q.next();
}

// "I" or "D" in either case, else empty.
QString itemType(const ProcedureCall& call)
{
    const QString t = call.text(u"@cType").trimmed().toUpper();
    return t == u"I" || t == u"D" ? t : QString();
}

// "Enabled" or "UnEnabled" in either case, as stored; else empty.
QString itemState(const ProcedureCall& call)
{
    const QString s = call.text(u"@szState").trimmed();
    if (s.compare(u"Enabled", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Enabled");
    if (s.compare(u"UnEnabled", Qt::CaseInsensitive) == 0)
        return QStringLiteral("UnEnabled");
    return {};
}

// The allocation account an item keeps: an income item (and a deduction
// item without one) the accrued-wages account; a deduction item's own
// account must be a usable leaf. Null: refused.
std::optional<QString> itemAccount(Connection& c, const ProcedureCall& call, const QString& type)
{
    const QString acid = call.text(u"@szacID").trimmed();
    if (type == u"I" || acid.isEmpty())
        return accruedWagesAccount(c);
    if (!assets::usableAccount(c, acid))
        return std::nullopt;
    return acid;
}

// "Z_HQ_xm": the items in display order with their account's name; -100
// when there are none.
void listItems(ProcedureCall& call)
{
    Connection& c = call.connection();
    BoundQuery q(c,
                 QStringLiteral("SELECT x.Id, x.OrderID, x.Name, x.Type, x.State, COALESCE(a.wh_mc, ''), x.acid, x.Tax FROM ("
                                "SELECT Id, OrderID, Name, Type, State, CASE WHEN acid = '' THEN :key ELSE acid END AS acid, Tax "
                                "FROM Z_Gz_xm) x LEFT JOIN ation_pz a ON a.dataid = x.acid ORDER BY x.OrderID, x.Id"));
    q.bind(QStringLiteral("key"), accruedWagesAccount(c)).exec();
    const DataPacket rows = q.fetchPacket({{QStringLiteral("id"), FieldType::Integer},
                                           {QStringLiteral("orderid"), FieldType::Integer},
                                           {QStringLiteral("name"), FieldType::String, kMaxSalaryItemName},
                                           {QStringLiteral("type"), FieldType::String, 1},
                                           {QStringLiteral("state"), FieldType::String, 10},
                                           {QStringLiteral("ationname"), FieldType::String, 60},
                                           {QStringLiteral("acid"), FieldType::String, 50},
                                           {QStringLiteral("tax"), FieldType::Integer}});
    call.setReturnValue(rows.rowCount() == 0 ? kNothingToShow : 0);
    call.setResult(rows);
}

// "Z_New_xmxx": adds (@cModal "A") or changes ("U") an item and answers its
// id; -1 incomplete or refused values (a bad name, type, state, mode or
// account, an unknown item, a changed name, type or state of a built-in
// item), -4 the name exists, -5 an addition beyond 20 items.
void saveItem(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@cModal").trimmed().toUpper();
    const QString name = call.text(u"@szName").trimmed();
    const QString type = itemType(call);
    const QString state = itemState(call);
    const qint64 order = call.integer(u"@lOrderid");
    if ((mode != u"A" && mode != u"U") || type.isEmpty() || state.isEmpty()) {
        call.setReturnValue(kIncomplete);
        return;
    }
    const std::optional<QString> acid = itemAccount(c, call, type);
    if (!acid) {
        call.setReturnValue(kIncomplete);
        return;
    }

    if (mode == u"U") {
        const qint64 id = call.integer(u"@lId");
        const StoredItem stored = storedItem(c, id);
        if (!stored.found) {
            call.setReturnValue(kIncomplete);
            return;
        }
        if (isBuiltInSalaryItem(stored.name)) {
            // Only the order and (for the tax item) the account change.
            if (name != stored.name || type != stored.type.toUpper() || state.compare(stored.state, Qt::CaseInsensitive) != 0) {
                call.setReturnValue(kIncomplete);
                return;
            }
        } else if (salaryItemNameFault(name) != SalaryItemNameFault::None) {
            call.setReturnValue(kIncomplete);
            return;
        } else if (nameTaken(c, name, id)) {
            call.setReturnValue(kNameExists);
            return;
        }
        BoundQuery(c, QStringLiteral("UPDATE Z_Gz_xm SET Name = :n, Type = :t, State = :s, OrderID = :o, acid = :a WHERE Id = :id"))
            .bind(QStringLiteral("n"), isBuiltInSalaryItem(stored.name) ? stored.name : name)
            .bind(QStringLiteral("t"), type)
            .bind(QStringLiteral("s"), state)
            .bind(QStringLiteral("o"), order)
            .bind(QStringLiteral("a"), *acid)
            .bind(QStringLiteral("id"), id)
            .exec();
        call.setReturnValue(int(id));
        return;
    }

    const SalaryItemNameFault fault = salaryItemNameFault(name);
    if (fault == SalaryItemNameFault::BasicPay || fault == SalaryItemNameFault::IncomeTax || fault == SalaryItemNameFault::PieceWork
        || nameTaken(c, name, -1)) {
        call.setReturnValue(kNameExists);
        return;
    }
    if (fault != SalaryItemNameFault::None) {
        call.setReturnValue(kIncomplete);
        return;
    }
    BoundQuery count(c, QStringLiteral("SELECT COUNT(*), COALESCE(MAX(Id), 0) FROM Z_Gz_xm"));
    count.exec();
    count.next();
    if (count.integer(0) >= kMaxSalaryItems) {
        call.setReturnValue(kTooManyItems);
        return;
    }
    const qint64 id = count.integer(1) + 1;
    BoundQuery(c, QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID, acid) VALUES (:id, :n, :t, :s, 0, :o, :a)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("n"), name)
        .bind(QStringLiteral("t"), type)
        .bind(QStringLiteral("s"), state)
        .bind(QStringLiteral("o"), order)
        .bind(QStringLiteral("a"), *acid)
        .exec();
    call.setReturnValue(int(id));
}

// "P_GZ_DelSalaryItem": 0 deleted; -1 no such item, -2 the item is in use
// (正在使用: only suspended items are deleted), -3 a built-in item, -100 the
// monthly data holds it.
void deleteItem(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lId");
    const StoredItem stored = storedItem(c, id);
    if (!stored.found) {
        call.setReturnValue(kIncomplete);
        return;
    }
    if (isBuiltInSalaryItem(stored.name) || id == kIncomeTaxItemId) {
        call.setReturnValue(kBuiltIn);
        return;
    }
    BoundQuery used(c, QStringLiteral("SELECT 1 FROM Z_gz_dj WHERE Gz_id = :id"));
    used.bind(QStringLiteral("id"), id).exec();
    if (used.next()) {
        call.setReturnValue(kInUse);
        return;
    }
    if (stored.state.compare(u"UnEnabled", Qt::CaseInsensitive) != 0) {
        call.setReturnValue(kItemEnabled);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM Z_Gz_xm WHERE Id = :id")).bind(QStringLiteral("id"), id).exec();
    call.setReturnValue(0);
}

} // namespace

void registerPayroll(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Z_HQ_xm"),
                      .params = {},
                      .body = listItems,
                      .description = QStringLiteral("the salary items in display order with their allocation accounts"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Z_New_xmxx"),
                      .params = {integer("@lId"), text("@szName", kMaxSalaryItemName), text("@cType", 1), text("@szState", 10),
                                 integer("@lUndel"), text("@cModal", 1), integer("@lOrderid"), text("@szacID", 50)},
                      .body = saveItem,
                      .description = QStringLiteral("adds or changes a salary item (also its place in the order)"),
                      .functionRight = kSalaryItemsRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("P_GZ_DelSalaryItem"),
                      .params = {integer("@lId")},
                      .body = deleteItem,
                      .description = QStringLiteral("deletes a suspended salary item the monthly data does not hold"),
                      .functionRight = kSalaryItemsRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
}

} // namespace ledra::db
