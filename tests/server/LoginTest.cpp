// The log-in gate, the log-in itself, the operator of the session and the
// function rights, against a real server on both engines.
#include "ServerSession.h"

#include "server/execution/LoginGuard.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

using namespace ledra;
using namespace ledra::test;

namespace {

// GoogleTest builds a new fixture for each test and engine, so every test starts its own server
// process and inherits no session or rate count from another.
class Login : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // The engine check stands before startServer, so no server is started for an engine that
        // is skipped.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
    }
    // Outlives the sessions: they are locals of the test bodies and go before the fixture's
    // members do.
    std::unique_ptr<ServerProcess> server;
};

// The two-element list AS_GetRecords takes as its last argument, with the procedure's name second.
// The test that uses it sends an empty command text beside it, so the name in the refusal can only
// have come from this list.
QVariant ownerData(const QString& procedure)
{
    return QVariantList{QStringLiteral("TQueryDataSet"), procedure};
}

} // namespace

TEST_P(Login, TheGateRefusesUntilAnOperatorLogsIn)
{
    // No operator is given, so this session is connected but not logged in, which the whole
    // refusal table depends on.
    auto c = openSession(*server);
    struct Case {
        const char16_t* method;
        QVariantList args;
        const char16_t* message;
    };
    // The same statement name is sent below through ExecuteProc, OpenSQL and AS_GetRecords. All
    // three must be refused with the statement's name, not the name of the call that carried it.
    const QVariant sql = pairs({{QStringLiteral("@szSQL"), QStringLiteral("LoadKeySubjects")}});
    // The wording depends on what was asked for: a method or procedure, a statement, or a system
    // value. A wrapped request is named by its inner target: X_HQ_sysvalue;1 with iniover is
    // refused as the value iniover, just as a direct GetSysValue is refused by the value's name.
    const Case refused[] = {
        {u"ExecuteProc", {QStringLiteral("X_all_fuc;1"), QVariant(), QVariant()}, u"请先登录，再调用方法 X_all_fuc;1。"},
        {u"OpenProc", {QStringLiteral("Suc_HQ_XtCD"), QVariant()}, u"请先登录，再调用方法 Suc_HQ_XtCD。"},
        {u"ExecuteProc", {QStringLiteral("P_GBL_ExecSQL"), sql, QVariant()}, u"请先登录，再使用语句 LoadKeySubjects。"},
        {u"OpenSQL", {QStringLiteral("LoadKeySubjects")}, u"请先登录，再使用语句 LoadKeySubjects。"},
        {u"AS_GetRecords",
         {QStringLiteral("pv_qry_Open"), -1, QVariant(), 0, QStringLiteral("LoadKeySubjects"), QVariant(), QVariant()},
         u"请先登录，再使用语句 LoadKeySubjects。"},
        {u"AS_GetRecords",
         {QStringLiteral("DataSetProvider"), -1, QVariant(), 0, QString(), QVariant(), ownerData(QStringLiteral("X_all_fuc;1"))},
         u"请先登录，再调用方法 X_all_fuc;1。"},
        {u"ExecuteSQL", {QStringLiteral("MostUsedFunctions.ClearHidden")}, u"请先登录，再调用方法 ExecuteSQL。"},
        {u"GetVchNumber", {2, 11, QStringLiteral("2026-03-05"), QString(), QVariant()}, u"请先登录，再调用方法 GetVchNumber。"},
        {u"SetSysValue", {QStringLiteral("iniover"), QStringLiteral("1")}, u"请先登录，再调用方法 SetSysValue。"},
        {u"GetSysValue", {QStringLiteral("companyname")}, u"请先登录，再读取系统值 companyname。"},
        {u"ExecuteProc",
         {QStringLiteral("X_HQ_sysvalue;1"), pairs({{QStringLiteral("@szName"), QStringLiteral("iniover")}}), QVariant()},
         u"请先登录，再读取系统值 iniover。"},
    };
    for (const Case& k : refused)
        EXPECT_EQ(refusal(*c, k.method, k.args), QString::fromUtf16(k.message)) << QString::fromUtf16(k.method).toStdString();

    // What the log-in wizard reads works before log-in.
    const CallResult version = execProc(*c, QStringLiteral("X_HQ_sysvalue;1"),
                                        pairs({{QStringLiteral("@szName"), QStringLiteral("VERSION2")}}));
    // The same procedure was refused above for iniover, so the gate decides by the value's name
    // and not by the procedure. The answer comes back in the third argument, as a packet of the
    // parameters.
    EXPECT_EQ(packetValue(version.args.at(2), QStringLiteral("@szReturn")), QVariant(QStringLiteral("8800")));
    const DataPacket operators = openProc(*c, QStringLiteral("X_Load_Czy;1"));
    EXPECT_EQ(column(operators, QStringLiteral("zcID")), QStringList{kManager});
    EXPECT_EQ(column(operators, QStringLiteral("Ewh_mc")), QStringList{QStringLiteral("管理员")});
    EXPECT_EQ(column(operators, QStringLiteral("IsManager")), QStringList{QStringLiteral("1")});
    // The two calls belong together: OpenSQL picks the statement, and the fetch through
    // pv_qry_Open names none and reads what was opened last.
    c->call(u"OpenSQL", {QStringLiteral("LoadSysOptions")});
    EXPECT_GT(packetOf(getRecords(*c, QStringLiteral("pv_qry_Open"))).rowCount(), 10);
    EXPECT_FALSE(c->call(u"GetMessages", {1, 1}).result.toString().isEmpty());

    // The log-in: wrong password, unknown operator, the right password.
    EXPECT_EQ(c->call(u"Login", {kManager, QStringLiteral("wrong")}).result, QVariant(false));
    // The password is right for the manager but the id is unknown; the result is the same plain
    // false as for a wrong password.
    EXPECT_EQ(c->call(u"Login", {QStringLiteral("0000000099"), kManagerPassword}).result, QVariant(false));
    // Failed log-ins must leave the gate closed.
    EXPECT_FALSE(refusal(*c, u"OpenSQL", {QStringLiteral("LoadKeySubjects")}).isEmpty());
    // This is the third attempt of the session. An address gets three before it has to wait, so
    // another wrong guess added above would get this one refused.
    EXPECT_EQ(c->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
    const DataPacket functions = openProc(*c, QStringLiteral("X_all_fuc;1"), pairs({{QStringLiteral("@szzcid"), kManager}}));
    EXPECT_GT(functions.rowCount(), 100);
    EXPECT_FALSE(column(functions, QStringLiteral("LIMIT")).contains(QStringLiteral("no"))); // the manager holds every right

    // The password is kept only as a salted slow hash.
    AccountSetDb db(*server, GetParam());
    // Read straight from the table, since the point is what is stored and not what the server
    // answers.
    const QString stored = db.scalar(QStringLiteral("SELECT PassHash FROM B_ZYqx WHERE zcid = :p1"), {kManager}).toString();
    // The prefix pins the scheme and its parameter, so a change of either has to be made here as
    // well.
    EXPECT_TRUE(stored.startsWith(u"pbkdf2-sha256$600000$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(kManagerPassword));
}

TEST_P(Login, TheLogInBelongsToTheAccountSetItWasMadeIn)
{
    auto c = openSession(*server, kManager);
    const QVariantList call{QStringLiteral("X_all_fuc;1"), QVariant(), QVariant()};
    // refusal() gives an empty string when the call is accepted, so isEmpty() here means the call
    // went through.
    EXPECT_TRUE(refusal(*c, u"ExecuteProc", call).isEmpty());
    // Leaving the account set closes the gate but does not forget the log-in: the way back below
    // needs no second Login call.
    c->call(u"ChangeDB", {QStringLiteral("master")});
    EXPECT_EQ(refusal(*c, u"ExecuteProc", call), QStringLiteral("请先登录，再调用方法 X_all_fuc;1。"));
    c->call(u"ChangeDB", {QStringLiteral("[%1]").arg(server->accountSet())}); // the wizard's cancel: back, bracketed
    EXPECT_TRUE(refusal(*c, u"ExecuteProc", call).isEmpty());
    // ConnectDB closes the gate too, and again ChangeDB to the account set is enough to open it.
    // The name is sent in upper case to show that its case does not matter.
    c->call(u"ConnectDB", {QStringLiteral("pc"), QStringLiteral("127.0.0.1")});
    EXPECT_FALSE(refusal(*c, u"ExecuteProc", call).isEmpty());
    c->call(u"ChangeDB", {server->accountSet().toUpper()});
    EXPECT_TRUE(refusal(*c, u"ExecuteProc", call).isEmpty());
}

TEST_P(Login, TheOperatorOfTheSessionIsTheOneWhoseIdIsUsed)
{
    AccountSetDb db(*server, GetParam());
    // This operator is given no rights, and the checks after the change of operator rely on that.
    db.addOperator(QStringLiteral("0000000002"), QStringLiteral("002"), QStringLiteral("张三"), QStringLiteral("pw2"));
    auto c = openSession(*server, kManager);
    // Asks for the function list in the name of op and returns the refusal, empty when the session
    // may act as op. It serves as the probe for whose session this is.
    auto functionsOf = [&](const QString& op) {
        return refusal(*c, u"ExecuteProc", {QStringLiteral("X_all_fuc;1"), pairs({{QStringLiteral("@szzcid"), op}}), QVariant()});
    };
    EXPECT_TRUE(functionsOf(kManager).isEmpty());
    // Even the manager, who holds every right, cannot act under another operator's id.
    EXPECT_EQ(functionsOf(QStringLiteral("0000000002")), QStringLiteral("操作员 0000000002 不是本次登录的操作员，不能替其操作。"));
    // Asking about another's rights is different from acting for them: the manager gets an answer,
    // here false because nothing was granted.
    EXPECT_TRUE(c->call(u"CheckLimit", {QStringLiteral("0000000002"), 3020}).result == QVariant(false)); // the manager may ask

    // The change of operator checks the password through ExecuteProc; its
    // success makes the other operator the session's.
    auto check = [&](const QString& password) {
        // The result is a number, 1 for a right password and 0 for a wrong one, not the bool that
        // Login returns.
        return execProc(*c, QStringLiteral("XT_JC_password"),
                        pairs({{QStringLiteral("@szOper_id"), QStringLiteral("0000000002")}, {QStringLiteral("@szPassword"), password}}))
            .result;
    };
    // A failed check must leave the session with the manager, which the next line verifies before
    // the right password is tried.
    EXPECT_EQ(check(QStringLiteral("nope")), QVariant(qlonglong(0)));
    EXPECT_TRUE(functionsOf(kManager).isEmpty());
    EXPECT_EQ(check(QStringLiteral("pw2")), QVariant(qlonglong(1)));
    // The roles are now reversed: the manager's own id is the foreign one.
    EXPECT_EQ(functionsOf(kManager), QStringLiteral("操作员 0000000001 不是本次登录的操作员，不能替其操作。"));
    // An empty id is accepted and stands for the session's operator. Had the manager still been
    // meant, the list would be full of "yes".
    const DataPacket own = openProc(*c, QStringLiteral("X_all_fuc;1"), pairs({{QStringLiteral("@szzcid"), QString()}}));
    EXPECT_FALSE(column(own, QStringLiteral("LIMIT")).contains(QStringLiteral("yes"))); // no group grants anything yet
    // The right to ask about others went with the manager, so the question answered earlier is now
    // refused outright.
    EXPECT_EQ(refusal(*c, u"CheckLimit", {kManager, 3020}), QStringLiteral("只有会计主管才能查询其他操作员的权限。"));
    // The id sits in the last argument here, not in a named parameter, and has to be checked just
    // the same.
    EXPECT_EQ(refusal(*c, u"BaseSelect",
                      {10, QString(), QString(), QStringLiteral("00000"), QString(), QString(), QString(), 0, QVariantList{}, kManager}),
              QStringLiteral("操作员 0000000001 不是本次登录的操作员，不能替其操作。"));
    // With an empty id CheckLimit answers about the session's own operator, so there is no
    // refusal, only a false.
    EXPECT_EQ(c->call(u"CheckLimit", {QString(), 3020}).result, QVariant(false));
}

TEST_P(Login, FunctionRightsComeOnlyFromTheAccountSet)
{
    AccountSetDb db(*server, GetParam());
    db.addOperator(QStringLiteral("0000000002"), QStringLiteral("002"), QStringLiteral("张三"), QStringLiteral("pw2"));
    // Logged in as an ordinary operator, because the manager holds every right and could show no
    // difference before and after the grant.
    auto c = openSession(*server, QStringLiteral("0000000002"), QStringLiteral("pw2"));
    const QVariant readLog = pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}});
    // Asks whether the operator may use the function with this caption; the answer, 1 or 0, is the
    // first cell of the packet.
    auto allowed = [&](const QString& caption) {
        const DataPacket p = openProc(*c, QStringLiteral("X_Fuc_jc;1"),
                                      pairs({{QStringLiteral("@Caption"), caption},
                                             {QStringLiteral("@zcID"), QStringLiteral("0000000002")},
                                             {QStringLiteral("@Ver"), QStringLiteral("e")}}));
        return p.value(0, 0).toInt();
    };
    auto menu = [&] {
        return column(openProc(*c, QStringLiteral("Suc_HQ_XtCD"),
                               pairs({{QStringLiteral("@Ver"), QStringLiteral("e")},
                                      {QStringLiteral("@zcID"), QStringLiteral("0000000002")},
                                      {QStringLiteral("@nMode"), 1}})),
                      QStringLiteral("Fuc_no"));
    };

    EXPECT_EQ(allowed(QStringLiteral("系统日志")), 0);
    // Opening the procedure without the right is not refused; the fetch that follows is. An
    // accepted OpenProc therefore proves nothing about rights, and both calls are needed here.
    EXPECT_EQ(refusal(*c, u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), readLog}), QString());
    EXPECT_EQ(refusal(*c, u"AS_GetRecords", {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()}),
              QStringLiteral("您没有使用「系统日志」的权限。"));
    EXPECT_EQ(c->call(u"CheckLimit", {QStringLiteral("0000000002"), 3020}).result, QVariant(false));
    EXPECT_FALSE(menu().contains(QStringLiteral("3020")));
    EXPECT_TRUE(menu().contains(QStringLiteral("1101"))); // headings stay; the client hides empty ones

    // Two detail rights are defined for function 3020 but granted to nobody yet, so the first
    // query must list both with Held "0".
    db.exec(QStringLiteral("INSERT INTO B_powGX (LIMITNO, DetailNo, dis_fsName) VALUES (3020, 1, '导出'), (3020, 2, '清空')"));
    // Runs a named statement with one parameter and returns its rows: value is the parameter's
    // name and v is what it is set to.
    auto statement = [&](const QString& name, const QString& value, const QVariant& v) {
        return packetOf(getRecords(*c, QStringLiteral("pv_qry_Open"), name, QVariantList{element(value, v, 1)}));
    };
    const DataPacket before = statement(QStringLiteral("GetFunctionDetailRights"), QStringLiteral("caption"), QStringLiteral("系统日志"));
    EXPECT_EQ(column(before, QStringLiteral("Held")), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));

    // The string holds one digit for each detail, in DetailNo order: "10" grants detail 1 and
    // withholds detail 2, so Held reads "1", "0" below.
    db.grant(QStringLiteral("0000000002"), 3020, QStringLiteral("10"));
    const DataPacket after = statement(QStringLiteral("GetFunctionDetailRights"), QStringLiteral("caption"), QStringLiteral("系统日志"));
    EXPECT_EQ(column(after, QStringLiteral("DetailNo")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(column(after, QStringLiteral("Held")), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    // Both details are listed, the one not held as well: this statement does not filter by what
    // the operator holds.
    EXPECT_EQ(column(statement(QStringLiteral("GetDetailRightFlags"), QStringLiteral("caption"), QStringLiteral("系统日志")),
                     QStringLiteral("DetailNo")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Gives back the granted string as it was stored.
    EXPECT_EQ(column(statement(QStringLiteral("HasLimitPower"), QStringLiteral("fucno"), 3020), QStringLiteral("limitpower")),
              QStringList{QStringLiteral("10")});
    // Records one use by caption, which must then be the only row of MostUsedFunctions.
    c->call(u"AS_Execute",
            {QStringLiteral("pv_qry_Execute"), QStringLiteral("RecordFunctionUse"),
             QVariantList{element(QStringLiteral("caption"), QStringLiteral("系统日志"), 1)}, QVariant()});
    c->call(u"OpenSQL", {QStringLiteral("MostUsedFunctions")});
    EXPECT_EQ(column(packetOf(getRecords(*c, QStringLiteral("pv_qry_Open"))), QStringLiteral("caption")),
              QStringList{QStringLiteral("系统日志")});
    EXPECT_EQ(allowed(QStringLiteral("系统日志")), 1);
    // An unknown caption counts as not allowed instead of raising an error.
    EXPECT_EQ(allowed(QStringLiteral("没有这个功能")), 0);
    // The same procedure and parameter that ended in a refusal before the grant.
    EXPECT_NO_THROW(openProc(*c, QStringLiteral("Jb_HQ_RZ"), readLog));
    EXPECT_EQ(c->call(u"CheckLimit", {QStringLiteral("0000000002"), 3020}).result, QVariant(true));
    EXPECT_TRUE(menu().contains(QStringLiteral("3020")));
    const DataPacket functions = openProc(*c, QStringLiteral("X_all_fuc;1"),
                                          pairs({{QStringLiteral("@szzcid"), QStringLiteral("0000000002")}}));
    const QStringList numbers = column(functions, QStringLiteral("Fuc_no"));
    const QStringList limits = column(functions, QStringLiteral("LIMIT"));
    // Exactly one "yes" shows that the grant opened function 3020 and nothing beside it.
    EXPECT_EQ(limits.count(QStringLiteral("yes")), 1);
    // The two columns run parallel by row, so the position of 3020 among the numbers finds its
    // LIMIT.
    EXPECT_EQ(limits.at(numbers.indexOf(QStringLiteral("3020"))), QStringLiteral("yes"));
}

// Many people logging in as one operator at once, each from a machine of
// its own: attempts in flight do not count toward the operator's limit.
TEST_P(Login, TwentySessionsOfOneOperatorFromTwentyAddressesAllGetInAtOnce)
{
    openSession(*server, kManager); // the initial password taken: the sessions below only check it
    constexpr int kSessions = 20;
    // Holds every thread back until all twenty have connected or failed to, so that the Login
    // calls overlap.
    std::latch connected(kSessions);
    // Sized before the threads start. Each thread writes only its own element, so no lock is
    // needed.
    std::vector<QString> outcomes(kSessions);
    std::vector<std::thread> sessions;
    for (int i = 0; i < kSessions; ++i) {
        // i is captured by value because the loop goes on changing it; the rest is captured by
        // reference and stays alive until the joins below.
        sessions.emplace_back([&, i] { // a connection lives on its own thread
            std::unique_ptr<ServerConnection> c;
            try {
                c = server->connectToAccountSet(QStringLiteral("127.0.0.%1").arg(i + 2));
            } catch (const std::exception& e) {
                outcomes[i] = QStringLiteral("not connected: ") + QString::fromUtf8(e.what());
            }
            // A thread that failed to connect must arrive too, or the others would wait here
            // forever. That is why the early return comes after this line.
            connected.arrive_and_wait();
            if (!c)
                return;
            // An exception leaving a thread function would end the whole test program, so the
            // refusal text is kept as the outcome and shown by the check below.
            try {
                outcomes[i] = c->call(u"Login", {kManager, kManagerPassword}).result == QVariant(true) ? QStringLiteral("in")
                                                                                                       : QStringLiteral("wrong password");
            } catch (const std::exception& e) {
                outcomes[i] = QString::fromUtf8(e.what());
            }
        });
    }
    // The outcomes may be read only after the joins, when no thread writes to them any more.
    for (std::thread& t : sessions)
        t.join();
    for (int i = 0; i < kSessions; ++i)
        EXPECT_EQ(outcomes[i], QStringLiteral("in")) << "session from 127.0.0." << i + 2;
}

INSTANTIATE_TEST_SUITE_P(Engines, Login, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

// The rate of log-in attempts, on a clock of the test's own.
class LoginRate : public testing::Test {
protected:
    qint64 now = 1000000;
    // The clock reads now at each call, so a test moves time by adding to now and never sleeps.
    // The other arguments allow one password hash at a time and no waiting for a slot.
    server::LoginGuard guard{[this] { return now; }, 1, 0};

    // One whole attempt: its refusal, or "" when it was checked (and failed or not).
    QString attempt(const QString& peer, const QString& op, bool succeeds = false)
    {
        // An accepted begin must be paired with a finish, or the address stays in flight; a
        // refused begin has nothing to finish.
        const QString refused = guard.begin(peer, op);
        if (refused.isEmpty())
            guard.finish(peer, op, succeeds ? server::LoginGuard::Outcome::Succeeded : server::LoginGuard::Outcome::Failed);
        return refused;
    }
};

TEST_F(LoginRate, AttemptsFromAnAddressAreSpacedOutAndRefusedEarlyWithTheWait)
{
    // The clock is moved by advanceMs before the attempt is made, so each step is relative to the
    // one before it.
    struct Step {
        qint64 advanceMs;
        const char* peer;
        const char* op;
        const char16_t* refusal; // nullptr: checked
    };
    // The third failure starts a wait of 1 s, and each later failure doubles it: 2, 4, 8, 16, then
    // 30 in place of 32. Refused attempts add nothing, as the step at 999 + 1 ms shows. The
    // seconds left are rounded up: 1500 ms into a wait of 2 s leaves 500 ms, reported as 1. The
    // last step would be refused if the old count had survived the quiet spell.
    const Step steps[] = {
        {0, "a", "x", nullptr},
        {0, "a", "x", nullptr},
        {0, "a", "x", nullptr}, // the wizard's three tries
        {0, "a", "x", u"登录尝试过于频繁，请 1 秒后再试。"},
        {0, "a", "y", u"登录尝试过于频繁，请 1 秒后再试。"}, // another operator from there waits too
        {0, "b", "y", nullptr},                              // another machine does not
        {999, "a", "x", u"登录尝试过于频繁，请 1 秒后再试。"},
        {1, "a", "x", nullptr}, // then 2 s, 4 s, ... up to 30 s
        {1500, "a", "x", u"登录尝试过于频繁，请 1 秒后再试。"},
        {500, "a", "x", nullptr},
        {3999, "a", "x", u"登录尝试过于频繁，请 1 秒后再试。"},
        {1, "a", "x", nullptr},
        {8000, "a", "x", nullptr},
        {16000, "a", "x", nullptr},
        {1, "a", "x", u"登录尝试过于频繁，请 30 秒后再试。"},        // at most 30 s
        {server::LoginGuard::kForgetAfterMs + 1, "a", "x", nullptr}, // forgotten after a quiet spell
        {0, "a", "x", nullptr},
    };
    int i = 0;
    for (const Step& s : steps) {
        now += s.advanceMs;
        const QString refused = attempt(QString::fromLatin1(s.peer), QString::fromLatin1(s.op));
        EXPECT_EQ(refused, s.refusal ? QString::fromUtf16(s.refusal) : QString()) << "step " << i;
        ++i;
    }
}

TEST_F(LoginRate, OneAttemptPerAddressIsCheckedAtATimeAndCountedWhenItFails)
{
    // Begun and not finished, so the address "a" has an attempt in flight during the next three
    // lines.
    ASSERT_EQ(guard.begin(QStringLiteral("a"), QStringLiteral("x")), QString());
    // Another operator from the same address is held back too, and with a message of its own,
    // since there is no wait to announce yet.
    EXPECT_EQ(guard.begin(QStringLiteral("a"), QStringLiteral("y")), server::LoginGuard::inFlightMessage());
    EXPECT_EQ(guard.begin(QStringLiteral("b"), QStringLiteral("x")), QString()); // other machines go on
    guard.finish(QStringLiteral("b"), QStringLiteral("x"), server::LoginGuard::Outcome::Failed);
    // The failure counted: two more and the address must wait.
    guard.finish(QStringLiteral("a"), QStringLiteral("x"), server::LoginGuard::Outcome::Failed);
    EXPECT_EQ(attempt(QStringLiteral("a"), QStringLiteral("x")), QString());
    EXPECT_EQ(attempt(QStringLiteral("a"), QStringLiteral("x")), QString());
    // The failure finished above and the two just made are three, so the fourth attempt is
    // refused.
    EXPECT_FALSE(attempt(QStringLiteral("a"), QStringLiteral("x")).isEmpty());
}

TEST_F(LoginRate, ASuccessClearsTheOperatorButNotTheGuessesFromItsAddress)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(attempt(QStringLiteral("a"), QStringLiteral("x")), QString());
    // The third attempt from "a" is still free, and it succeeds.
    EXPECT_EQ(attempt(QStringLiteral("a"), QStringLiteral("x"), true), QString());
    // The success took back only its own count: two guesses stay, the third is free.
    EXPECT_EQ(attempt(QStringLiteral("a"), QStringLiteral("z")), QString());
    // Two failures for x and one for z make three from "a". Had the success reset the address,
    // this would be only the second and would go through.
    EXPECT_FALSE(attempt(QStringLiteral("a"), QStringLiteral("z")).isEmpty());

    // Guesses at one operator from many machines: after its free attempts
    // the operator waits, from any machine, until a success clears it.
    for (int i = 0; i < server::LoginGuard::kFreeAttemptsPerOperator; ++i)
        EXPECT_EQ(attempt(QStringLiteral("m%1").arg(i), QStringLiteral("w")), QString()) << i;
    // Each guess came from a new address and "fresh" has not been used, so only the operator's own
    // count can cause this wait.
    EXPECT_EQ(attempt(QStringLiteral("fresh"), QStringLiteral("w")), QStringLiteral("登录尝试过于频繁，请 1 秒后再试。"));
    now += 1000;
    EXPECT_EQ(attempt(QStringLiteral("fresh"), QStringLiteral("w"), true), QString());
    // This comes at the same instant from another new address; without the success before it the
    // operator would still have to wait.
    EXPECT_EQ(attempt(QStringLiteral("fresh2"), QStringLiteral("w")), QString());
}

TEST_F(LoginRate, AnOperatorsAttemptsInFlightAreBoundedAndGoOneAtATimeOnceFailuresMakeItWait)
{
    const QString op = QStringLiteral("w");
    auto begin = [&](int machine) { return guard.begin(QStringLiteral("m%1").arg(machine), op); };
    // The attempts are begun and left open, each from its own machine, so only the operator's
    // bound on parallel attempts is reached.
    for (int i = 0; i < server::LoginGuard::kParallelPerOperator; ++i) // none counts before it fails
        ASSERT_EQ(begin(i), QString()) << i;
    // Refused because too many are open, not because of failures, so the message names no wait.
    EXPECT_EQ(begin(server::LoginGuard::kParallelPerOperator), server::LoginGuard::busyMessage());
    for (int i = 0; i < server::LoginGuard::kParallelPerOperator; ++i)
        guard.finish(QStringLiteral("m%1").arg(i), op, server::LoginGuard::Outcome::Failed);
    // All failed: the operator waits the longest, from any machine.
    EXPECT_EQ(begin(100), QStringLiteral("登录尝试过于频繁，请 30 秒后再试。"));
    // Exactly the longest delay is enough: the wait is over at its last millisecond, not one
    // later.
    now += server::LoginGuard::kMaxDelayMs;
    // Now one attempt at a time: a second machine cannot slip past the wait.
    ASSERT_EQ(begin(100), QString());
    // The attempt from m100 is still open and the clock has not moved, yet a full wait is
    // announced: once failures make an operator wait, beginning an attempt already starts the next
    // wait.
    EXPECT_EQ(begin(101), QStringLiteral("登录尝试过于频繁，请 30 秒后再试。"));
    guard.finish(QStringLiteral("m100"), op, server::LoginGuard::Outcome::Succeeded);
    // The success cleared the operator: many at once again.
    ASSERT_EQ(begin(101), QString());
    // m101 is still in flight, so this passes only if the operator is no longer limited to one
    // attempt at a time.
    EXPECT_EQ(begin(102), QString());
}

TEST_F(LoginRate, PasswordHashesAreBoundedAndAnUncheckedAttemptIsNotCounted)
{
    // With one slot and no waiting, a second request returns false at once; the slot can be taken
    // again as soon as it is released.
    ASSERT_TRUE(guard.acquireHashSlot());
    EXPECT_FALSE(guard.acquireHashSlot()); // one at a time, no waiting in this guard
    guard.releaseHashSlot();
    EXPECT_TRUE(guard.acquireHashSlot());
    guard.releaseHashSlot();

    // Ten rounds are well past the three free attempts, so a counted NotChecked would fail the
    // ASSERT on the fourth. finish is still needed each time, to end the attempt in flight.
    for (int i = 0; i < 10; ++i) { // refused for a busy server: no guess was made
        ASSERT_EQ(guard.begin(QStringLiteral("a"), QStringLiteral("x")), QString());
        guard.finish(QStringLiteral("a"), QStringLiteral("x"), server::LoginGuard::Outcome::NotChecked);
    }
    EXPECT_EQ(attempt(QStringLiteral("a"), QStringLiteral("x")), QString());
}

// The same limits seen through a running server and real time, where the fixture above uses a
// clock of its own.
TEST(LoginThrottle, ABurstOfWrongLogInsFromOneMachineIsRefusedWithoutSlowingAnother)
{
    auto server = startServer(TestEngine::Sqlite);
    auto guesser = server->connectToAccountSet(QStringLiteral("127.0.0.2"));
    int checked = 0;
    QStringList refusals;
    for (int i = 0; i < 10; ++i) {
        // A wrong password comes back as false, while a refusal for rate arrives as a ServerError,
        // which is how the two are counted apart.
        try {
            EXPECT_EQ(guesser->call(u"Login", {kManager, QStringLiteral("wrong%1").arg(i)}).result, QVariant(false));
            ++checked;
        } catch (const ServerError& e) {
            refusals.append(e.message());
        }
    }
    // Ten attempts at the rate allowed would take a minute: most are refused at once.
    EXPECT_GE(checked, 3);
    // The exact number is left open because real time passes between attempts, and a slow run may
    // let a few later ones through.
    EXPECT_LT(checked, 10);
    // Only the beginning is compared, since the number of seconds that follows depends on timing.
    for (const QString& r : refusals)
        EXPECT_TRUE(r.startsWith(u"登录尝试过于频繁，请 ")) << r.toStdString();
    // The manager's real log-in from another machine goes ahead.
    auto real = server->connectToAccountSet(QStringLiteral("127.0.0.3"));
    EXPECT_EQ(real->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
}
