/*
 * Revalues one asset or its impairment provision and writes the result to the books. load()
 * fetches the card and keeps the value that may change as a baseline; the caller edits the card's
 * fields; save() validates them, posts the difference from the baseline as a voucher and stores a
 * record carrying that voucher's number. load() has to succeed before save(), since the baseline
 * is otherwise 0 and the whole value would count as a difference. The free functions at the end
 * answer questions about an asset from one shared query.
 */
#include "modules/assets/AssetChange.h"

#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetReads.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::assets {
namespace {

// Blank or unparsable text gives 0, so an empty field on the card counts as nothing in the sums
// below.
double number(const QString& text)
{
    return text.trimmed().toDouble();
}

// The asset's row of "AssetChange.PeriodState" for the kind and period;
// false when the call failed or there is no such asset.
bool periodState(forms::FrameworkServices& services, qint64 asset, QChar kind, int period, client::ClientDataSet& state)
{
    client::TdmClient& dm = services.dataModule();
    // The isEmpty() test runs only after a successful call, so callers that get true can read the
    // fields straight away. The year is always the books' current one.
    return dm.OpenSQLData(QStringLiteral("AssetChange.PeriodState"), state,
                          {{QStringLiteral("id"), asset},
                           {QStringLiteral("k"), QString(kind)},
                           {QStringLiteral("p"), period},
                           {QStringLiteral("y"), dm.ReadSysValueCW(QStringLiteral("CurrentYear")).toInt()}})
        && !state.isEmpty();
}

} // namespace

AssetChange::AssetChange(forms::FrameworkServices& services, qint64 asset, QChar kind)
    : m_services(services)
    , m_card(services, asset, false, false)
    , m_kind(kind)
{
}

bool AssetChange::load()
{
    if (!m_card.load())
        return false;
    // Baseline for the difference in save(): with 10000 loaded and 12000 entered, the voucher is
    // made for 2000.
    m_loadedValue = number(impairment() ? m_card.fields.impairment : m_card.fields.initialValue);
    return true;
}

// Runs in a fixed order: checks on the fields, then the voucher, then the record. A refusal in the
// checks leaves the books untouched, while a refusal of the record comes after the voucher exists,
// which is why its number is kept in m_voucher.
bool AssetChange::save()
{
    const AssetCardFields& f = m_card.fields;
    // What is still to be depreciated: 10000 initial, 4000 accumulated, 500 provision and 400
    // salvage leave 5100. A remainder of exactly 0 passes.
    const double left = number(f.initialValue) - number(f.accumulated) - number(f.impairment) - number(f.salvageValue);
    if (left < 0)
        return refused(QStringLiteral("固定资产净值减预计净残值必须大于0"));
    // A blank method and the straight-line method skip the life check, and so does an impairment.
    if (!impairment() && !f.method.trimmed().isEmpty() && f.method.trimmed() != QStringLiteral("平均年限法")) {
        const int life = f.life.trimmed().toInt(), used = f.used.trimmed().toInt();
        // Used life may equal the whole life only when nothing is left to depreciate: 60 of 60
        // with 0 left passes, 60 of 60 with 0.01 left is refused. The 0.004 keeps rounding noise
        // in the doubles from counting as a remainder.
        if (life - used < 0 || (life == used && left > 0.004))
            return refused(f.method.trimmed() == QStringLiteral("工作量法") ? QStringLiteral("能使用的工作量必须大于0。")
                                                                            : QStringLiteral("能使用的月分必须大于0。"));
    }
    if (!impairment() && f.depreciationAccount.trimmed().isEmpty())
        return refused(QStringLiteral("必须填写固定资产对应折旧科目。"));
    client::TdmClient& dm = m_services.dataModule();
    const int period = dm.ReadSysValueCW(QStringLiteral("period")).toInt();
    const QDate day = m_services.GetLoginDate();
    // Signed: a reduced value gives a negative difference, which goes to the voucher as it is.
    const double difference = number(impairment() ? f.impairment : f.initialValue) - m_loadedValue;
    // Compared with a tolerance because both sides are doubles. Without a difference no voucher is
    // made, but the save goes on, so changes to other fields such as the department are still
    // recorded.
    if (std::abs(difference) < 0.000001) {
        inform(QStringLiteral("账面价值未发生变化不需要制作凭证"));
    } else if (m_voucher == 0) { // made once: a refused record keeps it for the next save
        QString why;
        // The voucher's letter is not the record's kind: an impairment has kind 'D' but asks for a
        // 'V' voucher, as 'D' is the letter AssetDecrease uses for its own. Only the 'C' call
        // passes the mode, and only the 'V' call names an account.
        const int code = impairment()
            ? makeAssetVoucher(m_services, {u'V', day, period, difference, f.name.trimmed() + QStringLiteral("->减值准备")}, why,
                               m_services.dataModule().GetProjectSubjectId(QStringLiteral("FixDevalue")))
            : makeAssetVoucher(m_services, {u'C', day, period, difference, f.name.trimmed() + QStringLiteral("->变更"), 0, 0, f.modeId},
                               why);
        // Leaves m_voucher at 0, so the next save tries to make the voucher again.
        if (code <= 0)
            return refused(QStringLiteral("调用记账凭证出错，出错误原因：") + why
                           + (impairment() ? QStringLiteral("请重新运行固定资产减值准备。") : QStringLiteral("请重新运行固定资产变更。")));
        m_voucher = code;
    }
    // The server takes the year and the current period from its books.
    const MonthlyTexts monthly = m_card.monthly();
    // Names and values are matched by position, so an entry added to or moved in one list needs
    // the same change in the other. The last seven names, from @dcID to @total, belong to the
    // account items appended below.
    const QStringList names = {QStringLiteral("@szCurOP_id"),   QStringLiteral("@dcode"),      QStringLiteral("@F_code"),
                               QStringLiteral("@DepartmentID"), QStringLiteral("@StateID"),    QStringLiteral("@O_total"),
                               QStringLiteral("@PV_rate"),      QStringLiteral("@Pvalue"),     QStringLiteral("@Degtion"),
                               QStringLiteral("@P_mon"),        QStringLiteral("@Depacid"),    QStringLiteral("@doGDBM"),
                               QStringLiteral("@LES_GD"),       QStringLiteral("@Acc_code"),   QStringLiteral("@Notes"),
                               QStringLiteral("@period"),       QStringLiteral("@Month_Rate"), QStringLiteral("@Monthdep"),
                               QStringLiteral("@WL_val"),       QStringLiteral("@CHG_lx"),     QStringLiteral("@dcID"),
                               QStringLiteral("@zcID"),         QStringLiteral("@ProctID"),    QStringLiteral("@McID"),
                               QStringLiteral("@JF_Tqty"),      QStringLiteral("@DF_Tqty"),    QStringLiteral("@total")};
    // Twenty values, up to @CHG_lx. The one for @WL_val is the net book value with the salvage
    // value still in it: in the example above 5500, not the 5100 of the check.
    QVariantList values = {0,
                           0,
                           m_card.id(),
                           f.departmentRec,
                           f.stateId,
                           number(f.initialValue),
                           number(f.salvageRate),
                           number(f.salvageValue),
                           f.method.trimmed(),
                           f.life.trimmed().toInt(),
                           f.depreciationAccount.trimmed(),
                           f.depreciate ? 1 : 0,
                           number(f.impairment),
                           m_voucher,
                           QStringLiteral("固定资产") + f.name.trimmed() + (impairment() ? QStringLiteral("减值") : QStringLiteral("变更")),
                           period,
                           number(monthly.rate),
                           number(monthly.amount),
                           number(f.initialValue) - number(f.accumulated) - number(f.impairment),
                           QString(m_kind)};
    // Has to come after the fixed values, and its order has to follow the names from @dcID on.
    values += accountItemValues(f.accountItems).values();
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_new_BG1"), names, values, nullptr);
    switch (code) {
    case -1:
        return refused(QStringLiteral("数据库修改失败！"));
    case -2:
        return refused(QStringLiteral("有相同编号存在,请重新输入！"));
    case -3:
        return refused(QStringLiteral("对应折旧科目辅助核算的基本信息已经被删除或者分类，请重新选择辅助核算基本信息！"));
    case -4:
        return refused(QStringLiteral("对应折旧科目已经被删除或者分类，请重新选择！"));
    case -5:
        return refused(QStringLiteral("该固定资产所属部门已经被删除或者分类，请重新选择！"));
    case -6:
        return refused(QStringLiteral("该固定资产使用状态已经被删除，请重新选择！"));
    default:
        // Zero and above is success; a negative code without its own case gets the general failure
        // message.
        return code >= 0 || refused(QStringLiteral("数据库修改失败！"));
    }
}

