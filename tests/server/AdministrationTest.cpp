// Administration over a real server on both engines: operators made from
// employees, right groups and their function rights, the data rights over
// base data applied to the pickers and to posting, the change of the own
// password under the log-in throttle.
#include "PostingFixture.h"

#include "server/execution/LoginGuard.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QThread>

namespace {

// An employee's id serves as the operator's id as well: the tests add the employee and then make
// an operator of the same number.
const QString kBuyer = QStringLiteral("0000000007");
// Each character is one detail of a function's right; 200 is the length at which the server stores
// them, so this text needs no filling up.
const QString kAllDetails = QString(200, u'1');
constexpr int kPurchaseFunction = 1091; // 进货单
constexpr int kSalesFunction = 1155;    // 销售单
constexpr int kOperatorsFunction = 3009;
constexpr int kGroupsFunction = 3010;

// Adds short calls for the administration procedures to the posting fixture. c is the manager's
// session; the helpers take the session as a parameter so that the same call can be tried by
// operators with fewer rights. Two further suites below derive from it.
class Administration : public PostingFixture {
protected:
    // For calls that are answered by a number; what the number means, and which one is success,
    // differs between the procedures. A call expected to end in an error goes through refused()
    // instead.
    int run(ServerConnection& s, const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs)
    {
        return execProc(s, proc, pairs(inputs)).result.toInt();
    }
    // Gives the server's error text and an empty string if the call went through, so comparing
    // with QString() is the check for success.
    QString refused(ServerConnection& s, const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs)
    {
        return refusal(s, u"ExecuteProc", {proc, pairs(inputs), QVariant()});
    }
    // Written directly under the root. The code is the id's last three characters: "0000000007"
    // becomes "007".
    void addEmployee(const QString& id, const QString& name)
    {
        db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, :p2, :p3)"),
                 {id, id.right(3), name});
    }
    // An @ID of 0 asks for a new group, and the result is the number it got; with an existing
    // number the same procedure renames.
    int makeGroup(ServerConnection& s, const QString& name)
    {
        return run(s, QStringLiteral("X_Group_write"), {{QStringLiteral("@ID"), 0}, {QStringLiteral("@szName"), name}});
    }
    // Builds the list "number:details;number:details" that X_Save_GroupRights reads, each function
    // with all its details, for example "1091:111…;1155:111…".
    QString rightsText(std::initializer_list<int> functions)
    {
        QStringList items;
        for (int f : functions)
            items << QStringLiteral("%1:%2").arg(f).arg(kAllDetails);
        return items.join(u';');
    }
    // The list is the group's whole set of rights and not an addition: a function left out is
    // withdrawn. To add one, send the old ones with it.
    int saveRights(ServerConnection& s, int group, std::initializer_list<int> functions)
    {
        return run(s, QStringLiteral("X_Save_GroupRights"),
                   {{QStringLiteral("@ID"), group}, {QStringLiteral("@szRights"), rightsText(functions)}});
    }
    // As with the rights, the text replaces what the operator had; an empty one takes him out of
    // his groups.
    int setGroups(ServerConnection& s, const QString& op, const QString& groups)
    {
        return run(s, QStringLiteral("X_Czy_SetGroups"), {{QStringLiteral("@szzcID"), op}, {QStringLiteral("@szGroups"), groups}});
    }
    // The kind says which base data the right is about: K for stores, P for goods, S for
    // suppliers. isClass marks a class whose records are all covered; mode 1 is used for a parent
    // class that only leads to a granted one. 0 is success, -1 a record that does not exist.
    int grantRecord(ServerConnection& s, const QString& kind, const QString& op, const QString& id, bool isClass = false, int mode = 0)
    {
        return run(s, QStringLiteral("Jb_AddRt"),
                   {{QStringLiteral("@cRBaseType"), kind},
                    {QStringLiteral("@szEId"), op},
                    {QStringLiteral("@szRTID"), id},
                    {QStringLiteral("@szRightName"), id},
                    {QStringLiteral("@bdis_fs"), 1},
                    {QStringLiteral("@bF_id"), isClass ? 1 : 0},
                    {QStringLiteral("@lType"), 1},
                    {QStringLiteral("@cMode"), QString::number(mode)}});
    }
    // Asks as the client does, by the function's caption. Anything but exactly one row holding 1
    // counts as no, so a misspelt caption also gives false.
    bool mayUse(ServerConnection& s, const QString& caption)
    {
        const DataPacket p = openProc(s, QStringLiteral("X_Fuc_jc;1"), pairs({{QStringLiteral("@Caption"), caption}}));
        return p.rowCount() == 1 && p.value(0, 0).toInt() == 1;
    }
    // The picker's view of one level: the stores and classes directly under the parent, as far as
    // the session's operator may see them.
    QStringList storesBelow(ServerConnection& s, const QString& parent)
    {
        return column(openProc(s, QStringLiteral("Jb_HQ_stionSX;1"), pairs({{QStringLiteral("@szpid"), parent}})),
                      QStringLiteral("dataid"));
    }
    // The picker's search with an empty text, which lists what the operator may see on all levels
    // at once.
    QStringList storesFound(ServerConnection& s)
    {
        return column(openProc(s, QStringLiteral("Jb_HQ_stion_lb"), pairs({{QStringLiteral("@zdy1"), QString()}})),
                      QStringLiteral("dataid"));
    }
    // A purchase of one P into a store (head and row), by the session.
    QString purchaseRefusal(ServerConnection& s, const QString& store)
    {
        const QString date = QStringLiteral("2026-03-10");
        // Head and row both name the store, so the bill touches no other one. The partner is kS1
        // and the row buys one P at 5.
        const QVariant owner = ownerData(test::headPacket(34, date, kS1, store), {rowPacket(34, date, kS1, {kP, 1, 5, -1, store})});
        // An empty answer means that the purchase was posted and the stock has changed.
        return refusal(s, u"ProcessBill", {pmSave, false, owner, QVariant()});
    }
};

} // namespace

