// The base-data procedures as the base list, the record dialogs and the
// pickers call them: lists, record reads and writes with their return
// codes, deleting and the used check, rules and rights, against a real
// server on both engines.
#include "ServerSession.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

const QString kClerk = QStringLiteral("0000000002");
const QString kClerkPassword = QStringLiteral("clerk-pw 2");

// A column of decimals as plain texts.
QStringList decimals(const DataPacket& p, const QString& field)
{
    QStringList out;
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append(p.value(r, p.fieldIndex(field)).value<Decimal>().toString());
    return out;
}

class BaseDataProcedures : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
        db = std::make_unique<AccountSetDb>(*server, GetParam());
    }

    int exec(const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs, ServerConnection* s = nullptr)
    {
        return execProc(s ? *s : *c, proc, pairs(inputs)).result.toInt();
    }
    DataPacket rows(const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs)
    {
        return openProc(*c, proc, pairs(inputs));
    }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toString(); }

    // A product below the parent, as the product dialog sends it.
    int addProduct(const QString& parent, const QString& code, const QString& name, ServerConnection* s = nullptr,
                   const QString& brand = {}, const QString& supplier = {}, const QString& method = {})
    {
        return exec(QStringLiteral("B_insert_sp;1"),
                    {{QStringLiteral("@PId"), parent}, {QStringLiteral("@dbName"), QStringLiteral("gtion")},
                     {QStringLiteral("@wh_mc"), name}, {QStringLiteral("@dcid"), supplier}, {QStringLiteral("@AQ_DAY"), QStringLiteral("7")},
                     {QStringLiteral("@GoodsProp"), method}, {QStringLiteral("@Name"), name.left(10)}, {QStringLiteral("@ACode"), code},
                     {QStringLiteral("@unit_mc1"), QStringLiteral("个")}, {QStringLiteral("@unit_mc2"), QStringLiteral("箱")},
                     {QStringLiteral("@Unit_pec1"), QStringLiteral("12")}, {QStringLiteral("@Unit_pec2"), 0},
                     {QStringLiteral("@ysPrice1"), QStringLiteral("10.5")}, {QStringLiteral("@ysPrice4"), QStringLiteral("15")},
                     {QStringLiteral("@ysPrice5"), QStringLiteral("12.5")}, {QStringLiteral("@LifeDay"), QStringLiteral("0")},
                     {QStringLiteral("@mc_py"), QString()}, {QStringLiteral("@Q_PP"), brand}, {QStringLiteral("@deled"), 0},
                     {QStringLiteral("@Assist"), 0}, {QStringLiteral("@Serial"), 0}, {QStringLiteral("@LB2"), 0},
                     {QStringLiteral("@ZX_XS_JG"), QStringLiteral("9")}},
                    s);
    }
    QString productId(const QString& code) { return scalar(QStringLiteral("SELECT dataid FROM gtion WHERE ACode = :p1"), {code}); }

    int addSmall(const QString& proc, const char* parentParam, const QString& parent, const QString& code, const QString& name)
    {
        return exec(proc, {{QString::fromLatin1(parentParam), parent}, {QStringLiteral("@wh_mc"), name}, {QStringLiteral("@ACode"), code},
                           {QStringLiteral("@aCode"), code}, {QStringLiteral("@deled"), 0}});
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
    std::unique_ptr<AccountSetDb> db;
};

} // namespace

