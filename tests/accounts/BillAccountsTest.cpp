// The accounts business bills post to, against a real server on both
// engines: on the demonstration company before its books are opened, the
// receivable item takes another account in the set-up window, the books
// are opened and a sale posted through its bill window reaches the
// prepared-voucher queue on that account; the window's refusals; once the
// books are open an item whose account is in use keeps it.
#include "basedata/BaseDataFixture.h"
#include "bills/BillFixture.h"

#include "db/procedures/posting/StockOpenings.h"
#include "db/procedures/system/SysValues.h"
#include "modules/accounts/BillAccountSetup.h"
#include "modules/accounts/FinanceOpenings.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/accounts/TfrmDiffSet.h"
#include "modules/accounts/TfrmFixSet.h"
#include "modules/accounts/TfrmSelecthzhs.h"
#include "modules/basedata/BaseKinds.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "controls/edits/BtnEdit.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

using namespace ledra;
using namespace ledra::accounts;
using namespace ledra::test;

namespace {

const QString kOtherReceivables = QStringLiteral("0000100007"); // 1221 其他应收款
const QString kReceivables = QStringLiteral("0000100005");      // 1122

// The demonstration company's records and chart on a server of its own,
// its books not opened yet.
class BillAccountsTest : public BillTest {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        own = std::make_unique<DemoClient>();
        own->client = std::make_unique<ClientWithServer>(GetParam());
        own->engine = db::Engine::create(engineSettings(GetParam(), own->client->server->folder() + QStringLiteral("/databases")));
        own->db = own->engine->connect(own->client->server->accountSet());
        own->engine->applyDemoData(*own->db, fixtureToday());
        own->client->logIn();
        own->client->dm->LoadAccountSetCaches();
        own->client->dm->LoadFunctionTable();
        client::setAreaDataModule(own->client->dm.get());
        demo = own.get();
    }
    void TearDown() override
    {
        for (const QPointer<bills::TfrmBillParent>& w : saleWindows)
            delete w.data();
        saleWindows.clear();
        client::setAreaDataModule(nullptr);
        own.reset();
    }
    // The year's calendar from this month on and the opening stock of one
    // goods, then the books opened as the open-books step does.
    // The open-books step's answer (0 opened).
    int openBooks()
    {
        const QDate today = fixtureToday();
        db::Connection& c = *own->db;
        using db::SysValueSide;
        db::writeSysValue(c, u"CurrentYear"_qs, QString::number(today.year()), SysValueSide::Finance);
        db::writeSysValue(c, u"OpenPeriod"_qs, QString::number(today.month()), SysValueSide::Finance);
        db::writeSysValue(c, u"Period"_qs, QString::number(today.month()), SysValueSide::Finance);
        db::writeSysValue(c, u"period"_qs, QString::number(today.month()), SysValueSide::Trade);
        db::writeSysValue(c, u"inidate"_qs, QDate(today.year(), today.month(), 1).toString(u"yyyy-MM-dd"_qs), SysValueSide::Trade);
        sql(u"DELETE FROM B_Month_jc"_qs);
        for (int m = 1; m <= 12; ++m) {
            const QDate first(today.year(), m, 1);
            sql(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (%1, '%2', '%3')")
                    .arg(m)
                    .arg(first.toString(u"yyyy-MM-dd"_qs), first.addMonths(1).addDays(-1).toString(u"yyyy-MM-dd"_qs)));
        }
        sql(u"INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES ('000000000100002', '0000000001', 10000000000, 100000000, 1000000)"_qs);
        c.beginTransaction(db::TransactionMode::Write);
        const int opened = db::openTheBooks(c, 1);
        if (opened == 0)
            c.commitTransaction();
        else
            c.rollbackTransaction();
        dm().LoadSysOptions();
        return opened;
    }
    // Picks the account of the code in the account picker.
    static void pickInPicker(const QString& caption)
    {
        whenModal<TfrmAtypeSelect>([caption](TfrmAtypeSelect& p) {
            const auto items = p.Tree_Atypecw->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(items.size(), 1) << caption.toStdString();
            p.Tree_Atypecw->setCurrentItem(items.first());
            p.btnOk->click();
        });
    }
    std::unique_ptr<DemoClient> own;
};

} // namespace

