// The cash-flow items on both engines: the server's catalogue (an item
// added, a child without its parent refused with -103, the code unique,
// a parent that allocations use refused, deletes with children or in use
// refused) and the opening amounts of the months before the books start;
// the item dialog's checks in their order with their texts; the catalogue
// window adding one item after the other, changing and deleting them; the
// openings window storing an edited amount.
#include "analyses/AnalysesFixture.h"

#include "modules/analyses/CashFlowCatalogue.h"
#include "modules/analyses/CashFlowWindows.h"
#include "print/PrintSample.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace ledra;
using namespace ledra::test;

namespace {

// Runs the cash-flow item routines in two ways: directly through ExecProc, where a number tells
// the outcome, and through the dialog and windows, where a message text does. The helpers wrap the
// routines and read the item table by SQL, so a result can be compared with what was really
// stored. The tree lives in the codes, two characters to a level, and in a stored count of
// children that adds and deletes must keep in step. Data outlasts a single test, so each one
// starts by emptying the catalogue and builds the items it needs.
class CashFlowCatalogueTest : public AnalysesTest {
protected:
    void SetUp() override
    {
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // again here before any SQL runs.
        AnalysesTest::SetUp();
        if (IsSkipped())
            return;
        // Each test starts on an empty catalogue of its own.
        sql(QStringLiteral("DELETE FROM pz_sd_ql"));
        // Goes after the allocations, which refer to these rows by id. The opening amounts are
        // columns of the same rows and vanish with them. An item 01 left over from another test
        // would turn the first add into a -102.
        sql(QStringLiteral("DELETE FROM pz_ql_lx"));
    }
    int write(int id, const QString& code, const QString& name, const QString& direction = QStringLiteral("+"), double debit = 0,
              double credit = 0, int month = 0, int type = 0)
    {
        // Id 0 adds an item, any other id changes that one. The parent's code is derived, not
        // passed in: 0101 gives 01, and 01 gives an empty parent, the top level. For codes shorter
        // than two characters left() gets a negative length and returns the whole string, so "0"
        // is sent with itself as parent. Type 0 writes the item, type 1 the opening amounts of the
        // given month.
        return dm().ExecProc(QStringLiteral("Pz_new_Mstrlx"),
                             {QStringLiteral("@lID"), QStringLiteral("@szUpCode"), QStringLiteral("@szaCode"), QStringLiteral("@szName"),
                              QStringLiteral("@szDirection"), QStringLiteral("@dJF_PRT"), QStringLiteral("@dDF_PRT"),
                              QStringLiteral("@lMonth"), QStringLiteral("@lType")},
                             {id, code.left(code.size() - 2), code, name, direction, debit, credit, month, type});
    }
    // Returns 0 once deleted and a negative number when refused. The numbers are this routine's
    // own: -102 here means children, while from write() it means a code already taken.
    int remove(int id) { return dm().ExecProc(QStringLiteral("Pz_dele_XJLL"), {QStringLiteral("@lID")}, {id}); }
    int idOf(const QString& code) { return sqlValue(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = :p1"), {code}).toInt(); }
    // Reads the stored counter instead of counting rows, so a counter that drifts from the tree
    // shows up.
    int childrenOf(const QString& code) { return sqlValue(QStringLiteral("SELECT child FROM pz_ql_lx WHERE aCode = :p1"), {code}).toInt(); }
    void allocateTo(const QString& code)
    {
        // Written straight into the table, with no voucher made for it. The link to the item is
        // dataid, which holds the item's id and not its code, so the item must exist before this
        // is called.
        sql(QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input, Output, Date, Year, Period, zcid) "
                           "VALUES (1, %1, 10000, 0, '', 2026, 1, '')")
                .arg(idOf(code)));
    }
    // The books start in period 4 for the openings; put back afterwards.
    auto startInApril()
    {
        // Both values are read before anything is changed, since the guard below writes them back.
        const QString before = dm().ReadSysValue(QStringLiteral("openperiod"));
        const QString iniover = dm().ReadSysValue(QStringLiteral("INIOVER"));
        // Writes the setting to both tables that hold it, so the two copies agree. Names are
        // compared in lower case because their spelling varies, as INIOVER shows.
        const auto set = [this](const QString& name, const QString& value) {
            for (const char* table : {"SysData", "Xb_xtdata_cw"})
                sql(QStringLiteral("UPDATE %1 SET SubValue = '%2' WHERE lower(SubName) = '%3'")
                        .arg(QString::fromLatin1(table), value, name.toLower()));
        };
        set(QStringLiteral("openperiod"), QStringLiteral("4"));
        set(QStringLiteral("INIOVER"), QStringLiteral("1"));
        // The caller must keep the guard in a variable: dropped at once, it would put the old
        // start back before the test begins. It holds copies of the old values and of the setter,
        // which still uses the fixture.
        return qScopeGuard([set, before, iniover] {
            set(QStringLiteral("openperiod"), before);
            set(QStringLiteral("INIOVER"), iniover);
        });
    }
};

} // namespace

