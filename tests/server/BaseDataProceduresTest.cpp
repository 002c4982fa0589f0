// The base-data procedures as the base list, the record dialogs and the
// pickers call them: lists, record reads and writes with their return
// codes, deleting and the used check, rules and rights, against a real
// server on both engines.
#include "ServerSession.h"

#include "db/engine/SqlQuery.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// The clerk does not exist in a new account set. A test that needs one first calls db->addOperator
// with this id and password and then opens a second session, beside the manager's, to see what an
// operator with few rights may do.
const QString kClerk = QStringLiteral("0000000002");
const QString kClerkPassword = QStringLiteral("clerk-pw 2");

// A column of decimals as plain texts.
QStringList decimals(const DataPacket& p, const QString& field)
{
    // One text per row, with as many decimals as the packet's value carries: a price of 12.5 reads
    // as 12.50000000 and an amount of 10 as 10.0000. The expectations spell out these zeros, so a
    // change of scale fails them. Comparing whole lists also checks the row count and the order.
    QStringList out;
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append(p.value(r, p.fieldIndex(field)).value<Decimal>().toString());
    return out;
}

// The rows a picker gets for a kind: BaseSelect, then the fetch.
DataPacket pick(ServerConnection& c, int kind, const QString& parent, bool withTotals = false, const QString& store = {},
                const QString& assistant1 = {})
{
    QVariantList options;
    // Fourteen flags go out, and only the one at index 1 can be true. It asks for the qty and
    // total columns beside the names, so tests that read those columns pass withTotals.
    for (int i = 0; i < 14; ++i)
        options.append(i == 1 && withTotals);
    // This call sets the selection and its reply is not looked at. The rows come with the second
    // request, under the name pv_sp_BaseSelect, so both must go over the same connection and in
    // this order. The meaning of assistant1 changes with the kind: a department's cost type, a
    // bill type or an account period.
    c.call(u"BaseSelect", {kind, QString(), QString(), parent, store, assistant1, QString(), 0, options, QString()});
    return packetOf(getRecords(c, QStringLiteral("pv_sp_BaseSelect")));
}

// Every test starts a server of its own for the engine in its parameter, so it begins with no
// products and may count on the ids given out, such as 0000000001 for the first class. Calls go
// through the manager's session unless a test passes another, and db works on the tables directly,
// to prepare rows or to see what was really stored.
class BaseDataProcedures : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at this point with server, c and db still null. GoogleTest then
        // leaves out the test body but still calls TearDown, which is why that method looks at
        // server first.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
        db = std::make_unique<AccountSetDb>(*server, GetParam());
    }

    // A null session means the manager's. The result is the procedure's return code, and a result
    // that is no number would also read as 0. A request the server refuses with a message is
    // tested with refusal() instead of this helper.
    int exec(const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs, ServerConnection* s = nullptr)
    {
        return execProc(s ? *s : *c, proc, pairs(inputs)).result.toInt();
    }
    // Reads as the manager. The tests that check what the clerk may read call openProc with the
    // clerk's session themselves.
    DataPacket rows(const QString& proc, std::initializer_list<std::pair<QString, QVariant>> inputs)
    {
        return openProc(*c, proc, pairs(inputs));
    }
    // Reads the column as it is stored, past the server's scaling and masking. A price of 3.25
    // therefore comes back as 325000000, not as a decimal text.
    QString scalar(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toString(); }

    // A product below the parent, as the product dialog sends it.
    int addProduct(const QString& parent, const QString& code, const QString& name, ServerConnection* s = nullptr,
                   const QString& brand = {}, const QString& supplier = {}, const QString& method = {})
    {
        // The fixed values are what later tests expect to read back: 12 for Unit_pec1, 15 for
        // ysPrice4 and 12.5 for ysPrice5. The mnemonic is sent empty so that the server makes one
        // from the name, and an empty method gets the built-in costing method. The result is 0 or
        // a negative code, never the new id, so callers look the id up with productId.
        return exec(QStringLiteral("B_insert_sp;1"),
                    {{QStringLiteral("@PId"), parent},
                     {QStringLiteral("@dbName"), QStringLiteral("gtion")},
                     {QStringLiteral("@wh_mc"), name},
                     {QStringLiteral("@dcid"), supplier},
                     {QStringLiteral("@AQ_DAY"), QStringLiteral("7")},
                     {QStringLiteral("@GoodsProp"), method},
                     {QStringLiteral("@Name"), name.left(10)},
                     {QStringLiteral("@ACode"), code},
                     {QStringLiteral("@unit_mc1"), QStringLiteral("个")},
                     {QStringLiteral("@unit_mc2"), QStringLiteral("箱")},
                     {QStringLiteral("@Unit_pec1"), QStringLiteral("12")},
                     {QStringLiteral("@Unit_pec2"), 0},
                     {QStringLiteral("@ysPrice1"), QStringLiteral("10.5")},
                     {QStringLiteral("@ysPrice4"), QStringLiteral("15")},
                     {QStringLiteral("@ysPrice5"), QStringLiteral("12.5")},
                     {QStringLiteral("@LifeDay"), QStringLiteral("0")},
                     {QStringLiteral("@mc_py"), QString()},
                     {QStringLiteral("@Q_PP"), brand},
                     {QStringLiteral("@deled"), 0},
                     {QStringLiteral("@Assist"), 0},
                     {QStringLiteral("@Serial"), 0},
                     {QStringLiteral("@LB2"), 0},
                     {QStringLiteral("@ZX_XS_JG"), QStringLiteral("9")}},
                    s);
    }
    // The stock move of the last posted row, as the posting writes one with
    // every goods row that moves stock (a goods' rows are found by them).
    void postedRowsMove()
    {
        // The row is found by the highest dj_jlid in dly, so this must follow the insert of the
        // goods row directly. PostSeq 1 and LineNo 0 are fixed, and the tests that use the helper
        // call it once each.
        db->exec(QStringLiteral(
            "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
            "SELECT 1, 0, dcode, dj_jlid, billstyle, date, period, scid, ccid, 0, qty, 0 FROM dly WHERE dj_jlid = (SELECT MAX(dj_jlid) FROM dly)"));
    }
    // The code must belong to one product for this to name the right one. An unknown code gives an
    // empty text, which the calls that follow would take for an id.
    QString productId(const QString& code) { return scalar(QStringLiteral("SELECT dataid FROM gtion WHERE ACode = :p1"), {code}); }

    // For the small lists with just a code and a name. The caller names the parent parameter
    // because the procedures spell it differently, @PId for brands and @Pid for departments. The
    // code goes out under both spellings for the same reason.
    int addSmall(const QString& proc, const char* parentParam, const QString& parent, const QString& code, const QString& name)
    {
        return exec(proc,
                    {{QString::fromLatin1(parentParam), parent},
                     {QStringLiteral("@wh_mc"), name},
                     {QStringLiteral("@ACode"), code},
                     {QStringLiteral("@aCode"), code},
                     {QStringLiteral("@deled"), 0}});
    }

    // Runs after the test body, so a demonstration session held in a local variable of the test is
    // already closed when its database is dropped. The server itself still runs, because the
    // members are destroyed later.
    void TearDown() override
    {
        if (!server)
            return; // skipped before a server was started
        // PostgreSQL databases and "master" outlive the test's folder.
        auto engine = db::Engine::create(engineSettings(GetParam(), server->folder() + QStringLiteral("/databases")));
        auto master = engine->connect(QStringLiteral("master"));
        // Dropping the database is not enough: its row in cwb_Zt of "master" would stay and still
        // list the account set. Both sides of the comparison are in lower case, so the case in
        // which the name was stored does not matter.
        for (const QString& name : created) {
            engine->dropAccountSet(name);
            db::SqlQuery(*master, QStringLiteral("DELETE FROM cwb_Zt WHERE lower(dbname) = :n"))
                .bind(QStringLiteral("n"), name.toLower())
                .exec();
        }
    }
    // A new demonstration account set and a session of the manager on it.
    std::unique_ptr<ServerConnection> demoAccountSet()
    {
        const QString name = uniqueAccountSetName();
        // Noted before the set is created, so that TearDown also clears up after a creation that
        // failed half way.
        created.append(name);
        // Five arguments go out, at indexes 0 to 4. The code is read from index 5 of the arguments
        // that come back, and 0 means the account set was made.
        EXPECT_EQ(c->call(u"CreateZT",
                          {QString::fromLatin1(kAccountSetAdmin), QString::fromLatin1(kAccountSetAdminPassword), name, QString(), 1})
                      .args.at(5)
                      .toInt(),
                  0);
        // A separate connection, so the manager's session c stays on its own account set. The
        // order matters: connect, change to the new set, then log in, since the login must be
        // checked against the operators of that set.
        auto s = server->connect();
        s->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
        s->call(u"ChangeDB", {name});
        EXPECT_EQ(s->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
        return s;
    }

    // Declared before the session and the database access, which were both made from it. Members
    // are destroyed in reverse order, so those two go while the server still exists.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
    std::unique_ptr<AccountSetDb> db;
    // Names of the demonstration sets made by the running test, for TearDown to drop. It stays
    // empty in tests that make none.
    QStringList created;
};

} // namespace

