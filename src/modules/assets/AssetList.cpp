/*
 * Lists assets added or decreased and decides what may be done with each row. The mode letter, 'A'
 * for additions and 'D' for decreases, selects the server's rows, the fields filled and the checks
 * made. load() remembers its date range so that remove() can read the same list again.
 * openForChange() and remove() take a row number of the last load, check the record's state on the
 * server and turn away numbers outside the list.
 */
#include "modules/assets/AssetList.h"

#include "forms/base/core/FrameworkServices.h"
#include "modules/assets/AssetMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtCore/QDate>

namespace ledra::assets {
namespace {

// Trimmed so that padding from the database doesn't reach the display.
QString text(const client::ClientDataSet& rows, QStringView field)
{
    return rows.fieldByName(field).asString().trimmed();
}

// Fixed at two decimals: 1234.5 becomes "1234.50".
QString money(const client::ClientDataSet& rows, QStringView field)
{
    return QString::number(rows.fieldByName(field).asFloat(), 'f', 2);
}

const QString kChoiceFault = QStringLiteral("选择记录出错,请重新选择！");

} // namespace

// Opening entry exists only for additions; with mode 'D' the flag is dropped, so later code can
// test m_opening alone.
AssetList::AssetList(forms::FrameworkServices& services, QChar mode, bool opening)
    : m_services(services)
    , m_mode(mode)
    , m_opening(mode == u'A' && opening)
{
    // Read once, so a list created before the books are opened keeps the old answer for its
    // lifetime.
    m_booksOpened = services.dataModule().ReadSysValueCW(QStringLiteral("iniover")).toInt() != 0;
}

QString AssetList::caption() const
{
    if (m_mode == u'D')
        return QStringLiteral("固定资产减少");
    return m_opening ? QStringLiteral("固定资产期初录入") : QStringLiteral("固定资产增加");
}

bool AssetList::load(const QString& from, const QString& to)
{
    m_rows.clear();
    m_from = m_opening ? QString() : from;
    m_to = m_opening ? QString() : to;
    // Three cases: 0 for opening entries, the current period for a plain list, and -1 when a date
    // range replaces the period.
    m_loadPeriod = m_opening ? 0 : m_services.dataModule().ReadSysValueCW(QStringLiteral("Period")).toInt();
    // Both ends are needed. With just one date the list falls back to the current period and both
    // date parameters are sent as 0.
    const bool ranged = !m_from.isEmpty() && !m_to.isEmpty();
    if (ranged)
        m_loadPeriod = -1;
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    const int code = m_services.ServerOpenProc(QStringLiteral("G_HQ_mx"),
                                               {QStringLiteral("@szType"), QStringLiteral("@lPeriod"), QStringLiteral("@dDate1"),
                                                QStringLiteral("@dDate2")},
                                               {QString(m_mode), m_loadPeriod, ranged ? QVariant(m_from) : QVariant(0),
                                                ranged ? QVariant(m_to) : QVariant(0)},
                                               rows);
    if (code == -1)
        return false;
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r;
        r.id = rows.fieldByName(u"dcode").asInteger();
        r.period = int(rows.fieldByName(u"period").asInteger());
        r.code = text(rows, u"acode");
        r.name = text(rows, u"wh_mc");
        r.date = text(rows, u"NewDate");
        // Each mode fills only its own fields; the others keep their defaults.
        if (m_mode == u'D') {
            r.modeName = text(rows, u"wh_mcBase");
            r.reason = text(rows, u"BZ");
        } else {
            r.model = text(rows, u"GG");
            r.life = QString::number(rows.fieldByName(u"P_mon").asInteger());
            r.initial = money(rows, u"O_Total");
            r.accumulated = money(rows, u"LS_dep");
            r.salvageRate = money(rows, u"PV_rate");
        }
        m_rows.append(r);
    }
    // False stands for an empty list as well as for a failed call, so a caller can't tell the two
    // apart from this result.
    return !m_rows.isEmpty();
}

bool AssetList::mayAdd() const
{
    if (viewOnly())
        return refused(QStringLiteral("期初已过，不能增加期初固定资产！"));
    // Additions need an account for every increase or decrease mode; a single mode without one
    // blocks them. If the count can't be read, adding is not blocked.
    if (m_mode == u'A') {
        client::ClientDataSet count(QStringLiteral("cdsCount"));
        if (m_services.dataModule().OpenSQLData(QStringLiteral("AssetList.ModesWithoutAccount"), count) && !count.isEmpty()
            && count.fieldByName(u"n").asInteger() > 0)
            return refused(QStringLiteral("固定资产增减方式没有填写完对应科目，不能做固定资产增加！"));
    }
    return true;
}

