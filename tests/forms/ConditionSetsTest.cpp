// The condition sets of the common queries and the checks of their
// required entries, with the account set's real texts and messages.
#include "forms/FormsFixture.h"

#include "forms/base/core/FrameworkServices.h"
#include "forms/conditions/core/ConditionSets.h"

using namespace ledra;
using namespace ledra::forms;
using ledra::test::TestEngine;

namespace {

// One item as "kind:control[options][!required][#caption][=datatype]".
QString describe(const TConditionItem& i)
{
    // The kind is written as its number, so the expected strings below pin the numeric values and
    // a renumbered enumeration makes them differ.
    QString s = QString::number(int(i.BasicType)) + u':';
    switch (i.ControlType) {
    case TCondControl::ButtonEdit:
        s += u"edit";
        break;
    case TCondControl::PlainEdit:
        s += u"plain";
        break;
    case TCondControl::Date:
        s += u"date";
        break;
    case TCondControl::CheckBox:
        s += u"check";
        break;
    // A control type without a word of its own appears as its number, so an unexpected one still
    // gives a readable difference.
    default:
        s += QString::number(int(i.ControlType));
    }
    const bool cls = i.SelectOptions.testFlag(TBaseSelectOption::bopSelectClass);
    const bool all = i.SelectOptions.testFlag(TBaseSelectOption::bopAllSelect);
    // Neither flag adds nothing; otherwise the brackets name exactly the flags that are set, as in
    // "[class]", "[all]" or "[class+all]".
    if (cls || all)
        s += cls && all ? u"[class+all]"_qs : cls ? u"[class]"_qs : u"[all]"_qs;
    if (i.Required)
        s += u'!';
    // Zero means that the item has no caption number of its own, so nothing is added.
    if (i.CustomCaptionNo)
        s += u'#' + QString::number(i.CustomCaptionNo);
    // A check box is described without its data type, so "20:check#2863" ends with the caption
    // number.
    if (i.ControlType != TCondControl::CheckBox)
        s += u'=' + QString::number(int(i.DataType));
    // For example, a button edit of kind 7 with both options, caption 1473 and data type 5 gives
    // "7:edit[class+all]#1473=5".
    return s;
}

// Puts the title number and the image index before the items, which keep their order: a set with
// title 1229, image 0 and two date items reads "1229/0: 17:date=0 18:date=0".
QString describe(const TCondition& c)
{
    QStringList items;
    for (const TConditionItem& i : c.Items)
        items.append(describe(i));
    // The item text is inserted last, so nothing in it can be taken for a place marker by a later
    // arg call.
    return QStringLiteral("%1/%2: %3").arg(c.TitleNo).arg(c.ImageIndex).arg(items.join(u' '));
}

TEST(ConditionSets, TheTwentyOneSetsOfTheCommonQueries)
{
    // The position in this list counts too: it is compared index by index with all(), so a new set
    // must be entered here at the same place.
    const QList<std::pair<const char*, const char*>> expected = {
        {"CondProductSupplierDates", "1230/1: 2:edit=5 4:edit=5 17:date=0 18:date=0"},
        {"CondDates", "1229/0: 17:date=0 18:date=0"},
        {"CondProductDates", "1230/1: 2:edit[class+all]=5 17:date=0 18:date=0"},
        {"CondOneProductDates", "1230/1: 2:edit!=5 17:date=0 18:date=0"},
        {"CondOneCustomerDates", "3354/1: 5:edit!=5 17:date=0 18:date=0"},
        {"CondPartnerDates", "3354/1: 3:edit=5 17:date=0 18:date=0"},
        {"CondStockScope", "1008/1: 2:edit[class+all]=5 7:edit[class+all]=5 9:edit[class+all]=5 8:edit[class+all]=5"},
        {"CondDatesDeptEmployee", "1008/3: 17:date=0 18:date=0 9:edit[class+all]=5 7:edit[class+all]=5"},
        {"CondDatesAccountEmployee", "1008/3: 17:date=0 18:date=0 1:edit[class+all]=5 7:edit[class+all]=5"},
        {"CondDatesAccountDept", "1008/3: 17:date=0 18:date=0 1:edit[class+all]=5 9:edit[class+all]=5"},
        {"CondDatesOneWarehouse", "1008/3: 17:date=0 18:date=0 8:edit!=5"},
        {"CondSalesScope",
         "1008/1: 5:edit[class+all]=5 2:edit[class+all]=5 9:edit[class+all]=5 7:edit[class+all]#1473=5 "
         "8:edit[class+all]=5 17:date=0 18:date=0"},
        {"CondWarehouseDate", "1008/1: 8:edit[class]=5 16:date=6"},
        {"CondBlockNo", "1008/1: 2:edit[class+all]=5 41:plain#1410=5 17:date=6 18:date=6 20:check#2863"},
        {"CondSerialNumber",
         "1057/0: 41:plain#1312=5 2:edit[class+all]=5 3:edit[class+all]=5 8:edit[class+all]=5 "
         "7:edit[all]=5 42:check#2863"},
        {"CondNameDate", "3139/0: 35:plain=5 16:date=6"},
        {"CondSerialNumberDates",
         "1057/0: 41:plain#1312=5 2:edit[class+all]=5 3:edit[class+all]=5 8:edit[class+all]=5 "
         "7:edit[class+all]=5 17:date=6 18:date=6"},
        {"CondStockDetailLedger", "1057/0: 8:edit[class+all]=5 2:edit[class]!=5 17:date=0 18:date=0"},
        {"CondSalesTrendScope",
         "1057/0: 5:edit[class+all]=5 2:edit[class+all]=5 9:edit[class+all]=5 8:edit[class+all]=5 "
         "7:edit[class+all]=5"},
        {"CondPurchaseTrendScope",
         "1057/0: 4:edit[class+all]=5 2:edit[class+all]=5 9:edit[class+all]=5 8:edit[class+all]=5 "
         "7:edit[class+all]=5"},
        {"CondEmployeePerformance", "1057/0: 17:date=0 18:date=0 5:edit[class+all]=5 9:edit[class+all]=5"},
    };
    const auto all = conditionSets().all();
    // The loop indexes both lists with one counter, so unequal lengths have to end the test first.
    ASSERT_EQ(all.size(), expected.size());
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].first, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(describe(*all[i].second), QString::fromLatin1(expected[i].second)) << expected[i].first;
        // A first item that creates no control would leave the window with nothing to put the
        // focus on.
        EXPECT_TRUE(all[i].second->Items.first().createsControl()) << "the first item takes the focus";
    }
}

