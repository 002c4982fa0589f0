/*
 * Turns server sums into the rows of the pay reports. PayReportItems::load fixes which money
 * columns exist and in what order, and a row's income and deductions are lists addressed by that
 * order. PayReportSums reads the rows of a level or a list first, then adds piece-work and stored
 * salary sums to them by employee id, and computes the four totals last; the month detail makes
 * its own rows but ends in the same totals. The three loads replace one shared row list, which
 * totals, byDepartment and firstClassRow then read. A UserError from a statement becomes a false
 * result or left-out amounts.
 */
#include "modules/payroll/PayReport.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/payroll/SalaryItems.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <algorithm>

namespace ledra::payroll {
namespace {

// A sum as the windows keep it: two decimals, as a cell's text would read.
double money(double value)
{
    // The value passes through the same text form moneyCells shows, so a stored sum and its cell
    // agree and no hidden fraction builds up over many additions.
    return StrToMoney(RoundTo4Str(value));
}

bool startsWith(const QString& id, const QString& prefix)
{
    // An empty prefix is refused because every string starts with the empty one: a row without an
    // employee id would otherwise catch sums that belong to other rows.
    return !prefix.isEmpty() && id.startsWith(prefix);
}

double sum(const QList<double>& values)
{
    double s = 0;
    // Rounded after each addition, not once at the end, so the result is what adding up the shown
    // cells gives.
    for (const double v : values)
        s = money(s + v);
    return s;
}

// Adds a row's money to another's.
void addMoney(PayReportRow& into, const PayReportRow& from)
{
    // Both rows must come from emptyRow of the same items: the loops run to the length of the
    // receiving row and at() needs the other to be as long.
    for (int i = 0; i < into.income.size(); ++i)
        into.income[i] = money(into.income[i] + from.income.at(i));
    for (int i = 0; i < into.deductions.size(); ++i)
        into.deductions[i] = money(into.deductions[i] + from.deductions.at(i));
    // The four totals are added as they stand, not worked out again from the items, so the added
    // row must have been through computeTotals before.
    into.gross = money(into.gross + from.gross);
    into.deducted = money(into.deducted + from.deducted);
    into.net = money(into.net + from.net);
    into.withTax = money(into.withTax + from.withTax);
}

} // namespace

// Reads the salary items and sorts them into income and deductions in the order the server returns
// them. A negative result of the procedure gives empty lists and places of -1, which leaves a
// report with the four total columns alone.
PayReportItems PayReportItems::load(forms::FrameworkServices& services)
{
    PayReportItems items;
    client::ClientDataSet rows(QStringLiteral("cdsItems"));
    if (services.ServerOpenProc(QStringLiteral("Z_HQ_xm"), {}, {}, rows) < 0)
        return items;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (rows.fieldByName(u"state").asString().trimmed() != u"Enabled")
            continue;
        const Item item{rows.fieldByName(u"id").asInteger(), rows.fieldByName(u"name").asString().trimmed()};
        if (rows.fieldByName(u"type").asString().trimmed() == u"I") {
            // The place is noted before the item is appended, when the list's size is the index it
            // is about to get: with two income items already there, piece-work is noted as 2 and
            // lands at index 2.
            if (item.name == kPieceWorkItem)
                items.pieceWork = int(items.income.size());
            else if (item.name == kBasicPayItem)
                items.basicPay = int(items.income.size());
            items.income.append(item);
        } else {
            // The tax is known by its id and not by its name, so renaming the item does no harm;
            // the two income items above depend on their exact names.
            if (item.id == 1)
                items.tax = int(items.deductions.size());
            items.deductions.append(item);
        }
    }
    return items;
}

// The order here must stay that of PayReportRow::moneyCells, since the windows pair headings and
// cells by position alone.
QStringList PayReportItems::moneyHeadings() const
{
    QStringList out;
    for (const Item& i : income)
        out.append(i.name);
    out.append(QStringLiteral("应发合计"));
    for (const Item& i : deductions)
        out.append(i.name);
    out << QStringLiteral("应扣合计") << QStringLiteral("实发合计") << QStringLiteral("含税合计");
    return out;
}

