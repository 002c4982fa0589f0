// The quick partner finder ("Suc_ksczdw"): a partner's latest posted bills
// (read through the bills' partner index, newest first) and its
// receivable or payable from the partner's maintained sides.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

#include <algorithm>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int kMostBills = 200;
constexpr int kNotAPartnerRecord = -6013; // deleted, stopped or a class

// "@szdcid" a partner (a record, never a class: -6013), "@IsClient" 1 for a
// customer; "@zdy1" in: how many of its latest posted bills to list (the
// window sends 12), out: the receivable (customer) or payable (otherwise).
// Rows: date, number, billstyle (the type), ZY, ewh_mc (handler),
// total (the bill's amount), dCode, red_ndx; reversed bills are listed.
void partnerSearch(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString partner = requiredText(call, u"@szdcid").trimmed();
    BoundQuery side(c, QStringLiteral("SELECT SKTOTAL, FKTOTAL FROM ction WHERE dataid = :p AND child = 0"));
    side.bind(QStringLiteral("p"), partner).exec();
    if (!side.next())
        return call.setReturnValue(kNotAPartnerRecord);
    const qint64 balance = call.integer(u"@IsClient") == 1 ? side.value(0).toLongLong() : side.value(1).toLongLong();
    const auto wanted = call.decimal(u"@zdy1");
    const qint64 count = std::clamp<qint64>(wanted ? wanted->unitsAt(0) : 12, 1, kMostBills);
    BoundQuery q(c,
                 QStringLiteral("SELECT h.Date, h.Number, h.billstyle, h.ZY, COALESCE(e.wh_mc, ''), h.DJJE, h.dcode, h.RED_ndx "
                                "FROM sd_lead h LEFT JOIN etion e ON e.dataid = h.zcid "
                                "WHERE h.dcid = :p AND h.Draft = 2 ORDER BY h.Date DESC, h.dcode DESC LIMIT %1")
                     .arg(count));
    q.bind(QStringLiteral("p"), partner).exec();
    DataPacket out({str("date", 10), str("number", 60), num("billstyle"), str("ZY", 250), str("ewh_mc", 66), dec("total", M), num("dCode"),
                    str("red_ndx", 1)});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), QVariant::fromValue(Decimal(q.value(5).toLongLong(), M)),
                       q.value(6), q.value(7)});
    call.setValue(u"@zdy1", QVariant::fromValue(Decimal(balance, M)));
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerPartnerSearch(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_ksczdw"),
                      .params = {text("@szdcid", 25), integer("@IsClient"), param::decimal("@zdy1", M)},
                      .body = partnerSearch,
                      .description = QStringLiteral("a partner's latest posted bills and its receivable or payable"),
                      .readOnly = true});
}

} // namespace ledra::db