TEST_P(BaseDataProcedures, ProductsListByLevelAndReadBackAsWritten)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("办公用品")), 0);
    const QString cls = productId(QStringLiteral("01"));
    EXPECT_EQ(cls, QStringLiteral("0000000001"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0101"), QStringLiteral("中性笔")), 0);
    ASSERT_EQ(addProduct(cls, QStringLiteral("0102"), QStringLiteral("文件夹")), 0);

    const DataPacket top = rows(QStringLiteral("B_Base_zu;1"), {{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), QStringLiteral("00000")}});
    EXPECT_EQ(column(top, QStringLiteral("wh_mc")), QStringList{QStringLiteral("办公用品")});
    EXPECT_EQ(column(top, QStringLiteral("child")), QStringList{QStringLiteral("2")});
    const DataPacket level = rows(QStringLiteral("B_Base_zu;1"), {{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), cls}});
    EXPECT_EQ(column(level, QStringLiteral("dataid")), (QStringList{cls + QStringLiteral("00001"), cls + QStringLiteral("00002")}));
    const DataPacket all = rows(QStringLiteral("B_Base_lb;1"), {{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), QStringLiteral("00000")}});
    EXPECT_EQ(all.rowCount(), 3);

    // The record as the dialog reads it: prices crosswise, the built-in
    // costing method, the mnemonic made from the name.
    const DataPacket rec = rows(QStringLiteral("B_HQ_Base;1"), {{QStringLiteral("@cBase"), QStringLiteral("P")}, {QStringLiteral("@szdataid"), cls + QStringLiteral("00001")}});
    ASSERT_EQ(rec.rowCount(), 1);
    EXPECT_EQ(decimals(rec, QStringLiteral("ysPrice5")), QStringList{QStringLiteral("12.50000000")});
    EXPECT_EQ(decimals(rec, QStringLiteral("ysPrice4")), QStringList{QStringLiteral("15.00000000")});
    EXPECT_EQ(decimals(rec, QStringLiteral("Unit_pec1")), QStringList{QStringLiteral("12.00000000")});
    EXPECT_EQ(column(rec, QStringLiteral("GoodsProp")), QStringList{QStringLiteral("00001")});
    EXPECT_EQ(column(rec, QStringLiteral("GPwh_mc")), QStringList{QStringLiteral("库存商品")});
    EXPECT_EQ(column(rec, QStringLiteral("mc_py")), QStringList{QStringLiteral("ZXB")});
    EXPECT_EQ(rows(QStringLiteral("B_HQ_Base;1"), {{QStringLiteral("@cBase"), QStringLiteral("P")}, {QStringLiteral("@szdataid"), QStringLiteral("0000099999")}}).rowCount(), 0);

    // Modify: the update pair writes the same fields.
    EXPECT_EQ(exec(QStringLiteral("B_update_sp;1"), {{QStringLiteral("@dataid"), cls + QStringLiteral("00001")}, {QStringLiteral("@wh_mc"), QStringLiteral("中性笔0.5")},
                                                     {QStringLiteral("@ACode"), QStringLiteral("0101")}, {QStringLiteral("@Unit_pec1"), QStringLiteral("1")},
                                                     {QStringLiteral("@ysPrice6"), QStringLiteral("3.25")}}),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ysPrice6 FROM gtion WHERE ACode = '0101'")), QStringLiteral("325000000"));
}