// A new operator in a group that may enter purchases but not sales, with
// the data right to one store: he enters a purchase into that store, the
// store picker offers only it, the server refuses the other store, and the
// right to sales granted while he is logged in holds at his next call.
TEST_P(Administration, ANewOperatorWorksWithinHisGroupsAndDataRights)
{
    addEmployee(kBuyer, QStringLiteral("采购员"));
    // Mode 1 makes an operator from an employee, so the employee has to exist first; success is
    // answered by 1 here, not by 0.
    ASSERT_EQ(run(*c, QStringLiteral("X_Czywritedata"), {{QStringLiteral("@lMode"), 1}, {QStringLiteral("@szzcID"), kBuyer}}), 1);
    const int group = makeGroup(*c, QStringLiteral("采购组"));
    // The numbers 1 and 2 belong to the built-in groups, so one made by a user must lie above
    // them.
    ASSERT_GT(group, 2);
    ASSERT_EQ(saveRights(*c, group, {kPurchaseFunction}), 0);
    ASSERT_EQ(setGroups(*c, kBuyer, QString::number(group)), 0);
    // The first record granted of a kind restricts the operator to what is granted of that kind.
    // Before it he could use every store.
    ASSERT_EQ(grantRecord(*c, QStringLiteral("K"), kBuyer, kW1), 0);

    // A new operator starts with the empty password and sets his own.
    auto buyer = openSession(*server, kBuyer, QString());
    // The old password is sent even though it is empty; the change is made in his own session and
    // needs no administration right.
    ASSERT_EQ(run(*buyer, QStringLiteral("X_mod_pass"),
                  {{QStringLiteral("@szOldPassword"), QString()}, {QStringLiteral("@szNewPassword"), QStringLiteral("采购-1")}}),
              0);

    EXPECT_TRUE(mayUse(*buyer, QStringLiteral("进货单")));
    EXPECT_FALSE(mayUse(*buyer, QStringLiteral("销售单")));
    // The two P bought here also supply what follows: one for the manager's sale and one for the
    // buyer's own sale at the end.
    EXPECT_EQ(post(34, kS1, {{kP, 2, 5, -1, kW1}}, QStringLiteral("2026-03-10"), nullptr, buyer.get()) > 0, true);

    EXPECT_EQ(storesBelow(*buyer, QStringLiteral("00001")), QStringList{kW1});
    EXPECT_EQ(storesFound(*buyer), QStringList{kW1});
    EXPECT_EQ(storesBelow(*c, QStringLiteral("00001")), (QStringList{kW1, kW2})); // the manager sees all
    // Only the part of the message that speaks of the store's right is compared, since the bill's
    // error text has words before it.
    EXPECT_TRUE(purchaseRefusal(*buyer, kW2).contains(QStringLiteral("您没有使用仓库「")));
    EXPECT_EQ(warehouse(kP, kW2), (Stock{0, 0})) << "the refused bill left nothing";

    EXPECT_EQ(sell(kP, 1, 10, nullptr) > 0, true); // the manager may
    // A missing function right comes back as the bill's answer -8044, whereas a store outside the
    // data rights raised an error text.
    EXPECT_EQ(post(11, kC1, {{kP, 1, 10}}, QStringLiteral("2026-03-11"), nullptr, buyer.get()), -8044);
    // Purchases are listed again because the call replaces the whole set. The buyer does not log
    // in again, so his next calls show that rights are read afresh.
    ASSERT_EQ(saveRights(*c, group, {kPurchaseFunction, kSalesFunction}), 0);
    EXPECT_TRUE(mayUse(*buyer, QStringLiteral("销售单")));
    EXPECT_GT(post(11, kC1, {{kP, 1, 10}}, QStringLiteral("2026-03-11"), nullptr, buyer.get()), 0);
}

// Beyond the warehouses: a bill naming goods or a partner outside the
// operator's data rights is refused, naming the record; within them it posts.
TEST_P(Administration, ABillNamingAnyRecordOutsideTheDataRightsIsRefused)
{
    // Operator and right are written directly, without a group, since only the data rights are
    // under test.
    db->addOperator(kBuyer, QStringLiteral("007"), QStringLiteral("采购员"), QStringLiteral("采购-1"));
    db->grant(kBuyer, kPurchaseFunction);
    auto buyer = openSession(*server, kBuyer, QStringLiteral("采购-1"));
    const auto buy = [&](const QString& goods) {
        const QString date = QStringLiteral("2026-03-10");
        const QVariant owner = ownerData(test::headPacket(34, date, kS1, kW1), {rowPacket(34, date, kS1, {goods, 1, 5, -1, kW1})});
        return refusal(*buyer, u"ProcessBill", {pmSave, false, owner, QVariant()});
    };
    // Limits the buyer to Q among the goods. Stores and suppliers have no granted rows yet, so
    // those remain unrestricted and cannot be the reason for the next refusal.
    ASSERT_EQ(grantRecord(*c, QStringLiteral("P"), kBuyer, kQ), 0);
    EXPECT_EQ(buy(kP), QStringLiteral("单据处理时发生错误，错误信息如下：\r   您没有使用商品「%1」的权限。").arg(kP));
    EXPECT_EQ(buy(kQ), QString());
    // The same bill for Q passed a moment ago. Now that one other partner is granted under S, the
    // supplier of the bill falls outside the rights.
    ASSERT_EQ(grantRecord(*c, QStringLiteral("S"), kBuyer, kC1), 0); // another supplier than the bill's
    EXPECT_EQ(buy(kQ), QStringLiteral("单据处理时发生错误，错误信息如下：\r   您没有使用供应商「%1」的权限。").arg(kS1));
    // P was named only in the refused bill, so its stock must still be zero.
    EXPECT_EQ(warehouse(kP, kW1), (Stock{0, 0}));
}

