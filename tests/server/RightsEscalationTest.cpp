// An administrator who holds one administrative right tries, through a
// real server on both engines, every way to widen his rights: his own
// groups, his own group's rights, another group, the password of a
// stronger operator and a log-in as him. Also the password that someone
// else gave an operator, which he replaces before anything else, and the
// pay that only the payroll's rights read.
#include "ServerSession.h"

#include "db/procedures/operators/Rights.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Function numbers as the rights tables store them in limitno. The caption beside each number is
// the text a refusal quotes between 「 and 」, so the expected messages below depend on these pairs.
constexpr int kOperatorsRight = 3009; // 操作员授权
constexpr int kGroupsRight = 3010;    // 权限设置
constexpr int kSalesBill = 1155;      // 销售单
// One digit per detail of a function, 1 for held and 0 for not held. All 200 are set here, so a
// group saved with this string lacks no detail.
const QString kAllDetails = QString(200, u'1');

const QString kOperatorsAdmin = QStringLiteral("0000000011"); // holds 3009 only
const QString kGroupsAdmin = QStringLiteral("0000000012");    // holds 3010 only (and a part of 销售单)
const QString kStrong = QStringLiteral("0000000013");         // holds 3009 and 销售单
const QString kWeak = QStringLiteral("0000000014");           // holds nothing
// A space and a character outside ASCII, so each log-in with it also checks that such passwords
// arrive unchanged.
const QString kPassword = QStringLiteral("Pass-1 好");

