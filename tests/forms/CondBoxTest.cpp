// The condition box offscreen: built from a set, the first control focused,
// required entries refused with the server's message before anything is
// handed back, "all records" for empty picks, and saved dates.
#include "forms/FormsFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "forms/conditions/TfrmCondBox.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

using namespace ledra;
using namespace ledra::controls;
using namespace ledra::forms;
using ledra::test::TestEngine;

namespace {

// The saved dates are shared by all boxes of the run. The fixture therefore keeps the earlier
// dates, starts each test with none and puts the old ones back afterwards, so that the order of
// the tests does not matter.
class CondBox : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = &test::loggedInClient(GetParam());
        savedBefore = savedConditionDates();
        // Saved dates take precedence over a box's own slots, so leftovers would change which
        // dates a box opens on.
        savedConditionDates() = {};
    }
    void TearDown() override { savedConditionDates() = savedBefore; }
    client::TdmClient& dm() { return *client->dm; }

    // Finds the first control that has both the class T and the kind. A control of that kind but
    // another class does not count, and the result is then null.
    template <typename T> static T* controlOf(const TfrmCondBox& box, TBasicType kind)
    {
        for (QWidget* c : box.createdControls())
            if (auto* t = qobject_cast<T*>(c); t && t->Binding().BasicType == kind)
                return t;
        return nullptr;
    }

    test::ClientWithServer* client = nullptr;
    test::ScriptedMessages messages;
    SavedConditionDates savedBefore;
};

TEST_P(CondBox, ABoxIsBuiltFromItsSet)
{
    struct Case {
        const TCondition* set;
        int controls;
        bool dateBox;
    };
    const ConditionSets& sets = conditionSets();
    const QList<Case> cases = {
        {&sets.CondDatesOneWarehouse, 3, true},
        {&sets.CondStockScope, 4, false},
        {&sets.CondBlockNo, 5, true},
        {&sets.CondSalesScope, 7, true},
    };
    for (const Case& c : cases) {
        TfrmCondBox box(dm(), *c.set);
        box.show();
        // Focus, visibility and positions are settled only after the pending events have run.
        QApplication::processEvents();
        EXPECT_EQ(box.createdControls().size(), c.controls) << box.GetTitle().toStdString();
        EXPECT_EQ(box.cbxSaveDate->isVisible(), c.dateBox) << box.GetTitle().toStdString();
        EXPECT_EQ(box.GetTitle(), dm().GetLibString(c.set->TitleNo));
        EXPECT_EQ(box.windowTitle(), box.GetTitle());
        QWidget* focused = box.focusWidget();
        // Some controls are composed of a caption and an inner edit, so the focus may be on a
        // child of the first control.
        EXPECT_TRUE(focused && (focused == box.firstControl() || box.firstControl()->isAncestorOf(focused)))
            << "the first control takes the focus";
        // The controls stand in one column, 10 pixels apart.
        for (int i = 1; i < box.createdControls().size(); ++i) {
            const QWidget* a = box.createdControls()[i - 1];
            const QWidget* b = box.createdControls()[i];
            // For example, a control at y 20 with height 24 puts the next one at 54.
            EXPECT_EQ(b->y(), a->y() + a->height() + 10);
            EXPECT_EQ(b->x(), 135);
        }
        box.reject();
    }

    // A plain edit has no pick button; a choice control without choices
    // takes no room.
    TCondition own = sets.CondNameDate;
    // Added to a copy, so the shared set stays as it is. No choices are given, which is the case
    // under test.
    TConditionItem group;
    group.BasicType = btLMode;
    group.ControlType = TCondControl::RadioGroup;
    own.Items.insert(1, group);
    own.Title = u"自己的条件"_qs;
    TfrmCondBox box(dm(), own);
    box.show();
    // The radio group is not among the created controls; only the two entries of the set itself
    // are.
    EXPECT_EQ(box.createdControls().size(), 2);
    EXPECT_EQ(box.GetTitle(), u"自己的条件");
    auto* name = controlOf<TLabelBtnEdit>(box, btFullName);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->BtnVisible());
    box.reject();
}

