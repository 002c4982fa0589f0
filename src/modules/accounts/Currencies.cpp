/*
 * Maintains the foreign currencies and their rates per period through two stored procedures, one
 * for each. A mode letter picks the action, and the outcome comes back in two output parameters,
 * which refusal() turns into an empty text or a message to show. load() fills the only cached
 * list; the writes do not touch it, so load again after a change. The two check methods need no
 * server and test a dialog's entries before they are stored.
 */
#include "modules/accounts/Currencies.h"

#include "modules/accounts/PacketCells.h"

#include "common/numeric/Decimal.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::accounts {
namespace {

const QString kCurrencies = QStringLiteral("PZ_OperatWaiBi");
const QString kRates = QStringLiteral("Pz_Set_WB_rate");

// The refusal's text of a call's outputs; empty when it succeeded.
QString refusal(const controls::TParams& out)
{
    // Success needs a code that is present and not negative. A call that brings back no code at
    // all therefore counts as refused, with the general text when the server gave none.
    const controls::TParam* code = out.FindParam(u"@prm_AppCode");
    if (code && code->AsInteger() >= 0)
        return {};
    const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
    const QString text = msg ? msg->AsString().trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("数据操作失败！") : text;
}

const auto cell = cellText;

// Names and values are paired by position, so each call must pass seven values in this order; a
// mode that does not use one still fills its place.
QStringList currencyParams()
{
    return {QStringLiteral("@prm_Mode"),     QStringLiteral("@prm_WBId"),    QStringLiteral("@prm_Name"),    QStringLiteral("@prm_Flat"),
            QStringLiteral("@prm_MaxError"), QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")};
}

// Nine places, again matched by position with the values of the rate calls.
QStringList rateParams()
{
    return {QStringLiteral("@prm_Mode"),   QStringLiteral("@prm_dataID"),  QStringLiteral("@prm_WBId"),
            QStringLiteral("@prm_year"),   QStringLiteral("@prm_Period"),  QStringLiteral("@prm_Rate"),
            QStringLiteral("@prm_tzRate"), QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")};
}

// Sent in the place of the output message. refusal() trims the text, so a message left all blank
// counts as none.
const QString kBlanks(256, u' ');

} // namespace

bool Currencies::load(QString& message)
{
    client::ClientDataSet rows;
    controls::TParams out;
    m_dm.OpenProcData(kCurrencies, currencyParams(), {QStringLiteral("R"), QStringLiteral("0"), QString(), QString(), 0, 0, kBlanks}, rows,
                      &out);
    // Tested before the list is cleared, so a refused load keeps the currencies read earlier.
    message = refusal(out);
    if (!message.isEmpty())
        return false;
    m_list.clear();
    const DataPacket& p = rows.data();
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        m_list.append({cell(p, r, "WBId").toInt(), cell(p, r, "Name"), cell(p, r, "Flat"), cell(p, r, "MaxError").toDouble()});
    return true;
}

QString Currencies::store(const Currency& c) const
{
    controls::TParams out;
    // An id above 0 updates that currency; any other id inserts a new one.
    m_dm.ExecProc(kCurrencies, currencyParams(),
                  {c.id > 0 ? QStringLiteral("U") : QStringLiteral("I"), QString::number(c.id), c.name, c.symbol, c.maxError, 0, kBlanks},
                  &out);
    return refusal(out);
}

QString Currencies::remove(int id) const
{
    controls::TParams out;
    m_dm.ExecProc(kCurrencies, currencyParams(), {QStringLiteral("D"), QString::number(id), QString(), QString(), 0, 0, kBlanks}, &out);
    return refusal(out);
}

bool Currencies::loadRates(int currency, int year, QList<CurrencyRate>& rates, QString& message) const
{
    // Both limits are allowed: 1900 and 2100 pass, 1899 is refused without a call and rates stays
    // as it was.
    if (year < 1900 || year > 2100) {
        message = QStringLiteral("您输入的汇率年份不正确，不能小于1900年大于2100年！");
        return false;
    }
    client::ClientDataSet rows;
    controls::TParams out;
    m_dm.OpenProcData(kRates, rateParams(),
                      {QStringLiteral("R"), 0, currency, QString::number(year), 0, QStringLiteral("0"), QStringLiteral("0"), 0, kBlanks},
                      rows, &out);
    message = refusal(out);
    if (!message.isEmpty())
        return false;
    rates.clear();
    const DataPacket& p = rows.data();
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        rates.append({cell(p, r, "dataid").toInt(), cell(p, r, "Period").toInt(), cell(p, r, "RateStr"), cell(p, r, "tzRateStr")});
    return true;
}

QString Currencies::createRates(int currency, int year) const
{
    controls::TParams out;
    m_dm.ExecProc(kRates, rateParams(),
                  {QStringLiteral("I"), 0, currency, QString::number(year), 0, QStringLiteral("0"), QStringLiteral("0"), 0, kBlanks}, &out);
    return refusal(out);
}

QString Currencies::storeRate(int rateId, const QString& rate, const QString& adjustedRate) const
{
    controls::TParams out;
    // The rate row is found by its id alone, so currency, year and period are left at 0 or empty.
    // The rates travel as trimmed text and are not converted here.
    m_dm.ExecProc(kRates, rateParams(), {QStringLiteral("U"), rateId, 0, QString(), 0, rate.trimmed(), adjustedRate.trimmed(), 0, kBlanks},
                  &out);
    return refusal(out);
}

QString Currencies::checkCurrency(const Currency& c, const QString& maxErrorText)
{
    if (c.name.trimmed().isEmpty())
        return QStringLiteral("外币名称不能为空!");
    if (c.symbol.trimmed().isEmpty())
        return QStringLiteral("外币符号不能为空!");
    // The typed text is tested rather than c.maxError, since a double can no longer show that the
    // entry was empty or not a number.
    if (maxErrorText.trimmed().isEmpty())
        return QStringLiteral("外币差额不能为空!");
    // A greatest difference that is no number is refused here rather than
    // left to fail in the conversion.
    if (!Decimal::parse(maxErrorText.trimmed()))
        return QStringLiteral("外币差额录入不正确!");
    return {};
}

QString Currencies::checkRate(const QString& period, const QString& rate, const QString& adjustedRate, bool& onRate)
{
    // Tells which entry the message is about; it is cleared when the adjusted rate is empty or
    // zero.
    onRate = true;
    // Period "3" with a zero rate gives "第3的汇率不能为零，请重新输入！".
    const auto bad = [&](const char* what) { return QStringLiteral("第%1的%2，请重新输入！").arg(period, QString::fromUtf8(what)); };
    if (rate.trimmed().isEmpty())
        return bad("汇率录入不正确");
    const std::optional<Decimal> r = Decimal::parse(rate.trimmed());
    // Only a text that parsed can be zero. An entry such as "abc" passes this test and is caught
    // by the last one.
    if (r && r->isZero())
        return bad("汇率不能为零");
    if (adjustedRate.trimmed().isEmpty()) {
        onRate = false;
        return bad("调整汇率录入不正确");
    }
    const std::optional<Decimal> a = Decimal::parse(adjustedRate.trimmed());
    if (a && a->isZero()) {
        onRate = false;
        return bad("调整汇率不能为零");
    }
    // Must come before success is answered, because unreadable and negative numbers have not been
    // refused so far.
    if (!r || !a || r->isNegative() || a->isNegative())
        return bad("汇率录入不正确");
    return {};
}

} // namespace ledra::accounts
