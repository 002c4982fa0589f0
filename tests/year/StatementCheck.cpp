/*
 * Computes the balance sheet, income statement and cash-flow statement with the report engine
 * against the scenario's server, and compares their lines with figures worked out from the replay.
 * The chart and the cash-flow items must be prepared once before the first month is checked. After
 * that the months must come in order, because December leaves its closing figures and the year's
 * profit for the next January to be tested against. Within a month the vouchers that move cash are
 * allotted first, since the last statement reads those allotments. Disagreements come back as
 * lines of text, and an empty list means that the month agreed.
 */
#include "StatementCheck.h"

#include "scenario/LedgerJournal.h"

#include "db/engine/SqlQuery.h"
#include "report/engine/workbook/SheetBook.h"
#include "report/program/ClientLedger.h"
#include "report/program/TemplateLibrary.h"
#include "session/TdmClient.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace ledra::year {

namespace {

const QString kTemplates = QStringLiteral(LEDRA_SOURCE_DIR "/src/report/templates");
const QString kIndustry = QStringLiteral("2006年会计准则"); // the kind of the company's chart
const QString kBalanceSheet = QStringLiteral("资产负债表");
const QString kIncomeStatement = QStringLiteral("利润表");
const QString kCashFlowStatement = QStringLiteral("现金流量表");
constexpr int kChartKind = 5; // the chart template of that kind

// A formula of account functions only: its terms, each with its sign.
struct Term {
    int sign = 1;
    QString function;
    QStringList args;
};

// Splits a formula such as QM('1001')+QM('1002')-QM('2202') into three terms with signs 1, 1 and
// -1. It answers nothing when anything other than such terms is left, so a sum of cells like C5+C6
// is not taken for an account formula.
std::optional<std::vector<Term>> termsOf(const QString& formula)
{
    // The argument list may not hold brackets, so nested calls do not match. LJE is read whole
    // although JE stands before it in the list, because the search takes the leftmost match and
    // that begins at the L.
    static const QRegularExpression term(QStringLiteral(R"(([+-]?)\s*(QM|QC|JE|LJE|XJLL)\(([^()]*)\))"));
    std::vector<Term> terms;
    QString rest = formula;
    for (auto it = term.globalMatch(formula); it.hasNext();) {
        const auto m = it.next();
        Term t{m.captured(1) == u"-" ? -1 : 1, m.captured(2), {}};
        // Blanks and quotes are stripped, so that '1001' in the template finds the code 1001 in
        // the chart.
        for (QString a : m.captured(3).split(u','))
            t.args.append(a.trimmed().remove(u'\''));
        terms.push_back(std::move(t));
        rest.replace(m.captured(0), QString());
    }
    if (terms.empty() || !rest.trimmed().isEmpty())
        return std::nullopt; // a total of other cells: checked by the statement's own rule
    return terms;
}

QString cellName(int col, int row)
{
    // Column and row count from zero: column 1, row 4 is B5. Only the columns A to Z can be named.
    return QChar(u'A' + col) + QString::number(row + 1);
}

QString monthName(int year, int month)
{
    return QStringLiteral("%1-%2").arg(year).arg(month);
}

} // namespace

struct StatementCheck::Ledger {
    explicit Ledger(YearScenario& s)
        : dm(QString())
        , ledger(dm)
    {
        // The report program's calls go through the scenario's session.
        dm.setCallHook([&s](QStringView method, const QVariantList& args) { return s.session().call(method, args); });
    }
    // Declared before the ledger that is built on it, so it is constructed first and destroyed
    // last. Its hook holds the scenario by reference, so the scenario must outlive this object.
    client::TdmClient dm;
    report::ClientLedger ledger;
};

struct StatementCheck::Page {
    // Sheet 0 is the template with its formulas and sheet 1 the page computed from it; a cell has
    // the same column and row on both.
    report::TlcSheetBook book;
    // Turns the shown yuan back into whole money units, rounding away the error of the double. A
    // missing cell, or text that does not read as a number, counts as 0.
    std::int64_t units(int col, int row) const
    {
        const report::ReportCell* c = book.sheet(1).cell(col, row);
        return c ? qint64(std::llround(c->displayText.toDouble() * double(kYuan))) : 0;
    }
    // Looks through the first 80 rows for a cell whose trimmed text is exactly the caption, and
    // answers -1 when there is none.
    int rowOf(int col, const QString& caption) const
    {
        for (int r = 0; r < 80; ++r)
            if (const report::ReportCell* c = book.sheet(1).cell(col, r); c && c->text.trimmed() == caption)
                return r;
        return -1;
    }
    QString caption(int col, int row) const
    {
        // The balance sheet has two halves side by side: captions in column 0 with figures in 1
        // and 2, and captions in column 3 with figures in 4 and 5.
        const report::ReportCell* c = book.sheet(1).cell(col >= 3 ? 3 : 0, row);
        return c ? c->text.trimmed() : QString();
    }
};

StatementCheck::StatementCheck(YearScenario& scenario)
    : m_s(scenario)
    , m_ledger(std::make_unique<Ledger>(scenario))
{
}

// Defined here because the unique_ptr can only destroy a Ledger whose full type is known.
StatementCheck::~StatementCheck() = default;

// Both steps insert rows, so this runs once. It must come before the first monthEnd, which takes
// account 4103 and the cash-flow items from the maps filled here.
void StatementCheck::prepare()
{
    completeChart();
    addCashFlowItems();
}

void StatementCheck::completeChart()
{
    test::AccountSetDb& db = m_s.accountSet();
    // Two of the year's expense accounts under the codes the income
    // statement names (it names neither 6604 nor 6611): the money bills'
    // other expenses are non-operating expenses, the till's rounding-off a
    // discount given for payment, a financial expense.
    for (const auto& [from, to, name] : {std::tuple{"6604", "6711", "营业外支出"}, {"6611", "6603", "财务费用"}})
        db.exec(QStringLiteral("UPDATE ation_pz SET aCode = :p1, wh_mc = :p2, Name = :p2 WHERE aCode = :p3"),
                {QString::fromLatin1(to), QString::fromUtf8(name), QString::fromLatin1(from)});
    // Read after the two renames above, so 6711 and 6603 count as present and are not added a
    // second time.
    std::set<QString> codes, ids;
    {
        db::SqlQuery q(db.c(), QStringLiteral("SELECT aCode, dataid FROM ation_pz"));
        q.exec();
        while (q.next()) {
            codes.insert(q.value(0).toString().trimmed());
            ids.insert(q.value(1).toString().trimmed());
        }
    }
    // The accounts of the kind's chart at the first two levels that the
    // year lacks, empty, under the year's class of their first digit (the
    // kind's expense class 7 holds 6xxx codes: the year's 6, income and
    // expense); a cost class 5 when the year has none.
    struct Missing {
        QString code, name, direction;
    };
    std::vector<Missing> missing;
    {
        db::SqlQuery q(db.c(), QStringLiteral("SELECT aCode, Name, direction FROM ation_pz_template WHERE TradeID = :p1 ORDER BY aCode"));
        q.bind(QStringLiteral("p1"), kChartKind);
        q.exec();
        while (q.next()) {
            // Only four-digit codes are collected. The one-digit classes are skipped here and
            // added below when an account needs one.
            const QString code = q.value(0).toString().trimmed();
            if (code.size() == 4 && !codes.count(code))
                missing.push_back({code, q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        }
    }
    // A counter for each class, so that the new ids run on within it.
    std::map<QString, int> next;
    for (const Missing& m : missing) {
        // The class id is four zeros and the code's first digit: 6711 belongs under 00006.
        const QString klass = QStringLiteral("0000") + m.code.left(1);
        if (!ids.count(klass)) {
            db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                   "SELECT :p1, '00000', 1, 1, aCode, Name, Name, direction FROM ation_pz_template "
                                   "WHERE TradeID = :p2 AND aCode = :p3"),
                    {klass, kChartKind, m.code.left(1)});
            ids.insert(klass);
        }
        QString id;
        // New ids are the class id, a 9 and a four-digit number, so the first under 00006 is
        // 0000690001. Numbers already in use are passed over. Starting with the class id matters,
        // because sums over a class find its accounts by that prefix.
        do
            id = klass + QStringLiteral("9%1").arg(++next[klass], 4, 10, QLatin1Char('0'));
        while (ids.count(id));
        ids.insert(id);
        db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                               "VALUES (:p1, :p2, 2, 0, :p3, :p4, :p4, :p5)"),
                {id, klass, m.code, m.name, m.direction});
    }
    // The cash and bank accounts (the 10xx family) move the cash flow.
    db.exec(QStringLiteral("UPDATE ation_pz SET JC_XJ = 1 WHERE child = 0 AND aCode LIKE '10%'"));
    // A code names its first account by id, as the report's look-up reads
    // it (the year has two accounts under 6601: the hand vouchers' selling
    // expenses and the payroll's selling wages; the second is outside the
    // statement's lines).
    db::SqlQuery q(db.c(), QStringLiteral("SELECT aCode, dataid, direction, JC_XJ, child FROM ation_pz ORDER BY dataid"));
    q.exec();
    while (q.next()) {
        const QString id = q.value(1).toString().trimmed();
        m_codeOf[id] = q.value(0).toString().trimmed();
        // Accounts without children are the ones later tested for being outside a statement's
        // lines.
        if (q.value(4).toInt() == 0)
            m_leaves.append(id);
        // Only the direction l makes a credit account; any other value counts as debit.
        const Account account{id, q.value(2).toString().trimmed().toLower() != u"l"};
        // emplace leaves an existing entry alone, so with rows ordered by dataid the lowest id
        // wins when two accounts share a code.
        m_byCode.emplace(q.value(0).toString().trimmed(), account);
        m_byCode.emplace(id, account); // a class named by its id
        if (q.value(3).toInt() == 1)
            m_cashAccounts.append(id);
    }
}

