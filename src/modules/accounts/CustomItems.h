#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

struct CustomItem {
    int id = 0;
    QString dataType, maxLength, name;
    bool mustFill = false;
};

struct CustomItemAccount {
    QString dataid, name, code, selection;
};

// The custom items of voucher lines and the ones each detail account uses.
class CustomItems {
public:
    explicit CustomItems(client::TdmClient& dm)
        : m_dm(dm)
    {
    }
    QList<CustomItem> items() const;
    // False when the server refused.
    bool storeItem(const CustomItem& item) const;
    QList<CustomItemAccount> accounts() const;
    bool storeSelection(const QString& dataid, const QString& selection) const;

    // Item k (1, 2, ...) is the k-th mark from the right end.
    static bool uses(const QString& selection, int item);
    // The marks of the items 1..n (true: used), as 30 characters.
    static QString selectionOf(const QList<bool>& used);

private:
    client::TdmClient& m_dm;
};

} // namespace ledra::accounts
