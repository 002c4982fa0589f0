// The draft list offscreen against a real server holding the demonstration
// business, on both engines: it lists the drafts of its conditions, posts
// the chosen draft through the bill window and lists again on the bill
// window's notice; the runs over several drafts count and stop as the
// user answers.
#include "bills/BillFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "basedata/BaseDataFixture.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/AreaContext.h"
#include "modules/inventory/DraftList.h"
#include "modules/inventory/TfrmQryDraftDly.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// The grid column whose data cell holds the draft's dcode, the key that ties a row to sd_lead.
constexpr int kIdKind = 97;

class DraftListWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        window = new inventory::TfrmQryDraftDly(dm());
        window->show();
    }
    void TearDown() override { delete window.data(); }

    // The ids in the order of the grid rows, so comparing with drafts() checks the sorting as well
    // as the content.
    QList<int> listed() const
    {
        QList<int> ids;
        for (int r = 1; r <= window->GrdMain->Model().DataRowCount(); ++r)
            ids.append(window->GrdMain->Model().GetDataCell(kIdKind, r).toInt());
        return ids;
    }
    // Reads the expected list straight from the table, past the window. The condition is pasted
    // into the SQL as it stands; the default matches every draft. Draft = 1 marks a draft, while
    // posted bills are counted below with Draft = 2.
    QList<int> drafts(const QString& where = QStringLiteral("1 = 1"))
    {
        QList<int> ids;
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT dcode FROM sd_lead WHERE Draft = 1 AND %1 ORDER BY Date, dcode").arg(where));
        q.exec();
        while (q.next())
            ids.append(q.value(0).toInt());
        return ids;
    }

    // A QPointer turns null when the window is destroyed, and it is null from the start when SetUp
    // skips, so the delete in TearDown does no harm in either case.
    QPointer<inventory::TfrmQryDraftDly> window;
};

TEST_P(DraftListWindow, ListsTheDraftsOfItsConditions)
{
    ASSERT_GE(window->Query(), 0) << messages.all().toStdString();
    EXPECT_EQ(listed(), drafts());
    ASSERT_GE(drafts().size(), 2) << "the demonstration set keeps a sales draft and a receipt draft";
    // One bill type, then one partner and a number part.
    window->Conditions.set(btVchType, 11);
    ASSERT_GE(window->Query(), 0);
    EXPECT_EQ(listed(), drafts(QStringLiteral("billstyle = 11")));
    EXPECT_FALSE(listed().isEmpty());
    // Taken from the first sales draft while the list is still narrowed to that type.
    const QString number = sqlValue(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {listed().first()}).toString();
    window->Conditions.set(btVchType, QStringLiteral("0"));
    // Dropping the first character means a search that matched only from the start of the number
    // would miss the draft.
    window->Conditions.set(btBillNumber, number.mid(1)); // a part of it
    ASSERT_GE(window->Query(), 0);
    EXPECT_TRUE(listed().contains(drafts(QStringLiteral("billstyle = 11")).first()));
    // Without a receipt draft, value() falls back to -1, an id no row has, where first() would
    // fail on an empty list.
    EXPECT_FALSE(listed().contains(drafts(QStringLiteral("billstyle = 4")).value(0, -1)));
}

TEST_P(DraftListWindow, CopiesADraftIntoADraftOfTheChosenTypeButNeverAMoneyBill)
{
    ASSERT_GE(window->Query(), 0);
    // Makes the draft's row the current one, which the button handlers work on. When no row holds
    // the id the current row stays where it was, so the list must be queried first.
    auto select = [this](int draft) {
        for (int r = 1; r < window->GrdMain->Model().RowCount(); ++r)
            if (window->GrdMain->GetCell(kIdKind, r).toInt() == draft)
                window->GrdMain->SetCurrentRow(r);
    };
    int asked = 0;
    // Answers the choice of the bill type with 11 in place of a dialog and counts the calls, so
    // the test can tell whether the user was asked at all.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList&, const QString&) {
        ++asked;
        return routine == u"SelectVchType" ? QVariant(11) : QVariant();
    });
    // The runner is set outside the fixture and refers to the local counter, so it must be cleared
    // before that counter goes out of scope.
    const auto reset = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    // A receipt is a money bill: refused before the type is asked.
    const QList<int> receipts = drafts(QStringLiteral("billstyle = 4"));
    ASSERT_FALSE(receipts.isEmpty());
    select(receipts.first());
    window->btnCopyClick();
    EXPECT_TRUE(messages.contains(u"钱流单不能复制成草稿！")) << messages.all().toStdString();
    EXPECT_EQ(asked, 0);
    // Any other draft is copied into a new one and the list shows it.
    const QList<int> before = drafts();
    const QList<int> others = drafts(QStringLiteral("billstyle <> 4"));
    ASSERT_FALSE(others.isEmpty());
    select(others.first());
    window->btnCopyClick();
    // Still one in all: the refused receipt added none and this copy asked once.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(drafts().size(), before.size() + 1) << messages.all().toStdString();
    // The test makes no query of its own after the copy, so a match means the window refreshed
    // itself.
    EXPECT_EQ(listed(), drafts());
}

