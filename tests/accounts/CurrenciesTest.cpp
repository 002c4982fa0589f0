// The foreign currencies and their monthly rates, against a real server on
// both engines: the window's template question, the dialogs' checks, a
// rate of zero or below refused, a currency an account is kept in refused
// on delete; nothing stored on a refusal.
#include "accounts/AccountsFixture.h"

#include "modules/accounts/Currencies.h"
#include "modules/accounts/TFrmSetWaiBi.h"
#include "session/TdmClient.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using namespace ledra::accounts;
using namespace ledra::test;

namespace {

// Each test starts with no currency and no rate stored, so its counts cover whole tables and a
// rate can be found by its month alone.
class CurrenciesTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // A skip raised in the base SetUp leaves that function only; without this check the
        // deletes would still run for a skipped test.
        if (IsSkipped())
            return;
        sql(u"DELETE FROM Pz_Wbrate"_qs);
        sql(u"DELETE FROM Pz_Wb"_qs);
    }
    // Stores the switch as 1 or 0, then reloads the options so the client works with the value
    // just written.
    void foreignCurrencies(bool on)
    {
        sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 88").arg(on ? 1 : 0));
        dm().LoadSysOptions();
    }
};

} // namespace

TEST_P(CurrenciesTest, CurrenciesAndTheirRatesAreKeptFromTheWindow)
{
    foreignCurrencies(false);
    ShowCurrencies(dm());
    EXPECT_EQ(messages.last(), u"系统设置中还没有设置使用外币功能！"_qs);
    foreignCurrencies(true);
    // Switches the function off again even when an ASSERT leaves the test early; declared before
    // the window, it runs after the window is gone.
    const auto off = qScopeGuard([this] { foreignCurrencies(false); });

    TFrmSetWaiBi w(dm());
    ASSERT_TRUE(w.loadCurrencies()) << "no currency yet: the window opens empty";
    EXPECT_TRUE(w.currencies().list().isEmpty());
    // Set up before addCurrency, because the dialog is modal and that call waits for it. A refused
    // save leaves the dialog open, so one handler goes through both refusals and then the save
    // that succeeds.
    whenModal<TFrmWaiBi>([this](TFrmWaiBi& d) {
        EXPECT_EQ(d.edtMaxError->text(), u"0.01"_qs);
        d.btnSave->click();
        EXPECT_EQ(messages.last(), u"外币名称不能为空!"_qs);
        d.edtName->setText(u"美元"_qs);
        d.btnSave->click();
        EXPECT_EQ(messages.last(), u"外币符号不能为空!"_qs);
        // The grid shows the ampersand as typed, while the rate dialog's label needs it doubled,
        // as Qt takes a single one for a shortcut mark.
        d.edtSymbol->setText(u"US&D"_qs);
        d.btnSave->click();
    });
    messages.answers = {forms::mrOk}; // the year's rate template
    w.addCurrency();
    ASSERT_EQ(w.currencies().list().size(), 1);
    EXPECT_EQ(w.SG_Waibi->item(0, 1)->text(), u"美元"_qs);
    EXPECT_EQ(w.SG_Waibi->item(0, 2)->text(), u"US&D"_qs);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("系统还没有美元%1年的汇率数据！").arg(w.YearEdit->value())));
    ASSERT_EQ(w.SG_WaibiRate->rowCount(), 12);
    EXPECT_EQ(w.SG_WaibiRate->item(2, 1)->text(), u"3月"_qs);

    // A month's rates: zero refused in the dialog, the change stored.
    w.SG_WaibiRate->setCurrentCell(0, 2);
    whenModal<TFrmWaiBiRate>([this](TFrmWaiBiRate& d) {
        EXPECT_EQ(d.lblName->text(), u"外币名称：美元（US&&D）"_qs);
        d.edtRate->setText(u"0"_qs);
        // Typed once: the refusal keeps the fields, so the second save still carries 6.9.
        d.edtAdjusted->setText(u"6.9"_qs);
        d.btnSave->click();
        EXPECT_EQ(messages.last(), u"第1月的汇率不能为零，请重新输入！"_qs);
        d.edtRate->setText(u"6.85"_qs);
        d.btnSave->click();
    });
    w.changeRate();
    EXPECT_EQ(w.SG_WaibiRate->item(0, 2)->text(), u"6.85"_qs);
    EXPECT_EQ(w.SG_WaibiRate->item(0, 3)->text(), u"6.9"_qs);
    // Rates are stored as whole numbers scaled by 100000000, so 6.85 becomes 685000000.
    EXPECT_EQ(sqlValue(u"SELECT Rate FROM Pz_Wbrate WHERE Period = 1"_qs).toLongLong(), 685000000);
}

TEST_P(CurrenciesTest, RefusalsOfTheServerStoreNothing)
{
    Currencies c(dm());
    ASSERT_TRUE(c.store({0, u"美元"_qs, u"USD"_qs, 0.01}).isEmpty());
    QString message;
    ASSERT_TRUE(c.load(message));
    ASSERT_EQ(c.list().size(), 1);
    const int id = c.list().first().id;
    // store answers an empty text on success and the refusal otherwise. The name alone makes this
    // a duplicate: the symbol and the error limit both differ.
    EXPECT_EQ(c.store({0, u"美元"_qs, u"$"_qs, 0}), u"外币名称【美元】已经存在!"_qs);
    ASSERT_TRUE(c.createRates(id, 2026).isEmpty());
    QList<CurrencyRate> rates;
    ASSERT_TRUE(c.loadRates(id, 2026, rates, message));
    ASSERT_EQ(rates.size(), 12);
    const struct {
        const char* rate;
        const char* adjusted;
        const char* refusal;
    } cases[] = {{"0", "1", "记账汇率必须大于零！"},
                 {"-6.5", "1", "记账汇率必须大于零！"},
                 {"6.5", "0", "调整汇率必须大于零！"},
                 {"abc", "1", "记账汇率必须大于零！"}};
    for (const auto& k : cases)
        EXPECT_EQ(c.storeRate(rates.first().id, QString::fromLatin1(k.rate), QString::fromLatin1(k.adjusted)), QString::fromUtf8(k.refusal))
            << k.rate;
    // The twelve rows start with zero rates, so any other value would come from a refused call.
    // The case of 6.5 with 0 shows that a good rate is not stored without its partner.
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Pz_Wbrate WHERE Rate <> 0 OR tzRate <> 0"_qs).toInt(), 0);
    EXPECT_FALSE(c.loadRates(id, 1899, rates, message));
    EXPECT_EQ(message, u"您输入的汇率年份不正确，不能小于1900年大于2100年！"_qs);

    // In use by an account: kept, with its rates.
    sql(QStringLiteral("UPDATE ation_pz SET JC_WB = 1, JC_WBid = %1 WHERE aCode = '1002'").arg(id));
    EXPECT_EQ(c.remove(id), u"该外币已经被会计科目使用，不能删除！"_qs);
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Pz_Wbrate"_qs).toInt(), 12);
    sql(u"UPDATE ation_pz SET JC_WB = 0, JC_WBid = 0 WHERE aCode = '1002'"_qs);
    EXPECT_TRUE(c.remove(id).isEmpty());
    // Counts cannot be negative, so a sum of 0 means the currency and its rates are both gone.
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Pz_Wb"_qs).toInt() + sqlValue(u"SELECT COUNT(*) FROM Pz_Wbrate"_qs).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CurrenciesTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
