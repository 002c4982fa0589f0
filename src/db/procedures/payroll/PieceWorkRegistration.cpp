// The piece-work of the payroll: the work kinds (Z_WKinds) and work orders
// (Z_Worder) with their unit prices, and the piece-work records (Z_Gz_pce)
// that make up the employees' piece-work pay of a month. The server keeps
// the catalogues' rules (unique codes and names, nothing in use deleted)
// and refuses a record outside the books' year, of a month already
// allocated (its pay is locked), or naming no employee or work order.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/payroll/SalaryMonth.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// The functions "计件工种", "计件工序" and "计件工资".
constexpr int kWorkKindsRight = 3431, kWorkOrdersRight = 3432, kPieceWorkRight = 3434;
// The same number has two meanings: the lists answer -100 when they have no rows, the deletions
// when something still uses the row.
constexpr int kFailed = -1, kNone = -100, kInUse = -100;
// Unit prices, quantities and amounts of the piece-work (scale 8).
constexpr int Q = Decimal::kQuantityScale;

// Tells whether the query gives at least one row; the existence and uniqueness checks below go
// through it. The names are given without the colon: "id" fills :id.
bool found(Connection& c, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    BoundQuery q(c, sql);
    for (const auto& [name, value] : values)
        q.bind(QString::fromLatin1(name), value);
    q.exec();
    return q.next();
}

// Only "A" (or "a", blanks around it ignored) adds. Anything else, an empty text included, counts
// as a change, and the procedures then demand that the id exists.
bool isAdd(const ProcedureCall& call)
{
    return call.text(u"@cModal").trimmed().toUpper() == u"A";
}

// ---- work kinds -----------------------------------------------------------

void listKinds(ProcedureCall& call)
{
    DataPacket rows({{QStringLiteral("id"), FieldType::Integer},
                     {QStringLiteral("dataid"), FieldType::String, 50},
                     {QStringLiteral("name"), FieldType::String, 100},
                     {QStringLiteral("memo"), FieldType::String, 100}});
    BoundQuery q(call.connection(), QStringLiteral("SELECT id, dataid, name, memo FROM Z_WKinds ORDER BY dataid, id"));
    q.exec();
    while (q.next())
        rows.appendRow({q.integer(0), q.text(1).trimmed(), q.text(2).trimmed(), q.text(3).trimmed()});
    call.setReturnValue(rows.rowCount() == 0 ? kNone : 0);
    call.setResult(rows);
}

// "Z_new_gx1": -1 incomplete or no such kind, -3 the code or the name taken.
void saveKind(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lId");
    const QString code = call.text(u"@szdataId").trimmed(), name = call.text(u"@szName").trimmed();
    const bool add = isAdd(call);
    // The checks run from left to right and the query comes last, only for a change: an addition
    // has no row to find yet. The memo is not checked, so it may be empty.
    if (code.isEmpty() || name.isEmpty() || code.size() > 50 || name.size() > 100
        || (!add && !found(c, QStringLiteral("SELECT 1 FROM Z_WKinds WHERE id = :id"), {{"id", id}}))) {
        call.setReturnValue(kFailed);
        return;
    }
    // A change leaves out its own row, so kind 5 can be saved again with the same code and name.
    // An addition compares with 0 and not with the id sent: a leftover id of 5 would otherwise
    // hide a clash with kind 5. One query covers both fields, so -3 does not tell which one is
    // taken.
    if (found(c, QStringLiteral("SELECT 1 FROM Z_WKinds WHERE (dataid = :code OR name = :name) AND id <> :id"),
              {{"code", code}, {"name", name}, {"id", add ? qint64(0) : id}})) {
        call.setReturnValue(-3);
        return;
    }
    if (add) {
        InsertQuery insert(c, QStringLiteral("INSERT INTO Z_WKinds (dataid, name, memo) VALUES (:code, :name, :memo)"),
                           QStringLiteral("id"));
        insert.query()
            .bind(QStringLiteral("code"), code)
            .bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("memo"), call.text(u"@szMemo").trimmed());
        call.setReturnValue(int(insert.run()));
        return;
    }
    BoundQuery(c, QStringLiteral("UPDATE Z_WKinds SET dataid = :code, name = :name, memo = :memo WHERE id = :id"))
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("memo"), call.text(u"@szMemo").trimmed())
        .bind(QStringLiteral("id"), id)
        .exec();
    call.setReturnValue(0);
}

