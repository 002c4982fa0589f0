#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// The monthly depreciation of a fixed asset: the four methods of the asset
// card, shared by the card, the monthly depreciation run of the client and
// the asset procedures of the server. Exact decimal arithmetic; the whole
// number steps of the formulas (truncations, years, months) are integers.
namespace ledra::assets {

// The method names as the card offers them (this order is the card's list
// index) and as D_Gdmx.Degtion stores them.
inline const QString kStraightLine = QStringLiteral("平均年限法");
inline const QString kWorkload = QStringLiteral("工作量法");
inline const QString kDoubleDeclining = QStringLiteral("双倍余额递减法");
inline const QString kSumOfYears = QStringLiteral("年数总和法");
// Older names, both straight-line.
inline const QString kStraightLineOne = QStringLiteral("平均年限法(一)");
inline const QString kStraightLineTwo = QStringLiteral("平均年限法(二)");

QStringList depreciationMethods();

// Scale of the computed amount and rate: callers round further (the card
// shows 2 decimals, the run stores money).
inline constexpr int kDepreciationScale = 6;

// The card values that enter the formula. Life and used are months, or for
// the workload method units of work; rates are percentages.
struct DepreciationInputs {
    Decimal initialValue;   // O_total
    Decimal accumulated;    // LS_dep: carried, used by no formula
    Decimal netValue;       // WL_val
    Decimal salvageRate;    // PV_rate: carried, used by no formula
    Decimal salvageValue;   // Pvalue
    Decimal life;           // P_mon
    Decimal used;           // A_mon
    Decimal periodWorkload; // the workload of the period (workload method only)
};

// ok: an amount was computed. Otherwise amount and rate are 0 and refusal
// says why (for the log or a message; the card just shows 0).
struct MonthlyDepreciation {
    bool ok = false;
    Decimal rate{0, kDepreciationScale};   // percent of the initial value
    Decimal amount{0, kDepreciationScale}; // the month's depreciation
    QString refusal;
};

MonthlyDepreciation CalcMonthlyDepreciation(const QString& method, const DepreciationInputs& in);

// The amount a depreciation run books for the period, in cents: the
// formula's amount cut to what is left above the salvage value and the
// impairment provision (initial value - accumulated - salvage - impairment),
// and the rest taken whole once less than a cent would be left; 0 when the
// formula gives nothing and more than a cent is left.
Decimal periodDepreciation(const QString& method, const DepreciationInputs& in, const Decimal& impairment);

} // namespace ledra::assets
