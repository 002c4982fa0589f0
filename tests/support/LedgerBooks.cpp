/*
 * Fills an account set with a small fixed chart of accounts and runs the voucher procedures on it
 * directly, with no server between. buildLedgerBooks has to come before buildAssetBooks, which
 * raises the child counts of its class rows and updates its department. Staging, saving and
 * posting all go through runProcedure, which gives every call a transaction of its own.
 * saveVoucherDirect chains header, lines and save by the draft code that the first call returns;
 * postAuditedDirect and ledgerFaults then work on what the books hold.
 */
#include "support/LedgerBooks.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Rebuild.h"

#include <cstdio>

namespace ledra::test {

namespace {

// The id is a reference, so the string behind it must outlive the row; here these are the acct
// constants and the class ids local to buildLedgerBooks. The child count is written by hand and
// has to equal the number of rows directly under the id: 00001 has 3, for 1001, 1002 and 1122,
// while 100201 counts for 1002.
struct AccountRow {
    const QString& id;
    const char* code;
    const char* name;
    const char* direction;
    int child;
    const char* flags; // "BM", "KH", "DW", "XJ" or "WB"
};

// One statement with positional values :p1, :p2 ...
void exec(db::Connection& c, const QString& sql, const QVariantList& values = {})
{
    db::SqlQuery q(c, sql);
    // Names come from the position in the list, values[0] going to :p1, so a statement must number
    // its placeholders in the order of its values.
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
    q.exec();
}

} // namespace

void buildLedgerBooks(db::Connection& c, bool opened)
{
    // Both tables lose the name, in whatever letter case it was stored, before the one new row
    // goes in; a plain insert could leave an older value beside it.
    auto setValue = [&](const char* name, const QString& value) {
        exec(c, QStringLiteral("DELETE FROM Xb_xtdata_cw WHERE lower(SubName) = lower(:p1)"), {QString::fromLatin1(name)});
        exec(c, QStringLiteral("DELETE FROM SysData WHERE lower(SubName) = lower(:p1)"), {QString::fromLatin1(name)});
        exec(c, QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) VALUES (:p1, :p2)"), {QString::fromLatin1(name), value});
    };
    setValue("CurrentYear", QStringLiteral("2026"));
    setValue("OpenPeriod", QStringLiteral("1"));
    setValue("Period", QStringLiteral("1"));
    setValue("CheckOut12", QStringLiteral("0"));
    setValue("vtGroupNo", QStringLiteral("1"));
    setValue("usesamecostmode", QStringLiteral("3"));
    setValue("JXCAndCW", QStringLiteral("1"));
    // This is the one setting that follows the opened argument; the chart, partners and rate are
    // written alike for opened and unopened books.
    setValue("iniover", opened ? QStringLiteral("1") : QStringLiteral("0"));
    exec(c, QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 29"));

    const QString k1 = QStringLiteral("00001"), k2 = QStringLiteral("00002"), k4 = QStringLiteral("00004"), k6 = QStringLiteral("00006");
    const AccountRow rows[] = {
        {k1, "1", "资产", "d", 3, ""},
        {acct::k1001, "1001", "库存现金", "d", 0, "XJ"},
        {acct::k1002, "1002", "银行存款", "d", 1, ""},
        {acct::k100201, "100201", "美元户", "d", 0, "WB"},
        {acct::k1122, "1122", "应收账款", "d", 0, "KH"},
        {k2, "2", "负债", "l", 2, ""},
        {acct::k2202, "2202", "应付账款", "l", 0, "DW"},
        {acct::k2211, "2211", "应付职工薪酬", "l", 0, ""},
        {k4, "4", "权益", "l", 1, ""},
        {acct::k4103, "4103", "本年利润", "l", 0, ""},
        {k6, "6", "损益", "l", 2, ""},
        {acct::k6001, "6001", "主营业务收入", "l", 0, "BM"},
        {acct::k6601, "6601", "销售费用", "d", 0, ""},
    };
    exec(c, QStringLiteral("INSERT INTO Pz_Wb (Wbid, Name, Flat) VALUES (1, '美元', 2)"));
    for (const AccountRow& r : rows) {
        const QString flags = QString::fromLatin1(r.flags);
        // An id is a chain of five-digit segments and its parent is the id without the last one:
        // 000010000200001 gives pid 0000100002 and level 15 / 5 = 3. A class such as 00001 has
        // nothing left to cut, so it goes under the root 00000 at level 1.
        const QString pid = r.id.size() == 5 ? QStringLiteral("00000") : r.id.left(r.id.size() - 5);
        // The flag text is compared whole, so a row can switch on one kind of detail at most. "WB"
        // sets two columns, JC_WB and the currency id, which is the 1 just inserted into Pz_Wb;
        // other accounts get currency 0.
        exec(c,
             QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction, JC_XJ, JC_BM, JC_KH, JC_DW, "
                            "JC_WB, JC_WBid) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12, :p13, :p14)"),
             {r.id, pid, int(r.id.size() / 5), r.child, QString::fromLatin1(r.code), QString::fromUtf8(r.name), QString::fromUtf8(r.name),
              QString::fromLatin1(r.direction), flags == u"XJ" ? 1 : 0, flags == u"BM" ? 1 : 0, flags == u"KH" ? 1 : 0,
              flags == u"DW" ? 1 : 0, flags == u"WB" ? 1 : 0, flags == u"WB" ? 1 : 0});
    }
    const std::pair<const QString*, int> attributes[] = {{&acct::k1001, 1},
                                                         {&acct::k1002, 2},
                                                         {&acct::k4103, 9},
                                                         {&acct::k6001, 5},
                                                         {&acct::k6601, 6}};
    for (const auto& [acid, sx] : attributes)
        exec(c, QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, :p2)"), {*acid, sx});
    exec(c, QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc, if_KH) VALUES (:p1, '00000', 1, 'C1', '客户一', 1)"),
         {acct::kC1});
    exec(c, QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, ACode, wh_mc, if_KH) VALUES (:p1, '00000', 1, 'C2', '客户二', 1)"),
         {acct::kC2});
    // D1 has the same id as customer C1, 0000000001. They do not clash because departments and
    // partners are kept in separate tables, but a test that mixes up the two constants will not
    // notice it from the value.
    exec(c, QStringLiteral("INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES (:p1, '00000', 1, 'D1', '销售部')"),
         {acct::kD1});
    // Read with the eight decimals that TestLine::rate uses, the two rates are 6.80 and 6.90. Only
    // period 1 gets a row, so a test in a later period has to add its own.
    exec(c, QStringLiteral("INSERT INTO Pz_Wbrate (Wbid, Year, Period, Rate, tzRate) VALUES (1, 2026, 1, 680000000, 690000000)"));
}

