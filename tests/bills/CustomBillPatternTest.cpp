// The voucher pattern of a custom bill type against a real server on both
// engines: the checks of a save, the dialog storing the pattern that the
// posting then applies, and a type with bills keeping its main side and its
// used items.
#include "BillFixture.h"

#include "common/error/UserError.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmVchSelfDetail.h"

#include <memory>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Checks the pattern that turns a custom bill's rows into postings: one main account on one side,
// the items' accounts on the other. The rules are tried at three levels: customPatternRefusal
// alone on short made-up ids, the dialog with its account picker replaced by a callback, and
// storeCustomPattern against the server. The last two start from a type made by addType, and their
// later steps build on rows stored by earlier ones, so the order within a test matters.
const QString kCash = QStringLiteral("0000100001");
const QString kIncome = QStringLiteral("0000600002");
const QString kExpenses = QStringLiteral("0000700005");

class CustomBillPattern : public BillTest {
protected:
    // Mode A with billstyle 0 adds a type, and the procedure's return value is its new billstyle.
    // Callers assert that it is above 1000 before they use it as a key.
    int addType()
    {
        return dm().ExecProc(QStringLiteral("Suc_Savext_dj_zdy"),
                             {QStringLiteral("@cMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                              QStringLiteral("@zdy3"), QStringLiteral("@zdy4"), QStringLiteral("@zdy5")},
                             {QStringLiteral("A"), 0, QString(), QStringLiteral("费用单(自定义)"), QStringLiteral("FY"), QString(),
                              QString()});
    }
    // Puts text straight into a cell without opening an editor. The table takes ownership of the
    // new item and deletes the one it replaces.
    static void type(QTableWidget* g, int row, int column, const QString& text) { g->setItem(row, column, new QTableWidgetItem(text)); }
};

} // namespace

TEST_P(CustomBillPattern, TheChecksOfASave)
{
    // R1 and P1 are the pair that may not meet in one pattern, and the callback marks S1 as a
    // stock account. The check gets these ids from its caller, so this test needs no real
    // accounts.
    const CustomPatternKeys keys{QStringLiteral("R1"), QStringLiteral("P1"), [](const QString& acid) { return acid == u"S1"; }};
    // The account name is built from the id, A1 giving 科A1, so a case can verify that the refusal
    // names the offending account.
    auto item = [](const char* code, const char* name, const char* acid) {
        return CustomPatternItem{QString::fromUtf8(code), QString::fromUtf8(name), QString::fromLatin1(acid),
                                 u"科"_qs + QLatin1StringView(acid)};
    };
    struct Case {
        const char* main;
        QList<CustomPatternItem> items;
        const char* refusal; // the message's start, "" to save
    };
    // Each case breaks one rule, apart from the two that save. A main id of 00000 counts as not
    // chosen, and a single blank counts as an empty name or code. A wholly empty row is skipped
    // when another row is filled, but a pattern with nothing else is refused.
    const Case cases[] = {
        {"00000", {item("1", "a", "A1")}, "请选择借方/贷方科目。"},
        {"M1", {item("1", "a", "M1")}, "借、贷方科目不能一致。"},
        {"M1", {item("1", " ", "A1")}, "请为选了会计科目的项目录入名称。\r\r科目:科A1"},
        {"M1", {item(" ", "a", "A1")}, "请为选了会计科目的项目录入项目编码。\r\r科目:科A1"},
        {"M1", {item("1", "a", "A1"), item("2", "b", "A1")}, "会计科目不能重复，请修改。"},
        {"M1", {item("", "", "")}, "请录入借方科目。"},
        {"R1", {item("1", "a", "P1")}, "不可以同时设置应收、应付科目。"},
        {"R1", {item("1", "a", "A1")}, ""},
        {"M1", {item("1", "a", "S1")}, "自定义单据中，不可以设置存货类科目，请更改。"},
        {"M1", {item("", "", ""), item("1", "a", "A1")}, ""},
    };
    for (const Case& k : cases) {
        CustomPattern p;
        // L puts the main account on the credit side, which is why the case without items is told
        // to enter a debit account (借方科目).
        p.direction = QStringLiteral("L");
        p.mainId = QString::fromLatin1(k.main);
        p.mainName = u"主"_qs;
        p.items = k.items;
        const QString refusal = customPatternRefusal(p, keys);
        SCOPED_TRACE(refusal.toStdString());
        // An expected empty refusal needs its own branch, because startsWith with an empty string
        // is true for any text and would let a wrong refusal pass.
        if (*k.refusal)
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(k.refusal)));
        else
            EXPECT_TRUE(refusal.isEmpty());
    }
}

