#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/catalogue/StatementCatalogue.h"

namespace ledra::db {

// Everything the server may run against an account set.
struct Catalogues {
    ProcedureCatalogue procedures;
    StatementCatalogue statements;
};

// The catalogues with every business area registered. Built once, on first
// use, and read-only afterwards (safe to share between session threads).
const Catalogues& catalogues();

// Fills the catalogues from every area's registration file (generated: each
// file src/db/**/<Name>Registration.cpp defines register<Name>(Catalogues&)).
void registerAllAreas(Catalogues& c);

} // namespace ledra::db