TEST(ConditionSets, OnlyAChoiceControlWithItsChoicesCreatesSomething)
{
    // A new item has an empty choice list, which is the state the first three checks rely on.
    TConditionItem group;
    group.ControlType = TCondControl::RadioGroup;
    // Copied before the choices are added, so the combo box also starts without any and gets its
    // own list below.
    TConditionItem combo = group;
    combo.ControlType = TCondControl::ComboBox;
    TConditionItem unknown;
    // The cast produces a control type for which nothing is created.
    unknown.ControlType = TCondControl(5);
    EXPECT_FALSE(group.createsControl());
    EXPECT_FALSE(combo.createsControl());
    EXPECT_FALSE(unknown.createsControl());
    // A single choice is enough; what counts is that the list is no longer empty.
    group.ItemList = QStringList{u"a"_qs};
    combo.ItemList = group.ItemList;
    EXPECT_TRUE(group.createsControl());
    EXPECT_TRUE(combo.createsControl());
}

// Needs a client because refusals are worded with the account set's captions and messages. No
// message recorder is required: the check returns its refusal to the caller instead of showing it.
class RequiredConditions : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = &test::loggedInClient(GetParam());
        services = std::make_unique<FrameworkServices>(*client->dm);
    }
    test::ClientWithServer* client = nullptr;
    std::unique_ptr<FrameworkServices> services;
};

