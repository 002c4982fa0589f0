/*
 * Lists the assets due in the current period, lets the user choose among them, and posts or
 * reverses the period's depreciation. load() fills the rows and gives them marks; toggle() and
 * selectAll() change the marks, and run() acts only on rows marked chosen. The run first stages
 * each asset on the server under a common run number, then asks for one voucher for that number,
 * and finally loads the list again. Reversal works on the server's period and not on the loaded
 * rows.
 */
#include "modules/assets/DepreciationList.h"

#include "common/assets/Depreciation.h"
#include "common/format/NumberFormat.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetReads.h"
#include "session/messages/Messages.h"

#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>

namespace ledra::assets {
namespace {

// A field that already holds a Decimal keeps its own scale; other types are read as floating point
// and rounded to the money scale.
Decimal decimalOf(const client::ClientDataSet& rows, QStringView field)
{
    const QVariant v = rows.fieldByName(field).value();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::fromDouble(rows.fieldByName(field).asFloat(), Decimal::kMoneyScale);
}

QString text(const client::ClientDataSet& rows, QStringView field)
{
    return rows.fieldByName(field).asString().trimmed();
}

const Decimal kZero(0, Decimal::kMoneyScale);

// The run's refusals as the window reports them.
QString runRefusal(int code, const QString& reason)
{
    // Codes without a text of their own fall to the default, the only case that shows the server's
    // reason.
    switch (code) {
    case -2:
        return QStringLiteral("对不起，本期已经作了计提折旧操作，不能再进行计提折旧！");
    case -3:
        return QStringLiteral("对不起，本期没有要折旧的固定资产项目！");
    case -9:
    case -91:
        return QStringLiteral("对不起，本月已经结转损益，不能过账！");
    case -11:
        return QStringLiteral("对不起，系统尚未开账，不能计提折旧！");
    case -12:
        return QStringLiteral("对不起，当前日期在月结存日期之前，不能计提折旧！");
    case -13:
        return QStringLiteral("对不起，日期不在本年内，不能计提折旧！");
    case -21:
        return QStringLiteral("新增凭证游标出错！");
    case -134:
        return QStringLiteral("科目已经删除或分类！");
    case -188:
        return QStringLiteral("对不起，你录入的凭证日期比已经存在凭证的最大日期小，不能过账！");
    default:
        return QStringLiteral("操作数据库不成功，请查证后再试！错误原因:") + reason;
    }
}

} // namespace

DepreciationList::DepreciationList(forms::FrameworkServices& services)
    : m_services(services)
{
}

Decimal DepreciationList::remaining(const Row& r) const
{
    // What may still be written off: 10000 initial, 4000 accumulated, 500 salvage and 0 impairment
    // leave 5500.
    return (r.initial - r.accumulated - r.salvage - r.impairment).rescaled(2);
}

void DepreciationList::computeAmount(Row& r) const
{
    DepreciationInputs in;
    in.initialValue = r.initial;
    in.accumulated = r.accumulated;
    in.netValue = r.net;
    in.salvageRate = r.salvageRate;
    in.salvageValue = r.salvage;
    in.life = Decimal::fromInt(r.life);
    in.used = Decimal::fromInt(r.used);
    in.periodWorkload = r.workload;
    // The workload is passed for every method; the shared formula picks what it needs by r.method.
    const Decimal amount = periodDepreciation(r.method, in, r.impairment);
    const Decimal left = remaining(r);
    r.amount = amount;
    // An amount above zero preselects the row. With no amount, a row is finished unless it uses
    // the workload method and still has value left; such a row keeps the mark it had, because a
    // workload may yet be entered for it.
    if (amount > Decimal(0, 2))
        r.mark = kMarkChosen;
    else if (r.method != kWorkload || left <= Decimal(0, 2))
        r.mark = kMarkFinished;
    // A card excluded from depreciation shows a blank, though r.amount still holds the computed
    // figure.
    r.amountText = r.depreciated ? FormatFloatRound(u"0.00", amount.toDouble()) : QString();
}

// The old rows go first, so row references and indexes from before the call no longer hold, and a
// false result leaves the list empty.
bool DepreciationList::load()
{
    m_rows.clear();
    m_period = m_services.GetAccPeriod();
    // The workloads entered for the period.
    client::ClientDataSet work(QStringLiteral("cdsWork"));
    QHash<qint64, Decimal> workloads;
    // Workloads are read before the assets because each row looks its own up while it is built. If
    // an asset comes twice, the later quantity replaces the earlier one.
    if (m_services.ServerOpenProc(QStringLiteral("G_XsGzL"), {QStringLiteral("@szPeriod")}, {QString::number(m_period)}, work) > 0)
        for (work.first(); !work.eof(); work.next())
            workloads.insert(work.fieldByName(u"dcode").asInteger(), decimalOf(work, u"qty"));
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    if (readDueAssets(m_services, m_period, rows) == -1)
        return false;
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r;
        r.asset = rows.fieldByName(u"dcode").asInteger();
        r.code = text(rows, u"acode");
        r.name = text(rows, u"wh_mc");
        r.model = text(rows, u"GG");
        r.date = text(rows, u"NewDate");
        r.method = rows.fieldByName(u"Degtion").asString();
        r.depreciationAccount = text(rows, u"depacid");
        r.department = rows.fieldByName(u"DepartmentID").asInteger();
        r.life = int(rows.fieldByName(u"P_mon").asInteger());
        r.used = int(rows.fieldByName(u"A_mon").asInteger());
        r.initial = decimalOf(rows, u"O_Total");
        r.accumulated = decimalOf(rows, u"LS_dep");
        r.salvageRate = decimalOf(rows, u"PV_rate");
        r.salvage = decimalOf(rows, u"Pvalue");
        r.net = decimalOf(rows, u"WL_val");
        r.impairment = decimalOf(rows, u"LES_GD");
        // An asset without an entry gets zero, which run() takes as a reason to leave a workload
        // asset out.
        r.workload = workloads.value(r.asset, Decimal(0, Decimal::kQuantityScale));
        r.depreciated = rows.fieldByName(u"doGDBM").asInteger() == 1;
        const Decimal made = decimalOf(rows, u"depTotal");
        // A negative depTotal means nothing was made this period, so the amount is computed. Zero
        // or more counts as done, even 0.00, and the server's figure is shown as it is.
        if (!made.isNegative()) {
            r.mark = kMarkDone;
            r.amount = made;
            r.amountText = FormatFloatRound(u"0.00", made.toDouble());
        } else {
            computeAmount(r);
        }
        m_rows.append(r);
    }
    return !m_rows.isEmpty();
}

void DepreciationList::toggle(int row)
{
    // A view can call this with no current row, so an index outside the list is ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    Row& r = m_rows[row];
    // Done and finished rows are fixed for the user; only load() gives them a new mark.
    if (r.mark == kMarkDone || r.mark == kMarkFinished)
        return;
    // Choosing needs no question. Only taking a chosen asset out is confirmed, because that leaves
    // its depreciation out of the period.
    if (r.mark.trimmed().isEmpty()) {
        r.mark = kMarkChosen;
        return;
    }
    if (confirmed(QStringLiteral("取消计提折旧会影响数据的准确性，确定不选此固定资产计提折旧吗？")))
        r.mark.clear();
}

void DepreciationList::selectAll()
{
    // Rows are set directly and not through toggle(), which would ask about each one already
    // chosen.
    for (Row& r : m_rows)
        if (r.mark != kMarkDone && r.mark != kMarkFinished)
            r.mark = kMarkChosen;
}

int DepreciationList::run()
{
    client::TdmClient& dm = m_services.dataModule();
    // The checks stand before the first server write, so a refusal here changes nothing.
    if (m_services.ReadSysValue(QStringLiteral("iniover")) != u"1") {
        inform(QStringLiteral("系统还未开账不能进行计提折旧。"));
        return -1;
    }
    const QDate day = m_services.GetLoginDate();
    const QString begin = m_services.currentPeriodBegin(forms::TUnitType::utCW);
    const QString end = m_services.currentPeriodEnd(forms::TUnitType::utCW);
    // ISO texts sort in date order, so comparing strings is enough as long as the period limits
    // are ISO too. Both limits are inclusive, and the check is skipped when either is empty.
    if (!begin.isEmpty() && !end.isEmpty() && (day.toString(Qt::ISODate) < begin || day.toString(Qt::ISODate) > end)) {
        inform(QStringLiteral("折旧日期必须在本会计期间内。"));
        return -1;
    }
    // This number, 0 to 9999, ties the two steps together: each staged row carries it as
    // "@nOrder", and the voucher request passes it as its period.
    const int runNumber = int(QRandomGenerator::global()->bounded(10000));
    bool staged = false;
    for (Row& r : m_rows) {
        if (r.mark != kMarkChosen)
            continue;
        const bool byWorkload = r.method.trimmed() == kWorkload;
        if (byWorkload && r.workload.isZero())
            continue; // never depreciated without its workload
        // The other methods need a card that depreciates and an amount above zero. A row that
        // fails becomes finished, so the user cannot choose it again before the next load().
        if (!byWorkload && (!r.depreciated || r.amount <= kZero)) {
            r.mark = kMarkFinished;
            continue;
        }
        staged = true;
        // "@fMDep" has two meanings: the period's workload for a workload asset, else the amount
        // of money. A workload of 120 is sent as 120 whatever amount the row shows.
        const int code = m_services.ServerExecuteProc(QStringLiteral("G_insert_zjb"),
                                                      {QStringLiteral("@szCurOP_id"), QStringLiteral("@lPeriod"),
                                                       QStringLiteral("@IsBaseInfo"), QStringLiteral("@lFixID"), QStringLiteral("@fMDep"),
                                                       QStringLiteral("@lAcountid"), QStringLiteral("@nOrder"),
                                                       QStringLiteral("@lDepA_mon")},
                                                      {0, m_period, 0, r.asset, byWorkload ? r.workload.toDouble() : r.amount.toDouble(), 0,
                                                       runNumber, byWorkload ? int(r.workload.units() / 100000000) : 1},
                                                      nullptr);
        if (code < 0) {
            inform(QStringLiteral("对不起，此固定资产本期已经作了计提折旧操作，不能再进行计提折旧！"));
            return -1;
        }
    }
    // Chosen rows may all have been passed over above, and then no voucher is requested.
    if (!staged) {
        inform(QStringLiteral("您没有选择固定资产或没有一条固定资产需折旧\r(选择的固定资产没有折旧金额)！"));
        return -1;
    }
    QString reason;
    const int code = makeAssetVoucher(m_services, {u'Z', day, runNumber, 99999, QStringLiteral("固定资产名称")}, reason);
    // Callers can rely on a positive result meaning success: a code of 0 is reported as a refusal
    // too and returned as -1.
    if (code <= 0) {
        inform(runRefusal(code, reason));
        return code < 0 ? code : -1;
    }
    if (dm.SysOption(96)) {
        inform(QStringLiteral("本期已成功进行了固定资产计提折旧,单击确定将调阅凭证！"));
        // What the message promises: the finance voucher of the run.
        if (const int voucher = findFinanceVoucher(m_services, code); voucher > 0)
            openFinanceVoucher(voucher, u'V');
    } else {
        inform(QStringLiteral("本期已成功进行了固定资产计提折旧！"));
    }
    // Marks and amounts are read back from the server. The result of load() is not used, so the
    // voucher id is returned even if the list is now empty.
    load();
    return code;
}

