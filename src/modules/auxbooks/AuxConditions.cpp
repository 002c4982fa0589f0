/*
 * Holds what the user chose in the condition dialogs of the auxiliary books, stores it as a saved
 * scheme and turns it into an AuxBookQuery. A scheme is a list of text slots; applyScheme and
 * schemeSlots of a type read and write the same positions and must be changed together. confirm
 * looks the choice up in the listed accounts or column sets, checks the range and fills the query.
 * Refusals are returned as message text, and an empty string means accepted. Each confirm works on
 * a copy and assigns the query last, so a refusal leaves the caller's query untouched.
 */
#include "modules/auxbooks/AuxConditions.h"

#include "modules/books/DetailConditions.h"
#include "modules/books/LedgerConditions.h"

namespace ledra::auxbooks {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Slots are counted from 1 while the list starts at 0, so slot 4 is s.value(3). A slot past the
// end reads as empty. Display texts are read elsewhere with s.value directly, untrimmed, and there
// the index is one less than the slot number.
QString slotOf(const QStringList& s, int k)
{
    return s.value(k - 1).trimmed();
}

// The range values sit in slots 1 and 2; the other two positions differ between the books. Any
// nonzero number switches the unposted vouchers on, while empty or non-numeric text reads as 0 and
// switches them off.
void applyRange(RangeConditions& r, const QStringList& s, int unpostedSlot, int modeSlot)
{
    applyRangeSlots(r, s, 1, modeSlot);
    r.withUnposted = slotOf(s, unpostedSlot).toInt() != 0;
}

// The range checked and the common fields of the query filled.
QString confirmRange(const RangeConditions& r, const PeriodDates& periodDates, int currentPeriod, AuxBookQuery& q)
{
    QString from, to;
    if (QString refusal = books::bookRange(r.byPeriod, r.startPeriod, r.endPeriod, r.startDate, r.endDate, periodDates, currentPeriod, from,
                                           to);
        !refusal.isEmpty())
        return refusal;
    q.startDate = from;
    q.endDate = to;
    q.withUnposted = r.withUnposted ? 1 : 0;
    return QString();
}

const AuxItemKind& kindOf(const QString& code)
{
    // An empty code or an unknown first letter falls back to the kind 'D', so callers get a valid
    // reference. This relies on auxItemKind knowing 'D'.
    const AuxItemKind* k = auxItemKind(code.isEmpty() ? QChar() : code.at(0));
    return k ? *k : *auxItemKind(u'D');
}

} // namespace

// The mode slot decides how the two value slots are read, as periods or as dates, so it has to be
// read first. The pair that is not in use keeps its former values. Text that is not in the form
// yyyy-MM-dd gives an invalid date.
void applyRangeSlots(RangeConditions& r, const QStringList& s, int firstValueSlot, int modeSlot)
{
    r.byPeriod = slotOf(s, modeSlot) == u"1";
    if (r.byPeriod) {
        r.startPeriod = books::periodSlot(slotOf(s, firstValueSlot));
        r.endPeriod = books::periodSlot(slotOf(s, firstValueSlot + 1));
    } else {
        r.startDate = QDate::fromString(slotOf(s, firstValueSlot), kDateFormat);
        r.endDate = QDate::fromString(slotOf(s, firstValueSlot + 1), kDateFormat);
    }
}

// The counterpart of applyRangeSlots: it writes the pair in use, in the form read back there. An
// invalid date becomes an empty slot.
QString rangeSlot(const RangeConditions& r, bool start)
{
    if (r.byPeriod)
        return QString::number(start ? r.startPeriod : r.endPeriod);
    return (start ? r.startDate : r.endDate).toString(kDateFormat);
}

QString singleItemCaption(const QString& code)
{
    // The first letter of a code names the item kind and the next two the book. XK puts the item
    // word before the account word and KX after it. Other books give an empty caption, which
    // callers take as "no such dialog".
    const AuxItemKind* kind = auxItemKind(code.isEmpty() ? QChar() : code.at(0));
    const QString book = code.mid(1).toUpper();
    if (!kind || code.size() != 3)
        return QString();
    if (book == u"XK")
        return kind->word + QStringLiteral("科目总账选择框");
    if (book == u"KX")
        return QStringLiteral("科目") + kind->word + QStringLiteral("总账选择框");
    if (book == u"SL")
        return kind->word + QStringLiteral("三栏总账选择框");
    return QString();
}

