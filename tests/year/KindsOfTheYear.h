#pragma once

// What both companies' years must have had, by kind of bill: the tracked
// goods through every kind of bill by batch and with their serials, the
// production bills and the fee bills' edits.
#include "scenario/YearScenario.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

namespace ledra::year {

inline int billsOfTypes(const std::map<int, int>& byType, std::initializer_list<int> types)
{
    int n = 0;
    for (int billstyle : types)
        n += byType.count(billstyle) ? byType.at(billstyle) : 0;
    return n;
}

// Of each group of bill types (one kind of bill, production's and the fees' too) at least
// one of batch goods by batch and of serial goods with their serials, and a
// change of one.
inline void expectTrackedGoodsKinds(const YearCounts& c)
{
    const std::initializer_list<std::initializer_list<int>> kinds{{34},  {11},       {17},       {6},      {45},
                                                                  {16},  {9, 14},    {23, 25},   {24, 26}, {29, 30},
                                                                  {162}, {166, 168}, {167, 169}, {160},    {163}};
    for (const auto& [byType, what] : {std::pair{&c.batchByType, "batch"}, {&c.serialByType, "serial"}})
        for (const std::initializer_list<int> types : kinds)
            EXPECT_GT(billsOfTypes(*byType, types), 0) << what << " bills of type " << *types.begin();
    EXPECT_GT(c.trackedChanges, 0) << "bills of batch or serial goods were changed with their batches and serials";
}

// Products received from production, goods issued to it and to outsourced
// processing, issues returned at the issue row's cost, serial goods made by
// assemblies; fee bills changed (allocated again), deleted and reversed.
inline void expectProductionAndFeeEdits(const YearCounts& c)
{
    for (int billstyle : {162, 166, 167, 168, 169}) {
        const int n = billsOfTypes(c.byType, {billstyle});
        EXPECT_GT(n, 0) << "production bill type " << billstyle;
        testing::Test::RecordProperty("bill type " + std::to_string(billstyle), n);
    }
    EXPECT_GT(c.feeChanges, 0) << "fee bills changed";
    EXPECT_GT(c.feeDeletes, 0) << "fee bills deleted";
    EXPECT_GT(c.feeReversals, 0) << "fee bills reversed";
    EXPECT_GT(c.serialProducts, 0) << "serial goods were made by assemblies";
    EXPECT_GT(c.feeChangesToOtherRows, 0) << "fee changes moved the fee onto another bill's rows";
    testing::Test::RecordProperty("fee changes to other rows", c.feeChangesToOtherRows);
    testing::Test::RecordProperty("fee changes taking rows back", c.feeChangesTakingRowsBack);
    for (const auto& [name, value] : {std::pair{"serial products", c.serialProducts},
                                      {"fee changes", c.feeChanges},
                                      {"fee changes of fewer targets", c.feeChangesOfFewerTargets},
                                      {"fee deletes", c.feeDeletes},
                                      {"fee reversals", c.feeReversals}})
        testing::Test::RecordProperty(name, value);
}

// Retail sales 12 (some with an oddment row) and returns 13 (some naming
// the retail row they take back), and retail bills changed, deleted and
// reversed.
inline void expectRetailKinds(const YearCounts& c)
{
    for (int billstyle : {12, 13}) {
        const int n = billsOfTypes(c.byType, {billstyle});
        EXPECT_GT(n, 0) << "retail bill type " << billstyle;
        testing::Test::RecordProperty("bill type " + std::to_string(billstyle), n);
    }
    for (const auto& [name, value] : {std::pair{"retail sales with an oddment", c.retailOddments},
                                      {"retail returns of a retail row", c.retailReturnsOfRows},
                                      {"retail sales of batch goods", billsOfTypes(c.batchByType, {12})},
                                      {"retail returns of batch goods", billsOfTypes(c.batchByType, {13})},
                                      {"retail sales of serial goods", billsOfTypes(c.serialByType, {12})},
                                      {"retail returns of serial goods", billsOfTypes(c.serialByType, {13})},
                                      {"retail changes", c.retailChanges},
                                      {"retail deletes", c.retailDeletes},
                                      {"retail reversals", c.retailReversals}}) {
        EXPECT_GT(value, 0) << name;
        testing::Test::RecordProperty(name, value);
    }
}

} // namespace ledra::year
