// The report program's log-in without a password: IssueReportToken,
// RedeemReportToken.
#include "db/engine/Connection.h"
#include "server/execution/LoginGuard.h"
#include "server/report/ReportTokens.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {
namespace {

// IssueReportToken() -> a token for the session's account set and operator.
void issueReportToken(MethodCall& call)
{
    const db::Connection& c = call.session.connection();
    const db::CallerInfo& caller = call.session.caller();
    call.result = ReportTokens::instance().issue({c.databaseName(), caller.operatorId, caller.isManager});
}

// RedeemReportToken(szToken) -> true when the token was issued for the
// database this session is on; the session is then logged in as the
// operator who asked for it. A wrong token counts as a failed log-in.
void redeemReportToken(MethodCall& call)
{
    call.result = false;
    db::Connection* c = call.session.connectionOrNull();
    if (!c || c->isMaster())
        return;
    // A redemption is a log-in attempt: the same rate of attempts applies.
    LoginGuard& guard = LoginGuard::instance();
    const QString peer = call.session.peerAddress();
    const QString key = QStringLiteral("report-token/") + c->databaseName().toLower();
    if (const QString refusal = guard.begin(peer, key); !refusal.isEmpty())
        throw MethodError(refusal);
    const auto grant = ReportTokens::instance().redeem(call.text(0), c->databaseName());
    guard.finish(peer, key, grant ? LoginGuard::Outcome::Succeeded : LoginGuard::Outcome::Failed);
    if (!grant)
        return;
    call.session.loggedInAs(grant->operatorId, grant->isManager);
    call.result = true;
}

} // namespace

void registerReport(MethodTable& t)
{
    // Tokens live in the server's memory: no data of the account set changes.
    t.add("IssueReportToken", MethodAccess::reads(), issueReportToken);
    t.add("RedeemReportToken", MethodAccess::reads(), redeemReportToken);
}

} // namespace ledra::server
