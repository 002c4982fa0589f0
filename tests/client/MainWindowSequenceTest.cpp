// The main window with every area's windows, driven through its menus as a
// user does (a menu opened, its item chosen with the keyboard), against a
// real server: sequences of functions that once ended the program.
#include "basedata/BaseDataFixture.h"
#include "client/ClientFixture.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/dispatch/EntryRegistry.h"
#include "client/login/LoginWizard.h"
#include "client/main/TfrmMain.h"
#include "common/routines/ConfigFile.h"
#include "controls/edits/BtnEdit.h"
#include "forms/conditions/TfrmCondBox.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;

namespace {

QAction* findMenuItem(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* a : actions) {
        if (a->menu()) {
            if (QAction* found = findMenuItem(a->menu()->actions(), text))
                return found;
        } else if (a->text().trimmed() == text) {
            return a;
        }
    }
    return nullptr;
}

// Lets the event loop finish what the last action left: deferred deletes
// and the calls queued after them.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

class MainWindowSequence : public testing::Test {
protected:
    void SetUp() override
    {
        client = std::make_unique<ClientWithServer>();
        setAreaDataModule(client->dm.get());
        // Set up already: the log-in opens no first-use window.
        test::runOnAccountSet(*client, QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = 'T' WHERE SubName = 'InitSetup'"));
        registerAllEntries(entries);
        TfrmMain::Options options;
        options.login = [this](TfrmMain& frame) {
            LoginWizard w(*client->dm, [&frame](const QString& r, const QVariantList& a, const QString& c) {
                return frame.dispatcher().runRoutine(r, a, c);
            });
            return client->logInThroughWizard(w);
        };
        WriteConfig(client->folder.path(), u"SHOWWELCOME", QStringLiteral("1"));
        frame = std::make_unique<TfrmMain>(*client->dm, entries, std::move(options));
        frame->resize(1440, 900);
        frame->FormShow();
        ASSERT_TRUE(frame->ready()) << messages.all().toStdString();
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frame.reset();
        QApplication::processEvents();
        setAreaDataModule(nullptr);
    }

    // Chooses the menu item as a user does: its menu pops up, the item is
    // made current and Enter is pressed on the menu. True when the menu that
    // holds the item is still there when the key press has been handled.
    bool chooseMenuItem(const QString& text)
    {
        QAction* item = findMenuItem(frame->menuBar()->actions(), text);
        if (!item) {
            ADD_FAILURE() << "no menu item " << text.toStdString();
            return false;
        }
        QPointer<QMenu> menu = qobject_cast<QMenu*>(item->parent());
        if (!menu) {
            ADD_FAILURE() << "the item " << text.toStdString() << " is in no menu";
            return false;
        }
        menu->popup(frame->mapToGlobal(QPoint(10, 10)));
        menu->setActiveAction(item);
        QTest::keyClick(menu.data(), Qt::Key_Return);
        const bool survived = !menu.isNull();
        settle();
        return survived;
    }

    ScriptedMessages messages;
    std::unique_ptr<ClientWithServer> client;
    EntryRegistry entries;
    std::unique_ptr<TfrmMain> frame;
};

} // namespace

