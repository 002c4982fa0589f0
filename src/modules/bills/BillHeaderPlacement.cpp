/*
 * Sorts the header field numbers of a bill type into four header rows and one footer list, then
 * turns list positions into grid places. The bill type decides which list a field joins, and the
 * visibility callback only its order within that list. Hidden fields get a place too, so the
 * result holds each listed field once, header rows first and the footer last.
 */
#include "modules/bills/BillHeaderPlacement.h"

#include "modules/bills/BillLayout.h"

namespace ledra::bills {

QList<HeaderPlace> placeHeaderFields(int billstyle, const std::function<bool(int field)>& visible, bool option26)
{
    const bool money = billstyle == 4 || billstyle == 66;
    const bool bank = billstyle == 77;
    const bool receivableField = option26 && (billstyle == 11 || billstyle == 151);
    const bool typeInHeader = billstyle == 140 || billstyle == 141;
    const int custom2 = hfCustom1 + 1, custom3 = hfCustom1 + 2;

    QList<QList<int>> rows{{hfNumber, hfBillDate}, {hfPartner, hfWarehouse2, hfEmployee, hfDepartment, hfRelationNo}};
    if (typeInHeader)
        rows[1].append(hfOperatingType);
    if (money)
        rows.append({hfAccount, hfAccountTotal, hfDetailType, hfWarehouse, hfOtherEmployee, hfGatheringDate});
    else if (bank)
        rows.append({hfWarehouse, hfCustom1, hfSummary, hfOtherEmployee, hfGatheringDate});
    else if (receivableField)
        rows.append({hfWarehouse, hfSummary, hfOtherEmployee, hfCustom4, hfGatheringDate});
    else
        rows.append({hfWarehouse, hfSummary, hfOtherEmployee, hfGatheringDate});
    // This row takes what the row above left over, so both chains must branch alike. For type 77
    // custom field 1 already stands above; listing it here again would give it two places.
    if (money)
        rows.append({hfSummary, hfCustom1, custom2, custom3, hfCustom4});
    else if (bank)
        rows.append({custom2, custom3, hfCustom4});
    else if (receivableField)
        rows.append({hfCustom1, custom2, custom3});
    else
        rows.append({hfCustom1, custom2, custom3, hfCustom4});

    QList<int> footer{hfSumQty, hfSumTotal1, hfSumBeforeDiscount, hfTotal, hfAssignable, hfRealTotal, hfCustomSum, hfOddment};
    if (!typeInHeader)
        footer.append(hfOperatingType);
    if (!money)
        footer.append({hfAccountTotal, hfAccount, hfDetailType});
    footer.append(hfSetCost);

    // The visible fields of a list first, in its order, then the hidden ones.
    auto shownFirst = [&](const QList<int>& fields) {
        // Two passes keep the list order within each group. If only the partner of row 1 is
        // hidden, the second warehouse gets column 0, the employee column 1, and the partner the
        // last column.
        QList<int> out;
        for (const bool shown : {true, false})
            for (int f : fields)
                if (visible(f) == shown)
                    out.append(f);
        return out;
    };
    QList<HeaderPlace> out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<int> ordered = shownFirst(rows[r]);
        for (qsizetype c = 0; c < ordered.size(); ++c)
            out.append({ordered[c], false, int(r), int(c)});
    }
    const QList<int> ordered = shownFirst(footer);
    for (qsizetype c = 0; c < ordered.size(); ++c)
        out.append({ordered[c], true, 0, int(c)});
    return out;
}

} // namespace ledra::bills
