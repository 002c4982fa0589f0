#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ledra::db {

class Connection;

// The posted sales of a date range as the statistics read them: the
// headers of the selling types (11, 12, 13, 24, 26, 45) through their index
// by type and date, their goods rows through the index by bill. Unless
// asked, a reversed bill and its red reversal are both left out (together
// they are nothing). Amounts are as sold: a sale positive, a return
// negative; the cost is the rows' stored cost (never recomputed).
struct SalesRange {
    QString begin, end; // "" no bound
    QString goods;      // a goods or class id prefix ("" all)
    bool withReversals = false;
    // The buying types (6, 28, 34, 161) instead, as bought: a purchase
    // positive, a return negative.
    bool purchases = false;
    // Other types instead (code constants), the rows with their stored sign.
    QList<int> types = {};
};

// One goods row of a posted sale (or purchase) with its bill's header.
struct SalesRow {
    qint64 dcode = 0, rowId = 0;
    int billstyle = 0;
    QString date, number, summary, partner, employee, department, goods, store;
    bool red = false;              // a reversed bill or a red reversal
    Decimal qty, price, costPrice; // quantity as sold; the discounted and the cost price
    Decimal listPrice, taxPrice;   // the price before discount and with tax
    Decimal listAmount;            // before discount, without tax
    Decimal amount;                // after discount, without tax
    Decimal cost;                  // the row's stored cost of sales
    Decimal taxIncluded;           // the amount with tax
    Decimal tax;                   // the tax amount
};
void forEachPostedSaleRow(Connection& c, const SalesRange& range, const std::function<void(const SalesRow&)>& use);

// The same summed per bill (the row fields of the first row; goods, store,
// prices and quantity of no meaning).
void forEachPostedSale(Connection& c, const SalesRange& range, const std::function<void(const SalesRow&)>& use);

// Whether a record id lies under a tree condition (the id itself or a
// class of it; "" every record).
inline bool isUnder(const QString& id, const QString& prefix)
{
    return prefix.isEmpty() || id.startsWith(prefix);
}

// Whether the type is a return (its rows bring goods back).
inline bool isSalesReturn(int billstyle)
{
    return billstyle == 45 || billstyle == 13;
}

// The date bounds of a range whose ends may be empty, as the readers bind them.
inline QString lowestDate(const QString& begin)
{
    return begin.isEmpty() ? QStringLiteral("0000-00-00") : begin;
}
inline QString highestDate(const QString& end)
{
    return end.isEmpty() ? QStringLiteral("9999-99-99") : end;
}

} // namespace ledra::db

namespace ledra::db {

// Money collected from customers in a date range, from the partners'
// ledger (wl_mx, side R): the receipts (4) and the part paid on the sales
// bills themselves, positive when received (a refund on a return lowers it).
struct Collection {
    qint64 dcode = 0; // the receipt or the bill paid on
    QString date, partner, employee, department;
    int billstyle = 0;
    Decimal amount;
};
void forEachCollection(Connection& c, const QString& begin, const QString& end, const std::function<void(const Collection&)>& use);
// The money paid to suppliers the same way (side P): the payments (66) and
// the part paid on the purchase bills, positive when paid.
void forEachPayment(Connection& c, const QString& begin, const QString& end, const std::function<void(const Collection&)>& use);

// The posted money bills of the given types dated in the range, with their
// bill total (other income 93, expenses 35 and 36).
struct MoneyBill {
    qint64 dcode = 0;
    int billstyle = 0;
    QString date, partner, employee, department;
    Decimal amount;
};
void forEachMoneyBill(Connection& c, const QList<int>& types, const QString& begin, const QString& end,
                      const std::function<void(const MoneyBill&)>& use);

} // namespace ledra::db

namespace ledra::db {

// The posted bills of the given selling types dated in the range with
// what their customer owes for the goods with tax (as sold) and the amount
// rounded off (their oddment row, usedtype 6), with maker, handlers and
// store. A reversed bill and its reversal are left out.
struct TillBill {
    qint64 dcode = 0;
    int billstyle = 0;
    QString date, number, summary, partner, employee, otherEmployee, department, store, maker;
    Decimal goods;      // the goods with tax, as sold
    Decimal roundedOff; // dropped from the bill's amount
};
void forEachTillBill(Connection& c, const QList<int>& types, const QString& begin, const QString& end,
                     const std::function<void(const TillBill&)>& use);

} // namespace ledra::db
