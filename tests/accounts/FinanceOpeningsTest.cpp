// The finance openings from the windows, against a real server on both
// engines, on the demonstration company's records and chart before its
// books are opened: the openings of cash, bank, a receivable by customer,
// stock and capital entered in the dialogs, the opening trial balance, the
// check against the business openings (stock and partner openings kept by
// the trade side) and the refusals that store nothing.
#include "basedata/BaseDataFixture.h"

#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/system/SysValues.h"
#include "modules/accounts/FinanceOpenings.h"
#include "modules/accounts/TFrmBeginData.h"
#include "modules/basedata/BaseKinds.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"

#include <QtPrintSupport/QPrinter>

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <map>
#include <memory>

using namespace ledra;
using namespace ledra::accounts;
using namespace ledra::test;

namespace {

const QString kCash = QStringLiteral("0000100001");       // 1001
const QString kBank = QStringLiteral("000010000200001");  // 100201
const QString kBankParent = QStringLiteral("0000100002"); // 1002
const QString kReceivable = QStringLiteral("0000100005"); // 1122, by customer
const QString kStock = QStringLiteral("0000100012");      // 1405
const QString kCapital = QStringLiteral("0000400001");    // 4001
const QString kCustomerA = QStringLiteral("0000000001");
const QString kCustomerB = QStringLiteral("0000000002");

// The demonstration records and chart, books not opened, one per engine.
struct UnopenedDemo {
    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> db;
};

std::map<TestEngine, std::unique_ptr<UnopenedDemo>>& unopenedSets()
{
    static std::map<TestEngine, std::unique_ptr<UnopenedDemo>> sets;
    return sets;
}

// The servers go before the application object does.
class ReleaseUnopenedSets : public testing::Environment {
public:
    void TearDown() override { unopenedSets().clear(); }
};
[[maybe_unused]] testing::Environment* const kRelease = testing::AddGlobalTestEnvironment(new ReleaseUnopenedSets);

UnopenedDemo& unopenedDemo(TestEngine e)
{
    auto& s = unopenedSets()[e];
    if (!s) {
        s = std::make_unique<UnopenedDemo>();
        s->client = std::make_unique<ClientWithServer>(e);
        s->engine = db::Engine::create(engineSettings(e, s->client->server->folder() + QStringLiteral("/databases")));
        s->db = s->engine->connect(s->client->server->accountSet());
        s->engine->applyDemoData(*s->db, fixtureToday());
        s->client->logIn();
        s->client->dm->LoadAccountSetCaches();
    }
    return *s;
}

class FinanceOpeningsTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        demo = &unopenedDemo(GetParam());
        client::setAreaDataModule(&dm());
        // Every test starts without openings on either side.
        sql(u"UPDATE ation_pz SET JF_T00 = 0, DF_T00 = 0, JF_PR00 = 0, DF_PR00 = 0, JFDF_T = 0"_qs);
        sql(u"DELETE FROM Pz_qc"_qs);
        sql(u"DELETE FROM qsckgoods"_qs);
        sql(u"UPDATE ction SET SKTotal00 = 0, FkTotal00 = 0"_qs);
        db::writeSysValue(*demo->db, u"iniover"_qs, u"0"_qs, db::SysValueSide::Finance);
    }
    void TearDown() override { client::setAreaDataModule(nullptr); }
    client::TdmClient& dm() { return *demo->client->dm; }
    void sql(const QString& statement) { demo->db->execute(statement); }
    QVariant value(const QString& query)
    {
        db::SqlQuery q(*demo->db, query);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    // An account's opening as stored: debit less credit, in whole units.
    double opening(const QString& acid)
    {
        return value(QStringLiteral("SELECT JF_PR00 - DF_PR00 FROM ation_pz WHERE dataid = '%1'").arg(acid)).toLongLong() / 10000.0;
    }
    // The trade side's openings: stock of 5000.00, customers owing 3000.00 and 2000.00.
    void businessOpenings(qint64 stockUnits = 50000000)
    {
        sql(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES ('000000000100002', '0000000001', %1, %2, %3)")
                .arg(qint64(100) * 100000000)
                .arg(stockUnits / 100 * 10000)
                .arg(stockUnits));
        sql(QStringLiteral("UPDATE ction SET SKTotal00 = 30000000 WHERE dataid = '%1'").arg(kCustomerA));
        sql(QStringLiteral("UPDATE ction SET SKTotal00 = 20000000 WHERE dataid = '%1'").arg(kCustomerB));
    }
    // A leaf's opening through its dialog, from the window's row.
    void enterOpening(TFrmBeginData& w, const QString& code, const QString& amount)
    {
        const int row = w.rowOfCode(code);
        ASSERT_GE(row, 0) << code.toStdString();
        w.Main_Grid->setCurrentCell(row, 1);
        bool opened = false;
        whenModal<TFrmBeginData2>([&](TFrmBeginData2& d) {
            opened = true;
            d.Begin_Edit->setText(amount);
            d.recalcYearOpening();
            d.Ok_Button->click();
        });
        w.Input_Button->click();
        EXPECT_TRUE(opened) << code.toStdString();
    }
    // A customer's row of the receivable through the row dialog, the
    // customer picked in the client picker.
    void addCustomerRow(TFrmBeginData_InputD& w, const QString& customer, const QString& name, const QString& amount)
    {
        const auto previous = basedata::registerPickerOverride(basedata::kindOfLetter(u'C'),
                                                               [&](const basedata::PickRequest&, basedata::TBaseArray& out) {
                                                                   basedata::TBaseRecord r;
                                                                   r.TypeID = customer;
                                                                   r.FullName = name;
                                                                   out = {r};
                                                                   return true;
                                                               });
        const auto restore = qScopeGuard([&] { basedata::registerPickerOverride(basedata::kindOfLetter(u'C'), previous); });
        w.Main_Grid->setCurrentCell(w.Main_Grid->rowCount() - 1, 0); // the total row: an empty new row
        whenModal<TFrmBeginData5>([&](TFrmBeginData5& d) {
            EXPECT_FALSE(d.itemEdits[0]->isEnabled()) << "no department on a receivable";
            d.pickItem(3);
            d.Begin_Edit->setText(amount);
            d.Ok_Button->click();
        });
        w.Btn_Add->click();
    }

    UnopenedDemo* demo = nullptr;
    ScriptedMessages messages;
};

} // namespace