// One class with two products is enough to tell the two list procedures apart: the level list
// shows only direct children, the full list the whole tree below.
TEST_P(BaseDataProcedures, ProductsListByLevelAndReadBackAsWritten)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("办公用品")), 0);
    const QString cls = productId(QStringLiteral("01"));
    // An id is the parent's id followed by five digits that number the children. The first child
    // of the root 00000 is 0000000001, and that class's first product is 000000000100001.
    EXPECT_EQ(cls, QStringLiteral("0000000001"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0101"), QStringLiteral("中性笔")), 0);
    ASSERT_EQ(addProduct(cls, QStringLiteral("0102"), QStringLiteral("文件夹")), 0);

    // The root's level holds only the class. Its child count of 2 shows that adding a product also
    // updates the parent's row.
    const DataPacket top = rows(QStringLiteral("B_Base_zu;1"),
                                {{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), QStringLiteral("00000")}});
    EXPECT_EQ(column(top, QStringLiteral("wh_mc")), QStringList{QStringLiteral("办公用品")});
    EXPECT_EQ(column(top, QStringLiteral("child")), QStringList{QStringLiteral("2")});
    const DataPacket level = rows(QStringLiteral("B_Base_zu;1"),
                                  {{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), cls}});
    EXPECT_EQ(column(level, QStringLiteral("dataid")), (QStringList{cls + QStringLiteral("00001"), cls + QStringLiteral("00002")}));
    // The same mode and the same root, but this procedure goes down through the levels: the class
    // and its two products make 3 rows.
    const DataPacket all = rows(QStringLiteral("B_Base_lb;1"),
                                {{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), QStringLiteral("00000")}});
    EXPECT_EQ(all.rowCount(), 3);

    // The record as the dialog reads it: prices crosswise, the built-in
    // costing method, the mnemonic made from the name.
    const DataPacket rec = rows(QStringLiteral("B_HQ_Base;1"),
                                {{QStringLiteral("@cBase"), QStringLiteral("P")},
                                 {QStringLiteral("@szdataid"), cls + QStringLiteral("00001")}});
    ASSERT_EQ(rec.rowCount(), 1);
    EXPECT_EQ(decimals(rec, QStringLiteral("ysPrice5")), QStringList{QStringLiteral("12.50000000")});
    EXPECT_EQ(decimals(rec, QStringLiteral("ysPrice4")), QStringList{QStringLiteral("15.00000000")});
    EXPECT_EQ(decimals(rec, QStringLiteral("Unit_pec1")), QStringList{QStringLiteral("12.00000000")});
    // addProduct sent an empty costing method, so 00001 and its name 库存商品 on the next line are
    // what the server filled in.
    EXPECT_EQ(column(rec, QStringLiteral("GoodsProp")), QStringList{QStringLiteral("00001")});
    EXPECT_EQ(column(rec, QStringLiteral("GPwh_mc")), QStringList{QStringLiteral("库存商品")});
    // The first letters of zhong, xing and bi. The find box test depends on this value, as it
    // looks the pen up by "zxb".
    EXPECT_EQ(column(rec, QStringLiteral("mc_py")), QStringList{QStringLiteral("ZXB")});
    // An id that does not exist gives a packet without rows. It is not refused with a message.
    EXPECT_EQ(rows(QStringLiteral("B_HQ_Base;1"),
                   {{QStringLiteral("@cBase"), QStringLiteral("P")}, {QStringLiteral("@szdataid"), QStringLiteral("0000099999")}})
                  .rowCount(),
              0);

    // Modify: the update pair writes the same fields.
    EXPECT_EQ(exec(QStringLiteral("B_update_sp;1"),
                   {{QStringLiteral("@dataid"), cls + QStringLiteral("00001")},
                    {QStringLiteral("@wh_mc"), QStringLiteral("中性笔0.5")},
                    {QStringLiteral("@ACode"), QStringLiteral("0101")},
                    {QStringLiteral("@Unit_pec1"), QStringLiteral("1")},
                    {QStringLiteral("@ysPrice6"), QStringLiteral("3.25")}}),
              0);
    // Prices are stored as whole numbers with eight implied decimals: 3.25 times 100,000,000 is
    // 325000000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ysPrice6 FROM gtion WHERE ACode = '0101'")), QStringLiteral("325000000"));
}

