// The packages of the head-office and store exchange between two real
// servers on both engines: a store's week of bills carried into the head
// office's drafts, the head office's base data loaded into a store, and
// packages no exchange writes refused with nothing stored or written
// outside the work folder.
#include "ExchangeFixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <gmock/gmock.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// What a carried bill keeps: everything of its head and rows but its code,
// state and the head office's own bookkeeping.
const QString kHeadColumns = QStringLiteral(
    "h.Date, h.Number, h.billstyle, h.ZY, h.dcid, h.zcid, h.ccid, h.ccid2, h.Period, h.ZDR, h.DJJE, h.BZ");
// The prefixes h and r are the aliases that billsOf gives the head and row tables.
const QString kRowColumns = QStringLiteral(
    "r.billstyle, r.date, r.scid, r.ccid, r.dcid, r.acid, r.unit, r.qty, r.price, r.total, r.agi, r.agitotal, "
    "r.cbprice, r.cbtotal, r.tax, r.HS_price, r.HS_total, r.Notes, r.goodsno");

// Reads the same bills from either side: posted ones from dly with Draft 2, loaded drafts from
// cddraft with Draft 1. Codes differ between the servers, so dcode is only joined on, and the
// order rests on date, number and row position. The first arg() call fills %1 to %3 at once, the
// second the remaining %4.
QString billsOf(const QString& rowTable, int draft)
{
    return QStringLiteral(
               "SELECT %1, %2 FROM sd_lead h JOIN %3 r ON r.dcode = h.dcode WHERE h.Draft = %4 AND h.Date BETWEEN '2026-03-09' AND "
               "'2026-03-15' ORDER BY h.Date, h.Number, r.dj_jlid")
        .arg(kHeadColumns, kRowColumns, rowTable)
        .arg(draft);
}

// Direction 0 packs the head office's data for a store, direction 2 a store's bills for the head
// office. The package comes back in the second argument, passed in empty, so callers need the
// whole CallResult: the code from result, the bytes from args.at(1).
CallResult exportPackage(AccountSetOnServer& side, int direction)
{
    return side.c->call(u"ExportExchangePackage", {direction, QVariant()});
}

// Direction 1 loads a store's bills at the head office and needs the store's warehouse id;
// direction 3 loads the head office's data into a store and leaves it empty. The result is 0 when
// loaded, or another code such as 6 for a store not registered.
int importPackage(AccountSetOnServer& side, int direction, const QByteArray& package, const QString& storeWarehouse = {})
{
    return side.c->call(u"ImportExchangePackage", {direction, storeWarehouse, package}).result.toInt();
}

// For packages answered with an error text instead of a result code; it returns that text.
QString importRefusal(AccountSetOnServer& side, int direction, const QByteArray& package, const QString& storeWarehouse = {})
{
    return refusal(*side.c, u"ImportExchangePackage", {direction, storeWarehouse, package});
}

} // namespace

