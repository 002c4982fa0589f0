#pragma once

// What both companies' years must have had of the transfers at price (21):
// some of goods without batches or serials, of batch goods by batch and of
// serial goods with their serials, changed, deleted and reversed; under
// cost layers priced above and below the cost that left.
#include "KindsOfTheYear.h"

namespace ledra::year {

inline void expectPricedTransfers(const YearCounts& c, bool layered)
{
    for (const auto& [byType, what] :
         {std::pair{&c.byType, "transfers at price"}, {&c.batchByType, "of batch goods"}, {&c.serialByType, "of serial goods"}})
        EXPECT_GT(billsOfTypes(*byType, {21}), 0) << what;
    EXPECT_GT(c.pricedChanges, 0) << "transfers at price changed";
    EXPECT_GT(c.pricedDeletes, 0) << "transfers at price deleted";
    EXPECT_GT(billsOfTypes(c.reversedByType, {21}), 0) << "transfers at price reversed";
    if (layered) {
        EXPECT_GT(c.pricedAbove, 0) << "transfers priced above the cost that left";
        EXPECT_GT(c.pricedBelow, 0) << "transfers priced below it";
    }
    for (const auto& [name, value] : {std::pair{"bill type 21", billsOfTypes(c.byType, {21})},
                                      {"batch bills 21", billsOfTypes(c.batchByType, {21})},
                                      {"serial bills 21", billsOfTypes(c.serialByType, {21})},
                                      {"21 changed", c.pricedChanges},
                                      {"21 of batch or serial goods changed", c.pricedTrackedChanges},
                                      {"21 deleted", c.pricedDeletes},
                                      {"21 reversed", billsOfTypes(c.reversedByType, {21})},
                                      {"21 above the cost", c.pricedAbove},
                                      {"21 below the cost", c.pricedBelow}})
        testing::Test::RecordProperty(name, value);
}

} // namespace ledra::year
