// The button edit on screen (offscreen): typed and pasted characters by
// value kind, the exit check when the focus moves on, the pick requests of
// the button, the double click and Enter, and the layout.
#include "controls/edits/BtnEdit.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

struct BtnEditForm {
    QWidget window;
    TLabelBtnEdit* edit = new TLabelBtnEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    QStringList messages;
    QStringList events;

    BtnEditForm()
    {
        window.resize(400, 200);
        edit->setGeometry(80, 10, 122, 21);
        other->setGeometry(80, 100, 100, 21);
        edit->ShowMessage = [this](const QString& text, const QString& caption) { messages.append(caption + u':' + text); };
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The field takes focus like any edit: each test starts outside it.
        leave();
    }
    void enter() { edit->setFocus(Qt::TabFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    // Types into the field and leaves it; the text the field then shows.
    QString typeAndLeave(const QString& typed)
    {
        enter();
        edit->Edit()->clear();
        QTest::keyClicks(edit->Edit(), typed);
        leave();
        return edit->Text();
    }
    void record()
    {
        edit->OnSelectBasic = [this](QObject*, const QString& mode, bool&) { events.append(mode); };
        edit->OnBtnClick = [this](QObject*) { events.append(u"OnBtnClick"_qs); };
        edit->OnDblClick = [this](QObject*) { events.append(u"OnDblClick"_qs); };
        edit->OnSelectNextC = [this](QObject*) { events.append(u"OnSelectNextC"_qs); };
    }
};

} // namespace

TEST(BtnEditKeys, TypedCharactersAreFilteredByKind)
{
    BtnEditForm f;
    struct Case {
        TDataType type;
        const char16_t* typed;
        const char16_t* shown;
    };
    const Case cases[] = {
        {TDataType::dtPrice, u"1..5", u"1.5"}, {TDataType::dtPrice, u"-1-2", u"-12"}, {TDataType::dtIntegerPlus, u"-3", u"3"},
        {TDataType::dtInteger, u"7.5", u"75"}, {TDataType::dtQty, u"a1b", u"1"},      {TDataType::dtString, u"a-.b", u"a-.b"},
    };
    for (const Case& c : cases) {
        f.edit->SetDataType(c.type);
        f.enter();
        f.edit->Edit()->clear();
        QTest::keyClicks(f.edit->Edit(), QString::fromUtf16(c.typed));
        EXPECT_EQ(f.edit->Edit()->text(), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST(BtnEditKeys, PasteThatBreaksTheKindIsRefusedWhole)
{
    BtnEditForm f;
    f.edit->SetDataType(TDataType::dtPrice);
    f.enter();
    QTest::keyClicks(f.edit->Edit(), u"1"_qs);
    QGuiApplication::clipboard()->setText(u"2.5元"_qs);
    QTest::keySequence(f.edit->Edit(), QKeySequence::Paste);
    EXPECT_EQ(f.edit->Text(), u"1");
    QGuiApplication::clipboard()->setText(u"2.5"_qs);
    QTest::keySequence(f.edit->Edit(), QKeySequence::Paste);
    EXPECT_EQ(f.edit->Text(), u"12.5");
    QGuiApplication::clipboard()->setText(u".5"_qs); // a second point
    QTest::keySequence(f.edit->Edit(), QKeySequence::Paste);
    EXPECT_EQ(f.edit->Text(), u"12.5");
}

TEST(BtnEditExit, NumbersAreNormalisedWhenTheFieldIsLeft)
{
    BtnEditForm f;
    f.edit->SetDataType(TDataType::dtQty);
    EXPECT_EQ(f.typeAndLeave(u"123456789.5"_qs), u"100000000");
    EXPECT_EQ(f.typeAndLeave(u"12.34567"_qs), u"12.3457");
    EXPECT_EQ(f.typeAndLeave(QString()), u"0");
    f.edit->SetDataType(TDataType::dtInteger);
    EXPECT_EQ(f.typeAndLeave(u"1234567890123"_qs), u"100000000");
    // Fault: the integer field read no sign, so a typed -5 came back as 0.
    EXPECT_EQ(f.typeAndLeave(u"-5"_qs), u"-5");
}

TEST(BtnEditExit, DatesAreCheckedWithAMessage)
{
    BtnEditForm f;
    f.edit->SetDataType(TDataType::dtDate);
    EXPECT_TRUE(f.typeAndLeave(u"2004-13-01"_qs).isEmpty());
    EXPECT_EQ(f.messages, QStringList{u"提示:日期格式输入错误!"_qs});
    EXPECT_EQ(f.typeAndLeave(u"2004-02-29"_qs), u"2004-02-29");
    EXPECT_EQ(f.messages.size(), 1);
}

TEST(BtnEditExit, NothingTypedIsLostWhileFocusIsOnlyLent)
{
    BtnEditForm f;
    f.edit->SetDataType(TDataType::dtQty);
    f.enter();
    QTest::keyClicks(f.edit->Edit(), u"12.34567"_qs);
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(f.edit->Edit(), &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(f.edit->Edit(), &in);
    }
    EXPECT_EQ(f.edit->Text(), u"12.34567");
    // The pick button takes no focus: clicking it is no leaving either.
    QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
    EXPECT_EQ(f.edit->Text(), u"12.34567");
    f.leave();
    EXPECT_EQ(f.edit->Text(), u"12.3457");
}

TEST(BtnEditExit, PickedKindsShowTheLastPickAgain)
{
    BtnEditForm f;
    f.edit->Binding().BasicType = btPtype;
    f.edit->SetText(u"甲商品"_qs);
    f.edit->SetTypeid(u"00001"_qs);
    f.enter();
    EXPECT_EQ(f.edit->LastText, u"甲商品");
    QTest::keyClicks(f.edit->Edit(), u"x"_qs);
    f.leave();
    EXPECT_EQ(f.edit->Text(), u"甲商品");
    EXPECT_EQ(f.edit->Typeid(), u"00001");

    f.enter();
    f.edit->Edit()->selectAll();
    QTest::keyClick(f.edit->Edit(), Qt::Key_Delete);
    EXPECT_TRUE(f.edit->Typeid().isEmpty()); // a blank text forgets the id at once
    f.leave();
    EXPECT_TRUE(f.edit->Text().isEmpty());
    EXPECT_TRUE(f.edit->Typeid().isEmpty());
}

TEST(BtnEditExit, ThePickedIdComesBackWithThePickedName)
{
    // Fault: emptying the text and typing a new one before leaving showed the picked name again without its id.
    BtnEditForm f;
    f.edit->Binding().BasicType = btBtype;
    f.edit->SetText(u"甲单位"_qs);
    f.edit->SetTypeid(u"00002"_qs);
    f.enter();
    f.edit->Edit()->selectAll();
    QTest::keyClick(f.edit->Edit(), Qt::Key_Backspace);
    QTest::keyClicks(f.edit->Edit(), u"abc"_qs);
    f.leave();
    EXPECT_EQ(f.edit->Text(), u"甲单位");
    EXPECT_EQ(f.edit->Typeid(), u"00002");
}

TEST(BtnEditExit, AFieldFocusedWithItsWindowKeepsItsPick)
{
    // Fault: a field that got the focus with its window was never entered, so leaving it wiped the picked name and id.
    QWidget window;
    auto* edit = new TLabelBtnEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 100);
    edit->Binding().BasicType = btPtype;
    edit->SetText(u"甲商品"_qs);
    edit->SetTypeid(u"00001"_qs);
    int entered = 0;
    edit->OnEnter = [&](QObject*) { ++entered; };
    edit->setFocus();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(edit->Edit()->hasFocus());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(edit->LastText, u"甲商品");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->Text(), u"甲商品");
    EXPECT_EQ(edit->Typeid(), u"00001");
}

TEST(BtnEditPick, ButtonDoubleClickAndEnterAskForAPick)
{
    BtnEditForm f;
    f.record();
    QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
    EXPECT_TRUE(f.edit->Edit()->hasFocus());
    QTest::mouseDClick(f.edit->Edit(), Qt::LeftButton);
    QTest::keyClick(f.edit->Edit(), Qt::Key_Return);
    EXPECT_EQ(f.events, (QStringList{u"BTNCLICK"_qs, u"OnBtnClick"_qs, u"DBLCLICK"_qs, u"OnDblClick"_qs, u"KEYDOWN"_qs}));

    // Without the pick button a double click asks for nothing.
    f.events.clear();
    f.edit->SetBtnVisible(false);
    QTest::mouseDClick(f.edit->Edit(), Qt::LeftButton);
    EXPECT_EQ(f.events, QStringList{u"OnDblClick"_qs});
}

TEST(BtnEditPick, ClicksAndDoubleClicksAreTheLeftButtons)
{
    // Fault: the release that ends a double click and a right click each fired OnClick, and a right double click asked for a pick.
    BtnEditForm f;
    f.record();
    f.edit->OnClick = [&](QObject*) { f.events.append(u"OnClick"_qs); };
    QLineEdit* inner = f.edit->Edit();
    const QPoint at(5, 5);
    auto doubleClick = [&](Qt::MouseButton button) {
        // What a real double click delivers: press, release, double click, release.
        QTest::mousePress(inner, button, {}, at);
        QTest::mouseRelease(inner, button, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), inner->mapToGlobal(QPointF(at)), button, button, {});
        QApplication::sendEvent(inner, &dbl);
        QTest::mouseRelease(inner, button, {}, at);
    };
    doubleClick(Qt::LeftButton);
    EXPECT_EQ(f.events, (QStringList{u"OnClick"_qs, u"DBLCLICK"_qs, u"OnDblClick"_qs}));
    f.events.clear();
    doubleClick(Qt::RightButton);
    QTest::mouseClick(inner, Qt::MiddleButton, {}, at);
    EXPECT_TRUE(f.events.isEmpty()) << f.events.join(u',').toStdString();
}

TEST(BtnEditPick, EnterMovesOnOnlyWhenTheFieldIsSettled)
{
    BtnEditForm f;
    int moved = 0;
    f.edit->OnSelectNextC = [&](QObject* sender) { moved += sender == f.edit; };
    f.enter();
    QTest::keyClick(f.edit->Edit(), Qt::Key_Return); // no pick handler: moves on
    EXPECT_EQ(moved, 1);

    bool settle = false;
    f.edit->OnSelectBasic = [&](QObject*, const QString&, bool& modifyed) { modifyed = settle; };
    QTest::keyClick(f.edit->Edit(), Qt::Key_Return);
    EXPECT_EQ(moved, 1);
    settle = true;
    QTest::keyClick(f.edit->Edit(), Qt::Key_Enter);
    EXPECT_EQ(moved, 2);

    // A key handler that swallows Enter keeps the field.
    f.edit->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) { key = 0; };
    QTest::keyClick(f.edit->Edit(), Qt::Key_Return);
    EXPECT_EQ(moved, 2);
    f.edit->SelectNextC = false;
    f.edit->OnKeyDown = nullptr;
    QTest::keyClick(f.edit->Edit(), Qt::Key_Return);
    EXPECT_EQ(moved, 2);
}