// The books of the demonstration company opened from the windows: the
// check against the business side passes, and after one stock opening is
// changed it fails with its question; taking the business openings mends it.
TEST_P(FinanceOpeningsTest, TheDemoBooksAreOpenedFromTheWindowsAndCheckedAgainstTheBusinessSide)
{
    businessOpenings();
    {
        // The business side has openings, the finance side none: asked, and Cancel changes nothing.
        TFrmBeginData w(dm());
        messages.answers = {forms::mrCancel};
        ASSERT_TRUE(w.prepare());
        ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
        EXPECT_EQ(messages.last(), u"库存商品、应收应付、委托代销的业务数据已经发生变化，按［确定］按钮可以自动修改对应科目期初值。"_qs);
        EXPECT_EQ(opening(kStock), 0);
        EXPECT_EQ(w.Input_Button->text(), u"修改数据(&M)"_qs);
        EXPECT_FALSE(w.Label1->isVisibleTo(&w));
        messages.shown.clear();

        enterOpening(w, u"1001"_qs, u"1000"_qs);
        enterOpening(w, u"100201"_qs, u"20000"_qs);
        enterOpening(w, u"1405"_qs, u"5000"_qs);
        // The parent follows its leaf; a parent row opens no dialog.
        const int parent = w.rowOfCode(u"1002"_qs);
        EXPECT_EQ(w.Main_Grid->item(parent, 0)->text(), QString::number(parent + 1) + u".."_qs);
        EXPECT_EQ(w.Main_Grid->item(parent, 10)->text(), u"20,000.00"_qs);
        // Cash, bank and stock without their capital: not balanced.
        EXPECT_FALSE(w.openings().trialBalance().balanced());

        // The receivable by customer: two rows whose sum is the account's opening.
        const int receivable = w.rowOfCode(u"1122"_qs);
        w.Main_Grid->setCurrentCell(receivable, 1);
        whenModal<TFrmBeginData_InputD>([&](TFrmBeginData_InputD& d) {
            EXPECT_EQ(d.columnCount(), 1);
            EXPECT_EQ(d.Main_Grid->horizontalHeaderItem(1)->text(), u"往来单位名称(客户)"_qs);
            addCustomerRow(d, kCustomerA, u"博远科技"_qs, u"3000"_qs);
            addCustomerRow(d, kCustomerB, u"客户乙"_qs, u"2000"_qs);
            ASSERT_EQ(d.rows().rows().size(), 2);
            EXPECT_EQ(d.Main_Grid->item(2, 0)->text(), u"合计："_qs);
            EXPECT_EQ(d.Main_Grid->item(2, d.columnCount() + 3)->text(), u"5000"_qs);
            d.Btn_Cancel->click();
        });
        w.Input_Button->click();
        EXPECT_EQ(opening(kReceivable), 5000);
        EXPECT_EQ(w.Main_Grid->item(receivable, 10)->text(), u"5,000.00"_qs);

        enterOpening(w, u"4001"_qs, u"31000"_qs);
        EXPECT_EQ(opening(kCapital), -31000);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

        // The trial balance in its window.
        whenModal<TFrmBeginData3>([](TFrmBeginData3& t) {
            EXPECT_EQ(t.labels.value(1)->text(), u"资产类合计：31000"_qs);
            EXPECT_EQ(t.labels.value(3)->text(), u"权益类合计：31000"_qs);
            EXPECT_EQ(t.labels.value(5)->text(), u"差额合计：0"_qs);
            EXPECT_TRUE(t.labels.value(16)->isVisibleTo(&t));
            EXPECT_FALSE(t.labels.value(17)->isVisibleTo(&t));
            t.reject();
        });
        w.Account_Button->click();

        // The check: both sides agree.
        whenModal<TFrmBeginData6>([](TFrmBeginData6& c) {
            EXPECT_EQ(c.editsOf(3).value(0)->text(), u"5000"_qs);
            EXPECT_EQ(c.editsOf(3).value(1)->text(), u"5000"_qs);
            EXPECT_EQ(c.editsOf(5).value(0)->text(), u"5000"_qs);
            EXPECT_EQ(c.editsOf(5).value(1)->text(), u"5000"_qs);
            EXPECT_TRUE(c.kindShown(7));
            EXPECT_FALSE(c.kindShown(6)) << "goods shipped are not shown";
            c.reject();
        });
        w.Check_Button->click();

        // The print: the rows as shown, the local columns without foreign currency.
        print::interaction().printerAvailable = [] { return false; };
        print::interaction().choosePrinter = [](QWidget*, QPrinter&) { return false; };
        w.Print_Button->click();
        print::resetInteraction();
        EXPECT_EQ(forms::PrintBodyData().fieldCount(), 9);
        EXPECT_EQ(forms::PrintBodyData().rowCount(), w.openings().rows().size());
        EXPECT_EQ(forms::PrintHeadData().value(0, forms::PrintHeadData().fieldIndex(u"表名")).toString(), u"账务初始数据录入"_qs);
    }
    {
        // Opened again: nothing to bring into line, no question.
        TFrmBeginData w(dm());
        ASSERT_TRUE(w.prepare());
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
        // One stock opening changed on the finance side.
        enterOpening(w, u"1405"_qs, u"5500"_qs);
        // Enter in the grid opens the row's dialog as 修改数据 does.
        w.Main_Grid->setCurrentCell(w.rowOfCode(u"4001"_qs), 1);
        whenModal<TFrmBeginData2>([](TFrmBeginData2& d) {
            d.Begin_Edit->setText(u"31500"_qs);
            d.recalcYearOpening();
            d.Ok_Button->click();
        });
        QTest::keyClick(w.Main_Grid, Qt::Key_Return);
        EXPECT_EQ(opening(kCapital), -31500);
        EXPECT_TRUE(w.openings().trialBalance().balanced());
    }
    {
        TFrmBeginData w(dm());
        messages.answers = {forms::mrOk};
        ASSERT_TRUE(w.prepare());
        ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
        EXPECT_TRUE(messages.last().startsWith(u"库存商品、应收应付、委托代销的业务数据已经发生变化"_qs));
        // OK took the business side's stock back into the books.
        EXPECT_EQ(opening(kStock), 5000);
        EXPECT_EQ(w.Main_Grid->item(w.rowOfCode(u"1405"_qs), 10)->text(), u"5,000.00"_qs);
        EXPECT_EQ(opening(kReceivable), 5000);
        EXPECT_FALSE(w.openings().trialBalance().balanced()) << "the capital still holds 31500";
    }
}

