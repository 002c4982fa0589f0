#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <stdexcept>

namespace ledra::client {
class TdmClient;
}

namespace ledra::analyses {

// One line of an indicator report as its definition holds it (the flags
// as texts: "True", "False" or empty).
struct IndicatorLine {
    QString item, formula, title, percent, order, col;
    bool heading() const { return title == u"True"; }
};

// What the server answers for one report item and period code.
struct ItemAnswer {
    int comment = 0;     // -1 a report is missing, -2 the item is
    QString commentText; // what is missing, beginning with its period
    QString kind;        // "本月数", "上月数", "期初", "期末" or empty
    double value = 0;
};

// A formula of a line that is no formula of the language: the filling ends
// with this error, naming the line and the formula's own error.
class IndicatorFormulaError : public std::runtime_error {
public:
    explicit IndicatorFormulaError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The financial indicators of one report kind, without the window: the
// lines of its definition, their values for each month of the year from
// the first open period to the current one and for the year, and on
// request for each quarter. Report items come from "P_CW_GetFAValue", each
// at most once per period code (the value cache); a quarter's item values
// are gathered from the cached months by the item's kind.
class FinancialAnalysis {
public:
    // Codes of the periods: 1..12 the months, 13 the year from the months
    // (the lines that read other lines), 14 the year from the server, 21..24
    // the quarters.
    static constexpr int kYearFromMonths = 13, kYearFromServer = 14, kFirstQuarter = 21;
    using ItemFetch = std::function<ItemAnswer(int item, int code)>;

    FinancialAnalysis(client::TdmClient& dm, int kind);

    // Reads the periods and the definition; false when the kind has none.
    // Throws std::runtime_error for a period system value that is no number.
    bool load();
    // The month and year values (and the missing lists and the current
    // period's texts); throws IndicatorFormulaError for a bad formula.
    void fillMonths();
    // The quarter values, once; throws as fillMonths.
    void fillQuarters();

    // The messages to show after the months are filled (none, one or two).
    QStringList missingMessages() const;
    // Whether a month cell shows the zero-denominator mark.
    bool showsInfinity() const;

    // Replaces the server call for the report items (a test's wrapper).
    void setItemFetch(ItemFetch fetch) { m_fetch = std::move(fetch); }
    int calls() const { return m_calls; }

    QString title;
    QList<IndicatorLine> lines;
    // Per line: the cells of months 1..12 and the year (index 12).
    QList<QStringList> monthCells;
    // Per line: the cells of quarters 1..4 and the year (index 4).
    QList<QStringList> quarterCells;
    int firstPeriod = 1, currentPeriod = 1;
    bool currentPeriodComplete = true, quarterDone = false;
    int firstQuarter = 0, lastQuarter = -1;
    QStringList missingReports, missingItems;

private:
    double evaluate(int line, int code);
    double itemValue(int item, int code);
    double lineValue(int line, int code) const;
    double cachedMonth(int item, int month) const;
    int periodOfText(const QString& text) const;
    QString shown(int line, double value) const;

    struct CachedItem {
        QString kind;
        QHash<int, double> values;
    };

    client::TdmClient& m_dm;
    int m_kind;
    ItemFetch m_fetch;
    QHash<int, CachedItem> m_cache;
    QString m_currentPeriodText;
    int m_calls = 0;
};

} // namespace ledra::analyses
