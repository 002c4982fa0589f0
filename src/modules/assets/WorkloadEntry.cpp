/*
 * Loads the assets that take a workload in the current period, checks each amount as it is entered
 * and writes them all on saving. load joins two server results by asset number: the list of
 * assets, and the flags telling which are depreciated and which are already done. leaveWorkload
 * changes one row in memory and marks the entry changed; save sends the rows and clears that mark.
 * Every refusal shows its own message here, so callers need just the return value or the row's new
 * text.
 */
#include "modules/assets/WorkloadEntry.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetReads.h"
#include "session/messages/Messages.h"

#include <QtCore/QHash>

#include <cmath>

namespace ledra::assets {
namespace {

// Cuts the fraction off instead of rounding: 12.7 becomes 12.
QString wholeText(double v)
{
    return generalText(std::trunc(v));
}

} // namespace

WorkloadEntry::WorkloadEntry(forms::FrameworkServices& services)
    : m_services(services)
{
}

bool WorkloadEntry::load()
{
    m_rows.clear();
    m_changed = false;
    m_period = QString::number(m_services.GetAccPeriod());
    const QString opened = m_services.dataModule().ReadSysValueCW(QStringLiteral("iniover")).trimmed();
    if (opened.isEmpty() || opened == u"0") {
        inform(QStringLiteral("没有开账不能录入工作量！"));
        return false;
    }
    client::ClientDataSet rows(QStringLiteral("cdsWork"));
    if (m_services.ServerOpenProc(QStringLiteral("G_XsGzL"), {QStringLiteral("@szPeriod")}, {m_period}, rows) <= 0) {
        inform(QStringLiteral("这期没有可供录入工作量的固定资产清单！"));
        return false;
    }
    // The depreciate flags and the assets depreciated in the period.
    client::ClientDataSet due(QStringLiteral("cdsDue"));
    QHash<qint64, std::pair<bool, bool>> flags; // asset -> (depreciated asset, done this period)
    if (readDueAssets(m_services, m_period.toInt(), due) != -1)
        for (due.first(); !due.eof(); due.next())
            flags.insert(due.fieldByName(u"dcode").asInteger(),
                         {due.fieldByName(u"doGDBM").asInteger() == 1, due.fieldByName(u"depTotal").asFloat() >= 0});
    for (rows.first(); !rows.eof(); rows.next()) {
        const qint64 asset = rows.fieldByName(u"dcode").asInteger();
        // An asset missing from the due list gets false for both flags and is left out, like one
        // whose doGDBM is not 1.
        const auto flag = flags.value(asset, {false, false});
        if (!flag.first)
            continue;
        Row r;
        r.asset = asset;
        r.code = rows.fieldByName(u"acode").asString().trimmed();
        r.name = rows.fieldByName(u"wh_mc").asString().trimmed();
        r.total = int(rows.fieldByName(u"p_mon").asInteger());
        r.used = int(rows.fieldByName(u"a_Mon").asInteger());
        const double qty = rows.fieldByName(u"qty").asFloat();
        // A zero quantity is shown as an empty cell; save reads the text back as a number.
        r.workload = qty == 0 ? QString() : wholeText(qty);
        r.locked = flag.second;
        m_rows.append(r);
    }
    return true;
}

void WorkloadEntry::leaveWorkload(int row, const QString& text)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Set before the checks, because a refused amount also alters the row by emptying it.
    m_changed = true;
    Row& r = m_rows[row];
    const double work = StrToMoney(text);
    if (r.locked) {
        r.workload = text.trimmed().isEmpty() ? QString() : wholeText(work);
        return;
    }
    if (!text.trimmed().isEmpty() && work < 0) {
        inform(QStringLiteral("请录入正确的本期工作量！"));
        r.workload.clear();
        return;
    }
    // A total of 0 or less sets no limit. With a total of 100 and 95 used, 5 is kept and 6 is
    // refused, as 101 exceeds 100. The comparison takes the amount before its fraction is cut.
    if (r.total > 0 && r.total < r.used + work) {
        inform(QStringLiteral("录入的工作量不能大于工作总量"));
        r.workload.clear();
        return;
    }
    r.workload = text.trimmed().isEmpty() ? QString() : wholeText(work);
}

bool WorkloadEntry::save()
{
    // All rows are checked before the first is sent, so a negative amount stops the save with
    // nothing written.
    for (int i = 0; i < m_rows.size(); ++i)
        if (StrToFloat4B(m_rows.at(i).workload) < 0) {
            inform(QStringLiteral("第%1行数据错误，请检查后重新录入！").arg(i + 1));
            return false;
        }
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows.at(i);
        const int code = m_services.ServerExecuteProc(QStringLiteral("G_Insert_GZL_0001"),
                                                      {QStringLiteral("@lFixdcode"), QStringLiteral("@dWorkDays"),
                                                       QStringLiteral("@szPeriod")},
                                                      {r.asset, StrToFloat4B(r.workload), m_period}, nullptr);
        // Rows before the refused one have already been sent. m_changed stays true, so closing
        // again asks again, and a new save sends every row from the start.
        if (code == -2 || code == -1) {
            inform(code == -2 ? QStringLiteral("第%1行数据没有保存成功，错误代码-2！").arg(i + 1)
                              : QStringLiteral("第%1行数据没有保存成功，错误代码-1").arg(i + 1));
            return false;
        }
    }
    m_changed = false;
    return true;
}

} // namespace ledra::assets
