// The procedure protocol of the windows against a real server: slots become
// named parameters, outputs flow back into slots, refusals are shown once
// with the server's texts, and a lost connection reaches the caller.
#include "forms/FormsFixture.h"

#include "session/ClientDataSet.h"
#include "common/numeric/Decimal.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/base/core/FrameworkServices.h"
#include "protocol/client/ServerConnection.h"
#include "support/TempDir.h"

#include <QtCore/QSet>

#include <functional>

using namespace ledra;
using namespace ledra::forms;
using ledra::test::TestEngine;

namespace {

// The procedure behind every run in these tests, since its mode parameter covers both outcomes:
// mode 1 succeeds with outputs, and mode 2 with the date 1900-01-01 is refused with -1.
constexpr char16_t kPeriodProc[] = u"X_HQ_Pidorday;1";

// Runs each test once per engine on the shared logged-in client. The client belongs to the map in
// FormsFixture.h, so the pointer must not be deleted here, and the services refer to its data
// module and must not outlive it.
class ConditionProcedures : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        // Besides returning the client, this call makes its data module the area's current one
        // each time, which matters when the previous test used the other engine.
        client = &test::loggedInClient(GetParam());
        services = std::make_unique<FrameworkServices>(*client->dm);
    }
    test::ClientWithServer* client = nullptr;
    std::unique_ptr<FrameworkServices> services;
    test::ScriptedMessages messages;
};

TEST_P(ConditionProcedures, EveryFilledSlotIsOneNamedParameter)
{
    // A new window: every kind that has a parameter name takes part with an
    // empty text, each name once.
    TConditions fresh;
    const ConditionParameters all = conditionParameters(fresh, *services);
    QSet<QString> distinct;
    // The expected set is built from the services' own names, trimmed and lower-cased, so a name
    // shared by several kinds counts once and a kind with a blank name does not count.
    for (int k = 0; k < kConditionCount; ++k)
        if (!services->paramName(k).trimmed().isEmpty())
            distinct.insert(services->paramName(k).trimmed().toLower());
    // Without this floor the next comparison would also pass on a name table that was never
    // loaded, with 0 names on both sides.
    EXPECT_GT(distinct.size(), 100);
    EXPECT_EQ(all.names.size(), distinct.size());
    for (const QVariant& v : all.values)
        EXPECT_EQ(v, QVariant(QString()));

    struct Case {
        const char* what;
        std::function<void(TConditions&)> fill;
        QString name;
        QVariant expected; // invalid: the name is not sent
    };
    // Each case starts from a new window, changes it through its fill function and then looks for
    // one parameter name. The braces in the Null case give an invalid QVariant, which the loop
    // reads as "this name must be absent".
    const QList<Case> cases = {
        {"a Null slot sends nothing", [](TConditions& c) { c.setNull(btDateBegin); }, QStringLiteral("@szBeginDate"), {}},
        {"a value goes under the kind's name", [](TConditions& c) { c.set(btDateEnd, u"2024-03-31"_qs); }, QStringLiteral("@szEndDate"),
         u"2024-03-31"_qs},
        // Customer, supplier and partner share "@szdcid": a filled later
        // slot is not hidden by an empty earlier one.
        {"a filled shared name beats an empty one", [](TConditions& c) { c.set(btCType, u"00001"_qs); }, QStringLiteral("@szdcid"),
         u"00001"_qs},
        {"the first filled slot of a shared name wins",
         [](TConditions& c) {
             // btBtype is the first kind that carries the shared name, so its 00007 is expected
             // and the 00001 of btCType must not replace it.
             c.set(btBtype, u"00007"_qs);
             c.set(btCType, u"00001"_qs);
         },
         QStringLiteral("@szdcid"), u"00007"_qs},
        {"numbers keep their type", [](TConditions& c) { c.set(btLMode, 3); }, QStringLiteral("@lMode"), 3},
    };
    for (const Case& c : cases) {
        TConditions conditions;
        c.fill(conditions);
        const ConditionParameters p = conditionParameters(conditions, *services);
        // This search is case-sensitive, so it also checks the spelling in which the name is sent.
        const qsizetype at = p.names.indexOf(c.name);
        if (!c.expected.isValid()) {
            EXPECT_EQ(at, -1) << c.what;
            continue;
        }
        // Names and values are parallel lists. The test has to stop on -1 here, because the next
        // line uses the position as an index.
        ASSERT_GE(at, 0) << c.what;
        EXPECT_EQ(p.values[at], c.expected) << c.what;
    }
}

