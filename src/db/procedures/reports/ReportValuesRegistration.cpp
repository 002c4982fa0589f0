// The report program's value procedures: an account's amounts of a period
// and of the year so far ("PZ_HQ_AtionValue_FS_01"), its opening and
// closing balance signed or on one side ("PZ_HQ_AtionValue_QC_01",
// "Pz_HQ_AtionValue_QM_01"), one leaf and combination's gross sides
// ("P_CW_GetAtypeValueQC" / "…QM"), the exchange rate ("PZ_HQ_WaibiRate"),
// and the reads behind the side balances and the cash flow ("RF_LeafAccounts",
// "RF_AuxCombos", "RF_SideNet", "RF_CashFlow"). Amounts come from the kept
// balances (ledger::Balances); nothing here changes the books.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/reports/ReportValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <set>
#include <tuple>

namespace ledra::db {
namespace {

using namespace ledger;
using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int Q = Decimal::kQuantityScale;
constexpr int kRateScale = 8;
constexpr int kCustomItems = 16;

// The financial statements' entries (资产负债表, 利润表, 现金流量表, 利润分配表,
// 自定义报表): the report program reads the books for any of them.
constexpr int kReportRights[] = {3373, 3374, 3375, 3376, 3377};

CallRight reportRight(const ProcedureCall& call)
{
    const CallerInfo& caller = call.caller();
    for (int f : kReportRights)
        if (caller.isManager || holdsFunction(call.connection(), caller.operatorId, f))
            return CallRight{.functionRight = f};
    return CallRight{.functionRight = kReportRights[0]};
}

QVariant money(qint64 units)
{
    return QVariant::fromValue(Decimal(units, M));
}

int currentYear(Connection& c)
{
    return Calendar::load(c).year();
}

// The auxiliary ids of a call, under the names each procedure gives them.
AuxFilter filterOf(const ProcedureCall& call, QStringView dept, QStringView partner, QStringView employee, QStringView item)
{
    return {call.text(dept).trimmed(), call.text(partner).trimmed(), call.text(employee).trimmed(), call.text(item).trimmed()};
}

QList<ProcParam> customItemParams()
{
    QList<ProcParam> out;
    for (int k = 1; k <= kCustomItems; ++k)
        out.append(text(QByteArray("@CustomItem" + QByteArray::number(k)).constData(), 255));
    return out;
}

// The custom items a call narrows the lines to (item number, value).
QList<std::pair<int, QString>> customItemsOf(const ProcedureCall& call)
{
    QList<std::pair<int, QString>> out;
    for (int k = 1; k <= kCustomItems; ++k) {
        const QString v = call.text(QStringLiteral("@CustomItem%1").arg(k)).trimmed();
        if (!v.isEmpty())
            out.append({k, v});
    }
    return out;
}

// The movement of D(acid) in periods from..to counted from the lines whose
// custom items hold the given values (the kept balances know no custom
// items).
Measures linesWithItems(Connection& c, int year, const QString& acid, int from, int to, Layers layers, const AuxFilter& f,
                        const QList<std::pair<int, QString>>& items)
{
    QString sql = QStringLiteral("SELECT CAST(COALESCE(SUM(l.JF_TTotal), 0) AS BIGINT), CAST(COALESCE(SUM(l.DF_TTotal), 0) AS BIGINT), "
                                 "CAST(COALESCE(SUM(l.JF_TQTY), 0) AS BIGINT), CAST(COALESCE(SUM(l.DF_TQTY), 0) AS BIGINT), "
                                 "CAST(COALESCE(SUM(l.wJF_TTotal), 0) AS BIGINT), CAST(COALESCE(SUM(l.wDF_TTotal), 0) AS BIGINT), "
                                 "CAST(COALESCE(SUM(CASE WHEN l.USEDTYPE = 2 THEN l.JF_TTotal ELSE 0 END), 0) AS BIGINT), "
                                 "CAST(COALESCE(SUM(CASE WHEN l.USEDTYPE = 2 THEN l.DF_TTotal ELSE 0 END), 0) AS BIGINT) "
                                 "FROM Pz_sd l JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid WHERE l.Year = :y AND l.Period BETWEEN :p1 AND :p2 "
                                 "AND substr(l.acid, 1, :n) = :a AND l.State IN ");
    sql += layers == Layers::Posted ? QStringLiteral("('P')") : QStringLiteral("('P', 'U')");
    const std::pair<const char*, QString> aux[] = {{"proctid", f.proctid}, {"dcid", f.dcid}, {"zcid", f.zcid}, {"McID", f.mcid}};
    int k = 0;
    for (const auto& [column, id] : aux) {
        if (id.isEmpty() || id == u"00000")
            continue;
        sql += QStringLiteral(" AND substr(l.%1, 1, :xn%2) = :xv%2").arg(QLatin1StringView(column)).arg(++k);
    }
    for (const auto& [item, value] : items)
        sql += QStringLiteral(" AND CAST(s.zdyxm%1 AS VARCHAR(255)) = :c%1").arg(item);
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("y"), year).bind(QStringLiteral("p1"), from).bind(QStringLiteral("p2"), to);
    q.bind(QStringLiteral("n"), int(acid.size())).bind(QStringLiteral("a"), acid);
    k = 0;
    for (const auto& [column, id] : aux) {
        if (id.isEmpty() || id == u"00000")
            continue;
        ++k;
        q.bind(QStringLiteral("xn%1").arg(k), int(id.size())).bind(QStringLiteral("xv%1").arg(k), id);
    }
    for (const auto& [item, value] : items)
        q.bind(QStringLiteral("c%1").arg(item), value);
    q.exec();
    Measures m;
    if (q.next()) {
        m.drAmt = q.value(0).toLongLong();
        m.crAmt = q.value(1).toLongLong();
        m.drQty = q.value(2).toLongLong();
        m.crQty = q.value(3).toLongLong();
        m.drFx = q.value(4).toLongLong();
        m.crFx = q.value(5).toLongLong();
        m.jzDr = q.value(6).toLongLong();
        m.jzCr = q.value(7).toLongLong();
    }
    return m;
}

// ---- amounts of a period and of the year -------------------------------------

// "PZ_HQ_AtionValue_FS_01": modes 1/2 the credit/debit amount of period p,
// 3/4 the year's debit/credit through p (the opening's year-to-date sums
// included), 5/6 the credit/debit quantity of p, 7/8 the year's debit/credit
// quantity, 9/10 the credit/debit foreign amount of p, 11/12 the year's
// debit/credit foreign amount. "@IsRecord" 1 counts posted vouchers only.
// "@HaveJZSY" 0 leaves the profit and loss carry-forward out of the
// amounts and counts the opening's carried sum JFDF_T on the account's own
// side only (1: on both sides, as the books show it). -1: no such account,
// period or mode.
void accountValue(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@acid").trimmed();
    const int period = int(call.integer(u"@Period"));
    const int mode = int(call.integer(u"@prm_Mode"));
    call.setValue(u"@prm_total", money(0));
    call.setValue(u"@prm_qty", QVariant::fromValue(Decimal(0, Q)));
    call.setValue(u"@prm_waibi", money(0));
    if (period < 0 || period > 12 || mode < 1 || mode > 12 || !accountExists(c, acid)) {
        call.setReturnValue(-1);
        return;
    }
    const int year = currentYear(c);
    const Layers layers = call.integer(u"@IsRecord") == 1 ? Layers::Posted : Layers::WithUnposted;
    const bool withCarry = call.integer(u"@HaveJZSY") != 0;
    const AuxFilter f = filterOf(call, u"@prm_dDataid", u"@prm_dcid", u"@prm_zcid", u"@prm_mcid");
    const QList<std::pair<int, QString>> items = customItemsOf(call);
    const bool yearToDate = (mode >= 3 && mode <= 4) || (mode >= 7 && mode <= 8) || mode >= 11;
    const int from = yearToDate ? 1 : period;
    Measures m;
    if (period >= from && period >= 1) {
        Balances balances(c, year);
        m = items.isEmpty() ? balances.mov(acid, from, period, layers, f) : linesWithItems(c, year, acid, from, period, layers, f, items);
    }
    qint64 dr = m.drAmt, cr = m.crAmt;
    if (!withCarry) {
        dr -= m.jzDr;
        cr -= m.jzCr;
    }
    if (mode == 3 || mode == 4 || mode == 11 || mode == 12) {
        const Opening o = Balances(c, year).open(acid, f);
        const bool debit = debitAccount(c, acid);
        if (mode <= 4) {
            dr += o.jfT00 + (withCarry || debit ? o.jfdfT : 0);
            cr += o.dfT00 + (withCarry || !debit ? o.jfdfT : 0);
        } else {
            m.drFx += o.wJfT00 + (withCarry || debit ? o.wJfdfT : 0);
            m.crFx += o.wDfT00 + (withCarry || !debit ? o.wJfdfT : 0);
        }
    }
    switch (mode) {
    case 1:
    case 4:
        call.setValue(u"@prm_total", money(cr));
        break;
    case 2:
    case 3:
        call.setValue(u"@prm_total", money(dr));
        break;
    case 5:
    case 8:
        call.setValue(u"@prm_qty", QVariant::fromValue(Decimal(m.crQty, Q)));
        break;
    case 6:
    case 7:
        call.setValue(u"@prm_qty", QVariant::fromValue(Decimal(m.drQty, Q)));
        break;
    case 9:
    case 12:
        call.setValue(u"@prm_waibi", money(m.crFx));
        break;
    default: // 10, 11
        call.setValue(u"@prm_waibi", money(m.drFx));
        break;
    }
    call.setReturnValue(0);
}

// ---- balances ---------------------------------------------------------------

// The leaves of D(acid) in chart order (the account itself when it has
// none below it).
QStringList leavesOf(Connection& c, const QString& acid)
{
    QStringList out;
    SqlQuery q(c,
               QStringLiteral("SELECT dataid FROM ation_pz WHERE substr(dataid, 1, :n) = :a AND child = 0 AND deled = 0 ORDER BY dataid"));
    q.bind(QStringLiteral("n"), int(acid.size())).bind(QStringLiteral("a"), acid).exec();
    while (q.next())
        out.append(q.value(0).toString());
    if (out.isEmpty() && accountExists(c, acid))
        out.append(acid);
    return out;
}

bool narrows(const QString& id, const QString& filter)
{
    return filter.isEmpty() || filter == u"00000" || id.startsWith(filter);
}

// The auxiliary combinations under which a leaf has balance rows of the
// year or openings, narrowed to the filter's ids; none when the leaf keeps
// no auxiliary items.
QList<AuxFilter> combinationsOf(Connection& c, int year, const QString& leaf, const AuxFilter& f)
{
    AuxFlagCache flags(c);
    if (!flags.of(leaf).any())
        return {};
    std::set<std::tuple<QString, QString, QString, QString>> seen;
    QList<AuxFilter> out;
    auto take = [&](const QString& proctid, const QString& dcid, const QString& zcid, const QString& mcid) {
        if (!narrows(proctid, f.proctid) || !narrows(dcid, f.dcid) || !narrows(zcid, f.zcid) || !narrows(mcid, f.mcid))
            return;
        if (seen.insert({proctid, dcid, zcid, mcid}).second)
            out.append({proctid, dcid, zcid, mcid});
    };
    {
        SqlQuery q(c,
                   QStringLiteral("SELECT DISTINCT proctid, dcid, zcid, McID FROM Pz_AuxBal WHERE Year = :y AND acid = :a "
                                  "ORDER BY proctid, dcid, zcid, McID"));
        q.bind(QStringLiteral("y"), year).bind(QStringLiteral("a"), leaf).exec();
        while (q.next())
            take(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                 q.value(3).toString().trimmed());
    }
    SqlQuery q(c,
               QStringLiteral("SELECT DISTINCT ddataid, dcid, clientid, zcid, mcid FROM Pz_qc WHERE acid = :a "
                              "ORDER BY ddataid, dcid, clientid, zcid, mcid"));
    q.bind(QStringLiteral("a"), leaf).exec();
    while (q.next())
        take(q.value(0).toString().trimmed(), (q.value(1).toString() + q.value(2).toString()).trimmed(), q.value(3).toString().trimmed(),
             q.value(4).toString().trimmed());
    return out;
}

// BalEnd(p) of D(acid): '' signed on the account's side, 'D' the sum of the
// debit balances of every leaf and combination, 'L' the sum of the credit
// balances.
qint64 balanceOnSide(Connection& c, const QString& acid, int period, Layers layers, const AuxFilter& f, const QString& side)
{
    const int year = currentYear(c);
    Balances balances(c, year);
    if (side != u"D" && side != u"L") {
        const qint64 net = balances.balEnd(acid, period, layers, f);
        return debitAccount(c, acid) ? net : -net;
    }
    qint64 total = 0;
    for (const QString& leaf : leavesOf(c, acid)) {
        QList<AuxFilter> combos = combinationsOf(c, year, leaf, f);
        if (combos.isEmpty())
            combos.append(f);
        for (const AuxFilter& combo : combos) {
            const qint64 net = balances.balEnd(leaf, period, layers, combo);
            total += side == u"D" ? std::max<qint64>(net, 0) : std::max<qint64>(-net, 0);
        }
    }
    return total;
}

// "PZ_HQ_AtionValue_QC_01" (closing: false) and "Pz_HQ_AtionValue_QM_01"
// (true): BalEnd(p - 1) or BalEnd(p). Here "@IsRecord" 1 counts the
// vouchers not yet posted too. -1: no such account or period.
void balanceValue(ProcedureCall& call, bool closing)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@acid").trimmed();
    const int period = int(call.integer(u"@period"));
    call.setValue(u"@prm_total", money(0));
    if (period < 0 || period > 12 || !accountExists(c, acid)) {
        call.setReturnValue(-1);
        return;
    }
    const Layers layers = call.integer(u"@IsRecord") == 1 ? Layers::WithUnposted : Layers::Posted;
    const AuxFilter f = filterOf(call, u"@prm_ddataid", u"@prm_dcid", u"@prm_zcid", u"@prm_mcid");
    const int through = closing ? period : std::max(period - 1, 0);
    call.setValue(u"@prm_total", money(balanceOnSide(c, acid, through, layers, f, call.text(u"@prm_Direction").trimmed().toUpper())));
    call.setReturnValue(0);
}

// "P_CW_GetAtypeValueQC" / "…QM": the gross sides (opening plus the year's
// movements) of one leaf and combination before period p / through it:
// amount, quantity and foreign amount, debit and credit. "@IsRecord" 1
// counts posted vouchers only. -1: no such account.
void leafSides(ProcedureCall& call, bool closing)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@atypeid").trimmed();
    const int period = int(call.integer(u"@Period"));
    const QString pre = closing ? QStringLiteral("@prm_qm") : QStringLiteral("@prm_qc");
    for (const char* name : {"debit", "lend", "waibidebit", "waibilend"})
        call.setValue(pre + QLatin1StringView(name), money(0));
    for (const char* name : {"qtydebit", "qtylend"})
        call.setValue(pre + QLatin1StringView(name), QVariant::fromValue(Decimal(0, Q)));
    if (period < 0 || period > 12 || !accountExists(c, acid)) {
        call.setReturnValue(-1);
        return;
    }
    const Layers layers = call.integer(u"@IsRecord") == 1 ? Layers::Posted : Layers::WithUnposted;
    const AuxFilter f = filterOf(call, u"@prm_dtypeid", u"@prm_btypeid", u"@prm_etypeid", u"@prm_mtypeid");
    Balances balances(c, currentYear(c));
    const Opening o = balances.open(acid, f);
    const int through = closing ? period : period - 1;
    const Measures m = through >= 1 ? balances.mov(acid, 1, through, layers, f) : Measures{};
    call.setValue(pre + QStringLiteral("debit"), money(o.jfPr00 + m.drAmt));
    call.setValue(pre + QStringLiteral("lend"), money(o.dfPr00 + m.crAmt));
    call.setValue(pre + QStringLiteral("qtydebit"), QVariant::fromValue(Decimal(std::max<qint64>(o.qty00, 0) + m.drQty, Q)));
    call.setValue(pre + QStringLiteral("qtylend"), QVariant::fromValue(Decimal(std::max<qint64>(-o.qty00, 0) + m.crQty, Q)));
    call.setValue(pre + QStringLiteral("waibidebit"), money(o.wJfPr00 + m.drFx));
    call.setValue(pre + QStringLiteral("waibilend"), money(o.wDfPr00 + m.crFx));
    call.setReturnValue(0);
}

// "RF_SideNet": the net quantity ("@prm_Mode" 'Q') or foreign amount ('W')
// balance (Dr - Cr) of D(acid) before period p ("@lBefore" 1) or through
// it: the opening and the saved vouchers' lines ("@IsRecord" 1 posted
// only). -1: no such account.
void sideNet(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@acid").trimmed();
    const int period = int(call.integer(u"@Period"));
    const bool quantity = call.text(u"@prm_Mode").trimmed().toUpper() == u"Q";
    call.setValue(u"@prm_net", quantity ? QVariant::fromValue(Decimal(0, Q)) : money(0));
    if (!accountExists(c, acid)) {
        call.setReturnValue(-1);
        return;
    }
    const Layers layers = call.integer(u"@IsRecord") == 1 ? Layers::Posted : Layers::WithUnposted;
    Balances balances(c, currentYear(c));
    const int through = call.integer(u"@lBefore") == 1 ? period - 1 : period;
    const Measures m = through >= 1 ? balances.mov(acid, 1, std::min(through, 12), layers) : Measures{};
    if (quantity) {
        SqlQuery q(c, QStringLiteral("SELECT CAST(COALESCE(SUM(qty), 0) AS BIGINT) FROM Pz_qc WHERE substr(acid, 1, :n) = :a"));
        q.bind(QStringLiteral("n"), int(acid.size())).bind(QStringLiteral("a"), acid).exec();
        const qint64 opening = q.next() ? q.value(0).toLongLong() : 0;
        const qint64 fromChart = balances.open(acid).qty00;
        call.setValue(u"@prm_net", QVariant::fromValue(Decimal((opening != 0 ? opening : fromChart) + m.drQty - m.crQty, Q)));
    } else {
        const Opening o = balances.open(acid);
        call.setValue(u"@prm_net", money(o.wJfPr00 - o.wDfPr00 + m.drFx - m.crFx));
    }
    call.setReturnValue(0);
}

