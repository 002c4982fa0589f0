/*
 * Holds the detail ledger's query conditions and converts them between a scheme's text slots, the
 * dialog's fields and the finished query record. applyScheme() and schemeSlots() are counterparts
 * and must agree on the slot order. confirm() resolves the account, has bookRange() turn periods
 * or dates into a from/to pair, and fills the record last.
 */
#include "modules/books/DetailConditions.h"

namespace ledra::books {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

DetailConditions DetailConditions::defaults(const QDate& loginDate)
{
    DetailConditions c;
    c.startDate = c.endDate = loginDate;
    return c;
}

void DetailConditions::applyScheme(const QStringList& s)
{
    // Slots are counted from 1, and value() yields an empty string past the end, so a short list
    // is fine.
    auto slot = [&](int k) { return s.value(k - 1).trimmed(); };
    byPeriod = slot(1) == u"1";
    // Slots 2 and 3 hold periods or dates depending on slot 1; the pair not in use keeps its
    // earlier values.
    if (byPeriod) {
        bool ok = false;
        const int a = slot(2).toInt(&ok);
        startPeriod = ok ? a : 0;
        const int b = slot(3).toInt(&ok);
        endPeriod = ok ? b : 0;
    } else {
        startDate = QDate::fromString(slot(2), kDateFormat);
        endDate = QDate::fromString(slot(3), kDateFormat);
    }
    withUnposted = slot(4).toInt() != 0;
    startAccountId = slot(5);
    startAccountText = s.value(5);
}

QStringList DetailConditions::schemeSlots() const
{
    QStringList s{byPeriod ? QStringLiteral("1") : QStringLiteral("0"),
                  byPeriod ? QString::number(startPeriod) : startDate.toString(kDateFormat),
                  byPeriod ? QString::number(endPeriod) : endDate.toString(kDateFormat),
                  withUnposted ? QStringLiteral("1") : QStringLiteral("0"),
                  startAccountId,
                  startAccountText};
    return twentySlots(s);
}

// Only pads; a list longer than twenty comes back uncut.
QStringList twentySlots(QStringList s)
{
    while (s.size() < 20)
        s.append(QString());
    return s;
}

// "07" gives 7, while "14", "0" and an empty slot all give 13.
int periodSlot(const QString& slot)
{
    bool ok = false;
    const int p = slot.trimmed().toInt(&ok);
    return ok && p >= 1 && p <= 13 ? p : 13;
}

QString bookRange(bool byPeriod, int startPeriod, int endPeriod, const QDate& startDate, const QDate& endDate,
                  const std::function<bool(int, QString&, QString&)>& periodDates, int currentPeriod, QString& from, QString& to)
{
    if (!byPeriod) {
        from = startDate.toString(kDateFormat);
        to = endDate.toString(kDateFormat);
        // Comparing as text works because year, month and day come in that order with leading
        // zeros.
        return from > to ? kStartDateAfterEnd : QString();
    }
    // Each period supplies just one bound: the start period its first date, the end period its
    // last. With currentPeriod 5, a range of 3 to 13 runs from the beginning of period 3 to the
    // end of period 5.
    QString ignored;
    periodDates(startPeriod == 13 ? currentPeriod : startPeriod, from, ignored);
    periodDates(endPeriod == 13 ? currentPeriod : endPeriod, ignored, to);
    return from > to ? kStartPeriodAfterEnd : QString();
}

QString DetailConditions::confirm(const std::function<bool(const QString&, ResolvedAccount&)>& resolve,
                                  const std::function<bool(int, QString&, QString&)>& periodDates, int currentPeriod,
                                  BookQuery& record) const
{
    ResolvedAccount account;
    if (!resolve(startAccountText, account))
        return kNoSuchAccount;
    QString from, to;
    if (const QString refusal = bookRange(byPeriod, startPeriod, endPeriod, startDate, endDate, periodDates, currentPeriod, from, to);
        !refusal.isEmpty())
        return refusal;
    // Both checks have passed by here, so a refusal leaves the caller's record untouched.
    record.Sacid = account.id;
    if (!endAccountId.isEmpty())
        record.Eacid = endAccountId; // otherwise it goes back as it came in
    record.aCode = account.code;
    record.wh_mc = account.name;
    record.Direction = account.direction;
    record.HasQty = account.hasQty;
    record.laccte = withUnposted ? 1 : 0;
    record.StartDate = from;
    record.EndDate = to;
    // The range travels as dates even when it was chosen by period, so the period fields are
    // zeroed.
    record.StartPeriod = record.EndPeriod = 0;
    return QString();
}

} // namespace ledra::books
