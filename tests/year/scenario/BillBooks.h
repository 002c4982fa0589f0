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

// The month's cost carry-forward under the moving average: the cost of the
// period's issues (9, 11, 12, 13, 16, 25, 26, 30, 45, 57, 141, reversals
// with them), as the replay costed their moves, from the stock to the cost
// of sales (the consignments out 25 to the consigned-out goods, their
// settlements 26 from those, their returns 30 back into the stock): the
// debits first, then the credits, each side in account order, an account
// on both sides one line of its net.
std::vector<FenLine> costCarryVoucher(const YearReplay& replay, int period);

} // namespace ledra::year
