// The forms' shared routines on the program's data module against a real
// server: result codes and their messages, the system-log row, period and
// name look-ups, the standard questions, the settle date, and the local
// tables with the grids' column widths.
#include "client/ClientFixture.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "common/dbase/DATABASEFILE.h"
#include "common/format/FileRoutines.h"
#include "common/misc/AccountTexts.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "session/services/ResultCodes.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <map>

using namespace ledra;
using namespace ledra::forms;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;
using ledra::test::TestEngine;

namespace {

// Serves the routines from fixed answers, for the rules that need no server.
class FixedCalls : public DataModuleCalls {
public:
    // One map serves both ReadSysValue and ReadSysValueCW, and SetSysValueCW writes to it too. A
    // name that was not set reads as an empty string, because operator[] creates the entry.
    std::map<QString, QString> values;
    std::map<int, QString> messages;
    QString GetServerMessage(int number) override { return messages[number]; }
    QString ReadSysValue(const QString& name) override { return values[name]; }
    QString ReadSysValueCW(const QString& name) override { return values[name]; }
    void SetSysValueCW(const QString& name, const QString& value) override { values[name] = value; }
    // Period dates, procedures and statements give fixed empty answers, so routines that need rows
    // are tested through FormServices instead.
    bool GetPeriodDates(int, QString&, QString&) override { return false; }
    int ExecProc(const QString&, const QStringList&, const QVariantList&) override { return 0; }
    int OpenProcData(const QString&, const QStringList&, const QVariantList&, DataPacket&) override { return 0; }
    QVariant SQLFirstValue(const QString&, const Values&) override { return {}; }
    QDate LoginDate() const override { return QDate(2026, 3, 9); }
    QString LoginOperatorId() const override { return QStringLiteral("0000000001"); }
    QString LoginOperatorName() const override { return QStringLiteral("管理员"); }
};

} // namespace

// Three outcomes are told apart: pass in silence, fail in silence (-130) and fail with one
// message. Codes from 0 pass up to 1000000000, while 1000000001 fails. Being negative is not
// enough to fail, as -108 shows. A failing code without a text of its own, such as -5 or -202,
// shows its number.
TEST(ResultCodes, SuccessSilentFailureAndTheMessageOfEachCode)
{
    ScriptedMessages messages;
    FixedCalls dm;
    dm.messages[2155] = QStringLiteral("提示");
    struct Case {
        qint64 code;
        bool passes;
        const char* shown; // nullptr: no message
    };
    const Case cases[] = {
        {0, true, nullptr},
        {7, true, nullptr},
        {1000000000, true, nullptr},
        {-108, true, nullptr},
        {-130, false, nullptr},
        {1000000001, false, "1000000001"},
        {-5, false, "-5"},
        {-1, false, "数据库未能查询到符合条件的记录，请选择其他条件查询！"},
        {-2, false, "数据库操作失败，或查询不到相应的数据！"},
        {-113, false, "审核与制单不能为同一人！"},
        {-126, false, "本月有凭证，不能反结账"},
        {-190, false, "凭证辅助核算项目——“结算方式”所需数据未输入，不能进行审核！"},
        {-201, false, "被红冲凭证的不能进行反记账操作！"},
        {-202, false, "-202"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        EXPECT_EQ(CheckResultCode(c.code, dm), c.passes) << c.code;
        if (!c.shown) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.code << ": " << messages.all().toStdString();
            continue;
        }
        // This has to stop the test when no message came, since the next lines index the first
        // entry.
        ASSERT_EQ(messages.shown.size(), 1) << c.code << " shows its message once";
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.shown));
        EXPECT_EQ(messages.shown[0].kind, TMsgKind::mkInformation);
        EXPECT_EQ(messages.shown[0].buttons, TMsgButtons(TMsgButton::mbtOK));
    }
    // The plain form takes the data module's message routine for the caption.
    QList<int> asked;
    // The recorded list shows that the callback is asked once, for the caption alone. The text for
    // -11 is not requested through it.
    EXPECT_FALSE(CheckResultCode(-11, [&](int n) {
        asked.append(n);
        return QStringLiteral("提示");
    }));
    EXPECT_EQ(asked, QList<int>{kResultCodeCaptionMessage});
}