TEST_P(CashFlowCatalogueTest, TheServerKeepsTheTreeAndRefusesWhatBreaksIt)
{
    EXPECT_EQ(write(0, QStringLiteral("0101"), QStringLiteral("销售商品收到的现金")), -103) << "on a fresh catalogue: no parent 01";
    const int top = write(0, QStringLiteral("01"), QStringLiteral("经营活动现金流入"));
    ASSERT_GT(top, 0);
    // A successful add returns the new id, which is why the adds are checked with "greater than 0"
    // and the refusals with exact negative numbers.
    EXPECT_EQ(idOf(QStringLiteral("01")), top) << "the result is the item's id";
    ASSERT_GT(write(0, QStringLiteral("0101"), QStringLiteral("销售商品收到的现金")), 0);
    ASSERT_GT(write(0, QStringLiteral("0102"), QStringLiteral("购买商品支付的现金"), QStringLiteral("-")), 0);
    EXPECT_EQ(childrenOf(QStringLiteral("01")), 2);

    // Each row breaks one rule while 01, 0101 and 0102 exist. 0103 would be accepted with a proper
    // direction, so its -101 can only come from the "x".
    const struct {
        const char* code;
        const char* direction;
        int result;
    } refusals[] = {
        {"0101", "+", -102},   // not unique
        {"0", "+", -101},      // one character
        {"010", "+", -101},    // an odd length
        {"01-1", "+", -101},   // not a digit or letter
        {"0103", "x", -101},   // no direction
        {"020101", "+", -103}, // no parent 0201
    };
    for (const auto& r : refusals)
        EXPECT_EQ(write(0, QString::fromLatin1(r.code), QStringLiteral("项目"), QString::fromLatin1(r.direction)), r.result) << r.code;

    // An item allocations use takes no children.
    allocateTo(QStringLiteral("0102"));
    EXPECT_EQ(write(0, QStringLiteral("010201"), QStringLiteral("子项目")), -104);
    // The refused child must not have raised the parent's counter on the way.
    EXPECT_EQ(childrenOf(QStringLiteral("0102")), 0);

    // Changes: the name and direction freely, a code only without children.
    const int sales = idOf(QStringLiteral("0101"));
    // The item moves from 0101 to 0103 under the same parent, and a change answers with the id it
    // was given.
    EXPECT_EQ(write(sales, QStringLiteral("0103"), QStringLiteral("销售收到的现金"), QStringLiteral("-")), sales);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Name || Direction FROM pz_ql_lx WHERE Id = :p1"), {sales}).toString(),
              QStringLiteral("销售收到的现金-"));
    EXPECT_EQ(write(top, QStringLiteral("02"), QStringLiteral("经营活动")), -101) << "an item with children keeps its code";
    // The item is 0103 by now, and 0102 belongs to its sibling, so uniqueness is checked on
    // changes as well as on adds.
    EXPECT_EQ(write(sales, QStringLiteral("0102"), QStringLiteral("同码")), -102);

    // Deletes.
    EXPECT_EQ(remove(top), -102) << "children";
    EXPECT_EQ(remove(idOf(QStringLiteral("0102"))), -100) << "allocated to";
    EXPECT_EQ(remove(987654), -1) << "no such item";
    EXPECT_EQ(remove(sales), 0);
    EXPECT_EQ(childrenOf(QStringLiteral("01")), 1);

    QList<analyses::CashFlowItemRow> items;
    // Only 01 and 0102 are left, in code order, which also proves that none of the refused writes
    // above left a row behind. The child names its parent by id, and its "-" is shown as an
    // outflow.
    ASSERT_TRUE(analyses::loadCashFlowItems(dm(), false, items));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].code, QStringLiteral("01"));
    EXPECT_EQ(items[0].children, 1);
    EXPECT_EQ(items[1].pid, top);
    EXPECT_EQ(items[1].directionText(), QStringLiteral("流出"));
}

