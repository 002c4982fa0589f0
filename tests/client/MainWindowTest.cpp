// The main window and the log-in window offscreen, against a real server:
// the menus, the status bar, the face types, the tabs, the connection
// watch, and that the Chinese captions are drawn.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "session/dispatch/CaptionTable.h"
#include "client/login/LoginWizard.h"
#include "client/login/TfmLogin.h"
#include "client/main/TfrmMain.h"
#include "common/routines/ConfigFile.h"
#include "common/routines/TextHelpers.h"
#include "controls/plain/TSupGrids.h"
#include "controls/tabbar/TldrTabControl.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;

namespace {

// The widget as drawn, against the same area left blank: true when
// something (its caption) was painted on it.
bool drawsSomething(QWidget* w)
{
    // The blank image is filled with the colour of the top-left pixel, so a widget of one flat
    // colour compares equal and one differing pixel is enough to count as drawn. Both images use
    // Format_RGB32 because QImage's comparison also looks at the format.
    const QImage drawn = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage blank(drawn.size(), QImage::Format_RGB32);
    blank.fill(drawn.pixel(0, 0));
    return !drawn.isNull() && drawn != blank;
}

// Hidden entries are left out because actions() still returns them, and the tests compare what the
// operator sees.
QStringList menuTitles(QMenuBar* bar)
{
    QStringList out;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            out.append(a->text());
    return out;
}

// Depth first, in menu order: the first match wins. An entry with a submenu is searched but never
// returned itself, even if its text matches. Null means the text is nowhere below this menu.
QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* found = findAction(a->menu(), text))
                return found;
        } else if (a->text().trimmed() == text) {
            return a;
        }
    }
    return nullptr;
}

// The fixture puts a recorder in place of each routine in the caption table, so choosing a
// function opens no window but leaves its name and arguments in opened. Members are destroyed in
// reverse order: the frame goes first, while the entries, the list and the client it was built on
// still exist.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test reaches
        // the null client or frame.
        ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no font with Chinese glyphs is installed (fonts-wqy-microhei)";
        client = std::make_unique<ClientWithServer>();
        for (const CaptionEntry& e : captionTable()) {
            const QString name = e.routine;
            entries.add(name, [this, name](const QVariantList& args) {
                // One argument 1 passed to ShowSysConfig is recorded as "ShowSysConfig(1)";
                // several arguments are joined by commas without blanks.
                opened.append(name + u'(' + QVariant(args).toStringList().join(u',') + u')');
                return QVariant();
            });
        }
        TfrmMain::Options options;
        // The parameter hides the member of the same name, so the log-in works on the frame passed
        // in and does not depend on the member being assigned yet.
        options.login = [this](TfrmMain& frame) { return scriptedLogin(frame); };
        frame = std::make_unique<TfrmMain>(*client->dm, entries, std::move(options));
        frame->resize(1024, 700);
    }

    // The wizard's callback goes through the frame's own dispatcher and so ends in the recorders.
    // That is how the first-use set-up started by the log-in shows up in opened.
    bool scriptedLogin(TfrmMain& f)
    {
        LoginWizard w(*client->dm,
                      [&f](const QString& r, const QVariantList& a, const QString& c) { return f.dispatcher().runRoutine(r, a, c); });
        return client->logInThroughWizard(w);
    }

    ScriptedMessages messages;
    std::unique_ptr<ClientWithServer> client;
    EntryRegistry entries;
    QStringList opened;
    std::unique_ptr<TfrmMain> frame;
};

} // namespace