// The refusals of the operator and group changes, for the manager and for
// an administrator who holds the two administration rights through a group.
TEST_P(Administration, OperatorAndGroupChangesAreRefusedAsTheirRulesSay)
{
    // Only an employee so far: making him an operator would be valid, so the refusal to the
    // cashier below can only come from the missing right.
    addEmployee(kBuyer, QStringLiteral("采购员"));
    db->addOperator(QStringLiteral("0000000008"), QStringLiteral("008"), QStringLiteral("管理助理"), QStringLiteral("助理-1"));
    db->addOperator(QStringLiteral("0000000009"), QStringLiteral("009"), QStringLiteral("出纳"), QStringLiteral("出纳-1"));
    const int admins = makeGroup(*c, QStringLiteral("管理组"));
    // Both administration functions are given to the group, so the helper passes the check of
    // rights and the refusals he meets come from the further rules.
    ASSERT_EQ(saveRights(*c, admins, {kOperatorsFunction, kGroupsFunction}), 0);
    ASSERT_EQ(setGroups(*c, QStringLiteral("0000000008"), QString::number(admins)), 0);
    auto helper = openSession(*server, QStringLiteral("0000000008"), QStringLiteral("助理-1"));
    auto plain = openSession(*server, QStringLiteral("0000000009"), QStringLiteral("出纳-1"));
    const QString ownRight = QStringLiteral("不能取消您自己最后的管理权限。");
    const QString g = QString::number(admins);

    // session is borrowed from the unique_ptrs above and from the fixture, which outlive the
    // table. message is the full text expected, compared word for word.
    struct Case {
        const char* what;
        ServerConnection* session;
        QString proc;
        QVariant inputs;
        QString message;
    };
    const QString add = QStringLiteral("X_Czywritedata");
    // The modes of X_Czywritedata used here are 1 to add an operator, 2 to clear a password and 5
    // to make a manager; 4, to delete, follows after the table. Neither the right to administer
    // operators nor a group lets anyone but a manager use 5 or touch the manager's password. The
    // two calls on the helper's own group and membership keep him from shutting himself out.
    const Case refusals[] = {
        {"an operator added twice", c.get(), add,
         pairs({{QStringLiteral("@lMode"), 1}, {QStringLiteral("@szzcID"), QStringLiteral("0000000009")}}),
         QStringLiteral("用户[0000000009]已经存在。")},
        {"an operator without the right", plain.get(), add, pairs({{QStringLiteral("@lMode"), 1}, {QStringLiteral("@szzcID"), kBuyer}}),
         QStringLiteral("您没有使用「操作员授权」的权限。")},
        {"a manager made by a non-manager", helper.get(), add,
         pairs({{QStringLiteral("@lMode"), 5}, {QStringLiteral("@szzcID"), QStringLiteral("0000000009")}}),
         QStringLiteral("只有会计主管才能执行此操作。")},
        {"the manager's password cleared by a non-manager", helper.get(), add,
         pairs({{QStringLiteral("@lMode"), 2}, {QStringLiteral("@szzcID"), kManager}}), QStringLiteral("只有会计主管才能执行此操作。")},
        {"groups given to the manager", c.get(), QStringLiteral("X_Czy_SetGroups"),
         pairs({{QStringLiteral("@szzcID"), kManager}, {QStringLiteral("@szGroups"), g}}),
         QStringLiteral("不能对会计主管的权限进行设置！")},
        {"a built-in group deleted", c.get(), QStringLiteral("X_delRT_ZU"), pairs({{QStringLiteral("@ID"), 2}}),
         QStringLiteral("对不起，系统组或会计组不能删除！")},
        {"a built-in group renamed", c.get(), QStringLiteral("X_Group_write"),
         pairs({{QStringLiteral("@ID"), 1}, {QStringLiteral("@szName"), QStringLiteral("甲")}}),
         QStringLiteral("对不起，系统组或会计组名字不能被修改！")},
        {"a group named as a built-in one", c.get(), QStringLiteral("X_Group_write"),
         pairs({{QStringLiteral("@ID"), admins}, {QStringLiteral("@szName"), QStringLiteral("会计组")}}),
         QStringLiteral("用户自定义组名不能是\"系统组\"或\"会计组\"！")},
        {"a group without a name", c.get(), QStringLiteral("X_Group_write"),
         pairs({{QStringLiteral("@ID"), 0}, {QStringLiteral("@szName"), QStringLiteral(" ")}}), QStringLiteral("组名不能为空！")},
        {"his own group's right to groups withdrawn", helper.get(), QStringLiteral("X_Save_GroupRights"),
         pairs({{QStringLiteral("@ID"), admins}, {QStringLiteral("@szRights"), rightsText({kOperatorsFunction})}}), ownRight},
        {"himself taken out of his group", helper.get(), QStringLiteral("X_Czy_SetGroups"),
         pairs({{QStringLiteral("@szzcID"), QStringLiteral("0000000008")}, {QStringLiteral("@szGroups"), QString()}}),
         QStringLiteral("不能设置您自己的权限组。")},
        {"a right that is no function", c.get(), QStringLiteral("X_Save_GroupRights"),
         pairs({{QStringLiteral("@ID"), admins}, {QStringLiteral("@szRights"), QStringLiteral("99999:1")}}),
         QStringLiteral("功能 99999 不存在。")},
    };
    for (const Case& k : refusals)
        EXPECT_EQ(refusal(*k.session, u"ExecuteProc", {k.proc, k.inputs, QVariant()}), k.message) << k.what;
    // Two of the refused calls would have cost the helper this very right, one through his group
    // and one through his membership.
    EXPECT_TRUE(mayUse(*helper, QStringLiteral("权限设置"))) << "the refused changes were rolled back";

    // The answers the window turns into its server messages.
    EXPECT_EQ(run(*c, add, {{QStringLiteral("@lMode"), 4}, {QStringLiteral("@szzcID"), kManager}}), -8032);
    // Answered by a number and not by an error: -8030 for an id that is no operator, -8032 for the
    // manager, whom nobody may delete.
    EXPECT_EQ(run(*c, add, {{QStringLiteral("@lMode"), 4}, {QStringLiteral("@szzcID"), QStringLiteral("00000")}}), -8030);
    // The question is kept as a template in the database; %s is the place of the operator to be
    // deleted.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT messages FROM B_Mesglb WHERE mesgno = 8031")).toString(),
              QStringLiteral("确定要删除操作员[%s]吗？"));

    // A group that operators hold is not deleted (3); emptied, it is.
    EXPECT_EQ(run(*c, QStringLiteral("X_delRT_ZU"), {{QStringLiteral("@ID"), admins}}), 3);
    // The answer 3 must leave the group in place. The table's name is a keyword of SQL and has to
    // stand in quotes.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"group\" WHERE ID = :p1"), {admins}).toInt(), 1);
    // The manager may empty the helper's list, which the helper himself was refused above; with
    // its last member gone the group can be deleted.
    ASSERT_EQ(setGroups(*c, QStringLiteral("0000000008"), QString()), 0);
    EXPECT_EQ(run(*c, QStringLiteral("X_delRT_ZU"), {{QStringLiteral("@ID"), admins}}), 0);
    // Deleting the group also removes its rows in B_yhpz, which refer to it by zu_id.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM B_yhpz WHERE zu_id = :p1"), {admins}).toInt(), 0);
    EXPECT_FALSE(mayUse(*helper, QStringLiteral("权限设置"))) << "his rights went with the group, at his next call";

    // A deleted operator's session is logged out at its next call.
    EXPECT_EQ(run(*c, add, {{QStringLiteral("@lMode"), 4}, {QStringLiteral("@szzcID"), QStringLiteral("0000000009")}}), 0);
    // The session was opened before the operator was deleted and is still connected; the server
    // answers it as one that has not logged in, naming the method that was called.
    EXPECT_EQ(refusal(*plain, u"ExecuteProc", {QStringLiteral("X_all_fuc;1"), QVariant(), QVariant()}),
              QStringLiteral("请先登录，再调用方法 X_all_fuc;1。"));
}

