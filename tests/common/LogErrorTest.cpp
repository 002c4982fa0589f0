/*
 * Writes log entries through TLogError and parses the day's file back into stamps and messages. A
 * clock passed in as a function fixes the time, which makes file names and stamps predictable and
 * lets one test step over midnight. The last test starts this same program again as child
 * processes, which run a disabled test as writers, while threads here write to the same file. It
 * relies on every message being different, so that counting the distinct ones shows a lost or
 * damaged entry.
 */
#include "common/log/TLogError.h"

#include "support/TempDir.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using ledra::TLogError;

namespace {

// A missing file reads as empty, which the parser below turns into no entries.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Entry {
    QString stamp;
    QString message;
};

// Entries are CR LF, stamp, CR LF, message; messages here hold no line break.
std::vector<Entry> entries(const QByteArray& log)
{
    std::vector<Entry> out;
    // For two entries the parts are CR, stamp CR, message CR, stamp CR, message. Part 0 comes from
    // the leading line break, so the stamps sit at the odd indices and each message follows its
    // stamp.
    const QList<QByteArray> parts = log.split('\n');
    EXPECT_TRUE(log.isEmpty() || log.startsWith("\r\n"));
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        QByteArray stamp = parts[i];
        EXPECT_TRUE(stamp.endsWith('\r'));
        stamp.chop(1);
        QByteArray message = parts[i + 1];
        // This CR belongs to the line break that opens the next entry; the last message in the
        // file has none.
        if (message.endsWith('\r'))
            message.chop(1);
        out.push_back({QString::fromUtf8(stamp), QString::fromUtf8(message)});
    }
    return out;
}

const QString kSuffix = QStringLiteral("UnhandleException.log");

TEST(TLogError, FileNamesUseTheFolderAndFixedDigits)
{
    const QDate day(2024, 3, 5);
    struct Case {
        const char* folder;
        const char* name;
    };
    // The slash between the folder and LogError must appear once, whether the folder ends with
    // one, does not, or is the root itself. Month 3 and day 5 are padded to two digits.
    for (const Case& c :
         {Case{"/data", "/data/LogError/20240305UnhandleException.log"}, Case{"/data/", "/data/LogError/20240305UnhandleException.log"},
          Case{"/", "/LogError/20240305UnhandleException.log"}})
        EXPECT_EQ(TLogError::fileName(QLatin1String(c.folder), day, kSuffix), QLatin1String(c.name)) << c.folder;
}

TEST(TLogError, EntriesAreStampedTextWithoutZeroBytes)
{
    ledra::test::TempDir dir;
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 3, 7));
    const QString path = TLogError::fileName(dir.path(), at.date(), kSuffix);
    {
        // The logger asks this function for the time, so every stamp in the test has to be equal.
        TLogError log(dir.path(), kSuffix, false, [&] { return at; });
        EXPECT_EQ(log.currentFileName(), path);
        log.WriteLine(QStringLiteral("错误: 连接已断开"));
        log.WriteLog("");
        // The explicit length carries the zero character into the string; without it the text
        // would end after "a". The logger drops the zero and keeps what follows.
        log.WriteLine(QString::fromUtf16(u"a\0b", 3));
    }
    {
        // A second logger on the same day has to append. If it started the file anew, only one of
        // the four entries would be left.
        TLogError again(dir.path(), kSuffix, true, [&] { return at; });
        again.WriteLog("second run");
    }
    const QByteArray log = readAll(path);
    EXPECT_FALSE(log.contains('\0'));
    const std::vector<Entry> e = entries(log);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].message, QStringLiteral("错误: 连接已断开"));
    EXPECT_EQ(e[1].message, QString());
    EXPECT_EQ(e[2].message, QStringLiteral("ab"));
    EXPECT_EQ(e[3].message, QStringLiteral("second run"));
    for (const Entry& x : e) {
        EXPECT_EQ(x.stamp, e[0].stamp);
        // Only the time part is fixed here; the form of the date before it is left open.
        EXPECT_TRUE(x.stamp.endsWith(QStringLiteral(" 14:03:07"))) << x.stamp.toStdString();
    }
    // An empty entry is CR LF, the stamp and CR LF.
    EXPECT_TRUE(log.contains("\r\n" + e[0].stamp.toUtf8() + "\r\n\r\n"));
}

