// The named providers, the TQueryDataSet requests, ExecuteProc/OpenProc
// and the statement paths, against a real server on both engines.
#include "ServerSession.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

class Providers : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
    }
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
};

QVariant queryDataSet(const QString& procedure)
{
    return QVariantList{QStringLiteral("TQueryDataSet"), procedure};
}

QString sysValue(ServerConnection& c, const QString& name)
{
    return c.call(u"GetSysValue", {name}).result.toString();
}

} // namespace

TEST_P(Providers, ExecuteProcBindsByNameAndReportsErrorsWithoutChangingAnything)
{
    // The first pair of a name wins; a procedure without outputs gives null.
    const CallResult set = execProc(*c, QStringLiteral("SetSysValue;1"),
                                    pairs({{QStringLiteral("@szValue"), QStringLiteral("first")},
                                           {QStringLiteral("@SZNAME"), QStringLiteral("FormulaPrice2")},
                                           {QStringLiteral("@szvalue"), QStringLiteral("second")},
                                           {QStringLiteral("@unknown"), 1}}));
    EXPECT_EQ(set.result, QVariant(qlonglong(0)));
    EXPECT_TRUE(set.args.at(2).isNull());
    EXPECT_EQ(sysValue(*c, QStringLiteral("formulaprice2")), QStringLiteral("first"));

    struct Case {
        const char* procedure;
        QVariant inputs;
        const char16_t* message;
    };
    const Case refused[] = {
        {"NoSuchProc;1", QVariant(), u"找不到存储过程 'NoSuchProc;1'。"},
        {"cwb_insert_zt;1", pairs({{QStringLiteral("@dbName"), QStringLiteral("x")}}),
         u"存储过程 'cwb_insert_zt;1' 只由服务器自己执行，客户端不能调用。"},
        {"SetSysValue;1", pairs({{QStringLiteral("@szValue"), QStringLiteral("x")}}), u"过程 SetSysValue;1 缺少参数 @szName 的值。"},
        {"Suc_HQ_djnumber;1",
         pairs({{QStringLiteral("@nWork"), 3},
                {QStringLiteral("@nbillstyle"), QStringLiteral("十一")},
                {QStringLiteral("@szDate"), QStringLiteral("2026-03-05")}}),
         u"执行存储过程失败。\r\r过程参数 '@nbillstyle' 的数据类型与传入值的数据类型不一致。"},
        {"Suc_HQ_djnumber;1",
         pairs(
             {{QStringLiteral("@nWork"), 3}, {QStringLiteral("@nbillstyle"), 11}, {QStringLiteral("@szDate"), QStringLiteral("5.3.2026")}}),
         u"参数 @szDate 的值 '5.3.2026' 不是 yyyy-mm-dd 格式的日期。"},
        {"Suc_HQ_djnumber;1",
         pairs({{QStringLiteral("@nWork"), 3},
                {QStringLiteral("@nbillstyle"), 9999},
                {QStringLiteral("@szDate"), QStringLiteral("2026-03-05")}}),
         u"单据类型 9999 不存在。"},
    };
    for (const Case& k : refused)
        EXPECT_EQ(refusal(*c, u"ExecuteProc", {QString::fromLatin1(k.procedure), k.inputs, QVariant()}), QString::fromUtf16(k.message))
            << k.procedure;
    // The refused counter advance left the counters as they were.
    AccountSetDb db(*server, GetParam());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT n FROM XT_NumberLock")).toInt(), 0);
}

