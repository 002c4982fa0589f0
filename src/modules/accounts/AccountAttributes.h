#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// One attribute class (cash, bank ...): its group of mutually exclusive
// classes, the direction and parent its accounts must have.
struct AttributeClass {
    int id = 0;
    QString name;
    int group = 0;
    QString direction, parent;
};

// One account of the attribute window; locked while it is in use.
struct AttributeAccount {
    int rec = 0;
    QString id, direction, parent, code, name;
    bool used = false;
    QString caption() const { return code + u' ' + name; }
};

// The attribute window without its window: the classes, the accounts that
// may take the current class and those that hold it, moving accounts
// between the two, and saving every assignment at once.
class AccountAttributes {
public:
    explicit AccountAttributes(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    void load();
    const QList<AttributeClass>& classes() const { return m_classes; }
    void setCurrent(int index) { m_current = index; }
    int current() const { return m_current; }
    // The left list (accounts that may take the current class) and the
    // right one (those that hold it), sorted by code and name.
    QList<AttributeAccount> available() const;
    QList<AttributeAccount> assigned() const;
    // ">" and "<" for the accounts of those rows; locked accounts stay.
    void assign(const QList<int>& recs);
    void unassign(const QList<int>& recs);
    // "保存": the clear, then one store per assignment; the message to show.
    QString save();
    // The class an account holds in a group ("" none).
    QString held(int group, int rec) const { return m_matrix.value(group).value(rec); }

private:
    const AttributeClass* currentClass() const;

    client::TdmClient& m_dm;
    QList<AttributeClass> m_classes;
    QList<AttributeAccount> m_accounts;
    QHash<int, QHash<int, QString>> m_matrix; // group -> rec -> class id
    int m_current = 0;
    int m_highestGroup = 0;
};

} // namespace ledra::accounts