// Follows the bills through every station: posted in the store's dly, gathered into sd_leadmen,
// packed, loaded into the same staging tables at the head office, then moved to its drafts. The
// rows read at the start are compared with those at the end.
TEST_P(ExchangeTest, AStoresWeekOfBillsBecomesTheHeadOfficesDraftsRowForRow)
{
    AccountSetOnServer& s = *store;
    // Dated before the week, so this purchase is outside the compared range. Its 100 and 50 pieces
    // cover the sales below, which take 30 of P (1 to 7, then 2) and 7 of Q.
    ASSERT_GT(s.save(pmSave, 34, kSupplier, {{kGoodsP, 100, 5}, {kGoodsQ, 50, 2.5}}, QStringLiteral("2026-03-02")), 0);
    // Seven bills, one a day, padded to two digits as in 2026-03-09. The quantity of P is day - 8,
    // so it runs from 1 to 7 and no two bills are alike; a swapped or repeated bill would show.
    for (int day = 9; day <= 15; ++day) {
        const QString date = QStringLiteral("2026-03-%1").arg(day, 2, 10, QChar(u'0'));
        BillLine second{kGoodsQ, 1, 4.2};
        // Gives the tax columns of the comparison a row with a known rate.
        second.taxRate = 13;
        ASSERT_GT(s.save(pmSave, 11, kCustomer, {{kGoodsP, double(day - 8), 9.5}, second}, date), 0) << date.toStdString();
    }
    ASSERT_GT(s.save(pmDraft, 11, kCustomer, {{kGoodsP, 3, 9}}, QStringLiteral("2026-03-12")), 0); // a draft stays home
    ASSERT_GT(s.save(pmSave, 11, kCustomer, {{kGoodsP, 2, 9}}, QStringLiteral("2026-03-20")), 0);  // after the week
    // Taken before anything is copied, as the reference for the head office's drafts. Seven bills
    // of two rows make 14; the draft of 12 March and the sale of 20 March must be missing.
    const QStringList week = s.rows(billsOf(QStringLiteral("dly"), 2));
    ASSERT_EQ(week.size(), 14);

    // Code 100 reports that nothing was found, which callers must tell apart from 0 for a filled
    // staging table.
    EXPECT_EQ(s.proc(QStringLiteral("Suc_CopyDataTosd_leadmen"),
                     {{QStringLiteral("@szBeginDate"), QStringLiteral("2026-04-01")},
                      {QStringLiteral("@szEndDate"), QStringLiteral("2026-04-07")},
                      {QStringLiteral("@Draft"), 0}}),
              100)
        << "a range without bills";
    ASSERT_EQ(s.proc(QStringLiteral("Suc_CopyDataTosd_leadmen"),
                     {{QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-09")},
                      {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-15")},
                      {QStringLiteral("@Draft"), 0}}),
              0);
    // One staged head per bill of the week, not per row.
    EXPECT_EQ(s.count(QStringLiteral("sd_leadmen")), 7);
    const CallResult packed = exportPackage(s, 2);
    ASSERT_EQ(packed.result.toInt(), 0);
    const QByteArray package = packed.args.at(1).toByteArray();
    // These four bytes open the first entry of a zip file.
    ASSERT_TRUE(package.startsWith("PK\x03\x04"));
    EXPECT_TRUE(QFile::exists(s.folder(QStringLiteral("menup/REMOTEDO.PAK"))));

    // The head office registers the store and loads its package into drafts.
    AccountSetOnServer& h = *office;
    // An unknown store is answered with a code, not an error text. The same package loads further
    // down once the store is registered, so this attempt must not use it up.
    EXPECT_EQ(importPackage(h, 1, package, kStore1), 6) << "no such store yet";
    // Mode 2 registers a store by its warehouse and its partner record; mode 1 below lists the
    // registered stores.
    ASSERT_EQ(h.proc(QStringLiteral("Suc_MenPos"),
                     {{QStringLiteral("@lMode"), 2},
                      {QStringLiteral("@szccid"), kStore1},
                      {QStringLiteral("@szdcid"), kCustomer},
                      {QStringLiteral("@zdy1"), QStringLiteral("一号门店")}}),
              0);
    const DataPacket stores = openProc(*h.c, QStringLiteral("Suc_MenPos"), pairs({{QStringLiteral("@lMode"), 1}}));
    ASSERT_EQ(stores.rowCount(), 1);
    // The list resolves both ids to names, the warehouse's from stion and the partner's from
    // ction.
    EXPECT_EQ(column(stores, QStringLiteral("kwh_mc")), QStringList{QStringLiteral("一号仓")});
    EXPECT_EQ(column(stores, QStringLiteral("bwh_mc")), QStringList{QStringLiteral("客户乙")});
    // The path is relative to the head office's work folder and is where the store's package is
    // unpacked.
    const QString storeFolder = column(stores, QStringLiteral("path")).value(0);

    ASSERT_EQ(importPackage(h, 1, package, kStore1), 0);
    EXPECT_TRUE(QFile::exists(h.folder(storeFolder + QStringLiteral("/sd_leadmen.txt"))));
    // Loading only fills the staging tables; this separate step turns them into drafts.
    ASSERT_EQ(h.proc(QStringLiteral("Suc_CopyMenDataToDraft")), 0);
    // Equal text for all 14 rows means that amounts, tax and notes survived the trip through the
    // text files.
    EXPECT_EQ(h.rows(billsOf(QStringLiteral("cddraft"), 1)), week);
    // Counts cannot be negative, so a sum of 0 shows that both staging tables were emptied.
    EXPECT_EQ(h.count(QStringLiteral("sd_leadmen")) + h.count(QStringLiteral("cddraftmen")), 0);
    EXPECT_EQ(h.count(QStringLiteral("dly")), 0) << "nothing posted at the head office";

    // The first store's package is not the second store's: refused, nothing written in its folder.
    h.db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000100002', '00001', 2, '02', '二号仓')"));
    ASSERT_EQ(h.proc(QStringLiteral("Suc_MenPos"),
                     {{QStringLiteral("@lMode"), 2},
                      {QStringLiteral("@szccid"), QStringLiteral("0000100002")},
                      {QStringLiteral("@szdcid"), kCustomer},
                      {QStringLiteral("@zdy1"), QStringLiteral("二号门店")}}),
              0);
    // The second store is registered properly, so the refusal can only come from the package's
    // sender, which the message names.
    EXPECT_EQ(importRefusal(h, 1, package, QStringLiteral("0000100002")),
              QStringLiteral("这个数据包是门店“一号门店”生成的，数据包没有装入。"));
    EXPECT_FALSE(QFile::exists(h.folder(QStringLiteral("store0000100002/sd_leadmen.txt"))));
    EXPECT_NE(storeFolder, QStringLiteral("store0000100002"));
}

// Changes goods, stock and options at the head office only, then expects one load to make the
// store's tables equal to them.
TEST_P(ExchangeTest, TheHeadOfficesBaseDataStockAndOptionsReplaceTheStoresInOneLoad)
{
    AccountSetOnServer& h = *office;
    // Package files separate fields by tabs and rows by line ends, so a name holding a tab, a
    // backslash and a newline comes back whole only if the writer escapes them and the reader
    // undoes it. Its cbsf of 2 reappears below as the store's usesamecostmode.
    h.db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, cbsf) VALUES ('000010000100003', '0000100001', 3, '003', "
                              "'带\t制表符和\\反斜杠的\n名字', 2)"));
    // A changed record beside the added one: the load must replace existing goods, not just add
    // new ones.
    h.db->exec(QStringLiteral("UPDATE gtion SET wh_mc = '饮料（新）' WHERE dataid = :p1"), {kGoodsP});
    ASSERT_GT(h.save(pmSave, 34, kSupplier, {{kGoodsP, 10, 5}}, QStringLiteral("2026-03-02")), 0);
    h.db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 14"));
    const QString goods = QStringLiteral("SELECT * FROM gtion ORDER BY dataid");
    const QString stock = QStringLiteral("SELECT scid, ccid, qty, total FROM sckgoods ORDER BY scid");
    const QString options = QStringLiteral("SELECT conid, Stats FROM Xb_syscon ORDER BY conid");
    // Without a difference beforehand, the equality after the load would prove nothing.
    ASSERT_NE(store->rows(goods), h.rows(goods));

    const CallResult packed = exportPackage(h, 0);
    ASSERT_EQ(packed.result.toInt(), 0);
    EXPECT_TRUE(QFile::exists(h.folder(QStringLiteral("men/gtion.txt"))));
    AccountSetOnServer& s = *store;
    ASSERT_EQ(importPackage(s, 3, packed.args.at(1).toByteArray()), 0);
    EXPECT_EQ(s.rows(goods), h.rows(goods));
    EXPECT_EQ(s.rows(stock), h.rows(stock));
    EXPECT_EQ(s.rows(options), h.rows(options));
    // The partners' records; their receivables and payables stay the store's own.
    const QString partners = QStringLiteral(
        "SELECT dataid, Pid, Lel, child, deled, ACode, wh_mc, Name, NSH, SK_LMT, FK_LMT, Notes FROM ction "
        "ORDER BY dataid");
    EXPECT_EQ(s.rows(partners), h.rows(partners));
    // The purchase of 10 at 5 gave the head office a payable. It must not travel with the partner
    // records, so the store's sum stays 0.
    EXPECT_EQ(s.rows(QStringLiteral("SELECT SUM(FKTOTAL) FROM ction")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(balanceCheckReport(*s.c), "");
    EXPECT_TRUE(QFile::exists(s.folder(QStringLiteral("mendown/REMOTEDO.PAK"))));
    // Looks a setting up by name in both settings tables, ignoring case, so the checks need not
    // know which of them holds it.
    const auto value = [&](const char* name) {
        return s.db
            ->scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = lower(:p1) UNION ALL "
                                    "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = lower(:p1)"),
                     {QString::fromLatin1(name)})
            .toString();
    };
    EXPECT_EQ(value("InitSetup"), QStringLiteral("T"));
    EXPECT_EQ(value("mendatabase"), QStringLiteral("isMen"));
    EXPECT_EQ(value("usesamecostmode"), QStringLiteral("2")) << "the cost mode of the goods last added";
    // The loaded stock rows keep their ids and new ones follow them.
    EXPECT_GT(s.save(pmSave, 34, kSupplier, {{kGoodsQ, 1, 1}}, QStringLiteral("2026-03-03")), 0);
}

