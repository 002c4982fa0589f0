// The template dialogs offscreen on a copy of the shipped library: the
// picker's lists, the manager adding, renaming and deleting templates and
// industries (duplicates refused before the library is touched), the name
// dialog's checks, and "报表模板" opening the chosen template.
#include "bills/BillFixture.h"

#include "report/program/TemplateLibrary.h"
#include "report/program/ui/TemplateDialogs.h"
#include "report/program/ui/TfmReportMain.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

// The shipped templates in the source tree, found through a path compiled in. The tests copy from
// here and make their changes in the temporary folder.
const QString kSource = QStringLiteral(LEDRA_SOURCE_DIR "/src/report/templates");
const QString kIndustry = QStringLiteral("2006年会计准则");

// Each test gets its own copy of the library and its own message script, so one test may rename or
// delete templates without disturbing another.
class TemplateDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // The relative paths are kept, so the index file and the "mouldboard" folder lie together
        // as in the source folder.
        for (const QString& f :
             {QStringLiteral("ldrTemplate.ini"), QStringLiteral("mouldboard/2006年会计准则/资产负债表.exl"),
              QStringLiteral("mouldboard/2006年会计准则/利润表.exl"), QStringLiteral("mouldboard/2006年会计准则/现金流量表.exl"),
              QStringLiteral("mouldboard/2006年会计准则/利润分配表.exl")}) {
            // QFile::copy creates no folders, so the target's folder is made first. A failed copy
            // ends SetUp, and the test body is not run.
            QDir().mkpath(QFileInfo(dir.file(f)).path());
            ASSERT_TRUE(QFile::copy(kSource + u'/' + f, dir.file(f)));
        }
    }
    // Root of the copied library. Both tests hand its path to TemplateLibrary.
    test::TempDir dir;
    // Takes the place of the message boxes: last() gives the text shown last, and answers holds
    // the replies to questions.
    test::ScriptedMessages messages;
};

TEST_F(TemplateDialogs, ThePickerListsTheIndustriesAndTheirTemplates)
{
    TemplateLibrary library(dir.path());
    TfmlcTempSelectTemplate picker(library);
    EXPECT_EQ(picker.industryBox()->currentText(), kIndustry);
    EXPECT_EQ(picker.templateBox()->count(), 4);
    EXPECT_EQ(picker.templateBox()->currentText(), QStringLiteral("资产负债表"));

    // "报表模板" opens the chosen one without a file name; nothing chosen warns.
    client::TdmClient dm(dir.path());
    TfmReportMain main(dm);
    main.setTemplateFolder(dir.path());
    // Replaces the modal picker. Returning true stands for OK, and the choice goes back through
    // the two references.
    main.templatePicker = [](const TemplateLibrary&, QString& industry, QString& name) {
        industry = kIndustry;
        name = QStringLiteral("利润表");
        return true;
    };
    main.chooseTemplate();
    // An ASSERT, because the active report is dereferenced on the next line.
    ASSERT_EQ(main.reports().size(), 1);
    EXPECT_EQ(main.activeReport()->book().sheet(0).cell(0, 0)->text, QStringLiteral("利润表"));
    // OK with an empty name: the warning has to come from chooseTemplate() itself, as no dialog is
    // there to check.
    main.templatePicker = [](const TemplateLibrary&, QString&, QString& name) {
        name.clear();
        return true;
    };
    main.chooseTemplate();
    EXPECT_EQ(messages.last(), QStringLiteral("必须选择行业名称和模板名称。"));
}

TEST_F(TemplateDialogs, TheManagerAddsRenamesAndDeletes)
{
    TemplateLibrary library(dir.path());
    TfmlcTempCustom manager(library);
    QList<std::pair<QString, QString>> entries;
    // Stands in for the name dialog. Each call takes the first waiting entry; with none left it
    // returns false, as if cancelled, so entries is filled before every add() and change().
    manager.askEntry = [&](int, int, QString& name, QString& path) {
        if (entries.isEmpty())
            return false;
        std::tie(name, path) = entries.takeFirst();
        return true;
    };
    EXPECT_EQ(manager.list()->currentItem()->text(), kIndustry);
    // Page 0 lists the industries. next() goes on to the templates of the selected one, with the
    // first template current, which the path label shows.
    manager.next();
    EXPECT_EQ(manager.page(), 1);
    EXPECT_EQ(manager.pathLabel()->text(),
              QStringLiteral("路    径：") + dir.path() + QStringLiteral("/mouldboard/") + kIndustry + QStringLiteral("/资产负债表.exl"));
    // A duplicate name is refused before the library is touched.
    entries = {{QStringLiteral("利润表"), kSource + QStringLiteral("/mouldboard/2006年会计准则/利润表.exl")}};
    manager.add();
    EXPECT_EQ(messages.last(), QStringLiteral("“利润表 ”已在行业列表中存在，请重新输入"));
    EXPECT_EQ(library.templates(kIndustry).size(), 4);
    entries = {{QStringLiteral("月报"), kSource + QStringLiteral("/mouldboard/2006年会计准则/利润表.exl")}};
    manager.add();
    // The copy is named after the template, 月报.exl, and not after its source 利润表.exl.
    EXPECT_EQ(library.templateFile(kIndustry, QStringLiteral("月报")), QStringLiteral("月报.exl"));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("mouldboard/2006年会计准则/月报.exl"))));
    // Renamed: the file keeps its name.
    manager.list()->setCurrentRow(4);
    // The four shipped templates hold rows 0 to 3, so the added one is row 4. A rename gives no
    // path.
    entries = {{QStringLiteral("季报"), QString()}};
    manager.change();
    EXPECT_EQ(library.templateFile(kIndustry, QStringLiteral("季报")), QStringLiteral("月报.exl"));
    // Deleted after the question.
    messages.answers = {forms::mrYes};
    // The answer is queued beforehand because remove() asks during the call. The question shows
    // the new name 季报, while the file that goes is 月报.exl.
    manager.remove();
    EXPECT_EQ(messages.last(), QStringLiteral("您真的要删除模板 季报 ？"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("mouldboard/2006年会计准则/月报.exl"))));
    EXPECT_EQ(manager.list()->count(), 4);
    // An industry renamed moves its files.
    manager.back();
    // After back() the list holds industries again, so the same change() now renames the industry.
    entries = {{QStringLiteral("新准则"), QString()}};
    manager.change();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("mouldboard/新准则/利润表.exl"))));
    EXPECT_EQ(library.templates(QStringLiteral("新准则")).size(), 4);

    // The name dialog's checks.
    TfmlcTempCustomSet ask(1, 0, QString(), QString());
    // With both boxes empty, the missing name is reported first.
    ask.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请输入名称"));
    ask.nameBox()->setText(QStringLiteral("x"));
    ask.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请选择或输入模板文件路径"));
    // Neither click closed the dialog with an accepted result.
    EXPECT_NE(ask.result(), QDialog::Accepted);
}

} // namespace