// A function with a second number gives the group that number with the
// same details; a short detail text is stored as 200 characters.
TEST_P(Administration, GroupRightsCarryTheSecondNumberAndFullDetails)
{
    // Links the two functions by hand: with 1155 as the second number of 1091, saving the one must
    // store both.
    db->exec(QStringLiteral("UPDATE B_fuclb SET Fuc_no2 = :p1 WHERE Fuc_no = :p2"), {kSalesFunction, kPurchaseFunction});
    const int group = makeGroup(*c, QStringLiteral("甲组"));
    ASSERT_EQ(run(*c, QStringLiteral("X_Save_GroupRights"),
                  {{QStringLiteral("@ID"), group}, {QStringLiteral("@szRights"), QStringLiteral("1091:101")}}),
              0);
    const DataPacket rows = openProc(*c, QStringLiteral("X_HQ_GroupRights"), pairs({{QStringLiteral("@szIDs"), QString::number(group)}}));
    EXPECT_EQ(column(rows, QStringLiteral("limitno")), (QStringList{QStringLiteral("1091"), QStringLiteral("1155")}));
    // "101" is filled up with 197 zeros to 200 characters, so details that were not sent count as
    // not given, and the second number gets the very same text.
    const QString details = QStringLiteral("101") + QString(197, u'0');
    EXPECT_EQ(column(rows, QStringLiteral("limitpower")), (QStringList{details, details}));
}

// The own password: a change needs the old one; a wrong old one is a
// failed log-in of the operator, slowed down with the log-in's others.
TEST_P(Administration, APasswordChangeNeedsTheOldPasswordUnderTheLogInThrottle)
{
    db->addOperator(kBuyer, QStringLiteral("007"), QStringLiteral("采购员"), QStringLiteral("旧-1"));
    auto buyer = openSession(*server, kBuyer, QStringLiteral("旧-1"));
    // Answers 0 for a changed password and 1 for a wrong old one. An attempt during the waiting
    // time raises an error instead and has to be read through refused().
    auto change = [&](const QString& oldPassword, const QString& newPassword) {
        return run(*buyer, QStringLiteral("X_mod_pass"),
                   {{QStringLiteral("@szOldPassword"), oldPassword}, {QStringLiteral("@szNewPassword"), newPassword}});
    };
    // Naming another operator in @szOper_id must be refused, whatever the passwords are; only the
    // presence of a message is checked.
    EXPECT_EQ(refused(*buyer, QStringLiteral("X_mod_pass"),
                      {{QStringLiteral("@szOper_id"), kManager},
                       {QStringLiteral("@szOldPassword"), QString()},
                       {QStringLiteral("@szNewPassword"), QString()}})
                  .isEmpty(),
              false)
        << "another operator's password is not his to change";
    ASSERT_EQ(change(QStringLiteral("旧-1"), QStringLiteral("新-2")), 0);
    // Tried on a fresh connection, since the buyer's open session says nothing about whether the
    // new password is accepted at log-in.
    EXPECT_EQ(server->connectToAccountSet()->call(u"Login", {kBuyer, QStringLiteral("新-2")}).result, QVariant(true));

    // The free failures answer 1; after them the attempts are soon refused
    // unchecked, as log-ins are (the waits double, so one lands early).
    for (int i = 0; i < server::LoginGuard::kFreeAttempts; ++i)
        EXPECT_EQ(change(QStringLiteral("旧-1"), QStringLiteral("x")), 1) << "attempt " << i;
    // After the free failures each one doubles the wait (1 s, 2 s, 4 s), counted from the failed
    // attempt's start; a password check on a loaded machine can outlast the first wait, so fail
    // twice more, waiting out the refusals, until the wait is well beyond one check.
    for (int failures = 0, tries = 0; failures < 2 && tries < 100; ++tries) {
        const QString answer = refused(*buyer, QStringLiteral("X_mod_pass"),
                                       {{QStringLiteral("@szOldPassword"), QStringLiteral("旧-1")},
                                        {QStringLiteral("@szNewPassword"), QStringLiteral("x")}});
        // An empty answer means the server did check the password and found it wrong, so a further
        // failure is counted and the wait has doubled.
        if (answer.isEmpty()) {
            ++failures;
            continue;
        }
        // The only other answer allowed is the throttle's. Anything else ends the test here
        // instead of using up the hundred tries.
        ASSERT_TRUE(answer.startsWith(QStringLiteral("登录尝试过于频繁"))) << answer.toStdString();
        // Waits out part of the refusal before the next try. With a hundred tries the pauses add
        // up to 20 seconds at most, so the loop ends even if the wait is not over by then.
        QThread::msleep(200);
    }
    // One refused attempt is enough. Up to eight are made because one that falls just after the
    // end of a wait is checked like a normal one and brings the next wait.
    QString early;
    for (int i = 0; i < 8 && early.isEmpty(); ++i)
        early = refused(*buyer, QStringLiteral("X_mod_pass"),
                        {{QStringLiteral("@szOldPassword"), QStringLiteral("旧-1")},
                         {QStringLiteral("@szNewPassword"), QStringLiteral("y")}});
    EXPECT_TRUE(early.startsWith(QStringLiteral("登录尝试过于频繁"))) << early.toStdString();
    // The stored form starts with the name of the hash method, so the password is kept as a PBKDF2
    // hash after the change. Exactly one row may belong to the operator.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM B_ZYqx WHERE zcid = :p1 AND PassHash LIKE 'pbkdf2-sha256$%'"), {kBuyer})
                  .toInt(),
              1);
}

