// The batches of the current period against a real server on both engines:
// a month posted in one run and unposted, the audits taken back, drafts
// listed, saved as vouchers and deleted, and renumbering after a delete.
#include "VoucherFixture.h"

#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "modules/vouchers/VoucherBatchWindows.h"
#include "modules/vouchers/VoucherBatches.h"
#include "session/TdmClient.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::test {
namespace {

using vouchers::PostingLimits;

class VoucherBatchesTest : public VoucherTest {
protected:
    int saved(double amount) { return saveVoucher(*books->a, acct::k6601, amount, acct::k1001); }
    QString head(int id, const char* column)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM Pz_sd_lead WHERE dcode = :p1").arg(QString::fromLatin1(column)), {id}).toString();
    }
};

TEST_P(VoucherBatchesTest, AMonthIsPostedInOneRunUnpostedAndItsAuditsTakenBack)
{
    const int a = saved(10), b = saved(20), c = saved(30);
    ASSERT_TRUE(a && b && c);
    auditByB(a);
    auditByB(b);
    // Cancelled at the warning: nothing runs.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(vouchers::runPosting(*books->b, u'W', {}).ran);
    EXPECT_TRUE(head(a, "accte").isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("记账过程是不可逆的，我们建议您在记账之前首先进行数据备份！")));

    messages.answers = {forms::mrOk};
    const vouchers::PostingResult posted = vouchers::runPosting(*books->b, u'W', {});
    ASSERT_TRUE(posted.ran) << posted.message.toStdString();
    EXPECT_EQ(posted.changed, 2); // the unaudited one stays
    EXPECT_EQ(head(a, "accte"), acct::kOperatorB);
    EXPECT_EQ(head(b, "accte"), acct::kOperatorB);
    EXPECT_TRUE(head(c, "accte").isEmpty());
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();

    // Unposted within a number range: only the first.
    const int numberOfA = head(a, "pz_no").toInt();
    messages.answers = {forms::mrOk};
    PostingLimits one;
    one.startNumber = one.endNumber = numberOfA;
    one.typeId = 1;
    const vouchers::PostingResult back = vouchers::runPosting(*books->b, u'U', one);
    ASSERT_TRUE(back.ran);
    EXPECT_EQ(back.changed, 1);
    EXPECT_TRUE(head(a, "accte").isEmpty());
    EXPECT_FALSE(head(b, "accte").isEmpty());
    messages.answers = {forms::mrOk};
    EXPECT_EQ(vouchers::runPosting(*books->b, u'U', {}).changed, 1);

    // The auditor takes back his audits in one run.
    messages.answers = {forms::mrOk};
    const vouchers::PostingResult unaudited = vouchers::runPosting(*books->b, u'C', {});
    ASSERT_TRUE(unaudited.ran);
    EXPECT_EQ(unaudited.changed, 2);
    EXPECT_TRUE(head(a, "CHECKE").isEmpty() && head(b, "CHECKE").isEmpty());
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

