// The print layer end to end: a head and a two-page body with totals and
// carry rows rendered to PDF and read back, the carry sums on every page,
// templates on disk (and the fallback from bad ones), template names, the
// workbook and CSV export read back, and the report object's failures.
#include "PrintSample.h"

#include "print/PrintTemplate.h"
#include "print/ReportExport.h"
#include "print/ReportLayout.h"
#include "print/TemplateEditor.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::print;
using namespace ledra::test;

namespace {

// Both packets go to defaultTemplate, which builds the template from them. The layout may get
// another body of the same columns later, so callers can pass a short one here whatever they go on
// to lay out.
PrintTemplate carryTemplate(const DataPacket& head, const DataPacket& body)
{
    PrintTemplate tpl = defaultTemplate(QStringLiteral("销售单"), head, body);
    tpl.carryRows = true;
    return tpl;
}

// Sets up a template folder of its own for the report object.
struct TemplateFolder {
    // As a member, the directory exists before the constructor body names it and is removed only
    // after the destructor body has run.
    TempDir dir;
    TemplateFolder() { setTemplateFolder(dir.path()); }
    // The empty folder is set first, so the print layer is not left pointing at a directory that
    // is about to go.
    ~TemplateFolder() { setTemplateFolder(QString()); }
};

} // namespace

TEST(PrintPdf, HeadBodyTotalsAndCarryRowsOnTwoPages)
{
    TempDir dir;
    const DataPacket head = sampleHead();
    // Sixty rows have to overflow one page and fit on two, carry and total rows included. The page
    // checks below rest on exactly that, so a changed row height or margin calls for another row
    // count here.
    const DataPacket body = sampleBody(60);
    const ReportLayout layout(carryTemplate(head, body), head, body);
    ASSERT_EQ(layout.pageCount(), 2) << "rows per page " << layout.rowsPerPage();

    const QString pdf = dir.file(QStringLiteral("销售单.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(pdf, layout, QStringLiteral("销售单"), &error)) << error.toStdString();

    const QString all = pdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("销售单"), QStringLiteral("公司名称：泓远商贸有限公司"), QStringLiteral("单据编号：XS-2026-0001"),
          QStringLiteral("往来单位：华北百货公司"), QStringLiteral("商品名称"), QStringLiteral("商品001"), QStringLiteral("商品060")})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();
    // Text read back from a PDF can have blanks between the characters and the digits of the page
    // numbers, so the blanks are taken out of a copy before the search.
    const QString packed = QString(all).remove(u' ');
    EXPECT_TRUE(packed.contains(u"第1页共2页"_qs) && packed.contains(u"第2页共2页"_qs)) << "page numbers";

    // lastBodyRow is an index from 0, so the rows printed so far are one more: a last index of 35
    // means 36 rows.
    const int firstPageRows = int(layout.pages()[0].lastBodyRow) + 1;
    // The expected carry is the sum from the first body row on. As the count comes from the
    // layout, the test does not depend on how many rows a page takes.
    const QString carried = sampleAmountSum(firstPageRows);
    const QString page1 = pdfText(pdf, 1, 1);
    const QString page2 = pdfText(pdf, 2, 2);
    EXPECT_TRUE(page1.contains(QStringLiteral("过次页"))) << page1.toStdString();
    EXPECT_FALSE(page1.contains(QStringLiteral("承前页")));
    EXPECT_TRUE(page1.contains(carried)) << carried.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("承前页")));
    EXPECT_TRUE(page2.contains(carried)) << "page 2 brings forward what page 1 carried";
    EXPECT_FALSE(page2.contains(QStringLiteral("过次页")));
    EXPECT_TRUE(page2.contains(QStringLiteral("合计")));
    EXPECT_TRUE(page2.contains(sampleAmountSum(60))) << page2.toStdString();
    // The quantity of row n is n, so the total is 60 * 61 / 2 = 1830.
    EXPECT_TRUE(page2.contains(QStringLiteral("1830"))) << "the quantity total (1 + ... + 60)";
}