// 客户价格跟踪 with its 查找 box left by Esc, then 年结存 (not in this build)
// left by Esc: the year close rebuilds the operator's menus, and the menu
// whose item was chosen must outlive its own key press.
TEST_F(MainWindowSequence, PriceTrackingLeftThenYearCloseKeepsTheProgramAlive)
{
    bool boxShown = false;
    QList<QRect> fields, labels;
    test::whenModal<forms::TfrmCondBox>([&](forms::TfrmCondBox& box) {
        boxShown = true;
        for (auto* edit : box.findChildren<controls::TCustomLabelBtnEdit*>()) {
            if (!edit->isVisible())
                continue;
            fields.append(edit->geometry());
            labels.append(edit->EditLabel()->geometry());
        }
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_TRUE(chooseMenuItem(QStringLiteral("客户价格跟踪")));
    EXPECT_TRUE(boxShown);
    // The box shows a field for the partner and one for the goods, each
    // tall enough to type into, and no two captions on one another.
    ASSERT_EQ(fields.size(), 2);
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_GE(fields[i].height(), 18) << i;
        for (int j = i + 1; j < fields.size(); ++j) {
            EXPECT_FALSE(fields[i].intersects(fields[j])) << i << " " << j;
            EXPECT_FALSE(labels[i].intersects(labels[j])) << i << " " << j;
        }
    }
    settle();
    EXPECT_EQ(frame->childWindowCount(), 0) << "the window closes with its cancelled box";

    messages.shown.clear();
    EXPECT_TRUE(chooseMenuItem(QStringLiteral("年结存")));
    EXPECT_TRUE(messages.contains(u"年结存")) << messages.all().toStdString();
    QApplication::processEvents();

    // The program goes on: its menus were rebuilt and still open windows.
    messages.shown.clear();
    test::whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_TRUE(chooseMenuItem(QStringLiteral("客户价格跟踪")));
    EXPECT_TRUE(findMenuItem(frame->menuBar()->actions(), QStringLiteral("年结存")));
}

// Regression: 常用功能 stayed empty: the manager belongs to no group, so none
// of the functions used counted as one the operator may run, and the menu
// was filled at the log-in only.
TEST_F(MainWindowSequence, TheFunctionsUsedFillTheMostUsedMenu)
{
    auto mostUsed = [&]() -> QMenu* {
        for (QAction* a : frame->menuBar()->actions())
            if (a->text() == u"常用功能")
                return a->menu();
        ADD_FAILURE() << "no 常用功能 in the menu bar";
        return nullptr;
    };
    // 常用功能 shows once the books are opened.
    test::runOnAccountSet(*client, QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'iniover'"));
    frame->BuildUserMenu();
    EXPECT_EQ(mostUsed(), nullptr) << "nothing used yet: the item tells what the menu will hold";
    EXPECT_TRUE(chooseMenuItem(QStringLiteral("商    品")));
    settle();
    QMenu* menu = mostUsed();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text().trimmed(), u"商    品");
    // Its item opens the function again.
    for (QMdiSubWindow* w : frame->findChild<QMdiArea*>()->subWindowList())
        w->close();
    settle();
    menu->actions().first()->trigger();
    settle();
    EXPECT_EQ(frame->childWindowCount(), 1) << messages.all().toStdString();
}

// A list window opens at a size that shows its rows (most of the client
// area, not its bare minimum) and comes back at the size the user gave it;
// the 窗口 menu lists the open windows.
TEST_F(MainWindowSequence, AChildWindowShowsItsRowsAndKeepsTheSizeGivenIt)
{
    auto* area = frame->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    EXPECT_TRUE(chooseMenuItem(QStringLiteral("商    品")));
    ASSERT_EQ(area->subWindowList().size(), 1) << messages.all().toStdString();
    QMdiSubWindow* sub = area->subWindowList().first();
    const QSize room = area->viewport()->size();
    EXPECT_GE(sub->width(), room.width() * 3 / 4 - 1) << sub->width() << " of " << room.width();
    EXPECT_GE(sub->height(), room.height() * 3 / 4 - 1) << sub->height() << " of " << room.height();

    QMenu* windows = frame->findChild<QMenu*>(QStringLiteral("mmWindowView"));
    ASSERT_TRUE(windows);
    emit windows->aboutToShow();
    bool listed = false;
    for (QAction* a : windows->actions())
        listed = listed || a->text().contains(sub->windowTitle());
    EXPECT_TRUE(listed) << sub->windowTitle().toStdString();

    sub->resize(640, 420);
    sub->close();
    settle();
    EXPECT_EQ(frame->childWindowCount(), 0);
    EXPECT_TRUE(chooseMenuItem(QStringLiteral("商    品")));
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->size(), QSize(640, 420));
}
