// The chart of accounts as its windows call it: storing accounts with the
// code, name and use rules, the code proposals, deleting, copying a
// sub-tree, the attribute classes, the common abstracts and the pickers'
// rows, against a real server on both engines.
#include "ServerSession.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// A second operator, beside the manager whose session the fixture opens. The id also serves where
// no such operator signs in, to ask for a common list that is not the manager's own.
const QString kClerk = QStringLiteral("0000000002");
const QString kClerkPassword = QStringLiteral("clerk-pw 2");

// The two outputs a storing procedure answers with. They are separate from its return value, which
// these helpers leave unread.
struct Stored {
    int appCode = 0;
    QString message;
};

// Each test runs once per engine, with its own server process, a manager session and a direct
// database connection. Tests act through the session and use the direct connection to prepare rows
// or to see what was really stored.
class ChartOfAccounts : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // Has to come before the server starts, so that an engine that is not available skips the
        // test instead of failing it.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        // Leaves just the two class rows, so the ids, child counts and row counts in the tests are
        // predictable. Class ids have five characters, and each level below adds five more.
        db->exec(QStringLiteral("DELETE FROM ation_pz"));
        db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, aCode, wh_mc, direction) VALUES "
                                "('00001', '00000', 1, '1', '资产类', 'd'), ('00002', '00000', 1, '2', '负债类', 'l')"));
    }

    // Builds the parameters a storing dialog sends, as a list of [name, value] pairs. They come
    // out of a hash, so their order is arbitrary and the receiver has to find them by name.
    QVariantList fields(const QString& code, const QString& name, std::initializer_list<std::pair<QString, QVariant>> more = {})
    {
        QHash<QString, QVariant> v{{QStringLiteral("@prm_wh_mc"), name},
                                   {QStringLiteral("@prm_Name"), name.left(4)},
                                   {QStringLiteral("@prm_aCode"), code},
                                   {QStringLiteral("@prm_Notes"), QStringLiteral(" ")},
                                   {QStringLiteral("@prm_mc_py"), code},
                                   {QStringLiteral("@prm_Direction"), QStringLiteral("d")},
                                   {QStringLiteral("@prm_QtyUnit"), QStringLiteral(" ")},
                                   {QStringLiteral("@prm_AppCode"), 0},
                                   {QStringLiteral("@prm_ErrorMsg"), QString(256, u' ')}};
        // Inserting under an existing key replaces its value, so a test can override a default:
        // passing @prm_Direction as "l" displaces the "d" above.
        for (const auto& [k, x] : more)
            v.insert(k, x);
        QVariantList out;
        // The QVariant wrapper keeps each pair as one nested element. Appending the bare list
        // would splice the name and the value into the outer list as two elements.
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            out.append(QVariant(QVariantList{it.key(), it.value()}));
        return out;
    }
    // Reads both outputs from the third element of the returned arguments. Without a session in s
    // the call goes through the manager's.
    Stored store(const QString& proc, QVariantList params, ServerConnection* s = nullptr)
    {
        const CallResult r = execProc(s ? *s : *c, proc, params);
        return {packetValue(r.args.at(2), QStringLiteral("@prm_AppCode")).toInt(),
                packetValue(r.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString()};
    }
    // Mode N stores below the selected account or class, mode A beside it. The selected id travels
    // as @prm_Pid in both modes, so under A it names a sibling, not the parent.
    Stored insert(const QString& mode, const QString& selected, const QString& code, const QString& name,
                  std::initializer_list<std::pair<QString, QVariant>> more = {}, ServerConnection* s = nullptr)
    {
        QVariantList p = fields(code, name, more);
        p.append(QVariant(QVariantList{QStringLiteral("@prm_cMode"), mode}));
        p.append(QVariant(QVariantList{QStringLiteral("@prm_Pid"), selected}));
        p.append(QVariant(QVariantList{QStringLiteral("@prm_dbname"), QStringLiteral("ation_pz")}));
        return store(QStringLiteral("suc_Insert_aa"), p, s);
    }
    // Sends the whole set of fields, defaults included. A caller changing a credit account must
    // therefore pass direction "l" itself, or the change also asks for "d".
    Stored update(const QString& proc, const QString& id, const QString& code, const QString& name,
                  std::initializer_list<std::pair<QString, QVariant>> more = {})
    {
        QVariantList p = fields(code, name, more);
        p.append(QVariant(QVariantList{QStringLiteral("@prm_dataid"), id}));
        return store(proc, p);
    }
    // The length condition leaves out the class rows, whose ids have exactly five characters. The
    // account must already be stored when this is called.
    QString idOf(const QString& code)
    {
        return db->scalar(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = :p1 AND length(dataid) > 5"), {code}).toString();
    }
    int count() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ation_pz")).toInt(); }
    // Pairs the procedure's return value with the message from the outputs, unlike store, which
    // takes its code from @prm_AppCode.
    std::pair<int, QString> deleteAccount(const QString& id)
    {
        const CallResult r = execProc(*c, QStringLiteral("B_Base_del;1"),
                                      pairs({{QStringLiteral("@dataid"), id}, {QStringLiteral("@DbName"), QStringLiteral("ation_pz")}}));
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString()};
    }
    // Hands back the whole result, because some procedures answer through the return value and
    // others through an output parameter.
    CallResult exec(const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs)
    {
        return execProc(*c, proc, pairs(inputs));
    }
    // For procedures whose answer is a set of rows; exec serves those that answer with a code or
    // outputs.
    DataPacket rows(const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs)
    {
        return openProc(*c, proc, pairs(inputs));
    }
    // 1001 cash with 100101, 1002 bank, 2202 payables (credit).
    void smallChart()
    {
        // The order matters, since the later calls look up the id of 1001. A failed ASSERT here
        // leaves only this helper, and the calling test goes on with an incomplete chart.
        ASSERT_EQ(insert(u"N"_qs, u"00001"_qs, u"1001"_qs, u"库存现金"_qs).appCode, 0);
        ASSERT_EQ(insert(u"A"_qs, idOf(u"1001"_qs), u"1002"_qs, u"银行存款"_qs).appCode, 0);
        ASSERT_EQ(insert(u"N"_qs, idOf(u"1001"_qs), u"100101"_qs, u"人民币"_qs).appCode, 0);
        ASSERT_EQ(insert(u"N"_qs, u"00002"_qs, u"2202"_qs, u"应付账款"_qs, {{u"@prm_Direction"_qs, u"l"_qs}}).appCode, 0);
    }

    // Members are destroyed in reverse order, so the database connection and the session go before
    // the server process they belong to.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
    std::unique_ptr<AccountSetDb> db;
};