TEST(SharedQuestions, SettleDateAndExpenseAccountWithoutServer)
{
    ScriptedMessages messages;
    FixedCalls dm;
    struct Case {
        const char* stored;
        const char* read;
    };
    // Only the zero-padded form comes back as stored. An empty value, 2026-3-1 and the same date
    // between spaces all read as 1800-01-01, so callers get a well-formed date in every one of
    // these cases.
    const Case cases[] = {{"", "1800-01-01"}, {"2026-3-1", "1800-01-01"}, {"  2026-3-1  ", "1800-01-01"}, {"2026-03-01", "2026-03-01"}};
    for (const Case& c : cases) {
        dm.values[QStringLiteral("RPSettleDate")] = QString::fromUtf8(c.stored);
        EXPECT_EQ(GetRPSettleDate(dm), QString::fromUtf8(c.read)) << c.stored;
    }
    // The year comes from the fixed login date, 2026-03-09, and not from the clock of the machine.
    EXPECT_EQ(LoginYear(dm), 2026);

    dm.messages[kNotExpenseAccountMessage] = QStringLiteral("只能选择费用类科目！");
    EXPECT_TRUE(forms::IsExpenseAccountId(dm, u"000040000700001"));
    // An empty id passes without a message, so a field left blank is not refused. Only the account
    // under another class, 0000100001, brings up the stored text.
    EXPECT_TRUE(forms::IsExpenseAccountId(dm, u""));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(forms::IsExpenseAccountId(dm, u"0000100001"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("只能选择费用类科目！"));
}

// Gives each test its own server and logged-in client on the engine under test. The services
// object is built on the client's data module, so client is declared before dm and is destroyed
// after it.
class FormServices : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        client->logIn();
        dm = std::make_unique<client::DataModuleServices>(*client->dm);
    }
    // Opens the server's own database folder directly, so tests can prepare or inspect rows
    // without passing through the server's checks.
    std::unique_ptr<db::Engine> engine() const
    {
        return db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
    }
    // The temporary engine and connection live until the end of the statement and go in reverse
    // order, so the connection is gone before the engine that made it.
    void exec(const QString& sql) { engine()->connect(client->server->accountSet())->execute(sql); }
    // Returns the first column only, as text. Without rows the list is empty, which is why callers
    // take value(0): it gives an empty string where at(0) would fail.
    QStringList rows(const QString& sql)
    {
        // The order of declaration matters: the query is destroyed first, then the connection,
        // then the engine they depend on.
        const auto e = engine();
        auto c = e->connect(client->server->accountSet());
        db::SqlQuery q(*c, sql);
        q.exec();
        QStringList out;
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<client::DataModuleServices> dm;
    ScriptedMessages messages;
};

// Names each instance after its engine, so a failure tells which database it happened on.
std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

