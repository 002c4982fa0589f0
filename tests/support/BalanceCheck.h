#pragma once

// The end of every posting and ledger scenario: the balance check
// "P_SYS_RebuildBalances" 0 finds no difference between what the books keep
// and what the posted bills and vouchers make. Fixtures call it in their
// TearDown:  EXPECT_EQ(balanceCheckReport(...), "");
#include "common/data/DataPacket.h"

#include <string>

namespace ledra::db {
class Connection;
}

namespace ledra::test {

// One line per difference row of the check ("table key: stored -> computed"); "" when none.
std::string balanceCheckReport(const DataPacket& differences);
// The check run on a connection of the account set, as the server runs it.
std::string balanceCheckReport(db::Connection& c);

} // namespace ledra::test
