// The bill text files from the client's side against real servers on both
// engines: bills of one account set written into a file and read back as
// drafts of another, names repaired by the picker, a failing import that
// leaves nothing behind, and bad files refused with file, line and field.
#include "BillPackets.h"
#include "ClientBooks.h"
#include "client/ClientFixture.h"
#include "common/exchange/BillTextFile.h"
#include "common/text/Cp936.h"
#include "db/engine/Engine.h"
#include "QueryRows.h"
#include "db/engine/SqlQuery.h"
#include "modules/admin/BillFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace Qt::StringLiterals;

namespace {

// Takes a bill text file on its round trip between two account sets on two servers, each with its
// own client. Bills are saved and exported through the source; the file is then opened, checked,
// repaired and imported through the fixture's own client, whose books are the target. Direct SQL
// connections to both books let the tests compare the stored rows as well as the messages. The
// usual order is open, check, repair, check again, import. One test goes from open straight to
// import, and the malformed files end at open.
const QString kP = kBooksGoodsP;
const QString kQ = kBooksGoodsQ;
const QString kW = kBooksWarehouse;
// The same text as the warehouse id, yet no clash: the seed puts this one into ction and the
// warehouse into stion.
const QString kS = kBooksSupplier;
const QString kC = kBooksCustomer;

// What a bill keeps across account sets: its head's values and its goods
// rows' (the records by id: both sets share them).
const QString kBills = QStringLiteral(
    "SELECT h.Date, h.Number, h.billstyle, h.ZY, h.dcid, h.ccid, r.scid, r.qty, r.price, r.total, r.agi, r.agiprice, r.agitotal, r.tax, "
    "r.HS_price, r.HS_total FROM sd_lead h JOIN %1 r ON r.dcode = h.dcode WHERE h.Draft = %2 AND r.scid <> '' ORDER BY h.Date, h.Number, r.dj_jlid");

class BillFiles : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        // The base set-up can return without a client. The pointers below then stay null, so
        // nothing here may touch them.
        if (!client)
            return;
        source = std::make_unique<ClientWithServer>(GetParam());
        source->logIn();
        sourceBooks = std::make_unique<Books>(*source);
        sourceBooks->seed();
        // Only connected here, not seeded: each test that needs base data in the target seeds it
        // itself, so that it can choose the cup's name. The tests of malformed files run on
        // unseeded books.
        targetBooks = std::make_unique<Books>(*client);
    }
    // The source's bills of March: a purchase, a sale of two rows (one
    // with tax and a discount), and a draft sale.
    QString exportMarch()
    {
        client::TdmClient& sdm = *source->dm;
        EXPECT_GT(saveBill(sdm, pmSave, 34, kS, {{kP, 100, 5}, {kQ, 40, 2.5}}, QStringLiteral("2026-03-02")), 0);
        // Quantity 3 at 4.2 makes 12.6, and 13 percent of that is 1.638, hence the tax amount 1.64
        // given below.
        BillLine taxed{kQ, 3, 4.2};
        taxed.taxRate = 13;
        taxed.taxAmount = 1.64;
        EXPECT_GT(saveBill(sdm, pmSave, 11, kC, {{kP, 7, 9.5}, taxed}, QStringLiteral("2026-03-09")), 0);
        EXPECT_GT(saveBill(sdm, pmDraft, 11, kC, {{kP, 2, 9}}, QStringLiteral("2026-03-12")), 0);
        admin::BillExport ex(sdm);
        EXPECT_THAT(ex.typeNames(), testing::Contains(QStringLiteral("销售单")));
        admin::BillExportConditions cond{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
        // The third bill is saved with pmDraft, so the count of three below depends on this
        // switch.
        cond.withDrafts = true;
        EXPECT_TRUE(ex.load(cond));
        EXPECT_EQ(ex.bills.size(), 3);
        // Loaded bills start unmarked, and an export with no mark returns -1 instead of a count.
        EXPECT_EQ(ex.exportTo(dir.filePath(QStringLiteral("nothing"))), -1) << "nothing marked";
        for (admin::ExportBill& b : ex.bills)
            b.marked = true;
        // The name is passed without an extension, while the file is found as march.txt: exportTo
        // adds the ending. The result is the number of bills written.
        EXPECT_EQ(ex.exportTo(dir.filePath(QStringLiteral("march"))), 3);
        return dir.filePath(QStringLiteral("march.txt"));
    }
    // A failed open is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The caller then gets empty bytes.
    QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Encodes the text as code page 936, the encoding the export is read back with. The local
    // QFile closes as the function returns, so the content is flushed before a caller opens the
    // path.
    QString write(const QString& name, const QString& text)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cp936::encode(text));
        return f.fileName();
    }

    QTemporaryDir dir;
    std::unique_ptr<ClientWithServer> source;
    std::unique_ptr<Books> sourceBooks, targetBooks;
};

} // namespace

