/*
 * Checks the building of a report table from rows that carry a class id and a class name. Each run
 * of neighbouring rows with the same id gets a heading row, its own rows, a subtotal and an empty
 * row, and one grand total ends the table. The salesTable and describe helpers turn source and
 * result into short literals, so whole layouts are compared at once. The remaining cases cover
 * empty sources, integer sums that outgrow their type, and setups or cells that are refused.
 */
#include "DecimalText.h"
#include "common/grid/SubtotalRows.h"

#include "common/numeric/Decimal.h"

#include <gtest/gtest.h>

#include <limits>

using ledra::Decimal;
using ledra::grid::BuildSubtotalDataSet;
using ledra::grid::RowTable;
using ledra::grid::SubtotalError;

using ledra::test::dec;

namespace {

// Reads the literal as UTF-8 into a QString, the type that the text columns declare.
QVariant cell(const char* text)
{
    return QString::fromUtf8(text);
}

// Decimal is not a type QVariant knows by itself, so it has to be wrapped with fromValue.
QVariant cell(const Decimal& d)
{
    return QVariant::fromValue(d);
}

// Columns: dcid, bwh_mc (the class), Memo (text), Qty (int), Price (double), Total (decimal).
RowTable salesTable(QList<QVariantList> rows)
{
    RowTable t;
    t.columns = {{"dcid", QMetaType::fromType<QString>()}, {"bwh_mc", QMetaType::fromType<QString>()},
                 {"Memo", QMetaType::fromType<QString>()}, {"Qty", QMetaType::fromType<int>()},
                 {"Price", QMetaType::fromType<double>()}, {"Total", QMetaType::fromType<Decimal>()}};
    t.rows = std::move(rows);
    return t;
}

// Memo is a text column: naming it here is accepted but adds nothing up, and its cells in the
// added rows carry the labels.
const QStringList kSums = {"Qty", "Price", "Total", "Memo"};

// The label column and the sums of a row, to compare whole layouts compactly.
QString describe(const QVariantList& row)
{
    QStringList parts;
    // An invalid variant is written as an underscore, which keeps an empty cell apart from an
    // empty text or a zero. Decimals go through their own toString, so the scale shows: 0.10 is
    // not 0.1.
    for (const QVariant& v : row)
        parts << (!v.isValid()                                         ? QStringLiteral("_")
                      : v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString()
                                                                       : v.toString());
    return parts.join(u'|');
}

QStringList describe(const RowTable& t)
{
    QStringList out;
    for (const QVariantList& row : t.rows)
        out << describe(row);
    return out;
}

} // namespace

