// The edits on screen (offscreen): bound labels beside their editors, the
// name/value label, the empty date edit's keys, calendar and paste, the
// buttons' kinds, and the button edit's keys, picks and exit check.
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/EmptyDate.h"
#include "controls/edits/LabelEdits.h"
#include "controls/edits/LabelLabel.h"
#include "controls/edits/PickOnTyping.h"

#include "common/format/DateText.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

// A shown, active window with a spare edit to move the focus to.
struct Form {
    // The window is declared before the spare edit, which needs it as parent when it is created.
    // Widgets that the tests create with new on this window are deleted with it.
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);

    Form()
    {
        window.resize(500, 300);
        // The spare edit sits near the bottom, clear of the widgets the tests place at the top.
        other->setGeometry(10, 250, 100, 21);
    }
    void show()
    {
        window.show();
        window.activateWindow();
        // Keyboard focus reaches a widget only in an active window, so tests that depend on it
        // call show first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The Tab reason makes this a real leaving inside the window, unlike a popup or a change of
    // window.
    void leaveTo() { other->setFocus(Qt::TabFocusReason); }
};

// The event goes straight to the widget while the real focus stays where it is, so the reaction to
// one reason can be tested alone.
void sendFocus(QWidget* w, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent e(type, reason);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(LabelledEditors, LabelIsPlacedBesideItsEditor)
{
    Form f;
    auto* combo = new TLabelComboBox(&f.window);
    TBoundLabel* label = combo->EditLabel();
    // The label is a sibling of its editor, not a child, so it can lie outside the editor and is
    // positioned in the parent's coordinates.
    EXPECT_EQ(label->parentWidget(), &f.window);
    label->SetWidth(60);
    label->SetHeight(14);
    // The label's size is set before the editor is placed; 100 - 60 - 3 = 37 and 50 + 3 = 53
    // follow, as in the rules for label placement.
    combo->setGeometry(100, 50, 120, 21);
    f.show();
    EXPECT_EQ(label->Left(), 37);
    EXPECT_EQ(label->Top(), 53);

    combo->SetLabelPosition(TLabelPosition::lpAbove);
    EXPECT_EQ(QPoint(label->Left(), label->Top()), QPoint(100, 33));
    // A new spacing moves the label at once: 50 - 14 - 10 = 26.
    combo->SetLabelSpacing(10);
    EXPECT_EQ(label->Top(), 26);

    // A longer caption of a left label grows to the left.
    combo->SetLabelPosition(TLabelPosition::lpLeft);
    combo->SetLabelSpacing(3);
    combo->SetCaption(u"很长很长的往来单位名称"_qs);
    EXPECT_GT(label->width(), 60);
    // The right edge of the label is what stays fixed, 3 pixels before the editor, however wide
    // the caption makes it.
    EXPECT_EQ(label->Left() + label->width() + 3, 100);
    // The label is no child, so it does not move by itself; the editor has to take it along.
    combo->move(200, 50);
    EXPECT_EQ(label->Left() + label->width() + 3, 200);
}

TEST(LabelledEditors, LabelShowsEnablesAndGoesWithItsEditor)
{
    Form f;
    auto* memo = new TLabelMemo(&f.window);
    memo->SetCaption(u"备注"_qs);
    f.show();
    TBoundLabel* label = memo->EditLabel();
    EXPECT_TRUE(label->isVisible());

    memo->hide();
    EXPECT_FALSE(label->isVisible());
    // Set while the editor is hidden, this has no lasting effect: showing the editor shows the
    // label again.
    memo->SetLabelVisible(false);
    memo->show(); // the editor's visibility wins over LabelVisible
    EXPECT_TRUE(label->isVisible());

    memo->setEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    memo->setEnabled(true);

    // A click on the label focuses its editor.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(memo->hasFocus());

    // A label deleted on its own is forgotten; the editor goes on.
    delete label;
    EXPECT_EQ(memo->EditLabel(), nullptr);
    EXPECT_TRUE(memo->Caption().isEmpty());
    // Nothing is checked after these two calls; they only have to run without touching the deleted
    // label.
    memo->move(150, 20);
    memo->SetCaption(u"x"_qs);
}

TEST(LabelledEditors, DateLabelsStayHiddenWhileTheirEditorIsHidden)
{
    Form f;
    f.show();
    // The editor starts without a parent, so its label has to follow it onto the form later.
    auto* date = new TLabelDate;
    date->hide();
    date->setParent(&f.window); // put on a shown form while hidden
    EXPECT_FALSE(date->EditLabel()->isVisible());
    // Even an explicit request to show the label waits until the date edit itself is shown.
    date->SetLabelVisible(true);
    EXPECT_FALSE(date->EditLabel()->isVisible());
    date->show();
    EXPECT_TRUE(date->EditLabel()->isVisible());

    // The plain rule: a combo's label follows LabelVisible on a new parent.
    auto* combo = new TLabelComboBox;
    // The same steps as for the date edit, with the opposite result: the combo stays hidden and
    // its label appears.
    combo->hide();
    combo->setParent(&f.window);
    EXPECT_TRUE(combo->EditLabel()->isVisible());
}

TEST(LabelledEditors, LabelTakesTheEditorsNameUntilGivenACaption)
{
    TCustomLabelEdit edit;
    edit.setObjectName(u"edtCode"_qs);
    EXPECT_EQ(edit.Caption(), u"edtCode");
    // The caption still equals the old name edtCode, so it follows this rename too.
    edit.setObjectName(u"edtName"_qs);
    EXPECT_EQ(edit.Caption(), u"edtName");
    edit.SetCaption(u"编号"_qs);
    // The caption is now 编号, which is not the old name edtName, so the rename leaves it alone.
    edit.setObjectName(u"edtOther"_qs);
    EXPECT_EQ(edit.Caption(), u"编号");
}

TEST(LabelledEditors, MemoAndComboFireTheHintOnMousePress)
{
    Form f;
    auto* memo = new TLabelMemo(&f.window);
    auto* box = new TGCheckBox(&f.window);
    box->move(0, 100);
    f.show();
    QList<QObject*> senders;
    memo->Binding().OnHintEvent = [&](QObject* s) { senders.append(s); };
    box->Binding().OnHintEvent = [&](QObject* s) { senders.append(s); };
    // A scroll area gets its mouse presses through its viewport, so the press is sent there; the
    // hint must still name the memo as sender.
    QTest::mousePress(memo->viewport(), Qt::LeftButton);
    QTest::mousePress(box, Qt::LeftButton);
    EXPECT_EQ(senders, (QList<QObject*>{memo, box}));
}

TEST(LabelledEditors, AnEditableComboFiresTheHintOnAPressInItsText)
{
    // Fault: a press in the text of an editable combo box fired no hint.
    Form f;
    auto* combo = new TLabelComboBox(&f.window);
    // The inner line edit exists only once the combo is editable, so its presses have to be caught
    // from here on, not from construction.
    combo->setEditable(true);
    f.show();
    QList<QObject*> senders;
    combo->Binding().OnHintEvent = [&](QObject* s) { senders.append(s); };
    QTest::mousePress(combo->lineEdit(), Qt::LeftButton);
    // Exactly one hint is expected, with the combo as sender and not the line edit that was
    // pressed.
    EXPECT_EQ(senders, QList<QObject*>{combo});
}

TEST(LabelLabel, ShowsNameSeparatorAndValue)
{
    TLabelLabel label;
    EXPECT_EQ(label.text(), u" : ");
    EXPECT_EQ(label.Binding().FrameWork, TFrameWork::fwNo);
    QString shownOnChange;
    // The handler reads the label's text, so the event must fire after the new text is in place.
    label.OnAfterChange = [&](QObject*) { shownOnChange = label.text(); };
    label.SetCaptionName(u"往来单位"_qs);
    EXPECT_TRUE(shownOnChange.isEmpty()); // only the value fires it
    label.SetCaptionValue(u"甲"_qs);
    EXPECT_EQ(shownOnChange, u"往来单位 : 甲");
    // Hiding the name takes the separator with it, and the value keeps its place as the whole
    // text.
    label.SetLabelVisible(false);
    EXPECT_EQ(label.text(), u"甲");
}

TEST(EmptyDate, EmptyUntilADateIsTypedOrPicked)
{
    Form f;
    auto* date = new TLabelEmptyDate(&f.window);
    date->move(100, 10);
    f.show();
    EXPECT_EQ(date->size(), QSize(120, 22));
    EXPECT_TRUE(date->DateStr().isEmpty());
    // The edit is 120 - 17 - 21 + 1 = 83 wide. The clear button starts at 102 and covers 17 pixels
    // up to 118, which leaves one pixel at the right border.
    EXPECT_EQ(date->Edit()->width(), 120 - 17 - 21 + 1);
    EXPECT_EQ(date->ClearButton()->geometry(), QRect(120 - 17 - 1, 2, 17, 17));

    QStringList changes;
    date->OnChange = [&](QObject* s) { changes.append(static_cast<TEmptyDate*>(s)->Text()); };
    date->setFocus(Qt::TabFocusReason);
    // Getting the focus selects the day, so the caret is put back to the start without a
    // selection; otherwise the digits would begin at the day.
    date->Edit()->home(false);
    // Only digits are typed; the separators already stand in the text and are passed over.
    QTest::keyClicks(date->Edit(), u"20040229"_qs);
    EXPECT_EQ(date->DateStr(), u"2004-02-29");
    EXPECT_FALSE(changes.isEmpty());
    f.leaveTo();
    EXPECT_EQ(date->DateStr(), u"2004-02-29");

    QTest::mouseClick(date->ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(date->DateStr().isEmpty());

    QTest::mouseClick(date->PickerButton(), Qt::LeftButton);
    // The calendar is used on the next line, so the test stops here if the button did not create
    // one.
    ASSERT_NE(date->Calendar(), nullptr);
    // Emitting the signal stands for a click on a day; the pick fills in the date and closes the
    // calendar.
    emit date->Calendar()->clicked(QDate(2006, 5, 4));
    EXPECT_EQ(date->DateStr(), u"2006-05-04");
    EXPECT_FALSE(date->Calendar()->isVisible());
}

TEST(EmptyDate, ADateThatDoesNotExistIsEmptiedOnLeaving)
{
    Form f;
    auto* date = new TEmptyDate(&f.window);
    f.show();
    date->setFocus(Qt::TabFocusReason);
    date->Edit()->home(false);
    // 2005 is no leap year, but the date can be typed, as it is checked on leaving and not at each
    // key.
    QTest::keyClicks(date->Edit(), u"20050229"_qs);
    // Focus lent to a popup or another window is no leaving.
    sendFocus(date->Edit(), QEvent::FocusOut, Qt::PopupFocusReason);
    sendFocus(date->Edit(), QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(date->DateStr(), u"2005-02-29");
    f.leaveTo();
    EXPECT_TRUE(date->DateStr().isEmpty());
}

TEST(EmptyDate, F11WalksThePartsAndNeverReachesOnKeyDown)
{
    Form f;
    auto* date = new TEmptyDate(&f.window);
    date->SetDateStr(u"2004-03-15"_qs);
    QList<int> keys;
    // The key comes by reference, so a handler can swallow it by setting it to 0, as this one does
    // with X after recording it.
    date->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        keys.append(key);
        if (key == Qt::Key_X)
            key = 0;
    };
    f.show();
    date->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(date->Edit()->selectedText(), u"15");
    QStringList parts;
    // The day is selected on entry, so three presses go to the year, the month and back to the
    // day.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(date->Edit(), Qt::Key_F11);
        parts.append(date->Edit()->selectedText());
    }
    EXPECT_EQ(parts, (QStringList{u"2004"_qs, u"03"_qs, u"15"_qs}));
    QTest::keyClick(date->Edit(), Qt::Key_Left);
    QTest::keyClick(date->Edit(), Qt::Key_X);
    // The three F11 presses are missing from the list because the edit uses them up before the
    // handler is called.
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Left, Qt::Key_X}));
}