TEST_P(BillFiles, BillsWrittenIntoAFileBecomeDraftsOfAnotherAccountSetAfterTheRepair)
{
    const QString path = exportMarch();
    const QStringList lines = cp936::decode(fileBytes(path)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.at(0), QStringLiteral("泓商管理系统业务单据"));
    // The sale's header and its taxed row, field by field.
    const QString saleHead = lines.at(4);
    // Field 11, counted from zero, is the bill number. It is copied from the line under test into
    // the expected text, so the comparison covers the other fields and leaves the number open.
    EXPECT_EQ(saleHead,
              QStringLiteral("2\tP\t销售单\t\t\tC1\t客户 乙\t\t\t一号仓\tW1\t%1\t2026-03-09\t\t\t\t日用品\t01\t\t\t")
                  .arg(saleHead.section(u'\t', 11, 11)));
    // Rows carry the values as the books keep them (a sale's quantity and amount leave the store: negative).
    const QStringList cup = lines.at(6).split(u'\t');
    // Splitting at 16 tabs gives 17 parts, the last one empty.
    ASSERT_EQ(cup.size(), 17) << "16 fields, each ended by a tab";
    // The leading 2 ties the row to the second bill of the file. The sale of 3 at 4.2 shows as -3
    // and -12.6, while the price keeps its sign.
    EXPECT_EQ(cup.mid(0, 8), (QStringList{u"2"_s, u"P1"_s, QString(), u"0102"_s, u"杯子"_s, u"-3"_s, u"4.2"_s, u"-12.6"_s}));
    EXPECT_EQ(cup.at(11), u"13"_s);
    EXPECT_EQ(cup.at(15), u" "_s);
    EXPECT_EQ(lines.last(), QString()) << "every line ends with CR LF";

    // The target calls its cup differently: the check finds it missing.
    targetBooks->seed(QStringLiteral("水杯"));
    admin::BillImport in(dm());
    ASSERT_TRUE(in.open(path)) << messages.all().toStdString();
    // The marker line is not counted as a record. Records 0 to 2 are the purchase, 3 to 5 the
    // sale, 6 and 7 the draft, and the cells are indexed in the same way.
    ASSERT_EQ(in.records.size(), 8) << "three headers, five rows";
    EXPECT_FALSE(in.check());
    // Column 8 of the check holds the goods. The cup has the same id and code 0102 in both books
    // and differs in name alone, which is enough to count as missing.
    const int cupRows = int(std::count_if(in.cells.cbegin(), in.cells.cend(), [](const auto& row) { return row.at(8).missing; }));
    EXPECT_EQ(cupRows, 2) << "the purchase's and the sale's cup";
    EXPECT_EQ(in.cells.at(2).at(8).text, QStringLiteral("杯子:不存在"));
    // The column after the goods sums up the row: one missing name marks the whole row as holding
    // invalid data.
    EXPECT_EQ(in.cells.at(2).at(9).text, QStringLiteral("存在非法数据"));
    EXPECT_EQ(in.cells.at(1).at(8).text, QStringLiteral("饮料:存在"));
    EXPECT_EQ(in.cells.at(3).at(2).text, QStringLiteral("客户 乙:存在"));
    // One repair mends every row that names the same cup.
    in.repair(2, 8, QStringLiteral("水杯"), QStringLiteral("0102"));
    EXPECT_EQ(in.cells.at(2).at(8).text, QStringLiteral("水杯:存在"));
    // The repair was given row 2 only; the sale's cup in row 5 must have been mended with it.
    EXPECT_TRUE(std::none_of(in.cells.cbegin(), in.cells.cend(), [](const auto& row) { return row.at(8).missing; }));
    EXPECT_TRUE(in.check());
    EXPECT_EQ(in.import(), 3);
    EXPECT_EQ(messages.last(), QStringLiteral("数据写入成功,有3记录引入"));

    // Posted and draft bills alike arrive as drafts, row for row.
    QStringList expected = sourceBooks->rows(kBills.arg(QStringLiteral("dly")).arg(2))
        + sourceBooks->rows(kBills.arg(QStringLiteral("cddraft")).arg(1));
    // The expected rows come from two queries, posted and draft, each ordered only within itself.
    // Sorting both lists makes the comparison independent of order, while a lost or doubled row
    // still shows.
    std::sort(expected.begin(), expected.end());
    QStringList arrived = targetBooks->rows(kBills.arg(QStringLiteral("cddraft")).arg(1));
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, expected);
    // The posted source bills must not be posted again in the target, so its table of posted rows
    // stays empty.
    EXPECT_EQ(targetBooks->rows(QStringLiteral("SELECT COUNT(*) FROM dly")), QStringList{QStringLiteral("0")});
}