TEST(SubtotalRows, GroupsAdjacentRowsOfAClass)
{
    // Ids differing only by outer blanks or ASCII case share a group; other
    // letters keep their case; the same class again after another one starts
    // a group of its own.
    const RowTable source = salesTable({
        {cell("00001"), cell("北京"), cell("a"), 2, 1.5, cell(dec("0.10"))},
        {cell(" 00001 "), cell("北京"), cell("b"), 3, 2.25, cell(dec("0.10"))},
        {cell("ab"), cell("上海"), cell("c"), 5, 0.25, cell(dec("0.10"))},
        {cell("AB\t"), cell("上海"), cell("d"), {}, 0.5, cell(dec("1"))},
        {cell("Ｘ"), cell("全角"), cell("e"), 1, 1.0, cell(dec("0.01"))},
        {cell("ｘ"), cell("全角"), cell("f"), 1, 1.0, cell(dec("0.01"))},
        {cell("00001"), cell("北京"), cell("g"), 7, 0.0, cell(dec("-0.30"))},
    });
    // The column names are found without regard to case; the source spells them dcid and bwh_mc.
    const std::optional<RowTable> result = BuildSubtotalDataSet(source, "DCID", "BWH_MC", kSums);
    ASSERT_TRUE(result);
    // The six source columns lose the id and the name, so Memo becomes the first one and takes the
    // labels.
    ASSERT_EQ(result->columns.size(), 4);
    EXPECT_EQ(result->columns[0].name, "Memo");
    // The empty Qty in the second 上海 row adds nothing, so that subtotal stays 5 + 0 = 5. The grand
    // total sums the data rows of all groups: Total is 0.10 + 0.10 + 0.10 + 1 + 0.01 + 0.01 - 0.30
    // = 1.02.
    EXPECT_EQ(describe(*result),
              QStringList({
                  "北京|_|_|_",    "a|2|1.5|0.10", "b|3|2.25|0.10",    "小计|5|3.75|0.20", "_|_|_|_",          "上海|_|_|_",
                  "c|5|0.25|0.10", "d|_|0.5|1",    "小计|5|0.75|1.10", "_|_|_|_",          "全角|_|_|_",       "e|1|1|0.01",
                  "小计|1|1|0.01", "_|_|_|_",      "全角|_|_|_",       "f|1|1|0.01",       "小计|1|1|0.01",    "_|_|_|_",
                  "北京|_|_|_",    "g|7|0|-0.30",  "小计|7|0|-0.30",   "_|_|_|_",          "合计|19|6.5|1.02",
              }));
    // Sums keep their column's type; decimal sums are exact.
    const QVariantList& total = result->rows.last();
    EXPECT_EQ(total[1].metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(total[2].metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(total[3].value<Decimal>(), dec("1.02"));
}

TEST(SubtotalRows, EmptyAndSingleClassSources)
{
    // Without rows the result still has its columns, but no grand total row either.
    const std::optional<RowTable> empty = BuildSubtotalDataSet(salesTable({}), "dcid", "bwh_mc", kSums);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->columns.size(), 4);
    EXPECT_TRUE(empty->rows.isEmpty());

    const std::optional<RowTable> one = BuildSubtotalDataSet(salesTable({{cell("1"), cell("甲"), cell("x"), 1, 1.0, cell(dec("1"))},
                                                                         {cell("1"), cell("甲"), cell("y"), 1, 1.0, cell(dec("1"))}}),
                                                             "dcid", "bwh_mc", {"Total"});
    ASSERT_TRUE(one);
    // Only Total is summed, so Qty and Price stay empty in the subtotal. A single class still gets
    // a grand total that repeats its subtotal.
    EXPECT_EQ(describe(*one), QStringList({"甲|_|_|_", "x|1|1|1", "y|1|1|1", "小计|_|_|2", "_|_|_|_", "合计|_|_|2"}));

    RowTable onlyClass;
    onlyClass.columns = {{"dcid", QMetaType::fromType<QString>()}, {"bwh_mc", QMetaType::fromType<QString>()}};
    // With id and name taken out no column is left, and the result is nullopt. This is decided
    // before the sum fields are looked up, for dcid as a sum field otherwise throws, as the
    // refusal cases show.
    EXPECT_FALSE(BuildSubtotalDataSet(onlyClass, "dcid", "bwh_mc", {"dcid"}).has_value());
}

TEST(SubtotalRows, IntegerSumsNeverWrap)
{
    RowTable source;
    source.columns = {{"id", QMetaType::fromType<QString>()}, {"name", QMetaType::fromType<QString>()}, {"n", QMetaType::fromType<int>()}};
    // The two values add up to 4294967294, twice the largest int, so the sum has to widen to 64
    // bits.
    source.rows = {{cell("1"), cell("甲"), 2147483647}, {cell("1"), cell("甲"), 2147483647}};
    const std::optional<RowTable> result = BuildSubtotalDataSet(source, "id", "name", {"n"});
    ASSERT_TRUE(result);
    // The label column is the summed one here: the sums replace the labels.
    ASSERT_EQ(result->rows.size(), 6);
    EXPECT_EQ(result->rows[0][0], QVariant(QStringLiteral("甲")));
    // Row 3 is the subtotal and row 5 the grand total; rows 1 and 2 are data and row 4 is the
    // empty one.
    for (int r : {3, 5}) {
        EXPECT_EQ(result->rows[r][0].metaType(), QMetaType::fromType<qlonglong>());
        EXPECT_EQ(result->rows[r][0].toLongLong(), 4294967294LL);
    }

    // There is no wider type to go to from 64 bits, so one more than the maximum throws instead of
    // wrapping.
    source.columns[2].type = QMetaType::fromType<qlonglong>();
    source.rows = {{cell("1"), cell("甲"), std::numeric_limits<qlonglong>::max()}, {cell("1"), cell("甲"), 1}};
    EXPECT_THROW(BuildSubtotalDataSet(source, "id", "name", {"n"}), std::overflow_error);
}

TEST(SubtotalRows, RefusesBadSetupAndUnreadableCells)
{
    struct Case {
        QString id;
        QString name;
        QStringList sums;
        QString message;
    };
    // The order of the checks shows here: with everything empty the name is reported first, then
    // the id, then the list of sums. The last case names a column that the source has but the
    // result does not, and it is reported as missing.
    const Case cases[] = {
        {"", "", {}, "分类名称字段为空"},
        {"", "bwh_mc", {}, "分类编号字段为空"},
        {"dcid", "bwh_mc", {}, "计算字段组为空"},
        {"dcid", "bwh_mc", {"Qty", "Amount"}, "数据集中不存在字段Amount"},
        {"dcid", "bwh_mc", {"dcid"}, "数据集中不存在字段dcid"},
    };
    const RowTable source = salesTable({{cell("1"), cell("甲"), cell("x"), 1, 1.0, cell(dec("1"))}});
    for (const Case& c : cases) {
        try {
            BuildSubtotalDataSet(source, c.id, c.name, c.sums);
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.message.toStdString();
        } catch (const SubtotalError& e) {
            EXPECT_EQ(e.text(), c.message);
        }
    }

    struct BadCell {
        int column;
        QVariant value;
    };
    // The number must fill the whole text. A decimal column also refuses a double, even one that
    // looks exact, and a text with an exponent.
    const BadCell bad[] = {{3, cell("12kg")}, {4, cell("abc")}, {5, 0.1}, {5, cell("1e3")}};
    for (const BadCell& b : bad) {
        RowTable t = source;
        t.rows[0][b.column] = b.value;
        EXPECT_THROW(BuildSubtotalDataSet(t, "dcid", "bwh_mc", kSums), SubtotalError) << b.column;
    }
    RowTable texts = source;
    // Texts are accepted in number columns when they read cleanly: outer blanks are ignored, and
    // the decimal keeps its two places, 2.50.
    texts.rows[0][3] = cell(" 12 ");
    texts.rows[0][5] = cell("2.50");
    const std::optional<RowTable> ok = BuildSubtotalDataSet(texts, "dcid", "bwh_mc", kSums);
    ASSERT_TRUE(ok);
    EXPECT_EQ(describe(ok->rows.last()), "合计|12|1|2.50");
}
