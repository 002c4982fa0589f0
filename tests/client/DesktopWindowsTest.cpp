// The shell's desktop windows: the calculator, the calendar, the input
// boxes, the report program's start, the system log and the welcome
// window; the ones that reach the server against a real one.
#include "basedata/BaseDataFixture.h"
#include "client/ClientFixture.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "common/routines/ConfigFile.h"
#include "common/text/Cp936.h"
#include "modules/desktop/Calculator.h"
#include "modules/desktop/BarChart.h"
#include "modules/desktop/CalendarPage.h"
#include "modules/desktop/TfrmDraw.h"
#include "modules/desktop/TfrmInputBoxes.h"
#include "controls/edits/BtnEdit.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/desktop/EventLog.h"
#include "modules/desktop/GraphFace.h"
#include "modules/desktop/TfrmGraphFace.h"
#include "modules/desktop/InputBoxes.h"
#include "modules/desktop/ReportLauncher.h"
#include "modules/desktop/TFrmCalendar.h"
#include "modules/desktop/TfrmCalc.h"
#include "modules/desktop/TfrmShellDialogs.h"
#include "modules/desktop/TfrmSysEnventLog.h"
#include "modules/desktop/TfrmWarnList.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"
#include "protocol/client/ServerConnection.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::desktop;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;
using ledra::test::TestEngine;

namespace {

// Keys of the calculator as the user presses them: digits, ".", "+-"
// (sign), operators, "=", "B" (backspace), "C", "S" (sqrt), "%", "R" (1/x).
void keys(Calculator& calc, const QString& sequence)
{
    // "=", "B" and "C" have methods of their own, the rest goes through press(). The sign key is
    // written "~" in the sequences, because "+" and "-" must fall through to tagOfCharacter() as
    // operators. A new letter for a key needs a branch before that last one.
    for (QChar k : sequence) {
        if (k == u'=')
            calc.equals();
        else if (k == u'B')
            calc.backspace();
        else if (k == u'C')
            calc.clear();
        else if (k == u'S')
            calc.press(Calculator::kSqrt);
        else if (k == u'%')
            calc.press(Calculator::kPercent);
        else if (k == u'R')
            calc.press(Calculator::kReciprocal);
        else if (k == u'~')
            calc.press(Calculator::kSign);
        else
            calc.press(Calculator::tagOfCharacter(k));
    }
}

} // namespace

// Each row types a sequence into a new calculator and compares the text shown and the number
// behind it separately. The two can differ: after "1.2." the text keeps both dots while the entry
// is still 1.2.
TEST(CalculatorKeys, OneOperationAtATimeOnTheTextShown)
{
    struct Case {
        // The value the calculator opens with counts as the first operand: 12.5 followed by "*2="
        // gives 25.
        double start;
        const char* keys;
        // The text holds fourteen characters, the minus included. Fourteen digits followed by "~"
        // would need fifteen, so the last digit goes: 12345678901234 becomes -1234567890123, and
        // the entry follows the shortened text.
        const char* display;
        double entry;
    } cases[] = {
        {12.5, "*2=", "25", 25},
        {0, "2+3=", "5", 5},
        {0, "2+3==", "10", 10}, // the pending "+" applies again to the new entry
        {0, "1/0=", "0", 0},    // nothing changes
        {0, "007", "7", 7},
        {0, ".", "0.", 0},
        {0, "9S", "3", 3},
        {0, "50%", "0.5", 0.5},
        {0, "4R", "0.25", 0.25},
        {0, "0R", "0", 0}, // 1/0 refused, the entry stays
        {0, "123B", "12", 12},
        {0, "12C", "0", 0},
        {0, "5~", "-5", -5},
        {0, "5~~", "5", 5},
        {0, "1.2.", "1.2.", 1.2}, // no number: the entry keeps its value
        {0, "12345678901234", "12345678901234", 12345678901234.0},
        {0, "123456789012345", "12345678901234", 12345678901234.0}, // a fifteenth digit is ignored
        {0, "12345678901234~", "-1234567890123", -1234567890123.0}, // the minus fits
    };
    for (const Case& c : cases) {
        Calculator calc(c.start);
        keys(calc, QString::fromLatin1(c.keys));
        EXPECT_EQ(calc.display(), QString::fromLatin1(c.display)) << c.keys;
        // The entry is a computed double, so it is compared with a tolerance of a few last bits,
        // while the text above must match exactly.
        EXPECT_DOUBLE_EQ(calc.entry(), c.entry) << c.keys;
    }
    // Computing alone does not change result(): after "*2=" the display has 25, but only take()
    // hands it over. Without take(), as in the second calculator, result() is still the starting
    // 12.5.
    Calculator taken(12.5);
    keys(taken, QStringLiteral("*2="));
    taken.take();
    EXPECT_DOUBLE_EQ(taken.result(), 25);
    Calculator cancelled(12.5);
    keys(cancelled, QStringLiteral("*2="));
    EXPECT_DOUBLE_EQ(cancelled.result(), 12.5);
    // The root of a negative number is refused the way 1/0 is: the entry stays at -4. Here the
    // error text is checked as well, so the refusal must also be reported.
    Calculator root(0);
    keys(root, QStringLiteral("4~S"));
    EXPECT_FALSE(root.lastError().isEmpty());
    EXPECT_DOUBLE_EQ(root.entry(), -4);
}

