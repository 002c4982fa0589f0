// Price management offscreen against a real server, on both engines: the
// formula texts read and written as the account set keeps them; formulas
// 4, 5 and 6 run once per listed goods onto the prices 5, 6 and 4 from the
// latest purchase price and the retail price; the questions before an
// unchanged formula; one goods' prices written by hand; the writes refused
// without the price window's right and the price functions without the
// cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "forms/base/core/ConditionProcedures.h"
#include "modules/statistics/PriceFormulas.h"
#include "modules/statistics/TfrmGetWJGL.h"
#include "receivables/ClerkSession.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// The position in this list is the base index used by parseFormula, formulaText and the dialog's
// cbxPrice boxes, so 最近进价 is 1 and 零售价 is 3. Entry 0 is the choice without a formula. Reordering
// the entries shifts the expected indexes in the tests below.
const QStringList kBases = {QStringLiteral("无公式"), QStringLiteral("最近进价"), QStringLiteral("成本价"), QStringLiteral("零售价")};

// Needs no server: a formula is kept as base, operator and operand joined by "$". The operator
// indexes seen here are 0 for "+", 1 for "-", 2 for "*" and 3 for "/".
TEST(PriceFormulas, TextsAreReadAndWrittenAsKept)
{
    // text -> base, operator, operand, holds a formula
    const std::tuple<QString, int, int, QString, bool> reads[] = {
        {QStringLiteral("最近进价$*$1.1"), 1, 2, QStringLiteral("1.1"), true},
        {QStringLiteral("零售价$anything"), 3, 0, QStringLiteral("0"), true}, // a single "$": "+" and 0
        {QStringLiteral("未知$-$2"), 0, 1, QStringLiteral("2"), true},
        {QStringLiteral("无公式"), 0, 0, QString(), false},
    };
    // An unknown base name falls back to index 0 but still counts as a formula, so "未知$-$2" gives
    // base 0 with hasFormula true. Base 0 alone therefore does not mean that there is no formula.
    for (const auto& [text, base, op, operand, has] : reads) {
        const statistics::PriceFormula f = statistics::parseFormula(text, kBases);
        EXPECT_EQ(f.base, base) << text.toStdString();
        EXPECT_EQ(f.op, op) << text.toStdString();
        EXPECT_EQ(f.operand, operand) << text.toStdString();
        EXPECT_EQ(f.hasFormula, has) << text.toStdString();
    }
    // base, operator, operand typed -> stored
    const std::tuple<int, int, QString, QString> writes[] = {
        {1, 3, QString(), QStringLiteral("最近进价$/$1")},
        {1, 3, QStringLiteral("0"), QStringLiteral("最近进价$/$1")},
        {2, 2, QStringLiteral("1.256"), QStringLiteral("成本价$*$1.26")},
        {3, 0, QString(), QStringLiteral("零售价$+$0")},
        {0, 2, QStringLiteral("5"), QStringLiteral("无公式")},
    };
    // An empty or zero divisor is stored as 1, so a kept formula cannot divide by zero, while an
    // empty operand after "+" becomes 0. Operands are rounded to two decimals (1.256 to 1.26), and
    // base 0 drops operator and operand altogether.
    for (const auto& [base, op, operand, stored] : writes)
        EXPECT_EQ(statistics::formulaText(base, op, operand, kBases), stored) << base << " " << op;
    // The formula number is not the price number beyond 3: formula 4 writes price 5, formula 5
    // writes price 6 and formula 6 writes price 4, the retail price.
    const int targets[] = {1, 2, 3, 5, 6, 4};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(statistics::formulaTargetPrice(n), targets[n - 1]) << n;
}

