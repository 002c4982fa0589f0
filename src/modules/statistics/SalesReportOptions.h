#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

namespace ledra::statistics {

// The options of the sales year/month/day report: the type (Y, M, D), the
// date text ("yyyy", "yyyy-mm" or "yyyy-mm-dd"), the month text and the
// mode sent as "@lMode": 2 in a leap year, plus 1 when the rows of nothing
// are shown.
struct SalesReportOptions {
    QChar type = u'Y';
    QString date;
    QString month;
    int mode = 1;
};

// What the options dialog takes and gives back: the type, the zero flag
// (0 filter the rows of nothing, 1 show them; on entry the report's mode,
// which the dialog's box reads as filtering for 0 and 2), the month text
// as typed and the date text.
struct TGetCfgParams {
    QChar type = u'Y';
    int zeroFlag = 1;
    QString month;
    QString date;
};

// The dialog's record from the report's options.
TGetCfgParams configOf(const SalesReportOptions& options);
// The report's options after the dialog: the date text the year for Y and
// M and the whole day for D; the mode again from the year when the zero
// flag is 0 or 1 (else kept); the month the dialog's, or the current
// accounting period when it left it empty.
SalesReportOptions optionsAfter(const SalesReportOptions& current, const TGetCfgParams& chosen, int currentPeriod);
// Whether the options dialog's box filters the rows of nothing for a zero flag.
inline bool filtersZeroRows(int zeroFlag)
{
    return zeroFlag == 0 || zeroFlag == 2;
}

bool isLeapYear(int year);
// The mode of a year and the zero flag (0 filter the rows of nothing, 1 show them).
int reportMode(int year, int zeroFlag);
// The date text the options dialog builds from year, month and day (month
// and day padded to 2 digits): the year for Y, year-month for M, the day for D.
QString reportDateText(QChar type, int year, int month, int day);

} // namespace ledra::statistics