// Stock is taken over from the package, while receivables, payables and posted bills remain the
// store's. The balance check runs after each step because a load replaces one side of the books
// and leaves the other.
TEST_P(ExchangeTest, AStoreSellsTheStockThePackageBroughtAndItsBooksStayItsOwn)
{
    AccountSetOnServer& h = *office;
    AccountSetOnServer& s = *store;
    // The package will carry 10 pieces worth 50; the payable of 50 to the supplier belongs to the
    // head office alone.
    ASSERT_GT(h.save(pmSave, 34, kSupplier, {{kGoodsP, 10, 5}}, QStringLiteral("2026-03-02")), 0);
    const QByteArray package = exportPackage(h, 0).args.at(1).toByteArray();
    // The store's own partner money: an opening receivable of its customer.
    s.db->exec(QStringLiteral("UPDATE ction SET SKTotal00 = 1000000, SKTOTAL = 1000000 WHERE dataid = :p1"), {kCustomer});
    // The opening and the current receivable were both set to 100 (1000000 at four decimals), so
    // the books balance before the load and a later difference must come from it.
    ASSERT_EQ(balanceCheckReport(*s.c), "");

    ASSERT_EQ(importPackage(s, 3, package), 0);
    // Rows with neither quantity nor value are left out, so an empty stock row on one side does
    // not count as a difference.
    const QString stock = QStringLiteral("SELECT scid, ccid, qty, total FROM sckgoods WHERE qty <> 0 OR total <> 0 ORDER BY scid, ccid");
    const QString sides =
        QStringLiteral("SELECT dataid, SKTOTAL, FKTOTAL FROM ction WHERE dataid IN ('%1', '%2') ORDER BY dataid").arg(kSupplier, kCustomer);
    EXPECT_EQ(s.rows(stock), h.rows(stock));
    EXPECT_EQ(s.rows(sides), (QStringList{kSupplier + QStringLiteral("|0|0"), kCustomer + QStringLiteral("|1000000|0")}))
        << "the head office's payable is not the store's; the store's receivable stays";
    EXPECT_EQ(balanceCheckReport(*s.c), "");

    // The store sells what the package brought.
    ASSERT_GT(s.save(pmSave, 11, kCustomer, {{kGoodsP, 4, 9}}, QStringLiteral("2026-03-05")), 0);
    // Quantities have eight decimals and amounts four: 10 - 4 = 6 pieces is 600000000, and at cost
    // 5 they are worth 30, stored as 300000.
    EXPECT_EQ(s.rows(stock), QStringList{kGoodsP + u'|' + kStore1 + QStringLiteral("|600000000|300000")});
    EXPECT_EQ(balanceCheckReport(*s.c), "");

    // Loaded again the stock is the head office's figure; the sale stays posted and the books balance.
    ASSERT_EQ(importPackage(s, 3, package), 0);
    // Back to 10 pieces: a load sets the stock and does not subtract what the store has sold since
    // the package was made.
    EXPECT_EQ(s.rows(stock), h.rows(stock));
    EXPECT_EQ(s.count(QStringLiteral("dly")), 1);
    // The receivable is the opening 100 plus the sale of 4 x 9 = 36, so 1360000. The second load
    // neither drops nor doubles it.
    EXPECT_EQ(s.rows(sides), (QStringList{kSupplier + QStringLiteral("|0|0"), kCustomer + QStringLiteral("|1360000|0")}));
    EXPECT_EQ(balanceCheckReport(*s.c), "");
    // Takes all 10 pieces, of which only 6 were left before the second load.
    ASSERT_GT(s.save(pmSave, 11, kCustomer, {{kGoodsP, 10, 9}}, QStringLiteral("2026-03-06")), 0);
    EXPECT_EQ(balanceCheckReport(*s.c), "");

    // Before its books are opened a store loads nothing.
    s.db->setSysValue(QStringLiteral("iniover"), QStringLiteral("0"));
    EXPECT_THAT(importRefusal(s, 3, package).toStdString(), testing::HasSubstr("请先开账，然后再装入总公司数据。"));
}

