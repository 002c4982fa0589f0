/*
 * Turns the state of the project analysis dialogs into captions, stored scheme slots and a filled
 * query. The code helpers upper-case their input and go through isProjectAnalysisCode, so an
 * unknown code gives an empty caption or a default instead of a null kind. The conditions object
 * is filled by hand or by applyScheme, written back by schemeSlots in the same slot order, and
 * read by confirm, which stops at the first refusal.
 */
#include "modules/auxbooks/ProjectItemAnalysis.h"

#include "modules/books/DetailConditions.h"

namespace ledra::auxbooks {

namespace {

// Slots are numbered from 1; one past the end of a short scheme reads as empty text.
QString slotOf(const QStringList& s, int k)
{
    return s.value(k - 1).trimmed();
}

bool isProjectAnalysisCode(const QString& code)
{
    // One of the two letters must be M: "MDFX" passes, "MMFX" and "DEFX" do not. The comparison is
    // case-sensitive, so callers upper-case first.
    if (code.size() != 4 || code.mid(2) != u"FX")
        return false;
    const QChar a = code.at(0), b = code.at(1);
    return (a == u'M') != (b == u'M') && auxItemKind(a) && auxItemKind(b);
}

const AuxItemKind& listKind(const QString& code)
{
    // The fallback to D gives the base constructor a valid reference for an unknown code. "MDFX"
    // yields D, "DMFX" yields M.
    const QString c = code.toUpper();
    if (!isProjectAnalysisCode(c))
        return *auxItemKind(u'D');
    return *auxItemKind(projectAnalysisListsItems(c) ? c.at(1) : QChar(u'M'));
}

} // namespace

QStringList projectAnalysisCodes()
{
    return {QStringLiteral("MDFX"), QStringLiteral("DMFX"), QStringLiteral("MEFX"), QStringLiteral("EMFX"),
            QStringLiteral("MCFX"), QStringLiteral("CMFX"), QStringLiteral("MSFX"), QStringLiteral("SMFX")};
}

QString projectAnalysisCaption(const QString& code)
{
    const QString c = code.toUpper();
    if (!isProjectAnalysisCode(c))
        return QString();
    return auxItemKind(c.at(0))->word + auxItemKind(c.at(1))->word + QStringLiteral("分析");
}

QString projectAnalysisConditionCaption(const QString& code)
{
    const QString caption = projectAnalysisCaption(code);
    return caption.isEmpty() ? QString() : caption + QStringLiteral("条件选择框");
}

QStringList projectAnalysisHeadings(const QString& code)
{
    const QString c = code.toUpper();
    const QString word = isProjectAnalysisCode(c) ? auxItemKind(c.at(0))->word : QStringLiteral("项目");
    return {word + QStringLiteral("编码"), word + QStringLiteral("名称")};
}

QChar projectAnalysisOtherKind(const QString& code)
{
    const QString c = code.toUpper();
    return isProjectAnalysisCode(c) ? (c.at(0) == u'M' ? c.at(1) : c.at(0)) : QChar();
}

bool projectAnalysisListsItems(const QString& code)
{
    return code.startsWith(u'M', Qt::CaseInsensitive);
}

QString projectAnalysisAccountFilter(const QString& code)
{
    const AuxItemKind* other = auxItemKind(projectAnalysisOtherKind(code));
    if (!other)
        return QString();
    // Works on a copy of the kind's filter; position 4, the fifth character, adds the projects to
    // it.
    QString filter = other->accountFilter;
    filter[4] = u'1';
    return filter;
}

QString projectAnalysisNoAccountMessage(const QString& code)
{
    const AuxItemKind* other = auxItemKind(projectAnalysisOtherKind(code));
    if (!other)
        return QString();
    return QStringLiteral("没有同时核算项目和%1的科目，不能使用%2！").arg(other->word, projectAnalysisCaption(code));
}

ProjectAnalysisConditions::ProjectAnalysisConditions(const QString& c)
    : AnalysisConditions(c, listKind(c))
{
    levelIndex = 0;
}

void ProjectAnalysisConditions::applyScheme(const QStringList& s)
{
    applyRangeSlots(range, s, 2, 1);
    range.withUnposted = slotOf(s, 4) == u"1";
    applyRowFlags(slotOf(s, 5));
    // Blank or non-numeric text converts to 0 and is clamped to index 0, while "12" becomes 8, so
    // the query level stays within 1..9.
    levelIndex = std::clamp(slotOf(s, 6).toInt() - 1, 0, 8);
    projectClassId = slotOf(s, 7);
    accountId = slotOf(s, 8);
    accountText = s.value(8);
    selection.setTexts(fromSlots(s.mid(9, 4)), fromSlots(s.mid(13, 7)));
}

bool ProjectAnalysisConditions::schemeSlots(QStringList& out) const
{
    QStringList names, ids;
    // Four slots hold 2048 bytes and seven hold 3584, the same limits checkLengths applies. On
    // failure the output list is left untouched.
    if (!toSlots(selection.namesText(), 4, names) || !toSlots(selection.idsText(), 7, ids))
        return false;
    out = leadingSlots() + QStringList{QString::number(levelIndex + 1), projectClassId, accountId, accountText} + names + ids;
    return true;
}

QString ProjectAnalysisConditions::schemeRefusal() const
{
    if (QString refusal = selection.checkLengths(kProjectAnalysisIdBytes); !refusal.isEmpty())
        return refusal;
    QStringList ignored;
    // A trial write, because cutting on character boundaries can leave a slot short of 512 bytes,
    // so a text within the byte limit may still need one slot more.
    return schemeSlots(ignored) ? QString() : listKind(code).tooManyMessage();
}

QString ProjectAnalysisConditions::confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod,
                                           ProjectAnalysisQuery& query) const
{
    QString account, projectClass;
    // The query is written only after the last check, so a refusal leaves the caller's query as it
    // was.
    if (!resolveListedAccount(accounts, accountText, account, projectClass))
        return kAccountUnresolved;
    if (selection.quotedIds().isEmpty())
        return projectAnalysisListsItems(code) ? listKind(code).emptyListMessage() : kNoProjectChosen;
    if (QString refusal = selection.checkLengths(kProjectAnalysisIdBytes); !refusal.isEmpty())
        return refusal;
    QString from, to;
    if (QString refusal = books::bookRange(range.byPeriod, range.startPeriod, range.endPeriod, range.startDate, range.endDate, periodDates,
                                           currentPeriod, from, to);
        !refusal.isEmpty())
        return refusal;
    query.code = code;
    query.accountId = account;
    query.projectClassId = projectClass;
    query.byPeriod = range.byPeriod ? 1 : 0;
    query.withUnposted = range.withUnposted ? 1 : 0;
    query.level = levelIndex + 1;
    query.rows = rowFlags();
    query.startDate = from;
    query.endDate = to;
    query.itemIdList = selection.idsText();
    return QString();
}

} // namespace ledra::auxbooks
