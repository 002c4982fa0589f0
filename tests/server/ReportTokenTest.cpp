// The report program's one-time log-in token: issued to a logged-in
// session, redeemed once before log-in for the same account set, soon expired.
#include "ServerSession.h"

#include "server/report/ReportTokens.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

class ReportToken : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
    }
    std::unique_ptr<ServerProcess> server;
};

} // namespace

TEST_P(ReportToken, LogsTheReportProgramInOnceAsTheIssuingOperator)
{
    auto notLoggedIn = openSession(*server);
    EXPECT_FALSE(refusal(*notLoggedIn, u"IssueReportToken").isEmpty());

    auto client = openSession(*server, kManager);
    const QString token = client->call(u"IssueReportToken").result.toString();
    EXPECT_EQ(token.size(), 64);

    auto report = openSession(*server);
    EXPECT_FALSE(refusal(*report, u"OpenSQL", {QStringLiteral("LoadKeySubjects")}).isEmpty());
    // Another token of the same length: its first digit changed (a prefix of
    // "00" would be the token itself when it starts so, one in 256).
    const QString tampered = QChar(token.startsWith(u'0') ? u'1' : u'0') + token.mid(1);
    EXPECT_EQ(report->call(u"RedeemReportToken", {tampered}).result, QVariant(false));
    EXPECT_EQ(report->call(u"RedeemReportToken", {token}).result, QVariant(true));
    EXPECT_EQ(refusal(*report, u"OpenSQL", {QStringLiteral("LoadKeySubjects")}), QString());
    EXPECT_EQ(report->call(u"CheckLimit", {kManager, 1}).result, QVariant(true)); // the manager's own rights

    // Used up: a second redemption fails.
    auto again = openSession(*server);
    EXPECT_EQ(again->call(u"RedeemReportToken", {token}).result, QVariant(false));
    EXPECT_FALSE(refusal(*again, u"OpenSQL", {QStringLiteral("LoadKeySubjects")}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportToken, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

TEST(ReportTokensTest, ExpireAndBelongToOneAccountSet)
{
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(6, 0), Qt::UTC);
    server::ReportTokens tokens([&] { return now; });
    const server::ReportTokens::Grant grant{QStringLiteral("ZT001"), QStringLiteral("0000000002"), false};

    const QString late = tokens.issue(grant);
    now = now.addSecs(server::ReportTokens::kLifetimeSeconds);
    EXPECT_FALSE(tokens.redeem(late, QStringLiteral("ZT001")));

    const QString other = tokens.issue(grant);
    EXPECT_FALSE(tokens.redeem(other, QStringLiteral("ZT002"))); // wrong account set: refused and used up
    EXPECT_FALSE(tokens.redeem(other, QStringLiteral("ZT001")));

    const QString good = tokens.issue(grant);
    EXPECT_NE(good, other);
    now = now.addSecs(server::ReportTokens::kLifetimeSeconds - 1);
    const auto redeemed = tokens.redeem(good, QStringLiteral("zt001"));
    ASSERT_TRUE(redeemed);
    EXPECT_EQ(redeemed->operatorId, QStringLiteral("0000000002"));
    EXPECT_FALSE(tokens.redeem(good, QStringLiteral("ZT001")));
}