TEST(BtnEditLook, LayoutFocusColourAndLabel)
{
    BtnEditForm f;
    const int buttonWidth = f.edit->Button()->width();
    for (int w : {200, 90, 150})
        f.edit->resize(w, 21);
    EXPECT_EQ(f.edit->Button()->width(), buttonWidth);
    EXPECT_EQ(f.edit->Edit()->width(), 150 - buttonWidth);
    EXPECT_EQ(f.edit->Button()->x(), 150 - buttonWidth + 1);
    f.edit->SetBtnVisible(false);
    EXPECT_EQ(f.edit->Edit()->width(), 150);
    EXPECT_FALSE(f.edit->Button()->isVisible());
    EXPECT_FALSE(f.edit->Glyph().isNull());

    f.edit->SetFocusColor(Qt::yellow);
    const QColor plain = f.edit->Edit()->palette().color(QPalette::Base);
    f.enter();
    EXPECT_EQ(f.edit->Edit()->palette().color(QPalette::Base), QColor(Qt::yellow));
    f.leave();
    EXPECT_EQ(f.edit->Edit()->palette().color(QPalette::Base), plain);

    // The flat look shows the pick button only while the field has focus.
    f.edit->SetBtnVisible(true);
    f.edit->SetFlat(true);
    EXPECT_FALSE(f.edit->Button()->isVisible());
    EXPECT_EQ(f.edit->Edit()->y(), 3);
    f.enter();
    EXPECT_TRUE(f.edit->Button()->isVisible());
    f.leave();
    EXPECT_FALSE(f.edit->Button()->isVisible());
    f.edit->SetFlat(false);
    EXPECT_TRUE(f.edit->Button()->isVisible());

    f.edit->SetEnabled(false);
    EXPECT_FALSE(f.edit->Edit()->isEnabled());
    EXPECT_FALSE(f.edit->EditLabel()->isEnabled());
    f.edit->hide();
    EXPECT_FALSE(f.edit->EditLabel()->isVisible());
}