// Gives one cell per income item, the gross, one per deduction and the three closing totals. A
// column added here needs its heading at the same place in moneyHeadings.
QStringList PayReportRow::moneyCells() const
{
    QStringList out;
    for (const double v : income)
        out.append(RoundTo4Str(v));
    out.append(RoundTo4Str(gross));
    for (const double v : deductions)
        out.append(RoundTo4Str(v));
    out << RoundTo4Str(deducted) << RoundTo4Str(net) << RoundTo4Str(withTax);
    return out;
}

QString monthName(int month)
{
    static const QStringList names{QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),   QStringLiteral("四月"),
                                   QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),   QStringLiteral("八月"),
                                   QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
    // A month outside 1 to 12 gives an empty name instead of an index out of range; month 3 reads
    // index 2, "三月".
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

PayReportSums::PayReportSums(forms::FrameworkServices& services, const PayReportItems& items)
    : m_services(services)
    , m_items(items)
{
}

// Gives a row with a zero for each item. The places kept in the items index these lists without a
// further size check, so rows of the sums have to start here.
PayReportRow PayReportSums::emptyRow() const
{
    PayReportRow row;
    row.income = QList<double>(m_items.income.size(), 0);
    row.deductions = QList<double>(m_items.deductions.size(), 0);
    return row;
}

// Fills the row list with names and ids only; the money stays zero until addSums. The old rows go
// first, so after a failed statement the list is empty and does not show the previous level.
bool PayReportSums::readRows(const QString& statement, const PayReportFilters& filters, const QString& classId)
{
    m_rows.clear();
    client::ClientDataSet rows(QStringLiteral("cdsRows"));
    try {
        m_services.dataModule().OpenSQLData(statement, rows,
                                            {{QStringLiteral("cls"), classId},
                                             {QStringLiteral("emp"), filters.employeeId},
                                             {QStringLiteral("dep"), filters.departmentId}});
    } catch (const UserError&) {
        return false;
    }
    for (rows.first(); !rows.eof(); rows.next()) {
        PayReportRow row = emptyRow();
        row.child = int(rows.fieldByName(u"child").asInteger());
        // Numbered before the row is appended, hence the plus one: the third row is "3", or "3.."
        // when it has children.
        row.number = QString::number(m_rows.size() + 1) + (row.child > 0 ? QStringLiteral("..") : QString());
        row.department = rows.fieldByName(u"DName").asString();
        row.code = rows.fieldByName(u"aCode").asString();
        row.name = rows.fieldByName(u"wh_mc").asString();
        row.account = rows.fieldByName(u"Account").asString();
        row.departmentId = rows.fieldByName(u"Department").asString();
        row.employeeId = rows.fieldByName(u"dataid").asString();
        row.parentId = rows.fieldByName(u"Pid").asString();
        m_rows.append(row);
    }
    return true;
}

// Without an enabled piece-work item the amount has no column and is dropped, and so it does not
// reach the gross either.
void PayReportSums::addPieceWork(PayReportRow& row, double amount) const
{
    if (m_items.pieceWork >= 0)
        row.income[m_items.pieceWork] = money(row.income[m_items.pieceWork] + amount);
}

// Books a stored amount under the item with that id, looking through income first and then
// deductions. An id in neither list, such as that of an item not enabled, is ignored. With
// keepPieceWork the stored piece-work value is passed over, so the amount already in the row
// stands.
void PayReportSums::addSalary(PayReportRow& row, qint64 item, double amount, bool keepPieceWork) const
{
    if (item == -1) {
        // The basic pay the older salary form keeps beside the items: it is
        // the employee's basic pay of the month.
        if (m_items.basicPay >= 0)
            row.income[m_items.basicPay] = money(row.income[m_items.basicPay] + amount);
        // Item -1 ends here even without a basic-pay column; it must not go on to the id search
        // below.
        return;
    }
    for (int i = 0; i < m_items.income.size(); ++i)
        if (m_items.income.at(i).id == item) {
            if (!(keepPieceWork && i == m_items.pieceWork))
                row.income[i] = money(row.income[i] + amount);
            return;
        }
    for (int i = 0; i < m_items.deductions.size(); ++i)
        if (m_items.deductions.at(i).id == item) {
            row.deductions[i] = money(row.deductions[i] + amount);
            return;
        }
}

