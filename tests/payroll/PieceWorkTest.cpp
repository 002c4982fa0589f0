// The piece-work against a real server on both engines: the work kinds and
// orders with their rules, a record's amount from its quantity at the unit
// price (3 × 1.2345 → 3.70) saved and counted as the month's piece-work
// pay, and the lock of an allocated month.
#include "PayrollClientFixture.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PieceWorkRecord.h"
#include "modules/payroll/TESalaryPform.h"
#include "modules/payroll/TFrmGZWork.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/WorkCatalogues.h"
#include "basedata/BaseDataFixture.h"
#include "session/ClientDataSet.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMenu>
#include "controls/grid/ColForm.h"
#include <QtPrintSupport/QPrinter>

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
// The same function that registers the menu entries for the program is used here, so the windows
// are opened by caption through their real entries. The declaration has to match the definition,
// or the link fails.
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

// Starts each test with the employees but without kinds or orders; a test adds its own through
// saveKind and saveOrder, which go by way of exec to the server's procedures. Kinds have to come
// first, because an order names its kind. The window tests use the same helpers to prepare the
// lists that the windows then show.
class PieceWork : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        // Adding employees and making the services both need the connection, so neither is tried
        // without a client.
        if (!client)
            return;
        addEmployees();
        services = std::make_unique<forms::FrameworkServices>(dm());
    }
    // Gives back the procedure's own result, so a test can tell one refusal from another by its
    // number.
    int exec(const char* procedure, const QStringList& names, const QVariantList& values)
    {
        return services->ServerExecuteProc(QString::fromLatin1(procedure), names, values, nullptr);
    }
    // 'A' adds and gives the new id, with 0 passed as id; 'U' changes the kind of that id and
    // gives 0. -1 stands for missing or unknown data, -3 for a code or name already taken.
    int saveKind(const char* mode, int id, const char* code, const char* name)
    {
        return exec("Z_new_gx1",
                    {QStringLiteral("@lId"), QStringLiteral("@szdataId"), QStringLiteral("@szName"), QStringLiteral("@szMemo"),
                     QStringLiteral("@lUnDel"), QStringLiteral("@cModal")},
                    {id, QString::fromUtf8(code), QString::fromUtf8(name), QString(), 0, QString::fromLatin1(mode)});
    }
    // The kind is passed by its name, not by its id, so after a kind is renamed its new name has
    // to be used. The price goes as text, and the server does the rounding. The refusals are those
    // of saveKind, with -2 for a name taken within the kind.
    int saveOrder(const char* mode, int id, const char* code, const char* kind, const char* name, const char* cost)
    {
        return exec("Z_new_gzone1",
                    {QStringLiteral("@lId"), QStringLiteral("@szdataId"), QStringLiteral("@szWorkKinds"), QStringLiteral("@szName"),
                     QStringLiteral("@dCost"), QStringLiteral("@lUnDel"), QStringLiteral("@cModal")},
                    {id, QString::fromUtf8(code), QString::fromUtf8(kind), QString::fromUtf8(name), QString::fromLatin1(cost), 0,
                     QString::fromLatin1(mode)});
    }
    // Null until SetUp has a client; exec relies on it being set.
    std::unique_ptr<forms::FrameworkServices> services;
};

} // namespace

