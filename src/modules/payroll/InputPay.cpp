/*
 * Holds a pay month as text cells and turns them into two-decimal amounts for the arithmetic.
 * load() has to run first: it settles the lock, the item columns and the tax column before the
 * rows are filled, because a row's values are indexed by the income items followed by the
 * deduction items. compute() derives a row's four results and computeTotals() sums those result
 * texts, so a changed row must be computed before the totals. setValue() and computeTax() keep
 * that order and mark the month changed; save() sends the cells to the server value by value and
 * clears the mark.
 */
#include "modules/payroll/InputPay.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/payroll/SalaryItems.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {
namespace {

// Cells are read at two decimals before they are added, which keeps the binary fractions of double
// out of the sums.
constexpr int kCents = 2;
// The item under which the form stores an employee's basic pay, and the
// marker rows of a saved and of an allocated month.
constexpr qint64 kBasicPayOfRecord = -1, kSavedMarker = -100, kAllocatedMarker = -400;

const QString kConnectionLost = QStringLiteral("连接服务器出错。请检查网络！");

Decimal cellMoney(const QString& text)
{
    return Decimal::fromDouble(StrToMoney(text), kCents);
}

QString cellText(const Decimal& value)
{
    return RoundTo4Str(value.toDouble());
}

double asReal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

// The names pair by position with the values of both Z_HQ_gzdj calls: an employee's rec or a
// marker, then the start and the end of the month.
const QStringList kRowsOf = {QStringLiteral("@lEID"), QStringLiteral("@szStartDate"), QStringLiteral("@szEndDate")};

} // namespace

InputPay::InputPay(forms::FrameworkServices& services)
    : m_services(services)
{
}

// Ends a failed load: the totals row is rebuilt from the rows and items read so far, so it does
// not keep the figures of a month loaded earlier. The fixed false lets load() return the call
// directly.
bool InputPay::fail()
{
    inform(kConnectionLost);
    computeTotals();
    return false;
}

bool InputPay::load(const PayMonth& month)
{
    client::TdmClient& dm = m_services.dataModule();
    m_month = month;
    m_rows.clear();
    m_changed = m_hasData = m_locked = false;
    // With current period 5, months up to 5 take typing unless they are locked, and month 6 is for
    // viewing.
    m_editable = month.period <= m_services.GetAccPeriod();
    m_threshold = dm.ReadSysValueCW(QStringLiteral("TaxIniJe"));
    // Any text but "0", an empty one included, leaves the piece-work pay in the tax base.
    m_pieceWorkTaxed = dm.ReadSysValueCW(QStringLiteral("TaxWorkOrder")).trimmed() != u"0";

    try {
        client::ClientDataSet marker(QStringLiteral("cdsLock"));
        // The marker stands where an employee's rec goes in readValues(). A marker row with a
        // total other than 0 locks the month; a row of 0 does not.
        if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_gzdj"), kRowsOf, {kAllocatedMarker, month.first, month.last}, marker) < 0)
            return fail();
        for (marker.first(); !marker.eof(); marker.next())
            if (!cellMoney(marker.fieldByName(u"Total").asString()).isZero())
                m_locked = m_hasData = true;
        readBrackets();
        // The items must be known before the employees, since readEmployees() gives a row one
        // value per item.
        if (!readItems() || !readEmployees())
            return fail();
        if (m_locked)
            inform(QStringLiteral("本月工资已经分配，工资数据只能查看，不能编辑。"));
        for (InputPayRow& row : m_rows) {
            bool hasData = false;
            // A locked month shows the basic pay stored with it, while an unlocked one keeps the
            // pay of the employee record that readEmployees() has put in the row.
            if (!readValues(row, month, m_locked, &hasData) || !readPieceWork(row))
                return fail();
            m_hasData = m_hasData || hasData;
        }
    } catch (const UserError&) {
        return fail();
    }
    // The offer comes before compute() so that copied values enter the results. Period 1 is left
    // out because the month before it would be period 0.
    if (editable() && !m_hasData && month.period > 1)
        offerCopy();
    if (!m_hasData)
        m_changed = true; // the values on screen exist nowhere else
    for (InputPayRow& row : m_rows)
        compute(row);
    computeTotals();
    return true;
}

