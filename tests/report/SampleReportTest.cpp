// The sample report shipped with the program opens and computes: its data
// page for December, the gross profit and margin of its input cells.
#include "report/engine/workbook/SheetBook.h"

#include <gtest/gtest.h>

using namespace ledra::report;

TEST(SampleReport, TheShippedReportOpensAndComputesItsDataPage)
{
    TlcSheetBook book;
    book.LoadFromFile(QStringLiteral(LEDRA_SOURCE_DIR "/src/report/samples/示例报表.exl"));
    ASSERT_EQ(book.pageCount(), 2);
    EXPECT_EQ(book.sheet(0).cell(0, 0)->text, QStringLiteral("销售毛利示例"));
    EXPECT_EQ(book.GetKeyValue(1, 4), QStringLiteral("12"));
    book.sheet(1).setText(1, 3, QStringLiteral("20000"));
    const auto errors = book.CalcAllPages();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front().message.toStdString());
    EXPECT_EQ(book.sheet(1).cell(1, 5)->displayText, QStringLiteral("12500"));
    EXPECT_EQ(book.sheet(1).cell(1, 6)->displayText, QStringLiteral("62.5"));
    EXPECT_EQ(book.sheet(1).cell(1, 8)->displayText, QStringLiteral("27500"));
}