TEST_P(ChartOfAccounts, StoringHoldsTheCodeLevelsNamesAndAuxiliaryRulesAndSavesNothingOnARefusal)
{
    smallChart();
    // An id is the parent's id plus five digits: class 00001 gives 0000100001 for 1001, and its
    // first child 100101 gets 000010000100001. Three groups of five make level 3.
    EXPECT_EQ(idOf(u"1001"_qs), u"0000100001"_qs);
    EXPECT_EQ(idOf(u"100101"_qs), u"000010000100001"_qs);
    EXPECT_EQ(db->scalar(u"SELECT lel FROM ation_pz WHERE aCode = '100101'"_qs).toInt(), 3);
    // The child column counts direct children only: 1001 and 1002 for the class, while 100101
    // counts for 1001 alone.
    EXPECT_EQ(db->scalar(u"SELECT child FROM ation_pz WHERE dataid = '00001'"_qs).toInt(), 2);
    EXPECT_EQ(db->scalar(u"SELECT child FROM ation_pz WHERE aCode = '1001'"_qs).toInt(), 1);
    // Mode A beside the selected account (2202) lands below its class.
    ASSERT_EQ(insert(u"A"_qs, idOf(u"2202"_qs), u"2203"_qs, u"预收账款"_qs).appCode, 0);
    EXPECT_EQ(db->scalar(u"SELECT pid FROM ation_pz WHERE aCode = '2203'"_qs).toString(), u"00002"_qs);

    const int before = count();
    // A null message means that only the code is compared. The 31 Chinese characters take at least
    // 62 bytes at two or more each, over the limit of 60. Code 10011 has five digits where the
    // first level wants four, and 100201 does not begin with its parent's 1001.
    const struct {
        const char* mode;
        const char* selectedCode; // empty: the class 00001
        QString code;
        QString name;
        int appCode;
        const char16_t* message;
    } refused[] = {
        {"N", "", u"1001"_qs, u"重复"_qs, -2, u"已经被科目【库存现金】使用"},
        {"N", "", u"10011"_qs, u"五位"_qs, -3, u"应为4位"},
        {"N", "1001", u"100201"_qs, u"错位"_qs, -3, u"必须以上级科目的编号【1001】开头"},
        {"N", "1001", u"1001a1"_qs, u"字母"_qs, -1, u"非0~9"},
        {"N", "1001", u"100102"_qs, QString(31, u'汉'), -1, u"超过了60个字节"},
        {"N", "1001", u"100102"_qs, u"   "_qs, -1, u"科目全名不能全为空"},
        {"N", "100101", u"10010101"_qs, u"第三级"_qs, 0, nullptr}, // allowed: levels 4-2-2 ...
    };
    for (const auto& r : refused) {
        // An empty selectedCode selects the class directly, because idOf skips class rows.
        const QString selected = *r.selectedCode ? idOf(QString::fromLatin1(r.selectedCode)) : u"00001"_qs;
        const Stored s = insert(QString::fromLatin1(r.mode), selected, r.code, r.name);
        EXPECT_EQ(s.appCode, r.appCode) << r.code.toStdString();
        if (r.message) {
            EXPECT_TRUE(s.message.contains(QString::fromUtf16(r.message))) << s.message.toStdString();
        }
    }
    // Six rows are refused and leave nothing; the one added row is 10010101, the last entry of the
    // table.
    EXPECT_EQ(count(), before + 1);
    // Four auxiliary kinds are too many; three with currency and cash flow store.
    db->exec(u"INSERT INTO Pz_Wb (Wbid, Name) VALUES (1, '美元')"_qs);
    // Counts as four: JC_BM, JC_KH, JC_QTY and JC_ZY. The quantity kind is sent with a unit, so
    // the number of kinds is what gets refused.
    const Stored four = insert(
        u"N"_qs, idOf(u"1002"_qs), u"100201"_qs, u"工行"_qs,
        {{u"@prm_JC_BM"_qs, 1}, {u"@prm_JC_KH"_qs, 1}, {u"@prm_JC_QTY"_qs, 1}, {u"@prm_QtyUnit"_qs, u"个"_qs}, {u"@prm_JC_ZY"_qs, 1}});
    EXPECT_EQ(four.appCode, -1);
    EXPECT_TRUE(four.message.contains(u"不能超过三个"_qs));
    // Uses the same code 100201 again, which works only because the refusal before it stored
    // nothing. JC_WB and JC_XJ do not count towards the three, and JC_WBID 1 refers to the
    // currency row inserted above.
    EXPECT_EQ(insert(u"N"_qs, idOf(u"1002"_qs), u"100201"_qs, u"工行"_qs,
                     {{u"@prm_JC_BM"_qs, 1},
                      {u"@prm_JC_KH"_qs, 1},
                      {u"@prm_JC_QTY"_qs, 1},
                      {u"@prm_QtyUnit"_qs, u"个  "_qs},
                      {u"@prm_JC_WB"_qs, 1},
                      {u"@prm_JC_WBID"_qs, 1},
                      {u"@prm_JC_XJ"_qs, 1}})
                  .appCode,
              0);
    // The unit was sent with two trailing spaces and is stored without them.
    EXPECT_EQ(db->scalar(u"SELECT QtyUnit FROM ation_pz WHERE aCode = '100201'"_qs).toString(), u"个"_qs);
}

