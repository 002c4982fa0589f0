// The first-use set-up of an account set: the code length rules, the
// whole save in one transaction against a real server, and the window's
// pages on a new and on an opened account set.
#include "client/ClientFixture.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "common/error/UserError.h"
#include "modules/desktop/IniConfig.h"
#include "modules/desktop/TfrmIniConfig.h"

#include "controls/plain/TSupGrids.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::desktop;
using namespace ledra::test;

// checkLength is given the grid column, not the list index: column 4 is lengths[0] and column 12
// is lengths[8]. The typed value replaces the stored one before the total is taken.
TEST(IniConfigLengths, TheCellTakesItsLeadingNumberAndTheFirstRuleThatRefusesIt)
{
    const QStringList lengths{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("4"),
                              QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // text is what the cell shows after the check, message the number of the refusal, 0 when the
    // value is accepted. An empty cell becomes "0" and is then judged like a typed zero.
    struct Case {
        int column;
        const char* typed;
        const char* text;
        int message;
    } cases[] = {
        {4, "3x", "3", 0},   {4, " 4 ", "4", 0}, {4, "5", "5", 6083}, {4, "", "0", 6083},
        {9, "6", "6", 6084}, {5, "2a", "2", 0},  {10, "5", "5", 0}, // 4+2+3+3+4+5 = 21
        {12, "5", "5", 0},                                          // 21 - 0 + 5 = 21: still within 25
    };
    // Each case starts from the same unchanged list, whose sum is 16. A 5 in a cell that held 0
    // therefore gives 21, while the 6 in column 9 is refused by the cell's own rule, as 22 would
    // still fit the total.
    for (const Case& c : cases) {
        const IniConfig::LengthCheck check = IniConfig::checkLength(c.column, QString::fromLatin1(c.typed), lengths);
        EXPECT_EQ(check.text, QString::fromLatin1(c.text)) << c.column << " " << c.typed;
        EXPECT_EQ(check.message, c.message) << c.column << " " << c.typed;
    }
    QStringList full = lengths;
    full[5] = QStringLiteral("5");
    full[6] = QStringLiteral("4"); // 4+2+3+3+4+5+4 = 25
    EXPECT_EQ(IniConfig::checkLength(11, QStringLiteral("1"), full).message, 6085) << "26 of at most 25";
    // Zero leaves the sum at exactly 25, so the limit itself is still allowed.
    EXPECT_EQ(IniConfig::checkLength(11, QStringLiteral("0"), full).message, 0);
}

namespace {

class IniConfigWithServer : public LoggedInClientTest {
protected:
    // Finds the account code of a key account by its English name, compared in upper case. An
    // empty result means that there is no such row, which the tests read as "no chart loaded".
    QString keyAccount(const QString& name)
    {
        client::ClientDataSet rows(QStringLiteral("keys"));
        dm().OpenSQLData(QStringLiteral("LoadKeySubjects"), rows);
        if (!rows.locate(u"projectnameEn", name.toUpper()))
            return {};
        return rows.fieldByName(u"AcID").asString();
    }

    // The set-up as a new account set's accountant fills it in.
    IniConfigValues filledIn(IniConfig& config)
    {
        // Starting from load() keeps the stored value of every field that is not set below, so the
        // save does not blank it.
        IniConfigValues v = config.load();
        v.company[0] = QStringLiteral("示范贸易有限公司");
        v.company[2] = QStringLiteral("人民路1号");
        // The entry fields are positions in the window's lists, not stored values. Entry 2 is
        // saved as TradeAtype 5, and in the same way costEntry 1 becomes cost method 3 and
        // voucherGroupEntry 1 becomes group 2.
        v.tradeEntry = 2; // the 2006 standards: its chart is loaded
        // One length for each level: 4 and eight times 2 make 20, within the limit of 25. The
        // first three levels, 4+2+2, fit the chart's eight-digit accounts.
        v.lengths = {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"),
                     QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")};
        v.costEntry = 1;
        v.voucherGroupEntry = 1;
        v.option73 = true;
        v.stockWithBooks = false;
        return v;
    }
};

} // namespace

TEST_P(IniConfigWithServer, TheFinishSavesEveryValueLoadsTheIndustrysChartAndSetsTheCostMethod)
{
    IniConfig config(dm());
    // readState comes before shownAtStart, whose answer depends on what was read from the account
    // set.
    config.readState();
    ASSERT_TRUE(config.shownAtStart()) << "a new account set was never set up";
    EXPECT_EQ(config.voucherWords(2), (QStringList{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转")}));
    ASSERT_TRUE(keyAccount(QStringLiteral("Goods_ID")).isEmpty()) << "a new account set has no chart";

    config.save(filledIn(config));

    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("InitSetup")), QStringLiteral("T"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("companyfullname")), QStringLiteral("示范贸易有限公司"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("address")), QStringLiteral("人民路1号"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("TradeAtype")), QStringLiteral("5"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("usesamecostmode")), QStringLiteral("3"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("JXCAndCW")), QStringLiteral("1"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("vtGroupNo")), QStringLiteral("2"));
    // The options are loaded again before the check, so that it sees what the save stored and not
    // a copy from before it.
    dm().LoadSysOptions();
    EXPECT_TRUE(dm().SysOption(73));
    EXPECT_EQ(keyAccount(QStringLiteral("Goods_ID")), QStringLiteral("0000100012")) << "the industry's chart with its key accounts";
    EXPECT_EQ(keyAccount(QStringLiteral("SALETAX_ID")), QStringLiteral("00002000060000100002"));

    // A second object carries nothing over from the first, so what it reports has come back from
    // the server.
    IniConfig again(dm());
    again.readState();
    EXPECT_FALSE(again.shownAtStart()) << "set up once, the log-in no longer opens it";
    const IniConfigValues stored = again.load();
    // load() turns the stored values back into list positions: 5 into entry 2, cost method 3 into
    // entry 1 and voucher group 2 into entry 1.
    EXPECT_EQ(stored.tradeEntry, 2);
    EXPECT_EQ(stored.costEntry, 1);
    EXPECT_EQ(stored.voucherGroupEntry, 1);
}

TEST_P(IniConfigWithServer, ARefusedStepLeavesNothingOfTheSaveAndNoCostMethodKeepsTheStoredOne)
{
    IniConfig config(dm());
    IniConfigValues v = filledIn(config);
    // The 2006 chart has third-level accounts of two digits (22210101):
    // level 3 cannot be three digits long.
    v.lengths[2] = QStringLiteral("3");
    // The lengths now add up to 21, so it is not the limit of 25 that refuses. An account such as
    // 22210101 has 4+2+2 digits and cannot be split into 4+2+3.
    EXPECT_THROW(config.save(v), UserError);
    // The values expected from here on are those of an untouched account set. A single one from
    // the refused save would show that a step ran outside the transaction.
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("InitSetup")), QString());
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("companyfullname")), QString());
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("TradeAtype")), QStringLiteral("1"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("usesamecostmode")), QStringLiteral("0"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("AcIDLength2")), QStringLiteral("2"));
    EXPECT_TRUE(keyAccount(QStringLiteral("Goods_ID")).isEmpty()) << "the chart's load was undone too";

    // The values are built afresh, because v still holds the length that was refused.
    v = filledIn(config);
    // -1 is the position of a list without a selection. The save then leaves the cost method
    // alone, but everything else is still written and the set-up counts as done.
    v.costEntry = -1; // none chosen
    config.save(v);
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("usesamecostmode")), QStringLiteral("0"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("InitSetup")), QStringLiteral("T"));
}