// The same rules through real key events: "=" and plain Return compute, Ctrl+Return takes the
// value and closes, Escape closes without taking it.
TEST(CalculatorWindow, KeysPressTheirButtonsAndCtrlEnterTakesTheValue)
{
    // Created before the forms, so that it outlives them and a message raised by either is
    // recorded instead of waiting for a click.
    ScriptedMessages messages;
    TfrmCalc form(12.5);
    form.show();
    QTest::keyClicks(&form, QStringLiteral("*2"));
    QTest::keyClick(&form, Qt::Key_Equal);
    EXPECT_EQ(form.display()->text(), QStringLiteral("25"));
    QTest::keyClick(&form, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(form.logic().result(), 25);

    TfrmCalc escaped(3);
    escaped.show();
    QTest::keyClicks(&escaped, QStringLiteral("+4"));
    // Return without Ctrl only computes: 3+4 shows 7 and the window stays for the Escape that
    // follows.
    QTest::keyClick(&escaped, Qt::Key_Return);
    EXPECT_EQ(escaped.display()->text(), QStringLiteral("7"));
    QTest::keyClick(&escaped, Qt::Key_Escape);
    // The display had reached 7, but Escape does not take it, so the caller still gets the 3 it
    // passed in.
    EXPECT_DOUBLE_EQ(escaped.logic().result(), 3);
    EXPECT_NE(escaped.button(QStringLiteral("选入")), nullptr);
}

// A move keeps the day where the new month has it and shortens it where it does not: 31 January
// 2023 goes to 28 February, 31 March to 30 April. At the ends of the year list the month still
// turns while the year stays.
TEST(CalendarPageMoves, ListsAndButtonsKeepAValidDay)
{
    struct Case {
        QDate start;
        const char* move;
        // The whole date is compared, so the year is checked with the month: December 2023 moves
        // on to January 2024, but December 2050 goes to January 2050, because the list has no
        // later year.
        QDate expected;
    } cases[] = {
        {QDate(1980, 1, 15), "previousMonth", QDate(1980, 12, 15)}, // no year before the list's first
        {QDate(2050, 12, 15), "nextMonth", QDate(2050, 1, 15)},     {QDate(2023, 1, 31), "nextMonth", QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), "previousMonth", QDate(2024, 2, 28)},  {QDate(2023, 3, 31), "nextMonth", QDate(2023, 4, 30)},
        {QDate(2023, 12, 31), "nextMonth", QDate(2024, 1, 31)},     {QDate(1980, 6, 1), "previousYear", QDate(1980, 6, 1)},
        {QDate(2024, 2, 29), "nextYear", QDate(2025, 2, 28)},
    };
    for (const Case& c : cases) {
        CalendarPage page(c.start);
        const QString move = QString::fromLatin1(c.move);
        // Any text not matched here runs nextYear(), so a new kind of move in the table needs its
        // own branch, or it would quietly test the wrong button.
        if (move == u"previousMonth")
            page.previousMonth();
        else if (move == u"nextMonth")
            page.nextMonth();
        else if (move == u"previousYear")
            page.previousYear();
        else
            page.nextYear();
        EXPECT_EQ(page.date(), c.expected) << c.start.toString(Qt::ISODate).toStdString() << " " << c.move;
    }
}

namespace {

// The calendar grid with its cell drawing reachable.
struct CellPainter : TJxcCnCalendar {
    // Paints one day alone, so that a coloured pixel found in the picture can only come from that
    // day and not from a neighbour or the grid's head.
    QImage cell(QDate date) const
    {
        // Pixels of this format read back with full alpha, as qRgb() builds its colours, so the
        // two can be compared directly.
        QImage image(120, 40, QImage::Format_RGB32);
        // A new QImage has undefined contents; without the fill the counts and comparisons below
        // would depend on leftover memory.
        image.fill(Qt::white);
        QPainter p(&image);
        paintCell(&p, image.rect(), date);
        return image;
    }
};

// Counts exact matches only. Smoothed edges of letters have mixed colours and are not counted,
// which is why the tests ask for more than zero pixels and never for a certain number.
int pixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

} // namespace