TEST_P(ChartOfAccounts, CodeProposalsFollowTheSiblingsAndTheLevelLengths)
{
    smallChart();
    // The proposal for a new child: 1001 already has 100101, so 100102 comes next, while 1002 has
    // no children and starts at 100201.
    const CallResult child = exec(u"JB_greateKmnextid;1"_qs, {{u"@szdataid"_qs, idOf(u"1001"_qs)}, {u"@createdid"_qs, 0}});
    EXPECT_EQ(child.result.toInt(), 0);
    EXPECT_EQ(packetValue(child.args.at(2), u"@createdid"_qs).toString(), u"100102"_qs);
    const CallResult first = exec(u"JB_greateKmnextid;1"_qs, {{u"@szdataid"_qs, idOf(u"1002"_qs)}, {u"@createdid"_qs, 0}});
    EXPECT_EQ(packetValue(first.args.at(2), u"@createdid"_qs).toString(), u"100201"_qs);
    // Answers in two parts, the parent's code and the account's own part. The values match the
    // highest code already in use among the siblings, not the next free one: 01 under 1001, and
    // 1002 on the first level, where the parent part is empty.
    const CallResult sibling = exec(u"JB_greateKmmaxid;1"_qs, {{u"@szdataid"_qs, idOf(u"100101"_qs)}});
    EXPECT_EQ(packetValue(sibling.args.at(2), u"@Fcode"_qs).toString(), u"1001"_qs);
    EXPECT_EQ(packetValue(sibling.args.at(2), u"@newcode"_qs).toString(), u"01"_qs);
    const CallResult top = exec(u"JB_greateKmmaxid;1"_qs, {{u"@szdataid"_qs, idOf(u"1001"_qs)}});
    EXPECT_EQ(packetValue(top.args.at(2), u"@Fcode"_qs).toString(), QString());
    EXPECT_EQ(packetValue(top.args.at(2), u"@newcode"_qs).toString(), u"1002"_qs);
    // A class row has no account code to propose beside, and an id that is not in the chart gets a
    // different code, -101.
    EXPECT_EQ(exec(u"JB_greateKmmaxid;1"_qs, {{u"@szdataid"_qs, u"00001"_qs}}).result.toInt(), -3);
    EXPECT_EQ(exec(u"JB_greateKmnextid;1"_qs, {{u"@szdataid"_qs, u"0009900001"_qs}}).result.toInt(), -101);
    // A level without a length in the settings has no sub-accounts.
    db->exec(u"UPDATE Xb_xtdata_cw SET SubValue = '' WHERE SubName = 'AcIDLength3'"_qs);
    // 100101 stands on the second code level, so anything below it needs the third length, just
    // emptied. With that length set, the same 10010101 is stored in the first test.
    EXPECT_EQ(exec(u"JB_greateKmnextid;1"_qs, {{u"@szdataid"_qs, idOf(u"100101"_qs)}}).result.toInt(), -3);
    EXPECT_EQ(insert(u"N"_qs, idOf(u"100101"_qs), u"10010101"_qs, u"太深"_qs).appCode, -3);
}

