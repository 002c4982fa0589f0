// The item-by-account analysis without a window: its condition set (data
// rows, level, scheme slots, the checks of OK) and the bands it lays the
// server's figures out in.
#include "modules/auxbooks/ItemAccountAnalysis.h"

#include "common/numeric/Decimal.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::auxbooks;

namespace {

bool periodDates(int p, QString& begin, QString& end)
{
    const QDate first(2026, p, 1);
    begin = first.toString(Qt::ISODate);
    end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    return true;
}

// "PZ_XAtypeFX"'s rows: per account (1122, 2202) and item (C1, C2) the
// opening, debit, credit, closing in whole units.
DataPacket figures(const QList<std::array<qint64, 4>>& values)
{
    auto text = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::String, 60}; };
    auto money = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, Decimal::kMoneyScale}; };
    DataPacket d({text("dataid"), text("acode"), text("wh_mc"), text("Direction"), text("itemid"), money("opening"), money("debit"),
                  money("credit"), money("closing")});
    const char* accounts[2][2] = {{"1122", "应收账款"}, {"2202", "应付账款"}};
    for (int r = 0; r < values.size(); ++r) {
        const auto& v = values[r];
        const auto* a = accounts[r / 2];
        d.appendRow({QString::fromLatin1(a[0]), QString::fromLatin1(a[0]), QString::fromUtf8(a[1]), QStringLiteral("d"),
                     r % 2 ? QStringLiteral("C2") : QStringLiteral("C1"), QVariant::fromValue(Decimal(v[0] * 10000, 4)),
                     QVariant::fromValue(Decimal(v[1] * 10000, 4)), QVariant::fromValue(Decimal(v[2] * 10000, 4)),
                     QVariant::fromValue(Decimal(v[3] * 10000, 4))});
    }
    return d;
}

} // namespace

TEST(ItemAccountAnalysis, DataRowsLevelAndSchemeSlots)
{
    AnalysisConditions c(QStringLiteral("SAFX"));
    EXPECT_EQ(analysisConditionCaption(c.code), QStringLiteral("供应商科目分析条件选择框"));
    EXPECT_EQ(analysisCaption(QStringLiteral("MAFX")), QStringLiteral("项目科目分析"));
    EXPECT_EQ(analysisCaption(QStringLiteral("XAFX")), QString());
    // Any three rows may go; the last one brings 期初 back with the message.
    EXPECT_EQ(c.toggleRow(0, false), QString());
    EXPECT_EQ(c.toggleRow(2, false), QString());
    EXPECT_EQ(c.toggleRow(3, false), QString());
    EXPECT_EQ(c.rowFlags(), QStringLiteral("0100"));
    EXPECT_EQ(c.toggleRow(1, false), kNoDataRow);
    EXPECT_EQ(c.rowFlags(), QStringLiteral("1000"));

    c.levelIndex = 8; // the box's "9"
    c.range.byPeriod = false;
    c.range.startDate = QDate(2026, 3, 1);
    c.range.endDate = QDate(2026, 3, 31);
    c.selection.chooseAll({{1, QStringLiteral("0000000001"), QStringLiteral("供应商 甲"), true}});
    QStringList slots_;
    ASSERT_TRUE(c.schemeSlots(slots_));
    ASSERT_EQ(slots_.size(), 20);
    EXPECT_EQ(slots_.mid(0, 7),
              (QStringList{QStringLiteral("0"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), QStringLiteral("0"),
                           QStringLiteral("1000"), QStringLiteral("10"), QString()}));
    AnalysisConditions back(QStringLiteral("SAFX"));
    back.applyScheme(slots_);
    EXPECT_EQ(back.levelIndex, 8);
    EXPECT_EQ(back.rowFlags(), QStringLiteral("1000"));
    EXPECT_EQ(back.selection.quotedIds(), c.selection.quotedIds());

    AnalysisQuery q;
    ASSERT_EQ(c.confirm(periodDates, 3, q), QString());
    EXPECT_EQ(q.level, 10) << "level 9 goes back as 10";
    EXPECT_EQ(q.rows, QStringLiteral("1000"));
    EXPECT_EQ(q.itemIdList, QStringLiteral("'0000000001'"));
    EXPECT_EQ(AnalysisConditions(QStringLiteral("SAFX")).confirm(periodDates, 3, q), QStringLiteral("请选择您需要查看的供应商！"));
}

// Two accounts against two customers. 1122: C1 opening 100, Dr 50, Cr 0;
// C2 opening -300, Dr 0, Cr 20. 2202: C1 opening 0 and no movement, C2 0.
TEST(ItemAccountAnalysis, BandsShowEachItemRelativeToTheRowsSide)
{
    const DataPacket d = figures({{100, 50, 0, 150}, {-300, 0, 20, -320}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    const QStringList items{QStringLiteral("C1"), QStringLiteral("C2")};
    const QList<AnalysisRow> rows = analysisRows(d, items, QStringLiteral("1111"));
    ASSERT_EQ(rows.size(), 12) << "four rows per account and four totals";
    // 1122's opening: 100 - 300 = 200 on the credit side; C1 shows red.
    EXPECT_EQ(rows[0].code, QStringLiteral("1122"));
    EXPECT_TRUE(rows[0].coloured);
    EXPECT_EQ(rows[0].direction, QStringLiteral("贷"));
    EXPECT_EQ(rows[0].total, 2000000);
    EXPECT_EQ(rows[0].cells, (QList<qint64>{-1000000, 3000000}));
    // Sides are summed; their cells keep their signs.
    EXPECT_EQ(rows[1].kind, QStringLiteral("借方"));
    EXPECT_EQ(rows[1].direction, QString());
    EXPECT_EQ(rows[1].total, 500000);
    EXPECT_EQ(rows[2].total, 200000);
    EXPECT_EQ(rows[3].total, 1700000);
    EXPECT_TRUE(rows[1].code.isEmpty()) << "labels on the group's first row";
    // An account without figures keeps its rows, on the debit side.
    EXPECT_EQ(rows[4].code, QStringLiteral("2202"));
    EXPECT_EQ(rows[4].direction, QStringLiteral("借"));
    EXPECT_EQ(rows[4].total, 0);
    // The totals over both accounts.
    EXPECT_EQ(rows[8].name, QStringLiteral("合    计"));
    EXPECT_TRUE(rows[8].totalRow);
    EXPECT_EQ(rows[8].direction, QStringLiteral("贷"));
    EXPECT_EQ(rows[11].total, 1700000);

    // One row kind: uncoloured groups of one row.
    const QList<AnalysisRow> debitOnly = analysisRows(d, items, QStringLiteral("0100"));
    ASSERT_EQ(debitOnly.size(), 3);
    EXPECT_FALSE(debitOnly[0].coloured);
    EXPECT_EQ(debitOnly[2].name, QStringLiteral("合    计"));
    EXPECT_EQ(debitOnly[2].kind, QStringLiteral("借方"));

    // A balance back to exactly 0 keeps the side it had: C1 -100, C2 +100.
    const DataPacket zero = figures({{-100, 0, 0, -100}, {100, 0, 0, 100}});
    const QList<AnalysisRow> z = analysisRows(zero, items, QStringLiteral("1000"));
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].direction, QStringLiteral("贷"));
    EXPECT_EQ(z[0].total, 0);
    EXPECT_EQ(z[1].direction, QStringLiteral("借")) << "a total of 0 shows 借";
}