// Three answers: no value means don't open, true means open read-only, false means open for
// editing.
std::optional<bool> AssetList::openForChange(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    const qint64 id = m_rows.at(row).id;
    client::TdmClient& dm = m_services.dataModule();
    if (m_mode == u'D') {
        if (id < 1) {
            inform(kChoiceFault);
            return std::nullopt;
        }
        client::ClientDataSet audited(QStringLiteral("cdsAudited"));
        if (dm.OpenSQLData(QStringLiteral("AssetList.DecreaseAudited"), audited, {{QStringLiteral("id"), id}}) && !audited.isEmpty()
            && audited.fieldByName(u"audited").asInteger() > 0) {
            inform(QStringLiteral("选择的固定资产减少已审核，资料不能修改。资产资料以只读方式打开。"));
            return true;
        }
        return false;
    }
    // The message is put as a question: agreeing opens the card read-only, declining doesn't open
    // it.
    if (viewOnly())
        return confirmed(QStringLiteral("期初已过，不能修改期初建固定资产！")) ? std::optional<bool>(true) : std::nullopt;
    if (id < 1) {
        inform(kChoiceFault);
        return false;
    }
    // Opening entries that get this far are editable without asking the server for their state.
    if (m_opening)
        return false;
    client::ClientDataSet state(QStringLiteral("cdsState"));
    if (!dm.OpenSQLData(QStringLiteral("AssetList.CardState"), state, {{QStringLiteral("id"), id}}))
        return true; // a lost connection opens the card read-only
    if (state.isEmpty())
        return false;
    // The first state that applies decides the message, so an audited asset that is also
    // depreciated is reported as audited. Any of the three makes the card read-only.
    if (state.fieldByName(u"audited").asInteger() > 0) {
        inform(QStringLiteral("选择的固定资产已审核或已计提折旧，资料不能修改。资产资料以只读方式打开。"));
        return true;
    }
    if (state.fieldByName(u"depreciated").asInteger() > 0) {
        inform(QStringLiteral("选择的固定资产已折旧，资料不能修改。资产资料以只读方式打开。"));
        return true;
    }
    if (state.fieldByName(u"changed").asInteger() > 0) {
        inform(QStringLiteral("选择的固定资产变更或减值，资料不能修改。资产资料以只读方式打开。"));
        return true;
    }
    return false;
}

// Cheap local checks come first, then the audit state, then the question, so the user is not asked
// to confirm a deletion already known to be refused.
bool AssetList::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (viewOnly())
        return refused(QStringLiteral("不能删除期初建固定资产！"));
    const qint64 id = m_rows.at(row).id;
    client::TdmClient& dm = m_services.dataModule();
    if (!m_opening) {
        client::ClientDataSet audited(QStringLiteral("cdsAudited"));
        const bool decrease = m_mode == u'D';
        // The two statements differ by mode, but both return a column named audited, so one test
        // serves them.
        const bool found = dm.OpenSQLData(decrease ? QStringLiteral("AssetList.DecreaseAudited") : QStringLiteral("AssetList.CardState"),
                                          audited, {{QStringLiteral("id"), id}});
        if (found && !audited.isEmpty() && audited.fieldByName(u"audited").asInteger() > 0)
            return refused(QStringLiteral("选择的固定资产已审核，资料不能删改。"));
    }
    if (!confirmed(QStringLiteral("数据删除后不能恢复，请确认删除！")))
        return false;
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_Dele_mx"),
                                                  {QStringLiteral("@szType"), QStringLiteral("@dcode"), QStringLiteral("@ErrorMessage")},
                                                  {QString(m_mode), id, QString()}, nullptr);
    // The server has the last word: depreciation is not checked above and shows up only as this
    // code.
    if (code == -102)
        return refused(QStringLiteral("选择的固定资产已计提折旧，资料不能删改"));
    if (code == -1)
        return refused(QStringLiteral("固定资产删除失败，可能需要先删除该固定资产对应的凭证信息！"));
    // Repeats the last load with its own range. Its result is ignored because deleting the last
    // row leaves an empty list, for which load() returns false.
    load(m_from, m_to);
    return true;
}

} // namespace ledra::assets