TEST_P(ChartOfAccounts, AnAccountWithPostingsOpeningsOrChildrenIsNeitherDeletedNorTurnedIntoAClass)
{
    smallChart();
    // Two different obstacles: 1002 gets an opening balance and 2202 a voucher line. Both answer
    // -5, so the message has to tell them apart.
    db->exec(u"UPDATE ation_pz SET JF_PR00 = 1000000 WHERE aCode = '1002'"_qs);
    db->exec(u"INSERT INTO Pz_sd (dcode, LineNo, acid) VALUES (7, 1, :p1)"_qs, {idOf(u"2202"_qs)});
    const int before = count();
    const Stored opened = insert(u"N"_qs, idOf(u"1002"_qs), u"100201"_qs, u"工行"_qs);
    EXPECT_EQ(opened.appCode, -5);
    EXPECT_TRUE(opened.message.contains(u"期初余额"_qs)) << opened.message.toStdString();
    EXPECT_EQ(insert(u"N"_qs, idOf(u"2202"_qs), u"220201"_qs, u"甲"_qs).appCode, -5);
    EXPECT_EQ(count(), before);
    // The refused insert must not have raised the parent's child count either, or 1002 would pass
    // for a parent without children.
    EXPECT_EQ(db->scalar(u"SELECT child FROM ation_pz WHERE aCode = '1002'"_qs).toInt(), 0);

    // The answer is in the output @Prm_Used, not in the return value.
    const CallResult used = exec(u"B_ifused;1"_qs,
                                 {{u"@Prm_dataid"_qs, idOf(u"2202"_qs)}, {u"@Prm_TableName"_qs, u"ation_pz"_qs}, {u"@Prm_Used"_qs, 0}});
    EXPECT_EQ(packetValue(used.args.at(2), u"@Prm_Used"_qs).toInt(), -5);
    EXPECT_EQ(deleteAccount(idOf(u"1002"_qs)), std::pair(-5, u"会计科目[银行存款]已被期初余额使用"_qs));
    EXPECT_EQ(deleteAccount(idOf(u"2202"_qs)).first, -5);
    // -3 stands for having accounts below: 100101 under 1001, and the first-level accounts under
    // the class.
    EXPECT_EQ(deleteAccount(idOf(u"1001"_qs)).first, -3);
    EXPECT_EQ(deleteAccount(u"00001"_qs).first, -3);
    // A leaf nobody uses goes, with its attribute and common-list rows.
    const QString leaf = idOf(u"100101"_qs);
    db->exec(u"INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, 1)"_qs, {leaf});
    EXPECT_EQ(deleteAccount(leaf).first, 0);
    // Uses the id saved before the delete, since idOf could no longer find the account.
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM Pz_szationlb WHERE acid = :p1"_qs, {leaf}).toInt(), 0);
    // Deleting the only child brings the count back to 0, which makes 1001 a leaf again.
    EXPECT_EQ(db->scalar(u"SELECT child FROM ation_pz WHERE aCode = '1001'"_qs).toInt(), 0);
    EXPECT_EQ(exec(u"B_Kmifcunhuo;1"_qs, {{u"@Prm_dataid"_qs, idOf(u"1001"_qs)}}).result.toInt(), 0);
    // The same question about 1001 turns from 0 to -1 once a row of xb_sp_pro names the account in
    // Pacid.
    db->exec(u"UPDATE xb_sp_pro SET Pacid = :p1 WHERE dataid = '00001'"_qs, {idOf(u"1001"_qs)});
    EXPECT_EQ(exec(u"B_Kmifcunhuo;1"_qs, {{u"@Prm_dataid"_qs, idOf(u"1001"_qs)}}).result.toInt(), -1);
}

