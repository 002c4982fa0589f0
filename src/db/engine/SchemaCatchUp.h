#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::db {

class Connection;

// Bringing an account set made by an older program up to the schema scripts
// this program carries (the scripts of :/db/schema/account).
//
// The scripts describe the current schema; an account set remembers the
// digest of the scripts it was last brought up to (sys_schema
// "ScriptsFingerprint"). When they differ, the catch-up makes the additive
// changes, all in one transaction:
// - a table the set lacks is made with its indexes and its own seed rows;
// - a column of a script's CREATE TABLE or ADD COLUMN the table lacks is added;
// - every index of the scripts is made where missing, and made anew where
//   the set holds it under another definition (an older script's columns or
//   condition); an index a script drops ("DROP INDEX IF EXISTS", for the
//   indexes the scripts no longer make) goes; every view is made anew;
// - the rows of the program's catalogue tables (messages, texts, menus,
//   button types, options, bill types and layouts, ...) that the set lacks
//   are added from a fresh copy of the scripts; the tables the program alone
//   writes (messages, texts, menus) also get their changed rows, and the
//   built-in bill layouts and bill types theirs where the set's row is still
//   a version some build seeded (a row the user changed stays);
// Apart from those indexes it never drops, renames or retypes anything and
// never touches a user's own rows: such a change needs an upgrade step of
// its own.
struct SchemaCatchUpReport {
    QStringList tablesMade;
    QStringList columnsAdded;   // "table.column"
    QStringList indexesRemade;  // held under an older definition
    QStringList indexesDropped; // no longer made by the scripts
    int catalogueRowsAdded = 0;
    int catalogueRowsRefreshed = 0;
    int catalogueRowsRemoved = 0; // seeded rows the scripts seed no more
    bool changedAnything() const
    {
        return !tablesMade.isEmpty() || !columnsAdded.isEmpty() || !indexesRemade.isEmpty() || !indexesDropped.isEmpty()
            || catalogueRowsAdded > 0 || catalogueRowsRefreshed > 0 || catalogueRowsRemoved > 0;
    }
};

// The built-in bill layout and bill type rows this program seeds ("table
// key") that its record of seeded versions lacks: a seed changed without
// running tools/seed-history, so that the next build could not tell them
// from a user's own rows.
QStringList seededRowsWithoutRecord();

// The digest of this program's account-set schema scripts.
const QString& accountSchemaFingerprint();
// True when the set was last brought up to this program's scripts.
bool schemaIsCurrent(Connection& c);
// Records that the set's schema is this program's (a set just made).
void recordSchemaCurrent(Connection& c);
// Runs the catch-up whatever the recorded digest says (in one transaction;
// on failure nothing of it stays) and records the digest.
SchemaCatchUpReport catchUpSchema(Connection& c);
// The catch-up when the set is behind. A failure is logged and the set opens
// as it is: refusing to open it would lock its users out of their data.
void catchUpSchemaIfBehind(Connection& c);
// What opening an account set does: catchUpSchemaIfBehind the first time
// this process opens the set (`setKey`: the engine's location and the set's
// physical name), then never again while the process runs, whether it found
// the set current, brought it up or failed (a failed catch-up is tried
// again by the next server process). A set made, dropped or restored
// through this process's engine is forgotten (`forgetSchemaLookedAt`), so
// its next opening looks again: a restored backup of an older build is
// brought up like any set that build left behind.
void catchUpSchemaOncePerProcess(Connection& c, const QString& setKey);
void forgetSchemaLookedAt(const QString& setKey);
// Forgets every set, as a new server process starts (for tests).
void forgetSchemaLookedAtEverywhere();

} // namespace ledra::db
