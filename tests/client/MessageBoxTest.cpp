/*
 * Checks the message window in two stages: first the rules that choose its buttons, captions and
 * layout, called directly, then real windows driven by keys and clicks. The captions come from a
 * table installed through setMessageTexts, which is state shared by the tests, so a test that
 * needs known texts holds a Texts object for as long as it uses them. Without one the built-in
 * captions apply. A window's outcome is read from result(), where 0 means that no button has ended
 * it.
 */
#include "session/ClientTables.h"
#include "forms/messagebox/TfrmMessageBox.h"
#include "session/messages/Messages.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra::forms;
using B = TMsgButton;

namespace {

// The account set's texts for the captions, installed for one test.
struct Texts {
    // setMessageTexts receives the address of this member, so a Texts must stay where it was
    // built. Destroying a copy would also uninstall the texts for the original.
    ledra::client::ClientTables tables;
    Texts()
    {
        tables.setLibString(1601, QStringLiteral("警告一"));
        tables.setLibString(1602, QStringLiteral("错误二"));
        tables.setLibString(1603, QStringLiteral("信息三"));
        tables.setLibString(1604, QStringLiteral("询问四"));
        tables.setLibString(1039, QStringLiteral("确定"));
        tables.setLibString(1038, QStringLiteral("取消"));
        // Called once strings 1039 and 1038 are in place; they come back in the button captions as
        // 确定(&O) and 取消(&C).
        tables.FillButtonTypes();
        setMessageTexts(&tables);
    }
    // The destructor body runs before the tables are destroyed, so the shared pointer never
    // outlives them, even when a failed ASSERT leaves the test early.
    ~Texts() { setMessageTexts(nullptr); }
};

} // namespace

TEST(MessageRules, DefaultAndCancelButtonsFollowTheirOrder)
{
    struct Case {
        TMsgButtons set;
        std::optional<B> enter;
        std::optional<B> escape;
    };
    // A button's role depends on its company: OK takes Enter beside Cancel, but beside Save it
    // gives Enter up and answers Escape. Retry with Abort has no Escape button, and Ignore alone
    // has neither.
    const Case cases[] = {
        {B::mbtYes | B::mbtNo, B::mbtYes, B::mbtNo},       {B::mbtSave | B::mbtOK, B::mbtSave, B::mbtOK},
        {B::mbtOK | B::mbtCancel, B::mbtOK, B::mbtCancel}, {B::mbtRetry | B::mbtAbort, B::mbtRetry, std::nullopt},
        {B::mbtIgnore, std::nullopt, std::nullopt},        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultMsgButton(c.set), c.enter) << c.set.toInt();
        EXPECT_EQ(cancelMsgButton(c.set), c.escape) << c.set.toInt();
    }
    EXPECT_EQ(msgButtonsFromNumber(16), TMsgButtons(B::mbtOK));
    // The number is a set of bits: 48 is 16 + 32, the OK of the line above with Cancel added.
    EXPECT_EQ(msgButtonsFromNumber(48), B::mbtOK | B::mbtCancel);
    EXPECT_EQ(msgButtonsFromNumber(12), B::mbtYes | B::mbtNo);
    EXPECT_EQ(msgKindFromNumber(2), TMsgKind::mkInformation);
    EXPECT_EQ(msgKindFromNumber(9), TMsgKind::mkCustom);
}

TEST(MessageRules, CaptionsComeFromTheTextLibraryByKind)
{
    {
        // The inner scope ends the installed texts, so that the checks after it meet the built-in
        // captions.
        Texts texts;
        // A standard kind ignores the title passed in; only mkCustom uses it, and stays blank when
        // none is given.
        EXPECT_EQ(messageCaption(TMsgKind::mkInformation, QStringLiteral("我的标题")), "信息三");
        EXPECT_EQ(messageCaption(TMsgKind::mkWarning, {}), "警告一");
        EXPECT_EQ(messageCaption(TMsgKind::mkError, {}), "错误二");
        EXPECT_EQ(messageCaption(TMsgKind::mkConfirmation, {}), "询问四");
        EXPECT_EQ(messageCaption(TMsgKind::mkCustom, QStringLiteral("我的标题")), "我的标题");
        EXPECT_EQ(messageCaption(TMsgKind::mkCustom, {}), "");
        EXPECT_EQ(msgButtonCaption(B::mbtOK), "确定(&O)");
        EXPECT_EQ(msgButtonCaption(B::mbtCancel), "取消(&C)");
    }
    // Before an account set gave its texts the built-in ones stand in, so no
    // message window has a blank caption or a blank button.
    EXPECT_EQ(messageCaption(TMsgKind::mkInformation, {}), "提示");
    EXPECT_EQ(msgButtonCaption(B::mbtYes), "是");
}

