// Bill numbers by a bill type's number format: the date-time tokens, the
// words 机器名, 单据前缀 and 操作员 and the counter pattern. The client numbers
// a new bill with it and the demonstration account set numbers its bills.
#include "common/bills/BillNumberFormat.h"

#include <QtCore/QLocale>

namespace ledra::bills {
namespace {

// The view's mid stops at the end of the text, so a token cut short there compares unequal instead
// of reading past it.
bool startsWith(const QString& s, int i, QLatin1StringView token)
{
    return QStringView(s).mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

// Only the text's characters are lowered, so c must be passed in lower case. The run's length is
// what picks the form of a token.
int runOf(const QString& s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s.at(i + n).toLower() == c)
        ++n;
    return n;
}

// The width is a minimum: pad(7, 2) gives "07", while a longer number is written whole.
QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// A fixed locale keeps month and day names the same whatever the machine's regional settings are.
const QLocale& chinese()
{
    static const QLocale l(QLocale::Chinese, QLocale::China);
    return l;
}

} // namespace

// Scans the format once from left to right; each branch writes its text and moves i past what it
// consumed.
QString FormatBillDateTime(const QString& f, const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Decided over the whole format before the scan, because the marker usually follows the hour
    // it changes.
    const bool twelveHour = f.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive)
        || f.contains(QLatin1StringView("a/p"), Qt::CaseInsensitive) || f.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);
    // Hours 0 and 12 both become 12, and 15 becomes 3.
    const int hour = twelveHour ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    QString out;
    bool afterHour = false; // m and mm directly after an hour token mean minutes
    int i = 0;
    while (i < f.size()) {
        const QChar c = f.at(i);
        const QChar lower = c.toLower();
        // Quoted text is copied before any token test. Without a closing quote the rest of the
        // format is taken as text. The continue leaves afterHour as it was, so in hh'x'mm the mm
        // still means minutes.
        if (c == u'"' || c == u'\'') {
            const int end = f.indexOf(c, i + 1);
            out += f.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(f.size()) : end + 1;
            continue;
        }
        // The markers are consumed whole ahead of the single letters; otherwise their m would be
        // read as a month. They too leave afterHour untouched.
        if (startsWith(f, i, QLatin1StringView("am/pm"))) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (startsWith(f, i, QLatin1StringView("a/p"))) {
            out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        if (startsWith(f, i, QLatin1StringView("ampm"))) {
            out += t.hour() < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
            i += 4;
            continue;
        }
        bool hourToken = false;
        if (lower == u'y') {
            const int n = runOf(f, i, u'y');
            // One or two letters give 24 for 2024, three or more give 2024.
            out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            i += n;
        } else if (lower == u'm') {
            const int n = runOf(f, i, u'm');
            // In "hh:mm" the colon keeps afterHour set, so mm is the minute; in "yyyy-mm" it is
            // the month. Three or more letters are a month name even after an hour.
            if (afterHour && n <= 2)
                out += n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += pad(d.month(), 2);
            else
                out += chinese().monthName(d.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            i += n;
        } else if (lower == u'd') {
            const int n = runOf(f, i, u'd');
            switch (n) {
            case 1:
                out += QString::number(d.day());
                break;
            case 2:
                out += pad(d.day(), 2);
                break;
            case 3:
                out += chinese().dayName(d.dayOfWeek(), QLocale::ShortFormat);
                break;
            case 4:
                out += chinese().dayName(d.dayOfWeek(), QLocale::LongFormat);
                break;
            case 5:
                out += d.toString(QStringLiteral("yyyy-MM-dd"));
                break;
            default:
                out += QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
                break;
            }
            i += n;
        } else if (lower == u'h') {
            const int n = runOf(f, i, u'h');
            out += n == 1 ? QString::number(hour) : pad(hour, 2);
            i += n;
            hourToken = true;
        } else if (lower == u'n') {
            const int n = runOf(f, i, u'n');
            out += n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            i += n;
        } else if (lower == u's') {
            const int n = runOf(f, i, u's');
            out += n == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            i += n;
        } else if (lower == u'z') {
            const int n = runOf(f, i, u'z');
            // 7 ms is "007" with three or more letters and "7" with fewer.
            out += n >= 3 ? pad(t.msec(), 3) : QString::number(t.msec());
            i += n;
        } else if (lower == u't') {
            const int n = runOf(f, i, u't');
            // Reads the time itself, so it stays on the 24-hour clock even when the format has an
            // am/pm marker.
            out += n == 1 ? t.toString(QStringLiteral("hh:mm")) : t.toString(QStringLiteral("hh:mm:ss"));
            i += n;
        } else if (lower == u'c') {
            out += d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("hh:mm:ss"));
            ++i;
        } else if (c == u'/') {
            out += u'-'; // the date separator
            ++i;
        } else {
            // A letter copied here still ends the hour's reading below; digits, blanks and
            // punctuation do not.
            out += c; // ':' is the time separator itself; everything else is copied
            ++i;
        }
        // Separators between an hour and its minutes keep the hour's reading.
        if (hourToken)
            afterHour = true;
        else if (lower.isLetter())
            afterHour = false;
    }
    return out;
}

// With prefix XS, counter 41 and 5 March 2024, "单据前缀-yyyymmdd-[0000]" gives "XS-20240305-0042".
QString ComposeBillNumber(const QString& format, const QString& prefix, const QString& machine, const QString& operatorName, qint64 counter,
                          const QDateTime& moment)
{
    QString f = format;
    f.remove(u'\r');
    // The fixed words are kept out of the date formatting (their letters
    // are no tokens) and put in afterwards.
    static const QString kWords[] = {QStringLiteral("机器名"), QStringLiteral("单据前缀"), QStringLiteral("操作员")};
    // Each word becomes one quoted private-use character, which the formatter passes through. The
    // order of kWords must match the replacements made after formatting.
    for (int k = 0; k < 3; ++k)
        f.replace(kWords[k], QStringLiteral("\"%1\"").arg(QChar(0xE000 + k)));
    QString number = FormatBillDateTime(f, moment);
    number.replace(QChar(0xE000), machine).replace(QChar(0xE001), prefix).replace(QChar(0xE002), operatorName);
    const int open = int(number.indexOf(u'['));
    const int close = int(number.indexOf(u']'));
    // Without a "[" followed by the first "]", the number is returned with no counter in it.
    if (open >= 0 && close > open) {
        const QString pattern = number.mid(open + 1, close - open - 1);
        // Only the zeros set the minimum width; "#" adds nothing. Counter 6 gives "07" for
        // "[##00]", and a counter with more digits than zeros is written in full.
        const int digits = int(pattern.count(u'0'));
        // counter is the last number used, hence the + 1. The brackets are replaced along with the
        // pattern.
        number.replace(open, close - open + 1, QStringLiteral("%1").arg(counter + 1, digits, 10, QChar(u'0')));
    }
    return number;
}

} // namespace ledra::bills