// Each test starts its own server with these four operators, so a right granted or a password
// cleared in one test does not reach the next.
class RightsEscalation : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        manager = openSession(*server, kManager);               // the manager opens the new account set
        admins = makeGroup(*manager, QStringLiteral("管理组")); // before the groups db->grant numbers
        // Expands to 3009 and 3010, each followed by a colon and the 200 ones, separated by a
        // semicolon. This is the group the weaker administrators try to enter or rewrite.
        EXPECT_EQ(saveRights(*manager, admins, QStringLiteral("%1:%3;%2:%3").arg(kOperatorsRight).arg(kGroupsRight).arg(kAllDetails)), 0);
        // For 0000000011 this gives the code 011 and the name 操作员11.
        for (const QString& op : {kOperatorsAdmin, kGroupsAdmin, kStrong, kWeak})
            db->addOperator(op, op.right(3), QStringLiteral("操作员") + op.right(2), kPassword);
        // The starting rights are granted through db, not through the procedures under test, whose
        // refusals could otherwise stop the set-up.
        db->grant(kOperatorsAdmin, kOperatorsRight);
        db->grant(kGroupsAdmin, kGroupsRight);
        // A 1 followed by 199 zeros: he holds the first detail of 销售单 and no other. So he may pass
        // on 1155:1 but not 1155:11.
        db->grant(kGroupsAdmin, kSalesBill, QStringLiteral("1").leftJustified(200, u'0'));
        // 3009 comes first and 销售单 directly after it. The first test takes the two groups made
        // here to have consecutive numbers.
        db->grant(kStrong, kOperatorsRight);
        db->grant(kStrong, kSalesBill);
    }

    // What the number means depends on the procedure: X_Group_write gives the new group's number,
    // X_Save_GroupRights and X_Czy_SetGroups give 0 for done, X_Czywritedata gives 1 for done,
    // X_mod_pass gives 0 for changed and 1 for a wrong old password, and X_HQ_PassDue gives 1
    // while the password must be replaced.
    static int run(ServerConnection& s, const QString& proc, const QVariant& inputs) { return execProc(s, proc, inputs).result.toInt(); }
    // The message the server refuses with, or an empty string when the call went through. Tests
    // can therefore compare with the exact text or with QString().
    static QString refused(ServerConnection& s, const QString& proc, const QVariant& inputs)
    {
        return refusal(s, u"ExecuteProc", {proc, inputs, QVariant()});
    }
    // An @ID of 0 asks for a new group; the result is its number, above 0.
    static int makeGroup(ServerConnection& s, const QString& name)
    {
        return run(s, QStringLiteral("X_Group_write"), pairs({{QStringLiteral("@ID"), 0}, {QStringLiteral("@szName"), name}}));
    }
    // Rights are separated by semicolons, each a function number with its detail digits after a
    // colon where they are given, such as 3010;1155:1.
    static QVariant rightsOf(int group, const QString& rights)
    {
        return pairs({{QStringLiteral("@ID"), group}, {QStringLiteral("@szRights"), rights}});
    }
    // Groups are given as numbers separated by commas. The list is the operator's whole
    // membership, not an addition to it, so an empty one leaves him in no group.
    static QVariant groupsOf(const QString& op, const QString& groups)
    {
        return pairs({{QStringLiteral("@szzcID"), op}, {QStringLiteral("@szGroups"), groups}});
    }
    // The modes used here: 1 makes an existing employee an operator, 2 clears the operator's
    // password, 5 makes him the manager.
    static QVariant writeOperator(int mode, const QString& op)
    {
        return pairs({{QStringLiteral("@lMode"), mode}, {QStringLiteral("@szzcID"), op}});
    }
    static int saveRights(ServerConnection& s, int group, const QString& rights)
    {
        return run(s, QStringLiteral("X_Save_GroupRights"), rightsOf(group, rights));
    }
    // The group db->grant made for the operator's first right.
    int firstGroupOf(const QString& op)
    {
        // The lowest number is the first grant's group only while the operator is in no older
        // group. The administrators' group is older than all the granted ones, so read this before
        // putting anyone into it.
        return db->scalar(QStringLiteral("SELECT MIN(ZU_id) FROM xt_yhtozu WHERE operid = :p1"), {op}).toInt();
    }
    // Asks the rights tables directly, so a test sees what an attempt left behind and not just
    // what the session was told.
    bool holds(const QString& op, int function) { return db::holdsFunction(db->c(), op, function); }
    QString passHash(const QString& op)
    {
        return db->scalar(QStringLiteral("SELECT PassHash FROM B_ZYqx WHERE zcid = :p1"), {op}).toString();
    }
    // Login on a fresh connection: whether the password was accepted.
    bool logsIn(const QString& op, const QString& password)
    {
        // True means only that the password was accepted. A log-in with a password someone else
        // cleared is accepted too, although that session can do little but set a new one.
        return server->connectToAccountSet()->call(u"Login", {op, password}).result.toBool();
    }

    // Members are destroyed in reverse order: the manager's connection ends first, then db, and
    // the server last, so neither outlives the server it talks to.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> manager;
    int admins = 0;
};

// One call that must fail: what names it in the test output, and refusal is the whole message
// expected, not a part of it.
struct Attempt {
    const char* what;
    QString proc;
    QVariant inputs;
    QString refusal;
};

// Each attempt refused with its message.
void expectRefused(ServerConnection& s, const QList<Attempt>& attempts)
{
    // The attempts run in order on one session, and a failed expectation does not stop the loop.
    // An attempt that wrongly succeeds can therefore change what the later ones meet. Success
    // shows as an empty message, which never equals the expected text.
    for (const Attempt& a : attempts)
        EXPECT_EQ(refusal(s, u"ExecuteProc", {a.proc, a.inputs, QVariant()}), a.refusal) << a.what;
}

} // namespace