TEST_P(ChartOfAccounts, ChangesWarnAboutUsedAccountsAndKeepCodesOfParentsAndDirectionsOfSystemAccounts)
{
    smallChart();
    const QString cash = idOf(u"1001"_qs);
    const QString payables = idOf(u"2202"_qs);
    db->exec(u"INSERT INTO Pz_sd (dcode, LineNo, acid) VALUES (7, 1, :p1)"_qs, {payables});
    // The warning stores nothing and speaks only of a used account's direction or auxiliary accounting.
    const Stored warn = update(u"suc_Update_aa"_qs, payables, u"2202"_qs, u"应付账款"_qs, {{u"@prm_Direction"_qs, u"d"_qs}});
    EXPECT_EQ(warn.appCode, -1);
    EXPECT_TRUE(warn.message.contains(u"应付账款"_qs));
    // With the direction left at "l", a new name alone raises no warning, although the account has
    // a posting.
    EXPECT_EQ(update(u"suc_Update_aa"_qs, payables, u"2202"_qs, u"应付帐款"_qs, {{u"@prm_Direction"_qs, u"l"_qs}}).appCode, 0);
    EXPECT_EQ(db->scalar(u"SELECT direction FROM ation_pz WHERE dataid = :p1"_qs, {payables}).toString(), u"l"_qs);

    // The request to seal is dropped without an error: the call answers 0 and stores the new name,
    // but SUK stays 0.
    EXPECT_EQ(update(u"suc_Update_aaa"_qs, cash, u"1001"_qs, u"现金"_qs, {{u"@prm_SUK"_qs, 1}}).appCode, 0);
    EXPECT_EQ(db->scalar(u"SELECT wh_mc FROM ation_pz WHERE dataid = :p1"_qs, {cash}).toString(), u"现金"_qs);
    // A parent is never sealed, and keeps its code while it has sub-accounts.
    EXPECT_EQ(db->scalar(u"SELECT SUK FROM ation_pz WHERE dataid = :p1"_qs, {cash}).toInt(), 0);
    // 1001 still has 100101 below it, so a new code would leave the child without its parent's
    // prefix. 1002 has no children and may move to 1012, but not to 1001, which is taken.
    EXPECT_EQ(update(u"suc_Update_aaa"_qs, cash, u"1009"_qs, u"现金"_qs).appCode, -3);
    EXPECT_EQ(update(u"suc_Update_aaa"_qs, idOf(u"1002"_qs), u"1001"_qs, u"银行存款"_qs).appCode, -2);
    EXPECT_EQ(update(u"suc_Update_aaa"_qs, idOf(u"1002"_qs), u"1012"_qs, u"银行存款"_qs).appCode, 0);
    db->exec(u"UPDATE ation_pz SET SYSROW = 1 WHERE dataid = :p1"_qs, {cash});
    // Code and name stay as they are, so the changed direction alone causes the refusal on a
    // system row.
    EXPECT_EQ(update(u"suc_Update_aaa"_qs, cash, u"1001"_qs, u"现金"_qs, {{u"@prm_Direction"_qs, u"l"_qs}}).appCode, -1);

    // The base list's dialog: the memo as @prm_BZ, the full name as @prm_wh_mx on a change.
    QVariantList p = fields(u"100102"_qs, u"外币现金"_qs, {{u"@prm_BZ"_qs, u"备注  "_qs}});
    // Built by hand because this dialog sends neither a mode nor a table name, which the insert
    // helper would add.
    p.append(QVariant(QVariantList{u"@prm_Pid"_qs, cash}));
    EXPECT_EQ(store(u"suc_Insert_a"_qs, p).appCode, 0);
    EXPECT_EQ(db->scalar(u"SELECT Notes FROM ation_pz WHERE aCode = '100102'"_qs).toString(), u"备注"_qs);
    // The usual name field goes out empty, so the name read back below can only have come from
    // @prm_wh_mx.
    QVariantList u = fields(u"100102"_qs, QString(), {{u"@prm_wh_mx"_qs, u"外币"_qs}});
    u.append(QVariant(QVariantList{u"@prm_dataid"_qs, idOf(u"100102"_qs)}));
    EXPECT_EQ(store(u"suc_Update_a"_qs, u).appCode, 0);
    EXPECT_EQ(db->scalar(u"SELECT wh_mc FROM ation_pz WHERE aCode = '100102'"_qs).toString(), u"外币"_qs);
    const DataPacket one = rows(u"suc_HQ_ationonexx;1"_qs, {{u"@prm_dataid"_qs, cash}});
    ASSERT_EQ(one.rowCount(), 1);
    // The two children are 100101 from the small chart and 100102 stored just above.
    EXPECT_EQ(one.value(0, one.fieldIndex(u"child"_qs)).toInt(), 2);
    EXPECT_EQ(one.value(0, one.fieldIndex(u"DIRECTION2"_qs)).toString(), u"d"_qs);
}

TEST_P(ChartOfAccounts, ASubTreeIsCopiedWholeUnderTheOtherAccountWithItsAuxiliaryAccountingOrNotAtAll)
{
    smallChart();
    // Gives 1001 a branch two levels deep, so the copy has to go beyond direct children.
    ASSERT_EQ(insert(u"N"_qs, idOf(u"100101"_qs), u"10010101"_qs, u"零钱"_qs).appCode, 0);
    ASSERT_EQ(insert(u"N"_qs, u"00001"_qs, u"1221"_qs, u"其他应收款"_qs, {{u"@prm_JC_ZY"_qs, 1}}).appCode, 0);
    // Takes account codes, not ids, and answers with @prm_AppCode.
    const auto copy = [&](const QString& a, const QString& b) {
        const CallResult r = exec(u"B_copyation"_qs, {{u"@prm_CopyAtype"_qs, a}, {u"@prm_CopyInAtype"_qs, b}, {u"@prm_AppCode"_qs, 0}});
        return packetValue(r.args.at(2), u"@prm_AppCode"_qs).toInt();
    };
    ASSERT_EQ(copy(u"1001"_qs, u"1221"_qs), 0);
    // The source prefix is swapped for the target's: 100101 becomes 122101 and 10010101 becomes
    // 12210101.
    EXPECT_EQ(db->scalar(u"SELECT wh_mc FROM ation_pz WHERE aCode = '122101'"_qs).toString(), u"人民币"_qs);
    // The source accounts were stored without JC_ZY, so the 1 here comes from the target 1221.
    EXPECT_EQ(db->scalar(u"SELECT JC_ZY FROM ation_pz WHERE aCode = '12210101'"_qs).toInt(), 1);
    EXPECT_EQ(db->scalar(u"SELECT child FROM ation_pz WHERE aCode = '1221'"_qs).toInt(), 1);
    const int before = count();
    EXPECT_LT(copy(u"1001"_qs, u"1221"_qs), 0);   // the codes exist now
    EXPECT_LT(copy(u"1001"_qs, u"100101"_qs), 0); // into its own sub-tree
    EXPECT_LT(copy(u"1002"_qs, u"1221"_qs), 0);   // nothing below 1002
    EXPECT_LT(copy(u"9999"_qs, u"1221"_qs), 0);
    // One comparison covers all four refusals, so a copy that stopped halfway would show here.
    EXPECT_EQ(count(), before);
}

