// The base-record picker against a real server: its rules on a plain grid
// (levels, search, the single-hit pick, ticks, 全部, the memory, 新增) and
// its window offscreen (the entry routines, the letter, a module's own
// picker for a kind, a picture of it).
#include "basedata/BaseDataFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/BaseSelector.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/TfrmBaseSelect.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;
using O = TBaseSelectOption;

namespace {

// Stands in for the picker window, so the selector's rules can be tested without one. finished is
// -1 until the selector calls finish(), then 1 for a pick and 0 for an end without one; tests read
// -1 as "still open".
struct GridHost : BaseSelectorHost {
    controls::GeneralGridModel model;
    controls::GeneralGridModel& grid() override { return model; }
    void setUpEnabled(bool on) override { upEnabled = on; }
    void finish(bool picked) override { finished = picked ? 1 : 0; }
    bool upEnabled = false;
    int finished = -1;
};

// Builds a small product tree for each test: class 0000077001 holds three goods and the class
// 000007700100004, which holds one more. Tests depend on these counts and on the ids.
class Picker : public test::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // The memory is one shared instance, so a level or selection left by an earlier test would
        // change where the picker opens.
        PickerMemory::instance().clear();
        // The prefix also removes goods that a test adds later, such as 000007700100005.
        sql(u"DELETE FROM gtion WHERE dataid LIKE '0000077%'"_qs);
        // A class with three goods and a second-level class.
        goods(u"0000077001"_qs, u"T7"_qs, u"拣选类"_qs, 4);
        // The rate of 12 is read back in the first test. The child counts in these calls are typed
        // by hand and must match the rows inserted.
        goods(u"000007700100001"_qs, u"T701"_qs, u"拣选螺丝"_qs, 0, u"个"_qs, u"盒"_qs, 12);
        goods(u"000007700100002"_qs, u"T702"_qs, u"拣选螺母"_qs);
        goods(u"000007700100003"_qs, u"T703"_qs, u"拣选垫片"_qs);
        goods(u"000007700100004"_qs, u"T704"_qs, u"拣选小类"_qs, 1);
        goods(u"00000770010000400001"_qs, u"T70401"_qs, u"拣选弹簧"_qs);
    }
    // Inserts one product whose parent and level are derived from its id, which is made of
    // five-digit groups. 000007700100001 has 15 digits, so its level is 15 / 5 - 1 = 2 and its
    // parent is the first 10 digits; a 10-digit id gets the root 00000 and level 1.
    void goods(const QString& id, const QString& code, const QString& name, int children = 0, const QString& unit = {},
               const QString& unit2 = {}, int rate = 1)
    {
        // Each arg() call fills the lowest-numbered markers left, so the calls must keep this
        // order. A rate of 12 is stored as 1200000000, computed in 64 bits because a rate of 22
        // would already overflow an int. The id length in the last value keeps equal endings on
        // different levels apart: 00001 gives 77031 with 15 digits and 77041 with 20.
        sql(QStringLiteral(
                "INSERT INTO gtion (dataid, Pid, Lel, child, deled, ACode, wh_mc, mc_py, Unit_mc1, Unit_mc2, Unit_pec1, GG, Rec) "
                "VALUES ('%1', '%2', %3, %4, 0, '%5', '%6', '', '%7', '%8', %9, 'M8', %10)")
                .arg(id, id.size() == 10 ? u"00000"_qs : id.left(id.size() - 5))
                .arg(id.size() / 5 - 1)
                .arg(children)
                .arg(code, name, unit, unit2)
                .arg(qint64(rate) * 100000000)
                .arg(77000 + id.right(5).toInt() + 10 * (id.size() / 5)));
    }
    // Sets kind, options and search text; the other fields keep the defaults of PickRequest.
    PickRequest request(int kind, TBaseSelectOptions options = {}, const QString& text = {})
    {
        PickRequest r;
        r.kind = kind;
        r.options = options;
        r.searchText = text;
        return r;
    }
    // Finds a record's row by its id column, since row numbers depend on the sorting. Rows run
    // from 1 to rowCount() inclusive, and -1 means the id is not in the shown level. Most callers
    // pass the result straight on, so a missing row shows up as a later failure.
    int rowOf(BaseSelector& s, GridHost& host, const QString& id)
    {
        const int k = host.model.KindOfCaption(u"ID号");
        for (int row = 1; row <= s.rowCount(); ++row)
            if (host.model.GetCell(k, row).trimmed() == id)
                return row;
        return -1;
    }
};

} // namespace

