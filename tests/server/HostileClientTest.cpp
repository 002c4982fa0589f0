// What a hostile client can no longer do, against a real server on both
// engines: a logged-in clerk without rights, and a stranger who never logs
// in. Also the walk over every catalogue entry and method that changes
// data, which must declare the right it needs.
#include "ServerSession.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"
#include "support/LedgerBooks.h"
#include "protocol/interface/ServerInterface.h"
#include "server/session/MethodTable.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// The operator that SetUp adds without granting a single right, so a refusal is the starting state
// and a test widens it step by step with db->grant.
const QString kClerk = QStringLiteral("0000000002");
const QString kClerkPassword = QStringLiteral("clerk-pw");

// Function numbers of the function table the checks below rely on.
constexpr int kNumberingSetup = 3096;     // 单据编号格式设置
// Granting this covers bill type 11 alone: afterwards GetVchNumber still refuses type 34 for the
// same clerk.
constexpr int kSalesBill = 1155;          // 销售单 (bill type 11)
constexpr int kOverdueReceivables = 3258; // 超期应收款
// Without this right, cost fields read as 0 in price tracks, batch lists and stored bill rows;
// sales prices, quantities and amounts keep their real values.
constexpr int kCostView = 1519;           // 查看成本

// Each test gets a fresh server and account set, so no test sees another's rights, hashes or
// numbering. The db member reaches the account set directly, past the server's checks, which makes
// it the witness for what a refused call really left behind.
class HostileClient : public testing::TestWithParam<TestEngine> {
protected:
    // The engine check stands before the server start, and the account set is built from the
    // running server, so the order here matters. The clerk is added last because the row goes into
    // that account set.
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        db->addOperator(kClerk, QStringLiteral("002"), QStringLiteral("店员"), kClerkPassword);
    }
    // Looks in both system value tables, ignoring case, because the write paths under test must
    // not slip a value into either of them. The name is bound twice, once for each half of the
    // UNION.
    QString sysValue(const QString& name)
    {
        return db
            ->scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = lower(:p1) UNION ALL "
                                    "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = lower(:p2)"),
                     {name, name})
            .toString();
    }
    // Declared before db on purpose: members are destroyed in reverse order, so the account set,
    // which was built from the server, goes first while the server still exists.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
};

// Builds the named parameters shared by the three procedure paths. The name @szValue matters
// beyond the call: the NUL test expects it back in the refusal.
QVariant nameValue(const QString& name, const QString& value)
{
    return pairs({{QStringLiteral("@szName"), name}, {QStringLiteral("@szValue"), value}});
}

// The four ways a client writes a system value.
struct SysValueWrite {
    // Printed when a check fails, and also evaluated: the NUL test takes a semicolon in it to mean
    // that the parameters are passed by name.
    const char* how;
    std::function<QString(ServerConnection&, const QString&, const QString&)> write; // the refusal, "" when done
};

// The list is built on the first call and then shared by reference. A new way for clients to write
// a system value belongs here, since the tests for forbidden names and for NUL characters loop
// over this list.
const std::vector<SysValueWrite>& sysValueWrites()
{
    static const std::vector<SysValueWrite> ways{
        {"SetSysValue",
         [](ServerConnection& c, const QString& n, const QString& v) {
             // The direct method takes name and value by position, unlike the three procedure
             // paths below, so its refusal has no parameter name to quote.
             return refusal(c, u"SetSysValue", {n, v});
         }},
        {"SetSysValue;1",
         [](ServerConnection& c, const QString& n, const QString& v) {
             return refusal(c, u"ExecuteProc", {QStringLiteral("SetSysValue;1"), nameValue(n, v), QVariant()});
         }},
        {"X_SET_sysvalue1;1",
         [](ServerConnection& c, const QString& n, const QString& v) {
             return refusal(c, u"ExecuteProc", {QStringLiteral("X_SET_sysvalue1;1"), nameValue(n, v), QVariant()});
         }},
        {"X_SET_sysvalue1CW;1",
         [](ServerConnection& c, const QString& n, const QString& v) {
             return refusal(c, u"ExecuteProc", {QStringLiteral("X_SET_sysvalue1CW;1"), nameValue(n, v), QVariant()});
         }},
    };
    return ways;
}