TEST_P(BaseDataProcedures, WritesAnswerTheDialogsCodesAndSaveNothingOnRefusal)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("纸张")), 0);
    // The brand is added in use and stopped afterwards by SQL, so the case below tests a brand
    // that exists but may no longer be chosen, not one that is unknown.
    ASSERT_EQ(addSmall(QStringLiteral("suc_insert_pp;1"), "@PId", QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("华星")),
              0);
    ASSERT_EQ(addSmall(QStringLiteral("B_Insert_Bm;1"), "@Pid", QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("销售部")),
              0);
    db->exec(QStringLiteral("UPDATE Q_PP SET deled = 1 WHERE ACode = '01'"));
    // Written by SQL with its id given, so the "stopped parent" case can name 0000000009 without
    // looking it up.
    db->exec(
        QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, deled, ACode, wh_mc) VALUES ('0000000009', '00000', 1, 1, '09', '停用类')"));

    // The call is kept as a function so that nothing runs while the table is built. The calls
    // start in the loop, after the product count has been taken.
    struct Case {
        const char* what;
        std::function<int()> call;
        int code;
    };
    // A code has its meaning only together with its procedure: -11 is a stopped brand for a
    // product, an unknown department for an employee and an unknown region for a partner. In
    // contrast, -9 is any clash of code or name, and -3 a parent that is unknown or stopped.
    const Case cases[] = {
        {"duplicate code", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("别的名字")); }, -9},
        {"duplicate name", [&] { return addProduct(QStringLiteral("00000"), QStringLiteral("02"), QStringLiteral("纸张")); }, -9},
        {"missing parent", [&] { return addProduct(QStringLiteral("0000012345"), QStringLiteral("03"), QStringLiteral("甲")); }, -3},
        {"stopped parent", [&] { return addProduct(QStringLiteral("0000000009"), QStringLiteral("04"), QStringLiteral("乙")); }, -3},
        {"stopped brand",
         [&] {
             // The brand's id is read when the case runs. Code 05 and its name are new, so the
             // stopped brand is the only reason left to refuse. The other cases are built the same
             // way, with one thing wrong in each.
             return addProduct(QStringLiteral("00000"), QStringLiteral("05"), QStringLiteral("丙"), nullptr,
                               scalar(QStringLiteral("SELECT dataid FROM Q_PP WHERE ACode = '01'")));
         },
         -11},
        {"missing supplier",
         [&] {
             return addProduct(QStringLiteral("00000"), QStringLiteral("06"), QStringLiteral("丁"), nullptr, {},
                               QStringLiteral("0000000077"));
         },
         -12},
        {"missing costing method",
         [&] {
             // An empty method would be filled in with the built-in one. Only a method that is
             // named and unknown gives -13.
             return addProduct(QStringLiteral("00000"), QStringLiteral("07"), QStringLiteral("戊"), nullptr, {}, {},
                               QStringLiteral("0000000077"));
         },
         -13},
        {"update of a deleted record",
         [&] {
             return exec(QStringLiteral("B_update_sp;1"),
                         {{QStringLiteral("@dataid"), QStringLiteral("0000000077")},
                          {QStringLiteral("@wh_mc"), QStringLiteral("己")},
                          {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}});
         },
         -5},
        {"employee of a missing department",
         [&] {
             return exec(QStringLiteral("B_Insert_zy;1"),
                         {{QStringLiteral("@PId"), QStringLiteral("00000")},
                          {QStringLiteral("@wh_mc"), QStringLiteral("庚")},
                          {QStringLiteral("@ACode"), QStringLiteral("101")},
                          {QStringLiteral("@Department"), QStringLiteral("0000000077")}});
         },
         -11},
        {"the manager leaving",
         [&] {
             // The id is the manager's own and the one harmful change is deled = 1. That the
             // record still reads 0 afterwards is checked after the loop.
             return exec(QStringLiteral("B_update_zy;1"),
                         {{QStringLiteral("@dataid"), kManager},
                          {QStringLiteral("@wh_mc"), QStringLiteral("管理员")},
                          {QStringLiteral("@ACode"), QStringLiteral("001")},
                          {QStringLiteral("@deled"), 1}});
         },
         -12},
        {"partner of a missing region",
         [&] {
             return exec(QStringLiteral("B_insert_DW;1"),
                         {{QStringLiteral("@PId"), QStringLiteral("00000")},
                          {QStringLiteral("@wh_mc"), QStringLiteral("辛公司")},
                          {QStringLiteral("@if_KH"), 1},
                          {QStringLiteral("@Areacid"), QStringLiteral("0000000077")}});
         },
         -11},
        {"department duplicate code",
         [&] {
             // The name is new and only the code 01 is taken, by 销售部, so the code alone must be
             // enough for -9.
             return addSmall(QStringLiteral("B_Insert_Bm;1"), "@Pid", QStringLiteral("00000"), QStringLiteral("01"),
                             QStringLiteral("采购部"));
         },
         -9},
    };
    // Taken after the setup rows and before the first case. Equal counts at the end show that no
    // refused insert left a product behind, nor did the update of an unknown id create one.
    const QString before = scalar(QStringLiteral("SELECT COUNT(*) FROM gtion"));
    for (const Case& k : cases)
        EXPECT_EQ(k.call(), k.code) << k.what;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gtion")), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT deled FROM etion WHERE dataid = :p1"), {kManager}), QStringLiteral("0"));

    // Under the rule "full names may repeat" the same name is taken, the same code still not.
    ASSERT_EQ(exec(QStringLiteral("Jb_HQ_Baspz"),
                   {{QStringLiteral("@cPubLib"), QStringLiteral("P")},
                    {QStringLiteral("@cMode"), QStringLiteral("W")},
                    {QStringLiteral("@lMode"), 2}}),
              0);
    // Code 02 is still free, because the "duplicate name" case above was refused with it. This
    // time the name 纸张 passes, so 02 is taken and the next call fails on the code.
    EXPECT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("02"), QStringLiteral("纸张")), 0);
    EXPECT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("02"), QStringLiteral("纸张二")), -9);
    const DataPacket rules = rows(QStringLiteral("Jb_HQ_Baspz"),
                                  {{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@lMode"), 0}});
    EXPECT_EQ(rules.rowCount(), 10);
    // The 2 just written under P is expected in the seventh row of the rules, so the position of
    // the rows is part of what callers rely on.
    EXPECT_EQ(column(rules, QStringLiteral("MODE")).at(6), QStringLiteral("2"));
    // This write is refused with a message and not with a return code, which is why it goes
    // through refusal(). An empty text would mean the server had accepted it.
    EXPECT_FALSE(refusal(*c, u"ExecuteProc",
                         {QStringLiteral("Jb_HQ_Baspz"),
                          pairs({{QStringLiteral("@cPubLib"), QStringLiteral("A")},
                                 {QStringLiteral("@cMode"), QStringLiteral("W")},
                                 {QStringLiteral("@lMode"), 1}}),
                          QVariant()})
                     .isEmpty());
}

TEST_P(BaseDataProcedures, ByteLimitsAndDepthAreRefusedWithTheirMessages)
{
    // 33 Chinese characters are 66 bytes: the product's limit; one more is refused.
    const QString fits = QString(33, QChar(0x7EB8));
    // The limit counts two bytes for a Chinese character, as GBK does. In UTF-8 the same name
    // would take 99 bytes, so a check on UTF-8 length would wrongly refuse it.
    EXPECT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), fits), 0);
    const QString tooLong = refusal(*c, u"ExecuteProc",
                                    {QStringLiteral("B_insert_sp;1"),
                                     pairs({{QStringLiteral("@PId"), QStringLiteral("00000")},
                                            {QStringLiteral("@wh_mc"), fits + QStringLiteral("纸")},
                                            {QStringLiteral("@ACode"), QStringLiteral("02")},
                                            {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}),
                                     QVariant()});
    EXPECT_TRUE(tooLong.contains(QStringLiteral("66个字节"))) << tooLong.toStdString();
    // The refusal comes before the write, so no row with code 02 exists.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gtion WHERE ACode = '02'")), QStringLiteral("0"));

    // A department of 25 characters (five levels) takes no children; goods go to ten levels.
    db->exec(QStringLiteral(
        "INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000000001000010000100001', '00000000010000100001', 4, 'D5', '五级部门')"));
    // An id grows by five characters with each level, so a child here would need 30 characters.
    // The row is put in by SQL without its ancestors, since only the parent's own id matters to
    // this check.
    const QString deep = refusal(*c, u"ExecuteProc",
                                 {QStringLiteral("B_Insert_Bm;1"),
                                  pairs({{QStringLiteral("@Pid"), QStringLiteral("0000000001000010000100001")},
                                         {QStringLiteral("@wh_mc"), QStringLiteral("六级")}}),
                                  QVariant()});
    EXPECT_TRUE(deep.contains(QStringLiteral("除会计科目或库存商品外分类不能超过5级"))) << deep.toStdString();
    // Nine groups of zeros and 00001 make 50 characters, which is ten levels. Cutting five
    // characters off the end gives the parent, so left(45) is the class above and left(40) is the
    // Pid of that class.
    const QString goods50 = QStringLiteral("00000").repeated(9) + QStringLiteral("00001");
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, :p2, 8, 1, 'G9', '九级')"),
             {goods50.left(45), goods50.left(40)});
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, :p2, 9, 'G10', '十级')"),
             {goods50, goods50.left(45)});
    // Below the 50 character id a child would have 55 characters, an eleventh level.
    const QString deepGoods = refusal(*c, u"ExecuteProc",
                                      {QStringLiteral("B_insert_sp;1"),
                                       pairs({{QStringLiteral("@PId"), goods50},
                                              {QStringLiteral("@wh_mc"), QStringLiteral("十一级")},
                                              {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}),
                                       QVariant()});
    EXPECT_TRUE(deepGoods.contains(QStringLiteral("会计科目或库存商品分类不能超过10级"))) << deepGoods.toStdString();
    // The other side of the limit: below the 45 character class the new id has exactly 50
    // characters and is accepted. That class already has a child, so no leaf is turned into a
    // class here.
    EXPECT_EQ(addProduct(goods50.left(45), QStringLiteral("G10b"), QStringLiteral("十级之二")), 0);

    // A number past an INTEGER column's range is refused with its message,
    // not left to the engine (PostgreSQL failed the statement).
    const QString huge = refusal(*c, u"ExecuteProc",
                                 {QStringLiteral("B_Insert_xx;1"),
                                  pairs({{QStringLiteral("@wh_mc"), QStringLiteral("属性")},
                                         {QStringLiteral("@ACode"), QStringLiteral("X1")},
                                         {QStringLiteral("@deled"), QStringLiteral("9999999999")}}),
                                  QVariant()});
    EXPECT_TRUE(huge.contains(QStringLiteral("超出范围"))) << huge.toStdString();
}