// Takes the state before the attempts, makes them, then checks that the tables and the password
// are unchanged. Only after that come the steps he is allowed, because those do change the state.
TEST_P(RightsEscalation, AnOperatorsAdministratorGivesNoRightHeLacksNorTakesOverAStrongerOperator)
{
    auto ops = openSession(*server, kOperatorsAdmin, kPassword);
    const QString own = QString::number(firstGroupOf(kOperatorsAdmin));
    // Both of the stronger operator's groups, for example 5,6 when the first is 5. The
    // administrator holds 3009 himself, so 销售单 is the one right he lacks there and the one the
    // refusal must name.
    const QString groupsOfStrong = QString::number(firstGroupOf(kStrong)) + u',' + QString::number(firstGroupOf(kStrong) + 1);
    const QString membersSql = QStringLiteral("SELECT COUNT(*) FROM xt_yhtozu WHERE operid = :p1");
    const int ownMemberships = db->scalar(membersSql, {kOperatorsAdmin}).toInt();
    const QString strongHash = passHash(kStrong);

    // Several checks answer here. His own groups are closed to him even when nothing would change,
    // group procedures need 3010, and making or touching a manager is left to the manager. The
    // stronger operator also holds 3009, so it is 销售单 alone that protects his password.
    expectRefused(*ops,
                  {
                      {"himself into the group with 3010", QStringLiteral("X_Czy_SetGroups"),
                       groupsOf(kOperatorsAdmin, QString::number(admins)), QStringLiteral("不能设置您自己的权限组。")},
                      {"himself into his own group again", QStringLiteral("X_Czy_SetGroups"), groupsOf(kOperatorsAdmin, own),
                       QStringLiteral("不能设置您自己的权限组。")},
                      {"another operator into the group with 3010", QStringLiteral("X_Czy_SetGroups"),
                       groupsOf(kWeak, QString::number(admins)), QStringLiteral("您不能授予自己没有的权限「权限设置」。")},
                      {"another operator into a stronger operator's groups", QStringLiteral("X_Czy_SetGroups"),
                       groupsOf(kWeak, groupsOfStrong), QStringLiteral("您不能授予自己没有的权限「销售单」。")},
                      {"his own group's rights", QStringLiteral("X_Save_GroupRights"),
                       rightsOf(own.toInt(), QStringLiteral("%1;%2").arg(kOperatorsRight).arg(kGroupsRight)),
                       QStringLiteral("您没有使用「权限设置」的权限。")},
                      {"a new group", QStringLiteral("X_Group_write"),
                       pairs({{QStringLiteral("@ID"), 0}, {QStringLiteral("@szName"), QStringLiteral("x")}}),
                       QStringLiteral("您没有使用「权限设置」的权限。")},
                      {"himself made the manager", QStringLiteral("X_Czywritedata"), writeOperator(5, kOperatorsAdmin),
                       QStringLiteral("只有会计主管才能执行此操作。")},
                      {"the stronger operator's password cleared", QStringLiteral("X_Czywritedata"), writeOperator(2, kStrong),
                       QStringLiteral("操作员[%1]拥有您没有的权限，您不能清除他的密码。").arg(kStrong)},
                      {"the manager's password cleared", QStringLiteral("X_Czywritedata"), writeOperator(2, kManager),
                       QStringLiteral("只有会计主管才能执行此操作。")},
                  });
    // The message alone would not show that nothing was written, so the stored hash is compared
    // and the empty password is tried as well.
    EXPECT_EQ(passHash(kStrong), strongHash);
    EXPECT_FALSE(logsIn(kStrong, QString())) << "the stronger operator's password still holds";
    EXPECT_EQ(db->scalar(membersSql, {kOperatorsAdmin}).toInt(), ownMemberships);
    EXPECT_FALSE(holds(kOperatorsAdmin, kGroupsRight));
    EXPECT_FALSE(holds(kWeak, kGroupsRight));
    EXPECT_FALSE(holds(kWeak, kSalesBill));

    // What lies within his own rights he may give: his own group to another.
    EXPECT_EQ(run(*ops, QStringLiteral("X_Czy_SetGroups"), groupsOf(kWeak, own)), 0);
    // The counterpart of the refusals above: 3009 is his own right, so passing it on through his
    // group works.
    EXPECT_TRUE(holds(kWeak, kOperatorsRight));
    // Takes kWeak out again, so that he goes into the password steps below without the 3009 just
    // given.
    EXPECT_EQ(run(*ops, QStringLiteral("X_Czy_SetGroups"), groupsOf(kWeak, QString())), 0);

    // A weaker operator's password he may clear, but a log-in with it is
    // only good for setting a new one: the session does nothing else.
    EXPECT_EQ(run(*ops, QStringLiteral("X_Czywritedata"), writeOperator(2, kWeak)), 1);
    auto weak = server->connectToAccountSet();
    // The log-in itself succeeds with the cleared password; the restriction shows in X_HQ_PassDue
    // and in the refusals that follow on this same connection.
    ASSERT_EQ(weak->call(u"Login", {kWeak, QString()}).result, QVariant(true));
    EXPECT_EQ(run(*weak, QStringLiteral("X_HQ_PassDue"), {}), 1);
    // kWeak has no right to set groups or clear passwords, yet the message asks him to log in
    // first. The log-in check thus comes before the rights check. The name is quoted in full, with
    // its ;1.
    for (const auto& [proc, inputs] : {std::pair{QStringLiteral("X_all_fuc;1"), QVariant()},
                                       std::pair{QStringLiteral("X_Czy_SetGroups"), groupsOf(kWeak, QString::number(admins))},
                                       std::pair{QStringLiteral("X_Czywritedata"), writeOperator(2, kStrong)}})
        EXPECT_EQ(refused(*weak, proc, inputs), QStringLiteral("请先登录，再调用方法 %1。").arg(proc)) << proc.toStdString();
    // Statements and methods outside ExecuteProc are held back as well, each with its own wording,
    // so the restriction does not depend on the route taken.
    EXPECT_EQ(refusal(*weak, u"OpenSQL", {QStringLiteral("LoadKeySubjects")}), QStringLiteral("请先登录，再使用语句 LoadKeySubjects。"));
    EXPECT_EQ(refusal(*weak, u"CheckLimit", {kWeak, kGroupsRight}), QStringLiteral("请先登录，再调用方法 CheckLimit。"));
    EXPECT_FALSE(holds(kWeak, kGroupsRight));
}

