/*
 * Holds one pay month's salary grid in memory, from choosing the month to sending it back to the
 * server. choose() sets the month and its lock, then reads the items, the tax brackets and the
 * rows in that order, because a row's cells are matched to the items by position and its tax needs
 * the brackets. A changed row goes through compute() before computeTotals() sums the grid. Cells
 * are kept as text and turned into two-decimal amounts for arithmetic. Edits stay in memory until
 * save() sends them, and a locked month takes none.
 */
#include "modules/payroll/SalaryDataEntry.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/payroll/SalaryItems.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

namespace ledra::payroll {
namespace {

// The money kinds of the grid's item columns hold two decimals.
constexpr int kCents = 2;
// The marker row of a saved month.
constexpr int kSavedMarker = -100;

const QString kTotalsCaption = QStringLiteral("合    计");

// Amounts taken from cells pass through here, so the row results, the totals and the saved values
// all work on the same two-decimal figures.
Decimal cellMoney(const QString& text)
{
    return Decimal::fromDouble(StrToMoney(text), kCents);
}

QString cellText(const Decimal& value)
{
    return RoundTo4Str(value.toDouble());
}

QString cellText(double value)
{
    return RoundTo4Str(value);
}

// The names b and e must match the parameters of the month's statements, which take its first and
// last dates.
client::StatementValues monthValues(const PayMonth& month)
{
    return {{QStringLiteral("b"), month.first}, {QStringLiteral("e"), month.last}};
}

} // namespace

// The range test comes first, so 0 or 13 is refused without asking the server. The caller's month
// is written only on success.
bool payMonthOf(forms::FrameworkServices& services, int period, PayMonth& month)
{
    PayMonth m;
    m.period = period;
    if (period < 1 || period > 12 || !services.dataModule().GetPeriodDates(period, m.first, m.last))
        return false;
    month = m;
    return true;
}

// A choice of 5 is returned as 5, while 0 or less asks the server for the current period. The
// result is not checked against the opening period; choose() does that.
int payPeriodOfChoice(forms::FrameworkServices& services, int choice)
{
    if (choice > 0)
        return choice;
    client::DataModuleServices calls(services.dataModule());
    return forms::GetPeriodNo(calls);
}

SalaryDataEntry::SalaryDataEntry(forms::FrameworkServices& services, bool viewOnly)
    : m_services(services)
    , m_viewOnly(viewOnly)
{
}

bool SalaryDataEntry::choose(int period)
{
    // toInt() gives 0 for text that is not a number, and the test below then lets every period
    // from 0 up pass on to payMonthOf().
    const int opening = m_services.dataModule().ReadSysValueCW(QStringLiteral("OpenPeriod")).trimmed().toInt();
    if (period < opening) {
        inform(QStringLiteral("不能选择开账月份前的月份！"));
        return false;
    }
    PayMonth month;
    if (!payMonthOf(m_services, period, month)) {
        inform(QStringLiteral("不能选择开账月份前的月份！"));
        return false;
    }
    client::TdmClient& dm = m_services.dataModule();
    const bool locked = dm.SQLFirstValue(QStringLiteral("SalaryData.Locked"), monthValues(month)).toInt() > 0;
    // The steps below read the month and lock from the members, so these are set early and put
    // back if the items cannot be read. The old items and rows are still in place then, since
    // readItems() replaces its list only on success.
    const PayMonth previous = m_month;
    const bool wasLocked = m_locked;
    m_month = month;
    m_locked = locked;
    // With opening period 3, period 4 gets the offer because 3 >= 3, while period 3 has no earlier
    // month to copy from. This has to run before load(), which then picks up the copied data.
    if (!m_viewOnly && !m_locked && period - 1 >= opening)
        offerCarryOver();
    if (!readItems()) {
        m_month = previous;
        m_locked = wasLocked;
        return false;
    }
    readBrackets();
    load();
    return true;
}

// Stored rows end this before the question is asked, so a month already begun is not mixed with a
// copy of the last one. The statement takes both months' dates: first and last for the target, pb
// and pe for the source.
void SalaryDataEntry::offerCarryOver()
{
    client::TdmClient& dm = m_services.dataModule();
    if (dm.SQLFirstValue(QStringLiteral("SalaryData.RowCount"), monthValues(m_month)).toInt() > 0)
        return;
    if (!confirmed(QStringLiteral("如果本月工资数据需要继承上月的工资数据，请按【确定】按钮。")))
        return;
    PayMonth before;
    if (!payMonthOf(m_services, m_month.period - 1, before))
        return;
    dm.RunSQL(QStringLiteral("SalaryData.CarryOver"),
              {{QStringLiteral("first"), m_month.first},
               {QStringLiteral("last"), m_month.last},
               {QStringLiteral("pb"), before.first},
               {QStringLiteral("pe"), before.last}});
}

bool SalaryDataEntry::readItems()
{
    // Collected apart from m_items, so that a failure halfway leaves the current columns intact
    // and still matching the rows.
    QList<MonthItem> items;
    try {
        client::ClientDataSet rows(QStringLiteral("cdsItems"));
        const bool found = m_locked
            ? m_services.dataModule().OpenSQLData(QStringLiteral("SalaryData.LockedItems"), rows, monthValues(m_month))
            : m_services.dataModule().OpenSQLData(QStringLiteral("SalaryData.OpenItems"), rows, monthValues(m_month));
        if (!found) {
            inform(QStringLiteral("提取工资项目时失败！"));
            return false;
        }
        for (rows.first(); !rows.eof(); rows.next())
            items.append({rows.fieldByName(u"Id").asInteger(), rows.fieldByName(u"Name").asString().trimmed(),
                          rows.fieldByName(u"Type").asString().trimmed().toUpper(), rows.fieldByName(u"Tax").asInteger() == 1});
    } catch (const UserError&) {
        inform(QStringLiteral("提取工资项目时失败！"));
        return false;
    }
    m_items = items;
    return true;
}

void SalaryDataEntry::readBrackets()
{
    readTaxBrackets(m_services, m_brackets);
}

// The caller's list is replaced only after all rows are read. When the read fails, choose()
// carries on and compute() works with the brackets read before.
bool readTaxBrackets(forms::FrameworkServices& services, QList<TaxBracket>& brackets)
{
    client::ClientDataSet rows(QStringLiteral("cdsBrackets"));
    if (!services.dataModule().OpenSQLData(QStringLiteral("SalaryData.TaxBrackets"), rows))
        return false;
    QList<TaxBracket> read;
    // Bracket figures, the rate included, are converted at the money scale and not at the two
    // decimals used for cells.
    const auto money = [&](QStringView field) { return Decimal::fromDouble(rows.fieldByName(field).asFloat(), Decimal::kMoneyScale); };
    for (rows.first(); !rows.eof(); rows.next())
        read.append({int(rows.fieldByName(u"Id").asInteger()), money(u"Min"), money(u"Max"), money(u"Rate"), money(u"Tax")});
    brackets = read;
    return true;
}

void SalaryDataEntry::load()
{
    // Cleared before the read, so a month without data does not go on showing the rows of the
    // month chosen before. The failure path recomputes the totals for the same reason.
    m_rows.clear();
    client::ClientDataSet data(QStringLiteral("cdsData"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_data"), {QStringLiteral("@prm_Period")}, {m_month.period}, data) == -1) {
        computeTotals();
        inform(QStringLiteral("没有本月的工资数据！"));
        return;
    }
    for (data.first(); !data.eof(); data.next()) {
        SalaryRow row;
        row.departName = data.fieldByName(u"DepartName").asString().trimmed();
        row.department = data.fieldByName(u"Department").asString().trimmed();
        row.code = data.fieldByName(u"acode").asString().trimmed();
        row.employeeId = data.fieldByName(u"dataid").asString().trimmed();
        row.name = data.fieldByName(u"wh_mc").asString().trimmed();
        row.account = data.fieldByName(u"Account").asString().trimmed();
        row.rec = data.fieldByName(u"rec").asInteger();
        // The result has a field named after each item. Appending in item order makes values[i]
        // belong to m_items[i], which compute(), setValue() and save() rely on.
        for (const MonthItem& item : std::as_const(m_items))
            row.values.append(cellText(data.fieldByName(item.name).asFloat()));
        compute(row);
        m_rows.append(row);
    }
    computeTotals();
}

// An open month's tax is worked out from the system value TaxIniJe and the brackets; a locked
// month or a view goes by LockedMonthRow(), which gets neither. The row needs one value per item,
// because the tax cell is written by index.
void SalaryDataEntry::compute(SalaryRow& row) const
{
    QList<SalaryItemValue> values;
    for (int i = 0; i < m_items.size(); ++i) {
        const MonthItem& item = m_items.at(i);
        values.append({item.name, item.type, item.taxable, cellMoney(row.values.value(i))});
    }
    const SalaryRowTotals t = m_locked || m_viewOnly
        ? LockedMonthRow(values)
        : OpenMonthRow(values, m_services.dataModule().ReadSysValueCW(QStringLiteral("TaxIniJe")), m_brackets);
    // Whatever the tax cell held is overwritten with the result. A month without a tax item still
    // gets its four totals.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).name == kIncomeTaxItem)
            row.values[i] = cellText(t.tax);
    row.gross = cellText(t.gross);
    row.deductions = cellText(t.deductions);
    row.taxIncluded = cellText(t.taxIncluded);
    row.pay = cellText(t.pay);
}

void SalaryDataEntry::computeTotals()
{
    m_totals = totalsRowOf(m_rows, int(m_items.size()));
}

// Adds up the cells as text already computed, so compute() must have run on every row first. Pay
// cells of 100.10 and 200.20 give 300.30. The identity fields of the result stay empty apart from
// the caption in departName.
SalaryRow totalsRowOf(const QList<SalaryRow>& rows, int items)
{
    SalaryRow totals;
    totals.departName = kTotalsCaption;
    QList<Decimal> sums(items);
    Decimal gross, deductions, taxIncluded, pay;
    for (const SalaryRow& row : rows) {
        for (int i = 0; i < items; ++i)
            sums[i] += cellMoney(row.values.value(i));
        gross += cellMoney(row.gross);
        deductions += cellMoney(row.deductions);
        taxIncluded += cellMoney(row.taxIncluded);
        pay += cellMoney(row.pay);
    }
    for (const Decimal& sum : std::as_const(sums))
        totals.values.append(cellText(sum));
    totals.gross = cellText(gross);
    totals.deductions = cellText(deductions);
    totals.taxIncluded = cellText(taxIncluded);
    totals.pay = cellText(pay);
    return totals;
}

// Typing into the two excluded items would not last: compute() rewrites the tax, and save() sends
// the piece-work pay as 0.
bool SalaryDataEntry::editable(int item) const
{
    if (!hasMonth() || m_locked || m_viewOnly || item < 0 || item >= m_items.size())
        return false;
    const QString& name = m_items.at(item).name;
    return name != kIncomeTaxItem && name != kPieceWorkItem;
}

// The text is kept as typed, without reformatting, and a cell that is not editable is ignored
// silently. The row is computed before the totals because they sum its derived cells.
void SalaryDataEntry::setValue(int row, int item, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || !editable(item))
        return;
    m_rows[row].values[item] = text;
    compute(m_rows[row]);
    computeTotals();
}

// Gives every item a cell, which compute() and addEmployee() need before they write one by index.
SalaryRow SalaryDataEntry::emptyRow() const
{
    SalaryRow row;
    for (int i = 0; i < m_items.size(); ++i)
        row.values.append(QStringLiteral("0"));
    row.gross = row.deductions = row.taxIncluded = row.pay = QStringLiteral("0");
    return row;
}

// Fills a local row and appends it only when every read has succeeded, so a failure leaves the
// grid as it was. The new row exists only in memory until save().
bool SalaryDataEntry::addEmployee(const QString& employeeId)
{
    if (!hasMonth() || m_locked)
        return false;
    for (const SalaryRow& row : std::as_const(m_rows))
        if (row.employeeId == employeeId) {
            inform(QStringLiteral("已经有相同的职员存在，不能再添加该职员！"));
            return false;
        }
    client::TdmClient& dm = m_services.dataModule();
    SalaryRow row = emptyRow();
    try {
        client::ClientDataSet employee(QStringLiteral("cdsEmployee"));
        if (!dm.OpenSQLData(QStringLiteral("SalaryData.Employee"), employee, {{QStringLiteral("id"), employeeId}})) {
            inform(QStringLiteral("提取职员信息时失败！"));
            return false;
        }
        row.employeeId = employeeId;
        row.name = employee.fieldByName(u"wh_mc").asString().trimmed();
        row.code = employee.fieldByName(u"aCode").asString().trimmed();
        row.department = employee.fieldByName(u"Department").asString().trimmed();
        row.departName = employee.fieldByName(u"DepartName").asString().trimmed();
        row.rec = employee.fieldByName(u"Rec").asInteger();
        row.account = employee.fieldByName(u"Account").asString().trimmed();
        // Piece-work pay is taken for the dates of the chosen month; the other items start at 0
        // for the user to fill in.
        const double pieceWork = dm.SQLFirstValue(QStringLiteral("SalaryData.PieceWorkPay"),
                                                  {{QStringLiteral("id"), employeeId},
                                                   {QStringLiteral("b"), m_month.first},
                                                   {QStringLiteral("e"), m_month.last}})
                                     .toDouble();
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i).name == kPieceWorkItem)
                row.values[i] = cellText(pieceWork);
    } catch (const UserError&) {
        inform(QStringLiteral("提取职员信息时失败！"));
        return false;
    }
    compute(row);
    m_rows.append(row);
    computeTotals();
    return true;
}