TEST_P(Providers, OpenProcPreparesTheFetchOfPvSpOpen)
{
    QVariant params;
    const DataPacket rows = openProc(*c, QStringLiteral("dbo.Xt_HQ_ALsjlx;1"), pairs({{QStringLiteral("@Version"), 1}}), &params);
    EXPECT_EQ(rows.rowCount(), 149);
    EXPECT_EQ(packetValue(params, QStringLiteral("@RETURN_VALUE")), QVariant(qlonglong(0)));
    EXPECT_EQ(params.toList().at(0).toList().at(0), QVariant(QStringLiteral("@RETURN_VALUE")));
    // After the fetch the provider's parameters are there for AS_GetParams.
    const QVariant fetched = c->call(u"AS_GetParams", {QStringLiteral("pv_sp_Open"), QVariant()}).result;
    EXPECT_EQ(packetValue(fetched, QStringLiteral("@Version")), QVariant(qlonglong(1)));

    // A fetch in pieces: 100 rows, then the rest; then a new run.
    c->call(u"OpenProc", {QStringLiteral("Xt_HQ_ALsjlx;1"), pairs({{QStringLiteral("@Version"), 1}})});
    CallResult part = getRecords(*c, QStringLiteral("pv_sp_Open"), {}, {}, {}, 100);
    EXPECT_EQ(packetOf(part).rowCount(), 100);
    EXPECT_EQ(part.args.at(2), QVariant(qlonglong(100)));
    part = getRecords(*c, QStringLiteral("pv_sp_Open"), {}, {}, {}, 100);
    EXPECT_EQ(packetOf(part).rowCount(), 49);
    EXPECT_EQ(column(packetOf(part), QStringLiteral("tag")).first(), QStringLiteral("100"));
    EXPECT_EQ(packetOf(getRecords(*c, QStringLiteral("pv_sp_Open"))).rowCount(), 149);

    // The whole-table methods and TestParams prepare the same provider.
    c->call(u"GetAllStrings", {1});
    const DataPacket strings = packetOf(getRecords(*c, QStringLiteral("pv_sp_Open")));
    c->call(u"OpenSQL", {QStringLiteral("LoadStringLibrary.RowCount")});
    EXPECT_EQ(packetOf(getRecords(*c, QStringLiteral("pv_qry_Open"))).value(0, 0).toLongLong(), strings.rowCount());
    c->call(u"TestParams");
    const DataPacket test = packetOf(getRecords(*c, QStringLiteral("pv_sp_Open")));
    EXPECT_EQ(test.value(0, 0).value<Decimal>().toString(), QStringLiteral("100.0000"));
    const DataPacket echoed = packetOf(
        getRecords(*c, QStringLiteral("pv_Test"), {}, QVariantList{element(QStringLiteral("@total"), 2.5, 6)}));
    EXPECT_EQ(echoed.value(0, 0).value<Decimal>().toString(), QStringLiteral("2.5000"));
    // A failed preparation leaves nothing of the earlier one to fetch.
    EXPECT_FALSE(refusal(*c, u"OpenProc", {QStringLiteral("NoSuchProc;1"), QVariant()}).isEmpty());
    EXPECT_TRUE(refusal(*c, u"AS_GetRecords", {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                    .contains(u"还没有准备"));
    EXPECT_EQ(packetOf(getRecords(*c, QStringLiteral("pv_dst_Custom"))).rowCount(), 0);
    EXPECT_EQ(refusal(*c, u"AS_GetRecords", {QStringLiteral("pv_sp_Nope"), -1, QVariant(), 0, QString(), QVariant(), QVariant()}),
              QStringLiteral("服务器没有提供者 'pv_sp_Nope'。"));
    EXPECT_EQ(refusal(*c, u"AS_GetRecords",
                      {QStringLiteral("pv_Test"), -1, QVariant(), 0, QStringLiteral("X_Load_Czy;1"), QVariant(), QVariant()}),
              QStringLiteral("提供者 pv_Test 不接受命令文本。"));
}

// GetRecordPage: pages of a result kept on the server; every row handed out
// once lets the result go, and the next page runs the procedure again.
TEST_P(Providers, LargeResultsComeInPagesOfTheResultKeptOnTheServer)
{
    const auto page = [&](qsizetype from, int count, qsizetype* total = nullptr) {
        const CallResult r = c->call(u"GetRecordPage", {QStringLiteral("pv_sp_Open"), int(from), count, QVariant()});
        if (total)
            *total = r.args.at(3).toLongLong();
        return packetOf(r);
    };
    const DataPacket all = openProc(*c, QStringLiteral("Xt_HQ_ALsjlx;1"), pairs({{QStringLiteral("@Version"), 1}}));
    ASSERT_EQ(all.rowCount(), 149);
    c->call(u"OpenProc", {QStringLiteral("Xt_HQ_ALsjlx;1"), pairs({{QStringLiteral("@Version"), 1}})});
    struct Case {
        qsizetype from;
        int count;
        qsizetype rows;
    };
    for (const Case& k : {Case{100, 60, 49}, Case{0, 50, 50}, Case{140, 50, 9}, Case{149, 10, 0}, Case{50, 50, 50}}) {
        qsizetype total = 0;
        const DataPacket rows = page(k.from, k.count, &total);
        EXPECT_EQ(total, 149);
        ASSERT_EQ(rows.rowCount(), k.rows) << k.from;
        EXPECT_EQ(rows.fields().size(), all.fields().size());
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            EXPECT_EQ(rows.row(r), all.row(k.from + r)) << k.from + r;
    }

    // The system log: an event written while the result is being read
    // shows only once the result was read to its end and runs again.
    const auto writeEvent = [&] {
        execProc(*c, QStringLiteral("Jb_HQ_RZ"),
                 pairs({{QStringLiteral("@cMode"), QStringLiteral("I")},
                        {QStringLiteral("@zdy1"), QStringLiteral("pc")},
                        {QStringLiteral("@szStrings"), QStringLiteral("分页")}}));
    };
    writeEvent();
    writeEvent();
    c->call(u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}})});
    qsizetype before = 0;
    page(0, 1, &before);
    ASSERT_GE(before, 2);
    writeEvent();
    qsizetype kept = 0;
    page(1, int(before), &kept);
    EXPECT_EQ(kept, before); // the kept result; all of it has now gone out
    qsizetype again = 0;
    const qsizetype rerun = page(0, 10000, &again).rowCount();
    EXPECT_EQ(rerun, again);
    EXPECT_EQ(again, before + 1);

    struct Refused {
        const char* provider;
        int from, count;
        const char16_t* part;
    };
    for (const Refused& k : {Refused{"pv_sp_Open", 0, 0, u"每页的行数应在 1 到 10000 之间"}, Refused{"pv_sp_Open", 0, 10001, u"每页的行数"},
                             Refused{"pv_sp_Open", -1, 10, u"起始行不能为负数"}, Refused{"pv_qry_Open", 0, 10, u"还没有准备"},
                             Refused{"pv_dst_Custom", 0, 10, u"没有可分页读取的数据"}, Refused{"pv_sp_Nope", 0, 10, u"服务器没有提供者"}}) {
        const QString text = refusal(*c, u"GetRecordPage", {QString::fromLatin1(k.provider), k.from, k.count, QVariant()});
        EXPECT_TRUE(text.contains(QString::fromUtf16(k.part))) << k.provider << " " << k.count << ": " << text.toStdString();
    }
}

