// The fixed assets in the client: the card's monthly values, and the
// depreciation mode of the asset list window with its run and reversal
// against a real server on both engines (the voucher in the ledger).
#include "basedata/BaseDataFixture.h"
#include "common/numeric/Decimal.h"
#include "controls/grid/ColForm.h"
#include "client/ClientFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/assets/AssetCard.h"
#include "modules/assets/AssetChange.h"
#include "modules/assets/AssetDecrease.h"
#include "modules/assets/AssetList.h"
#include "modules/assets/CardArithmetic.h"
#include "modules/assets/TFrmFixAddNew.h"
#include "modules/assets/TFrmFixChangeNew.h"
#include "modules/assets/TfrmFixAddEdit.h"
#include "modules/assets/TFrmFixListNew.h"
#include "modules/assets/TfrmFixBasic.h"
#include "modules/assets/TfrmFixDecEdit.h"
#include "modules/assets/TfrmFixDevalue.h"
#include "modules/assets/SubEquipmentGrid.h"
#include "modules/assets/TfrmFixInput.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"
#include "modules/assets/TfrmFixReport.h"
#include "modules/assets/TFixChangeHistoryNew.h"
#include "modules/assets/TfrmFixWork.h"
#include "modules/vouchers/VoucherDialogs.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/dispatch/EntryRegistry.h"
#include "support/LedgerBooks.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMenu>
#include <QtCore/QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>

using namespace ledra;
using namespace ledra::test;

// Feeds the card's texts to cardMonthlyValues and compares rate and amount as texts, so the number
// of decimals shown counts too. A value that cannot be computed yet gives "0.0000" and "0.00",
// while the workload method gives a plain "0" for both.
TEST(AssetCard, MonthlyValuesAsTheCardShowsThem)
{
    struct Case {
        const char* what;
        assets::CardTexts card;
        const char* rate;
        const char* amount;
    };
    // Builds the card's texts by position. The third and fifth stay empty; the method is Chinese
    // and so decoded from UTF-8, the figures are plain ASCII.
    const auto card = [](const char* method, const char* initial, const char* net, const char* salvage, const char* life,
                         const char* used) {
        return assets::CardTexts{QString::fromUtf8(method),
                                 QString::fromLatin1(initial),
                                 QString(),
                                 QString::fromLatin1(net),
                                 QString(),
                                 QString::fromLatin1(salvage),
                                 QString::fromLatin1(life),
                                 QString::fromLatin1(used)};
    };
    // The rate is the monthly amount as a percentage of the initial value. Double declining: 10000
    // * 2 / 60 = 333.33, a rate of 3.33. Sum of the years over five years: (10000 - 500) * 5 / 15
    // / 12 = 263.89, a rate of 2.64. Straight-line: 12000 / 120 = 100, a rate of 0.83. With 60 of
    // 60 months used nothing is left to spread, so the last case falls back to the empty texts.
    const Case cases[] = {
        {"double declining", card("双倍余额递减法", "10000", "10000", "400", "60", "0"), "3.33", "333.33"},
        {"sum of the years", card("年数总和法", "10000", "10000", "500", "60", ""), "2.64", "263.89"},
        {"straight-line", card("平均年限法", "12000", "12000", "", "120", ""), "0.83", "100"},
        {"workload: the amount comes with the workload", card("工作量法", "10000", "7500", "0", "10000", "2500"), "0", "0"},
        {"no initial value yet", card("平均年限法", "", "", "", "60", ""), "0.0000", "0.00"},
        {"no life yet", card("平均年限法", "10000", "10000", "", "", ""), "0.0000", "0.00"},
        {"life used up", card("平均年限法", "10000", "400", "400", "60", "60"), "0.0000", "0.00"},
    };
    for (const Case& c : cases) {
        const assets::MonthlyTexts t = assets::cardMonthlyValues(c.card);
        EXPECT_EQ(t.rate.toStdString(), c.rate) << c.what;
        EXPECT_EQ(t.amount.toStdString(), c.amount) << c.what;
    }
    // Nine decimals go in and eight come out.
    EXPECT_EQ(assets::RoundTo8Str(3.333333333), "3.33333333");
}

namespace {

// Picks the record shown under that name (an asset: that code) through the
// field's picker window, as a user does: the button, the row, "选中".
void pickBase(assets::FixBaseField* field, const QString& name)
{
    // The callback must be armed before the button is clicked at the end: the picker is modal, so
    // click() returns only after the window has closed.
    whenModal<assets::TfrmFixBasic>([name](assets::TfrmFixBasic& picker) {
        // A picker offers the choice and hides the print button; the same window opened as a list
        // does the reverse.
        EXPECT_TRUE(picker.btnSelect->isVisible());
        EXPECT_FALSE(picker.btnPrint->isVisible());
        for (int r = 0; r < picker.grid->rowCount(); ++r)
            if (picker.grid->item(r, 1) && picker.grid->item(r, 1)->text() == name) {
                picker.grid->setCurrentCell(r, 0);
                picker.btnSelect->click();
                return;
            }
        // Without the name the test fails, and the picker is still closed, as the click that
        // opened it would otherwise wait for good.
        ADD_FAILURE() << "no " << name.toStdString() << " to pick";
        picker.reject();
    });
    field->button->click();
}

// Each case starts from one asset, a lathe bought in January, with February as the current period
// and no depreciation run yet. The client side works through dm(), while run() and value() reach
// the same account set over a connection of their own, so what the windows stored is checked in
// the tables and not through the client. Cases that need another period or login date set them
// themselves.
class AssetDepreciation : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        // Without a client the set-up ends here and `connection` stays null, which is why TearDown
        // looks at it before use.
        if (!client)
            return;
        auto engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        // A direct connection to the account set the server is serving, for preparing rows and
        // checking results beside the client.
        connection = engine->connect(client->server->accountSet());
        buildLedgerBooks(*connection);
        buildAssetBooks(*connection);
        // The engine moves into the fixture so that it outlives this function, as the connection
        // made from it is used through the whole case.
        m_engine = std::move(engine);
        // A lathe bought in January: 10000.00, 60 months double declining to 400.00.
        const int bought = exec(QStringLiteral("G_new_base1"),
                                {{"@szDbName", "A"}, {"@szwh_mc", "购入"}, {"@lntype", 0}, {"@sacid", acct::k1001}});
        ASSERT_GT(bought, 0);
        // The voucher is created before the card, which stores its number as Acc_code.
        const int voucher = exec(QStringLiteral("G_New_dj"),
                                 {{"@cType", "A"},
                                  {"@Date", "2026/01/10"},
                                  {"@ZDR", dm().login().LoginOperatorId},
                                  {"@total", 10000},
                                  {"@lTmp", 0},
                                  {"@Addmins", bought},
                                  {"@ErrorMessage", QString()}});
        ASSERT_GT(voucher, 0);
        // At purchase the net value equals the initial value. From these figures follows the
        // monthly amount met throughout the cases: 10000 * 2 / 60 = 333.33.
        lathe = exec(QStringLiteral("G_Newmx"),
                     {{"@szType", "A"},
                      {"@acode", "GD-001"},
                      {"@Date", "2026-01-10"},
                      {"@wh_mc", "车床"},
                      {"@DepartmentID", 1},
                      {"@A_minus", bought},
                      {"@O_total", 10000},
                      {"@WL_val", 10000},
                      {"@Pvalue", 400},
                      {"@Degtion", "双倍余额递减法"},
                      {"@P_mon", 60},
                      {"@Depacid", acct::k6602},
                      {"@Acc_code", voucher},
                      {"@isStart", 1},
                      {"@doGDBM", 1}});
        ASSERT_GT(lathe, 0);
        // February, the operator logged in on its 27th.
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'"));
        // The login date has to lie within the current period, or a depreciation run is refused,
        // as the case with a date in March shows.
        dm().login().LoginDate = QDate(2026, 2, 27);
    }
    void TearDown() override
    {
        // The runner and the data module are global to the client and may refer to this fixture or
        // to locals of a case, so they are cleared before the fixture goes.
        client::setAreaRoutineRunner({});
        client::setAreaDataModule(nullptr);
        if (connection)
            EXPECT_EQ(ledgerFaults(*connection), QStringList{});
    }

    // The other areas' entry routines as the program runs them (the line
    // auxiliary dialog of the voucher area among them).
    void runAreaRoutines()
    {
        // Registers the entry routines and looks each requested one up by name. An unknown routine
        // gives an invalid QVariant instead of a failure.
        client::registerAllEntries(m_entries);
        client::setAreaDataModule(&dm());
        client::setAreaRoutineRunner([this](const QString& routine, const QVariantList& args, const QString&) {
            const client::EntryRoutine* fn = m_entries.find(routine);
            return fn ? (*fn)(args) : QVariant();
        });
    }
    // The line auxiliary dialog, once it is shown, answered by `answer`
    // (nothing done when no dialog came); `seen` counts the dialogs.
    void answerLineDialog(std::function<void(vouchers::TfrmAsstAcnt&)> answer)
    {
        // A zero timer fires once events are processed, which for a modal dialog happens inside
        // its own loop. Call this before the step that opens the dialog, since that step blocks
        // until the dialog is closed. Each call answers at most one dialog.
        QTimer::singleShot(0, [this, answer] {
            if (auto* dialog = qobject_cast<vouchers::TfrmAsstAcnt*>(QApplication::activeModalWidget())) {
                ++dialogsSeen;
                answer(*dialog);
            }
        });
    }
    // Raised only when the line dialog really was the active window, so a case can tell "not
    // asked" from "asked and cancelled".
    int dialogsSeen = 0;
    client::EntryRegistry m_entries;

    // Executes a server procedure with named inputs and returns its number; the adding procedures
    // called here give the new record's id, so callers expect more than 0. Values that arrive as
    // byte arrays are decoded from UTF-8, which keeps Chinese literals intact.
    int exec(const QString& procedure, std::initializer_list<std::pair<const char*, QVariant>> inputs)
    {
        QStringList names;
        QVariantList values;
        for (const auto& [name, value] : inputs) {
            names.append(QString::fromLatin1(name));
            values.append(value.metaType().id() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(value.toByteArray())) : value);
        }
        return dm().ExecProc(procedure, names, values);
    }
    void run(const QString& sql) { db::SqlQuery(*connection, sql).exec(); }
    // Reads the first column of the first row as a whole number; no row gives 0, just as a stored
    // zero does. Money is kept in ten-thousandths, so 333.33 reads as 3333300, and quantities in
    // units of 1/100000000.
    qint64 value(const QString& sql)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }

    // Declared before the connection and therefore destroyed after it, since members go in reverse
    // order. The connection thus does not outlive its engine.
    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
    int lathe = 0;
};

} // namespace

TEST_P(AssetDepreciation, TheWindowRunsTheMonthAndTakesItBack)
{
    // The whole round through the window: mark, run, run again, reverse. The row's first cell
    // carries the state, from chosen to done and back to chosen after the reversal.
    assets::TFrmFixAddNew* window = assets::ShowFixDepreciation(dm());
    ASSERT_EQ(window->MainGrid->shownRowCount(), 1);
    EXPECT_EQ(window->MainGrid->text(0, 0), assets::kMarkChosen);
    EXPECT_EQ(window->MainGrid->text(0, 1), "GD-001");
    // Column 11 holds the month's depreciation, 10000 * 2 / 60.
    EXPECT_EQ(window->MainGrid->text(0, 11), "333.33");

    // Unmarked after the question, marked again by a double click.
    messages.answers = {forms::mrOk};
    window->MainGridDblClick(0);
    EXPECT_EQ(window->MainGrid->text(0, 0), "");
    window->MainGridDblClick(0);
    EXPECT_EQ(window->MainGrid->text(0, 0), assets::kMarkChosen);

    window->btnRun->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("本期已成功进行了固定资产计提折旧"))) << messages.all().toStdString();
    EXPECT_EQ(window->MainGrid->text(0, 0), assets::kMarkDone);
    EXPECT_EQ(window->MainGrid->text(0, 11), "333.33");
    // The run's 333.33 must appear both as a credit on the accumulated depreciation account 1602
    // in period 2 and as the card's own total LS_dep.
    EXPECT_EQ(value(QStringLiteral("SELECT CrAmt FROM Pz_AcBal WHERE acid = '") + acct::k1602 + QStringLiteral("' AND Period = 2")),
              3333300);
    EXPECT_EQ(value(QStringLiteral("SELECT LS_dep FROM D_Gdmx")), 3333300);

    // A second run finds nothing to mark.
    window->btnSelectAll->click();
    window->btnRun->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("您没有选择固定资产或没有一条固定资产需折旧"))) << messages.all().toStdString();

    // The reversal window: its notes, then 确认 after its question; it stays
    // open after the report, a second 确认 finds the period not depreciated.
    QStringList notes, codes;
    bool stayedOpen = false;
    // btnOKClick() is called directly for the code it returns: 0 for the first reversal, -1 for
    // the second, when the period has no run left to take back. Each call asks its question anew
    // and needs its own queued answer.
    test::whenModal<assets::TFCW_W_DEP>([&](assets::TFCW_W_DEP& dep) {
        notes = {dep.windowTitle(), dep.lblNote1->text(), dep.lblNote2->text(), dep.btnOK->text(), dep.btnCancel->text()};
        messages.answers = {forms::mrOk};
        codes.append(QString::number(dep.btnOKClick()));
        messages.answers = {forms::mrOk};
        codes.append(QString::number(dep.btnOKClick()));
        stayedOpen = dep.isVisible();
        dep.btnCancel->click();
    });
    // The click returns once the reversal window has closed, so the texts and codes gathered in
    // the callback are complete on the next line.
    window->btnReverse->click();
    EXPECT_EQ(notes,
              (QStringList{QStringLiteral("固定资产反计提折旧"), QStringLiteral("只有本期已经作了计提折旧，才能进行反计提折旧。"),
                           QStringLiteral("只能对本期进行反计提折旧，未计提折旧的不能进行反提。"), QStringLiteral("确认"),
                           QStringLiteral("取消")}));
    EXPECT_EQ(codes, (QStringList{QStringLiteral("0"), QStringLiteral("-1")}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("恭喜您，本期已经成功地进行了反计提折旧！"))) << messages.all().toStdString();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("本期还未作计提折旧或已经审核记账"))) << messages.all().toStdString();
    EXPECT_EQ(window->MainGrid->text(0, 0), assets::kMarkChosen) << "the list is read again";
    // The reversal removes the voucher of the run as well, not only the depreciation rows.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'Z'")), 0);
    window->close();
}

TEST_P(AssetDepreciation, ARunOutsideThePeriodStopsBeforeAnyRow)
{
    // The period is still February while the operator is logged in on 2 March. The run answers
    // with a negative number and leaves no detail row behind.
    dm().login().LoginDate = QDate(2026, 3, 2);
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    EXPECT_LT(list.run(), 0);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("折旧日期必须在本会计期间内。"))) << messages.all().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_detail")), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AssetDepreciation, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