TEST_P(ConditionProcedures, ExecProcWritesOutputsIntoTheSlotsOfTheirNames)
{
    TConditions c;
    c.set(btLMode, 1); // the current period
    // No output parameter belongs to this slot, so its text shows that writing the outputs back
    // leaves other slots alone.
    c.set(btCustom05, u"kept"_qs);
    controls::TParams outputs;
    ASSERT_EQ(execConditionProc(*services, QString::fromUtf16(kPeriodProc), c, &outputs), 0) << messages.all().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(c.text(btDateBegin), client->dm->GetCurPeriodBegin());
    EXPECT_EQ(c.text(btDateEnd), client->dm->GetCurPeriodEnd());
    // "@lPeriod" is the name of no kind: it lands in slot 0.
    EXPECT_EQ(c.integer(btNo), client->dm->GetAccPeriod());
    EXPECT_EQ(c.text(btCustom05), u"kept");
    // The caller's copy keeps the output under its own name, even though no slot has that name.
    EXPECT_NE(outputs.FindParam(u"@lPeriod"), nullptr);
}

TEST_P(ConditionProcedures, ARefusedExecProcShowsTheServersMessageOnceAndLeavesTheSlots)
{
    TConditions c;
    c.set(btLMode, 2); // the period of a date
    c.set(btDateBegin, u"1900-01-01"_qs);
    // An accepted run writes the period's end into this slot, so a text that is no date would
    // reveal outputs being written in spite of the refusal.
    c.set(btDateEnd, u"untouched"_qs);
    // Copied after the slots are filled, so the comparison at the end covers the inputs as well as
    // the slots that outputs would reach.
    const TConditions before = c;
    EXPECT_EQ(execConditionProc(*services, QString::fromUtf16(kPeriodProc), c), -1);
    // This must stop the test when nothing was shown, because the checks below take the first and
    // last message of the list.
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    // The message number is the return code without its sign: -1 leads to server message 1.
    EXPECT_EQ(messages.last(), client->dm->GetServerMessage(1));
    // Two empty texts would also compare equal, so the message has to be shown to have content.
    EXPECT_FALSE(messages.last().isEmpty());
    EXPECT_EQ(messages.shown.first().kind, TMsgKind::mkInformation);
    EXPECT_EQ(c, before);
}