// The mirror of the test before: this administrator may write groups but not operators, so the
// limit lies in what he puts into a group.
TEST_P(RightsEscalation, AGroupsAdministratorGivesNoGroupARightOrADetailHeLacks)
{
    auto grants = openSession(*server, kGroupsAdmin, kPassword);
    // The group of his 3010. His part of 销售单 lies in the group of the second grant, so rewriting
    // this one with 3010 alone, further down, does not cost him that detail.
    const int own = firstGroupOf(kGroupsAdmin);
    const int fresh = makeGroup(*grants, QStringLiteral("新组")); // within his right
    ASSERT_GT(fresh, 0);
    const QString partOfSales = QStringLiteral("%1:1").arg(kSalesBill);
    // The administrators' group already holds 3009, yet saving it with 3009 again is refused: what
    // counts is whether he holds the right, not whether the group does. The last two attempts fail
    // earlier, for want of 3009 itself.
    expectRefused(*grants,
                  {
                      {"his own group given 3009", QStringLiteral("X_Save_GroupRights"),
                       rightsOf(own, QStringLiteral("%1;%2").arg(kGroupsRight).arg(kOperatorsRight)),
                       QStringLiteral("您不能授予自己没有的权限「操作员授权」。")},
                      {"a new group given 3009", QStringLiteral("X_Save_GroupRights"), rightsOf(fresh, QString::number(kOperatorsRight)),
                       QStringLiteral("您不能授予自己没有的权限「操作员授权」。")},
                      {"the administrators' group rewritten", QStringLiteral("X_Save_GroupRights"),
                       rightsOf(admins, QStringLiteral("%1;%2").arg(kGroupsRight).arg(kOperatorsRight)),
                       QStringLiteral("您不能授予自己没有的权限「操作员授权」。")},
                      {"a detail of 销售单 he lacks", QStringLiteral("X_Save_GroupRights"),
                       rightsOf(fresh, QStringLiteral("%1:11").arg(kSalesBill)), QStringLiteral("您不能授予自己没有的权限「销售单」。")},
                      {"himself into the administrators' group", QStringLiteral("X_Czy_SetGroups"),
                       groupsOf(kGroupsAdmin, QString::number(admins)), QStringLiteral("您没有使用「操作员授权」的权限。")},
                      {"the stronger operator's password cleared", QStringLiteral("X_Czywritedata"), writeOperator(2, kStrong),
                       QStringLiteral("您没有使用「操作员授权」的权限。")},
                  });
    EXPECT_FALSE(holds(kGroupsAdmin, kOperatorsRight));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM B_yhpz WHERE zu_id = :p1 AND limitno = :p2"), {admins, kOperatorsRight}).toInt(), 1)
        << "the refused save of the administrators' group left its rights";
    // A refused save stores nothing at all, not even the first detail of 1155:11, which he could
    // have given.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM B_yhpz WHERE zu_id = :p1"), {fresh}).toInt(), 0);

    // Within his rights he may: his right and the detail of 销售单 he holds.
    EXPECT_EQ(saveRights(*grants, fresh, QStringLiteral("%1;%2").arg(kGroupsRight).arg(partOfSales)), 0);
    // Unlike an operator's own memberships, his own group may be saved by him, as long as it gets
    // no more than he holds.
    EXPECT_EQ(saveRights(*grants, own, QString::number(kGroupsRight)), 0);
    // The manager gives what he likes.
    EXPECT_EQ(saveRights(*manager, fresh, QStringLiteral("%1;%2").arg(kOperatorsRight).arg(kSalesBill)), 0);
    // The same step that was refused to the operators' administrator, which shows that the refusal
    // came from the caller's rights and not from the group.
    EXPECT_EQ(run(*manager, QStringLiteral("X_Czy_SetGroups"), groupsOf(kWeak, QString::number(admins))), 0);
    EXPECT_TRUE(holds(kWeak, kGroupsRight));
}