TEST(CalendarWindow, DrawsWeekendsFestivalsAndLunarDays)
{
    CellPainter grid;
    grid.setCurrentPage(2023, 6);
    // The first of June is selected so that none of the days painted below is the selected one,
    // whose highlight could change the colours.
    grid.setSelectedDate(QDate(2023, 6, 1));
    grid.SetCnVisible(true);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 191, 0);
    // 22 June 2023 is a Thursday, so its red must come from the festival and not from a weekend.
    // The Wednesday before it is the counter-check that an ordinary day has none.
    EXPECT_GT(pixelsOf(grid.cell(QDate(2023, 6, 22)), red), 0) << "端午节 is red";
    EXPECT_EQ(pixelsOf(grid.cell(QDate(2023, 6, 21)), red), 0) << "a Wednesday is plain";
    EXPECT_GT(pixelsOf(grid.cell(QDate(2023, 6, 24)), green), 0) << "Saturday is green";
    EXPECT_GT(pixelsOf(grid.cell(QDate(2023, 6, 25)), red), 0) << "Sunday is red";
    // The lunar text widens what a day draws.
    const QImage withLunar = grid.cell(QDate(2023, 6, 21));
    // Only this switch changes between the two paintings of 21 June, so any difference between the
    // pictures is the lunar text.
    grid.SetCnVisible(false);
    EXPECT_NE(withLunar, grid.cell(QDate(2023, 6, 21)));

    // The window: today selected, the lists follow the buttons, and it draws.
    TFrmCalendar form(QDate(2023, 1, 23));
    form.resize(640, 420);
    form.lunarBox()->setChecked(true);
    EXPECT_TRUE(form.calendar()->CnVisible());
    // The button has to move the month list and the grid together: from 23 January 2023 the list
    // shows 2 and the selected day becomes 23 February.
    form.button(QStringLiteral("下一月"))->click();
    EXPECT_EQ(form.monthList()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(form.calendar()->selectedDate(), QDate(2023, 2, 23));
    // This goes the other way, from the list to the grid: choosing 2004 in the year list must turn
    // the page of the calendar.
    form.yearList()->setCurrentIndex(form.yearList()->findText(QStringLiteral("2004")));
    EXPECT_EQ(form.calendar()->yearShown(), 2004);
    form.show();
    const QImage shot = form.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The grabbed picture may come in another pixel format, so it is converted before its pixels
    // are compared with an exact colour.
    EXPECT_GT(pixelsOf(shot.convertToFormat(QImage::Format_RGB32), red), 0) << "Sundays and festivals show in red";
    // The picture is written only when the variable names a folder. It is for looking at, and no
    // check depends on it.
    if (const QByteArray dir = qgetenv("LEDRA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("calendar.png")));
}

TEST(InputBoxRules, PricesReconciliationAndTheRememberedRange)
{
    struct PriceCase {
        const char* text;
        // An empty refusal means the price is accepted. 0.000001 is refused as zero while 0.01
        // passes, and "12.5元" passes although text follows the number.
        const char16_t* refusal;
    } prices[] = {{"", u"请输入单价。"},    {"  ", u"请输入单价。"}, {"0.000001", u"单价不能为零。"},
                  {"0", u"单价不能为零。"}, {"0.01", u""},           {"12.5元", u""}};
    for (const PriceCase& c : prices)
        EXPECT_EQ(priceInputRefusal(QString::fromUtf8(c.text)), QString::fromUtf16(c.refusal)) << c.text;

    // The second pair of amounts has to mirror the first: 100, 50 against 50, 100 balances, while
    // 100, 50 against 100, 50 below does not. The first argument only chooses between the
    // automatic and the manual title.
    const ReconcileResult ok = reconcileResult(true, 100, 50, 50, 100);
    EXPECT_TRUE(ok.balanced);
    EXPECT_EQ(ok.title, QStringLiteral("自动对账已完成，其中"));
    EXPECT_EQ(ok.hint, QStringLiteral("流水账与对账单金额相符，对账成功"));
    EXPECT_EQ(ok.journalDebit, QStringLiteral("100.00"));
    const ReconcileResult off = reconcileResult(false, 100, 50, 100, 50);
    EXPECT_FALSE(off.balanced);
    EXPECT_EQ(off.title, QStringLiteral("手动对账已完成，其中"));
    EXPECT_EQ(off.hint, QStringLiteral("流水账与对账单金额不符，对账失败"));

    // Both choices below share this object; it is the only way the range gets from the first to
    // the second.
    RememberedDateRange memory;
    QString refusal;
    // Nothing is remembered yet, so the choice opens with the given period and with keep off. The
    // range is carried over once keep is set and finish() has accepted it.
    DateRangeChoice first(QDate(2024, 3, 1), QDate(2024, 3, 31), memory);
    EXPECT_FALSE(first.keep);
    first.begin = QDate(2024, 1, 5);
    first.end = QDate(2024, 2, 6);
    first.keep = true;
    EXPECT_TRUE(first.finish(true, refusal));
    DateRangeChoice second(QDate(2024, 5, 1), QDate(2024, 5, 31), memory);
    EXPECT_TRUE(second.keep);
    EXPECT_EQ(second.begin, QDate(2024, 1, 5)) << "the remembered range wins over the period";
    second.begin = QDate(2024, 9, 1);
    second.end = QDate(2024, 8, 1);
    // The order of the dates is checked even when the box is cancelled: 1 September to 1 August
    // gives false and sets the refusal text, so a caller has to expect a refusal on both ways out.
    EXPECT_FALSE(second.finish(false, refusal));
    EXPECT_EQ(refusal, QStringLiteral("输入开始日期不能大于结束日期!")) << "cancelling with a wrong order still says so";
}

// The report program gets its log-in as positional values, so their order and count are part of
// the contract between the two programs. A value added or moved here has to be moved on the
// receiving side too.
TEST(ReportProgramArguments, TenValuesWithTheTokenOfADirectConnectionAlsoAfterTheRelay)
{
    client::LoginValues login;
    // The blank and the quotes must arrive unchanged: the values form a list with one element
    // each, so nothing is quoted or escaped.
    login.LoginServerName = QStringLiteral("srv \"1\"");
    login.LoginConnectMode = QStringLiteral("0");
    login.CurrentAccountSetName = QStringLiteral("测试账套");
    login.CurrentDbName = QStringLiteral("ledra_test");
    login.LoginOperatorName = QStringLiteral("管理员");
    login.LoginOperatorId = QStringLiteral("0000000001");
    login.LoginDate = QDate(2024, 3, 9);
    EXPECT_EQ(reportProgramArguments(login, QStringLiteral("10.0.0.9"), QStringLiteral("tok"), QStringLiteral("a.exl")),
              (QStringList{QStringLiteral("srv \"1\""), QStringLiteral("0"), QStringLiteral("0&&&@@@"), QStringLiteral("tok"),
                           QStringLiteral("测试账套"), QStringLiteral("ledra_test"), QStringLiteral("管理员"), QStringLiteral("0000000001"),
                           QStringLiteral("2024-03-09"), QStringLiteral("a.exl")}));
    // In mode "1" the address argument takes the place of the server name, and the mode sent is
    // "0" again. The relay's own address and alias do not show up in the first four values, which
    // are the ones compared.
    login.LoginConnectMode = QStringLiteral("1");
    login.LoginRelayIP = QStringLiteral("10.1.1.1");
    login.LoginRelayAlias = QStringLiteral("总部");
    // Through the relay: the address the relay gave, a direct connection and the token.
    EXPECT_EQ(reportProgramArguments(login, QStringLiteral("10.0.0.9"), QStringLiteral("tok"), QString()).mid(0, 4),
              (QStringList{QStringLiteral("10.0.0.9"), QStringLiteral("0"), QStringLiteral("0&&&@@@"), QStringLiteral("tok")}));

    struct FolderCase {
        // The trade chooses the folder. A trade without a folder of its own, such as "3", gives an
        // empty path, and so does a blank file name even where the trade is known.
        const char* trade;
        const char* file;
        const char16_t* folder;
    } folders[] = {{"1", "a.exl", u"/p/mouldboard/商品流通企业/"},
                   {"2", "a.exl", u"/p/mouldboard/工业企业/"},
                   {"5", "a.exl", u"/p/mouldboard/2006年会计准则/"},
                   {"3", "a.exl", u""},
                   {"1", "  ", u""}};
    for (const FolderCase& c : folders)
        EXPECT_EQ(reportTemplateFolder(QStringLiteral("/p"), QString::fromLatin1(c.trade), QString::fromLatin1(c.file)),
                  QString::fromUtf16(c.folder))
            << c.trade;
}

// The report program is taken from the program folder, else from beside
// the client (where the build puts it).
TEST(ReportLauncher, TheReportProgramIsFoundInTheProgramFolderOrBesideTheClient)
{
    // Both folders start empty, and the answer is then an empty path, which is how a caller learns
    // that the program is not installed.
    test::TempDir programFolder, beside;
    EXPECT_TRUE(reportProgramPath(programFolder.path(), beside.path()).isEmpty());
    auto place = [](const QString& folder) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(kReportProgram)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // A file just written is normally not executable, so the permission is set to make it pass
        // for a program.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return file.fileName();
    };
    const QString besideClient = place(beside.path());
    EXPECT_EQ(reportProgramPath(programFolder.path(), beside.path()), besideClient);
    // Placed second, while the copy beside the client is still there, so the next check shows
    // which folder wins and not merely that a file is found.
    const QString inProgramFolder = place(programFolder.path());
    EXPECT_EQ(reportProgramPath(programFolder.path(), beside.path()), inProgramFolder) << "the program folder's comes first";
}

// A statement's template is taken from the program folder when it is
// there, else from beside the client, where the build installs the
// templates: the menu's statements open although the client's data folder
// holds none.
TEST(ReportLauncher, AStatementsTemplateIsFoundInTheProgramFolderOrBesideTheClient)
{
    test::TempDir programFolder, beside;
    const QString sub = QStringLiteral("mouldboard/2006年会计准则/");
    // Returns the folder and not the file, with the closing slash of sub kept, because that is the
    // form reportTemplateFolder() answers in.
    const auto place = [&](const QString& folder) {
        // Opening a file for writing does not create missing folders, so the path has to exist
        // first.
        QDir().mkpath(QDir(folder).filePath(sub));
        QFile file(QDir(folder).filePath(sub + QStringLiteral("资产负债表.exl")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QDir(folder).filePath(sub);
    };
    // Asked anew before each check, since the answer depends on which files exist at that moment.
    // Trade "5" leads to the folder named in sub.
    const auto folder = [&] {
        return reportTemplateFolder(programFolder.path(), QStringLiteral("5"), QStringLiteral("资产负债表.exl"), beside.path());
    };
    // Unlike the lookup of the program, which answers with an empty path when nothing is found,
    // this one still gives a folder.
    EXPECT_EQ(folder(), QDir(programFolder.path()).filePath(sub)) << "none anywhere: the program folder's path is named";
    const QString besideClient = place(beside.path());
    EXPECT_EQ(folder(), besideClient);
    const QString inProgramFolder = place(programFolder.path());
    EXPECT_EQ(folder(), inProgramFolder) << "the program folder's comes first";
}

using DesktopWithServer = test::LoggedInClientTest;

// Runs the start twice, without and with a program file, and then plays the report program's part
// by redeeming the token on connections of its own.
TEST_P(DesktopWithServer, TheReportProgramGetsAOneTimeTokenOrIsReportedMissing)
{
    QStringList started;
    // Takes the place of the real process start: it records the program and its arguments and
    // reports success, so no process is launched. An empty list afterwards proves that the start
    // was never reached.
    auto starter = [&](const QString& program, const QStringList& arguments, const QString&) {
        started = QStringList{program} + arguments;
        return true;
    };
    EXPECT_FALSE(OpenReportProgram(dm(), QStringLiteral("利润表.exl"), starter));
    EXPECT_TRUE(messages.last().contains(u"没有安装")) << messages.all().toStdString();
    EXPECT_TRUE(started.isEmpty());

    const QString program = QDir(dm().programFolder()).filePath(QString::fromLatin1(kReportProgram));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    dm().login().LoginConnectMode = QStringLiteral("0");
    ASSERT_TRUE(OpenReportProgram(dm(), QStringLiteral("利润表.exl"), starter));
    // Eleven entries: the program itself, put in front by the starter, and the ten arguments.
    ASSERT_EQ(started.size(), 11);
    EXPECT_EQ(started.first(), program);
    // The token is the fourth argument, and the program in front of the list moves it to index 4.
    const QString token = started.at(4);
    EXPECT_FALSE(token.isEmpty());

    // The report program redeems the token once, on the same account set.
    auto report = client->server->connectToAccountSet();
    EXPECT_TRUE(report->call(u"RedeemReportToken", {token}).result.toBool());
    // A second connection is used so that the refusal shows the server remembering the token as
    // spent, and not just the first connection.
    auto again = client->server->connectToAccountSet();
    EXPECT_FALSE(again->call(u"RedeemReportToken", {token}).result.toBool()) << "a token serves one log-in";
    EXPECT_FALSE(again->call(u"RedeemReportToken", {token + QStringLiteral("x")}).result.toBool());
}

// Follows one log object through export, clearing and an empty range. An export logs an event of
// its own, so the counts depend on when query() was last called.
TEST_P(DesktopWithServer, TheLogExportsToAFileAndClearsExactlyWhatWasExported)
{
    client::SysEventLogWrite(dm(), QStringLiteral("事件甲"));
    client::SysEventLogWrite(dm(), QStringLiteral("事件乙"));
    SysEventLog log(dm());
    ASSERT_EQ(log.query(), 0);
    // Taken before the export, which adds an event of its own to the log; a count read later could
    // be higher than the number of rows in the file.
    const qsizetype listed = log.rowCount();
    ASSERT_GE(listed, 2);
    const QString path = client->folder.file(QStringLiteral("a.txt.txt"));
    ASSERT_TRUE(log.exportTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is in code page 936 with CR LF line ends, so it must be decoded before the Chinese
    // text can be compared.
    const QStringList lines = cp936::decode(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("系统日志导出"));
    // The heads line carries an extra CR before its line end: splitting at CR LF leaves one CR on
    // the text, and the file's readers get it too.
    EXPECT_EQ(lines.value(1), QStringLiteral("\t\tID\t\tDATE\t\tHOSTNAME\tetion\tEVENT\tetionID\r"));
    EXPECT_TRUE(lines.value(2).startsWith(u"\t1\t")) << lines.value(2).toStdString();
    EXPECT_EQ(lines.size(), listed + 3); // title, heads, rows, the empty rest after the last line end
    EXPECT_EQ(log.eventText, dm().GetServerMessage(8005));

    // After the export the export itself is logged; a clearing now exports
    // the listing again and clears it, and keeps what came after.
    ASSERT_EQ(log.query(), 0);
    // Written after query(), so it is in the log but not in the listing. Clearing by listing must
    // leave it alone; clearing the whole table would lose it unexported.
    client::SysEventLogWrite(dm(), QStringLiteral("清除前写入"));
    QString error;
    const QString message = log.exportAndClear(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), &error);
    ASSERT_FALSE(message.isEmpty()) << error.toStdString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("日志已清空，导出文件为")));
    EXPECT_TRUE(QFile::exists(log.exportFile())) << log.exportFile().toStdString();
    EXPECT_TRUE(message.endsWith(log.exportFile()));
    QStringList left;
    // The rows are read without another query(), so exportAndClear() must have listed the log
    // again itself. What remains is the event written after the listing, then the one the export
    // logged.
    for (qsizetype r = 0; r < log.rowCount(); ++r)
        left.append(log.cell(r, u"EVENT").toString());
    EXPECT_EQ(left, (QStringList{QStringLiteral("清除前写入"), dm().GetServerMessage(8005)}));

    // Nothing listed: nothing written, nothing cleared, the last file named.
    log.beginDate = QStringLiteral("2000-01-01");
    log.endDate = QStringLiteral("2000-01-02");
    ASSERT_EQ(log.query(), 0);
    // An export with no rows writes no file, so the message must name the file of the export
    // before it.
    const QString before = log.exportFile();
    EXPECT_EQ(log.exportAndClear(QDateTime::currentDateTime()), QStringLiteral("日志已清空，导出文件为") + before);
    log.beginDate.clear();
    log.endDate.clear();
    ASSERT_EQ(log.query(), 0);
    // With the limits gone the same two events are listed: the empty run neither removed them nor
    // logged an export of its own.
    EXPECT_EQ(log.rowCount(), 2);
}

// The log grows without bound: the window lists it a page at a time, and
// an export still writes every listed event, numbered on across the pages.
TEST_P(DesktopWithServer, TheLogListsInPagesAndExportsEveryPage)
{
    constexpr int kEvents = 1234;
    // The log already holds events from the log-in and the server, which would shift the
    // numbering, so it is emptied first.
    test::runOnAccountSet(*client, QStringLiteral("DELETE FROM Xt_SysLog"));
    // The statement counts from 1 to 1234 by itself and names the events e1 to e1234, so an
    // event's text tells its number in the export. One statement also spares 1234 separate
    // inserts.
    test::runOnAccountSet(*client,
                          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                         "INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) "
                                         "SELECT '2024-01-05 10:00:00', 'pc1', '0000000001', '管理员', 'e' || i FROM n")
                              .arg(kEvents));
    auto* window = new TfrmSysEnventLog(dm());
    // An ASSERT that fails leaves the test at once; the guard closes the window on that way out
    // too.
    const auto closing = qScopeGuard([window] { window->close(); });
    window->show();
    ASSERT_TRUE(window->cdsGetRecordSet.paged());
    ASSERT_TRUE(window->Main_GenGrid->Model().Paged());
    // The count covers the whole log although a single page has been read, so it cannot be used as
    // the number of rows in memory.
    EXPECT_EQ(window->logic().rowCount(), kEvents);
    EXPECT_EQ(window->cdsGetRecordSet.pages()->pagesRead(), 1) << "only the page shown is read";
    // If a page ever grew to hold all the events, this test would no longer cross a page border;
    // it then stops here instead of passing without meaning.
    ASSERT_LT(window->cdsGetRecordSet.pages()->pageRows(), kEvents);

    const QString chosen = client->folder.file(QStringLiteral("all"));
    window->exportTo(chosen);
    EXPECT_EQ(messages.last(), dm().GetServerMessage(8004));
    QFile file(chosen + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = cp936::decode(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), kEvents + 3);
    for (int n : {1, 500, 501, kEvents}) {
        // Each line starts with a tab, so field 0 is empty, the running number is field 1 and the
        // event's text field 6.
        const QStringList fields = lines.at(n + 1).split(u'\t');
        EXPECT_EQ(fields.value(1), QString::number(n));
        EXPECT_EQ(fields.value(6), QStringLiteral("e%1").arg(n));
    }
}