bool refusedForPeriodDepreciation(forms::FrameworkServices& services, qint64 asset)
{
    client::ClientDataSet state(QStringLiteral("cdsExecSql"));
    // Without a readable state the change is refused, and no message is shown here.
    if (!periodState(services, asset, u'D', services.GetAccPeriod(), state))
        return true;
    // An asset with no life left has nothing more to depreciate in the period, so it passes just
    // like one already depreciated.
    if (state.fieldByName(u"lifeLeft").asInteger() <= 0 || state.fieldByName(u"depreciated").asInteger() > 0)
        return false;
    inform(state.fieldByName(u"added").asInteger() > 0 ? QStringLiteral("此固定资产为本期新增，不能做固定资产减值或变更!")
                                                       : QStringLiteral("此固定资产没有计提折旧!"));
    return true;
}

bool refusedForLaterChanges(forms::FrameworkServices& services, QChar kind, int period, qint64 asset)
{
    client::ClientDataSet state(QStringLiteral("cdsExecSql"));
    if (!periodState(services, asset, kind, period, state))
        return false;
    // refused() shows the message and yields false; the negation turns that into this function's
    // true for "refused". The test for the same kind comes first, so its message wins when both
    // counts are set.
    if (state.fieldByName(u"sameKind").asInteger() > 0)
        return !refused(QStringLiteral("此固定资产本期间及以后期间有变更或减值不能再做!"));
    if (state.fieldByName(u"later").asInteger() > 0)
        return !refused(QStringLiteral("此固定资产本会计期间之后有固定资产折旧,不能再做变更和减值!"));
    return false;
}

bool assetDepreciates(forms::FrameworkServices& services, qint64 asset)
{
    client::ClientDataSet state(QStringLiteral("cdsExecSql"));
    // Counts as depreciating when the state can't be read. Only doGDBM is used from the row, so
    // period 0 is passed in place of a real one.
    return !periodState(services, asset, u'D', 0, state) || state.fieldByName(u"doGDBM").asInteger() != 0;
}

} // namespace ledra::assets
