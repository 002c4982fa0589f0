/*
 * Answers which receipt types a bill type offers and what each one means for the account and the
 * settlement. The list of types comes from the database, while the rules are fixed in code, so a
 * type number found only in the database has no rule and no default account.
 */
#include "modules/bills/BillReceiptTypes.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::bills {

QList<ReceiptType> LoadDetailTypes(client::TdmClient& dm, int billstyle)
{
    QList<ReceiptType> out;
    client::ClientDataSet rows(QStringLiteral("cdsDetailTypes"));
    // A failed query gives the same empty list as a bill type without receipt types.
    if (!dm.OpenSQLData(QStringLiteral("LoadDetailTypes"), rows, {{QStringLiteral("billstyle"), billstyle}}))
        return out;
    for (rows.first(); !rows.eof(); rows.next())
        out.append({int(rows.fieldByName(u"DetailNo").asInteger()), rows.fieldByName(u"DetailName").asString()});
    return out;
}

std::optional<ReceiptTypeRule> receiptTypeRule(int billstyle, int detailNo)
{
    if (billstyle != 4 && billstyle != 66)
        return std::nullopt;
    // 1 and 2 into a cash or bank account, 3 and 4 into the advance account of the side.
    const int advance = billstyle == 4 ? 40 : 41;
    // Odd numbers settle open bills and even ones do not. For example, type 4 of bill 66 gives
    // account 41, not changeable and without settlement.
    switch (detailNo) {
    case 1:
        return ReceiptTypeRule{.systemAccount = 6, .accountChangeable = true, .settles = true};
    case 2:
        return ReceiptTypeRule{.systemAccount = 6, .accountChangeable = true, .settles = false};
    case 3:
        return ReceiptTypeRule{.systemAccount = advance, .accountChangeable = false, .settles = true};
    case 4:
        return ReceiptTypeRule{.systemAccount = advance, .accountChangeable = false, .settles = false};
    default:
        return std::nullopt;
    }
}

QString defaultReceiptAccount(client::TdmClient& dm, int billstyle, int detailNo)
{
    const std::optional<ReceiptTypeRule> rule = receiptTypeRule(billstyle, detailNo);
    if (!rule)
        return {};
    const QString key = dm.AccountIdByNo(rule->systemAccount);
    // An empty key means the account number is unknown, and the search for a leaf account is then
    // skipped.
    return key.trimmed().isEmpty() ? QString() : dm.GetFirstLeafSubject(key);
}

} // namespace ledra::bills