// A class grants every record under it; the picker shows the classes on the
// way; rights are copied to another operator, not to oneself; withdrawing
// the class leaves the operator unrestricted again.
TEST_P(Administration, DataRightsOfAClassCoverItsRecordsInEveryPicker)
{
    // Builds a small tree: 00002 holds the class 0000200001, which holds two stores. child is the
    // number of records directly below, 0 for a store that can be used on a bill.
    for (const auto& [id, pid, child] : {std::tuple{QStringLiteral("00002"), QStringLiteral("00000"), 1},
                                         std::tuple{QStringLiteral("0000200001"), QStringLiteral("00002"), 2},
                                         std::tuple{QStringLiteral("000020000100001"), QStringLiteral("0000200001"), 0},
                                         std::tuple{QStringLiteral("000020000100002"), QStringLiteral("0000200001"), 0}})
        db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, child, Name) VALUES (:p1, :p2, 1, :p3, :p1)"), {id, pid, child});
    db->addOperator(kBuyer, QStringLiteral("007"), QStringLiteral("采购员"), QStringLiteral("采购-1"));
    db->addOperator(QStringLiteral("0000000008"), QStringLiteral("008"), QStringLiteral("二号"), QStringLiteral("二号-1"));
    const QString classId = QStringLiteral("0000200001");
    ASSERT_EQ(grantRecord(*c, QStringLiteral("K"), kBuyer, classId, true), 0);
    // The parent is recorded with mode 1, as the way to the granted class. It makes 00002 appear
    // in the picker without opening its other contents.
    ASSERT_EQ(grantRecord(*c, QStringLiteral("K"), kBuyer, QStringLiteral("00002"), true, 1), 0);
    // An unknown record is answered by -1 and adds no right, so the lists checked below are not
    // affected.
    EXPECT_EQ(grantRecord(*c, QStringLiteral("K"), kBuyer, QStringLiteral("0000999999")), -1) << "no such store";
    auto buyer = openSession(*server, kBuyer, QStringLiteral("采购-1"));

    const QStringList inClass{QStringLiteral("000020000100001"), QStringLiteral("000020000100002")};
    // Step by step down the tree the buyer gets only the branch that leads to his class, and in
    // the class both stores, though neither of them was granted by itself.
    EXPECT_EQ(storesBelow(*buyer, QStringLiteral("00000")), QStringList{QStringLiteral("00002")});
    EXPECT_EQ(storesBelow(*buyer, QStringLiteral("00002")), QStringList{classId});
    EXPECT_EQ(storesBelow(*buyer, classId), inClass);
    const QStringList found = QStringList{QStringLiteral("00002"), classId} + inClass; // with the classes on the way
    EXPECT_EQ(storesFound(*buyer), found);
    // 00001 holds W1 and W2, to which nothing was granted, so it looks empty to him.
    EXPECT_TRUE(storesBelow(*buyer, QStringLiteral("00001")).isEmpty());
    // The base list window's reads too.
    const auto listed = [&](const QString& proc, const QString& parent) {
        // B_Base_zu lists the records directly under the parent, B_Base_lb those of all levels
        // below it; both must agree with the pickers.
        return column(openProc(*buyer, proc,
                               pairs({{QStringLiteral("@cMode"), QStringLiteral("K")}, {QStringLiteral("@szTypeID"), parent}})),
                      QStringLiteral("dataid"));
    };
    EXPECT_EQ(listed(QStringLiteral("B_Base_zu;1"), classId), inClass);
    EXPECT_EQ(listed(QStringLiteral("B_Base_lb;1"), QStringLiteral("00000")), found);
    EXPECT_TRUE(listed(QStringLiteral("B_Base_zu;1"), QStringLiteral("00001")).isEmpty());

    const DataPacket rights = openProc(*c, QStringLiteral("Jb_HQ_ETypeRt"),
                                       pairs({{QStringLiteral("@cRBaseType"), QStringLiteral("K")},
                                              {QStringLiteral("@szzcId"), kBuyer},
                                              {QStringLiteral("@isRigthID"), 1}}));
    // The rights are kept as they were given, the class and the way to it; the two stores covered
    // by the class have no rows of their own.
    EXPECT_EQ(column(rights, QStringLiteral("RTID")), (QStringList{QStringLiteral("00002"), classId}));
    // The numbers equal the child values the two records were inserted with, 1 for 00002 and 2 for
    // the class.
    EXPECT_EQ(column(rights, QStringLiteral("scount")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    const auto copy = [&](const QString& from, const QString& to) {
        return refused(*c, QStringLiteral("Jb_CopyRtTo"),
                       {{QStringLiteral("@cRBaseType"), QStringLiteral("K")},
                        {QStringLiteral("@szSEId"), from},
                        {QStringLiteral("@szDEId"), to}});
    };
    EXPECT_EQ(copy(kBuyer, kBuyer), QStringLiteral("对不起，不能自己向自己复制权限"));
    EXPECT_EQ(copy(kBuyer, QStringLiteral("0000000008")), QString());
    // The copy is judged by its effect: a new session of the second operator finds the same stores
    // in the same order.
    EXPECT_EQ(storesFound(*openSession(*server, QStringLiteral("0000000008"), QStringLiteral("二号-1"))), found);
    // Even for himself an operator cannot add a data right without the function right for it;
    // otherwise the restriction would be his own to lift.
    EXPECT_EQ(refused(*buyer, QStringLiteral("Jb_AddRt"),
                      {{QStringLiteral("@cRBaseType"), QStringLiteral("K")},
                       {QStringLiteral("@szEId"), kBuyer},
                       {QStringLiteral("@szRTID"), kW1}}),
              QStringLiteral("您没有使用「基本信息权限」的权限。"));

    // With @isOne at 0 withdrawing 00002 takes the rights below it along. Had the row of the class
    // remained, he would still be restricted in the check that follows.
    ASSERT_EQ(run(*c, QStringLiteral("Jb_DelRt"),
                  {{QStringLiteral("@cRBaseType"), QStringLiteral("K")},
                   {QStringLiteral("@szzcId"), kBuyer},
                   {QStringLiteral("@szRtId"), QStringLiteral("00002")},
                   {QStringLiteral("@isOne"), 0}}),
              0);
    EXPECT_EQ(storesBelow(*buyer, QStringLiteral("00001")), (QStringList{kW1, kW2})) << "without rows of the kind he uses all";
}

// The reads of one record by its id answer what the operator's lists and
// pickers show, nothing else: the record dialogs' read, the names by id
// of the procedure and of the statements; the manager reads every record.
TEST_P(Administration, ASingleRecordOutsideTheDataRightsIsNotReadByIdEither)
{
    const QString classId = QStringLiteral("0000200001");
    const QString inClass = QStringLiteral("000020000100001");
    const QString kS2 = QStringLiteral("0000100003");
    // 00002 and the class each hold one record here, so the way down to the one store in the class
    // is unambiguous.
    for (const auto& [id, pid, child] : {std::tuple{QStringLiteral("00002"), QStringLiteral("00000"), 1},
                                         std::tuple{classId, QStringLiteral("00002"), 1}, std::tuple{inClass, classId, 0}})
        db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, child, Name) VALUES (:p1, :p2, 1, :p3, :p1)"), {id, pid, child});
    db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name, if_KH) VALUES (:p1, '00001', 2, '3', 0)"), {kS2});
    // Gives every record a name that differs from its id, "W" or "P" and then the id. A read that
    // returned the id in place of the name would otherwise go unnoticed.
    db->exec(QStringLiteral("UPDATE stion SET wh_mc = 'W' || dataid"));
    db->exec(QStringLiteral("UPDATE ction SET wh_mc = 'P' || dataid"));
    // Makes C1 differ from the suppliers: the right granted under S below restricts the suppliers,
    // and C1 must remain visible all the same, while the new supplier S2 must not.
    db->exec(QStringLiteral("UPDATE ction SET if_KH = 1 WHERE dataid = :p1"), {kC1});
    db->addOperator(kBuyer, QStringLiteral("007"), QStringLiteral("采购员"), QStringLiteral("采购-1"));
    ASSERT_EQ(grantRecord(*c, QStringLiteral("K"), kBuyer, classId, true), 0);
    ASSERT_EQ(grantRecord(*c, QStringLiteral("K"), kBuyer, QStringLiteral("00002"), true, 1), 0);
    // With this one row of kind S the buyer sees S1 among the suppliers and no longer S2.
    ASSERT_EQ(grantRecord(*c, QStringLiteral("S"), kBuyer, kS1), 0);
    auto buyer = openSession(*server, kBuyer, QStringLiteral("采购-1"));

    // Gives the id of the record read, or an empty string unless exactly one row came back, so a
    // hidden record and an unknown one look the same to the checks.
    const auto record = [&](ServerConnection& s, const char* kind, const QString& id) {
        const DataPacket p = openProc(s, QStringLiteral("B_HQ_Base;1"),
                                      pairs({{QStringLiteral("@cBase"), QString::fromLatin1(kind)}, {QStringLiteral("@szdataid"), id}}));
        return p.rowCount() == 1 ? p.value(0, p.fieldIndex(u"dataid")).toString().trimmed() : QString();
    };
    // A method of the server and not a procedure; the parameter's name tells it which kind of
    // record the id belongs to.
    const auto fullName = [&](ServerConnection& s, const char* param, const QString& id) {
        return s.call(u"GetFullNameByID", {QString::fromLatin1(param), id}).result.toString();
    };
    // What is sent as @szSQL is the name of a statement the server knows, "GetNameById." and the
    // table, not SQL text.
    const auto statementName = [&](ServerConnection& s, const char* table, const QString& id) {
        const DataPacket p = openProc(s, QStringLiteral("ExecSQL"),
                                      pairs({{QStringLiteral("@szSQL"), QStringLiteral("GetNameById.") + QLatin1StringView(table)},
                                             {QStringLiteral("id"), id}}));
        return p.rowCount() == 1 ? p.value(0, 0).toString().trimmed() : QString();
    };
    const auto oneRecord = [&](ServerConnection& s, const char* kind, const QString& id) {
        const DataPacket p = openProc(s, QStringLiteral("J_HQ_onejl"),
                                      pairs({{QStringLiteral("@cMode"), QString::fromLatin1(kind)}, {QStringLiteral("@szPubId"), id}}));
        return p.rowCount() == 1 ? p.value(0, p.fieldIndex(u"dataid")).toString().trimmed() : QString();
    };
    // Uses only the procedure's return value, 0 for found and -1 for not found. Stores and
    // partners have a procedure each.
    const auto typeName = [&](ServerConnection& s, const char* table, const QString& id) {
        const QString proc = QLatin1StringView(table) == u"stion" ? QStringLiteral("Proc_GetKtypeName")
                                                                  : QStringLiteral("proc_GetBTypeName");
        return execProc(s, proc, pairs({{QStringLiteral("@ID"), id}, {QStringLiteral("@Name"), QString()}})).result.toInt();
    };
    // Here the row count is not asked for: a record out of sight is recognised by its empty name
    // column. The parameter and the column both depend on whether a store or a partner is meant.
    const auto basicName = [&](ServerConnection& s, const char* table, const QString& id) {
        const bool store = QLatin1StringView(table) == u"stion";
        const DataPacket p = openProc(s, QStringLiteral("X_HQ_Basic_mc"),
                                      pairs({{store ? QStringLiteral("@szccId") : QStringLiteral("@szdcId"), id}}));
        return p.value(0, p.fieldIndex(store ? u"Kwh_mc" : u"Bwh_mc")).toString().trimmed();
    };
    // seen is what the buyer may read. Classes on the way to a granted one count as seen, since
    // the picker shows them too. The last id does not exist at all, so that the same expectations
    // run for an unknown record as for a hidden one.
    struct Case {
        const char* kind;  // B_HQ_Base's kind
        const char* param; // Jb_HQ_wh_mcid's parameter
        const char* table; // GetNameById's table
        QString id;
        bool seen;
    } const cases[] = {
        {"K", "@szccid", "stion", kW1, false},     {"K", "@szccid", "stion", inClass, true},
        {"K", "@szccid2", "stion", classId, true}, {"K", "@szccid", "stion", QStringLiteral("00002"), true},
        {"B", "@szdcid", "ction", kS2, false},     {"B", "@szOAPBType", "ction", kS1, true},
        {"C", "@szdcid", "ction", kC1, true},      {"K", "@szccid", "stion", QStringLiteral("0000999999"), false},
    };
    for (const Case& k : cases) {
        const QString id = k.id;
        const bool exists = id != u"0000999999";
        // The expected name is read from the table, past the server's rights; for the unknown id
        // it is empty.
        const QString name = db->scalar(QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :p1").arg(QLatin1StringView(k.table)), {id})
                                 .toString()
                                 .trimmed();
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(record(*buyer, k.kind, id), k.seen ? id : QString());
        EXPECT_EQ(fullName(*buyer, k.param, id), k.seen ? name : QString());
        EXPECT_EQ(statementName(*buyer, k.table, id), k.seen ? name : QString());
        EXPECT_EQ(oneRecord(*buyer, k.kind, id), k.seen ? id : QString());
        EXPECT_EQ(basicName(*buyer, k.table, id), k.seen ? name : QString());
        // A hidden record gets the same -1 as one that does not exist, so the answer does not give
        // away that there is something to hide.
        EXPECT_EQ(typeName(*buyer, k.table, id), k.seen ? 0 : -1) << "-1: no such record";
        // The same reads by the manager show that the empty answers above come from the buyer's
        // rights and not from a record the procedure cannot find.
        EXPECT_EQ(record(*c, k.kind, id), exists ? id : QString()) << "the manager";
        EXPECT_EQ(statementName(*c, k.table, id), exists ? name : QString()) << "the manager";
    }
    // Operators are not among the base data that data rights restrict, so both sessions must get
    // the same name.
    EXPECT_EQ(fullName(*buyer, "@Oper_ID", kManager), fullName(*c, "@Oper_ID", kManager)) << "operators are named to anyone";

    // What he does not see he does not delete either, with the right to delete stores.
    db->grant(kBuyer, 1022);
    // Empty when the record was deleted, otherwise the error text.
    const auto removal = [&](const QString& id) {
        return refused(*buyer, QStringLiteral("B_Base_del;1"),
                       {{QStringLiteral("@dataid"), id}, {QStringLiteral("@DbName"), QStringLiteral("stion")}});
    };
    // The right to delete stores is there, so the refusal comes from the data right. It names the
    // store by its wh_mc, set to "W" and the id above.
    EXPECT_EQ(removal(kW2), QStringLiteral("您没有使用仓库「W%1」的权限。").arg(kW2));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM stion WHERE dataid = :p1"), {kW2}).toInt() == 1);
    // The store inside his class is deleted by the same call, which shows that the refusal before
    // did not come from a general ban.
    EXPECT_EQ(removal(inClass), QString());
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM stion WHERE dataid = :p1"), {inClass}).toInt() == 0);
}

