#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/catalogue/StatementCatalogue.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace ledra::db {

class Connection;

// A ProcedureDef/StatementDef functionRight that only the accounting
// manager passes.
inline constexpr int kManagerOnlyRight = -1;

// Function rights as the account set grants them: the accounting manager
// (B_ZYqx.ISMANAGER 1) holds every right; any other operator holds a
// function when a B_yhpz row grants it to the operator or to one of the
// operator's groups (xt_yhtozu). Nothing else grants a right: an operator
// without rows, or an unknown operator, holds none.
bool isManagerOperator(Connection& c, const QString& operatorId);
// The operator's manager mark; none when he is no operator (any more).
std::optional<bool> managerMarkOf(Connection& c, const QString& operatorId);
bool holdsFunction(Connection& c, const QString& operatorId, int functionNo);
// The same for a caller that read the operator's manager mark (as
// isManagerOperator answers it) in the same transaction with other values.
bool holdsFunction(Connection& c, const QString& operatorId, int functionNo, bool manager);
// The function numbers granted to a (not manager) operator.
QSet<int> grantedFunctions(Connection& c, const QString& operatorId);
// The function rights an operator holds, each with its detail-right text
// (a position is "1" when any of his rows grants it). The manager is not
// listed: he holds every right.
using HeldRights = QHash<int, QString>;
HeldRights heldRights(Connection& c, const QString& operatorId);
// The rights the right groups grant, the same way.
HeldRights groupsRights(Connection& c, const QList<qint64>& groups);
// The first function of `wanted` (ascending) that `held` lacks, or whose
// details grant a position `held` does not; 0 when `held` covers them all.
int firstRightBeyond(const HeldRights& wanted, const HeldRights& held);
// Refuses (DbError) a caller who is not the manager and would give rights
// beyond his own: no one but the manager gives a right he does not hold.
void requireRightsWithinCaller(Connection& c, const CallerInfo& caller, const HeldRights& given);

// A reading call's right for a reader that several windows show: the
// first of the functions the caller holds (the first one when he holds
// none, so the refusal names it).
CallRightRule anyOfFunctions(QList<int> functions);

// 0 when no function has the caption (the lowest number when several do).
int functionNumberByCaption(Connection& c, const QString& caption);

// Detail right detailNo of a function: the manager holds all; any other
// operator holds it when a B_yhpz row of the function granted to the
// operator or one of the operator's groups has "1" at that position of
// its LimitPower text.
bool holdsDetailRight(Connection& c, const QString& operatorId, int functionNo, int detailNo);
// The function that enters bills of a type (B_fuclb.billstyle); 0 when none.
int billTypeFunction(Connection& c, int billType);
// Whether the operator may enter bills of the type: the right of its
// entry function; a custom type without one (1000 and above) needs its
// dj_RTS row. The manager may enter every type.
bool holdsBillTypeRight(Connection& c, const QString& operatorId, int billType);

// The right a catalogue entry declares for every call (procedures with
// a per-call rule answer through it, see ProcedureDef::rightOfCall).
CallRight declaredRight(const ProcedureDef& def);
CallRight declaredRight(const StatementDef& def);
// Whether a catalogue entry declares what its changing calls need: the
// check the catalogue test walks every entry with.
bool declaresChangeRight(const ProcedureDef& def);
bool declaresChangeRight(const StatementDef& def);

// The check before a body runs: a changing call needs a log-in and its
// declared right (refused when it declares none); a reading call needs the
// right it names, if any. `what` names the call in the refusal.
void requireCallRight(Connection& c, const CallerInfo& caller, const CallRight& need, const QString& what);

// Refuses (DbError) a caller that is not logged in or does not hold the
// right; functionNo kManagerOnlyRight asks for the manager, 0 for nothing.
void requireFunctionRight(Connection& c, const CallerInfo& caller, int functionNo);
// The same for a function named by its caption; a caption the function
// table lacks is a right nobody but the manager holds.
void requireFunctionRight(Connection& c, const CallerInfo& caller, const QString& caption);

} // namespace ledra::db
