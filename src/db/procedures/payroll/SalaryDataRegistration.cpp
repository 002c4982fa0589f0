// The monthly salary data (Z_gz_dj): "Z_HQ_data" reads a month with its
// totals, "Z_save_dj" writes it. The salary window
// sends the month's values one by one and then its total row (-100); the
// values are staged in the session and the total row writes the whole month
// in one transaction, so a failed or broken save leaves the month as it was.
// The marker rows of the allocation (-400, which locks the month) and of the
// payment (-300) are written once.
#include "common/numeric/Decimal.h"
#include "common/payroll/IncomeTax.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/payroll/SalaryMonth.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <optional>
#include <utility>

namespace ledra::db {
namespace {

using payroll::kAllocatedMarker;
using payroll::kPaidMarker;
using payroll::kSavedMarker;
using payroll::markerIn;
using payroll::MonthItem;
using payroll::monthItems;

using param::integer;
using param::text;

// The functions "工资数据", "工资费用分配" and "支付工资".
constexpr int kSalaryDataRight = 3429, kAllocationRight = 3439, kPaymentRight = 3440;
// The readers of pay are for the windows that show it: 工资数据录入 reads
// an employee's rows and his piece-work pay, 工资发放表 and 打印工资条 the
// month by department.
constexpr int kSalaryEntryRight = 3428;
const QList<int> kPaySheetRights = {3442, 3443};
// The marker rows of a month.
// Answers of "Z_save_dj".
constexpr int kRefused = -1, kMonthLocked = -2, kMarkerExists = -100;
// "Z_HQ_data": no data for the month.
constexpr int kNoData = -1;

// The values a session has staged, by the month's first date: (employee
// record, item) -> money units. A session that ends leaves nothing.
struct StagedSalaryData {
    static constexpr qsizetype kMaxRows = 2000000;
    QHash<QString, QMap<std::pair<qint64, qint64>, qint64>> months;
};

StagedSalaryData& stagedData(Connection& c)
{
    return c.sessionState<StagedSalaryData>("payroll.salarydata");
}

// The period of the books' year that begins on the date, or null.
std::optional<ledger::PeriodRange> payMonth(Connection& c, const QString& dateText)
{
    const QDate date = ledger::parseDate(dateText.trimmed());
    if (!date.isValid())
        return std::nullopt;
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    for (const ledger::PeriodRange& p : calendar.periods()) {
        if (p.begin == date)
            return p;
    }
    return std::nullopt;
}

bool exists(Connection& c, const QString& sql, qint64 key)
{
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("k"), key).exec();
    return q.next();
}

void insertRow(Connection& c, qint64 rec, qint64 item, const QString& date, qint64 units, qint64 salaryId)
{
    BoundQuery(c, QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (:r, :i, :d, :t, :s)"))
        .bind(QStringLiteral("r"), rec)
        .bind(QStringLiteral("i"), item)
        .bind(QStringLiteral("d"), date)
        .bind(QStringLiteral("t"), units)
        .bind(QStringLiteral("s"), salaryId)
        .exec();
}

// The month written as staged: every row of the month but the allocation
// and payment markers replaced by the staged values and the total row.
void writeMonth(Connection& c, const ledger::PeriodRange& month, const QMap<std::pair<qint64, qint64>, qint64>& values, qint64 totalUnits)
{
    const QString first = ledger::dateText(month.begin);
    BoundQuery(c, QStringLiteral("DELETE FROM Z_gz_dj WHERE Date BETWEEN :b AND :e AND ETypeRec NOT IN (:allocated, :paid)"))
        .bind(QStringLiteral("b"), first)
        .bind(QStringLiteral("e"), ledger::dateText(month.end))
        .bind(QStringLiteral("allocated"), kAllocatedMarker)
        .bind(QStringLiteral("paid"), kPaidMarker)
        .exec();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        insertRow(c, it.key().first, it.key().second, first, it.value(), it.key().second);
    insertRow(c, kSavedMarker, kSavedMarker, first, totalUnits, 0);
}

// The month's columns after the leading ones: a money column per item named
// by the item, then the four totals; and a row's cells for them.
DataPacket withMonthColumns(QList<FieldInfo> fields, const QList<MonthItem>& items)
{
    const auto money = [](const QString& name) { return FieldInfo{name, FieldType::Decimal, 0, 18, Decimal::kMoneyScale}; };
    for (const MonthItem& item : items)
        fields.append(money(item.name));
    for (const char* total : {"应发合计", "应扣合计", "含税合计", "实发合计"})
        fields.append(money(QString::fromUtf8(total)));
    return DataPacket(fields);
}
void appendMonthCells(QVariantList& cells, const QList<Decimal>& values, const ledra::payroll::SalaryRowTotals& totals)
{
    for (const Decimal& value : values)
        cells.append(QVariant::fromValue(value));
    for (const Decimal& total : {totals.gross, totals.deductions, totals.taxIncluded, totals.pay})
        cells.append(QVariant::fromValue(total.rescaled(Decimal::kMoneyScale)));
}

// "Z_HQ_data": a row per employee with data in the month: DepartName,
// Department, acode, dataid, wh_mc, Account, rec, a money column per item
// named by the item, and the totals 应发合计, 应扣合计, 含税合计, 实发合计. The
// item 计件工资 is the employee's piece-work pay of the month; the totals are
// those of the salary window (an open month's tax from the brackets, a
// locked month's as stored). -1 no data (or no such period).
void readMonth(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* month = calendar.period(int(call.integer(u"@prm_Period")));
    const bool locked = month && markerIn(c, kAllocatedMarker, *month);
    const QList<MonthItem> items = month ? monthItems(c, *month, locked) : QList<MonthItem>{};

    QList<FieldInfo> fields = {{QStringLiteral("DepartName"), FieldType::String, 66},
                               {QStringLiteral("Department"), FieldType::String, 25},
                               {QStringLiteral("acode"), FieldType::String, 25},
                               {QStringLiteral("dataid"), FieldType::String, 25},
                               {QStringLiteral("wh_mc"), FieldType::String, 60},
                               {QStringLiteral("Account"), FieldType::String, 66},
                               {QStringLiteral("rec"), FieldType::Integer}};
    DataPacket rows(withMonthColumns(fields, items));
    if (!month) {
        call.setResult(rows);
        call.setReturnValue(kNoData);
        return;
    }
    for (const payroll::EmployeeMonth& e : payroll::monthRows(c, *month, locked, items)) {
        QVariantList cells = {e.departName, e.department, e.code, e.dataid, e.name, e.account, e.rec};
        appendMonthCells(cells, e.values, e.totals);
        rows.appendRow(cells);
    }
    call.setReturnValue(rows.rowCount() == 0 ? kNoData : 0);
    call.setResult(rows);
}

// "Z_HQ_depdata" (@prm_Period, @prm_Pid the parent department, "00000" the
// top): a row per undeleted department below the parent (wh_mc, acode,
// dataid, child) with the month's items and totals of its employees and
// those of its sub-departments (whose ids begin with its id). -1 no
// department (or no such period).
void readDepartments(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* month = calendar.period(int(call.integer(u"@prm_Period")));
    const bool locked = month && markerIn(c, kAllocatedMarker, *month);
    const QList<MonthItem> items = month ? monthItems(c, *month, locked) : QList<MonthItem>{};
    DataPacket rows(withMonthColumns({{QStringLiteral("wh_mc"), FieldType::String, 66},
                                      {QStringLiteral("acode"), FieldType::String, 50},
                                      {QStringLiteral("dataid"), FieldType::String, 25},
                                      {QStringLiteral("child"), FieldType::Integer}},
                                     items));
    if (month) {
        const QList<payroll::EmployeeMonth> employees = payroll::monthRows(c, *month, locked, items);
        BoundQuery q(c,
                     QStringLiteral(
                         "SELECT wh_mc, ACode, dataid, child FROM department WHERE Pid = :p AND deled = 0 ORDER BY Rec, dataid"));
        q.bind(QStringLiteral("p"), call.text(u"@prm_Pid").trimmed()).exec();
        while (q.next()) {
            const QString id = q.text(2).trimmed();
            QList<Decimal> values(items.size(), Decimal(0, Decimal::kMoneyScale));
            ledra::payroll::SalaryRowTotals totals;
            for (const payroll::EmployeeMonth& e : employees) {
                if (!e.department.trimmed().startsWith(id))
                    continue;
                for (qsizetype i = 0; i < values.size(); ++i)
                    values[i] += e.values.at(i);
                totals.gross += e.totals.gross;
                totals.deductions += e.totals.deductions;
                totals.taxIncluded += e.totals.taxIncluded;
                totals.pay += e.totals.pay;
            }
            QVariantList cells = {q.text(0).trimmed(), q.text(1).trimmed(), id, q.integer(3)};
            appendMonthCells(cells, values, totals);
            rows.appendRow(cells);
        }
    }
    call.setReturnValue(rows.rowCount() == 0 ? kNoData : 0);
    call.setResult(rows);
}

// "Z_HQ_gzdj" (@lEID an employee's record number or a marker, @szStartDate,
// @szEndDate): the stored rows of the employee (or the marker rows) dated
// within the dates: gz_id, SalaryID (the item, -1 the older form's basic
// pay), Total, Date, in item order.
void readEmployeeRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    DataPacket rows({{QStringLiteral("gz_id"), FieldType::Integer},
                     {QStringLiteral("SalaryID"), FieldType::Integer},
                     {QStringLiteral("Total"), FieldType::Decimal, 0, 18, Decimal::kMoneyScale},
                     {QStringLiteral("Date"), FieldType::String, 10}});
    BoundQuery q(c,
                 QStringLiteral("SELECT Gz_id, SalaryID, Total, Date FROM Z_gz_dj WHERE ETypeRec = :r AND Date BETWEEN :b AND :e "
                                "ORDER BY Date, Gz_id"));
    q.bind(QStringLiteral("r"), call.integer(u"@lEID"))
        .bind(QStringLiteral("b"), call.text(u"@szStartDate").trimmed())
        .bind(QStringLiteral("e"), call.text(u"@szEndDate").trimmed())
        .exec();
    while (q.next())
        rows.appendRow({q.integer(0), q.integer(1), QVariant::fromValue(Decimal(q.integer(2), Decimal::kMoneyScale)), q.text(3)});
    call.setResult(rows);
    call.setReturnValue(0);
}

// "P_GZ_GetPieceTotal" (@szETypeID the employee's id, @szStartDate,
// @szEndDate, @dTotal out): the employee's piece-work pay over the dates,
// the sum of its records' amounts kept exactly (scale 8).
void pieceWorkTotal(ProcedureCall& call)
{
    Connection& c = call.connection();
    BoundQuery q(c, QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Z_Gz_pce WHERE zcid = :id AND Date BETWEEN :b AND :e"));
    q.bind(QStringLiteral("id"), call.text(u"@szETypeID").trimmed())
        .bind(QStringLiteral("b"), call.text(u"@szStartDate").trimmed())
        .bind(QStringLiteral("e"), call.text(u"@szEndDate").trimmed())
        .exec();
    call.setValue(u"@dTotal", QVariant::fromValue(Decimal(q.next() ? q.integer(0) : 0, payroll::kPieceWorkScale)));
    call.setReturnValue(0);
}

// ---- saving a month -------------------------------------------------------

// "Z_save_dj": an employee's value of an item or of the basic pay the older
// salary form keeps beside the items (item -1) (staged: 0), the month's total
// row (-100: the month written, 0), or the allocation or payment marker (0
// written, -100 it exists already). -1 refused: the date begins no period of
// the books' year, an unknown item or employee, or no such marker; -2 the
// month is allocated and so locked. A refusal drops what the month had
// staged, so the next save starts afresh.
void saveSalaryData(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 rec = call.integer(u"@lETypeRec");
    const qint64 item = call.integer(u"@lGz_id");
    const qint64 units = call.decimal(u"@dTotal").value_or(Decimal()).unitsAt(Decimal::kMoneyScale);
    const std::optional<ledger::PeriodRange> month = payMonth(c, call.text(u"@szDate"));
    if (!month) {
        call.setReturnValue(kRefused);
        return;
    }
    const QString first = ledger::dateText(month->begin);
    StagedSalaryData& staged = stagedData(c);
    const auto refuse = [&](int code) {
        staged.months.remove(first);
        call.setReturnValue(code);
    };

    if (rec == item && (rec == kAllocatedMarker || rec == kPaidMarker)) {
        if (markerIn(c, int(rec), *month)) {
            call.setReturnValue(kMarkerExists);
            return;
        }
        insertRow(c, rec, item, first, units, 0);
        call.setReturnValue(0);
        return;
    }
    const bool basicPay = item == payroll::kBasicPayOfRecord;
    if (!(rec == kSavedMarker && item == kSavedMarker) && (rec <= 0 || (item <= 0 && !basicPay))) {
        refuse(kRefused);
        return;
    }
    if (markerIn(c, kAllocatedMarker, *month)) {
        refuse(kMonthLocked);
        return;
    }
    if (rec == kSavedMarker) {
        writeMonth(c, *month, staged.months.value(first), units);
        staged.months.remove(first);
        call.setReturnValue(0);
        return;
    }
    if ((!basicPay && !exists(c, QStringLiteral("SELECT 1 FROM Z_Gz_xm WHERE Id = :k"), item))
        || !exists(c, QStringLiteral("SELECT 1 FROM etion WHERE Rec = :k"), rec)) {
        refuse(kRefused);
        return;
    }
    qsizetype rows = 0;
    for (const auto& m : std::as_const(staged.months))
        rows += m.size();
    if (rows >= StagedSalaryData::kMaxRows) {
        refuse(kRefused);
        return;
    }
    staged.months[first][{rec, item}] = units;
    call.setReturnValue(0);
}

// The allocation and payment markers need the right of their functions,
// everything else the salary data's.
CallRight rightOfSave(const ProcedureCall& call)
{
    const qint64 rec = call.integer(u"@lETypeRec");
    const bool marker = rec == call.integer(u"@lGz_id");
    const int right = marker && rec == kAllocatedMarker ? kAllocationRight
        : marker && rec == kPaidMarker                  ? kPaymentRight
                                                        : kSalaryDataRight;
    return {.changes = true, .functionRight = right};
}

} // namespace

void registerSalaryData(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Z_HQ_depdata"),
                      .params = {integer("@prm_Period"), text("@prm_Pid", 25)},
                      .body = readDepartments,
                      .description = QStringLiteral("the month's salary data by department below a parent, sub-departments included"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions(kPaySheetRights)});
    c.procedures.add({.name = QStringLiteral("Z_HQ_data"),
                      .params = {integer("@prm_Period")},
                      .body = readMonth,
                      .description = QStringLiteral("the month's salary data: a row per employee with the items and the four totals"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kSalaryDataRight})});
    c.procedures.add({.name = QStringLiteral("Z_HQ_gzdj"),
                      .params = {integer("@lEID"), text("@szStartDate", 10), text("@szEndDate", 10)},
                      .body = readEmployeeRows,
                      .description = QStringLiteral("an employee's stored salary rows (or a month's marker rows) over dates"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kSalaryEntryRight})});
    c.procedures.add({.name = QStringLiteral("P_GZ_GetPieceTotal"),
                      .params = {text("@szETypeID", 25), text("@szStartDate", 10), text("@szEndDate", 10),
                                 param::decimal("@dTotal", payroll::kPieceWorkScale)},
                      .body = pieceWorkTotal,
                      .description = QStringLiteral("an employee's piece-work pay over dates"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kSalaryEntryRight})});
    c.procedures.add({.name = QStringLiteral("Z_save_dj"),
                      .params = {integer("@lETypeRec"), integer("@lGz_id"), text("@szDate", 10),
                                 param::decimal("@dTotal", Decimal::kMoneyScale, param::In)},
                      .body = saveSalaryData,
                      .description = QStringLiteral("stages a monthly salary value, writes the staged month with its total row, "
                                                    "or writes the month's allocation or payment marker"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = rightOfSave});
}

} // namespace ledra::db