// Without this line gtest would not run the parameterised tests above; each runs once per engine
// and carries the engine's label in its name.
INSTANTIATE_TEST_SUITE_P(Engines, Administration, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

namespace {

// Takes over the helpers but not the tests of Administration, because gtest registers a TEST_P
// only under the suite it names. It therefore needs an instantiation of its own.
class SystemConfiguration : public Administration {};

} // namespace

// The option switches of the two modes under their rights, the guard of a
// switch that data depends on, the company data and the bill options.
TEST_P(SystemConfiguration, OptionsCompanyDataAndBillOptionsAreStoredUnderTheirRules)
{
    // Lists the option numbers of one mode. Options 64 and 9 belong to mode 1, option 88 to mode
    // 5, and each mode is guarded by a right of its own.
    const auto options = [&](ServerConnection& s, int mode) {
        return column(openProc(s, QStringLiteral("X_HQ_syscon;1"), pairs({{QStringLiteral("@lMode"), mode}})), QStringLiteral("CONID"));
    };
    EXPECT_TRUE(options(*c, 1).contains(QStringLiteral("64")));
    EXPECT_FALSE(options(*c, 1).contains(QStringLiteral("88")));
    EXPECT_TRUE(options(*c, 5).contains(QStringLiteral("88")));
    // Read from the table and not through the server, so a refused change is proved by what is
    // stored.
    const auto option = [&](int conid) {
        return db->scalar(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = :p1"), {conid}).toInt();
    };
    // Number and state both travel as text. An empty answer means that the switch was stored.
    const auto save = [&](ServerConnection& s, int mode, int conid, const QString& state) {
        return refused(s, QStringLiteral("X_Savesyscon"),
                       {{QStringLiteral("@lMode"), mode},
                        {QStringLiteral("@zdy1"), QString::number(conid)},
                        {QStringLiteral("@zdy2"), state}});
    };

    db->addOperator(kBuyer, QStringLiteral("007"), QStringLiteral("出纳"), QStringLiteral("出纳-1"));
    db->grant(kBuyer, 3006); // 财务控制 only
    auto clerk = openSession(*server, kBuyer, QStringLiteral("出纳-1"));
    // The clerk holds only the right of mode 5, so the same procedure refuses him in mode 1 and
    // obeys him in mode 5.
    EXPECT_EQ(save(*clerk, 1, 9, QStringLiteral("0")), QStringLiteral("您没有使用「账套选项」的权限。"));
    EXPECT_EQ(option(9), 1);
    EXPECT_EQ(save(*clerk, 5, 88, QStringLiteral("1")), QString());
    EXPECT_EQ(option(88), 1);
    // The option exists, as the refusal before has shown, but not in the mode asked for. A caller
    // therefore cannot reach an option through the other mode's right.
    EXPECT_EQ(save(*c, 5, 9, QStringLiteral("0")), QStringLiteral("没有选项 9。")) << "an option of the other mode";
    EXPECT_EQ(save(*c, 1, 9, QStringLiteral("2")), QStringLiteral("选项的状态只能是 1 或 0。"));

    // An account that keeps foreign currency makes option 88 necessary. It was switched on just
    // before, and from now on it cannot be switched off.
    db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, JC_WB) VALUES ('00009', '', '1009', '外币存款', 1)"));
    EXPECT_EQ(save(*c, 5, 88, QStringLiteral("0")), QStringLiteral("会计科目 \"外币存款\" 已经核算了外币，不能取消配置。"));
    EXPECT_EQ(option(88), 1);
    // The goods already use batch numbers when option 64 is switched on. On is accepted at any
    // rate; only the way back is barred, with the goods named in the message.
    db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = :p1"), {kP});
    ASSERT_EQ(save(*c, 1, 64, QStringLiteral("1")), QString());
    EXPECT_EQ(save(*c, 1, 64, QStringLiteral("0")), QStringLiteral("商品 \"%1\" 已经使用了批号序列号管理，不能取消配置。").arg(kP));

    // One procedure stores two different things: @szOrder17 at "0" means the company data, at "1"
    // the bill options, and the other numbered parameters take their meaning from it.
    const auto sysData = [&](std::initializer_list<std::pair<QString, QVariant>> inputs) {
        return refused(*c, QStringLiteral("X_Savesysdata"), inputs);
    };
    EXPECT_EQ(sysData({{QStringLiteral("@szOrder17"), QStringLiteral("0")},
                       {QStringLiteral("@szOrder3"), QStringLiteral(" 甲公司 ")},
                       {QStringLiteral("@szOrder7"), QStringLiteral("91110000")}}),
              QString());
    // The name was sent with a space on either side. The test trims what it reads, so it says
    // nothing about whether the server stores the spaces.
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("companyname")}).result.toString().trimmed(), QStringLiteral("甲公司"));
    // The limits of the number of bill lines: 0 is too few, 5001 too many, 5000 is still allowed.
    // The accepted one must stay last, as the value read afterwards is the one it stored.
    struct {
        const char* rows;
        const char16_t* told;
    } const bills[] = {{"0", u"请录入正确的单据最大行数。"}, {"5001", u"单据最大行数不能高于5000。"}, {"5000", u""}};
    for (const auto& k : bills)
        EXPECT_EQ(sysData({{QStringLiteral("@szOrder17"), QStringLiteral("1")},
                           {QStringLiteral("@szOrder9"), QString::fromLatin1(k.rows)},
                           {QStringLiteral("@szOrder11"), QStringLiteral("13")}}),
                  QString::fromUtf16(k.told))
            << k.rows;
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("billrow")}).result.toString().trimmed(), QStringLiteral("5000"));
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("allrate")}).result.toString().trimmed(), QStringLiteral("13"));
}