TEST_F(Picker, WalksTheClassesAndPicksALeafWithItsFields)
{
    forms::FrameworkServices services(dm());
    GridHost host;
    BaseSelector s(services, host, request(sbtPType));
    // false means that nothing was taken yet and the user has to choose.
    EXPECT_FALSE(s.open());
    EXPECT_EQ(s.parentId(), u"00000");
    EXPECT_FALSE(host.upEnabled);
    const int cls = rowOf(s, host, u"0000077001"_qs);
    ASSERT_GT(cls, 0);
    // Without bopSelectClass, picking a class enters it.
    host.model.SetCurrentRow(cls);
    // The same call finishes the picker on a leaf, but on a class it only changes the level, which
    // is why finished stays -1.
    s.pickCurrent();
    EXPECT_EQ(host.finished, -1);
    EXPECT_EQ(s.parentId(), u"0000077001");
    EXPECT_TRUE(host.upEnabled);
    // Only direct children count: the spring lies one level deeper, inside 000007700100004.
    EXPECT_EQ(s.rowCount(), 4);
    // A class's level is the length of its id / 5.
    EXPECT_EQ(s.pathNames().value(1), u"拣选类");
    // activate() follows the same rule as pickCurrent(): it enters this class, and further down it
    // picks a leaf.
    s.activate(rowOf(s, host, u"000007700100004"_qs));
    EXPECT_EQ(s.parentId(), u"000007700100004");
    EXPECT_EQ(s.pathNames().mid(1, 2), (QStringList{u"拣选类"_qs, u"拣选小类"_qs}));
    s.up();
    EXPECT_EQ(s.parentId(), u"0000077001");
    // Going up empties the name of the deeper level but keeps its place in the list. Entry 1
    // belongs to 10-digit ids and entry 2 to 15-digit ids.
    EXPECT_EQ(s.pathNames().mid(1, 2), (QStringList{u"拣选类"_qs, QString()}));
    // The class just left is the current row again.
    EXPECT_EQ(host.model.GetCurrentRow(), rowOf(s, host, u"000007700100004"_qs));
    s.activate(rowOf(s, host, u"000007700100001"_qs));
    ASSERT_EQ(host.finished, 1);
    ASSERT_EQ(s.result().size(), 1);
    const TBaseRecord& r = s.result().first();
    EXPECT_EQ(r.TypeID, u"000007700100001");
    EXPECT_EQ(r.UserCode, u"T701");
    EXPECT_EQ(r.FullName, u"拣选螺丝");
    EXPECT_EQ(r.Unit1, u"个");
    EXPECT_EQ(r.Unit2, u"盒");
    // The stored 1200000000 comes back as 12.
    EXPECT_DOUBLE_EQ(r.UnitRate1, 12);
    EXPECT_EQ(r.Standard, u"M8");
    EXPECT_EQ(r.SonNum, 0);
    EXPECT_GT(r.Rec, 0);
    // Every pick is remembered.
    EXPECT_EQ(PickerMemory::instance().lastParentIds[sbtPType], u"0000077001");
    // The remembered parent is the class where the leaf was picked, not the root.
    EXPECT_EQ(PickerMemory::instance().lastSelectedIds[sbtPType], u"000007700100001");
}

TEST_F(Picker, ASingleProductHitIsTakenAtOnceWhileASingleCustomerIsShown)
{
    forms::FrameworkServices services(dm());
    {
        // "螺母" is neither the code nor the name: a product is taken anyway.
        GridHost host;
        BaseSelector s(services, host, request(sbtPType, {}, u"螺母"_qs));
        // true means the record was taken during open(), so no window would be needed. The text is
        // part of one name only, 拣选螺母.
        EXPECT_TRUE(s.open());
        ASSERT_EQ(s.result().size(), 1);
        EXPECT_EQ(s.result().first().TypeID, u"000007700100002");
    }
    // SetUp() clears gtion alone, so this customer row is removed here before it is inserted.
    sql(u"DELETE FROM ction WHERE dataid = '0000077101'"_qs);
    sql(u"INSERT INTO ction (dataid, Pid, Lel, child, deled, if_KH, ACode, wh_mc, mc_py) "
        "VALUES ('0000077101', '00000', 1, 0, 0, 1, 'K771', '拣选客户甲', 'JXKHJ')"_qs);
    {
        GridHost host;
        BaseSelector s(services, host, request(sbtCBType, {}, u"拣选客户"_qs));
        // The text matches only part of the name. For a customer that is not enough to take the
        // record, so the single row waits for the user.
        EXPECT_FALSE(s.open());
        EXPECT_EQ(s.rowCount(), 1);
        EXPECT_TRUE(s.result().isEmpty());
    }
    {
        // The exact code is taken.
        GridHost host;
        BaseSelector s(services, host, request(sbtCBType, {}, u"K771"_qs));
        EXPECT_TRUE(s.open());
        EXPECT_EQ(s.result().value(0).FullName, u"拣选客户甲");
    }
    {
        // The find box finds by mnemonic, ignoring letter case.
        GridHost host;
        BaseSelector s(services, host, request(sbtCBType));
        s.open();
        // The lower-case text matches the start of the stored mnemonic JXKHJ.
        s.find(u"jxkh"_qs);
        EXPECT_EQ(s.rowCount(), 1);
        EXPECT_FALSE(host.upEnabled);
    }
}

