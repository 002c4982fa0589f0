#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// One key account that business bills post to ("Pz_KM_set").
struct BillAccountItem {
    int subjectId = 0;
    QString projectId, name, accountText, accountId;
    bool compare = false;
    int model = 0; // 0 the business items, 1 the fixed-asset items
};

// One fixed-asset figure beside its account's balance ("D_JC").
struct AssetComparison {
    QString projectId, name, accountText, accountId;
    double assets = 0, balance = 0; // the balance on the account's side
    bool differs() const;
};

// The accounts business bills post to: the items with their accounts,
// changed and marked in memory and stored together.
class BillAccountSetup {
public:
    explicit BillAccountSetup(client::TdmClient& dm)
        : m_dm(dm)
    {
    }
    void load();
    const QList<BillAccountItem>& items() const { return m_items; }
    const QList<AssetComparison>& comparison() const { return m_comparison; }

    // Whether the item may take another account at all: empty, or why not
    // (a business item's account in use once the books are opened).
    QString mayChange(int row) const;
    // The account for the item: empty when taken, else why not.
    QString setAccount(int row, const QString& accountId);
    void toggleCompare(int row);
    // Stores every item with an account.
    void save() const;

private:
    client::TdmClient& m_dm;
    QList<BillAccountItem> m_items;
    QList<AssetComparison> m_comparison;
};

} // namespace ledra::accounts