QString bookCaption(const QString& code)
{
    // Four-letter codes join a two-letter project code and MX or XM. The caption comes from the
    // dialog's, with its ending replaced: 项目, the other kind's word and 总账条件选择框 become 项目, that
    // word and 账.
    if (code.size() == 4 && (code.mid(2).toUpper() == u"MX" || code.mid(2).toUpper() == u"XM")) {
        const QString dialog = projectBookCaption(code.left(2));
        return dialog.isEmpty() ? QString() : QString(dialog).replace(QStringLiteral("总账条件选择框"), QStringLiteral("账"));
    }
    const AuxItemKind* kind = auxItemKind(code.isEmpty() ? QChar() : code.at(0));
    // Tested on its own because singleItemCaption knows no DL and would return an empty caption.
    if (kind && code.size() == 3 && code.mid(1).toUpper() == u"DL")
        return kind->word + QStringLiteral("多栏账");
    const QString dialog = singleItemCaption(code);
    // Shortens the dialog caption to the book's name: the kind's word followed by 科目总账选择框 becomes
    // the word followed by 科目账.
    return dialog.isEmpty() ? QString() : QString(dialog).remove(QStringLiteral("总")).remove(QStringLiteral("选择框"));
}

QString auxBookPrintTitle(const QString& code, bool detail, const QString& displayMode, const QString& viewText)
{
    const QString c = code.toUpper();
    const AuxItemKind* kind = c.isEmpty() ? nullptr : auxItemKind(c.at(0));
    const QString item = kind ? kind->word : QString();
    const QString book = c.mid(1, 2);
    QString kindWord;
    // A four-letter code names two kinds, so the second letter's word and the view in brackets
    // take the place of the book word. For MDMX that is the word of D, placed after the word of M.
    if (c.size() == 4) {
        const AuxItemKind* crossed = auxItemKind(c.at(1));
        kindWord = (crossed ? crossed->word : QString()) + u'[' + viewText + u']';
    } else if (book == u"SL") {
        kindWord = QStringLiteral("三栏");
    } else if (book == u"DL") {
        kindWord = QStringLiteral("多栏");
    } else {
        kindWord = QStringLiteral("科目");
    }
    // The multi-column title has neither a ledger or detail part nor a display mode, so both
    // arguments go unused here.
    if (book == u"DL")
        return item + kindWord + QStringLiteral("账");
    const QString level = (detail ? QStringLiteral("明细账--") : QStringLiteral("总账--")) + displayMode;
    // KX lists the account before the item, so the two words change places; the other books start
    // with the item.
    return book == u"KX" ? kindWord + item + level : item + kindWord + level;
}

QString multiItemCaption(const QString& code)
{
    // Projects in either letter case and the XK books have no caption for several items; the rest
    // share the single-item one.
    if (code.isEmpty() || code.at(0) == u'M' || code.at(0) == u'm' || code.mid(1).toUpper() == u"XK")
        return QString();
    return singleItemCaption(code);
}

QString itemLabel(QChar kind)
{
    switch (kind.toUpper().unicode()) {
    case u'D':
        return QStringLiteral("部    门：");
    case u'E':
        return QStringLiteral("职    员：");
    case u'C':
        return QStringLiteral("客    户：");
    case u'S':
        return QStringLiteral("供 应 商：");
    case u'M':
        return QStringLiteral("项    目：");
    default:
        return QString();
    }
}

bool resolveListedAccount(const DataPacket& accounts, const QString& text, QString& id, QString& projectClass)
{
    // The account is found by the text typed or shown, and a second pass over the rows finds its
    // project class by id. On failure both outputs stay unchanged. On success the class is empty
    // if the account has none, and if an id is listed twice the later row counts.
    books::ResolvedAccount a;
    if (!books::findListedAccount(accounts, text, a))
        return false;
    id = a.id;
    projectClass.clear();
    for (int r = 0; r < accounts.rowCount(); ++r)
        if (accounts.value(r, accounts.fieldIndex(QStringLiteral("dataid"))).toString() == id)
            projectClass = accounts.value(r, accounts.fieldIndex(QStringLiteral("CheckMcID"))).toString().trimmed();
    return true;
}

// ---- one item ----------------------------------------------------------------

SingleItemConditions SingleItemConditions::defaults(const QString& code, const QDate& loginDate)
{
    SingleItemConditions c;
    // Upper case is needed because later tests, such as the one for MSL, compare the code exactly.
    c.code = code.toUpper();
    // Both ends start at the login date, so the default range is a single day.
    c.range.startDate = c.range.endDate = loginDate;
    return c;
}

void SingleItemConditions::applyScheme(const QStringList& s)
{
    // Slot order of this type: 1 and 2 the range, 3 unposted, 4 and 5 the item's id and text, 6
    // and 7 the account's, 8 the project class, 9 the range mode.
    applyRange(range, s, 3, 9);
    itemId = slotOf(s, 4);
    itemText = s.value(4);
    accountId = slotOf(s, 6);
    accountText = s.value(6);
    projectClassId = slotOf(s, 8);
}

