// System values, texts and messages, numbering, periods, the system log and
// the small look-ups, against a real server on both engines.
#include "ServerSession.h"

#include <QtCore/QDate>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace ledra;
using namespace ledra::test;

namespace {

// Each test gets its own server and a session opened as kManager, so system values, counters and
// log entries changed by one test do not reach the next. The connection is declared after the
// server and is therefore destroyed first, while the process still runs.
class Execution : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
    }
    // Calls a procedure with one name as input and reads one named output from the packet that
    // comes back as the third argument. A null output reads as an empty string.
    QString readProc(const QString& procedure, const QString& nameParam, const QString& returnParam, const QString& name)
    {
        return packetValue(execProc(*c, procedure, pairs({{nameParam, name}})).args.at(2), returnParam).toString();
    }
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
};

// ok is the result of the call itself; text is what the server put into the fifth argument.
struct Number {
    bool ok;
    QString text;
};

// As the tests below use it, work 1 asks whether the number passed in is taken, 2 reads the
// counter without moving it, and 3 advances it and returns the new number. Only work 1 needs the
// last parameter.
Number vchNumber(ServerConnection& c, int work, int billstyle, const QString& date, const QString& in = {})
{
    const CallResult r = c.call(u"GetVchNumber", {work, billstyle, date, in, QVariant()});
    return {r.result.toBool(), r.args.at(4).toString()};
}

} // namespace

