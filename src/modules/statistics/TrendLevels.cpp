/*
 * Sums one set of trend rows into a year, a month or a day, each packet built anew on call from
 * the rows and calendar held since construction. The first two levels add the amounts up by period
 * or by date, while the day level copies single rows out. They share one column layout, a label
 * followed by the amounts, which the helpers at the top fix for them.
 */
#include "modules/statistics/TrendLevels.h"

#include "common/numeric/Decimal.h"

#include <array>
#include <map>

namespace ledra::statistics {

namespace {

constexpr int kAmounts = 4;
// This order sets both the index into Sums and the column order after the label, for the field
// list as well as for the cells.
const char* const kAmountFields[kAmounts] = {"agitotal", "hs_total", "cj_total", "cbtotal"};

QList<FieldInfo> levelFields(bool day)
{
    QList<FieldInfo> f{{QStringLiteral("label"), FieldType::String, 60}};
    for (const char* name : kAmountFields)
        f.append({QString::fromLatin1(name), FieldType::Decimal, 0, 18, 4});
    // day() appends these three values by position, so both places must keep the same order.
    if (day)
        f += {{QStringLiteral("dcode"), FieldType::LargeInt},
              {QStringLiteral("Red_Z"), FieldType::String, 1},
              {QStringLiteral("Red_ndx"), FieldType::String, 1}};
    return f;
}

// Amounts held exactly at 4 decimals, as the trend sums them.
using Sums = std::array<Decimal, kAmounts>;

Sums zero()
{
    return {Decimal(0, 4), Decimal(0, 4), Decimal(0, 4), Decimal(0, 4)};
}

Decimal amountOf(const DataPacket& rows, qsizetype r, int field)
{
    // Each amount is brought to 4 decimals before it is added, so binary fractions don't pile up:
    // ten rows of 0.1 give 1.0000.
    return Decimal::fromDouble(rows.value(r, field).toDouble(), 4);
}

QVariantList cells(const QString& label, const Sums& s)
{
    QVariantList c{label};
    for (const Decimal& d : s)
        c.append(QVariant::fromValue(d));
    return c;
}

} // namespace

TrendLevels::TrendLevels(QList<TrendPeriod> calendar, DataPacket rows)
    : m_calendar(std::move(calendar))
    , m_rows(std::move(rows))
{
}

DataPacket TrendLevels::year() const
{
    std::map<int, Sums> byPeriod;
    const int period = m_rows.fieldIndex(u"Period");
    std::array<int, kAmounts> f{};
    for (int k = 0; k < kAmounts; ++k)
        f[k] = m_rows.fieldIndex(QString::fromLatin1(kAmountFields[k]));
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r) {
        auto [it, added] = byPeriod.try_emplace(m_rows.value(r, period).toInt(), zero());
        for (int k = 0; k < kAmounts; ++k)
            it->second[k] = (it->second[k] + amountOf(m_rows, r, f[k])).rescaled(4);
    }
    DataPacket out(levelFields(false));
    for (int i = 0; i < 12; ++i) {
        // A slot past the end of the calendar falls back to its own number: with 3 calendar
        // entries, i = 3 shows period 4. A period without rows shows zeros, and rows whose period
        // has no slot are left out.
        const int p = i < m_calendar.size() ? m_calendar.at(i).period : i + 1;
        const auto it = byPeriod.find(p);
        out.appendRow(cells(QString::number(p), it == byPeriod.end() ? zero() : it->second));
    }
    return out;
}

DataPacket TrendLevels::month(int period) const
{
    DataPacket out(levelFields(false));
    const TrendPeriod* p = nullptr;
    for (const TrendPeriod& c : m_calendar)
        if (c.period == period)
            p = &c;
    // An unknown period, or one lacking a valid date at either end, gives a packet with columns
    // but no rows.
    if (!p || !p->start.isValid() || !p->end.isValid())
        return out;
    // Both end days count: 2024-03-01 to 2024-03-31 lie 30 days apart, which makes 31 rows, and
    // 2024-03-05 falls at index 4.
    const qint64 days = p->start.daysTo(p->end) + 1;
    QList<Sums> sums(days, zero());
    const int periodField = m_rows.fieldIndex(u"Period"), date = m_rows.fieldIndex(u"Date");
    std::array<int, kAmounts> f{};
    for (int k = 0; k < kAmounts; ++k)
        f[k] = m_rows.fieldIndex(QString::fromLatin1(kAmountFields[k]));
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r) {
        if (m_rows.value(r, periodField).toInt() != period)
            continue;
        const qint64 index = p->start.daysTo(QDate::fromString(m_rows.value(r, date).toString(), QStringLiteral("yyyy-MM-dd")));
        if (index < 0 || index >= days)
            continue; // a row dated outside its period's days has no day row
        for (int k = 0; k < kAmounts; ++k)
            sums[index][k] = (sums[index][k] + amountOf(m_rows, r, f[k])).rescaled(4);
    }
    // Days without rows still get a line of zeros. The label has the "yyyy-MM-dd" form, so it can
    // be given to day() as it stands.
    for (qint64 j = 0; j < days; ++j)
        out.appendRow(cells(p->start.addDays(j).toString(QStringLiteral("yyyy-MM-dd")), sums.at(j)));
    return out;
}

DataPacket TrendLevels::day(const QString& date) const
{
    DataPacket out(levelFields(true));
    const int dateField = m_rows.fieldIndex(u"Date"), number = m_rows.fieldIndex(u"NUMBER"), dcode = m_rows.fieldIndex(u"dcode"),
              red = m_rows.fieldIndex(u"Red_Z"), reversed = m_rows.fieldIndex(u"Red_ndx");
    std::array<int, kAmounts> f{};
    for (int k = 0; k < kAmounts; ++k)
        f[k] = m_rows.fieldIndex(QString::fromLatin1(kAmountFields[k]));
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r) {
        // Compared as text, and by date alone: the row's period plays no part here.
        if (m_rows.value(r, dateField).toString() != date)
            continue;
        Sums s = zero();
        for (int k = 0; k < kAmounts; ++k)
            s[k] = amountOf(m_rows, r, f[k]);
        QVariantList c = cells(m_rows.value(r, number).toString(), s);
        c << m_rows.value(r, dcode).toLongLong() << m_rows.value(r, red) << m_rows.value(r, reversed);
        out.appendRow(c);
    }
    return out;
}

} // namespace ledra::statistics
