/*
 * Takes an asset off the books. A new decrease starts with chooseAsset(), which checks the asset
 * and copies its amounts; an existing one starts with load(), which also brings its voucher
 * number. The caller fills in mode, date and reason, and save() makes the voucher if there is none
 * yet and then writes the record. The voucher number and record id stay in the object, so a
 * repeated save uses the same voucher and passes the same record id.
 */
#include "modules/assets/AssetDecrease.h"

#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetReads.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::assets {

AssetDecrease::AssetDecrease(forms::FrameworkServices& services, qint64 record, bool readOnly)
    : m_services(services)
    , m_record(record)
    , m_readOnly(readOnly)
{
    // Only a default for a new decrease; load() replaces it with the recorded date.
    date = services.GetLoginDate();
}

bool AssetDecrease::load()
{
    client::ClientDataSet row(QStringLiteral("qdsDecrease"));
    // A new decrease has record 0 and is turned away before any query is sent.
    if (m_record <= 0
        || !m_services.dataModule().OpenSQLData(QStringLiteral("AssetDecrease.Record"), row, {{QStringLiteral("id"), m_record}})
        || row.isEmpty())
        return false;
    row.first();
    m_asset = row.fieldByName(u"F_code").asInteger();
    // A number other than 0 here makes save() skip the making of a voucher.
    m_voucher = row.fieldByName(u"Acc_code").asInteger();
    m_code = row.fieldByName(u"Acode").asString().trimmed();
    m_name = row.fieldByName(u"wh_mc").asString().trimmed();
    date = QDate::fromString(row.fieldByName(u"Date").asString().trimmed(), Qt::ISODate);
    reason = row.fieldByName(u"Notes").asString().trimmed();
    modeId = row.fieldByName(u"A_minus").asInteger();
    modeName = row.fieldByName(u"modeName").asString().trimmed();
    client::ClientDataSet card(QStringLiteral("qdsFix"));
    // The amounts come from the asset's card, not from the decrease record. If the card can't be
    // read they stay 0 and the load still succeeds.
    if (readCard(m_services, m_asset, card) != -1 && !card.isEmpty()) {
        card.first();
        m_department = card.fieldByName(u"DepartmentID").asInteger();
        m_initial = card.fieldByName(u"O_total").asFloat();
        m_accumulated = card.fieldByName(u"LS_dep").asFloat();
    }
    return true;
}

// The members are set only after the last check, so a refused asset leaves the earlier choice as
// it was.
bool AssetDecrease::chooseAsset(qint64 asset)
{
    client::ClientDataSet card(QStringLiteral("qdsFix"));
    if (readCard(m_services, asset, card) == -1 || card.isEmpty())
        return false;
    card.first();
    const auto number = [&](QStringView f) { return card.fieldByName(f).asFloat(); };
    // Value still to be depreciated: initial value less accumulated depreciation, salvage value
    // and provision.
    const double left = number(u"O_total") - number(u"LS_dep") - number(u"Pvalue") - number(u"LES_GD");
    const int period = m_services.GetAccPeriod();
    // Either no value or no life left is enough: 10000 - 9500 - 500 - 0 leaves 0, and 60 months
    // with 60 used leaves none. Such an asset skips all the checks below, including the one on the
    // period it was added in.
    const bool fullyDepreciated = left < 0.005 || card.fieldByName(u"P_mon").asInteger() - card.fieldByName(u"A_mon").asInteger() <= 0;
    if (!fullyDepreciated) {
        // Depreciated in this period already: accepted.
        client::ClientDataSet due(QStringLiteral("cdsDue"));
        bool doneThisPeriod = false;
        // An asset missing from the due list counts as not done; one in the list is done unless
        // its depTotal is negative.
        if (readDueAssets(m_services, period, due) != -1 && due.locate(u"dcode", asset))
            doneThisPeriod = due.fieldByName(u"depTotal").asFloat() >= 0;
        if (!doneThisPeriod) {
            const bool opening = card.fieldByName(u"isStart").asInteger() == 0;
            // In period 5 a card of period 5 or 6 is refused and one of period 4 goes on. Opening
            // assets, with isStart 0, are exempt from this comparison.
            if (!opening && card.fieldByName(u"Period").asInteger() >= period)
                return refused(QStringLiteral("此固定资产为本期新增或者以后期间新增，不能做固定资产减少，请直接删除!"));
            // An asset not marked for depreciation has nothing to catch up on and is accepted.
            if (card.fieldByName(u"doGDBM").asInteger() != 0)
                return refused(QStringLiteral("此固定资产没有计提折旧请计提后再做固定资产减少!"));
        }
    }
    m_asset = asset;
    m_code = card.fieldByName(u"Acode").asString().trimmed();
    m_name = card.fieldByName(u"wh_mc").asString().trimmed();
    m_department = card.fieldByName(u"DepartmentID").asInteger();
    m_initial = number(u"O_total");
    m_accumulated = number(u"LS_dep");
    return true;
}