TEST(EmptyDate, FocusWithTheWindowSelectsTheDay)
{
    // Fault: a date edit that got the focus with its window was not entered, so the day was not selected.
    Form f;
    auto* date = new TEmptyDate(&f.window);
    date->SetDateStr(u"2004-03-15"_qs);
    // The window is not shown yet, so the focus arrives later, together with the window's
    // activation.
    date->setFocus();
    f.show();
    // The focus ends up in the inner edit, not in the date widget that asked for it.
    ASSERT_TRUE(date->Edit()->hasFocus());
    EXPECT_EQ(date->Edit()->selectedText(), u"15");
}

TEST(EmptyDate, PasteWithLettersChangesNothing)
{
    Form f;
    auto* date = new TEmptyDate(&f.window);
    f.show();
    date->setFocus(Qt::TabFocusReason);
    date->Edit()->home(false);
    // A single letter refuses the whole paste; the digits around it are not filtered out and used.
    QGuiApplication::clipboard()->setText(u"20a4-02-29"_qs);
    QTest::keySequence(date->Edit(), QKeySequence::Paste);
    EXPECT_TRUE(date->DateStr().isEmpty());
    QGuiApplication::clipboard()->setText(u"2004/02/29"_qs);
    QTest::keySequence(date->Edit(), QKeySequence::Paste);
    // The slashes of the pasted text are not kept; the date takes the separator the edit shows.
    EXPECT_EQ(date->DateStr(), u"2004-02-29");
}