TEST_P(BaseDataProcedures, WritesAnswerTheDialogsCodesAndSaveNothingOnRefusal)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("纸张")), 0);
    ASSERT_EQ(addSmall(QStringLiteral("suc_insert_pp;1"), "@PId", QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("华星")), 0);
    ASSERT_EQ(addSmall(QStringLiteral("B_Insert_Bm;1"), "@Pid", QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("销售部")), 0);
    db->exec(QStringLiteral("UPDATE Q_PP SET deled = 1 WHERE ACode = '01'"));
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, deled, ACode, wh_mc) VALUES ('0000000009', '00000', 1, 1, '09', '停用类')"));

    struct Case {
        const char* what;
        std::function<int()> call;
        int code;
    };
    const Case cases[] = {
        {"duplicate code", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("别的名字")); }, -9},
        {"duplicate name", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("02"), QStringLiteral("纸张")); }, -9},
        {"missing parent", [&] { return addProduct(QStringLiteral("0000012345"), QStringLiteral("03"), QStringLiteral("甲")); }, -3},
        {"stopped parent", [&] { return addProduct(QStringLiteral("0000000009"), QStringLiteral("04"), QStringLiteral("乙")); }, -3},
        {"stopped brand", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("05"), QStringLiteral("丙"), nullptr, scalar(QStringLiteral("SELECT dataid FROM Q_PP WHERE ACode = '01'"))); }, -11},
        {"missing supplier", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("06"), QStringLiteral("丁"), nullptr, {}, QStringLiteral("0000000077")); }, -12},
        {"missing costing method", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("07"), QStringLiteral("戊"), nullptr, {}, {}, QStringLiteral("0000000077")); }, -13},
        {"update of a deleted record", [&] { return exec(QStringLiteral("B_update_sp;1"), {{QStringLiteral("@dataid"), QStringLiteral("0000000077")}, {QStringLiteral("@wh_mc"), QStringLiteral("己")}, {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}); }, -5},
        {"employee of a missing department", [&] { return exec(QStringLiteral("B_Insert_zy;1"), {{QStringLiteral("@PId"), QStringLiteral("00000")}, {QStringLiteral("@wh_mc"), QStringLiteral("庚")}, {QStringLiteral("@ACode"), QStringLiteral("101")}, {QStringLiteral("@Department"), QStringLiteral("0000000077")}}); }, -11},
        {"the manager leaving", [&] { return exec(QStringLiteral("B_update_zy;1"), {{QStringLiteral("@dataid"), kManager}, {QStringLiteral("@wh_mc"), QStringLiteral("管理员")}, {QStringLiteral("@ACode"), QStringLiteral("001")}, {QStringLiteral("@deled"), 1}}); }, -12},
        {"partner of a missing region", [&] { return exec(QStringLiteral("B_insert_DW;1"), {{QStringLiteral("@PId"), QStringLiteral("00000")}, {QStringLiteral("@wh_mc"), QStringLiteral("辛公司")}, {QStringLiteral("@if_KH"), 1}, {QStringLiteral("@Areacid"), QStringLiteral("0000000077")}}); }, -11},
        {"department duplicate code", [&] { return addSmall(QStringLiteral("B_Insert_Bm;1"), "@Pid", QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("采购部")); }, -9},
    };
    const QString before = scalar(QStringLiteral("SELECT COUNT(*) FROM gtion"));
    for (const Case& k : cases)
        EXPECT_EQ(k.call(), k.code) << k.what;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gtion")), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT deled FROM etion WHERE dataid = :p1"), {kManager}), QStringLiteral("0"));

    // Under the rule "full names may repeat" the same name is taken, the same code still not.
    ASSERT_EQ(exec(QStringLiteral("Jb_HQ_Baspz"), {{QStringLiteral("@cPubLib"), QStringLiteral("P")}, {QStringLiteral("@cMode"), QStringLiteral("W")}, {QStringLiteral("@lMode"), 2}}), 0);
    EXPECT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("02"), QStringLiteral("纸张")), 0);
    EXPECT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("02"), QStringLiteral("纸张二")), -9);
    const DataPacket rules = rows(QStringLiteral("Jb_HQ_Baspz"), {{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@lMode"), 0}});
    EXPECT_EQ(rules.rowCount(), 10);
    EXPECT_EQ(column(rules, QStringLiteral("MODE")).at(6), QStringLiteral("2"));
    EXPECT_FALSE(refusal(*c, u"ExecuteProc", {QStringLiteral("Jb_HQ_Baspz"), pairs({{QStringLiteral("@cPubLib"), QStringLiteral("A")}, {QStringLiteral("@cMode"), QStringLiteral("W")}, {QStringLiteral("@lMode"), 1}}), QVariant()}).isEmpty());
}

TEST_P(BaseDataProcedures, ByteLimitsAndDepthAreRefusedWithTheirMessages)
{
    // 33 Chinese characters are 66 bytes: the product's limit; one more is refused.
    const QString fits = QString(33, QChar(0x7EB8));
    EXPECT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), fits), 0);
    const QString tooLong = refusal(*c, u"ExecuteProc", {QStringLiteral("B_insert_sp;1"),
        pairs({{QStringLiteral("@PId"), QStringLiteral("00000")}, {QStringLiteral("@wh_mc"), fits + QStringLiteral("纸")},
               {QStringLiteral("@ACode"), QStringLiteral("02")}, {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}), QVariant()});
    EXPECT_TRUE(tooLong.contains(QStringLiteral("66个字节"))) << tooLong.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE ACode = '02'")), QStringLiteral("0"));

    // A department of 25 characters (five levels) takes no children; goods go to ten levels.
    db->exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000000001000010000100001', '00000000010000100001', 4, 'D5', '五级部门')"));
    const QString deep = refusal(*c, u"ExecuteProc", {QStringLiteral("B_Insert_Bm;1"),
        pairs({{QStringLiteral("@Pid"), QStringLiteral("0000000001000010000100001")}, {QStringLiteral("@wh_mc"), QStringLiteral("六级")}}), QVariant()});
    EXPECT_TRUE(deep.contains(QStringLiteral("除会计科目或库存商品外分类不能超过5级"))) << deep.toStdString();
    const QString goods50 = QStringLiteral("00000").repeated(9) + QStringLiteral("00001");
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, :p2, 8, 1, 'G9', '九级')"), {goods50.left(45), goods50.left(40)});
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, :p2, 9, 'G10', '十级')"), {goods50, goods50.left(45)});
    const QString deepGoods = refusal(*c, u"ExecuteProc", {QStringLiteral("B_insert_sp;1"),
        pairs({{QStringLiteral("@PId"), goods50}, {QStringLiteral("@wh_mc"), QStringLiteral("十一级")}, {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}), QVariant()});
    EXPECT_TRUE(deepGoods.contains(QStringLiteral("会计科目或库存商品分类不能超过10级"))) << deepGoods.toStdString();
    EXPECT_EQ(addProduct(goods50.left(45), QStringLiteral("G10b"), QStringLiteral("十级之二")), 0);
}