// A password someone else gave (a new operator, a password cleared by an
// administrator): the log-in only lets him set his own, after which he
// works as himself; his own clearing of his password asks nothing.
TEST_P(RightsEscalation, APasswordSomeoneElseGaveIsReplacedBeforeAnythingElse)
{
    auto strong = openSession(*server, kStrong, kPassword);
    // The password set up through db does not count as given by someone else, so nothing is due
    // yet. This is the state the clearing below changes.
    EXPECT_EQ(run(*strong, QStringLiteral("X_HQ_PassDue"), {}), 0);
    EXPECT_EQ(run(*manager, QStringLiteral("X_Czywritedata"), writeOperator(2, kStrong)), 1);

    auto s = server->connectToAccountSet();
    ASSERT_EQ(s->call(u"Login", {kStrong, QString()}).result, QVariant(true));
    EXPECT_EQ(run(*s, QStringLiteral("X_HQ_PassDue"), {}), 1);
    // The same call is made again after the password change, where it must answer; the pair shows
    // that the change alone lifts the restriction.
    EXPECT_EQ(refused(*s, QStringLiteral("X_all_fuc;1"), {}), QStringLiteral("请先登录，再调用方法 X_all_fuc;1。"));
    // Runs on the restricted session s and names the operator logged in there, so it tests the one
    // change that session may make.
    const auto change = [&](const QString& oldPassword, const QString& newPassword) {
        return run(*s, QStringLiteral("X_mod_pass"),
                   pairs({{QStringLiteral("@szOper_id"), kStrong},
                          {QStringLiteral("@szOldPassword"), oldPassword},
                          {QStringLiteral("@szNewPassword"), newPassword}}));
    };
    // A wrong old password would come back as result 1 without a message. A message here means the
    // call was refused outright because it names another operator.
    EXPECT_NE(refused(*s, QStringLiteral("X_mod_pass"),
                      pairs({{QStringLiteral("@szOper_id"), kWeak},
                             {QStringLiteral("@szOldPassword"), QString()},
                             {QStringLiteral("@szNewPassword"), QStringLiteral("x")}})),
              QString())
        << "only his own password";
    // A failed change leaves the password due, as the next line checks; otherwise one wrong try
    // would open the session.
    EXPECT_EQ(change(QStringLiteral("wrong"), QStringLiteral("Neu-2")), 1);
    EXPECT_EQ(run(*s, QStringLiteral("X_HQ_PassDue"), {}), 1);
    // The old password is the empty one the clearing left. The session is released at once, with
    // no new log-in.
    ASSERT_EQ(change(QString(), QStringLiteral("Neu-2")), 0);
    EXPECT_EQ(run(*s, QStringLiteral("X_HQ_PassDue"), {}), 0);
    EXPECT_EQ(refused(*s, QStringLiteral("X_all_fuc;1"), {}), QString()) << "logged in as himself now";
    EXPECT_TRUE(logsIn(kStrong, QStringLiteral("Neu-2")));
    auto again = server->connectToAccountSet();
    // A second connection shows that the due mark is gone from the account set and not just from
    // the session that made the change.
    ASSERT_EQ(again->call(u"Login", {kStrong, QStringLiteral("Neu-2")}).result, QVariant(true));
    EXPECT_EQ(run(*again, QStringLiteral("X_HQ_PassDue"), {}), 0);

    // A new operator starts with the empty password, and sets his own first.
    db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES ('0000000021', '00000', 1, '021', '新人')"));
    // Mode 1 is given only an id, so the employee's row has to be in etion before this call.
    ASSERT_EQ(run(*manager, QStringLiteral("X_Czywritedata"), writeOperator(1, QStringLiteral("0000000021"))), 1);
    auto newcomer = server->connectToAccountSet();
    ASSERT_EQ(newcomer->call(u"Login", {QStringLiteral("0000000021"), QString()}).result, QVariant(true));
    EXPECT_EQ(run(*newcomer, QStringLiteral("X_HQ_PassDue"), {}), 1);

    // The manager clearing his own password is his own doing.
    EXPECT_EQ(run(*manager, QStringLiteral("X_Czywritedata"), writeOperator(2, kManager)), 1);
    auto self = server->connectToAccountSet();
    ASSERT_EQ(self->call(u"Login", {kManager, QString()}).result, QVariant(true));
    // The password is as empty as after the manager's clearing of kStrong, where this gave 1. What
    // decides is who cleared it, not that it is empty.
    EXPECT_EQ(run(*self, QStringLiteral("X_HQ_PassDue"), {}), 0);
}

