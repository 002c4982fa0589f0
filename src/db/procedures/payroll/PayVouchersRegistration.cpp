// The payroll's vouchers: the accrual of a month's pay cost ("Z_GZ_AllotVoucher")
// and the pay-out of wages ("Z_GZ_PayVoucher"), and what their windows read
// ("Z_HQ_sumtotal" the month's net pay, "Z_HQ_djtotal;1" the amount owed on
// the accrued-wages account). Each voucher is made by one call in one
// transaction: its entry of the prepared-voucher queue (MS_zt 3, the entry's
// qdcode the draft id), with system option 86 the saved voucher of the books
// made from it, and the month's marker (-400 allocated, -300 paid). A
// refusal or a failure leaves nothing behind. The server works the figures
// out itself from the stored month, the allocation set-up and the books, and
// checks what the windows check.
#include "common/payroll/SalaryItems.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/payroll/SalaryMonth.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QMap>

#include <optional>
#include <tuple>
#include <utility>

namespace ledra::db {
namespace {

using param::integer;
using param::text;
using namespace payroll;

// The functions "工资费用分配" and "支付工资".
constexpr int kAllocationRight = 3439, kPaymentRight = 3440;
constexpr int kSalaryEntryRight = 3428; // 工资数据录入 shows the month's net pay too
constexpr int kPayrollSource = 3;       // MS_zt of the payroll entries
constexpr int kVoucherBillStyle = 125;
// System option: the payroll's vouchers go into the books at once.
constexpr int kVouchersToBooks = 86;
constexpr int M = Decimal::kMoneyScale;

Decimal zero()
{
    return Decimal(0, M);
}

// One line of a payroll voucher, kept as written (lines are not netted:
// the accrual credits accrued wages and debits the deductions back).
struct PayLine {
    QString acid, dcid, zcid, proctid, mcid;
    Decimal dr = zero(), cr = zero();
    qint64 drQty = 0, crQty = 0;
};

struct Handler {
    QString name, department;
};
std::optional<Handler> handlerOf(Connection& c, const QString& id)
{
    if (id.trimmed().isEmpty())
        return std::nullopt;
    BoundQuery q(c, QStringLiteral("SELECT wh_mc, COALESCE(Department, '') FROM etion WHERE dataid = :id AND deled = 0 AND child = 0"));
    q.bind(QStringLiteral("id"), id.trimmed()).exec();
    if (!q.next())
        return std::nullopt;
    return Handler{q.text(0).trimmed(), q.text(1).trimmed()};
}

// The written payroll voucher: the queue entry's id and the books' voucher
// (0 while the entry waits for the finance side); or a refusal.
struct Written {
    int code = 0;
    qint64 draft = 0, voucher = 0;
    QString message;
};

// The kinds of the payroll's queue entries (SrcKind): the accrual and the pay-out.
constexpr char kAllotEntry = 'A', kPayEntry = 'P';

Written writePayrollVoucher(Connection& c, const CallerInfo& caller, char kind, const QDate& date, int period,
                            const ledger::Calendar& calendar, const QString& summary, const QList<PayLine>& lines)
{
    const qint64 draft = nextVoucherId(c);
    const QString dateText = ledger::dateText(date);
    BoundQuery(c,
               QStringLiteral("INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, SrcKind, Origindcode, billstyle, Date, Period, ZY, ZDR, "
                              "Taken, Fdcode, deled) VALUES (:q, :y, :ms, :k, :q, :b, :d, :p, :zy, :zdr, 0, 0, 0)"))
        .bind(QStringLiteral("q"), draft)
        .bind(QStringLiteral("k"), QString(QLatin1Char(kind)))
        .bind(QStringLiteral("y"), calendar.year())
        .bind(QStringLiteral("ms"), kPayrollSource)
        .bind(QStringLiteral("b"), kVoucherBillStyle)
        .bind(QStringLiteral("d"), dateText)
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("zy"), summary)
        .bind(QStringLiteral("zdr"), caller.operatorId)
        .exec();
    int lineNo = 0;
    for (const PayLine& l : lines)
        BoundQuery(c,
                   QStringLiteral(
                       "INSERT INTO pz_qsd (qdcode, LineNo, acid, dcid, zcid, proctid, McID, JF_Ttotal, DF_Ttotal, "
                       "JF_Tqty, DF_Tqty, Notes, USEDTYPE) VALUES (:q, :n, :a, :dc, :zc, :pr, :mc, :dr, :cr, :dq, :cq, :notes, 1)"))
            .bind(QStringLiteral("q"), draft)
            .bind(QStringLiteral("n"), ++lineNo)
            .bind(QStringLiteral("a"), l.acid)
            .bind(QStringLiteral("dc"), l.dcid)
            .bind(QStringLiteral("zc"), l.zcid)
            .bind(QStringLiteral("pr"), l.proctid)
            .bind(QStringLiteral("mc"), l.mcid)
            .bind(QStringLiteral("dr"), l.dr.unitsAt(M))
            .bind(QStringLiteral("cr"), l.cr.unitsAt(M))
            .bind(QStringLiteral("dq"), l.drQty)
            .bind(QStringLiteral("cq"), l.crQty)
            .bind(QStringLiteral("notes"), summary)
            .exec();
    if (!ledger::optionOn(c, kVouchersToBooks))
        return {0, draft, 0, {}};