TEST_P(Execution, SystemValuesOfBothSidesActAsOneStore)
{
    // The trade and finance readers call different procedures with different parameter names. They
    // must still give the same answers, whichever side holds the value and however the name is
    // spelled.
    auto trade = [&](const QString& n) {
        return readProc(QStringLiteral("X_HQ_sysvalue;1"), QStringLiteral("@szName"), QStringLiteral("@szReturn"), n);
    };
    auto finance = [&](const QString& n) {
        return readProc(QStringLiteral("Xt_getsysvalue_cw;1"), QStringLiteral("@prm_Name"), QStringLiteral("@prm_Return"), n);
    };
    auto setCW = [&](const QString& n, const QString& v) {
        execProc(*c, QStringLiteral("X_SET_sysvalue1CW;1"), pairs({{QStringLiteral("@szName"), n}, {QStringLiteral("@szValue"), v}}));
    };
    EXPECT_EQ(trade(QStringLiteral("version2")), QStringLiteral("8800"));
    EXPECT_EQ(finance(QStringLiteral("VERSION2")), QStringLiteral("8800"));
    EXPECT_EQ(trade(QStringLiteral("NoSuchValue")), QString());

    setCW(QStringLiteral("Period"), QStringLiteral("3")); // the value lives on one side only
    EXPECT_EQ(trade(QStringLiteral("period")), QStringLiteral("3"));
    setCW(QStringLiteral("OpenPeriod"), QStringLiteral("2")); // written under one spelling, read under another
    EXPECT_EQ(finance(QStringLiteral("Openperiod")), QStringLiteral("2"));
    // Written through the method, read back in lower case, then overwritten through a procedure in
    // upper case. The finance reader must see the second text.
    c->call(u"SetSysValue", {QStringLiteral("FormulaPrice1"), QStringLiteral("甲")});
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("formulaprice1")}).result, QVariant(QStringLiteral("甲")));
    execProc(*c, QStringLiteral("X_SET_sysvalue1;1"),
             pairs({{QStringLiteral("@szName"), QStringLiteral("FORMULAPRICE1")}, {QStringLiteral("@szValue"), QStringLiteral("乙")}}));
    EXPECT_EQ(finance(QStringLiteral("FormulaPrice1")), QStringLiteral("乙"));
    // Looks into the account set's database directly, past the server. Three spellings were used,
    // yet there must be one row in SysData and none in the finance table; a second row would let
    // the two sides drift apart.
    AccountSetDb db(*server, GetParam());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM SysData WHERE lower(SubName) = 'formulaprice1'")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Xb_xtdata_cw WHERE lower(SubName) = 'formulaprice1'")).toInt(), 0);

    // Options, texts and messages.
    EXPECT_EQ(c->call(u"CheckSysCon", {13}).result, QVariant(true));
    EXPECT_EQ(c->call(u"CheckSysCon", {7}).result, QVariant(false));
    EXPECT_EQ(c->call(u"CheckSysCon", {199}).result, QVariant(false)); // no such option: "@bStat" null
    EXPECT_EQ(c->call(u"GetStrings", {1, 1025}).result, QVariant(QStringLiteral("新增")));
    EXPECT_EQ(c->call(u"GetMessages", {1, 1}).result, QVariant(QStringLiteral("数据库未能查询到符合条件的记录，请选择其他条件查询！")));
    // An unknown message number gives an empty text, not an error.
    EXPECT_EQ(c->call(u"GetMessages", {1, 999999}).result, QVariant(QString()));
    EXPECT_EQ(readProc(QStringLiteral("X_HQ_xxbymc;1"), QStringLiteral("@mesg_mc"), QStringLiteral("@messages"),
                       QStringLiteral("LANG_MSG_MESSAGE1")),
              QStringLiteral("数据库未能查询到符合条件的记录，请选择其他条件查询！"));
    // This call only prepares the records; the AS_GetRecords call after it fetches them under the
    // name pv_sp_Open. The order matters, because GetAllDataType below leaves its own records
    // under the same name.
    c->call(u"GetAllButtonType", {1});
    const DataPacket buttons = packetOf(
        c->call(u"AS_GetRecords", {QStringLiteral("pv_sp_Open"), QVariant(), QVariant(), 0, QString(), QVariant(), QVariant()}));
    // Checks the position of the column, not just that it exists: a new column put in front of it
    // would fail here.
    EXPECT_EQ(buttons.fieldIndex(QStringLiteral("KJFS")), 4);
    EXPECT_GT(buttons.rowCount(), 100);
    c->call(u"GetAllDataType", {1});
    EXPECT_EQ(packetOf(getRecords(*c, QStringLiteral("pv_sp_Open"))).fieldIndex(QStringLiteral("ParamName")), 2);
    EXPECT_EQ(readProc(QStringLiteral("X_HQ_strbymc;1"), QStringLiteral("@str_mc"), QStringLiteral("@strings"),
                       QStringLiteral("没有这个名字")),
              QString());
    const DataPacket billNames = openProc(*c, QStringLiteral("X_HQ_allbillstyle"), pairs({{QStringLiteral("@Version"), 1}}));
    EXPECT_TRUE(column(billNames, QStringLiteral("dis_fsName")).contains(QStringLiteral("收款单")));
    EXPECT_EQ(c->call(u"GetVchPrefix", {4}).result, QVariant(QStringLiteral("SK")));
    EXPECT_EQ(c->call(u"GetVchPrefix", {9999}).result, QVariant(QString()));
    EXPECT_EQ(c->call(u"GetColNames", {QStringLiteral("FrmNone")}).result, QVariant(QString()));
    // The column names are one string with a separator after each name, and the server must hand
    // it back unchanged.
    db.exec(QStringLiteral("INSERT INTO Xt_colmc (Frm_mc, Col_Value) VALUES ('FrmA', :p1)"), {QStringLiteral("名称@#*数量@#*")});
    EXPECT_EQ(c->call(u"GetColNames", {QStringLiteral("FrmA")}).result, QVariant(QStringLiteral("名称@#*数量@#*")));
    // The entry has no account yet and answers with an empty string; once the update below fills
    // acid, the same call returns it.
    EXPECT_EQ(c->call(u"GetATypeID", {2}).result, QVariant(QString()));
    db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = '0000100001' WHERE dbxm_no = 2"));
    EXPECT_EQ(c->call(u"GetATypeID", {2}).result, QVariant(QStringLiteral("0000100001")));
    const QDateTime now = c->call(u"GetDatabaseDate").result.toDateTime();
    // The absolute value allows the server's clock to run ahead or behind, by less than two
    // minutes.
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_P(Execution, WithoutADatabaseTheWrappersAnswerEmpty)
{
    // Unlike the fixture's session, this one has chosen no account set, so there is no database to
    // ask.
    auto bare = server->connect();
    struct Case {
        const char16_t* method;
        QVariantList args;
        QVariant expected;
    };
    // These methods answer with the empty value of their result type instead of an error. Log-in
    // gives false even with the right password, since nothing can confirm it.
    const Case cases[] = {
        {u"Login", {kManager, kManagerPassword}, false},
        {u"GetSysValue", {QStringLiteral("VERSION2")}, QString()},
        {u"GetMessages", {1, 1}, QString()},
        {u"GetStrings", {1, 1025}, QString()},
    };
    for (const Case& k : cases)
        EXPECT_EQ(bare->call(k.method, k.args).result, k.expected) << QString::fromUtf16(k.method).toStdString();
    // A procedure called directly has no such empty answer and is refused with a message.
    EXPECT_EQ(refusal(*bare, u"ExecuteProc", {QStringLiteral("GetSysValue;1"), QVariant(), QVariant()}),
              QStringLiteral("服务器没有连接到数据库。"));
}