// A long listing is read through a cursor of its own on the server: pages
// in any order are its rows, and the session goes on writing, in and out
// of its own transactions, while the cursor is open.
TEST_P(Providers, PagesOfAListingComeFromAnOpenCursorThatNeverHoldsUpTheSession)
{
    constexpr int kEvents = 1200;
    AccountSetDb other(*server, GetParam()); // another client of the account set
    const auto otherWrites = [&](int i) {
        other.exec(QStringLiteral("INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) VALUES (:p1, :p2, :p3, :p4, :p5)"),
                   {QStringLiteral("2026-03-05 10:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')), QStringLiteral("pc-%1").arg(i % 7),
                    kManager, QStringLiteral("管理员"), QStringLiteral("事件 %1").arg(i)});
    };
    db::inTransaction(other.c(), [&] {
        for (int i = 0; i < kEvents; ++i)
            otherWrites(i);
    });
    const QVariant listing = pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}});
    const DataPacket all = openProc(*c, QStringLiteral("Jb_HQ_RZ"), listing);
    ASSERT_EQ(all.rowCount(), kEvents);
    const auto page = [&](qsizetype from, int count, qsizetype* total) {
        const CallResult r = c->call(u"GetRecordPage", {QStringLiteral("pv_sp_Open"), int(from), count, QVariant()});
        *total = r.args.at(3).toLongLong();
        return packetOf(r);
    };
    const auto writeEvent = [&] {
        execProc(*c, QStringLiteral("Jb_HQ_RZ"),
                 pairs({{QStringLiteral("@cMode"), QStringLiteral("I")}, {QStringLiteral("@szStrings"), QStringLiteral("写入")}}));
    };
    c->call(u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), listing});
    struct Case {
        qsizetype from;
        int count;
        qsizetype rows;
    };
    for (const Case& k : {Case{0, 50, 50}, Case{1100, 500, 100}, Case{500, 300, 300}, Case{100, 50, 50}, Case{800, 400, 400}}) {
        qsizetype total = 0;
        const DataPacket rows = page(k.from, k.count, &total);
        EXPECT_EQ(total, kEvents) << k.from;
        ASSERT_EQ(rows.rowCount(), k.rows) << k.from;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            ASSERT_EQ(rows.row(r), all.row(k.from + r)) << k.from + r;
        // Between pages another client writes, and the session writes, once
        // inside a transaction of its own.
        otherWrites(0);
        writeEvent();
        c->call(u"BeginTrans");
        writeEvent();
        c->call(u"CommitTrans");
    }
    // The rows 50..99 and 150..499 have not gone out: the cursor is still
    // open. A fetch of all rows reads them from it and lets it go; the next
    // page runs the listing again, with the events written since.
    qsizetype total = 0;
    EXPECT_EQ(page(1199, 1, &total).rowCount(), 1);
    EXPECT_EQ(total, kEvents);
    EXPECT_EQ(packetOf(getRecords(*c, QStringLiteral("pv_sp_Open"))), all);
    EXPECT_EQ(page(0, 10, &total).rowCount(), 10);
    EXPECT_EQ(total, kEvents + 15);

    // The fields alone (count 0) with the parameters after the run, then
    // the rows in parts from the cursor they opened.
    c->call(u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), listing});
    const CallResult fields = getRecords(*c, QStringLiteral("pv_sp_Open"), {}, {}, {}, 0);
    EXPECT_EQ(packetOf(fields).rowCount(), 0);
    EXPECT_EQ(packetOf(fields).fieldCount(), all.fieldCount());
    EXPECT_EQ(packetValue(fields.args.at(5), QStringLiteral("@RETURN_VALUE")), QVariant(qlonglong(0)));
    execProc(*c, QStringLiteral("Jb_HQ_RZ"),
             pairs({{QStringLiteral("@cMode"), QStringLiteral("C")}})); // the session clears the log meanwhile
    const DataPacket part = packetOf(getRecords(*c, QStringLiteral("pv_sp_Open"), {}, {}, {}, 700));
    const DataPacket rest = packetOf(getRecords(*c, QStringLiteral("pv_sp_Open")));
    ASSERT_EQ(part.rowCount(), 700);
    ASSERT_EQ(rest.rowCount(), kEvents + 15 - 700);
    EXPECT_EQ(part.row(0), all.row(0));
    EXPECT_EQ(rest.row(0), all.row(700));
    // The listing runs again: the log was cleared (the clearing is itself no event).
    EXPECT_EQ(page(0, 10, &total).rowCount(), 0);
    EXPECT_EQ(total, 0);

    // A change of database lets an open cursor go (the next page runs on
    // the database now open), and so does a session that leaves.
    otherWrites(1);
    otherWrites(2);
    EXPECT_EQ(page(0, 1, &total).rowCount(), 1);
    ASSERT_EQ(total, 2);
    otherWrites(3);
    c->call(u"ChangeDB", {server->accountSet()});
    c->call(u"Login", {kManager, kManagerPassword});
    EXPECT_EQ(page(0, 1, &total).rowCount(), 1);
    EXPECT_EQ(total, 3);
    c.reset();
    c = openSession(*server, kManager);
    c->call(u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), listing});
    EXPECT_EQ(page(0, 10, &total).rowCount(), 3);
}