TEST_P(CashFlowCatalogueTest, OpeningsAreWrittenForTheMonthsBeforeTheStartOnly)
{
    auto restore = startInApril();
    ASSERT_GT(write(0, QStringLiteral("01"), QStringLiteral("经营活动")), 0);
    ASSERT_GT(write(0, QStringLiteral("0101"), QStringLiteral("销售收到的现金")), 0);
    const int leaf = idOf(QStringLiteral("0101"));
    // With type 1 the code and name are not needed and stay empty. Success is 0 here, not the
    // item's id.
    EXPECT_EQ(write(leaf, QString(), QString(), QStringLiteral("+"), 12.5, 3, 3, 1), 0);
    // Amounts are stored as whole numbers of 1/10000: 12.5 becomes 125000 and 3 becomes 30000. The
    // month picks the column, so March lands in the one ending in 03.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT JF_PRT03 FROM pz_ql_lx WHERE Id = :p1"), {leaf}).toLongLong(), 125000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DF_PRT03 FROM pz_ql_lx WHERE Id = :p1"), {leaf}).toLongLong(), 30000);
    // The books start in month 4, so 1 to 3 are the months that can be written. The last three
    // rows use month 2, which is allowed, so that the amount or the item is what gets refused.
    const struct {
        int id, month;
        double debit;
        const char* why;
    } refusals[] = {{leaf, 4, 1, "the start month has its vouchers"},
                    {leaf, 0, 1, "no month"},
                    {leaf, 13, 1, "no month"},
                    {leaf, 2, -1, "a negative amount"},
                    {idOf(QStringLiteral("01")), 2, 1, "a parent item"},
                    {987654, 2, 1, "no such item"}};
    for (const auto& r : refusals)
        EXPECT_EQ(write(r.id, QString(), QString(), QStringLiteral("+"), r.debit, 0, r.month, 1), -1) << r.why;

    // The window: the months before April, opening on March; an amount typed
    // is stored with the row's other amount, an emptied cell sends nothing.
    QPointer<analyses::TMoneyStreamIniform> w = analyses::ShowCashFlowOpening(dm());
    ASSERT_TRUE(w) << messages.all().toStdString();
    auto close = qScopeGuard([&] { delete w.data(); });
    EXPECT_EQ(w->cmbmonth->count(), 3);
    EXPECT_EQ(w->cmbmonth->itemText(0), QStringLiteral("一月份"));
    EXPECT_EQ(w->cmbmonth->currentText(), QStringLiteral("三月份"));
    QTableWidget& grid = *w->MainGrid;
    // Just one leaf exists, so the other rows are blank filling.
    EXPECT_EQ(grid.rowCount(), 17);
    ASSERT_EQ(grid.item(0, 1)->text(), QStringLiteral("0101")) << "the leaves only";
    EXPECT_EQ(grid.item(0, 4)->text(), QStringLiteral("12.5"));
    EXPECT_EQ(grid.item(0, 5)->text(), QStringLiteral("3"));
    EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);
    // Setting the text fires the table's change signal at once, as typing would, so the new amount
    // can be read from the database on the next line: 7.25 is stored as 72500.
    grid.item(0, 5)->setText(QStringLiteral("7.25"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DF_PRT03 FROM pz_ql_lx WHERE Id = :p1"), {leaf}).toLongLong(), 72500);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT JF_PRT03 FROM pz_ql_lx WHERE Id = :p1"), {leaf}).toLongLong(), 125000)
        << "sent along unchanged";
    grid.item(0, 4)->setText(QString());
    EXPECT_EQ(grid.item(0, 4)->text(), QStringLiteral("12.5")) << "an emptied cell shows its amount again";
    // Index 0 is January, for which nothing was written. The March amounts must not stay in the
    // grid when the month changes.
    w->cmbmonth->setCurrentIndex(0);
    EXPECT_EQ(grid.item(0, 4)->text(), QStringLiteral("0"));

    // Books that start in January have no openings to enter (the guard
    // puts the start back).
    for (const char* table : {"SysData", "Xb_xtdata_cw"})
        sql(QStringLiteral("UPDATE %1 SET SubValue = '1' WHERE lower(SubName) = 'openperiod'").arg(QString::fromLatin1(table)));
    // Emptied so that the text checked below can only come from the second call.
    messages.shown.clear();
    EXPECT_EQ(analyses::ShowCashFlowOpening(dm()), nullptr);
    EXPECT_EQ(messages.last(), QStringLiteral("期初是一月份，不用设置现金流量的初始数据。"));
}

