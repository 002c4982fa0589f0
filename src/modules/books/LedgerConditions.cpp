#include "modules/books/LedgerConditions.h"

namespace ledra::books {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QString cell(const DataPacket& list, int r, const char* name)
{
    return list.value(r, list.fieldIndex(QString::fromLatin1(name))).toString().trimmed();
}

} // namespace

bool findListedAccount(const DataPacket& list, const QString& textIn, ResolvedAccount& out)
{
    const QString text = textIn.trimmed().section(u' ', 0, 0);
    if (text.isEmpty())
        return false;
    int found = -1, matches = 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        if (cell(list, r, "dataid").size() <= 5) // the classes are not in the list
            continue;
        if (text == cell(list, r, "aCODE") || text == cell(list, r, "wh_mc")
            || text.compare(cell(list, r, "mc_py"), Qt::CaseInsensitive) == 0) {
            found = r;
            ++matches;
        }
    }
    if (matches != 1)
        return false;
    out = {cell(list, found, "dataid"),
           cell(list, found, "aCODE"),
           cell(list, found, "wh_mc"),
           cell(list, found, "DIRECTION"),
           list.value(found, list.fieldIndex(QStringLiteral("JC_QTY"))).toInt() == 1,
           cell(list, found, "Awh_mc")};
    return true;
}

// ---- the general ledger ------------------------------------------------------

void GeneralLedgerConditions::applyScheme(const QStringList& s)
{
    auto slot = [&](int k) { return s.value(k - 1).trimmed(); };
    startAccountId = slot(1).isEmpty() ? kAllAccountsId : slot(1);
    startAccountText = s.value(1);
    endAccountId = slot(3).isEmpty() ? kAllAccountsId : slot(3);
    endAccountText = s.value(3);
    leavesOnly = slot(5) == u"1";
    if (leavesOnly) {
        startLevel = 1;
        endLevel = 9;
    } else {
        startLevel = std::clamp(slot(6).toInt() - 1, 1, 9);
        endLevel = std::clamp(slot(7).toInt() - 1, 1, 9);
    }
    display = slot(8).toInt() == 1 ? 1 : 0;
    noActivityHidden = slot(10) == u"1";
    startPeriod = periodSlot(slot(11));
    endPeriod = periodSlot(slot(12));
}

QStringList GeneralLedgerConditions::schemeSlots() const
{
    return twentySlots(
        {startAccountId, startAccountText, endAccountId, endAccountText, leavesOnly ? QStringLiteral("1") : QStringLiteral("0"),
         leavesOnly ? QStringLiteral("1") : QString::number(startLevel + 1),
         leavesOnly ? QStringLiteral("10") : QString::number(endLevel + 1), QString::number(display), QStringLiteral("0"),
         noActivityHidden ? QStringLiteral("1") : QStringLiteral("0"), QString::number(startPeriod), QString::number(endPeriod)});
}

QString GeneralLedgerConditions::confirm(const std::function<QString(const QString&)>& resolveId, int currentPeriod,
                                         GeneralLedgerRequest& request) const
{
    GeneralLedgerRequest r;
    r.fromAccount = resolveId(startAccountText);
    r.toAccount = resolveId(endAccountText);
    r.leavesOnly = leavesOnly;
    if (leavesOnly) {
        r.startLevel = 1;
        r.endLevel = 10;
    } else {
        if (endLevel < startLevel)
            return kStartLevelAfterEnd;
        r.startLevel = startLevel + 1;
        r.endLevel = endLevel + 1;
    }
    r.display = display;
    r.noActivityHidden = noActivityHidden;
    r.startPeriod = startPeriod == 13 ? currentPeriod : startPeriod;
    r.endPeriod = endPeriod == 13 ? currentPeriod : endPeriod;
    if (r.endPeriod < r.startPeriod)
        return kStartPeriodAfterEnd;
    request = r;
    return QString();
}

// ---- the journals ------------------------------------------------------------

JournalConditions JournalConditions::defaults(const QDate& loginDate)
{
    JournalConditions c;
    c.startDate = c.endDate = loginDate;
    return c;
}

void JournalConditions::applyScheme(const QStringList& s)
{
    auto slot = [&](int k) { return s.value(k - 1).trimmed(); };
    byPeriod = slot(1) == u"1";
    if (byPeriod) {
        startPeriod = periodSlot(slot(2));
        endPeriod = periodSlot(slot(3));
    } else {
        startDate = QDate::fromString(slot(2), kDateFormat);
        endDate = QDate::fromString(slot(3), kDateFormat);
    }
    accountId = slot(4);
    accountText = s.value(4);
    lOther = slot(6).toInt() == 1 ? 1 : 0;
    lVisable = slot(7).toInt() == 1 ? 1 : 0;
    withUnposted = slot(8).toInt() != 0;
}

QStringList JournalConditions::schemeSlots() const
{
    return twentySlots({byPeriod ? QStringLiteral("1") : QStringLiteral("0"),
                        byPeriod ? QString::number(startPeriod) : startDate.toString(kDateFormat),
                        byPeriod ? QString::number(endPeriod) : endDate.toString(kDateFormat), accountId, accountText,
                        QString::number(lOther), QString::number(lVisable), withUnposted ? QStringLiteral("1") : QStringLiteral("0")});
}

QString JournalConditions::schemeRefusal() const
{
    return accountText.trimmed().isEmpty() || accountId.trimmed().isEmpty() ? kEmptyJournalAccount : QString();
}

QString JournalConditions::confirm(const std::function<bool(const QString&, ResolvedAccount&)>& resolve,
                                   const std::function<bool(int, QString&, QString&)>& periodDates, int currentPeriod,
                                   BookQuery& record) const
{
    ResolvedAccount account;
    if (!resolve(accountText, account))
        return kNoJournalAccount;
    QString from, to;
    if (const QString refusal = bookRange(byPeriod, startPeriod, endPeriod, startDate, endDate, periodDates, currentPeriod, from, to);
        !refusal.isEmpty())
        return refusal;
    record.Sacid = account.id;
    record.aCode = account.code;
    record.wh_mc = account.name;
    record.Awh_mc = account.fullName;
    record.Direction = account.direction;
    record.DepartmentId = kAllAccountsId;
    record.TimeMode = record.StartPeriod = record.EndPeriod = 0;
    record.StartDate = from;
    record.EndDate = to;
    record.laccte = withUnposted ? 1 : 0;
    record.lOther = lOther;
    record.lVisable = lVisable;
    return QString();
}

QString journalConditionCaption(QChar kind)
{
    if (kind == u'B')
        return QStringLiteral("银行日记账选择框");
    if (kind == u'C')
        return QStringLiteral("现金日记账选择框");
    return QStringLiteral("日记账选择框");
}

QString journalAccountListMode(QChar kind)
{
    return kind == u'B' || kind == u'C' ? QString(kind) : QStringLiteral("A");
}

} // namespace ledra::books
