#pragma once

#include <QtCore/QList>

#include <functional>

namespace ledra::bills {

// Where a header field of the bill window stands: in the header's grid (a
// row and column) or in the footer's row (column = its place there).
struct HeaderPlace {
    int field = 0;
    bool footer = false;
    int row = 0;
    int column = 0;
};

// The places of the header fields by bill type, in the rows of the header:
// the number and date; the partner (or second warehouse), employee,
// department, related number (140 and 141: and the business type); the
// warehouse, summary, other employee and receipt date; the custom fields.
// The visible fields of a row stand side by side from the left in that
// order (a hidden one gives its place to the next), the hidden ones after
// them. Receipts and payments (4, 66) bring the account, its amount and the
// receipt type to the warehouse's row and the summary to the custom
// fields' row; 银行存取款 (77) brings custom field 1 to the summary's row;
// the sales bill and order (11, 151) with option 26 on the fourth custom
// field (应收账款) before the receipt date. The other fields stand in the
// footer, in its order.
QList<HeaderPlace> placeHeaderFields(int billstyle, const std::function<bool(int field)>& visible, bool option26);

} // namespace ledra::bills