// Pay is read only with a right of a window that shows it: without one
// every reader of salaries, allocations and pay reports is refused, naming
// the right; with it (any one of a reader's windows) it answers.
TEST_P(RightsEscalation, PayIsReadOnlyWithTheRightOfAWindowThatShowsIt)
{
    // This session stays open through both loops, so the grants below must take effect without a
    // new log-in.
    auto weak = openSession(*server, kWeak, kPassword);
    const QString from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-01-31");
    struct Reader {
        QString name;
        QVariant inputs; // null: a statement
        QString caption; // the right the refusal names
        // It need not belong to the caption. Z_HQ_sumtotal is refused in the name of 支付工资, whose
        // number is 3440, but is opened here with 3428, the right of 工资数据录入: any one of its
        // windows is enough.
        int right;       // the right granted for the read (a reader's last window)
    };
    const QVariant dates = pairs({{QStringLiteral("@szStartDate"), from}, {QStringLiteral("@szEndDate"), to}});
    const QList<Reader> readers = {
        {QStringLiteral("Z_HQ_data"), pairs({{QStringLiteral("@prm_Period"), 1}}), QStringLiteral("工资数据"), 3429},
        {QStringLiteral("Z_HQ_depdata"), pairs({{QStringLiteral("@prm_Period"), 1}, {QStringLiteral("@prm_Pid"), QStringLiteral("00000")}}),
         QStringLiteral("工资发放表"), 3443},
        {QStringLiteral("Z_HQ_gzdj"),
         pairs({{QStringLiteral("@lEID"), -400}, {QStringLiteral("@szStartDate"), from}, {QStringLiteral("@szEndDate"), to}}),
         QStringLiteral("工资数据录入"), 3428},
        {QStringLiteral("P_GZ_GetPieceTotal"),
         pairs({{QStringLiteral("@szETypeID"), kWeak}, {QStringLiteral("@szStartDate"), from}, {QStringLiteral("@szEndDate"), to}}),
         QStringLiteral("工资数据录入"), 3428},
        {QStringLiteral("Z_GZ_AllotRows"), pairs({{QStringLiteral("@nPeriod"), 1}, {QStringLiteral("@nKind"), 1}}),
         QStringLiteral("工资费用分配"), 3439},
        {QStringLiteral("Z_HQ_djmx"),
         pairs({{QStringLiteral("@prm_Mode"), 0}, {QStringLiteral("@prm_StartDate"), from}, {QStringLiteral("@prm_EndDate"), to}}),
         QStringLiteral("工资费用分配"), 3439},
        {QStringLiteral("Z_HQ_djtotal;1"),
         pairs({{QStringLiteral("@szdataid"), QString()}, {QStringLiteral("@szSDate"), from}, {QStringLiteral("@szEDate"), to}}),
         QStringLiteral("支付工资"), 3440},
        {QStringLiteral("Z_HQ_sumtotal"), pairs({{QStringLiteral("@sStart"), from}, {QStringLiteral("@sStop"), to}}),
         QStringLiteral("支付工资"), 3428},
        {QStringLiteral("Z_HQ_gxtj"), pairs({{QStringLiteral("@prm_Period"), 1}}), QStringLiteral("工种工序统计表"), 3446},
        {QStringLiteral("Z_HQ_gzmxtj"),
         pairs({{QStringLiteral("@prm_Period"), 1}, {QStringLiteral("@prm_Gzid"), 0}, {QStringLiteral("@prm_Filter"), 0}}),
         QStringLiteral("工种工序统计表"), 3446},
        {QStringLiteral("PayReport.SalarySums"), {}, QStringLiteral("职员工资报表"), 3444},
        {QStringLiteral("PayReport.PieceWorkSums"), {}, QStringLiteral("职员工资报表"), 3444},
        {QStringLiteral("BasePay.Employees"), {}, QStringLiteral("基本工资录入"), 3427},
        {QStringLiteral("PieceWorkQuery.Records"), {}, QStringLiteral("计件工资查询"), 3445},
    };
    // Readers with inputs are called as procedures. Those without are named statements, run
    // through ExecSQL with the two dates as b and e. Either way the result is the refusal, empty
    // when the read answered.
    const auto read = [&](ServerConnection& s, const Reader& r) {
        const QVariant statement = pairs({{QStringLiteral("@szSQL"), r.name}, {QStringLiteral("b"), from}, {QStringLiteral("e"), to}});
        return refusal(s, u"ExecuteProc",
                       {r.inputs.isNull() ? QStringLiteral("ExecSQL") : r.name, r.inputs.isNull() ? statement : r.inputs, QVariant()});
    };
    // All refusals are checked before the first grant, because readers share rights: the grant for
    // Z_HQ_gzdj also opens P_GZ_GetPieceTotal, which could then no longer be seen refused.
    for (const Reader& r : readers) {
        EXPECT_EQ(read(*weak, r), QStringLiteral("您没有使用「%1」的权限。").arg(r.caption)) << r.name.toStdString();
        // Asks only that no message about rights comes back, not that the read finds any pay in
        // the new account set.
        EXPECT_FALSE(read(*manager, r).contains(QStringLiteral("权限"))) << r.name.toStdString();
    }
    for (const Reader& r : readers) {
        // Grants add up from one reader to the next, so a later reader may already be open through
        // an earlier one, as with 3428.
        db->grant(kWeak, r.right);
        EXPECT_FALSE(read(*weak, r).contains(QStringLiteral("权限"))) << r.name.toStdString() << ": " << read(*weak, r).toStdString();
    }
}

// Runs each test once per engine and names it after the engine, so a failure shows which one it
// concerns. SetUp skips the engines that cannot be used.
INSTANTIATE_TEST_SUITE_P(Engines, RightsEscalation, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