// The check window's fetch replaces a group's finance openings.
TEST_P(FinanceOpeningsTest, TheCheckWindowTakesTheGoodsOpeningsOfTheBusinessSide)
{
    businessOpenings(100000000); // 10000.00
    sql(QStringLiteral("UPDATE ation_pz SET JF_PR00 = 90000000 WHERE dataid = '%1'").arg(kStock));
    TFrmBeginData6 check(dm());
    ASSERT_TRUE(check.loadCheck());
    EXPECT_EQ(check.editsOf(5).value(0)->text(), u"10000"_qs);
    EXPECT_EQ(check.editsOf(5).value(1)->text(), u"9000"_qs);
    ASSERT_TRUE(check.fetchKind(3));
    EXPECT_EQ(messages.last(), u"取数成功！"_qs);
    EXPECT_EQ(check.editsOf(5).value(1)->text(), u"10000"_qs);
    EXPECT_EQ(opening(kStock), 10000);
}

// Refusals store nothing: the row entry's checks (each naming its field),
// an opening on a parent, every write once the books are opened.
TEST_P(FinanceOpeningsTest, RefusedOpeningsStoreNothing)
{
    const AuxAccount receivable{kReceivable, u"应收账款"_qs, u"d"_qs, u"000100"_qs, QString(), QString(), QString(), false};
    const AuxAccount byQuantity{kReceivable, u"应收账款"_qs, u"d"_qs, u"000001"_qs, QString(), QString(), QString(), false};
    const struct {
        const AuxAccount* account;
        const char* qty;
        const char* opening;
        const char* debit;
        bool customer;
        AuxRowField field;
        const char* message;
    } cases[] = {
        {&byQuantity, "5", "-100", "", false, AuxRowField::Opening,
         "系统要求期初金额和期初数量必须是同为正数或者同为负数或者期初数量为零，请重新输入！"},
        {&byQuantity, "5", "0", "", false, AuxRowField::Opening, "您录入的期初有数量，但没有余额，请重新输入！"},
        {&byQuantity, "x", "1", "", false, AuxRowField::Qty, "您录入的期初数量不正确，请重新输入！"},
        {&receivable, "", "100", "12abc", true, AuxRowField::Debit, "您录入的借方金额不正确，请重新输入！"},
        {&receivable, "", "100", "", false, AuxRowField::Client, "    该科目有核算客户的辅助指标，因此\r客户不能为空值，请您重新输入！"},
    };
    for (const auto& c : cases) {
        AuxRowEntry e;
        e.qty = QString::fromUtf8(c.qty);
        e.opening = QString::fromUtf8(c.opening);
        e.debit = QString::fromUtf8(c.debit);
        if (c.customer)
            e.ids[3] = kCustomerA;
        const auto refused = saveAuxRow(dm(), *c.account, 0, e);
        ASSERT_TRUE(refused.has_value()) << c.message;
        EXPECT_EQ(refused->field, c.field) << c.message;
        EXPECT_EQ(refused->message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Pz_qc"_qs).toInt(), 0);
    // Quantity 0 with any opening, and a negative quantity without one, pass.
    AuxRowEntry ok;
    ok.qty = u"-5"_qs;
    EXPECT_FALSE(saveAuxRow(dm(), byQuantity, 0, ok).has_value());

    FinanceOpenings openings(dm());
    EXPECT_FALSE(openings.saveAccountOpening(kBankParent, {}, 100, {}, 0)) << "a parent takes no opening";
    EXPECT_EQ(opening(kBankParent), 0);

    db::writeSysValue(*demo->db, u"iniover"_qs, u"1"_qs, db::SysValueSide::Finance);
    messages.shown.clear();
    EXPECT_FALSE(openings.saveAccountOpening(kCash, {}, 100, {}, 0));
    EXPECT_EQ(messages.last(), u"已经开账，不能进行修改！"_qs);
    AuxRowEntry late;
    late.opening = u"100"_qs;
    late.ids[3] = kCustomerA;
    const auto refused = saveAuxRow(dm(), receivable, 0, late);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->field, AuxRowField::None);
    EXPECT_EQ(opening(kCash), 0);
    EXPECT_EQ(opening(kReceivable), 0);
    // The window is for viewing only and asks nothing.
    TFrmBeginData w(dm());
    messages.shown.clear();
    ASSERT_TRUE(w.prepare());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(w.Input_Button->text(), u"查看数据(&M)"_qs);
    EXPECT_TRUE(w.Label1->isVisibleTo(&w));
}

// Esc in an amount asks: Cancel leaves without saving, OK saves and closes.
TEST_P(FinanceOpeningsTest, EscapeInAnAmountAsksWhetherToSave)
{
    FinanceOpenings openings(dm());
    ASSERT_TRUE(openings.load());
    const OpeningRow* cash = nullptr;
    for (const OpeningRow& r : openings.rows())
        if (r.dataid == kCash)
            cash = &r;
    ASSERT_NE(cash, nullptr);
    for (const auto& [answer, stored] : {std::pair{int(forms::mrCancel), 0.0}, std::pair{int(forms::mrOk), 700.0}}) {
        TFrmBeginData2 d(dm(), *cash);
        d.Begin_Edit->setText(u"700"_qs);
        messages.answers = {answer};
        QTest::keyClick(d.Begin_Edit, Qt::Key_Escape);
        EXPECT_EQ(messages.last(), u"是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"_qs);
        EXPECT_EQ(d.result(), answer == forms::mrOk ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(d.saved(), answer == forms::mrOk);
        EXPECT_EQ(opening(kCash), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FinanceOpeningsTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