TEST_P(ChartOfAccounts, AttributeClassesHoldTheirGroupDirectionParentAndUseRules)
{
    smallChart();
    const QString cash = idOf(u"1001"_qs);
    const auto assign = [&](const QString& id, int sx) {
        return exec(u"Pz_UpSetAtypeLb"_qs, {{u"@AcId"_qs, id}, {u"@sx_ID"_qs, sx}}).result.toInt();
    };
    EXPECT_EQ(assign(cash, 1), 0);
    EXPECT_EQ(assign(cash, 2), -5);               // cash and bank exclude each other
    EXPECT_EQ(assign(cash, 5), -3);               // income wants credit accounts
    // 100101 lies in the asset class but on the second level, which is enough for a refusal.
    EXPECT_EQ(assign(idOf(u"100101"_qs), 2), -4); // bank wants a first-level asset account
    // The account already holds class 1, so exclusion works within a group and not across groups.
    EXPECT_EQ(assign(cash, 6), 0);                // another group
    db->exec(u"INSERT INTO Pz_sd (dcode, LineNo, acid) VALUES (7, 1, :p1)"_qs, {idOf(u"1002"_qs)});
    // The posting inserted above makes the account a used one. The class is then written straight
    // into the table, because the procedure refuses it.
    EXPECT_EQ(assign(idOf(u"1002"_qs), 2), -2);
    db->exec(u"INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, 2)"_qs, {idOf(u"1002"_qs)});

    const DataPacket accounts = rows(u"Pz_HQ_AtypeLb"_qs, {});
    EXPECT_EQ(column(accounts, u"aCode"_qs), (QStringList{u"1001"_qs, u"100101"_qs, u"1002"_qs, u"2202"_qs}));
    // Follows the order of the codes above; only 1002 has a posting.
    EXPECT_EQ(column(accounts, u"isUse"_qs), (QStringList{u"0"_qs, u"0"_qs, u"1"_qs, u"0"_qs}));
    const DataPacket held = rows(u"Pz_HQ_SetAtypeLb"_qs, {{u"@sx_ID"_qs, 0}});
    // The numbers match positions in the account list above: 1001 comes first and holds two
    // classes, 1002 comes third and holds one.
    EXPECT_EQ(column(held, u"rec"_qs), (QStringList{u"1"_qs, u"1"_qs, u"3"_qs}));
    // The clear keeps what used accounts hold.
    EXPECT_EQ(exec(u"Pz_SetAtypeLbclear"_qs, {}).result.toInt(), 0);
    // Both rows of 1001 are gone, while 1002 keeps its class because of its posting.
    EXPECT_EQ(column(rows(u"Pz_HQ_SetAtypeLb"_qs, {{u"@sx_ID"_qs, 0}}), u"Acid"_qs), QStringList{idOf(u"1002"_qs)});
}

