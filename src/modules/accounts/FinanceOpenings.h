#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// The five opening amounts of an account or of one of its auxiliary rows,
// in one currency: this year's debit and credit before the opening
// period, the opening as a debit and a credit part, the carried P&L.
struct OpeningAmounts {
    double debit = 0, credit = 0, openingDebit = 0, openingCredit = 0, profitLoss = 0;
    // The opening on the account's side, and the year's opening before the
    // accumulations.
    double opening(bool debitSide) const { return debitSide ? openingDebit - openingCredit : openingCredit - openingDebit; }
    double yearOpening(bool debitSide) const { return opening(debitSide) - (debitSide ? debit - credit : credit - debit); }
};

// One account's row of the openings window ("Pz_HQ_QCdata" 'R').
struct OpeningRow {
    QString dataid, code, name, direction, projectClass, currencyName, currencySymbol;
    int child = 0, level = 1;
    OpeningAmounts local, foreign;
    std::array<bool, 6> auxiliary{}; // department, supplier, employee, client, project, quantity
    bool foreignCurrency = false;
    bool debitSide() const { return direction.trimmed() == u"d"; }
    // "000000": no auxiliary items; a "1" for each kind in the order above.
    QString auxiliaryMask() const;
    int auxiliaryCount() const { return int(auxiliaryMask().count(u'1')); }
};

// The opening trial balance of the loaded rows: debit less credit of the
// leaves of each class at the opening and at the year's start, and the
// year's accumulated debits and credits.
struct OpeningTrialBalance {
    double assets = 0, liabilities = 0, equity = 0, cost = 0;
    double yearAssets = 0, yearLiabilities = 0, yearEquity = 0, yearCost = 0;
    double debit = 0, credit = 0;
    double difference() const { return assets + cost + liabilities + equity; }
    double yearDifference() const { return yearAssets + yearCost + yearLiabilities + yearEquity; }
    bool balanced() const;
};

// One line of the check against the business side ("PZ_JC_QcKz" 'R').
struct OpeningCheckLine {
    int kind = 0; // 1 fixed assets ... 10 outsourced work
    double business = 0, finance = 0, businessDifference = 0, financeDifference = 0;
};

// The finance openings of the chart: the rows, the trial balance, the
// check against the business openings and bringing them into line.
class FinanceOpenings {
public:
    explicit FinanceOpenings(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // "R": false (after the result code's message) when refused.
    bool load();
    const QList<OpeningRow>& rows() const { return m_rows; }
    bool booksOpened() const;
    OpeningTrialBalance trialBalance() const;

    // The business check; nullopt with the message when refused.
    std::optional<QList<OpeningCheckLine>> readCheck(QString& message) const;
    // Whether receivables, payables, stock or consigned-out goods differ.
    static bool businessChanged(const QList<OpeningCheckLine>& lines);
    // "W": the group's finance openings (1 fixed assets, 2 receivables and
    // payables, 3 goods) from the business side; empty, or why not.
    QString takeBusinessOpenings(int group) const;
    // Whether the estimated payables account holds openings.
    bool estimatedPayablesHaveAmounts() const;
    // The question asked before bringing the openings into line.
    QString syncQuestion() const;

    // A leaf without auxiliary items ("W"): the opening on its side.
    bool saveAccountOpening(const QString& dataid, const OpeningAmounts& local, double opening, const OpeningAmounts& foreign,
                            double foreignOpening) const;

private:
    client::TdmClient& m_dm;
    QList<OpeningRow> m_rows;
};

// One auxiliary opening row ("Pz_HQ_QCdata" 'P').
struct AuxOpeningRow {
    int id = 0;                   // hsdataid; 0 for a new row
    std::array<QString, 5> ids;   // department, supplier, employee, client, project
    std::array<QString, 5> names; // their names
    double qty = 0;
    OpeningAmounts local, foreign;
};

// The account kept by auxiliary items and its rows.
struct AuxAccount {
    QString dataid, name, direction, mask, projectClass, currencyName, currencySymbol;
    bool foreignCurrency = false;
    bool debitSide() const { return direction.trimmed() == u"d"; }
    bool uses(int position) const { return position >= 0 && position < mask.size() && mask.at(position) == u'1'; }
};

class AuxOpenings {
public:
    AuxOpenings(client::TdmClient& dm, AuxAccount account)
        : m_dm(dm)
        , m_account(std::move(account))
    {
    }
    const AuxAccount& account() const { return m_account; }
    bool load();
    const QList<AuxOpeningRow>& rows() const { return m_rows; }
    AuxOpeningRow total() const;
    // "D": empty, or the procedure's message.
    QString remove(int row) const;

private:
    client::TdmClient& m_dm;
    AuxAccount m_account;
    QList<AuxOpeningRow> m_rows;
};

// The entry of one auxiliary row as typed: checked, then stored ("I" / "U").
struct AuxRowEntry {
    QString qty, opening, debit, credit, profitLoss;
    QString wOpening, wDebit, wCredit, wProfitLoss;
    std::array<QString, 5> ids;
};
// Which entry field a refusal names (the window puts the focus there).
enum class AuxRowField {
    None,
    Department,
    Supplier,
    Employee,
    Client,
    Project,
    Qty,
    Opening,
    Debit,
    Credit,
    ProfitLoss,
    WOpening,
    WDebit,
    WCredit,
    WProfitLoss
};
struct AuxRowRefusal {
    AuxRowField field = AuxRowField::None;
    QString message;
};
// Checks the entry and stores it; a refusal (entry or server) names its
// field and message, nothing stored.
std::optional<AuxRowRefusal> saveAuxRow(client::TdmClient& dm, const AuxAccount& account, int rowId, const AuxRowEntry& entry);

// Income and expense accounts (by their class) carry only the P&L.
bool isProfitLossAccount(client::TdmClient& dm, const QString& dataid);

} // namespace ledra::accounts
