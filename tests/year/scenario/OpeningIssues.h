#pragma once

// The opening production issues 170 and 171 are kept with the account set
// and never posted: what the clerk kept of them, and their month check.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace ledra::test {
class AccountSetDb;
}

namespace ledra::year {

struct KeptIssueRow {
    QString goods, store;
    std::int64_t qty = 0;   // units
    std::int64_t total = 0; // money units
    bool operator<(const KeptIssueRow& o) const { return std::tie(goods, store, qty, total) < std::tie(o.goods, o.store, o.qty, o.total); }
};

struct KeptIssue {
    int billstyle = 0;
    QString number, date;
    std::vector<KeptIssueRow> rows;
};

// By the bill's code.
using KeptIssues = std::map<qint64, KeptIssue>;

// The kept issues of the set (headers of 170 / 171 and their rows in
// cddraft) against the replay's, and that they moved nothing: no posted
// row, stock or warehouse move, partner line or queue entry of theirs. A
// line for every figure that differs.
void compareKeptIssues(test::AccountSetDb& db, const KeptIssues& kept, QStringList& out);

} // namespace ledra::year