TEST_P(AssetDepreciation, BaseListsThroughTheirWindow)
{
    forms::FrameworkServices services(dm());
    // The kind letter chooses the list: "A" the addition and decrease modes, "C" the categories,
    // "U" the states of use, "N" the assets themselves.
    assets::FixBaseList modes(services, u'A');
    ASSERT_TRUE(modes.load());
    ASSERT_EQ(modes.records().size(), 1); // the fixture's "购入"
    EXPECT_EQ(modes.records().at(0).accountName, "库存现金");
    // check() returns the text of the first objection without storing anything. An addition mode
    // must name its opposite account; the decrease mode stored a few lines below has none.
    EXPECT_EQ(modes.check({0, QStringLiteral("调入"), 0, {}, {}}), "增减对应科目不能为空！");
    EXPECT_EQ(modes.check({0, QStringLiteral(" "), 1, {}, {}}), "名称不能为空！");
    // AskAgain means that nothing was stored and the entry may be corrected, unlike Stored.
    EXPECT_EQ(modes.add({0, QStringLiteral("购入"), 0, {}, acct::k1001}), assets::FixBaseList::Outcome::AskAgain);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("有相同名称的数据存在,请修改！")));
    EXPECT_EQ(modes.add({0, QStringLiteral("报废"), 1, {}, {}}), assets::FixBaseList::Outcome::Stored);
    EXPECT_EQ(modes.records().size(), 2);
    // The pickers: the card's lists additions only, the decrease's decreases only.
    for (const auto& [filter, name] : {std::pair{0, "购入"}, {1, "报废"}}) {
        // The filter is the mode's type: 0 leaves the additions, 1 the decreases, so each picker
        // shows one of the two records.
        assets::FixBaseList picker(services, u'A', filter);
        picker.load();
        ASSERT_EQ(picker.records().size(), 1);
        EXPECT_EQ(picker.records().at(0).name.toStdString(), name);
    }
    // The mode the lathe uses stays.
    messages.answers = {forms::mrOk};
    // The question is answered with OK and the removal still fails, because the lathe refers to
    // this mode.
    EXPECT_FALSE(modes.remove(0));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("固定资产已经使用此信息不能被删除！")));

    // The window: a category added through its dialog, then the next dialog cancelled.
    assets::TfrmFixBasic window(dm(), u'C');
    // With no category stored the grid still shows twenty blank rows, so the number of rows says
    // nothing about the number of records; those are counted through list().
    EXPECT_EQ(window.grid->rowCount(), 20);
    EXPECT_FALSE(window.btnModify->isEnabled());
    // After a successful add the dialog comes up again for the next record. The inner callback,
    // armed before the OK click, cancels that second one so that addClick() can return.
    whenModal<assets::TfrmFixBasicEdit>([](assets::TfrmFixBasicEdit& d) {
        d.edtName->setText(QStringLiteral("机器设备"));
        whenModal<assets::TfrmFixBasicEdit>([](assets::TfrmFixBasicEdit& next) { next.reject(); });
        d.btnOk->click();
    });
    window.addClick();
    ASSERT_EQ(window.list().records().size(), 1);
    EXPECT_EQ(window.grid->item(0, 1)->text(), "机器设备");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_Base WHERE mode = 1")), 1);
    EXPECT_TRUE(window.btnPrint->isVisibleTo(&window));
    EXPECT_FALSE(window.btnSelect->isVisibleTo(&window)) << "the list window picks nothing";

    // 打印 of each kind: its own template, the caption in the head, the list as the body.
    QStringList designed;
    int printed = 0;
    // The print hooks take the place of the printer dialog and the template designer. Both return
    // false, so nothing is printed or changed and only the calls are recorded.
    print::interaction().printerAvailable = [] { return false; };
    print::interaction().choosePrinter = [&](QWidget*, QPrinter&) {
        ++printed;
        return false;
    };
    print::interaction().editTemplate = [&](QWidget*, const QString& name, const DataPacket& head, const DataPacket& body) {
        // Gives "-" where the packet has no row or no such column, which makes an empty body
        // visible in the recorded text.
        const auto cell = [](const DataPacket& p, int column) {
            return p.rowCount() > 0 && column < p.fieldCount() ? p.value(0, column).toString().trimmed() : QStringLiteral("-");
        };
        designed << name + u'|' + cell(head, 0) + u'|' + cell(body, 1);
        return false;
    };
    // The hooks hold references to locals of this case, so the guard resets them however the case
    // ends.
    const auto reset = qScopeGuard([] { print::resetInteraction(); });
    for (const QChar kind : {u'C', u'A', u'U'}) {
        assets::TfrmFixBasic list(dm(), kind);
        // For each kind the two calls together make one visit to the designer and one to the
        // printer choice, hence three entries in `designed` and a count of three.
        list.printClick(u'G');
        list.btnPrint->click();
    }
    EXPECT_EQ(designed,
              (QStringList{QStringLiteral("固定资产基础资料(资产类别)|固定资产类别|机器设备"),
                           QStringLiteral("固定资产基础资料(增减方式)|固定资产增减方式|购入"),
                           QStringLiteral("固定资产基础资料(使用状况)|固定资产使用状况|-")}))
        << "no state: no body row";
    EXPECT_EQ(printed, 3);

    // Each list keeps its column widths in the local store, the picker none.
    {
        test::AutocolTable autocol(1);
        {
            assets::TfrmFixBasic categories(dm(), u'C');
            // The picker closes after the list window. Had it stored its width too, 99 would have
            // replaced the 233 expected below.
            categories.grid->setColumnWidth(1, 233);
            categories.reject();
            assets::TfrmFixBasic picker(dm(), u'C', true, 0);
            picker.grid->setColumnWidth(1, 99);
            picker.reject();
        }
        assets::TfrmFixBasic again(dm(), u'C');
        EXPECT_EQ(again.grid->columnWidth(1), 233) << "restored from record 501";
        assets::TfrmFixBasic modes(dm(), u'A');
        EXPECT_NE(modes.grid->columnWidth(1), 233) << "record 502 is the modes' own";
        // About fifteen rows to the grid's height.
        again.resize(500, 420);
        again.show();
        QApplication::processEvents();
        // The row height is the grid's height times the factor, rounded down: a grid 300 high
        // gives 19. One divided by the factor is a little over 15, the number of rows that fit.
        EXPECT_EQ(again.grid->verticalHeader()->defaultSectionSize(), int(std::floor(again.grid->height() * 0.0658914728682)));
    }

    // The picker: 选中 instead of 打印, the filter's rows, the record handed back.
    assets::TfrmFixBasic decreases(dm(), u'A', true, 1);
    EXPECT_TRUE(decreases.btnSelect->isVisibleTo(&decreases));
    EXPECT_FALSE(decreases.btnPrint->isVisibleTo(&decreases));
    EXPECT_TRUE(decreases.btnAdd->isVisibleTo(&decreases));
    ASSERT_EQ(decreases.list().records().size(), 1);
    EXPECT_EQ(decreases.grid->item(0, 1)->text(), "报废");
    // Row 3 is one of the blank rows behind the single record, so there is nothing to choose; back
    // on row 0, Enter does what the button does.
    decreases.grid->setCurrentCell(3, 0);
    EXPECT_FALSE(decreases.btnSelect->isEnabled()) << "an empty row";
    decreases.grid->setCurrentCell(0, 0);
    QTest::keyClick(&decreases, Qt::Key_Return);
    EXPECT_EQ(decreases.result(), QDialog::Accepted);
    EXPECT_EQ(decreases.choice().name, "报废");
    // The picker hands back the record's own id. The second record of the unfiltered list is the
    // decrease mode added above.
    EXPECT_EQ(decreases.choice().id, QString::number(modes.records().at(1).id));
    // The assets: their codes and names, nothing to add or change.
    assets::TfrmFixBasic cards(dm(), u'N', true, 0);
    EXPECT_EQ(cards.windowTitle(), "请选择固定资产名称");
    EXPECT_FALSE(cards.btnAdd->isVisibleTo(&cards));
    EXPECT_FALSE(cards.btnDelete->isVisibleTo(&cards));
    ASSERT_EQ(cards.list().records().size(), 1);
    EXPECT_EQ(cards.grid->item(0, 1)->text(), "GD-001");
    EXPECT_EQ(cards.grid->item(0, 2)->text(), "车床");
    // For the assets the choice carries a code besides the id, and no row had to be clicked first.
    cards.btnSelect->click();
    EXPECT_EQ(cards.choice().code, "GD-001");
    EXPECT_EQ(cards.choice().id, QString::number(lathe));
    assets::TfrmFixBasic left(dm(), u'C', true, 0);
    left.btnExit->click();
    EXPECT_TRUE(left.choice().id.isEmpty()) << "closed without a choice";
}

TEST_P(AssetDepreciation, WorkloadsAreEnteredAsWholeUnits)
{
    // A truck of 10000 units bought in January beside the lathe.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'Period'"));
    // The truck is entered with the period set back to January, then the period returns to
    // February, just as the fixture does for the lathe. Its mode is read from D_Base, which holds
    // the purchase mode alone.
    const int voucher = exec(QStringLiteral("G_New_dj"),
                             {{"@cType", "A"},
                              {"@Date", "2026/01/12"},
                              {"@ZDR", dm().login().LoginOperatorId},
                              {"@total", 10000},
                              {"@lTmp", 0},
                              {"@Addmins", value(QStringLiteral("SELECT trans_BH FROM D_Base"))},
                              {"@ErrorMessage", QString()}});
    ASSERT_GT(voucher, 0);
    // For the workload method @P_mon holds the total units and not months: 10000 units on a value
    // of 10000.
    const int truck = exec(QStringLiteral("G_Newmx"),
                           {{"@szType", "A"},
                            {"@acode", "GD-002"},
                            {"@Date", "2026-01-12"},
                            {"@wh_mc", "货车"},
                            {"@DepartmentID", 1},
                            {"@O_total", 10000},
                            {"@WL_val", 10000},
                            {"@Degtion", "工作量法"},
                            {"@P_mon", 10000},
                            {"@Depacid", acct::k6602},
                            {"@Acc_code", voucher},
                            {"@isStart", 1},
                            {"@doGDBM", 1}});
    ASSERT_GT(truck, 0);
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'"));
    assets::TfrmFixWork window(dm());
    ASSERT_TRUE(window.loaded()) << messages.all().toStdString();
    ASSERT_EQ(window.grid->rowCount(), 1) << "only the workload method";
    EXPECT_EQ(window.grid->item(0, 1)->text(), "GD-002");
    // Setting the cell's text runs the window's check at once. A negative entry is refused and the
    // cell emptied.
    window.grid->item(0, 5)->setText(QStringLiteral("-5"));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("请录入正确的本期工作量！")));
    EXPECT_EQ(window.grid->item(0, 5)->text(), "");
    // One unit above the total of 10000 is refused as well.
    window.grid->item(0, 5)->setText(QStringLiteral("10001"));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("录入的工作量不能大于工作总量")));
    // A fraction is cut off and not rounded: 312.7 becomes 312.
    window.grid->item(0, 5)->setText(QStringLiteral("312.7"));
    EXPECT_EQ(window.grid->item(0, 5)->text(), "312");
    messages.answers = {forms::mrOk};
    // Closing with Accepted asks and then stores the entries. The quantity is kept in units of
    // 1/100000000, so 312 reads as 31200000000.
    window.done(QDialog::Accepted);
    EXPECT_EQ(value(QStringLiteral("SELECT Qty FROM D_GZL WHERE Period = 2")), 312LL * 100000000);
}

TEST_P(AssetDepreciation, TheCardMakesItsVoucherAndKeepsItWhenOnlyTheNameChanges)
{
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'Period'"));
    dm().login().LoginDate = QDate(2026, 1, 20);
    forms::FrameworkServices services(dm());
    // An id of 0 makes a new card. It works on its fields alone, with no window, so the figures a
    // window would derive are set by hand here.
    assets::AssetCard card(services, 0, false, false);
    EXPECT_EQ(card.monthly().rate, "0.0000") << "a new card shows nothing yet";
    assets::AssetCardFields& f = card.fields;
    f.code = QStringLiteral("GD-003");
    f.name = QStringLiteral("铣床");
    f.departmentRec = 1;
    f.departmentName = QStringLiteral("销售部");
    f.stateName = QStringLiteral("在用");
    f.modeId = value(QStringLiteral("SELECT trans_BH FROM D_Base"));
    f.initialValue = QStringLiteral("10000");
    f.netValue = QStringLiteral("10000");
    // Rate and value of the salvage are both given and agree: 4 percent of 10000 is 400.
    f.salvageRate = QStringLiteral("4");
    f.salvageValue = QStringLiteral("400");
    f.method = QStringLiteral("双倍余额递减法");
    f.life = QStringLiteral("60");
    f.used = QStringLiteral("0");
    f.subEquipment = {{QStringLiteral("卡盘"), QStringLiteral("K11"), QStringLiteral("个"), QStringLiteral("1"), QStringLiteral("120.5"),
                       QStringLiteral("2026/01/20"), QString()}};
    EXPECT_EQ(card.monthly().rate, "3.33");
    EXPECT_EQ(card.monthly().amount, "333.33");
    // The refused save stores nothing; the same card object is then completed and saved again.
    EXPECT_FALSE(card.save()) << "no depreciation account (\"FixAndCW\" 0)";
    EXPECT_TRUE(messages.all().contains(QStringLiteral("折旧科目不能为空,请选择折旧科目！"))) << messages.all().toStdString();
    f.depreciationAccount = acct::k6602;
    ASSERT_TRUE(card.save()) << messages.all().toStdString();
    const qint64 id = card.result().id;
    ASSERT_GT(id, 0);
    const qint64 voucher = card.voucher();
    EXPECT_EQ(value(QStringLiteral("SELECT Monthdep FROM D_Gdmx WHERE Acode = 'GD-003'")), 3333300);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_fssj")), 1);
    // Both purchases debit account 1601 in January: 10000.00 for the lathe and 10000.00 for this
    // card, times 10000 for the stored unit.
    EXPECT_EQ(value(QStringLiteral("SELECT DrAmt FROM Pz_AcBal WHERE Period = 1 AND acid = '") + acct::k1601 + u'\''), 2 * 10000 * 10000)
        << "the lathe and this card";

    // Loaded again: a new name keeps the voucher, a new initial value makes it again.
    assets::AssetCard again(services, id, false, false);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.fields.initialValue, "10000");
    EXPECT_EQ(again.fields.subEquipment.size(), 1);
    EXPECT_EQ(again.monthly().amount, "333.33");
    // The state was given by name alone, with no record of that kind in the set, so it is given
    // again before the card is saved.
    again.fields.stateName = QStringLiteral("在用");
    again.fields.name = QStringLiteral("数控铣床");
    ASSERT_TRUE(again.save()) << messages.all().toStdString();
    EXPECT_EQ(again.voucher(), voucher);
    // A new value changes what the voucher booked, so the old voucher makes way for a new one. The
    // January debit becomes 10000 + 12000 = 22000; with the old one left in place it would be
    // 32000.
    again.fields.initialValue = QStringLiteral("12000");
    again.fields.netValue = QStringLiteral("12000");
    ASSERT_TRUE(again.save()) << messages.all().toStdString();
    EXPECT_NE(again.voucher(), voucher);
    EXPECT_EQ(value(QStringLiteral("SELECT DrAmt FROM Pz_AcBal WHERE Period = 1 AND acid = '") + acct::k1601 + u'\''), 22000LL * 10000);
    // The stored card must point to the new voucher.
    EXPECT_EQ(value(QStringLiteral("SELECT Acc_code FROM D_Gdmx WHERE Acode = 'GD-003'")), again.voucher());
}