TEST_P(Execution, NamesByIdAndTheBaseSelectionsOfTheKinds)
{
    // The first argument is a parameter name that selects the kind of record; its case does not
    // matter, as the two spellings here and below show.
    EXPECT_EQ(c->call(u"GetFullNameByID", {QStringLiteral("@SZCCID"), QStringLiteral("9999900001")}).result,
              QVariant(QStringLiteral("代销业务仓库")));
    AccountSetDb db(*server, GetParam());
    db.exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000000001', '00000', 1, '01', '主仓库')"));
    EXPECT_EQ(c->call(u"GetFullNameByID", {QStringLiteral("@szccid"), QStringLiteral("0000000001")}).result,
              QVariant(QStringLiteral("主仓库")));
    // A known kind with an id that has no record gives an empty name, while an unknown kind, in
    // the next check, is an error that names the procedure and the parameter.
    EXPECT_EQ(c->call(u"GetFullNameByID", {QStringLiteral("@szscid"), QStringLiteral("0000100001")}).result, QVariant(QString()));
    EXPECT_EQ(refusal(*c, u"GetFullNameByID", {QStringLiteral("@szNoSuchKind"), QStringLiteral("0000100001")}),
              QStringLiteral("过程 Jb_HQ_wh_mcid;1 没有参数 '@szNoSuchKind'。"));
    // The leading 10 selects the stores, and "00000" is the parent whose children are wanted, the
    // same value as Pid in the row inserted above.
    const QVariantList select{10,        QString(), QString(), QStringLiteral("00000"), QString(),
                              QString(), QString(), 0,         QVariantList{},          QString()};
    EXPECT_EQ(c->call(u"BaseSelect", select).result, QVariant(true));
    // Only the inserted store is expected. The consignment store 9999900001, whose name was read
    // above, must not appear in the selection.
    EXPECT_EQ(column(packetOf(getRecords(*c, QStringLiteral("pv_sp_BaseSelect"))), QStringLiteral("wh_mc")),
              QStringList{QStringLiteral("主仓库")});
    // A copy with another kind, 30, must also be accepted; its records are not looked at.
    QVariantList beyond = select;
    beyond[0] = 30;
    EXPECT_EQ(c->call(u"BaseSelect", beyond).result, QVariant(true));
}