TEST_P(ChartOfAccounts, CommonAbstractsAreReadByModeAndAClassGoesOnlyWithoutItsAbstracts)
{
    const auto add = [&](int id, int pid, const QString& text, const QString& py, const QString& code, const char* mode) {
        return exec(u"Pz_Add_ZYLB"_qs,
                    {{u"@lID"_qs, id},
                     {u"@lPID"_qs, pid},
                     {u"@szAbstract"_qs, text},
                     {u"@szmc_Py"_qs, py},
                     {u"@szacode"_qs, code},
                     {u"@cModal"_qs, QString::fromLatin1(mode)}})
            .result.toInt();
    };
    const auto read = [&](int pid, const QString& text, const char* mode) {
        return rows(u"Pz_HQ_ZY;1"_qs,
                    {{u"@lID"_qs, 0}, {u"@lPID"_qs, pid}, {u"@szAbstract"_qs, text}, {u"@cModal"_qs, QString::fromLatin1(mode)}});
    };
    ASSERT_EQ(add(0, 0, u"费用"_qs, QString(), QString(), "A"), 0);
    // The class was added with id 0, so its real id has to be read back before abstracts can be
    // put below it.
    const int cls = column(read(0, {}, "A"), u"Id"_qs).value(0).toInt();
    EXPECT_EQ(add(0, cls, u"支付差旅费"_qs, u"ZFCLF"_qs, u"01"_qs, "A"), 0);
    EXPECT_EQ(add(0, cls, u"报销办公费"_qs, u"BXBGF"_qs, u"02"_qs, "A"), 0);
    EXPECT_EQ(add(0, cls, QString(31, u'长'), QString(), u"03"_qs, "A"), -100);
    // No class has the id 999, so there is nothing to hang the abstract on.
    EXPECT_EQ(add(0, 999, u"无类"_qs, QString(), QString(), "A"), -100);
    EXPECT_EQ(column(read(cls, {}, "S"), u"zyxx"_qs), (QStringList{u"支付差旅费"_qs, u"报销办公费"_qs}));
    // Mode Q ignores case but wants the whole shorthand: zfclf finds ZFCLF, while the beginning ZF
    // finds nothing.
    EXPECT_EQ(column(read(0, u"zfclf"_qs, "Q"), u"zyxx"_qs), QStringList{u"支付差旅费"_qs});
    EXPECT_EQ(read(0, u"ZF"_qs, "Q").rowCount(), 0);
    // Mode O deletes the entry named by @lID and is refused while the class has abstracts. Mode G
    // empties the class named by @lPID, after which the same O call succeeds.
    EXPECT_EQ(exec(u"Pz_Del_ZY"_qs, {{u"@lID"_qs, cls}, {u"@lPID"_qs, 0}, {u"@cModal"_qs, u"O"_qs}}).result.toInt(), -100);
    EXPECT_EQ(read(0, {}, "B").rowCount(), 2);
    EXPECT_EQ(exec(u"Pz_Del_ZY"_qs, {{u"@lID"_qs, 0}, {u"@lPID"_qs, cls}, {u"@cModal"_qs, u"G"_qs}}).result.toInt(), 0);
    EXPECT_EQ(exec(u"Pz_Del_ZY"_qs, {{u"@lID"_qs, cls}, {u"@lPID"_qs, 0}, {u"@cModal"_qs, u"O"_qs}}).result.toInt(), 0);
    EXPECT_EQ(read(0, {}, "A").rowCount(), 0);
}

TEST_P(ChartOfAccounts, PickerRowsAnswerSearchesClassesKindsAndTheOperatorsCommonAccounts)
{
    smallChart();
    // @prm_Pid changes its meaning with the mode: a class id in the searches and kinds, an
    // operator id in mode -1.
    const auto select = [&](int mode, const QString& pid, const QString& filter) {
        return rows(u"Pz_AtypeSelect"_qs, {{u"@prm_Mode"_qs, mode}, {u"@prm_Pid"_qs, pid}, {u"@prm_FiltStr"_qs, filter}});
    };
    EXPECT_EQ(column(select(0, {}, u"1001"_qs), u"aCode"_qs), QStringList{u"1001"_qs}); // exact code wins over prefixes
    // Mode -2 lists every match instead of stopping at an exact code. It matches beginnings of
    // codes, and names as well.
    EXPECT_EQ(column(select(-2, {}, u"10"_qs), u"aCode"_qs), (QStringList{u"1001"_qs, u"100101"_qs, u"1002"_qs}));
    EXPECT_EQ(column(select(-2, {}, u"银行"_qs), u"aCode"_qs), QStringList{u"1002"_qs});
    EXPECT_EQ(column(select(0, u"00002"_qs, u"%"_qs), u"aCode"_qs), QStringList{u"2202"_qs});
    const DataPacket cash = select(0, {}, u"100101"_qs);
    ASSERT_EQ(cash.rowCount(), 1);
    EXPECT_EQ(cash.fields().size(), 23);
    // The path starts at the first-level account and leaves out the class, although the class
    // counts in lel: class 1, 1001 at 2, 100101 at 3.
    EXPECT_EQ(cash.value(0, cash.fieldIndex(u"PathName"_qs)).toString(), u"库存现金-人民币"_qs);
    EXPECT_EQ(cash.value(0, cash.fieldIndex(u"lel"_qs)).toInt(), 3);
    // Kinds by the account set's own attribute classes.
    db->exec(u"INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, 2)"_qs, {idOf(u"1002"_qs)});
    // Mode 2 finds the account through the attribute row with SX_ID 2 inserted just above.
    EXPECT_EQ(column(select(2, u"00001"_qs, u"%"_qs), u"aCode"_qs), QStringList{u"1002"_qs});
    // The operator's common accounts; another operator's list is refused.
    EXPECT_EQ(exec(u"Pz_Set_CommonAtype"_qs, {{u"@prm_AcId"_qs, idOf(u"2202"_qs)}, {u"@prm_zcID"_qs, kManager}, {u"@prm_IsDel"_qs, 0}})
                  .result.toInt(),
              0);
    EXPECT_EQ(column(select(-1, kManager, u"%"_qs), u"aCode"_qs), QStringList{u"2202"_qs});
    // Fails only when both calls go through, so the refusal may come either on opening the
    // procedure or on fetching its rows.
    EXPECT_FALSE(refusal(*c, u"OpenProc",
                         {u"Pz_AtypeSelect"_qs, pairs({{u"@prm_Mode"_qs, -1}, {u"@prm_Pid"_qs, kClerk}, {u"@prm_FiltStr"_qs, u"%"_qs}})})
                     .isEmpty()
                 && refusal(*c, u"AS_GetRecords", {u"pv_sp_Open"_qs, -1, QVariant(), 0, QString(), QVariant(), QVariant()}).isEmpty());
    exec(u"Pz_Set_CommonAtype"_qs, {{u"@prm_AcId"_qs, idOf(u"2202"_qs)}, {u"@prm_zcID"_qs, kManager}, {u"@prm_IsDel"_qs, 1}});
    EXPECT_EQ(select(-1, kManager, u"%"_qs).rowCount(), 0);

    // The tree picker: a kind's limit in tree order, and a search.
    const DataPacket all = rows(u"X_KM_XZ"_qs, {{u"@SubjectLimit"_qs, u"00000"_qs}, {u"@HaveChild"_qs, 1}, {u"@Oper_id"_qs, kManager}});
    // Tree order puts everything below class 1 before class 2. The limit 00000 is the parent id of
    // the class rows, so they are listed too.
    EXPECT_EQ(column(all, u"aCode"_qs), (QStringList{u"1"_qs, u"1001"_qs, u"100101"_qs, u"1002"_qs, u"2"_qs, u"2202"_qs}));
    const DataPacket bank = rows(u"X_KM_XZ"_qs,
                                 {{u"@SubjectLimit"_qs, u"0000100004"_qs}, {u"@HaveChild"_qs, 1}, {u"@Oper_id"_qs, kManager}});
    EXPECT_EQ(column(bank, u"aCode"_qs), QStringList{u"1002"_qs});
    QVariant params;
    const DataPacket found = openProc(*c, u"X_KM_XZ"_qs,
                                      pairs({{u"@SubjectLimit"_qs, u"@;1001    "_qs}, {u"@HaveChild"_qs, 1}, {u"@Oper_id"_qs, kManager}}),
                                      &params);
    // A parent found comes with its sub-accounts, so the picker offers the detail accounts.
    EXPECT_EQ(column(found, u"aCode"_qs), (QStringList{u"1001"_qs, u"100101"_qs}));
    // The return value is the number of rows found. The search text begins with "@;", and its
    // trailing spaces do not prevent a match.
    EXPECT_EQ(packetValue(params, u"@RETURN_VALUE"_qs).toInt(), 2);
    const DataPacket leaf = openProc(*c, u"X_KM_XZ"_qs,
                                     pairs({{u"@SubjectLimit"_qs, u"@;100101  "_qs}, {u"@HaveChild"_qs, 1}, {u"@Oper_id"_qs, kManager}}),
                                     &params);
    EXPECT_EQ(column(leaf, u"aCode"_qs), QStringList{u"100101"_qs});
    EXPECT_EQ(packetValue(params, u"@RETURN_VALUE"_qs).toInt(), 1);
}

