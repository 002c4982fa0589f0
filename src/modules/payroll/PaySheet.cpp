/*
 * Holds a month's department rows below one parent id and moves that parent down and up the
 * department tree. choose() has to succeed first, because the period and the salary items both
 * come from the employee part. Each move sets the parent and then reads the rows again.
 */
#include "modules/payroll/PaySheet.h"

#include "common/format/NumberFormat.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"

namespace ledra::payroll {
namespace {

const QString kTop = QStringLiteral("00000");
constexpr int kLevelWidth = 5;

} // namespace

PaySheet::PaySheet(forms::FrameworkServices& services)
    : m_services(services)
    , m_employees(services, true)
    , m_parent(kTop)
{
}

bool PaySheet::choose(int period)
{
    if (!m_employees.choose(period))
        return false;
    loadDepartments();
    return true;
}

void PaySheet::loadDepartments()
{
    // Cleared before the call, so a failed call leaves an empty list and not the rows of the
    // previous parent.
    m_departments.clear();
    client::ClientDataSet data(QStringLiteral("cdsDepartments"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_depdata"), {QStringLiteral("@prm_Period"), QStringLiteral("@prm_Pid")},
                                  {m_employees.month().period, m_parent}, data)
        < 0)
        return;
    for (data.first(); !data.eof(); data.next()) {
        DepartmentRow row;
        row.code = data.fieldByName(u"acode").asString().trimmed();
        row.id = data.fieldByName(u"dataid").asString().trimmed();
        row.children = int(data.fieldByName(u"child").asInteger());
        row.figures.departName = data.fieldByName(u"wh_mc").asString().trimmed();
        // Values are appended in the order of the month's items, so a position stands for the same
        // item in each row; compute() runs once they are all there.
        for (const MonthItem& item : m_employees.items())
            row.figures.values.append(RoundTo4Str(data.fieldByName(item.name).asFloat()));
        m_employees.compute(row.figures);
        m_departments.append(row);
    }
}

bool PaySheet::drillDown(int row)
{
    if (row < 0 || row >= m_departments.size() || m_departments.at(row).children == 0)
        return false;
    m_parent = m_departments.at(row).id;
    loadDepartments();
    return true;
}

bool PaySheet::up()
{
    if (m_parent == kTop)
        return false;
    // One level is cut off the end: "000010000200003" gives "0000100002", and "0000100002" gives
    // "00001". A five-character id is shorter than 2 * 5, so it goes to the top.
    m_parent = m_parent.size() >= 2 * kLevelWidth ? m_parent.left(m_parent.size() - kLevelWidth) : kTop;
    loadDepartments();
    return true;
}

} // namespace ledra::payroll