void buildAssetBooks(db::Connection& c)
{
    struct Account {
        const QString& id;
        const char* code;
        const char* name;
        const char* direction;
        int dept;
    };
    const Account accounts[] = {{acct::k1601, "1601", "固定资产", "d", 0},         {acct::k1602, "1602", "累计折旧", "l", 0},
                                {acct::k1603, "1603", "固定资产减值准备", "l", 0}, {acct::k1606, "1606", "固定资产清理", "d", 0},
                                {acct::k6602, "6602", "管理费用", "d", 1},         {acct::k6701, "6701", "资产减值损失", "d", 0}};
    // Parent and level can be fixed here because every id in the list has ten digits: the first
    // five name the class and the level is 2.
    for (const Account& a : accounts)
        exec(c,
             QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction, JC_BM) "
                            "VALUES (:p1, :p2, 2, 0, :p3, :p4, :p5, :p6, :p7)"),
             {a.id, a.id.left(5), QString::fromLatin1(a.code), QString::fromUtf8(a.name), QString::fromUtf8(a.name),
              QString::fromLatin1(a.direction), a.dept});
    // Four of the new accounts lie under 00001 and two under 00006, so the counts go from 3 to 7
    // and from 2 to 4. An update changes nothing when the class row is absent, hence the need for
    // buildLedgerBooks first. A new account in the list above needs its class count raised here
    // too.
    exec(c, QStringLiteral("UPDATE ation_pz SET child = child + 4 WHERE dataid = '00001'"));
    exec(c, QStringLiteral("UPDATE ation_pz SET child = child + 2 WHERE dataid = '00006'"));
    // The rows of Pz_KMDB are expected to exist already: each number only gets its account pointed
    // to the new chart, and a number without a row is passed over silently.
    for (const auto& [number, acid] :
         {std::pair{13, acct::k1601}, {33, acct::k1603}, {34, acct::k1602}, {35, acct::k1606}, {36, acct::k6701}})
        exec(c, QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = :p2"), {acid, number});
    exec(c, QStringLiteral("UPDATE department SET Rec = 1 WHERE dataid = :p1"), {acct::kD1});
}

