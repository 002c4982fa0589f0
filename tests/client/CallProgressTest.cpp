// The busy indicator of server calls that wait: nothing for a short call,
// then a wait cursor, then a window that counts the wait, gone at the end.
#include "client/shell/CallProgressDialog.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressDialog>

#include <gtest/gtest.h>

using namespace ledra::client;

TEST(CallProgress, ShowsTheWaitStepByStepAndGoesWhenTheCallEnds)
{
    CallProgressDialog progress;
    struct Step {
        qint64 waitedMs;
        bool cursor;
        bool window;
    };
    const Step steps[] = {
        {100, false, false},
        {CallProgressDialog::kCursorAfterMs, true, false},
        {CallProgressDialog::kDialogAfterMs, true, true},
        {65000, true, true},
    };
    for (const Step& s : steps) {
        progress.waiting(u"BackUpDataBase", s.waitedMs);
        EXPECT_EQ(progress.cursorShown(), s.cursor) << s.waitedMs;
        EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, s.cursor) << s.waitedMs;
        ASSERT_EQ(progress.dialog() != nullptr, s.window) << s.waitedMs;
        if (s.window) {
            EXPECT_TRUE(progress.dialog()->isVisible());
            EXPECT_EQ(progress.dialog()->labelText(), CallProgressDialog::waitText(s.waitedMs));
        }
    }
    EXPECT_EQ(CallProgressDialog::waitText(65000), QStringLiteral("正在等待服务器完成操作，已等待 65 秒……"));
    progress.finished();
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The next call starts over.
    progress.waiting(u"Refresh", 100);
    EXPECT_FALSE(progress.cursorShown());
    progress.finished();
}