    ledger::VoucherDraft voucher;
    voucher.id = nextVoucherId(c);
    voucher.header.date = dateText;
    voucher.header.msZt = kPayrollSource;
    voucher.header.origin = draft;
    voucher.header.zy = summary;
    voucher.header.tsType = systemVoucherType(c);
    voucher.header.zdr = caller.operatorId;
    for (const PayLine& l : lines) {
        ledger::VoucherLine vl;
        vl.acid = l.acid;
        vl.dcid = l.dcid;
        vl.zcid = l.zcid;
        vl.proctid = l.proctid;
        vl.mcid = l.mcid;
        vl.dr = l.dr.unitsAt(M);
        vl.cr = l.cr.unitsAt(M);
        vl.drQty = l.drQty;
        vl.crQty = l.crQty;
        vl.notes = summary;
        vl.usedType = 1;
        voucher.lines.append(vl);
    }
    ledger::roundToFen(voucher.lines);
    ledger::WriteOptions options;
    options.systemVoucher = true;
    const ledger::WriteResult written = ledger::VoucherWriter(c, caller).create(voucher, options);
    if (!written.ok())
        return {-1, 0, 0, written.message};
    BoundQuery(c, QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, billstyle, dcode, qdcode) VALUES (:ms, :q, :b, :d, :q)"))
        .bind(QStringLiteral("ms"), kPayrollSource)
        .bind(QStringLiteral("q"), draft)
        .bind(QStringLiteral("b"), kVoucherBillStyle)
        .bind(QStringLiteral("d"), written.dcode)
        .exec();
    BoundQuery(c, QStringLiteral("UPDATE pz_qsd_lead SET Taken = 1, Fdcode = :d WHERE qdcode = :q"))
        .bind(QStringLiteral("d"), written.dcode)
        .bind(QStringLiteral("q"), draft)
        .exec();
    return {0, draft, written.dcode, {}};
}

void writeMarker(Connection& c, int marker, const ledger::PeriodRange& month)
{
    if (markerIn(c, marker, month))
        return;
    BoundQuery(c, QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (:m, :m, :d, 10000, 0)"))
        .bind(QStringLiteral("m"), marker)
        .bind(QStringLiteral("d"), ledger::dateText(month.begin))
        .exec();
}

// The answer of a voucher call: the draft id (the queue entry) with the
// books' voucher in @nVoucher, or a refusal with its message.
void answer(ProcedureCall& call, const Written& w)
{
    call.setValue(u"@nVoucher", w.voucher);
    call.setValue(u"@ErrorMessage", w.message);
    call.setReturnValue(w.code < 0 ? w.code : int(w.draft));
}
void refuse(ProcedureCall& call, int code, const QString& message)
{
    answer(call, {code, 0, 0, message});
}

// The month's net pay (实发合计) of the employees who are paid (ICBY 1, not
// deleted), as the salary window computes it.
Decimal netPayOf(const QList<EmployeeMonth>& rows)
{
    Decimal total = zero();
    for (const EmployeeMonth& row : rows)
        if (row.paid)
            total += row.totals.pay;
    return total;
}

// A deduction item posts to its own account, or to accrued wages when it names none.
QString postingAccount(const MonthItem& item, const QString& accrued)
{
    return item.account.isEmpty() ? accrued : item.account;
}

bool isDeduction(const MonthItem& item)
{
    return item.type.compare(u"D", Qt::CaseInsensitive) == 0;
}

// A stored deduction is the item's value; the tax is the row's (an open
// month computes it, a locked one keeps it).
Decimal deductionOf(const EmployeeMonth& row, const QList<MonthItem>& items, qsizetype i)
{
    return items.at(i).name == ledra::payroll::kIncomeTaxItem ? row.totals.tax : row.values.at(i);
}

// The allocation of a month: each paid employee's pay cost (应发合计, the
// piece-work pay in it, less the deductions kept on accrued wages, the tax
// among them) with the account of the set-up (by employee in mode "1", by
// department and personnel type in mode "2"); the debit lines per account
// and auxiliary items, in the order of the employees; the deductions per
// account of their own; the month's tax; whether a paid employee with a
// cost has no account.
struct EmployeeCost {
    QString dataid, name, department, accountId, accountName;
    Decimal cost;
    QString setupKey; // the key of the employee's set-up row in the mode
};
struct AllotPlan {
    QList<EmployeeCost> employees;
    QList<PayLine> debits;
    QList<std::pair<QString, Decimal>> deductions;
    Decimal tax = zero();
    bool unassigned = false;
};

// The allocation modes of "PayAllotSetup".
const QString kManualMode = QStringLiteral("0"), kByEmployeeMode = QStringLiteral("1"), kByDepartmentMode = QStringLiteral("2");
// The department key of the employees without a department in Z_BMGZ_JZ.
const QString kNoDepartment = QStringLiteral("99999");

QString setupKeyOf(const EmployeeMonth& row, const QString& mode)
{
    if (mode != kByDepartmentMode)
        return row.dataid;
    return (row.department.trimmed().isEmpty() ? kNoDepartment : row.department.trimmed()) + u'/' + row.personnelType;
}

AllotPlan planOf(Connection& c, const QList<EmployeeMonth>& rows, const QList<MonthItem>& items, const QString& accrued,
                 const QString& mode)
{
    struct Setup {
        QString acid, name, dcid, zcid, proctid, mcid;
        qint64 drQty = 0, crQty = 0;
    };
    QHash<QString, Setup> setups;
    BoundQuery s(c,
                 mode == kByDepartmentMode
                     ? QStringLiteral("SELECT TRIM(DdataId) || '/' || TRIM(GC_LX), AcId, AtionName, dcID, EType, ProctID, McID, JF_TQty, "
                                      "DF_TQty FROM Z_BMGZ_JZ WHERE TRIM(AcId) <> '' AND TRIM(AtionName) <> ''")
                     : QStringLiteral("SELECT zcId, AcId, AtionName, dcID, EType, ProctID, McID, JF_TQty, DF_TQty FROM Z_Gz_JZ "
                                      "WHERE TRIM(AcId) <> '' AND TRIM(AtionName) <> ''"));
    s.exec();
    while (s.next())
        setups.insert(s.text(0).trimmed(),
                      {s.text(1).trimmed(), s.text(2).trimmed(), s.text(3).trimmed(), s.text(4).trimmed(), s.text(5).trimmed(),
                       s.text(6).trimmed(), s.integer(7), s.integer(8)});

    AllotPlan plan;
    using GroupKey = std::tuple<QString, QString, QString, QString, QString>;
    QMap<GroupKey, qsizetype> groupOf;
    QHash<QString, qsizetype> deductionRow;
    for (const EmployeeMonth& row : rows) {
        if (!row.paid)
            continue;
        plan.tax += row.totals.tax;
        Decimal cost = row.totals.gross;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!isDeduction(items.at(i)))
                continue;
            const QString account = postingAccount(items.at(i), accrued);
            const Decimal value = deductionOf(row, items, i);
            if (account == accrued) {
                cost -= value;
            } else if (!value.isZero()) {
                auto d = deductionRow.constFind(account);
                if (d == deductionRow.constEnd()) {
                    plan.deductions.append({account, zero()});
                    d = deductionRow.insert(account, plan.deductions.size() - 1);
                }
                plan.deductions[d.value()].second += value;
            }
        }
        const QString setupKey = setupKeyOf(row, mode);
        const auto setup = setups.constFind(setupKey);
        plan.employees.append({row.dataid, row.name, row.department, setup == setups.constEnd() ? QString() : setup->acid,
                               setup == setups.constEnd() ? QString() : setup->name, cost, setupKey});
        if (setup == setups.constEnd()) {
            plan.unassigned = plan.unassigned || !cost.isZero();
            continue;
        }
        const GroupKey key{setup->acid, setup->dcid, setup->zcid, setup->proctid, setup->mcid};
        auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            plan.debits.append(
                {setup->acid, setup->dcid, setup->zcid, setup->proctid, setup->mcid, zero(), zero(), setup->drQty, setup->crQty});
            it = groupOf.insert(key, plan.debits.size() - 1);
        }
        plan.debits[it.value()].dr += cost;
    }
    return plan;
}

// ---- the accrual ----------------------------------------------------------

// The debit lines of a manual allocation a session has staged. A session
// that ends leaves nothing.
struct StagedAllotLines {
    static constexpr qsizetype kMaxLines = 10000;
    QList<PayLine> lines;
};
StagedAllotLines& stagedLines(Connection& c)
{
    return c.sessionState<StagedAllotLines>("payroll.allotlines");
}

// "Z_GZ_AllotVoucher" (@nPeriod the pay month, @szDate the voucher date,
// @szHandler the handler): the accrual voucher of the month in the
// allocation mode of "PayAllotSetup", then the -400 marker.
// - "1" by employee and "2" by department and personnel type: a debit line
//   per account (with the auxiliary items and quantities of the set-up) of
//   the employees' pay cost (income items with the piece-work pay, less the
//   deductions kept on accrued wages);
// - "0" by hand: the debit lines the session staged ("Z_GZ_AllotLine"),
//   which must come to the credit side (the net pay and the deductions
//   posted to accounts of their own).
// "1" and "0" then credit accrued wages with the debit total and move the
// deductions from accrued wages to their own accounts; "2" credits accrued
// wages with the net pay and the tax, debits the tax back, and credits the
// deductions' accounts. The call takes what the session staged, whatever
// its answer.
void allotVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QList<PayLine> staged = std::exchange(stagedLines(c).lines, {});
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::BookState books = ledger::BookState::load(c, calendar);
    const ledger::PeriodRange* month = calendar.period(int(call.integer(u"@nPeriod")));
    if (!month) {
        refuse(call, -1, QStringLiteral("没有这个会计期间。"));
        return;
    }
    if (!markerIn(c, kSavedMarker, *month)) {
        refuse(call, -2, QStringLiteral("请先在[工资数据录入]模块录入保存本周期工资数据。"));
        return;
    }
    if (markerIn(c, kAllocatedMarker, *month)) {
        refuse(call, -3, QStringLiteral("本月工资已经分配，只能查看费用分配凭证。"));
        return;
    }
    if (month->number != books.period) {
        refuse(call, -4, QStringLiteral("请分配当前会计期间的工资费用。"));
        return;
    }
    const QDate date = ledger::parseDate(call.text(u"@szDate"));
    if (!date.isValid() || date < month->begin || date > month->end) {
        refuse(call, -5, QStringLiteral("制单日期只能在当前期间内。"));
        return;
    }
    const QList<MonthItem> items = monthItems(c, *month, false);
    const QList<EmployeeMonth> rows = monthRows(c, *month, false, items);
    const Decimal actual = netPayOf(rows);
    BoundQuery saved(c, QStringLiteral("SELECT Total FROM Z_gz_dj WHERE ETypeRec = -100 AND Gz_id = -100 AND Date BETWEEN :b AND :e"));
    saved.bind(QStringLiteral("b"), ledger::dateText(month->begin)).bind(QStringLiteral("e"), ledger::dateText(month->end)).exec();
    const Decimal savedTotal = saved.next() ? Decimal(saved.integer(0), M) : zero();
    if ((savedTotal - actual).abs() >= Decimal(10, M)) {
        refuse(
            call, -6,
            QStringLiteral(
                "合计值[%1]与实际工资值[%2]不符，您可能在录入工资后:\r1、修改了基本工资;\r2、修改了工资项目设置。请进入工资录入模块重新保存。")
                .arg(savedTotal.rescaled(2).toString(), actual.rescaled(2).toString()));
        return;
    }
    const std::optional<Handler> handler = handlerOf(c, call.text(u"@szHandler"));
    if (!handler) {
        refuse(call, -7, QStringLiteral("请选择经办人。"));
        return;
    }
    const QString mode = readSysValue(c, QStringLiteral("PayAllotSetup"), SysValueSide::Finance).trimmed();
    if (mode != kManualMode && mode != kByEmployeeMode && mode != kByDepartmentMode) {
        refuse(call, -11, QStringLiteral("工资分配设置不正确，请进入[工资分配设置]模块进行设置。"));
        return;
    }
    const QString accrued = accruedWagesAccount(c);
    if (accrued.isEmpty()) {
        refuse(call, -12, QStringLiteral("应付职工薪酬科目没有设置，请在会计科目中设置。"));
        return;
    }

    const AllotPlan plan = planOf(c, rows, items, accrued, mode);
    if (plan.unassigned && mode != kManualMode) {
        refuse(call, -8, QStringLiteral("借贷方金额不等，\r\n请在费用分配设置中为每个员工设置对应会计科目。"));
        return;
    }
    QList<PayLine> lines;
    for (const PayLine& l : mode == kManualMode ? staged : plan.debits)
        if (!l.dr.isZero())
            lines.append(l);
    Decimal debitTotal = zero();
    for (const PayLine& l : std::as_const(lines))
        debitTotal += l.dr;
    if (debitTotal.isZero()) {
        refuse(call, -9, QStringLiteral("没有需要分配的金额！"));
        return;
    }
    Decimal deductionTotal = zero();
    for (const auto& [account, amount] : plan.deductions)
        deductionTotal += amount;
    if (mode == kManualMode && (debitTotal - actual - deductionTotal).abs() >= Decimal(10, M)) {
        refuse(call, -10, QStringLiteral("借贷方金额不等，请修改。"));
        return;
    }

    const QString handlerId = call.text(u"@szHandler").trimmed();
    const auto accruedLine = [&](const Decimal& dr, const Decimal& cr) { return PayLine{accrued, {}, handlerId, {}, {}, dr, cr}; };
    if (mode == kByDepartmentMode) {
        // The tax passes through accrued wages: credited with the net pay and debited back.
        const bool tax = !plan.tax.isZero();
        lines.append(accruedLine(zero(), actual + (tax ? plan.tax : zero())));
        if (tax)
            lines.append(accruedLine(plan.tax, zero()));
    } else {
        lines.append(accruedLine(zero(), debitTotal));
        if (!deductionTotal.isZero())
            lines.append(accruedLine(deductionTotal, zero()));
    }
    for (const auto& [account, amount] : plan.deductions)
        lines.append(PayLine{account, {}, handlerId, {}, {}, zero(), amount});
    const QString summary = QStringLiteral("%1年%2月工资费用分配【%3】").arg(month->begin.year()).arg(month->number).arg(handler->name);
    const Written w = writePayrollVoucher(c, call.caller(), kAllotEntry, date, month->number, calendar, summary, lines);
    if (w.code >= 0)
        writeMarker(c, kAllocatedMarker, *month);
    answer(call, w);
}

// "Z_GZ_AllotLine" (@szAccount, @szdcid, @szzcid, @szProctid, @szmcid the
// auxiliary items, @dTotal the amount, @dDrQty and @dCrQty the quantities
// of the items, two decimals, none 0): stages a debit line of the manual
// allocation in the session for the next "Z_GZ_AllotVoucher" (0); -1 no
// live leaf account, a negative amount, too many lines. A refusal drops
// what was staged, so the window's next voucher starts afresh.
void stageAllotLine(ProcedureCall& call)
{
    Connection& c = call.connection();
    StagedAllotLines& staged = stagedLines(c);
    const QString account = call.text(u"@szAccount").trimmed();
    const Decimal amount = call.decimal(u"@dTotal").value_or(zero()).rescaled(2).rescaled(M);
    BoundQuery leaf(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :a AND deled = 0 AND child = 0"));
    leaf.bind(QStringLiteral("a"), account).exec();
    if (account.isEmpty() || !leaf.next() || amount < zero() || staged.lines.size() >= StagedAllotLines::kMaxLines) {
        staged.lines.clear();
        call.setReturnValue(-1);
        return;
    }
    const auto quantity = [&](QStringView name) {
        return call.decimal(name).value_or(Decimal()).rescaled(2).unitsAt(Decimal::kQuantityScale);
    };
    staged.lines.append(PayLine{account, call.text(u"@szdcid").trimmed(), call.text(u"@szzcid").trimmed(),
                                call.text(u"@szProctid").trimmed(), call.text(u"@szmcid").trimmed(), amount, zero(), quantity(u"@dDrQty"),
                                quantity(u"@dCrQty")});
    call.setReturnValue(0);
}

// "Z_HQ_djmx" (@prm_Mode 0, @prm_StartDate, @prm_EndDate the pay month,
// @prm_dcode out, @prm_AppCode out, @prm_ErrorMsg out): the books' voucher
// of the month's accrual in @prm_dcode; -1 the month not allocated (or
// another mode), -2 the accrual still waits for the finance side.
void allotVoucherOfMonth(ProcedureCall& call)
{
    Connection& c = call.connection();
    const auto answer = [&](int code, qint64 voucher, const QString& message) {
        call.setValue(u"@prm_dcode", voucher);
        call.setValue(u"@prm_AppCode", code);
        call.setValue(u"@prm_ErrorMsg", message);
        call.setReturnValue(code);
    };
    BoundQuery q(c,
                 QStringLiteral("SELECT Fdcode FROM pz_qsd_lead WHERE MS_zt = :ms AND SrcKind = :k AND Date BETWEEN :b AND :e "
                                "ORDER BY qdcode DESC"));
    q.bind(QStringLiteral("ms"), kPayrollSource)
        .bind(QStringLiteral("k"), QString(QLatin1Char(kAllotEntry)))
        .bind(QStringLiteral("b"), ledger::dateText(ledger::parseDate(call.text(u"@prm_StartDate"))))
        .bind(QStringLiteral("e"), ledger::dateText(ledger::parseDate(call.text(u"@prm_EndDate"))))
        .exec();
    if (call.integer(u"@prm_Mode") != 0 || !q.next()) {
        answer(-1, 0, QStringLiteral("本月工资还没有分配。"));
        return;
    }
    const qint64 voucher = q.integer(0);
    if (voucher == 0) {
        answer(-2, 0, QStringLiteral("本月工资的分配凭证还没有传到财务系统。"));
        return;
    }
    answer(0, voucher, {});
}

QString accountName(Connection& c, const QString& acid)
{
    BoundQuery q(c, QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), acid).exec();
    return q.next() ? q.text(0).trimmed() : QString();
}

// The name of a base record by its id ('' for none): the partners (ction),
// employees (etion), departments and projects (Mtion).
QString nameOf(Connection& c, const char* table, const QString& id)
{
    if (id.isEmpty())
        return {};
    BoundQuery q(c, QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :id").arg(QLatin1String(table)));
    q.bind(QStringLiteral("id"), id).exec();
    return q.next() ? q.text(0).trimmed() : QString();
}

// The employees' cost per undeleted leaf department in code order, then
// "其它" for the employees of none of them.
void costByDepartment(Connection& c, const AllotPlan& plan, DataPacket& out)
{
    QHash<QString, Decimal> cost;
    for (const EmployeeCost& e : plan.employees)
        cost[e.department.trimmed()] += e.cost;
    BoundQuery d(c,
                 QStringLiteral("SELECT dataid, ACode, wh_mc FROM department WHERE deled = 0 AND child = 0 AND dataid <> '00000' "
                                "ORDER BY ACode, dataid"));
    d.exec();
    Decimal others = zero();
    for (const Decimal& v : std::as_const(cost))
        others += v;
    while (d.next()) {
        const Decimal v = cost.value(d.text(0).trimmed(), zero());
        others -= v;
        out.appendRow({d.text(0).trimmed(), d.text(1).trimmed(), d.text(2).trimmed(), QVariant::fromValue(v)});
    }
    out.appendRow({QString(), QString(), QStringLiteral("其它"), QVariant::fromValue(others)});
}

// The employees' cost per row of the set-up by department and personnel
// type ("无部门人员" the employees without a department).
void costBySetupRow(Connection& c, const AllotPlan& plan, DataPacket& out)
{
    QHash<QString, Decimal> cost;
    for (const EmployeeCost& e : plan.employees)
        cost[e.setupKey] += e.cost;
    BoundQuery s(c,
                 QStringLiteral("SELECT j.DdataId, COALESCE(d.wh_mc, ''), j.GC_LX, j.AcId, j.AtionName FROM Z_BMGZ_JZ j "
                                "LEFT JOIN department d ON d.dataid = j.DdataId ORDER BY j.DdataId, j.GC_LX"));
    s.exec();
    while (s.next()) {
        const QString department = s.text(0).trimmed(), type = s.text(2).trimmed();
        out.appendRow({department, department == kNoDepartment ? QStringLiteral("无部门人员") : s.text(1).trimmed(), type,
                       type == u"0" ? QStringLiteral("生产人员") : QStringLiteral("非生产人员"), s.text(3).trimmed(), s.text(4).trimmed(),
                       QVariant::fromValue(cost.value(department + u'/' + type, zero()))});
    }
}

// "Z_GZ_AllotRows" (@nPeriod, @nKind): what the accrual of the month would
// book, for the allocation window: kind 1 a row per paid employee (dataid,
// wh_mc, Department, AcId, AtionName, total); kind 2 the debit side per
// account and auxiliary items (AcId, AtionName, total, the items' names
// bwh_mc, ewh_mc, dwh_mc, mwh_mc); kind 3 the credit side, accrued wages
// with the month's net pay first, then the deductions per account; kind 4
// the paid employees' cost per leaf department (dataid, ACode, wh_mc,
// total), the employees without one (or of another department) in a last
// row "其它"; kind 5 the cost per row of the set-up by department and
// personnel type (DdataId, DepartName, GC_LX, TypeName, AcId, AtionName,
// total). -1 no such period.
void allotRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* month = calendar.period(int(call.integer(u"@nPeriod")));
    const int kind = int(call.integer(u"@nKind"));
    const auto textField = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::String, 255}; };
    const FieldInfo total{QStringLiteral("total"), FieldType::Decimal, 0, 18, M};
    const QList<FieldInfo> fields = kind == 1 ? QList<FieldInfo>{textField("dataid"), textField("wh_mc"),     textField("Department"),
                                                                 textField("AcId"),   textField("AtionName"), total}
        : kind == 2 ? QList<FieldInfo>{textField("AcId"),   textField("AtionName"), total, textField("bwh_mc"), textField("ewh_mc"),
                                       textField("dwh_mc"), textField("mwh_mc")}
        : kind == 4 ? QList<FieldInfo>{textField("dataid"), textField("ACode"), textField("wh_mc"), total}
        : kind == 5 ? QList<FieldInfo>{textField("DdataId"),
                                       textField("DepartName"),
                                       textField("GC_LX"),
                                       textField("TypeName"),
                                       textField("AcId"),
                                       textField("AtionName"),
                                       total}
                    : QList<FieldInfo>{textField("AcId"), textField("AtionName"), total};
    DataPacket out(fields);
    if (!month) {
        call.setResult(out);
        call.setReturnValue(-1);
        return;
    }
    const bool locked = markerIn(c, kAllocatedMarker, *month);
    const QList<MonthItem> items = monthItems(c, *month, locked);
    const QList<EmployeeMonth> rows = monthRows(c, *month, locked, items);
    const QString accrued = accruedWagesAccount(c);
    const QString mode = readSysValue(c, QStringLiteral("PayAllotSetup"), SysValueSide::Finance).trimmed();
    const AllotPlan plan = planOf(c, rows, items, accrued, mode);
    if (kind == 1) {
        for (const EmployeeCost& e : plan.employees)
            out.appendRow({e.dataid, e.name, e.department, e.accountId, e.accountName, QVariant::fromValue(e.cost)});
    } else if (kind == 2) {
        for (const PayLine& l : plan.debits)
            out.appendRow({l.acid, accountName(c, l.acid), QVariant::fromValue(l.dr), nameOf(c, "ction", l.dcid),
                           nameOf(c, "etion", l.zcid), nameOf(c, "department", l.proctid), nameOf(c, "Mtion", l.mcid)});
    } else if (kind == 4) {
        costByDepartment(c, plan, out);
    } else if (kind == 5) {
        costBySetupRow(c, plan, out);
    } else {
        out.appendRow({accrued, accountName(c, accrued), QVariant::fromValue(netPayOf(rows))});
        for (const auto& [account, amount] : plan.deductions)
            out.appendRow({account, accountName(c, account), QVariant::fromValue(amount)});
    }
    call.setResult(out);
    call.setReturnValue(0);
}