TEST_P(IniConfigWithServer, TheServerRefusesAMethodOtherThanZeroOrThreeAndChangesOnceTheSetIsOpened)
{
    const QStringList name{QStringLiteral("@szOrder11")};
    EXPECT_THROW(dm().ExecProc(QStringLiteral("Jb_XG_cbsf"), name, {QStringLiteral("255")}), UserError);
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("usesamecostmode")), QStringLiteral("0"));
    // iniover set to 1 marks the account set as opened. From here on the server itself refuses the
    // changes, whatever a window would allow.
    dm().WriteSysValue(QStringLiteral("iniover"), QStringLiteral("1"));
    EXPECT_EQ(dm().ExecProc(QStringLiteral("Jb_XG_cbsf"), name, {QStringLiteral("0")}), 0) << "the stored method again is no change";
    EXPECT_THROW(dm().ExecProc(QStringLiteral("Jb_XG_cbsf"), name, {QStringLiteral("3")}), UserError);
    EXPECT_THROW(dm().ExecProc(QStringLiteral("X_Changeation_pz"), {QStringLiteral("@prm_TradeID")}, {QStringLiteral("5")}), UserError);
    // The data set is a temporary that lives to the end of the whole statement, so the reference
    // handed to OpenProcData stays valid during the call.
    EXPECT_THROW(dm().OpenProcData(QStringLiteral("X_HQ_Onetabledata"), {QStringLiteral("@prm_TableName")}, {QStringLiteral("B_ZYqx")},
                                   *std::make_unique<client::ClientDataSet>(QStringLiteral("x"))),
                 UserError)
        << "only the listed tables are read whole";
}