TEST_P(FormServices, SysLogRowOfEnteringAndLeavingAModule)
{
    EXPECT_EQ(moduleEventText(true, QStringLiteral("凭证查询")), QStringLiteral("进入凭证查询!"));
    ASSERT_TRUE(WriteSysLog(*dm, moduleEventText(true, QStringLiteral("凭证查询"))));
    ASSERT_TRUE(WriteSysLog(*dm, moduleEventText(false, QStringLiteral("凭证查询"))));
    // The whole table is compared, so this also requires that logging in leaves no row of its own
    // here. Sorting by ID gives the order of writing.
    EXPECT_EQ(rows(QStringLiteral("SELECT EVENT FROM Xt_SysLog ORDER BY ID")),
              (QStringList{QStringLiteral("进入凭证查询!"), QStringLiteral("退出凭证查询!")}));
    // WriteSysLog was given only the event text, so the operator's id and name must come from the
    // login.
    EXPECT_EQ(rows(QStringLiteral("SELECT etionID FROM Xt_SysLog")).value(0), QStringLiteral("0000000001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT etion FROM Xt_SysLog")).value(0), QStringLiteral("管理员"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

TEST_P(FormServices, PeriodNumberRangeAndFiscalYear)
{
    struct Case {
        const char* stored;
        int period;
    };
    // Values outside 0 to 12 are pulled to the nearest end: 15 becomes 12 and -3 becomes 0. Text
    // that is no number, or no text, counts as 0.
    const Case cases[] = {{"15", 12}, {"-3", 0}, {"abc", 0}, {"", 0}, {"7", 7}};
    for (const Case& c : cases) {
        client->dm->WriteSysValue(QStringLiteral("period"), QString::fromUtf8(c.stored));
        EXPECT_EQ(GetPeriodNo(*dm), c.period) << c.stored;
    }

    exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (3, '2026-03-01', '2026-03-31')"));
    exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (7, '2026-07-01', '2026-07-31')"));
    QString begin;
    QString end;
    client->dm->WriteSysValue(QStringLiteral("period"), QStringLiteral("3"));
    EXPECT_TRUE(GetCurPeriodRange(*dm, begin, end));
    EXPECT_EQ(begin, QStringLiteral("2026-03-01"));
    EXPECT_EQ(end, QStringLiteral("2026-03-31"));
    client->dm->WriteSysValue(QStringLiteral("period"), QStringLiteral("0"));
    // Period 0 has no date range, so the call returns false but still fills both ends with the
    // login date. That fallback is written with slashes, while the dates of a real period keep the
    // dashes they were stored with.
    EXPECT_FALSE(GetCurPeriodRange(*dm, begin, end));
    const QString today = client->dm->login().LoginDate.toString(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(begin, today);
    EXPECT_EQ(end, today);
    // The fiscal year is read from the dates of period 7, here 2026-07-01. Once that row is
    // deleted the answer is -1, even though period 3 still has its dates.
    EXPECT_EQ(GetFiscalYear(*dm), 2026);
    exec(QStringLiteral("DELETE FROM B_Month_jc WHERE period = 7"));
    EXPECT_EQ(GetFiscalYear(*dm), -1) << "no dates for period 7";

    // The question is whether the flag is unset, so true means that initialisation is not over. A
    // stored 0 counts as unset, as the last check shows for RPInitOver.
    EXPECT_TRUE(IniOverUnset(*dm));
    client->dm->WriteSysValue(QStringLiteral("INIOVER"), QStringLiteral("1"));
    EXPECT_FALSE(IniOverUnset(*dm));
    client->dm->WriteSysValue(QStringLiteral("RPInitOver"), QStringLiteral("0"));
    EXPECT_TRUE(RPInitOverUnset(*dm));
}

TEST_P(FormServices, NamesByIdAndAuxiliaryItems)
{
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '冰箱')"));
    exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, wh_mc, JC_BM) VALUES ('0000600001', '00006', 2, '生产成本', 1)"));
    exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, wh_mc, JC_WB) VALUES ('0000100001', '00001', 2, '现金', 1)"));

    QString name = QStringLiteral("unchanged");
    // The table name is accepted in either case: GTION here finds the row inserted into gtion.
    GetNameById(*dm, QStringLiteral("GTION"), QStringLiteral("0000000001"), name);
    EXPECT_EQ(name, QStringLiteral("冰箱"));
    // The marker text shows that an unknown id leaves the caller's variable alone, so callers must
    // set a default before the call.
    name = QStringLiteral("unchanged");
    GetNameById(*dm, QStringLiteral("gtion"), QStringLiteral("0000000009"), name);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    GetNameById(*dm, QStringLiteral("gtion"), QStringLiteral("x' OR '1'='1"), name);
    EXPECT_EQ(name, QStringLiteral("unchanged")) << "the id is a value, never statement text";
    // A table that names may not be looked up in raises UserError, unlike an unknown id, which
    // passes quietly.
    EXPECT_THROW(GetNameById(*dm, QStringLiteral("B_ZYqx"), QStringLiteral("0000000001"), name), UserError);

    // The first account carries JC_BM and so has an auxiliary item. The second has only JC_WB, and
    // an account that does not exist answers false as well.
    EXPECT_TRUE(AccountHasAssist(*dm, QStringLiteral("0000600001")));
    EXPECT_FALSE(AccountHasAssist(*dm, QStringLiteral("0000100001"))) << "a foreign currency is no auxiliary item";
    EXPECT_FALSE(AccountHasAssist(*dm, QStringLiteral("0000199999")));

    QVariant value;
    // The statement is chosen by name and its values are passed by name. The result is 1 whether
    // or not a row was found, so the null check on the value below is what tells the two apart.
    EXPECT_EQ(GetSQLValue(*dm, QStringLiteral("GetNameById.ation_pz"), {{QStringLiteral("id"), QStringLiteral("0000100001")}}, value), 1);
    EXPECT_EQ(value.toString(), QStringLiteral("现金"));
    EXPECT_EQ(GetSQLValue(*dm, QStringLiteral("GetNameById.ation_pz"), {{QStringLiteral("id"), QStringLiteral("none")}}, value), 1);
    EXPECT_TRUE(value.isNull());
}

