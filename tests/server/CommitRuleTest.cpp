// A changing procedure's transaction commits only when its commit rule
// accepts the result; a refusal or an exception leaves nothing behind, and
// the refusal's outputs still reach the caller.
#include "common/numeric/Decimal.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/statements/StatementRunner.h"
#include "server/execution/ProcedureRunner.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;
using ledra::test::TestEngine;

namespace {

// Works on an account set through a direct connection and hands calls to the runner itself, with
// no server process between.
class CommitRules : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        m_set = std::make_unique<test::AccountSetFixture>(GetParam(), m_dir.path());
        c = m_set->engine().connect(m_set->name());
    }
    // The one value the test procedure overwrites, so it shows whether the write survived. A fresh
    // account set holds 8800 here.
    QString stored()
    {
        return SqlQuery(*c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'VERSION2'")).exec().scalar().toString();
    }
    // A procedure that writes, answers `code` (and `appCode` in an output),
    // or throws after writing.
    ProcedureDef writer(CommitRule rule, int code, int appCode = 0, bool fail = false, bool readOnly = false)
    {
        return ProcedureDef{
            .name = QStringLiteral("test_writer"),
            .params = {param::integer("@prm_AppCode", param::InOut)},
            .body =
                [=](ProcedureCall& call) {
                    SqlQuery(call.connection(), QStringLiteral("UPDATE SysData SET SubValue = 'written' WHERE SubName = 'VERSION2'"))
                        .exec();
                    // Set after the write and before the possible exception, so a refused call has
                    // both a change to undo and outputs to keep.
                    call.setValue(u"@prm_AppCode", appCode);
                    call.setReturnValue(code);
                    if (fail)
                        throw DbError(QStringLiteral("stopped"));
                },
            .readOnly = readOnly,
            .commitRule = rule,
        };
    }

    // Declared first and so destroyed last: the folder has to outlive the account set and the
    // connection that use it.
    test::TempDir m_dir;
    std::unique_ptr<test::AccountSetFixture> m_set;
    std::unique_ptr<Connection> c;
};

} // namespace

