#pragma once

// The financial statements of the year: at every month end the balance
// sheet, the income statement and the cash-flow statement of the shipped
// templates, computed through the report program's accounting functions
// (its ledger over the scenario's session, so the figures come from the
// real server as LedraReport computes them), checked against the replay:
// every line of an account function is the replay's sum of the accounts
// (or cash-flow items) it names; the balance sheet balances; the month's
// and the year's net profit is what the carry-forwards and the year close
// carried; the cash-flow statement's net change is the change of cash and
// bank. At the first month of the next year its openings are December's
// closing figures, line by line.
#include "scenario/YearScenario.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace ledra::year {

class StatementCheck {
public:
    explicit StatementCheck(YearScenario& scenario);
    ~StatementCheck();

    // Once after the set-up, as the set-up windows would leave the chart:
    // the accounts of the company's kind the year lacks (empty, under free
    // ids), the other expenses under the code the income statement names,
    // the cash and bank accounts marked for the cash flow, the cash-flow
    // items the statement names.
    void prepare();
    // After the month is booked (before its close): the month's vouchers
    // that move cash allotted to the cash-flow items, then the statements
    // computed for the month and checked. A line per difference, naming
    // the month, the template, the line and both figures.
    QStringList monthEnd(int year, int month);
    // The lines whose accounts or items never held anything in the year
    // ("template: caption column"), and the year's accounts with a balance
    // that no line of the balance sheet names.
    QStringList vacuousLines() const;
    QStringList accountsOutsideTheLines() const;

private:
    struct Account {
        QString id;
        bool debit = true;
    };
    struct Page;
    void completeChart();
    void addCashFlowItems();
    void allotCashFlows(int year, int month, QStringList& out);
    std::unique_ptr<Page> compute(const QString& name, int year, int month, QStringList& out);
    // The replay's figure of one account function of the templates.
    std::int64_t replayValue(const QString& function, const QStringList& args, int year, int month) const;
    std::int64_t balanceOf(const QString& acid, int month, bool opening) const; // debit less credit
    std::int64_t netWithoutCarry(const QString& acid, int year, int fromMonth, int toMonth) const;
    std::int64_t cashChange(int fromMonth, int toMonth) const;
    const std::set<QString>& outside(const QString& name, const Page& page, const QString& within);
    void checkLines(const QString& name, const Page& page, int year, int month, QStringList& out);

    YearScenario& m_s;
    struct Ledger;
    std::unique_ptr<Ledger> m_ledger;
    std::map<QString, Account> m_byCode; // the chart by code
    QStringList m_cashAccounts;          // marked for the cash flow
    std::map<QString, qint64> m_items;   // cash-flow item code -> id
    // What the check allotted: (year, month, item code, inflow) -> amount.
    std::map<std::tuple<int, int, QString, bool>, std::int64_t> m_allotted;
    // December's balance sheet, line by line, for the next year's openings.
    std::map<std::pair<int, int>, std::int64_t> m_closing;
    std::map<QString, bool> m_lineHeld;  // per line: held a figure once
    std::map<QString, QString> m_codeOf; // the chart: id -> code
    QStringList m_leaves;                // the leaf accounts' ids
    // Per template, the leaf accounts no line names.
    std::map<QString, std::set<QString>> m_outside;
    // December's undistributed profit at the year's opening and the year's
    // net profit, for what the year close carries.
    std::optional<std::pair<std::int64_t, std::int64_t>> m_yearProfit;
};

} // namespace ledra::year