TEST_P(ConditionProcedures, QueryRefusalsAreWordedByTheWindowKind)
{
    const QString m1 = services->GetServerMessage(1);
    const QString m2106 = services->GetServerMessage(2106);
    const QString lead = services->GetLibString(3046);
    // Blank texts would make the expected strings below meaningless, so the test ends here if the
    // account set lacks them.
    ASSERT_FALSE(m2106.isEmpty());
    ASSERT_FALSE(lead.isEmpty());
    struct Case {
        int code;
        RefusalStyle style;
        QString expected;
    };
    // The dialog style shows message 2106 alone for -2106, but for -1 it puts library text 3046
    // and the number 1 in front of message 1. The extended style treats both codes alike: the
    // signed code, a colon and the message.
    const QList<Case> cases = {
        {-2106, RefusalStyle::Dialog, m2106},
        {-1, RefusalStyle::Dialog, lead + u" (1)："_qs + m1},
        {-2106, RefusalStyle::Extended, u"-2106: "_qs + m2106},
        {-1, RefusalStyle::Extended, u"-1: "_qs + m1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryRefusalText(c.code, c.style, *services), c.expected) << c.code << " " << int(c.style);
}

TEST_P(ConditionProcedures, AQueryRunReportsItsRefusalAndTheExtendedRunClosesTheRows)
{
    for (const RefusalStyle style : {RefusalStyle::Dialog, RefusalStyle::Extended}) {
        // Both styles run within one test and share the message recorder, so without clearing it
        // the second pass would count two messages.
        messages.shown.clear();
        TConditions c;
        c.set(btLMode, 2);
        c.set(btDateBegin, u"1900-01-01"_qs);
        client::ClientDataSet rows;
        // Both styles return the same code. They differ in the wording of the message and in
        // whether the row set stays open.
        EXPECT_EQ(runConditionQuery(*services, QString::fromUtf16(kPeriodProc), c, rows, style), -1);
        ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
        EXPECT_EQ(messages.last(), queryRefusalText(-1, style, *services));
        // After a refusal the dialog style leaves the row set open, while the extended style
        // closes it.
        EXPECT_EQ(rows.active(), style == RefusalStyle::Dialog);
    }
}

TEST_P(ConditionProcedures, AQueryRunBringsRowsAndOutputsBack)
{
    client::ClientDataSet rows;
    TConditions c;
    c.set(btLMode, 1);
    controls::TParams outputs;
    // The same procedure as in the execution test, now run as a query: the outputs still reach the
    // slots, and the rows arrive in addition.
    ASSERT_EQ(runConditionQuery(*services, QString::fromUtf16(kPeriodProc), c, rows, RefusalStyle::Dialog, &outputs), 0)
        << messages.all().toStdString();
    EXPECT_TRUE(rows.active());
    EXPECT_EQ(c.text(btDateBegin), client->dm->GetCurPeriodBegin());
    EXPECT_EQ(c.integer(btNo), client->dm->GetAccPeriod());
    // The copy of the outputs holds the converted values.
    const controls::TParam* period = outputs.FindParam(u"@lPeriod");
    // The pointer is null when no output has that name, so this must stop the test before the
    // value is read.
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->Value.toInt(), client->dm->GetAccPeriod());
}

TEST_P(ConditionProcedures, ConditionIdToNameAsksTheServerOnlyWhenItMust)
{
    struct Case {
        int kind;
        QString id;
        QString expected;
        // Used twice: it selects the tolerant check on the connected client, and it decides
        // whether the unconnected one must throw or answer.
        bool asksServer;
    };
    // The same id can fall on either side. "00000" is answered locally for customers and
    // suppliers, but for products and warehouses it needs the server, whereas the 99999 warehouse
    // ids here are local.
    const QList<Case> cases = {
        {btCType, u"00000"_qs, u"所有客户"_qs, false},
        {btStype, u"00000"_qs, u"所有供应商"_qs, false},
        {btKType2, u"9999900003"_qs, u"代销业务仓库"_qs, false},
        {btKtype, u"9999900001"_qs, u"发货业务仓库"_qs, false},
        {btDateBegin, u"2024-01-01"_qs, u"2024-01-01"_qs, false}, // no id kind
        {btPtype, u"  "_qs, u"  "_qs, false},
        {btPtype, u"00000"_qs, u"商品"_qs, true},
        {btKtype, u"00000"_qs, u"仓库"_qs, true},
        {btPtype, u"99999"_qs, u"99999"_qs, true}, // unknown: the id itself
    };
    for (const Case& c : cases) {
        if (!c.asksServer) {
            EXPECT_EQ(services->ConditionIdToName(c.kind, c.id), c.expected) << c.kind << " " << c.id.toStdString();
            continue;
        }
        // The server's name look-up needs the base-data procedures; an
        // account set without them refuses, which still shows it was asked.
        try {
            // Only a server error that names the look-up procedure is accepted in place of the
            // expected text; a different exception type is not caught and fails the test.
            EXPECT_EQ(services->ConditionIdToName(c.kind, c.id), c.expected) << c.kind << " " << c.id.toStdString();
        } catch (const ServerError& e) {
            EXPECT_TRUE(e.message().contains(u"Jb_HQ_wh_mcid")) << e.message().toStdString();
        }
    }

    // Without a connection the ones that need no server still answer.
    test::TempDir folder;
    // This data module never logs in. The folder is declared before it and therefore outlives it.
    client::TdmClient offline(folder.path());
    FrameworkServices unconnected(offline);
    for (const Case& c : cases) {
        // Any look-up that reaches for the server must throw here, so a local answer that began to
        // use the connection would be noticed.
        if (c.asksServer)
            EXPECT_THROW(unconnected.ConditionIdToName(c.kind, c.id), client::NotConnectedError) << c.id.toStdString();
        else
            EXPECT_EQ(unconnected.ConditionIdToName(c.kind, c.id), c.expected);
    }
}