TEST_F(MainWindow, AfterTheLogInTheFrameShowsTheOperatorsMenuAndStatus)
{
    frame->FormShow();
    ASSERT_TRUE(frame->ready()) << messages.all().toStdString();
    EXPECT_EQ(frame->windowTitle(), BuildMainTitle());
    EXPECT_EQ(frame->statusPanel(0)->text(), "当前账套：测试账套");
    EXPECT_EQ(frame->statusPanel(1)->text(), "操作员：管理员");
    EXPECT_EQ(frame->statusPanel(2)->text(), "进销存期间：未开账");
    EXPECT_EQ(frame->statusPanel(3)->text(), "会计期间：未开账");
    EXPECT_EQ(frame->statusPanel(0)->width(), 300);
    EXPECT_EQ(frame->currentFaceType(), 1);
    EXPECT_TRUE(frame->shell().loggedIn());

    // The operator's menu, then 窗口 and 帮助; 常用功能 waits for the opened books.
    const QStringList titles = menuTitles(frame->menuBar());
    // At least three titles must exist before the last two are cut off: the operator's own menu
    // has to add something to 窗口 and 帮助.
    ASSERT_GE(titles.size(), 3) << titles.join(u' ').toStdString();
    EXPECT_EQ(titles.mid(titles.size() - 2), (QStringList{"窗口", "帮助"}));
    EXPECT_FALSE(titles.contains(u"系统"));
    EXPECT_FALSE(titles.contains(u"常用功能"));

    // A menu item opens its function through the dispatcher.
    QAction* item = nullptr;
    // Each miss sets item back to null, so after the loop it is non-null only if a menu held the
    // text. Bar entries without a menu are passed over before findAction would dereference them.
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && (item = findAction(top->menu(), QStringLiteral("账套选项"))))
            break;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(opened, QStringList{"ShowIniConfig(0)"}); // the first-use set-up after the log-in
    // Emptied so that the next comparison sees only what the menu item itself calls.
    opened.clear();
    item->trigger();
    EXPECT_EQ(opened, QStringList{"ShowSysConfig(1)"}) << messages.all().toStdString();

    // Face 3: the system menu only.
    WriteConfig(client->folder.path(), u"FACETYPE", QStringLiteral("3"));
    // The face type is read from the configuration during this call, so the value has to be
    // written first.
    frame->applyFaceType();
    EXPECT_EQ(menuTitles(frame->menuBar()), (QStringList{"系统", "工具", "窗口", "帮助"}));
    // A face that is no number: an error, and the window is usable again.
    WriteConfig(client->folder.path(), u"FACETYPE", QStringLiteral("x"));
    EXPECT_THROW(frame->applyFaceType(), UserError);
    // These checks need the clean-up to run on the throwing path too: updates left off would
    // freeze the window, and an override cursor left behind would stay for the whole application.
    // The failed call also keeps the earlier face, 3.
    EXPECT_TRUE(frame->updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frame->currentFaceType(), 3);
}

TEST_F(MainWindow, TheTabsMirrorTheOpenWindows)
{
    // 主界面 is added third yet must get the first tab, and frmNotYetNamed must get no tab while
    // still counting as one of the four child windows.
    for (const char16_t* title : {u"销售单", u"frmNotYetNamed", u"主界面", u"科目余额表"}) {
        auto* w = new QWidget;
        w->setWindowTitle(QString::fromUtf16(title));
        // The sub window made here takes ownership of the widget. Showing each in turn leaves the
        // last one, 科目余额表, active.
        frame->mdiArea()->addSubWindow(w)->show();
    }
    frame->rebuildTabs();
    const controls::TldrTabControl* bar = frame->tabBar();
    EXPECT_EQ(bar->Tabs(), (QStringList{"主界面", "科目余额表", "销售单"}));
    EXPECT_EQ(bar->Tabs().value(bar->TabIndex()), "科目余额表"); // the active one
    EXPECT_EQ(frame->childWindowCount(), 4);

    // A click on a tab brings its window forward.
    frame->show();
    QApplication::processEvents();
    controls::TldrTabControlTopPanel* strip = bar->strip();
    strip->repaint();
    // Index 2 is 销售单, the third tab. With fewer tabs value(2) yields an empty rectangle instead of
    // reading past the end.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->model().tabRects().value(2).center());
    ASSERT_NE(frame->mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->windowTitle(), "销售单");
    EXPECT_EQ(bar->Tabs().value(bar->TabIndex()), "销售单");
}

TEST_F(MainWindow, AServerThatIsGoneEndsTheProgramWithTheWatchMessage)
{
    frame->FormShow();
    ASSERT_TRUE(frame->ready());
    // Asked once while the server still runs, so that the false below can only come from stopping
    // it.
    EXPECT_TRUE(frame->shell().connectionWatch());
    client->server->stop();
    EXPECT_FALSE(frame->shell().connectionWatch());
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.last(), "服务器已经退出，本系统不能再使用，系统将被强制关闭。\r\n\r\n请启动服务器后重新登录。");
    EXPECT_EQ(messages.shown.last().caption, "错误");
}

