#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

namespace ledra::db {
class Connection;
class ProcedureCall;
} // namespace ledra::db

// What the asset procedures share: the kinds of the base lists, their
// function rights and the checks of the records a card names.
namespace ledra::db::assets {

// D_Base.mode of a kind letter ('C' categories 1, 'A' add/decrease modes 2,
// 'U' usage states 3); 0 for any other letter.
int baseMode(QChar kind);

// Functions of the fixed-asset menu whose rights the procedures check.
namespace fn {
inline constexpr int kCategories = 3408, kModes = 3409, kStates = 3410, kOpening = 3412, kAddition = 3413, kDecrease = 3414, kChange = 3415,
                     kImpairment = 3416, kWorkload = 3417, kDepreciation = 3419, kReversal = 3420;
}

// Whether D_Base holds the record of the mode.
bool baseRecordExists(Connection& c, qint64 id, int mode);
// Whether the account exists, is not deleted and has no sub-accounts.
bool usableAccount(Connection& c, const QString& acid);
// A money input in units of scale 4 (0 when null).
qint64 moneyUnits(const ProcedureCall& call, QStringView name);
// The upper-case kind letter of a one-letter parameter.
QChar kindLetter(const ProcedureCall& call, QStringView name);

} // namespace ledra::db::assets