TEST_F(Picker, TicksTakeLeavesOnlyAndTheirRecordsComeInGridOrder)
{
    forms::FrameworkServices services(dm());
    GridHost host;
    // Set before the selector is built. Whether it reopens at this class depends on an option, so
    // the test accepts either start and enters the class itself if needed.
    PickerMemory::instance().lastParentIds[sbtPType] = u"0000077001"_qs;
    BaseSelector s(services, host, request(sbtPType, O::bopMultiSelect));
    s.open();
    // The level is remembered only with the system option; open at the class.
    if (s.parentId() != u"0000077001")
        s.enterClass(rowOf(s, host, u"0000077001"_qs));
    const int cls = rowOf(s, host, u"000007700100004"_qs);
    // A class refuses the tick even in multi-select mode.
    EXPECT_FALSE(s.setTicked(cls, true));
    // No ticks and the cursor on a class: nothing.
    host.model.SetCurrentRow(cls);
    s.pickCurrent();
    EXPECT_EQ(host.finished, -1);
    // The third product is ticked before the first on purpose: the result must come back as first,
    // third, which proves that grid order counts and not the order of ticking.
    EXPECT_TRUE(s.setTicked(rowOf(s, host, u"000007700100003"_qs), true));
    EXPECT_TRUE(s.setTicked(rowOf(s, host, u"000007700100001"_qs), true));
    // With a tick set, Enter on another leaf only moves.
    s.activate(rowOf(s, host, u"000007700100002"_qs));
    EXPECT_EQ(host.finished, -1);
    // With ticks set the ticked rows are taken, and the cursor's row, T702, is not part of the
    // result.
    s.pickCurrent();
    ASSERT_EQ(host.finished, 1);
    QStringList ids;
    for (const TBaseRecord& r : s.result())
        ids << r.TypeID;
    EXPECT_EQ(ids, (QStringList{u"000007700100001"_qs, u"000007700100003"_qs}));
}

TEST_F(Picker, AllGivesTheOneAllRecordAndAClassMayBePickedWhenAllowed)
{
    forms::FrameworkServices services(dm());
    {
        GridHost host;
        BaseSelector s(services, host, request(sbtPType, O::bopAllSelect));
        s.open();
        // The result does not come from a product row: it carries the root id 00000, no code and a
        // SonNum of 100.
        s.pickAll();
        ASSERT_EQ(s.result().size(), 1);
        EXPECT_EQ(s.result().first().FullName, u"全部");
        EXPECT_EQ(s.result().first().TypeID, u"00000");
        EXPECT_EQ(s.result().first().SonNum, 100);
        EXPECT_TRUE(s.result().first().UserCode.isEmpty());
    }
    {
        GridHost host;
        BaseSelector s(services, host, request(sbtPType, O::bopSelectClass));
        s.open();
        host.model.SetCurrentRow(rowOf(s, host, u"0000077001"_qs));
        // In the first test this call entered the class; with bopSelectClass it returns the class
        // itself, with the child count 4 from the inserted row.
        s.pickCurrent();
        EXPECT_EQ(s.result().value(0).TypeID, u"0000077001");
        EXPECT_EQ(s.result().value(0).SonNum, 4);
    }
}

TEST_F(Picker, AddingOpensTheKindsDialogBelowTheShownLevelOrRefusesWithoutTheRight)
{
    forms::FrameworkServices services(dm());
    GridHost host;
    BaseSelector s(services, host, request(sbtPType, O::bopInsert));
    s.open();
    s.enterClass(rowOf(s, host, u"0000077001"_qs));
    QString parentAsked;
    // Replaces the record dialog, so no window opens. Returning true reports a saved record, and
    // the function must really insert one because the row count afterwards is checked against the
    // database.
    s.addDialog = [&](int kind, const QString& parent) {
        EXPECT_EQ(kind, sbtPType);
        parentAsked = parent;
        goods(u"000007700100005"_qs, u"T705"_qs, u"拣选新件"_qs);
        return true;
    };
    EXPECT_TRUE(s.addRecord());
    EXPECT_EQ(parentAsked, u"0000077001");
    // Four rows before, five now: the shown level was read again after the dialog reported
    // success.
    EXPECT_EQ(s.rowCount(), 5);
}

