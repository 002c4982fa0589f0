// The cost columns of a result as an operator without the cost right sees
// them: every cell of each named column masked to 0 of its kind (a text
// empty), nulls kept, the other columns and the packet masked from as they
// were.
#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "db/procedures/operators/CostMask.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// Row 0 is filled, row 1 is null in columns 1 to 4, and row 2 has a negative total and a null
// name. Both tests rely on these positions.
DataPacket costRows()
{
    DataPacket p({{QStringLiteral("name"), FieldType::String, 20},
                  {QStringLiteral("total"), FieldType::Decimal, 0, 18, 4},
                  {QStringLiteral("price"), FieldType::Float},
                  {QStringLiteral("date"), FieldType::Date},
                  {QStringLiteral("note"), FieldType::String, 20},
                  {QStringLiteral("qty"), FieldType::Integer}});
    p.appendRow({QStringLiteral("A1"), QVariant::fromValue(Decimal(25200, 4)), 8.4, QDate(2027, 1, 31), QStringLiteral("last"), 3});
    p.appendRow({QStringLiteral("A2"), QVariant(), QVariant(), QVariant(), QVariant(), 2});
    p.appendRow({QString(), QVariant::fromValue(Decimal(-18000, 4)), 9.0, QDate(2026, 12, 1), QStringLiteral("最近进价"), 1});
    return p;
}

TEST(CostMask, MasksEveryCellOfTheCostColumnsToNothingOfItsKind)
{
    const DataPacket rows = costRows();
    // "TOTAL" must find the column "total" despite its case, and "missing", which names no column,
    // must be passed over without an error.
    const DataPacket masked = db::maskCostColumns(rows,
                                                  {QStringLiteral("TOTAL"), QStringLiteral("price"), QStringLiteral("date"),
                                                   QStringLiteral("note"), QStringLiteral("missing")});
    ASSERT_EQ(masked.rowCount(), 3);
    ASSERT_EQ(masked.fields().size(), rows.fields().size());
    // Row 1 is left out here because its nulls follow another rule, checked further down.
    for (const qsizetype r : {0, 2}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(masked.value(r, 1).value<Decimal>(), Decimal(0, 4));
        // Checked apart from the value, so that a masked zero is known to keep the column's four
        // places.
        EXPECT_EQ(masked.value(r, 1).value<Decimal>().scale(), 4);
        EXPECT_EQ(masked.value(r, 2).toDouble(), 0.0);
        EXPECT_FALSE(masked.value(r, 2).isNull());
        EXPECT_TRUE(masked.isNull(r, 3)) << "no date is 0: the cell is left empty";
        EXPECT_EQ(masked.value(r, 4).toString(), QString());
        // An empty text and a null both give an empty string through toString(), so this check is
        // what tells a masked note from a missing one.
        EXPECT_FALSE(masked.isNull(r, 4));
    }
    for (int column = 1; column <= 4; ++column)
        EXPECT_TRUE(masked.isNull(1, column)) << "a null stays null, column " << column;
    for (qsizetype r = 0; r < 3; ++r) {
        EXPECT_EQ(masked.value(r, 0), rows.value(r, 0)) << "not a cost column";
        EXPECT_EQ(masked.value(r, 5), rows.value(r, 5)) << "not a cost column";
    }
    // costRows() builds a fresh packet on each call, so this compares the source with unmasked
    // data and would show a write through storage shared with the masked copy.
    EXPECT_TRUE(rows == costRows()) << "the packet masked from keeps its values";
    // Reads the cell through textAt() as well, where the longer original text must not show
    // through.
    EXPECT_EQ(masked.textAt(2, 4).size(), 0);
}

TEST(CostMask, APacketWithoutCostColumnsIsAnsweredAsItIs)
{
    const DataPacket rows = costRows();
    // No column is called "cost", and a name has to match whole, so nothing is masked.
    EXPECT_TRUE(db::maskCostColumns(rows, {QStringLiteral("cost")}) == rows);
    // Here the column exists but there are no rows: the result must still carry the same fields.
    EXPECT_TRUE(db::maskCostColumns(DataPacket(rows.fields()), {QStringLiteral("total")}) == DataPacket(rows.fields()));
}

} // namespace
