#pragma once

#include "modules/bills/BillRecords.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <array>
#include <functional>

namespace ledra::bills {

// The header field numbers of the bill window.
enum HeadField {
    hfBillDate = 0,
    hfNumber = 1,
    hfPartner = 2,
    hfWarehouse = 3,
    hfDepartment = 4,
    hfEmployee = 5,
    hfWarehouse2 = 6,
    hfGatheringDate = 7,
    hfSummary = 8,
    hfOtherEmployee = 9,
    hfCustom1 = 10,
    hfCustom4 = 13,
    hfDetailType = 14,
    hfSumBeforeDiscount = 15,
    hfSumQty = 16,
    hfSumTotal1 = 17,
    hfTotal = 18,
    hfAssignable = 21,
    hfAccount = 22,
    hfAccountTotal = 23,
    hfOperatingType = 24,
    hfRealTotal = 25,
    hfOddment = 26,
    hfRelationNo = 27,
    hfCustomSum = 28,
    hfSetCost = 29,
};

// What the layout makes of one header field.
struct HeaderFieldLayout {
    bool visible = false, enabled = false, readOnly = false, required = false, buttonVisible = false;
    int basicType = 0;
    int stringNo = 0;
    QString caption;
};

// The key columns of a grid: the id, name and code kinds of its base kind
// and the layout column number of the name.
struct GridKey {
    int idKind = 0, nameKind = 0, codeKind = 0, nameColumn = 0;
};

// One grid's columns: FieldListAll (definitions) and FieldListNameVs (kind
// caption;field of a stored row), in display order.
struct GridLayout {
    bool visible = false;
    int tag = 0;
    int basicType = 0;
    QStringList definitions;
    QStringList fieldMap;
    GridKey key;
    QList<int> maskedKinds;
    QList<int> sixDecimalKinds;
    QList<int> readOnlyKinds;
};

// The bill window as a bill type's layout lays it out.
struct BillFormLayout {
    std::array<HeaderFieldLayout, kBillTitleCount> head;
    GridLayout main;
    GridLayout other;
    bool goodsActionVisible = false;
    int footerHeight = 27;
    // Rows of the layout that name a column kind the grids do not know
    // ("bill type n, grid g, column c: caption"); they are left out.
    QStringList skippedColumns;
};

// What the layout rules read of the account set and the operator.
struct LayoutContext {
    std::function<bool(int)> option; // numbered system options
    std::function<bool(int)> right;  // function rights by number
    bool sameCostMode4 = false;
    int useSameCostMode = 0; // GetUseSameCostMode
    QString customDirection; // custom bill types: "D" or "L"
};

// The layout applied: header titles with the per-type and option rules,
// then both grids' columns (hidden, read-only and masked entries as the
// rules say), the key columns and the masked cost kinds. The layout itself
// is changed as the rules change its entries.
BillFormLayout ApplyBillLayout(TBills& layout, const LayoutContext& context);

// The kind of a layout column: fixed for the fixed columns, else that of
// its caption (kUnknownCaptionKind when the caption is none of the catalogue's).
int kindOfLayoutColumn(const TBillColumn& column);

} // namespace ledra::bills
