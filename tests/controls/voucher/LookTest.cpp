// The house-look controls: shadow geometry and its property rules, the two
// colour schemes, the pick button and pick edits, the side-button edit's
// filter, paste and exit rules, and the slim button edit.
#include "controls/look/HousePanels.h"
#include "controls/look/LookPictures.h"
#include "controls/look/PickEdit.h"
#include "controls/look/REdit.h"
#include "controls/look/VtqBtnEdit.h"
#include "controls/look/VtqShadowPanel.h"
#include "controls/look/model/REditRules.h"
#include "controls/look/model/ShadowGeometry.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using look::TLedraVersion;

namespace {

// The fill gives every pixel a known value first, since a new QImage starts with undefined
// contents; a spot the widget leaves alone then stays magenta and can't match an expected colour
// by chance.
QImage render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

} // namespace

// At 45 degrees each component of the 12 pixels is 12 x 0.707 = 8.49, taken as 8, which leaves a
// face of 100 - 8 by 60 - 8. Both shadow bars include the 8 by 8 corner where they meet, and the
// two gaps are the corners that neither face nor shadow covers.
TEST(ShadowGeometry, DefaultAndOppositeAngles)
{
    const QRect client(0, 0, 100, 60);
    // The defaults (45 degrees, 12 pixels) throw the shadow 8 right and 8 down.
    const look::ShadowGeometry down = look::shadowGeometry(client, 45, 12);
    EXPECT_EQ(down.face, QRect(0, 0, 92, 52));
    EXPECT_EQ(down.vertical, QRect(92, 8, 8, 52));
    EXPECT_EQ(down.horizontal, QRect(8, 52, 92, 8));
    EXPECT_EQ(down.verticalGap, QRect(92, 0, 8, 8));
    EXPECT_EQ(down.horizontalGap, QRect(0, 52, 8, 8));

    // 225 degrees: to the upper left.
    const look::ShadowGeometry up = look::shadowGeometry(client, 225, 12);
    // The offset is now -8, -8: the face keeps its 92 by 52 size but starts at (8, 8), the bars
    // meet at the upper left, and the gaps move to the lower left and upper right corners.
    EXPECT_EQ(up.face, QRect(8, 8, 92, 52));
    EXPECT_EQ(up.vertical, QRect(0, 0, 8, 52));
    EXPECT_EQ(up.horizontal, QRect(0, 0, 92, 8));
    EXPECT_EQ(up.verticalGap, QRect(0, 52, 8, 8));
    EXPECT_EQ(up.horizontalGap, QRect(92, 0, 8, 8));

    // Distance 0 turns the shadow off whatever the angle, so the face takes the whole client area.
    const look::ShadowGeometry none = look::shadowGeometry(client, 45, 0);
    EXPECT_FALSE(none.shadowed);
    EXPECT_EQ(none.face, client);
}

TEST(ShadowPanel, PropertyRulesAndPainting)
{
    TVtqShadowPanelClass panel;
    panel.resize(40, 30);
    EXPECT_EQ(panel.ShadowDistance(), 12);
    // Too large a distance is reduced, not refused: on this 40 by 30 panel 50 becomes 15 instead
    // of leaving the previous 12.
    panel.SetShadowDistance(50);
    EXPECT_EQ(panel.ShadowDistance(), 15);
    // 35 and -2 lie just outside the accepted range of -1 to 34. Unlike the distance, a pattern
    // out of range is dropped and the old value stays.
    for (int refused : {35, -2}) {
        panel.SetFacePattern(refused);
        panel.SetShadowPattern(refused);
    }
    EXPECT_EQ(panel.FacePattern(), -1);
    EXPECT_EQ(panel.ShadowPattern(), -1);
    panel.SetFacePattern(34);
    EXPECT_EQ(panel.FacePattern(), 34);
    // Back to the plain face, because the pixel checks below compare it with one solid colour.
    panel.SetFacePattern(-1);

    panel.resize(100, 60);
    panel.SetShadowDistance(12);
    panel.SetShadowAngle(225);
    panel.SetShadowColor(Qt::darkGreen);
    panel.SetColor(Qt::yellow);
    panel.SetFrameWidth(0);
    // With the shift of 8 the face covers x 8 to 99 and y 8 to 59. So (4, 20) falls in the left
    // bar, (50, 4) in the top bar, (95, 50) in the face, and (95, 4) in the upper right gap, which
    // must not take the shadow colour.
    QImage image = render(panel);
    EXPECT_EQ(image.pixelColor(4, 20), QColor(Qt::darkGreen)); // shadow to the left...
    EXPECT_EQ(image.pixelColor(50, 4), QColor(Qt::darkGreen)); // ...and above
    EXPECT_EQ(image.pixelColor(95, 50), QColor(Qt::yellow));   // face at the lower right
    EXPECT_NE(image.pixelColor(95, 4), QColor(Qt::darkGreen)); // the uncovered corner

    // Every pattern is a picture of its own; a patterned shadow is not plain.
    panel.SetShadowPattern(6);
    image = render(panel);
    // Two neighbours in one row are enough: a solid fill would make them equal.
    EXPECT_NE(image.pixelColor(4, 20), image.pixelColor(5, 20));
}

