#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <utility>

namespace ledra::db {

class Connection;

// Data rights over base data (table Jb_Rt): per operator and kind letter
// (C customers, S suppliers, P goods, E employees, K warehouses, D
// departments, M projects, J settlement methods, A accounts) the records
// and classes he may use. An operator without a row of a kind uses every
// record of it; once he holds a row of the kind he uses only the records
// granted to him (a record, or every record under a granted class), and
// the pickers show the classes on the way to them. The manager uses all.

// The data-right letter of a base kind's letter ("B" suppliers: "S"; "AC"
// accounts: "A"); empty for a kind without data rights.
QString dataRightLetterOfKind(const QString& baseKindLetter);

// The kinds the operator is restricted in (none for the manager).
QSet<QString> restrictedKinds(Connection& c, const CallerInfo& caller);

// Whether the operator may use the record (id) of the kind.
bool holdsDataRight(Connection& c, const CallerInfo& caller, const QString& letter, const QString& id);

// The refusal of a record of a kind the operator may not use ("您没有使用
// 仓库「…」的权限。"), empty when he may. Kinds K, P, E, and the partners:
// letter "B" stands for a partner, checked as customer (C) or supplier (S)
// by its record.
QString dataRightRefusal(Connection& c, const CallerInfo& caller, const QString& letter, const QString& id);

// The condition on the rows of alias (with columns dataid and child) that
// leaves the records the caller may use of any of the kinds, with its
// values appended; empty when the caller is not restricted in them.
QString dataRightClause(Connection& c, const CallerInfo& caller, const QStringList& letters, const QString& alias,
                        QList<std::pair<QString, QVariant>>& values);

// The same for a call's caller on the rows of alias t, as a further
// " AND ..." condition (empty when he is not restricted).
QString andDataRights(const ProcedureCall& call, const QStringList& letters, QList<std::pair<QString, QVariant>>& values);

} // namespace ledra::db