QStringList SingleItemConditions::schemeSlots() const
{
    return books::twentySlots({rangeSlot(range, true), rangeSlot(range, false),
                               range.withUnposted ? QStringLiteral("1") : QStringLiteral("0"), itemId, itemText, accountId, accountText,
                               projectClassId, range.byPeriod ? QStringLiteral("1") : QStringLiteral("0")});
}

QString SingleItemConditions::schemeRefusal() const
{
    // A scheme stores ids beside their texts, so both must be present. confirm differs: it takes
    // the account's id afresh from the list by its text.
    if (accountText.trimmed().isEmpty() || accountId.trimmed().isEmpty())
        return kAccountBlank;
    if (itemText.trimmed().isEmpty() || itemId.trimmed().isEmpty())
        return kindOf(code).word + QStringLiteral("选项不能为空！");
    return QString();
}

void SingleItemConditions::accountChosen(const QString& id, const QString& text, const QString& projectClass)
{
    accountId = id;
    accountText = text;
    projectClassId = projectClass;
    // For MSL the item is picked after the account, whose project class itemPickRefusal demands. A
    // new account therefore drops the item chosen under the former one.
    if (code == u"MSL") {
        itemId.clear();
        itemText.clear();
    }
}

QString SingleItemConditions::itemPickRefusal() const
{
    return code == u"MSL" && projectClassId.trimmed().isEmpty() ? kChooseAccountFirst : QString();
}

QString SingleItemConditions::confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod,
                                      AuxBookQuery& query) const
{
    AuxBookQuery q = query;
    // The id and the project class come from the listed accounts, not from the stored fields, so a
    // scheme naming an account no longer listed is refused here.
    if (!resolveListedAccount(accounts, accountText, q.accountId, q.projectClassId))
        return kAccountUnresolved;
    if (itemText.trimmed().isEmpty()) {
        const QString word = kindOf(code).word;
        return word + QStringLiteral("条件不能为空，请选择") + word + QStringLiteral("！");
    }
    q.code = code;
    q.itemId = itemId;
    q.accountName = accountText.trimmed();
    if (QString refusal = confirmRange(range, periodDates, currentPeriod, q); !refusal.isEmpty())
        return refusal;
    query = q;
    return QString();
}

// ---- one item against a column set ------------------------------------------

namespace {
QString itemMissing(const QString& code)
{
    const QString word = kindOf(code).word;
    return word + QStringLiteral("条件不能为空，请选择") + word + QStringLiteral("！");
}
QString setField(const DataPacket& sets, int row, const char* field)
{
    return sets.value(row, sets.fieldIndex(QString::fromLatin1(field))).toString().trimmed();
}
} // namespace

MultiColumnItemConditions MultiColumnItemConditions::defaults(const QString& code, const QDate& loginDate)
{
    MultiColumnItemConditions c;
    c.code = code.toUpper();
    c.range.startDate = c.range.endDate = loginDate;
    return c;
}

QString MultiColumnItemConditions::setCaptionOf(const DataPacket& sets, int row)
{
    return setField(sets, row, "aCODE") + u' ' + setField(sets, row, "wh_mc");
}

void MultiColumnItemConditions::applyScheme(const QStringList& s)
{
    // The range mode is in slot 7 here, not 9, because one column set caption in slot 6 takes the
    // place of the account's id, text and class.
    applyRange(range, s, 3, 7);
    itemId = slotOf(s, 4);
    itemText = s.value(4);
    setCaption = s.value(5);
}

QStringList MultiColumnItemConditions::schemeSlots() const
{
    return books::twentySlots({rangeSlot(range, true), rangeSlot(range, false),
                               range.withUnposted ? QStringLiteral("1") : QStringLiteral("0"), itemId, itemText, setCaption,
                               range.byPeriod ? QStringLiteral("1") : QStringLiteral("0")});
}

QString MultiColumnItemConditions::schemeRefusal() const
{
    // The column set is not required for a scheme; confirm checks it through the row chosen.
    return itemText.trimmed().isEmpty() ? itemMissing(code) : QString();
}

