#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

struct BillTypeEntry {
    int billstyle = 0;
    QString name;
};

// One business purpose of a bill type ("Suc_XG_diff").
struct BillPurpose {
    QString record, description, accountId, accountName;
};

// The business purposes of the bill types, each tied to the account its
// bills' differences post to.
class BillPurposes {
public:
    explicit BillPurposes(client::TdmClient& dm)
        : m_dm(dm)
    {
    }
    QList<BillTypeEntry> billTypes() const;
    QList<BillPurpose> purposes(int billstyle) const;
    // Adds (an empty record) or changes a purpose: empty when stored, else
    // why not (the entry's checks first, nothing sent on a refusal).
    QString store(int billstyle, const QString& record, const QString& description, const QString& accountId,
                  const QString& accountText) const;
    // Empty when deleted, else why not.
    QString remove(int billstyle, const QString& record) const;

private:
    QString call(int mode, int billstyle, const QString& memo, const QString& account, const QString& record, const QString& flag) const;
    client::TdmClient& m_dm;
};

} // namespace ledra::accounts