TEST_P(Execution, PriceTrackAndTheGatheringDateOfABill)
{
    AccountSetDb db(*server, GetParam());
    // Prices are stored as integers with eight decimal places: 120000000000 is 1200, 99000000000
    // is 990 and 150000000 is 1.5. The checks on the track below expect these decoded values.
    db.exec(
        QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, ysPrice1, ysPrice6, Price9, zjPrice, JG_90) "
                       "VALUES ('0000000001', '00000', 1, '01', '打印机', 120000000000, 99000000000, 150000000, 80000000000, 250000000)"));
    // The prices of this partner for these goods: 81000000000 is 810 and the rate 95000000 is
    // 0.95. The zero must come back as 0 and not be replaced by another price.
    db.exec(QStringLiteral(
        "INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('0000000001', '0000000009', 81000000000, 0, 95000000)"));
    // Quantities have eight decimals and totals four. Store 1 has an empty row and one of 4 units
    // worth 330; store 2 has 1 unit worth 90.
    db.exec(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, total) VALUES ('0000000001', '0000000001', 0, 0), "
                           "('0000000001', '0000000001', 400000000, 3300000), ('0000000001', '0000000002', 100000000, 900000)"));
    // The stock over all stores is 5 units worth 420, the sum of the rows above.
    db.exec(QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('0000000001', 500000000, 4200000)"));
    // Returns the fourth argument, which the server fills with the track. The call must report
    // success even when the goods are unknown.
    auto track = [&](const QString& partner, const QString& goods, const QString& store) {
        const CallResult r = c->call(u"GetPriceTrack", {partner, goods, store, QVariant()});
        EXPECT_EQ(r.result, QVariant(true));
        return r.args.value(3).toList();
    };
    QVariantList t = track(QStringLiteral("0000000009"), QStringLiteral("0000000001"), QStringLiteral("0000000002"));
    // The track is a list read by position, so its length has to be right before any element is
    // indexed.
    ASSERT_EQ(t.size(), 20);
    EXPECT_EQ(t[0].toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(t[2].toString(), QStringLiteral("打印机"));
    // The query names store 2, whose own cost would be 90. The answer of 84 shows that in the
    // default mode the store plays no part in the cost.
    EXPECT_DOUBLE_EQ(t[3].toDouble(), 84); // 420 over 5 in all stores
    EXPECT_DOUBLE_EQ(t[4].toDouble(), 1200);
    EXPECT_DOUBLE_EQ(t[9].toDouble(), 990);
    EXPECT_DOUBLE_EQ(t[12].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(t[13].toDouble(), 810);
    EXPECT_DOUBLE_EQ(t[16].toDouble(), 0.95);
    EXPECT_DOUBLE_EQ(t[15].toDouble(), 0);
    EXPECT_DOUBLE_EQ(t[17].toDouble(), 800);
    EXPECT_DOUBLE_EQ(t[19].toDouble(), 2.5);
    // Each store its own cost: the store's first row with stock.
    db.exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'usesamecostmode'"));
    // The update above changes an existing row in whatever case its name is stored, and this
    // insert adds one only when there is none. Together they leave the option at 1 either way.
    db.exec(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) SELECT 'UseSameCostMode', '1' "
                           "WHERE NOT EXISTS (SELECT 1 FROM Xb_xtdata_cw WHERE lower(SubName) = 'usesamecostmode')"));
    // Store 1's first row holds quantity 0 and cannot give a cost, so it is passed over: 330 / 4 =
    // 82.5.
    EXPECT_DOUBLE_EQ(track(QStringLiteral("0000000009"), QStringLiteral("0000000001"), QStringLiteral("0000000001"))[3].toDouble(), 82.5);
    // An unknown goods: the texts stay empty, the call still succeeds.
    t = track(QString(), QStringLiteral("0000000077"), QString());
    EXPECT_EQ(t[0].toString(), QString());
    EXPECT_DOUBLE_EQ(t[3].toDouble(), 0);

    db.exec(QStringLiteral("INSERT INTO sd_lead (billstyle, Date, DJSJ_RQ) VALUES (11, '2026-03-01', '2026-04-01')"));
    // The database assigns the id, and the bill just inserted has the highest one. For the same
    // reason dcode + 1 below belongs to no bill.
    const qlonglong dcode = db.scalar(QStringLiteral("SELECT max(dcode) FROM sd_lead")).toLongLong();
    EXPECT_EQ(c->call(u"ForceCloseExpireAr", {int(dcode)}).result, QVariant(true));
    // The date is cleared; null and empty text both read as an empty string here.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DJSJ_RQ FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), QString());
    EXPECT_EQ(c->call(u"ForceCloseExpireAr", {int(dcode + 1)}).result, QVariant(false));
}

