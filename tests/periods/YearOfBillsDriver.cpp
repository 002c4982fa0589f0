/*
 * Drives a year of bills for tests: most calls are handed to one YearScenario, while the rest go
 * straight to the server or the database. The constructor only builds the scenario from fixed
 * options; setUp prepares it and then opens the database and the manager's session. Thus setUp
 * must come before serialBill, exec, number and rows, which use those two connections. The SQL
 * helpers take their parameters as strings and give results back as plain numbers or text, so that
 * they are easy to compare.
 */
#include "YearOfBillsDriver.h"

#include "db/engine/SqlQuery.h"
#include "year/scenario/YearScenario.h"

namespace ledra::year {

struct YearOfBillsDriver::Parts {
    // Held by reference, and also given to the scenario as a pointer, so the server must outlive
    // the driver.
    test::ServerProcess& server;
    test::TestEngine engine;
    QString password;
    std::unique_ptr<YearScenario> scenario;
    // This and session stay null until setUp. Members are destroyed in reverse order, so the
    // session goes first, then db, then the scenario.
    std::unique_ptr<test::AccountSetDb> db;
    std::unique_ptr<ServerConnection> session;
};

namespace {

QVariantList variants(const QStringList& values)
{
    QVariantList out;
    for (const QString& v : values)
        out.append(v);
    return out;
}

} // namespace

YearOfBillsDriver::YearOfBillsDriver(test::TestEngine engine, test::ServerProcess& server, const QString& managerPassword,
                                     const QString& journalPath)
    : m(new Parts{server, engine, managerPassword, nullptr, nullptr, nullptr})
{
    YearOptions options;
    options.engine = engine;
    options.size = 0.01;     // the fewest bills a month the generator makes
    options.goodsInUse = 12; // on few goods, so that returns find them stocked
    options.journalPath = journalPath;
    options.server = &server;
    options.managerPassword = managerPassword;
    m->scenario = std::make_unique<YearScenario>(options);
}

YearOfBillsDriver::~YearOfBillsDriver() = default;

void YearOfBillsDriver::setUp()
{
    m->scenario->setUp();
    m->db = std::make_unique<test::AccountSetDb>(m->server, m->engine);
    m->session = test::openSession(m->server, test::kManager, m->password);
}

void YearOfBillsDriver::businessOfMonth(int year, int month)
{
    m->scenario->businessOfMonth(year, month);
}

void YearOfBillsDriver::bookMonth(int year, int month, bool carryCost)
{
    m->scenario->bookMonth(year, month, carryCost);
}

void YearOfBillsDriver::yearClosedElsewhere()
{
    m->scenario->yearClosedElsewhere();
}

QStringList YearOfBillsDriver::faults() const
{
    return m->scenario->faults();
}

QStringList YearOfBillsDriver::compareStockAndPartners()
{
    return m->scenario->compareStockAndPartners();
}

int YearOfBillsDriver::rebuildFindings()
{
    return m->scenario->rebuildFindings();
}

std::string YearOfBillsDriver::rebuildReport()
{
    return m->scenario->rebuildReport();
}

// Flattens the replayed stores into text keys: a pair ("A", "B") becomes "A@B". An entry is
// dropped only when quantity and value are both zero, so quantity 0 with value 5 is kept, and a
// missing key means nothing is left.
std::map<QString, std::pair<qint64, qint64>> YearOfBillsDriver::replayStock() const
{
    std::map<QString, std::pair<qint64, qint64>> out;
    for (const auto& [key, f] : m->scenario->replay().stores())
        if (f.qty != 0 || f.value != 0)
            out[key.first + u'@' + key.second] = {f.qty, f.value};
    return out;
}

int YearOfBillsDriver::serialBill(int billstyle, const QString& partner, const QString& goods, const QString& store, const QString& date,
                                  double price, const QStringList& serials)
{
    // The quantity is the number of serials: three serials give one line of 3 and three second
    // rows of 1 each, so the two always agree.
    test::BillLine line{goods, double(serials.size()), price};
    line.store = store;
    QVariantList seconds;
    for (const QString& sn : serials)
        seconds.append(test::secondRowPacket(billstyle, partner, test::SecondLine{goods, 1, QString(), QString(), sn, store}));
    const QVariant owner = QVariantList{test::headPacket(billstyle, date, partner, store),
                                        QVariantList{test::rowPacket(billstyle, date, partner, line)}, QVariant(seconds),
                                        QVariantList{0, 0, QString(), QString()}, QStringLiteral("e")};
    return m->session->call(u"ProcessBill", {test::pmSave, false, owner, QVariant()}).result.toInt();
}

void YearOfBillsDriver::exec(const QString& sql, const QStringList& values)
{
    m->db->exec(sql, variants(values));
}

// A result that does not convert to an integer comes back as 0, just like a real zero.
qint64 YearOfBillsDriver::number(const QString& sql, const QStringList& values)
{
    return m->db->scalar(sql, variants(values)).toLongLong();
}

QStringList YearOfBillsDriver::rows(const QString& sql, const QStringList& values)
{
    db::SqlQuery q(m->db->c(), sql);
    // Placeholders count from one: values.at(0) is bound to p1, values.at(1) to p2.
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
    q.exec();
    const DataPacket p = q.fetchPacket();
    QStringList out;
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        QStringList cells;
        // Trimming removes padding around a cell, so "A " and 5 give the row "A|5".
        for (int c = 0; c < int(p.fields().size()); ++c)
            cells.append(p.value(r, c).toString().trimmed());
        out.append(cells.join(u'|'));
    }
    return out;
}

} // namespace ledra::year