QString moneyText(qint64 units)
{
    // Formatted in one step: the save benchmark stages 40 amounts a voucher
    // through this, and chained QString::arg cost a tenth of its loop.
    const bool negative = units < 0;
    // The sign is taken off first because division and remainder both round towards zero: -5000 /
    // 10000 is 0, which would lose the minus before the point and put it after. Handled apart,
    // -5000 becomes "-0.5000" and 12345 becomes "1.2345".
    const qint64 a = negative ? -units : units;
    // The longest result has a sign, 15 digits, the point and 4 decimals, 21 characters in all, so
    // 32 leaves room.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%s%lld.%04lld", negative ? "-" : "", static_cast<long long>(a / 10000),
                                static_cast<long long>(a % 10000));
    return QString::fromLatin1(text, n);
}

// The period is fixed at 1, here and in lineInputs, to match the period the books are set to; the
// date is passed on as given and nothing is derived from it.
QList<std::pair<QString, QVariant>> headerInputs(const QString& date, int type, int pzNo, const QString& maker)
{
    return {{QStringLiteral("@Date"), date},
            {QStringLiteral("@MS_zt"), 5},
            {QStringLiteral("@Origindcode"), 0},
            {QStringLiteral("@billstyle"), 125},
            {QStringLiteral("@ZY"), QStringLiteral("测试")},
            {QStringLiteral("@TS_type"), type},
            {QStringLiteral("@pz_no"), pzNo},
            {QStringLiteral("@red_Z"), QStringLiteral("F")},
            {QStringLiteral("@red_ndx"), QStringLiteral("F")},
            {QStringLiteral("@Period"), 1},
            {QStringLiteral("@checke"), QString()},
            {QStringLiteral("@accte"), QString()},
            {QStringLiteral("@ZDR"), maker},
            {QStringLiteral("@draft"), 3},
            {QStringLiteral("@attach"), 0},
            {QStringLiteral("@szTemp1"), QString()},
            {QStringLiteral("@szTemp2"), QString()}};
}

// The draft code ties the line to its header. Fields left at their defaults still give valid
// numbers: an empty quantity is sent as "0" and a rate of 0 as "1", so a line in the home currency
// can omit both. A rate of 680000000 is sent as "6.80000000".
QList<std::pair<QString, QVariant>> lineInputs(qint64 draft, const QString& date, const TestLine& l)
{
    return {{QStringLiteral("@dcode"), draft},
            {QStringLiteral("@date"), date},
            {QStringLiteral("@period"), 1},
            {QStringLiteral("@acid"), l.acid},
            {QStringLiteral("@dcid"), l.partner},
            {QStringLiteral("@zcid"), l.employee},
            {QStringLiteral("@proctid"), l.dept},
            {QStringLiteral("@Mcid"), l.project},
            {QStringLiteral("@JF_Ttotal"), moneyText(l.dr)},
            {QStringLiteral("@DF_Ttotal"), moneyText(l.cr)},
            {QStringLiteral("@total"), 0},
            {QStringLiteral("@qty"), l.qty.isEmpty() ? QStringLiteral("0") : l.qty},
            {QStringLiteral("@usedtype"), 0},
            {QStringLiteral("@billstyle"), 125},
            {QStringLiteral("@red_Z"), QStringLiteral("F")},
            {QStringLiteral("@Notes"), QStringLiteral("摘要")},
            {QStringLiteral("@readonly"), QStringLiteral("F")},
            {QStringLiteral("@DF_TForeignTotal"), moneyText(l.drFx)},
            {QStringLiteral("@JF_TForeignTotal"), moneyText(l.crFx)},
            {QStringLiteral("@RateForeign"), l.rate == 0 ? QStringLiteral("1") : QString::number(double(l.rate) / 1e8, 'f', 8)}};
}

