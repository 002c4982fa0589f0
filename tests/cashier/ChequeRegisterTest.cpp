// The cheque register ("支票管理") against a real server on both engines:
// a run bought through its dialog, a second run stopped at a number taken,
// a cheque used, refused above its limit, written off and then offered only
// the write-off, a used one kept and an unused one deleted, the status
// filter, printing and help; closed while the cashier is not started.
#include "CashierFixture.h"
#include "modules/cashier/TfrmCheckManage.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// The fixture reads the register in two ways: column() takes the text the grid shows, rowOf()
// searches the window's own cheque list. The test uses the index from one as a row of the other,
// so both must keep the same order.
class ChequeRegister : public CashierClientTest {
protected:
    static QStringList column(const QTableWidget& grid, int col, int rows)
    {
        QStringList out;
        // A cell without an item reads as an empty string, so a short grid fails the comparison
        // instead of dereferencing null.
        for (int r = 0; r < rows; ++r)
            out.append(grid.item(r, col) ? grid.item(r, col)->text() : QString());
        return out;
    }
    static int rowOf(const cashier::TFrm_checkmanage& w, const char* number)
    {
        for (int r = 0; r < w.cheques().size(); ++r)
            if (w.cheques().at(r).number == QLatin1StringView(number))
                return r;
        // -1 means the number is not listed, which the test also uses to prove a deletion.
        return -1;
    }
};

} // namespace

