/*
 * Keeps a list of handlers by form name and calls those that match a notice. A Subscription owns
 * its entry through the id and removes it when destroyed or assigned over.
 */
#include "session/services/WindowNotices.h"

#include <QtCore/QList>

namespace ledra::forms {
namespace {

struct Entry {
    quint64 id;
    QString name;
    WindowNotices::Handler handler;
};

QList<Entry>& entries()
{
    static QList<Entry> list;
    return list;
}

// Starts at 1 because an id of 0 marks a Subscription that owns nothing.
quint64 g_nextId = 1;

void drop(quint64 id)
{
    entries().removeIf([id](const Entry& e) { return e.id == id; });
}

} // namespace

WindowNotices::Subscription& WindowNotices::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        if (m_id)
            drop(m_id);
        m_id = other.m_id;
        // Clearing the source leaves one owner, so its destructor does not drop the entry.
        other.m_id = 0;
    }
    return *this;
}

WindowNotices::Subscription::~Subscription()
{
    if (m_id)
        drop(m_id);
}

WindowNotices::Subscription WindowNotices::subscribe(const QString& formName, Handler handler)
{
    const quint64 id = g_nextId++;
    entries().append(Entry{id, formName, std::move(handler)});
    return Subscription(id);
}

int WindowNotices::notify(QStringView formName, int event, int outcome)
{
    // A copy: a window told may close (and unsubscribe) or open another.
    QList<quint64> ids;
    for (const Entry& e : entries())
        if (formName.compare(e.name, Qt::CaseInsensitive) == 0)
            ids.append(e.id);
    int told = 0;
    for (quint64 id : ids) {
        // Looked up afresh and copied, so a handler may remove its own entry while running;
        // entries gone since are skipped and not counted.
        Handler handler;
        for (const Entry& e : entries())
            if (e.id == id)
                handler = e.handler;
        if (!handler)
            continue;
        handler(event, outcome);
        ++told;
    }
    return told;
}

} // namespace ledra::forms