// Returns the refusal text, or an empty string when the call went through. With work 2 the counter
// is only read, with work 3 it is moved on. On a refusal *number keeps its old content, so callers
// check the returned text first.
QString vchNumber(ServerConnection& c, int work, int billType, QString* number = nullptr)
{
    try {
        // The empty QVariant at index 4 is the slot the server fills; the bill number is read back
        // from the same index of the returned arguments.
        const CallResult r = c.call(u"GetVchNumber", {work, billType, QStringLiteral("2026-03-05"), QString(), QVariant()});
        if (number)
            *number = r.args.at(4).toString();
    } catch (const ServerError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Needs no server: it walks the tables themselves, so a newly added procedure, statement or method
// that changes data fails here at once if its right was forgotten.
TEST(DeclaredRights, EveryChangingEntryOfTheCataloguesNamesItsRight)
{
    const db::Catalogues& cat = db::catalogues();
    for (const db::ProcedureDef* def : cat.procedures.all()) {
        EXPECT_TRUE(db::declaresChangeRight(*def)) << "procedure " << def->name.toStdString() << " changes data without a declared right";
        // Being reachable before log-in and not read-only is allowed for a procedure only with a
        // rightOfCall, because at that point there is no operator whose fixed right could be
        // looked up.
        if (def->beforeLogin && !def->readOnly) {
            EXPECT_TRUE(bool(def->rightOfCall))
                << "procedure " << def->name.toStdString() << " may change data before log-in; only a per-call rule may decide that";
        }
    }
    for (const db::StatementDef* def : cat.statements.all()) {
        EXPECT_TRUE(db::declaresChangeRight(*def)) << "statement " << def->name.toStdString() << " changes data without a declared right";
        // Stricter than for procedures: a statement has no per-call rule to fall back on, so one
        // that is not read-only must require a log-in.
        EXPECT_TRUE(def->readOnly || !def->beforeLogin) << "statement " << def->name.toStdString() << " writes before log-in";
    }
    const auto& entries = server::methodTable().entries();
    // Guards the loop below, which would pass without checking anything if the table were empty.
    EXPECT_FALSE(entries.isEmpty());
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // The access rule lives in the server's method table and the beforeLogin flag in the
        // interface description; the two are joined by method name.
        const iface::Method* m = iface::findMethod(it.key());
        // A fatal check, because m is dereferenced right after it. It also catches a handler
        // registered under a name the interface does not have.
        ASSERT_NE(m, nullptr);
        const server::MethodAccess& a = it.value().access;
        // For a method of this kind 0 stands for no right declared, hence the comparison below.
        if (a.kind == server::MethodAccess::Kind::Changes) {
            EXPECT_NE(a.functionRight, 0) << "method " << m->name << " changes data without a right";
            // Before log-in a method may change data only on the upgrade path.
            EXPECT_TRUE(!m->beforeLogin || a.upgradeBeforeLogin) << "method " << m->name << " changes data before log-in";
        }
        // A method whose handler checks the right of what the call names
        // still needs a log-in first.
        if (a.kind == server::MethodAccess::Kind::PerCall) {
            EXPECT_FALSE(m->beforeLogin) << "method " << m->name << " changes data before log-in";
        }
        // Only account-set creation and deletion check a password of their own instead of a log-in.
        if (a.kind == server::MethodAccess::Kind::AdminPassword) {
            // Pins the exception to two names, so giving a third method this kind fails here until
            // somebody decides it deliberately.
            EXPECT_TRUE(qstrcmp(m->name, "CreateZT") == 0 || qstrcmp(m->name, "DeleteZT") == 0) << "method " << m->name;
        }
    }
    // The transaction methods hold locks: never before log-in.
    for (const char* name : {"BeginTrans", "CommitTrans", "RollBackTrans"})
        EXPECT_FALSE(iface::findMethod(QString::fromLatin1(name))->beforeLogin) << name;
    // The version values are the server's own upgrade's to write.
    for (const char* name : {"VERSION2", "versionnoDetail", "DBVersion", "Versionno", "version2"})
        EXPECT_TRUE(db::sysValueWriteRights(QString::fromLatin1(name)).isEmpty()) << name;
    // The counterpart of the check above: an empty list of rights means that no client may write
    // the value, so a name on the allow-list must come with at least one right.
    for (const QString& name : db::clientWritableSysValues())
        EXPECT_FALSE(db::sysValueWriteRights(name).isEmpty()) << name.toStdString();
}

// Runs in three stages with one clerk session: everything is refused and nothing changes, then the
// harmless calls pass, then three rights are granted and the same calls succeed, each within its
// own limits.
TEST_P(HostileClient, AClerkWithoutRightsChangesNothing)
{
    // An overdue sales bill put straight into the table, with DJSJ_RQ as the mark that
    // ForceCloseExpireAr would clear.
    db->exec(QStringLiteral("INSERT INTO sd_lead (billstyle, Date, DJSJ_RQ) VALUES (11, '2026-03-01', '2026-04-01')"));
    const int dcode = db->scalar(QStringLiteral("SELECT max(dcode) FROM sd_lead")).toInt();
    auto manager = openSession(*server, kManager); // the manager opens the new account set
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    // Kept from before the attacks, so the comparison afterwards does not depend on which version
    // the account set was created with.
    const QString version2 = sysValue(QStringLiteral("VERSION2"));
    const QString level = sysValue(QStringLiteral("versionnoDetail"));

    // The version values: refused for everyone, the manager too, on every path.
    for (const SysValueWrite& way : sysValueWrites()) {
        // The manager is tried next to the clerk to show that these names are closed by rule and
        // not for lack of a right.
        for (ServerConnection* who : {clerk.get(), manager.get()}) {
            EXPECT_EQ(way.write(*who, QStringLiteral("VERSION2"), QStringLiteral("0000")),
                      QStringLiteral("系统值 VERSION2 不能由客户端修改。"))
                << way.how;
            EXPECT_EQ(way.write(*who, QStringLiteral("versionnoDetail"), QStringLiteral("20000101")),
                      QStringLiteral("系统值 versionnoDetail 不能由客户端修改。"))
                << way.how;
            // For these names only the fact of a refusal is checked. AnyNameAtAll stands for every
            // unlisted name: what is not on the allow-list is refused, without having to be known
            // as dangerous.
            EXPECT_FALSE(way.write(*who, QStringLiteral("DBVersion"), QStringLiteral("x")).isEmpty()) << way.how;
            EXPECT_FALSE(way.write(*who, QStringLiteral("Versionno"), QStringLiteral("x")).isEmpty()) << way.how;
            EXPECT_FALSE(way.write(*who, QStringLiteral("AnyNameAtAll"), QStringLiteral("x")).isEmpty()) << way.how;
        }
        // A value of the allow-list needs the right of the window that keeps it.
        EXPECT_EQ(way.write(*clerk, QStringLiteral("SNMax"), QStringLiteral("99")),
                  QStringLiteral("您没有使用「单据编号格式设置」的权限。"))
            << way.how;
    }
    // A refusal message alone proves little, as a path could write first and complain afterwards;
    // the stored values are therefore compared too.
    EXPECT_EQ(sysValue(QStringLiteral("VERSION2")), version2);
    EXPECT_EQ(sysValue(QStringLiteral("versionnoDetail")), level);
    // Tested as "not 99" because the initial value of SNMax is not fixed by this test.
    EXPECT_NE(sysValue(QStringLiteral("SNMax")), QStringLiteral("99"));

    // Clearing a bill's overdue mark; moving the numbering on.
    EXPECT_EQ(refusal(*clerk, u"ForceCloseExpireAr", {dcode}), QStringLiteral("您没有使用「超期应收款」的权限。"));
    // Read past the server: the date from the INSERT must still be there after the refused call.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DJSJ_RQ FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(),
              QStringLiteral("2026-04-01"));
    // The counter is read before and after the refused step, and both reads must agree. Once the
    // right is granted, the same pair must differ.
    QString before, after;
    EXPECT_EQ(vchNumber(*clerk, 2, 11, &before), QString()); // reading the counter is anyone's
    EXPECT_EQ(vchNumber(*clerk, 3, 11), QStringLiteral("您没有使用单据类型 11 的权限。"));
    EXPECT_EQ(vchNumber(*clerk, 2, 11, &after), QString());
    EXPECT_EQ(after, before);

    // What every operator may do: log an event, report activity.
    EXPECT_EQ(refusal(*clerk, u"ExecuteProc",
                      {QStringLiteral("X_HQ_XTRZ"),
                       pairs({{QStringLiteral("@Mode"), QStringLiteral("I")}, {QStringLiteral("@Event"), QStringLiteral("登录")}}),
                       QVariant()}),
              QString());
    // Must stay open to an operator without any right, or tightening the rules would break
    // ordinary clients.
    EXPECT_EQ(refusal(*clerk, u"exectimes", {QStringLiteral("x")}), QString());

    // The rights, once granted, let the clerk do exactly what they cover.
    db->grant(kClerk, kNumberingSetup);
    // Granted while the clerk stays logged in. The calls below use the old session, so they also
    // show that a new right takes effect without another log-in.
    db->grant(kClerk, kSalesBill);
    db->grant(kClerk, kOverdueReceivables);
    EXPECT_EQ(refusal(*clerk, u"SetSysValue", {QStringLiteral("SNMax"), QStringLiteral("99")}), QString());
    EXPECT_EQ(sysValue(QStringLiteral("SNMax")), QStringLiteral("99"));
    // Repeated now that the clerk holds the numbering right: the right for SNMax must not open the
    // version values that are written through the same method.
    EXPECT_EQ(refusal(*clerk, u"SetSysValue", {QStringLiteral("VERSION2"), QStringLiteral("0000")}),
              QStringLiteral("系统值 VERSION2 不能由客户端修改。"));
    EXPECT_EQ(vchNumber(*clerk, 3, 11), QString());
    EXPECT_EQ(vchNumber(*clerk, 2, 11, &after), QString());
    EXPECT_NE(after, before);
    EXPECT_EQ(vchNumber(*clerk, 3, 34), QStringLiteral("您没有使用单据类型 34 的权限。")); // 进货单: another right
    // Moves from refused to done with the same dcode, so only the granted right makes the
    // difference.
    EXPECT_EQ(clerk->call(u"ForceCloseExpireAr", {dcode}).result, QVariant(true));
    // A null and an empty QString compare equal, so the check holds whether the mark is stored as
    // NULL or as empty text.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DJSJ_RQ FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(), QString());
}