// ---- the pay-out ----------------------------------------------------------

// The amount owed on an account over a range: its credits less its debits
// in the books' vouchers (the void and unfinished ones not counted).
Decimal owedOn(Connection& c, const QString& account, const QString& begin, const QString& end)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT COALESCE(SUM(DF_TTotal - JF_TTotal), 0) FROM Pz_sd "
                                "WHERE acid = :a AND Date BETWEEN :b AND :e AND State <> 'X'"));
    q.bind(QStringLiteral("a"), account).bind(QStringLiteral("b"), begin).bind(QStringLiteral("e"), end).exec();
    return q.next() ? Decimal(q.integer(0), M) : zero();
}

// "Z_HQ_djtotal;1" (@szdataid, @szSDate, @szEDate): one row, je the amount
// owed on the account over the dates.
void owedTotal(ProcedureCall& call)
{
    const Decimal je = owedOn(call.connection(), call.text(u"@szdataid").trimmed(),
                              ledger::dateText(ledger::parseDate(call.text(u"@szSDate"))),
                              ledger::dateText(ledger::parseDate(call.text(u"@szEDate"))));
    DataPacket rows({{QStringLiteral("je"), FieldType::Decimal, 0, 18, M}});
    rows.appendRow({QVariant::fromValue(je)});
    call.setResult(rows);
    call.setReturnValue(0);
}

// "Z_HQ_sumtotal" (@sStart, @sStop, @dsumTotal, @dhs_Total): one row, total
// the net pay of the paid employees of the month that begins on @sStart
// (also in @dsumTotal), hs_total the same with the tax (含税合计).
void netPayTotal(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const QDate start = ledger::parseDate(call.text(u"@sStart"));
    const ledger::PeriodRange* month = calendar.period(calendar.periodOf(start));
    if (!month) {
        call.setReturnValue(-1);
        return;
    }
    const bool locked = markerIn(c, kAllocatedMarker, *month);
    const QList<EmployeeMonth> rows = monthRows(c, *month, locked, monthItems(c, *month, locked));
    Decimal withTax = zero();
    for (const EmployeeMonth& row : rows)
        if (row.paid)
            withTax += row.totals.taxIncluded;
    const Decimal total = netPayOf(rows);
    DataPacket out({{QStringLiteral("total"), FieldType::Decimal, 0, 18, M}, {QStringLiteral("hs_total"), FieldType::Decimal, 0, 18, M}});
    out.appendRow({QVariant::fromValue(total), QVariant::fromValue(withTax)});
    call.setValue(u"@dsumTotal", QVariant::fromValue(total));
    call.setValue(u"@dhs_Total", QVariant::fromValue(withTax));
    call.setResult(out);
    call.setReturnValue(0);
}