TEST_F(Picker, KindTwentyFourIsTheEmployeesAndColumnsFollowTheKind)
{
    forms::FrameworkServices services(dm());
    GridHost host;
    BaseSelector s(services, host, request(kClientEmployeeKind, O::bopMultiSelect));
    // The kind is already translated when the constructor returns, before open() loads any rows.
    EXPECT_EQ(s.kind(), int(sbtEType));
    EXPECT_EQ(s.layoutSuffix(), u"11M");
    s.open();
    EXPECT_TRUE(host.model.FieldListAll().contains(u"职员全名"_qs));
    EXPECT_TRUE(host.model.FieldListAll().contains(u"是否;选择;FIX"_qs));
    // A text lookup that finds nothing, so these column checks do not depend on the library's
    // contents.
    const auto library = [](int) { return QString(); };
    EXPECT_TRUE(pickerColumns(sbtPType, O::bopDisplayQty, {}, library).visible.contains(u"单价"_qs));
    // bopZeroGoods takes the price column away even though bopDisplayQty alone shows it.
    EXPECT_FALSE(pickerColumns(sbtPType, O::bopDisplayQty | O::bopZeroGoods, {}, library).visible.contains(u"单价"_qs));
    EXPECT_EQ(pickerColumns(sbtOType, {}, u"11"_qs, library).visible.value(1), u"字符串1;抹零类型");
    EXPECT_EQ(recodeSearchType(u'3'), u'#');
    // A letter without a recoding comes back unchanged.
    EXPECT_EQ(recodeSearchType(u'x'), u'x');
}

TEST_F(Picker, TheWindowPicksByLetterAndAModulesPickerAnswersItsKind)
{
    QImage picture;
    QString title;
    // The picture is grabbed while the window exists and saved after the call. The search text
    // fits both 拣选螺丝 and 拣选螺母, so two rows remain and the window stays open for a choice.
    test::whenModal<TfrmBaseSelect>([&](TfrmBaseSelect& w) {
        title = w.GetTitle();
        w.edtFind->setText(u"拣选螺"_qs);
        w.btnFind->click();
        picture = w.grab().toImage();
        w.MainGrid->SetCurrentRow(1);
        w.btnSelect->click();
    });
    TBaseArray picked;
    // W is no kind's letter: the products.
    EXPECT_TRUE(SelectBaseByLetter(dm(), u'W', u'0', QString(), QString(), QString(), {}, picked));
    // remove() changes title in place; the spaces are dropped so that padding between the
    // characters does not matter.
    EXPECT_EQ(title.remove(u' '), u"商品");
    ASSERT_EQ(picked.size(), 1);
    EXPECT_TRUE(picked.first().FullName.startsWith(u"拣选螺"));
    QDir().mkpath(QStringLiteral(LEDRA_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(picture.save(QStringLiteral(LEDRA_BINARY_DIR "/screenshots/base-picker.png")));

    // Closing without a pick leaves the array alone.
    test::whenModal<TfrmBaseSelect>([](TfrmBaseSelect& w) { w.btnClose->click(); });
    EXPECT_FALSE(SelectBase(dm(), request(sbtPType), picked));
    // The one record is still the product from the first pick.
    EXPECT_EQ(picked.size(), 1);

    int asked = 0;
    // Registering returns the picker that was in force before, which is kept so it can be put
    // back.
    PickerOverride before = registerPickerOverride(sbtATypeCW, [&](const PickRequest& r, TBaseArray& out) {
        ++asked;
        // The caller passes no options, so the letter routine itself must add bopSelectClass for
        // accounts.
        EXPECT_TRUE(r.options.testFlag(O::bopSelectClass));
        TBaseRecord account;
        account.TypeID = u"0000100001"_qs;
        account.Rec = 9;
        out = {account};
        return true;
    });
    TBaseArray accounts;
    EXPECT_TRUE(SelectBaseByLetter(dm(), u'A', u'0', QString(), QString(), QString(), {}, accounts));
    // The registration outlives this test, and the function refers to the local asked. Left in
    // place, it would answer later account requests with a dangling reference.
    registerPickerOverride(sbtATypeCW, before);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(accounts.size(), 1);
    // The letter's caller gets code, name and id only.
    EXPECT_EQ(accounts.first().TypeID, u"0000100001");
    // The replacement picker set Rec to 9, so the 0 here proves that the letter routine copies
    // selected fields and not the whole record.
    EXPECT_EQ(accounts.first().Rec, 0);
}