TEST(EmptyDate, ShowsTheLocaleSeparatorAndIsEmptyWithIt)
{
    const DateLocale saved = currentDateLocale();
    // The locale is set before the edit is created, so that its blank text is built with the
    // slash. It is shared state and is put back at the end.
    setDateLocale({DateOrder::YearMonthDay, u'/'});
    TEmptyDate date;
    EXPECT_EQ(date.Text(), u"    /  /  ");
    EXPECT_TRUE(date.DateStr().isEmpty());
    date.SetDateStr(u"2004-02-29"_qs);
    EXPECT_EQ(date.DateStr(), u"2004/02/29");
    setDateLocale(saved);
}

TEST(Buttons, KindGivesCaptionAndTag)
{
    TGBitbtn button;
    button.setText(u"设计时"_qs);
    // A custom kind brings only its tag, so the text given before stays.
    button.SetBtntype(gbtCustom05);
    EXPECT_EQ(button.text(), u"设计时");
    EXPECT_EQ(button.BtnTag(), 66);
    button.SetBtntype(gbtSave);
    EXPECT_EQ(button.text(), u"保存单据");
    EXPECT_EQ(button.BtnTag(), 11);
    button.SetBtnTag(5); // from a stored layout: only the kind sets the tag
    EXPECT_EQ(button.BtnTag(), 11);
    // Going back to no kind clears the text as well as the tag; the caption of the former kind
    // does not remain.
    button.SetBtntype(gbtNone);
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_EQ(button.BtnTag(), 0);

    TGSpeedBtn speed;
    speed.SetBtntype(gbtFilter);
    EXPECT_EQ(speed.text(), u"筛选");
    EXPECT_EQ(speed.BtnTag(), 45);
    EXPECT_TRUE(speed.ShowCaption);
}

