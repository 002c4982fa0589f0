// The payroll through a real server on both engines: the built-in salary
// items of a new account set, adding, changing, moving and deleting items
// with every refusal and the account an item posts to; the monthly salary
// data saved as a whole with its total row, the markers and the lock of an
// allocated month; and the right every changing call needs.
#include "LedgerFixture.h"
#include "common/payroll/IncomeTax.h"
#include "db/engine/SqlQuery.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace ledra;
using namespace ledra::test;
using namespace ledra::test::acct;

namespace {

using Inputs = std::initializer_list<std::pair<QString, QVariant>>;

class Payroll : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        buildLedgerBooks(*db);
        db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_mcEn = 'AccruedWages_ID'"), {k2211});
        for (int right : {3425, 3429, 3439}) // 工资项目, 工资数据, 工资费用分配
            db->grant(kOperatorA, right);
        db->exec(QStringLiteral("UPDATE etion SET Rec = 2 WHERE dataid = :p1"), {kOperatorA});
        db->exec(QStringLiteral("UPDATE etion SET Rec = 3 WHERE dataid = :p1"), {kOperatorB});
        a = openSession(*server, kOperatorA, kPasswordA);
    }

    int code(const QString& name, Inputs in) { return execProc(*a, name, pairs(in)).result.toInt(); }
    qint64 number(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toLongLong(); }

    int saveItem(const char* mode, int id, const QString& name, const char* type, const char* state = "Enabled", int order = 10,
                 const QString& acid = {})
    {
        return code(QStringLiteral("Z_New_xmxx"),
                    {{QStringLiteral("@lId"), id},
                     {QStringLiteral("@szName"), name},
                     {QStringLiteral("@cType"), QString::fromLatin1(type)},
                     {QStringLiteral("@szState"), QString::fromLatin1(state)},
                     {QStringLiteral("@lUndel"), 0},
                     {QStringLiteral("@cModal"), QString::fromLatin1(mode)},
                     {QStringLiteral("@lOrderid"), order},
                     {QStringLiteral("@szacID"), acid}});
    }
    int add(const QString& name, const char* type, const char* state = "Enabled", int order = 10, const QString& acid = {})
    {
        return saveItem("A", 0, name, type, state, order, acid);
    }
    int remove(int id) { return code(QStringLiteral("P_GZ_DelSalaryItem"), {{QStringLiteral("@lId"), id}}); }
    DataPacket items() { return openProc(*a, QStringLiteral("Z_HQ_xm")); }
    int saveValue(int rec, int item, const char* total, const char* date = "2026-01-01", ServerConnection* s = nullptr)
    {
        return execProc(s ? *s : *a, QStringLiteral("Z_save_dj"),
                        pairs({{QStringLiteral("@lETypeRec"), rec},
                               {QStringLiteral("@lGz_id"), item},
                               {QStringLiteral("@szDate"), QString::fromLatin1(date)},
                               {QStringLiteral("@dTotal"), QString::fromLatin1(total)}}))
            .result.toInt();
    }
    // The stored rows of a month as "rec/item/total/salaryid", in key order.
    QStringList month(const char* date = "2026-01-01")
    {
        QStringList out;
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT ETypeRec, Gz_id, Total, SalaryID FROM Z_gz_dj WHERE Date = :d "
                                      "ORDER BY ETypeRec, Gz_id"));
        q.bind(QStringLiteral("d"), QString::fromLatin1(date));
        q.exec();
        while (q.next())
            out.append(QStringLiteral("%1/%2/%3/%4").arg(q.integer(0)).arg(q.integer(1)).arg(q.integer(2)).arg(q.integer(3)));
        return out;
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> a;
};

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST_P(Payroll, BuiltInItemsAndTheListInDisplayOrder)
{
    const DataPacket list = items();
    EXPECT_EQ(column(list, QStringLiteral("name")), (QStringList{u8("基本工资"), u8("计件工资"), u8("个人所得税")}));
    EXPECT_EQ(column(list, QStringLiteral("id")), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(column(list, QStringLiteral("type")), (QStringList{"I", "I", "D"}));
    EXPECT_EQ(column(list, QStringLiteral("state")), (QStringList{"Enabled", "Enabled", "Enabled"}));
    // Every built-in item posts to the accrued-wages account until told otherwise.
    EXPECT_EQ(column(list, QStringLiteral("acid")), (QStringList{k2211, k2211, k2211}));
    EXPECT_EQ(column(list, QStringLiteral("ationname")), (QStringList{u8("应付职工薪酬"), u8("应付职工薪酬"), u8("应付职工薪酬")}));
    EXPECT_EQ(column(list, QStringLiteral("tax")), (QStringList{"1", "1", "0"}));
}

// The seeded brackets with the seeded threshold give the wage tax of the
// usual table written as rate and quick deduction (tax = excess x rate -
// deduction), which shares nothing with the brackets' own form.
TEST_P(Payroll, SeededBracketsGiveTheWageTaxTable)
{
    const QString threshold = db->scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'TaxIniJe'")).toString();
    EXPECT_EQ(threshold, QStringLiteral("3500"));
    QList<payroll::TaxBracket> brackets;
    db::SqlQuery q(db->c(), QStringLiteral("SELECT Id, Min, Max, Rate, Tax FROM Z_Gr_tax ORDER BY Id"));
    q.exec();
    while (q.next())
        brackets.append(
            {int(q.integer(0)), Decimal(q.integer(1), 4), Decimal(q.integer(2), 4), Decimal(q.integer(3), 4), Decimal(q.integer(4), 4)});
    ASSERT_EQ(brackets.size(), 7);
    struct Step {
        double upTo, rate, deduction;
    };
    const Step table[] = {{1500, 0.03, 0},     {4500, 0.10, 105},   {9000, 0.20, 555},  {35000, 0.25, 1005},
                          {55000, 0.30, 2755}, {80000, 0.35, 5505}, {1e18, 0.45, 13505}};
    for (int excess : {1, 1000, 1500, 1501, 3000, 4500, 8000, 9000, 20000, 35000, 50000, 55000, 70000, 80000, 80001, 250000}) {
        const Step* step = &table[0];
        while (excess > step->upTo)
            ++step;
        const double expected = excess * step->rate - step->deduction;
        const Decimal got = payroll::IncomeTaxOf(Decimal::fromInt(excess + 3500), threshold, brackets);
        EXPECT_EQ(got, Decimal::fromDouble(expected, 2)) << excess;
    }
}

TEST_P(Payroll, AddChangeMoveAndDeleteWithTheirRefusals)
{
    // A deduction item keeps its own account; an income item always gets the accrued-wages account.
    const int insurance = add(u8("社保"), "D", "Enabled", 4, k6601);
    ASSERT_GT(insurance, 3);
    const int bonus = add(u8("奖金"), "I", "Enabled", 5, k6601);
    ASSERT_GT(bonus, insurance);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT acid FROM Z_Gz_xm WHERE Id = :p1"), {bonus}).toString(), k2211);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT acid FROM Z_Gz_xm WHERE Id = :p1"), {insurance}).toString(), k6601);
    EXPECT_EQ(number(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Id = :p1"), {bonus}), 0);

    // Names: reserved, taken (also with blanks around), with a separator or a leading digit, empty.
    struct Case {
        QString name;
        int code;
    };
    const Case names[] = {{u8("基本工资"), -4},  {u8(" 计件工资 "), -4}, {u8("个人所得税"), -4}, {u8("奖金"), -4},
                          {u8(" 奖金"), -4},     {u8("补贴,交通"), -1},  {u8("补贴;交通"), -1},  {u8("补贴'"), -1},
                          {u8("补贴.交通"), -1}, {u8("1号补贴"), -1},    {u8("   "), -1},        {u8("交通补贴A"), bonus + 1}};
    for (const Case& c : names)
        EXPECT_EQ(add(c.name, "I"), c.code) << c.name.toStdString();
    // A name beyond 66 characters does not reach the procedure.
    EXPECT_FALSE(
        refusal(*a, u"ExecuteProc",
                {QStringLiteral("Z_New_xmxx"),
                 pairs({{QStringLiteral("@szName"), QString(67, u'补')}, {QStringLiteral("@cType"), QStringLiteral("I")}}), QVariant()})
            .isEmpty());
    // Bad type, state or mode, an account that is not a leaf.
    EXPECT_EQ(add(u8("餐补"), "X"), -1);
    EXPECT_EQ(add(u8("餐补"), "I", "Maybe"), -1);
    EXPECT_EQ(saveItem("Q", 0, u8("餐补"), "I"), -1);
    EXPECT_EQ(add(u8("餐补"), "D", "Enabled", 9, QStringLiteral("00006")), -1);
    EXPECT_EQ(add(u8("餐补"), "D", "Enabled", 9, QStringLiteral("9999999999")), -1);

    // Changing: the name is checked against the others, an unknown item is refused.
    EXPECT_EQ(saveItem("U", insurance, u8("奖金"), "D", "Enabled", 4, k6601), -4);
    EXPECT_EQ(saveItem("U", insurance, u8("社会保险"), "D", "UnEnabled", 4, k6601), insurance);
    EXPECT_EQ(saveItem("U", 999, u8("不存在"), "D"), -1);
    // The built-in items keep their name, type and state; the tax item may change its account.
    EXPECT_EQ(saveItem("U", 1, u8("所得税"), "D", "Enabled", 3, k6601), -1);
    EXPECT_EQ(saveItem("U", 1, u8("个人所得税"), "D", "UnEnabled", 3, k6601), -1);
    EXPECT_EQ(saveItem("U", 2, u8("基本工资"), "D", "Enabled", 1), -1);
    EXPECT_EQ(saveItem("U", 1, u8("个人所得税"), "D", "Enabled", 3, k6601), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT acid FROM Z_Gz_xm WHERE Id = 1")).toString(), k6601);
    // A move: the two items exchange their orders (a built-in item moves too).
    EXPECT_EQ(saveItem("U", 2, u8("基本工资"), "I", "Enabled", 2), 2);
    EXPECT_EQ(saveItem("U", 3, u8("计件工资"), "I", "Enabled", 1), 3);
    EXPECT_EQ(column(items(), QStringLiteral("name")).mid(0, 2), (QStringList{u8("计件工资"), u8("基本工资")}));

    // Deleting: the built-in items never, an item in use (enabled) not, one the monthly data holds not.
    EXPECT_EQ(remove(1), -3);
    EXPECT_EQ(remove(2), -3);
    EXPECT_EQ(remove(bonus), -2);
    db->exec(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (1, :p1, '2026-01-01', 0, :p1)"),
             {insurance});
    EXPECT_EQ(remove(insurance), -100);
    db->exec(QStringLiteral("DELETE FROM Z_gz_dj"));
    EXPECT_EQ(remove(insurance), 0);
    EXPECT_EQ(remove(insurance), -1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_xm")), 5);
}

TEST_P(Payroll, AtMostTwentyItems)
{
    for (int i = 4; i <= 20; ++i)
        ASSERT_GT(add(u8("项目") + QString::number(i), "I", "Enabled", i), 0) << i;
    EXPECT_EQ(add(u8("第二十一"), "I"), -5);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_xm")), 20);
    // A change is no addition.
    EXPECT_EQ(saveItem("U", 20, u8("项目二十"), "I", "Enabled", 20), 20);
}

TEST_P(Payroll, ChangesNeedTheSalaryItemsRight)
{
    auto b = openSession(*server, kOperatorB, kPasswordB);
    const auto refused = [&](const QString& name, Inputs in) {
        return !refusal(*b, u"ExecuteProc", {name, pairs(in), QVariant()}).isEmpty();
    };
    EXPECT_TRUE(refused(QStringLiteral("Z_New_xmxx"),
                        {{QStringLiteral("@lId"), 0},
                         {QStringLiteral("@szName"), u8("奖金")},
                         {QStringLiteral("@cType"), QStringLiteral("I")},
                         {QStringLiteral("@szState"), QStringLiteral("Enabled")},
                         {QStringLiteral("@lUndel"), 0},
                         {QStringLiteral("@cModal"), QStringLiteral("A")},
                         {QStringLiteral("@lOrderid"), 4},
                         {QStringLiteral("@szacID"), QString()}}));
    EXPECT_TRUE(refused(QStringLiteral("P_GZ_DelSalaryItem"), {{QStringLiteral("@lId"), 3}}));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_xm")), 3);
    // Reading needs no right.
    EXPECT_EQ(openProc(*b, QStringLiteral("Z_HQ_xm")).rowCount(), 3);
}

TEST_P(Payroll, MonthSavedAsAWholeWithItsTotalRow)
{
    const int bonus = add(u8("奖金"), "I", "Enabled", 4);
    const int insurance = add(u8("社保"), "D", "Enabled", 5);
    db->exec(QStringLiteral("UPDATE Z_Gz_xm SET Tax = 1 WHERE Id = :p1"), {insurance});
    // Employee 2: 基本工资 3000, 计件工资 0 (the piece-work records hold it), 奖金 500, 社保 200, tax 155;
    // employee 3: 基本工资 1000. The values are staged until the total row writes the month.
    for (const auto& [rec, item, total] :
         {std::tuple{2, 2, "3000"}, {2, 3, "0"}, {2, bonus, "500"}, {2, insurance, "200"}, {2, 1, "155"}, {3, 2, "1000"}})
        ASSERT_EQ(saveValue(rec, item, total), 0) << rec << "/" << item;
    EXPECT_EQ(month(), QStringList{});
    EXPECT_EQ(saveValue(-100, -100, "4345"), 0);
    EXPECT_EQ(month(),
              (QStringList{"-100/-100/43450000/0", "2/1/1550000/1", "2/2/30000000/2", "2/3/0/3",
                           QStringLiteral("2/%1/5000000/%1").arg(bonus), QStringLiteral("2/%1/2000000/%1").arg(insurance),
                           "3/2/10000000/2"}));

    // A new save replaces the month: employee 3 removed, a value changed.
    ASSERT_EQ(saveValue(2, 2, "3100.5"), 0);
    EXPECT_EQ(saveValue(-100, -100, "3100.5"), 0);
    EXPECT_EQ(month(), (QStringList{"-100/-100/31005000/0", "2/2/31005000/2"}));

    // A refused value (an unknown item, an unknown employee, a date that begins no period)
    // leaves the stored month and drops what was staged.
    const QStringList stored = month();
    ASSERT_EQ(saveValue(3, 2, "999"), 0);
    EXPECT_EQ(saveValue(2, 99, "1"), -1);
    EXPECT_EQ(saveValue(99, 2, "1"), -1);
    EXPECT_EQ(saveValue(2, 2, "1", "2026-01-02"), -1);
    EXPECT_EQ(saveValue(-5, -5, "1"), -1);
    EXPECT_EQ(month(), stored);
    ASSERT_EQ(saveValue(2, 2, "3100.5"), 0);
    EXPECT_EQ(saveValue(-100, -100, "3100.5"), 0);
    EXPECT_EQ(month(), stored) << "the refused save's staged value of employee 3 is gone";

    // A session that ends before its total row leaves the month as it was.
    {
        auto other = openSession(*server, kOperatorA, kPasswordA);
        ASSERT_EQ(saveValue(3, 2, "777", "2026-01-01", other.get()), 0);
    }
    ASSERT_EQ(saveValue(2, 2, "3100.5"), 0);
    EXPECT_EQ(saveValue(-100, -100, "3100.5"), 0);
    EXPECT_EQ(month(), stored);
    // Another month is its own.
    ASSERT_EQ(saveValue(3, 2, "800", "2026-02-01"), 0);
    EXPECT_EQ(saveValue(-100, -100, "800", "2026-02-01"), 0);
    EXPECT_EQ(month("2026-02-01"), (QStringList{"-100/-100/8000000/0", "3/2/8000000/2"}));
    EXPECT_EQ(month(), stored);
}

// The worked row: 基本工资 3000, 计件工资 600 from the piece-work records, 奖金 500 (not taxable),
// 社保 200 (lowers the base); threshold 1600 and four brackets: tax 155, 应发合计 4100, 应扣合计 355,
// 实发合计 3745, and the same once the month is locked and the brackets changed.
TEST_P(Payroll, MonthReadWithItsTotals)
{
    const int bonus = add(u8("奖金"), "I", "Enabled", 4);
    const int insurance = add(u8("社保"), "D", "Enabled", 5);
    db->exec(QStringLiteral("UPDATE Z_Gz_xm SET Tax = 1 WHERE Id = :p1"), {insurance});
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1600' WHERE SubName = 'TaxIniJe'"));
    db->exec(QStringLiteral("DELETE FROM Z_Gr_tax"));
    db->exec(QStringLiteral(
        "INSERT INTO Z_Gr_tax (Id, Min, Max, Rate, Tax) VALUES (1, 0, 5000000, 500, 0), (2, 5000000, 20000000, 1000, 250000), "
        "(3, 20000000, 50000000, 1500, 1750000), (4, 50000000, 200000000, 2000, 6250000)"));
    db->exec(QStringLiteral("UPDATE etion SET Department = :p1, Account = '6222-01' WHERE dataid = :p2"), {kD1, kOperatorA});
    // Piece-work of January (two records, one on the last day) and one of February.
    db->exec(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES (:p1, '2026-01-05', 1, 0, 40000000000), "
                            "(:p1, '2026-01-31', 1, 0, 20000000000), (:p1, '2026-02-01', 1, 0, 90000000000)"),
             {kOperatorA});
    for (const auto& [item, total] : {std::pair{2, "3000"}, {3, "0"}, {bonus, "500"}, {insurance, "200"}, {1, "155"}})
        ASSERT_EQ(saveValue(2, item, total), 0);
    ASSERT_EQ(saveValue(-100, -100, "3745"), 0);

    const auto read = [&] { return openProc(*a, QStringLiteral("Z_HQ_data"), pairs({{QStringLiteral("@prm_Period"), 1}})); };
    const auto cells = [](const DataPacket& p, const QStringList& fields) {
        QStringList out;
        for (const QString& f : fields)
            out.append(p.value(0, p.fieldIndex(f)).value<Decimal>().normalized().toString());
        return out;
    };
    const QStringList money = {u8("基本工资"), u8("计件工资"), u8("个人所得税"), u8("奖金"),    u8("社保"),
                               u8("应发合计"), u8("应扣合计"), u8("含税合计"),   u8("实发合计")};
    const DataPacket open = read();
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(column(open, QStringLiteral("dataid")), QStringList{kOperatorA});
    EXPECT_EQ(column(open, QStringLiteral("Department")), QStringList{kD1});
    EXPECT_EQ(column(open, QStringLiteral("Account")), QStringList{QStringLiteral("6222-01")});
    EXPECT_EQ(column(open, QStringLiteral("rec")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(cells(open, money), (QStringList{"3000", "600", "155", "500", "200", "4100", "355", "3900", "3745"}));

    // Locked: the brackets no longer count, the stored tax does.
    ASSERT_EQ(saveValue(-400, -400, "1"), 0);
    db->exec(QStringLiteral("UPDATE Z_Gr_tax SET Rate = 4500"));
    EXPECT_EQ(cells(read(), money), (QStringList{"3000", "600", "155", "500", "200", "4100", "355", "3900", "3745"}));
    // A month without data, a period that does not exist.
    EXPECT_EQ(openProc(*a, QStringLiteral("Z_HQ_data"), pairs({{QStringLiteral("@prm_Period"), 3}})).rowCount(), 0);
    EXPECT_EQ(execProc(*a, QStringLiteral("Z_HQ_data"), pairs({{QStringLiteral("@prm_Period"), 3}})).result.toInt(), -1);
    EXPECT_EQ(execProc(*a, QStringLiteral("Z_HQ_data"), pairs({{QStringLiteral("@prm_Period"), 13}})).result.toInt(), -1);
    // No item may take the name of a fixed column.
    EXPECT_EQ(add(u8("实发合计"), "I"), -4);
    EXPECT_EQ(add(QStringLiteral("WH_MC"), "I"), -4);
}

TEST_P(Payroll, AllocatedMonthIsLocked)
{
    ASSERT_EQ(saveValue(2, 2, "3000"), 0);
    ASSERT_EQ(saveValue(-100, -100, "3000"), 0);
    // The allocation marker is written once; a second one counts as done (-100).
    EXPECT_EQ(saveValue(-400, -400, "1"), 0);
    EXPECT_EQ(saveValue(-400, -400, "1"), -100);
    const QStringList locked = month();
    EXPECT_EQ(locked, (QStringList{"-400/-400/10000/0", "-100/-100/30000000/0", "2/2/30000000/2"}));
    // Neither a value nor a total row reaches a locked month.
    EXPECT_EQ(saveValue(2, 2, "5000"), -2);
    EXPECT_EQ(saveValue(-100, -100, "5000"), -2);
    EXPECT_EQ(month(), locked);
    // Removing the allocation opens the month again, and a save keeps the payment marker.
    db->exec(QStringLiteral("DELETE FROM Z_gz_dj WHERE ETypeRec = -400"));
    db->exec(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (-300, -300, '2026-01-01', 10000, 0)"));
    ASSERT_EQ(saveValue(2, 2, "5000"), 0);
    EXPECT_EQ(saveValue(-100, -100, "5000"), 0);
    EXPECT_EQ(month(), (QStringList{"-300/-300/10000/0", "-100/-100/50000000/0", "2/2/50000000/2"}));
}

TEST_P(Payroll, SalaryDataNeedsItsRights)
{
    auto b = openSession(*server, kOperatorB, kPasswordB);
    const auto refused = [&](int rec, int item) {
        return !refusal(*b, u"ExecuteProc",
                        {QStringLiteral("Z_save_dj"),
                         pairs({{QStringLiteral("@lETypeRec"), rec},
                                {QStringLiteral("@lGz_id"), item},
                                {QStringLiteral("@szDate"), QStringLiteral("2026-01-01")},
                                {QStringLiteral("@dTotal"), QStringLiteral("1")}}),
                         QVariant()})
                    .isEmpty();
    };
    EXPECT_TRUE(refused(2, 2));
    EXPECT_TRUE(refused(2, -1)) << "the older form's basic pay";
    EXPECT_TRUE(refused(-100, -100));
    EXPECT_TRUE(refused(-400, -400));
    // Operator A holds 工资数据 and 工资费用分配 but not 支付工资.
    EXPECT_FALSE(refusal(*a, u"ExecuteProc",
                         {QStringLiteral("Z_save_dj"),
                          pairs({{QStringLiteral("@lETypeRec"), -300},
                                 {QStringLiteral("@lGz_id"), -300},
                                 {QStringLiteral("@szDate"), QStringLiteral("2026-01-01")},
                                 {QStringLiteral("@dTotal"), QStringLiteral("1")}}),
                          QVariant()})
                     .isEmpty());
    EXPECT_EQ(month(), QStringList{});
}

// The changing statements of the salary window and the tax settings need
// their functions' rights on the server; the copy of the previous month
// reaches only a month without rows.
TEST_P(Payroll, PayrollStatementsNeedTheirRights)
{
    ASSERT_EQ(saveValue(2, 2, "3000"), 0);
    ASSERT_EQ(saveValue(-100, -100, "3000"), 0);
    const auto carryOver = [](ServerConnection& s) {
        return refusal(s, u"AS_Execute",
                       {QStringLiteral("pv_qry_Execute"), QStringLiteral("SalaryData.CarryOver"),
                        pairs({{QStringLiteral("first"), QStringLiteral("2026-02-01")},
                               {QStringLiteral("last"), QStringLiteral("2026-02-28")},
                               {QStringLiteral("pb"), QStringLiteral("2026-01-01")},
                               {QStringLiteral("pe"), QStringLiteral("2026-01-31")}}),
                        QVariant()});
    };
    const auto setTaxable = [](ServerConnection& s, int id, int tax) {
        return refusal(s, u"AS_Execute",
                       {QStringLiteral("pv_qry_Execute"), QStringLiteral("TaxSetup.SetTaxable"),
                        pairs({{QStringLiteral("id"), id}, {QStringLiteral("tax"), tax}}), QVariant()});
    };
    auto b = openSession(*server, kOperatorB, kPasswordB);
    EXPECT_FALSE(carryOver(*b).isEmpty());
    EXPECT_FALSE(setTaxable(*b, 2, 0).isEmpty());
    EXPECT_EQ(month("2026-02-01"), QStringList{});
    EXPECT_EQ(number(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Id = 2")), 1);

    // Operator A holds 工资数据: the copy runs once, a month with rows takes none.
    EXPECT_EQ(carryOver(*a), QString());
    EXPECT_EQ(month("2026-02-01"), (QStringList{"-100/-100/30000000/0", "2/2/30000000/2"}));
    ASSERT_EQ(saveValue(2, 2, "4000", "2026-02-01"), 0);
    ASSERT_EQ(saveValue(-100, -100, "4000", "2026-02-01"), 0);
    EXPECT_EQ(carryOver(*a), QString());
    EXPECT_EQ(month("2026-02-01"), (QStringList{"-100/-100/40000000/0", "2/2/40000000/2"}));
    // 个人所得税设置 (3426): a flag of 0 or 1, never on the tax item itself.
    db->grant(kOperatorA, 3426);
    auto a2 = openSession(*server, kOperatorA, kPasswordA);
    EXPECT_EQ(setTaxable(*a2, 2, 0), QString());
    EXPECT_EQ(setTaxable(*a2, 3, 7), QString());
    EXPECT_EQ(setTaxable(*a2, 1, 1), QString());
    EXPECT_EQ(number(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Id = 2")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Id = 3")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT Tax FROM Z_Gz_xm WHERE Id = 1")), 0);
}

// The accrual and payment vouchers of January: employee A 基本工资 5000 with 社保 800 withheld
// for account Z, employee B 基本工资 3000, no tax; A's cost to X, B's to Y (by department D1).
class PayrollVouchers : public Payroll {
protected:
    void SetUp() override
    {
        Payroll::SetUp();
        if (!db)
            return;
        buildAssetBooks(db->c());
        db->grant(kOperatorA, 3440); // 支付工资
        a = openSession(*server, kOperatorA, kPasswordA);
        db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '10000' WHERE SubName = 'TaxIniJe'"));
        db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'PayAllotSetup'"));
        db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 86"));
        insurance = add(u8("社保"), "D", "Enabled", 4, k1606);
        for (const auto& [rec, item, total] : {std::tuple{2, 2, "5000"}, {2, insurance, "800"}, {3, 2, "3000"}})
            EXPECT_EQ(saveValue(rec, item, total), 0);
        EXPECT_EQ(saveValue(-100, -100, "7200"), 0);
        db->exec(QStringLiteral("INSERT INTO Z_Gz_JZ (zcId, AcId, AtionName, ProctID) VALUES (:p1, :p2, 'X', ''), (:p3, :p4, 'Y', :p5)"),
                 {kOperatorA, k6601, kOperatorB, k6602, kD1});
    }
    CallResult allot(const char* date = "2026-01-31", const QString& handler = kOperatorA, int period = 1)
    {
        return execProc(*a, QStringLiteral("Z_GZ_AllotVoucher"),
                        pairs({{QStringLiteral("@nPeriod"), period},
                               {QStringLiteral("@szDate"), QString::fromLatin1(date)},
                               {QStringLiteral("@szHandler"), handler},
                               {QStringLiteral("@nVoucher"), 0},
                               {QStringLiteral("@ErrorMessage"), QString()}}));
    }
    CallResult pay(const char* amount, const QString& account = k1001, const char* date = "2026-01-31")
    {
        return execProc(*a, QStringLiteral("Z_GZ_PayVoucher"),
                        pairs({{QStringLiteral("@nPeriod"), 1},
                               {QStringLiteral("@szDate"), QString::fromLatin1(date)},
                               {QStringLiteral("@szHandler"), kOperatorA},
                               {QStringLiteral("@szAccount"), account},
                               {QStringLiteral("@dTotal"), QString::fromLatin1(amount)},
                               {QStringLiteral("@nVoucher"), 0},
                               {QStringLiteral("@ErrorMessage"), QString()}}));
    }
    // A voucher's lines as "account dr/cr [department]" in line order (money units).
    QStringList voucherLines(qint64 dcode)
    {
        QStringList out;
        db::SqlQuery q(db->c(), QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal, proctid FROM Pz_sd WHERE dcode = :d ORDER BY LineNo"));
        q.bind(QStringLiteral("d"), dcode);
        q.exec();
        while (q.next())
            out.append(QStringLiteral("%1 %2/%3%4")
                           .arg(q.text(0), QString::number(q.integer(1)), QString::number(q.integer(2)),
                                q.text(3).isEmpty() ? QString() : u' ' + q.text(3)));
        return out;
    }
    qint64 entries() { return number(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")); }
    int stageLine(const QString& account, const char* amount, const QString& department = {})
    {
        return code(QStringLiteral("Z_GZ_AllotLine"),
                    {{QStringLiteral("@szAccount"), account},
                     {QStringLiteral("@szdcid"), QString()},
                     {QStringLiteral("@szzcid"), QString()},
                     {QStringLiteral("@szProctid"), department},
                     {QStringLiteral("@szmcid"), QString()},
                     {QStringLiteral("@dTotal"), QString::fromLatin1(amount)}});
    }
    // "Z_HQ_djmx" on January: (answer, the books' voucher).
    std::pair<int, qint64> allocatedVoucher()
    {
        const CallResult r = execProc(*a, QStringLiteral("Z_HQ_djmx"),
                                      pairs({{QStringLiteral("@prm_Mode"), 0},
                                             {QStringLiteral("@prm_StartDate"), QStringLiteral("2026-01-01")},
                                             {QStringLiteral("@prm_EndDate"), QStringLiteral("2026-01-31")},
                                             {QStringLiteral("@prm_dcode"), 0},
                                             {QStringLiteral("@prm_AppCode"), 0},
                                             {QStringLiteral("@prm_ErrorMsg"), QString()}}));
        return {r.result.toInt(), output(r, "@prm_dcode").toLongLong()};
    }
    qint64 owed()
    {
        const DataPacket p = openProc(*a, QStringLiteral("Z_HQ_djtotal;1"),
                                      pairs({{QStringLiteral("@szdataid"), k2211},
                                             {QStringLiteral("@szSDate"), QStringLiteral("2026-01-01")},
                                             {QStringLiteral("@szEDate"), QStringLiteral("2026-01-31")}}));
        return p.value(0, p.fieldIndex(QStringLiteral("je"))).value<Decimal>().unitsAt(4);
    }
    static QVariant output(const CallResult& r, const char* name) { return packetValue(r.args.at(2), QString::fromLatin1(name)); }
    static QString message(const CallResult& r) { return output(r, "@ErrorMessage").toString(); }

    int insurance = 0;
};

TEST_P(PayrollVouchers, AccrualByEmployeeInOneCallWithItsRefusals)
{
    // The month's net pay as the allocation window compares it with the saved total.
    const DataPacket net = openProc(*a, QStringLiteral("Z_HQ_sumtotal"),
                                    pairs({{QStringLiteral("@sStart"), QStringLiteral("2026-01-01")},
                                           {QStringLiteral("@sStop"), QStringLiteral("2026-01-31")},
                                           {QStringLiteral("@dsumTotal"), 0},
                                           {QStringLiteral("@dhs_Total"), 0}}));
    EXPECT_EQ(net.value(0, net.fieldIndex(QStringLiteral("total"))).value<Decimal>().unitsAt(4), 72000000);

    // Refused, each before anything is written.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<CallResult()> call;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"a date outside the period", [] {}, [&] { return allot("2026-02-01"); }, -5, "制单日期只能在当前期间内。"},
        {"no handler", [] {}, [&] { return allot("2026-01-31", QString()); }, -7, "请选择经办人。"},
        {"a month never saved", [] {}, [&] { return allot("2026-01-31", kOperatorA, 2); }, -2,
         "请先在[工资数据录入]模块录入保存本周期工资数据。"},
        {"the saved total no longer the pay",
         [&] { db->exec(QStringLiteral("UPDATE Z_gz_dj SET Total = 50010000 WHERE ETypeRec = 2 AND Gz_id = 2")); }, [&] { return allot(); },
         -6,
         "合计值[7200.00]与实际工资值[7201.00]不符，您可能在录入工资后:\r1、修改了基本工资;\r2、修改了工资项目设置。请进入工资录入模块重新保存。"},
        {"an employee without an account",
         [&] {
             db->exec(QStringLiteral("UPDATE Z_gz_dj SET Total = 50000000 WHERE ETypeRec = 2 AND Gz_id = 2"));
             db->exec(QStringLiteral("UPDATE Z_Gz_JZ SET AtionName = '' WHERE zcId = :p1"), {kOperatorB});
         },
         [&] { return allot(); }, -8, "借贷方金额不等，\r\n请在费用分配设置中为每个员工设置对应会计科目。"},
        {"no such allocation mode",
         [&] {
             db->exec(QStringLiteral("UPDATE Z_Gz_JZ SET AtionName = 'Y' WHERE zcId = :p1"), {kOperatorB});
             db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '3' WHERE SubName = 'PayAllotSetup'"));
         },
         [&] { return allot(); }, -11, "工资分配设置不正确，请进入[工资分配设置]模块进行设置。"},
    };
    for (const Case& c : cases) {
        c.arrange();
        const CallResult r = c.call();
        EXPECT_EQ(r.result.toInt(), c.code) << c.what;
        EXPECT_EQ(message(r), u8(c.message)) << c.what;
    }
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(month().first(), "-100/-100/72000000/0") << "no marker";
    auto b = openSession(*server, kOperatorB, kPasswordB);
    EXPECT_FALSE(refusal(*b, u"ExecuteProc",
                         {QStringLiteral("Z_GZ_AllotVoucher"),
                          pairs({{QStringLiteral("@nPeriod"), 1},
                                 {QStringLiteral("@szDate"), QStringLiteral("2026-01-31")},
                                 {QStringLiteral("@szHandler"), kOperatorA}}),
                          QVariant()})
                     .isEmpty());

    // Mode "1": Dr X 5000, Dr Y 3000 (department D1), Cr accrued 8000, Dr accrued 800, Cr Z 800.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'PayAllotSetup'"));
    const CallResult done = allot();
    ASSERT_GT(done.result.toInt(), 0) << message(done).toStdString();
    const qint64 voucher = output(done, "@nVoucher").toLongLong();
    ASSERT_GT(voucher, 0);
    EXPECT_EQ(voucherLines(voucher),
              (QStringList{k6601 + " 50000000/0", k6602 + " 30000000/0 " + kD1, k2211 + " 0/80000000", k2211 + " 8000000/0",
                           k1606 + " 0/8000000"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ZY FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}).toString(),
              u8("2026年1月工资费用分配【制单员】"));
    EXPECT_EQ(number(QStringLiteral("SELECT Origindcode FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}), done.result.toInt());
    EXPECT_EQ(number(QStringLiteral("SELECT MS_zt FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT Taken FROM pz_qsd_lead WHERE qdcode = :p1"), {done.result.toInt()}), 1);
    EXPECT_EQ(month().first(), "-400/-400/10000/0");
    EXPECT_EQ(ledgerFaults(db->c()), QStringList{});
    // Once only; the month is locked.
    const CallResult again = allot();
    EXPECT_EQ(again.result.toInt(), -3);
    EXPECT_EQ(message(again), u8("本月工资已经分配，只能查看费用分配凭证。"));
    EXPECT_EQ(saveValue(2, 2, "1"), -2);
    EXPECT_EQ(entries(), 1);
}

// By department and personnel type ("2"): A (D1, production) to X, B (no department, the others)
// to Y with D1 as its auxiliary department; the tax passes through accrued wages.
TEST_P(PayrollVouchers, AccrualByDepartmentAndPersonnelType)
{
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'PayAllotSetup'"));
    db->exec(QStringLiteral("UPDATE etion SET Department = :p1, Gc_lx = '0' WHERE dataid = :p2"), {kD1, kOperatorA});
    db->exec(QStringLiteral("UPDATE etion SET Department = '', Gc_lx = '1' WHERE dataid = :p1"), {kOperatorB});
    db->exec(QStringLiteral("INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName, ProctID) VALUES (:p1, '0', :p2, 'X', '')"),
             {kD1, k6601});
    EXPECT_EQ(allocatedVoucher().first, -1) << "not allocated yet";
    const CallResult unassigned = allot();
    EXPECT_EQ(unassigned.result.toInt(), -8) << "B's pair has no account";
    EXPECT_EQ(message(unassigned), u8("借贷方金额不等，\r\n请在费用分配设置中为每个员工设置对应会计科目。"));
    db->exec(QStringLiteral("INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName, ProctID) VALUES ('99999', '1', :p1, 'Y', :p2)"),
             {k6602, kD1});

    // A tax of the month: the saved total follows the net pay again.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '3500' WHERE SubName = 'TaxIniJe'"));
    const DataPacket net = openProc(*a, QStringLiteral("Z_HQ_sumtotal"),
                                    pairs({{QStringLiteral("@sStart"), QStringLiteral("2026-01-01")},
                                           {QStringLiteral("@sStop"), QStringLiteral("2026-01-31")},
                                           {QStringLiteral("@dsumTotal"), 0},
                                           {QStringLiteral("@dhs_Total"), 0}}));
    const qint64 netPay = net.value(0, net.fieldIndex(QStringLiteral("total"))).value<Decimal>().unitsAt(4);
    const qint64 tax = 72000000 - netPay;
    ASSERT_GT(tax, 0);
    for (const auto& [rec, item, total] : {std::tuple{2, 2, "5000"}, {2, insurance, "800"}, {3, 2, "3000"}})
        ASSERT_EQ(saveValue(rec, item, total), 0);
    ASSERT_EQ(saveValue(-100, -100, QByteArray::number(netPay / 10000.0, 'f', 2).constData()), 0);

    const CallResult done = allot();
    ASSERT_GT(done.result.toInt(), 0) << message(done).toStdString();
    const qint64 voucher = output(done, "@nVoucher").toLongLong();
    EXPECT_EQ(voucherLines(voucher),
              (QStringList{k6601 + QStringLiteral(" %1/0").arg(50000000 - tax), k6602 + " 30000000/0 " + kD1, k2211 + " 0/72000000",
                           k2211 + QStringLiteral(" %1/0").arg(tax), k1606 + " 0/8000000"}));
    EXPECT_EQ(month().first(), "-400/-400/10000/0");
    EXPECT_EQ(allocatedVoucher(), std::pair(0, voucher));
    EXPECT_EQ(ledgerFaults(db->c()), QStringList{});

    // Without the books' voucher at once (option 86 off) the accrual waits for the finance side.
    ASSERT_EQ(execProc(*a, QStringLiteral("Z_rapay"),
                       pairs({{QStringLiteral("@prm_StartDate"), QStringLiteral("2026-01-01")},
                              {QStringLiteral("@prm_EndDate"), QStringLiteral("2026-01-31")},
                              {QStringLiteral("@prm_AppCode"), 0},
                              {QStringLiteral("@prm_ErrorMsg"), QString()}}))
                  .result.toInt(),
              0);
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 86"));
    ASSERT_GT(allot().result.toInt(), 0);
    EXPECT_EQ(allocatedVoucher(), std::pair(-2, qint64(0)));
}

// By hand ("0"): the lines the session staged, which must come to the credit side (net pay 7200
// and 社保 800 on its own account).
TEST_P(PayrollVouchers, ManualAccrualFromTheStagedLines)
{
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE SubName = 'PayAllotSetup'"));
    // Staging refuses what is no live leaf or negative, and drops what was staged.
    EXPECT_EQ(stageLine(k6601, "5000"), 0);
    EXPECT_EQ(stageLine(QStringLiteral("nosuch"), "1"), -1);
    EXPECT_EQ(stageLine(k6601, "-1"), -1);
    const CallResult nothing = allot();
    EXPECT_EQ(nothing.result.toInt(), -9);
    EXPECT_EQ(message(nothing), u8("没有需要分配的金额！"));

    EXPECT_EQ(stageLine(k6601, "5000"), 0);
    EXPECT_EQ(stageLine(k6602, "2000", kD1), 0);
    const CallResult unequal = allot();
    EXPECT_EQ(unequal.result.toInt(), -10);
    EXPECT_EQ(message(unequal), u8("借贷方金额不等，请修改。"));
    EXPECT_EQ(entries(), 0);

    // Another operator without 工资费用分配 stages nothing.
    auto b = openSession(*server, kOperatorB, kPasswordB);
    EXPECT_FALSE(refusal(*b, u"ExecuteProc",
                         {QStringLiteral("Z_GZ_AllotLine"),
                          pairs({{QStringLiteral("@szAccount"), k6601}, {QStringLiteral("@dTotal"), QStringLiteral("1")}}), QVariant()})
                     .isEmpty());

    EXPECT_EQ(stageLine(k6601, "5000"), 0);
    EXPECT_EQ(stageLine(k6602, "3000", kD1), 0);
    EXPECT_EQ(stageLine(k6602, "0"), 0);
    const CallResult done = allot();
    ASSERT_GT(done.result.toInt(), 0) << message(done).toStdString();
    const qint64 voucher = output(done, "@nVoucher").toLongLong();
    EXPECT_EQ(voucherLines(voucher),
              (QStringList{k6601 + " 50000000/0", k6602 + " 30000000/0 " + kD1, k2211 + " 0/80000000", k2211 + " 8000000/0",
                           k1606 + " 0/8000000"}));
    EXPECT_EQ(allocatedVoucher(), std::pair(0, voucher));
    EXPECT_EQ(ledgerFaults(db->c()), QStringList{});
}

// Wages owed on accrued wages are paid in parts up to what is owed.
TEST_P(PayrollVouchers, PayOutUpToWhatIsOwed)
{
    const CallResult early = pay("100");
    EXPECT_EQ(early.result.toInt(), -3) << "nothing owed before the allocation";
    EXPECT_EQ(message(early), u8("应付工资总额为0,不能支付工资，请先进行工资分配或做手工凭证调整。"));
    ASSERT_GT(allot().result.toInt(), 0);
    EXPECT_EQ(owed(), 72000000);

    const CallResult paid = pay("5000");
    ASSERT_GT(paid.result.toInt(), 0) << message(paid).toStdString();
    const qint64 voucher = output(paid, "@nVoucher").toLongLong();
    EXPECT_EQ(voucherLines(voucher), (QStringList{k2211 + " 50000000/0", k1001 + " 0/50000000"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ZY FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}).toString(),
              u8("2026年1月工资费用支付【制单员】"));
    EXPECT_EQ(owed(), 22000000);
    EXPECT_EQ(month().first(), "-400/-400/10000/0");
    EXPECT_EQ(month().at(1), "-300/-300/10000/0");

    const qint64 before = entries();
    const std::pair<std::function<CallResult()>, std::pair<int, const char*>> refusals[] = {
        {[&] { return pay("2300"); }, {-6, "你修改后的金额大于应发工资总额,请修改.\r\r应发工资总额为:2200.00"}},
        {[&] { return pay("0"); }, {-7, "数据无效，其中：会计科目、金额、经办人均不能空缺。"}},
        {[&] { return pay("100", k1002); }, {-7, "数据无效，其中：会计科目、金额、经办人均不能空缺。"}}, // not a leaf
        {[&] { return pay("100", k1001, "2026-02-01"); }, {-5, "支付工资的制单日期应该在本会计期间的日期内。"}},
    };
    for (const auto& [call, expected] : refusals) {
        const CallResult r = call();
        EXPECT_EQ(r.result.toInt(), expected.first);
        EXPECT_EQ(message(r), u8(expected.second));
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(owed(), 22000000);
    // The rest pays; then nothing is owed.
    ASSERT_GT(pay("2200").result.toInt(), 0);
    EXPECT_EQ(owed(), 0);
    EXPECT_EQ(pay("1").result.toInt(), -3);
    EXPECT_EQ(ledgerFaults(db->c()), QStringList{});
}

// Undoing the allocation removes the month's payroll vouchers and markers
// in one call, unless a voucher is audited; then the month allocates again.
TEST_P(PayrollVouchers, ReallocationUndoesTheMonth)
{
    ASSERT_GT(allot().result.toInt(), 0);
    ASSERT_GT(pay("1000").result.toInt(), 0);
    const auto undo = [&](const char* start) {
        return execProc(*a, QStringLiteral("Z_rapay"),
                        pairs({{QStringLiteral("@prm_StartDate"), QString::fromLatin1(start)},
                               {QStringLiteral("@prm_EndDate"), QString::fromLatin1(start)},
                               {QStringLiteral("@prm_AppCode"), 0},
                               {QStringLiteral("@prm_ErrorMsg"), QString()}}));
    };
    const CallResult other = undo("2026-02-01");
    EXPECT_EQ(other.result.toInt(), -1);
    EXPECT_EQ(output(other, "@prm_ErrorMsg").toString(), u8("只能重新分配本会计期间的工资费用"));
    const qint64 audited = number(QStringLiteral("SELECT MIN(dcode) FROM Pz_sd_lead WHERE MS_zt = 3"));
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE dcode = :p2"), {kOperatorB, audited});
    EXPECT_EQ(undo("2026-01-01").result.toInt(), -101);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE MS_zt = 3")), 2);
    EXPECT_EQ(month().first(), "-400/-400/10000/0");

    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = :p1"), {audited});
    EXPECT_EQ(undo("2026-01-01").result.toInt(), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE MS_zt = 3")), 0);
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(month().first(), "-100/-100/72000000/0") << "no markers";
    EXPECT_EQ(owed(), 0);
    EXPECT_EQ(ledgerFaults(db->c()), QStringList{});
    // Open again: the data changes and allocates anew.
    EXPECT_EQ(saveValue(2, 2, "5000"), 0);
    EXPECT_EQ(saveValue(2, insurance, "800"), 0);
    EXPECT_EQ(saveValue(3, 2, "3000"), 0);
    EXPECT_EQ(saveValue(-100, -100, "7200"), 0);
    EXPECT_GT(allot().result.toInt(), 0);
    EXPECT_EQ(owed(), 72000000);
}

// The older salary form keeps each employee's basic pay as item -1 beside
// the items: its rows read back with "Z_HQ_gzdj", the piece-work pay with
// "P_GZ_GetPieceTotal", and the basic pay is pay the accrual books. The
// month of the worked accrual entered that way: 5000 and 3000 basic pay, 800
// withheld (Dr X 5000, Dr Y 3000, Cr accrued 8000, Dr accrued 800, Cr Z 800).
TEST_P(PayrollVouchers, OlderFormsBasicPayIsAccrued)
{
    db->grant(kOperatorA, 3428); // 工资数据录入: the older form, which reads the rows and the piece-work pay
    // Refused: item -1 of no employee, of a marker; the month's data stays as it was.
    EXPECT_EQ(saveValue(99, -1, "1"), -1);
    EXPECT_EQ(saveValue(-1, -1, "1"), -1);
    EXPECT_EQ(month().first(), "-100/-100/72000000/0");
    for (const auto& [rec, item, total] : {std::tuple{2, -1, "5000"}, {2, insurance, "800"}, {3, -1, "2400"}, {3, 2, "600"}})
        ASSERT_EQ(saveValue(rec, item, total), 0) << rec << "/" << item;
    ASSERT_EQ(saveValue(-100, -100, "7200"), 0);
    EXPECT_EQ(month(),
              (QStringList{"-100/-100/72000000/0", "2/-1/50000000/-1", QStringLiteral("2/%1/8000000/%1").arg(insurance), "3/-1/24000000/-1",
                           "3/2/6000000/2"}));
    // Employee 3's piece-work of January (two records) and of February.
    db->exec(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '2026-01-02', 1, 0, 12345678), "
                            "('%1', '2026-01-31', 1, 0, 100000000), ('%1', '2026-02-01', 1, 0, 900000000)")
                 .arg(kOperatorB));
    const CallResult piece = execProc(*a, QStringLiteral("P_GZ_GetPieceTotal"),
                                      pairs({{QStringLiteral("@szETypeID"), kOperatorB},
                                             {QStringLiteral("@szStartDate"), QStringLiteral("2026-01-01")},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-31")},
                                             {QStringLiteral("@dTotal"), 0}}));
    EXPECT_EQ(piece.result.toInt(), 0);
    EXPECT_EQ(output(piece, "@dTotal").toString(), "1.12345678") << "kept exactly";
    db->exec(QStringLiteral("DELETE FROM Z_Gz_pce"));

    const DataPacket rows = openProc(*a, QStringLiteral("Z_HQ_gzdj"),
                                     pairs({{QStringLiteral("@lEID"), 3},
                                            {QStringLiteral("@szStartDate"), QStringLiteral("2026-01-01")},
                                            {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-31")}}));
    QStringList read;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        read.append(QStringLiteral("%1/%2/%3")
                        .arg(rows.value(r, rows.fieldIndex(QStringLiteral("gz_id"))).toInt())
                        .arg(rows.value(r, rows.fieldIndex(QStringLiteral("SalaryID"))).toInt())
                        .arg(rows.value(r, rows.fieldIndex(QStringLiteral("Total"))).value<Decimal>().unitsAt(4)));
    EXPECT_EQ(read, (QStringList{"-1/-1/24000000", "2/2/6000000"}));
    const DataPacket marker = openProc(*a, QStringLiteral("Z_HQ_gzdj"),
                                       pairs({{QStringLiteral("@lEID"), -100},
                                              {QStringLiteral("@szStartDate"), QStringLiteral("2026-01-01")},
                                              {QStringLiteral("@szEndDate"), QStringLiteral("2026-01-31")}}));
    ASSERT_EQ(marker.rowCount(), 1);
    EXPECT_EQ(marker.value(0, marker.fieldIndex(QStringLiteral("Total"))).value<Decimal>().unitsAt(4), 72000000);

    const CallResult done = allot();
    ASSERT_GT(done.result.toInt(), 0) << message(done).toStdString();
    EXPECT_EQ(voucherLines(output(done, "@nVoucher").toLongLong()),
              (QStringList{k6601 + " 50000000/0", k6602 + " 30000000/0 " + kD1, k2211 + " 0/80000000", k2211 + " 8000000/0",
                           k1606 + " 0/8000000"}));
    // Locked: the basic pay of item -1 is refused as every value.
    EXPECT_EQ(saveValue(2, -1, "1"), -2);
}

INSTANTIATE_TEST_SUITE_P(Engines, PayrollVouchers, testing::Values(TestEngine::Sqlite, TestEngine::Postgres));

INSTANTIATE_TEST_SUITE_P(Engines, Payroll, testing::Values(TestEngine::Sqlite, TestEngine::Postgres));