// GetRecordTotals: the sums of a kept result's numeric fields, from the
// database for an open cursor and from the kept rows otherwise, without
// handing out a row or running the procedure again.
TEST_P(Providers, TotalsOfAKeptResultComeFromTheServer)
{
    constexpr int kEvents = 900;
    AccountSetDb other(*server, GetParam());
    db::inTransaction(other.c(), [&] {
        for (int i = 0; i < kEvents; ++i)
            other.exec(QStringLiteral("INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) VALUES (:p1, :p2, :p3, :p4, :p5)"),
                       {QStringLiteral("2026-03-05 10:00:00"), QStringLiteral("pc"), kManager, QStringLiteral("管理员"),
                        QStringLiteral("事件 %1").arg(i)});
    });
    const auto totals = [&](const QString& provider, const QStringList& names) {
        QVariantList list;
        for (const QString& n : names)
            list.append(n);
        return c->call(u"GetRecordTotals", {provider, list}).result.toList();
    };
    const auto sumOf = [](const DataPacket& rows, int column) {
        qint64 sum = 0;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            sum += rows.value(r, column).toLongLong();
        return sum;
    };
    const QVariant listing = pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}});
    const DataPacket all = openProc(*c, QStringLiteral("Jb_HQ_RZ"), listing);
    ASSERT_EQ(all.rowCount(), kEvents);
    const int id = all.fieldIndex(u"ID");
    ASSERT_GE(id, 0);

    // The cursor: the total is the rows', names match ignoring case, and
    // the pages that follow still come from the same snapshot.
    c->call(u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), listing});
    const QVariantList cursorTotals = totals(QStringLiteral("pv_sp_Open"), {QStringLiteral("id"), QStringLiteral("ID")});
    ASSERT_EQ(cursorTotals.size(), 2);
    EXPECT_EQ(cursorTotals.at(0).toLongLong(), sumOf(all, id));
    EXPECT_EQ(cursorTotals.at(1), cursorTotals.at(0));
    execProc(*c, QStringLiteral("Jb_HQ_RZ"),
             pairs({{QStringLiteral("@cMode"), QStringLiteral("I")}, {QStringLiteral("@szStrings"), QStringLiteral("写入")}}));
    const CallResult first = c->call(u"GetRecordPage", {QStringLiteral("pv_sp_Open"), 0, 10, QVariant()});
    EXPECT_EQ(first.args.at(3).toLongLong(), kEvents);
    EXPECT_EQ(totals(QStringLiteral("pv_sp_Open"), {QStringLiteral("ID")}).at(0).toLongLong(), sumOf(all, id));

    // No rows: no sum.
    c->call(u"OpenProc",
            {QStringLiteral("Jb_HQ_RZ"),
             pairs({{QStringLiteral("@cMode"), QStringLiteral("R")},
                    {QStringLiteral("@zdy2"), QStringLiteral("2099-01-01")},
                    {QStringLiteral("@zdy3"), QStringLiteral("2099-01-02")}})});
    EXPECT_EQ(totals(QStringLiteral("pv_sp_Open"), {QStringLiteral("ID")}), QVariantList{QVariant()});

    // A result the server keeps whole: the sums of its integer fields.
    const QVariant version = pairs({{QStringLiteral("@Version"), 1}});
    const DataPacket types = openProc(*c, QStringLiteral("Xt_HQ_ALsjlx;1"), version);
    QStringList numeric;
    QList<int> columns;
    for (int f = 0; f < types.fieldCount(); ++f)
        if (types.fields().at(f).type == FieldType::Integer || types.fields().at(f).type == FieldType::SmallInt
            || types.fields().at(f).type == FieldType::LargeInt) {
            numeric.append(types.fields().at(f).name);
            columns.append(f);
        }
    ASSERT_FALSE(numeric.isEmpty());
    c->call(u"OpenProc", {QStringLiteral("Xt_HQ_ALsjlx;1"), version});
    const QVariantList kept = totals(QStringLiteral("pv_sp_Open"), numeric);
    ASSERT_EQ(kept.size(), numeric.size());
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(kept.at(i).toLongLong(), sumOf(types, columns[i])) << numeric[i].toStdString();

    struct Refused {
        const char* provider;
        const char* field;
        const char16_t* part;
    };
    c->call(u"OpenProc", {QStringLiteral("Jb_HQ_RZ"), listing});
    for (const Refused& k : {Refused{"pv_sp_Open", "NoSuch", u"结果中没有字段 NoSuch，不能合计。"},
                             Refused{"pv_sp_Open", "EVENT", u"字段 EVENT 不是数值字段，不能合计。"},
                             Refused{"pv_qry_Open", "ID", u"还没有准备"}, Refused{"pv_dst_Custom", "ID", u"没有可合计的数据"}}) {
        const QString text = refusal(*c, u"GetRecordTotals", {QString::fromLatin1(k.provider), QVariantList{QString::fromLatin1(k.field)}});
        EXPECT_TRUE(text.contains(QString::fromUtf16(k.part))) << k.provider << " " << k.field << ": " << text.toStdString();
    }
}