TEST(MessageRules, LayoutReservesIconRoomForTheStandardKindsOnly)
{
    MessageMetrics m{8, 16, 14, 1024, 768};
    // Half of the screen width: 1024 / 2 = 512.
    EXPECT_EQ(messageWrapWidth(m), 512);
    const MessageLayout info = layoutMessage(m, TMsgKind::mkInformation, QSize(100, 16), 2, 0, false);
    const MessageLayout custom = layoutMessage(m, TMsgKind::mkCustom, QSize(100, 16), 2, 0, false);
    ASSERT_TRUE(info.icon.has_value());
    EXPECT_FALSE(custom.icon.has_value());
    // The icon pushes the label right by its 32 pixels and one horizontal spacing.
    EXPECT_EQ(info.label.left() - custom.label.left(), info.horzSpacing + 32);
    // The width is the text's 100 plus one average character width of 8; the text height of 16
    // comes out as 32.
    EXPECT_EQ(info.label.size(), QSize(108, 32));
    // Two buttons of MulDiv(55, 8, 4) = 110, spaced MulDiv(4, 8, 4) = 8, centred.
    ASSERT_EQ(info.buttons.size(), 2);
    EXPECT_EQ(info.buttons[0].width(), 110);
    // QRect's right() is left + width - 1, hence the extra 1 to get the true gap.
    EXPECT_EQ(info.buttons[1].left() - info.buttons[0].right() - 1, 8);
    // 228 is the whole row: 110 + 8 + 110.
    EXPECT_EQ(info.buttons[0].left(), (info.clientSize.width() - 228) / 2);
    // A wide caption widens every button; no buttons, no button row.
    EXPECT_EQ(layoutMessage(m, TMsgKind::mkInformation, QSize(100, 16), 1, 140, false).buttons[0].width(), 140);
    EXPECT_TRUE(layoutMessage(m, TMsgKind::mkWarning, QSize(100, 16), 0, 0, false).buttons.isEmpty());
    // Right to left mirrors the text.
    const MessageLayout rtl = layoutMessage(m, TMsgKind::mkInformation, QSize(100, 16), 1, 0, true);
    // Mirrored within rtl's own client width, since a window with one button need not be as wide
    // as info with its two.
    EXPECT_EQ(rtl.label.left(), rtl.clientSize.width() - info.label.left() - info.label.width());
}

TEST(MessageWindow, EnterAndEscapePressTheirButtons)
{
    Texts texts;
    struct Case {
        TMsgButtons set;
        int key;
        int result;
    };
    const Case cases[] = {
        {B::mbtYes | B::mbtNo, Qt::Key_Return, mrYes},   {B::mbtYes | B::mbtNo, Qt::Key_Escape, mrNo},
        {B::mbtSave | B::mbtOK, Qt::Key_Return, mrSave}, {B::mbtOK, Qt::Key_Escape, mrOk},
        {B::mbtAbort | B::mbtIgnore, Qt::Key_Escape, 0}, // no cancel button: the window stays
    };
    // Each case gets a new window, as a result set by one key press would otherwise carry over to
    // the next.
    for (const Case& c : cases) {
        TfrmMessageBox box(QStringLiteral("继续吗？"), {}, TMsgKind::mkConfirmation, c.set);
        box.show();
        QTest::keyClick(&box, Qt::Key(c.key));
        EXPECT_EQ(box.result(), c.result) << c.set.toInt() << " key " << c.key;
        // Visibility must agree with the result: a button's result closes the window, while 0
        // leaves it open.
        EXPECT_EQ(box.isVisible(), c.result == 0);
    }
}

TEST(MessageWindow, BuildsTheTextTheButtonsAndTheCaption)
{
    Texts texts;
    // 400 wide characters cannot fit on one line of half a screen, so the label has to wrap.
    const QString longText = QString(400, QChar(u'长'));
    TfrmMessageBox box(longText, QStringLiteral("忽略"), TMsgKind::mkInformation, B::mbtOK | B::mbtCancel | B::mbtHelp);
    // The title 忽略 passed above is dropped, because mkInformation takes its caption from the
    // installed texts.
    EXPECT_EQ(box.windowTitle(), "信息三");
    EXPECT_EQ(box.messageLabel()->text(), longText);
    EXPECT_TRUE(box.messageLabel()->wordWrap());
    // Wrapped at half the screen: the label is not wider than that (plus one average width).
    EXPECT_LE(box.messageLabel()->width(), box.screen()->geometry().width() / 2 + 20);
    ASSERT_NE(box.button(B::mbtOK), nullptr);
    EXPECT_EQ(box.button(B::mbtOK)->text(), "确定(&O)");
    EXPECT_EQ(box.button(B::mbtOK)->objectName(), "OK");
    // A button outside the set is never made, so asking for it gives null.
    EXPECT_EQ(box.button(B::mbtSave), nullptr);
    // Laid out in bit order, left to right.
    EXPECT_LT(box.button(B::mbtOK)->x(), box.button(B::mbtCancel)->x());
    EXPECT_LT(box.button(B::mbtCancel)->x(), box.button(B::mbtHelp)->x());
    // The help button leaves the window open.
    box.show();
    box.button(B::mbtHelp)->click();
    EXPECT_TRUE(box.isVisible());
    box.button(B::mbtCancel)->click();
    EXPECT_EQ(box.result(), mrCancel);

    // No buttons: only the close box ends it (0, which ShowMsg reports as 2).
    TfrmMessageBox bare(QStringLiteral("只有文字"), {}, TMsgKind::mkCustom, {});
    EXPECT_EQ(bare.windowTitle(), "");
    // The custom kind has no icon, so the label that would hold it must not exist.
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    bare.show();
    bare.close();
    EXPECT_EQ(bare.result(), 0);
}