TEST_P(ChartOfAccounts, EveryChangeNeedsTheChartsRight)
{
    smallChart();
    db->addOperator(kClerk, u"002"_qs, u"录入员"_qs, kClerkPassword);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    // Calls the server directly instead of using the insert helper, because the refusal text is
    // what counts here: empty means accepted.
    const auto tryInsert = [&] {
        QVariantList p = fields(u"1003"_qs, u"备用金"_qs);
        p.append(QVariant(QVariantList{u"@prm_cMode"_qs, u"N"_qs}));
        p.append(QVariant(QVariantList{u"@prm_Pid"_qs, u"00001"_qs}));
        return refusal(*clerk, u"ExecuteProc", {u"suc_Insert_aa"_qs, p, QVariant()});
    };
    EXPECT_FALSE(tryInsert().isEmpty());
    EXPECT_FALSE(
        refusal(*clerk, u"ExecuteProc", {u"Pz_UpSetAtypeLb"_qs, pairs({{u"@AcId"_qs, idOf(u"1001"_qs)}, {u"@sx_ID"_qs, 1}}), QVariant()})
            .isEmpty());
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {u"B_Base_del;1"_qs, pairs({{u"@dataid"_qs, idOf(u"100101"_qs)}, {u"@DbName"_qs, u"ation_pz"_qs}}), QVariant()})
                     .isEmpty());
    // Reads answer without the right; the operator's own common list needs none.
    EXPECT_EQ(refusal(*clerk, u"ExecuteProc",
                      {u"Pz_Set_CommonAtype"_qs,
                       pairs({{u"@prm_AcId"_qs, idOf(u"1001"_qs)}, {u"@prm_zcID"_qs, kClerk}, {u"@prm_IsDel"_qs, 0}}), QVariant()}),
              QString());
    db->grant(kClerk, 3039);
    // The same call in the same open session now passes, so a right granted after sign-in takes
    // effect without a new session.
    EXPECT_EQ(tryInsert(), QString());
}

} // namespace

// The engine's label becomes the suffix of each test's name, so a failure shows which engine it
// came from.
INSTANTIATE_TEST_SUITE_P(Engines, ChartOfAccounts, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
