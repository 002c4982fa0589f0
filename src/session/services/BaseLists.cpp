#include "session/services/BaseLists.h"

#include <QtCore/QList>

namespace ledra::forms {
namespace {

// The user-interface thread alone opens, closes and refreshes list windows.
QList<const BaseListEntry*>& openLists()
{
    static QList<const BaseListEntry*> lists;
    return lists;
}

} // namespace

BaseListEntry::BaseListEntry(int kind, std::function<void()> refresh)
    : m_kind(kind)
    , m_refresh(std::move(refresh))
{
    openLists().append(this);
}

BaseListEntry::~BaseListEntry()
{
    openLists().removeAll(this);
}

void BaseListEntry::refresh() const
{
    if (m_refresh)
        m_refresh();
}

int RefreshBaseLists(int kind)
{
    // A refresh may open or close lists: work on a copy, and skip the ones gone since.
    const QList<const BaseListEntry*> lists = openLists();
    int refreshed = 0;
    for (const BaseListEntry* list : lists) {
        if (list->kind() == kind && openLists().contains(list)) {
            list->refresh();
            ++refreshed;
        }
    }
    return refreshed;
}

} // namespace ledra::forms
