/*
 * Throws real exceptions at the client's last-resort handler and checks what the user sees,
 * whether the program is told to end, and what reaches the day's log. Each handler is built on a
 * temporary folder, so the log can be read back with readAll under the name TLogError gives for
 * the date. The memory fault test does the same across a process boundary: a child crashes and the
 * parent reads its entries. The last test covers only how the data folder is picked from the
 * command line.
 */
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "client/shell/ProgramMain.h"
#include "client/shell/TExceptionProcess.h"
#include "common/log/TLogError.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <csignal>

using namespace ledra;
using namespace ledra::client;

namespace {

// Adds nothing but a new type, so it separates a check on the exact class from a catch or cast,
// which would also accept it as a ConnectionError.
class DerivedConnectionError : public ConnectionError {
public:
    using ConnectionError::ConnectionError;
};

// An unopenable file reads as an empty string. Negative log checks would pass on that, so they
// come after positive checks on the same file.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(ExceptionHandler, OnlyTheExactFatalClassesEndTheProgram)
{
    test::ScriptedMessages messages;
    test::TempDir folder;
    QDateTime now(QDate(2024, 3, 5), QTime(9, 30));
    int ended = 0;
    // The clock lambda holds now by reference, so changing the variable later moves this same
    // handler to another day.
    TExceptionProcess handler(
        folder.path(), [&] { ++ended; }, [&] { return now; });

    struct Case {
        std::function<void()> raise;
        bool fatal;
        const char16_t* text;
    };
    const Case cases[] = {
        {[] { throw ConnectionError(QStringLiteral("连接断开")); }, true, u" 不能读取数据，可能Socket服务器已被关闭 , 系统将被强制退出。"},
        {[] { throw NotConnectedError(QStringLiteral("未连接")); }, true, u" 不能读取数据，可能服务器已被关闭 , 系统将被强制退出。"},
        {[] { throw DerivedConnectionError(QStringLiteral("派生类")); }, false, u"错误: 派生类"},
        {[] { throw ServerError(QStringLiteral("服务器拒绝")); }, false, u"错误: 服务器拒绝"},
        {[] { throw std::runtime_error("plain"); }, false, u"错误: plain"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        // The counter runs on through the table, so each row compares the difference: 1 for a
        // fatal class, 0 for the others.
        const int before = ended;
        try {
            c.raise();
        } catch (const std::exception& e) {
            // Catching by reference keeps the thrown object's own type, which the handler needs to
            // tell a ConnectionError from a class derived from it.
            handler.HandleException(e);
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.text));
        EXPECT_EQ(messages.shown[0].caption, "提示");
        EXPECT_EQ(messages.shown[0].icon, c.fatal ? forms::SystemIcon::Error : forms::SystemIcon::Warning);
        EXPECT_EQ(ended - before, c.fatal ? 1 : 0) << messages.last().toStdString();
    }

    // Two fatal cases of the day went to one file, each as two entries.
    const QString day = TLogError::fileName(folder.path(), now.date(), QStringLiteral("UnhandleException.log"));
    const QString log = readAll(day);
    EXPECT_EQ(log.count(QStringLiteral("Exception ledra::ConnectionError in module LedraEnt2. 连接断开")), 1);
    // In the headline the text follows a full stop and a space, so this search finds only the
    // second entry, where it starts a line.
    EXPECT_EQ(log.count(QStringLiteral("\r\n连接断开")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Exception ledra::client::NotConnectedError")), 1);
    EXPECT_FALSE(log.contains(u"派生类"));

    // The next day begins a new file.
    now = now.addDays(1);
    try {
        throw ConnectionError(QStringLiteral("次日"));
    } catch (const std::exception& e) {
        handler.HandleException(e);
    }
    EXPECT_TRUE(readAll(TLogError::fileName(folder.path(), now.date(), QStringLiteral("UnhandleException.log"))).contains(u"次日"));
    EXPECT_FALSE(readAll(day).contains(u"次日"));
}

TEST(ExceptionHandler, ALongMessageIsCutInTheDescriptionOnly)
{
    test::ScriptedMessages messages;
    test::TempDir folder;
    TExceptionProcess handler(folder.path(), [] {});
    // Each of these characters takes three bytes in UTF-8, so the text is 6000 bytes and must be
    // cut to meet the limit of 1023 below.
    const QString longText = QString(2000, QChar(u'长'));
    try {
        throw ConnectionError(longText);
    } catch (const std::exception& e) {
        handler.HandleException(e);
    }
    const QByteArray description = TExceptionProcess::description(QStringLiteral("ledra::ConnectionError"), longText);
    EXPECT_LE(description.size(), 1023);
    EXPECT_TRUE(QString::fromUtf8(description).endsWith(u'长')); // never half a character
    const QString log = readAll(TLogError::fileName(folder.path(), QDate::currentDate(), QStringLiteral("UnhandleException.log")));
    EXPECT_TRUE(log.contains(QString::fromUtf8(description)));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n") + longText));
}

TEST(ExceptionHandlerDeathTest, AMemoryFaultWritesItsEntriesAndEnds)
{
    // The child is forked, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    test::TempDir folder;
    // The handler is installed inside the child only. The child has to exit with code 3, and its
    // standard error has to contain the given text.
    EXPECT_EXIT(
        {
            TExceptionProcess::installMemoryFaultHandler(folder.path());
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(3), "存取地址出现以下错误");
    const QString log = readAll(TLogError::fileName(folder.path(), QDate::currentDate(), QStringLiteral("UnhandleException.log")));
    EXPECT_TRUE(log.contains(u"Exception EAccessViolation in module LedraEnt2")) << log.toStdString();
    EXPECT_TRUE(log.contains(u"Access violation at address"));
}

TEST(ProgramFolder, TheCommandLineCanNameAnother)
{
    EXPECT_EQ(dataDirArgument({"LedraEnt2"}), "");
    EXPECT_EQ(dataDirArgument({"LedraEnt2", "--data-dir", "/tmp/x"}), "/tmp/x");
    EXPECT_EQ(dataDirArgument({"LedraEnt2", "--data-dir=/srv/ledra"}), "/srv/ledra");
    // The option without a value gives the same empty answer as no option.
    EXPECT_EQ(dataDirArgument({"LedraEnt2", "--data-dir"}), "");
}