TEST_P(Execution, BillNumbersFollowTheRulesAndTheirCounters)
{
    AccountSetDb db(*server, GetParam());
    // Changes a numbering rule in the running session; it must take effect at the very next call
    // for a number.
    auto rule = [&](const QString& name, const QString& v) { c->call(u"SetSysValue", {name, v}); };
    const QString day = QStringLiteral("2026-03-05");

    // Yearly per type (the default): DJBH_Max.
    EXPECT_EQ(vchNumber(*c, 2, 11, day).text, QStringLiteral("0"));
    // Work 3 moves the counter from 0 to 1. The April call then gets 2, since a yearly sequence
    // does not start over with the month, and reading with work 2 leaves it at 2.
    EXPECT_EQ(vchNumber(*c, 3, 11, day).text, QStringLiteral("1"));
    EXPECT_EQ(vchNumber(*c, 3, 11, QStringLiteral("2026-04-01")).text, QStringLiteral("2"));
    EXPECT_EQ(vchNumber(*c, 2, 11, day).text, QStringLiteral("2"));
    // Another bill type has its own counter, untouched by the numbers given to type 11.
    EXPECT_EQ(vchNumber(*c, 2, 34, day).text, QStringLiteral("0"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DJBH_Max FROM Xb_billstyle WHERE billstyle = 11")).toInt(), 2);

    // Daily and monthly sequences of a type.
    rule(QStringLiteral("SNLex3"), QStringLiteral("2"));
    // The daily sequence starts at 1 although the yearly one already stands at 2: each rule counts
    // for itself.
    EXPECT_EQ(vchNumber(*c, 3, 11, day).text, QStringLiteral("1"));
    EXPECT_EQ(vchNumber(*c, 3, 11, day).text, QStringLiteral("2"));
    // The next day has given out nothing yet, so reading its counter yields 0.
    EXPECT_EQ(vchNumber(*c, 2, 11, QStringLiteral("2026-03-06")).text, QStringLiteral("0"));
    rule(QStringLiteral("SNLex3"), QStringLiteral("1"));
    // Under the monthly rule March starts at 1 again, in spite of the two daily numbers already
    // taken on that date. The 31st shares this counter; April has its own.
    EXPECT_EQ(vchNumber(*c, 3, 11, day).text, QStringLiteral("1"));
    EXPECT_EQ(vchNumber(*c, 2, 11, QStringLiteral("2026-03-31")).text, QStringLiteral("1"));
    EXPECT_EQ(vchNumber(*c, 2, 11, QStringLiteral("2026-04-01")).text, QStringLiteral("0"));

    // One sequence for all bills: SNMax.
    rule(QStringLiteral("SNLex1"), QStringLiteral("1"));
    // SNLex3 still asks for monthly numbers, but SNLex1 goes before it. Types 11 and 34 now draw
    // from the same sequence and get 1 and 2.
    EXPECT_EQ(vchNumber(*c, 3, 11, day).text, QStringLiteral("1"));
    EXPECT_EQ(vchNumber(*c, 3, 34, day).text, QStringLiteral("2"));
    EXPECT_EQ(c->call(u"GetSysValue", {QStringLiteral("SNMax")}).result, QVariant(QStringLiteral("2")));

    // Whether a number is taken: no bill tables yet, so none is.
    const Number taken = vchNumber(*c, 1, 11, QStringLiteral("0"), QStringLiteral("XS-2026-00001"));
    EXPECT_TRUE(taken.ok);
    // The answer comes as text in the number's place; ok says only that the question could be
    // answered.
    EXPECT_EQ(taken.text, QStringLiteral("NO"));
    // The empty number of a type without a number format is never taken.
    for (const QString& empty : {QString(), QStringLiteral("  ")}) {
        const Number none = vchNumber(*c, 1, 11, QStringLiteral("0"), empty);
        EXPECT_TRUE(none.ok);
        EXPECT_EQ(none.text, QStringLiteral("NO"));
    }
    // An unknown work value is reported through the result and not as an exception.
    const Number unknownMode = vchNumber(*c, 7, 11, day);
    EXPECT_FALSE(unknownMode.ok);
}

TEST_P(Execution, ConcurrentSessionsNeverGetTheSameNumber)
{
    // Four sessions with 25 requests each ask for 100 numbers of the same type and period, so all
    // of them compete for one counter.
    constexpr int kSessions = 4;
    constexpr int kEach = 25;
    std::vector<std::unique_ptr<ServerConnection>> sessions;
    for (int i = 0; i < kSessions; ++i)
        sessions.push_back(openSession(*server, kManager));
    // Sized before the threads start, so no element moves later. Each thread appends only to its
    // own list and uses only its own session, which is why neither needs a lock; the failure count
    // is shared and therefore atomic.
    std::vector<std::vector<int>> got(kSessions);
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kSessions; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            for (int k = 0; k < kEach; ++k) {
                try {
                    const Number n = vchNumber(*sessions[i], 3, 11, QStringLiteral("2026-03-05"));
                    // A refused request is recorded as -1. It would then be the smallest value in
                    // the set and fail the check for 1 below.
                    got[i].push_back(n.ok ? n.text.toInt() : -1);
                } catch (...) {
                    // An exception must not leave the thread's function, as that would end the
                    // whole test program. It is counted here and checked after the threads have
                    // finished.
                    ++failures;
                }
            }
        }));
        threads.back()->start();
    }
    // Waiting for every thread comes before any reading of the lists they fill.
    for (auto& t : threads)
        t->wait();
    EXPECT_EQ(failures.load(), 0);
    std::set<int> all;
    for (const auto& v : got)
        all.insert(v.begin(), v.end());
    // A set drops duplicates. A hundred distinct values with 1 as the smallest and 100 as the
    // largest mean that each number was given out exactly once, with no gaps.
    EXPECT_EQ(all.size(), size_t(kSessions * kEach));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kSessions * kEach);
    // The stored counter agrees with the last number given out.
    EXPECT_EQ(vchNumber(*c, 2, 11, QStringLiteral("2026-03-05")).text, QString::number(kSessions * kEach));
}