// The tests overwrite formula texts and goods prices in the database, so the fixture saves both
// before each test and puts them back afterwards.
class PriceManagementWindow : public test::StatisticsTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first because it provides demo, the database and client used
        // by everything below.
        StatisticsTest::SetUp();
        if (!demo)
            return;
        for (int n = 1; n <= 6; ++n)
            m_formulas.append(dm().ReadSysValue(statistics::formulaValueName(n)));
        // Picks the lowest parent id that directly holds at least two live goods, so that the
        // order of calls over several goods can be checked. It stays empty when there is none,
        // which the tests assert against.
        m_class = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE child = 0 AND deled <> 1 AND dataid <> '00000' GROUP BY Pid "
                                          "HAVING COUNT(*) >= 2 ORDER BY Pid"))
                      .toString();
        // The column order matters: position i of the saved list is selected column i + 1, and
        // TearDown writes the values back by the same positions. They stay raw integers, so
        // nothing is lost to rounding.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dataid, ysPrice1, ysPrice2, ysPrice3, ysPrice4, ysPrice5, ysPrice6, ZX_XS_JG, "
                                      "zjPrice FROM gtion WHERE child = 0 AND deled <> 1 AND dataid <> '00000'"));
        q.exec();
        while (q.next()) {
            QList<qint64> prices;
            for (int i = 1; i <= 8; ++i)
                prices.append(q.value(i).toLongLong());
            m_prices[q.text(0)] = prices;
        }
    }
    // Runs even after a failed ASSERT in the test body, so a broken test does not leave its prices
    // behind. The restoring comes before the base TearDown because it still needs the database and
    // the client.
    void TearDown() override
    {
        if (demo) {
            for (int n = 1; n <= 6; ++n)
                dm().WriteSysValue(statistics::formulaValueName(n), m_formulas[n - 1]);
            // Each arg() call fills the lowest marker left, so the calls must keep the order of
            // the columns, with the goods id last for '%9'.
            for (auto it = m_prices.begin(); it != m_prices.end(); ++it)
                sql(QStringLiteral("UPDATE gtion SET ysPrice1 = %1, ysPrice2 = %2, ysPrice3 = %3, ysPrice4 = %4, ysPrice5 = %5, "
                                   "ysPrice6 = %6, ZX_XS_JG = %7, zjPrice = %8 WHERE dataid = '%9'")
                        .arg(it->at(0))
                        .arg(it->at(1))
                        .arg(it->at(2))
                        .arg(it->at(3))
                        .arg(it->at(4))
                        .arg(it->at(5))
                        .arg(it->at(6))
                        .arg(it->at(7))
                        .arg(it.key()));
        }
        StatisticsTest::TearDown();
    }
    // Prices are stored as integers scaled by 1e8, so a stored 1100000000 comes back as 11. A
    // column name cannot be a bound parameter and is put into the text; the goods id is bound.
    double price(const QString& goods, const char* column)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM gtion WHERE dataid = :p1").arg(QLatin1StringView(column)), {goods}).toLongLong()
            / 1e8;
    }
    // Collects the ids from column kind 78 in display order; data rows count from 1.
    QStringList listed(const statistics::TfrmGetWJGL& w)
    {
        QStringList ids;
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            ids.append(w.GrdMain->Model().GetDataCell(78, r).trimmed());
        return ids;
    }
    QString m_class;

private:
    // Entry n - 1 holds the text of formula n.
    QStringList m_formulas;
    // Keyed by dataid: ysPrice1 to ysPrice6, then ZX_XS_JG, then zjPrice.
    QMap<QString, QList<qint64>> m_prices;
};

TEST_P(PriceManagementWindow, TheFormulaDialogLoadsAndStoresTheTexts)
{
    // The starting texts give one formula to leave alone, one to fill in and one to clear.
    dm().WriteSysValue(statistics::formulaValueName(1), kBases[1] + QStringLiteral("$*$1.1"));
    dm().WriteSysValue(statistics::formulaValueName(2), kBases[0]);
    dm().WriteSysValue(statistics::formulaValueName(3), kBases[3] + QStringLiteral("$+$5"));
    for (int n = 4; n <= 6; ++n)
        dm().WriteSysValue(statistics::formulaValueName(n), kBases[0]);
    statistics::TfrmAutoPrice dialog(dm(), kBases);
    EXPECT_EQ(dialog.cbxPrice[0]->currentIndex(), 1);
    EXPECT_EQ(dialog.cbxOperat[0]->currentIndex(), 2);
    EXPECT_EQ(dialog.edtPrice[0]->text(), QStringLiteral("1.1"));
    EXPECT_FALSE(dialog.edtPrice[1]->isEnabled()) << "no formula";
    // Formula 2 divided by an empty operand; formula 3 back to none.
    dialog.cbxPrice[1]->setCurrentIndex(2);
    // Choosing a base enables the operand box at once, before anything is saved.
    EXPECT_TRUE(dialog.edtPrice[1]->isEnabled());
    dialog.cbxOperat[1]->setCurrentIndex(3);
    dialog.cbxPrice[2]->setCurrentIndex(0);
    EXPECT_TRUE(dialog.edtPrice[2]->text().isEmpty());
    QString mask = QStringLiteral("000000");
    dialog.Save(mask);
    // Character n - 1 of the mask belongs to formula n, and Save sets it to 1 where the text was
    // changed: formulas 2 and 3 give "011000".
    EXPECT_EQ(mask, QStringLiteral("011000")) << "formula 1 is written as it was: not again";
    EXPECT_EQ(dm().ReadSysValue(statistics::formulaValueName(1)), kBases[1] + QStringLiteral("$*$1.1"));
    EXPECT_EQ(dm().ReadSysValue(statistics::formulaValueName(2)), kBases[2] + QStringLiteral("$/$1"));
    EXPECT_EQ(dm().ReadSysValue(statistics::formulaValueName(3)), kBases[0]);
}

