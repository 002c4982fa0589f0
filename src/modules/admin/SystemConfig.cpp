/*
 * Reads and stores the system settings behind the configuration window. The constructor loads the
 * company data and the accounting settings into members, while option rows are fetched again at
 * each call and kept nowhere. Both saves place their fields in the 17 positional parameters of
 * X_Savesysdata, with a different last value, and read members back after success. A UserError
 * raised while rows are opened or a change is stored becomes a message and a result of false or an
 * empty list. The face type alone lives purely in the local configuration.
 */
#include "modules/admin/SystemConfig.h"

#include "common/error/UserError.h"
#include "common/routines/ConfigFile.h"
#include "forms/print/core/PrintData.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::admin {
namespace {

void notice(const QString& text)
{
    forms::ShowMsg(text, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Any answer but mrOk counts as a refusal.
bool confirmed(const QString& text)
{
    return forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// The parameters of "X_Savesysdata" in order, all empty.
QVariantList emptyOrders()
{
    QVariantList values;
    for (int i = 0; i < 17; ++i)
        values.append(QString());
    return values;
}

// Pairs by position with emptyOrders(): index 0 goes to @szOrder1 and index 16 to @szOrder17, so
// both loops must keep the same count.
QStringList orderNames()
{
    QStringList names;
    for (int i = 1; i <= 17; ++i)
        names << QStringLiteral("@szOrder%1").arg(i);
    return names;
}

} // namespace

SystemConfig::SystemConfig(client::TdmClient& dm, int mode)
    : m_dm(dm)
    , m_mode(mode)
{
    readCompany();
    readAccounting();
}

void SystemConfig::readAccounting()
{
    // Starts from the defaults; otherwise the read after a save would append eight more lengths to
    // the old ones and could keep a stale cost entry.
    m_accounting = {};
    m_accounting.editable = m_dm.ReadSysValue(QStringLiteral("iniover")).trimmed() == u"0";
    // A stored "2" becomes entry 1; empty or non-numeric text reads as 0 and becomes -1, no entry.
    m_accounting.voucherGroupEntry = m_dm.ReadSysValue(QStringLiteral("vtGroupNo")).trimmed().toInt() - 1;
    const QString cost = m_dm.ReadSysValue(QStringLiteral("usesamecostmode")).trimmed();
    m_accounting.costUnset = cost.isEmpty();
    // Any other stored method leaves costEntry at -1, which saveOtherPage() skips.
    if (cost == u"0")
        m_accounting.costEntry = 0;
    else if (cost == u"3")
        m_accounting.costEntry = 1;
    if (m_accounting.costUnset)
        return;
    // Index 0 holds level 2 and index 7 level 9; saveOtherPage() relies on the same shift.
    for (int level = 2; level <= 9; ++level)
        m_accounting.lengths.append(m_dm.ReadSysValue(QStringLiteral("AcIDLength%1").arg(level)).trimmed());
}

int SystemConfig::faceTypeEntry() const
{
    const int face = ReadConfig(m_dm.programFolder(), u"FaceType", QStringLiteral("1")).trimmed().toInt();
    // "2" gives entry 1; text that is not a number reads as 0 and gives -1.
    return face == 1 || face == 2 ? face - 1 : -1;
}

void SystemConfig::storeFaceType(int entry)
{
    // With no entry chosen (-1) the stored style stays as it is.
    if (entry == 0 || entry == 1)
        WriteConfig(m_dm.programFolder(), u"FaceType", QString::number(entry + 1));
}

QString SystemConfig::title() const
{
    if (m_mode == 1)
        return QStringLiteral("账套选项");
    const QString finance = m_dm.GetLibString(3215);
    return m_mode == kFinanceMode ? (finance.isEmpty() ? QStringLiteral("财务控制") : finance) : QStringLiteral("系统配置");
}

void SystemConfig::readCompany()
{
    // Cleared before the call, so after a failed read company() answers with empty text instead of
    // old values.
    m_company.clear();
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("X_HQ_Onetabledata"), {QStringLiteral("@prm_TableName")}, {QStringLiteral("Xb_xtdata_cw")}, rows);
    } catch (const UserError& e) {
        notice(e.message());
        return;
    }
    const DataPacket& d = rows.data();
    const int name = d.fieldIndex(u"SubName");
    const int value = d.fieldIndex(u"SubValue");
    // Keys are put in lower case because company() looks them up that way; if a name occurs twice,
    // the later row wins.
    for (int r = 0; r < d.rowCount(); ++r)
        m_company.insert(d.value(r, name).toString().trimmed().toLower(), d.value(r, value).toString().trimmed());
}

QList<OptionRow> SystemConfig::optionsOfPage(int page)
{
    QList<OptionRow> out;
    // Page 3 shows team 1 of the finance mode whatever mode the window has. The other pages keep
    // m_mode and use their own number as the team, so page 2 in mode 1 asks for mode 1 and keeps
    // the rows of team 2.
    const int mode = page == 3 ? kFinanceMode : m_mode;
    const int team = page == 3 ? 1 : page;
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("X_HQ_syscon;1"), {QStringLiteral("@lMode")}, {mode}, rows);
    } catch (const UserError& e) {
        notice(e.message());
        return out;
    }
    const bool sameCostMode = m_dm.ReadSysValue(QStringLiteral("usesamecostmode")).trimmed() == u"0";
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        const int number = d.value(r, d.fieldIndex(u"CONID")).toInt();
        if (d.value(r, d.fieldIndex(u"TEAMID")).toInt() != team)
            continue;
        // Outside page 3, options 14 and 103 are listed only while the stored cost mode is "0".
        // Since toggle() searches this list, they cannot be switched at other times either.
        if (page != 3 && !sameCostMode && (number == 14 || number == 103))
            continue;
        out.append({number, d.value(r, d.fieldIndex(u"NAME")).toString().trimmed(), d.value(r, d.fieldIndex(u"STATS")).toInt() == 1});
    }
    return out;
}