// The size is checked while the package is made, so the error appears at the head office and not
// later in a store. 51000 partners with notes of 1000 characters give at least 51,000,000 bytes,
// above 48 x 1024 x 1024 = 50,331,648.
TEST_P(ExchangeTest, AHeadOfficeMakesNoPackageAStoreCouldNotLoad)
{
    AccountSetOnServer& h = *office;
    // More than the 48 MB a store loads of one table file.
    h.db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc, Notes) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                              "SELECT i + 1 FROM n WHERE i < 51000) SELECT 'X' || CAST(i AS VARCHAR(10)), '00001', 2, "
                              "'X' || CAST(i AS VARCHAR(10)), '大单位', :p1 FROM n"),
               {QString(1000, u'x')});
    // The message has to name the table, the limit and the outcome, so that the user knows what to
    // shorten.
    EXPECT_THAT(refusal(*h.c, u"ExportExchangePackage", {0, QVariant()}).toStdString(),
                testing::AllOf(testing::HasSubstr("ction"), testing::HasSubstr("大于 48 MB"), testing::HasSubstr("数据包没有生成")));
    EXPECT_FALSE(QFile::exists(h.folder(QStringLiteral("men/REMOTEDO.PAK"))));
    // The oversized table file must not stay behind either, not only the package.
    EXPECT_FALSE(QFile::exists(h.folder(QStringLiteral("men/ction.txt"))));
}