TEST_P(Providers, TQueryDataSetRequestsBindTheirPacketByName)
{
    // A packet in another order than the procedure's parameters: every value
    // reaches the parameter of its name.
    const QVariant packet = QVariantList{element(QStringLiteral("@strings"), QString(), 1, 3),
                                         element(QStringLiteral("@stringno"), 1025, 3), element(QStringLiteral("@Version"), 1, 3)};
    CallResult r = c->call(u"AS_Execute",
                           {QStringLiteral("DataSetProvider"), QString(), packet, queryDataSet(QStringLiteral("Xt_HQ_strid;1"))});
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@strings")), QVariant(QStringLiteral("新增")));
    EXPECT_EQ(r.args.at(2).toList().at(0).toList().at(0), QVariant(QStringLiteral("@RETURN_VALUE")));

    // An element naming no parameter is refused, naming it.
    EXPECT_EQ(refusal(*c, u"AS_Execute",
                      {QStringLiteral("DataSetProvider"), QString(), QVariantList{element(QStringLiteral("@nope"), 1, 3)},
                       queryDataSet(QStringLiteral("Xt_HQ_strid;1"))}),
              QStringLiteral("执行存储过程失败。\r\r过程 Xt_HQ_strid;1 没有参数 '@nope'。"));
    EXPECT_EQ(refusal(*c, u"AS_GetRecords",
                      {QStringLiteral("DataSetProvider"), -1, QVariant(), 0, QString(), QVariant(),
                       QVariantList{QStringLiteral("TQueryDataSet")}}),
              QStringLiteral("TQueryDataSet 请求缺少存储过程名（OwnerData 的第 2 个元素）。"));

    // In AS_GetRecords a blank text reaches the procedure as one space; text
    // with content and an empty non-text value arrive unchanged.
    auto writeEvent = [&](const QVariant& text, int type) {
        getRecords(*c, QStringLiteral("DataSetProvider"), {},
                   QVariantList{element(QStringLiteral("@cMode"), QStringLiteral("I"), 1),
                                element(QStringLiteral("@szStrings"), text, type)},
                   queryDataSet(QStringLiteral("Jb_HQ_RZ")));
    };
    writeEvent(QStringLiteral("   "), 1);
    writeEvent(QStringLiteral(" 打开 "), 1);
    writeEvent(QString(), 3);
    const DataPacket log = openProc(*c, QStringLiteral("Jb_HQ_RZ"), pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}}));
    EXPECT_EQ(column(log, QStringLiteral("EVENT")), (QStringList{QStringLiteral(" "), QStringLiteral(" 打开 "), QString()}));

    // AS_GetParams describes the named procedure.
    const QVariant params =
        c->call(u"AS_GetParams", {QStringLiteral("DataSetProvider"), queryDataSet(QStringLiteral("Xt_HQ_strid;1"))}).result;
    QStringList names;
    for (const QVariant& e : params.toList())
        names.append(e.toList().at(0).toString());
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("@RETURN_VALUE"), QStringLiteral("@Version"), QStringLiteral("@stringno"),
                           QStringLiteral("@strings")}));
    EXPECT_EQ(c->call(u"AS_RowRequest", {QStringLiteral("pv_sp_Open"), QVariant(), 1, queryDataSet(QStringLiteral("X_Load_Czy;1"))}).result,
              QVariant());
}