// Regression: with finance receiving the asset vouchers the run said
// "单击确定将调阅凭证" and opened nothing; it opens the run's finance voucher
// for viewing. With the option off it says less and opens none.
TEST_P(AssetDepreciation, ARunOpensTheVoucherItPromises)
{
    QStringList opened;
    // Records each routine the run asks for as one text, name and arguments together, and opens
    // nothing.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        opened.append(routine + u'(' + QVariant(args).toStringList().join(u',') + u')');
        return QVariant();
    });
    forms::FrameworkServices services(dm());
    // Both settings go through the same month. The reversal at the end of each pass clears the
    // month, so the second pass can run it again.
    for (const bool financeReceives : {true, false}) {
        dm().tables().setSysOption(96, financeReceives);
        opened.clear();
        assets::DepreciationList list(services);
        ASSERT_TRUE(list.load());
        const int assetVoucher = list.run();
        ASSERT_GT(assetVoucher, 0) << messages.all().toStdString();
        if (financeReceives) {
            // list.run() returns the asset side's voucher number, while the voucher to open is the
            // finance one, found by the run's source kind "Z".
            const QVariant voucher = value(QStringLiteral("SELECT dCODE FROM Pz_sd_lead WHERE SrcKind = 'Z'"));
            ASSERT_GT(voucher.toInt(), 0);
            EXPECT_EQ(opened, QStringList{QStringLiteral("OpenVoucherEntry(125,%1,D,N,V)").arg(voucher.toInt())});
        } else {
            // With the option off the message ends after its first sentence, so it promises no
            // voucher.
            EXPECT_EQ(opened, QStringList{});
            EXPECT_TRUE(messages.all().endsWith(QStringLiteral("本期已成功进行了固定资产计提折旧！"))) << messages.all().toStdString();
        }
        messages.answers = {forms::mrOk};
        ASSERT_EQ(assets::DepreciationList::reverse(services), 0) << messages.all().toStdString();
    }
    // The option goes back to off for whatever follows.
    dm().tables().setSysOption(96, false);
}

// After February's run the lathe is decreased; the list report shows the
// card's figures before and the decrease takes it off the list.
TEST_P(AssetDepreciation, DecreasedAfterItsDepreciationAndListedAsTheCardsHoldIt)
{
    const int scrapped = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "A"}, {"@szwh_mc", "报废"}, {"@lntype", 1}});
    ASSERT_GT(scrapped, 0);
    forms::FrameworkServices services(dm());
    // A separate object for the refused attempt; the decrease that is really made starts from a
    // fresh one after the run.
    assets::AssetDecrease early(services);
    EXPECT_FALSE(early.chooseAsset(lathe)) << "not depreciated this period yet";
    EXPECT_TRUE(messages.all().contains(QStringLiteral("此固定资产没有计提折旧请计提后再做固定资产减少!"))) << messages.all().toStdString();

    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();

    // ShowFixList asks its conditions before it returns, so the answer is armed first. OK without
    // any change takes the whole list.
    whenModal<assets::TfrmFixInput>([](assets::TfrmFixInput& d) { d.bbOk->click(); }); // "显示全部清单"
    assets::TFrmFixListNew* report = assets::ShowFixList(dm());
    ASSERT_EQ(report->MainGrid->shownRowCount(), 1);
    const QStringList captions = assets::AssetListReport::captions();
    // Looks a cell up by its caption, so the check does not depend on where a column stands.
    const auto cell = [&](const char* caption) { return report->MainGrid->text(0, int(captions.indexOf(QString::fromUtf8(caption)))); };
    EXPECT_EQ(cell("编号"), "GD-001");
    EXPECT_EQ(cell("部门名称"), "销售部");
    EXPECT_EQ(cell("原值"), "10000.00");
    EXPECT_EQ(cell("本年累计折旧"), "333.33");
    EXPECT_EQ(cell("总累计折旧"), "333.33");
    // 10000.00 less the 333.33 of February. The net value at the start of the period is still the
    // full 10000.00.
    EXPECT_EQ(cell("净值"), "9666.67");
    EXPECT_EQ(cell("期初净值"), "10000.00");
    EXPECT_EQ(report->Label_Month->text(), "");
    // A period number narrows the report to the assets added in that period; 0, as used at the end
    // of this case, asks for all of them.
    report->query(2, QString());
    EXPECT_EQ(report->MainGrid->shownRowCount(), 0) << "bought in January, not in February";
    EXPECT_EQ(report->Label_Month->text(), "会计期间：2月　　");
    report->close();

    assets::AssetDecrease decrease(services);
    ASSERT_TRUE(decrease.chooseAsset(lathe)) << messages.all().toStdString();
    // The asset is chosen but no mode yet, which the save refuses before anything is stored.
    EXPECT_FALSE(decrease.save());
    EXPECT_TRUE(messages.all().contains(QStringLiteral("请选择增减方式！")));
    decrease.modeId = scrapped;
    decrease.reason = QStringLiteral("报废");
    ASSERT_TRUE(decrease.save()) << messages.all().toStdString();
    EXPECT_GT(decrease.recordId(), 0);
    // The decrease takes the lathe off both accounts: 1601 is credited with its 10000.00 and 1602
    // debited with the 333.33 gathered so far.
    EXPECT_EQ(value(QStringLiteral("SELECT CrAmt FROM Pz_AcBal WHERE Period = 2 AND acid = '") + acct::k1601 + u'\''), 10000LL * 10000);
    EXPECT_EQ(value(QStringLiteral("SELECT DrAmt FROM Pz_AcBal WHERE Period = 2 AND acid = '") + acct::k1602 + u'\''), 3333300);
    // Deled is 2 for a decreased asset and 0 for one on the books. The row itself stays in the
    // table.
    EXPECT_EQ(value(QStringLiteral("SELECT Deled FROM D_Gdmx")), 2);
    assets::AssetListReport after(services);
    // query() answers false when it finds nothing to list.
    EXPECT_FALSE(after.query(0, QString())) << "off the books";
}

TEST_P(AssetDepreciation, TheCardWindowShowsItsMonthlyValuesAndSaves)
{
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'Period'"));
    dm().login().LoginDate = QDate(2026, 1, 20);
    // The state of use needs a record before the picker can offer it.
    ASSERT_GT(exec(QStringLiteral("G_new_base1"), {{"@szDbName", "U"}, {"@szwh_mc", "在用"}, {"@lntype", 0}}), 0);
    assets::TfrmFixAddEdit window(dm(), 0, false, false);
    EXPECT_EQ(window.mkMonthrate->text(), "0.0000");
    EXPECT_EQ(window.mkMonthdep->text(), "0.00");
    window.mkUserCode->setText(QStringLiteral("GD-004"));
    window.mkfullName->setText(QStringLiteral("刨床"));
    window.cbxDept->setCurrentIndex(window.cbxDept->findText(QStringLiteral("销售部")));
    pickBase(window.mkAddMinus, QStringLiteral("购入"));
    window.cbxDeptype->setCurrentIndex(window.cbxDeptype->findText(QStringLiteral("双倍余额递减法")));
    // Typed key by key, because the dependent fields follow the typing: the net value takes over
    // 10000, the salvage value becomes 4 percent of it, 400, and the monthly figures appear once
    // the life is in.
    QTest::keyClicks(window.mkOriTotal, QStringLiteral("10000"));
    QTest::keyClicks(window.mkPvalrate, QStringLiteral("4"));
    QTest::keyClicks(window.mkPMonth, QStringLiteral("60"));
    EXPECT_EQ(window.mkNetValue->text(), "10000");
    EXPECT_EQ(window.mkPvalue->text(), "400");
    EXPECT_EQ(window.mkMonthrate->text(), "3.33");
    EXPECT_EQ(window.mkMonthdep->text(), "333.33");
    // The first OK lacks the state, so the card is refused and no row with this code may exist
    // afterwards.
    window.bbYes->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("使用状况不能为空,请选择使用状况！"))) << messages.all().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx WHERE Acode = 'GD-004'")), 0);

    pickBase(window.mkState, QStringLiteral("在用"));
    // The account is put straight into the card's fields, which leaves the account picker out of
    // this case.
    window.card().fields.depreciationAccount = acct::k6602; // as the account picker chose it
    window.bbYes->click();
    EXPECT_EQ(window.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(window.card().result().code, "GD-004");
    // Amount and rate are both stored times 10000: 333.33 as 3333300 and 3.33 percent as 33300.
    EXPECT_EQ(value(QStringLiteral("SELECT Monthdep FROM D_Gdmx WHERE Acode = 'GD-004'")), 3333300);
    EXPECT_EQ(value(QStringLiteral("SELECT Month_Rate FROM D_Gdmx WHERE Acode = 'GD-004'")), 33300);
    EXPECT_GT(value(QStringLiteral("SELECT Acc_code FROM D_Gdmx WHERE Acode = 'GD-004'")), 0) << "its addition voucher";
}

// Each value rule as its field is left: the salvage rate, the life of the
// declining methods (the rules the server keeps for every stored card), the
// code of a new card, and the account Enter finds.
TEST_P(AssetDepreciation, TheCardChecksEachValueOnLeavingItsField)
{
    ASSERT_GT(exec(QStringLiteral("G_new_base1"), {{"@szDbName", "U"}, {"@szwh_mc", "在用"}, {"@lntype", 0}}), 0);
    assets::TfrmFixAddEdit window(dm(), 0, false, false);
    // One value typed into one field under a given method, with the text the user should be told.
    // The field pointer refers to the window above and is used while that window lives.
    struct Case {
        const char* what;
        QLineEdit* field;
        const char* method;
        const char* typed;
        const char16_t* told; // nullptr: nothing said
    };
    // The order of the two life rules shows in the cases. 18 breaks both, being below 24 and no
    // multiple of 12, yet the text about 24 is the one expected; 30 is long enough and fails only
    // the division by 12.
    const Case cases[] = {
        {"a rate above 100", window.mkPvalrate, "平均年限法", "150", u"预计净残值率不能大于100！"},
        {"a rate of 100", window.mkPvalrate, "平均年限法", "100", nullptr},
        {"a life not a multiple of 12", window.mkPMonth, "双倍余额递减法", "30",
         u"在双倍余额递减法、年数总和法中你输入的使用月份应能被12整除！"},
        {"a life below 24", window.mkPMonth, "年数总和法", "18", u"在双倍余额递减法,年数总和法中你输入的使用月份应大于等于24！"},
        {"a life of 36", window.mkPMonth, "双倍余额递减法", "36", nullptr},
        {"the straight line takes any life", window.mkPMonth, "平均年限法", "30", nullptr},
    };
    for (const Case& c : cases) {
        // The life is cleared before the method changes, because choosing a method checks the life
        // already in the field and would add a message of its own.
        window.mkPMonth->clear();
        window.cbxDeptype->setCurrentIndex(window.cbxDeptype->findText(QString::fromUtf8(c.method)));
        messages.shown.clear();
        c.field->setText(QString::fromLatin1(c.typed));
        // setText() alone does not emit editingFinished, so leaving the field is simulated by
        // hand.
        emit c.field->editingFinished();
        // A refused value brings its message and empties the field; an accepted one brings no
        // message and stays.
        EXPECT_EQ(messages.last(), c.told ? QString::fromUtf16(c.told) : QString()) << c.what;
        EXPECT_EQ(c.field->text(), c.told ? QString() : QString::fromLatin1(c.typed)) << c.what;
    }
    // 30 months are fine for the straight line and were not checked when set here. The change to a
    // declining method checks them and empties the field.
    window.mkPMonth->setText(QStringLiteral("30"));
    messages.shown.clear();
    window.cbxDeptype->setCurrentIndex(window.cbxDeptype->findText(QStringLiteral("年数总和法")));
    EXPECT_EQ(messages.last(), QStringLiteral("在双倍余额递减法、年数总和法中你输入的使用月份应能被12整除！"))
        << "a method chosen after the life";
    EXPECT_EQ(window.mkPMonth->text(), QString());

    // The lathe has GD-001: leaving the code says so, and so does OK.
    messages.shown.clear();
    window.mkUserCode->setText(QStringLiteral("GD-001"));
    emit window.mkUserCode->editingFinished();
    EXPECT_EQ(messages.last(), QStringLiteral("固定资产编号已存在请重新输入！"));
    window.mkUserCode->setText(QStringLiteral("GD-009"));
    messages.shown.clear();
    emit window.mkUserCode->editingFinished();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    // All other required fields are filled now, so that the code in use is what stops the OK.
    window.mkUserCode->setText(QStringLiteral("GD-001"));
    window.mkfullName->setText(QStringLiteral("铣床"));
    window.cbxDept->setCurrentIndex(window.cbxDept->findText(QStringLiteral("销售部")));
    pickBase(window.mkState, QStringLiteral("在用"));
    window.mkOriTotal->setText(QStringLiteral("5000"));
    window.mkPMonth->setText(QStringLiteral("60"));
    window.cbxDeptype->setCurrentIndex(0);
    messages.shown.clear();
    window.bbYes->click();
    EXPECT_EQ(messages.last(), QStringLiteral("固定资产编号已存在请重新输入！")) << messages.all().toStdString();
    // The lathe remains the sole holder of its code.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx WHERE Acode = 'GD-001'")), 1);

    // Enter in the account field: a cost or expense class account only.
    run(QStringLiteral("UPDATE Pz_KMDB SET acid = '00006' WHERE dbxm_mcEn = 'ZHICHU_ID'"));
    // The class roots are changed in the table and then read again by the client, since the check
    // works on the key subjects already loaded.
    run(QStringLiteral("UPDATE Pz_KMDB SET acid = '00005' WHERE dbxm_mcEn = 'COST_ID'"));
    dm().LoadKeySubjects();
    // A cash account is outside both classes: the field's text and the card's account stay empty.
    EXPECT_FALSE(window.chooseAccountByEnter(acct::k1001, QStringLiteral("1001 现金")));
    EXPECT_EQ(messages.last(), QStringLiteral("你必须选择成本类或费用类科目。"));
    EXPECT_EQ(window.mkAccount->text(), QString());
    EXPECT_TRUE(window.card().fields.depreciationAccount.isEmpty());
    EXPECT_TRUE(window.chooseAccountByEnter(acct::k6601, QStringLiteral("6601 销售费用"))) << messages.all().toStdString();
    EXPECT_EQ(window.card().fields.depreciationAccount, acct::k6601) << "an expense the button's list would refuse";
    EXPECT_EQ(window.mkAccount->text(), QStringLiteral("6601 销售费用"));

    // The change card keeps the same rules.
    assets::TfrmFixChangeCard change(dm(), lathe);
    // The change card opens on the lathe, whose method is double declining, so the life rules
    // apply. 20 breaks both of them and gets the text about 24 first, as on the asset card.
    change.mkPvalrate->setText(QStringLiteral("101"));
    emit change.mkPvalrate->editingFinished();
    EXPECT_EQ(messages.last(), QStringLiteral("预计净残值率不能大于100！"));
    EXPECT_EQ(change.mkPvalrate->text(), QString());
    change.mkPMonth->setText(QStringLiteral("20"));
    emit change.mkPMonth->editingFinished();
    EXPECT_EQ(messages.last(), QStringLiteral("在双倍余额递减法,年数总和法中你输入的使用月份应大于等于24！"));
    EXPECT_EQ(change.mkPMonth->text(), QString());
    // Its field's own path takes the cost class and three expense accounts, no auxiliary dialog.
    EXPECT_FALSE(change.chooseAccountInField(acct::k1001, QStringLiteral("1001 现金")));
    // This path has its own wording, with a question mark at the end, so the text tells which of
    // the two checks answered.
    EXPECT_EQ(messages.last(), QStringLiteral("你必须选择成本类或费用类科目？"));
    EXPECT_EQ(change.mkDepatype->text(), QString());
    EXPECT_TRUE(change.chooseAccountInField(acct::k6602, QStringLiteral("6602 管理费用")));
    EXPECT_EQ(change.change().fields().depreciationAccount, acct::k6602);
}

