#pragma once

#include "forms/base/core/QueryDescription.h"

#include <functional>

// The stock balance table's own rules: the eight price modes with their
// columns and cost masks, and when the batch and serial command shows.
// Qt Core only.
namespace ledra::inventory {

inline constexpr int kPriceModes = 8;

// The caption of mode 1..8: "库存成本单价" for 1, else text 1515 + mode
// (1517..1523) of the text library.
QString priceModeCaption(int mode, const std::function<QString(int)>& libString);
// The text numbers of the eight entries of the price-mode choice.
QList<int> priceModeChoices();

// The grid's columns for a price mode: the price and amount columns read
// the mode's fields; modes 1 and 8 (cost-derived) mask the price, amount
// and auxiliary-price kinds without the cost right. `auxiliaryText` is
// text 1407.
forms::QueryColumns stockBalanceColumns(int mode, const QString& caption, const QString& auxiliaryText);

// The window as data, with the logged-in operator.
forms::QueryDescription stockBalanceDescription(const QString& operatorId);

// The stock status list's columns: the stock balance's, but the amount is
// always the field total (the stock at the mode's price), captioned
// `amountCaption` (text 1265), and the auxiliary unit is Unit_pec2.
forms::QueryColumns stockListColumns(int mode, const QString& caption, const QString& auxiliaryText, const QString& amountCaption);
// The stock status list ("库存状况表"): every goods under `classId` in a
// store, at a price mode.
forms::QueryDescription stockListDescription(const QString& classId, const QString& store, int mode, const QString& operatorId);

// The zero filter's entries: only the rows of quantity 0, none of them, all.
enum class ZeroFilter { OnlyZero = 0, NoZero = 1, All = 2 };
forms::RowTest zeroFilterTest(ZeroFilter filter);

// The caption number of the batch and serial command for a row (3382
// batch numbers, 1312 serial numbers), 0 when it is hidden: option 64 on,
// one warehouse chosen, a goods row with a management flag.
int jobNumberCaption(bool option64, const QString& store, const QString& managementFlag, int sons);

} // namespace ledra::inventory
