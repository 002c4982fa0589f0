#pragma once

#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace ledra::db {

// Keys the threads of the process share for as long as it runs, such as the
// account sets it has looked at or found (each key an engine's set, Engine's
// setKey).
class ProcessKeySet {
public:
    bool contains(const QString& key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_keys.contains(key);
    }
    void insert(const QString& key)
    {
        QMutexLocker lock(&m_mutex);
        m_keys.insert(key);
    }
    void remove(const QString& key)
    {
        QMutexLocker lock(&m_mutex);
        m_keys.remove(key);
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_keys.clear();
    }

private:
    mutable QMutex m_mutex;
    QSet<QString> m_keys;
};

} // namespace ledra::db
