// The piece-work queries: the statistics of a month per work kind
// ("Z_HQ_gxtj") and per work order of one kind ("Z_HQ_gzmxtj"), and the
// statements of the cross table "计件工资查询" (employees, the work orders
// shown as its columns, the month's records) with its choice of columns.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using param::integer;

// The function "计件工资查询" (its column choice changes the work orders).
constexpr int kPieceWorkQueryRight = 3445; // 计件工资查询
constexpr int kKindStatisticsRight = 3446; // 工种工序统计表
constexpr int kFailed = -1;
// Quantities, unit prices and amounts of the piece-work (scale 8).
constexpr int Q = Decimal::kQuantityScale;

// Turns the month number of @prm_Period into its range of dates. Null when the calendar has no
// such period, which both callers answer with -1. The pointer comes from the calendar passed in,
// so the caller keeps that calendar alive while it uses the range.
const ledger::PeriodRange* monthOf(const ledger::Calendar& calendar, const ProcedureCall& call)
{
    return calendar.period(int(call.integer(u"@prm_Period")));
}

// "Z_HQ_gxtj" (@prm_Period the month): a row per work kind, in code order:
// id, name, GxNum the kind's work orders with records in the month, total
// the month's pay of them. -1 no such month.
void kindStatistics(ProcedureCall& call)
{
    Connection& c = call.connection();
    DataPacket rows({{QStringLiteral("id"), FieldType::String, 20},
                     {QStringLiteral("name"), FieldType::String, 100},
                     {QStringLiteral("GxNum"), FieldType::Integer},
                     {QStringLiteral("total"), FieldType::Decimal, 0, 18, Q}});
    // Set before the month is checked, so that the early return below also leaves an answer with
    // the columns and no rows. The call at the end hands over the filled packet.
    call.setResult(rows);
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* month = monthOf(calendar, call);
    if (!month) {
        call.setReturnValue(kFailed);
        return;
    }
    // The dates stand in the join and not in a WHERE, so a kind without records in the month keeps
    // its row with 0 and 0. DISTINCT counts orders rather than records: two records of order 7 and
    // one of order 9 give GxNum 2.
    BoundQuery q(c,
                 QStringLiteral("SELECT k.id, k.name, COUNT(DISTINCT p.workoid), COALESCE(SUM(p.total), 0) FROM Z_WKinds k "
                                "LEFT JOIN Z_Worder o ON o.pid = k.id "
                                "LEFT JOIN Z_Gz_pce p ON p.workoid = o.id AND p.Date BETWEEN :b AND :e "
                                "GROUP BY k.id, k.name, k.dataid ORDER BY k.dataid, k.id"));
    q.bind(QStringLiteral("b"), month->begin.toString(Qt::ISODate)).bind(QStringLiteral("e"), month->end.toString(Qt::ISODate)).exec();
    // The summed pay is a whole number of units at scale 8 and gets its decimal point only here:
    // 1250000000 becomes 12.5.
    while (q.next())
        rows.appendRow({QString::number(q.integer(0)), q.text(1).trimmed(), q.integer(2), QVariant::fromValue(Decimal(q.integer(3), Q))});
    call.setResult(rows);
    call.setReturnValue(0);
}

// "Z_HQ_gzmxtj" (@prm_Period the month, @prm_Gzid the work kind, @prm_Filter
// 1 to leave out the orders without quantity in the month): a row per work
// order of the kind, in code order: id, dataid, name, GxNum the month's
// quantity, cost the unit price, total the month's pay. -1 no such month or kind.
void orderStatistics(ProcedureCall& call)
{
    Connection& c = call.connection();
    DataPacket rows({{QStringLiteral("id"), FieldType::String, 20},
                     {QStringLiteral("dataid"), FieldType::String, 50},
                     {QStringLiteral("name"), FieldType::String, 50},
                     {QStringLiteral("GxNum"), FieldType::Decimal, 0, 18, Q},
                     {QStringLiteral("cost"), FieldType::Decimal, 0, 18, Q},
                     {QStringLiteral("total"), FieldType::Decimal, 0, 18, Q}});
    call.setResult(rows);
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* month = monthOf(calendar, call);
    const qint64 kind = call.integer(u"@prm_Gzid");
    BoundQuery known(c, QStringLiteral("SELECT 1 FROM Z_WKinds WHERE id = :k"));
    // The kind is looked up only when the month exists. Without this check an unknown kind would
    // give an empty list with answer 0, the same as a kind that has no orders.
    if (!month || !known.bind(QStringLiteral("k"), kind).exec().next()) {
        call.setReturnValue(kFailed);
        return;
    }
    const bool withoutEmpty = call.integer(u"@prm_Filter") == 1;
    // Quantity and pay are the month's sums, while cost is the price the order has now. The pay
    // comes from the records' own totals, so total need not equal GxNum times cost after a price
    // change.
    BoundQuery q(c,
                 QStringLiteral("SELECT o.id, o.dataid, o.name, COALESCE(SUM(p.qty), 0), o.cost, COALESCE(SUM(p.total), 0) "
                                "FROM Z_Worder o LEFT JOIN Z_Gz_pce p ON p.workoid = o.id AND p.Date BETWEEN :b AND :e "
                                "WHERE o.pid = :k GROUP BY o.id, o.dataid, o.name, o.cost ORDER BY o.dataid, o.id"));
    q.bind(QStringLiteral("b"), month->begin.toString(Qt::ISODate))
        .bind(QStringLiteral("e"), month->end.toString(Qt::ISODate))
        .bind(QStringLiteral("k"), kind)
        .exec();
    while (q.next()) {
        // The filter looks at the summed quantity alone: records with quantity 0 do not keep an
        // order in the list, even when they carry pay.
        if (withoutEmpty && q.integer(3) == 0)
            continue;
        rows.appendRow({QString::number(q.integer(0)), q.text(1).trimmed(), q.text(2).trimmed(),
                        QVariant::fromValue(Decimal(q.integer(3), Q)), QVariant::fromValue(Decimal(q.integer(4), Q)),
                        QVariant::fromValue(Decimal(q.integer(5), Q))});
    }
    call.setResult(rows);
    call.setReturnValue(0);
}

} // namespace