TEST_P(BillAccountsTest, ASaleAfterTheSetUpReachesTheQueueOnTheItemsAccount)
{
    {
        TfrmFixSet w(dm());
        w.reload();
        const int receivable = w.rowOfItem(u"00009"_qs);
        ASSERT_GE(receivable, 0);
        EXPECT_EQ(w.setup().items().at(receivable).accountId, kReceivables);
        EXPECT_LT(w.rowOfItem(u"00002"_qs), 0) << "cash is the cashier's, no item here";
        messages.answers = {forms::mrOk};
        pickInPicker(u"1221 其他应收款"_qs);
        w.changeAccount(receivable);
        EXPECT_EQ(w.GdgSubject->item(receivable, 2)->text(), u"其他应收款"_qs) << messages.all().toStdString();
        w.toggleCompare(receivable);
        EXPECT_EQ(w.GdgSubject->item(receivable, 3)->text(), u"√"_qs);
        messages.answers = {forms::mrOk};
        w.confirmSave();
        EXPECT_EQ(messages.last(), u"科目设置修改完成。"_qs);
        EXPECT_EQ(sqlValue(u"SELECT acid FROM Pz_KMDB WHERE dbxm_no = 9"_qs).toString(), kOtherReceivables);
        EXPECT_EQ(sqlValue(u"SELECT IsCheck FROM Pz_KMDB WHERE dbxm_no = 9"_qs).toInt(), 1);
    }
    ASSERT_EQ(openBooks(), 0);
    const int sale = postSale(u"0000000001"_qs, 25);
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT SUM(q.JF_Ttotal) FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                       "WHERE e.Origindcode = :p1 AND q.acid = :p2"_qs,
                       {sale, kOtherReceivables})
                  .toLongLong(),
              250000);
    EXPECT_EQ(
        sqlValue(u"SELECT COUNT(*) FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode WHERE e.Origindcode = :p1 AND q.acid = :p2"_qs,
                 {sale, kReceivables})
            .toInt(),
        0);

    // Once the books are open, the item's account in use stays.
    TfrmFixSet w(dm());
    w.reload();
    w.changeAccount(w.rowOfItem(u"00009"_qs));
    EXPECT_EQ(messages.last(), u"进销存业务科目使用后不能修改。"_qs);
}

TEST_P(BillAccountsTest, AnItemRefusesTheAccountsItMayNotPostTo)
{
    BillAccountSetup setup(dm());
    setup.load();
    int tax = -1;
    for (int r = 0; r < setup.items().size(); ++r)
        if (setup.items().at(r).projectId == u"00003")
            tax = r;
    ASSERT_GE(tax, 0);
    const struct {
        const char* account;
        const char* refusal;
    } cases[] = {
        {"0000100002", "选择的科目必须是末级科目。"},       // 1002, a parent
        {"0000100001", "不能选择现金或银行存款类型科目。"}, // 1001 cash
        {"0000100005", "不能选择应收账款科目。"},           // the receivables
        {"000020000300001", "不能选择应付账款科目。"},      // below the payables
    };
    for (const auto& k : cases)
        EXPECT_EQ(setup.setAccount(tax, QString::fromLatin1(k.account)), QString::fromUtf8(k.refusal)) << k.account;
    // The server refuses them too: nothing stored.
    const QString before = sqlValue(u"SELECT acid FROM Pz_KMDB WHERE dbxm_no = 3"_qs).toString();
    dm().ExecProc(u"Pz_Update_KMsz"_qs, {u"@SubjectID"_qs, u"@acid"_qs, u"@if_Jc"_qs}, {3, u"0000100005"_qs, 0});
    EXPECT_EQ(sqlValue(u"SELECT acid FROM Pz_KMDB WHERE dbxm_no = 3"_qs).toString(), before);
    // The fixed-asset figures beside their accounts.
    ASSERT_FALSE(setup.comparison().isEmpty());
    EXPECT_EQ(setup.comparison().first().name, u"固定资产原值"_qs);
}

namespace ledra::client {
void registerAccounts(EntryRegistry& registry);
}

// Finance openings whose debits and credits differ keep the books from
// opening: the open-books step answers 4 and nothing changes.
TEST_P(BillAccountsTest, UnbalancedOpeningsKeepTheBooksClosed)
{
    FinanceOpenings openings(dm());
    ASSERT_TRUE(openings.saveAccountOpening(u"0000100001"_qs, {}, 1000, {}, 0)); // cash without its capital
    ASSERT_TRUE(openings.load());
    EXPECT_FALSE(openings.trialBalance().balanced());
    EXPECT_EQ(openBooks(), 4);
    EXPECT_NE(sqlValue(u"SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'iniover'"_qs).toString(), u"1"_qs);
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sckgoods"_qs).toInt(), 0) << "the opening stock stays an opening";
}