TEST_P(DesktopWithServer, TheInputBoxesRefuseAMissingPriceAndGiveBackWhatWasTyped)
{
    TfrmInputBox price(dm(), controls::TDataType::dtPrice);
    // show() returns at once, where exec() would block the test until the dialog is closed.
    price.show();
    price.edtInput->SetText(QString());
    price.btnOk->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请输入单价。"));
    EXPECT_TRUE(price.isVisible()) << "the dialog stays open";
    // Each refusal leaves the dialog usable, so one window goes through empty, too small and
    // accepted in turn.
    price.edtInput->SetText(QStringLiteral("0.000001"));
    price.btnOk->click();
    EXPECT_EQ(messages.last(), QStringLiteral("单价不能为零。"));
    price.edtInput->SetText(QStringLiteral("0.01"));
    price.btnOk->click();
    EXPECT_EQ(price.result(), QDialog::Accepted);
    TfrmInputBox text(dm(), controls::TDataType::dtString);
    text.show();
    text.btnOk->click();
    EXPECT_EQ(text.result(), QDialog::Accepted) << "any other kind takes an empty text";

    Tinput_box2 box;
    box.show();
    box.Edit1->setText(QStringLiteral("typed"));
    QTest::keyClick(&box, Qt::Key_Escape);
    // Escape leaves result at 0, but the typed text stays in the box. A caller has to look at
    // result before using the text.
    EXPECT_EQ(box.result, 0);
    EXPECT_EQ(box.Edit1->text(), QStringLiteral("typed"));

    TfrmMultiMsgBox reconciled(reconcileResult(true, 100, 50, 50, 100));
    EXPECT_EQ(reconciled.labCheckHint->text(), QStringLiteral("流水账与对账单金额相符，对账成功"));
    EXPECT_EQ(reconciled.labDailyLend->text(), QStringLiteral("50.00"));
}

