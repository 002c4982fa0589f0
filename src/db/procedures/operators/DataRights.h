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

// The same for the rows of a base kind by the kind's letter (empty for a
// kind without data rights).
QString andKindDataRights(const ProcedureCall& call, const QString& baseKindLetter, QList<std::pair<QString, QVariant>>& values);

// Whether the operator sees the record (id) of a kind in his lists and
// pickers: a granted record, a record under a granted class or a class on
// the way to a grant. Letter "B" stands for a partner, seen as customer (C)
// or supplier (S) by its record.
bool seesRecord(Connection& c, const CallerInfo& caller, const QString& letter, const QString& id);

// Refuses (the refusal's words) a change of a record of a base kind (its
// letter, "C" and "B" partners) that the caller does not see by his data
// rights: what his lists leave out he neither changes nor deletes.
void requireSeenRecord(Connection& c, const CallerInfo& caller, const QString& baseKindLetter, const QString& id);

// The condition a catalogue statement puts on rows of alias (columns
// dataid, and if_KH for letter "B") so that the session's operator gets
// only the records he sees; its placeholders are "sessionOperator" ones,
// suffixed with tag, so a statement needs no values for it.
QString sessionDataRightCondition(const QString& letter, const QString& alias, const QString& tag = {});

} // namespace ledra::db
