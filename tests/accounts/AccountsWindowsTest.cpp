// The chart of accounts on the client, against a real server on both
// engines: the account picker's quick pick, tree, filter and common
// accounts; the chart window's pages, rows and deletes; the edit dialog's
// checks, proposals and stores; and a picture of the chart window.
#include "accounts/AccountsFixture.h"

#include "modules/accounts/AccountEditor.h"
#include "modules/accounts/AccountFindCopy.h"
#include "modules/accounts/AccountPicker.h"
#include "modules/accounts/ChartOfAccounts.h"
#include "modules/accounts/TfrmACinfoNew.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/accounts/TfrmSubjectSelect.h"
#include "modules/accounts/TfrmBaseAtypecw.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "forms/base/TfrmDialogParent.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "modules/basedata/BaseListKinds.h"
#include "modules/basedata/TfrmBaseList.h"
#include <QtCore/QScopeGuard>
#include "session/TdmClient.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"

#include <QtPrintSupport/QPrinter>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtGui/QAction>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

using namespace ledra;
using namespace ledra::accounts;
using namespace ledra::test;

namespace {

// Fills the options by position. The defaults mean mode 0, detail accounts only, no flag filter
// and the quick pick asked for, so a test spells out only what it varies.
PickerOptions options(const QString& text, int mode = 0, bool allowParent = false, const QString& mask = QString::fromLatin1(kNoFilter),
                      bool quick = true)
{
    return {QString(), text, mode, allowParent, true, mask, quick};
}

QStringList captions(const std::vector<std::unique_ptr<AccountPicker::Node>>& nodes)
{
    QStringList out;
    for (const auto& n : nodes)
        out.append(n->caption);
    return out;
}

// Searches depth first and returns the first node with that caption, or null. A common account
// stands in the tree twice, and as "常用" is the first root, its entry there is the one found. The
// picker owns the node, so look it up again after the tree is rebuilt.
const AccountPicker::Node* nodeOf(const AccountPicker& p, const QString& caption)
{
    std::function<const AccountPicker::Node*(const std::vector<std::unique_ptr<AccountPicker::Node>>&)> find =
        [&](const auto& nodes) -> const AccountPicker::Node* {
        for (const auto& n : nodes) {
            if (n->caption == caption)
                return n.get();
            if (const auto* below = find(n->children))
                return below;
        }
        return nullptr;
    };
    return find(p.roots());
}

QStringList codes(const QList<ChartRow>& rows)
{
    QStringList out;
    for (const ChartRow& r : rows)
        out.append(r.code);
    return out;
}

// TEST_P takes the class name as the suite name, so this empty subclass lets the instantiation
// further down bind the engines to these tests alone.
class Accounts : public AccountsTest {};

} // namespace

TEST_P(Accounts, TheQuickPickTakesOneAccountOrTheOneDetailAccountOfTheMaskAndRemembersIt)
{
    // The text has the form of a tree caption, code, blank and name; only the part before the
    // blank is searched.
    AccountPicker cut(dm(), options(u"1001 库存现金"_qs));
    EXPECT_EQ(cut.searchText(), u"1001"_qs);
    EXPECT_FALSE(cut.quickPick()); // 1001 has a sub-account
    AccountPicker parent(dm(), options(u"1001"_qs, 0, true));
    const auto a = parent.quickPick();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->dataid, u"0000100001"_qs);
    EXPECT_EQ(a->child, 1);
    // The code is remembered beyond this picker: the next one is a new object and still starts
    // from 1001. The empty-text check below therefore has to follow this pick.
    EXPECT_EQ(parent.lastCode(), u"1001"_qs);
    // An empty text preselects the last code and never picks quickly.
    AccountPicker empty(dm(), options(QString()));
    EXPECT_EQ(empty.searchText(), u"1001"_qs);
    EXPECT_FALSE(empty.quickPickAsked());
    EXPECT_FALSE(empty.quickPick());
    // Several rows: the one detail account whose only flag is the customer flag.
    const auto yes = AccountPicker(dm(), options(u"YING"_qs, 0, false, u"0010000000"_qs)).quickPick();
    // YING occurs in the mnemonics of 1122, 2202 and 6001, but only 1122 among them has JC_KH = 1,
    // so the mask leaves a single account.
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->aCode, u"1122"_qs);
    EXPECT_FALSE(AccountPicker(dm(), options(u"112"_qs, 0, false, u"0010000000"_qs)).quickPick()); // two such accounts
    EXPECT_FALSE(AccountPicker(dm(), options(u"112"_qs)).quickPick());                             // no mask: the window
    // One row is taken whatever its flags.
    const auto one = AccountPicker(dm(), options(u"2202"_qs, 0, false, u"0010000000"_qs)).quickPick();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->JC_DW, 1);
    TAtypeBase found;
    EXPECT_TRUE(FindAccountByText(dm(), u"银行存款"_qs, found, false));
    EXPECT_EQ(found.aCode, u"1002"_qs);
    // Five codes of the chart begin with 1, so the text does not name one account and the look-up
    // fails instead of taking the first.
    EXPECT_FALSE(FindAccountByText(dm(), u"1"_qs, found, false));
}