TEST_F(MainWindow, TheChineseCaptionsAreDrawn)
{
    frame->FormShow();
    frame->show();
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(drawsSomething(frame->statusPanel(i))) << i;
    EXPECT_TRUE(drawsSomething(frame->menuBar()));

    // Each step of the log-in window.
    LoginWizard wizard(*client->dm, {});
    TfmLogin window(wizard);
    window.show();
    // An ASSERT in this lambda returns from the lambda only; the test then carries on with the
    // next step, so one broken step can cause further failures after it.
    auto step = [&](int tag) {
        QApplication::processEvents();
        EXPECT_EQ(wizard.tag(), tag);
        QWidget* panel = window.panel(tag);
        ASSERT_TRUE(panel->isVisible()) << tag;
        const QList<QLabel*> labels = panel->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        for (QLabel* l : labels) {
            // A label without text has nothing to paint and would fail the check for no reason.
            if (!l->text().isEmpty()) {
                EXPECT_TRUE(drawsSomething(l)) << tag << ' ' << l->text().toStdString();
            }
        }
        EXPECT_TRUE(drawsSomething(window.nextButton())) << tag;
        EXPECT_TRUE(drawsSomething(window.cancelButton())) << tag;
    };
    step(LoginWizard::stepServer);
    window.serverNameEdit()->setText(QStringLiteral("127.0.0.1"));
    window.nextButton()->click();
    step(LoginWizard::stepAccountSet);
    EXPECT_TRUE(drawsSomething(window.mainGrid()->viewport()));
    // The row is looked up in the wizard's grid and selected in the window's, so both must list
    // the account sets in the same order.
    window.mainGrid()->SetRow(ClientWithServer::rowOf(wizard.mainGrid(), client->server->accountSet()));
    window.nextButton()->click();
    step(LoginWizard::stepDate);
    window.nextButton()->click();
    step(LoginWizard::stepOperator);
    EXPECT_EQ(window.windowTitle(), "用户密码输入");
}

// The server step has a port: the one typed is the one connected (kept in
// CONFIG.INI for the next start), and a failed connection names the server
// and port to check.
TEST_F(MainWindow, ThePortTypedOnTheServerStepIsTheOneConnected)
{
    // Written before the window is built, because its port field is expected to start with the
    // stored value. The test counts on nothing listening on port 1.
    WriteConfig(client->folder.path(), u"PORT", QStringLiteral("1"));
    LoginWizard wizard(*client->dm, {});
    TfmLogin window(wizard);
    window.show();
    ASSERT_TRUE(window.serverPortEdit());
    EXPECT_EQ(window.serverPortEdit()->text(), u"1");
    window.serverNameEdit()->setText(QStringLiteral("127.0.0.1"));
    window.nextButton()->click();
    EXPECT_EQ(wizard.tag(), LoginWizard::stepServer);
    EXPECT_TRUE(window.errorLabel()->isVisibleTo(&window));
    EXPECT_TRUE(window.errorLabel()->text().contains(u"127.0.0.1 端口 1")) << window.errorLabel()->text().toStdString();
    EXPECT_TRUE(window.errorLabel()->text().contains(u"服务器是否在运行"));

    const QString port = QString::number(client->server->port());
    // The same wizard is used again: a failed connection leaves it on the server step, ready for
    // another try with only the port changed.
    window.serverPortEdit()->setText(port);
    window.nextButton()->click();
    EXPECT_EQ(wizard.tag(), LoginWizard::stepAccountSet) << messages.all().toStdString();
    EXPECT_EQ(ReadConfig(client->folder.path(), u"PORT"), port);
}

// Regression: the frame opened at 853x533 on a 1280x800 screen, so three
// menus folded into "››". The first start fills the screen; later starts
// come back as the operator left the frame.
TEST_F(MainWindow, TheFirstStartFillsTheScreenAndLaterStartsKeepTheOperatorsSize)
{
    const QRect screen = frame->screen()->availableGeometry();
    frame->showAsLastTime();
    EXPECT_TRUE(frame->isMaximized() || frame->geometry().size() == screen.size()) << frame->width() << "x" << frame->height();
    // The maximized state has to be left first, so that the geometry set next is that of a normal
    // window and is what gets saved.
    frame->showNormal();
    frame->setGeometry(40, 30, 700, 500);
    frame->saveGeometryForNextStart();

    TfrmMain::Options options;
    // This second frame needs no log-in, as only its geometry is looked at; its size of 700 by 500
    // can come only from what the first frame saved.
    options.login = [](TfrmMain&) { return false; };
    TfrmMain again(*client->dm, entries, std::move(options));
    again.showAsLastTime();
    EXPECT_EQ(again.size(), QSize(700, 500));
    EXPECT_FALSE(again.isMaximized());
}