TEST_P(CondBox, ARequiredEntryLeftEmptyKeepsTheBoxOpenWithTheServersMessage)
{
    TConditions conditions;
    TfrmCondBox box(dm(), conditionSets().CondDatesOneWarehouse);
    box.Conditions = conditions;
    box.show();
    // The box is shown and not run modally, so a refused OK can be checked right here: still
    // visible, and no result yet.
    box.btnOKClick();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.result(), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    QString expected = dm().GetServerMessage(1004);
    // The server's text has a placeholder for the entry's name; the caption is trimmed before it
    // goes in.
    expected.replace(u"%s"_qs, box.services().kindCaption(btKtype).trimmed());
    EXPECT_EQ(messages.last(), expected);

    // With a warehouse the box closes with OK.
    auto* warehouse = controlOf<TLabelBtnEdit>(box, btKtype);
    ASSERT_NE(warehouse, nullptr);
    warehouse->SetText(u"一号仓"_qs);
    // The id is what counts as the entry and what reaches the slot; the text is only shown.
    warehouse->SetTypeid(u"00001"_qs);
    box.btnOKClick();
    EXPECT_EQ(box.result(), int(QDialog::Accepted));
    EXPECT_EQ(box.Conditions.text(btKtype), u"00001");
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_P(CondBox, EmptyPicksMeanAllRecordsAndTheCallerGetsTheArrayOnlyWithOK)
{
    TConditions conditions;
    conditions.set(btDateBegin, u"2024-02-01"_qs);
    conditions.set(btDateEnd, u"2024-02-29"_qs);
    // No control of this box belongs to the slot, so it must come back untouched.
    conditions.set(btCustom09, u"stays"_qs);
    // Cancel hands nothing back.
    QTimer::singleShot(0, [] {
        // ShowCondBox blocks in its own event loop. The timer is queued before the call and fires
        // inside that loop, where the box is the active modal window.
        if (auto* box = qobject_cast<TfrmCondBox*>(QApplication::activeModalWidget()))
            box->btnCancelClick();
    });
    // A copy, so that the array after Cancel can be compared with the untouched one.
    TConditions cancelled = conditions;
    EXPECT_FALSE(ShowCondBox(dm(), cancelled, conditionSets().CondProductDates, TUnitType::utJxc));
    EXPECT_EQ(cancelled, conditions);

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<TfrmCondBox*>(QApplication::activeModalWidget()))
            box->btnOKClick();
    });
    ASSERT_TRUE(ShowCondBox(dm(), conditions, conditionSets().CondProductDates, TUnitType::utJxc));
    // The product was left empty, and the caller gets the id for all records instead of an empty
    // slot.
    EXPECT_EQ(conditions.text(btPtype), kAllRecordsId);
    EXPECT_EQ(conditions.text(btDateBegin), u"2024-02-01");
    EXPECT_EQ(conditions.text(btDateEnd), u"2024-02-29");
    EXPECT_EQ(conditions.text(btCustom09), u"stays");
}

TEST_P(CondBox, SavedDatesReachTheNextBoxOfTheRun)
{
    TConditions conditions;
    conditions.set(btDateBegin, u"2024-03-01"_qs);
    conditions.set(btDateEnd, u"2024-03-31"_qs);
    {
        // This scope destroys the first box, so the next one can get the dates only from the saved
        // ones.
        TfrmCondBox box(dm(), conditionSets().CondDates);
        box.Conditions = conditions;
        box.show();
        box.cbxSaveDate->setChecked(true);
        box.btnOKClick();
        ASSERT_EQ(box.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(savedConditionDates().begin, u"2024-03-01");
    EXPECT_EQ(savedConditionDates().end, u"2024-03-31");

    // Another window's box, with other dates in its slots, opens on them.
    TConditions other;
    // Dates of another year, to show that the saved ones win over the slots.
    other.set(btDateBegin, u"2025-01-01"_qs);
    other.set(btDateEnd, u"2025-01-31"_qs);
    TfrmCondBox next(dm(), conditionSets().CondDatesDeptEmployee);
    next.Conditions = other;
    next.show();
    EXPECT_EQ(controlOf<TLabelDate>(next, btDateBegin)->date(), QDate(2024, 3, 1));
    EXPECT_EQ(controlOf<TLabelDate>(next, btDateEnd)->date(), QDate(2024, 3, 31));
    // The slots are rewritten as soon as the box is shown, before any OK.
    EXPECT_EQ(next.Conditions.text(btDateBegin), u"2024-03-01");

    // Unticked, OK saves nothing.
    controlOf<TLabelDate>(next, btDateBegin)->setDate(QDate(2025, 6, 1));
    next.btnOKClick();
    ASSERT_EQ(next.result(), int(QDialog::Accepted)) << messages.all().toStdString();
    EXPECT_EQ(next.Conditions.text(btDateBegin), u"2025-06-01");
    // The box's own slot took the June date, while the saved begin is still the one from March.
    EXPECT_EQ(savedConditionDates().begin, u"2024-03-01");
}

// Each test runs on both engines and is named after the one it uses.
INSTANTIATE_TEST_SUITE_P(Engines, CondBox, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);

} // namespace
