#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ledra::client {
class TdmClient;
}

// The receipt types (收款类型) of the receipt (4) and payment (66) bills:
// which account the money goes to, whether that account may be changed and
// whether the amount is settled against the partner's open bills.
namespace ledra::bills {

struct ReceiptType {
    int no = 0; // DetailNo, kept in the header as TS_Type
    QString name;
};

// The receipt types of a bill type in their order (statement "LoadDetailTypes"); empty when it has none.
QList<ReceiptType> LoadDetailTypes(client::TdmClient& dm, int billstyle);

struct ReceiptTypeRule {
    int systemAccount = 0; // the key account the default account lies under
    bool accountChangeable = false;
    bool settles = false; // the second grid lists the partner's open bills (自动分配 shown)
};

// The rule of receipt type `detailNo` of a receipt or payment; none for other bills and numbers.
std::optional<ReceiptTypeRule> receiptTypeRule(int billstyle, int detailNo);

// The default account of a receipt type: the first leaf account under its key account; empty without a rule.
QString defaultReceiptAccount(client::TdmClient& dm, int billstyle, int detailNo);

} // namespace ledra::bills