TEST_P(CashFlowCatalogueTest, TheItemDialogChecksInItsOrder)
{
    // The rows follow the order of the checks, each passing the ones before it. "0" is both too
    // short and of odd length, and the message about the length of two must win. 0101 passes the
    // dialog's own checks and fails only at the server, as no 01 exists yet.
    const struct {
        const char16_t *name, *code, *message;
    } cases[] = {
        {u"", u"01", u"请输入现金流量信息"},      {u"经营", u"", u"请输入现金流量信息"},     {u"经营", u"0", u"代码最少为两位"},
        {u"经营", u"010", u"代码的位数应为偶数"}, {u"经营", u"0101", u"必须先设定上级代码"}, // the server's -103
    };
    for (const auto& c : cases) {
        // Mode A adds and mode U changes. A fresh edit for each case keeps one refusal from
        // affecting the next.
        analyses::CashFlowItemEdit edit(dm(), u'A');
        edit.name = QString::fromUtf16(c.name);
        edit.code = QString::fromUtf16(c.code);
        EXPECT_FALSE(edit.confirm());
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.message)) << QString::fromUtf16(c.code).toStdString();
    }
    analyses::CashFlowItemEdit top(dm(), u'A');
    top.name = QStringLiteral("经营活动");
    top.code = QStringLiteral("01");
    ASSERT_TRUE(top.confirm()) << messages.all().toStdString();
    analyses::CashFlowItemEdit again(dm(), u'A');
    again.name = QStringLiteral("重复");
    again.code = QStringLiteral("01");
    EXPECT_FALSE(again.confirm());
    EXPECT_EQ(messages.last(), QStringLiteral("代码必须唯一"));
    // Made by the server routine directly, as the item is only needed as an allocated parent for
    // the next add.
    ASSERT_GT(write(0, QStringLiteral("0101"), QStringLiteral("销售")), 0);
    allocateTo(QStringLiteral("0101"));
    analyses::CashFlowItemEdit under(dm(), u'A');
    under.name = QStringLiteral("子");
    under.code = QStringLiteral("010101");
    EXPECT_FALSE(under.confirm());
    // The message names the parent, 0101, which is the typed code without its last two characters.
    EXPECT_EQ(messages.last(), QStringLiteral("项目“0101”在往来业务中已使用，不能设定为上级项目"));

    // A change keeps the parent and never makes an item its own parent.
    QList<analyses::CashFlowItemRow> items;
    ASSERT_TRUE(analyses::loadCashFlowItems(dm(), false, items));
    ASSERT_EQ(items.size(), 2);
    // Both start from item 0101. 0201 would move it from parent 01 to 02; 010101 would need 0101
    // as parent, which is the item being changed.
    const struct {
        const char16_t *code, *message;
    } changes[] = {{u"0201", u"上级项目代码不能修改"}, {u"010101", u"必须先设定上级代码"}};
    for (const auto& c : changes) {
        analyses::CashFlowItemEdit edit(dm(), u'U', items[1]);
        EXPECT_EQ(edit.caption(), QStringLiteral("修改现金流量项目"));
        edit.code = QString::fromUtf16(c.code);
        EXPECT_FALSE(edit.confirm());
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.message));
    }
    analyses::CashFlowItemEdit parent(dm(), u'U', items[0]);
    // Matches the server, which answers -101 when the code of an item with children is changed.
    EXPECT_FALSE(parent.codeEditable()) << "an item with children keeps its code";
    analyses::CashFlowItemEdit rename(dm(), u'U', items[1]);
    rename.code = QStringLiteral("0102");
    rename.inflow = false;
    // 0101 carries an allocation and may still change code and direction: being in use bars
    // children and deletion, not a change. The parent stays 01, so its counter stays at 1.
    ASSERT_TRUE(rename.confirm()) << messages.all().toStdString();
    EXPECT_EQ(childrenOf(QStringLiteral("01")), 1);
}