TEST(TLogError, EachDayHasItsOwnFile)
{
    ledra::test::TempDir dir;
    QDateTime at(QDate(2024, 3, 5), QTime(23, 59, 59));
    // The clock captures the variable by reference, so assigning to it moves the logger's time.
    TLogError log(dir.path(), kSuffix, true, [&] { return at; });
    const QString first = TLogError::fileName(dir.path(), QDate(2024, 3, 5), kSuffix);
    const QString second = TLogError::fileName(dir.path(), QDate(2024, 3, 6), kSuffix);
    log.WriteLine(QStringLiteral("before midnight"));
    at = QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1));
    // Passing midnight alone creates nothing; the new file appears with the first entry of the new
    // day.
    EXPECT_FALSE(QFile::exists(second));
    log.WriteLine(QStringLiteral("after midnight"));
    EXPECT_TRUE(QFile::exists(second));
    // One hour later is still 6 March, so this entry joins the previous one in the second file.
    at = at.addSecs(3600);
    log.WriteLine(QStringLiteral("later"));

    const std::vector<Entry> a = entries(readAll(first));
    const std::vector<Entry> b = entries(readAll(second));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].message, QStringLiteral("before midnight"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].message, QStringLiteral("after midnight"));
    EXPECT_EQ(b[1].message, QStringLiteral("later"));
}

TEST(TLogError, AFolderThatCannotBeMadeThrows)
{
    ledra::test::TempDir dir;
    const QString notAFolder = dir.file(QStringLiteral("plain"));
    // A plain file occupies the folder's path, so no LogError folder can be made below it.
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    try {
        // The constructor itself has to throw. FAIL is reached only if it does not, and an
        // exception of another type would pass this handler and fail the test.
        TLogError log(notAFolder, kSuffix, true);
        FAIL() << "no exception";
    } catch (const ledra::LogFolderError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Cannot create directory:") + notAFolder + QStringLiteral("/LogError"));
    }
}

// Run only as a child of WritersInThreadsAndProcessesKeepEveryEntryWhole.
TEST(TLogErrorChild, DISABLED_Writer)
{
    const QString folder = qEnvironmentVariable("LEDRA_LOG_CHILD_DIR");
    const QString tag = qEnvironmentVariable("LEDRA_LOG_CHILD_TAG");
    // Without the variables set by the parent this test has no folder to write to, so it stops
    // when someone runs the disabled tests by hand.
    ASSERT_FALSE(folder.isEmpty());
    TLogError log(folder, kSuffix, false);
    // The count must stay equal to kPerThread in the parent test, which expects that many entries
    // from each child.
    for (int i = 0; i < 100; ++i)
        log.WriteLine(tag + u'-' + QString::number(i) + QString(40, u'x'));
}

TEST(TLogError, WritersInThreadsAndProcessesKeepEveryEntryWhole)
{
    ledra::test::TempDir dir;
    constexpr int kProcesses = 3, kThreads = 4, kPerThread = 100;

    std::vector<std::unique_ptr<QProcess>> children;
    for (int p = 0; p < kProcesses; ++p) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDRA_LOG_CHILD_DIR"), dir.path());
        env.insert(QStringLiteral("LEDRA_LOG_CHILD_TAG"), QStringLiteral("p%1").arg(p));
        child->setProcessEnvironment(env);
        // start() does not wait for the child, so the children can write while the threads below
        // do. The filter picks the one writer test, and the second option is needed because it is
        // disabled.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=TLogErrorChild.DISABLED_Writer"), QStringLiteral("--gtest_also_run_disabled_tests")});
        children.push_back(std::move(child));
    }
    {
        // Two kinds of sharing in one process: four threads use one logger, and the main thread
        // writes to the same file through another.
        TLogError shared(dir.path(), kSuffix, true);
        TLogError other(dir.path(), kSuffix, false);
        std::vector<std::thread> threads;
        // The number is captured by value because the loop changes it while the threads run.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&shared, t] {
                for (int i = 0; i < kPerThread; ++i)
                    shared.WriteLine(QStringLiteral("t%1-%2").arg(t).arg(i) + QString(40, u'x'));
            });
        for (int i = 0; i < kPerThread; ++i)
            other.WriteLine(QStringLiteral("o-%1").arg(i) + QString(40, u'x'));
        // The threads hold a reference to the shared logger, so they must end before the block
        // destroys it.
        for (auto& t : threads)
            t.join();
    }
    // All children have to finish before the file is read, or their missing entries would look
    // like lost ones.
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    }

    QFile dayFile(TLogError::fileName(dir.path(), QDate::currentDate(), kSuffix));
    QSet<QString> seen;
    for (const Entry& e : entries(readAll(dayFile.fileName()))) {
        // The fixed tail reveals a message that was cut short or mixed with another.
        EXPECT_TRUE(e.message.endsWith(QString(40, u'x'))) << e.message.toStdString();
        seen.insert(e.message);
    }
    // Three children, four threads and the main thread with 100 entries each make 800. The tags p,
    // t and o with their numbers keep the messages distinct, so the set merges none of them.
    EXPECT_EQ(seen.size(), (kProcesses + kThreads + 1) * kPerThread);
}

} // namespace