TEST_P(CommitRules, ARefusedResultRollsBackAndItsOutputsStay)
{
    struct Case {
        const char* label;
        CommitRule rule;
        int code;
        int appCode;
        bool commits;
    };
    // The default rule refuses negative return values only: 7 commits and -6053 does not. The
    // application code rule looks at the output alone, so a return value of -9 still commits when
    // the output is 0.
    const Case cases[] = {
        {"default, success", CommitRule{}, 0, 0, true},
        {"default, positive", CommitRule{}, 7, 0, true},
        {"default, refusal", CommitRule{}, -6053, 0, false},
        {"returnIs(0), 1", CommitRule::returnIs(0), 1, 0, false},
        {"returnIs(0), 0", CommitRule::returnIs(0), 0, 0, true},
        {"returnIn(0,1), 1", CommitRule::returnIn({0, 1}), 1, 0, true},
        {"returnIn(0,1), 2", CommitRule::returnIn({0, 1}), 2, 0, false},
        {"app code >= 0, -3", CommitRule::appCodeAtLeast(0), 0, -3, false},
        {"app code >= 0, 0", CommitRule::appCodeAtLeast(0), -9, 0, true},
        {"always, refusal", CommitRule::always(), -1, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // An earlier case may have committed "written", so each one starts again from the known
        // value.
        SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = '8800' WHERE SubName = 'VERSION2'")).exec();
        const ProcedureDef def = writer(k.rule, k.code, k.appCode);
        ProcedureCall call(*c, def, CallerInfo{});
        server::runBody(call);
        EXPECT_EQ(stored(), k.commits ? "written" : "8800");
        // Read after the rollback: the return value and the output live in the call object, not in
        // the database.
        EXPECT_EQ(call.returnValue(), k.code);
        EXPECT_EQ(call.integer(u"@prm_AppCode"), k.appCode);
        // Whatever the outcome, no transaction may stay open on the connection, or the next case
        // would run inside it.
        EXPECT_EQ(c->transactionLevel(), 0);
    }
}

TEST_P(CommitRules, AnExceptionRollsBackWhateverTheRule)
{
    for (const CommitRule& rule : {CommitRule{}, CommitRule::always()}) {
        // Return value 0 would satisfy both rules, so the exception alone causes the rollback.
        const ProcedureDef def = writer(rule, 0, 0, true);
        ProcedureCall call(*c, def, CallerInfo{});
        EXPECT_THROW(server::runBody(call), DbError);
        EXPECT_EQ(stored(), "8800");
        EXPECT_EQ(c->transactionLevel(), 0);
    }
}

TEST_P(CommitRules, InsideTheCallersTransactionOnlyTheProcedureIsUndone)
{
    c->beginTransaction();
    SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = 'caller' WHERE SubName = 'versionnoDetail'")).exec();
    // -1 is refused by the default rule, so the procedure's own write has to go while the caller's
    // earlier one stays.
    const ProcedureDef def = writer(CommitRule{}, -1);
    ProcedureCall call(*c, def, CallerInfo{});
    server::runBody(call);
    // Still one open transaction: undoing the procedure must not end the caller's, which commits
    // on the next line.
    EXPECT_EQ(c->transactionLevel(), 1);
    c->commitTransaction();
    EXPECT_EQ(stored(), "8800");
    EXPECT_EQ(SqlQuery(*c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'versionnoDetail'")).exec().scalar().toString(),
              "caller");
}

// A procedure declared read-only runs where no write can go through: on
// its own and inside the caller's transaction (which it sees, and which
// goes on afterwards), whatever its commit rule.
TEST_P(CommitRules, AReadOnlyProcedureCannotWrite)
{
    for (const bool insideCallersTransaction : {false, true}) {
        SCOPED_TRACE(insideCallersTransaction ? "inside the caller's transaction" : "on its own");
        if (insideCallersTransaction) {
            c->beginTransaction();
            SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = 'caller' WHERE SubName = 'versionnoDetail'")).exec();
        }
        // The rule accepts any result and the body does not throw by itself, so the expected error
        // can only come from the refused write.
        const ProcedureDef def = writer(CommitRule::always(), 0, 0, false, true);
        ProcedureCall call(*c, def, CallerInfo{});
        EXPECT_THROW(server::runBody(call), DbError);
        EXPECT_EQ(stored(), "8800");
        if (insideCallersTransaction) {
            EXPECT_EQ(c->transactionLevel(), 1);
            // PostgreSQL rejects further statements in a transaction after an error until it is
            // rolled back, at least to a savepoint. This write shows that the caller's transaction
            // is still usable.
            SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = 'caller again' WHERE SubName = 'versionnoDetail'")).exec();
            c->commitTransaction();
            EXPECT_EQ(
                SqlQuery(*c, QStringLiteral("SELECT SubValue FROM SysData WHERE SubName = 'versionnoDetail'")).exec().scalar().toString(),
                "caller again");
        }
        EXPECT_EQ(c->transactionLevel(), 0);
        // The connection writes again once the read-only call is over.
        SqlQuery(*c, QStringLiteral("UPDATE SysData SET SubValue = '8800' WHERE SubName = 'VERSION2'")).exec();
    }
}

// So does a statement that is not declared changing.
TEST_P(CommitRules, AReadingStatementCannotWrite)
{
    const StatementDef def{.name = QStringLiteral("test_statement"),
                           .sql = QStringLiteral("UPDATE SysData SET SubValue = 'written' WHERE SubName = 'VERSION2'")};
    // The definition above does not set the flag, so this confirms that statements are read-only
    // by default. Otherwise the next check would prove nothing.
    ASSERT_TRUE(def.readOnly);
    EXPECT_THROW(runStatement(*c, def, {}, CallerInfo{QStringLiteral("0000000001"), true, true, QStringLiteral("test")}), DbError);
    EXPECT_EQ(stored(), "8800");
    EXPECT_EQ(c->transactionLevel(), 0);
}

// Runs each rule on both engines, since undoing part of a transaction and blocking writes depend
// on the database.
INSTANTIATE_TEST_SUITE_P(Engines, CommitRules, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });
