// The first-use set-up of an account set ("账套初始设置"): the whole-table
// reads it lists from, the cost method, the industry's chart of accounts
// and the code length of each account level. The window saves everything
// in one client transaction, so a refusal here undoes the whole save.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/accounts/ChartRules.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/EitherRight.h"
#include "db/procedures/system/SysValues.h"

#include <utility>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kSetUpRight = 3001; // 账套初始设置
// The configuration window's page 其他 sets the cost method and the code
// lengths too (while the books are not opened).
constexpr int kOptionsRight = 3005; // 账套选项

CallRight setUpOrOptions(const ProcedureCall& call)
{
    return eitherRight(call, kSetUpRight, kOptionsRight);
}

// Specific identification hides the purchase bill's (34) tax-rate column,
// column number 35 of the main grid.
const QString kPurchaseCostColumnSql = QStringLiteral(
    "UPDATE J_Dj_col SET display = :shown, visible = :shown2 WHERE billstyle = 34 AND SJ_dq = 0 AND columnno = 35");

// The tables a window may read whole, each in its key order. A name is
// never put into a statement unless it is on this list.
struct WholeTable {
    const char* name;
    const char* order;
};
constexpr WholeTable kWholeTables[] = {
    {"B_cwpz_lx", "cwpzid"},   // the voucher words of each group
    {"Xb_xtdata_cw", "SubNo"}, // the company data and settings
};

void wholeTable(ProcedureCall& call)
{
    const QString asked = requiredText(call, u"@prm_TableName").trimmed();
    for (const WholeTable& t : kWholeTables) {
        if (asked.compare(QLatin1StringView(t.name), Qt::CaseInsensitive) != 0)
            continue;
        SqlQuery q(call.connection(),
                   QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1StringView(t.name), QLatin1StringView(t.order)));
        q.exec();
        call.setResult(q.fetchPacket());
        call.setReturnValue(0);
        return;
    }
    throw DbError(QStringLiteral("不能读取数据表 %1。").arg(asked));
}

bool accountSetOpened(Connection& c)
{
    return readSysValue(c, QStringLiteral("iniover"), SysValueSide::Finance).trimmed() == u"1";
}

// "@szOrder11": the cost method of every goods, "0" moving average or "3"
// specific identification. Stored as "usesamecostmode" and in each goods'
// cbsf. Once the account set is opened for business the method is fixed:
// bills were costed by it.
void setCostMethod(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString method = requiredText(call, u"@szOrder11").trimmed();
    if (method != u"0" && method != u"3")
        throw DbError(QStringLiteral("成本计算方法只能是移动加权平均法（0）或个别计价法（3），不能是 %1。").arg(method));
    if (readSysValue(c, QStringLiteral("usesamecostmode"), SysValueSide::Finance).trimmed() == method) {
        call.setReturnValue(0);
        return;
    }
    if (accountSetOpened(c))
        throw DbError(QStringLiteral("账套已经启用，不能修改成本计算方法。"));
    writeSysValue(c, QStringLiteral("usesamecostmode"), method, SysValueSide::Finance);
    SqlQuery goods(c, QStringLiteral("UPDATE gtion SET cbsf = :m"));
    goods.bind(QStringLiteral("m"), method.toInt()).exec();
    call.setReturnValue(0);
}

bool chartEmpty(Connection& c)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM ation_pz LIMIT 1"));
    q.exec();
    return !q.next();
}

void run(Connection& c, const QString& sql, int trade = -1)
{
    SqlQuery q(c, sql);
    if (trade >= 0)
        q.bind(QStringLiteral("t"), trade);
    q.exec();
}

// Replaces the chart by the industry's template: its accounts, their
// attribute classes, the key accounts and the accounts of the built-in
// costing method. An industry without a template leaves an empty chart
// for the accountant to enter.
void loadChartTemplate(Connection& c, int trade)
{
    run(c, QStringLiteral("DELETE FROM Pz_szationlb"));
    run(c, QStringLiteral("DELETE FROM ation_pz"));
    run(c, QStringLiteral("UPDATE Pz_KMDB SET acid = ''"));
    run(c,
        QStringLiteral(
            "INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_XJ, JC_BM, JC_ZY, JC_KH, JC_DW, "
            "JC_jtion) SELECT dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_XJ, JC_BM, JC_ZY, JC_KH, JC_DW, JC_jtion "
            "FROM ation_pz_template WHERE TradeID = :t ORDER BY dataid"),
        trade);
    run(c, QStringLiteral("UPDATE ation_pz SET lel = length(dataid) / 5"));
    run(c, QStringLiteral("UPDATE ation_pz SET child = (SELECT count(*) FROM ation_pz s WHERE s.pid = ation_pz.dataid)"));
    run(c, QStringLiteral("UPDATE ation_pz SET F_jlid = COALESCE((SELECT p.Rec FROM ation_pz p WHERE p.dataid = ation_pz.pid), 0)"));
    run(c, QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) SELECT acid, SX_ID FROM ation_pz_template_attr WHERE TradeID = :t"),
        trade);
    run(c,
        QStringLiteral("UPDATE Pz_KMDB SET acid = COALESCE((SELECT k.acid FROM ation_pz_template_key k "
                       "WHERE k.TradeID = :t AND k.dbxm_mcEn = Pz_KMDB.dbxm_mcEn), '')"),
        trade);
    auto key = [](const char* name) {
        return QStringLiteral("COALESCE((SELECT acid FROM Pz_KMDB WHERE dbxm_mcEn = '%1'), '')").arg(QLatin1StringView(name));
    };
    run(c,
        QStringLiteral("UPDATE xb_sp_pro SET Pacid = %1, Iacid = %2, Oacid = %3, Cacid = %4, Wacid = %5")
            .arg(key("Goods_ID"), key("SALE_INCOME_ID"), key("SALE_COST_ID"), key("CLCBCY_ID"), key("WWJG_ID")));
}

// "@prm_TradeID": the industry of the chart, "1", "2" or "5" ("0" or empty:
// none chosen, nothing changes). The same industry keeps the chart unless
// it is still empty; another one replaces the chart by its template, which
// is refused once anything was booked on the chart.
void changeIndustry(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int trade = leadingInteger(call.text(u"@prm_TradeID"));
    if (trade == 0) {
        call.setReturnValue(0);
        return;
    }
    if (trade != 1 && trade != 2 && trade != 5)
        throw DbError(QStringLiteral("科目行业性质只能是 1、2 或 5，不能是 %1。").arg(trade));
    const bool same = leadingInteger(readSysValue(c, QStringLiteral("TradeAtype"), SysValueSide::Finance)) == trade;
    if (same && !chartEmpty(c)) {
        call.setReturnValue(0);
        return;
    }
    if (accountSetOpened(c) || chart::chartHasPostings(c))
        throw DbError(QStringLiteral("会计科目已经使用，不能修改科目的行业性质。"));
    loadChartTemplate(c, trade);
    writeSysValue(c, QStringLiteral("TradeAtype"), QString::number(trade), SysValueSide::Finance);
    call.setReturnValue(0);
}

int codeLength(Connection& c, int level)
{
    return leadingInteger(readSysValue(c, QStringLiteral("AcIDLength%1").arg(level), SysValueSide::Finance));
}

// "@btCustom01" the level (2 to 9), "@btCustom02" its code length (0 to 5):
// stores the length and checks it against the accounts of that level,
// whose own part of the code must already have that length. The call of
// the last level checks the total of all levels against 25.
void setLevelLength(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString levelText = requiredText(call, u"@btCustom01").trimmed();
    const QString lengthText = call.text(u"@btCustom02").trimmed();
    bool levelOk = false;
    bool lengthOk = false;
    const int level = levelText.toInt(&levelOk);
    const int length = lengthText.isEmpty() ? 0 : lengthText.toInt(&lengthOk);
    if (!levelOk || level < 2 || level > 9)
        throw DbError(QStringLiteral("科目级次只能是 2 到 9，不能是 %1。").arg(levelText));
    if ((!lengthText.isEmpty() && !lengthOk) || length < 0 || length > 5)
        throw DbError(QStringLiteral("第%1级科目编码长度只能是 0 到 5 位，不能是 %2。").arg(level).arg(lengthText));
    // Account level n is the chart's level n + 1 (the classes are level 1).
    SqlQuery differing(c,
                       QStringLiteral("SELECT a.aCode FROM ation_pz a JOIN ation_pz p ON p.dataid = a.pid "
                                      "WHERE a.lel = :lel AND a.deled <> 1 AND length(a.aCode) - length(p.aCode) <> :len "
                                      "ORDER BY a.aCode LIMIT 1"));
    differing.bind(QStringLiteral("lel"), level + 1).bind(QStringLiteral("len"), length).exec();
    if (differing.next())
        throw DbError(QStringLiteral("已有第%1级科目（如 %2），其编码长度不能改为 %3 位。")
                          .arg(level)
                          .arg(differing.value(0).toString())
                          .arg(length));
    writeSysValue(c, QStringLiteral("AcIDLength%1").arg(level), QString::number(length), SysValueSide::Finance);
    if (level == 9) {
        int total = 0;
        for (int n = 1; n <= 9; ++n)
            total += codeLength(c, n);
        if (total > 25)
            throw DbError(QStringLiteral("科目编码总长度 %1 位超过了 25 位。").arg(total));
    }
    call.setReturnValue(0);
}

} // namespace

void registerAccountSetSetup(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("X_HQ_Onetabledata"),
                      .params = {text("@prm_TableName", 50)},
                      .body = wholeTable,
                      .description = QStringLiteral("all rows of one of the tables a window may read whole (voucher words, company data)"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Jb_XG_cbsf"),
                      .params = {text("@szOrder11", 10)},
                      .body = setCostMethod,
                      .description = QStringLiteral("sets the cost method of every goods (0 or 3) while the account set is not opened"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = setUpOrOptions});
    c.procedures.add(
        {.name = QStringLiteral("X_Changeation_pz"),
         .params = {text("@prm_TradeID", 10)},
         .body = changeIndustry,
         .description = QStringLiteral("sets the industry of the chart of accounts and loads its chart while nothing is booked"),
         .functionRight = kSetUpRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("j_AtypeLenManager"),
                      .params = {text("@btCustom01", 10), text("@btCustom02", 10)},
                      .body = setLevelLength,
                      .description = QStringLiteral("sets the code length of an account level, checked against the accounts of that level"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = setUpOrOptions});
    c.statements.add({.name = QStringLiteral("ShowIniConfig.SaveOption73"),
                      .sql = QStringLiteral("UPDATE Xb_syscon SET Stats = :stats WHERE conid = 73"),
                      .description = QStringLiteral("the set-up's switch of option 73"),
                      .readOnly = false,
                      .functionRight = kSetUpRight});
    // The same statement for each window that sets the cost method, under its right.
    for (const auto& [window, right] : {std::pair{"ShowIniConfig", kSetUpRight}, std::pair{"ShowSysConfig", kOptionsRight}})
        c.statements.add({.name = QLatin1StringView(window) + QStringLiteral(".PurchaseCostColumn"),
                          .sql = kPurchaseCostColumnSql,
                          .description = QStringLiteral("shows (1) or hides (0) the purchase bill's tax-rate column by the cost method"),
                          .readOnly = false,
                          .functionRight = right});
}

} // namespace ledra::db
