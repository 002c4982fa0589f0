/*
 * Shows the change or impairment records of one asset and acts on them. Two column tables, one for
 * each kind, drive both the captions and the cells, so the two stay aligned. query() turns the
 * server's rows into display texts and keeps each row's type and voucher number beside them, which
 * openVoucher() uses later. removeCurrentPeriod() deletes on the server and then queries again, so
 * row numbers held by a caller are out of date after it succeeds.
 */
#include "modules/assets/AssetHistory.h"

#include "common/numeric/Decimal.h"
#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetReads.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::assets {
namespace {

// A column of the history: caption, field, how it is shown.
enum class Show { Text, Money, Period, YesNo };
// Captions and field names are UTF-16 literals that live as long as the program, so plain pointers
// are enough.
struct Column {
    const char16_t* caption;
    const char16_t* field;
    Show show;
};
// The order here is the order on screen. A new entry appears in captions and cells at once, but
// its field has to exist in the result of G_XG_History.
const Column kChangeColumns[] = {
    {u"类型", u"Ctype", Show::Text},          {u"编号", u"facode", Show::Text},         {u"年份", u"Year", Show::Period},
    {u"期号", u"Period", Show::Period},       {u"固定资产名称", u"fwh_mc", Show::Text}, {u"部门名称", u"dname", Show::Text},
    {u"使用情况", u"StateName", Show::Text},  {u"入账原值", u"o_total", Show::Money},   {u"预计净残值率", u"PV_rate", Show::Money},
    {u"预计净残值", u"Pvalue", Show::Money},  {u"折旧方法", u"Degtion", Show::Text},    {u"预计使用月份(工作量)", u"p_mon", Show::Text},
    {u"对应折旧科目", u"awh_mc", Show::Text}, {u"是否记提", u"doGDBM", Show::YesNo},    {u"减值准备", u"LES_GD", Show::Money},
    {u"凭证编号", u"Notes1", Show::Text},
};
const Column kImpairmentColumns[] = {
    {u"类型", u"Ctype", Show::Text},       {u"编号", u"facode", Show::Text},         {u"年份", u"Year", Show::Period},
    {u"期号", u"Period", Show::Period},    {u"固定资产名称", u"fwh_mc", Show::Text}, {u"部门名称", u"dname", Show::Text},
    {u"减值准备", u"LES_GD", Show::Money}, {u"凭证编号", u"Notes1", Show::Text},     {u"备注", u"Notes", Show::Text},
};

// The type of the kind's own records: their year and period are shown.
QString recordType(QChar kind)
{
    return kind == u'D' ? QStringLiteral("减值") : QStringLiteral("变更");
}

// The single place that picks the table for a kind: 'D' takes the impairment columns, any other
// kind the change columns. Going through it in both captions() and query() is what keeps cell 3
// under caption 3.
template <typename F> void forColumns(QChar kind, F f)
{
    if (kind == u'D')
        for (const Column& c : kImpairmentColumns)
            f(c);
    else
        for (const Column& c : kChangeColumns)
            f(c);
}

} // namespace

AssetHistory::AssetHistory(forms::FrameworkServices& services, qint64 asset, QChar kind)
    : m_services(services)
    , m_asset(asset)
    , m_kind(kind)
{
}

// Static and free of server calls, so a grid can set up its header before any record is read.
QStringList AssetHistory::captions(QChar kind)
{
    QStringList out;
    forColumns(kind, [&](const Column& c) { out.append(QString::fromUtf16(c.caption)); });
    return out;
}

// The old rows go first, so a failed call leaves an empty history rather than the rows of an
// earlier query.
bool AssetHistory::query()
{
    m_rows.clear();
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    // Both names of the operator's parameter are taken; the change history
    // sends the one, the impairment history the other.
    const QString op = impairment() ? QStringLiteral("@szCurOP_id") : QStringLiteral("@szCurOperateID");
    if (m_services.ServerOpenProc(QStringLiteral("G_XG_History"), {op, QStringLiteral("@szFixID"), QStringLiteral("@szCHG_lx")},
                                  {0, m_asset, QString(m_kind)}, rows)
        == -1)
        return false;
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r;
        r.record = rows.fieldByName(u"dcode").asInteger();
        r.voucher = rows.fieldByName(u"acc_code").asInteger();
        // Read before the cells are built, because the year and period cells below depend on it.
        r.type = rows.fieldByName(u"Ctype").asString().trimmed();
        forColumns(m_kind, [&](const Column& c) {
            const auto field = rows.fieldByName(QString::fromUtf16(c.field));
            switch (c.show) {
            case Show::Money:
                // Goes through Decimal rather than double, which keeps the amounts free of binary
                // rounding; two places are shown.
                r.cells.append(field.value().value<Decimal>().rescaled(2).toString());
                break;
            case Show::Period:
                // Rows of another type keep their cell but leave it blank, so the columns after it
                // don't shift. In the change history only rows typed "变更" show year and period.
                r.cells.append(r.type == recordType(m_kind) ? field.asString().trimmed() : QString());
                break;
            case Show::YesNo: {
                const QString t = field.asString().trimmed();
                // Anything but 1 or 0, an empty field included, shows as blank rather than as "否".
                r.cells.append(t == u"1" ? QStringLiteral("是") : t == u"0" ? QStringLiteral("否") : QString());
                break;
            }
            case Show::Text:
                r.cells.append(field.asString().trimmed());
                break;
            }
        });
        m_rows.append(r);
    }
    return true;
}

