#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// One side of a partner over a date range: its closing balance at the end
// date and what its bills of the range raised and lowered it by (each bill
// netted, in the side's own sense: + raises the side).
struct SideBalance {
    Decimal closing{0, Decimal::kMoneyScale}, increase{0, Decimal::kMoneyScale}, decrease{0, Decimal::kMoneyScale};
};

// The side ('R' receivable, 'P' payable) of every partner with a balance or
// a move, by partner id, from the maintained values: the last period
// snapshot before the end date's period (or the openings) plus the moves
// since, and the moves of the range; never the whole history. The increase
// and decrease count the bill types the report set `reportSet` counts
// (empty: every type); the closing balance is the partner's whole side.
QHash<QString, SideBalance> sideBalances(Connection& c, char side, const QString& begin, const QString& end, const QString& reportSet = {});

// The receivable of every employee with one, by employee id: the part of
// the partners' openings the employee holds (Ysyf_ZY) plus the partner
// ledger rows keyed by the employee up to the end date, and what the
// range's bills of the employee raised and lowered it by (the bill types
// the report set `reportSet` counts; empty: every type).
QHash<QString, SideBalance> employeeReceivables(Connection& c, const QString& begin, const QString& end, const QString& reportSet = {});

} // namespace ledra::db