// The configuration window is opened by 账套选项: its page 其他 stores the
// code lengths, the voucher words and the cost method under that right
// alone, as the first-use set-up does under its own; specific
// identification hides the purchase bill's tax-rate column (number 35).
TEST_P(SystemConfiguration, TheAccountingSettingsNeedOnlyTheRightOfTheOptions)
{
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE lower(SubName) = 'iniover'")); // not opened yet
    db->addOperator(kBuyer, QStringLiteral("007"), QStringLiteral("会计"), QStringLiteral("会计-1"));
    db->grant(kBuyer, 3005); // 账套选项 only
    auto clerk = openSession(*server, kBuyer, QStringLiteral("会计-1"));
    // Runs a statement the server knows by name and passes the same value for both of its
    // parameters, so that the two flags of the column change together.
    const auto statement = [&](ServerConnection& s, const char* name, int shown) {
        return refusal(s, u"AS_Execute",
                       {QStringLiteral("pv_qry_Execute"), QString::fromLatin1(name),
                        QVariantList{element(QStringLiteral("shown"), shown, 3), element(QStringLiteral("shown2"), shown, 3)}, QVariant()});
    };
    // Packs two flags into one number: 11 when both are set, 0 when neither is, 10 or 1 if only
    // one of them had been changed.
    const auto taxColumn = [&] {
        return db
            ->scalar(QStringLiteral("SELECT display * 10 + visible FROM J_Dj_col WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 35"))
            .toInt();
    };
    ASSERT_EQ(taxColumn(), 11);
    // The two parameters are a level and its length: level 5 gets 3, which is read back further
    // down as AcIDLength5.
    EXPECT_EQ(refused(*clerk, QStringLiteral("j_AtypeLenManager"),
                      {{QStringLiteral("@btCustom01"), QStringLiteral("5")}, {QStringLiteral("@btCustom02"), QStringLiteral("3")}}),
              QString());
    EXPECT_EQ(refusal(*clerk, u"SetSysValue", {QStringLiteral("vtGroupNo"), QStringLiteral("2")}), QString());
    EXPECT_EQ(refused(*clerk, QStringLiteral("Jb_XG_cbsf"), {{QStringLiteral("@szOrder11"), QStringLiteral("3")}}), QString());
    // A value of 0 hides the column, as fits the cost method 3 stored in the line before; the two
    // are separate calls, each checked for the clerk's right.
    EXPECT_EQ(statement(*clerk, "ShowSysConfig.PurchaseCostColumn", 0), QString());
    EXPECT_EQ(taxColumn(), 0);
    // The three values are read back in the manager's session, so they are stored in the account
    // set and not merely in the clerk's session.
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("AcIDLength5")}).result.toString().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("vtGroupNo")}).result.toString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("usesamecostmode")}).result.toString().trimmed(), QStringLiteral("3"));
    // Sets the same column as the clerk's own statement, but under the set-up's name, and so asks
    // for the set-up's right. The right is tied to the name of the statement and not to what it
    // changes.
    EXPECT_EQ(statement(*clerk, "ShowIniConfig.PurchaseCostColumn", 1), QStringLiteral("您没有使用「账套初始设置」的权限。"))
        << "the set-up's own statement keeps its right";
    EXPECT_EQ(statement(*c, "ShowIniConfig.PurchaseCostColumn", 1), QString());
    // Back at 11 through the manager's call, the state the test started from; the clerk's refused
    // call did not contribute to it.
    EXPECT_EQ(taxColumn(), 11);

    // A cross-check with an operator who holds 3006 but not 3005: a right to some other settings
    // is not enough.
    db->addOperator(QStringLiteral("0000000077"), QStringLiteral("008"), QStringLiteral("出纳"), QStringLiteral("出纳-1"));
    db->grant(QStringLiteral("0000000077"), 3006);
    auto cashier = openSession(*server, QStringLiteral("0000000077"), QStringLiteral("出纳-1"));
    EXPECT_EQ(refused(*cashier, QStringLiteral("Jb_XG_cbsf"), {{QStringLiteral("@szOrder11"), QStringLiteral("0")}}),
              QStringLiteral("您没有使用「账套选项」的权限。"));
}