// Walks the laid-out pages without writing a PDF. Two values live across the page loop: the next
// body row expected and the text of the last carry. Together they tie each page to the one before
// it.
TEST(PrintLayout, EveryRowOnceAndTheCarrySumsMatchAcrossPages)
{
    const DataPacket head = sampleHead();
    struct Case {
        int rows;
        bool carry;
        bool total;
    };
    // The empty body is a case of its own: it must still give one page, as the last page is read
    // after the loop, and that page must end with a total row.
    const Case cases[] = {{0, true, true},   {1, true, true},   {36, true, true},   {37, true, true},   {38, true, true},
                          {75, true, false}, {200, true, true}, {200, false, true}, {120, false, false}};
    for (const Case& c : cases) {
        const DataPacket body = sampleBody(c.rows);
        // The template comes from a three-row body whatever the case prints, since what it takes
        // from the body are the columns and not the rows.
        PrintTemplate tpl = carryTemplate(head, sampleBody(3));
        tpl.carryRows = c.carry;
        tpl.totalRow = c.total;
        const ReportLayout layout(tpl, head, body);
        // Index into the body's columns: line number, goods name, quantity, unit price, amount.
        const int amount = 4;
        qsizetype next = 0;
        QString carried;
        for (int p = 0; p < layout.pageCount(); ++p) {
            const LayoutPage& page = layout.pages()[p];
            ASSERT_LE(page.rows.size(), layout.rowsPerPage()) << c.rows << " rows, page " << p;
            for (int i = 0; i < int(page.rows.size()); ++i) {
                const LayoutRow& row = page.rows[i];
                switch (row.kind) {
                case LayoutRow::Kind::Data:
                    // Comparing with a running counter catches a skipped, repeated or misplaced
                    // row at once. The macro evaluates its arguments once, so the increment is
                    // sound here. Rows missing at the very end show only in the check after the
                    // loop.
                    EXPECT_EQ(row.bodyRow, next++) << c.rows;
                    break;
                case LayoutRow::Kind::BroughtForward:
                    EXPECT_TRUE(c.carry);
                    EXPECT_EQ(i, 0) << "brought forward heads the page";
                    EXPECT_GT(p, 0);
                    // The carry is compared as printed text, so a difference in number format
                    // between the two rows would fail as well.
                    EXPECT_EQ(layout.rowText(p, row, amount), carried) << c.rows << " page " << p;
                    EXPECT_EQ(layout.rowText(p, row, 0), u"承前页");
                    break;
                case LayoutRow::Kind::CarriedForward:
                    EXPECT_TRUE(c.carry);
                    EXPECT_EQ(i, page.rows.size() - 1) << "carried forward closes the page";
                    // Kept for the next page, whose first row has to show the same text. A page
                    // without this row would leave an older sum here and fail the next
                    // brought-forward check.
                    carried = layout.rowText(p, row, amount);
                    // The carry runs from the first row of the report and not from the first row
                    // of the page.
                    EXPECT_EQ(carried, sampleAmountSum(int(page.lastBodyRow) + 1));
                    break;
                case LayoutRow::Kind::Total:
                    EXPECT_TRUE(c.total);
                    EXPECT_EQ(p, layout.pageCount() - 1);
                    // With no rows the total prints a plain 0 and not an empty cell.
                    EXPECT_EQ(layout.rowText(p, row, amount), c.rows > 0 ? sampleAmountSum(c.rows) : u"0"_qs);
                    EXPECT_EQ(layout.rowText(p, row, 0), u"合计");
                    break;
                }
            }
        }
        EXPECT_EQ(next, c.rows) << "every body row printed once";
        const LayoutPage& last = layout.pages().back();
        // Compared in both directions: a wanted total row must be the very last one, and without
        // it the last row must be of another kind. The emptiness test comes first because back()
        // needs an element.
        EXPECT_EQ(!last.rows.isEmpty() && last.rows.back().kind == LayoutRow::Kind::Total, c.total) << c.rows;
    }
}