// Reads the same three sources twice with one session, first without and then with the cost right.
// The first pass must show zeros only where a cost stands; the second proves that those zeros were
// masking and not missing data.
TEST_P(HostileClient, CostIsMaskedForAnOperatorWithoutTheCostRight)
{
    // Prices are stored as integers with eight decimals: 120000000000 is a sales price of 1200 and
    // 80000000000 a purchase price of 800.
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, ysPrice1, zjPrice) "
                            "VALUES ('0000000001', '00000', 1, '01', '打印机', 120000000000, 80000000000)"));
    // 81000000000 is 810, deliberately not the 800 of the goods row, so a wrong source shows in
    // the result. The discount 95000000 is 0.95.
    db->exec(QStringLiteral(
        "INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('0000000001', '0000000009', 81000000000, 0, 95000000)"));
    // Quantities have eight decimals and amounts four: 500000000 is 5 pieces and 4200000 is 420,
    // which gives the average cost 420 / 5 = 84 expected at the end.
    db->exec(QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('0000000001', 500000000, 4200000)"));
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    // Fetches the price track anew on each call, so it can be compared before and after the grant.
    // args.value(3) yields an empty list if the slot is absent, which the size check then reports.
    auto track = [&] {
        const CallResult r = clerk->call(u"GetPriceTrack",
                                         {QStringLiteral("0000000009"), QStringLiteral("0000000001"), QString(), QVariant()});
        EXPECT_EQ(r.result, QVariant(true));
        return r.args.value(3).toList();
    };
    QVariantList t = track();
    // Fatal, because the checks below use fixed positions up to 16 and would read past the end of
    // a shorter list.
    ASSERT_EQ(t.size(), 20);
    EXPECT_DOUBLE_EQ(t[3].toDouble(), 0);     // average cost
    EXPECT_DOUBLE_EQ(t[13].toDouble(), 0);    // last purchase price
    EXPECT_DOUBLE_EQ(t[4].toDouble(), 1200);  // a sales price is no cost
    EXPECT_DOUBLE_EQ(t[16].toDouble(), 0.95); // nor the discount

    // A list of rows: the batch picker's cost columns, every row of them.
    db->exec(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total, KC_SP_BH, KC_SC_RQ) VALUES "
                            "('0000000001', '0000000001', 300000000, 840000000, 25200, 'A1', '2027-01-31'), "
                            "('0000000001', '0000000001', 200000000, 900000000, 18000, 'A2', '')"));
    // Goes through ExecSQL with a catalogue statement name, so masking is tested on rows from a
    // statement and not only on a method's own result.
    auto batches = [&] {
        return openProc(*clerk, QStringLiteral("ExecSQL"),
                        pairs({{QStringLiteral("@szSQL"), QStringLiteral("SelectBatchPrice")},
                               {QStringLiteral("goods"), QStringLiteral("0000000001")},
                               {QStringLiteral("store"), QStringLiteral("0000000001")}}));
    };
    DataPacket b = batches();
    ASSERT_EQ(b.rowCount(), 2);
    // Decides what the row numbers mean below: A2, whose date is empty, is row 0 and A1 is row 1.
    EXPECT_EQ(b.value(0, b.fieldIndex(u"KC_SP_BH")).toString(), QStringLiteral("A2")) << "no expiry date first";
    EXPECT_EQ(b.value(1, b.fieldIndex(u"KC_SC_RQ")).toString(), QStringLiteral("2027-01-31"));
    for (int r = 0; r < 2; ++r) {
        // A2 was stored with 200000000 and A1 with 300000000, hence 2 and 3. Both rows are looped
        // over because masking only the first one would be an easy mistake.
        EXPECT_DOUBLE_EQ(b.value(r, b.fieldIndex(u"qty")).toDouble(), r == 0 ? 2 : 3) << "the quantity is no cost";
        EXPECT_DOUBLE_EQ(b.value(r, b.fieldIndex(u"price")).toDouble(), 0);
        EXPECT_DOUBLE_EQ(b.value(r, b.fieldIndex(u"total")).toDouble(), 0);
    }

    // A stored bill's rows: their cost and the goods' last purchase price.
    db->exec(QStringLiteral("INSERT INTO sd_lead (billstyle, Draft, Date) VALUES (11, 2, '2026-03-01')"));
    const int sale = db->scalar(QStringLiteral("SELECT max(dcode) FROM sd_lead")).toInt();
    // A sale of one piece, so the signs are negative: the amount -120000 is -12, the cost price
    // 840000000 is 8.4 and the cost amount -84000 is -8.4.
    db->exec(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, scid, qty, total, cbprice, cbtotal) "
                            "VALUES (:p1, 11, '2026-03-01', '0000000001', -100000000, -120000, 840000000, -84000)"),
             {sale});
    auto billRows = [&] {
        return openProc(*clerk, QStringLiteral("Suc_Load_dj;1"),
                        pairs({{QStringLiteral("@dbname"), QStringLiteral("dly")},
                               {QStringLiteral("@dcode"), sale},
                               {QStringLiteral("@oper_id"), kClerk}}));
    };
    // Compares decimals as text, so -8.4 must match exactly and not merely within floating-point
    // tolerance. Reads row 0, which the row count check below has to confirm first.
    auto cell = [](const DataPacket& p, const char16_t* field) {
        return p.value(0, p.fieldIndex(QStringView(field))).value<Decimal>().normalized().toString();
    };
    DataPacket rows = billRows();
    ASSERT_EQ(rows.rowCount(), 1);
    // zjPrice does not come from the bill row inserted above but from the goods row, so a field
    // joined in from another table has to be masked as well.
    for (const char16_t* cost : {u"cbprice", u"cbtotal", u"zjPrice"})
        EXPECT_EQ(cell(rows, cost), QStringLiteral("0")) << QString::fromUtf16(cost).toStdString();
    EXPECT_EQ(cell(rows, u"total"), QStringLiteral("-12")) << "the amount is no cost";

    // Again granted in the running session: the masking has to be decided at each read, not once
    // at log-in.
    db->grant(kClerk, kCostView);
    rows = billRows();
    // 800 is the goods row's 80000000000, while the track below gives 810 from the Price row.
    EXPECT_EQ(cell(rows, u"zjPrice"), QStringLiteral("800"));
    EXPECT_EQ(cell(rows, u"cbtotal"), QStringLiteral("-8.4"));
    t = track();
    EXPECT_DOUBLE_EQ(t[3].toDouble(), 84);
    EXPECT_DOUBLE_EQ(t[13].toDouble(), 810);
    b = batches();
    ASSERT_EQ(b.rowCount(), 2);
    // Row 1 is batch A1: 840000000 is 8.4, and its total 25200 with four decimals is 2.52. Row 0
    // is A2 with 18000, so 1.8.
    EXPECT_DOUBLE_EQ(b.value(1, b.fieldIndex(u"price")).toDouble(), 8.4);
    EXPECT_DOUBLE_EQ(b.value(1, b.fieldIndex(u"total")).toDouble(), 2.52);
    EXPECT_DOUBLE_EQ(b.value(0, b.fieldIndex(u"total")).toDouble(), 1.8);
}