TEST_P(BillFiles, AFailingImportLeavesNoDraftBehind)
{
    targetBooks->seed();
    // The placeholder stands twice, as the record's leading number and in the bill number, so
    // arg(1) gives a header starting with 1 and numbered XS-1.
    const QString head = QStringLiteral("%1\tP\t销售单\t\t\tC1\t客户 乙\t\t\t一号仓\tW1\tXS-%1\t2026-03-09\t\t\t\t\t\t\t\t\r\n");
    const QString row = QStringLiteral("%1\tP1\t\t%2\t%3\t1\t2\t2\t0\t0\t0\t0\t0\t2\t\t \t\r\n");
    const QString path = write(QStringLiteral("half.txt"),
                               QStringLiteral("泓商管理系统业务单据\r\n") + head.arg(1)
                                   + row.arg(1).arg(QStringLiteral("0101"), QStringLiteral("饮料")) + head.arg(2)
                                   + row.arg(2).arg(QStringLiteral("0999"), QStringLiteral("没有的商品")));
    admin::BillImport in(dm());
    ASSERT_TRUE(in.open(path));
    EXPECT_EQ(in.import(), -1) << "imported without the check, the second bill's goods is unknown";
    EXPECT_THAT(messages.last().toStdString(), testing::HasSubstr("第 5 行"));
    // The first bill is valid by itself, so an empty table shows that it was taken back too, and
    // not merely that the second was never written.
    EXPECT_EQ(targetBooks->rows(QStringLiteral("SELECT COUNT(*) FROM sd_lead")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(targetBooks->rows(QStringLiteral("SELECT COUNT(*) FROM cddraft")), QStringList{QStringLiteral("0")});
}

TEST_P(BillFiles, BadFilesAreRefusedWithFileLineAndField)
{
    const QString marker = QStringLiteral("泓商管理系统业务单据\r\n");
    const QString head = QStringLiteral("1\tP\t销售单\t\t\tC1\t客户\t\t\t仓\tW1\tXS-1\t2026-03-09\t\t\t\t\t\t\t\t\r\n");
    const QString row = QStringLiteral("1\tP1\t\t0101\t饮料\t1\t2\t2\t0\t0\t0\t0\t0\t2\t\t \t\r\n");
    const struct {
        const char* file;
        QString text;
        QString refusal;
    } cases[] = {
        {"nomarker.txt", head + row, QStringLiteral("文件 nomarker.txt 第 1 行：该文件不是有效的业务单据文件。")},
        {"short.txt", marker + head + QString(row).replace(QStringLiteral(" \t\r\n"), QStringLiteral(" \r\n")),
         QStringLiteral("文件 short.txt 第 3 行：有 15 个字段，应为 16 个。")},
        {"header.txt", marker + QString(head).replace(QStringLiteral("\t\r\n"), QStringLiteral("\t\t\r\n")),
         QStringLiteral("文件 header.txt 第 2 行：有 21 个字段，应为 20 个。")},
        {"number.txt", marker + head + QString(row).replace(QStringLiteral("\t2\t2\t"), QStringLiteral("\t两\t2\t")),
         QStringLiteral("文件 number.txt 第 3 行第 7 个字段：“两”不是数。")},
        {"date.txt", marker + QString(head).replace(QStringLiteral("2026-03-09"), QStringLiteral("三月九日")) + row,
         QStringLiteral("文件 date.txt 第 2 行第 13 个字段：“三月九日”不是日期。")},
        {"orphan.txt", marker + row, QStringLiteral("文件 orphan.txt 第 2 行：明细行前没有单据表头。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh import for each case, so the empty record list cannot owe anything to an earlier
        // file.
        admin::BillImport in(dm());
        EXPECT_FALSE(in.open(write(QString::fromLatin1(c.file), c.text)));
        EXPECT_EQ(messages.last(), c.refusal);
        EXPECT_TRUE(in.records.isEmpty());
    }
    admin::BillImport in(dm());
    EXPECT_FALSE(in.open(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(messages.last(), QStringLiteral("文件不存在。"));
    // The same marker, header and row without a change are accepted, so each refusal above comes
    // from the one thing its case altered.
    EXPECT_TRUE(in.open(write(QStringLiteral("good.txt"), marker + head + row)));
}

// Every test here runs once on each engine, so the SQL in kBills has to be valid in both and give
// the same text.
INSTANTIATE_TEST_SUITE_P(Engines, BillFiles, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
