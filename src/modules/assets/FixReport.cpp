/*
 * Builds a report as rows of finished text cells. fill() empties the rows, reads them with the
 * reader of the report's kind and closes with the total row. The cells are also the working data:
 * the last pass of readWorkload() and the sums of addTotalRow() parse figures back out of them by
 * column number. Captions, the order in which cells are appended and those column numbers
 * therefore have to change together.
 */
#include "modules/assets/FixReport.h"

#include "common/numeric/Decimal.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::assets {
namespace {

constexpr int kMoney = Decimal::kMoneyScale;
constexpr int kQuantity = Decimal::kQuantityScale;

// An amount the way the reports show it: at most 4 decimals, no trailing zeros.
QString round4(const Decimal& d)
{
    return d.rescaled(kMoney).normalized().toString();
}

// A cell as a money figure of 2 decimals (empty or not a number: 0).
Decimal money(const QString& cell)
{
    return Decimal::parse(cell).value_or(Decimal()).rescaled(2);
}

QString whole(const Decimal& d)
{
    return d.rescaled(0).toString();
}

// The order matters beyond the header: readDepreciation() appends its cells in this order, and
// addTotalRow() picks its columns by position, where 9 is 本期计提折旧.
const char16_t* const kDepreciationCaptions[] = {u"行号",         u"编号",         u"固定资产名称",
                                                 u"入账日期",     u"已计提月份",   u"预计使用月份(工作量)",
                                                 u"期初原值",     u"期初累计折旧", u"月折旧率(%)",
                                                 u"本期计提折旧", u"本年累计折旧", u"总累计折旧"};
// readWorkload() counts on these positions: 2 is the asset's code, 5 the period's workload and 6
// the cumulative figure.
const char16_t* const kWorkloadCaptions[] = {u"行号", u"期间", u"编号", u"固定资产名称", u"工作总量", u"本期工作量", u"期末累计工作量"};

} // namespace

FixReport::FixReport(forms::FrameworkServices& services, QChar kind)
    : m_services(services)
    , m_kind(kind.toUpper())
{
}

QString FixReport::caption() const
{
    return m_kind == u'L' ? QStringLiteral("累计工作量查询") : QStringLiteral("固定资产折旧表");
}

QStringList FixReport::captions() const
{
    QStringList out;
    if (m_kind == u'L')
        for (const char16_t* c : kWorkloadCaptions)
            out.append(QString::fromUtf16(c));
    else
        for (const char16_t* c : kDepreciationCaptions)
            out.append(QString::fromUtf16(c));
    return out;
}

void FixReport::fill(const FixReportConditions& conditions)
{
    m_rows.clear();
    if (m_kind == u'L') {
        m_periodText = QStringLiteral("%1 至 %2").arg(conditions.first).arg(conditions.second);
        readWorkload(conditions.first, conditions.second, conditions.baseId);
    } else {
        m_periodText = QString::number(conditions.first);
        readDepreciation(conditions.first);
    }
    // Added last, because the readers number rows from the size of m_rows and readWorkload()
    // compares neighbouring rows; a total row already present would disturb both. It is added even
    // when the reader returned early.
    addTotalRow();
}

void FixReport::readDepreciation(int period)
{
    client::TdmClient& dm = m_services.dataModule();
    client::ClientDataSet rows(QStringLiteral("cdsExecSql"));
    if (!dm.OpenSQLData(QStringLiteral("AssetReport.Depreciation"), rows,
                        {{QStringLiteral("p"), period}, {QStringLiteral("y"), dm.ReadSysValueCW(QStringLiteral("CurrentYear")).toInt()}}))
        return;
    // The statement's amounts arrive as integers whose last kMoney digits are decimals, so they
    // are read at that scale and never pass through floating point.
    const auto amount = [&](const char16_t* field) { return round4(Decimal(rows.fieldByName(field).asInteger(), kMoney)); };
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString day = rows.fieldByName(u"nday").asString().trimmed();
        // Only the first ten characters count, so "2024/03/05 10:20:00" becomes "2024-03-05",
        // parses, and is shown as "2024/03/05". Text that does not parse is shown as it was read.
        const QDate date = QDate::fromString(day.left(10).replace(u'/', u'-'), QStringLiteral("yyyy-MM-dd"));
        m_rows.append({QString::number(m_rows.size() + 1), rows.fieldByName(u"aCode").asString().trimmed(),
                       rows.fieldByName(u"wh_mc").asString().trimmed(), date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : day,
                       rows.fieldByName(u"A_mon").asString().trimmed(), rows.fieldByName(u"P_mon").asString().trimmed(), amount(u"O_total"),
                       amount(u"qLS_dep"), amount(u"Month_Rate"), amount(u"Total1"), amount(u"YearDep"), amount(u"AllYearDep")});
    }
}

