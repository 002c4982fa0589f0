// The formula definition dialog's syntax check, the function guide over the
// shipped guide file, and a formula defined from the window as one step.
#include "bills/BillFixture.h"

#include "report/program/ui/FormulaDialogs.h"
#include "report/program/ui/TfmReportMain.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

// The macro must expand to a string literal, because the compiler joins it with the path that
// follows.
const QString kGuide = QStringLiteral(LEDRA_SOURCE_DIR "/src/report/templates/Exlfuc.INI");

TEST(FormulaDialogs, TheDefinitionChecksItsSyntaxBeforeOK)
{
    test::ScriptedMessages messages;
    TlcSheetBook book;
    // Empty text passes. An unclosed call and two operators in a row do not.
    const std::tuple<const char*, bool> cases[] = {{"", true}, {"QM('1001','m','')+B3", true}, {"FS('1001',", false}, {"1+*2", false}};
    for (const auto& [text, passes] : cases) {
        TFormExpDialog dialog(book, QStringLiteral("B4"), QString::fromUtf8(text));
        // The message list is shared by the cases, so it is emptied for each one to see only its
        // own message.
        messages.shown.clear();
        dialog.okButton();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, passes) << text;
        EXPECT_EQ(messages.shown.isEmpty(), passes) << text << ": a failed check shows the analyzer's message";
    }
    TFormExpDialog dialog(book, QStringLiteral("B4"), QStringLiteral("1+2"));
    dialog.syntaxButton();
    EXPECT_EQ(messages.last(), QStringLiteral("语法正确!"));
    // The callback replaces the guide window with a fixed answer. The call it returns goes after
    // the existing text, so "1+2" becomes "1+2+JE('6001','m')".
    dialog.functionGuide = [] { return QStringLiteral("+JE('6001','m')"); };
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == u"函数向导")
            b->click();
    EXPECT_EQ(dialog.formulaBox()->text(), QStringLiteral("1+2+JE('6001','m')"));
}

TEST(FormulaDialogs, TheGuideShowsAFunctionAndItsParameterDialogWritesTheInput)
{
    test::TempDir dir;
    client::TdmClient dm(dir.path());
    TFormExpGuide guide(dm, kGuide);
    // Rows 0 and 1 are both chosen below, so the test stops here if either is missing.
    ASSERT_GE(guide.categories()->count(), 2);
    EXPECT_EQ(guide.categories()->item(0)->text(), QStringLiteral("财务函数"));
    guide.next(); // nothing chosen: stays
    // The guide is never shown, so isVisible would be false for every child. isVisibleTo asks
    // whether the button would appear along with the guide.
    EXPECT_FALSE(guide.referenceButton()->isVisibleTo(&guide));
    guide.categories()->setCurrentRow(0);
    ASSERT_GT(guide.functions()->count(), 0);
    guide.functions()->setCurrentRow(0); // FS
    guide.next();
    EXPECT_EQ(guide.functionKind(), 1);
    EXPECT_TRUE(guide.referenceButton()->isVisibleTo(&guide));
    int asked = 0;
    // Only kind 1 gets a call back, so the text in the input box also proves that the guide passed
    // on the chosen function's kind.
    guide.parameterDialog = [&](int kind) {
        ++asked;
        return kind == 1 ? QStringLiteral("FS('1001',3,'D','','','','','',1 )") : QString();
    };
    guide.reference();
    EXPECT_EQ(guide.inputBox()->text(), QStringLiteral("FS('1001',3,'D','','','','','',1 )"));
    // Another category has no parameter dialogs.
    guide.back();
    guide.categories()->setCurrentRow(1);
    guide.functions()->setCurrentRow(0);
    guide.next();
    EXPECT_FALSE(guide.referenceButton()->isVisibleTo(&guide));
    // Called directly although its button is hidden: the count stays at 1, so the method itself
    // does not ask for parameters here.
    guide.reference();
    EXPECT_EQ(asked, 1);
}

TEST(FormulaDialogs, AFormulaDefinedInTheWindowIsOneStep)
{
    test::TempDir dir;
    client::TdmClient dm(dir.path());
    test::ScriptedMessages messages;
    TfmReportMain main(dm);
    QString asked;
    // The callback stands in for the definition dialog and records the cell reference it is given.
    main.questions.formulaEditor = [&](const QString& reference, const QString&) {
        asked = reference;
        return QStringLiteral("QM('1001','m','')");
    };
    TfmChildForm& w = *main.NewReport();
    // The rectangle is left, top, right, bottom, so this selects the single cell B4.
    w.select({1, 3, 1, 3});
    w.editFormula();
    EXPECT_EQ(asked, QStringLiteral("B4"));
    EXPECT_EQ(w.book().sheet(0).cell(1, 3)->kind, ckFormula);
    EXPECT_EQ(w.book().GetFormulaText(1, 3), QStringLiteral("QM('1001','m','')"));
    EXPECT_EQ(w.book().history.UndoNames(), QStringList{QStringLiteral("定义公式")});
    w.undo();
    // Undo may remove the cell or only its formula, and both are accepted. The null check must
    // come first because the second half reads the cell.
    EXPECT_TRUE(w.book().sheet(0).cell(1, 3) == nullptr || w.book().sheet(0).cell(1, 3)->kind != ckFormula);
}

} // namespace
