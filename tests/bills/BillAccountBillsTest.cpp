// The bills of account rows of the menus (35 现金费用单, 36 其他付款单, 93
// 其他收款单, 77 银行存取款) entered in the bill window against a real server
// on both engines: posted with their rows' debits and credits, reversed in
// red from the window.
#include "BillFixture.h"

#include "client/QuietDispatchHost.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"
#include "print/PrintSample.h"
#include "session/AreaContext.h"
#include "session/dispatch/FunctionDispatcher.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace ledra::client {
void registerBillEntry(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kCash = QStringLiteral("0000100001");     // 库存现金
const QString kBank = QStringLiteral("0000100002");     // 银行存款
const QString kExpenses = QStringLiteral("0000700005"); // 管理费用
const QString kIncome = QStringLiteral("0000600002");   // 其他业务收入

class BillAccountBills : public BillTest {
protected:
    void TearDown() override
    {
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
    }
    // The bill window the dispatcher opened last (a menu caption or the code of a new bill).
    TfrmBillParent* opened(const QString& caption, int billstyle)
    {
        client::EntryRegistry registry;
        client::registerBillEntry(registry);
        test::QuietDispatchHost host;
        client::FunctionDispatcher dispatcher(dm(), registry, host);
        client::TFunParams p;
        p.BillType = billstyle;
        if (caption.isEmpty())
            dispatcher.DispatchFunction(client::dcNewBill, p, QString());
        else
            dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, caption);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TfrmBillParent*>(top); b && b->isVisible() && !windows.contains(b)) {
                windows.append(b);
                return b;
            }
        return nullptr;
    }
    // A partner's current receivable (SKTOTAL) or payable (FKTOTAL), scale 4.
    qint64 side(const char* column, const QString& partner)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {partner}).toLongLong();
    }
    // The prepared voucher of a bill: "account debit/credit" per line, none when it has no live entry.
    QStringList queued(int dcode)
    {
        QStringList out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT l.acid, l.JF_Ttotal, l.DF_Ttotal FROM pz_qsd l JOIN pz_qsd_lead h ON h.qdcode = l.qdcode "
                                      "WHERE h.Origindcode = :p1 AND h.deled = 0 ORDER BY l.LineNo"));
        q.bind(QStringLiteral("p1"), dcode);
        q.exec();
        while (q.next())
            out.append(QStringLiteral("%1 %2/%3").arg(q.text(0)).arg(q.integer(1) / 10000).arg(q.integer(2) / 10000));
        return out;
    }

    QList<QPointer<TfrmBillParent>> windows;
};

} // namespace

TEST_P(BillAccountBills, EveryAccountBillOfTheMenusIsPostedAndReversedFromItsWindow)
{
    struct Case {
        int billstyle;
        QString gridAccount, moneyAccount;
        QStringList posted; // grid row, then the money row
    };
    const Case cases[] = {
        {35, kExpenses, kCash, {kExpenses + u" 30/0"_qs, kCash + u" 0/30"_qs}},
        {36, kExpenses, kBank, {kExpenses + u" 30/0"_qs, kBank + u" 0/30"_qs}},
        {93, kIncome, kCash, {kIncome + u" 0/30"_qs, kCash + u" 30/0"_qs}},
        {77, kCash, kBank, {kCash + u" 0/30"_qs, kBank + u" 30/0"_qs}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.billstyle);
        messages.shown.clear();
        TfrmBillParent* w = NewBill(dm(), k.billstyle);
        windows.append(w);
        ASSERT_TRUE(w) << messages.all().toStdString();
        BillDocument& doc = w->document();
        doc.setHeadValue(hfAccount, k.moneyAccount);
        doc.setHeadValue(hfAccountTotal, QStringLiteral("30"));
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, 1, k.gridAccount);
        grid.SetCell(kindOfLayoutColumn(doc.layout().Columns[3]), 1, k.gridAccount);
        grid.SetCell(385, 1, QStringLiteral("30.00"));
        doc.state().noteChange();
        ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
        const int dcode = w->dcode();
        ASSERT_GT(dcode, 0);
        EXPECT_EQ(postings(dcode), k.posted);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {dcode}).toInt(), 0);

        messages.answers = {forms::mrOk};
        ASSERT_TRUE(w->RedReverse()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), u"T"_qs);
    }
}

