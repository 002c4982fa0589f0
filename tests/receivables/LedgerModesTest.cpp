// The business detail ledger's modes, windowless: every letter of the
// table is known, with its closing-balance key, running column and
// procedure; the direction of mode B and the columns that follow from
// the first text, the child count and the bill type.
#include "modules/receivables/LedgerModes.h"

#include <gtest/gtest.h>

using namespace ledra::receivables;

namespace {

// Builds a full input set so that each test varies only what it is about. The defaults describe
// the neutral case: no account, bill type 0 and no children.
LedgerModeInputs inputs(QChar mode, const QString& account = {}, int billType = 0, int children = 0)
{
    LedgerModeInputs in;
    in.mode = mode;
    in.account = account;
    in.billType = billType;
    in.childCount = children;
    in.customTitle = QStringLiteral("自定义标题");
    // The tests repeat these three literals as the account to reach the branches that compare it
    // with a configured one, so a change here must be made there too.
    in.stockAccount = QStringLiteral("0000100012");
    in.receivableAccount = QStringLiteral("0000100005");
    in.salesAccount = QStringLiteral("0000500001");
    // Echoes the number asked for, so a title taken from the text lookup shows which text was
    // chosen: 1739 gives "T1739".
    in.text = [](int n) { return QStringLiteral("T%1").arg(n); };
    return in;
}

TEST(LedgerModes, EveryLetterHasItsKeyRunningColumnAndProcedure)
{
    struct Case {
        QChar mode;
        const char* key;
        int kind, running;
        const char* procedure;
    };
    const Case cases[] = {
        {u'1', "FHDetail", -1, -1, "Suc_memo_ZQYW;1"},
        {u'4', "FHDetail", -1, -1, "Suc_memo_ZQYW;1"},
        {u'5', "FHDetail", -1, -1, "Suc_memo_ZQYW;1"},
        {u'A', "atypece_v", 420, 1, "Suc_memo;1"},
        {u'T', "atypece_v", 420, 1, "Suc_memo;1"},
        {u'B', "ction", 421, 1, "Suc_memo;1"},
        {u'C', "Send", 421, 1, "Suc_memo;1"},
        {u'W', "wststock", 421, 1, "Suc_memo;1"},
        {u'R', "rewststock", 421, 1, "Suc_memo;1"},
        {u'E', "ation_pz_w", 418, 0, "Suc_memo;1"},
        {u'F', "FactGoods", 334, 0, "Suc_memo;1"},
        {u'P', "gtion", 334, 0, "Suc_memo;1"},
        {u'K', "", 0, 0, "Suc_memo;1"},
        {u'L', "", 0, 0, "Suc_memo;1"},
        {u'G', "", 0, 0, "Suc_memo;1"},
        {u'I', "", 0, 0, "Suc_memo;1"},
        {u'S', "", 0, 0, "Suc_memo;1"},
        {u'J', "", 0, 0, "Suc_memo;1"},
    };
    // Only the counts are compared: a letter added to kLedgerLetters without a row here fails,
    // while the loop below checks that each listed letter is known.
    EXPECT_EQ(std::size(cases), std::size_t(kLedgerLetters.size()));
    for (const Case& c : cases) {
        // No account is given, so these are the values before an account changes them: P has
        // running mode 0 here, but 2 with the stock account in the last test.
        const LedgerMode m = ledgerMode(inputs(c.mode));
        EXPECT_TRUE(m.known) << c.mode.toLatin1();
        EXPECT_EQ(m.selectKey, QString::fromLatin1(c.key)) << c.mode.toLatin1();
        EXPECT_EQ(m.runningKind, c.kind) << c.mode.toLatin1();
        EXPECT_EQ(m.runningMode, c.running) << c.mode.toLatin1();
        EXPECT_EQ(m.procedure, QString::fromLatin1(c.procedure)) << c.mode.toLatin1();
        EXPECT_FALSE(m.title.isEmpty()) << c.mode.toLatin1();
        // These three bindings lead the list in this order for each letter; what follows differs
        // by mode and is cut off by mid.
        EXPECT_EQ(m.columns.bindings.mid(0, 3), (QStringList{"单内编;dcode", "单据类型;billstyle", "红冲;Red_Z"})) << c.mode.toLatin1();
    }
    EXPECT_FALSE(ledgerMode(inputs(u'X')).known);
}

TEST(LedgerModes, ThePartnerLedgerSwapsItsColumnsOffTheReceivableAndAClassHasNoBalance)
{
    const LedgerMode receivable = ledgerMode(inputs(u'B', QStringLiteral("0000100005")));
    EXPECT_EQ(receivable.direction, 1);
    EXPECT_FALSE(receivable.negateOpening);
    EXPECT_TRUE(receivable.columns.bindings.contains(QStringLiteral("金额1;ATOTAL")));
    EXPECT_EQ(receivable.columns.computed, QStringList{QStringLiteral("金额4;金额3@@up")});

    // An account other than the receivable one turns the direction to 2, negates the opening
    // balance and binds 金额1 to DTOTAL instead of ATOTAL.
    const LedgerMode payable = ledgerMode(inputs(u'B', QStringLiteral("0000200001")));
    EXPECT_EQ(payable.direction, 2);
    EXPECT_TRUE(payable.negateOpening);
    EXPECT_TRUE(payable.columns.bindings.contains(QStringLiteral("金额1;DTOTAL")));

    // Same account as the first case, so the three children alone take away the computed column
    // and the balance label.
    const LedgerMode group = ledgerMode(inputs(u'B', QStringLiteral("0000100005"), 0, 3));
    EXPECT_TRUE(group.columns.computed.isEmpty());
    EXPECT_FALSE(group.balanceLabel);
    // Entries have the form "column;caption", so they are joined to find 金额4 inside one; contains
    // on the list would match whole entries only.
    EXPECT_FALSE(group.columns.shown.join(u',').contains(QStringLiteral("金额4")));
}

TEST(LedgerModes, PurchasesAndSalesTakeTheirTitlesAndTaxColumnsFromTheBillType)
{
    const LedgerMode withTax = ledgerMode(inputs(u'S', QString(), -1));
    EXPECT_EQ(withTax.queryBillType, 0) << "the query runs with bill type 0";
    // The tax is the difference of two amounts: 113 in 金额2 and 100 in 金额 give 13.
    EXPECT_TRUE(withTax.columns.computed.contains(QStringLiteral("金额5;金额2-金额")));
    EXPECT_TRUE(withTax.columns.shown.contains(QStringLiteral("金额5;税额")));
    EXPECT_EQ(withTax.title, QStringLiteral("自定义标题"));
    EXPECT_EQ(ledgerMode(inputs(u'S', QStringLiteral("ZENGPIN"))).title, QStringLiteral("销售赠品明细账"));
    EXPECT_EQ(ledgerMode(inputs(u'S', QStringLiteral("0000500001"), 11)).title, QStringLiteral("T1739"));
    const LedgerMode returns = ledgerMode(inputs(u'I', QString(), 6));
    EXPECT_EQ(returns.title, QStringLiteral("进货退货明细账"));
    // The minus sign turns a negative quantity into a positive amount: price 5 and quantity -2
    // give 10.
    EXPECT_TRUE(returns.columns.computed.contains(QStringLiteral("金额2;-含税单价*数量3")));
    EXPECT_EQ(returns.columns.costKinds, (QList<int>{361, 362, 418}));
    const LedgerMode stock = ledgerMode(inputs(u'P', QStringLiteral("0000100012")));
    EXPECT_EQ(stock.title, QStringLiteral("库存商品明细账"));
    EXPECT_EQ(stock.runningMode, 2);
}

} // namespace