// Columns wider than the page print in bands with the key columns on every
// band: each page of rows once per band, every row once per band, the
// carry sums taken from the same band's page before; the template file
// keeps the setting; without it the columns are narrowed to one page.
TEST(PrintLayout, WideColumnsPrintInBandsWithTheKeysOnEveryBand)
{
    TempDir dir;
    const DataPacket head = sampleHead();
    const DataPacket body = sampleBody(60);
    PrintTemplate tpl = carryTemplate(head, body);
    // Five times 80 is 400 mm against 180 mm of page, so the columns cannot stand side by side at
    // their own width.
    for (ColumnSpec& c : tpl.columns)
        c.width = 80; // five columns of 80 mm on a portrait page of 180
    // The first two columns, line number and goods name, are the keys that come back on each band.
    tpl.repeatColumns = 2;
    const auto roundTrip = templateFromJson(templateToJson(tpl));
    ASSERT_TRUE(roundTrip);
    EXPECT_EQ(roundTrip->repeatColumns, 2);
    // Laid out from the template read back from JSON, so the bands below also prove that the
    // setting works after a save and a load.
    const ReportLayout layout(*roundTrip, head, body);
    // The keys take 90 of the 180 mm, which leaves 90 for the rest: one column of 80 fits, two
    // would need 160. The three other columns therefore make three bands.
    const std::vector<std::vector<int>> bands{{0, 1, 2}, {0, 1, 3}, {0, 1, 4}};
    ASSERT_EQ(layout.bandColumns(), bands);
    // At their own width the two keys would take 160 mm and leave 20, too little for a column of
    // 80. The sum is tested, as the split between the two is not the point.
    EXPECT_NEAR(layout.columnWidths()[0] + layout.columnWidths()[1], 90, 0.001) << "the keys narrowed to half the page";
    EXPECT_EQ(layout.columnWidths()[4], 80) << "a band's own columns keep their width";
    ASSERT_EQ(layout.pageCount() % 3, 0);
    ASSERT_GE(layout.pageCount(), 6) << "two pages of rows";
    const int amount = 4;
    // One row counter for each band, since the same body rows come round three times. The round
    // brackets matter: braces would make a list of the two values 3 and 0.
    QList<qsizetype> next(3, 0);
    for (int p = 0; p < layout.pageCount(); ++p) {
        const LayoutPage& page = layout.pages()[p];
        // Pages 0, 1 and 2 hold the first rows in bands 0, 1 and 2, pages 3, 4 and 5 the rows
        // after them. The page before in the same band is thus always three pages back.
        EXPECT_EQ(page.band, p % 3) << "the bands of the same rows together";
        for (const LayoutRow& row : page.rows) {
            if (row.kind == LayoutRow::Kind::Data)
                EXPECT_EQ(row.bodyRow, next[page.band]++);
            // The amount column stands in band 2 alone, so its carry is read there. The index p -
            // 3 relies on brought-forward rows starting with the second set of rows: page 5 takes
            // its sum from page 2.
            if (row.kind == LayoutRow::Kind::BroughtForward && page.band == 2)
                EXPECT_EQ(layout.rowText(p, row, amount), sampleAmountSum(int(layout.pages()[p - 3].lastBodyRow) + 1));
            if (row.kind != LayoutRow::Kind::Data)
                EXPECT_FALSE(layout.rowText(p, row, 0).isEmpty()) << "the caption in the band's first column";
        }
    }
    EXPECT_EQ(next, (QList<qsizetype>{60, 60, 60})) << "every row once per band";

    const QString pdf = dir.file(QStringLiteral("bands.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(pdf, layout, QStringLiteral("销售单"), &error)) << error.toStdString();
    // The third PDF page is band 2 of the first rows: the two keys and the amount. The unit price
    // belongs to band 1 on the page before.
    const QString third = pdfText(pdf, 3, 3);
    EXPECT_TRUE(third.contains(QStringLiteral("商品001")) && third.contains(QStringLiteral("金额"))) << third.toStdString();
    EXPECT_FALSE(third.contains(QStringLiteral("单价"))) << "another band's column";
    EXPECT_FALSE(pdfText(pdf).contains(u'…')) << "nothing cut short";

    // The columns still ask for 80 mm each. Only the number of repeated columns changes, and 0
    // switches the bands off.
    tpl.repeatColumns = 0;
    const ReportLayout narrowed(tpl, head, body);
    EXPECT_EQ(narrowed.bandColumns().size(), 1u);
    EXPECT_LT(narrowed.columnWidths()[4], 80) << "without bands the columns are narrowed";
}

TEST(PrintTemplateFile, RoundTripAndBadTemplatesFallBackToTheDefaultWithAMessage)
{
    TemplateFolder folder;
    const DataPacket head = sampleHead();
    const DataPacket body = sampleBody(3);
    // The changes below touch the title, the page, a column and a head field, so the comparison
    // after loading notices a value lost at any of these levels. The four numbers of the page all
    // differ, so swapped ones would show too.
    PrintTemplate tpl = carryTemplate(head, body);
    tpl.title = QStringLiteral("销售出库单");
    tpl.page = {QStringLiteral("A5"), true, 5, 6, 7, 8};
    tpl.columns[4].numberFormat = QStringLiteral("#,##0.00");
    tpl.headFields[3].below = true;
    // The file goes where resolveTemplate looks for this name, in the folder that TemplateFolder
    // has set. Saved elsewhere, the lookup below would quietly give the default.
    const QString path = templateFilePath(folder.dir.path(), QStringLiteral("销售单"));
    QString error;
    ASSERT_TRUE(saveTemplateFile(path, tpl, &error)) << error.toStdString();
    const auto loaded = loadTemplateFile(path, &error);
    ASSERT_TRUE(loaded.has_value()) << error.toStdString();
    EXPECT_EQ(*loaded, tpl);

    QString notice;
    EXPECT_EQ(resolveTemplate(QStringLiteral("销售单"), head, body, &notice), tpl);
    EXPECT_TRUE(notice.isEmpty());
    // With no file of that name the default is built, titled with the name asked for.
    EXPECT_EQ(resolveTemplate(QStringLiteral("没有的模板"), head, body, &notice).title, u"没有的模板");
    EXPECT_TRUE(notice.isEmpty()) << "a missing template is no fault";

    // The documents fail at different points: JSON cut off, an array at the top, another format
    // name, a version too high, no columns, a column whose field the body does not have. One
    // unknown field refuses the whole template.
    const QByteArray bad[] = {
        "{ \"format\": \"ledra-print-template\", ",
        "[1, 2, 3]",
        "{\"format\": \"other-designer\", \"version\": 1, \"columns\": []}",
        "{\"format\": \"ledra-print-template\", \"version\": 99, \"columns\": []}",
        "{\"format\": \"ledra-print-template\", \"version\": 1}",
        "{\"format\": \"ledra-print-template\", \"version\": 1, \"columns\": [{\"field\": \"不在表体\"}]}",
        QByteArray("\x00\x01\x02PK\x03\x04", 9),
    };
    for (const QByteArray& doc : bad) {
        // The path is that of the good template saved above; opening it for writing empties it, so
        // nothing of the earlier content remains.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doc);
        // Closed before the lookup, so that the bytes are on disk when the template is read.
        file.close();
        // Cleared on each round, or the message about the document before would satisfy the
        // checks.
        notice.clear();
        const PrintTemplate fallback = resolveTemplate(QStringLiteral("销售单"), head, body, &notice);
        // The fallback is the complete default; nothing read from the bad document before the
        // fault may be left in it.
        EXPECT_EQ(fallback, defaultTemplate(QStringLiteral("销售单"), head, body)) << doc.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("销售单.tpl"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("默认格式"))) << notice.toStdString();
    }
}

TEST(PrintTemplateName, WindowNamesBecomePlainFileNamesInTheFolder)
{
    // What the pairs show: the part after the last slash or backslash counts, the suffix goes in
    // either case, leading blanks and dots go, and characters barred from file names are dropped.
    // If nothing remains, as with two dots or an empty name, a fixed name stands in.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("明细分类帐--金额式"), QStringLiteral("明细分类帐--金额式")},
        {QStringLiteral("销售单.tpl"), QStringLiteral("销售单")},
        {QStringLiteral("销售单.TPL"), QStringLiteral("销售单")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("..\\..\\系统\\模板"), QStringLiteral("模板")},
        {QStringLiteral("/tmp/x.tpl"), QStringLiteral("x")},
        {QStringLiteral(".."), QStringLiteral("未命名")},
        {QStringLiteral("  .隐藏"), QStringLiteral("隐藏")},
        {QStringLiteral("a:b*c?d\"e<f>g|h\x01"), QStringLiteral("abcdefgh")},
        {QString(), QStringLiteral("未命名")},
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(plainTemplateName(name), plain) << name.toStdString();
        // The path function gets the raw name and must clean it itself, so callers need not do so
        // first.
        EXPECT_EQ(templateFilePath(QStringLiteral("/t"), name), QStringLiteral("/t/") + plain + QStringLiteral(".tpl"));
    }
}