std::unique_ptr<db::ProcedureCall> runProcedure(db::Connection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs)
{
    // An unknown name throws before any transaction is begun, so a misspelt procedure fails the
    // test at once and leaves the connection as it was.
    const db::ProcedureDef* def = db::catalogues().procedures.find(name);
    if (!def)
        throw std::logic_error(("no procedure " + name).toStdString());
    db::CallerInfo caller;
    caller.operatorId = QStringLiteral("0000000001");
    caller.loggedIn = true;
    caller.isManager = true;
    auto call = std::make_unique<db::ProcedureCall>(c, *def, caller);
    for (const auto& [param, value] : inputs)
        call->setValue(param, value);
    // A read-only procedure returns from here, so its commit rule is not consulted.
    if (def->readOnly) {
        db::inReadTransaction(c, [&] { def->body(*call); });
        return call;
    }
    c.beginTransaction(db::TransactionMode::Write);
    try {
        def->body(*call);
    } catch (...) {
        // Without the rollback the write transaction would stay open on the shared connection and
        // get in the way of the next call; the exception then goes on to the test.
        c.rollbackTransaction();
        throw;
    }
    // The rule is asked after the body because it judges the values the body has set. A refusal
    // does not throw: the changes are undone, but the call still comes back with its return value
    // and outputs for the caller to examine.
    if (def->commitRule.accepts(*call))
        c.commitTransaction();
    else
        c.rollbackTransaction();
    return call;
}

int saveVoucherDirect(db::Connection& c, const QString& date, const QList<TestLine>& lines, int type)
{
    // The header's return value is the draft code for the lines and the save. Each step ends its
    // own transaction before the next starts, so staged rows are already committed when
    // Pz_Createbill reads them, and a refused save does not undo them.
    const int draft = runProcedure(c, QStringLiteral("Pz_insert_sd_lead;1"), headerInputs(date, type, 0, QString()))->returnValue();
    for (const TestLine& l : lines)
        runProcedure(c, QStringLiteral("Pz_insert_cddraft"), lineInputs(draft, date, l));
    return runProcedure(c, QStringLiteral("Pz_Createbill;1"),
                        {{QStringLiteral("@ndcode"), draft}, {QStringLiteral("@nMS_zt"), 5}, {QStringLiteral("@nOrigindcode"), 0}})
        ->returnValue();
}

int postAuditedDirect(db::Connection& c)
{
    auto call = runProcedure(c, QStringLiteral("Pz_Keep_Accounts;1"),
                             {{QStringLiteral("@Prm_Mode"), 1},
                              {QStringLiteral("@Prm_StartDate"), QString()},
                              {QStringLiteral("@Prm_EndDate"), QString()},
                              {QStringLiteral("@Prm_SNumber"), 0},
                              {QStringLiteral("@Prm_ENumber"), 0},
                              {QStringLiteral("@Prm_TS_Type"), 0},
                              {QStringLiteral("@Prm_VchRow"), 0},
                              {QStringLiteral("@Prm_AppCode"), 0},
                              {QStringLiteral("@prm_ErrorMsg"), QString()}});
    // Both parameters go in as 0 and are read back after the run. A negative code takes precedence
    // over the count: code -2 returns -2 whatever the row count is, while code 0 with 3 rows
    // returns 3.
    const int code = call->value(u"@Prm_AppCode").toInt();
    return code < 0 ? code : call->value(u"@Prm_VchRow").toInt();
}

QStringList ledgerFaults(db::Connection& c, int year)
{
    QStringList faults;
    for (const db::ledger::BalanceDifference& d : db::ledger::checkBalances(c, year))
        faults.append(QStringLiteral("%1 %2: stored Dr %3 Cr %4 (%5 lines), lines Dr %6 Cr %7 (%8 lines)")
                          .arg(d.table, d.key)
                          .arg(d.stored.drAmt)
                          .arg(d.stored.crAmt)
                          .arg(d.stored.lines)
                          .arg(d.computed.drAmt)
                          .arg(d.computed.crAmt)
                          .arg(d.computed.lines));
    // The balance comparison covers the given year only, whereas the invariant check takes no
    // year; a fault it reports may therefore come from vouchers outside that year.
    return faults + db::ledger::voucherInvariantFaults(c);
}

} // namespace ledra::test