// Needs the item amounts complete. With income 3000 and 500, tax 50 and another deduction of 100:
// gross 3500, deducted 150, net 3350, and with tax 3400, the net plus the tax alone. Without a tax
// item the last equals the net.
void PayReportSums::computeTotals(PayReportRow& row) const
{
    row.gross = sum(row.income);
    row.deducted = sum(row.deductions);
    row.net = money(row.gross - row.deducted);
    row.withTax = m_items.tax >= 0 ? money(row.net + row.deductions.at(m_items.tax)) : row.net;
}

// Each sum goes to the first row whose employee id begins the sum's: a
// class row takes the sums of every employee below it.
bool PayReportSums::addSums(const PayReportFilters& filters, const QString& classId, bool salaryRequired)
{
    const client::StatementValues values{{QStringLiteral("cls"), classId},
                                         {QStringLiteral("emp"), filters.employeeId},
                                         {QStringLiteral("dep"), filters.departmentId},
                                         {QStringLiteral("b"), filters.startDate},
                                         {QStringLiteral("e"), filters.endDate}};
    // Finds the receiving row by prefix: the row "0000000001" takes a sum for "000000000100002".
    // The pointer leads into the row list, so no row may be added or removed while the sums are
    // handed out. A sum that fits no row is skipped.
    const auto rowOf = [this](const QString& id) -> PayReportRow* {
        const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const PayReportRow& r) { return startsWith(id, r.employeeId); });
        return it == m_rows.end() ? nullptr : &*it;
    };
    client::ClientDataSet pieces(QStringLiteral("cdsPieces"));
    // Stays false when the statement throws. Missing piece-work does not fail the load: the stored
    // salary values are still added.
    bool read = false;
    try {
        read = m_services.dataModule().OpenSQLData(QStringLiteral("PayReport.PieceWorkSums"), pieces, values);
    } catch (const UserError&) {
    }
    if (read)
        for (pieces.first(); !pieces.eof(); pieces.next())
            if (PayReportRow* row = rowOf(pieces.fieldByName(u"zcid").asString()))
                addPieceWork(*row, pieces.fieldByName(u"total").asFloat());
    client::ClientDataSet salary(QStringLiteral("cdsSalary"));
    bool salaryRead = true;
    try {
        m_services.dataModule().OpenSQLData(QStringLiteral("PayReport.SalarySums"), salary, values);
    } catch (const UserError&) {
        salaryRead = false;
    }
    // Leaves before the totals are computed, so the rows keep their names and any piece-work but
    // show zero totals.
    if (!salaryRead && salaryRequired)
        return false;
    if (salaryRead)
        for (salary.first(); !salary.eof(); salary.next())
            if (PayReportRow* row = rowOf(salary.fieldByName(u"dataid").asString()))
                addSalary(*row, salary.fieldByName(u"Gz_id").asInteger(), salary.fieldByName(u"total").asFloat(), false);
    // Runs only after both kinds of sums are in, since the gross and all that follows from it
    // depend on the finished item amounts.
    for (PayReportRow& row : m_rows)
        computeTotals(row);
    return true;
}

// The sums are not asked for when the rows fail. The salary sums are required here, whereas
// loadList goes on without them.
bool PayReportSums::loadLevel(const PayReportFilters& filters, const QString& classId)
{
    return readRows(QStringLiteral("PayReport.LevelRows"), filters, classId) && addSums(filters, classId, true);
}

