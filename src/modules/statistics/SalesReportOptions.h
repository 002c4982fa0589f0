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

bool isLeapYear(int year);
// The mode of a year and the zero flag (0 filter the rows of nothing, 1 show them).
int reportMode(int year, int zeroFlag);
// The date text the options dialog builds from year, month and day (month
// and day padded to 2 digits): the year for Y, year-month for M, the day for D.
QString reportDateText(QChar type, int year, int month, int day);

} // namespace ledra::statistics
