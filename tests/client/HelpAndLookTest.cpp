// Help by topic from the program's help folder (also from the message
// window's help button and as the shell's entry routine), the common
// colouring of the older forms and the refresh of open base lists.
#include "client/ClientFixture.h"
#include "session/dispatch/EntryRegistry.h"
#include "common/format/FileRoutines.h"
#include "controls/grid/QmxGrid.h"
#include "controls/look/HousePanels.h"
#include "controls/look/LookPictures.h"
#include "controls/look/PickEdit.h"
#include "controls/plain/TSupGrids.h"
#include "forms/help/Help.h"
#include "forms/look/FormLook.h"
#include "forms/messagebox/TfrmMessageBox.h"
#include "session/services/BaseLists.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::forms;
using ledra::test::ScriptedMessages;

namespace {

// The help folder with "welcome.htm" and "FAQ/连接.htm"; opened pages are
// recorded instead of going to the desktop.
struct HelpFolder {
    // mkpath on the FAQ subfolder creates the help folder above it as well, so both pages can be
    // written in one loop. The opener installed further down captures this object, so it must stay
    // where it was built for as long as ShowHelp may be called.
    HelpFolder()
    {
        QDir().mkpath(helpFolder() + QStringLiteral("/FAQ"));
        for (const QString& page : {QStringLiteral("welcome.htm"), QStringLiteral("FAQ/连接.htm")}) {
            QFile f(helpFolder() + u'/' + page);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<html></html>");
        }
        // setHelpOpener returns the opener it replaces, which is kept so that the destructor can
        // put it back. The lambda returns true, as an opener does that got its page open.
        m_previous = setHelpOpener([this](const QUrl& url) {
            opened.append(url.toLocalFile());
            return true;
        });
    }
    ~HelpFolder()
    {
        // The former opener goes back before anything else, because the recording one points into
        // this object. Removing the whole folder then keeps its pages from being found by a later
        // test.
        setHelpOpener(m_previous);
        QDir(helpFolder()).removeRecursively();
    }
    // Local paths in the order of opening. Nothing here empties the list, so a test that checks
    // several topics one by one clears it itself.
    QStringList opened;

private:
    HelpOpener m_previous;
};

} // namespace

// An empty topic and one of spaces both fall back to welcome.htm. Other topics get ".htm"
// appended, and a backslash counts as a slash, so the four calls below open two pages twice each.
TEST(Help, TopicsOpenTheirPageAndABlankTopicTheWelcomePage)
{
    ScriptedMessages messages;
    HelpFolder help;
    EXPECT_TRUE(ShowHelp(QString()));
    EXPECT_TRUE(ShowHelp(QStringLiteral("  ")));
    EXPECT_TRUE(ShowHelp(QStringLiteral("FAQ/连接")));
    EXPECT_TRUE(ShowHelp(QStringLiteral("FAQ\\连接")));
    const QString folder = helpFolder();
    EXPECT_EQ(help.opened,
              (QStringList{folder + QStringLiteral("/welcome.htm"), folder + QStringLiteral("/welcome.htm"),
                           folder + QStringLiteral("/FAQ/连接.htm"), folder + QStringLiteral("/FAQ/连接.htm")}));
    EXPECT_TRUE(messages.shown.isEmpty());

    // A topic without a page, or one that would leave the help folder.
    for (const QString& topic : {QStringLiteral("没有的页"), QStringLiteral("../CONFIG"), QStringLiteral("FAQ/../../x"),
                                 QDir::rootPath() + QStringLiteral("etc/passwd")}) {
        // Both records are emptied for each topic, so that the count of one message below belongs
        // to this topic alone.
        messages.shown.clear();
        help.opened.clear();
        EXPECT_FALSE(ShowHelp(topic)) << topic.toStdString();
        EXPECT_TRUE(help.opened.isEmpty()) << topic.toStdString();
        ASSERT_EQ(messages.shown.size(), 1) << topic.toStdString();
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("没有安装帮助"))) << messages.last().toStdString();
    }
}

TEST(Help, NoHelpInstalledSaysSo)
{
    ScriptedMessages messages;
    // Whatever an earlier test left is removed, so that even the welcome page has no file behind
    // it.
    QDir(helpFolder()).removeRecursively();
    QStringList opened;
    // The opener is set by hand because HelpFolder would create the very pages that have to be
    // absent. It captures a local list by reference and therefore has to be replaced before the
    // test returns.
    const HelpOpener previous = setHelpOpener([&](const QUrl& u) {
        opened.append(u.toString());
        return true;
    });
    EXPECT_FALSE(ShowHelp(QString()));
    setHelpOpener(previous);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    // The message names the page that was looked for, here the one a blank topic stands for.
    EXPECT_TRUE(messages.last().contains(QStringLiteral("welcome.htm"))) << messages.last().toStdString();
}

