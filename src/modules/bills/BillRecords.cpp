/*
 * Turns raw server values into the typed records of the bill module and holds the fixed tables
 * that tie bill column numbers to grid column kinds and number columns. The functions keep no
 * state, so they can be called in any order.
 */
#include "modules/bills/BillRecords.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QVariantList>

namespace ledra::bills {

void VarToProductPrice(const QVariant& packed, TProductPrice& p)
{
    // A value that is no list becomes an empty one, and reading past the end gives an empty text
    // or 0. A short or missing answer thus overwrites the whole record with blanks instead of
    // failing.
    const QVariantList v = packed.toList();
    auto text = [&](int i) { return v.value(i).toString(); };
    auto num = [&](int i) { return v.value(i).toDouble(); };
    p.GoodsID = text(0);
    p.Acode = text(1);
    p.wh_mc = text(2);
    p.CostPrice = num(3);
    double* preset[] = {&p.ysPrice1, &p.ysPrice2, &p.ysPrice3, &p.ysPrice4, &p.ysPrice5, &p.ysPrice6};
    for (int i = 0; i < 6; ++i)
        *preset[i] = num(4 + i);
    p.Price7 = num(10);
    p.Price8 = num(11);
    p.Price9 = num(12);
    p.cbprice = num(13);
    p.xsprice = num(14);
    p.agi2 = num(15);
    p.agi = num(16);
    p.zjPrice = num(17);
    p.agizj_price = num(18);
    p.JG_90 = num(19);
}

TBillMarkProp billMark(int index)
{
    switch (index) {
    case 1:
        return {true, QStringLiteral("执行完毕"), 0xFF0000}; // clBlue
    case 2:
        return {true, QStringLiteral("已冲红"), 0x0000FF}; // clRed
    default:
        return {};
    }
}

int fixedKindOfColumn(int columnNo)
{
    switch (columnNo) {
    case 15:
        return 11;
    case 27:
        return 311;
    case 28:
        return 361;
    case 29:
        return 385;
    case 30:
        return 187;
    case 31:
        return 363;
    case 32:
        return 396;
    case 33:
        return 364;
    case 34:
        return 391;
    case 35:
        return 188;
    case 36:
        return 362;
    case 37:
        return 386;
    case 38:
        return 387;
    case 41:
        return 441;
    case 44:
        return 374;
    case 46:
        return 12;
    case 113:
        return 177;
    case 128:
        return 442;
    default:
        return -1;
    }
}

bool isNumericColumn(int n)
{
    return (n >= 27 && n <= 39) || n == 44 || (n >= 48 && n <= 51) || n == 61 || (n >= 85 && n <= 107) || (n >= 118 && n <= 127)
        || n == 129;
}

double rowNumber(const QVariant& v)
{
    // QVariant cannot turn a custom type into a double unless a converter is registered and would
    // give 0, so an exact decimal is unpacked by its own type first.
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

} // namespace ledra::bills