QString MultiColumnItemConditions::confirm(const DataPacket& sets, int setRow, const PeriodDates& periodDates, int currentPeriod,
                                           AuxBookQuery& query) const
{
    // setRow is a position in sets, and -1 or a row past the end counts as nothing chosen. The set
    // then supplies what an account would otherwise give: id, direction and the name shown.
    if (setRow < 0 || setRow >= sets.rowCount())
        return kChooseColumnSet;
    AuxBookQuery q = query;
    q.columnSetId = setField(sets, setRow, "ORDERID").toInt();
    q.bookDirection = setField(sets, setRow, "DIRECTION");
    q.accountId = setField(sets, setRow, "dataid");
    q.accountName = setCaptionOf(sets, setRow);
    if (itemText.trimmed().isEmpty())
        return itemMissing(code);
    q.code = code;
    q.itemId = itemId;
    if (QString refusal = confirmRange(range, periodDates, currentPeriod, q); !refusal.isEmpty())
        return refusal;
    query = q;
    return QString();
}

// ---- several items -------------------------------------------------------------

MultiItemConditions::MultiItemConditions(const QString& c)
    : code(c.toUpper())
    , selection(kindOf(c))
{
}

void MultiItemConditions::applyScheme(const QStringList& s)
{
    // Twenty slots are used: 1 to 3 range and unposted, 4 to 6 the account, 7 left empty, 8 to 11
    // the names, 12 to 19 the ids, 20 the range mode. The long lists of names and ids are each
    // spread over several slots and joined again here.
    applyRange(range, s, 3, 20);
    accountId = slotOf(s, 4);
    accountText = s.value(4);
    projectClassId = slotOf(s, 6);
    selection.setTexts(fromSlots(s.mid(7, 4)), fromSlots(s.mid(11, 8)));
}

bool MultiItemConditions::schemeSlots(QStringList& out) const
{
    QStringList names, ids;
    // Names must fit into 4 slots and ids into 8; otherwise the result is false and out is not
    // touched. The range mode lands in slot 20 only if toSlots delivers exactly 4 and 8 entries,
    // as 7 + 4 + 8 + 1 = 20.
    if (!toSlots(selection.namesText(), 4, names) || !toSlots(selection.idsText(), 8, ids))
        return false;
    out = QStringList{rangeSlot(range, true),
                      rangeSlot(range, false),
                      range.withUnposted ? QStringLiteral("1") : QStringLiteral("0"),
                      accountId,
                      accountText,
                      projectClassId,
                      QString()}
        + names + ids + QStringList{range.byPeriod ? QStringLiteral("1") : QStringLiteral("0")};
    return true;
}

QString MultiItemConditions::lengthRefusal() const
{
    // Two limits apply in turn: the length of the id list, then whether names and ids fit the
    // scheme's slots, tested by building them and discarding the result.
    if (QString refusal = selection.checkLengths(kMultiItemIdBytes); !refusal.isEmpty())
        return refusal;
    QStringList ignored;
    return schemeSlots(ignored) ? QString() : kindOf(code).tooManyMessage();
}

QString MultiItemConditions::schemeRefusal() const
{
    if (accountText.trimmed().isEmpty() || accountId.trimmed().isEmpty())
        return kAccountBlank;
    return lengthRefusal();
}

QString MultiItemConditions::confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod,
                                     AuxBookQuery& query) const
{
    AuxBookQuery q = query;
    if (!resolveListedAccount(accounts, accountText, q.accountId, q.projectClassId))
        return kAccountUnresolved;
    // The query needs at least one item and an id list within the length limit. The slot limit is
    // left out because it concerns saved schemes alone.
    if (selection.quotedIds().isEmpty())
        return kindOf(code).emptyListMessage();
    if (QString refusal = selection.checkLengths(kMultiItemIdBytes); !refusal.isEmpty())
        return refusal;
    q.code = code;
    q.itemIdList = selection.idsText();
    q.accountName = accountText.trimmed();
    if (QString refusal = confirmRange(range, periodDates, currentPeriod, q); !refusal.isEmpty())
        return refusal;
    query = q;
    return QString();
}

// ---- projects against another kind ------------------------------------------------

QString projectBookCaption(const QString& code)
{
    const QString c = code.toUpper();
    // Accepts exactly two letters, M and another known kind, so MD passes and MM does not.
    // projectBookAccountFilter uses an empty caption as its test for an invalid code.
    const AuxItemKind* kind = c.size() == 2 && c.at(0) == u'M' && c.at(1) != u'M' ? auxItemKind(c.at(1)) : nullptr;
    return kind ? QStringLiteral("项目") + kind->word + QStringLiteral("总账条件选择框") : QString();
}

QString projectBookAccountFilter(const QString& code)
{
    if (projectBookCaption(code).isEmpty())
        return QString();
    QString filter = auxItemKind(code.at(1).toUpper())->accountFilter;
    // The fifth position is switched on and the rest stays as the other kind has it: a filter
    // reading 10000 would become 10001. The caption test above ensures that the kind exists before
    // it is dereferenced.
    filter[4] = u'1'; // and projects
    return filter;
}