TEST_P(DesktopWithServer, TheLogWindowAddsTxtToTheChosenName)
{
    client::SysEventLogWrite(dm(), QStringLiteral("窗口事件"));
    auto* window = new TfrmSysEnventLog(dm());
    QPointer<TfrmSysEnventLog> alive(window);
    window->show();
    ASSERT_GT(window->logic().rowCount(), 0);
    // The chosen name already ends in .txt, and the ending is still added, which gives a.txt.txt.
    const QString chosen = client->folder.file(QStringLiteral("a.txt"));
    window->exportTo(chosen);
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral(".txt")));
    EXPECT_EQ(messages.last(), dm().GetServerMessage(8004));
    // An empty name writes no success message but another one, 2262 in place of 8004.
    window->exportTo(QString());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2262));
    window->close();
}

// 日期选择 asks the dates in the condition box and lists that range; a
// listing the server refuses says why and keeps the rows shown.
TEST_P(DesktopWithServer, TheLogsDatesComeFromTheConditionBoxAndARefusedListingSaysWhy)
{
    client::SysEventLogWrite(dm(), QStringLiteral("窗口事件"));
    auto* window = new TfrmSysEnventLog(dm());
    const auto closing = qScopeGuard([window] { window->close(); });
    window->show();
    ASSERT_GT(window->logic().rowCount(), 0);
    // The range is set before the box opens and the box is confirmed unchanged, so the same dates
    // coming back show that it was filled from them.
    window->logic().beginDate = QStringLiteral("2000-01-01");
    window->logic().endDate = QStringLiteral("2000-01-02");
    bool asked = false;
    // Has to be arranged before the click: the click does not return while the modal box is open,
    // so the answer must already be waiting. The flag tells a box that was confirmed from one that
    // never opened.
    test::whenModal<forms::TfrmCondBox>([&asked](forms::TfrmCondBox& box) {
        asked = true;
        box.btnOKClick();
    });
    window->btnDate->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(window->logic().beginDate, QStringLiteral("2000-01-01"));
    EXPECT_EQ(window->logic().endDate, QStringLiteral("2000-01-02"));
    EXPECT_EQ(window->logic().rowCount(), 0) << "nothing was logged in 2000";

    window->logic().beginDate.clear();
    window->logic().endDate.clear();
    // Lists everything again without limits, so that there are rows on show which the refused
    // listing could lose.
    window->Query();
    const qsizetype listed = window->cdsGetRecordSet.recordCount();
    ASSERT_GT(listed, 0);
    // Emptied so that the single message counted below can only come from the refused listing.
    messages.shown.clear();
    // This is no date, so the listing fails. The message must name the text, and the rows from the
    // listing before must still be there.
    window->logic().beginDate = QStringLiteral("abc");
    window->Query();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.last().contains(u"abc")) << messages.last().toStdString();
    EXPECT_EQ(window->cdsGetRecordSet.recordCount(), listed);
}

