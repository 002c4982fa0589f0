#pragma once

namespace ledra::db {

struct Catalogues;

// The base-data procedures by topic; BaseDataRegistration.cpp adds them all.
void addBaseRecordProcedures(Catalogues& c);    // the record read, insert and update pairs
void addBaseListProcedures(Catalogues& c);      // the lists, delete, stopped and used checks, rules
void addBaseSelectionProcedures(Catalogues& c); // the pickers' selection and search procedures, names by id
void addBaseToolProcedures(Catalogues& c);      // warehouse groups, price tracks, code sets, purposes, history prices

} // namespace ledra::db
