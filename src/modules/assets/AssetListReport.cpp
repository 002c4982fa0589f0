/*
 * Reads the asset list from the server procedure and turns each record into an asset id with
 * display texts. One column table drives both the captions and the cells, so the two line up by
 * position. A query replaces the previous rows and label, and they stay in the object until the
 * next one.
 */
#include "modules/assets/AssetListReport.h"

#include "common/numeric/Decimal.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"

namespace ledra::assets {
namespace {

// The report's columns: caption and field, money fields shown with cents.
struct Column {
    const char16_t* caption;
    const char16_t* field;
    bool money;
};
// The order here is the order of captions() and of each row's cells, so a column is added or moved
// in this table alone.
const Column kColumns[] = {
    {u"编号", u"acode", false},
    {u"名称", u"wh_mc", false},
    {u"规格型号", u"GG", false},
    {u"部门名称", u"dname", false},
    {u"增减方式", u"AddType", false},
    {u"使用情况", u"UseState", false},
    {u"折旧方法", u"Degtion", false},
    {u"入账日期", u"nday", false},
    {u"原值", u"o_total", true},
    {u"本年累计折旧", u"YearDep", true},
    {u"减值准备", u"LES_GD", true},
    {u"期初净值", u"YearWL_val", true},
    {u"预计使用月份(工作量)", u"P_mon", false},
    {u"预计净残值", u"Pvalue", true},
    {u"总累计折旧", u"LS_dep", true},
    {u"净值", u"WL_val", true},
};

} // namespace

AssetListReport::AssetListReport(forms::FrameworkServices& services)
    : m_services(services)
{
}

QStringList AssetListReport::captions()
{
    QStringList out;
    for (const Column& c : kColumns)
        out.append(QString::fromUtf16(c.caption));
    return out;
}

bool AssetListReport::query(int period, const QString& department)
{
    m_rows.clear();
    m_label = period == 0 ? QString() : QStringLiteral("会计期间：%1月　　").arg(period);
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    if (m_services.ServerOpenProc(QStringLiteral("G_LB"),
                                  {QStringLiteral("@szCurOP_id"), QStringLiteral("@lM1"), QStringLiteral("@lM2"),
                                   QStringLiteral("@szDepID")},
                                  {0, period, 0, department.isEmpty() ? QStringLiteral("0") : department}, rows)
        == -1)
        return false;
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r;
        r.asset = rows.fieldByName(u"dcode").asInteger();
        for (const Column& c : kColumns) {
            const QVariant v = rows.fieldByName(QString::fromUtf16(c.field)).value();
            // Money is brought to two decimals as a Decimal, without passing through floating
            // point; other fields are shown as trimmed text.
            r.cells.append(c.money ? v.value<Decimal>().rescaled(2).toString()
                                   : rows.fieldByName(QString::fromUtf16(c.field)).asString().trimmed());
        }
        m_rows.append(r);
    }
    return true;
}

} // namespace ledra::assets