TEST_P(ChequeRegister, ChequesAreBoughtUsedWrittenOffAndDeleted)
{
    messages.shown.clear();
    // Before the cashier is started the function returns no window at all and only leaves a
    // message, so the pointer has to be checked before use.
    EXPECT_EQ(cashier::ShowCheckManage(dm()), nullptr) << "the cashier is not started";
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2192));
    startCashier();
    cashier::TFrm_checkmanage* w = cashier::ShowCheckManage(dm());
    ASSERT_NE(w, nullptr);
    // The register is still empty, so there is no cheque that Use or Delete could act on.
    EXPECT_FALSE(w->btnUse->isEnabled());
    EXPECT_FALSE(w->btnDelete->isEnabled());

    // A run of five, then one that meets "0101" first: nothing more, the dialog open.
    whenModalShown<cashier::TFrm_buycheck>([](cashier::TFrm_buycheck& d) {
        EXPECT_FALSE(d.chooseBank(acct::k1001, QStringLiteral("库存现金"))) << "a cash account is no bank";
        EXPECT_TRUE(d.chooseBank(acct::k100201, QStringLiteral("美元户")));
        // Index 1 is the type that the grid later shows as "转账支票".
        d.cbxType->setCurrentIndex(1);
        // The run crosses from 0099 to 0100, so it also shows that the leading zeros are kept and
        // the width stays at four digits.
        d.Edit1->setText(QStringLiteral("0098"));
        d.Edit2->setText(QStringLiteral("0102"));
        d.btnOk->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The dialog's steps are registered before this call because they run while its dialog is
    // open; the checks after it see the finished purchase.
    w->buyClick();
    // The run must be complete before going on, since the next check reads five grid rows.
    ASSERT_EQ(w->cheques().size(), 5) << messages.all().toStdString();
    EXPECT_EQ(column(*w->SupGrids1, 2, 5),
              (QStringList{QStringLiteral("0098"), QStringLiteral("0099"), QStringLiteral("0100"), QStringLiteral("0101"),
                           QStringLiteral("0102")}));
    EXPECT_EQ(w->SupGrids1->item(0, 5)->text(), "未使用");
    EXPECT_EQ(w->SupGrids1->item(0, 6)->text(), "转账支票");
    EXPECT_EQ(w->SupGrids1->item(0, 1)->text(), "美元户");
    // The steps above enter no buyer, so the name in this column is the dialog's own default, the
    // operator logged in.
    EXPECT_EQ(w->SupGrids1->item(0, 4)->text(), dm().login().LoginOperatorName);
    // Emptied so that the later search for "0101" can only match a message of the second purchase.
    messages.shown.clear();
    whenModalShown<cashier::TFrm_buycheck>([](cashier::TFrm_buycheck& d) {
        d.chooseBank(acct::k100201, QStringLiteral("美元户"));
        d.Edit1->setText(QStringLiteral("0101"));
        d.Edit2->setText(QStringLiteral("0103"));
        d.btnOk->click();
        EXPECT_TRUE(d.isVisible()) << "stays open after a number taken";
        d.btnCancel->click();
    });
    w->buyClick();
    EXPECT_TRUE(messages.contains(u"0101")) << messages.all().toStdString();
    // The run is refused as a whole: 0102 is taken as well, but 0103 was free and is still not
    // added.
    EXPECT_EQ(w->cheques().size(), 5);

    // "0098" used: refused above its (blank) limit, then taken with one.
    w->SupGrids1->setCurrentCell(rowOf(*w, "0098"), 2);
    EXPECT_TRUE(w->btnUse->isEnabled());
    // One dialog serves both attempts. With the limit left blank an amount of 500 is refused and
    // the dialog stays open; with a limit of 1000 the same amount passes and it closes.
    whenModalShown<cashier::TFrm_checkuse>([this](cashier::TFrm_checkuse& d) {
        EXPECT_EQ(d.Edit2->text(), "0098");
        d.Edit3->setText(QStringLiteral("张三"));
        d.Edit5->setText(QStringLiteral("500"));
        d.btnUse->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("对不起，由于您的使用金额大于该支票使用限额")))
            << messages.all().toStdString();
        d.Edit4->setText(QStringLiteral("1000"));
        d.Edit6->setText(QStringLiteral("货款"));
        d.btnUse->click();
        EXPECT_FALSE(d.isVisible()) << messages.all().toStdString();
    });
    w->useClick();
    // The row is looked up again by number, so the checks do not depend on where the register puts
    // the cheque after the change.
    int row = rowOf(*w, "0098");
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->SupGrids1->item(row, 5)->text(), "领用");
    EXPECT_EQ(w->SupGrids1->item(row, 7)->text(), "张三");
    EXPECT_EQ(w->SupGrids1->item(row, 8)->text(), "1000");
    EXPECT_EQ(w->SupGrids1->item(row, 9)->text(), "500");
    EXPECT_EQ(w->SupGrids1->item(row, 12)->text(), "货款");

    // A used cheque is kept; an unused one deleted after the question.
    w->SupGrids1->setCurrentCell(row, 2);
    // The used cheque is refused with a message and no answer is scripted for it, unlike the
    // deletion below, which asks first.
    w->deleteClick();
    EXPECT_EQ(messages.last(), QStringLiteral("该支票已经使用，不能删除！"));
    w->SupGrids1->setCurrentCell(rowOf(*w, "0099"), 2);
    // The answer must be queued before the click, because the question is asked during it.
    messages.answers = {forms::mrOk};
    w->deleteClick();
    EXPECT_EQ(w->cheques().size(), 4);
    EXPECT_EQ(rowOf(*w, "0099"), -1);

    // Written off; opened again it offers only the write-off.
    w->SupGrids1->setCurrentCell(rowOf(*w, "0098"), 2);
    whenModalShown<cashier::TFrm_checkuse>([this](cashier::TFrm_checkuse& d) {
        // Without a name in the write-off field the click is refused and the dialog stays open, so
        // the second click below can succeed in the same dialog.
        d.btnWriteOff->click();
        EXPECT_EQ(messages.last(), QStringLiteral("必须输入核销或作废人！"));
        d.VtqPickEdit3->setText(QStringLiteral("李四"));
        d.btnWriteOff->click();
        EXPECT_FALSE(d.isVisible()) << messages.all().toStdString();
    });
    w->useClick();
    row = rowOf(*w, "0098");
    EXPECT_EQ(w->SupGrids1->item(row, 5)->text(), "核销");
    EXPECT_EQ(w->SupGrids1->item(row, 11)->text(), "李四");
    w->SupGrids1->setCurrentCell(row, 2);
    whenModalShown<cashier::TFrm_checkuse>([](cashier::TFrm_checkuse& d) {
        EXPECT_FALSE(d.btnUse->isEnabled());
        EXPECT_TRUE(d.btnWriteOff->isEnabled());
        EXPECT_FALSE(d.btnVoid->isEnabled());
        EXPECT_FALSE(d.Edit3->isEnabled()) << "closed: its use is fixed";
        d.btnCancel->click();
    });
    w->useClick();

    // The status filter; printing and help.
    struct Filter {
        int index;
        int cheques;
    };
    // Four cheques are left of the five, as 0099 was deleted. Index 3 finds the one written off
    // (0098), index 1 the three unused (0100, 0101, 0102), index 4 none, and index 0 all four.
    // Ending on 0 leaves the full list for printing.
    for (const Filter& f : {Filter{3, 1}, Filter{1, 3}, Filter{4, 0}, Filter{0, 4}}) {
        w->cbxStatus->setCurrentIndex(f.index);
        EXPECT_EQ(w->cheques().size(), f.cheques) << w->cbxStatus->currentText().toStdString();
    }
    // The printed file goes into a temporary folder, so its existence below can only come from
    // this run.
    TempDir dir;
    const QString pdf = dir.file(QStringLiteral("cheques.pdf"));
    EXPECT_TRUE(w->print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    messages.shown.clear();
    w->btnHelp->click();
    EXPECT_TRUE(messages.contains(u"没有安装帮助")) << messages.all().toStdString();
    w->close();
}

// The whole scenario runs once for each engine, with the engine as the test's parameter.
INSTANTIATE_TEST_SUITE_P(Engines, ChequeRegister, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