// 提交草稿 hands the chosen draft to the employee picked as its maker: a new
// draft of his, the original deleted only when the question was answered OK,
// and the list queried again.
TEST_P(DraftListWindow, SubmitsADraftToThePickedEmployeeAndDeletesTheOriginalOnlyWhenAsked)
{
    const QString employee = sqlValue(QStringLiteral("SELECT dataid FROM etion WHERE aCode = '004'")).toString();
    ASSERT_FALSE(employee.isEmpty());
    const QString employeeName = sqlValue(QStringLiteral("SELECT wh_mc FROM etion WHERE dataid = :p1"), {employee}).toString();
    struct Case {
        int answer;
        bool originalKept;
    };
    // Cancel comes first because it leaves the original in place; the OK pass then deletes a sales
    // draft. Each pass queries again, since the one before changed the drafts.
    for (const Case& c : {Case{forms::mrCancel, true}, Case{forms::mrOk, false}}) {
        ASSERT_GE(window->Query(), 0);
        const QList<int> sales = drafts(QStringLiteral("billstyle = 11"));
        ASSERT_FALSE(sales.isEmpty());
        const int draft = sales.first();
        for (int r = 1; r < window->GrdMain->Model().RowCount(); ++r)
            if (window->GrdMain->GetCell(kIdKind, r).toInt() == draft)
                window->GrdMain->SetCurrentRow(r);
        const QList<int> before = drafts();
        // Without this the success message of the first pass would satisfy the check in the
        // second.
        messages.shown.clear();
        messages.answers = {c.answer};
        // Has to be set up before the click, because the picker runs modally inside the handler
        // and the test gets no control until it closes.
        test::whenModal<basedata::TfrmBaseSelect>([&](basedata::TfrmBaseSelect& w) {
            w.edtFind->setText(employeeName);
            w.btnFind->click();
            w.MainGrid->SetCurrentRow(1);
            w.btnSelect->click();
        });
        window->btnCheckDraftClick();
        EXPECT_TRUE(messages.contains(u"提交草稿成功！")) << messages.all().toStdString();
        // The new draft is what remains after taking away the ids known before. An original that
        // was deleted is absent from both the new list and the result, so the count stays one.
        QList<int> added = drafts();
        for (int d : before)
            added.removeAll(d);
        ASSERT_EQ(added.size(), 1) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZDR FROM sd_lead WHERE dcode = :p1"), {added.first()}).toString().trimmed(), employee);
        EXPECT_EQ(drafts().contains(draft), c.originalKept);
        EXPECT_EQ(listed(), drafts()) << "the list queried again";
    }
}

TEST_P(DraftListWindow, PostsTheChosenDraftAndListsAgainOnTheBillWindowsNotice)
{
    ASSERT_GE(window->Query(), 0);
    const QList<int> sales = drafts(QStringLiteral("billstyle = 11"));
    ASSERT_FALSE(sales.isEmpty());
    const int draft = sales.first();
    // Grid rows count from 1, so 0 stands for a draft that was not found.
    int row = 0;
    for (int r = 1; r < window->GrdMain->Model().RowCount(); ++r)
        if (window->GrdMain->GetCell(kIdKind, r).toInt() == draft)
            row = r;
    ASSERT_GT(row, 0);
    window->GrdMain->SetCurrentRow(row);
    // Counted beforehand so the test can tell a posted draft from one that was merely deleted:
    // both vanish from the drafts, but only posting raises this number.
    const int postedBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND billstyle = 11")).toInt();
    // Answers the question asked while posting; it must be queued before the click.
    messages.answers = {forms::mrOk};
    window->btnPostClick();
    EXPECT_FALSE(drafts().contains(draft)) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND billstyle = 11")).toInt(), postedBefore + 1);
    EXPECT_FALSE(listed().contains(draft)) << "the list queried again on the notice";
    EXPECT_EQ(listed(), drafts());
}

// {act succeeds per draft, answers after failures, done, stopped at}
struct RunCase {
    // Indexed by draft id less one: the second entry is the outcome for the draft with id 2.
    QList<bool> succeeds;
    // One answer for each failure, used up in order; true goes on, false cancels the run.
    QList<bool> goOn;
    int done;
    // The id of the draft the run stopped at, or 0 when it reached the end.
    int stoppedAt;
};

TEST(DraftRuns, CountWhatWasDoneAndStopAtTheFirstCancel)
{
    const RunCase cases[] = {
        {{true, false, true}, {true}, 2, 0},  // one fails, OK: the run goes on
        {{true, false, true}, {false}, 1, 2}, // one fails, Cancel: stops at it
        {{false, false}, {true, true}, 0, 0}, // every one fails
    };
    for (const RunCase& c : cases) {
        QList<inventory::DraftRow> rows;
        for (int i = 0; i < c.succeeds.size(); ++i)
            rows.append({i + 1, 11, QString()});
        // If this row were not skipped, its lookup at index -1 would fall back to success and the
        // first case would count 3 done, not 2.
        rows.append({0, 11, QStringLiteral("no id: skipped")});
        // A copy, because the callback below takes the answers off the list one by one.
        QList<bool> answers = c.goOn;
        const inventory::DraftRun run = inventory::runOverDrafts(
            rows, [&](const inventory::DraftRow& r) { return c.succeeds.value(r.id - 1, true); },
            [&](const inventory::DraftRow&) { return answers.isEmpty() ? true : answers.takeFirst(); });
        // First case: draft 1 succeeds, 2 fails and is answered OK, 3 succeeds, so 2 done. Second
        // case: the Cancel at draft 2 leaves 1 done and draft 3 untouched.
        EXPECT_EQ(run.done, c.done);
        EXPECT_EQ(run.stopped, c.stoppedAt != 0);
        EXPECT_EQ(run.stoppedAt, c.stoppedAt);
    }
    // With an empty last field the draft is shown as bill type and id, type first although the id
    // comes first in the struct.
    EXPECT_EQ((inventory::DraftRow{7, 11, QString()}.displayText()), QStringLiteral("11:7"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DraftListWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