int DepreciationList::reverse(forms::FrameworkServices& services)
{
    // Cancel returns 1, which keeps it apart from 0 for a completed reversal and from the negative
    // refusals handled below.
    if (!confirmed(QStringLiteral("您真的要对本期的固定资产进行反计提折旧吗？")))
        return 1;
    // The period is read from the server's settings at this moment, so no list has to be loaded
    // first. A list that is already open keeps its rows until its own load() is called.
    const int period = services.dataModule().ReadSysValueCW(QStringLiteral("period")).toInt();
    const int code = services.ServerExecuteProc(QStringLiteral("G_FJTZJ"), {QStringLiteral("@szPeriod")}, {period}, nullptr);
    switch (code) {
    case 0:
        inform(QStringLiteral("恭喜您，本期已经成功地进行了反计提折旧！"));
        break;
    case -101:
        inform(QStringLiteral("计提折旧凭证已审核，不能反记提折旧！"));
        break;
    case -4:
        inform(QStringLiteral("有固定资产变更或减值没有取消，不能反记提折旧！"));
        break;
    case -3:
        inform(QStringLiteral("有固定资产减少并且没有取消，不能反记提折旧！"));
        break;
    case -2:
        inform(QStringLiteral("计提折旧凭证已审核或过账，不能反记提折旧！"));
        break;
    case -1:
        inform(QStringLiteral("本期还未作计提折旧或已经审核记账，不能进行反计提折旧！"));
        break;
    // Unlisted codes, positive ones included, are reported as a failed operation, and the caller
    // still receives the code itself.
    default:
        inform(QStringLiteral("对不起，数据操作不成功，请查证后再试！"));
        break;
    }
    return code;
}

} // namespace ledra::assets
