/*
 * Builds the books the voucher tests run on and keeps them in one map, an entry per engine: a
 * server, a direct database connection and three logged-in operators. voucherBooks fills an entry
 * when it finds none and hands out the same one until releaseVoucherBooks empties the map, which
 * happens after each test and again at the end of the run. The VoucherTest helpers enter, save,
 * audit and post through the operators' data modules, while sqlValue reads over the separate
 * connection, so a check does not lean on the client code it is checking.
 */
#include "VoucherFixture.h"

#include "db/procedures/operators/PasswordHash.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <stdexcept>

namespace ledra::test {

namespace {

// Values are bound by position: the first goes to :p1, the second to :p2, so a statement has to
// number its parameters from 1 in list order.
void exec(db::Connection& c, const QString& sql, const QVariantList& values = {})
{
    db::SqlQuery q(c, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
    q.exec();
}

// Each right gets a group of its own with the operator as its member, so two operators never share
// a group.
void addOperator(db::Connection& c, const QString& id, const QString& code, const QString& name, const QString& password,
                 const QList<int>& rights)
{
    exec(c, QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, :p2, :p3)"), {id, code, name});
    exec(c, QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES (:p1, 0, :p2)"), {id, db::hashPassword(password, 1000)});
    // Static, so the ids run on over operators and over books: in the first books A gets groups
    // 901 to 914, B 915 to 928 and C 929.
    static int group = 900;
    for (int right : rights) {
        ++group;
        exec(c, QStringLiteral("INSERT INTO \"group\" (ID, zu_Name) VALUES (:p1, :p2)"), {group, QStringLiteral("组%1").arg(group)});
        exec(c, QStringLiteral("INSERT INTO xt_yhtozu (operid, ZU_id) VALUES (:p1, :p2)"), {id, group});
        exec(c, QStringLiteral("INSERT INTO B_yhpz (zcid, limitno, limitpower, zu_id) VALUES ('', :p1, '', :p2)"), {right, group});
    }
}

} // namespace

// The account set is selected before ServerLogin, and a refusal throws, so no caller receives a
// half logged-in data module.
std::unique_ptr<client::TdmClient> logInAs(ClientWithServer& c, const QString& id, const QString& code, const QString& name,
                                           const QString& password)
{
    auto dm = std::make_unique<client::TdmClient>(c.folder.path());
    dm->setServerAddress(QStringLiteral("127.0.0.1"));
    dm->openConnection();
    dm->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
    dm->call(u"ChangeDB", {QStringLiteral("master")});
    dm->call(u"ChangeDB", {c.server->accountSet()});
    dm->login().CurrentDbName = c.server->accountSet();
    dm->login().CurrentAccountSetName = c.accountSetName;
    if (!dm->ServerLogin(id, password))
        throw std::runtime_error("an operator's log-in was refused");
    client::LoginValues& login = dm->login();
    login.LoginOperatorId = id;
    login.LoginOperatorName = name;
    login.LoginOperatorCode = code;
    login.LoginOperatorIsManager = false;
    login.LoginDate = QDate(2026, 1, 15);
    login.LoginDateText = kVoucherDate;
    dm->LoadAccountSetCaches();
    dm->LoadFunctionTable();
    return dm;
}

std::map<TestEngine, std::unique_ptr<VoucherBooks>>& voucherBooksByEngine()
{
    static std::map<TestEngine, std::unique_ptr<VoucherBooks>> books;
    return books;
}

// The caller owns the result, as nothing here enters it into the shared map. The order matters:
// options, accounts and operators are written first, then the operators log in and load their
// caches.
std::unique_ptr<VoucherBooks> makeVoucherBooks(TestEngine engine)
{
    auto b = std::make_unique<VoucherBooks>();
    b->client = std::make_unique<ClientWithServer>(engine);
    b->engine = db::Engine::create(engineSettings(engine, b->client->server->folder() + QStringLiteral("/databases")));
    b->db = b->engine->connect(b->client->server->accountSet());
    db::Connection& c = *b->db;
    // Emptied before the ledger's books are built: done afterwards, this would remove the accounts
    // the statements below look up in ation_pz.
    for (const char* table : {"ation_pz", "Pz_szationlb", "ction", "department", "Pz_Wb", "Pz_Wbrate"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    buildLedgerBooks(c);
    // Numbers are given by the save (option 37 off).
    exec(c, QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 37"));
    // Foreign currencies on.
    exec(c, QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 88"));
    // Mnemonics to type accounts by.
    exec(c, QStringLiteral("UPDATE ation_pz SET mc_py = 'KCXJ' WHERE aCode = '1001'"));
    exec(c, QStringLiteral("UPDATE ation_pz SET mc_py = 'XSFY' WHERE aCode = '6601'"));
    const QList<int> voucherRights{3287, 3288, 3289, 3292, 3293, 3294, 3295, 3300, 3301, 3306, 3307, 3308, 3406, 3471};
    addOperator(c, acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA, voucherRights);
    addOperator(c, acct::kOperatorB, QStringLiteral("B"), QStringLiteral("审核员"), acct::kPasswordB, voucherRights);
    // A and B see every account.
    for (const QString& op : {acct::kOperatorA, acct::kOperatorB})
        exec(c, QStringLiteral("INSERT INTO B_ETypeRt (zcid, RBaseType, RTID) SELECT :p1, 'A', dataid FROM ation_pz"), {op});
    addOperator(c, kOperatorC, QStringLiteral("C"), QStringLiteral("查看员"), kPasswordC, {3288});
    b->client->logIn();
    b->a = logInAs(*b->client, acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA);
    b->b = logInAs(*b->client, acct::kOperatorB, QStringLiteral("B"), QStringLiteral("审核员"), acct::kPasswordB);
    b->c = logInAs(*b->client, kOperatorC, QStringLiteral("C"), QStringLiteral("查看员"), kPasswordC);
    return b;
}

// A null entry means not built yet; if building throws, it stays null and the next call tries
// again. Each call makes A's data module the area's current one, also when the books already
// exist.
VoucherBooks& voucherBooks(TestEngine engine)
{
    auto& b = voucherBooksByEngine()[engine];
    if (!b)
        b = makeVoucherBooks(engine);
    client::setAreaDataModule(b->a.get());
    return *b;
}

// The area's pointer is cleared first because it refers to a data module the map owns; the other
// way round it would dangle while the books are destroyed. A second call finds an empty map and
// changes nothing.
void releaseVoucherBooks()
{
    client::setAreaDataModule(nullptr);
    voucherBooksByEngine().clear();
}

namespace {

// The servers go at the end of the run, while the application object lives.
class ReleaseBooks : public testing::Environment {
public:
    void TearDown() override { releaseVoucherBooks(); }
};
// googletest takes ownership of the environment, so this pointer must not be deleted; the variable
// exists to run the registration at program start.
[[maybe_unused]] testing::Environment* const releaseAtEnd = testing::AddGlobalTestEnvironment(new ReleaseBooks);

// Every test starts from books of its own, as under ctest: what a test
// stores in them never reaches the next one when the program runs whole.
class ReleaseBooksAfterEachTest : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo&) override { releaseVoucherBooks(); }
};
[[maybe_unused]] const bool releaseAfterEachTest = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ReleaseBooksAfterEachTest);
    return true;
}();

} // namespace

// An empty result gives an invalid QVariant, which toInt turns into 0 and toString into empty
// text: a missing row and a stored 0 look alike to the caller.
QVariant VoucherTest::sqlValue(const QString& query, const QVariantList& values)
{
    db::SqlQuery q(*books->db, query);
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

// Lines count from 1. A failed ASSERT leaves only this helper, so the calling code runs on with a
// half-filled voucher.
void VoucherTest::enterTwoLines(VoucherOnStore& v, const QString& debitAccount, double dr, const QString& creditAccount, double cr)
{
    const auto code = [&](const QString& id) {
        return sqlValue(QStringLiteral("SELECT aCode FROM ation_pz WHERE dataid = :p1"), {id}).toString();
    };
    v.store.setRowCount(2);
    v.doc.abstractLeft(1, QStringLiteral("付销售费用"));
    ASSERT_TRUE(v.doc.takeLineAccount(1, {debitAccount, code(debitAccount), QString()})) << messages.all().toStdString();
    v.store.setCellsDebit(1, dr);
    v.doc.abstractLeft(2, QStringLiteral("付销售费用"));
    ASSERT_TRUE(v.doc.takeLineAccount(2, {creditAccount, code(creditAccount), QString()})) << messages.all().toStdString();
    v.store.setCellsLend(2, cr);
}

// Id 0 opens a new voucher. A refused open and a refused save both return 0, so callers test the
// id before using it.
int VoucherTest::saveVoucher(client::TdmClient& dm, const QString& debitAccount, double amount, const QString& creditAccount,
                             const QString& remark)
{
    VoucherOnStore v(dm);
    if (!v.doc.open(0, u'D', u'E', u'N'))
        return 0;
    v.doc.description = remark;
    enterTwoLines(v, debitAccount, amount, creditAccount, amount);
    return v.doc.saveVoucher() ? v.doc.voucherId() : 0;
}

void VoucherTest::auditByB(int id)
{
    VoucherOnStore v(*books->b);
    ASSERT_TRUE(v.doc.open(id, u'D', u'E', u'N'));
    ASSERT_TRUE(v.doc.audit()) << messages.all().toStdString();
}

// Names and values pair up by position, ten of each. The result is the @Prm_VchRow the procedure
// hands back, or -1 when no such parameter returns.
int VoucherTest::postAll()
{
    controls::TParams out;
    books->b->ExecProc(QStringLiteral("Pz_Keep_Accounts;1"),
                       {QStringLiteral("@Prm_Mode"), QStringLiteral("@Prm_Op_ID"), QStringLiteral("@Prm_StartDate"),
                        QStringLiteral("@Prm_EndDate"), QStringLiteral("@Prm_SNumber"), QStringLiteral("@Prm_ENumber"),
                        QStringLiteral("@Prm_TS_Type"), QStringLiteral("@Prm_VchRow"), QStringLiteral("@Prm_AppCode"),
                        QStringLiteral("@prm_ErrorMsg")},
                       {1, acct::kOperatorB, QString(), QString(), 0, 0, 0, 0, 0, QString()}, &out);
    const controls::TParam* rows = out.FindParam(u"@Prm_VchRow");
    return rows ? rows->AsInteger() : -1;
}

} // namespace ledra::test
