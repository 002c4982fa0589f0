// What hangs on the chart, against a real server on both engines: the
// attribute classes of accounts with their group, direction, parent and
// use rules; the common abstracts' window and look-up; the account tree
// picker of an account kind with its search and choosing rules.
#include "accounts/AccountsFixture.h"

#include "modules/accounts/AccountAttributes.h"
#include "modules/accounts/CommonAbstracts.h"
#include "modules/accounts/SubjectPicker.h"
#include "modules/accounts/TS_AbstractFm.h"
#include "modules/accounts/TfrmSubjectSelect.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

using namespace ledra;
using namespace ledra::accounts;
using namespace ledra::test;

namespace {

class AccountLists : public AccountsTest {};

QStringList captions(const QList<AttributeAccount>& list)
{
    QStringList out;
    for (const AttributeAccount& a : list)
        out.append(a.code);
    return out;
}

int classIndex(const AccountAttributes& a, int id)
{
    for (int i = 0; i < a.classes().size(); ++i)
        if (a.classes().at(i).id == id)
            return i;
    return -1;
}

} // namespace

TEST_P(AccountLists, AttributeClassesOfferOnlyAccountsTheirRulesAllowAndSaveAllAtOnce)
{
    sql(u"INSERT INTO Pz_sd (dcode, LineNo, acid) VALUES (9, 1, '0000100004')"_qs); // 1123 is in use
    sql(u"INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000100004', 1)"_qs);
    AccountAttributes a(dm());
    a.load();
    const int cash = classIndex(a, 1), bank = classIndex(a, 2), income = classIndex(a, 5), expense = classIndex(a, 6);
    ASSERT_GE(cash, 0);
    a.setCurrent(cash);
    // First-level debit asset accounts not in use; the used one shows assigned and locked.
    EXPECT_EQ(captions(a.available()), (QStringList{u"1001"_qs, u"1002"_qs, u"1122"_qs}));
    EXPECT_EQ(captions(a.assigned()), QStringList{u"1123"_qs});
    a.assign({1}); // rec 1: 1001
    EXPECT_EQ(captions(a.assigned()), (QStringList{u"1001"_qs, u"1123"_qs}));
    a.setCurrent(bank); // same group: 1001 is no longer offered
    EXPECT_EQ(captions(a.available()), (QStringList{u"1002"_qs, u"1122"_qs}));
    a.setCurrent(income); // credit accounts only
    EXPECT_EQ(captions(a.available()), QStringList{u"2202"_qs});
    a.setCurrent(expense);
    EXPECT_TRUE(captions(a.available()).contains(u"1001"_qs)); // another group
    a.setCurrent(cash);
    const int used = a.assigned().last().rec;
    a.unassign({used}); // locked: stays
    EXPECT_EQ(captions(a.assigned()), (QStringList{u"1001"_qs, u"1123"_qs}));
    EXPECT_EQ(a.save(), u"保存完成。"_qs);
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Pz_szationlb WHERE SX_ID = 1"_qs).toInt(), 2);
    // Moving one right and back leaves the stored assignment as it was.
    a.setCurrent(bank);
    a.assign({3});
    a.unassign({3});
    EXPECT_EQ(a.save(), u"保存完成。"_qs);
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Pz_szationlb WHERE SX_ID = 2"_qs).toInt(), 0);
}