// The checks come before the question, so the user is asked only about a row that can be removed.
// Rows below it move up by one, which makes indexes held by the caller out of date.
bool SalaryDataEntry::removeEmployee(int row)
{
    if (row < 0 || row >= m_rows.size() || m_locked)
        return false;
    if (!confirmed(QStringLiteral("确认需要删除该职员请按【确定】按钮，否则按【取消】按钮！")))
        return false;
    m_rows.removeAt(row);
    computeTotals();
    return true;
}

bool SalaryDataEntry::save()
{
    if (!hasMonth() || m_locked)
        return false;
    const QStringList names = {QStringLiteral("@lETypeRec"), QStringLiteral("@lGz_id"), QStringLiteral("@szDate"),
                               QStringLiteral("@dTotal")};
    // The values are matched to names by position, so both lists must change together. Each call
    // carries the month's first day as its date and the amount as text.
    const auto write = [&](qint64 rec, qint64 item, const Decimal& value) {
        return m_services.ServerExecuteProc(QStringLiteral("Z_save_dj"), names, {rec, item, m_month.first, value.toString()}, nullptr);
    };
    // The server writes the month when its total row arrives; every value
    // before it is staged, so a refusal leaves the stored month as it was.
    for (const SalaryRow& row : std::as_const(m_rows))
        for (int i = 0; i < m_items.size(); ++i) {
            const MonthItem& item = m_items.at(i);
            // Piece-work pay goes out as 0 whatever its cell shows, while the totals row sent at
            // the end keeps the figure computed on screen.
            const Decimal value = item.name == kPieceWorkItem ? Decimal(0, kCents) : cellMoney(row.values.value(i));
            if (write(row.rec, item.id, value) < 0) {
                inform(QStringLiteral("保存职员") + row.name + QStringLiteral("的工资数据时失败！"));
                return false;
            }
        }
    // The marker takes the place of both the employee and the item, and this call must stay last.
    // Three employees with five items make 15 value calls, and this is the 16th.
    if (write(kSavedMarker, kSavedMarker, cellMoney(m_totals.pay)) < 0) {
        inform(QStringLiteral("保存工资数据时失败！"));
        return false;
    }
    inform(QStringLiteral("保存工资数据成功！"));
    return true;
}

} // namespace ledra::payroll
