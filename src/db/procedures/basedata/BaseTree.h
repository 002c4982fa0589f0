#pragma once

#include "db/procedures/basedata/BaseKinds.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::db {

class Connection;

// One record of a base-data tree as the record procedures check it.
struct TreeRecord {
    QString id;
    QString parent;
    int child = 0;
    bool stopped = false;
    int partner = -1; // ction: if_KH
    qint64 rec = 0;
    QString direction; // ation_pz
};

// The record with the id; with `lock` the row is locked for the rest of
// the transaction (a parent while a child is added). The root "00000"
// always exists, with or without a row of its own.
std::optional<TreeRecord> readTreeRecord(Connection& c, const BaseKind& kind, const QString& id, bool lock = false);
// The kind of an ction record's own list (customer or supplier); other
// kinds answer themselves.
const BaseKind& kindOfRecord(const BaseKind& kind, const TreeRecord& record);

// The id a new record under the parent gets: the parent's id and the next
// free 5-digit number after its children's (the classes of the chart of
// accounts at the root: 5 digits alone). Refuses a full level.
QString newChildId(Connection& c, const BaseKind& kind, const QString& parent);
// The next record number of the kind (1 for the first).
qint64 nextRecordNumber(Connection& c, const BaseKind& kind);
void addToChildCount(Connection& c, const BaseKind& kind, const QString& id, int delta);
// Whether a record of the id may get children (its depth limit), and the
// message of the refusal.
bool mayHaveChildren(const BaseKind& kind, const QString& id);
QString depthRefusal(const BaseKind& kind);

// Where a record is used: the bills, vouchers, stock and other records
// that name it, from the one list of (table, column) pairs in
// BaseUsage.cpp. Empty when nothing uses it.
QString usedBy(Connection& c, const BaseKind& kind, const QString& id);
// The same for the records of a table that is no base kind (the fee
// items, J_Fyzu_lx), by the table's name.
QString usedBy(Connection& c, const QString& baseTable, const QVariant& id);
// Whether goods have stock on hand in any store.
bool hasStock(Connection& c, const QString& goodsId);
// Removes the rows that only describe a record (price tracks, partner
// codes, group memberships) when the record is deleted.
void deleteDependentRows(Connection& c, const BaseKind& kind, const QString& id);

// The base-data rule of a kind: 0 neither code nor full name may repeat,
// 1 the code may, 2 the full name may. Kinds without a rule: 1.
int ruleMode(Connection& c, const BaseKind& kind);
// What clashes with another record of the table under the kind's rule
// (the record `self` itself not counted): kCodeRepeats and kNameRepeats
// combined, 0 when nothing does.
inline constexpr int kCodeRepeats = 1;
inline constexpr int kNameRepeats = 2;
int clashesWithRule(Connection& c, const BaseKind& kind, const QString& code, const QString& name, const QString& self);

} // namespace ledra::db
