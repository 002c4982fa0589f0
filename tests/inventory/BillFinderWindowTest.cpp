// The bill finder offscreen against a real server holding the
// demonstration business, on both engines: a posted bill found by its
// partner and goods with its amount, opened, red-reversed from the list and
// refused a second reversal; the refusals' texts name what the server
// names.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/FrameworkServices.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/inventory/BillFinder.h"
#include "modules/inventory/TfrmQryDlyAnyCond.h"
#include "session/AreaContext.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr int kIdKind = 97, kAmountKind = 385, kRedKind = 96;

class BillFinderWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        window = new inventory::TfrmQryDlyAnyCond(dm(), u'W');
        window->show();
    }
    void TearDown() override { delete window.data(); }

    int viewRowOf(int bill) const
    {
        for (int r = 1; r < window->GrdMain->Model().RowCount(); ++r)
            if (window->GrdMain->GetCell(kIdKind, r).toInt() == bill)
                return r;
        return -1;
    }
    void findAll() { window->GrdMain->Model().FetchAllRows(); }

    QPointer<inventory::TfrmQryDlyAnyCond> window;
};

TEST_P(BillFinderWindow, FindsABillByPartnerAndGoodsOpensItAndRedReversesIt)
{
    // A posted sale of the demonstration set, its partner and its first goods.
    const int bill = storedBill(11, 2);
    ASSERT_GT(bill, 0);
    const QString partner = sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE dcode = :p1"), {bill}).toString();
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(scid) FROM dly WHERE dcode = :p1 AND scid <> ''"), {bill}).toString();
    const qint64 amount = sqlValue(QStringLiteral("SELECT DJJE FROM sd_lead WHERE dcode = :p1"), {bill}).toLongLong();
    window->Conditions.set(btBtype, partner);
    window->Conditions.set(btPtype, goods);
    ASSERT_GE(window->Query(), 0) << messages.all().toStdString();
    findAll();
    const int row = viewRowOf(bill);
    ASSERT_GT(row, 0);
    EXPECT_NEAR(window->GrdMain->GetCell(kAmountKind, row).toDouble(), amount / 1e4, 0.005);
    // Every bill found is the partner's and holds the goods.
    const auto& m = window->GrdMain->Model();
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const int found = m.GetDataCell(kIdKind, r).toInt();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE dcode = :p1"), {found}).toString(), partner);
        EXPECT_GT(sqlValue(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1 AND scid = :p2"), {found, goods}).toInt(), 0);
    }

    // The row leads to its bill.
    QList<client::TFunParams> opened;
    client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) {
        if (code == client::dcOpenBill)
            opened.append(p);
    });
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    window->GrdMain->SetCurrentRow(row);
    emit window->GrdMain->OnDblClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].BillId, bill);

    // Red reversal after the question; the list is read again.
    const int reversalsBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND Red_Z = 'T'")).toInt();
    messages.answers = {forms::mrOk, forms::mrOk};
    window->btnRedClick();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {bill}).toString(), QStringLiteral("T"))
        << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND Red_Z = 'T'")).toInt(), reversalsBefore + 1);
    findAll();
    // The reversing bill is listed with its flag and is never reversed again.
    int reversing = -1;
    for (int r = 1; r < window->GrdMain->Model().RowCount(); ++r)
        if (window->GrdMain->GetCell(kRedKind, r).trimmed() == u"T")
            reversing = r;
    ASSERT_GT(reversing, 0) << messages.all().toStdString();
    window->GrdMain->SetCurrentRow(reversing);
    messages.shown.clear();
    window->btnRedClick();
    EXPECT_TRUE(messages.contains(u"红冲的单据不能再次红冲！")) << messages.all().toStdString();
}

// Regression: three of the finder's conditions (单据编号, 摘要, 单据备注) stood
// without a caption: every condition is named.
TEST_P(BillFinderWindow, EveryConditionHasItsCaption)
{
    const forms::FrameworkServices services(dm());
    for (const forms::TConditionItem& item : inventory::billFinderConditions(u'W').Items)
        EXPECT_FALSE(forms::conditionItemCaption(item, services).trimmed().isEmpty()) << int(item.BasicType);
}