TEST_P(FormServices, NamesAndClassFlagsOfFiveRecordsAtOnce)
{
    exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, wh_mc) VALUES ('0000100001', '00001', 2, 1, '现金')"));
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '冰箱')"));
    exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, child, wh_mc) VALUES ('0000000001', '00000', 1, 2, '北库')"));
    QString account = QStringLiteral("0000100001");
    QString product = QStringLiteral("0000000001");
    QString partner;
    QString employee = QStringLiteral("0000000001");
    QString warehouse = QStringLiteral("0000000001");
    // The five arguments carry ids in and names out, so they have to be filled again before the
    // next call. The empty partner id stays empty, and the employee's name comes from a row the
    // account set already has.
    GetBasicNames(*dm, account, product, partner, employee, warehouse, u'N');
    EXPECT_EQ(QStringList({account, product, partner, employee, warehouse}),
              (QStringList{QStringLiteral("现金"), QStringLiteral("冰箱"), QString(), QStringLiteral("管理员"), QStringLiteral("北库")}));

    account = QStringLiteral("0000100001");
    product = QStringLiteral("0000000001");
    partner = QStringLiteral("0000000077"); // no such partner
    employee = QStringLiteral("  ");
    warehouse = QStringLiteral("0000000001");
    // With this letter the ids are replaced by flags telling whether a record has others below it.
    // The flag is not the count: the warehouse with child 2 gives 1, just like the account with
    // child 1. The product inserted without a child value, the unknown partner and the blank
    // employee id all give 0.
    GetBasicNames(*dm, account, product, partner, employee, warehouse, u's');
    EXPECT_EQ(QStringList({account, product, partner, employee, warehouse}),
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
}

