#pragma once

#include <QtCore/QString>

// The rules of the opening batch form ("新增商品批次" / "修改商品批次")
// without its window: the amount and the price that follow each other and
// the refusals of its OK. Qt Core only.

namespace ledra::inventory {

// The amount of a quantity at a price ("0.00"), both read at 4 decimals.
QString batchAmountText(const QString& quantity, const QString& price);
// The price an amount gives (4 decimals, shortest form); empty (the price
// left as it is) for a quantity of 0.
QString batchPriceText(const QString& amount, const QString& quantity);
// Why OK is refused (empty: accepted): a quantity (3 decimals) or a price
// (4 decimals) of 0 or less.
QString batchInputRefusal(const QString& quantity, const QString& price);
// The delete question of the row (counted from 1).
QString batchDeleteQuestion(int row);

} // namespace ledra::inventory