TEST_P(Execution, PeriodsComeFromTheCalendarOrTheCalendarMonths)
{
    // Returns the result, the period, the begin date and the end date as texts. Mode 1 gives the
    // current period, 2 finds the period of a date, and 3 finds the dates of a period.
    auto periods = [&](const char* proc, int mode, int period, const QString& date) {
        const CallResult r = execProc(*c, QString::fromLatin1(proc),
                                      pairs({{QStringLiteral("@lMode"), mode},
                                             {QStringLiteral("@lPeriod"), period},
                                             {QStringLiteral("@szBeginDate"), date},
                                             {QStringLiteral("@szEndDate"), QString()}}));
        const QVariant out = r.args.at(2);
        return QStringList{r.result.toString(), packetValue(out, QStringLiteral("@lPeriod")).toString(),
                           packetValue(out, QStringLiteral("@szBeginDate")).toString(),
                           packetValue(out, QStringLiteral("@szEndDate")).toString()};
    };
    // Mode 3 gets only a period number, so the year has to come from this value: period 2 of 2026
    // ends on the 28th.
    c->call(u"SetSysValue", {QStringLiteral("CurrentYear"), QStringLiteral("2026")});
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 3, 2, {}), (QStringList{"0", "2", "2026-02-01", "2026-02-28"}));
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 2, 0, QStringLiteral("2026-07-15")).mid(0, 2), (QStringList{"0", "7"}));
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 1, 0, {}), (QStringList{"0", "1", "2026-01-01", "2026-01-31"})); // "Period" 1
    // The second procedure follows JxcPeriod and not Period, which still gives 1. A value of 13 is
    // held to 12, the last month.
    c->call(u"SetSysValue", {QStringLiteral("JxcPeriod"), QStringLiteral("13")});
    EXPECT_EQ(periods("X_HQ_Pidorday_suc;1", 1, 0, {}).mid(0, 2), (QStringList{"0", "12"}));

    AccountSetDb db(*server, GetParam());
    // Once the calendar has rows, they replace the calendar months. These periods run from the
    // 15th to the 14th.
    db.exec(QStringLiteral(
        "INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (1, '2026-01-15', '2026-02-14'), (2, '2026-02-15', '2026-03-14')"));
    // The last day belongs to its period: February 14 falls in period 1, where the calendar month
    // would have given 2.
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 2, 0, QStringLiteral("2026-02-14")).mid(0, 2), (QStringList{"0", "1"}));
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 3, 2, {}), (QStringList{"0", "2", "2026-02-15", "2026-03-14"}));
    // A date outside every row gives -1 and period 0, with no return to calendar months; a period
    // number missing from the calendar, below, fails in the same way.
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 2, 0, QStringLiteral("2027-01-01")).mid(0, 2), (QStringList{"-1", "0"}));
    EXPECT_EQ(periods("X_HQ_Pidorday;1", 3, 5, {}).first(), QStringLiteral("-1"));
}