void StatementCheck::addCashFlowItems()
{
    test::AccountSetDb& db = m_s.accountSet();
    struct Item {
        const char* code;
        const char* name;
    };
    const Item groups[] = {{"01", "经营活动产生的现金流量"}, {"02", "投资活动产生的现金流量"}, {"03", "筹资活动产生的现金流量"}};
    const Item leaves[] = {{"0101", "销售商品、提供劳务收到的现金"},
                           {"0102", "收到的税费返还"},
                           {"0103", "收到其他与经营活动有关的现金"},
                           {"0104", "购买商品、接受劳务支付的现金"},
                           {"0105", "支付给职工以及为职工支付的现金"},
                           {"0106", "支付的各项税费"},
                           {"0107", "支付其他与经营活动有关的现金"},
                           {"0201", "收回投资收到的现金"},
                           {"0202", "取得投资收益收到的现金"},
                           {"0203", "处置固定资产、无形资产和其他长期资产收回的现金净额"},
                           {"0204", "购建固定资产、无形资产和其他长期资产支付的现金"},
                           {"0205", "投资支付的现金"},
                           {"0301", "吸收投资收到的现金"},
                           {"0302", "取得借款收到的现金"},
                           {"0303", "偿还债务支付的现金"},
                           {"0304", "分配股利、利润或偿付利息支付的现金"}};
    // The groups go in first, because each leaf's insert selects its parent's Id by the group code
    // and would add no row without it.
    for (const Item& g : groups)
        db.exec(QStringLiteral("INSERT INTO pz_ql_lx (aCode, Pid, Name, Direction, child) VALUES (:p1, 0, :p2, '+', 1)"),
                {QString::fromLatin1(g.code), QString::fromUtf8(g.name)});
    for (const Item& l : leaves) {
        const QString code = QString::fromLatin1(l.code);
        // Within a group the receipts come first. Payments start at the fourth item in groups 01
        // and 02 and at the third in 03: 0104 gives 4 >= 4 and is a payment, 0302 gives 2 < 3 and
        // is a receipt.
        const int out = code.mid(2).toInt() >= (code.startsWith(u"01") ? 4 : code.startsWith(u"02") ? 4 : 3);
        db.exec(QStringLiteral("INSERT INTO pz_ql_lx (aCode, Pid, Name, Direction, child) "
                               "SELECT :p1, Id, :p2, :p3, 0 FROM pz_ql_lx WHERE aCode = :p4"),
                {code, QString::fromUtf8(l.name), out ? QStringLiteral("-") : QStringLiteral("+"), code.left(2)});
        // The database gives the Id, so it is read back by code; the allotment call names its item
        // by this number.
        m_items[code] = db.scalar(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = :p1"), {code}).toLongLong();
    }
}

// The accountant's allotment of the month's vouchers that move cash, each
// to one item by the account of its largest other line: sales and
// receivables, purchases and stock, the staff's pay, fixed assets, else
// the other operating flows; in or out by the voucher's net on cash.
void StatementCheck::allotCashFlows(int year, int month, QStringList& out)
{
    test::AccountSetDb& db = m_s.accountSet();
    const QSet<QString> cash(m_cashAccounts.begin(), m_cashAccounts.end());
    // A copy, because the lookup by index below adds an empty entry for an unknown account and
    // must not change the member.
    std::map<QString, QString> codeOf = m_codeOf;
    std::map<qint64, std::vector<std::pair<QString, std::int64_t>>> vouchers;
    // One row per voucher and account, holding debit less credit. Only saved vouchers of the month
    // with no cash-flow row yet are read, so a voucher already allotted is not allotted again.
    db::SqlQuery q(db.c(),
                   QStringLiteral("SELECT l.dcode, l.acid, SUM(l.JF_TTotal - l.DF_TTotal) FROM Pz_sd l "
                                  "JOIN Pz_sd_lead h ON h.dcode = l.dcode WHERE h.Year = :p1 AND h.Period = :p2 "
                                  "AND h.Draft = 2 AND h.Qxren_no = '' AND NOT EXISTS "
                                  "(SELECT 1 FROM pz_sd_ql f WHERE f.cwPz_id = l.dcode) GROUP BY l.dcode, l.acid"));
    q.bind(QStringLiteral("p1"), year).bind(QStringLiteral("p2"), month);
    q.exec();
    while (q.next())
        vouchers[q.value(0).toLongLong()].push_back({q.value(1).toString().trimmed(), q.value(2).toLongLong()});
    // Picks the item from the counter account's code and the direction of the cash. The direction
    // matters as much as the account: 2211 with cash going out is 0105, but with cash coming in it
    // falls through to 0103.
    const auto item = [](const QString& counter, bool in) {
        static const QStringList sales{QStringLiteral("1122"), QStringLiteral("6001"), QStringLiteral("2221"), QStringLiteral("2203")};
        static const QStringList purchases{QStringLiteral("2202"), QStringLiteral("1405"), QStringLiteral("1409"), QStringLiteral("1321"),
                                           QStringLiteral("1406"), QStringLiteral("1407"), QStringLiteral("1408")};
        static const QStringList staff{QStringLiteral("2211"), QStringLiteral("2241"), QStringLiteral("2222")};
        // Codes that begin with 16 are tested by prefix and first, with an item for either
        // direction.
        if (counter.startsWith(u"16"))
            return QString::fromLatin1(in ? "0203" : "0204");
        if (sales.contains(counter) && in)
            return QStringLiteral("0101");
        if (purchases.contains(counter) && !in)
            return QStringLiteral("0104");
        if (staff.contains(counter) && !in)
            return QStringLiteral("0105");
        return QString::fromLatin1(in ? "0103" : "0107");
    };
    // The last day of the month, found as the first day plus a month less a day, so that month
    // lengths and leap years need no table.
    const QString date = QDate(year, month, 1).addMonths(1).addDays(-1).toString(Qt::ISODate);
    for (const auto& [dcode, lines] : vouchers) {
        std::int64_t net = 0, largest = 0;
        QString counter;
        // Cash lines add up to the voucher's net, and the largest other line by size, debit or
        // credit, names the counter account. Of two equal lines the one read first is kept.
        for (const auto& [acid, amount] : lines) {
            if (cash.contains(acid))
                net += amount;
            else if (std::abs(amount) > largest)
                largest = std::abs(amount), counter = codeOf[acid];
        }
        if (net == 0)
            continue; // between cash and bank
        const QString code = item(counter, net > 0);
        // One call of the allotment procedure for this voucher and item, with the amounts sent in
        // yuan rather than in units.
        const auto send = [&](qint64 id, std::int64_t in, std::int64_t outflow) {
            return test::execProc(m_s.session(), QStringLiteral("Pz_new_XJLL_dj"),
                                  test::pairs({{QStringLiteral("@lId"), id},
                                               {QStringLiteral("@szDate"), date},
                                               {QStringLiteral("@lcwPz_id"), dcode},
                                               {QStringLiteral("@ldataid"), m_items.at(code)},
                                               {QStringLiteral("@dInput"), yuan(in)},
                                               {QStringLiteral("@dOutput"), yuan(outflow)},
                                               {QStringLiteral("@lFinish"), 0}}))
                .result.toInt();
        };
        // The first call, with id 0, carries the amount and must answer above zero. The second,
        // with id -1 and no amounts, must answer 0 and is made only when the first succeeded.
        // After a failure the voucher is reported and left out of the expected figures.
        if (send(0, net > 0 ? net : 0, net < 0 ? -net : 0) <= 0 || send(-1, 0, 0) != 0) {
            out.append(QStringLiteral("%1: the cash flow of voucher %2 (%3) could not be allotted to %4")
                           .arg(monthName(year, month))
                           .arg(dcode)
                           .arg(moneyUnitsText(net), code));
            continue;
        }
        // Amounts are kept positive, with the direction as part of the key, which is how XJLL asks
        // for them.
        m_allotted[{year, month, code, net > 0}] += std::abs(net);
    }
}

// Loads the template afresh and computes it for one month. Calculation errors go to the list of
// findings, but the page is still returned, so its lines are compared as well.
std::unique_ptr<StatementCheck::Page> StatementCheck::compute(const QString& name, int year, int month, QStringList& out)
{
    report::TemplateLibrary library(kTemplates);
    auto page = std::make_unique<Page>();
    page->book.LoadFromFile(library.templatePath(kIndustry, name));
    // The book only borrows the ledger, so a page must not outlive this object.
    page->book.ledger = &m_ledger->ledger;
    page->book.AddDataPage();
    // Year and month have to be on the data page before it is calculated, since they select the
    // period of the figures.
    page->book.SetKeyValue(1, report::kYearKey, QString::number(year));
    page->book.SetKeyValue(1, report::kMonthKey, QString::number(month));
    for (const report::CalcError& e : page->book.CalcPage(1))
        out.append(QStringLiteral("%1 %2 %3: %4").arg(monthName(year, month), name, cellName(e.col, e.row), e.message));
    return page;
}

// Debit less credit of an account with everything below it, found by id prefix: 00006 takes in
// 0000690001. For an opening, the month is ignored.
std::int64_t StatementCheck::balanceOf(const QString& acid, int month, bool opening) const
{
    const YearReplay& r = m_s.replay();
    std::int64_t total = 0;
    for (const auto& [id, amount] : r.yearOpenings())
        if (id.startsWith(acid))
            total += amount;
    if (opening)
        return total;
    for (const auto& [key, amount] : r.periodMoves())
        if (key.second <= month && key.first.startsWith(acid))
            total += amount;
    return total;
}

// The accounts' own movement in the months given. The carry-forward empties income and expense
// accounts: a sale of 100 is -100, the carry +100, and the replay's net 0; taking the carry out
// again gives the -100 that the statement has to show.
std::int64_t StatementCheck::netWithoutCarry(const QString& acid, int year, int fromMonth, int toMonth) const
{
    std::int64_t total = 0;
    for (const auto& [key, amount] : m_s.replay().periodMoves())
        if (key.second >= fromMonth && key.second <= toMonth && key.first.startsWith(acid))
            total += amount;
    for (int m = fromMonth; m <= toMonth; ++m)
        if (const auto it = m_s.profitCarried().find({year, m}); it != m_s.profitCarried().end())
            for (const auto& [id, amount] : it->second)
                if (id.startsWith(acid))
                    total -= amount;
    return total;
}

// Sums the replay's moves on the cash and bank accounts. Ids are compared whole here, not by
// prefix, because the list holds the marked accounts themselves.
std::int64_t StatementCheck::cashChange(int fromMonth, int toMonth) const
{
    std::int64_t total = 0;
    for (const auto& [key, amount] : m_s.replay().periodMoves())
        if (key.second >= fromMonth && key.second <= toMonth && m_cashAccounts.contains(key.first))
            total += amount;
    return total;
}

std::int64_t StatementCheck::replayValue(const QString& function, const QStringList& args, int year, int month) const
{
    if (function == u"XJLL") {
        // XJLL's arguments are the item, the span and the side. D asks for money received and
        // anything else for money paid; ALL sums from January, otherwise only the month itself
        // counts.
        const bool in = args.value(2).toUpper() == u"D";
        std::int64_t total = 0;
        for (int m = args.value(1) == u"ALL" ? 1 : month; m <= month; ++m)
            if (const auto it = m_allotted.find({year, m, args.value(0), in}); it != m_allotted.end())
                total += it->second;
        return total;
    }
    const auto account = m_byCode.find(args.value(0));
    if (account == m_byCode.end())
        return 0; // named by the template, in neither chart
    const QString& id = account->second.id;
    // The replay holds debit less credit, so credit accounts are turned round to show their normal
    // balance as positive.
    const int sign = account->second.debit ? 1 : -1;
    if (function == u"QM")
        return sign * balanceOf(id, month, false);
    // The second argument is the period whose opening is wanted: 1 gives the year's openings, and
    // 5 gives the balance after month 4.
    if (function == u"QC")
        return sign * balanceOf(id, args.value(1).toInt() - 1, args.value(1).toInt() <= 1);
    // What is left is JE, the month alone, and LJE, January up to the month.
    return sign * netWithoutCarry(id, year, function == u"LJE" ? 1 : month, month);
}

// Takes each formula from the template sheet and its result from the computed page at the same
// cell. Formulas that are not made of account terms alone are passed over; the totals among them
// are tested in monthEnd.
void StatementCheck::checkLines(const QString& name, const Page& page, int year, int month, QStringList& out)
{
    const report::TcxSSBookSheet& format = page.book.sheet(0);
    for (const auto& [key, cell] : format.cells()) {
        if (cell.kind != report::ckFormula)
            continue;
        const auto terms = termsOf(cell.text);
        if (!terms)
            continue;
        const int col = report::TcxSSBookSheet::colOfKey(key), row = report::TcxSSBookSheet::rowOfKey(key);
        std::int64_t expected = 0;
        for (const Term& t : *terms)
            expected += t.sign * replayValue(t.function, t.args, year, month);
        const std::int64_t got = page.units(col, row);
        const QString line = QStringLiteral("%1 %2 %3").arg(name, page.caption(col, row), cellName(col, row));
        // Once a line has held a figure on either side it stays marked, so that vacuousLines can
        // tell a real agreement from zero against zero.
        m_lineHeld[line] = m_lineHeld[line] || expected != 0 || got != 0;
        if (got != expected)
            out.append(QStringLiteral("%1 %2: the server %3, the replay %4")
                           .arg(monthName(year, month), line, moneyUnitsText(got), moneyUnitsText(expected)));
    }
}

// Checks one month and gives back what disagreed. Call it for each month in turn: it both uses and
// replaces what the last December left.
QStringList StatementCheck::monthEnd(int year, int month)
{
    QStringList out;
    // Must come before the cash-flow statement is computed, and it also fills the amounts that
    // statement is expected to show.
    allotCashFlows(year, month, out);

    // The balance sheet: every line the replay's; assets less liabilities
    // and equity what the accounts no line names hold (their debit less credit).
    const auto sheet = compute(kBalanceSheet, year, month, out);
    checkLines(kBalanceSheet, *sheet, year, month, out);
    // Accounts that no formula names would otherwise look like a sheet out of balance, so their
    // balances are worked out and allowed for.
    const std::set<QString>& outsideSheet = outside(kBalanceSheet, *sheet, QString());
    std::int64_t outsideEnd = 0, outsideOpening = 0;
    for (const QString& account : outsideSheet) {
        outsideEnd += balanceOf(account, month, false);
        outsideOpening += balanceOf(account, 0, true);
    }
    const int assetsRow = sheet->rowOf(0, QStringLiteral("资产总计"));
    const int totalRow = sheet->rowOf(3, QStringLiteral("负债和所有者权益总计"));
    // Column 1 is the month end and 2 the opening; the matching figures of the right half stand
    // three columns further on.
    for (const auto& [col, what] : {std::pair{1, "the month end"}, {2, "the year's opening"}}) {
        const std::int64_t difference = sheet->units(col, assetsRow) - sheet->units(col + 3, totalRow);
        // Over the whole chart debit less credit is zero, so what the named accounts hold is the
        // opposite of what the others hold. If the others hold 300 in debit, assets come out 300
        // below liabilities and equity.
        const std::int64_t expected = -(col == 1 ? outsideEnd : outsideOpening);
        if (difference != expected)
            out.append(
                QStringLiteral("%1 %2 does not balance at %3: assets %4, liabilities and equity %5, the accounts outside its lines %6")
                    .arg(monthName(year, month), kBalanceSheet, QString::fromLatin1(what), moneyUnitsText(sheet->units(col, assetsRow)),
                         moneyUnitsText(sheet->units(col + 3, totalRow)), moneyUnitsText(-expected)));
    }
    // The year's openings are last year's closing figures, line by line.
    for (const auto& [cell, closing] : m_closing) {
        // The opening stands one column to the right of the closing figure: 1 goes with 2, and 4
        // with 5.
        const std::int64_t opening = sheet->units(cell.first + 1, cell.second);
        if (opening != closing)
            out.append(QStringLiteral("%1 %2 %3 %4: the opening %5, last year's closing %6")
                           .arg(monthName(year, month), kBalanceSheet, sheet->caption(cell.first, cell.second),
                                cellName(cell.first + 1, cell.second), moneyUnitsText(opening), moneyUnitsText(closing)));
    }
    // Emptied after use, so the comparison runs only in the month that follows a December.
    m_closing.clear();
    if (month == 12)
        for (const auto& [key, cell] : sheet->book.sheet(0).cells()) {
            const int col = report::TcxSSBookSheet::colOfKey(key), row = report::TcxSSBookSheet::rowOfKey(key);
            // Only the month-end columns of the two halves are kept, and only cells with a
            // formula.
            if (cell.kind == report::ckFormula && (col == 1 || col == 4))
                m_closing[{col, row}] = sheet->units(col, row);
        }

    // The income statement: every line the replay's; the month's net profit
    // what the month's carry-forward put on the profit account, the year's
    // what the carry-forwards put there so far.
    const auto income = compute(kIncomeStatement, year, month, out);
    checkLines(kIncomeStatement, *income, year, month, out);
    const QString profit = m_byCode.at(QStringLiteral("4103")).id;
    const int netRow = income->rowOf(0, QStringLiteral("四、净利润"));
    // A profit is a credit and so negative in the replay; the sign is turned so that profit reads
    // as positive here.
    std::int64_t carriedMonth = 0, carriedYear = 0;
    for (int m = 1; m <= month; ++m)
        if (const auto it = m_s.profitCarried().find({year, m}); it != m_s.profitCarried().end() && it->second.count(profit)) {
            carriedYear -= it->second.at(profit);
            if (m == month)
                carriedMonth = -it->second.at(profit);
        }
    // What the income and expense accounts no line names made is in the
    // carry-forward and not in the statement (their debit less credit).
    const std::set<QString>& outsideIncome = outside(kIncomeStatement, *income, m_byCode.at(QStringLiteral("6")).id);
    for (const auto& [col, carried, from, what] : {std::tuple{1, carriedMonth, month, "month's"}, {2, carriedYear, 1, "year's"}}) {
        // An unnamed expense lowers the carried profit but not the statement's. With 1000 carried
        // and 50 of such expense, the statement must show 1050, which is 1000 plus the 50 in
        // debit.
        std::int64_t unnamed = 0;
        for (const QString& account : outsideIncome)
            unnamed += netWithoutCarry(account, year, from, month);
        if (income->units(col, netRow) != carried + unnamed)
            out.append(QStringLiteral("%1 %2: the %3 net profit %4, the carry-forwards put %5 on the year's profit, "
                                      "the accounts outside its lines %6")
                           .arg(monthName(year, month), kIncomeStatement, QString::fromLatin1(what),
                                moneyUnitsText(income->units(col, netRow)), moneyUnitsText(carried), moneyUnitsText(-unnamed)));
    }
    // The year close carried the year's profit: the undistributed profit
    // opens at last year's opening and the year's net profit (the income
    // statement's with the accounts outside its lines, checked above).
    if (m_yearProfit && month == 1) {
        // Column 5 is the year's opening on the right half. It is set against the opening of the
        // year before plus the profit that year carried.
        const std::int64_t carried = sheet->units(5, sheet->rowOf(3, QStringLiteral("未分配利润")));
        if (carried != m_yearProfit->first + m_yearProfit->second)
            out.append(QStringLiteral("%1: the year close carried %2 of undistributed profit, last year opened with %3 and made %4")
                           .arg(monthName(year, month), moneyUnitsText(carried), moneyUnitsText(m_yearProfit->first),
                                moneyUnitsText(m_yearProfit->second)));
    }
    m_yearProfit.reset();
    // Kept for January: this year's opening of undistributed profit and the profit carried over
    // its twelve months. An opening of 200 with 1000 made must open the next year at 1200.
    if (month == 12)
        m_yearProfit = {sheet->units(5, sheet->rowOf(3, QStringLiteral("未分配利润"))), carriedYear};

    // The cash-flow statement: every line what was allotted; the net
    // change of the month and of the year the change of cash and bank.
    const auto flows = compute(kCashFlowStatement, year, month, out);
    checkLines(kCashFlowStatement, *flows, year, month, out);
    const int changeRow = flows->rowOf(0, QStringLiteral("四、现金及现金等价物净增加额"));
    // Column 1 covers the month alone and column 2 January up to the month. Both are set against
    // the movement of the cash accounts, which does not depend on how vouchers were allotted to
    // items.
    for (const auto& [col, from, what] : {std::tuple{1, month, "month's"}, {2, 1, "year's"}}) {
        const std::int64_t change = cashChange(from, month);
        if (flows->units(col, changeRow) != change)
            out.append(QStringLiteral("%1 %2: the %3 net change %4, cash and bank changed by %5")
                           .arg(monthName(year, month), kCashFlowStatement, QString::fromLatin1(what),
                                moneyUnitsText(flows->units(col, changeRow)), moneyUnitsText(change)));
    }
    return out;
}

// Names the lines that were zero on both sides in every month checked so far, where agreement
// proves nothing. It has a meaning only after monthEnd has run.
QStringList StatementCheck::vacuousLines() const
{
    QStringList out;
    for (const auto& [line, held] : m_lineHeld)
        if (!held)
            out.append(line);
    return out;
}

// Lists what the month checks had to allow for, by statement, with id and code. It is empty until
// the first monthEnd has filled the sets.
QStringList StatementCheck::accountsOutsideTheLines() const
{
    QStringList out;
    for (const auto& [name, accounts] : m_outside)
        for (const QString& id : accounts)
            out.append(QStringLiteral("%1: %2 %3").arg(name, id, m_codeOf.count(id) ? m_codeOf.at(id) : QString()));
    return out;
}

// The leaf accounts (under `within`, all when empty) that no account
// function of the template names, itself or by a parent.
const std::set<QString>& StatementCheck::outside(const QString& name, const Page& page, const QString& within)
{
    // Worked out once for each statement name and then reused, so the page and limit of later
    // calls are not looked at. The map keeps its entries in place, so the reference handed out
    // stays valid when another statement is added.
    if (const auto it = m_outside.find(name); it != m_outside.end())
        return it->second;
    // XJLL terms are left out because their first argument is a cash-flow item such as 0101 and
    // not an account.
    std::set<QString> named;
    for (const auto& [key, cell] : page.book.sheet(0).cells())
        if (const auto terms = termsOf(cell.text))
            for (const Term& t : *terms)
                if (const auto it = m_byCode.find(t.args.value(0)); it != m_byCode.end() && t.function != u"XJLL")
                    named.insert(it->second.id);
    std::set<QString>& out = m_outside[name];
    // A leaf counts as named when the id of a named account begins its own id, so naming a parent
    // covers all the leaves under it.
    for (const QString& id : m_leaves)
        if (id.startsWith(within) && std::none_of(named.begin(), named.end(), [&](const QString& n) { return id.startsWith(n); }))
            out.insert(id);
    return out;
}

} // namespace ledra::year