TEST_P(FormServices, OneFieldOfARecordByTheLetterOfItsKind)
{
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc, GG) VALUES ('0000000001', '00000', 1, '冰箱', 'BCD-190')"));
    QString value = QStringLiteral("unchanged");
    // The letter picks the table and the third argument the column: P reads the goods row's GG,
    // and e below reads an employee.
    GetOneRecordField(*dm, u'P', QStringLiteral("0000000001"), QStringLiteral("GG"), value);
    EXPECT_EQ(value, QStringLiteral("BCD-190"));
    GetOneRecordField(*dm, u'e', QStringLiteral("0000000001"), QStringLiteral("wh_mc"), value);
    EXPECT_EQ(value, QStringLiteral("管理员"));
    value = QStringLiteral("unchanged");
    // An id without a record leaves the value as it was and shows no message, so the caller cannot
    // tell from a message that nothing was found.
    GetOneRecordField(*dm, u'P', QStringLiteral("0000000009"), QStringLiteral("GG"), value);
    EXPECT_EQ(value, QStringLiteral("unchanged"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}

TEST_P(FormServices, DeleteAndSaveQuestionsUseTheServersTexts)
{
    struct Case {
        bool save;
        QString text;
        const char* shown;
        int answer;
        TMsgButtons buttons;
    };
    const TMsgButtons yesNo = TMsgButton::mbtYes | TMsgButton::mbtNo;
    // Deleting offers Yes and No, while saving adds Cancel. Each row scripts a different answer,
    // so a routine that returned a fixed result would fail.
    const Case cases[] = {
        {false, defaultDeleteQuestion(), "删除的数据将不可恢复，是否确定删除该数据？", mrYes, yesNo},
        {false, QStringLiteral("删除这张凭证？"), "删除这张凭证？", mrNo, yesNo},
        {true, defaultSaveQuestion(), "数据已改变，是否存盘？", mrCancel, yesNo | TMsgButton::mbtCancel},
    };
    // Changing the stored text makes it visible where the question comes from, since it no longer
    // equals the built-in default.
    exec(QStringLiteral("UPDATE B_Mesglb SET messages = '服务器的删除提问' WHERE mesgno = 2195"));
    for (const Case& c : cases) {
        messages.shown.clear();
        // The answer is set before the question is asked, because the routine returns it from the
        // same call.
        messages.answers = {c.answer};
        EXPECT_EQ(c.save ? ConfirmSave(*dm, c.text) : ConfirmDelete(*dm, c.text), c.answer);
        ASSERT_EQ(messages.shown.size(), 1);
        // Passing the default delete text makes the routine show the server's message, so the
        // first row expects the changed text rather than its own. The caller's own wording in the
        // second row is shown as given.
        const QString expected = c.text == defaultDeleteQuestion() ? QStringLiteral("服务器的删除提问") : QString::fromUtf8(c.shown);
        EXPECT_EQ(messages.shown[0].text, expected);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("提示")) << "server message 2155";
        EXPECT_EQ(messages.shown[0].buttons, c.buttons);
    }
}

TEST_P(FormServices, SettleDateRoundTrip)
{
    EXPECT_EQ(GetRPSettleDate(*dm), QStringLiteral("1800-01-01"));
    // The server keeps a day-closing date only for a started cashier and
    // only as a date: the cashier is started and the malformed value is
    // stored behind the server's back.
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) IN ('rpopenmonth', 'rpinitover')"));
    // A day of the set's own year (a new set's year is the one it runs in).
    QString begin, end;
    // The start of period 1 supplies the year, whose first four characters are used to build the
    // dates below.
    ASSERT_TRUE(dm->GetPeriodDates(1, begin, end));
    const QString year = begin.left(4);
    SetRPSettleDate(*dm, year + QStringLiteral("-04-30"));
    EXPECT_EQ(GetRPSettleDate(*dm), year + QStringLiteral("-04-30"));
    // SubName is compared in lower case because PostgreSQL text comparison is case-sensitive, so
    // the update must not depend on how the name was stored. The missing zeros make the date
    // unreadable, and the answer falls back to 1800-01-01.
    exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '%1-4-3' WHERE lower(SubName) = 'rpsettledate'").arg(year));
    EXPECT_EQ(GetRPSettleDate(*dm), QStringLiteral("1800-01-01"));
}

// Runs every FormServices test once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, FormServices, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);

// ---- local tables -------------------------------------------------------------------

using ledra::test::AutocolTable;

