#pragma once

#include <QtCore/QDate>

namespace ledra::db {

class Connection;
class Engine;

// A demonstration account set: the company's records (the scripts of this
// folder), then its books opened with the opening stock in the opening
// period and its business of the last four weeks before `today` entered
// through the posting engine, so stock, costs, last prices and the books'
// state agree as they do for bills a user enters.
void fillDemoAccountSet(const Engine& engine, Connection& c, const QDate& today);

} // namespace ledra::db