TEST(Buttons, HintFiresOnMouseMoveAndOnGroupPress)
{
    Form f;
    auto* button = new TGBitbtn(&f.window);
    auto* group = new TGRadioGroup(&f.window);
    group->setGeometry(0, 50, 200, 100);
    group->SetItems({u"甲"_qs, u"乙"_qs});
    group->SetItemIndex(1);
    f.show();
    int hints = 0;
    button->OnHintEvent = [&](QObject* s) { hints += s == button; };
    // A hint from the group adds 10 and one from the button adds 1, so a sum of exactly 10 means
    // one group hint and none from the button.
    group->Binding().OnHintEvent = [&](QObject* s) { hints += (s == group) * 10; };
    QTest::mouseMove(button, QPoint(3, 3));
    QTest::mouseMove(button, QPoint(5, 5));
    // How many move events arrive is not fixed, so only the lower limit is checked, and the count
    // is reset before the group's turn.
    EXPECT_GE(hints, 1);
    hints = 0;
    QRadioButton* first = group->findChildren<QRadioButton*>().at(0);
    // The point lies 6 pixels from the left at half height, on the round indicator. The press
    // lands on the radio button, yet the hint must come from the group.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
    EXPECT_EQ(hints, 10);
    EXPECT_EQ(group->ItemIndex(), 0);
    // An index of -1 leaves no button checked, a state that clicking in an exclusive group cannot
    // reach.
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
}

// Regression: text typed into a read-only pick field (增减科目, a journal's
// account, a ledger's customer) was dropped silently; a printable key opens
// the picker with it, other keys and a writable field are left alone.
TEST(PickOnTyping, APrintableKeyInAReadOnlyFieldOpensThePicker)
{
    QLineEdit edit;
    edit.setReadOnly(true);
    QStringList opened;
    // The callback gets the typed character as text, so the picker can start with it and the key
    // is not lost.
    ledra::controls::openPickerOnTyping(&edit, [&](const QString& typed) { opened.append(typed); });
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool readOnly;
        QStringList expected;
    };
    // Case is kept as typed, so the A key without Shift gives a small a. Tab and Return carry
    // control characters as their text, so a test for non-empty text alone would open the picker
    // on them.
    const Case cases[] = {
        {Qt::Key_1, {}, true, {QStringLiteral("1")}},
        {Qt::Key_A, {}, true, {QStringLiteral("a")}},
        {Qt::Key_Tab, {}, true, {}},
        {Qt::Key_Return, {}, true, {}},
        {Qt::Key_Left, {}, true, {}},
        {Qt::Key_C, Qt::ControlModifier, true, {}}, // copying stays copying
        {Qt::Key_1, {}, false, {}},                 // a writable field takes the text
    };
    // The rows share one edit and one list, so the list is emptied and the read-only state set
    // anew before each key.
    for (const Case& c : cases) {
        opened.clear();
        edit.setReadOnly(c.readOnly);
        QTest::keyClick(&edit, c.key, c.modifiers);
        EXPECT_EQ(opened, c.expected) << int(c.key);
    }
    // Only the last row is writable, so a single 1 also shows that the read-only rows before it
    // left the text empty.
    EXPECT_EQ(edit.text(), QStringLiteral("1")) << "typed where the field is writable";
}
