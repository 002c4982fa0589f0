// The export of sales bills for the tax-invoice program against a real
// server on both engines: "bill.txt" checked line by line (quoting,
// cutting, rounding), appended to on every export, a partner without a
// tax number stopping its bill with the reason, a wrong tax rate, and the
// question for a bill that is no sales bill.
#include "BillPackets.h"
#include "QueryRows.h"
#include "client/ClientFixture.h"
#include "common/text/Cp936.h"
#include "db/engine/Engine.h"
#include "modules/admin/InvoiceExport.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Ids grow by five digits per level: goods 000010000100001 is its Pid 0000100001 plus 00001, at
// Lel 3. Partners and the warehouse sit one level higher with ten digits.
const QString kP = QStringLiteral("000010000100001");
const QString kQ = QStringLiteral("000010000100002");
const QString kW = QStringLiteral("0000100001");
const QString kC = QStringLiteral("0000100002");
const QString kBare = QStringLiteral("0000100003");

// Each test starts with a purchase (34) and a sale (11) saved through the client's own ProcessBill
// call. SQL over a second connection to the same database then sets the fields whose exact text
// the export is compared with.
class InvoiceExportTest : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        // The base SetUp can return without a client. The rest dereferences it, so it must stop
        // here in that case.
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        c = engine->connect(client->server->accountSet());
        run(QStringLiteral(
                "INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, GG, unit_mc1) VALUES ('%1', '0000100001', 3, '0101', '饮料', "
                "'500ml', '瓶'), ('%2', '0000100001', 3, '0102', 'ABCDEFGHIJ KLMNOPQRSTUVWXYZ0123', '', '只')")
                .arg(kP, kQ));
        run(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '00001', 2, 'W1', '一号仓')").arg(kW));
        run(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc, NSH, Area, DH_DZ, YH_ZH) VALUES "
                           "('%1', '00001', 2, 'C1', '客户 乙', '91310000', '上海', '南京路1号 021-1234', '工行123456'), "
                           "('%2', '00001', 2, 'C2', '散客', '', '', '', '')")
                .arg(kC, kBare));
        // Names are matched without regard to case when deleting, so a row spelled differently
        // cannot survive beside the new one. std::pair deduces const char* for both members, which
        // lets names of different length share one list.
        for (const auto& [name, value] : {std::pair{"iniover", "1"}, std::pair{"CurrentYear", "2026"}, std::pair{"usesamecostmode", "0"}}) {
            run(QStringLiteral("DELETE FROM SysData WHERE lower(SubName) = lower('%1')").arg(QLatin1StringView(name)));
            run(QStringLiteral("INSERT INTO SysData (SubName, SubValue) VALUES ('%1', '%2')")
                    .arg(QLatin1StringView(name), QLatin1StringView(value)));
        }
        run(QStringLiteral("DELETE FROM Xb_xtdata_cw WHERE SubNo = 16"));
        run(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubNo, SubName, SubValue) VALUES (16, 'InvoiceText', 'SN')"));
        // Exports append, so text left by an earlier test would stand before the expected lines
        // and break the exact comparisons.
        QFile::remove(admin::InvoiceExport::filePath());
        // The poster is the bill's ACCTE; the handler is left empty. Stock to sell, then the sale of both goods to C1 with its numbers set as the test needs them.
        ASSERT_GT(save(34, kC, {{kP, 100, 5}, {kQ, 100, 1}}, QStringLiteral("2026-03-02")), 0);
        // The line amounts in the export come from these figures: 7 x 9.5 = 66.5 and 2 x 3 = 6.
        sale = save(11, kC, {{kP, 7, 9.5}, {kQ, 2, 3}}, QStringLiteral("2026-03-09"));
        ASSERT_GT(sale, 0);
        // A fixed number makes the header predictable: only its digits are exported, as
        // 20260309000012.
        run(QStringLiteral("UPDATE sd_lead SET Number = 'XS-2026-03-09-000012' WHERE dcode = %1").arg(sale));
        // Rates and prices are stored times 10^8, amounts times 10^4: tax 1300000000 is 13, agi
        // 90000000 is 0.9, HS_total -751500 is 75.15, exported without its sign. The expected row
        // takes 1 - 0.9 of both amounts: 66.5 gives 6.65, and 75.15 gives 7.515, rounded to 7.52.
        run(QStringLiteral(
                "UPDATE dly SET tax = 1300000000, agi = 90000000, agiprice = 855000000, HS_total = -751500 WHERE dcode = %1 AND scid = '%2'")
                .arg(sale)
                .arg(kP));
        // Here agi is 0.1, so 6 becomes 5.4 and 6.36 becomes 5.724, which rounds down to 5.72.
        // Together the two rows cover both directions of rounding.
        run(QStringLiteral(
                "UPDATE dly SET tax = 600000000, agi = 10000000, agiprice = 300000000, HS_total = -63600 WHERE dcode = %1 AND scid = '%2'")
                .arg(sale)
                .arg(kQ));
    }
    void run(const QString& sql) { db::SqlQuery(*c, sql).exec(); }
    // Returns the new bill's dcode, which later SQL uses as its key; callers take only a value
    // above 0 as saved. Each line becomes one row packet, and the head names warehouse kW.
    int save(int billstyle, const QString& partner, const QList<BillLine>& lines, const QString& date)
    {
        QVariantList rows;
        for (const BillLine& l : lines)
            rows.append(rowPacket(billstyle, date, partner, l));
        return dm().call(u"ProcessBill", {0, false, ownerData(headPacket(billstyle, date, partner, kW), rows), QVariant()}).result.toInt();
    }
    // A file that cannot be opened reads as an empty string, so comparing with QString() accepts a
    // missing file as well as an empty one.
    QString fileText()
    {
        QFile f(admin::InvoiceExport::filePath());
        return f.open(QIODevice::ReadOnly) ? cp936::decode(f.readAll()) : QString();
    }
    // Finds the bill by its code so that no test depends on the order in which load() lists the
    // bills; -1 if it is not listed.
    int rowOf(admin::InvoiceExport& ex, qint64 dcode)
    {
        for (int i = 0; i < ex.rows.size(); ++i)
            if (ex.rows.at(i).dcode == dcode)
                return i;
        return -1;
    }

    // Declared before the connection, so it is destroyed after it.
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> c;
    int sale = 0;
};