// Throws every call the interface offers before log-in, and all catalogue entries, at the server
// from one connection, then judges by the databases and not by the answers. The stranger stays
// connected to the end, since a lock left behind would vanish with the connection.
TEST_P(HostileClient, AStrangerWhoNeverLogsInWritesNothingAndHoldsNoLock)
{
    const bool sqlite = GetParam() == TestEngine::Sqlite;
    // A second engine on the server's own databases, so master can be watched from outside the
    // server process.
    auto engine = db::Engine::create(engineSettings(GetParam(), server->folder() + QStringLiteral("/databases")));
    auto master = engine->connect(QStringLiteral("master"));
    if (sqlite) // the lists are the server's to make at start, never a client call's
        master->execute(QStringLiteral("DROP TABLE IF EXISTS ZtDb"));
    // In SQLite data_version changes on a connection when another connection commits to the same
    // file. Values can be compared only when read through the same connection, so master and
    // db->c() are each used for both reads. For PostgreSQL it returns an empty QVariant, and there
    // the check of VERSION2 and the table locks carry the proof.
    auto version = [&](db::Connection& c) {
        return sqlite ? db::SqlQuery(c, QStringLiteral("PRAGMA data_version")).exec().scalar() : QVariant();
    };
    const QVariant masterBefore = version(*master);
    const QVariant accountSetBefore = version(db->c());

    auto stranger = server->connectToAccountSet();
    // Swallows the server's refusals, as most attempts are expected to fail and it does not matter
    // how. Any other exception still ends the test.
    auto attempt = [&](QStringView method, QVariantList args) {
        try {
            stranger->call(method, std::move(args));
        } catch (const ServerError&) {
        }
    };
    // The one refusal whose wording is checked: an open transaction would hold locks, so the call
    // must stop at the missing log-in.
    EXPECT_EQ(refusal(*stranger, u"BeginTrans"), QStringLiteral("请先登录，再调用方法 BeginTrans。"));
    // Every method the log-in wizard may call, with empty arguments ...
    for (const iface::Method& m : iface::methods()) {
        const QString name = QString::fromLatin1(m.name);
        // The connection methods are skipped as well, so that the stranger keeps the one
        // connection the later steps rely on.
        if (!m.beforeLogin || name == u"ConnectDB" || name == u"ChangeDB" || name == u"DisConnect" || name == u"Login")
            continue; // the log-in is tried once below: failures are throttled
        // One value per declared parameter, by kind, so a call is not turned away merely for a
        // wrong number of arguments.
        QVariantList args;
        for (const iface::Param& p : m.params)
            args.append(p.kind == iface::Kind::Text        ? QVariant(QString())
                            : p.kind == iface::Kind::Int32 ? QVariant(0)
                            : p.kind == iface::Kind::Bool  ? QVariant(false)
                                                           : QVariant());
        attempt(name, args);
    }
    attempt(u"Login", {kManager, QStringLiteral("guess")});
    // ... every procedure and every statement of the catalogues ...
    for (const db::ProcedureDef* def : db::catalogues().procedures.all())
        if (db::ProcedureCatalogue::normalizedName(def->name) != u"xt_jc_password")
            attempt(u"ExecuteProc",
                    {def->name,
                     pairs({{QStringLiteral("@szName"), QStringLiteral("VERSION2")}, {QStringLiteral("@szValue"), QStringLiteral("0000")}}),
                     QVariant()});
    // A statement can be reached by three routes, and each has to apply the log-in rule for
    // itself, so every name is tried on all of them.
    for (const db::StatementDef* def : db::catalogues().statements.all()) {
        attempt(u"ExecuteSQL", {def->name});
        attempt(u"ExecuteProc", {QStringLiteral("ExecSQL"), pairs({{QStringLiteral("@szSQL"), def->name}}), QVariant()});
        attempt(u"AS_Execute", {QStringLiteral("pv_qry_Execute"), def->name, QVariant(), QVariant()});
    }
    // ... and the upgrade path on an account set that is current.
    attempt(u"BackUpDataBase", {QStringLiteral("stranger"), QStringLiteral("x"), 0});
    // Names the upgrade script itself, the one script a client has reason to run before log-in; on
    // a current account set it must change nothing.
    attempt(u"UpdateData", {QString::fromLatin1(iface::kUpgradeScript), QVariant(), QVariant()});
    EXPECT_FALSE(QFile::exists(server->folder() + QStringLiteral("/backup/stranger")));

    // Nothing was committed, no table was made ...
    EXPECT_EQ(version(*master), masterBefore);
    EXPECT_EQ(version(db->c()), accountSetBefore);
    // The procedures above were called with VERSION2 and 0000, so 8800 shows that none of them got
    // through.
    EXPECT_EQ(sysValue(QStringLiteral("VERSION2")), QStringLiteral("8800"));
    if (sqlite) {
        // The table was dropped at the start, so finding it here would mean that one of the
        // stranger's calls had created it.
        EXPECT_FALSE(db::tableExists(*master, QStringLiteral("ZtDb")));
    }
    // ... and, with the stranger still connected, others write at once.
    auto writeNow = [&](db::Connection& c, const char* table) {
        // BEGIN IMMEDIATE takes SQLite's write lock at once and fails if another connection holds
        // it. Nothing is written, so the commit leaves the data alone.
        if (sqlite) {
            c.execute(QStringLiteral("BEGIN IMMEDIATE"));
            c.execute(QStringLiteral("COMMIT"));
            return;
        }
        // Turns a wait for a lock into an error after five seconds; without it a lock held by the
        // stranger would hang the test instead of failing it. EXCLUSIVE mode conflicts with the
        // locks of any writer but lets plain reads pass.
        c.execute(QStringLiteral("SET lock_timeout = '5s'"));
        db::inTransaction(c, [&] { c.execute(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(QString::fromLatin1(table))); });
    };
    EXPECT_NO_THROW(writeNow(*master, "cwb_Zt"));
    EXPECT_NO_THROW(writeNow(db->c(), "SysData"));
    // The same proof by the normal way: a manager logs in and writes through the server while the
    // stranger is still connected.
    auto manager = openSession(*server, kManager);
    EXPECT_EQ(refusal(*manager, u"SetSysValue", {QStringLiteral("SNMax"), QStringLiteral("7")}), QString());
    EXPECT_EQ(refusal(*stranger, u"Refresh"), QString()); // the stranger is still there
}