TEST_P(BillFinderWindow, ThePeriodJournalListsThePostedBillsOfItsDates)
{
    inventory::TfrmQryDlyAnyCond journal(dm(), u'C');
    EXPECT_EQ(journal.Conditions.text(btLMode), QString()) << "the journal sets no other conditions";
    const QString first = sqlValue(QStringLiteral("SELECT MIN(Date) FROM sd_lead WHERE Draft = 2")).toString();
    const QString last = QDate::fromString(first, Qt::ISODate).addDays(10).toString(Qt::ISODate);
    journal.Conditions.set(btDateBegin, first);
    journal.Conditions.set(btDateEnd, last);
    ASSERT_GE(journal.Query(), 0) << messages.all().toStdString();
    journal.GrdMain->Model().FetchAllRows();
    const int expected =
        sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND Date >= :p1 AND Date <= :p2"), {first, last}).toInt();
    EXPECT_GT(expected, 0);
    EXPECT_EQ(journal.GrdMain->Model().DataRowCount(), expected);
    EXPECT_EQ(journal.GrdMain->Model().ViewColumnOfKind(311), -1) << "the journal shows no quantity";
}

// The finder's date range against the headers read straight: a day, a
// month, a range across two months, and ranges reaching before the first
// or after the last period (where the server no longer narrows the read to
// the range's periods): every posted bill of the range and no other.
TEST_P(BillFinderWindow, ListsEveryPostedBillOfItsDateRange)
{
    const QDate first = QDate::fromString(sqlValue(QStringLiteral("SELECT MIN(Date) FROM sd_lead WHERE Draft = 2")).toString(),
                                          Qt::ISODate);
    const QDate last = QDate::fromString(sqlValue(QStringLiteral("SELECT MAX(Date) FROM sd_lead WHERE Draft = 2")).toString(), Qt::ISODate);
    ASSERT_TRUE(first.isValid() && last.isValid());
    const QDate month(first.year(), first.month(), 1);
    struct Range {
        const char* what;
        QDate begin, end;
    };
    const Range ranges[] = {
        {"the first posted day", first, first},
        {"its month", month, month.addMonths(1).addDays(-1)},
        {"across two months", month.addDays(14), month.addMonths(1).addDays(9)},
        {"from a year before", first.addYears(-1), last},
        {"to a year after", first, last.addYears(1)},
        {"after the last posted day", last.addDays(1), last.addDays(40)},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.what);
        const QString begin = r.begin.toString(Qt::ISODate), end = r.end.toString(Qt::ISODate);
        QSet<int> expected;
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT dcode FROM sd_lead WHERE Draft = 2 AND Date >= :b AND Date <= :e"));
        q.bind(QStringLiteral("b"), begin).bind(QStringLiteral("e"), end).exec();
        while (q.next())
            expected.insert(q.value(0).toInt());
        window->Conditions.set(btDateBegin, begin);
        window->Conditions.set(btDateEnd, end);
        ASSERT_GE(window->Query(), 0) << messages.all().toStdString();
        findAll();
        QSet<int> listed;
        const auto& m = window->GrdMain->Model();
        for (int row = 1; row <= m.DataRowCount(); ++row)
            listed.insert(m.GetDataCell(kIdKind, row).toInt());
        EXPECT_EQ(listed, expected);
    }
}

TEST(BillFinderRefusals, NameWhatTheServerNames)
{
    // {code, deleting, kind named, parameter}
    struct Case {
        int code;
        bool deleting;
        int kind;
        const char* param;
    };
    const Case cases[] = {{-6001, false, 2, "@szscid"}, {-6013, false, 3, "@szdcid"}, {-6014, false, 1, "@szacid"},
                          {-6015, false, 8, "@szccid"}, {-8159, false, 2, "@szscid"}, {-8159, true, 0, nullptr},
                          {-6100, true, 2, "@szscido"}, {-8062, true, 2, "@szscido"}, {-6015, true, 8, "@szccido"},
                          {-6100, false, 0, nullptr},   {-1234, false, 0, nullptr}};
    for (const Case& c : cases) {
        const inventory::RefusalName n = inventory::refusalName(c.code, c.deleting);
        EXPECT_EQ(n.kind, c.kind) << c.code << c.deleting;
        EXPECT_EQ(QString::fromLatin1(n.param), QString::fromLatin1(c.param)) << c.code << c.deleting;
    }
    EXPECT_TRUE(inventory::refusalName(-8062, true).withMinimumPrice);
    EXPECT_EQ(inventory::refusalText(-6001, QStringLiteral("商品%s库存不足"), {QStringLiteral("甲")}), QStringLiteral("商品甲库存不足"));
    EXPECT_EQ(inventory::refusalText(-1234, QStringLiteral("不能红冲"), {}), QStringLiteral("不能红冲(-1234)"));
}

INSTANTIATE_TEST_SUITE_P(Engines, BillFinderWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
