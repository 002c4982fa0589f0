/*
 * Rebuilds a known chart of accounts in the account set of a running server before each test, and
 * gives tests direct SQL access to it. SetUp empties the tables it depends on, writes classes and
 * accounts, and counts the children last. Tests then act through dm() and check what was stored
 * with sqlValue(). Only the tables named in SetUp are put back, so a test that changes another
 * table must restore it itself.
 */
#pragma once

#include "basedata/BaseDataFixture.h"

// One real server per engine with the manager logged in and a small chart
// of accounts of the 2006 standards put into its account set: seven
// classes, cash 1001 (with 100101), bank 1002, receivables 1122 (customer
// accounting), advances 1123 (customer, a leaf), payables 2202 (supplier),
// income 6001 in class 00006 and expenses 6601 in 00007.
namespace ledra::test {

class AccountsTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = &loggedInClient(GetParam());
        sql(QStringLiteral("DELETE FROM ation_pz"));
        sql(QStringLiteral("DELETE FROM Pz_CommonAtype"));
        sql(QStringLiteral("DELETE FROM Pz_szationlb"));
        sql(QStringLiteral("DELETE FROM Pz_sd"));
        sql(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '5' WHERE SubName = 'TradeAtype'"));
        // The classes 00006 and 00007 share the code 6 and differ only in their dataid; tests
        // expect them merged into one profit and loss node.
        const char* classes[][3] = {{"00001", "1", "资产类"},       {"00002", "2", "负债类"}, {"00003", "3", "共同类"},
                                    {"00004", "4", "所有者权益类"}, {"00005", "5", "成本类"}, {"00006", "6", "收入类"},
                                    {"00007", "6", "费用类"}};
        for (const auto& c : classes)
            sql(QStringLiteral(
                    "INSERT INTO ation_pz (dataid, pid, lel, aCode, wh_mc, direction, SYSROW) VALUES ('%1', '00000', 1, '%2', '%3', 'd', 1)")
                    .arg(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), QString::fromUtf8(c[2])));
        account("0000100001", "1001", "库存现金", "KUCUNXIANJIN", 1);
        account("000010000100001", "100101", "人民币", "RENMINBI");
        account("0000100002", "1002", "银行存款", "YINHANGCUNKUAN");
        account("0000100003", "1122", "应收账款", "YINGSHOUZHANGKUAN", 0, "JC_KH = 1");
        account("0000100004", "1123", "预付账款", "YUFUZHANGKUAN", 0, "JC_KH = 1");
        account("0000200001", "2202", "应付账款", "YINGFUZHANGKUAN", 0, "JC_DW = 1, direction = 'l'");
        account("0000600001", "6001", "主营业务收入", "ZHUYINGYEWUSHOURU");
        account("0000700001", "6601", "销售费用", "XIAOSHOUFEIYONG");
        // Counted after the last insert, as a row inserted later would be missed: 1001 gets 1 for
        // 100101, class 00001 gets 4.
        sql(QStringLiteral("UPDATE ation_pz SET child = (SELECT COUNT(*) FROM ation_pz c WHERE c.pid = ation_pz.dataid)"));
    }
    // The id fixes the place in the tree at five digits a level: 000010000100001 is level 3 under
    // 0000100001. The text in set goes into an UPDATE as raw SQL assignments.
    void account(const char* id, const char* code, const char* name, const char* py, int /*unused*/ = 0, const char* set = nullptr)
    {
        const QString i = QString::fromLatin1(id);
        sql(QStringLiteral(
                "INSERT INTO ation_pz (dataid, pid, lel, aCode, wh_mc, Name, mc_py, direction) VALUES ('%1', '%2', %3, '%4', '%5', '%5', '%6', 'd')")
                .arg(i, i.left(i.size() - 5))
                .arg(i.size() / 5)
                .arg(QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(py)));
        if (set)
            sql(QStringLiteral("UPDATE ation_pz SET %1 WHERE dataid = '%2'").arg(QString::fromLatin1(set), i));
    }
    client::TdmClient& dm() { return *client->dm; }
    void sql(const QString& statement) { runOnAccountSet(*client, statement); }
    // Reads over a connection of its own, so it sees what the server stored and not what the
    // client holds. Returns the first column of the first row, or an invalid QVariant if there is
    // none, which toInt() turns into 0.
    QVariant sqlValue(const QString& query)
    {
        auto engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        auto connection = engine->connect(client->server->accountSet());
        db::SqlQuery q(*connection, query);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

    ClientWithServer* client = nullptr;
    ScriptedMessages messages;
};

} // namespace ledra::test