TEST_P(DesktopWithServer, TheWelcomeWindowStopsShowingOnlyWhenTicked)
{
    const QString folder = dm().programFolder();
    {
        TfrmWelcome form(dm());
        form.show();
        form.gbExit->click();
        // The default "unset" comes back only when the setting is missing, so leaving the box
        // unticked must write nothing at all.
        EXPECT_EQ(ReadConfig(folder, u"SHOWWELCOME", QStringLiteral("unset")), QStringLiteral("unset"));
    }
    // A new window is needed because the first was closed by its button. Ticking alone is not what
    // is checked: the setting is read after the closing click.
    TfrmWelcome form(dm());
    form.show();
    EXPECT_EQ(TfrmWelcome::guideLines().size(), 12);
    form.cbxShow->setChecked(true);
    form.gbExit->click();
    EXPECT_EQ(ReadConfig(folder, u"SHOWWELCOME"), QStringLiteral("1"));
}

TEST_P(DesktopWithServer, TheWarningListWaitsForAnOpenedSetListsStockWarningsAndKeepsItsLogInSwitch)
{
    // The refusal is silent: false comes back and no message is shown, so a call at log-in does
    // not disturb the user of a new account set.
    EXPECT_FALSE(ShowWarnList(dm(), nullptr)) << "the account set is not opened yet";
    EXPECT_TRUE(messages.shown.isEmpty());
    // Marks the account set as opened, the condition ShowWarnList() was missing above.
    dm().WriteSysValue(QStringLiteral("iniover"), QStringLiteral("1"));
    TfrmWarnList form(dm());
    form.selectKind(0);
    EXPECT_EQ(form.ProcName, QStringLiteral("Suc_BB_Spwar"));
    EXPECT_TRUE(form.lblInfo->text().startsWith(u"当前是[库存报警]列表,共有[0]条满足条件的记录")) << form.lblInfo->text().toStdString();
    form.chbSet->click();
    // The options are read from the server again, so the comparison shows that the click was
    // stored and not just kept in memory. Comparing with the box itself works whichever way the
    // click switched it.
    dm().LoadSysOptions();
    EXPECT_EQ(dm().SysOption(80), form.chbSet->isChecked());

    // Regression: the tree's nodes were cut in a small window.
    form.resize(240, 200);
    form.show();
    // Lets the pending resize and layout events run; before that the viewport could still report
    // an older width.
    QApplication::processEvents();
    for (int i = 0; i < form.trvList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = form.trvList->topLevelItem(i);
        // A node fits when the indentation plus the width of its text is no wider than the
        // viewport. It is measured in the font in use, so the check holds for other fonts too.
        EXPECT_GE(form.trvList->viewport()->width(),
                  form.trvList->indentation() + form.trvList->fontMetrics().horizontalAdvance(node->text(0)))
            << node->text(0).toStdString();
    }
}