// Looks up the option's present state on the server and sends the opposite: one found on is stored
// as "0", one found off as "1". A failed read gives an empty list, so the option is not found and
// nothing is sent.
bool SystemConfig::toggle(int page, int number)
{
    bool on = false;
    bool found = false;
    for (const OptionRow& o : optionsOfPage(page))
        if (o.number == number) {
            on = o.on;
            found = true;
        }
    if (!found)
        return false;
    // Only switching 105 off needs the confirmation; switching it on goes straight through.
    if (page == 3 && number == 105 && on && !confirmed(QStringLiteral("您的选择可能会导致业务数据和账务数据不等，是否继续？")))
        return false;
    try {
        m_dm.ExecProc(QStringLiteral("X_Savesyscon"), {QStringLiteral("@lMode"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2")},
                      {page == 3 ? kFinanceMode : m_mode, QString::number(number), on ? QStringLiteral("0") : QStringLiteral("1")});
    } catch (const UserError& e) { // the guard of 88 and 64, a missing right
        notice(e.message());
        return false;
    }
    // Here on still holds the state before the switch, so an option just turned on writes YES.
    // This comes after the server's acceptance, so a refused change leaves the local setting
    // alone.
    if (number == 69)
        forms::WriteConfigCfg(QStringLiteral("QUICKPRINTENTER"), on ? QStringLiteral("NO") : QStringLiteral("YES"));
    m_dm.LoadSysOptions();
    return true;
}

bool SystemConfig::saveCompany(const QHash<QString, QString>& fields)
{
    // Pairs each field with its one-based @szOrder number: companyname with 3 lands in values[2].
    // The lookup in fields is case-sensitive, so callers must use these spellings; a missing text
    // field is sent empty.
    static const QList<std::pair<const char*, int>> kOrders{{"companyfullname", 5}, {"companyname", 3},    {"LegalMan", 14}, {"address", 6},
                                                            {"taxno", 7},           {"bankandtaxno", 8},   {"tel", 4},       {"FaxNo", 15},
                                                            {"menstock", 13},       {"AdjustTaxTotal", 16}};
    QString adjust = fields.value(QStringLiteral("AdjustTaxTotal")).trimmed();
    const double adjustValue = adjust.toDouble();
    if (adjustValue > 0.1 && !confirmed(QStringLiteral("你录入的税额调整幅度大于0.1元,是否继续?")))
        return false;
    // Rounds to four decimals: 0.05678 is scaled to 567.8, rounded to 568 and sent as "0.0568".
    // Empty or non-numeric input is sent as "0".
    adjust = QString::number(qRound64(adjustValue * 10000) / 10000.0);
    QVariantList values = emptyOrders();
    values[16] = QStringLiteral("0");
    for (const auto& [name, order] : kOrders)
        values[order - 1] = QString::fromLatin1(name) == u"AdjustTaxTotal" ? adjust : fields.value(QString::fromLatin1(name)).trimmed();
    return storeSystemData(values, QStringLiteral("公司信息保存成功！"));
}

std::optional<int> SystemConfig::checkedBillRows(const QString& maxRows)
{
    const QString rows = maxRows.trimmed();
    bool ok = false;
    const int count = rows.toInt(&ok);
    // More than four characters are refused here, so "12000" gets this message, while "6000"
    // passes and meets the limit below.
    if (!ok || rows.size() > 4 || count == 0) {
        notice(QStringLiteral("请录入正确的单据最大行数。"));
        return std::nullopt;
    }
    if (count > 5000) {
        notice(QStringLiteral("单据最大行数不能高于5000。"));
        return std::nullopt;
    }
    return count;
}

QVariantList SystemConfig::billOptionValues(int rows, const QString& vatRate, const QString& priceDifference) const
{
    QVariantList values = emptyOrders();
    // The last parameter is "1" here and "0" in saveCompany(). An index is one below its
    // parameter, so the row count at values[8] is @szOrder9.
    values[16] = QStringLiteral("1");
    values[8] = QString::number(rows);
    values[10] = vatRate.trimmed();
    values[11] = priceDifference.trimmed();
    values[15] = QStringLiteral("0");
    return values;
}

// Whether the accounting part is sent depends on m_accounting as last read, not on the editable
// flag of the settings passed in.
bool SystemConfig::saveOtherPage(const AccountingSettings& settings, const QString& maxRows, const QString& vatRate,
                                 const QString& priceDifference)
{
    // Checked before the transaction starts, so a bad row count sends nothing to the server.
    const std::optional<int> rows = checkedBillRows(maxRows);
    if (!rows)
        return false;
    // Whether the account set was opened since the window read it is the
    // server's to say: its procedures refuse a change of opened books.
    const bool accounting = m_accounting.editable;
    try {
        m_dm.RunInServerTransaction([&] {
            if (accounting) {
                // Lengths the window could not show (no cost method stored) stay as stored.
                for (int level = 2; level <= 9 && !m_accounting.costUnset; ++level)
                    m_dm.ExecProc(QStringLiteral("j_AtypeLenManager"), {QStringLiteral("@btCustom01"), QStringLiteral("@btCustom02")},
                                  {QString::number(level), settings.lengths.value(level - 2).trimmed()});
                // Entries 0 to 2 are stored as 1 to 3, undoing the shift of readAccounting(); -1
                // leaves the stored value alone.
                if (settings.voucherGroupEntry >= 0 && settings.voucherGroupEntry < 3)
                    m_dm.WriteSysValue(QStringLiteral("vtGroupNo"), QString::number(settings.voucherGroupEntry + 1));
                if (settings.costEntry == 0 || settings.costEntry == 1) {
                    m_dm.ExecProc(QStringLiteral("Jb_XG_cbsf"), {QStringLiteral("@szOrder11")},
                                  {settings.costEntry == 0 ? QStringLiteral("0") : QStringLiteral("3")});
                    // Specific identification hides the purchase bill's tax-rate column.
                    const int shown = settings.costEntry == 1 ? 0 : 1;
                    m_dm.RunSQL(QStringLiteral("ShowSysConfig.PurchaseCostColumn"),
                                {{QStringLiteral("shown"), shown}, {QStringLiteral("shown2"), shown}});
                }
            }
            m_dm.ExecProc(QStringLiteral("X_Savesysdata"), orderNames(), billOptionValues(*rows, vatRate, priceDifference));
        });
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    if (accounting)
        m_dm.LoadKeySubjects();
    // Both are read back so that the members match what the server now holds, including the
    // editable flag the next save goes by.
    readCompany();
    readAccounting();
    notice(QStringLiteral("信息保存成功！"));
    return true;
}

// A refusal returns before readCompany(), so m_company keeps the values of the last read.
bool SystemConfig::storeSystemData(const QVariantList& values, const QString& done)
{
    try {
        m_dm.ExecProc(QStringLiteral("X_Savesysdata"), orderNames(), values);
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    readCompany();
    notice(done);
    return true;
}

} // namespace ledra::admin