// Cash and bank accounts (classes 00001 and 00004) take the amount on the
// credit side of the pay-out, every other account on the debit side.
bool creditedOnPayOut(const QString& account)
{
    return account.startsWith(u"00001") || account.startsWith(u"00004");
}

// "Z_GZ_PayVoucher" (@nPeriod the pay month, @szDate the voucher date,
// @szHandler, @szAccount the paying account, @dTotal the amount): the
// payment voucher, debit accrued wages, credit the paying account, for at
// most the amount owed on accrued wages in the pay month; then the -300
// marker.
void payVoucher(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::BookState books = ledger::BookState::load(c, calendar);
    const ledger::PeriodRange* month = calendar.period(int(call.integer(u"@nPeriod")));
    const ledger::PeriodRange* current = calendar.period(books.period);
    if (!month || !current) {
        refuse(call, -1, QStringLiteral("没有这个会计期间。"));
        return;
    }
    const QDate date = ledger::parseDate(call.text(u"@szDate"));
    if (!date.isValid() || date < current->begin || date > current->end) {
        refuse(call, -5, QStringLiteral("支付工资的制单日期应该在本会计期间的日期内。"));
        return;
    }
    if (month->number < books.period) {
        refuse(call, -4, QStringLiteral("不能支付本会计期间以前的工资。"));
        return;
    }
    const QString accrued = accruedWagesAccount(c);
    const Decimal payable = accrued.isEmpty() ? zero() : owedOn(c, accrued, ledger::dateText(month->begin), ledger::dateText(month->end));
    if (payable < zero()) {
        refuse(call, -2, QStringLiteral("应付工资总额为负数,请做手工凭证调整。"));
        return;
    }
    if (payable < Decimal(10, M)) {
        refuse(call, -3, QStringLiteral("应付工资总额为0,不能支付工资，请先进行工资分配或做手工凭证调整。"));
        return;
    }
    const Decimal amount = call.decimal(u"@dTotal").value_or(zero()).rescaled(2);
    if (amount > payable) {
        refuse(call, -6, QStringLiteral("你修改后的金额大于应发工资总额,请修改.\r\r应发工资总额为:%1").arg(payable.rescaled(2).toString()));
        return;
    }
    const QString account = call.text(u"@szAccount").trimmed();
    const std::optional<Handler> handler = handlerOf(c, call.text(u"@szHandler"));
    BoundQuery leaf(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :a AND deled = 0 AND child = 0"));
    leaf.bind(QStringLiteral("a"), account).exec();
    if (amount <= zero() || account.isEmpty() || !leaf.next() || !handler) {
        refuse(call, -7, QStringLiteral("数据无效，其中：会计科目、金额、经办人均不能空缺。"));
        return;
    }
    const QString handlerId = call.text(u"@szHandler").trimmed();
    const auto line = [&](const QString& acid) {
        PayLine l{acid, {}, handlerId, handler->department, {}, zero(), zero()};
        (creditedOnPayOut(acid) ? l.cr : l.dr) = amount;
        return l;
    };
    const QString summary = QStringLiteral("%1年%2月工资费用支付【%3】").arg(month->begin.year()).arg(month->number).arg(handler->name);
    const Written w = writePayrollVoucher(c, call.caller(), kPayEntry, date, books.period, calendar, summary,
                                          {line(accrued), line(account)});
    if (w.code >= 0)
        writeMarker(c, kPaidMarker, *month);
    answer(call, w);
}

// ---- undoing the allocation -----------------------------------------------

// "Z_rapay" (@prm_StartDate, @prm_EndDate, @prm_AppCode out, @prm_ErrorMsg
// out): the allocation and the payments of the current period's month
// undone: its payroll vouchers (the entries dated in it with the books'
// vouchers made from them) and its -400 and -300 markers, so the month is
// open again. -1 not the current period's month; -101 a voucher is audited
// or posted (nothing undone).
void undoAllocation(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::BookState books = ledger::BookState::load(c, calendar);
    const ledger::PeriodRange* month = calendar.period(calendar.periodOf(ledger::parseDate(call.text(u"@prm_StartDate"))));
    const auto answer = [&](int code, const QString& message) {
        call.setValue(u"@prm_AppCode", code);
        call.setValue(u"@prm_ErrorMsg", message);
        call.setReturnValue(code);
    };
    if (!month || month->number != books.period) {
        answer(-1, QStringLiteral("只能重新分配本会计期间的工资费用"));
        return;
    }
    QList<std::pair<qint64, qint64>> entries; // (entry, books' voucher)
    BoundQuery q(c, QStringLiteral("SELECT qdcode, Fdcode FROM pz_qsd_lead WHERE MS_zt = :ms AND Date BETWEEN :b AND :e"));
    q.bind(QStringLiteral("ms"), kPayrollSource)
        .bind(QStringLiteral("b"), ledger::dateText(month->begin))
        .bind(QStringLiteral("e"), ledger::dateText(month->end))
        .exec();
    while (q.next())
        entries.append({q.integer(0), q.integer(1)});
    ledger::VoucherWriter writer(c, call.caller());
    for (const auto& [entry, voucher] : entries) {
        if (voucher != 0) {
            const std::optional<ledger::VoucherState> v = writer.state(voucher, true);
            if (v && (v->isAudited() || v->isPosted())) {
                answer(-101, QStringLiteral("工资分配或支付的凭证已经审核或记账，不能重新分配。"));
                return;
            }
            if (v) {
                const ledger::WriteResult removed = writer.removeSystemVoucher(voucher);
                if (!removed.ok()) {
                    answer(-1, removed.message);
                    return;
                }
            }
        }
        for (const char* sql : {"DELETE FROM Pz_PzHb WHERE MS_zt = :ms AND Origindcode = :q", "DELETE FROM pz_qsd WHERE qdcode = :q",
                                "DELETE FROM pz_qsd_lead WHERE qdcode = :q"}) {
            BoundQuery d(c, QString::fromLatin1(sql));
            d.bind(QStringLiteral("q"), entry);
            if (QString::fromLatin1(sql).contains(u":ms"))
                d.bind(QStringLiteral("ms"), kPayrollSource);
            d.exec();
        }
    }
    BoundQuery(c,
               QStringLiteral("DELETE FROM Z_gz_dj WHERE ETypeRec IN (:allocated, :paid) AND ETypeRec = Gz_id AND Date BETWEEN :b AND :e"))
        .bind(QStringLiteral("allocated"), kAllocatedMarker)
        .bind(QStringLiteral("paid"), kPaidMarker)
        .bind(QStringLiteral("b"), ledger::dateText(month->begin))
        .bind(QStringLiteral("e"), ledger::dateText(month->end))
        .exec();
    answer(0, {});
}

} // namespace