TEST_P(Accounts, TheTreeShowsTheCommonAccountsTheClassesAndOneProfitAndLossNode)
{
    // Marks 2202 as a common account of the logged-in operator; @prm_IsDel 0 adds. SetUp emptied
    // the table, so it is the only child expected under "常用".
    dm().ExecProc(u"Pz_Set_CommonAtype"_qs, {u"@prm_AcId"_qs, u"@prm_zcID"_qs, u"@prm_IsDel"_qs},
                  {u"0000200001"_qs, dm().login().LoginOperatorId, 0});
    // With the quick pick off the text only decides the preselection, here 1002.
    AccountPicker p(dm(), options(u"1002"_qs, 0, false, QString::fromLatin1(kNoFilter), false));
    p.build();
    EXPECT_EQ(captions(p.roots()),
              (QStringList{u"常用"_qs, u"资产类"_qs, u"负债类"_qs, u"共同类"_qs, u"所有者权益类"_qs, u"成本类"_qs, u"损益类"_qs}));
    EXPECT_EQ(captions(p.roots().front()->children), QStringList{u"2202 应付账款"_qs});
    EXPECT_EQ(captions(p.roots().at(1)->children),
              (QStringList{u"1001 库存现金"_qs, u"1002 银行存款"_qs, u"1122 应收账款"_qs, u"1123 预付账款"_qs}));
    EXPECT_EQ(captions(p.roots().at(1)->children.front()->children), QStringList{u"100101 人民币"_qs});
    // The merged node stands for two classes and carries both ids joined by an ampersand, so its
    // dataid matches no single row of ation_pz.
    EXPECT_EQ(p.roots().back()->rec.dataid, u"00006&00007"_qs);
    EXPECT_EQ(captions(p.roots().back()->children), (QStringList{u"6001 主营业务收入"_qs, u"6601 销售费用"_qs}));
    ASSERT_TRUE(p.preselected());
    EXPECT_EQ(p.preselected()->rec.aCode, u"1002"_qs);
    // OK takes detail accounts only (sub-accounts not allowed), never a class or "常用".
    EXPECT_FALSE(p.accepts(nodeOf(p, u"1001 库存现金"_qs)));
    EXPECT_TRUE(p.accepts(nodeOf(p, u"100101 人民币"_qs)));
    EXPECT_FALSE(p.accepts(p.roots().at(1).get()));
    EXPECT_FALSE(p.accepts(p.roots().front().get()));
    // The button's caption follows the node's state: an account already among the common ones can
    // be removed, another one can be added.
    EXPECT_EQ(p.commonCaption(nodeOf(p, u"2202 应付账款"_qs)), u"删除(&D)"_qs);
    EXPECT_EQ(p.commonCaption(nodeOf(p, u"1002 银行存款"_qs)), u"常用(&Y)"_qs);
    // A ticked box gives flat lists of the accounts that carry the flag; the selected code stays preselected.
    QList<bool> boxes(8, false);
    // Box i sets character i of the mask, counted from 0, so box 2 gives 0010000000, the customer
    // flag that 1122 and 1123 carry. The mask has ten characters although there are only eight
    // boxes.
    boxes[2] = true;
    p.filter(boxes, nodeOf(p, u"1123 预付账款"_qs));
    EXPECT_EQ(p.mask(), u"0010000000"_qs);
    EXPECT_EQ(captions(p.roots().at(1)->children), (QStringList{u"1122 应收账款"_qs, u"1123 预付账款"_qs}));
    EXPECT_EQ(p.preselected()->rec.aCode, u"1123"_qs);
    // With no box ticked the filter is lifted and the tree is whole again: the asset class has its
    // four direct accounts back, with 100101 below 1001.
    p.filter(QList<bool>(8, false), nullptr);
    EXPECT_EQ(p.roots().at(1)->children.size(), 4u);
    // Removing the common account empties "常用".
    p.setCommon(nodeOf(p, u"2202 应付账款"_qs), true);
    // Only the child goes; the "常用" node itself stays in the tree.
    EXPECT_TRUE(p.commonNode()->children.empty());
    // Another mode: no "常用", the bank accounts of the account set.
    sql(u"INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000100002', 2)"_qs);
    // In mode 2 the accounts come from the attribute assignments with SX_ID 2, so the row inserted
    // above is what makes 1002 appear. The first root is then a class.
    AccountPicker bank(dm(), options(QString(), 2));
    bank.build();
    EXPECT_EQ(captions(bank.roots()).value(0), u"资产类"_qs);
    EXPECT_EQ(captions(bank.roots().front()->children), QStringList{u"1002 银行存款"_qs});
}