// The additions list of January holds the lathe; each check of "修改" and
// "删除" in its order: the audited voucher, then the depreciation rows.
TEST_P(AssetDepreciation, TheAdditionsListChecksTheVoucherAndTheDepreciationBeforeAChange)
{
    forms::FrameworkServices services(dm());
    assets::AssetList additions(services, u'A', false);
    // Without dates the list takes the current period. A date range replaces it, and loadPeriod()
    // then gives -1.
    EXPECT_FALSE(additions.load()) << "nothing added in February";
    ASSERT_TRUE(additions.load(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")));
    EXPECT_EQ(additions.loadPeriod(), -1);
    ASSERT_EQ(additions.rows().size(), 1);
    const assets::AssetList::Row& r = additions.rows().at(0);
    EXPECT_EQ(r.code, "GD-001");
    EXPECT_EQ(r.initial, "10000.00");
    EXPECT_EQ(r.life, "60");
    // openForChange() tells whether the record opens read-only: false here, true further down once
    // something stands against a change.
    EXPECT_EQ(additions.openForChange(0), std::optional<bool>(false));
    EXPECT_TRUE(additions.mayAdd());

    // Sets or clears the auditor on the finance voucher that came from the lathe's own voucher; an
    // empty name takes the audit back.
    const QString audit = QStringLiteral(
        "UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE MS_zt = 2 AND Origindcode = (SELECT Acc_code FROM D_Gdmx)");
    run(audit.arg(QStringLiteral("审核人")));
    EXPECT_EQ(additions.openForChange(0), std::optional<bool>(true));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("选择的固定资产已审核或已计提折旧"))) << messages.all().toStdString();
    // The audited voucher stops the removal with a text of its own, and no answer is queued for
    // it.
    EXPECT_FALSE(additions.remove(0));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("选择的固定资产已审核，资料不能删改。"))) << messages.all().toStdString();
    run(audit.arg(QString()));

    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    // The audit was cleared above, so from here on the depreciation rows of February alone stand
    // against a change.
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    EXPECT_EQ(additions.openForChange(0), std::optional<bool>(true));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("选择的固定资产已折旧，资料不能修改。"))) << messages.all().toStdString();
    // This removal gets an answer queued and is refused all the same; the asset is still on the
    // books.
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(additions.remove(0));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("选择的固定资产已计提折旧，资料不能删改"))) << messages.all().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx WHERE Deled = 0")), 1);

    // An addition mode without its account stops "添加".
    ASSERT_GT(exec(QStringLiteral("G_new_base1"), {{"@szDbName", "A"}, {"@szwh_mc", "调入"}, {"@lntype", 0}, {"@sacid", acct::k1001}}), 0);
    run(QStringLiteral("UPDATE D_Base SET acid = '' WHERE wh_mc = '调入'"));
    EXPECT_FALSE(additions.mayAdd());
    EXPECT_TRUE(messages.all().contains(QStringLiteral("固定资产增减方式没有填写完对应科目"))) << messages.all().toStdString();
}

// The decreases list: the lathe's decrease by its period and date range, read
// only once its voucher is audited, deleted again (the card back on the books).
TEST_P(AssetDepreciation, TheDecreasesListShowsAndCancelsADecrease)
{
    const int scrapped = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "A"}, {"@szwh_mc", "报废"}, {"@lntype", 1}});
    ASSERT_GT(scrapped, 0);
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    // The list opens on the window of a new decrease.
    whenModal<assets::TfrmFixDecEdit>([&](assets::TfrmFixDecEdit& d) {
        // Pickers open from inside this dialog, so their callbacks are armed within the callback
        // of the dialog itself.
        pickBase(d.mkAsset, QStringLiteral("GD-001"));
        EXPECT_EQ(d.edtName->text(), "车床") << messages.all().toStdString();
        // OK with the asset but no mode is refused and leaves the dialog open for the rest of the
        // entry.
        d.bbYes->click();
        EXPECT_TRUE(messages.all().contains(QStringLiteral("请选择增减方式！"))) << messages.all().toStdString();
        pickBase(d.mkMode, QStringLiteral("报废"));
        d.edtReason->setText(QStringLiteral("损坏"));
        d.bbYes->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << messages.all().toStdString();
    });
    // The decreases list first brings up the dialog of a new decrease, answered by the callback
    // above; the saved record is then in the list.
    assets::TFrmFixAddNew* window = assets::ShowFixAddNew(dm(), u'D', false);
    EXPECT_EQ(window->windowTitle(), "固定资产减少");
    EXPECT_FALSE(window->btnRun->isVisibleTo(window));
    EXPECT_TRUE(window->btnRange->isVisibleTo(window));
    ASSERT_EQ(window->MainGrid->shownRowCount(), 1);
    EXPECT_EQ(window->MainGrid->text(0, 0), "GD-001");
    EXPECT_EQ(window->MainGrid->text(0, 2), "报废");
    // The decrease carries the login date, 27 February.
    EXPECT_EQ(window->MainGrid->text(0, 3), "2026-02-27");
    EXPECT_EQ(window->MainGrid->text(0, 4), "损坏");
    window->loadRange(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    EXPECT_EQ(window->MainGrid->shownRowCount(), 0);
    // A range that starts and ends on the day of the decrease finds it, so both ends are included.
    window->loadRange(QStringLiteral("2026-02-27"), QStringLiteral("2026-02-27"));
    ASSERT_EQ(window->MainGrid->shownRowCount(), 1);

    assets::AssetList& records = window->records();
    EXPECT_EQ(records.openForChange(0), std::optional<bool>(false));
    // As for the additions, the auditor is set on the finance voucher, this time reached through
    // the decrease record in D_Delte.
    const QString audit = QStringLiteral(
        "UPDATE Pz_sd_lead SET CHECKE = '%1' WHERE MS_zt = 2 AND Origindcode = (SELECT Acc_code FROM D_Delte)");
    run(audit.arg(QStringLiteral("审核人")));
    EXPECT_EQ(records.openForChange(0), std::optional<bool>(true));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("选择的固定资产减少已审核"))) << messages.all().toStdString();
    bool readOnly = false;
    whenModal<assets::TfrmFixDecEdit>([&](assets::TfrmFixDecEdit& d) {
        readOnly = d.decrease().readOnly();
        EXPECT_EQ(d.mkAsset->name(), "GD-001");
        EXPECT_EQ(d.edtReason->text(), "损坏");
        EXPECT_EQ(d.mkMode->name(), "报废");
        EXPECT_EQ(d.mkMode->id(), scrapped);
        // In a read-only dialog OK stores nothing.
        d.bbYes->click(); // read-only: only closes
    });
    window->MainGridDblClick(0);
    EXPECT_TRUE(readOnly);
    // The delete button is stopped by the audited voucher and the row stays. After the audit is
    // cleared the same button succeeds, given an answer to its question.
    window->btnDelete->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("选择的固定资产已审核，资料不能删改。"))) << messages.all().toStdString();
    EXPECT_EQ(window->MainGrid->shownRowCount(), 1);
    run(audit.arg(QString()));
    messages.answers = {forms::mrOk};
    window->btnDelete->click();
    EXPECT_EQ(window->MainGrid->shownRowCount(), 0) << messages.all().toStdString();
    // Cancelling the decrease sets Deled back to 0, which puts the lathe on the books again.
    EXPECT_EQ(value(QStringLiteral("SELECT Deled FROM D_Gdmx")), 0) << "back on the books";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'D'")), 0) << "its voucher gone";
    window->close();
}

// The opening list once the books are opened only shows its cards: "查看"
// instead of "添加", "修改" and "删除"; a change asks and opens read-only.
TEST_P(AssetDepreciation, TheOpeningListAfterTheBooksAreOpenedOnlyShows)
{
    // Turns the lathe into an asset that was there when the books began: no start flag, period 0
    // and no voucher. The last argument of the window below selects this opening list.
    run(QStringLiteral("UPDATE D_Gdmx SET isStart = 0, Period = 0, Acc_code = 0"));
    assets::TFrmFixAddNew* window = assets::ShowFixAddNew(dm(), u'A', true);
    EXPECT_EQ(window->windowTitle(), "固定资产期初录入");
    EXPECT_TRUE(window->btnSearch->isVisibleTo(window));
    for (QPushButton* b : {window->btnAdd, window->btnUpdate, window->btnDelete, window->btnRun})
        EXPECT_FALSE(b->isVisibleTo(window)) << b->text().toStdString();
    // The lathe, bought in January until now, appears in the opening list after the change above.
    ASSERT_EQ(window->MainGrid->shownRowCount(), 1);
    EXPECT_EQ(window->MainGrid->text(0, 0), "GD-001");
    EXPECT_FALSE(window->records().mayAdd());
    EXPECT_TRUE(messages.all().contains(QStringLiteral("期初已过，不能增加期初固定资产！")));
    bool readOnly = false;
    whenModal<assets::TfrmFixAddEdit>([&](assets::TfrmFixAddEdit& card) {
        readOnly = card.card().readOnly();
        card.reject();
    });
    // The question is answered with OK, so the card opens all the same, but read-only.
    messages.answers = {forms::mrOk};
    window->MainGridDblClick(0);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("期初已过，不能修改期初建固定资产！"))) << messages.all().toStdString();
    EXPECT_TRUE(readOnly);
    window->close();
}

// A change after February's run: the same initial value makes no voucher,
// a lower one a voucher of the difference; the checks come before both.
TEST_P(AssetDepreciation, AChangeMakesItsVoucherOnlyForANewInitialValue)
{
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    assets::AssetChange change(services, lathe);
    ASSERT_TRUE(change.load());
    // A reference into the change object, so each assignment below alters what the next save()
    // stores.
    assets::AssetCardFields& f = change.fields();
    EXPECT_EQ(f.initialValue, "10000");
    const QString account = f.depreciationAccount;
    f.depreciationAccount.clear();
    EXPECT_FALSE(change.save());
    EXPECT_TRUE(messages.all().contains(QStringLiteral("必须填写固定资产对应折旧科目。"))) << messages.all().toStdString();
    f.depreciationAccount = account;
    // After one run the lathe has one month used, so a life of 1 leaves 1 - 1 = 0 months and is
    // refused.
    f.life = QStringLiteral("1");
    EXPECT_FALSE(change.save()) << "a life below the months used";
    EXPECT_TRUE(messages.all().contains(QStringLiteral("能使用的月分必须大于0。"))) << messages.all().toStdString();
    // A new life alone leaves the book value as it was: the change is recorded and voucher() stays
    // 0.
    f.life = QStringLiteral("72");
    ASSERT_TRUE(change.save()) << messages.all().toStdString();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("账面价值未发生变化不需要制作凭证")));
    EXPECT_EQ(change.voucher(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT P_mon FROM D_Gdmx")), 72);

    // The second change starts from a fresh load, so it works on the card as the first one left
    // it.
    assets::AssetChange lower(services, lathe);
    ASSERT_TRUE(lower.load());
    lower.fields().initialValue = QStringLiteral("9000");
    ASSERT_TRUE(lower.save()) << messages.all().toStdString();
    EXPECT_GT(lower.voucher(), 0);
    // Both changes are recorded with kind "C", the one with a voucher and the one without.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_BG WHERE CHG_lx = 'C'")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT O_total FROM D_Gdmx")), 9000LL * 10000);
    // The voucher turns its sides: the asset account credited with 1000.
    EXPECT_EQ(value(QStringLiteral("SELECT CrAmt FROM Pz_AcBal WHERE Period = 2 AND acid = '") + acct::k1601 + u'\''), 1000LL * 10000);
}

// The change list opens the change card of its asset; a new life saved
// after the question shows in the list again.
TEST_P(AssetDepreciation, TheChangeWindowChangesTheLife)
{
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    // The window lists the assets that may be changed, not the changes made, so the lathe still
    // shows as one row afterwards.
    assets::TFrmFixChangeNew* window = assets::ShowFixChange(dm());
    ASSERT_EQ(window->MainGrid->shownRowCount(), 1);
    whenModal<assets::TfrmFixChangeCard>([&](assets::TfrmFixChangeCard& card) {
        EXPECT_EQ(card.mkOriTotal->text(), "10000");
        card.mkPMonth->setText(QStringLiteral("72"));
        // The answers are used up in the order of the questions, so they have to match what the
        // card asks.
        messages.answers = {forms::mrOk, forms::mrOk}; // the change, then the sub-equipment
        card.bbYes->click();
        EXPECT_EQ(card.result(), QDialog::Accepted) << messages.all().toStdString();
    });
    window->btnChange->click();
    EXPECT_EQ(value(QStringLiteral("SELECT P_mon FROM D_Gdmx")), 72);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_BG WHERE CHG_lx = 'C'")), 1);
    EXPECT_EQ(window->MainGrid->shownRowCount(), 1);
    window->close();
}

// An impairment of 500 after February's run: its voucher on the impairment
// loss, the card's provision and net value.
TEST_P(AssetDepreciation, AnImpairmentMakesItsVoucherAndLowersTheNetValue)
{
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    // The third argument makes this an impairment. Its record gets the kind "D" instead of the "C"
    // of a plain change.
    assets::AssetChange impairment(services, lathe, u'D');
    ASSERT_TRUE(impairment.load());
    impairment.fields().impairment = QStringLiteral("500");
    ASSERT_TRUE(impairment.save()) << messages.all().toStdString();
    EXPECT_GT(impairment.voucher(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_BG WHERE CHG_lx = 'D'")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT LES_GD FROM D_Gdmx")), 500LL * 10000);
    // 10000.00 less the 333.33 of February less the 500.00 provision leaves 9166.67, stored as
    // 91666700.
    EXPECT_EQ(value(QStringLiteral("SELECT WL_val FROM D_Gdmx")), 10000LL * 10000 - 3333300 - 500LL * 10000);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'V'")), 1);
}