// The second suite is instantiated by itself, as the first one's instantiation covers only the
// tests registered under its name.
INSTANTIATE_TEST_SUITE_P(Engines, SystemConfiguration, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

namespace {

// A small file system mounted over a folder while it lives (only where the
// test may mount: as root, with mount allowed).
class SmallDisk {
public:
    // Mounts a tmpfs of 64 KB over the folder, which hides anything the folder held until it is
    // unmounted. Failure is not an error here; the caller has to ask mounted() before relying on
    // it.
    explicit SmallDisk(const QString& folder)
        : m_folder(folder)
    {
        // A mount point has to exist beforehand, and the server may not have made its backup
        // folder yet.
        QDir().mkpath(folder);
        // Only exit code 0 counts as mounted. If mount is absent or cannot be started,
        // QProcess::execute gives a negative number, which is treated like a refusal.
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=64k"),
                                       QStringLiteral("tmpfs"), folder})
            == 0;
    }
    // Unmounts only what the constructor mounted; without the check a failed mount would lead to a
    // umount of a folder that is none of its business.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A suite of its own, so that a machine that may not mount skips just this test and the others
// stay unaffected.
class FullDisk : public Administration {};

} // namespace

// A backup that the disk cannot hold fails with the disk's words and
// leaves no file under the backup's name and no catalogue entry.
TEST_P(FullDisk, ABackupToAFullDiskLeavesNothingUnderItsName)
{
    // The folder in which this server puts its backups; the small file system has to cover it
    // before the backup is called for.
    const QString folder = server->folder() + QStringLiteral("/backup");
    const SmallDisk disk(folder);
    // Skipping leaves the test at once. The disk's destructor still runs but has nothing to
    // unmount.
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system is not allowed here";
    const QString told = refusal(*c, u"BackUpDataBase", {QStringLiteral("Voll1"), QStringLiteral("测试账套"), 0});
    // Two wordings are allowed because the failure may come from SQLite, which says the disk is
    // full, or from the operating system, whose message is "No space left on device".
    EXPECT_TRUE(told.contains(QStringLiteral("full")) || told.contains(QStringLiteral("No space left"))) << told.toStdString();
    // Looked at while the small disk is still mounted, as it lives to the end of the test. Hidden
    // files are included, so a partial file under a name with a leading dot would be found too.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "no backup, no partial file, no catalogue entry";
}

INSTANTIATE_TEST_SUITE_P(Engines, FullDisk, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
