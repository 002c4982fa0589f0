/*
 * Loads, deletes and stores the sales gift rules through the procedures Suc_xzzp and Suc_Gifts,
 * and shows the questions and notices that go with them. GiftRules keeps the loaded list, and
 * remove takes an index into it, so a caller must show the rows in list order. GiftRuleEdit works
 * on its own copy of one rule and leaves the list alone, so the list has to be loaded again after
 * a successful ok. A UserError from the server is shown here and becomes an empty list or false.
 */
#include "modules/admin/GiftRules.h"

#include "common/error/UserError.h"
#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <cmath>

namespace ledra::admin {
namespace {

void notice(const QString& text)
{
    forms::ShowMsg(text, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

double quantityOf(const QVariant& v)
{
    return v.canConvert<Decimal>() ? v.value<Decimal>().toString().toDouble() : v.toDouble();
}

// A quantity typed in, to 4 decimals; 0 when it is no number.
double typedQuantity(const QString& text)
{
    // "1.23456" becomes 12345.6, rounds to 12346 and gives 1.2346. "0.00004" rounds to 0, which ok
    // refuses just as it refuses text.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::round(v * 10000) / 10000 : 0;
}

} // namespace

GiftRules::GiftRules(client::TdmClient& dm)
    : m_dm(dm)
{
}

void GiftRules::load()
{
    // Cleared before the call, so a failed load leaves an empty list instead of outdated rows.
    m_rows.clear();
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcNoParams(QStringLiteral("Suc_xzzp"), rows);
    } catch (const UserError& e) {
        notice(e.message());
        return;
    }
    const DataPacket& d = rows.data();
    const auto text = [&](int r, const char16_t* f) { return d.value(r, d.fieldIndex(f)).toString().trimmed(); };
    for (int r = 0; r < d.rowCount(); ++r)
        m_rows.append({d.value(r, d.fieldIndex(u"giftsid")).toLongLong(), text(r, u"scid"), text(r, u"pACode"), text(r, u"pname"),
                       quantityOf(d.value(r, d.fieldIndex(u"gtionqty"))), text(r, u"zdataid"), text(r, u"zACode"), text(r, u"zname"),
                       quantityOf(d.value(r, d.fieldIndex(u"ztypeqty"))), text(r, u"begindate"), text(r, u"enddate")});
}

bool GiftRules::remove(int row)
{
    // A grid without a current cell passes row -1; the range is tested first because at() must not
    // see it.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).id == 0)
        return false;
    if (forms::ShowMsg(m_dm.GetServerMessage(2171), {}, forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    try {
        if (m_dm.ExecProc(QStringLiteral("Suc_Gifts"), {QStringLiteral("@cMode"), QStringLiteral("@zdy1")},
                          {QStringLiteral("D"), QString::number(m_rows.at(row).id)})
            < 0)
            return false;
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    // The rows behind the deleted one move up, so the indexes are renewed here. The result stays
    // true even if this reload fails and empties the list.
    load();
    return true;
}

GiftRuleEdit::GiftRuleEdit(client::TdmClient& dm, const GiftRule& r, QChar m)
    : rule(r)
    , mode(m)
    , m_dm(dm)
{
}

bool GiftRuleEdit::ok(const QString& soldQtyText, const QString& giftQtyText)
{
    for (const QString& id : {rule.giftId.trimmed(), rule.soldId.trimmed()})
        if (id.isEmpty() || id == u"00000") {
            notice(QStringLiteral("请选择具体的某一商品。"));
            return false;
        }
    // Both quantities enter the rule before they are tested, so a refused attempt leaves them
    // there until the next call.
    rule.soldQty = typedQuantity(soldQtyText);
    rule.giftQty = typedQuantity(giftQtyText);
    if (rule.soldQty <= 0 || rule.giftQty <= 0) {
        notice(QStringLiteral("请录入正确的商品数量。"));
        return false;
    }
    // Plain text comparison works because year, month and day have fixed widths: "2024-01-31"
    // sorts before "2024-02-01". Equal dates pass, giving a rule of one day.
    if (rule.begin > rule.end) {
        notice(QStringLiteral("开始时间大于结束时间，请修改。"));
        return false;
    }
    try {
        // Names and values pair up by position, so both lists must change together.
        const int result = m_dm.ExecProc(QStringLiteral("Suc_Gifts"),
                                         {QStringLiteral("@cMode"), QStringLiteral("@zdy1"), QStringLiteral("@szTypeID"),
                                          QStringLiteral("@dQty"), QStringLiteral("@szscid"), QStringLiteral("@dTotal"),
                                          QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate")},
                                         {QString(mode), QString::number(rule.id), rule.soldId,
                                          QVariant::fromValue(Decimal::fromDouble(rule.soldQty, 4)), rule.giftId,
                                          QVariant::fromValue(Decimal::fromDouble(rule.giftQty, 4)), rule.begin, rule.end});
        return result >= 0;
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
}

} // namespace ledra::admin