// The condition dialog of the asset reports, each mode with what it
// answers; the current period is February.
TEST_P(AssetDepreciation, TheReportConditionsAnswerByMode)
{
    // Builds the dialog without showing it, lets the caller set its controls and presses OK
    // through bbOkClick(). The pair tells whether the dialog accepted and what conditions it
    // holds.
    const auto answered = [&](QChar mode, const std::function<void(assets::TfrmFixInput&)>& set) {
        assets::TfrmFixInput d(dm(), mode, QStringLiteral("条件"));
        set(d);
        d.bbOkClick();
        return std::pair{d.result() == QDialog::Accepted, d.conditions()};
    };
    // In mode "D" one period is asked. `second` is then no period but the state of the check box,
    // 1 when it is checked.
    auto [accepted, c] = answered(u'D', [](assets::TfrmFixInput& d) {
        EXPECT_TRUE(d.cbxPeriod2->isHidden());
        EXPECT_TRUE(d.edtBase->isHidden());
        EXPECT_EQ(d.cbxPeriod->currentText(), "2");
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(c.first, 2);
    EXPECT_EQ(c.second, 1) << "the zero-depreciation box is checked";

    // In mode "L" `first` and `second` are the two ends of the range.
    std::tie(accepted, c) = answered(u'L', [](assets::TfrmFixInput& d) {
        EXPECT_EQ(d.lblBase->text(), "资产类别：");
        // The period lists count from 0, so index 4 is period 5 and index 2 is period 3.
        d.cbxPeriod->setCurrentIndex(4);
        d.cbxPeriod2->setCurrentIndex(2);
    });
    EXPECT_FALSE(accepted) << "5 to 3";
    EXPECT_TRUE(messages.all().contains(QStringLiteral("开始期间不能大于结束期间！"))) << messages.all().toStdString();
    std::tie(accepted, c) = answered(u'L', [](assets::TfrmFixInput& d) {
        // Equal ends are allowed and give a range of one period, here 3 to 3.
        d.cbxPeriod->setCurrentIndex(2);
        d.cbxPeriod2->setCurrentIndex(2);
        d.choose(QStringLiteral("7"), QStringLiteral("机器"));
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(c.first, 3);
    EXPECT_EQ(c.second, 3);
    EXPECT_EQ(c.baseId, "7");

    // In mode "B" `second` tells the choice of the two radio buttons: 1 for the whole list, 0 for
    // the additions of the period in `first`.
    std::tie(accepted, c) = answered(u'B', [](assets::TfrmFixInput& d) {
        EXPECT_EQ(d.lblBase->text(), "所属部门：");
        EXPECT_TRUE(d.rbAll->isChecked());
        EXPECT_FALSE(d.cbxPeriod->isEnabled()) << "the whole list";
    });
    EXPECT_EQ(c.second, 1);
    std::tie(accepted, c) = answered(u'B', [](assets::TfrmFixInput& d) {
        d.rbPeriodNew->setChecked(true);
        EXPECT_TRUE(d.cbxPeriod->isEnabled());
    });
    EXPECT_EQ(c.first, 2);
    EXPECT_EQ(c.second, 0) << "the period's additions";

    // Cancelling leaves both numbers at 0, which a caller can tell from each accepted answer
    // above.
    assets::TfrmFixInput cancelled(dm(), u'L', QStringLiteral("条件"));
    cancelled.bbNoClick();
    EXPECT_EQ(cancelled.conditions().first, 0);
    EXPECT_EQ(cancelled.conditions().second, 0);

    // A current period of 0 leaves the lists empty: "确定" asks for one.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE SubName = 'Period'"));
    // With nothing selected in the period list OK is refused, so no made-up period gets through.
    std::tie(accepted, c) = answered(u'D', [](assets::TfrmFixInput& d) { EXPECT_EQ(d.cbxPeriod->currentIndex(), -1); });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("请选择正确的会计期间！"))) << messages.all().toStdString();
}

// The asset list report asks its conditions: cancelled it stays empty;
// January's additions and a department list the lathe; its card opens read-only.
TEST_P(AssetDepreciation, TheAssetListAsksItsConditionsAndOpensTheCard)
{
    // The dialog is cancelled inside ShowFixList; the window still opens, with no rows and no
    // period in its label.
    whenModal<assets::TfrmFixInput>([](assets::TfrmFixInput& d) { d.bbNo->click(); });
    assets::TFrmFixListNew* report = assets::ShowFixList(dm());
    EXPECT_EQ(report->MainGrid->shownRowCount(), 0);
    EXPECT_EQ(report->Label_Month->text(), "");

    // One round through the conditions dialog. A period of 0 leaves the choice on the whole list,
    // and an empty department leaves that field alone.
    struct Case {
        const char* what;
        int period; // 0: the whole list
        QString department;
        int rows;
        const char* label;
    };
    // The lathe's department id finds it. The same id with a 9 added names a deeper level, to
    // which the lathe does not belong, so that case gives no row.
    const Case cases[] = {
        {"January's additions", 1, QString(), 1, "会计期间：1月　　"},
        {"February's additions", 2, QString(), 0, "会计期间：2月　　"},
        {"the department of the lathe", 0, acct::kD1, 1, ""},
        {"a department below another", 0, acct::kD1 + u'9', 0, ""},
    };
    for (const Case& c : cases) {
        whenModal<assets::TfrmFixInput>([&](assets::TfrmFixInput& d) {
            if (c.period != 0) {
                d.rbPeriodNew->setChecked(true);
                // The list starts with period 1 at index 0, hence the minus one.
                d.cbxPeriod->setCurrentIndex(c.period - 1);
            }
            if (!c.department.isEmpty())
                d.choose(c.department, QStringLiteral("部门"));
            d.bbOk->click();
        });
        report->btnQuery->click();
        EXPECT_EQ(report->MainGrid->shownRowCount(), c.rows) << c.what;
        EXPECT_EQ(report->Label_Month->text().toStdString(), c.label) << c.what;
    }
    // The last case leaves the list empty. The card button must then do nothing, as no callback is
    // armed to close a card.
    ASSERT_EQ(report->MainGrid->shownRowCount(), 0);
    report->btnCard->click(); // no row: no card

    // The whole list is asked for again so that there is a row whose card can be opened.
    whenModal<assets::TfrmFixInput>([](assets::TfrmFixInput& d) { d.bbOk->click(); });
    report->btnQuery->click();
    ASSERT_EQ(report->MainGrid->shownRowCount(), 1);
    bool shown = false;
    whenModal<assets::TfrmFixAddEdit>([&](assets::TfrmFixAddEdit& card) {
        shown = true;
        EXPECT_EQ(card.mkUserCode->text(), "GD-001");
        EXPECT_TRUE(card.mkUserCode->isReadOnly());
        card.reject();
    });
    report->btnCard->click();
    EXPECT_TRUE(shown);
    report->close();
}

// The change history after February's run: a new life (no voucher) and a
// lower initial value (its voucher); the delete takes the period's records
// back one by one with their vouchers. A change before the run is kept
// until the run is reversed.
TEST_P(AssetDepreciation, TheChangeHistoryListsAndDeletesThePeriodsChanges)
{
    // The option is switched on so that the changes have finance vouchers which the history can
    // show and the delete can take back.
    dm().tables().setSysOption(96, true);
    forms::FrameworkServices services(dm());
    {
        // This change is saved before the run of February, so the run depends on it.
        assets::AssetChange before(services, lathe);
        ASSERT_TRUE(before.load());
        before.fields().life = QStringLiteral("72");
        ASSERT_TRUE(before.save()) << messages.all().toStdString();
    }
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    assets::TFixChangeHistoryNew* history = assets::ShowFixChangeHistory(dm(), lathe);
    ASSERT_EQ(history->MainGrid->shownRowCount(), 1);
    messages.answers = {forms::mrOk};
    // The delete is refused although its question was answered with OK: the month has been
    // depreciated since the change was made.
    history->btnDelete->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("本期不是最后做固定资产折旧的期间，不能做变更删除。")))
        << messages.all().toStdString();
    history->close();
    // Once the run is reversed the change can go, and the life returns from 72 to 60 months.
    messages.answers = {forms::mrOk};
    ASSERT_EQ(assets::DepreciationList::reverse(services), 0) << messages.all().toStdString();
    messages.answers = {forms::mrOk};
    assets::AssetHistory first(services, lathe, u'C');
    ASSERT_TRUE(first.query());
    ASSERT_TRUE(first.removeCurrentPeriod()) << messages.all().toStdString();
    EXPECT_FALSE(first.query()) << "no change left";
    EXPECT_EQ(value(QStringLiteral("SELECT P_mon FROM D_Gdmx")), 60);
    // The month is run again so that the two changes below come after it.
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();

    // The order of the two changes matters for what follows: the life is row 0 of the history, the
    // lower value row 1, and the delete starts from the later one.
    assets::AssetChange life(services, lathe);
    ASSERT_TRUE(life.load());
    life.fields().life = QStringLiteral("72");
    ASSERT_TRUE(life.save()) << messages.all().toStdString();
    assets::AssetChange lower(services, lathe);
    ASSERT_TRUE(lower.load());
    lower.fields().initialValue = QStringLiteral("9000");
    ASSERT_TRUE(lower.save()) << messages.all().toStdString();

    // The pointer now refers to a new window; the first history was closed above.
    history = assets::ShowFixChangeHistory(dm(), lathe);
    ASSERT_EQ(history->MainGrid->shownRowCount(), 2);
    const QStringList captions = assets::AssetHistory::captions(u'C');
    const auto cell = [&](int row, const char* caption) {
        return history->MainGrid->text(row, int(captions.indexOf(QString::fromUtf8(caption))));
    };
    EXPECT_EQ(cell(0, "类型"), "变更");
    EXPECT_EQ(cell(0, "年份"), "2026");
    EXPECT_EQ(cell(0, "期号"), "2");
    EXPECT_EQ(cell(0, "预计使用月份(工作量)"), "72");
    EXPECT_EQ(cell(0, "是否记提"), "是");
    EXPECT_EQ(cell(0, "凭证编号"), "") << "a new life makes no voucher";
    EXPECT_EQ(cell(1, "入账原值"), "9000.00");
    EXPECT_FALSE(cell(1, "凭证编号").isEmpty()) << "the voucher of the lower value";
    // Row 0 is the change of life, which has no voucher to open.
    history->MainGrid->setCurrentIndex(0);
    history->btnVoucher->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("此固定资产变更没有对应凭证。"))) << messages.all().toStdString();

    // Each click removes one record of the period, the latest first. The first brings the initial
    // value back from 9000 to 10000 and takes its voucher along, the second removes the change of
    // life.
    messages.answers = {forms::mrOk};
    history->btnDelete->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("当期固定资产变更删除成功！"))) << messages.all().toStdString();
    ASSERT_EQ(history->MainGrid->shownRowCount(), 1) << "the lower value went first";
    EXPECT_EQ(value(QStringLiteral("SELECT O_total FROM D_Gdmx")), 10000LL * 10000);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'C'")), 0);
    messages.answers = {forms::mrOk};
    history->btnDelete->click();
    EXPECT_EQ(history->MainGrid->shownRowCount(), 0);
    // A third click finds no record of the period and says so.
    messages.answers = {forms::mrOk};
    history->btnDelete->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("没有当期的固定资产变更凭证。"))) << messages.all().toStdString();
    // With no row at all the voucher button uses another text than for a row without a voucher.
    history->btnVoucher->click();
    EXPECT_TRUE(messages.all().endsWith(QStringLiteral("此固定资产没有对应凭证。"))) << messages.all().toStdString();
    history->close();

    dm().tables().setSysOption(96, false);
    assets::AssetHistory off(services, lathe, u'C');
    // The option is looked at when the voucher is asked for; switched off, it refuses before any
    // row matters.
    EXPECT_FALSE(off.openVoucher(0));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("财务控制中不能自动接收固定资产产生的凭证，因此不能查看凭证！")));
}

// The impairment list: the period's checks before the card, a provision
// of 200 saved by the card with its voucher, its history and delete.
TEST_P(AssetDepreciation, TheImpairmentListChecksSavesAndTakesBack)
{
    // Runs the impairment from its list: refused before the month is depreciated, allowed once
    // after it, then refused again because the period already holds a record.
    assets::TfrmFixDevalue* window = assets::ShowFixDevalue(dm());
    ASSERT_EQ(window->GdgFix->shownRowCount(), 1);
    // Column 4 of this list is the provision made so far.
    EXPECT_EQ(window->GdgFix->text(0, 4), "0.00");
    window->BtnDevalue->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("此固定资产没有计提折旧!"))) << messages.all().toStdString();

    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    bool shown = false;
    whenModal<assets::TfrmFixDevalueCard>([&](assets::TfrmFixDevalueCard& card) {
        shown = true;
        EXPECT_EQ(card.mkOriTotal->text(), "10000");
        // The net value follows the provision at once: 10000 - 333.33 - 200 = 9466.67.
        card.REditLess->setText(QStringLiteral("200"));
        EXPECT_EQ(card.mkNetValue->text(), "9466.67");
        card.bbYes->click();
        EXPECT_EQ(card.result(), QDialog::Accepted) << messages.all().toStdString();
    });
    window->BtnDevalue->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(window->GdgFix->text(0, 4), "200.00");
    // The provision is credited to account 1603, in ten-thousandths.
    EXPECT_EQ(value(QStringLiteral("SELECT CrAmt FROM Pz_AcBal WHERE Period = 2 AND acid = '") + acct::k1603 + u'\''), 200LL * 10000);
    window->BtnDevalue->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("此固定资产本期间及以后期间有变更或减值不能再做!"))) << messages.all().toStdString();

    // The impairments have a history of their own, with the kind in column 0, the period in column
    // 3 and the amount in column 6.
    assets::TFixChangeHistoryNew* history = assets::ShowFixDevalueHistory(dm(), lathe);
    ASSERT_EQ(history->MainGrid->shownRowCount(), 1);
    EXPECT_EQ(history->MainGrid->text(0, 0), "减值");
    EXPECT_EQ(history->MainGrid->text(0, 3), "2");
    EXPECT_EQ(history->MainGrid->text(0, 6), "200.00");
    messages.answers = {forms::mrOk};
    // Deleting the record takes the provision off the card and its credit off account 1603 again.
    history->btnDelete->click();
    EXPECT_TRUE(messages.all().contains(QStringLiteral("当期固定资产减值删除成功!"))) << messages.all().toStdString();
    EXPECT_EQ(history->MainGrid->shownRowCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT LES_GD FROM D_Gdmx")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT CrAmt FROM Pz_AcBal WHERE Period = 2 AND acid = '") + acct::k1603 + u'\''), 0);
    history->close();
    // The impairment list is read again explicitly, since the delete took place in another window.
    window->reload();
    EXPECT_EQ(window->GdgFix->text(0, 4), "0.00");

    // A record of an earlier year in a later period number refuses it too.
    run(QStringLiteral("INSERT INTO D_BG (F_code, CHG_lx, year, period) VALUES (%1, 'C', 2025, 5)").arg(lathe));
    window->BtnDevalue->click();
    EXPECT_TRUE(messages.all().endsWith(QStringLiteral("此固定资产本会计期间之后有固定资产折旧,不能再做变更和减值!")))
        << messages.all().toStdString();
    window->close();
}

