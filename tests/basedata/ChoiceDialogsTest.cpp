// The small choice and number dialogs offscreen: the radio choice, the stock
// count kind and the group number.
#include "basedata/BaseDataFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "modules/basedata/ChoiceDialogs.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using namespace ledra::basedata;

namespace {

// Adds nothing to the shared fixture and only names the suite. Its tests install a whenModal
// handler before calling the routine that blocks on the dialog, and each handler must end by
// clicking OK or Cancel.
class ChoiceDialogs : public test::BaseDataTest {};

} // namespace

TEST_F(ChoiceDialogs, TheRadioChoiceAnswersThePositionNoneOrCancelled)
{
    // (texts, default, what the user does) -> result
    enum class Act { OkAtOnce, ClickSecondThenOk, Cancel };
    // Positions count from 1 while radios() counts from 0, so clicking radios()[1] answers 2.
    // Cancel answers -1 even when position 2 was preset.
    const struct {
        QList<int> numbers;
        int defaultPosition;
        Act act;
        int result;
    } cases[] = {
        {{1627, 1628}, 1, Act::OkAtOnce, 1},
        {{1627, 1628}, 0, Act::OkAtOnce, 0}, // no radio is checked
        {{1627, 1628}, 1, Act::ClickSecondThenOk, 2},
        {{1627, 1628}, 2, Act::Cancel, -1},
    };
    for (const auto& c : cases) {
        QStringList captions;
        // The captions are copied inside the handler because the dialog exists only while
        // SelectOneOf runs.
        test::whenModal<TfrmMultiRadioBox>([&](TfrmMultiRadioBox& box) {
            for (auto* r : box.radios())
                captions.append(r->text());
            EXPECT_EQ(box.radios().size(), 2);
            if (c.defaultPosition == 0) {
                for (auto* r : box.radios())
                    EXPECT_FALSE(r->isChecked());
            }
            if (c.act == Act::ClickSecondThenOk)
                box.radios()[1]->click();
            if (c.act == Act::Cancel)
                box.btnCancel->click();
            else
                box.btnOK->click();
        });
        EXPECT_EQ(SelectOneOf(dm(), u"列表方式"_qs, c.numbers, c.defaultPosition), c.result);
        // The captions are the library's texts.
        EXPECT_EQ(captions, (QStringList{dm().GetLibString(1627), dm().GetLibString(1628)}));
        // Two empty lookups would pass the comparison above, so this proves that a real text
        // arrived.
        EXPECT_FALSE(captions.first().isEmpty());
    }

    QString title;
    test::whenModal<TfrmMultiRadioBox>([&](TfrmMultiRadioBox& box) {
        title = box.windowTitle();
        EXPECT_EQ(box.radios()[2]->text(), u"丙");
        box.btnOK->click();
    });
    EXPECT_EQ(SelectOneOfStrings(dm(), u"选择"_qs, {u"甲"_qs, u"乙"_qs, u"丙"_qs}, 3), 3);
    EXPECT_EQ(title, u"选择");
}

TEST_F(ChoiceDialogs, TheCountKindAndTheGroupNumberReadTheirEntries)
{
    test::whenModal<TfrmSelectTotalKind>([](TfrmSelectTotalKind& d) {
        EXPECT_TRUE(d.rgKind->Items().value(1).endsWith(u"(甲商品)"));
        // The item index comes back unchanged: 1 in, 1 out. This differs from the radio choice,
        // whose answers start at 1 for the first entry.
        d.rgKind->SetItemIndex(1);
        d.btnOK->click();
    });
    EXPECT_EQ(SelectTotalKind(dm(), u"甲商品"_qs), 1);
    test::whenModal<TfrmSelectTotalKind>([](TfrmSelectTotalKind& d) { d.btnCancel->click(); });
    EXPECT_EQ(SelectTotalKind(dm(), u"甲商品"_qs), -1);

    // An empty entry confirmed with OK counts as group 0, not as a refusal.
    const struct {
        const char* typed;
        bool second;
        bool ok;
        int number;
    } cases[] = {{"", false, true, 0}, {"42", true, true, 42}, {"7", false, false, 0}};
    for (const auto& c : cases) {
        test::whenModal<TfrmSetGroup>([&](TfrmSetGroup& d) {
            d.LabelBtnEdit1->SetText(QString::fromLatin1(c.typed));
            if (c.second)
                d.GRadioButton2->setChecked(true);
            (c.ok ? d.btnOK : d.btnCancel)->click();
        });
        // The start values differ from what the first case expects (0 and true), so that case
        // passes only if both outputs are written.
        int number = -1;
        bool thisLine = false;
        EXPECT_EQ(InputGroupNo(dm(), number, thisLine), c.ok) << c.typed;
        // After Cancel the outputs are not checked; callers should rely on the return value alone.
        if (c.ok) {
            EXPECT_EQ(number, c.number);
            EXPECT_EQ(thisLine, !c.second);
        }
    }
}

TEST(GroupIdWindow, TakesDigitsOnlyAndStartsWithThisLine)
{
    TSetGroupIDDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), u"设置组号");
    EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(dialog.Edit1->maxLength(), 8);
    dialog.Edit1->setFocus();
    // Sent as key events because text set from code bypasses a line edit's validator. Of the five
    // keys, the letter and the minus are dropped, leaving 123.
    QTest::keyClicks(dialog.Edit1, u"12a-3"_qs);
    EXPECT_EQ(dialog.Edit1->text(), u"123");
}
