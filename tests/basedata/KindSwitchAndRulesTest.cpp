// The kind switch (which record dialog a kind opens, and the kinds without
// one) and the base-data rules dialog against a real server.
#include "basedata/BaseDataFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/BaseRules.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/TBaseRecordDialog.h"
#include "modules/basedata/TFrmBaseConfig.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;

namespace {

// Registers the record dialogs before each test, because the add and view routines find a kind's
// dialog through that registration. Without it the tests that expect a window would have none to
// open.
class KindSwitch : public test::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        registerRecordDialogs();
    }
};

} // namespace

TEST_F(KindSwitch, KindsWithoutADialogOpenNothingAndUnbuiltDialogsSaySo)
{
    // These kinds are refused quietly: adding answers false, viewing simply returns, and neither
    // leaves a message. No modal handler is installed, since no window may appear.
    for (int kind : std::initializer_list<int>{sbtBType, sbtOBType, sbtOARBType, sbtOAPBType, sbtFBType, sbtZType, sbtVchtype, sbtOType,
                                               sbtDWType, sbtCBObject, sbtClerk, 24}) {
        EXPECT_FALSE(ShowBaseInfoAdd(kind, u"00000"_qs)) << kind;
        ShowBaseInfoView(kind, u"0000000001"_qs);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    // A kind whose dialog this build does not have yet.
    const ScopedRecordDialog none(sbtPType, {});
    // The empty registration belongs to the local object above. It has to be a named variable, as
    // an unnamed temporary would be destroyed before this call. Unlike the kinds in the loop, this
    // one tells the user why nothing opens.
    EXPECT_FALSE(ShowBaseInfoAdd(sbtPType, u"00000"_qs));
    EXPECT_EQ(messages.last(), u"“商品信息”功能不包含在本版本的程序中，暂时不能使用。");
}

TEST_F(KindSwitch, AddAndViewOpenTheKindsDialogInTheirModes)
{
    sql(u"DELETE FROM department WHERE dataid = '0000097001'"_qs);
    sql(u"INSERT INTO department (dataid, Pid, Lel, wh_mc, ACode) VALUES ('0000097001', '00000', 1, '切换部门', 'K01')"_qs);
    QChar viewMode;
    QString shownName;
    // Mode and name are copied out while the dialog is open and compared after the blocking call
    // has returned.
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        viewMode = d.frame().mode();
        shownName = d.edtFullName->Text();
        d.GBitbtn2->click();
    });
    ShowBaseInfoView(sbtDType, u"0000097001"_qs);
    EXPECT_EQ(viewMode, u'V');
    EXPECT_EQ(shownName, u"切换部门");

    QString parent;
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        parent = d.frame().parentId();
        EXPECT_EQ(d.frame().templateId(), QString());
        d.GBitbtn2->click();
    });
    // The id passed in becomes the parent of the new record, not the record to copy, hence the
    // empty template id. Closing without saving makes the call answer false.
    EXPECT_FALSE(ShowBaseInfoAdd(sbtDType, u"0000097001"_qs));
    EXPECT_EQ(parent, u"0000097001");
}

TEST_F(KindSwitch, TheRulesDialogReadsShowsAndWritesTheTenKinds)
{
    // Regions may repeat their full names; everything else as the account set starts.
    forms::FrameworkServices services(dm());
    {
        // This object lives in its own block, so the dialog has to get the changed rule from what
        // save() wrote. A negative result from read() means failure.
        BaseRules rules(services);
        ASSERT_GE(rules.read(), 0);
        // setMode() applies to the kind shown last, so showKind() must come first.
        rules.showKind(5);
        ASSERT_TRUE(rules.setMode(rmNameMayRepeat));
        ASSERT_TRUE(rules.save());
    }
    struct Seen {
        int mode = -1;
        bool codeRepeatEnabled = true;
        bool note = false;
    };
    QList<Seen> seen;
    test::whenModal<TFrmBaseConfig>([&](TFrmBaseConfig& d) {
        EXPECT_EQ(d.tvKinds->topLevelItemCount(), kRuleKindCount);
        EXPECT_EQ(d.tvKinds->topLevelItem(6)->text(0), u"库存商品");
        // The kinds 0, 1 and 5 land in seen[0], seen[1] and seen[2]; the checks below use the list
        // position, not the kind's index.
        for (int index : {0, 1, 5}) {
            d.selectKind(index);
            const auto radios = d.rgMode->findChildren<QRadioButton*>();
            // The enum value serves as a position in the list of radio buttons, so the buttons
            // must be created in the enum's order. isVisibleTo() asks about the label relative to
            // the dialog, whatever the state of the dialog itself.
            seen.append({d.rgMode->ItemIndex(), radios.value(rmCodeMayRepeat)->isEnabled(), d.lblNote->isVisibleTo(&d)});
        }
        // The chosen mode goes to the shown kind; the accounts' codes never repeat.
        d.selectKind(0);
        EXPECT_FALSE(d.rules().setMode(rmCodeMayRepeat));
        d.selectKind(5);
        // Choosing the item is enough to change the rule of the shown kind; the test makes no
        // setMode() call before saving.
        d.rgMode->SetItemIndex(rmNothingRepeats);
        d.btnSave->click();
        d.btnExit->click();
    });
    OpenBaseConfig(dm());
    ASSERT_EQ(seen.size(), 3);
    EXPECT_FALSE(seen[0].codeRepeatEnabled); // 会计科目
    EXPECT_TRUE(seen[1].codeRepeatEnabled);
    EXPECT_TRUE(seen[1].note); // 往来单位 includes suppliers and customers
    EXPECT_FALSE(seen[0].note);
    EXPECT_EQ(seen[2].mode, rmNameMayRepeat); // 地区 as written
    EXPECT_EQ(messages.last(), u"保存成功!");

    BaseRules after(services);
    ASSERT_GE(after.read(), 0);
    // Kind 5 was saved as rmNameMayRepeat at the start, so reading rmNothingRepeats through a new
    // object proves that the dialog's save reached the server.
    EXPECT_EQ(after.mode(5), rmNothingRepeats);
}
