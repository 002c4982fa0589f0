#pragma once

#include <functional>
#include <memory>

// The open base-record list windows, by base-data kind, so that a change of
// records anywhere refreshes every list of that kind.
namespace ledra::forms {

// Held by an open list window: while it lives, RefreshBaseLists of its kind
// calls its refresh. Dropping it (the window closes) takes the list out.
class BaseListEntry {
public:
    BaseListEntry(int kind, std::function<void()> refresh);
    ~BaseListEntry();
    BaseListEntry(const BaseListEntry&) = delete;
    BaseListEntry& operator=(const BaseListEntry&) = delete;

    int kind() const { return m_kind; }
    void refresh() const;

private:
    int m_kind;
    std::function<void()> m_refresh;
};

// Every open list of the kind refreshes its list; the number refreshed.
int RefreshBaseLists(int kind);

} // namespace ledra::forms
