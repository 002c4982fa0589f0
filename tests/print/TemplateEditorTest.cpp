// The template editor offscreen: columns switched off, reordered, retitled
// and resized, paper, margins and fonts changed, saved as "<name>.tpl" and
// used by the next print.
#include "PrintSample.h"

#include "print/PrintTemplate.h"
#include "print/TemplateEditor.h"
#include "support/TempDir.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::print;
using namespace ledra::test;

TEST(TemplateEditor, ChoosesOrdersAndSavesColumnsPaperAndFonts)
{
    // The template folder is a process-wide setting: the editor, the report and the second editor
    // further down all find "销售单.tpl" through it, so it has to be set before any of them is
    // created.
    TempDir dir;
    setTemplateFolder(dir.path());
    RecordedInteraction recorded;
    const DataPacket head = sampleHead();
    const DataPacket body = sampleBody(50);

    {
        // The editor lives in its own block so that it is gone before the file is read back; the
        // later checks can then rest only on what was saved.
        TemplateEditor editor(QStringLiteral("销售单.tpl"), head, body);
        EXPECT_EQ(editor.filePath(), dir.file(QStringLiteral("销售单.tpl")));
        QTableWidget* columns = editor.columnTable();
        ASSERT_EQ(columns->rowCount(), 5);
        // 行号 off; 金额 moved in front of 数量; 商品名称 retitled and widened.
        columns->item(0, 0)->setCheckState(Qt::Unchecked);
        // 金额 starts in row 4, and each call lifts it by one, so the second call has to name row 3.
        // The table then reads 行号, 商品名称, 金额, 数量, 单价, and the row numbers used below count on that
        // order.
        editor.moveColumn(4, -1);
        editor.moveColumn(3, -1);
        columns->item(1, 2)->setText(QStringLiteral("品名"));
        static_cast<QDoubleSpinBox*>(columns->cellWidget(1, 3))->setValue(70);
        // Row 2 is 金额 only because the moves came first. Its three decimals turn the sample's 1.25
        // into 1.250, which the PDF check looks for.
        columns->item(2, 5)->setText(QStringLiteral("#,##0.000"));
        editor.findChild<QComboBox*>(u"paper"_qs)->setCurrentText(QStringLiteral("A5"));
        // These two boxes are found by their visible text, so a change of wording in the editor
        // leaves them unticked and the landscape and carryRows checks fail.
        for (QCheckBox* box : editor.findChildren<QCheckBox*>())
            if (box->text() == u"横向" || box->text() == u"打印承前页、过次页")
                box->setChecked(true);
        editor.findChild<QLineEdit*>(u"title"_qs)->setText(QStringLiteral("销售出库单"));
        editor.findChild<QDoubleSpinBox*>(u"margin0"_qs)->setValue(25);
        QTableWidget* headFields = editor.headTable();
        ASSERT_EQ(headFields->rowCount(), 4);
        // Row 0 is 公司名称 and row 2 is 录单日期, in the order of sampleHead(). Index 1 of the combo box
        // is read back as below = true.
        headFields->item(0, 2)->setText(QStringLiteral("单位"));
        static_cast<QComboBox*>(headFields->cellWidget(0, 3))->setCurrentIndex(1);
        headFields->item(2, 0)->setCheckState(Qt::Unchecked);
        editor.findChild<QDoubleSpinBox*>(u"fontSize2"_qs)->setValue(12);
        ASSERT_TRUE(editor.save()) << recorded.notices.join(u'|').toStdString();
    }

    QString error;
    const auto saved = loadTemplateFile(dir.file(QStringLiteral("销售单.tpl")), &error);
    ASSERT_TRUE(saved.has_value()) << error.toStdString();
    QStringList fields, titles;
    // The unticked 行号 is left out of the saved columns, so indexes here are one less than the
    // table rows: 金额, row 2 in the editor, is columns[1].
    for (const ColumnSpec& c : saved->columns) {
        fields.append(c.field);
        titles.append(c.title);
    }
    EXPECT_EQ(fields, (QStringList{u"商品名称"_qs, u"金额"_qs, u"数量"_qs, u"单价"_qs}));
    EXPECT_EQ(titles.front(), u"品名");
    EXPECT_EQ(saved->columns[0].width, 70);
    EXPECT_EQ(saved->columns[1].numberFormat, u"#,##0.000");
    EXPECT_TRUE(saved->columns[1].total) << "the total travels with its column";
    EXPECT_EQ(saved->page.paper, u"A5");
    EXPECT_TRUE(saved->page.landscape);
    EXPECT_TRUE(saved->carryRows);
    EXPECT_EQ(saved->title, u"销售出库单");
    EXPECT_EQ(saved->page.marginLeft, 25);
    ASSERT_EQ(saved->headFields.size(), 3) << "录单日期 switched off";
    EXPECT_EQ(saved->headFields[0].field, u"公司名称");
    EXPECT_EQ(saved->headFields[0].label, u"单位");
    EXPECT_TRUE(saved->headFields[0].below);
    EXPECT_EQ(saved->bodyFont.pointSize, 12);

    // The next print of the window uses it; a second editor opens on it.
    TempDir out;
    // The report gets the name without ".tpl" while the editor was opened with it; the edited
    // title in the PDF shows that both names lead to the same file.
    std::shared_ptr<IPrintReport> report;
    CreateReport(report);
    report->SetTemplateName(QStringLiteral("销售单"));
    report->SetHeadData(head);
    report->SetBodyData(body);
    report->SetMode(pmPdf);
    report->SetOutputFile(out.file(QStringLiteral("a.pdf")));
    report->Execute();
    ASSERT_EQ(report->GetStatus(), psDone);
    EXPECT_GT(report->GetResult(), 2) << "A5 landscape holds fewer rows";
    // Page 1 alone is enough: row 1 with its 1.250 is there, and 过次页 must appear because the rows
    // go on to further pages.
    const QString text = pdfText(out.file(QStringLiteral("a.pdf")), 1, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("销售出库单")));
    EXPECT_TRUE(text.contains(QStringLiteral("品名")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.250"))) << "the column's number format";
    EXPECT_TRUE(text.contains(QStringLiteral("过次页")));
    EXPECT_TRUE(text.contains(QStringLiteral("单位：泓远商贸有限公司")));
    EXPECT_FALSE(text.contains(QStringLiteral("录单日期")));

    TemplateEditor again(QStringLiteral("销售单"), head, body);
    EXPECT_EQ(again.currentTemplate(), *saved);
    setTemplateFolder(QString());
}