TEST_P(CustomBillPattern, TheDialogStoresThePatternThePostingApplies)
{
    const int billstyle = addType();
    ASSERT_GT(billstyle, 1000);
    {
        TfrmVchSelfDetail w(dm(), billstyle, QStringLiteral("费用单(自定义)"), QString());
        // The radio button names the side of the many items, not that of the main account: with
        // rbD checked the main account is the credit one, as the placeholder shows, and L is what
        // gets stored.
        EXPECT_TRUE(w.rbD->isChecked()) << "a new type: 凭证一贷多借";
        EXPECT_EQ(w.lbeAtype->placeholderText(), u"贷方科目"_qs);
        EXPECT_TRUE(w.rbL->isEnabled());
        // One answer for each pick below, in order: the main account, the item of row 1, then the
        // refused main account. A further pick would call takeFirst on an empty list, so a new
        // pick needs a new answer here.
        QList<std::pair<QString, QString>> answers{{kCash, u"库存现金"_qs}, {kExpenses, u"管理费用"_qs}, {kExpenses, u"管理费用"_qs}};
        w.pickAccount = [&]() -> std::optional<std::pair<QString, QString>> { return answers.takeFirst(); };
        w.PickMainAccount();
        EXPECT_EQ(w.lbeAtype->text(), u"库存现金"_qs);
        w.PickItemAccount(1);
        type(w.grdMain, 1, 1, QStringLiteral("F1"));
        type(w.grdMain, 1, 2, QStringLiteral("办公费"));
        messages.shown.clear();
        w.PickMainAccount(); // the item's account as the main one: refused, the main kept
        EXPECT_TRUE(messages.all().contains(u"会计科目不能重复。"_qs)) << messages.all().toStdString();
        EXPECT_EQ(w.Pattern.mainId, kCash);
        ASSERT_TRUE(w.Save()) << messages.all().toStdString();
    }
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZDR_name2 FROM Xb_billstyle WHERE billstyle = :p1"), {billstyle}).toString(), u"L"_qs);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZDR_name3 FROM Xb_billstyle WHERE billstyle = :p1"), {billstyle}).toString(), kCash);
    // The item is stored on D, the side opposite to the main account's L.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT acid FROM xt_dj_zdy WHERE billstyle = :p1 AND direct = 'D' AND aCode = 'F1'"), {billstyle})
                  .toString(),
              kExpenses);

    // A bill of the type posts by the pattern; then the main side and the used item are kept.
    std::unique_ptr<TfrmBillParent> bill(NewBill(dm(), billstyle));
    ASSERT_TRUE(bill) << messages.all().toStdString();
    auto& grid = bill->document().mainGrid();
    // The account goes into two cells, the key column and the layout column that shows it; column
    // 385 takes the amount. The cells are set directly, so noteChange follows to mark the bill as
    // changed before the save.
    grid.SetCell(bill->document().formLayout().main.key.idKind, 1, kExpenses);
    grid.SetCell(kindOfLayoutColumn(bill->document().layout().Columns[3]), 1, kExpenses);
    grid.SetCell(385, 1, QStringLiteral("12.00"));
    bill->document().state().noteChange();
    ASSERT_TRUE(bill->SaveCurrentBill()) << messages.all().toStdString();
    // Each posting reads account, debit/credit: the 12.00 of the row debits the expenses account,
    // and the main account is credited with the same 12.
    EXPECT_EQ(postings(bill->dcode()), (QStringList{kExpenses + u" 12/0"_qs, kCash + u" 0/12"_qs}));

    TfrmVchSelfDetail again(dm(), billstyle, QStringLiteral("费用单(自定义)"), QStringLiteral("L"));
    EXPECT_FALSE(again.rbL->isEnabled());
    EXPECT_FALSE(again.lbeAtype->isEnabled());
    // Column 5 holds T for a row whose account already has bills. The refusals of ClearRow and
    // PickItemAccount below concern such a row, while row 2 is empty and gets a different message.
    ASSERT_EQ(again.grdMain->item(1, 5)->text(), u"T"_qs);
    messages.shown.clear();
    again.ClearRow(1);
    EXPECT_TRUE(messages.all().contains(u"该科目已经有单据纪录，不能删除。"_qs)) << messages.all().toStdString();
    again.PickItemAccount(1);
    EXPECT_TRUE(messages.all().contains(u"不能修改对应的会计科目"_qs)) << messages.all().toStdString();
    messages.shown.clear();
    again.ClearRow(2);
    EXPECT_TRUE(messages.all().contains(u"请选择你要清空的科目。"_qs)) << messages.all().toStdString();
}