bool PayReportSums::loadList(const PayReportFilters& filters, const QString& classId)
{
    if (!readRows(QStringLiteral("PayReport.ListRows"), filters, classId))
        return false;
    // The statement gives "0" as the department's name for some rows; they get the readable name
    // before byDepartment takes it over for its own rows.
    for (PayReportRow& row : m_rows)
        if (row.department == u"0")
            row.department = QStringLiteral("其它");
    return addSums(filters, classId, false);
}

// Asks the server for the sums of each month by itself, with empty class and department values,
// and builds one row per month. A start after the end runs no month and still answers true, with
// no rows.
bool PayReportSums::loadDetail(const QString& employeeId, int startMonth, int endMonth)
{
    m_rows.clear();
    for (int m = startMonth; m <= endMonth; ++m) {
        PayReportRow row = emptyRow();
        row.number = QString::number(m_rows.size() + 1);
        row.name = monthName(m);
        PayMonth month;
        payMonthOf(m_services, m, month);
        const client::StatementValues values{{QStringLiteral("cls"), QString()},
                                             {QStringLiteral("emp"), employeeId},
                                             {QStringLiteral("dep"), QString()},
                                             {QStringLiteral("b"), month.first},
                                             {QStringLiteral("e"), month.last}};
        client::ClientDataSet pieces(QStringLiteral("cdsPieces"));
        try {
            m_services.dataModule().OpenSQLData(QStringLiteral("PayReport.PieceWorkSums"), pieces, values);
        } catch (const UserError&) {
            return false; // ends the whole load, without totals
        }
        double pieceWork = 0;
        for (pieces.first(); !pieces.eof(); pieces.next())
            pieceWork += pieces.fieldByName(u"total").asFloat();
        // Set, not added, as the month's row is new. The stored piece-work value is then held back
        // by the true passed to addSalary, so the two do not add up.
        if (m_items.pieceWork >= 0)
            row.income[m_items.pieceWork] = money(pieceWork);
        client::ClientDataSet salary(QStringLiteral("cdsSalary"));
        try {
            m_services.dataModule().OpenSQLData(QStringLiteral("PayReport.SalarySums"), salary, values);
            for (salary.first(); !salary.eof(); salary.next())
                addSalary(row, salary.fieldByName(u"Gz_id").asInteger(), salary.fieldByName(u"total").asFloat(), true);
        } catch (const UserError&) {
            // the month's stored values are left out
        }
        computeTotals(row);
        m_rows.append(row);
    }
    return true;
}

// Adds up the loaded rows without changing them. The label sits in the department field, so a
// window without that column has to place it itself, as the month detail does.
PayReportRow PayReportSums::totals(bool withCount) const
{
    PayReportRow t = emptyRow();
    t.department = QStringLiteral("合计:");
    if (withCount)
        t.code = QStringLiteral("%1条记录").arg(m_rows.size());
    for (const PayReportRow& r : m_rows)
        addMoney(t, r);
    return t;
}

// Groups by department id, not by name, so two departments of the same name stay apart. Each group
// starts as an empty row with its own number and takes the name from the first row met.
QList<PayReportRow> PayReportSums::byDepartment() const
{
    QList<PayReportRow> out;
    for (const PayReportRow& r : m_rows) {
        auto it = std::find_if(out.begin(), out.end(), [&](const PayReportRow& d) { return d.departmentId == r.departmentId; });
        if (it == out.end()) {
            PayReportRow d = emptyRow();
            d.number = QString::number(out.size() + 1);
            d.department = r.department;
            d.departmentId = r.departmentId;
            out.append(d);
            // Appending may move the list's storage and leaves the old iterator invalid, so it is
            // taken again before the money is added.
            it = out.end() - 1;
        }
        addMoney(*it, r);
    }
    return out;
}

// Tells whether the level has anything below it: a row with children counts as a class, and -1
// means that the rows are all single employees.
int PayReportSums::firstClassRow() const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).child > 0)
            return i;
    return -1;
}

} // namespace ledra::payroll
