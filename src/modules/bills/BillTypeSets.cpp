/*
 * Answers whether a bill type number belongs to one of the named sets. Each set is a 256-bit
 * table, so a test is a single bit lookup however many numbers the set holds. A query enters
 * through inSet, which rejects numbers outside 0..255 and then tests the bit in the table that
 * members picks for the set. The tables are built by bits from single numbers and ranges, and are
 * not changed afterwards.
 */
#include "modules/bills/BillTypeSets.h"

#include <bitset>

namespace ledra::bills {
namespace {

using Bits = std::bitset<256>;

// Both ends of a range are included: {46, 49} sets 46, 47, 48 and 49. Single numbers and ranges
// may overlap, since setting a bit twice changes nothing. A number outside 0..255 makes
// bitset::set throw std::out_of_range.
Bits bits(std::initializer_list<int> members, std::initializer_list<std::pair<int, int>> ranges = {})
{
    Bits b;
    for (int m : members)
        b.set(size_t(m));
    for (auto [first, last] : ranges)
        for (int m = first; m <= last; ++m)
            b.set(size_t(m));
    return b;
}

// The tables are function-local statics, built together on the first call and kept until the
// program ends, so the returned reference stays valid. A new set needs an enumerator, a table here
// and a case below.
const Bits& members(BillTypeSet set)
{
    static const Bits order = bits({150, 151});
    static const Bits assembly = bits({16, 49});
    static const Bits noDraft = bits({21, 57}, {{160, 171}});
    static const Bits transfer = bits({17, 21, 48});
    static const Bits signedAmount = bits({2, 3, 4, 24, 35, 36, 50, 51, 52, 57, 66, 77, 98, 99, 164});
    static const Bits warehouse = bits({}, {{46, 49}});
    static const Bits consignment = bits({50, 51, 52, 57}, {{23, 31}});
    static const Bits remainderSource = bits({6, 11, 34, 45, 150, 151, 161});
    static const Bits costPromptExempt = bits({6, 11, 21, 23, 25, 45});
    static const Bits gathering = bits({6, 11, 26, 28, 34, 45});
    static const Bits loadFromOther = bits({6, 11, 16, 23, 34}, {{25, 31}, {45, 51}, {160, 163}, {165, 171}});
    static const Bits voucherless = bits({17, 21, 150, 151, 52}, {{46, 50}});
    static const Bits settlement = bits({4, 66, 98, 99, 164});
    static const Bits noRed = bits({57, 150, 151, 161});
    static const Bits batch = bits({6, 9, 11, 14, 16, 17, 21, 23, 25, 27, 29, 30, 31, 34, 45, 126, 139, 140, 141},
                                   {{161, 164}, {166, 169}});
    static const Bits rowDiff = bits({6, 9, 11, 14, 21, 25, 26, 30, 34, 45, 140, 141});
    static const Bits stockOut = bits({6, 9, 11, 16, 17, 21, 23, 25, 31, 57, 139, 141, 164, 166, 168});
    static const Bits secondWarehouse = bits({16, 17, 21, 48, 49});
    static const Bits operatingType = bits({6, 11, 16, 21, 57, 126, 139, 140, 141});
    static const Bits salesLabels = bits({6, 11, 25, 26, 30, 34, 45, 50, 150, 151});
    switch (set) {
    case BillTypeSet::Order:
        return order;
    case BillTypeSet::Assembly:
        return assembly;
    case BillTypeSet::NoDraft:
        return noDraft;
    case BillTypeSet::Transfer:
        return transfer;
    case BillTypeSet::SignedAmount:
        return signedAmount;
    case BillTypeSet::Warehouse:
        return warehouse;
    case BillTypeSet::Consignment:
        return consignment;
    case BillTypeSet::RemainderSource:
        return remainderSource;
    case BillTypeSet::CostPromptExempt:
        return costPromptExempt;
    case BillTypeSet::Gathering:
        return gathering;
    case BillTypeSet::LoadFromOther:
        return loadFromOther;
    case BillTypeSet::Voucherless:
        return voucherless;
    case BillTypeSet::Settlement:
        return settlement;
    case BillTypeSet::NoRed:
        return noRed;
    case BillTypeSet::Batch:
        return batch;
    case BillTypeSet::RowDiff:
        return rowDiff;
    case BillTypeSet::StockOut:
        return stockOut;
    case BillTypeSet::SecondWarehouse:
        return secondWarehouse;
    case BillTypeSet::OperatingType:
        return operatingType;
    case BillTypeSet::SalesLabels:
        return salesLabels;
    }
    // Reached only by a value that has no case above.
    return order;
}

} // namespace

// The range check must come before the lookup, because bitset::test throws for positions from 256
// up and -1 would become a huge size_t. So 1000 gives false without touching a table, while 48
// with Warehouse gives true.
bool inSet(int billstyle, BillTypeSet set)
{
    return billstyle >= 0 && billstyle <= 255 && members(set).test(size_t(billstyle));
}

} // namespace ledra::bills