TEST_P(RequiredConditions, AnEmptyRequiredEntryIsRefusedByItsKind)
{
    // Builds an item with just the three fields these cases vary; everything else keeps its
    // default.
    auto required = [](TBasicType kind, TCondDataType type) {
        TConditionItem i;
        i.BasicType = kind;
        i.DataType = type;
        i.Required = true;
        return i;
    };
    struct Case {
        const char* what;
        TConditionItem item;
        QVariant value;
        int message; // 0: accepted
    };
    // For id kinds "00000" stands for all records and counts as no choice, just like an empty
    // text. Numbers are refused when they are practically zero, so 0.000001 fails while -2.5
    // passes: the sign plays no part. Dates pass even when empty.
    const QList<Case> cases = {
        {"an id kind left empty", required(btKtype, TCondDataType::dtString), u""_qs, kRequiredChoiceMessage},
        {"an id kind of all records", required(btKtype, TCondDataType::dtString), u"00000"_qs, kRequiredChoiceMessage},
        {"an id kind with a record", required(btKtype, TCondDataType::dtString), u"00001"_qs, 0},
        {"a number that is zero", required(btQty, TCondDataType::dtQty), u"0.000001"_qs, kRequiredNumberMessage},
        {"a negative number", required(btQty, TCondDataType::dtQty), -2.5, 0},
        {"an integer of the integer kinds", required(btRowCount, TCondDataType::dtIntegerPlus), 0, kRequiredNumberMessage},
        {"an empty text", required(btFullName, TCondDataType::dtString), u""_qs, kRequiredChoiceMessage},
        {"a text", required(btFullName, TCondDataType::dtString), u"甲"_qs, 0},
        {"a date is never checked", required(btDate, TCondDataType::dtDate), u""_qs, 0},
    };
    for (const Case& c : cases) {
        TCondition set;
        TConditionItem optional = c.item;
        optional.Required = false;
        // Both items have the same kind and so read the same slot. The optional one comes first,
        // so a refusal at index 1 proves that it was passed over although its value is just as
        // unacceptable.
        set.Items = {optional, c.item};
        TConditions conditions;
        conditions.set(c.item.BasicType, c.value);
        const auto refusal = firstRequiredRefusal(set, conditions, *services);
        // An accepted entry gives no refusal at all, which is mapped to 0 here to match the table.
        EXPECT_EQ(refusal ? refusal->messageNo : 0, c.message) << c.what;
        if (refusal) {
            EXPECT_EQ(refusal->itemIndex, 1) << c.what;
        }
    }
}

TEST_P(RequiredConditions, TheRefusalNamesTheCaptionInTheServersMessage)
{
    TConditions conditions;
    // The conditions are empty, and the warehouse is the set's only required item, after two
    // optional dates, so the refusal can only come from it.
    const auto refusal = firstRequiredRefusal(conditionSets().CondDatesOneWarehouse, conditions, *services);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageNo, 1004);
    const QString format = services->GetServerMessage(1004);
    // Without the placeholder the replacement below would change nothing, and the test would no
    // longer show that the caption is inserted.
    ASSERT_TRUE(format.contains(u"%s")) << format.toStdString();
    QString expected = format;
    // The kind's caption is trimmed here because the refusal text is expected to carry it without
    // surrounding blanks.
    expected.replace(u"%s"_qs, services->kindCaption(btKtype).trimmed());
    EXPECT_EQ(requiredRefusalText(*refusal, *services), expected);

    // A custom caption number names the entry by its text.
    TCondition custom;
    TConditionItem i;
    i.BasicType = btEtype;
    i.Required = true;
    i.DataType = TCondDataType::dtString;
    // This number takes precedence over the employee kind's own caption, so the refusal must carry
    // library text 1473.
    i.CustomCaptionNo = 1473;
    custom.Items = {i};
    const auto named = firstRequiredRefusal(custom, conditions, *services);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->caption, services->GetLibString(1473));
}

TEST(ConditionDates, SavedDatesAreKeptByKind)
{
    // A reference to state shared by the whole program, so the saves below change what later code
    // would read; the copy on the next line allows it to be put back.
    SavedConditionDates& saved = savedConditionDates();
    const SavedConditionDates before = saved;
    // Begin and end date each have a place of their own. The third save goes to the common place,
    // which btProDate reads below without ever having been saved itself.
    saveDateFor(btDateBegin, u"2024-01-01"_qs);
    saveDateFor(btDateEnd, u"2024-01-31"_qs);
    saveDateFor(btDate, u"2024-02-15"_qs);
    EXPECT_EQ(savedDateFor(btDateBegin), u"2024-01-01");
    EXPECT_EQ(savedDateFor(btDateEnd), u"2024-01-31");
    EXPECT_EQ(savedDateFor(btDate), u"2024-02-15");
    EXPECT_EQ(savedDateFor(btProDate), u"2024-02-15") << "every other kind shares the other date";
    // The checks above do not stop the test when they fail, so this restore is reached in that
    // case too.
    saved = before;
}

// Only the tests of RequiredConditions are repeated per engine; the plain tests in this file run
// once and need no server.
INSTANTIATE_TEST_SUITE_P(Engines, RequiredConditions, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);

} // namespace