// "RF_LeafAccounts": the leaves of D("@acid") in chart order.
void leafAccounts(ProcedureCall& call)
{
    DataPacket out({textField("dataid", 50)});
    for (const QString& leaf : leavesOf(call.connection(), call.text(u"@acid").trimmed()))
        out.appendRow({leaf});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "RF_AuxCombos": a leaf's auxiliary combinations (business partner,
// employee, item, department), narrowed to the given ids.
void auxCombos(ProcedureCall& call)
{
    Connection& c = call.connection();
    const AuxFilter f = filterOf(call, u"@prm_ddataid", u"@prm_dcid", u"@prm_zcid", u"@prm_mcid");
    DataPacket out({textField("dcid", 25), textField("zcid", 25), textField("mcid", 50), textField("proctid", 25)});
    for (const AuxFilter& combo : combinationsOf(c, currentYear(c), call.text(u"@acid").trimmed(), f))
        out.appendRow({combo.dcid, combo.zcid, combo.mcid, combo.proctid});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "PZ_HQ_WaibiRate": the book rate (rate type '') or the adjustment rate
// ("T") of the named currency for the period of the current year; -1 when
// there is no such currency or no rate row.
void exchangeRate(ProcedureCall& call)
{
    Connection& c = call.connection();
    call.setValue(u"@prm_Rate", QVariant::fromValue(Decimal(0, kRateScale)));
    SqlQuery q(c,
               QStringLiteral("SELECT r.Rate, r.tzRate FROM Pz_Wb w JOIN Pz_Wbrate r ON r.Wbid = w.Wbid "
                              "WHERE w.Name = :n AND w.deled = 0 AND r.Year = :y AND r.Period = :p"));
    q.bind(QStringLiteral("n"), call.text(u"@prm_WaibiName").trimmed())
        .bind(QStringLiteral("y"), currentYear(c))
        .bind(QStringLiteral("p"), int(call.integer(u"@period")))
        .exec();
    if (!q.next()) {
        call.setReturnValue(-1);
        return;
    }
    const bool adjustment = call.text(u"@prm_RateType").trimmed().toUpper() == u"T";
    call.setValue(u"@prm_Rate", QVariant::fromValue(Decimal(q.value(adjustment ? 1 : 0).toLongLong(), kRateScale)));
    call.setReturnValue(0);
}

// "RF_CashFlow": the inflow ("@prm_Direction" 'D') or outflow of the cash
// flow item with the code in month m (cashFlowOfMonth). -1: no such item
// or month.
void cashFlow(ProcedureCall& call)
{
    call.setValue(u"@prm_total", money(0));
    const std::optional<qint64> total = cashFlowOfMonth(call.connection(), call.text(u"@aCode").trimmed(), int(call.integer(u"@Period")),
                                                        call.text(u"@prm_Direction").trimmed().toUpper() == u"D");
    if (!total) {
        call.setReturnValue(-1);
        return;
    }
    call.setValue(u"@prm_total", money(*total));
    call.setReturnValue(0);
}

QList<ProcParam> leafSideParams(const char* prefix)
{
    QList<ProcParam> p{integer("@Period"),       text("@atypeid", 50),     text("@prm_btypeid", 25), text("@prm_etypeid", 25),
                       text("@prm_dtypeid", 25), text("@prm_mtypeid", 50), integer("@IsRecord")};
    p.append(customItemParams());
    const QByteArray pre = QByteArray("@prm_") + prefix;
    for (const char* name : {"debit", "lend"})
        p.append(decimal(QByteArray(pre + name).constData(), M));
    for (const char* name : {"qtydebit", "qtylend"})
        p.append(decimal(QByteArray(pre + name).constData(), Q));
    for (const char* name : {"waibidebit", "waibilend"})
        p.append(decimal(QByteArray(pre + name).constData(), M));
    return p;
}

QList<ProcParam> balanceParams()
{
    return {integer("@period"),       text("@acid", 50),     text("@prm_Direction", 1), text("@prm_dcid", 25),   text("@prm_zcid", 25),
            text("@prm_ddataid", 25), text("@prm_mcid", 50), integer("@IsRecord"),      decimal("@prm_total", M)};
}

} // namespace

std::optional<qint64> cashFlowOfMonth(Connection& c, const QString& code, int month, bool inflow)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    const Calendar cal = Calendar::load(c);
    const BookState state = BookState::load(c, cal);
    const QString column = QStringLiteral("%1_PRT%2").arg(inflow ? u"JF" : u"DF").arg(month, 2, 10, QLatin1Char('0'));
    SqlQuery item(c, QStringLiteral("SELECT Id, %1 FROM pz_ql_lx WHERE aCode = :c").arg(column));
    item.bind(QStringLiteral("c"), code).exec();
    if (!item.next())
        return std::nullopt;
    if (month < state.period)
        return item.value(1).toLongLong();
    SqlQuery q(c,
               QStringLiteral("SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM pz_sd_ql WHERE dataid = :i AND Year = :y AND Period = :p")
                   .arg(inflow ? QStringLiteral("Input") : QStringLiteral("Output")));
    q.bind(QStringLiteral("i"), item.value(0)).bind(QStringLiteral("y"), cal.year()).bind(QStringLiteral("p"), month).exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

void registerReportValues(Catalogues& c)
{
    QList<ProcParam> fsParams{integer("@Period"),       text("@acid", 50),     text("@prm_dcid", 25), text("@prm_zcid", 25),
                              text("@prm_dDataid", 25), text("@prm_mcid", 50), integer("@IsRecord"),  integer("@HaveJZSY")};
    fsParams.append(customItemParams());
    fsParams.append({integer("@prm_Mode"), decimal("@prm_total", M), decimal("@prm_qty", Q), decimal("@prm_waibi", M)});
    const auto add = [&](const char* name, QList<ProcParam> params, ProcedureBody body, const char* what) {
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = std::move(params),
                          .body = std::move(body),
                          .description = QString::fromUtf8(what),
                          .readOnly = true,
                          .rightOfCall = reportRight});
    };
    add("PZ_HQ_AtionValue_FS_01;1", fsParams, accountValue, "a report value: an account's amount of a period or of the year so far");
    add(
        "PZ_HQ_AtionValue_QC_01;1", balanceParams(), [](ProcedureCall& call) { balanceValue(call, false); },
        "a report value: an account's opening balance of a period, signed or on one side");
    add(
        "Pz_HQ_AtionValue_QM_01;1", balanceParams(), [](ProcedureCall& call) { balanceValue(call, true); },
        "a report value: an account's closing balance of a period, signed or on one side");
    add(
        "P_CW_GetAtypeValueQC;1", leafSideParams("qc"), [](ProcedureCall& call) { leafSides(call, false); },
        "a report value: one leaf and combination's debit and credit before a period");
    add(
        "P_CW_GetAtypeValueQM;1", leafSideParams("qm"), [](ProcedureCall& call) { leafSides(call, true); },
        "a report value: one leaf and combination's debit and credit through a period");
    add("PZ_HQ_WaibiRate;1", {text("@prm_WaibiName", 30), integer("@period"), text("@prm_RateType", 1), decimal("@prm_Rate", kRateScale)},
        exchangeRate, "a report value: a currency's book or adjustment rate of a period");
    add("RF_LeafAccounts;1", {text("@acid", 50)}, leafAccounts, "a report value: the leaf accounts under an account");
    add("RF_AuxCombos;1",
        {text("@acid", 50), text("@prm_dcid", 25), text("@prm_zcid", 25), text("@prm_mcid", 50), text("@prm_ddataid", 25)}, auxCombos,
        "a report value: a leaf account's auxiliary combinations");
    add("RF_SideNet;1",
        {text("@acid", 50), integer("@Period"), text("@prm_Mode", 1), integer("@lBefore"), integer("@IsRecord"), decimal("@prm_net", Q)},
        sideNet, "a report value: an account's net quantity or foreign-currency balance");
    add("RF_CashFlow;1", {text("@aCode", 20), integer("@Period"), text("@prm_Direction", 1), decimal("@prm_total", M)}, cashFlow,
        "a report value: a cash-flow item's inflow or outflow of a month");

    // The look-ups that turn the codes of a formula into ids.
    const auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("RF_AccountOf", "SELECT dataid, Direction FROM ation_pz WHERE aCode = :code AND deled <> 1 ORDER BY dataid LIMIT 1",
         "the id and direction of the live account with the code");
    read("RF_AccountDirection", "SELECT Direction FROM ation_pz WHERE dataid = :id", "the direction of an account");
    read("RF_DepartmentOf", "SELECT dataid FROM department WHERE ACode = :code AND deled <> 1 ORDER BY dataid LIMIT 1",
         "the id of the live department with the code");
    read("RF_EmployeeOf", "SELECT dataid FROM etion WHERE aCode = :code AND deled <> 1 ORDER BY dataid LIMIT 1",
         "the id of the live employee with the code");
    read("RF_PartnerOf", "SELECT dataid FROM ction WHERE aCode = :code AND deled <> 1 ORDER BY dataid LIMIT 1",
         "the id of the live business partner with the code");
    read("RF_Currencies", "SELECT Name FROM Pz_Wb WHERE deled = 0 ORDER BY Wbid", "the currencies' names for the rate function's dialog");
    read("RF_CashFlowItems", "SELECT aCode AS ACode, Name, Direction FROM pz_ql_lx ORDER BY aCode",
         "the cash-flow items for the cash-flow function's picker");
    read("RF_ItemOf", "SELECT dataid FROM Mtion WHERE aCode = :code AND deled <> 1 ORDER BY dataid LIMIT 1",
         "the id of the live item with the code");
}

} // namespace ledra::db