TEST_P(PriceManagementWindow, FormulasFourFiveAndSixRunOncePerListedGoods)
{
    ASSERT_FALSE(m_class.isEmpty());
    statistics::TfrmGetWJGL window(dm());
    ASSERT_GE(window.ShowClass(m_class), 0) << messages.all().toStdString();
    const QStringList goods = listed(window);
    ASSERT_GE(goods.size(), 2);
    // The window lists the goods at any depth below the class, so the count goes by id prefix and
    // not by direct parent.
    EXPECT_EQ(goods.size(),
              sqlValue(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE child = 0 AND deled <> 1 AND substr(dataid, 1, length(:p1)) = :p1"),
                       {m_class})
                  .toInt());
    // Each goods gets its own figures so that a mixed-up row shows: the first has purchase price 3
    // and retail price 10, the second 4 and 11.
    for (int i = 0; i < goods.size(); ++i)
        sql(QStringLiteral("UPDATE gtion SET zjPrice = %1, ysPrice4 = %2 WHERE dataid = '%3'")
                .arg(qint64(3 + i) * 100000000)
                .arg(qint64(10 + i) * 100000000)
                .arg(goods[i]));
    // Formulas 1 to 3 are emptied so that they neither ask a question nor add calls to the count.
    for (int n = 1; n <= 3; ++n)
        dm().WriteSysValue(statistics::formulaValueName(n), kBases[0]);
    dm().WriteSysValue(statistics::formulaValueName(4), kBases[3] + QStringLiteral("$+$1"));   // price 5 = retail + 1
    dm().WriteSysValue(statistics::formulaValueName(5), kBases[1] + QStringLiteral("$*$2"));   // price 6 = purchase x 2
    dm().WriteSysValue(statistics::formulaValueName(6), kBases[3] + QStringLiteral("$*$1.1")); // retail x 1.1
    QList<std::pair<int, QString>> calls;
    // The real function is kept and called from the wrapper, so the calls are recorded and the
    // prices are still written.
    const auto run = window.RunFormula;
    window.RunFormula = [&](int target, const QString& id, const statistics::PriceFormula& f) {
        calls.append({target, id});
        return run(target, id, f);
    };
    // Unchanged formulas: each asked; the retail price's refused.
    window.AskFormulas = [](QString&) { return true; };
    // The answers are used up in order: the general question first, then one per formula that
    // holds a text. A cancel there drops only that formula.
    messages.answers = {forms::mrOk /* 2120 */, forms::mrOk /* formula 4 */, forms::mrOk /* 5 */, forms::mrCancel /* 6 */};
    ASSERT_TRUE(window.AutoPrice()) << messages.all().toStdString();
    ASSERT_EQ(calls.size(), 2 * goods.size());
    for (int i = 0; i < goods.size(); ++i) {
        // The run goes formula by formula over the whole list, not goods by goods. With two goods
        // the targets are 5, 5, 6, 6.
        EXPECT_EQ(calls[i], std::pair(5, goods[i]));
        EXPECT_EQ(calls[goods.size() + i], std::pair(6, goods[i]));
        EXPECT_NEAR(price(goods[i], "ysPrice5"), 11 + i, 1e-6);
        EXPECT_NEAR(price(goods[i], "ysPrice6"), 2 * (3 + i), 1e-6);
        EXPECT_NEAR(price(goods[i], "ysPrice4"), 10 + i, 1e-6) << "formula 6 refused";
    }
    EXPECT_EQ(listed(window), goods) << "the class stays listed";
    // Formula 6 as changed: no question, the retail price written.
    calls.clear();
    // Marking formula 6 as changed removes its own question and the general one, which leaves only
    // the two answers for formulas 4 and 5.
    window.AskFormulas = [](QString& mask) {
        mask = QStringLiteral("000001");
        return true;
    };
    messages.answers = {forms::mrCancel /* 4 */, forms::mrCancel /* 5 */};
    ASSERT_TRUE(window.AutoPrice());
    ASSERT_EQ(calls.size(), goods.size());
    for (int i = 0; i < goods.size(); ++i) {
        EXPECT_EQ(calls[i], std::pair(4, goods[i]));
        // The first run left the retail price alone, so the base is still 10 + i: the first goods
        // goes from 10 to 11, the second from 11 to 12.1.
        EXPECT_NEAR(price(goods[i], "ysPrice4"), (10 + i) * 1.1, 1e-6);
    }
    // Nothing changed and the question refused: nothing runs.
    calls.clear();
    window.AskFormulas = [](QString&) { return true; };
    // One cancel is enough here, since the general question comes before those of the single
    // formulas.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(window.AutoPrice());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_P(PriceManagementWindow, OneGoodsPricesByHandAndTheRights)
{
    ASSERT_FALSE(m_class.isEmpty());
    statistics::TfrmGetWJGL window(dm());
    ASSERT_GE(window.ShowClass(m_class), 0) << messages.all().toStdString();
    window.GrdMain->SetCurrentRow(1);
    const QString goods = window.CurrentId();
    ASSERT_FALSE(goods.isEmpty());
    // A cancelled dialog: nothing sent, the slots as before.
    window.AskPrices = [](forms::TConditions&) { return false; };
    EXPECT_EQ(window.ModifyPrice(), forms::kNotRun);
    EXPECT_EQ(window.Conditions.text(btCMode), QStringLiteral("R"));
    EXPECT_EQ(window.Conditions.text(btPtype), m_class);
    // The slots are in the order of the columns checked below, btCustom01 landing in ZX_XS_JG. The
    // values run from 11.1234 to 17.1234, the fourth decimal being there to show the rounding to
    // three.
    window.AskPrices = [](forms::TConditions& c) {
        const TBasicType priceSlots[] = {btPrePrice1, btPrePrice2, btPrePrice3, btPrePrice4, btPrePrice5, btPrePrice6, btCustom01};
        for (int i = 0; i < 7; ++i)
            c.set(priceSlots[i], QString::number(11 + i) + QStringLiteral(".1234"));
        return true;
    };
    ASSERT_EQ(window.ModifyPrice(), 0) << messages.all().toStdString();
    const char* columns[] = {"ysPrice1", "ysPrice2", "ysPrice3", "ysPrice4", "ysPrice5", "ysPrice6", "ZX_XS_JG"};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(price(goods, columns[i]), 11 + i + 0.123, 1e-9) << columns[i] << ": 3 decimals";
    EXPECT_NEAR(window.CurrentCell(373).toDouble(), 14.123, 1e-9) << "the row shows the retail price written";
    // Writing borrows the window's conditions, so class and read mode must be back afterwards for
    // the next query to list the same goods.
    EXPECT_EQ(window.Conditions.text(btPtype), m_class);
    EXPECT_EQ(window.Conditions.text(btCMode), QStringLiteral("R"));
    // The server's right of the price window.
    const QList<std::pair<QString, QVariant>> formula = {{QStringLiteral("@lMode"), 1},
                                                         {QStringLiteral("@szscID"), goods},
                                                         {QStringLiteral("@lPriceMode"), 3},
                                                         {QStringLiteral("@zdy1"), 0},
                                                         {QStringLiteral("@dPrice"), 1}};
    {
        // The procedures are called directly in a clerk's session, past the window, so the refusal
        // has to come from the server.
        auto clerk = test::clerkSession(*demo->client->server, GetParam());
        ASSERT_TRUE(clerk);
        EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_zdprice;1"), formula).first.isEmpty());
        EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_WJGl"),
                                        {{QStringLiteral("@cMode"), QStringLiteral("W")}, {QStringLiteral("@szscid"), goods}})
                         .first.isEmpty());
        EXPECT_NEAR(price(goods, "ysPrice1"), 11.123, 1e-9) << "unchanged";
    }
    {
        // The same call with right 3047 granted succeeds and sets ysPrice1 to 14.123 + 1 = 15.123.
        auto clerk = test::clerkSession(*demo->client->server, GetParam(), {3047});
        ASSERT_TRUE(clerk);
        const auto [error, code] = test::runProcedure(*clerk, QStringLiteral("Suc_zdprice;1"), formula);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(code, 0);
        EXPECT_NEAR(price(goods, "ysPrice1"), 15.123, 1e-9) << "the retail price + 1";
    }
    // Without the cost right neither price function runs, and the cost columns are masked.
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    // AskPrices still accepts at this point, so kNotRun comes from the missing right and not from
    // a cancelled dialog.
    EXPECT_EQ(window.ModifyPrice(), forms::kNotRun);
    EXPECT_EQ(messages.last(), QStringLiteral("你没有成本查看权限，不能使用该功能"));
    EXPECT_FALSE(window.AutoPrice());
    ASSERT_GE(window.Query(), 0);
    const auto& m = window.GrdMain->Model();
    // ViewText gives the text as displayed, where the masking shows. Kind 368 below stays
    // readable, as only the cost right was taken away.
    for (int kind : {374, 175, 385})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(368)), QStringLiteral("****"));
}

// Runs each TEST_P above once per engine; GetParam also tells clerkSession which engine to use.
INSTANTIATE_TEST_SUITE_P(Engines, PriceManagementWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
