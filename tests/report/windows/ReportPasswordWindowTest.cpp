// The report window's passwords offscreen: a report with a format password
// refused without it and opened with it, the format page asked once per
// window, the file password asked before anything shows, and the password
// dialogs' own checks.
#include "bills/BillFixture.h"

#include "report/engine/workbook/ReportPasswords.h"
#include "report/program/ui/PasswordDialogs.h"
#include "report/program/ui/TfmReportMain.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

class ReportPasswordWindow : public testing::Test {
protected:
    // A report with the given passwords and data pages, saved to a file.
    QString saved(const QString& filePassword, const QString& formatPassword, int dataPages)
    {
        TlcSheetBook book;
        book.SetCellText(0, 0, 0, QStringLiteral("资产负债表"));
        for (int i = 0; i < dataPages; ++i)
            book.AddDataPage();
        SetPassword(book, ReportPassword::File, filePassword);
        SetPassword(book, ReportPassword::Format, formatPassword);
        const QString name = dir.file(QStringLiteral("r%1.exl").arg(++files));
        book.SaveToFile(name);
        return name;
    }
    // The window answering each password question from the queue (nothing:
    // Cancel), counting the questions.
    void script(TfmReportMain& w)
    {
        w.questions.enterPassword = [this](ReportPassword kind, const QString&) -> std::optional<QString> {
            asked.append(kind);
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }

    test::TempDir dir;
    int files = 0;
    client::TdmClient dm{dir.path()};
    test::ScriptedMessages messages;
    QList<QString> answers;
    QList<ReportPassword> asked;
};

TEST_F(ReportPasswordWindow, AFormatPasswordIsRefusedWithoutItAndOpensWithIt)
{
    const QString noPages = saved({}, QStringLiteral("Fmt-9"), 0);
    {
        TfmReportMain w(dm);
        script(w);
        answers = {QStringLiteral("fmt-9")};
        EXPECT_FALSE(w.openBook(noPages));
        EXPECT_TRUE(messages.contains(u"您输入的口令不正确，请输入正确的口令。")) << messages.all().toStdString();
        EXPECT_TRUE(w.reports().isEmpty()) << "nothing opened";
        answers = {QStringLiteral("Fmt-9")};
        EXPECT_TRUE(w.openBook(noPages));
        ASSERT_EQ(w.reports().size(), 1);
        EXPECT_TRUE(w.activeReport()->formatUnlocked());
        EXPECT_EQ(w.activeReport()->book().GetCellText(0, 0, 0), QStringLiteral("资产负债表"));
    }
    // With data pages: opens on page 1, the format page asks once.
    const QString withPages = saved({}, QStringLiteral("Fmt-9"), 3);
    TfmReportMain w(dm);
    script(w);
    asked.clear();
    ASSERT_TRUE(w.openBook(withPages));
    TfmChildForm& r = *w.activeReport();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(r.book().activePage(), 1);
    answers = {QStringLiteral("wrong")};
    EXPECT_FALSE(r.turnToPage(0));
    EXPECT_EQ(r.book().activePage(), 1) << "a wrong entry leaves the page where it was";
    answers = {QStringLiteral("Fmt-9")};
    EXPECT_TRUE(r.turnToPage(0));
    EXPECT_TRUE(r.turnToPage(2));
    EXPECT_TRUE(r.turnToPage(0));
    EXPECT_EQ(asked.size(), 2) << "asked once more after the wrong entry, then never again";
}

TEST_F(ReportPasswordWindow, TheFilePasswordIsAskedFirstAndCancelOpensNothingWithoutAMessage)
{
    const QString name = saved(QStringLiteral("File-1"), {}, 1);
    TfmReportMain main(dm);
    script(main);
    main.questions.newPassword = [](ReportPassword kind, bool) -> std::optional<QString> {
        return kind == ReportPassword::File ? QStringLiteral("New-2") : QStringLiteral("Lock-3");
    };
    EXPECT_FALSE(main.openBook(name));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_TRUE(main.reports().isEmpty());
    answers = {QStringLiteral("File-1")};
    EXPECT_TRUE(main.openBook(name));
    EXPECT_EQ(asked, (QList<ReportPassword>{ReportPassword::File, ReportPassword::File}));

    // Setting the file password from the command and the format lock on the
    // format page; unlock removes it.
    TfmChildForm& w = *main.activeReport();
    w.setFilePassword();
    EXPECT_TRUE(PasswordMatches(w.book(), ReportPassword::File, QStringLiteral("New-2")));
    EXPECT_EQ(messages.last(), QStringLiteral("文件口令设置成功。"));
    ASSERT_TRUE(w.turnToPage(1));
    w.lockFormat(); // only on the format page
    EXPECT_FALSE(HasPassword(w.book(), ReportPassword::Format));
    ASSERT_TRUE(w.turnToPage(0));
    w.lockFormat();
    EXPECT_TRUE(PasswordMatches(w.book(), ReportPassword::Format, QStringLiteral("Lock-3")));
    EXPECT_EQ(messages.last(), QStringLiteral("报表文件的格式密码设置成功。"));
    w.unlockFormat();
    EXPECT_FALSE(HasPassword(w.book(), ReportPassword::Format));
}

// The report file the client names on the command line: opened without a
// file name (saving asks, the file stays), its file password asked first
// (refused: the window closes again); a missing file and an unreadable one
// each show their message. The main window's caption names the file.
TEST_F(ReportPasswordWindow, TheCommandLinesReportOpensAsATemplateWithItsPasswords)
{
    TfmReportMain w(dm);
    script(w);
    const QString file = saved(QStringLiteral("k1"), QString(), 1);
    answers = {QStringLiteral("k1")};
    w.openClientFile(file);
    ASSERT_EQ(w.reports().size(), 1);
    EXPECT_EQ(asked, QList<ReportPassword>{ReportPassword::File});
    TfmChildForm& r = *w.reports().first();
    EXPECT_TRUE(r.fileName().isEmpty()) << "saving asks for a name";
    EXPECT_FALSE(r.book().history.CanUndo());
    EXPECT_EQ(r.book().sheet(0).cell(0, 0)->text, QStringLiteral("资产负债表"));
    EXPECT_TRUE(w.fullUI());
    EXPECT_TRUE(w.windowTitle().endsWith(file));
    EXPECT_TRUE(messages.shown.isEmpty());

    // A refused file password closes the new window again.
    answers = {QStringLiteral("wrong")};
    messages.answers = {};
    EXPECT_FALSE(w.openFromCommandLine(file));
    EXPECT_EQ(w.reports().size(), 1);

    struct Case {
        QString file;
        QString message;
        int windows;
        bool full;
    };
    QFile junk(dir.file(QStringLiteral("junk.exl")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a report");
    junk.close();
    const Case cases[] = {
        {dir.file(QStringLiteral("gone.exl")), QStringLiteral("不能打开报表文件 %1 ，请检查文件是否被删除。"), 0, false},
        {dir.file(QStringLiteral("junk.exl")), QStringLiteral("打开报表模板文件 %1 出错，请检查模板文件是否存在！"), 1, true},
    };
    for (const Case& c : cases) {
        TfmReportMain main(dm);
        script(main);
        main.openClientFile(c.file);
        EXPECT_EQ(messages.last(), c.message.arg(c.file));
        EXPECT_EQ(main.reports().size(), c.windows) << "an unreadable file leaves the empty window";
        EXPECT_EQ(main.fullUI(), c.full);
        EXPECT_TRUE(main.windowTitle().endsWith(c.file));
    }
}

TEST_F(ReportPasswordWindow, TheNewPasswordMustBeConfirmed)
{
    TfmlcSetFilePassword dialog(ReportPassword::Format, true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置报表文件格式口令"));
    EXPECT_FALSE(dialog.current()->isEnabled());
    EXPECT_FALSE(dialog.current()->text().isEmpty()) << "a placeholder while a password is set";
    dialog.newPassword()->setText(QStringLiteral("a1"));
    dialog.confirmation()->setText(QStringLiteral("a2"));
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages.last(), QStringLiteral("新口令与确认口令不一致，请重新输入确认口令。"));
    dialog.confirmation()->setText(QStringLiteral("a1"));
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.password(), QStringLiteral("a1"));
    TfmlcCheckFilePassword check(ReportPassword::File, QStringLiteral("/tmp/x.exl"));
    EXPECT_EQ(check.windowTitle(), QStringLiteral("请输入文件口令"));
    EXPECT_EQ(check.passwordBox()->echoMode(), QLineEdit::Password);
}

} // namespace
