// The item-by-account analysis without a window: its condition set (data
// rows, level, scheme slots, the checks of OK) and the bands it lays the
// server's figures out in.
#include "modules/auxbooks/ItemAccountAnalysis.h"
#include "modules/auxbooks/ProjectItemAnalysis.h"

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

// The project-by-item analyses' codes and their conditions: the twin of a
// code, the scheme slots of both, the checks of OK in their order.
TEST(ProjectItemAnalysis, CodesSlotsAndTheChecksOfOk)
{
    const struct {
        const char* code;
        const char* caption;
        const char* heading;
        const char* filter;
        bool listsItems;
    } codes[] = {{"MDFX", "项目部门分析", "项目编码", "0001100000", true},   {"DMFX", "部门项目分析", "部门编码", "0001100000", false},
                 {"MEFX", "项目职员分析", "项目编码", "1000100000", true},   {"EMFX", "职员项目分析", "职员编码", "1000100000", false},
                 {"MCFX", "项目客户分析", "项目编码", "0010100000", true},   {"CMFX", "客户项目分析", "客户编码", "0010100000", false},
                 {"MSFX", "项目供应商分析", "项目编码", "0100100000", true}, {"SMFX", "供应商项目分析", "供应商编码", "0100100000", false}};
    for (const auto& c : codes) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(projectAnalysisCaption(code), QString::fromUtf8(c.caption)) << c.code;
        EXPECT_EQ(projectAnalysisConditionCaption(code), QString::fromUtf8(c.caption) + QStringLiteral("条件选择框"));
        EXPECT_EQ(projectAnalysisHeadings(code).value(0), QString::fromUtf8(c.heading)) << c.code;
        EXPECT_EQ(projectAnalysisAccountFilter(code), QString::fromLatin1(c.filter)) << c.code;
        EXPECT_EQ(projectAnalysisListsItems(code), c.listsItems) << c.code;
    }
    EXPECT_EQ(projectAnalysisCodes().size(), 8);
    for (const char* other : {"MMFX", "DCFX", "MDXK", "MD"})
        EXPECT_EQ(projectAnalysisCaption(QString::fromLatin1(other)), QString()) << other;
    EXPECT_EQ(projectAnalysisNoAccountMessage(QStringLiteral("MCFX")),
              QStringLiteral("没有同时核算项目和客户的科目，不能使用项目客户分析！"));
    EXPECT_EQ(projectAnalysisNoAccountMessage(QStringLiteral("CMFX")),
              QStringLiteral("没有同时核算项目和客户的科目，不能使用客户项目分析！"));

    // The account list of "PZ_MxtionFX" as the dialogs hold it.
    auto text = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::String, 60}; };
    DataPacket accounts({text("aCODE"), text("wh_mc"), text("dataid"), text("DIRECTION"), text("JC_QTY"), text("CheckMcID"), text("Awh_mc"),
                         text("mc_py")});
    accounts.appendRow({QStringLiteral("2203"), QStringLiteral("预收账款"), QStringLiteral("0000200004"), QStringLiteral("l"),
                        QStringLiteral("0"), QStringLiteral("00099"), QStringLiteral("预收账款"), QStringLiteral("YSZK")});

    // The item-by-project twin: projects in the lists, its own messages.
    ProjectAnalysisConditions c(QStringLiteral("CMFX"));
    EXPECT_EQ(c.levelIndex, 0);
    ProjectAnalysisQuery q;
    EXPECT_EQ(c.confirm(accounts, periodDates, 3, q), kAccountUnresolved);
    c.accountText = QStringLiteral("2203");
    EXPECT_EQ(c.confirm(accounts, periodDates, 3, q), kNoProjectChosen);
    c.selection.chooseAll({{2, QStringLiteral("0009900001"), QStringLiteral("一号工程"), true}});
    c.range.byPeriod = false;
    c.range.startDate = QDate(2026, 3, 31);
    c.range.endDate = QDate(2026, 3, 1);
    EXPECT_FALSE(c.confirm(accounts, periodDates, 3, q).isEmpty()) << "a reversed range";
    c.range.startDate = QDate(2026, 3, 1);
    c.range.endDate = QDate(2026, 3, 31);
    c.levelIndex = 0;
    c.toggleRow(0, false);
    ASSERT_EQ(c.confirm(accounts, periodDates, 3, q), QString());
    EXPECT_EQ(q.code, QStringLiteral("CMFX"));
    EXPECT_EQ(q.accountId, QStringLiteral("0000200004"));
    EXPECT_EQ(q.projectClassId, QStringLiteral("00099"));
    EXPECT_EQ(q.level, 1) << "the box's \"1\" goes back as 1";
    EXPECT_EQ(q.rows, QStringLiteral("0111"));
    EXPECT_EQ(q.startDate, QStringLiteral("2026-03-01"));
    EXPECT_EQ(q.itemIdList, QStringLiteral("'0009900001'"));

    // Its slots: 06 the level + 1, 07 the class, 08/09 the account, 14.. the ids.
    c.accountId = q.accountId;
    c.projectClassId = q.projectClassId;
    QStringList slots_;
    ASSERT_TRUE(c.schemeSlots(slots_));
    ASSERT_EQ(slots_.size(), 20);
    EXPECT_EQ(slots_.mid(0, 9),
              (QStringList{QStringLiteral("0"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), QStringLiteral("0"),
                           QStringLiteral("0111"), QStringLiteral("1"), QStringLiteral("00099"), QStringLiteral("0000200004"),
                           QStringLiteral("2203")}));
    EXPECT_EQ(slots_[13], QStringLiteral("'0009900001'"));
    ProjectAnalysisConditions back(QStringLiteral("CMFX"));
    back.applyScheme(slots_);
    EXPECT_EQ(back.levelIndex, 0);
    EXPECT_EQ(back.rowFlags(), QStringLiteral("0111"));
    EXPECT_EQ(back.accountId, QStringLiteral("0000200004"));
    EXPECT_EQ(back.accountText, QStringLiteral("2203"));
    EXPECT_EQ(back.selection.quotedIds(), c.selection.quotedIds());

    // The project-by-item twin: customers in the lists, the kind's messages;
    // ids of 3,584 bytes pass, 3,585 do not.
    ProjectAnalysisConditions m(QStringLiteral("MCFX"));
    m.accountText = QStringLiteral("2203");
    EXPECT_EQ(m.confirm(accounts, periodDates, 3, q), QStringLiteral("请选择您需要查看的客户！"));
    m.range = c.range;
    // 274 quoted ids of 10 characters and one of `last` characters, comma-joined.
    auto choose = [&m](int last) {
        QList<ItemRecord> records;
        for (int i = 0; i < 274; ++i)
            records.append({1, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("C"), true});
        records.append({1, QString(last, u'9'), QStringLiteral("C"), true});
        m.selection.chooseAll(records);
        return m.selection.idsText().toUtf8().size();
    };
    ASSERT_EQ(choose(20), 3584);
    EXPECT_EQ(m.confirm(accounts, periodDates, 3, q), QString());
    ASSERT_EQ(choose(21), 3585);
    EXPECT_EQ(m.confirm(accounts, periodDates, 3, q), QStringLiteral("您所选择客户过多,请您删除其中一些客户！"));
}