TEST_P(Accounts, ThePickerWindowTakesTheChosenDetailAccount)
{
    // The handler has to be in place before SelectAccount is called, because that call returns
    // only once the window is closed, which the click on OK at the end brings about.
    whenModal<TfrmAtypeSelect>([](TfrmAtypeSelect& w) {
        EXPECT_TRUE(w.pnlFiler->isVisibleTo(&w));
        // The preselection is 1001, which has a sub-account: OK does nothing.
        EXPECT_FALSE(w.tryAccept());
        // The search is recursive because 100101 lies below 1001. Exactly one hit is expected
        // because SetUp cleared the common accounts; a common 100101 would be listed a second time
        // under "常用".
        const auto items = w.Tree_Atypecw->findItems(u"100101 人民币"_qs, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        w.Tree_Atypecw->setCurrentItem(items.first());
        w.btnOk->click();
    });
    TAtypeBase a;
    ASSERT_TRUE(SelectAccount(dm(), QString(), u"1001"_qs, a, 0, false, true, QString::fromLatin1(kNoFilter), false));
    EXPECT_EQ(a.aCode, u"100101"_qs);
    // The path joins the names from the top account down with a hyphen and leaves out the class.
    EXPECT_EQ(a.PathName, u"库存现金-人民币"_qs);
    // The base picker's account kind: a text that names one account needs no window.
    PickedAccount picked;
    ASSERT_TRUE(selectAccounts(dm(), u"6601"_qs, false, picked));
    EXPECT_EQ(picked.id, u"0000700001"_qs);
    EXPECT_EQ(picked.name, u"销售费用"_qs);
}

TEST_P(Accounts, ThePrintedChartIsThePageInViewWithItsEightColumnsUnderTheTableName)
{
    ChartOfAccounts chart(dm());
    ASSERT_TRUE(chart.loadClasses());
    chart.reload();
    chart.setPage(1);
    const QList<QStringList> rows = chart.printRows();
    // One row more than the page shows, for the column titles at index 0.
    ASSERT_EQ(rows.size(), chart.rows().size() + 1);
    EXPECT_EQ(rows.first(),
              (QStringList{u"级次"_qs, u"科目代码"_qs, u"科目名称"_qs, u"借贷方向"_qs, u"外币币种"_qs, u"项目名称"_qs, u"数量单位"_qs,
                           u"辅助核算"_qs}));
    // Index 2 is the second account of the page. Its printed level is 2 although its lel in the
    // table is 3, because the class level is not counted. The two leading blanks are the indent of
    // the window.
    EXPECT_EQ(rows[2].mid(0, 3), (QStringList{u"2"_qs, u"100101"_qs, u"  人民币"_qs}));

    // Without a printer the print layer offers the PDF file; the body and head were handed over.
    QString notice;
    print::interaction().printerAvailable = [] { return false; };
    // Returning false cancels the choice, so nothing is printed. This hook and the notice hook
    // write the same string, so a final "pdf" also shows that no notice text came afterwards.
    print::interaction().choosePrinter = [&](QWidget*, QPrinter& printer) {
        notice = printer.outputFormat() == QPrinter::PdfFormat ? u"pdf"_qs : u"printer"_qs;
        return false;
    };
    print::interaction().notice = [&](QWidget*, const QString& text) { notice = text; };
    TfrmBaseAtypecw window(dm());
    ASSERT_TRUE(window.initChart());
    window.ReloadAccounts();
    window.printChart();
    // The hooks hold a reference to the local notice and must be removed before it goes out of
    // scope.
    print::resetInteraction();
    EXPECT_EQ(notice, u"pdf"_qs);
    // The print data can still be read after the cancelled choice, because body and head are
    // filled before the printer is asked for. The eight fields match the eight columns of
    // printRows().
    EXPECT_EQ(forms::PrintBodyData().fieldCount(), 8);
    EXPECT_GE(forms::PrintBodyData().rowCount(), 1);
    EXPECT_EQ(forms::PrintHeadData().value(0, forms::PrintHeadData().fieldIndex(u"表名")).toString(), u"会计科目"_qs);
}

TEST_P(Accounts, ChartPagesFollowTheChartKindAndRowsCarryTheirIndentAndState)
{
    // Seals 1123, which is also a customer account, so that one row qualifies for two states.
    sql(u"UPDATE ation_pz SET SUK = 1 WHERE aCode = '1123'"_qs);
    ChartOfAccounts chart(dm());
    ASSERT_TRUE(chart.loadClasses());
    QStringList shown;
    for (const ChartPage& p : chart.pages())
        if (p.visible)
            shown.append(p.caption);
    EXPECT_EQ(shown, (QStringList{u"全部"_qs, u"资产类"_qs, u"负债类"_qs, u"共同类"_qs, u"所有者权益类"_qs, u"成本类"_qs, u"损益类"_qs}));
    EXPECT_EQ(chart.levelText(), u"科目级长：4-2-2-2-2-2-2-2-2"_qs);
    chart.reload();
    // Classes are not rows of the chart; only the eight accounts of SetUp count.
    EXPECT_EQ(chart.rows().size(), 8);
    // Pages are numbered from 0 with "全部" first, so page 6 is the merged profit and loss page and
    // shows the accounts of both 00006 and 00007.
    chart.setPage(6);
    EXPECT_EQ(codes(chart.rows()), (QStringList{u"6001"_qs, u"6601"_qs}));
    EXPECT_EQ(chart.countText(), u"科目个数：2"_qs);
    chart.setPage(1);
    ASSERT_EQ(codes(chart.rows()), (QStringList{u"1001"_qs, u"100101"_qs, u"1002"_qs, u"1122"_qs, u"1123"_qs}));
    const QList<ChartRow>& r = chart.rows();
    EXPECT_EQ(r[1].name, u"  人民币"_qs);
    EXPECT_EQ(r[0].state, kParentState);
    EXPECT_EQ(r[1].state, kDetailState);
    EXPECT_EQ(r[3].state, kAuxiliaryState);
    EXPECT_EQ(r[3].auxiliary, u"客户往来"_qs);
    // The sealed state wins over the auxiliary one: 1123 has the same customer flag as 1122 but
    // does not show kAuxiliaryState.
    EXPECT_EQ(r[4].state, kSealedState);
    EXPECT_EQ(r[1].path, u"库存现金-人民币"_qs);
    chart.setPage(3); // a class without accounts
    EXPECT_TRUE(chart.rows().isEmpty());
    EXPECT_EQ(chart.countText(), u"科目个数：0"_qs);
    // The result is a position counted from 1, and 0 means not found. Only a whole name counts:
    // 库存现金 contains 现金 and is passed over for the second entry, and in the next line a trailing
    // blank is enough to miss.
    EXPECT_EQ(findAccountByName({u"库存现金"_qs, u"现金"_qs}, u"现金"_qs), 2);
    EXPECT_EQ(findAccountByName({u"现金"_qs}, u"现金 "_qs), 0);

    // The other chart kinds: the fifth class is "损益类" and later ones get no page.
    sql(u"UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'TradeAtype'"_qs);
    // A new chart object reads the changed kind. SetUp writes the value 5 back before the next
    // test.
    ChartOfAccounts trade(dm());
    ASSERT_TRUE(trade.loadClasses());
    shown.clear();
    for (const ChartPage& p : trade.pages())
        if (p.visible)
            shown.append(p.caption);
    EXPECT_EQ(shown, (QStringList{u"全部"_qs, u"资产类"_qs, u"负债类"_qs, u"共同类"_qs, u"所有者权益类"_qs, u"损益类"_qs}));
    trade.reload();
    trade.setPage(3); // class 00003 shows 00003 and 00004 together
    // SetUp puts no account into 00003 or 00004, so the joint page is empty as well.
    EXPECT_TRUE(trade.rows().isEmpty());
}

TEST_P(Accounts, DeletesAnswerWithTheMessageOfTheirResult)
{
    ChartOfAccounts chart(dm());
    chart.loadClasses();
    chart.reload();
    // Returns a copy of the row, so the argument stays valid while deleteAccount changes the
    // chart's list.
    const auto row = [&](const QString& code) { return chart.rows().at(chart.rowOfCode(code)); };
    // Starts as true so that the check after the refused delete proves the call cleared it; the
    // successful delete later has to set it again.
    bool deleted = true;
    EXPECT_TRUE(chart.deleteAccount(row(u"1001"_qs), deleted).contains(u"下还有下级记录"_qs));
    EXPECT_FALSE(deleted);
    // An entry in Pz_sd is what makes an account count as used, here 1122.
    sql(u"INSERT INTO Pz_sd (dcode, LineNo, acid) VALUES (9, 1, '0000100003')"_qs);
    EXPECT_EQ(chart.deleteAccount(row(u"1122"_qs), deleted), u"会计科目[应收账款]已被凭证使用,不能被删除！"_qs);
    EXPECT_EQ(chart.deleteAccount(row(u"100101"_qs), deleted), u"删除会计科目【人民币】成功！"_qs);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(ChartOfAccounts::deleteQuestion(row(u"1002"_qs)), u"删除会计科目【银行存款】后不能恢复，请确认删除！"_qs);
}

TEST(AccountEditorTexts, ShortNamesMnemonicsAndPaddedTexts)
{
    // The limit is eight columns, with a Chinese character taking two and a Latin letter one. A银行存
    // fills 1 + 6 = 7 and the next character would need 9, so it is dropped whole; in the next
    // case four characters fill the eight exactly.
    EXPECT_EQ(AccountEditor::shortNameOf(u"A银行存款"_qs), u"A银行存"_qs);
    EXPECT_EQ(AccountEditor::shortNameOf(u"一二三四五六七八九十"_qs), u"一二三四"_qs);
    EXPECT_EQ(AccountEditor::padded(u"银行a"_qs), u"银行a     "_qs);
    EXPECT_EQ(AccountEditor::mnemonicOf(u"银行"_qs), u"YINHANG"_qs);
}

TEST_P(Accounts, TheEditorChecksInOrderProposesCodesAndStoresTheNextAccountInModeA)
{
    AccountEditor e(dm(), u'A');
    ASSERT_TRUE(e.openOnAccount(u"0000100002"_qs));
    ASSERT_TRUE(e.propose());
    // Mode A proposes a sibling: the code after the highest one on the same level, 1123, and not
    // the one after the selected 1002.
    EXPECT_EQ(e.entry.code, u"1124"_qs);
    e.loadChoices();
    e.prepare();
    // In mode A, too, parentId holds the id of the account the editor was opened on, not that of
    // the class above it.
    EXPECT_EQ(e.parentId, u"0000100002"_qs);
    // Each case passes the checks that come before its own, so the order of the checks decides
    // which message appears. Texts of blanks count as empty. The field kinds ticks that many of
    // department, employee, client and project, so 4 goes one over the limit of three.
    const struct {
        QString name, code;
        bool quantity;
        int kinds;
        const char16_t* message;
    } cases[] = {
        {u"  "_qs, u"1221"_qs, false, 0, u"科目全名不能全为空!"},
        {u"甲"_qs, QString(26, u'1'), false, 0, u"科目编号的总长度不能25位!"},
        {u"甲"_qs, u"   "_qs, false, 0, u"科目编号不能全为空!"},
        {u"甲"_qs, u"1001a"_qs, false, 0, u"科目编号里面不能有非0~9的字母出现！"},
        {u"甲"_qs, u"1221"_qs, true, 0, u"如果您选择了核算数量，就必须录入单位信息！"},
        {u"甲"_qs, u"1221"_qs, false, 4, u"辅助核算种类的数量（不包括使用外币和核算现金流量）不能超过三个，请您重新选择！"},
    };
    for (const auto& c : cases) {
        // A new editor for each case, never opened on an account: check() works on the entry alone
        // and nothing carries over from the case before.
        AccountEditor t(dm(), u'A');
        t.entry.name = c.name;
        t.entry.code = c.code;
        t.entry.quantity = c.quantity;
        t.entry.department = c.kinds > 0;
        t.entry.employee = c.kinds > 1;
        t.entry.client = c.kinds > 2;
        t.entry.project = c.kinds > 3;
        t.entry.projectName = u"工程"_qs;
        const auto f = t.check();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->message, QString::fromUtf16(c.message));
    }
    e.entry.name = u"其他应收款"_qs;
    // Replaces the proposed 1124; the proposal is not binding.
    e.entry.code = u"1221"_qs;
    e.entry.notes = u"职工借款"_qs;
    ASSERT_TRUE(e.save()) << messages.all().toStdString();
    EXPECT_EQ(e.savedCode, u"1221"_qs);
    EXPECT_EQ(sqlValue(u"SELECT mc_py FROM ation_pz WHERE aCode = '1221'"_qs).toString(), u"QITAYINGSHOUKUAN"_qs);
    // The full name is longer than eight columns, so Name holds the short form 其他应收. Mnemonic and
    // short name were not typed in but derived from the name on saving.
    EXPECT_EQ(sqlValue(u"SELECT Name FROM ation_pz WHERE aCode = '1221'"_qs).toString(), u"其他应收"_qs);
    e.prepareNext();
    // The next proposal counts on from the code just saved, 1221, and no longer from 1123. The
    // name is cleared for the new account while the notes are carried over.
    EXPECT_EQ(e.entry.code, u"1222"_qs);
    EXPECT_TRUE(e.entry.name.isEmpty());
    EXPECT_EQ(e.entry.notes, u"职工借款"_qs);
    // The server's refusal comes back as its message and stores nothing.
    e.entry.name = u"重复"_qs;
    // 1002 belongs to another account, so the refusal names that account.
    e.entry.code = u"1002"_qs;
    EXPECT_FALSE(e.save());
    EXPECT_TRUE(messages.last().contains(u"已经被科目【银行存款】使用"_qs)) << messages.last().toStdString();

    AccountEditor child(dm(), u'N');
    ASSERT_TRUE(child.openOnAccount(u"0000100002"_qs));
    ASSERT_TRUE(child.propose());
    // Mode N goes one level down: the code of the selected account plus the first two-digit number
    // of the next level, 1002 and 01.
    EXPECT_EQ(child.entry.code, u"100201"_qs);

    // A change of a used account's direction asks first; Cancel stores nothing.
    sql(u"INSERT INTO Pz_sd (dcode, LineNo, acid) VALUES (9, 1, '0000200001')"_qs);
    AccountEditor change(dm(), u'M');
    ASSERT_TRUE(change.openOnAccount(u"0000200001"_qs));
    change.loadChoices();
    change.prepare();
    // SetUp stored direction l for 2202, which the editor shows as not debit, so setting debit
    // below is a real change.
    EXPECT_FALSE(change.entry.debit);
    change.entry.debit = true;
    // The answer has to be queued before save(), which asks its question while it runs.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(change.save());
    EXPECT_TRUE(messages.last().endsWith(u"请确认是否继续修改科目！"_qs)) << messages.last().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT direction FROM ation_pz WHERE aCode = '2202'"_qs).toString(), u"l"_qs);
}

