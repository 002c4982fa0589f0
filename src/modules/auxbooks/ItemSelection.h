#pragma once

#include "modules/auxbooks/AuxItemKinds.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::auxbooks {

// A record of an item kind as the item queries read it (ordered by id).
struct ItemRecord {
    int level = 0; // lel, 1 = top
    QString id;    // tree id, 5 characters per level
    QString name;  // wh_mc
    bool leaf = true;
};

inline const QString kRootId = QStringLiteral("00000");

// The items a choice of the node adds at the level box's value: those at
// or below the node (every item for the root) of levels 1..level that are
// leaves or lie exactly at that level, in id order.
QList<ItemRecord> candidatesUnder(const QList<ItemRecord>& records, const QString& nodeId, int level);

// The two selection lists of a multi-item condition dialog: line i of the
// names is the item whose id, between single quotes, is line i of the ids.
class ItemSelection {
public:
    explicit ItemSelection(const AuxItemKind& kind)
        : m_kind(kind)
    {
    }

    // ">": the candidates of a node (candidatesUnder) appended in turn. A
    // candidate whose id is listed, or lies under or above a listed id,
    // stops the choice with its message; those appended before it stay.
    // The root while the lists hold items is refused with the kind's root
    // message (rootMessage: the member's own for projects). The message, or
    // empty when every candidate was appended.
    QString choose(const QString& nodeId, const QList<ItemRecord>& candidates, const QString& rootMessage = QString());
    // ">>": the lists cleared, then every candidate appended unchecked.
    void chooseAll(const QList<ItemRecord>& candidates);
    // "<": the lines at the given positions; "<<".
    void remove(QList<int> lines);
    void clear();

    const QStringList& names() const { return m_names; }
    const QStringList& quotedIds() const { return m_ids; }
    // The comma texts (accounts::toCommaText) handed back and stored.
    QString namesText() const;
    QString idsText() const;
    // Both lists from their comma texts (a scheme read back); lists of
    // different lengths are cut to the shorter.
    void setTexts(const QString& names, const QString& ids);

    // The code page 936 byte limits of OK and of storing a scheme: the
    // names text at most 2048 bytes, the ids text at most maxIdBytes. The
    // kind's too-many message, or empty.
    QString checkLengths(qsizetype maxIdBytes) const;

private:
    void append(const ItemRecord& r);

    const AuxItemKind& m_kind;
    QStringList m_names, m_ids;
};

inline constexpr qsizetype kNamesTextBytes = 2048;
inline constexpr qsizetype kSlotBytes = 512;

// A list text stored in consecutive scheme slots: cut into pieces of at
// most 512 bytes each (on character boundaries), empty texts for the
// slots left; a text that needs more slots than given is refused (false),
// which the length checks before a store rule out.
bool toSlots(const QString& text, int slotCount, QStringList& pieces);
// The slots read back in order and joined.
QString fromSlots(const QStringList& pieces);

} // namespace ledra::auxbooks
