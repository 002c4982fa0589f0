// The financial statements' formula texts without a window: the values by
// caption (the opening sides, a negative side turned over, the year's sums
// up to a month, the cash flow of a month and of the year), the counting of
// the cells that refer to an account and to the accounts under it, the codes
// no account has, and the rewriting of references both ways.
#include "modules/analyses/FormulaTexts.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace ledra;
using analyses::FormulaTexts;

namespace {

// Three accounts: 1001 (debit side), 2211 (credit side) and 1002 with one
// sub-account 100201; the months' fields of 01 to 05.
DataPacket sampleAccounts()
{
    QList<FieldInfo> fields;
    const auto add = [&](const QString& name, FieldType type) { fields.append({name, type, 30, 0, 0}); };
    for (const char* n : {"UserCode", "TYPEID", "direction"})
        add(QString::fromLatin1(n), FieldType::String);
    for (const char* n : {"SONNUM", "DEBITTTL00", "LENDTTL00", "DEBIT00", "LEND00", "DebitTTL", "LendTTL", "DebitTTL03", "Debit", "Lend",
                          "DebitLend", "InTotal", "OutTotal"})
        add(QString::fromLatin1(n), FieldType::Float);
    for (int m = 1; m <= 12; ++m)
        for (const char* n : {"Debit", "Lend", "D_ttl", "L_ttl"})
            add(QString::fromLatin1(n) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), FieldType::Float);
    DataPacket p(fields);
    const auto row = [&](const char* code, const char* id, const char* direction, int sons, QList<std::pair<const char*, double>> values) {
        QVariantList cells(p.fieldCount(), 0.0);
        cells[0] = QString::fromLatin1(code);
        cells[1] = QString::fromLatin1(id);
        cells[2] = QString::fromLatin1(direction);
        cells[3] = sons;
        for (const auto& [name, v] : values)
            cells[p.fieldIndex(QString::fromLatin1(name))] = v;
        p.appendRow(cells);
    };
    row("1001", "0000100001", "d", 0,
        {{"DEBITTTL00", 100},
         {"LENDTTL00", 30},
         {"DEBIT00", 20},
         {"LEND00", 5},
         {"DebitTTL", 70},
         {"DebitTTL03", 61},
         {"Debit", 9},
         {"Debit01", 1},
         {"Debit02", 2},
         {"Debit03", 3},
         {"Debit04", 4},
         {"DebitLend", 10},
         {"InTotal", 7},
         {"D_ttl03", 2},
         {"D_ttl12", 1}});
    row("2211", "0000200001", "l", 0, {{"DEBITTTL00", -40}, {"LENDTTL00", 10}, {"Lend01", 6}, {"DebitLend", -3}});
    row("1002", "0000100002", "d", 1, {});
    row("100201", "000010000200001", "d", 0, {});
    return p;
}

struct Texts {
    Texts()
    {
        auto& c = t.context();
        c.accounts = sampleAccounts();
        c.classIds = {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003"), QStringLiteral("00004"),
                      QStringLiteral("00005")};
        for (int r = 0; r < c.accounts.rowCount(); ++r)
            c.usage.setCell(12, r, c.accounts.value(r, 1).toString());
        t.indexAccounts();
    }
    FormulaTexts t;
};

} // namespace

TEST(FormulaTexts, TheValuesByCaptionFollowTheAccountsSideAndMonth)
{
    struct Case {
        const char* caption;
        const char* code;
        const char* month;
        const char* reference;
        double value;
    };
    const Case cases[] = {
        {"期初借方", "1001", "05", "05", 100 - 30 - 20 + 5},
        {"期初借方", "2211", "05", "05", 0},          // a credit-side account
        {"期初贷方", "2211", "05", "05", 50 - 0 - 0}, // −40 / 10 turned into 0 / 50
        {"期末借方", "1001", "05", "05", 70},
        {"期末借方", "1001", "03", "05", 61}, // another month's field
        {"本期借方累计", "1001", "03", "05", 3},
        {"本年借方累计", "1001", "05", "05", 9},              // the month shown: the field alone
        {"本年借方累计", "1001", "03", "05", 1 + 2 + 3 + 10}, // the months up to it and the carried balance
        {"本年贷方累计", "2211", "01", "05", 6},              // a negative carried balance on its own side adds nothing
        {"本年借方累计", "0000100001", "05", "05", 9},        // an internal id is read as it is
        {"期初借方", "9999", "05", "05", 0},                  // no such account
    };
    for (const Case& c : cases) {
        Texts x;
        x.t.context().month = QString::fromLatin1(c.month);
        x.t.context().referenceMonth = QString::fromLatin1(c.reference);
        double value = -1;
        const QString caption = QString::fromUtf8(c.caption);
        const bool known = caption.startsWith(u"期") ? x.t.balanceByCaption(value, QString::fromLatin1(c.code), caption)
                                                     : x.t.amountByCaption(value, QString::fromLatin1(c.code), caption);
        EXPECT_TRUE(known) << c.caption;
        EXPECT_DOUBLE_EQ(value, c.value) << c.caption << " " << c.code << " " << c.month;
    }
    Texts x;
    double value = -1;
    EXPECT_FALSE(x.t.balanceByCaption(value, QStringLiteral("1001"), QStringLiteral("流入")));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(x.t.cashFlowByCaption(value, QStringLiteral("0000100001"), QStringLiteral("期初借方")));
    // Cash flow: the month's or the whole year's.
    x.t.context().month = QStringLiteral("03");
    ASSERT_TRUE(x.t.cashFlowByCaption(value, QStringLiteral("0000100001"), QStringLiteral("流入")));
    EXPECT_DOUBLE_EQ(value, 7 + 2);
    x.t.context().wholeYear = true;
    ASSERT_TRUE(x.t.cashFlowByCaption(value, QStringLiteral("0000100001"), QStringLiteral("流入")));
    EXPECT_DOUBLE_EQ(value, 7 + 2 + 1);
}