TEST_P(Execution, TheSystemLogKeepsTheServersTimeAndTheSessionsOperator)
{
    // Gives the refusal's text, or an empty string when the entry was accepted.
    auto write = [&](const QString& proc, QVariant inputs) { return refusal(*c, u"ExecuteProc", {proc, inputs, QVariant()}); };
    // The date and the operator's name sent here are both false on purpose. The log must show the
    // server's own date and the name belonging to the session, as the checks on the list confirm.
    EXPECT_EQ(write(QStringLiteral("X_HQ_XTRZ"),
                    pairs({{QStringLiteral("@Mode"), QStringLiteral("I")},
                           {QStringLiteral("@Date"), QStringLiteral("1999/01/01 00:00:00")},
                           {QStringLiteral("@HostName"), QStringLiteral("pc-7")},
                           {QStringLiteral("@etionID"), kManager},
                           {QStringLiteral("@etion"), QStringLiteral("冒名")},
                           {QStringLiteral("@Event"), QStringLiteral("进入系统日志!")}})),
              QString());
    // The session belongs to kManager, so an entry under another operator's id is refused. It must
    // leave no row either: the list below holds only the two accepted events.
    EXPECT_EQ(write(QStringLiteral("X_HQ_XTRZ"),
                    pairs({{QStringLiteral("@Mode"), QStringLiteral("I")}, {QStringLiteral("@etionID"), QStringLiteral("0000000002")}})),
              QStringLiteral("操作员 0000000002 不是本次登录的操作员，不能替其操作。"));
    // The second log procedure takes the host name in @zdy1 and is given no operator at all; the
    // session supplies it.
    EXPECT_EQ(write(QStringLiteral("Jb_HQ_RZ"),
                    pairs({{QStringLiteral("@cMode"), QStringLiteral("I")},
                           {QStringLiteral("@zdy1"), QStringLiteral("pc-8")},
                           {QStringLiteral("@szStrings"), QStringLiteral("导出")}})),
              QString());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    auto list = [&](const QString& from, const QString& to) {
        return openProc(*c, QStringLiteral("Jb_HQ_RZ"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("R")},
                               {QStringLiteral("@zdy2"), from},
                               {QStringLiteral("@zdy3"), to}}));
    };
    // The upper bound is written with slashes and the lower one with dashes; both forms have to be
    // understood. Using today for both also shows that the range includes its last day.
    const DataPacket log = list(today, QString(today).replace(u'-', u'/'));
    EXPECT_EQ(column(log, QStringLiteral("EVENT")), (QStringList{QStringLiteral("进入系统日志!"), QStringLiteral("导出")}));
    EXPECT_EQ(column(log, QStringLiteral("HOSTNAME")), (QStringList{QStringLiteral("pc-7"), QStringLiteral("pc-8")}));
    EXPECT_EQ(column(log, QStringLiteral("etion")), (QStringList{QStringLiteral("管理员"), QStringLiteral("管理员")}));
    EXPECT_TRUE(column(log, QStringLiteral("DATE")).first().startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(list(QStringLiteral("2000-01-01"), QStringLiteral("2000-12-31")).rowCount(), 0);
    // Clearing without any bound removes every entry and writes none of its own, so the list that
    // follows is empty.
    EXPECT_EQ(write(QStringLiteral("Jb_HQ_RZ"), pairs({{QStringLiteral("@cMode"), QStringLiteral("C")}})), QString());
    EXPECT_EQ(list({}, {}).rowCount(), 0);

    // The periodic call records the operator's activity.
    c->call(u"exectimes", {1});
    AccountSetDb db(*server, GetParam());
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT LastActive FROM B_ZYqx WHERE zcid = :p1"), {kManager})
                    .toString()
                    .startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
}