TEST_P(BaseDataProcedures, ARecordABillUsesIsNeitherDeletedNorMadeAClass)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("饮料")), 0);
    const QString cls = productId(QStringLiteral("01"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0101"), QStringLiteral("矿泉水")), 0);
    ASSERT_EQ(addProduct(cls, QStringLiteral("0102"), QStringLiteral("绿茶")), 0);
    const QString water = productId(QStringLiteral("0101"));
    const QString tea = productId(QStringLiteral("0102"));
    // Draft 2 marks the bill as posted, which is what the expected message 已过账 speaks of.
    db->exec(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft) VALUES ('2026-01-05', 'XS-1', 11, 2)"));
    // The quantity is minus one piece, stored with eight implied decimals: -100000000. The row is
    // tied to the bill just inserted through the highest dcode.
    db->exec(
        QStringLiteral(
            "INSERT INTO dly (dcode, billstyle, date, scid, qty) VALUES ((SELECT MAX(dcode) FROM sd_lead), 11, '2026-01-05', :p1, -100000000)"),
        {water});
    postedRowsMove();

    // Gives both halves of the answer, the return code and the text for the user. Output
    // parameters come back in the third argument of the call, as a packet that is read by
    // parameter name.
    auto del = [&](const QString& id, const QString& table) {
        const CallResult r = execProc(*c, QStringLiteral("B_Base_del;1"),
                                      pairs({{QStringLiteral("@dataid"), id}, {QStringLiteral("@DbName"), table}}));
        return std::pair{r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString()};
    };
    // Here the answer is not the return code but the output parameter @Prm_Used: it goes out as 0
    // and comes back as -5, the same code the delete gives for this record.
    const CallResult used = execProc(*c, QStringLiteral("B_ifused;1"),
                                     pairs({{QStringLiteral("@Prm_dataid"), water},
                                            {QStringLiteral("@Prm_TableName"), QStringLiteral("gtion")},
                                            {QStringLiteral("@Prm_Used"), 0}}));
    EXPECT_EQ(packetValue(used.args.at(2), QStringLiteral("@Prm_Used")).toInt(), -5);
    EXPECT_EQ(packetValue(used.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString(), QStringLiteral("商品[矿泉水]已被已过账的单据使用"));

    struct Case {
        QString id;
        QString table;
        int code;
        const char* message;
    };
    // The code -3 covers several refusals that only the message tells apart: a class with
    // children, the root and a built-in record. An unknown id gives -1 and no text. The class is
    // named with table Ptype although its row is in gtion, so the procedure must accept both
    // names.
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
    EXPECT_FALSE(refusal(*c, u"ExecuteProc",
                         {QStringLiteral("B_Base_del;1"),
                          pairs({{QStringLiteral("@dataid"), tea}, {QStringLiteral("@DbName"), QStringLiteral("B_ZYqx")}}), QVariant()})
                     .isEmpty());

    // The tea has no posted row, so it goes. Its parent's child count must fall from 2 to 1 in the
    // same step, or the class would still seem to hold two products.
    EXPECT_EQ(del(tea, QStringLiteral("gtion")).first, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT child FROM gtion WHERE dataid = :p1"), {cls}), QStringLiteral("1"));
    // Asked about a record that is already gone, the procedure answers 1 as for a stopped one, so
    // a caller holding an old id learns that it can no longer be used.
    const CallResult stopped = execProc(*c, QStringLiteral("B_Base_ifdel"),
                                        pairs({{QStringLiteral("@prm_dataid"), tea},
                                               {QStringLiteral("@prm_DBname"), QStringLiteral("gtion")}}));
    EXPECT_EQ(packetValue(stopped.args.at(2), QStringLiteral("@prm_IsDeled")).toInt(), 1);
}

// One clerk session stays open through the whole test while rights are added by SQL, so each grant
// must take effect without a new login.
TEST_P(BaseDataProcedures, ChangesNeedTheListsRightsOnTheServer)
{
    db->addOperator(kClerk, QStringLiteral("002"), QStringLiteral("录入员"), kClerkPassword);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("办公用品")), 0);
    const QString cls = productId(QStringLiteral("01"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0100"), QStringLiteral("铅笔")), 0);
    // Returns the refusal's message, so an empty text means the product was added. The name is the
    // code itself, which keeps names from clashing between calls.
    auto tryAdd = [&](const QString& parent, const QString& code) {
        return refusal(*clerk, u"ExecuteProc",
                       {QStringLiteral("B_insert_sp;1"),
                        pairs({{QStringLiteral("@PId"), parent},
                               {QStringLiteral("@wh_mc"), code},
                               {QStringLiteral("@ACode"), code},
                               {QStringLiteral("@Unit_pec1"), QStringLiteral("1")}}),
                        QVariant()});
    };
    // Nothing granted: no change, reads still answer.
    EXPECT_FALSE(tryAdd(cls, QStringLiteral("0101")).isEmpty());
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {QStringLiteral("Jb_HQ_Baspz"),
                          pairs({{QStringLiteral("@cPubLib"), QStringLiteral("P")},
                                 {QStringLiteral("@cMode"), QStringLiteral("W")},
                                 {QStringLiteral("@lMode"), 2}}),
                          QVariant()})
                     .isEmpty());
    // One row, the pencil: the read is answered without any right, and the product the clerk tried
    // to add was not saved.
    EXPECT_EQ(openProc(*clerk, QStringLiteral("B_Base_zu;1"),
                       pairs({{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@szTypeID"), cls}}))
                  .rowCount(),
              1);

    // Add only: adding below a class works, making a leaf a class and deleting do not.
    db->grant(kClerk, 1023, QStringLiteral("0010000"));
    EXPECT_EQ(tryAdd(cls, QStringLiteral("0101")), QString());
    const QString leaf = productId(QStringLiteral("0101"));
    // The product was added by the clerk's own call a moment ago, and still the clerk may not put
    // anything below it.
    EXPECT_FALSE(tryAdd(leaf, QStringLiteral("010101")).isEmpty());
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {QStringLiteral("B_Base_del;1"),
                          pairs({{QStringLiteral("@dataid"), leaf}, {QStringLiteral("@DbName"), QStringLiteral("gtion")}}), QVariant()})
                     .isEmpty());
    // The stock amount in the picker is cost: masked without the cost right.
    db->exec(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, total) VALUES (:p1, '0000000001', 300000000, 60000)"), {leaf});
    // The product with stock has code 0101 and is listed after 0100, hence last(). Clerk and
    // manager ask the same question. The clerk's amount is replaced by zero and the column stays
    // in the packet.
    EXPECT_EQ(decimals(pick(*clerk, 1, cls, true), QStringLiteral("total")).last(), QStringLiteral("0.0000"));
    EXPECT_EQ(decimals(pick(*c, 1, cls, true), QStringLiteral("total")).last(), QStringLiteral("6.0000"));
    // A customer's right is not the supplier's.
    db->grant(kClerk, 1020);
    // The same procedure adds customers and suppliers, and @if_KH tells which: 1 passes with the
    // right just granted, 0 is refused below.
    EXPECT_EQ(exec(QStringLiteral("B_insert_DW;1"),
                   {{QStringLiteral("@PId"), QStringLiteral("00000")},
                    {QStringLiteral("@wh_mc"), QStringLiteral("客户甲")},
                    {QStringLiteral("@if_KH"), 1}},
                   clerk.get()),
              0);
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {QStringLiteral("B_insert_DW;1"),
                          pairs({{QStringLiteral("@PId"), QStringLiteral("00000")},
                                 {QStringLiteral("@wh_mc"), QStringLiteral("供应商甲")},
                                 {QStringLiteral("@if_KH"), 0}}),
                          QVariant()})
                     .isEmpty());
}

TEST_P(BaseDataProcedures, PickersListTheRecordsInUseAndFindThemByText)
{
    // This row does not pass through the server, which would otherwise make the mnemonic, so HX is
    // given here. The search for "hx" further down needs it.
    db->exec(
        QStringLiteral("INSERT INTO Q_PP (dataid, Pid, Lel, ACode, wh_mc, mc_py) VALUES ('0000000001', '00000', 1, '01', '华星', 'HX')"));
    // The two cost types let the table below test the filter: kind 13 with assistant1 "2" gives
    // only the workshop, and without it both departments.
    db->exec(QStringLiteral(
        "INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc, CostType) VALUES ('0000000001', '00000', 1, '01', '销售部', 1), "
        "('0000000002', '00000', 1, '02', '车间', 2)"));
    db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000000001', '00000', 1, '01', '主仓库')"));
    // This table names its columns BM and MC, yet the picker returns the name as wh_mc like the
    // other kinds, so the same check serves them all.
    db->exec(QStringLiteral("INSERT INTO SC_T_JLDW (dataid, Pid, Lel, BM, MC) VALUES ('0000000001', '00000', 1, '01', '打')"));
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("文具")), 0);
    const QString cls = productId(QStringLiteral("01"));
    ASSERT_EQ(addProduct(cls, QStringLiteral("0101"), QStringLiteral("中性笔")), 0);
    ASSERT_EQ(addProduct(cls, QStringLiteral("0102"), QStringLiteral("铅笔")), 0);
    ASSERT_EQ(addProduct(cls, QStringLiteral("0103"), QStringLiteral("停用笔")), 0);
    // Stopped only after it was added, so it stays a normal child of the class in everything but
    // this flag. Its name contains 笔 so that the text search must also leave it out.
    db->exec(QStringLiteral("UPDATE gtion SET deled = 1 WHERE ACode = '0103'"));
    // Five pieces at 2 make 10. Stored, that is 500000000 and 200000000 with eight decimals and
    // 100000 with four, all in warehouse 0000000001.
    db->exec(QStringLiteral(
                 "INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES (:p1, '0000000001', 500000000, 200000000, 100000)"),
             {productId(QStringLiteral("0101"))});
    for (const auto& [name, customer] : {std::pair{QStringLiteral("客户甲"), 1}, std::pair{QStringLiteral("供应商乙"), 0}})
        ASSERT_EQ(exec(QStringLiteral("B_insert_DW;1"),
                       {{QStringLiteral("@PId"), QStringLiteral("00000")},
                        {QStringLiteral("@wh_mc"), name},
                        {QStringLiteral("@ACode"), name},
                        {QStringLiteral("@if_KH"), customer}}),
                  0);

    struct Case {
        int kind;
        QString parent;
        QString assistant1;
        QStringList names;
    };
    // Kinds 2, 3 and 4 read the same two partners: both together, the customers, and the
    // suppliers. Names are compared in order, so a wrong order fails as well.
    const Case cases[] = {
        {1, QStringLiteral("00000"), {}, {QStringLiteral("文具")}},
        {1, cls, {}, {QStringLiteral("中性笔"), QStringLiteral("铅笔")}}, // the stopped one is left out
        {2, QStringLiteral("00000"), {}, {QStringLiteral("客户甲"), QStringLiteral("供应商乙")}},
        {3, QStringLiteral("00000"), {}, {QStringLiteral("客户甲")}},
        {4, QStringLiteral("00000"), {}, {QStringLiteral("供应商乙")}},
        {10, QString(), {}, {QStringLiteral("主仓库")}},
        {19, QStringLiteral("00000"), {}, {QStringLiteral("打")}},
        {11, QStringLiteral("00000"), {}, {QStringLiteral("管理员")}},
        {13, QStringLiteral("00000"), QStringLiteral("2"), {QStringLiteral("车间")}},
        {13, QStringLiteral("00000"), {}, {QStringLiteral("销售部"), QStringLiteral("车间")}},
        {18, QStringLiteral("00000"), {}, {QStringLiteral("库存商品")}},
        {22, QStringLiteral("00000"), {}, {QStringLiteral("华星")}},
        {23, QStringLiteral("00000"), {}, {QStringLiteral("管理员")}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(column(pick(*c, k.kind, k.parent, false, {}, k.assistant1), QStringLiteral("wh_mc")), k.names) << k.kind;

    // With quantities: the class sums its goods, a leaf shows its own stock.
    const DataPacket top = pick(*c, 1, QStringLiteral("00000"), true);
    // The class has no stock row of its own: its 5 and 10 are the sums of the pen's stock.
    EXPECT_EQ(decimals(top, QStringLiteral("qty")), QStringList{QStringLiteral("5.00000000")});
    EXPECT_EQ(decimals(top, QStringLiteral("total")), QStringList{QStringLiteral("10.0000")});
    // Two zeros and not an empty list: the store limits the quantities, not which products are
    // shown.
    EXPECT_EQ(decimals(pick(*c, 1, cls, true, QStringLiteral("0000000002")), QStringLiteral("qty")),
              (QStringList{QStringLiteral("0.00000000"), QStringLiteral("0.00000000")})); // another store holds none

    // The find box: code, name or mnemonic; stopped records stay out.
    struct Find {
        const char* procedure;
        QString text;
        QStringList names;
    };
    // The three searches for goods match by part of the name, by mnemonic and by code. The
    // mnemonics are stored as ZXB and HX and searched in lower case, so case must not matter on
    // either engine.
    const Find finds[] = {
        {"Jb_HQ_SP_lb", QStringLiteral("笔"), {QStringLiteral("中性笔"), QStringLiteral("铅笔")}},
        {"Jb_HQ_SP_lb", QStringLiteral("zxb"), {QStringLiteral("中性笔")}},
        {"Jb_HQ_SP_lb", QStringLiteral("0102"), {QStringLiteral("铅笔")}},
        {"Jb_HQ_depart_lb", QStringLiteral("部"), {QStringLiteral("销售部")}},
        {"Jb_HQ_pp_lb", QStringLiteral("hx"), {QStringLiteral("华星")}},
        {"Jb_HQ_stion_lb", QStringLiteral("仓"), {QStringLiteral("主仓库")}},
    };
    // The caller puts the percent signs around the text, and the procedure takes the finished
    // pattern in @zdy1.
    for (const Find& f : finds)
        EXPECT_EQ(column(rows(QString::fromLatin1(f.procedure), {{QStringLiteral("@zdy1"), QStringLiteral("%") + f.text + u'%'}}),
                         QStringLiteral("wh_mc")),
                  f.names)
            << f.procedure << " " << f.text.toStdString();
    // The pattern fits 客户甲, but with @zdy3 at 0 that customer is left out, so nothing is found.
    EXPECT_EQ(column(rows(QStringLiteral("Jb_HQ_ction_lb"),
                          {{QStringLiteral("@zdy1"), QStringLiteral("%甲%")}, {QStringLiteral("@zdy3"), QStringLiteral("0")}}),
                     QStringLiteral("wh_mc")),
              QStringList());

    // Names by id, by the parameter of the kind.
    EXPECT_EQ(c->call(u"GetFullNameByID", {QStringLiteral("@szscid"), productId(QStringLiteral("0102"))}).result.toString(),
              QStringLiteral("铅笔"));
    EXPECT_EQ(c->call(u"GetFullNameByID", {QStringLiteral("@szDdataid"), QStringLiteral("0000000002")}).result.toString(),
              QStringLiteral("车间"));
    EXPECT_EQ(c->call(u"GetFullNameByID", {QStringLiteral("@szPinPai"), QStringLiteral("0000000077")}).result.toString(), QString());
}

TEST_P(BaseDataProcedures, WarehouseGroupsHoldAtMostTwentyWarehouses)
{
    // One warehouse more than a group may hold. The number is padded to five digits, so 7 becomes
    // 0000000007.
    for (int i = 1; i <= 21; ++i)
        db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00000', 1, :p2, :p3)"),
                 {QStringLiteral("00000%1").arg(i, 5, 10, QLatin1Char('0')), QString::number(i), QStringLiteral("仓库%1").arg(i)});
    // One procedure does all the work on groups and @cMode picks the action. The meaning of the
    // result changes with it: the new group's id for A, and 0 or a negative code for putting in,
    // taking out and deleting.
    auto zu = [&](const char* mode, const QString& name, const QString& warehouse, const QVariant& group) {
        return exec(QStringLiteral("Suc_Zu11"),
                    {{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                     {QStringLiteral("@lMode"), QStringLiteral("G")},
                     {QStringLiteral("@szwh_mc"), name},
                     {QStringLiteral("@szdataid"), warehouse},
                     {QStringLiteral("@zu_ID"), group},
                     {QStringLiteral("@Oper_ID"), kManager}});
    };
    EXPECT_EQ(zu("M", {}, {}, 0), 2); // no groups yet
    const int group = zu("A", QStringLiteral("北方仓"), {}, 0);
    ASSERT_GT(group, 0);
    // All twenty must go in with 0. Only then does the next call show the limit rather than some
    // other refusal.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(zu("I", {}, QStringLiteral("00000%1").arg(i, 5, 10, QLatin1Char('0')), group), 0);
    EXPECT_EQ(zu("I", {}, QStringLiteral("0000000021"), group), -2);
    // The group is still full here, yet the answer is -1 and not -2: an unknown warehouse is
    // reported as such before the number of members counts.
    EXPECT_EQ(zu("I", {}, QStringLiteral("0000000099"), group), -1);
    EXPECT_EQ(zu("T", {}, QStringLiteral("0000000001"), group), 0);
    // One of the twenty was taken out just before, so 19 are left. The refused calls added none.
    EXPECT_EQ(rows(QStringLiteral("Suc_Zu11"),
                   {{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@Zu_ID"), QString::number(group)}})
                  .rowCount(),
              19);
    EXPECT_EQ(column(rows(QStringLiteral("Suc_Zu11"),
                          {{QStringLiteral("@cMode"), QStringLiteral("M")}, {QStringLiteral("@lMode"), QStringLiteral("G")}}),
                     QStringLiteral("zu_name")),
              QStringList{QStringLiteral("北方仓")});
    // Mode N lists the 21 warehouses, whether or not they are in the group.
    EXPECT_EQ(rows(QStringLiteral("Suc_Zu11"), {{QStringLiteral("@cMode"), QStringLiteral("N")}}).rowCount(), 21);
    EXPECT_EQ(zu("D", {}, {}, group), 0);
    // Deleting a group must also remove its member rows, or they would point to a group that is
    // gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Xb_ckzumx")), QStringLiteral("0"));
}

TEST_P(BaseDataProcedures, PriceTracksCodeSetsPurposesAndHistoryPrices)
{
    ASSERT_EQ(addProduct(QStringLiteral("00000"), QStringLiteral("01"), QStringLiteral("中性笔")), 0);
    const QString pen = productId(QStringLiteral("01"));
    ASSERT_EQ(exec(QStringLiteral("B_insert_DW;1"),
                   {{QStringLiteral("@PId"), QStringLiteral("00000")},
                    {QStringLiteral("@wh_mc"), QStringLiteral("客户甲")},
                    {QStringLiteral("@ACode"), QStringLiteral("C1")},
                    {QStringLiteral("@if_KH"), 1}}),
              0);
    const QString customer = scalar(QStringLiteral("SELECT dataid FROM ction WHERE ACode = 'C1'"));
    // The sale price is always 3.5 and only the discount changes, so a discount read back as 0.95
    // can only come from the W call.
    auto track = [&](const char* mode, const QString& partner, const QString& goods, double discount = 1) {
        return exec(QStringLiteral("Suc_BB_zdyprice"),
                    {{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                     {QStringLiteral("@szdcid"), partner},
                     {QStringLiteral("@szscid"), goods},
                     {QStringLiteral("@dLastSalePrice"), 3.5},
                     {QStringLiteral("@dLastSaleDiscount"), discount},
                     {QStringLiteral("@dLastBuyPrice"), 0},
                     {QStringLiteral("@dLastBuyDiscount"), 1}});
    };
    // The second N for the same partner and product answers 1 and leaves the track as it is. The
    // root 00000 is no partner a price can be kept for, hence -1.
    EXPECT_EQ(track("N", customer, pen), 0);
    EXPECT_EQ(track("N", customer, pen), 1);
    EXPECT_EQ(track("N", QStringLiteral("00000"), pen), -1);
    EXPECT_EQ(track("W", customer, pen, 0.95), 0);
    // A discount of 10 is out of range and is refused with a message. The list read next must
    // still show 0.95.
    EXPECT_FALSE(refusal(*c, u"ExecuteProc",
                         {QStringLiteral("Suc_BB_zdyprice"),
                          pairs({{QStringLiteral("@cMode"), QStringLiteral("W")},
                                 {QStringLiteral("@szdcid"), customer},
                                 {QStringLiteral("@szscid"), pen},
                                 {QStringLiteral("@dLastSaleDiscount"), 10}}),
                          QVariant()})
                     .isEmpty());
    // Reading with the root as partner gives the tracks of the partners below it, here the only
    // one.
    const DataPacket tracks = rows(QStringLiteral("Suc_BB_zdyprice"),
                                   {{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@szdcid"), QStringLiteral("00000")}});
    EXPECT_EQ(decimals(tracks, QStringLiteral("SALEPRICE")), QStringList{QStringLiteral("3.50000000")});
    EXPECT_EQ(decimals(tracks, QStringLiteral("DIS")), QStringList{QStringLiteral("0.95000000")});
    EXPECT_EQ(column(tracks, QStringLiteral("CLIENTTYPE")), QStringList{QStringLiteral("1")});
    // With the partner left empty, the delete goes by the product alone and still removes the
    // customer's track.
    EXPECT_EQ(track("D", QString(), pen), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Price")), QStringLiteral("0"));

    // The customer's own code of the product, shown at the product's level.
    const DataPacket codes = rows(QStringLiteral("Suc_HQ_SPcode"),
                                  {{QStringLiteral("@cMode"), QStringLiteral("U")},
                                   {QStringLiteral("@szscid"), pen},
                                   {QStringLiteral("@szdcid"), customer},
                                   {QStringLiteral("@szUserCode"), QStringLiteral("KH-88")}});
    EXPECT_EQ(column(codes, QStringLiteral("UserCode1")), QStringList{QStringLiteral("KH-88")});

    // Business purposes of the sales bill: the description is unique per type, a used one stays.
    db->exec(QStringLiteral(
        "INSERT INTO ation_pz (dataid, pid, aCode, wh_mc) VALUES ('00006', '00000', '6', '损益类'), ('0000600001', '00006', '6001', '主营业务收入')"));
    auto purpose = [&](int mode, const QString& memo, const QString& rec = {}) {
        return exec(QStringLiteral("Suc_XG_diff"),
                    {{QStringLiteral("@cMode"), mode},
                     {QStringLiteral("@billstyle"), QStringLiteral("11")},
                     {QStringLiteral("@szMemo"), memo},
                     {QStringLiteral("@szacid"), QStringLiteral("0000600001")},
                     {QStringLiteral("@zdy1"), rec}});
    };
    // A purpose is added with 0. Doing it again gives 6080, a positive code, so a caller that
    // looks only for negative results would miss this refusal.
    EXPECT_EQ(purpose(3, QStringLiteral("抹零")), 0);
    EXPECT_EQ(purpose(3, QStringLiteral("抹零")), 6080);
    const QString rec = scalar(QStringLiteral("SELECT rec FROM Xb_OType"));
    // Kind 17 takes the bill type, 11, in assistant1. The column awh_mc holds the name of the
    // account the purpose posts to, not the purpose's description.
    EXPECT_EQ(column(pick(*c, 17, QString(), false, {}, QStringLiteral("11")), QStringLiteral("awh_mc")),
              QStringList{QStringLiteral("主营业务收入")});
    // The bill's IF_DJSH holds the purpose's rec, and that makes the purpose a used one for the
    // call below.
    db->exec(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft, IF_DJSH) VALUES ('2026-01-05', 'XS-2', 11, 2, :p1)"),
             {rec});
    EXPECT_EQ(exec(QStringLiteral("Suc_XG_diff"),
                   {{QStringLiteral("@cMode"), 2}, {QStringLiteral("@bilsltyle"), QStringLiteral("11")}, {QStringLiteral("@zdy1"), rec}}),
              -8069);

    // History prices: the posted rows of the product in bills of the type.
    db->exec(
        QStringLiteral(
            "INSERT INTO dly (dcode, billstyle, date, scid, qty, agiprice) VALUES ((SELECT MAX(dcode) FROM sd_lead), 11, '2026-01-05', :p1, -100000000, 350000000)"),
        {pen});
    postedRowsMove();
    // The root as partner means no limit to one partner: the row inserted above names none and
    // must still be found. Its stored 350000000 reads as 3.5.
    const DataPacket history =
        rows(QStringLiteral("Suc_HQ_hisprice1"),
             {{QStringLiteral("@billstyle"), 11}, {QStringLiteral("@szscid"), pen}, {QStringLiteral("@szdcid"), QStringLiteral("00000")}});
    EXPECT_EQ(decimals(history, QStringLiteral("agiPRICE")), QStringList{QStringLiteral("3.50000000")});
}

TEST_P(BaseDataProcedures, FeeItemsRefuseClashesKeepWhatAFeeBillUsesAndNeedTheFeeBillsRight)
{
    // For mode A a positive result is the new item's id. The other modes answer 0 or a negative
    // code. The bill type 160 goes with each call because the right to change items depends on the
    // bill named.
    auto fee = [&](const char* mode, qint64 id, const QString& code, const QString& name, int tax = 0) {
        return exec(QStringLiteral("Suc_Fyzu_lx"),
                    {{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                     {QStringLiteral("@dataid"), id},
                     {QStringLiteral("@acode"), code},
                     {QStringLiteral("@wh_mc"), name},
                     {QStringLiteral("@isTax"), tax},
                     {QStringLiteral("@billstyle"), 160}});
    };
    const int freight = fee("A", 0, QStringLiteral("01"), QStringLiteral("运费"), 1);
    ASSERT_GT(freight, 0);
    const int insurance = fee("A", 0, QStringLiteral("02"), QStringLiteral("保险费"));
    ASSERT_GT(insurance, 0);
    // The cases share the two items just made and run in order. None changes the data, and the one
    // accepted change writes back the same code and name, so the count after the loop is still 2.
    const struct {
        const char* mode;
        qint64 id;
        const char* code;
        const char* name;
        int expected;
        const char* why;
    } cases[] = {
        {"A", 0, "01", "装卸费", -3, "the code of another item"},
        {"A", 0, "03", "运费", -3, "the name of another item"},
        {"A", 0, "", "装卸费", -4, "no code"},
        {"M", insurance, "01", "保险费", -3, "a change onto another item's code"},
        {"M", insurance, "02", "保险费", 0, "an item keeps its own code and name"},
        {"M", 999999, "09", "无", -1, "an item that is gone"},
        {"D", 999999, "", "", -1, "a delete of an item that is gone"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(fee(k.mode, k.id, QString::fromLatin1(k.code), QString::fromUtf8(k.name)), k.expected) << k.why;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM J_Fyzu_lx")), QStringLiteral("2"));

    const DataPacket items = rows(QStringLiteral("Suc_Fyzu_lx"), {{QStringLiteral("@cMode"), QStringLiteral("R")}});
    EXPECT_EQ(column(items, QStringLiteral("wh_mc")), (QStringList{QStringLiteral("运费"), QStringLiteral("保险费")}));
    EXPECT_EQ(column(items, QStringLiteral("isTax")), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));

    // A fee bill's item row keeps the item: no change, no delete. (The
    // table comes with the posting of fee bills; made here while it has not.)
    db->c().execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS J_FYtoMx (dcode BIGINT NOT NULL DEFAULT 0, feeitem_id BIGINT NOT NULL DEFAULT 0)"));
    // The freight item is now used and the insurance item is not, so the same three modes can be
    // compared on both.
    db->exec(QStringLiteral("INSERT INTO J_FYtoMx (dcode, feeitem_id) VALUES (1, :p1)"), {freight});
    // Mode U only asks: -2 for an item in use, 0 for a free one. Changing and deleting give the
    // same -2.
    EXPECT_EQ(fee("U", freight, {}, {}), -2);
    EXPECT_EQ(fee("M", freight, QStringLiteral("01"), QStringLiteral("运输费")), -2);
    EXPECT_EQ(fee("D", freight, {}, {}), -2);
    EXPECT_EQ(fee("U", insurance, {}, {}), 0);
    // With the insurance item gone, freight is the only one left, which is also the single row the
    // clerk reads below.
    EXPECT_EQ(fee("D", insurance, {}, {}), 0);
    EXPECT_EQ(column(rows(QStringLiteral("Suc_Fyzu_lx"), {{QStringLiteral("@cMode"), QStringLiteral("R")}}), QStringLiteral("acode")),
              QStringList{QStringLiteral("01")});

    // Changes need the right to enter the fee bill named; reading does not.
    db->addOperator(kClerk, QStringLiteral("002"), QStringLiteral("录入员"), kClerkPassword);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    // Only the bill type varies. The same code 05 and name can be tried again each time because a
    // refused call saves nothing.
    auto tryAdd = [&](int billType) {
        return refusal(*clerk, u"ExecuteProc",
                       {QStringLiteral("Suc_Fyzu_lx"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("A")},
                               {QStringLiteral("@acode"), QStringLiteral("05")},
                               {QStringLiteral("@wh_mc"), QStringLiteral("加工费")},
                               {QStringLiteral("@billstyle"), billType}}),
                        QVariant()});
    };
    EXPECT_EQ(openProc(*clerk, QStringLiteral("Suc_Fyzu_lx"), pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}})).rowCount(), 1);
    EXPECT_FALSE(tryAdd(165).isEmpty());
    db->grant(kClerk, 3109); // 委外加工费用分配单
    // The right just granted belongs to bill type 165. Naming 160 is still refused, so the right
    // is checked for the bill named and not for fee bills in general.
    EXPECT_FALSE(tryAdd(160).isEmpty());
    EXPECT_FALSE(tryAdd(34).isEmpty()); // a bill without fee items
    EXPECT_EQ(tryAdd(165), QString());
    // Freight and the clerk's new item. The refused attempts added nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM J_Fyzu_lx")), QStringLiteral("2"));
}

// An opening names its goods, store and partner: none of them goes while
// the opening stands, and with the opening gone the record may go.
TEST_P(BaseDataProcedures, ARecordAnOpeningNamesIsNotDeleted)
{
    // Store and partner have the same id on purpose of the lookup by table: only the table name
    // passed to the delete tells them apart.
    const QString goods = QStringLiteral("000010000100009"), store = QStringLiteral("0000100009"), partner = QStringLiteral("0000100009");
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc) VALUES (:p1, '00000', 1, 'G')"), {goods});
    db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, wh_mc) VALUES (:p1, '00000', 1, 'S')"), {store});
    db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, wh_mc) VALUES (:p1, '00000', 1, 'C')"), {partner});
    // One way an opening can hold records: the statement that makes it, the one that takes it
    // back, and the records that must not be deleted in between.
    struct Case {
        const char* opening;
        const char* insert; // :p1 goods, :p2 store, :p3 partner
        const char* remove;
        QList<std::pair<QString, QString>> named; // (table, id) it keeps
    };
    const QString g = QStringLiteral("gtion"), s = QStringLiteral("stion"), p = QStringLiteral("ction");
    // Openings in several tables and in columns of the partner row itself are covered. The
    // consignment case puts 9999900002 in ccid, which is not the test's store, so it lists only
    // the goods and the partner as held.
    const Case cases[] = {
        {"opening stock", "INSERT INTO qsckgoods (scid, ccid) VALUES (:p1, :p2)", "DELETE FROM qsckgoods", {{g, goods}, {s, store}}},
        {"a consignment opening",
         "INSERT INTO qsckgoods (scid, ccid, dcid) VALUES (:p1, '9999900002', :p3)",
         "DELETE FROM qsckgoods",
         {{g, goods}, {p, partner}}},
        {"an opening batch line",
         "INSERT INTO qsckgoods_ph (scid, ccid) VALUES (:p1, :p2)",
         "DELETE FROM qsckgoods_ph",
         {{g, goods}, {s, store}}},
        {"an opening serial",
         "INSERT INTO qxb_xlhno (scid, ccid, xlh_no) VALUES (:p1, :p2, 'SN1')",
         "DELETE FROM qxb_xlhno",
         {{g, goods}, {s, store}}},
        {"a physical opening", "INSERT INTO Qsw_kc (scid, ccid) VALUES (:p1, :p2)", "DELETE FROM Qsw_kc", {{g, goods}, {s, store}}},
        {"physical stock", "INSERT INTO sw_kc (scid, ccid) VALUES (:p1, :p2)", "DELETE FROM sw_kc", {{g, goods}, {s, store}}},
        {"an opening receivable",
         "UPDATE ction SET SKTotal00 = 10000 WHERE dataid = :p3",
         "UPDATE ction SET SKTotal00 = 0",
         {{p, partner}}},
        {"an opening payable", "UPDATE ction SET FkTotal00 = 10000 WHERE dataid = :p3", "UPDATE ction SET FkTotal00 = 0", {{p, partner}}},
        {"goods consigned in at the opening",
         "UPDATE ction SET TTJS = 10000 WHERE dataid = :p3",
         "UPDATE ction SET TTJS = 0",
         {{p, partner}}},
    };
    // The ids are written into the text as quoted constants, so a statement may use just the
    // placeholders it needs, and one without any passes through unchanged.
    auto withIds = [&](const char* sql) {
        QString out = QString::fromLatin1(sql);
        for (const auto& [name, id] : {std::pair(":p1", goods), std::pair(":p2", store), std::pair(":p3", partner)})
            out.replace(QLatin1StringView(name), u'\'' + id + u'\'');
        return out;
    };
    auto del = [&](const QString& table, const QString& id) {
        return execProc(*c, QStringLiteral("B_Base_del;1"), pairs({{QStringLiteral("@dataid"), id}, {QStringLiteral("@DbName"), table}}))
            .result.toInt();
    };
    // Each opening is removed before the next is made. A row left behind would keep giving -5, and
    // a later case would pass for the wrong reason. The refused deletes leave the records in place
    // for the following cases.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.opening);
        db->exec(withIds(k.insert));
        for (const auto& [table, id] : k.named)
            EXPECT_EQ(del(table, id), -5) << table.toStdString();
        db->exec(withIds(k.remove));
    }
    // With the last opening gone the same three deletes succeed, which shows that it was the
    // openings and nothing else that held the records.
    EXPECT_EQ(del(g, goods), 0);
    EXPECT_EQ(del(s, store), 0);
    EXPECT_EQ(del(p, partner), 0);
}

TEST_P(BaseDataProcedures, TheDemonstrationBaseListsPicksAndKeepsWhatItsBillsUse)
{
    // Works in an account set of its own, since the server's usual one has no demonstration data.
    // TearDown drops it after the session has closed.
    auto demo = demoAccountSet();
    auto level = [&](const QString& letter, const QString& id) {
        return openProc(*demo, QStringLiteral("B_Base_zu;1"),
                        pairs({{QStringLiteral("@cMode"), letter}, {QStringLiteral("@szTypeID"), id}}));
    };
    EXPECT_EQ(level(QStringLiteral("P"), QStringLiteral("00000")).rowCount(), 10);
    EXPECT_EQ(level(QStringLiteral("P"), QStringLiteral("0000000004")).rowCount(), 40);
    EXPECT_EQ(level(QStringLiteral("C"), QStringLiteral("00000")).rowCount(), 18);
    EXPECT_EQ(level(QStringLiteral("B"), QStringLiteral("00000")).rowCount(), 4);
    // No parent is passed, and the list covers the whole product tree, classes included.
    EXPECT_EQ(openProc(*demo, QStringLiteral("B_Base_lb;1"), pairs({{QStringLiteral("@cMode"), QStringLiteral("P")}})).rowCount(), 302);
    // The picker shows the stock the demonstration bills left: 140 packs of A4 paper in the main store.
    const DataPacket office = pick(*demo, 1, QStringLiteral("0000000001"), true, QStringLiteral("0000000001"));
    EXPECT_EQ(decimals(office, QStringLiteral("qty")).first(), QStringLiteral("140.00000000"));
    // A product, a partner and a warehouse of the posted bills stay.
    struct Case {
        const char* id;
        const char* table;
    };
    // One record from each of four lists, products, partners, warehouses and employees, so the
    // used check is tested for every one of these tables.
    for (const Case& k :
         {Case{"000000000100001", "gtion"}, Case{"0000000001", "ction"}, Case{"0000000001", "stion"}, Case{"0000000004", "etion"}}) {
        const CallResult r = execProc(*demo, QStringLiteral("B_Base_del;1"),
                                      pairs({{QStringLiteral("@dataid"), QString::fromLatin1(k.id)},
                                             {QStringLiteral("@DbName"), QString::fromLatin1(k.table)}}));
        EXPECT_EQ(r.result.toInt(), -5) << k.table;
    }
    // A generated product no bill uses goes, and its class counts one less.
    EXPECT_EQ(execProc(*demo, QStringLiteral("B_Base_del;1"),
                       pairs({{QStringLiteral("@dataid"), QStringLiteral("000000000400040")},
                              {QStringLiteral("@DbName"), QStringLiteral("gtion")}}))
                  .result.toInt(),
              0);
    EXPECT_EQ(level(QStringLiteral("P"), QStringLiteral("0000000004")).rowCount(), 39);
    // Index 3 is the fourth class, whose id ends in 4. Its stored count must agree with the 39
    // rows its level now lists.
    EXPECT_EQ(column(level(QStringLiteral("P"), QStringLiteral("00000")), QStringLiteral("child")).at(3), QStringLiteral("39"));
}

TEST_P(BaseDataProcedures, AccountPickersCarryOpeningPeriodAndBalanceOfTheBranch)
{
    // The update does nothing when the setting has no row, and the insert after it adds the row
    // only in that case. Either way the current year is 2026, on which the balances below depend.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2026' WHERE lower(SubName) = 'currentyear'"));
    db->exec(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) SELECT 'CurrentYear', '2026' "
                            "WHERE NOT EXISTS (SELECT 1 FROM Xb_xtdata_cw WHERE lower(SubName) = 'currentyear')"));
    // The opening is a debit of 100, stored with four implied decimals as 1000000.
    db->exec(
        QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, direction, JF_PR00) VALUES "
                       "('00001', '00000', 1, 1, '1', '资产类', 'd', 0), ('0000100001', '00001', 2, 0, '1001', '库存现金', 'd', 1000000)"));
    // Only the first two rows may count: 50 debit and 20 credit in period 1, and 30 debit in
    // period 2. The row of layer U and the one of 2025 carry large amounts, so a sum that wrongly
    // takes them in is easy to see.
    db->exec(QStringLiteral("INSERT INTO Pz_AcBal (Year, acid, Period, Layer, DrAmt, CrAmt) VALUES "
                            "(2026, '0000100001', 1, 'P', 500000, 200000), (2026, '0000100001', 2, 'P', 300000, 0), "
                            "(2026, '0000100001', 1, 'U', 9990000, 0), (2025, '0000100001', 1, 'P', 7770000, 0)"));
    struct Case {
        QString parent;
        QString period;
        const char* jfT;
        const char* dfT;
        const char* jfPr;
    };
    // JF_T and DF_T are the moves of the period asked for, JF_PR the balance at its end. Period 1
    // gives 100 + 50 - 20 = 130, and period 2 adds 30 for 160. Period 0 adds up the moves of the
    // year, 80 and 20, and ends at the same 160.
    const Case cases[] = {
        {QStringLiteral("00001"), QStringLiteral("1"), "50.0000", "20.0000", "130.0000"},
        {QStringLiteral("00001"), QStringLiteral("2"), "30.0000", "0.0000", "160.0000"},
        {QStringLiteral("00000"), QStringLiteral("2"), "30.0000", "0.0000", "160.0000"},  // the class sums its accounts
        {QStringLiteral("00000"), QStringLiteral("0"), "80.0000", "20.0000", "160.0000"}, // the whole year
    };
    for (const Case& k : cases) {
        // For kind 21 the period travels in assistant1.
        const DataPacket rows = pick(*c, 21, k.parent, true, {}, k.period);
        ASSERT_EQ(rows.rowCount(), 1) << k.parent.toStdString();
        EXPECT_EQ(decimals(rows, QStringLiteral("JF_PR00")), QStringList{QStringLiteral("100.0000")});
        EXPECT_EQ(decimals(rows, QStringLiteral("JF_T")), QStringList{QString::fromLatin1(k.jfT)}) << k.period.toStdString();
        EXPECT_EQ(decimals(rows, QStringLiteral("DF_T")), QStringList{QString::fromLatin1(k.dfT)}) << k.period.toStdString();
        EXPECT_EQ(decimals(rows, QStringLiteral("JF_PR")), QStringList{QString::fromLatin1(k.jfPr)}) << k.period.toStdString();
        // The balance stands on one side only: as the debits are larger, the credit side shows
        // zero.
        EXPECT_EQ(decimals(rows, QStringLiteral("DF_PR")), QStringList{QStringLiteral("0.0000")});
    }
    // Without balances the accounts come alone; the find box finds them by code.
    EXPECT_EQ(column(pick(*c, 0, QStringLiteral("00001")), QStringLiteral("acode")), QStringList{QStringLiteral("1001")});
    // The code pattern goes in @zdy2 here. It fits 1001 but not the class with code 1, so just the
    // account is found.
    EXPECT_EQ(column(rows(QStringLiteral("Jb_HQ_ationpz_lb"), {{QStringLiteral("@zdy2"), QStringLiteral("%100%")}}),
                     QStringLiteral("wh_mc")),
              QStringList{QStringLiteral("库存现金")});
}

// Runs each test once per engine. The label becomes part of the test's name, so it must be unique
// and made of characters GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(Engines, BaseDataProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