TEST_P(PieceWork, KindsAndOrdersKeepTheirRules)
{
    const int cutting = saveKind("A", 0, "01", "裁剪");
    ASSERT_GT(cutting, 0);
    const int sewing = saveKind("A", 0, "02", "缝纫");
    ASSERT_GT(sewing, 0);
    EXPECT_EQ(saveKind("A", 0, "01", "熨烫"), -3) << "code taken";
    EXPECT_EQ(saveKind("A", 0, "03", "缝纫"), -3) << "name taken";
    // A kind without a code is refused with -1, not as a duplicate.
    EXPECT_EQ(saveKind("A", 0, "", "熨烫"), -1);
    // Keeping its own code 02 is no conflict with itself. From here on the kind is called 缝制, the
    // name that the orders below use.
    EXPECT_EQ(saveKind("U", sewing, "02", "缝制"), 0);
    EXPECT_EQ(saveKind("U", 999, "09", "无"), -1);

    const int collar = saveOrder("A", 0, "0101", "裁剪", "领子", "1.23456");
    ASSERT_GT(collar, 0);
    // Codes are unique over all the kinds: 0101 belongs to 裁剪 and is refused for 缝制 too. Names, in
    // the next two lines, are unique only within a kind.
    EXPECT_EQ(saveOrder("A", 0, "0101", "缝制", "袖子", "2"), -3) << "code taken";
    EXPECT_EQ(saveOrder("A", 0, "0102", "裁剪", "领子", "2"), -2) << "name taken within the kind";
    EXPECT_GT(saveOrder("A", 0, "0201", "缝制", "领子", "2"), 0) << "the same name in another kind";
    EXPECT_EQ(saveOrder("A", 0, "0103", "没有的工种", "袖子", "2"), -1);
    // 1.23456 is rounded to 1.2346 before it is stored with eight decimals.
    EXPECT_EQ(text(QStringLiteral("SELECT cost FROM Z_Worder WHERE dataid = '0101'")), "123460000") << "four decimals";

    // The list gives each order together with the name and code of its kind, so a window needs no
    // second query for them.
    client::ClientDataSet orders(QStringLiteral("cdsOrders"));
    ASSERT_EQ(services->ServerOpenProc(QStringLiteral("Z_HQ_gxxx"), {}, {}, orders), 0);
    orders.first();
    EXPECT_EQ(orders.fieldByName(u"gx").asString(), "领子");
    EXPECT_EQ(orders.fieldByName(u"gz").asString(), "裁剪");
    EXPECT_EQ(orders.fieldByName(u"GZdataID").asString(), "01");
    EXPECT_DOUBLE_EQ(orders.fieldByName(u"cost").asFloat(), 1.2346);

    // In use: a kind with orders, an order with records.
    EXPECT_EQ(exec("Z_dele_gxone", {QStringLiteral("@lId")}, {cutting}), -100);
    run(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '2026-01-05', %2, 0, 0)")
            .arg(kEmployeeA)
            .arg(collar));
    EXPECT_EQ(exec("Z_dele_gzonexx", {QStringLiteral("@lId")}, {collar}), -100);
    run(QStringLiteral("DELETE FROM Z_Gz_pce"));
    EXPECT_EQ(exec("Z_dele_gzonexx", {QStringLiteral("@lId")}, {collar}), 0);
    // The second delete finds nothing and gives -1, which differs from the -100 of an order in
    // use.
    EXPECT_EQ(exec("Z_dele_gzonexx", {QStringLiteral("@lId")}, {collar}), -1);
    // 领子 was the only order left under 裁剪, since the others tried there were refused, so the kind
    // can go now.
    EXPECT_EQ(exec("Z_dele_gxone", {QStringLiteral("@lId")}, {cutting}), 0);
}