TEST(BarChartBounds, NiceBoundsTicksAndTheGridsThatDrawNothing)
{
    // The first two digits go up by one, even when the value is already round: 1234 gives 1300,
    // 1300 gives 1400, 500 gives 510. The single digits 5 and 0.05 stay as they are.
    const std::pair<double, double> nice[] = {{1234, 1300}, {1300, 1400}, {500, 510}, {99, 100},  {990, 1000},
                                              {0.95, 0.96}, {5, 5},       {45, 46},   {1.5, 1.6}, {0.05, 0.05}};
    for (const auto& [value, bound] : nice)
        EXPECT_DOUBLE_EQ(niceBound(value), bound) << value;
    // Ten equal steps make eleven labels, from the upper bound down. Between 1 and -1 a step is
    // 0.2, so index 5 is the middle and must read "0", not a rounding remainder.
    EXPECT_EQ(BarChartData::ticks(10, 0), (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(BarChartData::ticks(1, -1).value(5), QStringLiteral("0"));
    EXPECT_EQ(tickLabel(0.25), QStringLiteral("0.25"));

    EXPECT_FALSE(BarChartData::fromGrid({{"", "a"}, {"", "255"}}).has_value()) << "two rows draw nothing";
    EXPECT_FALSE(BarChartData::fromGrid({{""}, {""}, {"x"}}).has_value()) << "one column draws nothing";
    // The first row names the series, the second holds their colours, and each further row is a
    // category with its values. The colours have red in the lowest byte: 255 is pure red and
    // 16711680, which is 255 times 65536, pure blue.
    const auto data = BarChartData::fromGrid({{"", "借方", "贷方"}, {"", "255", "16711680"}, {"01", "1234", "-45"}, {"02", "", "x"}});
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->categories, (QStringList{"01", "02"}));
    EXPECT_EQ(data->series[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(data->series[1].colour, QColor(0, 0, 255));
    EXPECT_FALSE(data->series[1].values[1].has_value()) << "an unreadable cell is no value";
    // 1234 is raised to 1300, and -45 moves away from zero in the same way, to -46.
    EXPECT_EQ(data->bounds(), (std::pair<double, double>{1300, -46}));
    // Only the second series is asked for, whose one value is -45. The upper bound is then 0, so
    // the bars keep their base line in view.
    EXPECT_EQ(data->bounds({1}), (std::pair<double, double>{0, -46}));

    TfrmDraw combined(*data, QStringLiteral("会计科目比较"), false);
    ASSERT_EQ(combined.charts().size(), 1);
    auto* axis = qobject_cast<QValueAxis*>(combined.charts().first()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_DOUBLE_EQ(axis->max(), 1300);
    EXPECT_DOUBLE_EQ(axis->min(), -46);
    EXPECT_TRUE(axis->isGridLineVisible());
    combined.GridBtn->click(); // "显示格栅" off: drawn again without grid lines
    // The axis is fetched anew because the click draws the chart again, and the earlier pointer
    // may belong to a chart that is gone.
    axis = qobject_cast<QValueAxis*>(combined.charts().first()->axes(Qt::Vertical).value(0));
    EXPECT_FALSE(axis->isGridLineVisible());
    TfrmDraw bands(*data, QStringLiteral("分开"), true);
    EXPECT_EQ(bands.charts().size(), 2) << "one band per series, each with its own bounds";
}

TEST_P(DesktopWithServer, TheMonthlyComparisonShowsTheAccountsTwelveMonths)
{
    TDrawBarCWForm form(dm(), QStringLiteral("00000"), 0);
    EXPECT_EQ(form.Ptype_Label->text(), QStringLiteral("会计科目 : 全部科目"));
    // Two head rows and twelve months. The size is asserted because the checks below go into the
    // rows by index.
    ASSERT_EQ(form.poolGrid().size(), 14) << messages.all().toStdString();
    EXPECT_EQ(form.poolGrid().at(2), (QStringList{"01", "0", "0"}));
    EXPECT_EQ(form.poolGrid().at(13).value(0), QStringLiteral("12"));
    // The grid on show is turned round against the pool: there the months are rows, here the
    // amounts are, with their names in column 1 and January in column 2.
    EXPECT_EQ(form.Main_Grid->item(1, 1)->text(), QStringLiteral("借方金额"));
    EXPECT_TRUE(form.Main_Grid->item(1, 2)->text().isEmpty()) << "a zero stays empty";

    // "打印": the two labels as the head, the two rows of the grid as the body.
    test::TempDir templates;
    print::setTemplateFolder(templates.path());
    QStringList asked;
    // The hooks are shared by the whole program, so whatever is replaced here stays in force for
    // later tests until it is reset.
    auto& hooks = print::interaction();
    hooks.printerAvailable = [] { return false; };
    // Declining the printer ends the printing without output, while the note left in asked proves
    // that the question came up.
    hooks.choosePrinter = [&](QWidget*, QPrinter&) {
        asked << QStringLiteral("printer");
        return false;
    };
    hooks.notice = [&](QWidget*, const QString& text) { asked << text; };
    // Puts hooks and template folder back even when an ASSERT ends the test early. Declared after
    // the temporary folder, it runs before that folder is removed.
    auto restore = qScopeGuard([] {
        print::resetInteraction();
        print::setTemplateFolder(QString());
    });
    EXPECT_EQ(form.btnPrint->text(), QStringLiteral("打印(&P)"));
    form.btnPrint->click();
    EXPECT_EQ(asked.value(0), QStringLiteral("printer"));
    // Head and body are filled before the printer is chosen, so they can be examined although the
    // printing was declined.
    const DataPacket& head = forms::PrintHeadData();
    ASSERT_EQ(head.fieldCount(), 2);
    EXPECT_EQ(head.value(0, head.fieldIndex(u"表名")).toString(), QStringLiteral("图形比较-会计科目"));
    EXPECT_EQ(head.value(0, head.fieldIndex(u"项目")).toString(), QStringLiteral("会计科目 : 全部科目"));
    const DataPacket& body = forms::PrintBodyData();
    ASSERT_EQ(body.rowCount(), 2);
    EXPECT_EQ(body.value(0, 1).toString(), QStringLiteral("借方金额"));
    EXPECT_EQ(body.value(1, 1).toString(), QStringLiteral("贷方金额"));
    // Field 1 names the amount and the months follow from field 2, which puts December at 13.
    EXPECT_EQ(body.fieldIndex(u"十二月"), 13);
}

TEST(GraphFaceClicks, EveryClickOpensItsCaptionOnTheAreaShown)
{
    struct Case {
        int area; // 0: none chosen yet
        // Numbers such as 102 stand for report slots, which are counted from one: 102 is slot 3
        // and 103 slot 4. An empty caption means that the click opens nothing, as for the unknown
        // 999.
        int number;
        const char16_t* caption;
    } cases[] = {
        {0, 1202, u"进货单"},      {0, 111, u"部门进货明细表"},       {4, 1503, u"银行存取款"},
        {9, 102, u"银行票据管理"}, {9, 103, u"" /* slot 4 hidden */}, {4, 999, u""},
        {4, 2000, u"商    品"},    {1, 105, u"商品销售明细表"},       {2, 1301, u"" /* a sales flow is not on the stock page */},
        {5, 2203, u"操作员授权"},
    };
    for (const Case& c : cases) {
        GraphFace face;
        // Area 0 is never passed on; the row then tests the state the object starts in.
        if (c.area != 0)
            face.selectArea(c.area);
        EXPECT_EQ(face.captionOf(c.number), QString::fromUtf16(c.caption)) << c.area << "/" << c.number;
    }
    GraphFace face;
    // Page 3 is shown before any area is chosen, yet that is not the same as choosing area 3: slot
    // 12 has another label until selectArea(3) is called.
    EXPECT_EQ(face.page(), 3);
    EXPECT_EQ(face.slotLabel(12), QStringLiteral("部门商进货明细"));
    face.selectArea(3);
    EXPECT_EQ(face.slotLabel(12), QStringLiteral("部门进货明细"));
    // Index 2 of the list is area 3. Its picture carries the suffix only while it is selected and
    // loses it once area 9 is chosen.
    EXPECT_EQ(face.areaPicture(GraphFace::areas().at(2)), QStringLiteral("JXCGL_HOT_BLUE"));
    face.selectArea(9);
    EXPECT_TRUE(face.slotVisible(3));
    EXPECT_FALSE(face.slotVisible(4));
    EXPECT_EQ(face.areaPicture(GraphFace::areas().at(2)), QStringLiteral("JXCGL"));
}

TEST_P(DesktopWithServer, TheNavigatorOpensFunctionsThroughTheDispatcherAndDrawsItsPictures)
{
    QStringList opened;
    // The callback records the captions instead of opening functions, so the test sees what would
    // be opened and in which order.
    TfrmGraphFace face(dm(), [&](const QString& caption) { opened.append(caption); });
    face.resize(1024, 700);
    face.show();
    EXPECT_EQ(face.windowTitle(), QStringLiteral("主界面"));
    EXPECT_EQ(face.shownPage(), 3);
    EXPECT_EQ(face.reportLink(12)->text(), QStringLiteral("部门商进货明细"));
    face.areaButton(4)->click();
    EXPECT_EQ(face.shownPage(), 4);
    ASSERT_NE(face.flowButton(1503), nullptr);
    face.flowButton(1503)->click();
    face.areaButton(9)->click();
    face.areaButton(9)->click(); // the selected area again keeps its page
    EXPECT_EQ(face.shownPage(), 9);
    EXPECT_EQ(face.areaButton(9)->property("picture").toString(), QStringLiteral("CNGL_HOT_BLUE"));
    // isHidden() tells whether the link itself was hidden, apart from whether its parents are on
    // screen.
    EXPECT_TRUE(face.reportLink(4)->isHidden());
    face.reportLink(3)->click();
    face.baseLink(2001)->click();
    // Only the flow button, the report link and the base link add a caption; the clicks on areas
    // just turn the page. The blanks inside the last caption belong to it and must match.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("银行存取款"), QStringLiteral("银行票据管理"), QStringLiteral("客    户")}));

    // Every picture the window asks for is drawn, the selected one differently.
    EXPECT_NE(navigatorPicture(QStringLiteral("CNGL"), QSize(60, 30)).toImage(),
              navigatorPicture(QStringLiteral("CNGL_HOT_BLUE"), QSize(60, 30)).toImage());
    EXPECT_NE(navigatorPicture(QStringLiteral("CNGL"), QSize(60, 30)).toImage(),
              navigatorPicture(QStringLiteral("KCGL"), QSize(60, 30)).toImage());
    const QImage shot = face.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage blank(shot.size(), QImage::Format_RGB32);
    // A window that drew nothing would be one even colour, so a picture filled with its own corner
    // pixel is what it must differ from.
    blank.fill(shot.pixel(0, 0));
    EXPECT_NE(shot, blank);
    if (const QByteArray dir = qgetenv("LEDRA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("navigator.png")));
}

// Runs every TEST_P of the fixture once per engine; SetUp skips an engine that is not available.
// The plain TESTs above need no server and run once.
INSTANTIATE_TEST_SUITE_P(Engines, DesktopWithServer, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineTestName);
