/*
 * Fills a table of financial indicators by month, year and quarter from formulas that refer to
 * items or to other lines. load() reads the periods and lines, fillMonths() then fetches item
 * values into m_cache, and fillQuarters() works from that cache without further fetches, so the
 * three run in this order. Line references read the texts already in monthCells and quarterCells,
 * which makes the order of filling matter. Missing reports are collected along the way for
 * missingMessages().
 */
#include "modules/analyses/FinancialAnalysis.h"

#include "controls/dataset/QueryDataSet.h"
#include "modules/analyses/IndicatorFormula.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <algorithm>
#include <cmath>

namespace ledra::analyses {

namespace {

const QString kInfinity = QStringLiteral("+∞");

// An empty or non-numeric value throws instead of counting as 0, because the periods bound the
// loops and the cell indexes.
int periodValue(client::TdmClient& dm, const QString& name)
{
    bool ok = false;
    const int v = dm.ReadSysValue(name).trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("系统参数%1不是整数。").arg(name).toStdString());
    return v;
}

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

FinancialAnalysis::FinancialAnalysis(client::TdmClient& dm, int kind)
    : m_dm(dm)
    , m_kind(kind)
{
    m_fetch = [this](int item, int code) {
        const QStringList names{QStringLiteral("@nRec"),     QStringLiteral("@nPeriod"),  QStringLiteral("@nIniPeriod"),
                                QStringLiteral("@nComment"), QStringLiteral("@sComment"), QStringLiteral("@sItemKind"),
                                QStringLiteral("@sTotal")};
        controls::TParams out;
        m_dm.ExecProc(QStringLiteral("P_CW_GetFAValue"), names, {item, code, firstPeriod, 0, QString(), QString(), QStringLiteral("0")},
                      &out);
        ItemAnswer a;
        a.comment = out.ParamByName(u"@nComment").Value.toInt();
        a.commentText = out.ParamByName(u"@sComment").Value.toString();
        a.kind = out.ParamByName(u"@sItemKind").Value.toString().trimmed();
        a.value = out.ParamByName(u"@sTotal").Value.toString().toDouble();
        return a;
    };
}

bool FinancialAnalysis::load()
{
    firstPeriod = periodValue(m_dm, QStringLiteral("OpenPeriod"));
    currentPeriod = periodValue(m_dm, QStringLiteral("Period"));
    currentPeriodComplete = true;
    quarterDone = false;
    lines.clear();
    monthCells.clear();
    quarterCells.clear();
    client::ClientDataSet rows;
    if (m_dm.OpenProcData(QStringLiteral("FA_ReportDefinition"), {QStringLiteral("@nTypeID")}, {m_kind}, rows) == -2)
        return false;
    for (rows.first(); !rows.eof(); rows.next()) {
        title = rows.fieldByName(u"FullName").asString();
        lines.append({rows.fieldByName(u"Item").asString(), rows.fieldByName(u"Formular").asString(),
                      rows.fieldByName(u"Title").asString().trimmed(), rows.fieldByName(u"Pencent").asString().trimmed(),
                      rows.fieldByName(u"Order").asString(), rows.fieldByName(u"Col").asString().trimmed()});
        // Indexes 0 to 11 hold the months and 12 the year; in the quarter cells 0 to 3 hold the
        // quarters and 4 the year. Both lists grow with lines, so one line index serves the three.
        monthCells.append(QStringList(13));
        quarterCells.append(QStringList(5));
    }
    return !lines.isEmpty();
}

QString FinancialAnalysis::shown(int line, double value) const
{
    return indicatorText(value, lines[line].percent == u"True");
}

// Item references go to itemValue and line references to lineValue, both with the same period
// code. A formula that doesn't parse throws, naming the line and the formula.
double FinancialAnalysis::evaluate(int line, int code)
{
    QString error;
    const IndicatorFormula formula = IndicatorFormula::parse(lines[line].formula, &error);
    if (!formula.isValid())
        throw IndicatorFormulaError(QStringLiteral("“%1”的计算公式“%2”有误：%3").arg(lines[line].item, lines[line].formula, error));
    return formula.evaluate([&](int item) { return itemValue(item, code); }, [&](int row) { return lineValue(row, code); });
}

// A line reference reads the cell the row shows for the period ("+∞" and
// an empty cell count 0, a percentage is read back as its value).
double FinancialAnalysis::lineValue(int row, int code) const
{
    // Rows count from 1 in a formula; one outside the table counts 0.
    if (row < 1 || row > lines.size())
        return 0;
    QString text;
    if (code >= kFirstQuarter)
        text = quarterCells[row - 1].value(code - kFirstQuarter);
    else if (code >= kYearFromMonths)
        text = monthCells[row - 1].value(12);
    else
        text = monthCells[row - 1].value(code - 1);
    if (text.isEmpty() || text == kInfinity)
        return 0;
    // The percent sign is cut off and the value scaled back: "12.34%" gives 0.1234.
    if (text.endsWith(u'%'))
        return round4(text.chopped(1).toDouble() / 100.0);
    return text.toDouble();
}

double FinancialAnalysis::cachedMonth(int item, int month) const
{
    const auto it = m_cache.constFind(item);
    return it == m_cache.cend() ? 0.0 : it->values.value(month, 0.0);
}

// Quarters and the year from months are put together from cached months and fetch nothing, so the
// months have to be read before. Other codes are fetched once per item and answered from the cache
// afterwards.
double FinancialAnalysis::itemValue(int item, int code)
{
    const int lastMonth = currentPeriodComplete ? currentPeriod : currentPeriod - 1;
    const QString kind = m_cache.value(item).kind;
    const auto sum = [&](int from, int to) {
        double s = 0;
        for (int m = from; m <= to; ++m)
            s += cachedMonth(item, m);
        return s;
    };
    if (code >= kFirstQuarter) {
        const int q = code - kFirstQuarter + 1, a = 3 * q - 2, b = 3 * q;
        if (kind.isEmpty() || kind == u"本月数")
            return round4(sum(a, b));
        // Sums the quarter before if firstPeriod lies ahead of that quarter's last month. For
        // quarter 2, a firstPeriod of 2 sums months 1 to 3, while 3 sums months 4 to 6.
        if (kind == u"上月数")
            return round4(firstPeriod < b - 3 ? sum(a - 3, b - 3) : sum(a, b));
        if (kind == u"期初")
            return cachedMonth(item, std::max(a, firstPeriod));
        // A quarter still running takes its last usable month: with lastMonth 5, quarter 2 reads
        // month 5.
        if (kind == u"期末")
            return cachedMonth(item, std::min(b, lastMonth));
        return 0;
    }
    if (code == kYearFromMonths) {
        // The year from the months already read, gathered by the kind.
        if (kind == u"期初")
            return cachedMonth(item, firstPeriod);
        if (kind == u"期末")
            return cachedMonth(item, lastMonth);
        return round4(sum(firstPeriod, lastMonth));
    }
    const auto it = m_cache.constFind(item);
    if (it != m_cache.cend() && it->values.contains(code))
        return it->values.value(code);
    ++m_calls;
    const ItemAnswer a = m_fetch(item, code);
    // -1 stands for a missing report and -2 for a missing item; each text is noted once. The value
    // that came with it is still cached and used.
    QStringList* missing = a.comment == -1 ? &missingReports : a.comment == -2 ? &missingItems : nullptr;
    if (missing && !missing->contains(a.commentText))
        missing->append(a.commentText);
    CachedItem& cached = m_cache[item];
    if (cached.kind.isEmpty())
        cached.kind = a.kind;
    const double value = round4(a.value);
    cached.values.insert(code, value);
    return value;
}

// Takes the month from the start of the text, one character while currentPeriod is below 10 and
// two from then on. In period 11, "9 " is trimmed and gives 9, "11" gives 11.
int FinancialAnalysis::periodOfText(const QString& text) const
{
    return (currentPeriod < 10 ? text.left(1) : text.left(2).trimmed()).toInt();
}

void FinancialAnalysis::fillMonths()
{
    m_currentPeriodText.clear();
    // The first pass leaves out lines whose Col is "True", the second those with "False". A
    // second-pass line can thus refer to a first-pass line further down, whose cell would
    // otherwise still be empty and count 0.
    const auto pass = [&](bool second, const QList<int>& codes, bool year) {
        for (int l = 0; l < lines.size(); ++l) {
            const IndicatorLine& line = lines[l];
            if (line.item.isEmpty() || line.formula.trimmed().isEmpty() || line.heading() || line.col == (second ? u"False" : u"True"))
                continue;
            for (int code : codes)
                monthCells[l][year ? 12 : code - 1] = shown(l, evaluate(l, code));
        }
    };
    QList<int> months;
    for (int p = std::max(firstPeriod, 1); p <= std::min(currentPeriod, 12); ++p)
        months.append(p);
    pass(false, months, false);
    pass(true, months, false);
    // A report of the current period still missing: that month is blanked
    // and named in the messages on its own.
    bool removed = false;
    // Runs backwards because takeAt() shifts the entries behind the removed one.
    for (int i = int(missingReports.size()) - 1; i >= 0; --i)
        if (periodOfText(missingReports[i]) == currentPeriod) {
            m_currentPeriodText += QStringLiteral("\r") + missingReports.takeAt(i);
            currentPeriodComplete = false;
            removed = true;
        }
    if (removed) {
        missingItems.erase(std::remove_if(missingItems.begin(), missingItems.end(),
                                          [&](const QString& t) { return periodOfText(t) == currentPeriod; }),
                           missingItems.end());
        if (currentPeriod >= 1 && currentPeriod <= 12)
            for (QStringList& cells : monthCells)
                cells[currentPeriod - 1].clear();
    }
    // The year comes last: if the current month was just blanked, currentPeriodComplete is false
    // by now and kYearFromMonths stops one month earlier.
    pass(false, {kYearFromServer}, true);
    pass(true, {kYearFromMonths}, true);
}

// Gives one message at most: the current period's text joins the others when there are any, and
// stands alone when not.
QStringList FinancialAnalysis::missingMessages() const
{
    const QString head = QStringLiteral("缺少部分报表和报表项目,请先统计。\r");
    QString text;
    if (!missingReports.isEmpty())
        text = QStringLiteral("缺少报表：") + QStringLiteral("\r") + missingReports.join(u'\r');
    if (!missingItems.isEmpty())
        text += QStringLiteral("\r\r缺少报表项目：") + QStringLiteral("\r") + missingItems.join(u'\r');
    QStringList messages;
    QString current = m_currentPeriodText;
    if (!text.trimmed().isEmpty()) {
        messages.append(head + text + QStringLiteral("\r") + current);
        current.clear();
    }
    if (!current.trimmed().isEmpty())
        messages.append(head + current);
    return messages;
}

// Looks at the month cells alone; an infinite year cell doesn't count.
bool FinancialAnalysis::showsInfinity() const
{
    for (const QStringList& cells : monthCells)
        for (int p = std::max(firstPeriod, 1); p <= std::min(currentPeriod, 12); ++p)
            if (cells[p - 1] == kInfinity)
                return true;
    return false;
}

// Needs the months filled first, and runs once until load() resets quarterDone.
void FinancialAnalysis::fillQuarters()
{
    if (quarterDone)
        return;
    firstQuarter = (firstPeriod + 2) / 3;
    // An unfinished current month is left out: period 7 ends in quarter 3 when complete and in
    // quarter 2 when not, while an unfinished period 8 still reaches quarter 3 through month 7.
    lastQuarter = currentPeriodComplete ? (currentPeriod + 2) / 3 : (currentPeriod + 1) / 3;
    for (int l = 0; l < lines.size(); ++l)
        quarterCells[l][4] = monthCells[l][12];
    for (bool second : {false, true})
        for (int l = 0; l < lines.size(); ++l) {
            if (lines[l].formula.trimmed().isEmpty() || lines[l].col == (second ? u"False" : u"True"))
                continue;
            for (int q = std::max(firstQuarter, 1); q <= std::min(lastQuarter, 4); ++q)
                quarterCells[l][q - 1] = shown(l, evaluate(l, kFirstQuarter + q - 1));
        }
    quarterDone = true;
}

} // namespace ledra::analyses