TEST_P(Providers, StatementsAreNamedNeverSent)
{
    // Command text names a statement; the procedure of owner data element 1 is not used.
    const DataPacket options = packetOf(
        getRecords(*c, QStringLiteral("DataSetProvider"), QStringLiteral("LoadSysOptions"), {}, queryDataSet(QStringLiteral("NotUsed;1"))));
    EXPECT_EQ(options.fieldIndex(QStringLiteral("conid")), 0);
    EXPECT_GT(options.rowCount(), 10);

    // SQL text is refused wherever a name is expected, and changes nothing.
    const QString sql = QStringLiteral("DELETE FROM SysData");
    const QString unknown = QStringLiteral("找不到语句 'DELETE FROM SysData'：服务器只执行语句目录中的语句。");
    EXPECT_EQ(refusal(*c, u"ExecuteSQL", {sql}), unknown);
    EXPECT_EQ(refusal(*c, u"OpenSQL", {sql}), unknown);
    EXPECT_EQ(refusal(*c, u"AS_Execute", {QStringLiteral("pv_qry_Execute"), sql, QVariant(), QVariant()}), unknown);
    EXPECT_EQ(refusal(*c, u"AS_GetRecords",
                      {QStringLiteral("DataSetProvider"), -1, QVariant(), 0, sql, QVariant(), queryDataSet(QStringLiteral("x"))}),
              unknown);
    EXPECT_EQ(refusal(*c, u"ExecuteProc", {QStringLiteral("P_GBL_ExecSQL"), pairs({{QStringLiteral("@szSQL"), sql}}), QVariant()}),
              unknown);
    EXPECT_EQ(sysValue(*c, QStringLiteral("VERSION2")), QStringLiteral("8800"));

    // Values travel beside the name, bound by name.
    const QVariant caption = QVariantList{element(QStringLiteral("caption"), QStringLiteral("系统日志"), 1)};
    c->call(u"OpenSQL", {QStringLiteral("GetDetailRightFlags")});
    EXPECT_EQ(refusal(*c, u"AS_GetRecords", {QStringLiteral("pv_qry_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()}),
              QStringLiteral("语句 GetDetailRightFlags 缺少参数 caption 的值。"));
    EXPECT_EQ(packetOf(getRecords(*c, QStringLiteral("pv_qry_Open"), {}, caption)).rowCount(), 0);
    // The rows changed come back in the owner data.
    EXPECT_EQ(c->call(u"AS_Execute", {QStringLiteral("pv_qry_Execute"), QStringLiteral("RecordFunctionUse"), caption, QVariant()})
                  .args.at(3)
                  .toInt(),
              1);
    c->call(u"AS_Execute",
            {QStringLiteral("pv_qry_Execute"), QStringLiteral("RecordFunctionUse"),
             QVariantList{element(QStringLiteral(":CAPTION"), QStringLiteral("系统日志"), 1),
                          element(QStringLiteral("sessionOperator"), QStringLiteral("someone else"), 1)},
             QVariant()});
    AccountSetDb db(*server, GetParam());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT num FROM B_DQ_fuc WHERE zcid = :p1 AND Fuc_no = 3020"), {kManager}).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM B_DQ_fuc")).toInt(), 1);

    // The generic statement procedure: 0 when a row came, -2 when none.
    auto exists = [&](const QString& help) {
        return execProc(*c, QStringLiteral("p_gbl_ExecSQL;1"),
                        pairs({{QStringLiteral("@szSql"), QStringLiteral("GetFunctionHelp")}, {QStringLiteral("@caption"), help}}))
            .result;
    };
    EXPECT_EQ(exists(QStringLiteral("系统日志")), QVariant(qlonglong(0)));
    EXPECT_EQ(exists(QStringLiteral("没有")), QVariant(qlonglong(-2)));
    const DataPacket keys = openProc(*c, QStringLiteral("ExecSql;1"),
                                     pairs({{QStringLiteral("@szSQL"), QStringLiteral("LoadKeySubjects")}}));
    // The 28 the client loads, the five looked up by name, the three of the
    // asset vouchers and the two advance accounts of the receipt types.
    EXPECT_EQ(keys.rowCount(), 38);
    EXPECT_EQ(column(keys, QStringLiteral("projectnameEn")).at(7), QStringLiteral("GOODS_ID")); // system account 8 is the stock account
    EXPECT_EQ(c->call(u"ExecuteSQL", {QStringLiteral("MostUsedFunctions.ClearHidden")}).result, QVariant(qlonglong(0)));
    EXPECT_EQ(c->call(u"ExecuteSQL", {QStringLiteral("LoadKeySubjects")}).result, QVariant(qlonglong(-1)));
}

INSTANTIATE_TEST_SUITE_P(Engines, Providers, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