// The order of the log-ins is the point of this test: the initial password counts only until the
// manager has opened the account set, so the refusals before and after that moment are separate
// cases.
TEST_P(HostileClient, TheInitialPasswordOpensOnlyANewAccountSetForItsManager)
{
    // Creates an operator without a password hash, in both the operator table and the rights
    // table. The code is the last three digits of the id, so 0000000003 gets 003.
    auto operatorRow = [&](const QString& id, int manager) {
        db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, :p2, :p3)"),
                 {id, id.right(3), QStringLiteral("无密码") + id.right(1)});
        db->exec(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES (:p1, :p2, NULL)"), {id, manager});
    };
    operatorRow(QStringLiteral("0000000003"), 0);
    // Uses a new connection for each attempt, so no log-in state carries over from the one before.
    auto login = [&](const QString& op, const QString& password) {
        return openSession(*server)->call(u"Login", {op, password}).result == QVariant(true);
    };
    // An operator without a hash is no manager of a new account set: no way in.
    EXPECT_FALSE(login(QStringLiteral("0000000003"), kManagerPassword));
    // A wrong guess must neither open the account set nor use up the initial password, which has
    // to work right after it.
    EXPECT_FALSE(login(kManager, QStringLiteral("not the initial one")));
    // The manager opens the account set with the initial password, which is kept as a hash.
    EXPECT_TRUE(login(kManager, kManagerPassword));
    EXPECT_TRUE(
        db->scalar(QStringLiteral("SELECT PassHash FROM B_ZYqx WHERE zcid = :p1"), {kManager}).toString().startsWith(u"pbkdf2-sha256$"));
    // The second log-in meets a stored hash, so it shows that the hash kept by the first one
    // matches the password.
    EXPECT_TRUE(login(kManager, kManagerPassword));
    // Once opened, a manager row without a hash gets no initial password either.
    operatorRow(QStringLiteral("0000000004"), 1);
    EXPECT_FALSE(login(QStringLiteral("0000000004"), kManagerPassword));
    // The two are operators 3 and 4: their refused log-ins stored no hash, while the manager's row
    // has received one.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT count(*) FROM B_ZYqx WHERE PassHash IS NULL")).toInt() == 2);
}

