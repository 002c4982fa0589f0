// The report editing dialogs: the count's range, the text that must not be
// empty, the keys defined, moved, removed and given checked values on a
// data page, and the formula list with its file.
#include "bills/BillFixture.h"

#include "report/engine/workbook/SheetBook.h"
#include "report/program/ui/EditingDialogs.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

// The range and empty checks run on the OK button: a refused input leaves a message and keeps the
// dialog from being accepted.
TEST(EditingDialogs, CountsAndTextsAreChecked)
{
    test::ScriptedMessages messages;
    TfmlcInsertCell count(0);
    EXPECT_EQ(count.windowTitle(), QStringLiteral("请输入要插入的行"));
    // 256 is one above the limit. The box itself has to take it, so the refusal comes from OK,
    // which also puts the count back to 1.
    count.countBox()->setValue(256);
    count.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请输入一个 1 到 255 之间的数字。"));
    EXPECT_EQ(count.countBox()->value(), 1);
    EXPECT_NE(count.result(), QDialog::Accepted);
    // 255 is the highest count accepted, so the range includes its upper end.
    count.countBox()->setValue(255);
    count.okButton()->click();
    EXPECT_EQ(count.result(), QDialog::Accepted);

    // The first argument names the value and also starts the message, so "表页标题" gives "表页标题不能为空。"
    // when the text is empty.
    TfmlcSetValueEdit1 text(QStringLiteral("表页标题"), QString());
    text.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("表页标题不能为空。"));
    EXPECT_NE(text.result(), QDialog::Accepted);
}

TEST(EditingDialogs, TheCellsDialogAnswersTheModeOfItsOption)
{
    TfmModifyForm remove(false);
    EXPECT_EQ(remove.windowTitle(), QStringLiteral("删除"));
    EXPECT_EQ(remove.option(0)->text(), QStringLiteral("右侧单元格左移"));
    // The modes do not follow the order of the options: option 2 answers 3 and option 3 answers 2.
    // Code using the dialog must therefore read mode(), not the option's index.
    const int modes[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        remove.option(i)->setChecked(true);
        EXPECT_EQ(remove.mode(), modes[i]) << i;
    }
    EXPECT_EQ(TfmModifyForm(true).option(0)->text(), QStringLiteral("活动单元格右移"));
}

TEST(EditingDialogs, KeysAreDefinedMovedRemovedAndFilledWithCheckedValues)
{
    test::ScriptedMessages messages;
    TlcSheetBook book;
    {
        // The second argument picks the dialog's task: 0 defines keys, 1 removes them and 2 fills
        // in their values.
        TfmSetRptKey define(book, 0);
        EXPECT_FALSE(define.apply(-1, 0)) << "no selected cell";
        define.option(4)->setChecked(true); // 月
        EXPECT_TRUE(define.apply(2, 1));
    }
    EXPECT_EQ(book.GetKeyPosition(4), std::make_pair(2, 1));
    {
        TfmSetRptKey define(book, 0);
        define.option(4)->setChecked(true);
        // Key 4 already sits at (2, 1). Defining it again replaces that position, since a key has
        // one place. The same dialog then defines key 3, so apply can be called repeatedly.
        define.apply(3, 1); // moved
        define.option(3)->setChecked(true);
        define.apply(1, 1); // 年
    }
    EXPECT_EQ(book.GetKeyPosition(4), std::make_pair(3, 1));
    book.AddDataPage();
    // Values are entered with data page 1 active, and the GetKeyValue(1, …) calls below read them
    // from that page.
    book.setActivePage(1);
    // An empty third item means the value passes. The month takes 12 but not 13, an empty month is
    // allowed, and the year takes 0 but not letters.
    const std::tuple<int, const char*, const char*> checks[] = {
        {3, "0", ""},
        {4, "13", "关键字 月 输入错误"},
        {4, "12", ""},
        {5, "32", "关键字 日 输入错误"},
        {6, "5", "关键字 季 输入错误"},
        {3, "x", "关键字 年 输入错误"},
        {4, "", ""},
    };
    for (const auto& [type, value, error] : checks)
        EXPECT_EQ(keyValueError(type, QString::fromUtf8(value)), QString::fromUtf8(error)) << type << value;
    {
        TfmSetRptKey values(book, 2);
        EXPECT_FALSE(values.valueBox(1)->isEnabled()) << "no unit-name key";
        values.valueBox(3)->setText(QStringLiteral("2026"));
        values.valueBox(4)->setText(QStringLiteral("13"));
        // The year 2026 is valid by itself, but the month 13 makes apply refuse the whole input.
        EXPECT_FALSE(values.apply(0, 0));
        EXPECT_EQ(messages.last(), QStringLiteral("关键字 月 输入错误"));
        EXPECT_TRUE(book.GetKeyValue(1, 3).isEmpty()) << "nothing stored before all checks pass";
        // The dialog keeps its other texts after the refusal, so correcting the month is enough
        // for the year to be stored with it.
        values.valueBox(4)->setText(QStringLiteral("12"));
        EXPECT_TRUE(values.apply(0, 0));
    }
    EXPECT_EQ(book.GetKeyValue(1, 4), QStringLiteral("12"));
    EXPECT_EQ(book.GetKeyValue(1, 3), QStringLiteral("2026"));
    book.setActivePage(0);
    {
        TfmSetRptKey remove(book, 1);
        // Key type 1 was not defined, so there is nothing to tick for it.
        EXPECT_FALSE(remove.tick(1)->isEnabled());
        remove.tick(3)->setChecked(true);
        // Removal goes by the ticks, not by the cell passed in: the year sits at (1, 1), yet (0,
        // 0) removes it.
        remove.apply(0, 0);
    }
    EXPECT_EQ(book.GetKeyTypes(), std::set<int>{4});
}

TEST(EditingDialogs, TheFormulaListNamesEachFormulaByItsCell)
{
    test::TempDir dir;
    TlcSheetBook book;
    // Positions are zero-based with the column first: column 27, row 2 is AB3, and column 1, row 3
    // is B4.
    book.SetFormula(27, 2, QStringLiteral("QM('1001','m','')"));
    book.SetFormula(1, 3, QStringLiteral("AB3*2"));
    // AB3 comes before B4 although its column is the later one.
    EXPECT_EQ(formulaLines(book, 0), (QStringList{QStringLiteral("AB3=QM('1001','m','')"), QStringLiteral("B4=AB3*2")}));
    TfmFormulaList list(book);
    EXPECT_TRUE(list.save(dir.file(QStringLiteral("f"))));
    // The name was given as "f", so save adds ".txt". The file is opened without text mode to keep
    // the "\r\n" line ends visible to the comparison.
    QFile f(dir.file(QStringLiteral("f.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("AB3=QM('1001','m','')\r\nB4=AB3*2\r\n"));
    // A book without formulas has nothing to write, and save answers false.
    TlcSheetBook empty;
    EXPECT_FALSE(TfmFormulaList(empty).save(dir.file(QStringLiteral("g"))));
}

} // namespace