TEST_P(VoucherBatchesTest, DraftsAreListedSavedAsVouchersAndDeleted)
{
    const int source = saved(15);
    ASSERT_GT(source, 0);
    vouchers::VoucherDrafts drafts(*books->a);
    EXPECT_FALSE(drafts.load());
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(books->a->ExecProc(QStringLiteral("Pz_Copytodraft;1"), {QStringLiteral("@dCode")}, {source}), 0);
    ASSERT_TRUE(drafts.load());
    ASSERT_EQ(drafts.rows().size(), 3);
    EXPECT_EQ(drafts.rows()[0].maker, QStringLiteral("制单员"));
    EXPECT_EQ(drafts.rows()[0].typeId, 1);
    // A range before the drafts' day lists none; a begin alone lists them.
    EXPECT_FALSE(drafts.load(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-02")));
    EXPECT_TRUE(drafts.load(QStringLiteral("2026-01-01"), QString()));

    // One saved as a voucher from the voucher window.
    const int draft = drafts.rows()[0].voucherId;
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(draft, u'D', u'E', u'N')) << messages.all().toStdString();
    ASSERT_TRUE(v.doc.saveVoucher()) << messages.all().toStdString();
    EXPECT_EQ(head(draft, "Draft"), QStringLiteral("2"));
    EXPECT_GT(head(draft, "pz_no").toInt(), 0);

    // Two deleted after one question; the list loads again.
    ASSERT_TRUE(drafts.load());
    ASSERT_EQ(drafts.rows().size(), 2);
    messages.answers = {forms::mrYes};
    EXPECT_EQ(drafts.remove(0, 5), 2);
    EXPECT_TRUE(drafts.rows().isEmpty());
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

TEST_P(VoucherBatchesTest, RenumberingClosesTheGapOfADeleteAndKeepsPostedNumbers)
{
    const int a = saved(1), b = saved(2), c = saved(3);
    ASSERT_TRUE(a && b && c);
    const int first = head(a, "pz_no").toInt();
    // The first is posted: it keeps its number whatever follows.
    auditByB(a);
    ASSERT_EQ(postAll(), 1);
    VoucherOnStore del(*books->a);
    ASSERT_TRUE(del.doc.open(b, u'D', u'E', u'N'));
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(del.doc.deleteCommand()) << messages.all().toStdString();
    EXPECT_EQ(head(c, "pz_no").toInt(), first + 2);

    messages.answers = {forms::mrOk};
    ASSERT_TRUE(vouchers::renumberVouchers(*books->a)) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("重写本月编号成功！"));
    EXPECT_EQ(head(a, "pz_no").toInt(), first);
    EXPECT_EQ(head(c, "pz_no").toInt(), first + 1);
    // Nothing left to renumber: refused with its message, nothing changed.
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(vouchers::renumberVouchers(*books->a));
    EXPECT_EQ(messages.last(), QStringLiteral("没有凭证需要重新编号！"));
    // Cancelling the question runs nothing.
    messages.shown.clear();
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(vouchers::renumberVouchers(*books->a));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

TEST_P(VoucherBatchesTest, ThePostingWindowListsOnceLimitsAndRunsInItsFourthStep)
{
    const int a = saved(7), b = saved(8);
    ASSERT_TRUE(a && b);
    auditByB(a);
    auditByB(b);
    QPointer<vouchers::TRecordForm> w = new vouchers::TRecordForm(*books->b, u'W');
    EXPECT_EQ(w->GetTitle(), QStringLiteral("会计记账"));
    w->next();
    ASSERT_EQ(w->step(), 2);
    EXPECT_EQ(w->listed, 2);
    EXPECT_EQ(w->Main_Grid->rowCount(), 15); // at least 15 data rows
    EXPECT_EQ(w->Main_Grid->item(0, 3)->text(), QStringLiteral("√"));
    EXPECT_TRUE(w->Main_Grid->item(0, 2)->text().startsWith(QStringLiteral("记_")));
    // "调阅凭证(&L)" opens the voucher of the current row, only in step 2; a
    // blank row opens nothing.
    const auto voucherWindows = [] {
        QList<vouchers::Tstandardcountvchwindow*> found;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<vouchers::Tstandardcountvchwindow*>(t); v && v->isVisible())
                found.append(v);
        return found;
    };
    EXPECT_EQ(w->Load_Button->text(), QStringLiteral("调阅凭证(&L)"));
    EXPECT_TRUE(w->Load_Button->isEnabled());
    const qsizetype before = voucherWindows().size();
    w->Main_Grid->setCurrentCell(5, 0);
    w->Load_Button->click();
    EXPECT_EQ(voucherWindows().size(), before);
    w->Main_Grid->setCurrentCell(0, 0);
    w->Load_Button->click();
    const QList<vouchers::Tstandardcountvchwindow*> opened = voucherWindows();
    ASSERT_EQ(opened.size(), before + 1) << messages.all().toStdString();
    EXPECT_EQ(opened.last()->document().voucherId(), w->Main_Grid->item(0, 0)->data(Qt::UserRole).toInt());
    EXPECT_TRUE(opened.last()->document().voucherId() == a || opened.last()->document().voucherId() == b);
    delete opened.last();
    w->next();
    ASSERT_EQ(w->step(), 3);
    EXPECT_FALSE(w->Load_Button->isEnabled());
    w->back();
    EXPECT_TRUE(w->Load_Button->isEnabled());
    w->next();
    // Only the second voucher: its number as both limits.
    const QString number = head(b, "pz_no");
    w->StartNumber_Edit->setText(number);
    w->EndNumber_Edit->setText(number);
    messages.answers = {forms::mrOk};
    w->next();
    ASSERT_EQ(w->step(), 4);
    EXPECT_FALSE(w->Next_Button->isEnabled());
    EXPECT_FALSE(w->Up_Button->isEnabled());
    w->back();
    EXPECT_EQ(w->step(), 4);
    EXPECT_EQ(w->Return_Label1->text(), QStringLiteral("本期共有凭证张数：2 张"));
    EXPECT_EQ(w->Return_Label2->text(), QStringLiteral("本次操作的凭证张数：1 张"));
    // The red labels are for a refused run only.
    EXPECT_FALSE(w->Return_Label3->isVisibleTo(w));
    EXPECT_FALSE(w->Return_Label4->isVisibleTo(w));
    EXPECT_EQ(w->Return_Label4->text(), QStringLiteral("请您核对出错的凭证。\n请确认正确后再记账。"));
    EXPECT_FALSE(head(b, "accte").isEmpty());
    EXPECT_TRUE(head(a, "accte").isEmpty());
    delete w.data();

    // Regression: behind the warning (and after declining it) the counts were
    // blank; the period's count stands there, nothing done.
    QPointer<vouchers::TRecordForm> declined = new vouchers::TRecordForm(*books->b, u'W');
    declined->next();
    declined->next();
    QString behindTheWarning;
    messages.onShow = [&] { behindTheWarning = declined->Return_Label1->text(); };
    messages.answers = {forms::mrCancel};
    declined->next();
    messages.onShow = nullptr;
    EXPECT_EQ(behindTheWarning, QStringLiteral("本期共有凭证张数：2 张"));
    EXPECT_EQ(declined->Return_Label2->text(), QStringLiteral("本次操作的凭证张数：0 张"));
    EXPECT_TRUE(head(a, "accte").isEmpty()) << "declined: nothing posted";
    delete declined.data();

    // The drafts window lists a copy; the renumbering dialog shows the period.
    ASSERT_GT(books->a->ExecProc(QStringLiteral("Pz_Copytodraft;1"), {QStringLiteral("@dCode")}, {a}), 0);
    QPointer<vouchers::TBrowscwWindow> drafts = new vouchers::TBrowscwWindow(*books->a);
    ASSERT_TRUE(drafts->reload());
    EXPECT_EQ(drafts->normal_grid->rowCount(), 29);
    EXPECT_EQ(drafts->normal_grid->item(0, 5)->text(), QStringLiteral("制单员"));
    delete drafts.data();
    vouchers::TfrmAccountSerialNumber renumber(*books->a);
    EXPECT_EQ(renumber.edtPeriod->text(), QStringLiteral("1"));
    EXPECT_FALSE(renumber.edtPeriod->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherBatchesTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

} // namespace
} // namespace ledra::test
