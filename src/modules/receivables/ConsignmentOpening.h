#pragma once

#include <QtCore/QString>

// The rules of a consignment opening (a partner's goods consigned out,
// shipped or consigned in when the books open), without a widget: the
// values the input dialog hands back, the check before they are saved and
// the amount before tax sent with them.
namespace ledra::receivables {

struct ConsignmentOpeningValues {
    double qty = 0;
    double taxRate = 0; // per cent
    double amount = 0;  // settlement amount including tax
    double cost = 0;
};

enum class OpeningRefusal {
    None,
    NegativeQuantity, // server message 2159
    NoAmounts,        // "期初的成本金额或结算金额不能小于等于零。"
};

// Consigned out (1) and shipped (4) goods with a quantity need a cost and an amount above zero.
OpeningRefusal consignmentOpeningRefusal(int mode, const ConsignmentOpeningValues& v);
// The amount before tax of the settlement amount.
double amountBeforeTax(const ConsignmentOpeningValues& v);

} // namespace ledra::receivables