TEST_P(PieceWork, RecordsMakeTheMonthsPieceWorkPay)
{
    ASSERT_GT(saveKind("A", 0, "01", "裁剪"), 0);
    const int collar = saveOrder("A", 0, "0101", "裁剪", "领子", "1.2345");
    const int sleeve = saveOrder("A", 0, "0102", "裁剪", "袖子", "3");
    // An order without a price, to see what happens to a record whose amount can only be 0.
    const int free = saveOrder("A", 0, "0103", "裁剪", "试样", "0");

    // 3 × 1.2345 = 3.7035: the amount 3.70.
    payroll::PieceWorkRecord record{kEmployeeA, QStringLiteral("2026-01-05"), collar, QStringLiteral("1.2345"), QStringLiteral("3"), {}};
    // Leaving the quantity works out the amount from the price and replaces whatever the amount
    // held.
    ASSERT_TRUE(record.leaveQuantity());
    EXPECT_EQ(record.amount, "3.70");
    ASSERT_TRUE(record.save(*services, u'A'));
    // Amount 10 at 3: quantity 3.33, saved as 9.99.
    payroll::PieceWorkRecord typed{kEmployeeA, QStringLiteral("2026-01-31"), sleeve, QStringLiteral("3"), {}, QStringLiteral("10")};
    // The other direction: the quantity comes from the amount, 10 / 3 = 3.33, and the typed amount
    // stays as it was, at two decimals.
    ASSERT_TRUE(typed.leaveAmount());
    EXPECT_EQ(typed.quantity, "3.33");
    EXPECT_EQ(typed.amount, "10.00");
    ASSERT_TRUE(typed.save(*services, u'A'));
    // Saving works the amount out again from the rounded quantity, 3.33 × 3 = 9.99, so the stored
    // amount always matches the stored quantity.
    EXPECT_EQ(typed.amount, "9.99");
    // A price of 0 gives 0.
    payroll::PieceWorkRecord zero{kEmployeeA, QStringLiteral("2026-01-06"), free, QStringLiteral("0"), QStringLiteral("5"), {}};
    // False goes with a message, yet the amount is still set to 0.00. This record is not saved,
    // which is why two are counted below.
    EXPECT_FALSE(zero.leaveQuantity());
    EXPECT_EQ(messages.last(), "单件工价为0，总价为0");
    EXPECT_EQ(zero.amount, "0.00");

    // The cast gives the sum the same whole-number text on both engines; Postgres adds up bigint
    // values as numeric.
    EXPECT_EQ(text(QStringLiteral("SELECT CAST(SUM(total) AS BIGINT) FROM Z_Gz_pce")), "1369000000") << "3.70 + 9.99 at scale 8";
    client::ClientDataSet records(QStringLiteral("cdsRecords"));
    ASSERT_EQ(services->ServerOpenProc(QStringLiteral("Z_HQ_jjgzdata"),
                                       {QStringLiteral("@cCurrent"), QStringLiteral("@szStartDate"), QStringLiteral("@szEndDate")},
                                       {QStringLiteral("T"), QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")}, records),
              0);
    // Both days of the range count: the second record is dated 31 January, the end date itself.
    EXPECT_EQ(records.recordCount(), 2);
    records.first();
    EXPECT_EQ(records.fieldByName(u"name").asString(), "张三");
    EXPECT_EQ(records.fieldByName(u"workoname").asString(), "领子");
    EXPECT_DOUBLE_EQ(records.fieldByName(u"total").asFloat(), 3.7);

    // The month's salary data counts them as 张三's 计件工资.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (2, 2, '2026-01-01', 0, 2)"));
    client::ClientDataSet month(QStringLiteral("cdsMonth"));
    ASSERT_EQ(services->ServerOpenProc(QStringLiteral("Z_HQ_data"), {QStringLiteral("@prm_Period")}, {1}, month), 0);
    EXPECT_DOUBLE_EQ(month.fieldByName(u"计件工资").asFloat(), 13.69);

    // Refused: outside the books' year, an unknown employee, and every change of an allocated month.
    payroll::PieceWorkRecord outside = record;
    outside.date = QStringLiteral("2027-01-05");
    EXPECT_FALSE(outside.save(*services, u'A'));
    EXPECT_EQ(messages.last(), "添加数据错误！");
    payroll::PieceWorkRecord stranger = record;
    stranger.employeeId = QStringLiteral("9999999999");
    EXPECT_FALSE(stranger.save(*services, u'A'));
    // The row with -400 marks January as allocated. The very record that could be saved above is
    // refused from now on.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-400, -400, '2026-01-01', 10000, 0)"));
    EXPECT_FALSE(record.save(*services, u'A'));
    const QString first = text(QStringLiteral("SELECT MIN(id) FROM Z_Gz_pce"));
    // Changing is refused with a message of its own, and deleting below gives -1, so adding,
    // changing and deleting are all closed for the month.
    EXPECT_FALSE(record.save(*services, u'U', first.toLongLong()));
    EXPECT_EQ(messages.last(), "修改数据错误！");
    EXPECT_EQ(exec("Z_dele_jjgz", {QStringLiteral("@lID")}, {first.toLongLong()}), -1);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_pce")), "2");
}

// The list windows from the menu: adding goes on until the dialog is
// cancelled; the refusals of the dialog and of the server; delete in use.
TEST_P(PieceWork, TheCataloguesWindows)
{
    auto* kinds = openFromMenu<payroll::TFrmGZWorkKNew>(QStringLiteral("计件工种"), client::registerPayroll);
    ASSERT_NE(kinds, nullptr) << messages.all().toStdString();
    EXPECT_EQ(kinds->MainGrid->shownRowCount(), 0) << "an empty catalogue";
    // No handler is waiting for a dialog here, so the action must not open one while the list is
    // empty.
    kinds->AcUpd->trigger(); // nothing to change
    int shown = 0;
    // A std::function, so that the handler can set itself up again for the dialog that follows; a
    // lambda held by auto cannot name itself.
    std::function<void()> next;
    next = [&] {
        whenModal<payroll::TAddWorkKform>([&](payroll::TAddWorkKform& d) {
            ++shown;
            EXPECT_EQ(d.windowTitle(), "增加工种");
            if (shown == 1) {
                d.edtname->setText(QStringLiteral("裁剪"));
                // A name without a code is refused and the dialog stays open, so the code can be
                // added and the same dialog accepted.
                d.accept();
                EXPECT_TRUE(d.isVisible()) << "no code";
                d.edtWorkID->setText(QStringLiteral("01"));
                // Set before the accept that succeeds, because saving brings up the next dialog
                // within the same trigger. That second dialog is cancelled, which ends the adding.
                next();
                d.accept();
            } else {
                d.reject();
            }
        });
    };
    next();
    kinds->AcAdd->trigger();
    EXPECT_EQ(shown, 2) << "the dialog again after a saved kind";
    EXPECT_EQ(messages.all().count(u"请输入工种编号！"), 1);
    ASSERT_EQ(kinds->list().kinds().size(), 1);
    EXPECT_EQ(kinds->MainGrid->text(0, 1), "裁剪");
    // The same code again is refused by the server, and the dialog does not come back.
    EXPECT_FALSE(kinds->list().save(u'A', {0, QStringLiteral("01"), QStringLiteral("缝纫"), {}}));
    EXPECT_EQ(messages.last(), "数据库中已有相同的工种编号或名称，请重新添加。");
    kinds->close();

    auto* orders = openFromMenu<payroll::TFrmGZWorkONew>(QStringLiteral("计件工序"), client::registerPayroll);
    ASSERT_NE(orders, nullptr);
    whenModal<payroll::TAddWorkOform>([](payroll::TAddWorkOform& d) {
        // The kind is already chosen when the dialog opens, so the handler does not set one.
        EXPECT_EQ(d.cobWorkK->currentText(), "裁剪");
        d.edtID->setText(QStringLiteral("0101"));
        d.edtname->setText(QStringLiteral("领子"));
        d.edtcost->setText(QStringLiteral("1.23456"));
        // Setting the text from code does not send editingFinished, and the rounding to four
        // decimals hangs on that signal, so it is sent by hand.
        emit d.edtcost->editingFinished();
        EXPECT_EQ(d.edtcost->text(), "1.2346");
        d.accept();
        // After a saved order the dialog comes up again; this handler cancels it, or the trigger
        // below would not return.
        whenModal<payroll::TAddWorkOform>([](payroll::TAddWorkOform& again) { again.reject(); });
    });
    orders->AcAdd->trigger();
    ASSERT_EQ(orders->list().orders().size(), 1) << messages.all().toStdString();
    EXPECT_EQ(orders->MainGrid->text(0, 3), "1.2346");
    EXPECT_EQ(orders->MainGrid->text(0, 2), "裁剪");
    // In use: a record names the order.
    run(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '2026-01-05', %2, 0, 0)")
            .arg(kEmployeeA)
            .arg(orders->list().orders().first().id));
    // Delete works on the current row, so it has to be set first.
    orders->MainGrid->setCurrentIndex(0);
    // The answer to the question is prepared in advance. The user agrees, so it is the server that
    // keeps the order.
    messages.answers = {forms::mrOk};
    orders->AcDel->trigger();
    EXPECT_EQ(messages.last(), "数据已使用，不能删除！");
    EXPECT_EQ(orders->list().orders().size(), 1);
    orders->close();
}

// The catalogue windows' grid: the filter keeps the rows asked for and change and delete act on
// the record shown, locate finds a row, a hidden column stays hidden when the window opens
// again; the print menu designs and previews under the window's caption, and AcPrint prints
// "工序资料" with the rows and columns as shown.
TEST_P(PieceWork, TheCataloguesFilterLocateColumnsAndPrint)
{
    // One order under 裁剪 and two under 缝纫, so a filter on the kind leaves some rows out and keeps
    // more than one.
    ASSERT_GT(saveKind("A", 0, "01", "裁剪"), 0);
    ASSERT_GT(saveKind("A", 0, "02", "缝纫"), 0);
    ASSERT_GT(saveOrder("A", 0, "0101", "裁剪", "领子", "1.2345"), 0);
    ASSERT_GT(saveOrder("A", 0, "0201", "缝纫", "袖口", "2"), 0);
    ASSERT_GT(saveOrder("A", 0, "0202", "缝纫", "口袋", "3"), 0);
    using controls::Tcolform;
    // Picks an entry by its caption. A caption that is not in the menu triggers nothing, so the
    // checks after each call are what show that it ran.
    const auto choose = [](QToolButton* config, const QString& caption) {
        ASSERT_NE(config->menu(), nullptr);
        for (QAction* a : config->menu()->actions())
            if (a->text() == caption)
                a->trigger();
    };
    auto* orders = openFromMenu<payroll::TFrmGZWorkONew>(QStringLiteral("计件工序"), client::registerPayroll);
    ASSERT_NE(orders, nullptr) << messages.all().toStdString();
    ASSERT_EQ(orders->MainGrid->shownRowCount(), 3);
    // Takes the place of running the grid's dialog: the function does what a user would do in it
    // and returns at once, so no modal loop is needed. It is set again before each menu entry
    // because every entry needs other steps.
    orders->MainGrid->ExecDialog = [](Tcolform& d) {
        d.cbxfilter->setCurrentIndex(d.cbxfilter->findText(QStringLiteral("工种名称")));
        d.editfilter->setText(QStringLiteral("缝纫"));
        d.bbfilter->click();
        return 1;
    };
    choose(orders->btnConfig, QStringLiteral("筛选"));
    ASSERT_EQ(orders->MainGrid->shownRowCount(), 2);
    orders->MainGrid->ExecDialog = [](Tcolform& d) {
        d.cbxlocate->setCurrentIndex(d.cbxlocate->findText(QStringLiteral("工序名称")));
        d.rgp1->SetItemIndex(0);
        d.editlocate->setText(QStringLiteral("口袋"));
        d.bbFind->click();
        return 1;
    };
    choose(orders->btnConfig, QStringLiteral("定位"));
    // The index counts in the whole list of orders, not in the two rows the filter leaves, as the
    // check of the name below relies on.
    const int pocket = orders->MainGrid->currentIndex();
    ASSERT_GE(pocket, 0);
    EXPECT_EQ(orders->list().orders().at(pocket).name, "口袋") << "the row found is the record's, wherever the list holds it";
    // Changing acts on the record shown.
    whenModal<payroll::TAddWorkOform>([](payroll::TAddWorkOform& d) {
        EXPECT_EQ(d.edtname->text(), "口袋");
        d.reject();
    });
    orders->AcUpd->trigger();

    // Made before the entries are triggered, so that it sees what they design, preview and print.
    PrintSeen seen;
    ASSERT_NE(orders->btnPrint->menu(), nullptr);
    QStringList menu;
    // All three entries are triggered in turn, so the expectations below are for them together:
    // one design, one preview and one print.
    for (QAction* a : orders->btnPrint->menu()->actions()) {
        menu << a->text();
        a->trigger();
    }
    EXPECT_EQ(menu, (QStringList{"打   印", "打印预览", "模板编辑"}));
    EXPECT_EQ(seen.designed, QStringList{"工资工序"});
    EXPECT_EQ(seen.previewed, QStringList{"工资工序"});
    EXPECT_EQ(seen.printed, 1) << "模板编辑 prints";
    orders->btnPrint->click();
    EXPECT_EQ(seen.printed, 2) << "and so does the button";
    EXPECT_TRUE(PrintSeen::head().contains(QStringLiteral("表名=工序资料"))) << PrintSeen::head().join(u',').toStdString();
    // Printing follows the grid: three orders exist and the filter shows two.
    EXPECT_EQ(PrintSeen::bodyRows(), 2) << "the filtered rows";

    // A hidden column stays hidden when the window opens again.
    orders->MainGrid->ExecDialog = [](Tcolform& d) {
        // The column is looked up by its caption, so the test does not depend on where the dialog
        // lists it. The button then works on the current cell.
        for (int r = 0; r < d.Gridcol->rowCount(); ++r)
            for (int c = 0; c < d.Gridcol->columnCount(); ++c)
                if (d.Gridcol->item(r, c) && d.Gridcol->item(r, c)->text() == u"单件工价")
                    d.Gridcol->setCurrentCell(r, c);
        d.btnchange->click();
        d.BitBtn1->click();
        return 1;
    };
    choose(orders->btnConfig, QStringLiteral("列配置"));
    // A hidden column reads as empty through text, although the order still has its price.
    EXPECT_EQ(orders->MainGrid->text(0, 3), "");
    orders->close();
    // A window deleted later goes only when its DeferredDelete event is handled. Sending these
    // events now removes the closed window, so the next one is built afresh and must take the
    // hidden column from what was kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    orders = openFromMenu<payroll::TFrmGZWorkONew>(QStringLiteral("计件工序"), client::registerPayroll);
    ASSERT_NE(orders, nullptr);
    // The filter is not kept from one opening to the next, unlike the column choice.
    EXPECT_EQ(orders->MainGrid->shownRowCount(), 3) << "every row again";
    EXPECT_EQ(orders->MainGrid->text(0, 3), "") << "still hidden";
    // The first line of shownTable holds the headings, and the price is no longer among them.
    EXPECT_EQ(orders->MainGrid->shownTable().at(0), (QStringList{"工序编号", "工序名称", "工种名称"}));
    orders->close();
}

// The records window of January: a record added through its dialog with
// the amount from the quantity; the date outside the month refused; an
// allocated month read only.
TEST_P(PieceWork, TheRecordsWindow)
{
    ASSERT_GT(saveKind("A", 0, "01", "裁剪"), 0);
    ASSERT_GT(saveOrder("A", 0, "0101", "裁剪", "领子", "1.2345"), 0);
    payroll::TESalaryPform window(dm(), 2026, 1);
    ASSERT_TRUE(window.changeable());
    // Replaces the employee picker with one that returns 张三 without a dialog. The earlier picker
    // is put back as soon as the record has been added.
    const auto previous = basedata::registerPickerOverride(iface::sbtEType, [](const basedata::PickRequest&, basedata::TBaseArray& out) {
        basedata::TBaseRecord r;
        r.TypeID = PayrollClientTest::kEmployeeA;
        r.FullName = QStringLiteral("张三");
        out = {r};
        return true;
    });
    whenModal<payroll::TAddSalaryPform>([](payroll::TAddSalaryPform& d) {
        EXPECT_EQ(d.windowTitle(), "增加计件工资");
        EXPECT_EQ(d.cobworko->currentText(), "领子");
        EXPECT_EQ(d.edtcost->text(), "1.2345");
        d.pickEmployee();
        d.edtqty->setText(QStringLiteral("3"));
        // The amount is worked out when the field is left, and setText does not report that, so
        // the signal is sent by hand.
        emit d.edtqty->editingFinished();
        EXPECT_EQ(d.edttotal->text(), "3.70");
        // One day past the month is refused and the dialog stays open; 31 January, the last day,
        // is then accepted.
        d.dtdate->setDate(QDate(2026, 2, 1));
        d.accept();
        EXPECT_TRUE(d.isVisible()) << "a date after the month";
        d.dtdate->setDate(QDate(2026, 1, 31));
        d.accept();
    });
    window.btnAdd->click();
    basedata::registerPickerOverride(iface::sbtEType, previous);
    EXPECT_TRUE(messages.contains(u"生产日期应该在本会计周期内")) << messages.all().toStdString();
    ASSERT_EQ(window.rows().size(), 1) << messages.all().toStdString();
    // The list drops the trailing zero that the dialog shows: 3.7 against 3.70.
    EXPECT_EQ(window.rows().first().amount, "3.7");
    EXPECT_EQ(window.rows().first().employee, "张三");
    // The rounded amount is stored, 3.70 with eight decimals, and not the full product 3.7035.
    EXPECT_EQ(text(QStringLiteral("SELECT total FROM Z_Gz_pce")), "370000000");

    // The list's keys: Enter on the record changes it, Delete asks and deletes it (Cancel keeps it),
    // Enter on an empty row and Insert add.
    const auto press = [&](int row, Qt::Key key) {
        window.MainGrid->setCurrentCell(row, 1);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window.MainGrid, &event);
    };
    QStringList dialogs;
    // Notes the title of the dialog and cancels it, so the three keys leave the data as it was. It
    // has to be called before each key, as each key opens one dialog.
    const auto seeDialog = [&] {
        whenModal<payroll::TAddSalaryPform>([&](payroll::TAddSalaryPform& d) {
            dialogs << d.windowTitle();
            d.reject();
        });
    };
    seeDialog();
    press(0, Qt::Key_Return);
    seeDialog();
    // The list holds one record, so row 3 is one of the empty rows and Enter adds there. Insert,
    // in the next press, adds even when a record is current.
    press(3, Qt::Key_Enter);
    seeDialog();
    press(0, Qt::Key_Insert);
    EXPECT_EQ(dialogs, (QStringList{"修改计件工资信息", "增加计件工资", "增加计件工资"}));
    {
        // The block ends the recording of prints before the test goes on to the other keys.
        PrintSeen seen;
        window.btnPrint->click();
        EXPECT_EQ(seen.printed, 1);
        EXPECT_EQ(PrintSeen::head(), QStringList{"标题=计件工资"});
        EXPECT_EQ(PrintSeen::bodyRows(), 1) << "the record, not the empty rows";
    }
    messages.answers = {forms::mrCancel};
    press(0, Qt::Key_Delete);
    EXPECT_EQ(messages.last(), "删除当前数据？");
    EXPECT_EQ(window.rows().size(), 1);

    // Marks January as allocated after the first window has opened, so a second window is made to
    // read the new state.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-400, -400, '2026-01-01', 10000, 0)"));
    payroll::TESalaryPform locked(dm(), 2026, 1);
    EXPECT_FALSE(locked.changeable());
    EXPECT_FALSE(locked.btnAdd->isEnabled());
    // The records of an allocated month are still listed; only changing them is closed.
    EXPECT_EQ(locked.rows().size(), 1);
    // Read only: the keys do nothing.
    messages.shown.clear();
    locked.MainGrid->setCurrentCell(0, 1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(locked.MainGrid, &del);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The record dialog's lists take a code with Enter: the kind of the code with its orders, then
// the order of the code with its unit price; an unknown code empties the list's text.
TEST_P(PieceWork, TheRecordDialogLooksCodesUp)
{
    ASSERT_GT(saveKind("A", 0, "01", "裁剪"), 0);
    ASSERT_GT(saveKind("A", 0, "02", "缝纫"), 0);
    ASSERT_GT(saveOrder("A", 0, "0101", "裁剪", "领子", "1.2345"), 0);
    ASSERT_GT(saveOrder("A", 0, "0201", "缝纫", "袖口", "2"), 0);
    ASSERT_GT(saveOrder("A", 0, "0202", "缝纫", "口袋", "3"), 0);
    // Hides the fixture's pointer of the same name within this test; saveKind and saveOrder go on
    // using the pointer. It is declared ahead of the list and the dialogs, so it outlives them.
    forms::FrameworkServices services(dm());
    payroll::WorkOrderList orders(services);
    // Loaded after the orders were saved, because the dialogs get the list as it is at this point.
    orders.load();
    payroll::PayMonth month;
    ASSERT_TRUE(payroll::payMonthOf(services, 1, month));
    payroll::TAddSalaryPform dialog(dm(), services, u'A', month, {}, orders.orders());
    // Types a code over the list's text and sends Return to the list itself, which is what starts
    // the lookup.
    const auto enter = [](QComboBox* list, const char* typed) {
        list->setEditText(QString::fromLatin1(typed));
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &event);
    };
    EXPECT_EQ(dialog.cobworkk->currentText(), "裁剪");
    enter(dialog.cobworkk, "02");
    EXPECT_EQ(dialog.cobworkk->currentText(), "缝纫");
    // Choosing a kind fills the second list again: 缝纫 has 袖口 and 口袋, and 领子 is gone.
    EXPECT_EQ(dialog.cobworko->count(), 2) << "the kind's orders";
    enter(dialog.cobworko, "0202");
    EXPECT_EQ(dialog.cobworko->currentText(), "口袋");
    EXPECT_EQ(dialog.edtcost->text(), "3");
    // The code 0101 exists, but under 裁剪, and the lookup goes through the orders of the chosen
    // kind alone. The price is emptied along with the name, so no price of an earlier order stays
    // behind.
    enter(dialog.cobworko, "0101");
    EXPECT_EQ(dialog.cobworko->currentText(), "") << "an order of another kind";
    EXPECT_EQ(dialog.edtcost->text(), "");
    // An unknown kind leaves no orders to choose from, so the second list is emptied too.
    enter(dialog.cobworkk, "99");
    EXPECT_EQ(dialog.cobworkk->currentText(), "");
    EXPECT_EQ(dialog.cobworko->count(), 0);

    // OK refuses a kind or an order typed over the list that names none of
    // the work orders, whatever order was chosen before.
    const auto previous = basedata::registerPickerOverride(iface::sbtEType, [](const basedata::PickRequest&, basedata::TBaseArray& out) {
        basedata::TBaseRecord r;
        r.TypeID = PayrollClientTest::kEmployeeA;
        r.FullName = QStringLiteral("张三");
        out = {r};
        return true;
    });
    // A fresh dialog, since the first one now has its kind and order emptied.
    payroll::TAddSalaryPform typed(dm(), services, u'A', month, {}, orders.orders());
    // Shown without a modal loop. Accepting hides a dialog, so being visible after accept proves
    // the refusal.
    typed.show();
    typed.pickEmployee();
    basedata::registerPickerOverride(iface::sbtEType, previous);
    // The employee, the quantity and the date are all valid, so only the kind or the order can be
    // the reason for a refusal below.
    typed.edtqty->setText(QStringLiteral("2"));
    emit typed.edtqty->editingFinished();
    typed.dtdate->setDate(QDate(2026, 1, 15));
    struct Case {
        const char16_t *kind, *order, *refusal;
    };
    // The first case has the kind's two characters swapped beside a real order, the second a real
    // kind beside an unknown order. Each has its own message, so it is clear which field was
    // refused.
    for (const Case& c :
         {Case{u"剪裁", u"领子", u"工种录入不正确，请重新操作。"}, Case{u"裁剪", u"领口", u"工序录入不正确，请重新操作。"}}) {
        // setEditText changes the text but not the chosen entry, so the dialog has to judge by
        // what is written and not by the entry still selected behind it.
        typed.cobworkk->setEditText(QString::fromUtf16(c.kind));
        typed.cobworko->setEditText(QString::fromUtf16(c.order));
        // Cleared in each round, so the last message cannot be the one left from the round before.
        messages.shown.clear();
        typed.accept();
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.refusal));
        EXPECT_TRUE(typed.isVisible());
    }
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_pce")), "0") << "nothing saved";
}

// Both engines run every test, so amounts, result numbers and messages have to agree between them.
INSTANTIATE_TEST_SUITE_P(Engines, PieceWork, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
