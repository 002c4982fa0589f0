#pragma once

// The year generator (tests/year) on the server of a window test: its own
// test headers and the window fixtures' cannot share a file, so the window
// test reaches the generator, its replay and the account set through this.
#include "support/TestEngines.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace ledra::test {
class ServerProcess;
}

namespace ledra::year {

class YearOfBillsDriver {
public:
    YearOfBillsDriver(test::TestEngine engine, test::ServerProcess& server, const QString& managerPassword, const QString& journalPath);
    ~YearOfBillsDriver();

    // The generator's base data and chart, the books opened.
    void setUp();
    void businessOfMonth(int year, int month);
    void bookMonth(int year, int month, bool carryCost);
    void yearClosedElsewhere();
    QStringList faults() const;
    QStringList compareStockAndPartners();
    int rebuildFindings();
    std::string rebuildReport();
    // The replay's stock: (quantity in units, value) by "goods@store", zero rows left out.
    std::map<QString, std::pair<qint64, qint64>> replayStock() const;

    // A bill of one goods and store with a serial number a unit, posted as
    // the client posts it; its dcode or the refusal.
    int serialBill(int billstyle, const QString& partner, const QString& goods, const QString& store, const QString& date, double price,
                   const QStringList& serials);

    // The account set directly.
    void exec(const QString& sql, const QStringList& values = {});
    qint64 number(const QString& sql, const QStringList& values = {});
    // Rows of a query, each its columns' texts joined by "|".
    QStringList rows(const QString& sql, const QStringList& values = {});

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

} // namespace ledra::year