TEST_P(IniConfigWithServer, TheWindowSkipsASetUpSetAndOnAnOpenedSetOffersOnlyTheCompanyPage)
{
    // The window never shows this value. It is set to something recognisable here so that the
    // check after the finish can tell whether the save wrote it back unchanged.
    dm().WriteSysValue(QStringLiteral("EnterpriseType"), QStringLiteral("2"));
    {
        // The second argument is the way the window was called. With 0 Prepare returns false once
        // the account set is set up, with 1 it returns true even then, as the end of this test
        // shows.
        TfrmIniConfig form(dm(), 0);
        ASSERT_TRUE(form.Prepare());
        form.show();
        EXPECT_EQ(form.page(), 1);
        EXPECT_FALSE(form.btnBack->isEnabled());
        form.btnNext->click();
        form.btnNext->click();
        EXPECT_EQ(form.page(), 3);
        EXPECT_TRUE(form.btnNext->isEnabled());
        // Changing the industry asks first; refusing keeps the stored one.
        form.ShowPage(2);
        // The answer has to be scripted before the index changes, since setCurrentIndex asks its
        // question before it returns. After a refusal the list stands at entry 0 again.
        messages.answers = {forms::mrCancel};
        form.lbcTradeAtype->setCurrentIndex(2);
        EXPECT_EQ(form.lbcTradeAtype->currentIndex(), 0);
        messages.answers = {forms::mrOk};
        form.lbcTradeAtype->setCurrentIndex(1);
        // Row 1 holds the lengths under the same column numbers that checkLength uses, so column 4
        // is the first level.
        EXPECT_EQ(form.AtypeLen_SpGrid->Cells(4, 1), QStringLiteral("3"));
        // The check is called by hand after the cell is set. It returns false for the 6 and names
        // the limit of five digits in its message.
        form.AtypeLen_SpGrid->SetCell(9, 1, QStringLiteral("6"));
        EXPECT_FALSE(form.checkLengthCell(9));
        EXPECT_TRUE(messages.last().contains(u"5位")) << messages.all().toStdString();
        // A valid length goes back in before the finish, because the save takes the lengths from
        // this grid.
        form.AtypeLen_SpGrid->SetCell(9, 1, QStringLiteral("2"));
        form.ShowPage(3);
        // On page 3 the Next button no longer turns a page but saves.
        form.btnNext->click(); // finish: everything is saved
    }
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("InitSetup")), QStringLiteral("T"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("TradeAtype")), QStringLiteral("2"));
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("EnterpriseType")), QStringLiteral("2")) << "the never shown values go back as read";
    EXPECT_FALSE(TfrmIniConfig(dm(), 0).Prepare()) << "set up already: the log-in shows nothing";

    dm().WriteSysValue(QStringLiteral("iniover"), QStringLiteral("1"));
    TfrmIniConfig form(dm(), 1);
    ASSERT_TRUE(form.Prepare());
    form.show();
    // isHidden tells whether the button itself was hidden, independently of whether its page is
    // the one in front.
    EXPECT_FALSE(form.sbtnSave->isHidden());
    EXPECT_FALSE(form.lcbCostMode->isEnabled());
    // The edits follow the order of the company values: index 1 is companyname, between
    // companyfullname at 0 and address at 2.
    form.companyEdits[1]->setText(QStringLiteral("示范"));
    form.sbtnSave->click();
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("companyname")), QStringLiteral("示范"));
    form.ShowPage(3);
    // On an opened account set the last page has nothing to finish, so Next is disabled and the
    // close button is there to leave the window.
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_FALSE(form.btnClose->isHidden());
}

// Every TEST_P of this class runs once for each engine, so a rule the server enforces has to hold
// on both.
INSTANTIATE_TEST_SUITE_P(Engines, IniConfigWithServer, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