// Text with a space is quoted before it is cut. The long goods name keeps its opening quote and 29
// characters, 30 in all, and loses the closing quote. The goods summary in the header is cut to 8
// bytes of Cp936 (quote, two Chinese characters, comma, AB) and the date to 8 as well. An empty
// header field is a quoted space, an empty specification just two quotes.
const QString kSaleLines = QStringLiteral(
    "\r\n//单据:\r\n"
    "20260309000012~~2~~\"客户 乙\"~~91310000~~\"上海南京路1号 021-1234\"~~工行123456~~\" \"~~管理员~~\" \"~~\"饮料,AB~~2026-03-~~SN\r\n"
    "饮料~~瓶~~500ml~~7~~66.5~~13~~6.65~~75.15~~1510~~7.52~~0.9~~8.55~~0\r\n"
    "\"ABCDEFGHIJ KLMNOPQRSTUVWXYZ01~~只~~\"\"~~2~~6~~6~~5.4~~6.36~~1510~~5.72~~0.1~~3~~0\r\n");

} // namespace

TEST_P(InvoiceExportTest, ASalesBillIsAppendedInTheInvoiceProgramsLayout)
{
    admin::InvoiceExport ex(dm());
    ASSERT_TRUE(ex.load(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")));
    // The month holds exactly the purchase and the sale from SetUp.
    ASSERT_EQ(ex.rows.size(), 2);
    const int row = rowOf(ex, sale);
    ASSERT_GE(row, 0);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(ex.exportRows(row, row), 1) << messages.all().toStdString();
    EXPECT_EQ(fileText(), kSaleLines);
    EXPECT_EQ(messages.last(), QStringLiteral("成功导出1张单据，文件名称：") + admin::InvoiceExport::filePath());
    // The file is never emptied: the same bill again is appended again.
    messages.answers = {forms::mrOk};
    EXPECT_EQ(ex.exportRows(row, row), 1);
    EXPECT_EQ(fileText(), kSaleLines + kSaleLines);
}

TEST_P(InvoiceExportTest, ABillThatCannotBeInvoicedStopsWithItsReasonAndLeavesWhatWasWritten)
{
    const int bare = save(11, kBare, {{kP, 1, 9.5}}, QStringLiteral("2026-03-10"));
    ASSERT_GT(bare, 0);
    admin::InvoiceExport ex(dm());
    // The list is loaded after the bare bill is saved, so that it contains all three bills.
    ASSERT_TRUE(ex.load(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")));
    // The purchase is no sales bill: asked, and Cancel ends the export there.
    const int purchase = std::find_if(ex.rows.cbegin(), ex.rows.cend(), [](const auto& r) { return r.billstyle == 34; }) - ex.rows.cbegin();
    messages.answers = {forms::mrOk, forms::mrCancel};
    EXPECT_EQ(ex.exportRows(purchase, purchase), 0);
    EXPECT_TRUE(messages.contains(u"不是销售单,无法导出。按确定将继续，取消将退出。"));
    // The refused purchase leaves no marker, unlike the bare bill below, whose marker is written
    // before its partner is checked.
    EXPECT_EQ(fileText(), QString());

    const int bareRow = rowOf(ex, bare);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(ex.exportRows(bareRow, bareRow), 0);
    EXPECT_TRUE(messages.contains(u"错误原因：客户没有税号。"));
    EXPECT_TRUE(messages.contains(u"导出错误，错误原因如前所示。"));
    EXPECT_EQ(fileText(), QStringLiteral("\r\n//单据:\r\n")) << "the marker of the failed bill stays";

    // A tax rate the invoice program does not take (3) stops the bill after its header.
    run(QStringLiteral("UPDATE dly SET tax = 300000000 WHERE dcode = %1 AND scid = '%2'").arg(sale).arg(kQ));
    // The rate was changed after load() and the list is not loaded again, so the export has to
    // read the goods rows from the database when it runs.
    const int saleRow = rowOf(ex, sale);
    messages.answers = {forms::mrOk};
    EXPECT_EQ(ex.exportRows(saleRow, saleRow), 0);
    EXPECT_TRUE(messages.contains(u"商品的税率只能是 17%、13% 或 6%。"));
    // The bare bill left 2 line ends. The sale adds 2 for its marker, 1 for its header and 1 for
    // the drinks row; the row with rate 3 is not written.
    EXPECT_EQ(fileText().count(u'\n'), 2 + 4) << "marker and header and the first row: " << fileText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceExportTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
