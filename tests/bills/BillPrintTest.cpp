// Printing a bill from its window against a real server on both engines: a
// stored sale printed to PDF shows its number, partner and goods (read back
// by pdftotext), and option 41 keeps drafts from printing.
#include "BillFixture.h"

#include "modules/bills/TfrmBillParent.h"
#include "print/PrintSample.h"
#include "session/ClientTables.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Opens a stored bill in its window, sends it to the print command and judges the result by the
// text in the PDF, or by the message and the missing file. Both tests read option 41 into the
// fixture as their first step, because that is the value TearDown writes back. The window is held
// by a QPointer, so deleting it does nothing when it is already gone.
class BillPrint : public BillTest {
protected:
    void TearDown() override
    {
        if (IsSkipped())
            return;
        dm().tables().setSysOption(41, option41);
        delete window.data();
    }
    QPointer<TfrmBillParent> window;
    bool option41 = false;
};

} // namespace

TEST_P(BillPrint, AStoredSalePrintsToPdfWithItsNumberPartnerAndGoods)
{
    option41 = dm().SysOption(41);
    // The second argument picks the bill's state: 2 for a kept sale here, 1 for a draft below.
    const int sale = storedBill(11, 2);
    ASSERT_GT(sale, 0);
    window = OpenBill(dm(), sale, false, false);
    ASSERT_TRUE(window) << messages.all().toStdString();
    EXPECT_TRUE(window->acPrint->isEnabled());
    EXPECT_TRUE(window->acPreview->isEnabled());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sale.pdf"));
    ASSERT_TRUE(window->PrintCommand(u'P', pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf);
    const QString number = sqlValue(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {sale}).toString();
    const QString partner =
        sqlValue(QStringLiteral("SELECT p.Name FROM sd_lead b JOIN ction p ON p.dataid = b.dcid WHERE b.dcode = :p1"), {sale}).toString();
    // MIN picks one goods name, so a sale with several rows still gives a single value.
    const QString goods =
        sqlValue(QStringLiteral("SELECT MIN(g.Name) FROM dly d JOIN gtion g ON g.dataid = d.scid WHERE d.dcode = :p1"), {sale}).toString();
    // contains() is true for an empty string, so an empty value would make the checks below pass
    // without proving anything.
    ASSERT_FALSE(number.isEmpty() || partner.isEmpty() || goods.isEmpty());
    EXPECT_TRUE(text.contains(number)) << text.toStdString();
    EXPECT_TRUE(text.contains(partner)) << partner.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(goods)) << goods.toStdString() << "\n" << text.toStdString();
}

TEST_P(BillPrint, WithOption41ADraftNeitherPrintsNorPreviews)
{
    option41 = dm().SysOption(41);
    dm().tables().setSysOption(41, true);
    const int draft = storedBill(11, 1);
    if (draft <= 0)
        GTEST_SKIP() << "the demonstration set holds no sales draft";
    window = OpenBill(dm(), draft, false, false);
    ASSERT_TRUE(window) << messages.all().toStdString();
    // Clears earlier messages, so that last() below shows what printing said.
    messages.shown.clear();
    QTemporaryDir dir;
    EXPECT_FALSE(window->PrintCommand(u'P', dir.filePath(QStringLiteral("draft.pdf"))));
    EXPECT_EQ(messages.last(), u"对不起，根据系统配置，您只能打印正式的单据。"_qs);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("draft.pdf"))));
    // The preview is refused too, with server message 6109 in place of the printing text.
    EXPECT_FALSE(window->PrintCommand(u'V'));
    EXPECT_EQ(messages.last(), dm().GetServerMessage(6109));
}

INSTANTIATE_TEST_SUITE_P(Engines, BillPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