TEST(FormulaTexts, ReferencesAreCountedForAParentsSubAccountsAndMissingCodesListedOnce)
{
    Texts x;
    auto& c = x.t.context();
    double value = 0;
    c.cellName = QStringLiteral("C5");
    x.t.balanceByCaption(value, QStringLiteral("1002"), QStringLiteral("期初借方"));
    c.cellName = QStringLiteral("D7");
    x.t.balanceByCaption(value, QStringLiteral("1002"), QStringLiteral("期初借方"));
    x.t.balanceByCaption(value, QStringLiteral("1002"), QStringLiteral("期初借方"));
    EXPECT_EQ(c.usage.cell(1, 2), QStringLiteral("3"));
    EXPECT_EQ(c.usage.cell(1, 3), QStringLiteral("3")) << "the sub-account is counted with its parent";
    EXPECT_EQ(c.usage.cell(9, 2), QStringLiteral("C5,D7"));
    EXPECT_TRUE(c.usage.cell(1, 0).isEmpty());

    c.column = 4;
    c.row = 6;
    c.cellName = QStringLiteral("E7");
    x.t.balanceByCaption(value, QStringLiteral("8888"), QStringLiteral("期末借方"));
    c.cellName = QStringLiteral("E9");
    x.t.balanceByCaption(value, QStringLiteral("8888"), QStringLiteral("期末贷方"));
    EXPECT_EQ(c.missing.rowCount(), 2);
    EXPECT_EQ(c.missing.cell(0, 1), QStringLiteral("8888"));
    EXPECT_EQ(c.missing.cell(1, 1), QStringLiteral("E7,E9"));
    EXPECT_EQ(c.sheet.red, (QList<std::pair<int, int>>{{4, 7}})) << "the referring cell turns red once";
}

TEST(FormulaTexts, ReferencesAreRewrittenBetweenUserCodesAndIds)
{
    Texts x;
    auto& c = x.t.context();
    c.column = 2;
    c.row = 3;
    c.source.setCell(2, 4, QStringLiteral("ZCFZ( 1001 ,期初借方)+zcfz(2211,期末贷方)"));
    double value = 0;
    x.t.balanceByCaption(value, QStringLiteral("1001"), QStringLiteral("期初借方"));
    EXPECT_EQ(c.source.cell(2, 4), QStringLiteral("ZCFZ(0000100001,期初借方)+zcfz(2211,期末贷方)"));
    EXPECT_DOUBLE_EQ(value, 55);

    // Back: the ids of the sheet's text become the user codes again.
    c.reverse = true;
    c.formulaKind = analyses::fkBalanceSheet;
    c.sheet.setCell(2, 3, QStringLiteral("zcfz( 0000100001,期初借方)-(0000200001,期末贷方)"));
    x.t.balanceByCaption(value, QStringLiteral("0000100001"), QStringLiteral("期初借方"));
    x.t.balanceByCaption(value, QStringLiteral("0000200001"), QStringLiteral("期末贷方"));
    EXPECT_EQ(c.sheet.cell(2, 3), QStringLiteral("zcfz(1001,期初借方)-(2211,期末贷方)"));
    EXPECT_EQ(value, 0);
    // Qualified: only the reference with the function name is matched.
    c.qualified = true;
    c.sheet.setCell(2, 3, QStringLiteral("zcfz(0000100001,期初借方)-(0000100001,期末借方)"));
    x.t.balanceByCaption(value, QStringLiteral("0000100001"), QStringLiteral("期初借方"));
    EXPECT_EQ(c.sheet.cell(2, 3), QStringLiteral("(1001,期初借方)-(0000100001,期末借方)"));

    // The start-up hooks answer through the module.
    analyses::registerFormulaValueHooks(x.t);
    c.reverse = false;
    ASSERT_TRUE(analyses::formulaValueHooks().balance(value, QStringLiteral("1001"), QStringLiteral("期初借方")));
    EXPECT_DOUBLE_EQ(value, 55);
    EXPECT_EQ(analyses::balanceSheetHeadings().size(), 9);
    EXPECT_EQ(analyses::balanceSheetHeadings().at(6), QStringLiteral(" 行次"));
    analyses::formulaValueHooks() = {};
}