// The server applies the dialog's rules to what a client stores, whatever
// the client checked: a refused pattern keeps the stored one whole, and a
// type with bills keeps its main side and every account its rows use.
TEST_P(CustomBillPattern, TheServerRefusesAPatternOffItsRules)
{
    const int billstyle = addType();
    ASSERT_GT(billstyle, 1000);
    const auto pattern = [&](const QString& main, QList<CustomPatternItem> items) {
        CustomPattern p;
        p.billstyle = billstyle;
        p.direction = QStringLiteral("L");
        p.mainId = main;
        p.items = std::move(items);
        return p;
    };
    const CustomPatternItem office{QStringLiteral("F1"), QStringLiteral("办公费"), kExpenses, {}};
    // Turns the outcome of a store into text: the message of a UserError, or an empty string when
    // the pattern was stored. Other exceptions pass through and fail the test.
    const auto refusal = [&](const CustomPattern& p) {
        try {
            storeCustomPattern(dm(), p);
        } catch (const UserError& e) {
            return e.message();
        }
        return QString();
    };
    // Sums up the stored pattern as main account, number of rows and code of the expenses item, so
    // one comparison shows whether a save changed any of these. It does not read the direction.
    const auto stored = [&] {
        return sqlValue(QStringLiteral("SELECT ZDR_name3 FROM Xb_billstyle WHERE billstyle = :p1"), {billstyle}).toString() + u' '
            + sqlValue(QStringLiteral("SELECT COUNT(*) FROM xt_dj_zdy WHERE billstyle = :p1"), {billstyle}).toString() + u' '
            + sqlValue(QStringLiteral("SELECT aCode FROM xt_dj_zdy WHERE billstyle = :p1 AND acid = :p2"), {billstyle, kExpenses})
                  .toString();
    };
    ASSERT_EQ(refusal(pattern(kCash, {office})), QString());
    // Two rows for one item, because the main account has a row of its own in xt_dj_zdy.
    const QString kept = kCash + u" 2 F1"_qs;
    ASSERT_EQ(stored(), kept);
    struct Case {
        CustomPattern p;
        const char* told; // the refusal's start
    } const unused[] = {
        {pattern(kExpenses, {office}), "借、贷方科目不能一致。"},
        {pattern(kCash, {}), "请录入借方科目。"},
        {pattern(kCash, {{QString(), QStringLiteral("办公费"), kExpenses, {}}}), "请为选了会计科目的项目录入项目编码。"},
        {pattern(QString(), {office}), "请选择借方/贷方科目。"},
    };
    for (const Case& k : unused) {
        EXPECT_TRUE(refusal(k.p).startsWith(QString::fromUtf8(k.told))) << k.told;
        EXPECT_EQ(stored(), kept) << "nothing of a refused save is kept";
    }

    // A draft of the type with a row on the item's account.
    sql(u"INSERT INTO sd_lead (Date, Number, billstyle, Draft) VALUES ('2026-03-12', 'FY-1', %1, 1)"_qs.arg(billstyle));
    // MAX(dcode) picks the head inserted just before, so the draft row belongs to it. A draft is
    // enough to make the type count as used.
    sql(u"INSERT INTO cddraft (dcode, billstyle, acid) SELECT MAX(dcode), %1, '%2' FROM sd_lead"_qs.arg(billstyle).arg(kExpenses));
    const CustomPatternItem income{QStringLiteral("G1"), QStringLiteral("收入"), kIncome, {}};
    EXPECT_EQ(refusal(pattern(kIncome, {office})), u"该自定义单据已经有单据纪录，不能修改凭证的方向和主科目。"_qs);
    // The main account stays, but the new items leave out the expenses account that the draft
    // uses. Offering another item in its place does not help.
    EXPECT_TRUE(refusal(pattern(kCash, {income})).startsWith(u"该科目已经有单据纪录，不能删除。\r\r科目:"_qs));
    EXPECT_EQ(stored(), kept);
    // A client that skips the check cannot move the main side either.
    dm().RunSQL(QStringLiteral("CustomBillPattern.SetMain"),
                {{QStringLiteral("direction"), QStringLiteral("D")},
                 {QStringLiteral("acid"), kIncome},
                 {QStringLiteral("billstyle"), billstyle},
                 {QStringLiteral("billstyle2"), billstyle},
                 {QStringLiteral("direction2"), QStringLiteral("D")},
                 {QStringLiteral("acid2"), kIncome}});
    // The statement's own result is not looked at; the unchanged main account is the proof.
    EXPECT_EQ(stored(), kept);
    // Its used item renamed, another one added: stored.
    EXPECT_EQ(refusal(pattern(kCash, {{QStringLiteral("F2"), QStringLiteral("办公用品"), kExpenses, {}}, income})), QString());
    // Three rows now: the main account, the renamed item and the added one. The rename passes
    // because the used account itself is still in the pattern.
    EXPECT_EQ(stored(), kCash + u" 3 F2"_qs);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomBillPattern, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