// The rows of one asset have to arrive together with their periods ascending, since the final pass
// compares each code with that of the row above. It runs from the bottom up, so each step uses a
// figure already corrected. With workloads 20, 80 and 50 and a last cumulative figure of 300, the
// middle row becomes 300 - 50 = 250 and the first 250 - 80 = 170. The figure computed from the
// query thus survives only in an asset's last row.
void FixReport::readWorkload(int first, int last, const QString& category)
{
    client::TdmClient& dm = m_services.dataModule();
    client::StatementValues values{{QStringLiteral("s"), first},
                                   {QStringLiteral("e"), last},
                                   {QStringLiteral("y"), dm.ReadSysValueCW(QStringLiteral("CurrentYear")).toInt()}};
    // A category of "0" or none takes every one.
    if (const qint64 c = category.trimmed().toLongLong(); c > 0)
        values.append({QStringLiteral("c"), c});
    client::ClientDataSet rows(QStringLiteral("cdsExecSql"));
    if (!dm.OpenSQLData(QStringLiteral("AssetReport.Workload"), rows, values))
        return;
    for (rows.first(); !rows.eof(); rows.next()) {
        // startUsed counts whole units while toEnd carries kQuantity decimals, so the first is
        // brought to the same scale before they are added.
        const Decimal cumulative = Decimal::fromInt(rows.fieldByName(u"startUsed").asInteger()).rescaled(kQuantity)
            + Decimal(rows.fieldByName(u"toEnd").asInteger(), kQuantity);
        m_rows.append({QString::number(m_rows.size() + 1), rows.fieldByName(u"period").asString().trimmed(),
                       rows.fieldByName(u"aCode").asString().trimmed(), rows.fieldByName(u"wh_mc").asString().trimmed(),
                       rows.fieldByName(u"Qty1").asString().trimmed(), whole(Decimal(rows.fieldByName(u"Qty2").asInteger(), kQuantity)),
                       whole(cumulative)});
    }
    // Each earlier period of an asset: the cumulative figure of the period
    // after it less that period's workload.
    for (qsizetype i = m_rows.size() - 1; i >= 1; --i)
        if (m_rows.at(i).at(2) == m_rows.at(i - 1).at(2))
            m_rows[i - 1][6] = round4(money(m_rows.at(i).at(6)) - money(m_rows.at(i).at(5)));
}

void FixReport::addTotalRow()
{
    // The cumulative workload (6) is left out because it already contains the earlier periods, and
    // the monthly rate (8) because a sum of rates means nothing.
    const QList<int> summed = m_kind == u'L' ? QList<int>{5} : QList<int>{5, 6, 7, 9, 10, 11};
    // As wide as the header, so the columns that are not summed stay as empty cells.
    QStringList total(captions().size());
    // Column 2 is the asset's code in the workload report and its name in the depreciation table.
    total[2] = QStringLiteral("合    计");
    for (int column : summed) {
        Decimal sum = Decimal(0, 2);
        // Each cell is brought to 2 decimals before it is added, so the total can differ slightly
        // from the exact sum rounded once.
        for (const QStringList& row : std::as_const(m_rows))
            sum = sum + money(row.value(column));
        total[column] = round4(sum);
    }
    m_rows.append(total);
}

} // namespace ledra::assets