bool AssetDecrease::save()
{
    if (m_readOnly)
        return true;
    if (m_code.isEmpty())
        return refused(QStringLiteral("请选择固定资资产编号！"));
    if (modeId == 0)
        return refused(QStringLiteral("请选择增减方式！"));
    const QString begin = m_services.currentPeriodBegin(forms::TUnitType::utCW);
    const QString end = m_services.currentPeriodEnd(forms::TUnitType::utCW);
    const QString day = date.toString(Qt::ISODate);
    // Dates are compared as text, which works because year, month and day stand in that order with
    // leading zeros. An invalid date gives empty text, sorts before the beginning and is refused.
    // If either bound is unknown the check is skipped.
    if (!begin.isEmpty() && !end.isEmpty() && (day < begin || day > end))
        return refused(QStringLiteral("减少日期必须在本会计期间内。"));
    const int period = m_services.dataModule().ReadSysValueCW(QStringLiteral("period")).toInt();
    // Set by an earlier save whose record was refused, or by load(); making another voucher then
    // would post the decrease twice.
    if (m_voucher == 0) {
        QString why;
        const int code = makeAssetVoucher(m_services, {u'D', date, period, m_initial, m_name, m_accumulated, m_accumulated}, why);
        if (code == -1) {
            return refused(QStringLiteral("调用记账凭证出错，错误原因：") + why + QStringLiteral("，请重新运行固定资产减少，"));
        }
        m_voucher = code;
    }
    // No record is written without a voucher number above 0. A result of 0 ends here too, and the
    // next save asks for the voucher again.
    if (m_voucher <= 0)
        return refused(QStringLiteral("你没有过账记账凭证！"));
    // The record id is 0 for a new decrease. Names and values are paired by position.
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_Newmx"),
                                                  {QStringLiteral("@szType"), QStringLiteral("@dcode"), QStringLiteral("@acode"),
                                                   QStringLiteral("@Date"), QStringLiteral("@Fixdataid"), QStringLiteral("@A_minus"),
                                                   QStringLiteral("@HW"), QStringLiteral("@period"), QStringLiteral("@Acc_code"),
                                                   QStringLiteral("@isStart")},
                                                  {QStringLiteral("D"), m_record, m_code, day, m_asset, modeId, reason.trimmed(), period,
                                                   m_voucher, 0},
                                                  nullptr);
    static const char* const refusals[] = {"数据库修改失败！", "有相同名称或编号存在,请重新输入！"};
    if (code < 0) {
        // Code -1 takes entry 0 and -2 entry 1; anything lower has no entry and gets the message
        // about the mode.
        inform(code >= -2 ? QString::fromUtf8(refusals[-code - 1]) : QStringLiteral("该固定资产的增减方式已经被删除，请重新选择！"));
        return false; // the voucher stays for the next save
    }
    // Keeps the id the server returned, so a further save sends it instead of 0.
    m_record = code;
    return true;
}

} // namespace ledra::assets
