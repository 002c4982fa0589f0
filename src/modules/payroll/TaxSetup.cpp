/*
 * Holds the income-tax settings apart from their windows. One class edits the threshold and the
 * taxable flags of the salary items, keeps them in memory and writes them back on save. The other
 * reads the same stored threshold with the tax brackets and works out a trial tax as text. Each
 * needs load() before its data means anything, and a threshold saved by the first reaches the
 * second at its next load.
 */
#include "modules/payroll/TaxSetup.h"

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

const QString kThreshold = QStringLiteral("TaxIniJe");

} // namespace

TaxSetup::TaxSetup(forms::FrameworkServices& services)
    : m_services(services)
{
}

void TaxSetup::load()
{
    m_threshold = m_services.ReadSysValue(kThreshold);
    // Rows and the changed flag are reset before the query, so a failed query leaves an empty list
    // and not the rows of an earlier load.
    m_rows.clear();
    m_changed = false;
    client::ClientDataSet items(QStringLiteral("cdsItems"));
    if (!m_services.dataModule().OpenSQLData(QStringLiteral("TaxSetup.Items"), items))
        return;
    for (items.first(); !items.eof(); items.next()) {
        const QString name = items.fieldByName(u"Name").asString().trimmed();
        // The tax cannot be part of the base it is computed from, so its own item is not offered.
        if (name == kIncomeTaxItem)
            continue;
        m_rows.append({items.fieldByName(u"Id").asInteger(), name,
                       items.fieldByName(u"Tax").asInteger() == 1 ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

// Counts as a change even when the amount stays the same, because the old text is not compared.
void TaxSetup::leaveThreshold(const QString& text)
{
    m_threshold = RoundTo4Str(StrToMoney(text));
    m_changed = true;
}

// A row out of range is ignored and does not mark the setup as changed.
void TaxSetup::toggle(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QString& flag = m_rows[row].flag;
    flag = flag == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    m_changed = true;
}

// Writes the threshold first and then each row's flag, toggled or not. A UserError stops the
// remaining writes; m_changed is then left as it was, and the next save starts again from the
// threshold.
bool TaxSetup::save()
{
    bool saved = true;
    try {
        m_services.dataModule().WriteSysValue(kThreshold, m_threshold);
        for (const Row& row : std::as_const(m_rows))
            m_services.dataModule().RunSQL(QStringLiteral("TaxSetup.SetTaxable"),
                                           {{QStringLiteral("id"), row.id}, {QStringLiteral("tax"), row.flag == u"1" ? 1 : 0}});
    } catch (const UserError&) {
        saved = false;
    }
    if (!saved) {
        forms::ShowMsg(QStringLiteral("不能保存个人所得税设置，请检查数据的准确性"), QString(), forms::TMsgKind::mkWarning,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    m_changed = false;
    inform(QStringLiteral("个人所得税设置保存成功"));
    return true;
}

TaxRates::TaxRates(forms::FrameworkServices& services)
    : m_services(services)
{
}

void TaxRates::load()
{
    m_thresholdText = m_services.ReadSysValue(kThreshold);
    m_rows.clear();
    client::ClientDataSet brackets(QStringLiteral("cdsBrackets"));
    if (!m_services.dataModule().OpenSQLData(QStringLiteral("SalaryData.TaxBrackets"), brackets))
        return;
    for (brackets.first(); !brackets.eof(); brackets.next()) {
        const double rate = brackets.fieldByName(u"Rate").asFloat();
        // The amounts are kept as display text, and calculate() parses them back. The rate is a
        // fraction, so 0.1 is shown as 10 with a percent sign, while rawRate keeps the unrounded
        // value for the calculation.
        m_rows.append({RoundTo4Str(brackets.fieldByName(u"Min").asFloat()), RoundTo4Str(brackets.fieldByName(u"Max").asFloat()),
                       RoundTo4Str(StrToMoney(RoundTo4Str(rate)) * 100) + u'%', RoundTo4Str(brackets.fieldByName(u"Tax").asFloat()), rate});
    }
    // Treats the last row as the open-ended top bracket, which relies on the query delivering the
    // brackets in ascending order.
    if (!m_rows.isEmpty())
        m_rows.last().max = QStringLiteral("+∞");
}

QString TaxRates::thresholdLabel() const
{
    return QStringLiteral("起征金额:") + m_thresholdText;
}

// Taxes the excess over the threshold: the part above the bracket's min at its rate, plus the
// bracket's fixed tax. With threshold 1000 and a bracket from 500 to 2000 at 0.1 with tax 25, an
// income of 1800 has an excess of 800 and gives (800 - 500) × 0.1 + 25 = 55.
QString TaxRates::calculate(const QString& incomeText) const
{
    const double income = StrToMoney(incomeText);
    const double threshold = StrToMoney(m_thresholdText);
    const double excess = income - threshold;
    const Row* chosen = nullptr;
    if (excess > 0 && !m_rows.isEmpty()) {
        // The top bracket is the default, so an excess that no row matches falls there and the
        // search need not rely on parsing "+∞". A bracket excludes its min and includes its max,
        // so an excess equal to a max stays in the lower one.
        chosen = &m_rows.last();
        for (const Row& row : m_rows)
            if (StrToMoney(row.min) < excess && excess <= StrToMoney(row.max)) {
                chosen = &row;
                break;
            }
    }
    const double result = chosen ? (excess - StrToMoney(chosen->min)) * chosen->rawRate + StrToMoney(chosen->tax) : 0;
    // Also covers the case without a bracket, where the result is 0, so chosen is not null below.
    if (result <= 0.0001)
        return QStringLiteral("个人所得税: 0.00  [") + RoundTo4Str(income) + u']';
    return QStringLiteral("个人所得税:%1+((%2-%3-%4)×%5)=%6 [%2]")
        .arg(RoundTo4Str(StrToMoney(chosen->tax)), RoundTo4Str(income), RoundTo4Str(threshold), RoundTo4Str(StrToMoney(chosen->min)),
             RoundTo4Str(chosen->rawRate), RoundTo4Str(result));
}

} // namespace ledra::payroll