// An asset that is not depreciated skips the period's check: its card
// opens before any run.
TEST_P(AssetDepreciation, AnAssetNotDepreciatedIsImpairedWithoutTheRun)
{
    // doGDBM is the mark that an asset is depreciated. With 0 the condition about the run does not
    // apply, so the card opens although February has none.
    run(QStringLiteral("UPDATE D_Gdmx SET doGDBM = 0"));
    assets::TfrmFixDevalue* window = assets::ShowFixDevalue(dm());
    bool shown = false;
    whenModal<assets::TfrmFixDevalueCard>([&](assets::TfrmFixDevalueCard& card) {
        shown = true;
        card.reject();
    });
    // Were the card refused, the callback would not be reached and `shown` would stay false; the
    // messages then tell the reason.
    window->BtnDevalue->click();
    EXPECT_TRUE(shown) << messages.all().toStdString();
    window->close();
}

// The depreciation table of February against the card, in its window and
// after the lathe's decrease in February; nothing in March.
TEST_P(AssetDepreciation, TheDepreciationTableShowsThePeriodsRows)
{
    // The fixture's card was entered through the procedure without a rate, so the rate column has
    // to be filled for the table to show 3.33.
    run(QStringLiteral("UPDATE D_Gdmx SET Month_Rate = 33300")); // 3.33 %, as the card's window stores it
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    // The table row as the window shows it, and the total row that follows. With one asset the
    // total repeats its figures but leaves the rate empty.
    const QStringList expected = {"1", "GD-001", "车床", "2026/01/10", "1", "60", "10000", "0", "3.33", "333.33", "333.33", "333.33"};
    const QStringList total = {"", "", "合    计", "", "", "60", "10000", "0", "", "333.33", "333.33", "333.33"};
    bool shown = false;
    // Two modal windows follow each other, first the conditions and then the table. Each callback
    // waits for its own type, so both can be armed beforehand.
    whenModal<assets::TfrmFixInput>([](assets::TfrmFixInput& d) { d.bbOk->click(); });
    whenModal<assets::TfrmFixReport>([&](assets::TfrmFixReport& w) {
        shown = true;
        EXPECT_EQ(w.lblPeriod->text(), "会计期间:2");
        ASSERT_EQ(w.sdgFix->rowCount(), 2);
        for (int c = 0; c < expected.size(); ++c) {
            EXPECT_EQ(w.sdgFix->item(0, c)->text(), expected.at(c)) << c;
            EXPECT_EQ(w.sdgFix->item(1, c)->text(), total.at(c)) << c;
        }
        w.btnExit->click();
    });
    // Returns when the table window has been closed by its exit button.
    assets::ShowFixReport(dm(), u'D');
    EXPECT_TRUE(shown);

    const int scrapped = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "A"}, {"@szwh_mc", "报废"}, {"@lntype", 1}});
    assets::AssetDecrease decrease(services);
    ASSERT_TRUE(decrease.chooseAsset(lathe)) << messages.all().toStdString();
    decrease.modeId = scrapped;
    ASSERT_TRUE(decrease.save()) << messages.all().toStdString();
    assets::FixReport table(services, u'D');
    // The same table without its window: period 2, the check box value 1 and no base record.
    table.fill({2, 1, QString()});
    ASSERT_EQ(table.rows().size(), 2) << "decreased in the period it is listed in";
    EXPECT_EQ(table.rows().at(0), expected);
    // In March the lathe is off the books, leaving only the total row with a 0 for the
    // depreciation of the period.
    table.fill({3, 1, QString()});
    ASSERT_EQ(table.rows().size(), 1) << "only the total row";
    EXPECT_EQ(table.rows().at(0).at(9), "0");
}

// The cumulative workload of an opening asset of the workload method that
// came with 100 units used: 10, 20 and 30 units in January to March.
TEST_P(AssetDepreciation, TheWorkloadReportAddsUpThePeriods)
{
    const int category = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "C"}, {"@szwh_mc", "机器"}, {"@lntype", 0}});
    ASSERT_GT(category, 0);
    // Here @P_mon is the total of 1000 units and @A_mon the 100 already used when the asset was
    // taken over; isStart 0 makes it an opening asset.
    const int truck = exec(QStringLiteral("G_Newmx"),
                           {{"@szType", "A"},
                            {"@acode", "GD-002"},
                            {"@Date", "2025-12-01"},
                            {"@wh_mc", "卡车"},
                            {"@Fixdataid", category},
                            {"@DepartmentID", 1},
                            {"@O_total", 10000},
                            {"@WL_val", 10000},
                            {"@Degtion", "工作量法"},
                            {"@P_mon", 1000},
                            {"@A_mon", 100},
                            {"@Depacid", acct::k6602},
                            {"@isStart", 0},
                            {"@doGDBM", 1}});
    ASSERT_GT(truck, 0);
    // Quantities are stored times 100000000, so the loop writes 10, 20 and 30 units for the
    // periods 1 to 3.
    for (int period = 1; period <= 3; ++period)
        run(QStringLiteral("INSERT INTO D_GZL (F_Code, Year, Period, Qty) VALUES (%1, 2026, %2, %3)")
                .arg(truck)
                .arg(period)
                .arg(qint64(period) * 10 * 100000000LL));
    forms::FrameworkServices services(dm());
    assets::FixReport report(services, u'L');
    struct Case {
        const char* what;
        assets::FixReportConditions conditions;
        QList<QStringList> rows;
    };
    const QStringList totalOf60 = {"", "", "合    计", "", "", "60", ""};
    // The last column adds the units used before: 100 + 10 = 110, then 130, then 160. For the
    // period 2 alone it is still 130, as January counts although it lies outside the range. The
    // total row adds only the periods listed, 60 or 20.
    const Case cases[] = {
        {"periods 1 to 3",
         {1, 3, QString()},
         {{"1", "1", "GD-002", "卡车", "1000", "10", "110"},
          {"2", "2", "GD-002", "卡车", "1000", "20", "130"},
          {"3", "3", "GD-002", "卡车", "1000", "30", "160"},
          totalOf60}},
        {"periods 2 to 2", {2, 2, QString()}, {{"1", "2", "GD-002", "卡车", "1000", "20", "130"}, {"", "", "合    计", "", "", "20", ""}}},
        {"its category", {1, 3, QString::number(category)}, {}},
        {"category 0 is every one", {1, 3, QStringLiteral("0")}, {}},
        {"another category", {1, 3, QString::number(category + 100)}, {{"", "", "合    计", "", "", "0", ""}}},
    };
    for (const Case& c : cases) {
        report.fill(c.conditions);
        // An empty list of rows in a case stands for the rows of the first case; a table expected
        // to have no asset still names its total row.
        const QList<QStringList> expected = c.rows.isEmpty() ? cases[0].rows : c.rows;
        EXPECT_EQ(report.rows(), expected) << c.what;
    }
    // The text comes from the last fill(), whose range was again 1 to 3.
    EXPECT_EQ(report.periodText(), "1 至 3");
}

// The card's sub-equipment: each cell put into its form when left, a name
// twice refused, the rows stored with the card and shown again.
TEST_P(AssetDepreciation, TheCardKeepsItsSubEquipment)
{
    // Saving the card asks for a state of use, which the fixture's lathe lacks, so one is made and
    // put on it.
    const int inUse = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "U"}, {"@szwh_mc", "在用"}, {"@lntype", 0}});
    run(QStringLiteral("UPDATE D_Gdmx SET StateID = %1").arg(inUse));
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'Period'")); // January, as the lathe came
    dm().login().LoginDate = QDate(2026, 1, 20);
    assets::TfrmFixAddEdit window(dm(), lathe, false, false);
    assets::SubEquipmentGrid& grid = *window.subGrid;
    const int rows = grid.rowCount();
    // Puts the text into the cell and leaves it as the user would. The result tells whether the
    // cell may be left; false means the entry was refused.
    const auto type = [&](int row, int column, const QString& text) {
        grid.setItem(row, column, new QTableWidgetItem(text));
        return grid.leaveCell(row, column);
    };
    const auto cell = [&](int row, int column) { return grid.item(row, column) ? grid.item(row, column)->text() : QString(); };
    ASSERT_TRUE(type(0, 0, QStringLiteral("电机")));
    // Naming the first piece fills the rest of its row: quantity 0, amount 0.00 and the login
    // date. The grid also gains a blank row for the next one.
    EXPECT_EQ(cell(0, 3), "0");
    EXPECT_EQ(cell(0, 4), "0.00");
    EXPECT_EQ(cell(0, 5), "2026/01/20");
    EXPECT_EQ(grid.rowCount(), rows + 1);
    struct Case {
        int column;
        const char* typed;
        const char* shown;
    };
    // Trailing zeros of a quantity go, an amount is rounded to two decimals, a text that is no
    // date falls back to the login date, and a short date is brought into the full form.
    const Case cases[] = {{3, "2.50000", "2.5"}, {4, "1200.456", "1200.46"}, {5, "明天", "2026/01/20"}, {5, "2026-1-5", "2026/01/05"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(type(0, c.column, QString::fromUtf8(c.typed)));
        EXPECT_EQ(cell(0, c.column).toStdString(), c.shown) << c.typed;
    }
    EXPECT_FALSE(type(1, 0, QStringLiteral(" 电机 "))) << "the same name trimmed";
    EXPECT_TRUE(messages.all().contains(QStringLiteral("设备名称不能相同！"))) << messages.all().toStdString();
    // The refused name is replaced, so that the card can be saved with two different pieces.
    ASSERT_TRUE(type(1, 0, QStringLiteral("刀架")));
    window.bbYesClick();
    ASSERT_EQ(window.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_fssj")), 2);
    // The amount was rounded on leaving the cell, so 1200.46 is stored and not 1200.456.
    EXPECT_EQ(value(QStringLiteral("SELECT Total FROM D_fssj WHERE wh_mc = '电机'")), 12004600);

    // Opened again read-only: the stored rows come back in their order and the grid takes no
    // typing.
    assets::TfrmFixAddEdit shown(dm(), lathe, true, false);
    EXPECT_EQ(shown.subGrid->item(0, 0)->text(), "电机");
    EXPECT_EQ(shown.subGrid->item(0, 4)->text(), "1200.46");
    EXPECT_EQ(shown.subGrid->item(0, 5)->text(), "2026/01/05");
    EXPECT_EQ(shown.subGrid->item(1, 0)->text(), "刀架");
    EXPECT_EQ(shown.subGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The change card sets the department and an expense account, and
// rewrites the sub-equipment only after its question.
TEST_P(AssetDepreciation, TheChangeCardMovesTheAssetAndItsSubEquipment)
{
    // Makes 6602 one of the accounts the change card allows for depreciation; 1601 below is none
    // of them.
    run(QStringLiteral("UPDATE Pz_KMDB SET acid = '%1' WHERE dbxm_mcEn = 'Overhead_Expenses_ID'").arg(acct::k6602));
    run(QStringLiteral("INSERT INTO D_fssj (dcode, LineNo, wh_mc) VALUES (%1, 1, '电机')").arg(lathe));
    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    assets::TfrmFixChangeCard card(dm(), lathe);
    ASSERT_TRUE(card.loaded());
    EXPECT_EQ(card.cbxDept->currentText(), "销售部");
    EXPECT_EQ(card.subGrid->item(0, 0)->text(), "电机");
    EXPECT_FALSE(card.chooseAccount(acct::k1601, QStringLiteral("1601 固定资产")));
    EXPECT_TRUE(messages.all().contains(QStringLiteral("你必须选择管理费用、营业费用、制造费用或者其他业务支出科目！")));
    EXPECT_EQ(card.mkDepatype->text(), "");
    // The account's dialog belongs to the voucher area, so the routines are made available before
    // an account that keeps items is chosen.
    runAreaRoutines();
    answerLineDialog([](vouchers::TfrmAsstAcnt& d) {
        d.takePicked(u'D', acct::kD1, QStringLiteral("销售部"));
        d.btnOkClick();
    });
    ASSERT_TRUE(card.chooseAccount(acct::k6602, QStringLiteral("6602 管理费用")));
    EXPECT_EQ(dialogsSeen, 1) << "6602 keeps departments";
    // The first entry of the department list means none and is stored as 0.
    card.cbxDept->setCurrentIndex(0); // no department
    card.subGrid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("新电机")));

    // The change asked and saved (no new book value: no voucher), the sub-equipment not.
    messages.answers = {forms::mrOk, forms::mrOk, forms::mrCancel};
    card.bbYesClick();
    EXPECT_NE(card.result(), QDialog::Accepted) << "the card stays open";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_BG")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT DepartmentID FROM D_Gdmx")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_fssj WHERE wh_mc = '电机'")), 1);
    // Escape, then OK on its question: saved as by the button.
    messages.answers = {forms::mrOk, forms::mrOk, forms::mrOk, forms::mrOk};
    QTest::keyClick(&card, Qt::Key_Escape);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("是否保存才编辑的基本信息？"))) << messages.all().toStdString();
    EXPECT_EQ(card.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_BG")), 2) << "saving again makes a second record";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_fssj WHERE wh_mc = '新电机'")), 1);
    // The pieces are replaced and not added to, so the new motor is the only row.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_fssj")), 1);
}