void registerPayVouchers(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Z_GZ_AllotVoucher"),
         .params = {integer("@nPeriod"), text("@szDate", 10), text("@szHandler", 25), integer("@nVoucher", ParamDirection::InputOutput),
                    text("@ErrorMessage", 250, ParamDirection::InputOutput)},
         .body = allotVoucher,
         .description = QStringLiteral("the accrual voucher of a month's pay cost in the allocation mode, and the month allocated"),
         .functionRight = kAllocationRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add(
        {.name = QStringLiteral("Z_GZ_AllotLine"),
         .params = {text("@szAccount", 50), text("@szdcid", 50), text("@szzcid", 50), text("@szProctid", 50), text("@szmcid", 50),
                    param::decimal("@dTotal", M, param::In), param::decimal("@dDrQty", Decimal::kQuantityScale, param::In),
                    param::decimal("@dCrQty", Decimal::kQuantityScale, param::In)},
         .body = stageAllotLine,
         .description = QStringLiteral("stages a debit line of a manual allocation for the accrual voucher"),
         .functionRight = kAllocationRight,
         .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Z_HQ_djmx"),
                      .params = {integer("@prm_Mode"), text("@prm_StartDate", 10), text("@prm_EndDate", 10),
                                 integer("@prm_dcode", ParamDirection::InputOutput), integer("@prm_AppCode", ParamDirection::InputOutput),
                                 text("@prm_ErrorMsg", 250, ParamDirection::InputOutput)},
                      .body = allotVoucherOfMonth,
                      .description = QStringLiteral("the books' voucher of a month's accrual"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kAllocationRight})});
    c.procedures.add({.name = QStringLiteral("Z_GZ_PayVoucher"),
                      .params = {integer("@nPeriod"), text("@szDate", 10), text("@szHandler", 25), text("@szAccount", 50),
                                 param::decimal("@dTotal", M, param::In), integer("@nVoucher", ParamDirection::InputOutput),
                                 text("@ErrorMessage", 250, ParamDirection::InputOutput)},
                      .body = payVoucher,
                      .description = QStringLiteral("the payment voucher of wages owed on accrued wages, and the month paid"),
                      .functionRight = kPaymentRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Z_rapay"),
                      .params = {text("@prm_StartDate", 10), text("@prm_EndDate", 10), integer("@prm_AppCode", ParamDirection::InputOutput),
                                 text("@prm_ErrorMsg", 250, ParamDirection::InputOutput)},
                      .body = undoAllocation,
                      .description = QStringLiteral("undoes the allocation and the payments of the current period's month"),
                      .functionRight = kAllocationRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Z_GZ_AllotRows"),
                      .params = {integer("@nPeriod"), integer("@nKind")},
                      .body = allotRows,
                      .description = QStringLiteral("what the accrual of a month books: by employee, by account, the credit side"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kAllocationRight})});
    c.procedures.add({.name = QStringLiteral("Z_HQ_djtotal;1"),
                      .params = {text("@szdataid", 50), text("@szSDate", 10), text("@szEDate", 10)},
                      .body = owedTotal,
                      .description = QStringLiteral("the amount owed on an account over a range of dates"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kPaymentRight})});
    c.procedures.add({.name = QStringLiteral("Z_HQ_sumtotal"),
                      .params = {text("@sStart", 10), text("@sStop", 10), param::decimal("@dsumTotal", M), param::decimal("@dhs_Total", M)},
                      .body = netPayTotal,
                      .description = QStringLiteral("the month's net pay of the paid employees"),
                      .readOnly = true,
                      .rightOfCall = anyOfFunctions({kPaymentRight, kSalaryEntryRight})});
}

} // namespace ledra::db