// Every bill type of account rows opened as a user opens it (the menu
// caption, else the code of a new bill), a row on the partner's receivable
// or payable entered, posted, printed to PDF, reversed in red and, entered
// again, deleted: the partner's side, the rows' debits and credits and the
// prepared voucher after each step.
TEST_P(BillAccountBills, EachTypeMovesThePartnerAndTheVoucherQueueIsPrintedReversedAndDeleted)
{
    const QString partner = QStringLiteral("0000000001");
    const QString receivable = dm().GetFirstLeafSubject(dm().AccountIdByNo(9));
    const QString payable = dm().GetFirstLeafSubject(dm().AccountIdByNo(10));
    ASSERT_FALSE(receivable.isEmpty());
    ASSERT_FALSE(payable.isEmpty());
    struct Case {
        int billstyle;
        QString caption; // empty: not on the menus
        bool paysOut;
    };
    const Case cases[] = {{35, u"现金费用单"_qs, true},
                          {36, u"一般费用单"_qs, true},
                          {93, u"其他收入单"_qs, false},
                          {77, u"银行存取款"_qs, false},
                          {3, {}, true},
                          {101, {}, true},
                          {164, {}, true},
                          {100, {}, false}};
    QTemporaryDir printDir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.billstyle);
        messages.shown.clear();
        // Money paid out settles what is owed to the partner (payable
        // debited), money received what the partner owes (receivable credited).
        const QString account = k.paysOut ? payable : receivable;
        const char* column = k.paysOut ? "FKTOTAL" : "SKTOTAL";
        const QString money = k.billstyle == 77 ? kBank : kCash;
        auto enter = [&](TfrmBillParent* w, const QString& amount) {
            BillDocument& doc = w->document();
            doc.setHeadValue(hfPartner, partner);
            doc.setHeadValue(hfAccount, money);
            doc.setHeadValue(hfAccountTotal, amount);
            auto& grid = doc.mainGrid();
            grid.SetCell(doc.formLayout().main.key.idKind, 1, account);
            grid.SetCell(kindOfLayoutColumn(doc.layout().Columns[3]), 1, account);
            grid.SetCell(385, 1, amount);
            doc.state().noteChange();
        };
        const qint64 before = side(column, partner);

        TfrmBillParent* w = opened(k.caption, k.billstyle);
        ASSERT_TRUE(w) << messages.all().toStdString();
        ASSERT_EQ(w->billstyle(), k.billstyle);
        enter(w, QStringLiteral("40"));
        ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
        const int dcode = w->dcode();
        const QStringList posted = k.paysOut ? QStringList{account + u" 40/0"_qs, money + u" 0/40"_qs}
                                             : QStringList{account + u" 0/40"_qs, money + u" 40/0"_qs};
        EXPECT_EQ(postings(dcode), posted);
        EXPECT_EQ(queued(dcode), posted);
        EXPECT_EQ(side(column, partner), before - 40 * 10000);
        // Printed to PDF: the bill's number, its partner and its account.
        const QString pdf = printDir.filePath(QStringLiteral("%1.pdf").arg(k.billstyle));
        ASSERT_TRUE(w->PrintCommand(u'P', pdf)) << messages.all().toStdString();
        const QString printed = test::pdfText(pdf);
        for (const QString& shown : {w->document().billNumber(), dm().GetParamFullName(5, partner), dm().GetParamFullName(1, account)})
            EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << "\n" << printed.toStdString();

        messages.answers = {forms::mrOk};
        ASSERT_TRUE(w->RedReverse()) << messages.all().toStdString();
        EXPECT_EQ(side(column, partner), before);
        const int red =
            sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE billstyle = :p1 AND Red_Z = 'T'"), {k.billstyle}).toInt();
        ASSERT_GT(red, dcode);
        QStringList negated;
        for (const QString& line : posted) {
            const QStringList parts = line.split(u' ');
            const QStringList sides = parts[1].split(u'/');
            negated.append(QStringLiteral("%1 %2/%3")
                               .arg(parts[0], sides[0] == u"0" ? u"0"_qs : u'-' + sides[0], sides[1] == u"0" ? u"0"_qs : u'-' + sides[1]));
        }
        EXPECT_EQ(queued(red), negated);

        TfrmBillParent* again = opened(k.caption, k.billstyle);
        ASSERT_TRUE(again) << messages.all().toStdString();
        enter(again, QStringLiteral("12.50"));
        ASSERT_TRUE(again->SaveCurrentBill()) << messages.all().toStdString();
        const int second = again->dcode();
        ASSERT_GT(second, 0);
        EXPECT_EQ(side(column, partner), before - 125000);
        messages.answers = {forms::mrYes};
        ASSERT_TRUE(again->DeleteCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {second}).toInt(), 0);
        EXPECT_EQ(side(column, partner), before);
        EXPECT_TRUE(queued(second).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAccountBills, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