TEST_P(ConditionProcedures, IndexOfParamNameIgnoresLetterCase)
{
    EXPECT_EQ(services->IndexOfParamName(u"@szBeginDate"), btDateBegin);
    EXPECT_EQ(services->IndexOfParamName(u"@SZBEGINDATE"), btDateBegin);
    EXPECT_EQ(services->IndexOfParamName(u"@szdcid"), btBtype); // the first kind of a shared name
    // An unknown name gives btNo rather than an error, so a caller cannot tell it from a real hit
    // on that slot.
    EXPECT_EQ(services->IndexOfParamName(u"@nothing"), btNo);
}

TEST_P(ConditionProcedures, ALostConnectionDuringAQueryReachesTheCaller)
{
    // Stopping the shared server would break whatever else uses it, so this test starts one for
    // itself.
    test::ClientWithServer own(GetParam());
    own.logIn();
    FrameworkServices s(*own.dm);
    // Stopped only after the log-in, so the loss is met by the procedure calls and not by
    // connecting.
    own.server->stop();
    TConditions c;
    c.set(btLMode, 1);
    client::ClientDataSet rows;
    // A lost connection arrives as an exception and not as a negative code, so callers cannot
    // mistake it for a refusal by the procedure.
    EXPECT_THROW(runConditionQuery(s, QString::fromUtf16(kPeriodProc), c, rows, RefusalStyle::Dialog), UserError);
    EXPECT_THROW(execConditionProc(s, QString::fromUtf16(kPeriodProc), c), UserError);
    EXPECT_TRUE(messages.shown.isEmpty()) << "a failed call is no refusal: " << messages.all().toStdString();
}

// Each parameterized test above runs once per engine, with the engine's label as the suffix of its
// name.
INSTANTIATE_TEST_SUITE_P(Engines, ConditionProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);

} // namespace

// A decimal output parameter reached its slot as 0 (QVariant cannot turn a
// Decimal into a double by itself).
TEST(ConditionOutputs, ADecimalOutputKeepsItsValueInItsSlot)
{
    controls::TParam p;
    p.Name = QStringLiteral("@dQty");
    // The number is the unscaled value and 8 the count of decimals: 14000000000 / 10^8 = 140.
    p.Value = QVariant::fromValue(Decimal(14000000000, 8));
    p.DataType = FieldType::Decimal;
    p.ParamType = ParamDirection::InputOutput;
    EXPECT_DOUBLE_EQ(forms::slotValueOf(p).toDouble(), 140.0);
    // DataType still says Decimal although the value is now a double, so the conversion has to
    // cope with what the variant really holds.
    p.Value = 2.5; // a double stays a double
    EXPECT_DOUBLE_EQ(forms::slotValueOf(p).toDouble(), 2.5);
}