TEST(LocalTables, MissingTableIsReportedAndAnOpenOneOpens)
{
    ScriptedMessages messages;
    QDir().mkpath(GetDataDir());
    // Removes a copy left in the data folder by anything that ran earlier, so the table is certain
    // to be missing.
    QFile::remove(GetDataDir() + QStringLiteral("/vchtype.dbf"));
    DATABASEFILE table;
    // The result is true when the table could not be opened and false when it was, so a caller
    // must read true as the reason to stop.
    EXPECT_TRUE(OpenLocalTable(table, u'I'));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("文件vchtype.dbf不存在！"));
    EXPECT_EQ(messages.shown[0].kind, TMsgKind::mkError);

    AutocolTable autocol(1);
    messages.shown.clear();
    EXPECT_FALSE(OpenLocalTable(table, u'a'));
    // A second writer of the same table waits, then gives up with "busy".
    DATABASEFILE other;
    bool waited = false;
    // The first object still holds the table, so this attempt fails after its waiting limit of
    // 100. The callback can be called with false too, which is why waited is only ever switched
    // on.
    EXPECT_TRUE(OpenLocalTable(other, u'a', 100, [&](bool on) { waited = waited || on; }));
    EXPECT_TRUE(waited);
    EXPECT_EQ(messages.last(), QStringLiteral("系统忙，请稍后重试！"));
    // Closing the first object frees the table. The second one can then be used again after its
    // failed attempt and opens without a message.
    table.f_Close();
    messages.shown.clear();
    EXPECT_FALSE(OpenLocalTable(other, u'a', 100));
    EXPECT_TRUE(messages.shown.isEmpty());

    EXPECT_EQ(localTableFile(u'+'), QStringLiteral("table_b1.dbf"));
    EXPECT_EQ(localTableFile(u'r'), QStringLiteral("remote.dbf"));
    // A letter with no table gives an empty file name.
    EXPECT_EQ(localTableFile(u'x'), QString());
}

TEST(LocalTables, ColumnWidthsAreKeptPerGridRecord)
{
    ScriptedMessages messages;
    AutocolTable autocol(1);
    // Column 0 is part of the vector but not of the stored widths. The count function therefore
    // returns 3 for these four entries, which is also the highest column index.
    std::vector<int> widths{0, 80, 120, 45};
    // The functions hold the vector by reference, so they see the new values when the test assigns
    // to it later.
    const GridColumnWidths grid{[&] { return int(widths.size()) - 1; }, [&](int c) { return widths[std::size_t(c)]; },
                                [&](int c, int w) { widths[std::size_t(c)] = w; }};
    // The table starts with one record, so writing to record 3 first has to append records 2 and
    // 3.
    StoreGridColWidths(grid, 3, u"w");
    {
        DATABASEFILE t;
        ASSERT_EQ(t.f_open(GetDataDir(), QStringLiteral("autocol.dbf"), QStringLiteral("readonly")), 0);
        EXPECT_EQ(t.RecCount(), 3) << "two records appended";
        ASSERT_TRUE(t.f_go(2));
        EXPECT_EQ(t.FieldLongint(QStringLiteral("USED")), 30) << "appended records have their first 30 fields at 30";
        // USED together with COL1 to COL29 makes thirty fields, so this checks the far end of the
        // filled range.
        EXPECT_EQ(t.FieldLongint(QStringLiteral("COL29")), 30);
        ASSERT_TRUE(t.f_go(3));
        // Writing the widths changes USED from the filler 30 to 1, which marks the record as
        // filled. Column 2 of the grid, 120 wide, is found in COL2.
        EXPECT_EQ(t.FieldLongint(QStringLiteral("USED")), 1);
        EXPECT_EQ(t.FieldLongint(QStringLiteral("COL2")), 120);
    }
    // The widths are overwritten first, so 80, 120 and 45 can only come back from the table.
    widths = {0, 1, 1, 1};
    StoreGridColWidths(grid, 3, u"R");
    EXPECT_EQ(widths, (std::vector<int>{0, 80, 120, 45})) << "column 0 is never stored";
    // Record 2 holds 30 in its column fields, so a read that ignored USED would set the three
    // widths to 30.
    StoreGridColWidths(grid, 2, u"R");
    EXPECT_EQ(widths, (std::vector<int>{0, 80, 120, 45})) << "a record not yet written (USED 30) changes nothing";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
}