TEST(HouseLook, VersionsSwitchTheColours)
{
    TCWBluePanel blue;
    EXPECT_EQ(blue.ShadowDistance(), 5);
    EXPECT_EQ(blue.FrameWidth(), 0);
    EXPECT_EQ(blue.Color(), QColor(0xCA, 0xE4, 0xFF));
    EXPECT_EQ(blue.ShadowColor(), QColor(0xA1, 0xA1, 0xA1));
    blue.SetVersion(TLedraVersion::gvHH);
    EXPECT_EQ(blue.Color(), QColor(0xE0, 0xE0, 0xE0));

    TCWBackPanel back;
    EXPECT_EQ(back.Color(), QColor(0xE0, 0xE0, 0xD8));
    back.SetVersion(TLedraVersion::gvHH);
    // Here the grey is not a fixed value as in the blue panel: the expected colour comes from the
    // same helper the pick edit is compared with below.
    EXPECT_EQ(back.Color(), buttonFaceColour());

    // Size changes reach a widget once it is on the screen.
    QWidget form;
    form.resize(300, 200);
    TCWMaroonPanel bar(&form);
    bar.resize(10, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(320, 240);
    // The bar docks to the bottom edge: it takes the form's width of 320, keeps its own height of
    // 40, and so lands at y = 240 - 40 = 200. The width of 10 set earlier is lost.
    EXPECT_EQ(bar.geometry(), QRect(0, 200, 320, 40));
    EXPECT_EQ(bar.Color(), QColor(0xDD, 0xDC, 0xD2));
    // NoPaint suppresses the fill only in the picture; the point sampled lies well inside the 320
    // by 40 bar, so its own colour would show there if it were still painted.
    bar.SetNoPaint(true);
    QImage image = render(bar);
    EXPECT_NE(image.pixelColor(20, 20), QColor(0xDD, 0xDC, 0xD2));

    // Switching back to gvCW keeps the button face, not the creation blue.
    TCWPickEdit pick;
    EXPECT_EQ(pick.Color(), QColor(0xCA, 0xE4, 0xFF));
    pick.SetVersion(TLedraVersion::gvHH);
    EXPECT_EQ(pick.BottomLineColor(), QColor(Qt::black));
    pick.SetVersion(TLedraVersion::gvCW);
    EXPECT_EQ(pick.Color(), buttonFaceColour());
    // The bottom line, unlike the fill, does return to its gvCW colour.
    EXPECT_EQ(pick.BottomLineColor(), QColor(0x80, 0x00, 0x00));
}

TEST(PickEdit, ButtonWidthFocusAndPaste)
{
    TCPickButton holder;
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    holder.resize(10, 20);
    // A width of 10 is raised to 15, and the inner button is stretched to fill the holder.
    EXPECT_EQ(holder.width(), 15);
    EXPECT_EQ(holder.Btn()->geometry(), holder.rect());
    EXPECT_FALSE(holder.DownGlyph().isNull());

    QWidget form;
    TVtqPickEdit edit;
    edit.setParent(&form);
    edit.setGeometry(10, 10, 120, 24);
    int clicks = 0;
    edit.SetOnButtonClick([&](TCPickButton*) { ++clicks; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(edit.PickButton()->Btn(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The click lands on the button, yet the focus must end up in the edit so that typing can go
    // on there.
    EXPECT_TRUE(edit.hasFocus());
    // Alt+Down on the pick button is the keyboard's way to the same handler, hence the second
    // count.
    QTest::keyClick(edit.PickButton(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);

    // A pick edit is never lower than its font needs.
    edit.resize(120, 3);
    EXPECT_EQ(edit.height(), edit.minimumEditHeight());

    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // With the editor disabled only the paste is blocked; typed letters still arrive. Once it is
    // enabled again, the same clipboard text goes in at the cursor, after "ab".
    edit.SetEditorEnabled(false);
    edit.clear();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    edit.SetEditorEnabled(true);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("abpasted"));
}

TEST(REditRules, FilterExitTextAndSmallRoutines)
{
    using look::CharVerdict;
    using look::TDataType;
    // Despite its name, canAllKey set to true is the stricter case: a string field then silently
    // drops letters but lets Enter through, while an integer field refuses even digits with a
    // beep. Without it, numeric kinds take digits and backspace, and only money takes the point.
    const struct {
        TDataType kind;
        bool canAllKey;
        char c;
        CharVerdict verdict;
    } cases[] = {
        {TDataType::r_Money, false, '1', CharVerdict::Accept},         {TDataType::r_Money, false, '.', CharVerdict::Accept},
        {TDataType::r_Money, false, '\b', CharVerdict::Accept},        {TDataType::r_Money, false, 'a', CharVerdict::DropWithBeep},
        {TDataType::r_Integer, false, '.', CharVerdict::DropWithBeep}, {TDataType::r_Integer, false, '\r', CharVerdict::DropWithBeep},
        {TDataType::r_String, false, 'a', CharVerdict::Accept},        {TDataType::r_String, true, 'a', CharVerdict::Drop},
        {TDataType::r_String, true, '\r', CharVerdict::Accept},        {TDataType::r_Integer, true, '\r', CharVerdict::DropWithBeep},
        {TDataType::r_Integer, true, '5', CharVerdict::DropWithBeep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(look::filterChar(c.kind, c.canAllKey, QLatin1Char(c.c)), c.verdict) << c.c;

    // A paste is judged as a whole: a single character outside the filter refuses all of it.
    EXPECT_TRUE(look::acceptsPaste(TDataType::r_Money, false, u"12.5"));
    EXPECT_FALSE(look::acceptsPaste(TDataType::r_Money, false, u"12.5元"));
    EXPECT_TRUE(look::acceptsPaste(TDataType::r_String, false, u"any text"));

    // Leaving a field trims its text, then money is rounded to two decimals and an empty number
    // becomes "0". A string keeps its inner spaces, which RemoveSpaces below takes out as well.
    EXPECT_EQ(look::exitText(TDataType::r_Money, QStringLiteral(" 3.456 ")), QStringLiteral("3.46"));
    EXPECT_EQ(look::exitText(TDataType::r_Integer, QString()), QStringLiteral("0"));
    EXPECT_EQ(look::exitText(TDataType::r_String, QStringLiteral(" a b ")), QStringLiteral("a b"));
    EXPECT_EQ(look::RemoveSpaces(u" a  b "), QStringLiteral("ab"));
    EXPECT_EQ(look::RemoveSpaces(u"   "), QString());
    // With the flag set the width follows the 40 passed in, plus 5; with it clear the given 20 is
    // returned unchanged.
    EXPECT_EQ(look::sideButtonWidth(20, true, 40, 0), 45);
    EXPECT_EQ(look::sideButtonWidth(20, false, 40, 0), 20);
}

TEST(REdit, TypingPasteExitAndSideButton)
{
    // The form has to be declared before its children. Locals are destroyed in reverse order, so
    // the children detach first; otherwise the form's destructor would try to delete objects that
    // live on the stack.
    QWidget form;
    TREdit edit(&form);
    QLineEdit next(&form);
    edit.setGeometry(10, 10, 100, 22);
    next.setGeometry(10, 50, 100, 22);
    int beeps = 0;
    edit.Beep = [&] { ++beeps; };
    edit.SetR_DataType(look::TDataType::r_Money);
    edit.SetR_FocusColor(Qt::yellow);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    edit.setFocus();
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClicks(&edit, QStringLiteral("12.5a"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.5"));
    EXPECT_EQ(beeps, 1);

    // setText does not pass through the key filter, so the third decimal stays until the focus
    // moves to the other field and the exit rule rounds it.
    edit.setText(QStringLiteral("3.456"));
    next.setFocus();
    EXPECT_EQ(edit.text(), QStringLiteral("3.46"));
    EXPECT_NE(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    edit.setFocus();
    edit.clear();
    next.setFocus();
    EXPECT_EQ(edit.text(), QStringLiteral("0"));

    // With R_KeyDown, Enter moves on.
    edit.SetR_DataType(look::TDataType::r_String);
    edit.SetR_KeyDown(true);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_TRUE(next.hasFocus());

    // The side button lives while a caption is set, beside the edit.
    EXPECT_EQ(edit.SideButton(), nullptr);
    int clicks = 0;
    // Adds 1 only when the sender is this very edit, so a wrong sender would leave the count at 0.
    edit.OnButtonClick = [&](TREdit* sender) { clicks += sender == &edit; };
    edit.SetButtonCaption(QStringLiteral("..."));
    ASSERT_NE(edit.SideButton(), nullptr);
    EXPECT_EQ(edit.SideButton()->x(), edit.x() + edit.width());
    // The button is a sibling placed at the edit's right edge, so it has to follow each move: 20 +
    // 100 gives x = 120, at the same y of 12.
    edit.move(20, 12);
    EXPECT_EQ(edit.SideButton()->geometry().topLeft(), QPoint(120, 12));
    QTest::mouseClick(edit.SideButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // An empty caption takes the button away and a new one brings it back, so ask SideButton()
    // again after a caption change instead of keeping the pointer.
    edit.SetButtonCaption(QString());
    EXPECT_EQ(edit.SideButton(), nullptr);
    edit.SetButtonCaption(QStringLiteral("选"));
    EXPECT_NE(edit.SideButton(), nullptr);
}

TEST(VtqBtnEdit, LayoutKeysAndButton)
{
    TVtqBtnEdit edit;
    EXPECT_EQ(edit.size(), QSize(160, 19));
    // The inner edit is 17 narrower and 2 lower than the control: 160 x 19 gives 143 x 17, and 200
    // x 30 below gives 183 x 28. The button starts one pixel after it, at 144.
    EXPECT_EQ(edit.InnerEdit()->geometry(), QRect(0, 0, 143, 17));
    EXPECT_EQ(edit.Button()->x(), 144);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.resize(200, 30);
    EXPECT_EQ(edit.InnerEdit()->geometry(), QRect(0, 0, 183, 28));

    int clicks = 0;
    edit.OnButtonClick = [&](TVtqBtnEdit*) { ++clicks; };
    // Double-clicking the text counts as one button click, so with the real click the total is 2,
    // not 3.
    QTest::mouseDClick(edit.InnerEdit(), Qt::LeftButton);
    QTest::mouseClick(edit.Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);

    QList<int> keys;
    edit.OnCtrlKeyDown = [&](TVtqBtnEdit::ChildKey& key) {
        keys << key.key;
        // The handler reports back through the key it is given by reference. Tab is marked as
        // handled and Return is not, yet both are reported; the plain letter "x" is not reported
        // and simply reaches the text.
        key.handled = key.key == Qt::Key_Tab;
    };
    QTest::keyClick(edit.InnerEdit(), Qt::Key_Tab);
    QTest::keyClick(edit.InnerEdit(), Qt::Key_Return);
    QTest::keyClicks(edit.InnerEdit(), QStringLiteral("x"));
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Tab, Qt::Key_Return}));
    EXPECT_EQ(edit.Text(), QStringLiteral("x"));

    edit.SetBKColor(Qt::cyan);
    EXPECT_EQ(edit.BKColor(), QColor(Qt::cyan));
}

TEST(REdit, PasteWithLettersIsRefused)
{
    // Fault: a paste slipped letters past the number filter that typing obeys.
    TREdit edit;
    int beeps = 0;
    edit.Beep = [&] { ++beeps; };
    edit.SetR_DataType(look::TDataType::r_Money);
    edit.setText(QStringLiteral("12.5"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7x"));
    // The clipboard text is refused whole, so not even the 7 is inserted, and there is one beep
    // for the paste, not one per character.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12.5"));
    EXPECT_EQ(beeps, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("6"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // setText left the cursor at the end, so the accepted "6" is appended to "12.5".
    EXPECT_EQ(edit.text(), QStringLiteral("12.56"));
}