TEST(PrintExport, WorkbookAndCsvReadBackWithHeadBodyAndTotals)
{
    TemplateFolder folder;
    RecordedInteraction recorded;
    const DataPacket head = sampleHead();
    const DataPacket body = sampleBody(45);
    for (const QString& suffix : {QStringLiteral(".xlsx"), QStringLiteral(".csv")}) {
        std::shared_ptr<IPrintReport> report;
        CreateReport(report);
        report->SetTemplateName(QStringLiteral("销售单[华北]"));
        report->SetHeadData(head);
        report->SetBodyData(body);
        // This is the answer to the question for a file name. Its suffix decides whether a
        // workbook or a CSV file is written.
        recorded.exportFile = folder.dir.file(QStringLiteral("导出") + suffix);
        report->Export();
        ASSERT_EQ(report->GetStatus(), psDone) << recorded.notices.join(u'|').toStdString();
        // For an export the result is the number of body rows, without the total row.
        EXPECT_EQ(report->GetResult(), 45);
        // The user is told where the file went.
        EXPECT_EQ(recorded.confirmations.value(recorded.confirmations.size() - 1),
                  QStringLiteral("数据文件成功导出，文件路径：") + QDir::toNativeSeparators(recorded.exportFile) + QStringLiteral("。"));
    }
    const QString xlsx = folder.dir.file(QStringLiteral("导出.xlsx"));
    // Excel allows no square brackets in a sheet name, so they become underscores there. The title
    // inside the sheet keeps them, as the shared strings show.
    EXPECT_TRUE(zipMember(xlsx, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"销售单_华北_\"")));
    // A workbook keeps its texts in this common table while the sheet refers to them by index.
    // Texts are therefore looked for here and numbers in the sheet.
    const QString strings = zipMember(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    for (const QString& expected :
         {QStringLiteral("销售单[华北]"), QStringLiteral("公司名称：泓远商贸有限公司"), QStringLiteral("单据编号：XS-2026-0001"),
          QStringLiteral("商品名称"), QStringLiteral("商品045"), QStringLiteral("合计")})
        EXPECT_TRUE(strings.contains(expected)) << expected.toStdString();
    const QString sheet = zipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45.25</v>"))) << "amounts are numbers";
    // 1035 for the quantities 1 to 45 plus 45 quarters, 11.25, gives 1046.25.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1046.25</v>"))) << "the total " << sampleAmountSum(45).toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>"))) << "no formulas";

    QFile csv(folder.dir.file(QStringLiteral("导出.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the Chinese
    // texts. It is cut off before the lines are split.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], u"销售单[华北]");
    EXPECT_EQ(lines[1], u"公司名称：泓远商贸有限公司,单据编号：XS-2026-0001,录单日期：2026-12-17");
    EXPECT_TRUE(lines.contains(u"行号,商品名称,数量,单价,金额"_qs));
    // The list is searched for whole lines, so the number of cells counts too. The sample's amount
    // is not quantity times price: 45 times 2.50 would be 112.50.
    EXPECT_TRUE(lines.contains(u"45,商品045,45,2.50,45.25"_qs));
    // The empty cells keep the totals under their columns; name and unit price have none.
    EXPECT_TRUE(lines.contains(u"合计,,1035,,1046.25"_qs)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(recorded.notices.isEmpty());
}

TEST(PrintReportObject, FailuresSayWhatIsWrongAndKeepTheData)
{
    TemplateFolder folder;
    TempDir dir;
    RecordedInteraction recorded;
    const DataPacket body = sampleBody(5);
    // Makes a new report for each step, so no status or output file is left over from the step
    // before, while the body stays the same.
    auto report = [&](int mode) {
        std::shared_ptr<IPrintReport> r;
        CreateReport(r);
        r->SetTemplateName(QStringLiteral("销售单"));
        r->SetHeadData(sampleHead());
        r->SetBodyData(body);
        r->SetMode(mode);
        return r;
    };

    // Without a printer the printer dialog offers the PDF file, as the
    // preview's print does; cancelled, nothing is written.
    recorded.printer = false;
    auto r = report(pmPrint);
    r->Execute();
    EXPECT_EQ(recorded.printerDialogs, 1);
    EXPECT_TRUE(recorded.pdfOffered);
    // No PDF file has been named as the answer yet, which counts as cancelling the dialog. That is
    // a status of its own and brings no notice.
    EXPECT_EQ(r->GetStatus(), psCancelled);
    EXPECT_TRUE(recorded.notices.isEmpty());
    const QString pdf = dir.path() + QStringLiteral("/销售单.pdf");
    recorded.pdfFile = pdf;
    r = report(pmPrint);
    r->Execute();
    // Cleared so that the printer dialogs further down are cancelled again.
    recorded.pdfFile.clear();
    EXPECT_EQ(r->GetStatus(), psDone);
    EXPECT_GE(r->GetResult(), 1);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the pages went into the PDF file";
    EXPECT_TRUE(written.read(5).startsWith("%PDF")) << "a PDF file";

    recorded.printer = true;
    recorded.printerDialogs = 0;
    r = report(pmPrint);
    r->Execute();
    // The flag was true after the earlier dialogs and is not reset here, so it has to be set anew
    // by the dialog itself.
    EXPECT_FALSE(recorded.pdfOffered) << "with a printer the dialog starts on it";
    EXPECT_EQ(recorded.printerDialogs, 1) << "without QUICKPRINTENTER=YES the printer dialog asks";
    EXPECT_EQ(r->GetStatus(), psCancelled);

    r = report(pmPreview);
    r->Execute();
    EXPECT_EQ(r->GetStatus(), psDone);
    EXPECT_EQ(r->GetResult(), 1);
    EXPECT_EQ(recorded.previews, 1);

    for (const QString& path : {QStringLiteral("/nonexistent-folder/x.xlsx"), QStringLiteral("/nonexistent-folder/x.csv")}) {
        recorded.notices.clear();
        r = report(pmPrint);
        // With the file set on the report no question is needed: the recorded answer is still
        // empty and would have ended in psCancelled.
        r->SetOutputFile(path);
        r->Export();
        EXPECT_EQ(r->GetStatus(), psCannotWrite) << path.toStdString();
        // The list is not cleared anywhere in this test, so this also holds for the PDF printed
        // above.
        EXPECT_TRUE(recorded.confirmations.isEmpty()) << "a failed export confirms nothing";
        ASSERT_EQ(recorded.notices.size(), 1);
        EXPECT_TRUE(recorded.notices[0].contains(path)) << recorded.notices[0].toStdString();
    }
    // The same failure through Execute in PDF mode, which has to end in the same status and a
    // single notice.
    recorded.notices.clear();
    r = report(pmPdf);
    r->SetOutputFile(QStringLiteral("/nonexistent-folder/x.pdf"));
    r->Execute();
    EXPECT_EQ(r->GetStatus(), psCannotWrite);
    EXPECT_EQ(recorded.notices.size(), 1);

    // Neither an output file nor an answer to the question: the export stops as cancelled.
    recorded.exportFile.clear();
    r = report(pmPrint);
    r->Export();
    EXPECT_EQ(r->GetStatus(), psCancelled) << "no file chosen";
}

TEST(PrintEntries, EditorAndPreviewGetThePlainTemplateNameAndTheData)
{
    TemplateFolder folder;
    RecordedInteraction recorded;
    QString edited;
    // Starts at -1 so that an editor never called differs from one called with an empty body.
    qsizetype editedRows = -1;
    // Takes the place of the editor window and notes what it would have been given. It refers to
    // local variables, so it may be called only while this test runs.
    print::interaction().editTemplate = [&](QWidget*, const QString& name, const DataPacket&, const DataPacket& body) {
        edited = name;
        editedRows = body.rowCount();
        return true;
    };
    const PrintLibraryEntries* entries = printLibraryEntries();
    ASSERT_NE(entries, nullptr) << "an application with windows runs the layer";
    entries->RunPrint(nullptr, sampleHead(), sampleBody(7), QStringLiteral("../明细分类帐--金额式.tpl"));
    EXPECT_EQ(edited, u"明细分类帐--金额式");
    EXPECT_EQ(editedRows, 7);
    // The folder holds no template of this name, so the default lays out the 80 rows.
    entries->Run_PriveFrm(nullptr, sampleHead(), sampleBody(80), QStringLiteral("明细分类帐--金额式.tpl"), 0);
    EXPECT_EQ(recorded.previews, 1);
    EXPECT_EQ(recorded.previewPages, 3);
    EXPECT_TRUE(recorded.notices.isEmpty());
}

TEST(PrintEntries, TheRealPreviewAndEditorWindowsOpenOnTheData)
{
    TemplateFolder folder;
    // Brings back the real windows in place of recorded answers, so the calls below block until
    // their window is closed.
    resetInteraction();
    QStringList opened;
    // Each modal window is looked at and closed as soon as it shows.
    auto closeNext = [&] {
        // The timer has to be set before the window opens, as the call that opens it does not
        // return until it is closed. With a delay of 0 it fires in the window's own event loop.
        // One call serves one window.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
                opened.append(preview->windowTitle());
                preview->reject();
            } else if (auto* editor = qobject_cast<TemplateEditor*>(modal)) {
                // The row count of the column table is noted with the title: five, one for each
                // column of the body.
                opened.append(editor->windowTitle() + u' ' + QString::number(editor->columnTable()->rowCount()));
                editor->reject();
            } else {
                // Anything else is noted and closed, so an unexpected window fails the comparison
                // at the end and does not hang the test.
                opened.append(QStringLiteral("none"));
                if (modal)
                    modal->close();
            }
        });
    };
    const PrintLibraryEntries* entries = printLibraryEntries();
    ASSERT_NE(entries, nullptr);
    closeNext();
    entries->Run_PriveFrm(nullptr, sampleHead(), sampleBody(40), QStringLiteral("销售单.tpl"), 0);
    closeNext();
    entries->RunPrint(nullptr, sampleHead(), sampleBody(40), QStringLiteral("销售单.tpl"));
    EXPECT_EQ(opened, (QStringList{u"打印预览 - 销售单"_qs, u"模板编辑 - 销售单 5"_qs}));
    EXPECT_FALSE(QFile::exists(folder.dir.file(QStringLiteral("销售单.tpl")))) << "a cancelled editor saves nothing";
}

TEST(PrintLayout, AHeadNameThatCarriesItsOwnColonGetsNoSecond)
{
    // One name ends in a full-width colon, one in an ASCII colon and one in none, which are the
    // three forms the caption has to handle.
    DataPacket head({{QStringLiteral("会计科目："), FieldType::String, 41},
                     {QStringLiteral("显示方式:"), FieldType::String, 21},
                     {QStringLiteral("单据编号"), FieldType::String, 21}});
    head.appendRow({QStringLiteral("2211 应付职工薪酬"), QStringLiteral("金额式"), QStringLiteral("XS-1")});
    const ReportLayout layout(defaultTemplate(QStringLiteral("明细账"), head, sampleBody(1)), head, sampleBody(1));
    struct Case {
        HeadFieldSpec field;
        QString printed;
    };
    // Without a label the field name is the caption, and a colon is added only where none stands;
    // an ASCII colon stays as it is. A label replaces the name, and one of a single blank prints
    // the value alone.
    const Case cases[] = {
        {{QStringLiteral("会计科目："), QString()}, QStringLiteral("会计科目：2211 应付职工薪酬")},
        {{QStringLiteral("显示方式:"), QString()}, QStringLiteral("显示方式:金额式")},
        {{QStringLiteral("单据编号"), QString()}, QStringLiteral("单据编号：XS-1")},
        {{QStringLiteral("单据编号"), QStringLiteral("编号：")}, QStringLiteral("编号：XS-1")},
        {{QStringLiteral("单据编号"), QStringLiteral(" ")}, QStringLiteral("XS-1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.headText(c.field), c.printed) << c.field.field.toStdString() << " / " << c.field.label.toStdString();
}
