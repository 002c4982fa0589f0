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
//
// How far the books go. Business: opened in the month of the first bill
// with the opening stock against the paid-in capital, the bills posted; the
// tests' fixtures build on these books. MonthEnd (the demonstration set the
// server makes): a company a newcomer works a month end on, whatever the
// day: opened in the year's first month with the openings of stock, cash and
// bank against the capital, every earlier month's bills turned into
// vouchers, audited and posted and the month closed (closeMonthOfBooks),
// the current month open with its bills waiting for their vouchers.
enum class DemoBooks { Business, MonthEnd };
void fillDemoAccountSet(const Engine& engine, Connection& c, const QDate& today, DemoBooks books = DemoBooks::Business);

} // namespace ledra::db