ProjectItemConditions::ProjectItemConditions(const QString& c)
    : code(c.toUpper())
    , selection(*auxItemKind(u'M'))
{
}

// A level and a single item exclude each other: a level other than 0 clears the item, and
// itemPicked sets the level back to 0. schemeSlots and confirm rely on this when they choose
// between the two.
void ProjectItemConditions::levelChosen(int index)
{
    levelIndex = index;
    if (index != 0) {
        itemId.clear();
        itemText.clear();
    }
}

void ProjectItemConditions::itemPicked(const QString& id, const QString& text)
{
    itemId = id;
    itemText = text;
    levelIndex = 0;
}

void ProjectItemConditions::applyScheme(const QStringList& s)
{
    // The layout differs from the other types: the mode comes first, in slot 1, and the range
    // follows in slots 2 and 3. Unposted is on for exactly "1" here, not for any nonzero number.
    applyRangeSlots(range, s, 2, 1);
    range.withUnposted = slotOf(s, 4) == u"1";
    // Slot 5 holds either an item id or a level, and the text in slot 6 tells which. With slot 6
    // empty, "3" in slot 5 means level 3, "9" is limited to 5, and non-numeric text gives 0.
    if (!slotOf(s, 6).isEmpty()) {
        levelIndex = 0;
        itemId = slotOf(s, 5);
        itemText = s.value(5);
    } else {
        levelIndex = std::clamp(slotOf(s, 5).toInt(), 0, 5);
        itemId.clear();
        itemText.clear();
    }
    projectClassId = slotOf(s, 7);
    accountId = slotOf(s, 8);
    accountText = s.value(8);
    selection.setTexts(fromSlots(s.mid(9, 4)), fromSlots(s.mid(13, 7)));
}

bool ProjectItemConditions::schemeSlots(QStringList& out) const
{
    QStringList names, ids;
    // Ids get 7 slots here, not 8, because nine fixed slots come first: 9 + 4 + 7 = 20. If either
    // list does not fit, out stays unchanged.
    if (!toSlots(selection.namesText(), 4, names) || !toSlots(selection.idsText(), 7, ids))
        return false;
    out = QStringList{range.byPeriod ? QStringLiteral("1") : QStringLiteral("0"),
                      rangeSlot(range, true),
                      rangeSlot(range, false),
                      range.withUnposted ? QStringLiteral("1") : QStringLiteral("0"),
                      levelIndex != 0 ? QString::number(levelIndex) : itemId,
                      levelIndex != 0 ? QString() : itemText,
                      projectClassId,
                      accountId,
                      accountText}
        + names + ids;
    return true;
}

QString ProjectItemConditions::schemeRefusal() const
{
    // Unlike the other types, a scheme may be saved without an account; just the two size limits
    // apply.
    if (QString refusal = selection.checkLengths(kProjectIdBytes); !refusal.isEmpty())
        return refusal;
    QStringList ignored;
    return schemeSlots(ignored) ? QString() : auxItemKind(u'M')->tooManyMessage();
}

QString ProjectItemConditions::confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod,
                                       AuxBookQuery& query) const
{
    AuxBookQuery q = query;
    books::ResolvedAccount account;
    if (!books::findListedAccount(accounts, accountText, account))
        return kAccountUnresolved;
    // The same text was found in the same list just above, so the result needs no second test. The
    // first search gives the name and direction, this one the id and project class.
    resolveListedAccount(accounts, accountText, q.accountId, q.projectClassId);
    q.accountName = account.fullName.isEmpty() ? account.name : account.fullName;
    q.bookDirection = account.direction;
    if (selection.quotedIds().isEmpty())
        return kNoProjectChosen;
    if (QString refusal = selection.checkLengths(kProjectIdBytes); !refusal.isEmpty())
        return refusal;
    if (QString refusal = confirmRange(range, periodDates, currentPeriod, q); !refusal.isEmpty())
        return refusal;
    // Appending MX turns MD into MDMX, the four-letter form that bookCaption and auxBookPrintTitle
    // recognise.
    q.code = code + QStringLiteral("MX");
    q.itemIdList = selection.idsText();
    q.itemLevel = levelIndex;
    // A chosen level removes any item id that came in with the query. At level 0 a picked item
    // replaces it, and with none picked the incoming id stays.
    if (levelIndex != 0)
        q.itemId.clear();
    else if (!itemId.isEmpty())
        q.itemId = itemId;
    query = q;
    return QString();
}

} // namespace ledra::auxbooks