// "Z_dele_gxone": -100 the kind has work orders, -1 no such kind.
void deleteKind(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lId");
    if (!found(c, QStringLiteral("SELECT 1 FROM Z_WKinds WHERE id = :id"), {{"id", id}})) {
        call.setReturnValue(kFailed);
        return;
    }
    // An order points to its kind through pid, and the list of orders uses an inner join between
    // the two. Deleting a kind still in use would make its orders vanish from that list.
    if (found(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE pid = :id"), {{"id", id}})) {
        call.setReturnValue(kInUse);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM Z_WKinds WHERE id = :id")).bind(QStringLiteral("id"), id).exec();
    call.setReturnValue(0);
}

// ---- work orders ----------------------------------------------------------

void listOrders(ProcedureCall& call)
{
    DataPacket rows({{QStringLiteral("dataid"), FieldType::String, 50},
                     {QStringLiteral("gz"), FieldType::String, 100},
                     {QStringLiteral("GZdataID"), FieldType::String, 50},
                     {QStringLiteral("gzid"), FieldType::Integer},
                     {QStringLiteral("id"), FieldType::Integer},
                     {QStringLiteral("gx"), FieldType::String, 50},
                     {QStringLiteral("cost"), FieldType::Decimal, 0, 18, Q}});
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT o.dataid, k.name, k.dataid, o.pid, o.id, o.name, o.cost FROM Z_Worder o "
                                "JOIN Z_WKinds k ON k.id = o.pid ORDER BY o.dataid, o.id"));
    q.exec();
    while (q.next())
        rows.appendRow({q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed(), q.integer(3), q.integer(4), q.text(5).trimmed(),
                        QVariant::fromValue(Decimal(q.integer(6), Q))});
    call.setReturnValue(rows.rowCount() == 0 ? kNone : 0);
    call.setResult(rows);
}