// The two statistics have C++ bodies that work out the month themselves. The other entries are
// bare SQL, where the caller binds the named values, such as :b and :e for the first and last day.
void registerPieceWorkQueries(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Z_HQ_gxtj"),
                      .params = {integer("@prm_Period")},
                      .body = kindStatistics,
                      .description = QStringLiteral("a month's piece-work per work kind: its orders worked and the pay"),
                      .readOnly = true,
                      .functionRight = kKindStatisticsRight});
    c.procedures.add({.name = QStringLiteral("Z_HQ_gzmxtj"),
                      .params = {integer("@prm_Period"), integer("@prm_Gzid"), integer("@prm_Filter")},
                      .body = orderStatistics,
                      .description = QStringLiteral("a month's piece-work per work order of a kind: quantity, unit price and pay"),
                      .readOnly = true,
                      .functionRight = kKindStatisticsRight});
    // An employee whose department has no row is kept, with 'other' as the department's name. The
    // deled and child conditions are the ones that saving a piece-work record demands of its
    // employee.
    c.statements.add({.name = QStringLiteral("PieceWorkQuery.Employees"),
                      .sql = QStringLiteral("SELECT e.dataid AS EId, e.wh_mc AS EName, e.Department AS DId, "
                                            "COALESCE(d.wh_mc, 'other') AS DName, e.aCode FROM etion e "
                                            "LEFT JOIN department d ON d.dataid = e.Department "
                                            "WHERE e.deled = 0 AND e.child = 0 ORDER BY e.dataid"),
                      .description = QStringLiteral("the employees of the piece-work cross table with their departments' names"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("PieceWorkQuery.Departments"),
                      .sql = QStringLiteral("SELECT dataid, ACode, wh_mc FROM department WHERE deled = 0 AND child = 0 ORDER BY dataid"),
                      .description = QStringLiteral("the departments the piece-work query may be filtered by (no classes, none deleted)"),
                      .readOnly = true});
    // The name joins kind and order, as in 'Sewing - Hem', since an order's name is unique only
    // within its kind. The rows are sorted by the codes, not by this text.
    c.statements.add({.name = QStringLiteral("PieceWorkQuery.ShownOrders"),
                      .sql = QStringLiteral("SELECT o.id, k.name || ' - ' || o.name AS name FROM Z_Worder o "
                                            "JOIN Z_WKinds k ON k.id = o.pid WHERE o.dis_fs = 0 ORDER BY k.dataid, o.dataid"),
                      .description = QStringLiteral("the work orders shown as columns of the piece-work cross table"),
                      .readOnly = true});
    // One row per record, not summed, so several rows can share an employee and an order. The
    // stored units are cast to floating point before the division: 1250000000 comes out as 12.5.
    // The statistics procedures return decimals instead.
    c.statements.add({.name = QStringLiteral("PieceWorkQuery.Records"),
                      .sql = QStringLiteral("SELECT zcid, workoid, CAST(total AS DOUBLE PRECISION) / 100000000.0 AS total "
                                            "FROM Z_Gz_pce WHERE Date BETWEEN :b AND :e ORDER BY id"),
                      .description = QStringLiteral("the piece-work records of a month"),
                      .readOnly = true,
                      .functionRight = kPieceWorkQueryRight});
    // Hidden orders are listed too, so that they can be shown again; the rows are sorted by the
    // names rather than by the codes.
    c.statements.add({.name = QStringLiteral("PieceWorkQuery.AllOrders"),
                      .sql = QStringLiteral("SELECT k.name AS KName, o.name AS OName, o.dis_fs, o.id AS Oid FROM Z_Worder o "
                                            "JOIN Z_WKinds k ON k.id = o.pid ORDER BY k.name, o.name"),
                      .description = QStringLiteral("every work order with its kind and whether the cross table hides it"),
                      .readOnly = true});
    // A value other than 1 is stored as 0, so dis_fs gets no third state here and the test dis_fs
    // = 0 of ShownOrders keeps working. Hiding changes only the choice of columns: the records and
    // both statistics do not look at dis_fs.
    c.statements.add({.name = QStringLiteral("PieceWorkQuery.SetHidden"),
                      .sql = QStringLiteral("UPDATE Z_Worder SET dis_fs = CASE WHEN :hidden = 1 THEN 1 ELSE 0 END WHERE id = :id"),
                      .description = QStringLiteral("shows (0) or hides (1) a work order as a column of the piece-work cross table"),
                      .readOnly = false,
                      .functionRight = kPieceWorkQueryRight});
}

} // namespace ledra::db
