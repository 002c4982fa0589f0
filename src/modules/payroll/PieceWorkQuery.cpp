/*
 * Builds a pay table in memory from three server reads, and stores which work orders appear as its
 * columns. read() fills the raw lists; build() can then run repeatedly over them, matching records
 * to employees and orders by id and summing cells, rows and columns. A choice stored by
 * VisibleWorkOrders reaches the cross table only through the next read() and build().
 */
#include "modules/payroll/PieceWorkQuery.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {

// Keeps a reference to the services, which must outlive the table, and its own copy of the month.
// Nothing is read until read() is called.
PieceWorkCrossTable::PieceWorkCrossTable(forms::FrameworkServices& services, const PayMonth& month)
    : m_services(services)
    , m_month(month)
{
}

// Each list is cleared only after its own query has answered, so after an early stop the lists can
// stem from different reads. build() then skips the records whose ids match nothing.
void PieceWorkCrossTable::read()
{
    client::TdmClient& dm = m_services.dataModule();
    client::ClientDataSet employees(QStringLiteral("cdsEmployees"));
    if (!dm.OpenSQLData(QStringLiteral("PieceWorkQuery.Employees"), employees))
        return;
    m_employees.clear();
    for (employees.first(); !employees.eof(); employees.next())
        m_employees.append({employees.fieldByName(u"EId").asString(), employees.fieldByName(u"EName").asString(),
                            employees.fieldByName(u"DId").asString(), employees.fieldByName(u"DName").asString(),
                            employees.fieldByName(u"aCode").asString()});
    client::ClientDataSet orders(QStringLiteral("cdsOrders"));
    if (!dm.OpenSQLData(QStringLiteral("PieceWorkQuery.ShownOrders"), orders))
        return;
    m_orders.clear();
    for (orders.first(); !orders.eof(); orders.next())
        m_orders.append({orders.fieldByName(u"id").asInteger(), orders.fieldByName(u"name").asString()});
    client::ClientDataSet records(QStringLiteral("cdsRecords"));
    if (!dm.OpenSQLData(QStringLiteral("PieceWorkQuery.Records"), records,
                        {{QStringLiteral("b"), m_month.first}, {QStringLiteral("e"), m_month.last}}))
        return;
    m_records.clear();
    for (records.first(); !records.eof(); records.next())
        m_records.append({records.fieldByName(u"zcid").asString(), records.fieldByName(u"workoid").asInteger(),
                          records.fieldByName(u"total").asFloat()});
}

void PieceWorkCrossTable::build(const QString& filter)
{
    m_rows.clear();
    for (const Employee& e : std::as_const(m_employees)) {
        // Employees without a department carry an empty id, so kOther is compared as an empty
        // string.
        if (filter != kAll && e.department != (filter == kOther ? QString() : filter))
            continue;
        Row row;
        // Numbers count the rows kept by the filter, so they start at 1 for each department.
        row.number = QString::number(m_rows.size() + 1);
        row.code = e.code;
        row.name = e.name;
        // "other" is the read's word for a department that is not found.
        row.department = e.departmentName == u"other" ? QStringLiteral("其它") : e.departmentName;
        row.departmentId = e.department;
        row.employeeId = e.id;
        // One cell per shown order, at the order's own index in m_orders; the loop over the
        // records finds its cell by that index.
        row.amounts = QStringList(m_orders.size(), QStringLiteral("0"));
        m_rows.append(row);
    }
    for (const Record& r : std::as_const(m_records)) {
        const auto employee = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.employeeId == r.employee; });
        const auto order = std::find_if(m_orders.cbegin(), m_orders.cend(), [&](const Order& o) { return o.id == r.order; });
        if (employee == m_rows.end() || order == m_orders.cend())
            continue; // an employee not shown or a hidden work order counts nowhere
        QString& cell = employee->amounts[order - m_orders.cbegin()];
        // Several records of one employee and order add up here. The running sum is kept as text
        // and rounded at each step: amounts 12.5 and 7.25 take the cell from 0 to 12.5 to 19.75.
        cell = RoundTo4Str(StrToMoney(cell) + StrToMoney(RoundTo4Str(r.amount)));
    }
    // Starts afresh because the column sums are appended below; kept amounts would make the totals
    // row longer with each build.
    m_totals = Row{};
    m_totals.name = QStringLiteral("合 计");
    QList<double> columnSums(m_orders.size(), 0);
    double all = 0;
    for (Row& row : m_rows) {
        double sum = 0;
        for (int i = 0; i < row.amounts.size(); ++i) {
            // Sums are taken from the cell's text, so the totals agree with the rounded amounts on
            // screen.
            const double amount = StrToMoney(row.amounts.at(i));
            sum += amount;
            columnSums[i] += amount;
        }
        // Without shown orders a row's total stays empty, while the totals row still gets a
        // rounded 0.
        if (!m_orders.isEmpty())
            row.total = RoundTo4Str(sum);
        all += sum;
    }
    for (const double s : std::as_const(columnSums))
        m_totals.amounts.append(RoundTo4Str(s));
    m_totals.total = RoundTo4Str(all);
}

VisibleWorkOrders::VisibleWorkOrders(forms::FrameworkServices& services)
    : m_services(services)
{
}

bool VisibleWorkOrders::load()
{
    m_rows.clear();
    client::ClientDataSet orders(QStringLiteral("cdsOrders"));
    if (!m_services.dataModule().OpenSQLData(QStringLiteral("PieceWorkQuery.AllOrders"), orders))
        return false;
    for (orders.first(); !orders.eof(); orders.next()) {
        // A dis_fs of 0 means shown; save() writes the flag back with the same inverted sense.
        // Both flags start equal, so an untouched row is not stored.
        const bool shown = orders.fieldByName(u"dis_fs").asInteger() == 0;
        m_rows.append({orders.fieldByName(u"KName").asString(), orders.fieldByName(u"OName").asString(),
                       orders.fieldByName(u"Oid").asInteger(), shown, shown});
    }
    return true;
}

bool VisibleWorkOrders::save(bool& changed)
{
    changed = false;
    // This also holds for an empty list, so saving without rows is refused too.
    if (std::none_of(m_rows.cbegin(), m_rows.cend(), [](const Row& r) { return r.shown; })) {
        inform(QStringLiteral("不能让所有的工序项目都不显示。"));
        return false;
    }
    try {
        for (Row& r : m_rows) {
            if (r.shown == r.shownAsRead)
                continue;
            m_services.dataModule().RunSQL(QStringLiteral("PieceWorkQuery.SetHidden"),
                                           {{QStringLiteral("hidden"), r.shown ? 0 : 1}, {QStringLiteral("id"), r.id}});
            // Reached only when the statement did not throw. If a later row is refused, the loop
            // ends with the message, the result is still true, and changed tells of the rows
            // already stored.
            r.shownAsRead = r.shown;
            changed = true;
        }
    } catch (const UserError& refusal) {
        inform(refusal.message());
    }
    return true;
}

} // namespace ledra::payroll