TEST_P(Accounts, TheChartWindowAddsASubAccountThroughTheDialogAndDrawsItsRows)
{
    auto* w = new TfrmBaseAtypecw(dm());
    ASSERT_TRUE(w->initChart());
    w->ReloadAccounts();
    w->resize(900, 560);
    w->show();
    EXPECT_EQ(w->tabClasses->count(), 7);
    EXPECT_EQ(w->rowCount(), 8);
    EXPECT_EQ(w->lblCount->text(), u"科目个数：8"_qs);
    // The book grid in its chart layout with the legend of the row states.
    EXPECT_EQ(w->GetHeadMode(), controls::TAccountGridMode::agmBaseAtypecw);
    // GetCell takes the column first and then the row, and row 1 is the first account. The
    // expected values show which columns hold the code, the name and the state.
    EXPECT_EQ(w->GetCell(25, 1), u"1001"_qs);
    EXPECT_EQ(w->GetCell(3, 2), u"  人民币"_qs);
    EXPECT_EQ(w->GetCell(33, 1), QString::number(kParentState));
    QStringList legend;
    // Labels without text are skipped, so only the four states in use are compared, in their order
    // on the window.
    for (QLabel* l : w->LegendLabels())
        if (!l->text().isEmpty())
            legend.append(l->text());
    EXPECT_EQ(legend, (QStringList{u"父类科目"_qs, u"辅助核算"_qs, u"明细科目"_qs, u"封存科目"_qs}));
    // In mode N the new account goes below the selected row, so 1002 must be selected before
    // newAccount is called.
    w->selectRow(w->chart().rowOfCode(u"1002"_qs));
    whenModal<TfrmACinfoNew>([](TfrmACinfoNew& d) {
        EXPECT_EQ(d.edtCode->text(), u"100201"_qs);
        d.edtName->setText(u"工商银行"_qs);
        d.btnSave->click();
    });
    w->newAccount(u'N');
    EXPECT_EQ(sqlValue(u"SELECT pid FROM ation_pz WHERE aCode = '100201'"_qs).toString(), u"0000100002"_qs);
    // The window reloads its rows after the dialog, so the ninth account shows without a further
    // call.
    EXPECT_EQ(w->rowCount(), 9);
    ASSERT_TRUE(w->selectedRow());
    EXPECT_EQ(w->selectedRow()->code, u"100201"_qs); // the saved account is selected
    w->tabClasses->setCurrentIndex(6);
    EXPECT_EQ(w->rowCount(), 2);
    // Back to the page with all accounts, so that the picture below shows the whole chart.
    w->tabClasses->setCurrentIndex(0);

    const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(LEDRA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // The engine's label is part of the file name; otherwise the run on the second engine would
    // overwrite the picture of the first.
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/chart-of-accounts-%1.png").arg(QString::fromLatin1(engineLabel(GetParam())))));
    // The picture covers the whole window, so the grid's corner is mapped to window coordinates
    // before its area is cut out.
    const QRect gridArea(w->AGrid->mapTo(w, QPoint(0, 0)), w->AGrid->size());
    const QImage grid = picture.copy(gridArea);
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to tell a drawn grid from a blank one:
    // background, text, lines and state colours give more than three different values.
    for (int y = 0; y < grid.height(); y += 3)
        for (int x = 0; x < grid.width(); x += 3)
            colours.insert(grid.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
    EXPECT_GT(grid.width(), 500);
    w->close();
}

TEST_P(Accounts, TheDefinitionsActionHasNoButtonAndOpensTheAccountsCustomItemsByItsShortcut)
{
    auto* w = new TfrmBaseAtypecw(dm());
    ASSERT_NE(w->actDefine, nullptr);
    EXPECT_EQ(w->actDefine->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    for (QAction* a : w->ToolBar->actions())
        EXPECT_NE(a->text(), u"定义"_qs);
    QStringList opened;
    // Records the caption instead of opening the function. The lambda refers to the local list, so
    // the opener is reset right after the trigger.
    client::setAreaFunctionOpener([&](const QString& caption) { opened.append(caption); });
    w->actDefine->trigger();
    client::setAreaFunctionOpener({});
    EXPECT_EQ(opened, QStringList{u"科目自定义项"_qs});
    w->close();
}

// Runs each test once per engine. The engine's label ends the test name in place of an index, so a
// test filter can select one engine.
INSTANTIATE_TEST_SUITE_P(Engines, Accounts, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

namespace ledra::client {
// Declared by hand in its own namespace, as none of the headers included above is named for it;
// the signature must match the definition or the test does not link.
void registerAccounts(EntryRegistry& registry);
}

namespace {

// A separate suite, which needs an instantiation of its own at the end.
class AccountPicks : public AccountsTest {};

} // namespace

// An account edit of any form (the costing method's five account fields,
// the condition sets' account slots) picks in the chart's account picker.
TEST_P(AccountPicks, AnAccountEditOfAFormPicksInTheAccountPicker)
{
    client::EntryRegistry registry;
    client::registerAccounts(registry);
    client::setAreaDataModule(&dm());
    // The account picker of the forms is set for the whole process. The guard clears it on every
    // way out, including an ASSERT that leaves the test early.
    const auto restore = qScopeGuard([] { forms::setAccountPicker({}); });
    forms::TfrmDialogParent form(dm());
    auto* edit = new controls::TLabelBtnEdit(form.pnlEntry);
    edit->Binding().BasicType = btAtype;
    edit->RunSelectBasic = true;
    // The edit gets its basic type and RunSelectBasic before this call; afterwards it must have a
    // selection handler, which the next line checks.
    form.InitControls();
    ASSERT_TRUE(bool(edit->OnSelectBasic));
    // Counts the windows, because without one the handler below would not run and its checks would
    // pass unnoticed.
    int opened = 0;
    whenModal<TfrmAtypeSelect>([&](TfrmAtypeSelect& w) {
        ++opened;
        const auto items = w.Tree_Atypecw->findItems(u"6601 销售费用"_qs, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        w.Tree_Atypecw->setCurrentItem(items.first());
        w.btnOk->click();
    });
    bool handled = false;
    // Raises the selection event directly, as a press of the edit's button would.
    edit->OnSelectBasic(edit, u"BTNCLICK"_qs, handled);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(handled);
    // The edit keeps the id in Typeid and shows the name as its text; the form's conditions
    // receive the id, not the name or the code.
    EXPECT_EQ(edit->Typeid(), u"0000700001"_qs);
    EXPECT_EQ(edit->Text(), u"销售费用"_qs);
    EXPECT_EQ(form.Conditions.text(btAtype), u"0000700001"_qs);
}

// The chart window keeps its rights and help under its function caption,
// and the base list's 指定科目 opens the attribute classes.
TEST_P(AccountPicks, TheChartKeepsItsFunctionCaptionAndTheBaseListAssignsAttributes)
{
    auto* w = new TfrmBaseAtypecw(dm());
    EXPECT_EQ(w->FunctionCaption, u"会计科目设置"_qs);
    w->close();

    QStringList ran;
    // Notes the routine's name and returns an invalid QVariant, so the click is tested without
    // opening the attribute window. It refers to the local list and is therefore reset after the
    // click.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList&, const QString&) {
        ran.append(routine);
        return QVariant();
    });
    basedata::TfrmBaseList list(dm(), *basedata::baseListKind(iface::sbtPType));
    list.sbtnAssign->click();
    client::setAreaRoutineRunner({});
    EXPECT_EQ(ran, QStringList{u"ShowAccountAttributes"_qs});
}

// The instantiation further up covers only Accounts; without this one the tests of AccountPicks
// would not run.
INSTANTIATE_TEST_SUITE_P(Engines, AccountPicks, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
