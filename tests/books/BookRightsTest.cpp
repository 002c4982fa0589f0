// The book readers through a real server on both engines: each needs the
// right of a book that reads it, and an operator's schemes are his own.
#include "LedgerFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

// Each case runs against its own server and account set, with operator A logged in on a fresh
// session. The cases go by the text that refusal() hands back: an empty string means the call was
// let through, anything else is the message the operator would see. A right is checked by calling
// first without it, granting it in the database, opening a new session and calling again with the
// same arguments.
class BookRights : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        a = openSession(*server, kOperatorA, kPasswordA);
    }
    // Asks for the same trial balance on whichever session a holds at that moment, so the calls
    // before and after the grants differ in the operator's rights and in nothing else.
    QString trialBalance()
    {
        return refusal(*a, u"ExecuteProc",
                       {QStringLiteral("Pz_HQ_Balctable;1"),
                        pairs(
                            {{QStringLiteral("@prm_SPeriod"), 1}, {QStringLiteral("@prm_EPeriod"), 1}, {QStringLiteral("@prm_Class"), 2}}),
                        QVariant()});
    }

    // Members are destroyed in reverse order: the session first, then the account set, then the
    // server both depend on. Keep the server declared first.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a;
};

} // namespace

TEST_P(BookRights, EachReaderNeedsABooksRight)
{
    EXPECT_EQ(trialBalance(), QStringLiteral("您没有使用「试算平衡表」的权限。"));
    const QVariant balanceTable = pairs({{QStringLiteral("@prm_SPeriod"), 1}, {QStringLiteral("@prm_EPeriod"), 1}});
    EXPECT_EQ(refusal(*a, u"ExecuteProc", {QStringLiteral("Pz_AtypeBalc;1"), balanceTable, QVariant()}),
              QStringLiteral("您没有使用「科目余额表」的权限。"));
    const QVariant opening = pairs({{QStringLiteral("@prm_select"), QStringLiteral("ation_pz")},
                                    {QStringLiteral("@prm_acid"), k1001},
                                    {QStringLiteral("@prm_enddate"), QStringLiteral("2026-01-31")}});
    EXPECT_EQ(refusal(*a, u"ExecuteProc", {QStringLiteral("PZ_HQ_Qctotal;1"), opening, QVariant()}),
              QStringLiteral("您没有使用「明细分类账」的权限。"))
        << "the first of the books that read it is named";
    // The journal's right is one of them.
    db->grant(kOperatorA, 3317);
    db->grant(kOperatorA, 3321);
    // The checks after the grants run in a session that began with both rights in place. The new
    // session is opened before the assignment drops the old one, so for a moment operator A is
    // logged in twice.
    a = openSession(*server, kOperatorA, kPasswordA);
    EXPECT_EQ(refusal(*a, u"ExecuteProc", {QStringLiteral("PZ_HQ_Qctotal;1"), opening, QVariant()}), QString());
    EXPECT_EQ(trialBalance(), QString());
    EXPECT_FALSE(refusal(*a, u"ExecuteProc", {QStringLiteral("Pz_AtypeBalc;1"), balanceTable, QVariant()}).isEmpty())
        << "the trial balance's right is not the balance table's";
    // Schemes: one's own, never another operator's.
    EXPECT_EQ(refusal(*a, u"ExecuteProc",
                      {QStringLiteral("PZ_Set_KjZb;1"),
                       pairs({{QStringLiteral("@prm_Mode"), QStringLiteral("I")},
                              {QStringLiteral("@prm_ZY"), QStringLiteral("0")},
                              {QStringLiteral("@prm_zcid"), kOperatorA},
                              {QStringLiteral("@prm_MB_mc"), QStringLiteral("MXZ")},
                              {QStringLiteral("@prm_ZB_mc"), QStringLiteral("现金")}}),
                       QVariant()}),
              QString());
    // The same kind and name as the scheme just stored, but under operator B's id while operator A
    // is the one logged in. Just the id differs from his own, so the refusal has to come from
    // whose scheme it is.
    EXPECT_FALSE(refusal(*a, u"ExecuteProc",
                         {QStringLiteral("PZ_Set_KjZb;1"),
                          pairs({{QStringLiteral("@prm_Mode"), QStringLiteral("D")},
                                 {QStringLiteral("@prm_zcid"), kOperatorB},
                                 {QStringLiteral("@prm_MB_mc"), QStringLiteral("MXZ")},
                                 {QStringLiteral("@prm_ZB_mc"), QStringLiteral("现金")}}),
                          QVariant()})
                     .isEmpty());
    // Read from the table itself: the insert of operator A did store its row, and the refused
    // delete took nothing of his.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_cwzb WHERE zcid = :p1"), {kOperatorA}).toInt(), 1);
}

// The project-by-item analysis: 辅助项目分析 or one of its eight analyses.
TEST_P(BookRights, TheProjectByItemAnalysisNeedsOneOfItsRights)
{
    const QVariant call = pairs({{QStringLiteral("@prm_Code"), QStringLiteral("MCFX")},
                                 {QStringLiteral("@prm_acid"), k1122},
                                 {QStringLiteral("@prm_Level"), 2},
                                 {QStringLiteral("@prm_SDate"), QStringLiteral("2026-01-01")},
                                 {QStringLiteral("@prm_EDate"), QStringLiteral("2026-01-31")},
                                 {QStringLiteral("@Prm_AtypeSQL"), QStringLiteral("'%1'").arg(kC1)}});
    // The refusal names one book although several rights open this reader. The grant below is of
    // another one of them, and that single right is enough for the same call.
    EXPECT_EQ(refusal(*a, u"ExecuteProc", {QStringLiteral("PZ_MXtypeFX;1"), call, QVariant()}),
              QStringLiteral("您没有使用「辅助项目分析」的权限。"));
    db->grant(kOperatorA, 3369); // 项目客户分析
    a = openSession(*server, kOperatorA, kPasswordA);
    EXPECT_EQ(refusal(*a, u"ExecuteProc", {QStringLiteral("PZ_MXtypeFX;1"), call, QVariant()}), QString());
}

// Every case runs once per engine, and the engine's label becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, BookRights, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