// The card and the depreciation table print: their heads and bodies reach
// the print layer (no printer here: it offers the PDF file).
TEST_P(AssetDepreciation, TheCardAndTheTablePrintTheirHeadsAndRows)
{
    // Quantity 2 and amount 1200.00 in their stored units, times 100000000 and times 10000.
    run(QStringLiteral("INSERT INTO D_fssj (dcode, LineNo, wh_mc, Qty, Total) VALUES (%1, 1, '电机', 200000000, 12000000)").arg(lathe));
    int offered = 0;
    // Without a printer the program turns to the printer choice. Counting these calls shows that a
    // print got as far as the print layer.
    print::interaction().printerAvailable = [] { return false; };
    print::interaction().choosePrinter = [&](QWidget*, QPrinter&) {
        ++offered;
        return false;
    };
    // Head and body are read from the print data, which the latest print has filled, so the checks
    // must follow directly on the print they belong to. Fields are found by name.
    const auto head = [](const char* name) {
        return forms::PrintHeadData().value(0, forms::PrintHeadData().fieldIndex(QString::fromUtf8(name))).toString();
    };
    const auto body = [](int row, const char* name) {
        return forms::PrintBodyData().value(row, forms::PrintBodyData().fieldIndex(QString::fromUtf8(name))).toString().trimmed();
    };
    {
        assets::TfrmFixAddEdit card(dm(), lathe, true, false);
        // The print button of the card; the card itself is open read-only.
        card.BitBtn2->click();
    }
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(head("表名"), "固定资产卡片");
    EXPECT_EQ(head("固定资产编号:"), "GD-001");
    EXPECT_EQ(head("月折旧额:"), "333.33");
    EXPECT_EQ(head("月折旧率:"), "3.33%");
    EXPECT_EQ(head("不记提折旧:"), "否");
    EXPECT_EQ(body(0, "设备名称"), "电机");
    EXPECT_EQ(body(0, "金额"), "1200");

    forms::FrameworkServices services(dm());
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    assets::TfrmFixReport table(dm(), u'D');
    // Filled directly for period 2, without the conditions dialog, and printed through the
    // window's button.
    table.fillFor({2, 1, QString()});
    table.btnPrint->click();
    // The hooks refer to the local counter, so they are reset as soon as the last print is done.
    print::resetInteraction();
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(head("会计期间"), "2");
    EXPECT_EQ(head("会计年度"), "2026");
    EXPECT_EQ(body(0, "编号"), "GD-001");
    EXPECT_EQ(body(0, "本期计提折旧"), "333.33");
}

// The lathe's life through the windows: depreciated by the run in
// February, March and April with each voucher in the ledger; in April its
// initial value raised by 1000 on the change card and a provision of 500
// on the impairment card; the list report equal to the card as the tables
// hold it; then decreased, its voucher in the ledger and off the list.
TEST_P(AssetDepreciation, TheLathesLifeThroughTheWindows)
{
    forms::FrameworkServices services(dm());
    // Sums one side of an account in a period. `side` is the name of the column; COALESCE turns
    // the missing sum of an account without rows into 0.
    const auto balance = [&](const char* side, const QString& acid, int period) {
        return value(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Pz_AcBal WHERE acid = '%2' AND Period = %3")
                         .arg(QString::fromLatin1(side), acid)
                         .arg(period));
    };
    const qint64 amount = 3333300; // 333.33
    const QDate ends[] = {QDate(2026, 2, 28), QDate(2026, 3, 31), QDate(2026, 4, 30)};
    // Each month moves the stored period and the login date together, as a run needs its date
    // within the period. The array starts with February, hence period - 2.
    for (int period = 2; period <= 4; ++period) {
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '%1' WHERE SubName = 'Period'").arg(period));
        dm().login().LoginDate = ends[period - 2];
        assets::DepreciationList list(services);
        ASSERT_TRUE(list.load());
        ASSERT_GT(list.run(), 0) << period << ": " << messages.all().toStdString();
        EXPECT_EQ(balance("CrAmt", acct::k1602, period), amount) << period;
        EXPECT_EQ(balance("DrAmt", acct::k6602, period), amount) << period;
    }
    // The monthly amount stays the same over these three months: 3 * 333.33 = 999.99, with three
    // months counted as used.
    EXPECT_EQ(value(QStringLiteral("SELECT LS_dep FROM D_Gdmx")), 3 * amount);
    EXPECT_EQ(value(QStringLiteral("SELECT A_mon FROM D_Gdmx")), 3);

    // Armed ahead of the click on the change button, where the card opens and blocks until it has
    // been saved.
    whenModal<assets::TfrmFixChangeCard>([&](assets::TfrmFixChangeCard& card) {
        card.mkOriTotal->setText(QStringLiteral("11000"));
        messages.answers = {forms::mrOk, forms::mrOk};
        card.bbYes->click();
        EXPECT_EQ(card.result(), QDialog::Accepted) << messages.all().toStdString();
    });
    assets::TFrmFixChangeNew* changes = assets::ShowFixChange(dm());
    changes->btnChange->click();
    changes->close();
    // Only the difference is booked: 11000 - 10000 = 1000 as a debit on the asset account in
    // April.
    EXPECT_EQ(balance("DrAmt", acct::k1601, 4), 1000LL * 10000);

    whenModal<assets::TfrmFixDevalueCard>([&](assets::TfrmFixDevalueCard& card) {
        card.REditLess->setText(QStringLiteral("500"));
        card.bbYes->click();
        EXPECT_EQ(card.result(), QDialog::Accepted) << messages.all().toStdString();
    });
    assets::TfrmFixDevalue* impairments = assets::ShowFixDevalue(dm());
    impairments->BtnDevalue->click();
    EXPECT_EQ(impairments->GdgFix->text(0, 4), "500.00");
    impairments->close();
    // The provision has two sides, a debit on 6701 and a credit on 1603, both 500.00 in April.
    EXPECT_EQ(balance("DrAmt", acct::k6701, 4), 500LL * 10000);
    EXPECT_EQ(balance("CrAmt", acct::k1603, 4), 500LL * 10000);

    // The list report against the card's row and its depreciation rows.
    whenModal<assets::TfrmFixInput>([](assets::TfrmFixInput& d) { d.bbOk->click(); });
    assets::TFrmFixListNew* report = assets::ShowFixList(dm());
    ASSERT_EQ(report->MainGrid->shownRowCount(), 1);
    const QStringList captions = assets::AssetListReport::captions();
    // Turns the stored ten-thousandths into the two decimals the report shows: 3333300 becomes
    // "333.33".
    const auto money = [](qint64 units) { return Decimal(units, 4).rescaled(2).toString(); };
    const auto column = [&](const char* sql) { return money(value(QString::fromUtf8(sql))); };
    // The expected figures are computed in the tables themselves, so the report is held against
    // the stored card and not against numbers repeated here.
    const std::pair<const char*, QString> expected[] = {
        {"原值", column("SELECT O_total FROM D_Gdmx")},
        {"总累计折旧", column("SELECT LS_dep FROM D_Gdmx")},
        {"本年累计折旧", column("SELECT SUM(MDep) FROM D_detail WHERE Year = 2026")},
        {"减值准备", column("SELECT LES_GD FROM D_Gdmx")},
        {"净值", column("SELECT O_total - LS_dep - LES_GD FROM D_Gdmx")},
        {"期初净值", column("SELECT WL_val + (SELECT SUM(MDep) FROM D_detail) FROM D_Gdmx")},
        {"预计净残值", column("SELECT Pvalue FROM D_Gdmx")},
    };
    for (const auto& [caption, figure] : expected)
        EXPECT_EQ(report->MainGrid->text(0, int(captions.indexOf(QString::fromUtf8(caption)))), figure) << caption;
    // One figure in plain numbers as well: 11000 - 999.99 - 500 = 9500.01.
    EXPECT_EQ(report->MainGrid->text(0, int(captions.indexOf(QStringLiteral("净值")))), "9500.01");
    report->close();

    const int scrapped = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "A"}, {"@szwh_mc", "报废"}, {"@lntype", 1}});
    assets::AssetDecrease decrease(services);
    ASSERT_TRUE(decrease.chooseAsset(lathe)) << messages.all().toStdString();
    decrease.modeId = scrapped;
    ASSERT_TRUE(decrease.save()) << messages.all().toStdString();
    // The decrease credits 1601 with the raised value of 11000, debits 1602 with 999.99 and debits
    // 1606 with the rest, 10000.01, so these three lines balance.
    EXPECT_EQ(balance("CrAmt", acct::k1601, 4), 11000LL * 10000);
    EXPECT_EQ(balance("DrAmt", acct::k1602, 4), 3 * amount);
    EXPECT_EQ(balance("DrAmt", acct::k1606, 4), 11000LL * 10000 - 3 * amount);
    assets::AssetListReport after(services);
    EXPECT_FALSE(after.query(0, QString())) << "off the books";
}

// "记账凭证" of the card: a new card has none yet, a changed one must be
// saved first, the lathe's opens; the option off refuses.
TEST_P(AssetDepreciation, TheCardShowsItsVoucher)
{
    dm().tables().setSysOption(96, true);
    forms::FrameworkServices services(dm());
    // A card with id 0 has not been stored, so there is no voucher to show.
    assets::AssetCard fresh(services, 0, false, false);
    EXPECT_FALSE(fresh.viewVoucher());
    EXPECT_TRUE(messages.all().endsWith(QStringLiteral("需要保存固定资产后才能查看凭证。"))) << messages.all().toStdString();
    assets::AssetCard edited(services, lathe, false, false);
    ASSERT_TRUE(edited.load());
    // Changing the value in memory is enough: the stored voucher no longer fits the fields, so the
    // card wants to be saved first.
    edited.fields.initialValue = QStringLiteral("12000");
    EXPECT_FALSE(edited.viewVoucher());
    EXPECT_TRUE(messages.all().endsWith(QStringLiteral("固定资产被改变，需要保存后才能查看凭证。"))) << messages.all().toStdString();
    assets::TfrmFixAddEdit shown(dm(), lathe, true, false);
    EXPECT_FALSE(shown.btnVoucher->isHidden());
    EXPECT_TRUE(shown.card().viewVoucher()) << messages.all().toStdString();
    // The same card refuses once the option is off, so the option is read at each request.
    dm().tables().setSysOption(96, false);
    EXPECT_FALSE(shown.card().viewVoucher());
    EXPECT_TRUE(messages.all().endsWith(QStringLiteral("财务控制中不能自动接收固定资产产生的凭证，因此不能查看凭证！")));
    // With this setting the button is hidden when the window is built, hence a new window for the
    // check.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'FixAndCW'"));
    assets::TfrmFixAddEdit waiting(dm(), lathe, true, false);
    EXPECT_TRUE(waiting.btnVoucher->isHidden()) << "the vouchers wait for the finance side";
}

// A depreciation account that keeps auxiliary items asks them through the
// line auxiliary dialog on the asset card and on the change card; the card
// keeps them, the run's voucher line takes them, the change records them.
TEST_P(AssetDepreciation, TheDepreciationAccountsItemsComeThroughTheLineDialog)
{
    run(QStringLiteral("UPDATE Pz_KMDB SET acid = '%1' WHERE dbxm_mcEn = 'Overhead_Expenses_ID'").arg(acct::k6602));
    run(QStringLiteral("UPDATE Pz_KMDB SET acid = '%1' WHERE dbxm_mcEn = 'Business_Expense_ID'").arg(acct::k6601));
    // A second department, so that the item chosen for the account can be told from the lathe's
    // own department.
    run(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000000002', '00000', 1, 'D2', '生产部')"));
    const QString kD2 = QStringLiteral("0000000002");
    // The state of use that saving the card asks for, as in the sub-equipment case.
    const int inUse = exec(QStringLiteral("G_new_base1"), {{"@szDbName", "U"}, {"@szwh_mc", "在用"}, {"@lntype", 0}});
    run(QStringLiteral("UPDATE D_Gdmx SET StateID = %1").arg(inUse));
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'Period'")); // January, as the lathe came
    dm().login().LoginDate = QDate(2026, 1, 20);
    runAreaRoutines();
    {
        assets::TfrmFixAddEdit window(dm(), lathe, false, false);
        // 6601 keeps no items: taken without the dialog.
        ASSERT_TRUE(window.chooseAccount(acct::k6601, QStringLiteral("6601 销售费用")));
        EXPECT_EQ(dialogsSeen, 0);
        // Cancelled: the account before stays.
        answerLineDialog([](vouchers::TfrmAsstAcnt& d) { d.reject(); });
        // Cancelling the dialog refuses the whole choice: neither the text of the field nor the
        // account in the card changes.
        EXPECT_FALSE(window.chooseAccount(acct::k6602, QStringLiteral("6602 管理费用")));
        EXPECT_EQ(dialogsSeen, 1);
        EXPECT_EQ(window.mkAccount->text(), QStringLiteral("6601 销售费用"));
        EXPECT_EQ(window.card().fields.depreciationAccount, acct::k6601);
        // Confirmed only with the department the account keeps.
        answerLineDialog([&](vouchers::TfrmAsstAcnt& d) {
            // The dialog builds only the fields the account needs, so one that keeps no quantity
            // has no edit for it.
            EXPECT_EQ(d.edtQty, nullptr);
            // OK without the department is refused and leaves the dialog open; one opening thus
            // covers both the message and the confirmed choice.
            d.btnOkClick(); // refused: no department yet
            d.takePicked(u'D', kD2, QStringLiteral("生产部"));
            d.btnOkClick();
        });
        ASSERT_TRUE(window.chooseAccount(acct::k6602, QStringLiteral("6602 管理费用")));
        EXPECT_EQ(dialogsSeen, 2);
        EXPECT_TRUE(messages.all().contains(QStringLiteral("必须输入部门！"))) << messages.all().toStdString();
        window.bbYesClick();
        ASSERT_EQ(window.result(), QDialog::Accepted) << messages.all().toStdString();
    }
    // The department of the account goes into ProctID, apart from the DepartmentID of the asset.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx WHERE ProctID = '0000000002' AND Depacid = '%1'").arg(acct::k6602)), 1);
    forms::FrameworkServices services(dm());
    assets::AssetCard loaded(services, lathe, true, false);
    ASSERT_TRUE(loaded.load());
    // Loading gives the item's id together with its name, so the card can show it.
    EXPECT_EQ(loaded.fields.accountItems.value(QStringLiteral("DeptId")).toString(), kD2);
    EXPECT_EQ(loaded.fields.accountItems.value(QStringLiteral("DeptName")).toString(), QStringLiteral("生产部"));

    // February's run debits 6602 for the card's item, not its own department (销售部).
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'Period'"));
    dm().login().LoginDate = QDate(2026, 2, 27);
    assets::DepreciationList list(services);
    ASSERT_TRUE(list.load());
    ASSERT_GT(list.run(), 0) << messages.all().toStdString();
    // The voucher line takes the department from the card's item, 0000000002, where the asset's
    // own department would have been another.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE acid = '%1' AND proctid = '0000000002'").arg(acct::k6602)), 1);

    // The change card opens the dialog on the card's items; the change keeps the ones before.
    assets::TfrmFixChangeCard card(dm(), lathe);
    ASSERT_TRUE(card.loaded());
    QString shown;
    answerLineDialog([&](vouchers::TfrmAsstAcnt& d) {
        // A dialog without a department field would leave the text empty and fail the comparison
        // below instead of crashing.
        shown = d.edtDepartment ? d.edtDepartment->text() : QString();
        d.takePicked(u'D', acct::kD1, QStringLiteral("销售部"));
        d.btnOkClick();
    });
    ASSERT_TRUE(card.chooseAccount(acct::k6602, QStringLiteral("6602 管理费用")));
    EXPECT_EQ(shown, QStringLiteral("生产部"));
    // Answers for the questions on saving the change card, queued together before OK.
    messages.answers = {forms::mrOk, forms::mrOk, forms::mrOk};
    card.bbYesClick();
    EXPECT_EQ(card.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_Gdmx WHERE ProctID = '%1'").arg(acct::kD1)), 1);
    // The change record keeps the old item beside the new one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM D_BG WHERE ProctID = '%1' AND Old_ProctID = '0000000002'").arg(acct::kD1)), 1);
}

// The sub-equipment cells of the card are typed within their bytes (code
// page 936: a Chinese character takes two); erasing always goes.
TEST_P(AssetDepreciation, TheSubEquipmentCellsKeepTheirBytesWhileTyped)
{
    assets::TfrmFixAddEdit window(dm(), lathe, false, false);
    assets::SubEquipmentGrid& grid = *window.subGrid;
    // Text typed into a column and what the editor keeps of it once the column's limit is reached.
    struct Case {
        int column;
        const char* typed;
        const char* kept;
    };
    // The limit counts bytes, two for a Chinese character. Twenty-four characters make 48, so two
    // digits still fit and reach 50; after one digit there are 49, and a further character would
    // need 51. In column 2 four characters fill 8 bytes, in columns 3 and 4 nine digits or signs
    // fit, in column 5 twelve.
    const Case cases[] = {
        {0, "主轴电机主轴电机主轴电机主轴电机主轴电机主轴电机123", "主轴电机主轴电机主轴电机主轴电机主轴电机主轴电机12"}, // 50 bytes
        {0, "主轴电机主轴电机主轴电机主轴电机主轴电机主轴电机1电机",
         "主轴电机主轴电机主轴电机主轴电机主轴电机主轴电机1"}, // 49: no room for two
        {2, "台台台台台", "台台台台"},
        {3, "1234567890", "123456789"},
        {4, "12345.6789", "12345.678"},
        {5, "2026/01/05xyz", "2026/01/05xy"},
        {6, "备注备注备注备注备注备注备注备注备注备注备注备注备注", "备注备注备注备注备注备注备注备注备注备注备注备注备"},
    };
    for (const Case& c : cases) {
        const QModelIndex index = grid.model()->index(0, c.column);
        grid.setItem(0, c.column, new QTableWidgetItem);
        // A persistent editor gives the test the line edit the grid uses for this column, so the
        // limit belonging to that column is in force.
        grid.openPersistentEditor(grid.item(0, c.column));
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(index));
        ASSERT_NE(editor, nullptr) << c.column;
        for (QChar ch : QString::fromUtf8(c.typed)) { // typed key by key (QTest types ASCII only)
            // The key code is 0 and the text carries the character, which lets Chinese characters
            // through as well.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &key);
        }
        EXPECT_EQ(editor->text().toStdString(), c.kept) << c.column;
        // At a full cell Backspace must still work: it takes the last character away, whether that
        // is one byte or two.
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.kept).chopped(1)) << "erased";
        grid.closePersistentEditor(grid.item(0, c.column));
    }
}