// "Z_new_gzone1" (the kind by its name): -1 incomplete, no such kind or
// order, a negative price; -2 the name taken within the kind; -3 the code taken.
void saveOrder(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lId");
    const QString code = call.text(u"@szdataId").trimmed(), name = call.text(u"@szName").trimmed();
    // A missing price becomes -1 and so fails the test for negative prices below. A price of 0 is
    // accepted.
    const Decimal cost = call.decimal(u"@dCost").value_or(Decimal(-1, 0));
    const bool add = isAdd(call);
    // The caller gives the kind's name, not its id. Saving a kind refuses a name already taken, so
    // one row is expected here. When there is none, kindId becomes 0 and is refused with the other
    // checks.
    BoundQuery kind(c, QStringLiteral("SELECT id FROM Z_WKinds WHERE name = :name"));
    kind.bind(QStringLiteral("name"), call.text(u"@szWorkKinds").trimmed()).exec();
    const qint64 kindId = kind.next() ? kind.integer(0) : 0;
    if (code.isEmpty() || name.isEmpty() || code.size() > 50 || name.size() > 50 || kindId == 0 || cost < Decimal(0, 0)
        || (!add && !found(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE id = :id"), {{"id", id}}))) {
        call.setReturnValue(kFailed);
        return;
    }
    const qint64 self = add ? 0 : id;
    // The code is unique over the orders of all kinds. It is tested first, so an order with both
    // its code and its name taken answers -3 and not -2.
    if (found(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE dataid = :code AND id <> :id"), {{"code", code}, {"id", self}})) {
        call.setReturnValue(-3);
        return;
    }
    // The name clashes only within one kind: 'Hem' may stand under two kinds, but not twice under
    // the same. A change that moves the order to another kind is tested against the orders of the
    // new kind.
    if (found(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE pid = :k AND name = :name AND id <> :id"),
              {{"k", kindId}, {"name", name}, {"id", self}})) {
        call.setReturnValue(-2);
        return;
    }
    // The price is brought to four decimals, then multiplied up by the four places missing to
    // scale 8: 1.25 gives 12500, then 125000000, which the lists read back as 1.25. Finer digits
    // of the price sent are not kept.
    const qint64 units = cost.unitsAt(4) * 10000; // kept to four decimals
    if (add) {
        InsertQuery insert(c, QStringLiteral("INSERT INTO Z_Worder (dataid, name, pid, cost) VALUES (:code, :name, :k, :cost)"),
                           QStringLiteral("id"));
        insert.query()
            .bind(QStringLiteral("code"), code)
            .bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("k"), kindId)
            .bind(QStringLiteral("cost"), units);
        call.setReturnValue(int(insert.run()));
        return;
    }
    // The records keep the totals they were saved with, so a new price does not change pay already
    // recorded. A new kind does move the order's records, past months included, to that kind in
    // the statistics, because these reach the kind through pid.
    BoundQuery(c, QStringLiteral("UPDATE Z_Worder SET dataid = :code, name = :name, pid = :k, cost = :cost WHERE id = :id"))
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("k"), kindId)
        .bind(QStringLiteral("cost"), units)
        .bind(QStringLiteral("id"), id)
        .exec();
    call.setReturnValue(0);
}

// "Z_dele_gzonexx": -100 piece-work records name the order, -1 no such order.
void deleteOrder(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lId");
    if (!found(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE id = :id"), {{"id", id}})) {
        call.setReturnValue(kFailed);
        return;
    }
    // Without this check, records would be left whose order no longer exists. The list of records
    // would show them without kind and order names, and the statistics would leave out their pay,
    // since they reach the records through the order.
    if (found(c, QStringLiteral("SELECT 1 FROM Z_Gz_pce WHERE workoid = :id"), {{"id", id}})) {
        call.setReturnValue(kInUse);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM Z_Worder WHERE id = :id")).bind(QStringLiteral("id"), id).exec();
    call.setReturnValue(0);
}

// ---- piece-work records ---------------------------------------------------

// "Z_HQ_jjgzdata" (@cCurrent 'T' the dates' records, else all): name, date,
// workkname, workoname, qty, cost, total, id, workoid, zcid; -100 none.
void listRecords(ProcedureCall& call)
{
    const bool current = call.text(u"@cCurrent").trimmed().toUpper() == u"T";
    const auto number = [](const char* n) { return FieldInfo{QString::fromLatin1(n), FieldType::Decimal, 0, 18, Q}; };
    DataPacket rows({{QStringLiteral("name"), FieldType::String, 60},
                     {QStringLiteral("date"), FieldType::String, 10},
                     {QStringLiteral("workkname"), FieldType::String, 100},
                     {QStringLiteral("workoname"), FieldType::String, 50},
                     number("qty"),
                     number("cost"),
                     number("total"),
                     {QStringLiteral("id"), FieldType::Integer},
                     {QStringLiteral("workoid"), FieldType::Integer},
                     {QStringLiteral("zcid"), FieldType::String, 25}});
    // The left joins keep a record even when its employee, order or kind is not found; the texts
    // are then empty and the price 0. The cost shown is the order's present price, while qty and
    // total come from the record. A deleted employee's name still appears, as deled is not tested.
    BoundQuery q(call.connection(),
                 QStringLiteral(
                     "SELECT COALESCE(e.wh_mc, ''), p.Date, COALESCE(k.name, ''), COALESCE(o.name, ''), p.qty, COALESCE(o.cost, 0), "
                     "p.total, p.id, p.workoid, p.zcid FROM Z_Gz_pce p LEFT JOIN etion e ON e.dataid = p.zcid "
                     "LEFT JOIN Z_Worder o ON o.id = p.workoid LEFT JOIN Z_WKinds k ON k.id = o.pid ")
                     + (current ? QStringLiteral("WHERE p.Date BETWEEN :b AND :e ") : QString()) + QStringLiteral("ORDER BY p.Date, p.id"));
    // The placeholders exist only when the WHERE was added, so the dates are bound under the same
    // condition. Parsing and writing them again gives them the form in which saving stores a
    // record's date, which the comparison needs.
    if (current)
        q.bind(QStringLiteral("b"), ledger::dateText(ledger::parseDate(call.text(u"@szStartDate"))))
            .bind(QStringLiteral("e"), ledger::dateText(ledger::parseDate(call.text(u"@szEndDate"))));
    q.exec();
    while (q.next())
        rows.appendRow({q.text(0).trimmed(), q.text(1), q.text(2).trimmed(), q.text(3).trimmed(),
                        QVariant::fromValue(Decimal(q.integer(4), Q)), QVariant::fromValue(Decimal(q.integer(5), Q)),
                        QVariant::fromValue(Decimal(q.integer(6), Q)), q.integer(7), q.integer(8), q.text(9)});
    call.setReturnValue(rows.rowCount() == 0 ? kNone : 0);
    call.setResult(rows);
}

// The period of the books' year that holds the date and whether its pay is
// allocated (its piece-work then locked).
bool dateOpen(Connection& c, const QDate& date)
{
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* month = calendar.period(calendar.periodOf(date));
    // A date outside the year and an allocated month both give false, so the callers cannot tell
    // them apart and answer -1 for either. The marker is looked for in the date's own month: once
    // March is allocated, a date in March is closed, while April is judged by itself.
    return month && !payroll::markerIn(c, payroll::kAllocatedMarker, *month);
}

// Judges a record by the date stored with it, not by one the caller sends. An unknown id gives
// false as well, so changing and deleting need no separate check that the record exists.
bool recordOpen(Connection& c, qint64 id)
{
    BoundQuery q(c, QStringLiteral("SELECT Date FROM Z_Gz_pce WHERE id = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next() && dateOpen(c, ledger::parseDate(q.text(0)));
}

// "Z_new_jjgzone": the record's id, or -1: the date outside the books' year
// or in an allocated month, no such employee, work order or record, a
// negative quantity or amount.
void saveRecord(ProcedureCall& call)
{
    Connection& c = call.connection();
    const bool add = isAdd(call);
    const qint64 id = call.integer(u"@lId");
    const QDate date = ledger::parseDate(call.text(u"@szDate"));
    const QString employee = call.text(u"@szzcId").trimmed();
    const qint64 order = call.integer(u"@lWorkOId");
    // Missing numbers become -1 and are refused as negative; 0 is accepted for both. The total is
    // taken as sent and not compared with quantity times price.
    const Decimal qty = call.decimal(u"@dQty").value_or(Decimal(-1, 0)), total = call.decimal(u"@dTotal").value_or(Decimal(-1, 0));
    // A change has to pass two locks: dateOpen tests the new date and recordOpen the stored one.
    // So a record can neither be moved into an allocated month nor taken out of one, even when the
    // other month is open. The validity test comes first because dateOpen looks the date up in the
    // calendar.
    if (!date.isValid() || !dateOpen(c, date) || qty < Decimal(0, 0) || total < Decimal(0, 0)
        || !found(c, QStringLiteral("SELECT 1 FROM etion WHERE dataid = :id AND deled = 0 AND child = 0"), {{"id", employee}})
        || !found(c, QStringLiteral("SELECT 1 FROM Z_Worder WHERE id = :id"), {{"id", order}}) || (!add && !recordOpen(c, id))) {
        call.setReturnValue(kFailed);
        return;
    }
    if (add) {
        InsertQuery insert(c, QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES (:e, :d, :o, :q, :t)"),
                           QStringLiteral("id"));
        insert.query()
            .bind(QStringLiteral("e"), employee)
            .bind(QStringLiteral("d"), ledger::dateText(date))
            .bind(QStringLiteral("o"), order)
            .bind(QStringLiteral("q"), qty.unitsAt(Q))
            .bind(QStringLiteral("t"), total.unitsAt(Q));
        call.setReturnValue(int(insert.run()));
        return;
    }
    BoundQuery(c, QStringLiteral("UPDATE Z_Gz_pce SET zcid = :e, Date = :d, workoid = :o, qty = :q, total = :t WHERE id = :id"))
        .bind(QStringLiteral("e"), employee)
        .bind(QStringLiteral("d"), ledger::dateText(date))
        .bind(QStringLiteral("o"), order)
        .bind(QStringLiteral("q"), qty.unitsAt(Q))
        .bind(QStringLiteral("t"), total.unitsAt(Q))
        .bind(QStringLiteral("id"), id)
        .exec();
    // A change answers the record's own id, where the changes of kinds and orders answer 0.
    call.setReturnValue(int(id));
}

// "Z_dele_jjgz": -1 no such record, or its month allocated.
void deleteRecord(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lID");
    if (!recordOpen(c, id)) {
        call.setReturnValue(kFailed);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM Z_Gz_pce WHERE id = :id")).bind(QStringLiteral("id"), id).exec();
    call.setReturnValue(0);
}

} // namespace

void registerPieceWork(Catalogues& c)
{
    // Registers a procedure that writes. The right is a required argument, so a procedure cannot
    // be added this way without naming one. Under the commit rule an answer of 0 or more keeps the
    // changes and a negative one does not, so a body used here has to answer accordingly.
    const auto changing = [&](const char* name, std::initializer_list<ProcParam> params, ProcedureBody body, const char* what, int right) {
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = params,
                          .body = std::move(body),
                          .description = QString::fromUtf8(what),
                          .functionRight = right,
                          .commitRule = CommitRule::returnAtLeast(0)});
    };
    // Registers a list. It sets no function right and no commit rule and marks the procedure as
    // read-only, so a body that writes does not belong here.
    const auto reading = [&](const char* name, std::initializer_list<ProcParam> params, ProcedureBody body, const char* what) {
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = params,
                          .body = std::move(body),
                          .description = QString::fromUtf8(what),
                          .readOnly = true});
    };
    reading("Z_HQ_gzgz", {}, listKinds, "the work kinds");
    changing("Z_new_gx1",
             {integer("@lId"), text("@szdataId", 50), text("@szName", 100), text("@szMemo", 100), integer("@lUnDel"), text("@cModal", 1)},
             saveKind, "adds or changes a work kind", kWorkKindsRight);
    changing("Z_dele_gxone", {integer("@lId")}, deleteKind, "deletes a work kind without work orders", kWorkKindsRight);
    reading("Z_HQ_gxxx", {}, listOrders, "the work orders with their kinds and unit prices");
    changing("Z_new_gzone1",
             {integer("@lId"), text("@szdataId", 50), text("@szWorkKinds", 100), text("@szName", 50),
              param::decimal("@dCost", Q, param::In), integer("@lUnDel"), text("@cModal", 1)},
             saveOrder, "adds or changes a work order", kWorkOrdersRight);
    changing("Z_dele_gzonexx", {integer("@lId")}, deleteOrder, "deletes a work order no piece-work record names", kWorkOrdersRight);
    reading("Z_HQ_jjgzdata", {text("@cCurrent", 1), text("@szStartDate", 10), text("@szEndDate", 10)}, listRecords,
            "the piece-work records of a range of dates, or all");
    changing("Z_new_jjgzone",
             {integer("@lId"), text("@szzcId", 25), text("@szDate", 10), integer("@lWorkOId"), param::decimal("@dQty", Q, param::In),
              param::decimal("@dTotal", Q, param::In), text("@cModal", 1)},
             saveRecord, "adds or changes a piece-work record of a month not yet allocated", kPieceWorkRight);
    // The parameter is spelled @lID here, as the body reads it, while the other two deletions use
    // @lId.
    changing("Z_dele_jjgz", {integer("@lID")}, deleteRecord, "deletes a piece-work record of a month not yet allocated", kPieceWorkRight);
}

} // namespace ledra::db