// The backup name ends up in an INI catalogue, where a line break, a bracket or an equals sign
// could forge a section or a key. Such names must be refused before a file or a catalogue line
// exists.
TEST_P(HostileClient, BackupNamesThatWouldWriteIniLinesAreRefused)
{
    auto manager = openSession(*server, kManager);
    const QString catalogue = server->folder() + QStringLiteral("/backup/BackUp.INI");
    for (const QString& name :
         {QStringLiteral("b1\n[evil]\nDATE=2099-01-01"), QStringLiteral("b2]"), QStringLiteral("[b3"), QStringLiteral("b4=x"),
          QStringLiteral("b5\tx"), QStringLiteral("b6\rx"), QStringLiteral("'\"%;--"), QStringLiteral("b7:x"), QStringLiteral("b8*"),
          QStringLiteral("b9\"x"), QStringLiteral("-b10"), QStringLiteral(".b11"), QStringLiteral("b12%x"), QStringLiteral("b13;x"),
          QStringLiteral("b14'x"), QStringLiteral("b15|x")}) {
        const QVariantList args{name, QStringLiteral("账套"), 0};
        // Any refusal will do, as the wording may differ from one bad character to another.
        EXPECT_FALSE(refusal(*manager, u"BackUpDataBase", args).isEmpty()) << name.toStdString();
    }
    QFile ini(catalogue);
    // If every name is refused, the catalogue may never have been created; its absence is then a
    // correct outcome, not a failure.
    if (ini.open(QIODevice::ReadOnly)) {
        const QByteArray text = ini.readAll();
        EXPECT_FALSE(text.contains("evil")) << text.constData();
        EXPECT_FALSE(text.contains("b2")) << text.constData();
    }
    // Looks for leftovers: a backup file written before its name was refused would show up here
    // beside the catalogue.
    const QStringList files = QDir(server->folder() + QStringLiteral("/backup")).entryList(QDir::Files);
    for (const QString& f : files)
        EXPECT_TRUE(f == u"BackUp.INI") << f.toStdString();
    // Plain names still work, also the log-in wizard's (version, date and time).
    for (const QString& name : {QStringLiteral("plain-1"), QStringLiteral("cw8519 2026.12.19@10.00.00"), QStringLiteral("备份_(1)")}) {
        // Index 2 is the result code that was passed in as 0, and 0 also means success. These
        // names hold blanks, dots, @, brackets and Chinese characters, so the rule must not shrink
        // to plain ASCII letters.
        const CallResult plain = manager->call(u"BackUpDataBase", {name, QStringLiteral("账套"), 0});
        EXPECT_EQ(plain.args.at(2).toInt(), 0) << name.toStdString();
    }
}

