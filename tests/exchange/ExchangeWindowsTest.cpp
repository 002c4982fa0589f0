// The exchange windows offscreen against real servers on both engines: a
// store's carry-over packed in its window and loaded from the head
// office's store list into drafts, the head office's package received by
// the store, the bill file windows out and in with a repair, and the
// export window for the tax-invoice program.
#include "ClientBooks.h"
#include "common/format/FileRoutines.h"
#include "modules/admin/ExchangeWindows.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace Qt::StringLiterals;

namespace {

// Drives the exchange windows without a user, with a store and a head office on separate servers.
// The fixture's own client is the office; store is a second client, and both books are seeded with
// the same ids. Questions a window would put to the user are replaced by callbacks such as
// askDates, chooseFile and pickRecord, which must be set before the click that needs them. Results
// are read from the last message, the grids and, through direct SQL connections, the tables. Files
// pass from one side to the other through a temporary folder.
class ExchangeWindows : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        // Without a client from the base set-up there is nothing to test against, and the second
        // server is not started.
        if (!client)
            return;
        store = std::make_unique<ClientWithServer>(GetParam());
        store->logIn();
        storeBooks = std::make_unique<Books>(*store);
        storeBooks->seed();
        officeBooks = std::make_unique<Books>(*client);
        officeBooks->seed();
    }
    // The table name is put into the text because SQL cannot bind one. With no result row,
    // value(0) gives an empty string, which fails the comparison instead of reading out of range.
    QString count(Books& b, const char* table)
    {
        return b.rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1StringView(table))).value(0);
    }

    QTemporaryDir dir;
    // Declared before the books, so it is destroyed after them: the direct connection to the store
    // closes before its server goes away.
    std::unique_ptr<ClientWithServer> store;
    std::unique_ptr<Books> storeBooks, officeBooks;
};

} // namespace