TEST_P(AccountLists, CommonAbstractsAreKeptInTheWindowAndATypedQueryCodeBecomesItsAbstract)
{
    sql(u"DELETE FROM Pz_zyxx"_qs);
    TS_AbstractFm w(dm());
    QList<std::tuple<QString, QString, QString>> answers;
    bool confirm = true;
    int chosenRow = 2;
    w.edit = [&](bool, int& row, QString& code, QString& py, QString& text, const QString&) {
        if (answers.isEmpty())
            return false;
        std::tie(text, py, code) = answers.takeFirst();
        row = chosenRow;
        return confirm;
    };
    w.showKinds();
    answers = {{u"费用"_qs, QString(), QString()}};
    w.addKind();
    ASSERT_EQ(w.list().kinds().size(), 1);
    EXPECT_EQ(w.gridKinds->rowCount(), 15);
    EXPECT_EQ(w.gridKinds->item(2, 0)->text(), u"费用"_qs);
    answers = {{u"支付差旅费"_qs, u"ZFCLF"_qs, u"01"_qs}, {u"报销办公费"_qs, u"BXBGF"_qs, u"02"_qs}};
    w.addAbstract();
    w.addAbstract();
    EXPECT_EQ(w.list().abstracts().size(), 2);
    EXPECT_EQ(w.gridAbstracts->item(1, 1)->text(), u"支付差旅费"_qs);
    w.gridAbstracts->setCurrentCell(2, 1);
    w.DeleteAbstract(); // asks nothing
    EXPECT_EQ(w.list().abstracts().size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    QString typed = u"zfclf"_qs;
    EXPECT_TRUE(SelectCommonAbstract(dm(), typed));
    EXPECT_EQ(typed, u"支付差旅费"_qs);
    QString none = u"XX"_qs;
    EXPECT_TRUE(SelectCommonAbstract(dm(), none));
    EXPECT_EQ(none, u"XX"_qs);

    // A class with abstracts goes after one question, its abstracts first.
    w.selectKindRow(2);
    messages.answers = {forms::mrOk};
    w.DeleteKind();
    EXPECT_EQ(messages.last(), u"该类型下已有摘要项，确定删除吗？"_qs);
    EXPECT_TRUE(w.list().kinds().isEmpty());
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Pz_zyxx"_qs).toInt(), 0);
}

TEST_P(AccountLists, TheTreePickerShowsAKindFindsByTextAndNeverTakesAClass)
{
    sql(u"INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000100001', 1)"_qs);
    SubjectPicker cash(dm(), stCash, false);
    cash.load();
    ASSERT_EQ(cash.roots().size(), 1u);
    EXPECT_EQ(cash.roots().front()->caption(), u"1001－库存现金"_qs);
    ASSERT_EQ(cash.roots().front()->children.size(), 1u);
    const SubjectPicker::Node* parent = cash.roots().front().get();
    const SubjectPicker::Node* leaf = parent->children.front().get();
    EXPECT_EQ(cash.onOk(parent), SubjectPicker::Choice::Expand);
    EXPECT_EQ(cash.onOk(leaf), SubjectPicker::Choice::Take);
    EXPECT_EQ(cash.onDoubleClick(parent), SubjectPicker::Choice::Nothing);

    SubjectPicker all(dm(), stAll, true);
    all.load();
    EXPECT_EQ(all.roots().size(), 7u); // the classes on top
    const SubjectPicker::Node* assets = all.roots().front().get();
    EXPECT_EQ(assets->children.size(), 4u);
    EXPECT_EQ(all.onOk(assets), SubjectPicker::Choice::Nothing); // a class, whatever AllowParent says
    EXPECT_EQ(all.onDoubleClick(assets), SubjectPicker::Choice::Nothing);
    EXPECT_EQ(all.onOk(assets->children.front().get()), SubjectPicker::Choice::Take);
    // A search that finds nothing leaves an empty tree; an empty text brings the kind back.
    EXPECT_EQ(all.search(u"没有这个"_qs), 0);
    all.load();
    EXPECT_TRUE(all.roots().empty());
    all.search(QString());
    all.load();
    EXPECT_EQ(all.roots().size(), 7u);

    PickedAccount picked;
    ASSERT_TRUE(SelectOneSubject(dm(), u"1122"_qs, picked, false));
    EXPECT_EQ(picked.id, u"0000100003"_qs);
    EXPECT_EQ(picked.name, u"应收账款"_qs);
    // Several matches: the window, with the rows found.
    whenModal<TfrmSubjectSelect>([](TfrmSubjectSelect& w) {
        EXPECT_EQ(w.tvSubjectList->topLevelItemCount(), 2); // 1122 and 1123
        w.tvSubjectList->setCurrentItem(w.tvSubjectList->topLevelItem(1));
        w.btnOk->click();
    });
    ASSERT_TRUE(SelectOneSubject(dm(), u"112"_qs, picked, false));
    EXPECT_EQ(picked.code, u"1123"_qs);
    TSubjectList list;
    whenModal<TfrmSubjectSelect>([](TfrmSubjectSelect& w) {
        w.tvSubjectList->setCurrentItem(w.tvSubjectList->topLevelItem(0)->child(0));
        w.btnOk->click();
    });
    ASSERT_TRUE(SelectSubjectList(dm(), list, stCash, false, false));
    EXPECT_EQ(list.GetIdList(), u"000010000100001"_qs);
    EXPECT_EQ(list.GetNameList(), u"人民币"_qs);
}

TEST_P(AccountLists, TheMultiSelectLayoutGathersEachAccountOnceBesideTheTree)
{
    TSubjectList list;
    list.Add(u"0000100002"_qs, u"银行存款"_qs, 0, u"1002"_qs);
    whenModal<TfrmSubjectSelect>([](TfrmSubjectSelect& w) {
        ASSERT_TRUE(w.multiSelect());
        ASSERT_NE(w.lbChosen, nullptr);
        EXPECT_EQ(w.lbChosen->count(), 1); // the caller's accounts to start with
        QTreeWidgetItem* assets = w.tvSubjectList->topLevelItem(0);
        QTreeWidgetItem* cash = assets->child(0); // 1001, with a sub-account
        QTreeWidgetItem* rmb = cash->child(0);    // 100101
        QTreeWidgetItem* receivable = assets->child(2);
        // A class and an account with sub-accounts are not taken.
        for (QTreeWidgetItem* refused : {assets, cash}) {
            w.tvSubjectList->setCurrentItem(refused);
            w.btnChoose->click();
        }
        EXPECT_EQ(w.lbChosen->count(), 1);
        // Taking adds to the list and leaves the window open; twice is once.
        for (QTreeWidgetItem* taken : {rmb, receivable, rmb}) {
            w.tvSubjectList->setCurrentItem(taken);
            w.btnChoose->click();
        }
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(w.lbChosen->count(), 3);
        EXPECT_EQ(w.lbChosen->item(1)->text(), u"100101－人民币"_qs);
        w.removeChosen(0);
        EXPECT_EQ(w.lbChosen->count(), 2);
        w.btnOk->click();
    });
    ASSERT_TRUE(SelectSubjectList(dm(), list, stAll, true, false));
    EXPECT_EQ(list.GetIdList(), u"000010000100001,0000100003"_qs);
    EXPECT_EQ(list.GetCodeList(), u"100101,1122"_qs);

    // Cancel leaves the caller's list as it was.
    whenModal<TfrmSubjectSelect>([](TfrmSubjectSelect& w) {
        w.removeChosen(0);
        w.btnCancel->click();
    });
    EXPECT_FALSE(SelectSubjectList(dm(), list, stAll, true, false));
    EXPECT_EQ(list.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountLists, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
