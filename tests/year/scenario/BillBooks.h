#pragma once

// The books of the bills, written from the bills themselves: which account
// each amount of a bill goes to by its type and the account set's cost
// method, as the books' rule of the bills' vouchers has it (every goods
// row's accounts from its costing class, the key accounts of receivable,
// payable and the two taxes). The replay books these lines in place of the
// server's voucher lines, so that an account the server books wrongly
// differs from the replay in the month it happens.
#include "YearReplay.h"

#include "BillPackets.h"

#include <QtCore/QList>

#include <optional>
#include <vector>

namespace ledra::year {

// The goods with the customers: shipped (key account 1) and consigned out (4).
extern const QString kShippedGoods, kConsignedOutGoods;

// The bill types whose vouchers the replay books itself.
bool booksItself(int billstyle);

// The rows of a bill as sent, in the replay's terms (goods rows in the
// order of the bill's moves, money and oddment rows on their accounts).
std::vector<BookRow> bookRows(const QList<test::BillLine>& lines);

// The lines (four places, netted per account in the order the rule meets
// them, each on the side of its net) of the voucher of `bill`, costed as
// the replay costed it; `original` the bill a reversal reverses. Nothing
// when the replay does not book the type itself, or its rows do not match
// its moves.
std::optional<std::vector<FenLine>> billVoucher(const ReplayBill& bill, const ReplayBill* original, bool movingAverage);

} // namespace ledra::year