// The project of a posted sale's queued line on an account with project
// accounting, chosen after the post; a bill without such lines asks nothing.
TEST_P(BillAccountsTest, TheProjectOfAPostedBillsQueuedLineIsChosenAfterThePost)
{
    ASSERT_EQ(openBooks(), 0);
    // The bill window asks for the projects through the accounts area's
    // routine right after the post, only when a line needs one.
    QList<QVariantList> asked;
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        if (routine == u"EditLineProjectItem"_qs)
            asked.append(args);
        return QVariant(false);
    });
    const auto resetRunner = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    const int plain = postSale(u"0000000001"_qs, 20);
    ASSERT_GT(plain, 0) << messages.all().toStdString();
    EXPECT_FALSE(TfrmSelecthzhs(dm(), plain).load()) << "no line needs a project";
    EXPECT_TRUE(asked.isEmpty()) << "a voucher without project lines asks nothing";
    sql(u"UPDATE ation_pz SET JC_Mtion = 1, Checkmcid = '00000' WHERE dataid = '0000600001'"_qs); // 6001 by project
    const int sale = postSale(u"0000000001"_qs, 30);
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().value(0).toLongLong(), sale);
    TfrmSelecthzhs w(dm(), sale);
    ASSERT_TRUE(w.load());
    ASSERT_EQ(w.Main_GenGrid->rowCount(), 1);
    EXPECT_EQ(w.Main_GenGrid->item(0, 1)->text(), u"6001"_qs);
    QString project = u"0000000099"_qs; // no such project
    QStringList restricted;
    const auto previous = basedata::registerPickerOverride(basedata::kindOfLetter(u'M'),
                                                           [&](const basedata::PickRequest& r, basedata::TBaseArray& out) {
                                                               restricted.append(r.assistant1);
                                                               basedata::TBaseRecord rec;
                                                               rec.TypeID = project;
                                                               rec.FullName = u"项目"_qs;
                                                               out = {rec};
                                                               return true;
                                                           });
    w.pickProject(0);
    EXPECT_FALSE(w.save());
    EXPECT_EQ(messages.last(), u"项目已经被分类或删除,更改辅助核算失败!"_qs);
    project = u"0000000002"_qs;
    w.pickProject(0);
    basedata::registerPickerOverride(basedata::kindOfLetter(u'M'), previous);
    EXPECT_EQ(restricted.value(0), u"00000"_qs) << "first restricted by the line's project class";
    EXPECT_TRUE(w.save());
    EXPECT_EQ(sqlValue(u"SELECT q.McID FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode WHERE e.Origindcode = :p1 AND q.acid = "
                       "'0000600001'"_qs,
                       {sale})
                  .toString(),
              u"0000000002"_qs);
}

// The business purposes of a bill type kept from their windows; a sales
// purpose takes income, expense or equity only, and a description once.
TEST_P(BillAccountsTest, TheBusinessPurposesOfABillTypeAreKeptFromTheirWindows)
{
    client::EntryRegistry registry;
    client::registerAccounts(registry); // the forms' account picker
    TfrmDiffSet w(dm());
    w.prepare();
    ASSERT_GT(w.tvVch->topLevelItemCount(), 0);
    int sales = -1;
    for (int i = 0; i < w.tvVch->topLevelItemCount(); ++i)
        if (w.tvVch->topLevelItem(i)->text(0) == u"销售单"_qs)
            sales = i;
    ASSERT_GE(sales, 0);
    w.tvVch->setCurrentItem(w.tvVch->topLevelItem(sales));
    EXPECT_EQ(w.selectedType(), 11);
    EXPECT_EQ(w.lblTitle->text(), u"业务单据：\\销售单"_qs);
    const auto pick = [](TfrmDiffAdd& d, const QString& caption) {
        pickInPicker(caption);
        bool handled = false;
        d.EdtAtype->OnSelectBasic(d.EdtAtype, u"BTNCLICK"_qs, handled);
    };
    whenModal<TfrmDiffAdd>([&](TfrmDiffAdd& d) {
        d.btnSave->click();
        EXPECT_EQ(messages.last(), u"请确保业务类型和对应会计科目不为空！"_qs);
        d.EdtMemo->setText(u"促销赠送"_qs);
        pick(d, u"1012 其他货币资金"_qs);
        d.btnSave->click();
        EXPECT_EQ(messages.last(), u"此单据的业务类型只能选择收入、支出和所有者权益类科目。"_qs);
        pick(d, u"6601 销售费用"_qs);
        d.EdtMemo->setText(u"客户's赠品"_qs);
        d.btnSave->click();
        EXPECT_EQ(messages.last(), u"请确保业务类型中不能含有非法字符 ' ！"_qs);
        d.EdtMemo->setText(u"促销赠送"_qs);
        d.CkBAddSuc->setChecked(false);
        d.btnSave->click();
    });
    w.addPurpose();
    ASSERT_EQ(w.purposes().size(), 1) << messages.all().toStdString();
    EXPECT_EQ(w.GeneralGrid1->item(0, 1)->text(), u"销售费用"_qs);
    EXPECT_EQ(w.purposes().first().accountId, u"0000700004"_qs);
    EXPECT_EQ(BillPurposes(dm()).store(11, QString(), u"促销赠送"_qs, u"0000700004"_qs, u"销售费用"_qs),
              u"该类单据已经有了相同的业务类型描述，请确认！"_qs);
    w.GeneralGrid1->setCurrentCell(0, 1);
    messages.answers = {forms::mrOk};
    w.deletePurpose();
    EXPECT_EQ(messages.shown.last().text, u"确定要删除业务用途描述:{促销赠送}吗？"_qs);
    EXPECT_TRUE(w.purposes().isEmpty());
    forms::setAccountPicker({});
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAccountsTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