TEST_P(Execution, ClearingTheLogRemovesTheExportedEventsAndNoLaterOnes)
{
    // Returns the refusal's text, which lets the test tell a rejected clearing from one that was
    // accepted and removed nothing.
    auto exec = [&](QVariant inputs) { return refusal(*c, u"ExecuteProc", {QStringLiteral("Jb_HQ_RZ"), inputs, QVariant()}); };
    auto event = [&](const QString& text) {
        return exec(pairs({{QStringLiteral("@cMode"), QStringLiteral("I")}, {QStringLiteral("@szStrings"), text}}));
    };
    auto list = [&] { return openProc(*c, QStringLiteral("Jb_HQ_RZ"), pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}})); };
    ASSERT_EQ(event(QStringLiteral("甲")), QString());
    ASSERT_EQ(event(QStringLiteral("乙")), QString());
    const DataPacket exported = list();
    // Entries are listed in the order written, so the last id marks the end of what the export has
    // seen.
    const QString lastId = column(exported, QStringLiteral("ID")).last();
    ASSERT_EQ(event(QStringLiteral("导出之后")), QString()); // written after the export: it stays
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // A bad bound is refused and clears nothing.
    EXPECT_TRUE(exec(pairs({{QStringLiteral("@cMode"), QStringLiteral("C")}, {QStringLiteral("@zdy1"), QStringLiteral("1 OR 1=1")}}))
                    .contains(u"@zdy1"));
    // All three events are still there: the two exported ones and the later one.
    EXPECT_EQ(list().rowCount(), 3);
    // A range that holds nothing of today clears nothing.
    EXPECT_EQ(exec(pairs({{QStringLiteral("@cMode"), QStringLiteral("C")},
                          {QStringLiteral("@zdy1"), lastId},
                          {QStringLiteral("@zdy2"), QStringLiteral("2000-01-01")},
                          {QStringLiteral("@zdy3"), QStringLiteral("2000-12-31")}})),
              QString());
    // The id bound alone would have matched two entries. Nothing went, so an entry must meet both
    // the id bound and the date range to be removed.
    EXPECT_EQ(list().rowCount(), 3);
    // The date range covers all three entries, leaving the id bound to decide. It includes lastId
    // itself, so both exported events go and only the later one stays.
    EXPECT_EQ(exec(pairs({{QStringLiteral("@cMode"), QStringLiteral("C")},
                          {QStringLiteral("@zdy1"), lastId},
                          {QStringLiteral("@zdy2"), today},
                          {QStringLiteral("@zdy3"), today}})),
              QString());
    EXPECT_EQ(column(list(), QStringLiteral("EVENT")), QStringList{QStringLiteral("导出之后")});
}

// Every test runs once on each engine, with the engine's label as the last part of its name.
INSTANTIATE_TEST_SUITE_P(Engines, Execution, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