TEST_P(ExchangeWindows, AStoresCarryOverReachesTheHeadOfficesDraftsAndTheHeadOfficesPackageTheStore)
{
    client::TdmClient& sdm = *store->dm;
    ASSERT_GT(saveBill(sdm, pmSave, 34, kBooksSupplier, {{kBooksGoodsP, 10, 5}}, QStringLiteral("2026-03-02")), 0);
    ASSERT_GT(saveBill(sdm, pmSave, 11, kBooksCustomer, {{kBooksGoodsP, 4, 9}, {kBooksGoodsQ, 0, 0}}, QStringLiteral("2026-03-05")), 0);
    const QString storePackage = dir.filePath(QStringLiteral("store.pak"));
    {
        // The letter picks the window's role. With J it packs the store's data and has no receive
        // button; with T, further down, it receives and has no settle button.
        admin::TfrmMen carry(sdm, u'J');
        EXPECT_EQ(carry.windowTitle(), QStringLiteral("数据结存"));
        EXPECT_TRUE(carry.pathEdit()->text().endsWith(QStringLiteral("/data/Remote/men/REMOTEDO.PAK")));
        EXPECT_EQ(carry.button(QStringLiteral("btnReceive")), nullptr);
        carry.pathEdit()->setText(storePackage);
        // Both bills are from March, so April is an empty period: the window must say so, write no
        // file and stay usable for the second attempt.
        carry.askDates = [] { return std::pair{QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30")}; };
        carry.btnSettleClick();
        EXPECT_EQ(messages.last(), QStringLiteral("这段时间没有数据。"));
        EXPECT_FALSE(QFile::exists(storePackage));
        carry.askDates = [] { return std::pair{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")}; };
        carry.btnSettleClick();
        EXPECT_EQ(messages.last(), QStringLiteral("生成数据成功！"));
        EXPECT_EQ(carry.result(), QDialog::Accepted);
    }
    // An ASSERT, because the rest of the test loads this package.
    ASSERT_TRUE(QFile::exists(storePackage));

    admin::TfrmInceptMenData stores(dm());
    EXPECT_EQ(stores.grid()->rowCount(), 0);
    // The callback hands over ids for warehouse and customer, while the grid below shows their
    // names, looked up in the office's books.
    stores.askStore = [] { return std::tuple{kBooksWarehouse, kBooksCustomer, QStringLiteral("一号门店")}; };
    stores.registerClick();
    ASSERT_EQ(stores.grid()->rowCount(), 1);
    EXPECT_EQ(stores.grid()->item(0, 1)->text(), QStringLiteral("一号门店"));
    EXPECT_EQ(stores.grid()->item(0, 2)->text(), QStringLiteral("一号仓"));
    EXPECT_EQ(stores.grid()->item(0, 3)->text(), QStringLiteral("客户 乙"));
    // The flag tells saving from opening; loading a store's package must ask for an existing file.
    stores.chooseFile = [&](const QString&, bool save) {
        EXPECT_FALSE(save);
        return storePackage;
    };
    stores.loadClick();
    // Registering a store leaves no row current, so the click must return without loading. The
    // dialog result stays at its initial 0.
    EXPECT_EQ(stores.result(), 0) << "without a current row nothing happens";
    stores.grid()->setCurrentCell(0, 1);
    stores.loadClick();
    EXPECT_EQ(messages.last(), QStringLiteral("门店数据文件装入成功，请到草稿中查看")) << messages.all().toStdString();
    EXPECT_EQ(count(*officeBooks, "sd_lead"), QStringLiteral("2"));
    // The expected count is read from the store's posted rows, not written down, so it holds for
    // however many rows the posting made of the two bills.
    EXPECT_EQ(officeBooks->rows(QStringLiteral("SELECT COUNT(*) FROM cddraft")),
              storeBooks->rows(QStringLiteral("SELECT COUNT(*) FROM dly")));
    // Exactly one entry: the click without a current row must not have logged a load.
    EXPECT_EQ(officeBooks->rows(QStringLiteral("SELECT COUNT(*) FROM Xt_SysLog WHERE EVENT = '门店数据文件装入成功！'")),
              QStringList{u"1"_s});

    // The head office's base data for its stores, received by the store.
    officeBooks->run(QStringLiteral("UPDATE gtion SET wh_mc = '饮料（总部）' WHERE dataid = '%1'").arg(kBooksGoodsP));
    // The goods were just renamed in the office alone. Both sides were seeded with the same name,
    // so only a name that differs can show that the package arrived.
    const QString officePackage = dir.filePath(QStringLiteral("office.pak"));
    {
        admin::TfrmExportDataForMen pack(dm());
        EXPECT_TRUE(pack.pathEdit()->text().endsWith(QStringLiteral("/Remote/men/REMOTEDO.PAK")));
        // A path of blanks counts as no path. The refusal leaves the window usable, and the next
        // click succeeds in the same one.
        pack.pathEdit()->setText(QStringLiteral("  "));
        pack.btnOkClick();
        EXPECT_EQ(messages.last(), QStringLiteral("必须输入数据包的存放位置和名称！"));
        pack.pathEdit()->setText(officePackage);
        pack.btnOkClick();
        EXPECT_EQ(messages.last(), QStringLiteral("生成数据成功！"));
    }
    admin::TfrmMen receive(sdm, u'T');
    EXPECT_EQ(receive.windowTitle(), QStringLiteral("接收总公司数据"));
    EXPECT_EQ(receive.button(QStringLiteral("btnSettle")), nullptr);
    // A missing package is tried first; the same window then receives the real one.
    receive.pathEdit()->setText(dir.filePath(QStringLiteral("missing.pak")));
    receive.btnReceiveClick();
    EXPECT_EQ(messages.last(), QStringLiteral("数据包不存在，请重新选择。"));
    receive.pathEdit()->setText(officePackage);
    receive.btnReceiveClick();
    EXPECT_EQ(messages.last(), QStringLiteral("总公司数据文件装入成功。"));
    EXPECT_EQ(storeBooks->rows(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = '%1'").arg(kBooksGoodsP)),
              QStringList{QStringLiteral("饮料（总部）")});
}

TEST_P(ExchangeWindows, TheBillFileWindowsCarryMarkedBillsAndRepairWhatIsMissing)
{
    client::TdmClient& sdm = *store->dm;
    ASSERT_GT(saveBill(sdm, pmSave, 34, kBooksSupplier, {{kBooksGoodsP, 10, 5}, {kBooksGoodsQ, 3, 2}}, QStringLiteral("2026-03-02")), 0);
    ASSERT_GT(saveBill(sdm, pmSave, 11, kBooksCustomer, {{kBooksGoodsQ, 2, 4}}, QStringLiteral("2026-03-05")), 0);
    admin::TfrmExportBillData out(sdm);
    // The condition dialog: a trading unit picked narrows the list to its bills.
    admin::TfrmExportBillDataQuery conditions(sdm, out.logic().typeNames());
    EXPECT_EQ(conditions.typeBox()->count(), 13);
    conditions.beginEdit->setText(QStringLiteral("2026-03-01"));
    conditions.endEdit->setText(QStringLiteral("2026-03-31"));
    // Stands in for the record picker. The letter B asks for a trading unit, and the id returned
    // here is what narrows the query.
    conditions.pickRecord = [](QChar letter) {
        EXPECT_EQ(letter, u'B');
        return admin::PickedRecord{kBooksSupplier, QStringLiteral("供应商甲"), QStringLiteral("S1")};
    };
    // Takes the first button found in the dialog, so the test relies on the unit's picker coming
    // first; the letter check in the callback notices if another one does.
    conditions.findChildren<QPushButton*>(QString()).first()->click();
    EXPECT_EQ(conditions.recordEdit(u'B')->text(), QStringLiteral("供应商甲"));
    out.askConditions = [&] { return conditions.conditions(); };
    ASSERT_TRUE(out.query());
    // Only the purchase is with the supplier; the sale is with the customer and drops out.
    ASSERT_EQ(out.grid()->rowCount(), 1);
    EXPECT_EQ(out.grid()->item(0, 5)->text(), QStringLiteral("供应商甲"));
    // With the dates alone as conditions, both bills come back.
    out.askConditions = [] { return admin::BillExportConditions{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")}; };
    ASSERT_TRUE(out.query());
    ASSERT_EQ(out.grid()->rowCount(), 2);
    out.chooseFile = [&](const QString& current, bool save) {
        EXPECT_TRUE(save);
        EXPECT_TRUE(current.endsWith(QStringLiteral("/exportdata")));
        // No extension here, while the import below opens bills.txt: the export adds the ending.
        return dir.filePath(QStringLiteral("bills"));
    };
    out.exportClick();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2261)) << "nothing marked";
    out.toggle(1);
    EXPECT_EQ(out.grid()->item(1, 1)->text(), QStringLiteral("√"));
    out.markAll(true);
    // Toggle flips a mark: after marking all, row 0 is cleared and only row 1, the sale, goes out.
    // Hence the count of 1 in the message.
    out.toggle(0);
    EXPECT_EQ(out.grid()->item(0, 1)->text(), QString());
    out.exportClick();
    EXPECT_EQ(messages.last(), QStringLiteral("业务单据导出成功！导出的单据张数：1"));

    // The office's cup keeps its id and code and changes only its name, so the name in the file no
    // longer matches.
    officeBooks->run(QStringLiteral("UPDATE gtion SET wh_mc = '水杯' WHERE dataid = '%1'").arg(kBooksGoodsQ));
    admin::TfrmImportBillData in(dm());
    in.chooseFile = [&](const QString&, bool) { return dir.filePath(QStringLiteral("bills.txt")); };
    in.openClick();
    // One bill with one row gives two records, the header first; the P in its second column is the
    // header's mark.
    ASSERT_EQ(in.recordGrid()->rowCount(), 2);
    EXPECT_EQ(in.recordGrid()->item(0, 1)->text(), QStringLiteral("P"));
    // The window runs the check itself before importing and refuses while a cell is missing.
    in.importClick();
    EXPECT_EQ(messages.last(), QStringLiteral("存在非法数据不能导入。\r请双击黄色的单元格修改非法数据。"));
    EXPECT_EQ(in.checkGrid()->item(1, 8)->text(), QStringLiteral("杯子:不存在"));
    EXPECT_EQ(in.checkGrid()->item(1, 8)->background().color(), QColor(Qt::yellow));
    // Starts as 0 and 0, so the pair 1 and 1 checked below can only come from the picker having
    // been called.
    std::pair<int, int> asked;
    in.pickRecord = [&](int kind, int options) {
        asked = {kind, options};
        return admin::PickedRecord{kBooksGoodsQ, QStringLiteral("水杯"), QStringLiteral("0102")};
    };
    in.repairCell(1, 8);
    EXPECT_EQ(asked, (std::pair{1, 1})) << "the goods picker";
    EXPECT_EQ(in.checkGrid()->item(1, 8)->text(), QStringLiteral("水杯:存在"));
    // The repair reaches the record that will be imported as well as the check's display. The
    // goods name is column 4 there and column 8 in the check grid.
    EXPECT_EQ(in.recordGrid()->item(1, 4)->text(), QStringLiteral("水杯"));
    in.importClick();
    EXPECT_EQ(messages.last(), QStringLiteral("数据写入成功,有1记录引入"));
    // The sale of 2 is stored as -200000000: negative because it leaves the store, and scaled by
    // 100000000.
    EXPECT_EQ(officeBooks->rows(
                  QStringLiteral("SELECT r.scid, r.qty FROM cddraft r JOIN sd_lead h ON h.dcode = r.dcode WHERE h.billstyle = 11")),
              QStringList{kBooksGoodsQ + QStringLiteral("|-200000000")});
}

TEST_P(ExchangeWindows, TheInvoiceExportWindowAppendsTheSelectedSalesBill)
{
    // Closes the direct connection to the store's books, which this test does not use; the store's
    // server stays up.
    storeBooks.reset();
    officeBooks->run(
        QStringLiteral("UPDATE ction SET NSH = '9131', Area = '上海', YH_ZH = '工行1' WHERE dataid = '%1'").arg(kBooksCustomer));
    ASSERT_GT(saveBill(dm(), pmSave, 34, kBooksSupplier, {{kBooksGoodsP, 10, 5}}, QStringLiteral("2026-03-02")), 0);
    const int sale = saveBill(dm(), pmSave, 11, kBooksCustomer, {{kBooksGoodsP, 2, 9}}, QStringLiteral("2026-03-05"));
    ASSERT_GT(sale, 0);
    officeBooks->run(QStringLiteral("UPDATE dly SET tax = 1700000000 WHERE dcode = %1").arg(sale));
    // The path is fixed and not in the temporary folder, and the export appends. A file left by an
    // earlier run would otherwise be what the final check reads.
    QFile::remove(admin::InvoiceExport::filePath());
    admin::TfrmExportToJS window(dm());
    window.askDates = [] { return std::pair{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")}; };
    ASSERT_TRUE(window.query());
    ASSERT_EQ(window.grid()->rowCount(), 2);
    // The sale's place is looked up by its bill style, so the test does not depend on the list's
    // order. Grid rows must follow the order of logic().rows for this to hold.
    const int row = window.logic().rows.at(0).billstyle == 11 ? 0 : 1;
    window.grid()->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 7), true);
    // Queues the OK that the export's question will take; it has to be there before the click.
    messages.answers = {forms::mrOk};
    window.exportClick();
    EXPECT_EQ(messages.last(), QStringLiteral("成功导出1张单据，文件名称：") + admin::InvoiceExport::filePath())
        << messages.all().toStdString();
    QFile file(admin::InvoiceExport::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\r\n//"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExchangeWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