// The change list, the asset list report and the asset list window print by their menus: the
// template designer ("打   印"), the preview ("打印预览") and the print
// ("模板编辑" and the button), each with the window's head and grid.
TEST_P(AssetDepreciation, TheListsPrintMenusDesignPreviewAndPrint)
{
    // Collects what the print hooks saw over all three windows; the designed and previewed names
    // are in the order of the windows.
    struct Seen {
        QStringList designed, previewed;
        int printed = 0;
        QString firstCode;
    } seen;
    print::interaction().printerAvailable = [] { return false; };
    print::interaction().choosePrinter = [&](QWidget*, QPrinter&) {
        ++seen.printed;
        return false;
    };
    print::interaction().editTemplate = [&](QWidget*, const QString& name, const DataPacket&, const DataPacket& body) {
        seen.designed << name;
        // Keeps the code in the first body row of the latest design, which shows that the grid's
        // rows were handed over and not just the name.
        seen.firstCode = body.rowCount() > 0 ? body.value(0, body.fieldIndex(QStringLiteral("编号"))).toString().trimmed() : QString();
        return false;
    };
    print::interaction().showPreview = [&](QWidget*, const print::ReportLayout&, const QString& name) {
        seen.previewed << name;
        return 1;
    };
    const auto reset = qScopeGuard([] { print::resetInteraction(); });
    // Triggers the three menu entries in turn and then clicks the button itself. Per window that
    // makes one design, one preview and two prints.
    const auto runMenu = [](QToolButton* button) {
        ASSERT_NE(button->menu(), nullptr);
        const QList<QAction*> actions = button->menu()->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(actions.at(0)->text(), QStringLiteral("打   印"));
        EXPECT_EQ(actions.at(1)->text(), QStringLiteral("打印预览"));
        EXPECT_EQ(actions.at(2)->text(), QStringLiteral("模板编辑"));
        for (QAction* a : actions)
            a->trigger();
        button->click();
    };
    assets::TFrmFixChangeNew* changes = assets::ShowFixChange(dm());
    ASSERT_EQ(changes->MainGrid->shownRowCount(), 1);
    runMenu(changes->btnPrint);
    changes->close();
    // Built directly and queried with 0, the report shows the whole list without its conditions
    // dialog.
    assets::TFrmFixListNew report(dm());
    report.query(0, QString());
    runMenu(report.btnPrint);
    assets::TFrmFixAddNew due(dm(), u'Z');
    runMenu(due.btnPrint);
    EXPECT_EQ(seen.designed,
              (QStringList{QStringLiteral("固定资产变更"), QStringLiteral("固定资产清单"), QStringLiteral("固定资产计提折旧")}));
    // The preview must be given the same names in the same order as the designer.
    EXPECT_EQ(seen.previewed, seen.designed);
    // Two prints in each of three windows.
    EXPECT_EQ(seen.printed, 6) << "模板编辑 and the button, in each window";
    EXPECT_EQ(seen.firstCode, "GD-001");
}

// The asset lists' grid dialogs ("配置" with "筛选", "定位", "列配置"; the
// history's buttons; the impairment list's "定  位"): the filter keeps the
// rows asked for and the window acts on the asset shown, locate finds one,
// and a hidden column stays hidden when the window opens again, in that
// window only (each mode of the asset list window keeps its own).
TEST_P(AssetDepreciation, TheListsFilterLocateAndKeepTheirColumns)
{
    // A second asset, so that filtering and locating have something to tell apart.
    const int truck = exec(QStringLiteral("G_Newmx"),
                           {{"@szType", "A"},
                            {"@acode", "GD-002"},
                            {"@Date", "2025-12-01"},
                            {"@wh_mc", "货车"},
                            {"@DepartmentID", 1},
                            {"@O_total", 6000},
                            {"@WL_val", 6000},
                            {"@Degtion", "平均年限法"},
                            {"@P_mon", 60},
                            {"@Depacid", acct::k6602},
                            {"@isStart", 0},
                            {"@doGDBM", 1}});
    ASSERT_GT(truck, 0);
    using controls::Tcolform;
    // Opens an entry of the configuration menu by its text, after checking that the menu holds
    // exactly the three expected entries in their order.
    const auto choose = [](QToolButton* config, const QString& caption) {
        ASSERT_NE(config->menu(), nullptr);
        QStringList texts;
        for (QAction* a : config->menu()->actions())
            texts << a->text();
        ASSERT_EQ(texts, (QStringList{QStringLiteral("筛选"), QStringLiteral("定位"), QStringLiteral("列配置")}));
        config->menu()->actions().at(int(texts.indexOf(caption)))->trigger();
    };
    // Returns a function that takes the place of showing the grid dialog: it works the filter page
    // and returns 1. The grid's ExecDialog calls it with the real dialog, so the dialog's own code
    // still runs.
    const auto filterBy = [](const QString& column, const QString& text) {
        return [=](Tcolform& d) {
            d.cbxfilter->setCurrentIndex(d.cbxfilter->findText(column));
            d.editfilter->setText(text);
            d.bbfilter->click();
            return 1;
        };
    };
    const auto locate = [](const QString& column, const QString& text) {
        // The same for the locate page. The radio group is set to its first choice explicitly, so
        // the result does not rest on a default.
        return [=](Tcolform& d) {
            d.cbxlocate->setCurrentIndex(d.cbxlocate->findText(column));
            d.rgp1->SetItemIndex(0);
            d.editlocate->setText(text);
            d.bbFind->click();
            return 1;
        };
    };
    const auto hide = [](const QString& caption) {
        // Finds the cell that holds the caption, switches that column over and confirms the
        // dialog.
        return [=](Tcolform& d) {
            for (int r = 0; r < d.Gridcol->rowCount(); ++r)
                for (int c = 0; c < d.Gridcol->columnCount(); ++c)
                    if (d.Gridcol->item(r, c) && d.Gridcol->item(r, c)->text() == caption)
                        d.Gridcol->setCurrentCell(r, c);
            d.btnchange->click();
            d.BitBtn1->click();
            return 1;
        };
    };
    const QStringList captions = assets::AssetListReport::captions();
    const int code = int(captions.indexOf(QStringLiteral("编号")));
    const int department = int(captions.indexOf(QStringLiteral("部门名称")));

    assets::TFrmFixChangeNew* changes = assets::ShowFixChange(dm());
    ASSERT_EQ(changes->MainGrid->shownRowCount(), 2);
    // The order of the two assets is not taken for granted. As there are just two rows, 1 -
    // truckRow is the lathe's.
    const int truckRow = changes->MainGrid->text(0, code) == u"GD-002" ? 0 : 1;
    changes->MainGrid->ExecDialog = filterBy(QStringLiteral("名称"), QStringLiteral("货车"));
    choose(changes->btnConfig, QStringLiteral("筛选"));
    ASSERT_EQ(changes->MainGrid->shownRowCount(), 1);
    EXPECT_EQ(changes->MainGrid->text(0, code), "GD-002");
    // Two ways of counting meet here: text() counts the rows shown, so the truck is at 0, while
    // currentIndex() gives the row of the unfiltered list.
    EXPECT_EQ(changes->MainGrid->currentIndex(), truckRow) << "the row shown is the truck's, wherever the list holds it";
    EXPECT_EQ(changes->MainGrid->shownTable().size(), 2) << "printed as shown: the captions and the one row";

    changes->reload();
    ASSERT_EQ(changes->MainGrid->shownRowCount(), 2) << "read again, every row";
    // The cursor is put on the other asset first, so that only the locate dialog can bring it to
    // the truck.
    changes->MainGrid->setCurrentIndex(1 - truckRow);
    changes->MainGrid->ExecDialog = locate(QStringLiteral("编号"), QStringLiteral("GD-002"));
    choose(changes->btnConfig, QStringLiteral("定位"));
    EXPECT_EQ(changes->MainGrid->currentIndex(), truckRow);

    changes->MainGrid->ExecDialog = hide(QStringLiteral("部门名称"));
    choose(changes->btnConfig, QStringLiteral("列配置"));
    // A hidden column gives an empty text and is missing from the table handed to printing.
    EXPECT_EQ(changes->MainGrid->text(0, department), "");
    EXPECT_FALSE(changes->MainGrid->shownTable().at(0).contains(QStringLiteral("部门名称")));
    changes->close();
    // The closed window is deleted later, on an event; delivering it here makes sure the old
    // window is gone before the new one reads the columns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    changes = assets::ShowFixChange(dm());
    EXPECT_EQ(changes->MainGrid->text(truckRow, code), "GD-002");
    EXPECT_EQ(changes->MainGrid->text(truckRow, department), "") << "still hidden when the window opens again";
    changes->close();
    // Another window on similar data, used to show that the hidden department column belongs to
    // the change list alone.
    assets::TFrmFixListNew report(dm());
    report.show();
    report.query(0, QString());
    EXPECT_EQ(report.MainGrid->text(0, department), "销售部") << "the list report keeps its own columns";

    // The depreciation mode and the additions share the window, not the layout.
    const int model = 3;
    // Made on the heap and shown directly; closing it deletes it, as the pointer is assigned a new
    // window afterwards.
    auto* due = new assets::TFrmFixAddNew(dm(), u'Z');
    due->show();
    ASSERT_EQ(due->MainGrid->shownRowCount(), 2);
    EXPECT_EQ(due->MainGrid->captions().at(model), QStringLiteral("规格型号"));
    due->MainGrid->ExecDialog = hide(QStringLiteral("规格型号"));
    choose(due->btnConfig, QStringLiteral("列配置"));
    // Twelve columns in the depreciation mode, less the one hidden. The reopened window must show
    // eleven again.
    EXPECT_EQ(due->MainGrid->shownTable().at(0).size(), 11);
    due->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    due = new assets::TFrmFixAddNew(dm(), u'Z');
    due->show();
    EXPECT_EQ(due->MainGrid->shownTable().at(0).size(), 11);
    due->close();
    auto* additions = new assets::TFrmFixAddNew(dm(), u'A', false);
    additions->show();
    // The additions mode still has the column that the depreciation mode hides.
    EXPECT_TRUE(additions->MainGrid->shownTable().at(0).contains(QStringLiteral("规格型号")));
    additions->close();

    // The impairment list's "定  位" and the history's "筛选" reach the same dialogs.
    assets::TfrmFixDevalue impairments(dm());
    impairments.show();
    ASSERT_EQ(impairments.GdgFix->shownRowCount(), 2);
    EXPECT_FALSE(impairments.btnFilter->isVisibleTo(&impairments));
    // The cursor starts on the other asset again, so the dialog has to move it.
    impairments.GdgFix->setCurrentIndex(1 - truckRow);
    impairments.GdgFix->ExecDialog = locate(QStringLiteral("编号"), QStringLiteral("GD-002"));
    impairments.BtnLoc->click();
    EXPECT_EQ(impairments.GdgFix->text(impairments.GdgFix->currentIndex(), 0), "GD-002");
    assets::TFixChangeHistoryNew history(dm(), truck, u'C');
    history.show();
    int dialogs = 0;
    // Counts the dialogs and does nothing in them; three buttons must bring up three.
    history.MainGrid->ExecDialog = [&](Tcolform&) { return ++dialogs; };
    for (QPushButton* b : {history.sbtnFilter, history.sbtnLocate, history.sbtnColumnSet})
        b->click();
    EXPECT_EQ(dialogs, 3);
}