TEST(Help, MessageWindowsHelpButtonOpensTheWelcomePageAndStaysOpen)
{
    HelpFolder help;
    TfrmMessageBox box(QStringLiteral("正文"), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK | TMsgButton::mbtHelp);
    box.show();
    // The click below needs a window that is really on the screen, hence the wait after show().
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_NE(box.button(TMsgButton::mbtHelp), nullptr);
    QTest::mouseClick(box.button(TMsgButton::mbtHelp), Qt::LeftButton);
    EXPECT_EQ(help.opened, QStringList{helpFolder() + QStringLiteral("/welcome.htm")});
    EXPECT_TRUE(box.isVisible());
    // Zero means that no button has answered the box yet: Help is a side action and must not count
    // as the user's choice.
    EXPECT_EQ(box.result(), 0);
}

TEST(Help, TheShellsEntryRoutineShowsHelp)
{
    HelpFolder help;
    client::EntryRegistry entries;
    client::registerAllEntries(entries);
    // find returns a pointer, null for an unknown name, so it is checked before it is called. The
    // routine takes its arguments as one list and wraps ShowHelp's result in a QVariant.
    const client::EntryRoutine* showHelp = entries.find(u"ShowHelp");
    ASSERT_NE(showHelp, nullptr);
    EXPECT_EQ((*showHelp)({QStringLiteral("FAQ/连接")}), QVariant(true));
    EXPECT_EQ(help.opened, QStringList{helpFolder() + QStringLiteral("/FAQ/连接.htm")});
}

TEST(FormLook, ColoursTheControlsOfTheirExactClassOnly)
{
    using namespace controls;
    QWidget form;
    auto* back = new TCWBackPanel(&form);
    auto* bar = new TCWMaroonPanel(&form);
    auto* pick = new TVtqPickEdit(&form);
    auto* cwPick = new TCWPickEdit(&form);
    auto* panel = new QFrame(&form);
    auto* sup = new TSupGrids(&form);
    auto* dbl = new TQmxDoubleGrid(&form);
    auto* table = new QTableWidget(2, 2, &form);
    // Red is neither of the colours ApplyFormLook sets, so a control that is still red afterwards
    // was passed over.
    const QColor red(200, 0, 0);
    back->SetColor(red);
    bar->SetColor(red);
    pick->SetColor(red);
    cwPick->SetColor(red);

    ApplyFormLook(form);
    const QColor face = buttonFaceColour();
    const QColor gridFixed(229, 235, 247);
    EXPECT_EQ(back->Color(), face);
    EXPECT_EQ(bar->Color(), face);
    EXPECT_TRUE(bar->NoPaint());
    EXPECT_EQ(pick->Color(), face);
    EXPECT_EQ(cwPick->Color(), red) << "a subclass of the pick edit keeps its colour";
    // A plain frame has no colour property of its own, so the result is read from its palette
    // under the role it paints its background with.
    EXPECT_EQ(panel->palette().color(panel->backgroundRole()), face);
    EXPECT_EQ(sup->FixedColor(), gridFixed);
    EXPECT_EQ(dbl->FixedColor(), rgbColor(229, 235, 247));
    // The header is asked through the body's model, which shows that the colour reaches the drawn
    // header and not just the property.
    EXPECT_EQ(dbl->Body().model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), gridFixed);
    EXPECT_EQ(table->palette().color(QPalette::Button), gridFixed);
    // This is the palette role checked for the plain table above, so the line fails if the table
    // colouring also reaches into the parts of a double grid.
    EXPECT_NE(dbl->HeadBar().palette().color(QPalette::Button), gridFixed) << "the head bar belongs to its grid";
}

// An entry is in the list from its construction to its destruction. RefreshBaseLists runs the
// callbacks of the given kind and returns how many it ran, so a kind without open lists gives 0.
TEST(BaseLists, RefreshReachesTheOpenListsOfTheKind)
{
    int goods = 0;
    int partners = 0;
    {
        BaseListEntry a(1, [&] { ++goods; });
        // Held by pointer so that it can end before its neighbours. With it the first refresh adds
        // 2 to goods, without it the second adds 1, which makes 3.
        auto b = std::make_unique<BaseListEntry>(1, [&] { ++goods; });
        BaseListEntry c(2, [&] { ++partners; });
        EXPECT_EQ(RefreshBaseLists(1), 2);
        EXPECT_EQ(goods, 2);
        EXPECT_EQ(partners, 0);
        b.reset(); // the window closed
        EXPECT_EQ(RefreshBaseLists(1), 1);
        EXPECT_EQ(goods, 3);
        EXPECT_EQ(RefreshBaseLists(9), 0);
    }
    EXPECT_EQ(RefreshBaseLists(1), 0) << "closed lists are gone";
}