// Runs the same list of bad packages twice, first against an empty staging table and then after a
// good load. This shows both that nothing gets in and that nothing already there is lost.
TEST_P(ExchangeTest, PackagesNoExchangeWritesAreRefusedWithNothingStoredOrWritten)
{
    AccountSetOnServer& h = *office;
    ASSERT_EQ(h.proc(QStringLiteral("Suc_MenPos"),
                     {{QStringLiteral("@lMode"), 2},
                      {QStringLiteral("@szccid"), kStore1},
                      {QStringLiteral("@szdcid"), kCustomer},
                      {QStringLiteral("@zdy1"), QStringLiteral("一号门店")}}),
              0);
    // The process id keeps test runs at the same time from seeing each other's file.
    const QString outside = QDir::tempPath() + QStringLiteral("/ledra-exchange-%1.txt").arg(QCoreApplication::applicationPid());
    // Table files start with a line of column names; fields are split by tabs and lines end in CR
    // LF. This one has a single bill, while the row file below has only its column line and so
    // stands for an empty table.
    const QByteArray heads = "dcode\tDate\tNumber\r\n7\t2026-03-09\tXS-1\r\n";
    const QByteArray rows = "dj_jlid\tdcode\tscid\r\n";
    // Names the direction and the account set a package comes from.
    const CraftedEntry sender{"SENDER.ID", "direction=2\nset=crafted-store\n"};
    const QByteArray good = craftZip({{"sd_leadmen.txt", heads}, {"cddraftmen.txt", rows}, sender});
    // A zip ends in a closing record of at least 22 bytes, so cutting 30 bytes always damages it.
    const QByteArray truncated = good.left(good.size() - 30);
    // One bad package, with the label shown when its check fails.
    struct Case {
        const char* what;
        QByteArray package;
        QString refusal; // a part of the refusal
    };
    const QList<Case> cases = {
        {"a climbing name", craftZip({{"../x", "evil"}, {"sd_leadmen.txt", heads}, {"cddraftmen.txt", rows}}), QStringLiteral("“../x”")},
        {"an absolute name", craftZip({{QFile::encodeName(outside), "evil"}, {"sd_leadmen.txt", heads}}), QStringLiteral("带有路径")},
        {"a link", craftZip({{"sd_leadmen.txt", "/etc/passwd", true}, {"cddraftmen.txt", rows}}), QStringLiteral("是链接")},
        {"a table the exchange does not name", craftZip({{"B_ZYqx.txt", "zcid\r\n"}, {"sd_leadmen.txt", heads}}),
         QStringLiteral("“B_ZYqx.txt”不是这次交换的表")},
        {"a truncated zip", truncated, QStringLiteral("数据包已损坏或不完整")},
        {"not a zip at all", QByteArray("泓商"), QStringLiteral("数据包已损坏或不完整")},
        {"a missing table", craftZip({{"sd_leadmen.txt", heads}}), QStringLiteral("没有表 cddraftmen 的文件 cddraftmen.txt")},
        {"a wrong field count", craftZip({{"sd_leadmen.txt", heads + "8\t2026-03-10\r\n"}, {"cddraftmen.txt", rows}}),
         QStringLiteral("文件 sd_leadmen.txt 第 3 行：有 2 个字段，应为 3 个。")},
        {"a text where a number belongs", craftZip({{"sd_leadmen.txt", heads}, {"cddraftmen.txt", rows + "1\tsieben\t01\r\n"}}),
         QStringLiteral("文件 cddraftmen.txt 第 2 行第 2 个字段：列 dcode 应为数值")},
        {"a column the table lacks", craftZip({{"sd_leadmen.txt", "dcode\tPassword\r\n"}, {"cddraftmen.txt", rows}}),
         QStringLiteral("文件 sd_leadmen.txt 第 1 行第 2 个字段：表 sd_leadmen 没有列“Password”")},
        {"a row the table refuses", craftZip({{"sd_leadmen.txt", heads + "\\N\t2026-03-10\tXS-2\r\n"}, {"cddraftmen.txt", rows}, sender}),
         QStringLiteral("文件 sd_leadmen.txt 第 3 行")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(importRefusal(h, 1, c.package, kStore1).toStdString(), testing::HasSubstr(c.refusal.toStdString()));
        // Checked after every package, so a partly stored one is reported under its own label.
        EXPECT_EQ(h.count(QStringLiteral("sd_leadmen")), 0);
    }
    // One step up from the store's folder is the work folder, where "../x" would land. The
    // server's folder is checked as well.
    EXPECT_FALSE(QFile::exists(h.folder(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(h.server->folder() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(outside));
    // Only the package and the files of its tables are ever written, in the store's folder.
    const QStringList written =
        QDir(h.folder(QStringLiteral("store") + kStore1)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // Accepts an empty folder too; it limits what may be there and does not require it. The System
    // flag in the listing also brings up links whose target does not exist.
    for (const QString& name : written)
        EXPECT_TRUE(name == u"REMOTEDO.PAK" || name == u"sd_leadmen.txt" || name == u"cddraftmen.txt" || name == u"SENDER.ID")
            << name.toStdString();
    // The listing is sorted by name, so the expected folders must stay in this order. A stray file
    // or folder beside them fails the comparison.
    EXPECT_EQ(QDir(h.folder(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("men"), QStringLiteral("mendown"), QStringLiteral("menup"), QStringLiteral("store") + kStore1}));

    // The right package loads; a later bad one leaves the loaded rows and the files of the work folder alone.
    ASSERT_EQ(importPackage(h, 1, good, kStore1), 0);
    EXPECT_EQ(h.count(QStringLiteral("sd_leadmen")), 1);
    // Takes name and content of each file, sorted by name so that two snapshots can be compared
    // directly. Hex keeps the package's binary bytes exact and readable in a failure message.
    const auto folderFiles = [&] {
        QStringList out;
        const QDir folder(h.folder(QStringLiteral("store") + kStore1));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            out << name + u'=' + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString());
        }
        return out;
    };
    const QStringList goodFiles = folderFiles();
    EXPECT_EQ(goodFiles.size(), 4) << "the package, its two tables and its sender";
    // Now there is something to lose: a bad package must be refused before it overwrites the
    // stored package or its unpacked files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(importRefusal(h, 1, c.package, kStore1), QString());
        EXPECT_EQ(folderFiles(), goodFiles);
    }
    // The bill from the good package is still the only staged one.
    EXPECT_EQ(h.rows(QStringLiteral("SELECT dcode, Number FROM sd_leadmen")), QStringList{QStringLiteral("7|XS-1")});
}

TEST_P(ExchangeTest, EachDirectionNeedsItsRightAndTheTablesItMayCarry)
{
    AccountSetOnServer& s = *store;
    s.db->addOperator(QStringLiteral("0000000009"), QStringLiteral("009"), QStringLiteral("店员"), QStringLiteral("Clerk-Pass 9"));
    s.db->grant(QStringLiteral("0000000009"), 3458); // 数据结存 only
    // The session is opened before the cost right is granted and is not renewed, so its later
    // success shows that rights are looked up per call and not fixed at login.
    auto clerk = openSession(*s.server, QStringLiteral("0000000009"), QStringLiteral("Clerk-Pass 9"));
    // A package carries cost: without the right to see it none is made.
    EXPECT_THAT(refusal(*clerk, u"ExportExchangePackage", {2, QVariant()}).toStdString(), testing::HasSubstr("没有查看成本的权限"));
    s.db->grant(QStringLiteral("0000000009"), 1519);
    // No bills were staged in this store, yet the result is 0: empty tables still make a package.
    EXPECT_EQ(clerk->call(u"ExportExchangePackage", {2, QVariant()}).result.toInt(), 0);
    // The right to export a store's bills opens none of the other three directions. The first
    // argument is the direction, printed to identify a failing pair.
    for (const auto& [method, args] : {std::pair{u"ExportExchangePackage", QVariantList{0, QVariant()}},
                                       std::pair{u"ImportExchangePackage", QVariantList{3, QString(), QByteArray("PK")}},
                                       std::pair{u"ImportExchangePackage", QVariantList{1, kStore1, QByteArray("PK")}}})
        EXPECT_NE(refusal(*clerk, method, args), QString()) << args.first().toInt();
    // Uses the store's own session. Direction 2 exists for export only, so importing with it is an
    // error whatever the package holds.
    EXPECT_THAT(refusal(*s.c, u"ImportExchangePackage", {2, QString(), QByteArray()}).toStdString(), testing::HasSubstr("没有这个方向"));

    // A list row naming a table outside the direction's tables is refused, not exported.
    s.db->exec(QStringLiteral("INSERT INTO T_Jxc_DTS (FileName, TableName, DoorSave) VALUES ('ops.txt', 'B_ZYqx', 1)"));
    // The list table decides what is exported, but only within the tables fixed for the direction;
    // a row added there cannot widen them.
    EXPECT_THAT(refusal(*s.c, u"ExportExchangePackage", {2, QVariant()}).toStdString(), testing::HasSubstr("B_ZYqx"));
    s.db->exec(QStringLiteral("DELETE FROM T_Jxc_DTS"));
    // An empty list gives code 4 and no error text, so the caller can tell it from a refused
    // table.
    EXPECT_EQ(exportPackage(s, 2).result.toInt(), 4) << "an empty list";
}

// Runs every test once per engine. The lambda supplies the suffix of the test name, which
// googletest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Engines, ExchangeTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