// Missing brackets do not stop the load: a false answer leaves an empty list, and the other data
// is still read. A UserError thrown here does end in fail().
void InputPay::readBrackets()
{
    if (!readTaxBrackets(m_services, m_brackets))
        m_brackets.clear();
}

bool InputPay::readItems()
{
    m_income.clear();
    m_deductions.clear();
    m_taxColumn = -1;
    client::ClientDataSet items(QStringLiteral("cdsItems"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_xm"), {}, {}, items) < 0)
        return false;
    for (items.first(); !items.eof(); items.next()) {
        if (items.fieldByName(u"state").asString().trimmed() != u"Enabled")
            continue;
        // An item of any type other than "I" is treated as a deduction. The type is upper-cased
        // first, so "i" counts as income too.
        const MonthItem item{items.fieldByName(u"id").asInteger(), items.fieldByName(u"name").asString().trimmed(),
                             items.fieldByName(u"type").asString().trimmed().toUpper(), items.fieldByName(u"tax").asInteger() == 1};
        (item.type == u"I" ? m_income : m_deductions).append(item);
    }
    // The tax column can be found only after the loop, when the number of incomes is final. With 3
    // incomes and the tax item second among the deductions it is 3 + 1 = 4. An income item with
    // the tax id is not considered.
    for (int i = 0; i < m_deductions.size(); ++i)
        if (m_deductions.at(i).id == kIncomeTaxItemId)
            m_taxColumn = int(m_income.size()) + i;
    return true;
}

bool InputPay::readEmployees()
{
    client::ClientDataSet employees(QStringLiteral("cdsEmployees"));
    // No employee (or no row for a locked month) leaves the totals row alone.
    if (!m_services.dataModule().OpenSQLData(QStringLiteral("InputPay.Employees"), employees,
                                             {{QStringLiteral("b"), m_month.first},
                                              {QStringLiteral("e"), m_month.last},
                                              {QStringLiteral("locked"), m_locked ? 1 : 0}}))
        return true;
    const qsizetype values = m_income.size() + m_deductions.size();
    for (employees.first(); !employees.eof(); employees.next()) {
        InputPayRow row;
        row.rec = employees.fieldByName(u"Rec").asInteger();
        row.name = employees.fieldByName(u"FullName").asString().trimmed();
        row.account = employees.fieldByName(u"Account").asString().trimmed();
        row.code = employees.fieldByName(u"UserCode").asString().trimmed();
        row.employeeId = employees.fieldByName(u"TypeID").asString().trimmed();
        row.department = employees.fieldByName(u"Department").asString().trimmed();
        const QString departName = employees.fieldByName(u"DepartName").asString().trimmed();
        row.departName = departName.isEmpty() ? QStringLiteral("其它") : departName;
        row.basicPay = RoundTo4Str(employees.fieldByName(u"Pay").asFloat());
        row.pieceWork = QStringLiteral("0");
        // An empty text per item makes every index that valueOfItem() can answer valid in this
        // row.
        for (qsizetype i = 0; i < values; ++i)
            row.values.append(QString());
        m_rows.append(row);
    }
    return true;
}

// Turns an item id into its index in InputPayRow::values. With 3 incomes, the first deduction
// answers 3. An id that is not among the enabled items answers -1.
int InputPay::valueOfItem(qint64 id) const
{
    for (int i = 0; i < m_income.size(); ++i)
        if (m_income.at(i).id == id)
            return i;
    for (int i = 0; i < m_deductions.size(); ++i)
        if (m_deductions.at(i).id == id)
            return int(m_income.size()) + i;
    return -1;
}

// Overwrites the cells that have a stored row and leaves the others as they are; when an item
// occurs twice, the later row wins. hasData may be null, and it is set by any stored row, even one
// whose item has no column or whose basic pay is skipped.
bool InputPay::readValues(InputPayRow& row, const PayMonth& month, bool withBasicPay, bool* hasData)
{
    client::ClientDataSet stored(QStringLiteral("cdsValues"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_HQ_gzdj"), kRowsOf, {row.rec, month.first, month.last}, stored) < 0)
        return false;
    for (stored.first(); !stored.eof(); stored.next()) {
        const qint64 item = stored.fieldByName(u"SalaryID").asInteger();
        const QString total = RoundTo4Str(asReal(stored.fieldByName(u"Total").value()));
        if (hasData)
            *hasData = true;
        if (item == kBasicPayOfRecord) {
            if (withBasicPay)
                row.basicPay = total;
            continue;
        }
        // A value whose item is no longer enabled has no column: not shown, not saved again.
        if (const int value = valueOfItem(item); value >= 0)
            row.values[value] = total;
    }
    return true;
}

// Asks by employeeId, not by rec as readValues() does. The 0.0 only fills the place of @dTotal;
// the result is taken from the output parameters, and an absent one counts as 0.
bool InputPay::readPieceWork(InputPayRow& row)
{
    controls::TParams out;
    if (m_services.ServerExecuteProc(QStringLiteral("P_GZ_GetPieceTotal"),
                                     {QStringLiteral("@szETypeID"), QStringLiteral("@szStartDate"), QStringLiteral("@szEndDate"),
                                      QStringLiteral("@dTotal")},
                                     {row.employeeId, m_month.first, m_month.last, 0.0}, &out)
        < 0)
        return false;
    const controls::TParam* total = out.FindParam(u"@dTotal");
    row.pieceWork = RoundTo4Str(total ? asReal(total->Value) : 0.0);
    return true;
}

// Fills the rows from the month before if that month has values and the user agrees. No hasData
// flag is passed, so m_hasData stays false and load() marks the month changed until it is saved.
void InputPay::offerCopy()
{
    PayMonth previous;
    if (!payMonthOf(m_services, m_month.period - 1, previous))
        return;
    if (m_services.dataModule()
            .SQLFirstValue(QStringLiteral("InputPay.PreviousValues"),
                           {{QStringLiteral("b"), previous.first}, {QStringLiteral("e"), previous.last}})
            .toInt()
        <= 0)
        return;
    if (!confirmed(QStringLiteral("是否复制上月的工资项目数据？")))
        return;
    // The basic pay and the piece-work pay are the month's own, not copied.
    try {
        // A failure here is told but does not make load() fail, and the values copied up to that
        // point stay in the rows.
        for (InputPayRow& row : m_rows)
            if (!readValues(row, previous, false, nullptr)) {
                inform(kConnectionLost);
                return;
            }
    } catch (const UserError&) {
        inform(kConnectionLost);
    }
}

// Basic pay 3000, piece-work pay 500, incomes 200 and deductions 300, of which 100 is tax, give
// gross 3700, deductions 300, pay 3400 and taxIncluded 3500: the net pay with the tax added back.
void InputPay::compute(InputPayRow& row) const
{
    Decimal gross = cellMoney(row.basicPay) + cellMoney(row.pieceWork), deductions;
    for (int i = 0; i < row.values.size(); ++i)
        (i < m_income.size() ? gross : deductions) += cellMoney(row.values.at(i));
    const Decimal tax = m_taxColumn >= 0 ? cellMoney(row.values.value(m_taxColumn)) : Decimal(0, kCents);
    row.gross = cellText(gross);
    row.deductions = cellText(deductions);
    row.pay = cellText(gross - deductions);
    row.taxIncluded = cellText(gross - deductions + tax);
}

// Sums the result texts of the rows rather than deriving them again, so compute() must have run on
// a row that changed. The sums follow the item order, which lets the totals row share the column
// indexes of the other rows.
void InputPay::computeTotals()
{
    InputPayRow totals;
    totals.departName = QStringLiteral("合计");
    Decimal basic, piece, gross, deductions, pay, taxIncluded;
    QList<Decimal> sums(m_income.size() + m_deductions.size());
    for (const InputPayRow& row : std::as_const(m_rows)) {
        basic += cellMoney(row.basicPay);
        piece += cellMoney(row.pieceWork);
        for (qsizetype i = 0; i < sums.size(); ++i)
            sums[i] += cellMoney(row.values.value(i));
        gross += cellMoney(row.gross);
        deductions += cellMoney(row.deductions);
        pay += cellMoney(row.pay);
        taxIncluded += cellMoney(row.taxIncluded);
    }
    totals.basicPay = cellText(basic);
    totals.pieceWork = cellText(piece);
    for (const Decimal& sum : std::as_const(sums))
        totals.values.append(cellText(sum));
    totals.gross = cellText(gross);
    totals.deductions = cellText(deductions);
    totals.pay = cellText(pay);
    totals.taxIncluded = cellText(taxIncluded);
    m_totals = totals;
}

// Does nothing for a month that is not editable or an index out of range. A typed income does not
// alter the tax cell; that waits for computeTax().
void InputPay::setValue(int row, int value, const QString& text)
{
    if (!editable() || row < 0 || row >= m_rows.size() || value < 0 || value >= m_rows.at(row).values.size())
        return;
    m_rows[row].values[value] = RoundTo4Str(StrToMoney(text));
    compute(m_rows[row]);
    computeTotals();
    m_changed = true;
}

bool InputPay::computeTax()
{
    if (m_taxColumn < 0) {
        inform(QStringLiteral("没有设置个人所得税项目。"));
        return false;
    }
    // One tax other than 0 is enough to ask, since typed taxes are overwritten too. A refusal
    // leaves all rows untouched.
    for (const InputPayRow& row : std::as_const(m_rows))
        if (!cellMoney(row.values.value(m_taxColumn)).isZero()) {
            if (!confirmed(QStringLiteral("已经有个人所得税数据,重新计算后将刷新这些数据,是否继续？")))
                return false;
            break;
        }
    // Basic pay 5000, piece-work pay 800, taxable incomes 200 and taxable deductions 300 give a
    // base of 5700, or 4900 when piece-work pay is not taxed.
    for (InputPayRow& row : m_rows) {
        // The base: the basic pay, the piece-work pay unless "TaxWorkOrder"
        // is "0", the taxable incomes less the taxable deductions.
        Decimal base = cellMoney(row.basicPay);
        if (m_pieceWorkTaxed)
            base += cellMoney(row.pieceWork);
        for (int i = 0; i < m_income.size(); ++i)
            if (m_income.at(i).taxable)
                base += cellMoney(row.values.at(i));
        for (int i = 0; i < m_deductions.size(); ++i)
            if (m_deductions.at(i).taxable && m_deductions.at(i).id != 0)
                base -= cellMoney(row.values.at(int(m_income.size()) + i));
        // The tax is itself a deduction, so the row has to be computed again once its cell is set.
        row.values[m_taxColumn] = cellText(IncomeTaxOf(base, m_threshold, m_brackets));
        compute(row);
    }
    computeTotals();
    m_changed = true;
    return true;
}

// Stops at the first refusal or UserError and leaves m_changed and m_hasData as they were, so the
// month still counts as unsaved.
bool InputPay::save()
{
    const QStringList names = {QStringLiteral("@lETypeRec"), QStringLiteral("@lGz_id"), QStringLiteral("@szDate"),
                               QStringLiteral("@dTotal")};
    const auto write = [&](qint64 rec, qint64 item, const Decimal& value) {
        return m_services.ServerExecuteProc(QStringLiteral("Z_save_dj"), names, {rec, item, m_month.first, value.toString()}, nullptr) >= 0;
    };
    // The month's total: the net pay of every row (the basic and piece-work pay with the incomes, less the deductions).
    Decimal total(0, kCents);
    for (const InputPayRow& row : std::as_const(m_rows))
        total += cellMoney(row.pay);
    try {
        // The server stages every value and writes the month with its total row.
        for (const InputPayRow& row : std::as_const(m_rows)) {
            for (int i = 0; i < row.values.size(); ++i) {
                // Undoes the joint index: with 3 incomes, value 4 is deduction 1.
                const MonthItem& item = i < m_income.size() ? m_income.at(i) : m_deductions.at(i - m_income.size());
                if (!write(row.rec, item.id, cellMoney(row.values.at(i)))) {
                    inform(kConnectionLost);
                    return false;
                }
            }
            if (!write(row.rec, kBasicPayOfRecord, cellMoney(row.basicPay))) {
                inform(kConnectionLost);
                return false;
            }
        }
        // This row has to come last, because the server writes the month on receiving it. The
        // marker fills both the employee and the item place.
        if (!write(kSavedMarker, kSavedMarker, total)) {
            inform(kConnectionLost);
            return false;
        }
    } catch (const UserError&) {
        inform(kConnectionLost);
        return false;
    }
    inform(QStringLiteral("工资数据保存成功。"));
    m_changed = false;
    m_hasData = true;
    return true;
}

} // namespace ledra::payroll