TEST_P(BaseDataProcedures, ARecordABillUsesIsNeitherDeletedNorMadeAClass)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("饮料")), 0);
    const QString cls = productId(QStringLiteral("01"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0101"), QStringLiteral("矿泉水")), 0);
    ASSERT_EQ(addProduct(cls, QStringLiteral("0102"), QStringLiteral("绿茶")), 0);
    const QString water = productId(QStringLiteral("0101"));
    const QString tea = productId(QStringLiteral("0102"));
    db->exec(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft) VALUES ('2026-01-05', 'XS-1', 11, 2)"));
    db->exec(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, scid, qty) VALUES ((SELECT MAX(dcode) FROM sd_lead), 11, '2026-01-05', :p1, -100000000)"), {water});

    auto del = [&](const QString& id, const QString& table) {
        const CallResult r = execProc(*c, QStringLiteral("B_Base_del;1"), pairs({{QStringLiteral("@dataid"), id}, {QStringLiteral("@DbName"), table}}));
        return std::pair{r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString()};
    };
    const CallResult used = execProc(*c, QStringLiteral("B_ifused;1"), pairs({{QStringLiteral("@Prm_dataid"), water}, {QStringLiteral("@Prm_TableName"), QStringLiteral("gtion")}, {QStringLiteral("@Prm_Used"), 0}}));
    EXPECT_EQ(packetValue(used.args.at(2), QStringLiteral("@Prm_Used")).toInt(), -5);
    EXPECT_EQ(packetValue(used.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString(), QStringLiteral("商品[矿泉水]已被已过账的单据使用"));

    struct Case {
        QString id;
        QString table;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {water, QStringLiteral("gtion"), -5, "商品[矿泉水]已被已过账的单据使用"},
        {cls, QStringLiteral("Ptype"), -3, "商品[饮料]下还有下级记录，不能被删除！"},
        {QStringLiteral("00000"), QStringLiteral("gtion"), -3, "根记录不能被删除！"},
        {QStringLiteral("0000000077"), QStringLiteral("gtion"), -1, ""},
        {QStringLiteral("00001"), QStringLiteral("xb_sp_pro"), -3, "对不起，系统默认记录不能被删除！"},
    };
    for (const Case& k : cases) {
        const auto [code, message] = del(k.id, k.table);
        EXPECT_EQ(code, k.code) << k.id.toStdString();
        EXPECT_EQ(message, QString::fromUtf8(k.message)) << k.id.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE dataid = :p1"), {water}), QStringLiteral("1"));
    // The used product cannot become a class either.
    EXPECT_EQ(addProduct(water, QStringLiteral("010101"), QStringLiteral("小瓶")), -8);
    // A table outside the allow-list is refused before anything runs.
    EXPECT_FALSE(refusal(*c, u"ExecuteProc", {QStringLiteral("B_Base_del;1"), pairs({{QStringLiteral("@dataid"), tea}, {QStringLiteral("@DbName"), QStringLiteral("B_ZYqx")}}), QVariant()}).isEmpty());

    EXPECT_EQ(del(tea, QStringLiteral("gtion")).first, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT child FROM gtion WHERE dataid = :p1"), {cls}), QStringLiteral("1"));
    const CallResult stopped = execProc(*c, QStringLiteral("B_Base_ifdel"), pairs({{QStringLiteral("@prm_dataid"), tea}, {QStringLiteral("@prm_DBname"), QStringLiteral("gtion")}}));
    EXPECT_EQ(packetValue(stopped.args.at(2), QStringLiteral("@prm_IsDeled")).toInt(), 1);
}

TEST_P(BaseDataProcedures, ChangesNeedTheListsRightsOnTheServer)
{
    db->addOperator(kClerk, QStringLiteral("002"), QStringLiteral("录入员"), kClerkPassword);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("办公用品")), 0);
    const QString cls = productId(QStringLiteral("01"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0100"), QStringLiteral("铅笔")), 0);
    auto tryAdd = [&](const QString& parent, const QString& code) {
        return refusal(*clerk, u"ExecuteProc", {QStringLiteral("B_insert_sp;1"),
            pairs({{QStringLiteral("@PId"), parent}, {QStringLiteral("@wh_mc"), code}, {QStringLiteral("@ACode"), code}, {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}), QVariant()});
    };
    // Nothing granted: no change, reads still answer.
    EXPECT_FALSE(tryAdd(cls, QStringLiteral("0101")).isEmpty());
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc", {QStringLiteral("Jb_HQ_Baspz"), pairs({{QStringLiteral("@cPubLib"), QStringLiteral("P")}, {QStringLiteral("@cMode"), QStringLiteral("W")}, {QStringLiteral("@lMode"), 2}}), QVariant()}).isEmpty());
    EXPECT_EQ(openProc(*clerk, QStringLiteral("B_Base_zu;1"), pairs({{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), cls}})).rowCount(), 1);

    // Add only: adding below a class works, making a leaf a class and deleting do not.
    db->grant(kClerk, 1023, QStringLiteral("0010000"));
    EXPECT_EQ(tryAdd(cls, QStringLiteral("0101")), QString());
    const QString leaf = productId(QStringLiteral("0101"));
    EXPECT_FALSE(tryAdd(leaf, QStringLiteral("010101")).isEmpty());
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc", {QStringLiteral("B_Base_del;1"), pairs({{QStringLiteral("@dataid"), leaf}, {QStringLiteral("@DbName"), QStringLiteral("gtion")}}), QVariant()}).isEmpty());
    // A customer's right is not the supplier's.
    db->grant(kClerk, 1020);
    EXPECT_EQ(exec(QStringLiteral("B_insert_DW;1"), {{QStringLiteral("@PId"), QStringLiteral("00000")}, {QStringLiteral("@wh_mc"), QStringLiteral("客户甲")}, {QStringLiteral("@if_KH"), 1}}, clerk.get()), 0);
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc", {QStringLiteral("B_insert_DW;1"), pairs({{QStringLiteral("@PId"), QStringLiteral("00000")}, {QStringLiteral("@wh_mc"), QStringLiteral("供应商甲")}, {QStringLiteral("@if_KH"), 0}}), QVariant()}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, BaseDataProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