TEST_P(CashFlowCatalogueTest, TheCatalogueWindowAddsOneAfterTheOtherChangesDeletesAndPrints)
{
    QPointer<analyses::TEMoneySTform> w = analyses::ShowCashFlowItems(dm());
    auto close = qScopeGuard([&] { delete w.data(); });
    EXPECT_EQ(w->windowTitle(), QStringLiteral("现金流量项目 "));
    EXPECT_EQ(w->MainGrid->rowCount(), 18) << "an empty catalogue still shows 18 rows";

    // The series of adds ends with the first dialog left without adding.
    const QList<std::pair<QString, QString>> typed{{QStringLiteral("01"), QStringLiteral("经营活动")},
                                                   {QStringLiteral("0101"), QStringLiteral("销售收到的现金")}};
    int dialogs = 0;
    // Stands in for showing the dialog modally, which would block the test. The real form is
    // built, filled and confirmed without being shown. Returning true tells the window that an
    // item was added and that it should ask for another; a change returns false whatever its
    // outcome.
    w->runDialog = [&](QChar mode, const analyses::CashFlowItemRow& item) {
        ++dialogs;
        analyses::TAddMoneyStreamform d(dm(), mode, item);
        if (mode == u'A' && dialogs > int(typed.size()))
            return false; // 退出
        if (mode == u'A') {
            EXPECT_TRUE(d.rbInflow->isChecked());
            EXPECT_EQ(d.windowTitle(), QStringLiteral("增加现金流量项目"));
            d.edtcode->setText(typed[dialogs - 1].first);
            d.edtname->setText(typed[dialogs - 1].second);
        } else {
            EXPECT_EQ(d.edtcode->text(), QStringLiteral("0101"));
            d.edtname->setText(QStringLiteral("销售商品收到的现金"));
            d.rbOutflow->setChecked(true);
        }
        d.confirm();
        return d.result() == QDialog::Accepted && mode == u'A';
    };
    w->btbAdd->click();
    // Two dialogs that add an item and a third that is left, which ends the series.
    EXPECT_EQ(dialogs, 3);
    ASSERT_EQ(w->items().size(), 2);
    EXPECT_EQ(w->MainGrid->item(1, 1)->text(), QStringLiteral("0101"));
    EXPECT_EQ(w->MainGrid->item(1, 3)->text(), QStringLiteral("流入"));

    // The buttons act on the current row. Row 1 is 0101, and its columns 1 to 3 hold code, name
    // and direction.
    w->MainGrid->setCurrentCell(1, 1);
    w->btbUpdate->click();
    EXPECT_EQ(w->MainGrid->item(1, 2)->text(), QStringLiteral("销售商品收到的现金"));
    EXPECT_EQ(w->MainGrid->item(1, 3)->text(), QStringLiteral("流出"));

    w->MainGrid->setCurrentCell(0, 1);
    // The answer given to the confirming question. The user agrees, so the refusal that follows
    // comes from the children and not from the question.
    messages.answers = {forms::mrOk};
    w->btbDelete->click();
    EXPECT_EQ(messages.last(), QStringLiteral("该项目有下级项目，不能删除！"));
    w->MainGrid->setCurrentCell(1, 1);
    messages.answers = {forms::mrCancel};
    w->btbDelete->click();
    EXPECT_EQ(w->items().size(), 2) << "the question cancelled";
    messages.answers = {forms::mrOk};
    w->btbDelete->click();
    ASSERT_EQ(w->items().size(), 1);
    // The grid's rows were loaded again after the delete: the remaining parent has lost its child.
    EXPECT_EQ(w->items()[0].children, 0);

    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    // Declared after the directory, so the folder setting is reset before the directory is
    // removed.
    auto restore = qScopeGuard([] { print::setTemplateFolder(QString()); });
    const QString pdf = dir.file(QStringLiteral("items.pdf"));
    ASSERT_TRUE(w->print(u'G', pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf, 1, 1);
    for (const QString& shown : {QStringLiteral("经营活动"), QStringLiteral("编码"), QStringLiteral("流入")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
}

// Runs every test above once on each engine, so a result or text that differs between the two
// fails under that engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, CashFlowCatalogueTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