// Only the asset, kind, year and current period are sent, not a row: which record goes is settled
// on the server, whatever is selected in the history.
bool AssetHistory::removeCurrentPeriod()
{
    if (!confirmed(impairment() ? QStringLiteral("确定要删除当期减值准备记录吗?") : QStringLiteral("确定要删除当期固定资产变更记录吗？")))
        return false;
    client::TdmClient& dm = m_services.dataModule();
    // Filled by the call and needed only for the server's own explanation when the code is -1.
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_dele_BG"),
                                                  {QStringLiteral("@f_code"), QStringLiteral("@CHG_lx"), QStringLiteral("@year"),
                                                   QStringLiteral("@period"), QStringLiteral("@ErrorMessage")},
                                                  {m_asset, QString(m_kind), dm.ReadSysValueCW(QStringLiteral("CurrentYear")).toInt(),
                                                   m_services.GetAccPeriod(), QString()},
                                                  &outputs);
    const QString what = impairment() ? QStringLiteral("减值") : QStringLiteral("变更");
    switch (code) {
    case -104:
        return refused(QStringLiteral("本期不是最后做固定资产折旧的期间，不能做%1删除。").arg(what));
    case -103:
        return refused(QStringLiteral("本期不是最后做变更或减值的期间，不能做%1删除。").arg(what));
    case -101:
        return refused(QStringLiteral("没有当期的固定资产%1凭证。").arg(what));
    case -4:
        return refused(QStringLiteral("固定资产信息读写错误。"));
    case -3:
        return refused(QStringLiteral("变更对应凭证已经审核不能删除。"));
    case -2:
        return refused(QStringLiteral("不存在凭证。"));
    case -1: {
        const controls::TParam* why = outputs.FindParam(QStringLiteral("@ErrorMessage"));
        // The parameter may be absent from the outputs; the message then ends without a reason.
        return refused(QStringLiteral("删除凭证错误。错误原因：") + (why ? why->Value.toString() : QString()));
    }
    default:
        inform(impairment() ? QStringLiteral("当期固定资产减值删除成功!") : QStringLiteral("当期固定资产变更删除成功！"));
        // The result is ignored on purpose of the return value: the deletion has already
        // succeeded, whether or not the rows can be read again.
        query();
        return true;
    }
}

bool AssetHistory::openVoucher(int row)
{
    client::TdmClient& dm = m_services.dataModule();
    // Tested before the row, so with this option off the same refusal comes for every row and for
    // an empty history.
    if (!dm.SysOption(96))
        return refused(QStringLiteral("财务控制中不能自动接收固定资产产生的凭证，因此不能查看凭证！"));
    // Null for -1 or a row past the end, which leads to voucher 0 and the refusal below. The
    // pointer goes into m_rows and holds only while that list is unchanged.
    const Row* r = row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
    // The number stored with the record is not the one the voucher window takes; it is looked up
    // first, and a result below 1 means there is none.
    const int voucher = r ? findFinanceVoucher(m_services, r->voucher) : 0;
    if (voucher < 1) {
        const bool record = r && r->type == recordType(m_kind);
        // A record of the history's own type gets the message naming the change or impairment;
        // other rows and a missing row get the general one.
        return refused(
            record ? QStringLiteral("此固定资产%1没有对应凭证。").arg(impairment() ? QStringLiteral("减值") : QStringLiteral("变更"))
                   : QStringLiteral("此固定资产没有对应凭证。"));
    }
    openFinanceVoucher(voucher);
    return true;
}

} // namespace ledra::assets