// Checks both halves of the rule for scripts: every statement between two GO lines is run, in
// order, and if one fails the earlier ones are undone.
TEST_P(HostileClient, UpdateDataRunsEveryStatementOfABatch)
{
    auto manager = openSession(*server, kManager);
    // Placed in the server's Data folder; the call below names it without the .sql ending.
    QFile script(server->folder() + QStringLiteral("/Data/several.sql"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The first batch has three statements, the last without a semicolon, and the second has two
    // on one line. ScriptMark is inserted as two and then updated to three, so the result also
    // shows the order.
    script.write(
        "INSERT INTO SysData (SubName, SubValue) VALUES ('ScriptMark0', 'one');\n"
        "INSERT INTO SysData (SubName, SubValue) VALUES ('ScriptMark', 'two');\n"
        "UPDATE SysData SET SubValue = 'three' WHERE SubName = 'ScriptMark'\n"
        "GO\n"
        "INSERT INTO SysData (SubName, SubValue) VALUES ('ScriptMark2', 'four'); INSERT INTO SysData (SubName, SubValue) VALUES ('ScriptMark3', 'five')\n"
        "GO\n");
    script.close();
    // Index 1 returns the result code and index 2 the message, which is printed if the code is not
    // 0.
    const CallResult r = manager->call(u"UpdateData", {QStringLiteral("several"), QVariant(), QVariant()});
    EXPECT_EQ(r.args.at(1).toInt(), 0) << r.args.at(2).toString().toStdString();
    EXPECT_EQ(sysValue(QStringLiteral("ScriptMark0")), QStringLiteral("one"));
    EXPECT_EQ(sysValue(QStringLiteral("ScriptMark")), QStringLiteral("three"));
    EXPECT_EQ(sysValue(QStringLiteral("ScriptMark2")), QStringLiteral("four"));
    EXPECT_EQ(sysValue(QStringLiteral("ScriptMark3")), QStringLiteral("five"));

    // A failing statement in the middle of a batch leaves everything as it was.
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The UPDATE is valid by itself and comes first, so only a rollback can bring back the old
    // value once the second statement fails on the unknown table.
    script.write("UPDATE SysData SET SubValue = 'changed' WHERE SubName = 'ScriptMark';\nINSERT INTO NoSuchTable VALUES (1);\nGO\n");
    script.close();
    const CallResult failed = manager->call(u"UpdateData", {QStringLiteral("several"), QVariant(), QVariant()});
    EXPECT_EQ(failed.args.at(1).toInt(), -104);
    // Still three and not changed: the UPDATE before the failing INSERT was undone with it.
    EXPECT_EQ(sysValue(QStringLiteral("ScriptMark")), QStringLiteral("three"));
}

// A NUL inside a text was stored on SQLite (PostgreSQL refused it): it is
// refused on both engines, naming what the text was given for, and nothing
// is stored.
TEST_P(HostileClient, ATextWithANulIsRefusedOnBothEnginesNamingItsField)
{
    auto manager = openSession(*server, kManager);
    // Three characters with the NUL in the middle, so that cutting the text at the NUL would leave
    // a plausible 1 instead of an obvious error.
    const QString nul = QStringLiteral("1") + QChar(u'\0') + QStringLiteral("2");
    const QString before = sysValue(QStringLiteral("SNMax"));
    for (const SysValueWrite& way : sysValueWrites()) {
        const QString said = way.write(*manager, QStringLiteral("SNMax"), nul);
        EXPECT_TRUE(said.contains(QStringLiteral("空字符"))) << way.how << ": " << said.toStdString();
        // Only the procedure paths, recognised by the semicolon, pass the value under a name that
        // the refusal can quote.
        if (QByteArray(way.how).contains(';'))
            EXPECT_TRUE(said.contains(QStringLiteral("@szValue"))) << way.how << ": " << said.toStdString();
        // Checked after every single way, so a failure points to the path that stored the value.
        EXPECT_EQ(sysValue(QStringLiteral("SNMax")), before) << way.how;
    }
    QVariantList header;
    // Starts from a complete voucher header and spoils only @ZY, so the refusal cannot come from
    // some other missing or wrong field. The loop works on copies, which is why value may be
    // replaced.
    for (auto [name, value] : headerInputs(QStringLiteral("2026-01-05"), 1, 0, kManager)) {
        if (name == u"@ZY")
            value = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
        header.append(QVariant(QVariantList{name, value}));
    }
    const QString said = refusal(*manager, u"ExecuteProc", {QStringLiteral("Pz_insert_sd_lead;1"), header, QVariant()});
    EXPECT_TRUE(said.contains(QStringLiteral("@ZY")) && said.contains(QStringLiteral("空字符"))) << said.toStdString();
    // The account set is new for this test, so a count of 0 means that the refused header left no
    // row.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")).toInt(), 0);
}

// Runs every HostileClient test once per engine; the label makes the engine part of the test name,
// so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Engines, HostileClient, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

TEST(ServerBeyondLoopback, RefusesAnEmptyPasswordAndSaysHowToSetOne)
{
    ServerProcess open(
        ServerProcess::Options{.engine = TestEngine::Sqlite, .tls = false, .extraConfig = {}, .listen = QStringLiteral("0.0.0.0")});
    const QString refused = refusal(*open.connectToAccountSet(), u"Login", {kManager, QString()});
    // The refusal has to name both the setting and the environment variable, since whoever sees it
    // is locked out until one of them is set.
    EXPECT_TRUE(refused.contains(u"ManagerInitialPassword")) << refused.toStdString();
    EXPECT_TRUE(refused.contains(u"LEDRA_MANAGER_INITIAL_PASSWORD")) << refused.toStdString();

    // On loopback alone the demonstration's empty first password still works.
    ServerProcess local(ServerProcess::Options{.engine = TestEngine::Sqlite, .tls = false});
    EXPECT_EQ(local.connectToAccountSet()->call(u"Login", {kManager, QString()}).result, QVariant(true));
}

// Creates an account set and a backup first, so that files made while running are checked along
// with those made at start.
TEST(ServerFiles, DatabasesBackupsAndSettingsAreTheOwnersOnly)
{
    auto server = startServer(TestEngine::Sqlite);
    auto manager = openSession(*server, kManager);
    const QString name = uniqueAccountSetName();
    ASSERT_EQ(manager
                  ->call(u"CreateZT",
                         {QString::fromLatin1(kAccountSetAdmin), QString::fromLatin1(kAccountSetAdminPassword), name, QString(), 0})
                  .args.at(5)
                  .toInt(),
              0);
    ASSERT_EQ(manager->call(u"BackUpDataBase", {QStringLiteral("owner-only"), QStringLiteral("账套"), 0}).args.at(2).toInt(), 0);
    const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerFolder = ownerFile | QFileDevice::ExeOwner;
    // Qt also reports the rights of the current user in separate flags. Left in, they would make
    // the exact comparisons below fail even for a file that only its owner can read and write.
    auto mode = [](const QString& path) {
        // Only the permission bits of the owner, group and others.
        return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QString folder = server->folder();
    // The database file carries the account set's name in lower case, hence toLower.
    for (const QString& f : {folder + QStringLiteral("/databases/") + name.toLower() + QStringLiteral(".db"),
                             folder + QStringLiteral("/databases/master.db"), folder + QStringLiteral("/backup/owner-only"),
                             folder + QStringLiteral("/backup/BackUp.INI"), folder + QStringLiteral("/CONFIG.INI")}) {
        ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        // An exact match, 0600 in Unix terms: an extra bit for group or others fails, and so does
        // a missing one for the owner.
        EXPECT_EQ(mode(f), ownerFile) << f.toStdString();
    }
    // Folders need the execute bit as well, or the owner could not enter them; that makes 0700.
    for (const QString& d : {folder, folder + QStringLiteral("/databases"), folder + QStringLiteral("/backup")})
        EXPECT_EQ(mode(d), ownerFolder) << d.toStdString();
    // Removes the account set this test created, through an engine of its own on the server's
    // databases folder.
    auto engine = db::Engine::create(engineSettings(TestEngine::Sqlite, folder + QStringLiteral("/databases")));
    engine->dropAccountSet(name);
}
