/*
 * Keeps the chosen items as two parallel lists, names and quoted ids, and converts them to and
 * from scheme text. candidatesUnder() picks the records for a node and level, choose() or
 * chooseAll() appends them, and toSlots() and fromSlots() cut the text and join it again. Index i
 * must mean the same item in both lists, so they have to change together.
 */
#include "modules/auxbooks/ItemSelection.h"

#include "common/text/Cp936.h"
#include "modules/accounts/SubjectList.h"

#include <algorithm>

namespace ledra::auxbooks {

QList<ItemRecord> candidatesUnder(const QList<ItemRecord>& records, const QString& nodeId, int level)
{
    const bool all = nodeId.isEmpty() || nodeId == kRootId;
    QList<ItemRecord> out;
    // At level 2 this takes 10-character ids, leaves or not, and the leaves of level 1; a level 1
    // record that is no leaf is passed over.
    for (const ItemRecord& r : records)
        if ((all || r.id.startsWith(nodeId)) && r.level >= 1 && r.level <= level && (r.leaf || r.id.size() == 5 * level))
            out.append(r);
    std::sort(out.begin(), out.end(), [](const ItemRecord& a, const ItemRecord& b) { return a.id < b.id; });
    return out;
}

void ItemSelection::append(const ItemRecord& r)
{
    m_names.append(r.name);
    m_ids.append(u'\'' + r.id + u'\'');
}

QString ItemSelection::choose(const QString& nodeId, const QList<ItemRecord>& candidates, const QString& rootMessage)
{
    if ((nodeId.isEmpty() || nodeId == kRootId) && !m_ids.isEmpty())
        return rootMessage.isEmpty() ? m_kind.rootMessage : rootMessage;
    for (const ItemRecord& r : candidates) {
        // Ids added in this call are compared too, and stay listed when a later candidate is
        // refused. With '00001' listed, 0000100002 is refused for its ancestor; equality comes
        // first because startsWith() also holds for equal ids.
        for (const QString& quoted : std::as_const(m_ids)) {
            const QString listed = quoted.mid(1, quoted.size() - 2);
            if (listed == r.id)
                return m_kind.duplicateMessage(r.name);
            if (r.id.startsWith(listed))
                return m_kind.ancestorListedMessage(r.name);
            if (listed.startsWith(r.id))
                return m_kind.descendantListedMessage(r.name);
        }
        append(r);
    }
    return {};
}

void ItemSelection::chooseAll(const QList<ItemRecord>& candidates)
{
    clear();
    for (const ItemRecord& r : candidates)
        append(r);
}

void ItemSelection::remove(QList<int> lines)
{
    // Highest line first, so a removal does not shift the lines still to go; a repeated line would
    // take its neighbour as well.
    std::sort(lines.begin(), lines.end(), std::greater<>());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (int line : lines)
        if (line >= 0 && line < m_ids.size()) {
            m_names.removeAt(line);
            m_ids.removeAt(line);
        }
}

QString ItemSelection::namesText() const
{
    return accounts::toCommaText(m_names);
}

QString ItemSelection::idsText() const
{
    return accounts::toCommaText(m_ids);
}

void ItemSelection::clear()
{
    m_names.clear();
    m_ids.clear();
}

void ItemSelection::setTexts(const QString& names, const QString& ids)
{
    m_names = accounts::fromCommaText(names);
    m_ids = accounts::fromCommaText(ids);
    // Five names with three ids keep three pairs.
    const qsizetype n = std::min(m_names.size(), m_ids.size());
    m_names.resize(n);
    m_ids.resize(n);
}

QString ItemSelection::checkLengths(qsizetype maxIdBytes) const
{
    if (cp936::byteLength(namesText()) > kNamesTextBytes || cp936::byteLength(idsText()) > maxIdBytes)
        return m_kind.tooManyMessage();
    return {};
}

bool toSlots(const QString& text, int slotCount, QStringList& pieces)
{
    pieces = cp936::splitBytes(text, kSlotBytes);
    if (pieces.size() > slotCount)
        return false;
    // Empty pieces hold the slots that follow at their fixed places; joining them back adds
    // nothing.
    while (pieces.size() < slotCount)
        pieces.append(QString());
    return true;
}

QString fromSlots(const QStringList& pieces)
{
    return pieces.join(QString());
}

} // namespace ledra::auxbooks
