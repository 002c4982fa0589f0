#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace ledra::db {

class Connection;
class ProcedureCall;

// The rules of the chart of accounts that every procedure storing an
// account holds to: the level lengths of the codes, the byte limits of the
// texts, the uses that keep an account from being deleted or getting
// sub-accounts, and the one way an account row is written.
namespace chart {

// A refusal: the negative "@prm_AppCode" and its text.
struct Refusal {
    int code = 0;
    QString message;
};
using Outcome = std::optional<Refusal>; // empty: accepted

// Refusal codes of the storing procedures.
constexpr int kBadInput = -1;      // a blank, too long or inconsistent entry
constexpr int kDuplicateCode = -2; // the code belongs to another account
constexpr int kWrongCode = -3;     // the code does not fit its level
constexpr int kNotFound = -101;    // no such account (or parent)
constexpr int kParentUsed = -5;    // the parent is a leaf with postings or openings

// The code lengths of levels 1..9 ("AcIDLength1".."AcIDLength9"); a level
// without a positive length does not exist, nor do the levels after it.
QList<int> levelLengths(Connection& c);
// "4-2-2-..." as the chart shows the nine values.
QString levelLengthsText(const QList<int>& lengths);
// The length of a code of account level `level` (1: first level under a
// class), 0 when the settings have no such level.
int codeLength(const QList<int>& lengths, int level);

// One account row as the procedures read it.
struct Account {
    QString id, parent, code, name, shortName, mnemonic, notes, direction, qtyUnit, projectClass;
    int lel = 0, child = 0, sysRow = 0, sealed = 0;
    int cashFlow = 0, department = 0, employee = 0, client = 0, supplier = 0, quantity = 0, project = 0, currency = 0, currencyId = 0,
        settlement = 0;
    qint64 rec = 0;
    bool isClass() const { return id.size() == 5; }
};
std::optional<Account> readAccount(Connection& c, const QString& id);
std::optional<Account> accountByCode(Connection& c, const QString& code);

// The stored fields an entry dialog sends (texts without their trailing
// blanks). The memo arrives as "@prm_Notes" or "@prm_BZ", the full name as
// "@prm_wh_mc" or "@prm_wh_mx"; a sealed flag that is not sent keeps the
// account's own.
struct Fields {
    QString name, shortName, code, notes, mnemonic, direction, qtyUnit, projectClass;
    int cashFlow = 0, department = 0, employee = 0, client = 0, supplier = 0, quantity = 0, project = 0, currency = 0, currencyId = 0,
        settlement = 0;
    std::optional<int> sealed;
};
Fields readFields(const ProcedureCall& call);
// Entry checks that need no parent: blanks, digits, byte limits, the
// number of auxiliary kinds, the unit, project class and currency.
Outcome checkFields(Connection& c, const Fields& f);
// The code of an account of `level` under `parent`: its length by the
// level settings, the parent's code at its head (below the first level),
// no other live account (but `self`) with it.
Outcome checkCode(Connection& c, const Account& parent, const QString& code, const QString& self = {});

// What keeps an account from getting sub-accounts: voucher lines, the
// voucher queue, bill rows and openings on it. Empty when none.
QString postingUse(Connection& c, const QString& id);
// Openings on the account itself (its opening columns or its auxiliary
// opening rows). Empty when none.
QString openingUse(Connection& c, const QString& id);
// Whether any account has what postingUse names (one row read per source).
bool chartHasPostings(Connection& c);
// Every account that postingUse would name, in one read.
QSet<QString> accountsWithPostings(Connection& c);

// Adds an account with the fields under the parent (a class or an
// account): checks, the new id, the parent's child count. The new id on
// success.
struct Inserted {
    Outcome refusal;
    QString id;
};
Inserted insertAccount(Connection& c, const QString& parentId, const Fields& f);
// Changes the account's fields (its code only while it has no
// sub-accounts; a system account keeps its direction).
Outcome updateAccount(Connection& c, const QString& id, const Fields& f);

// Writes a refusal (or acceptance) into "@prm_AppCode" / "@prm_ErrorMsg".
void answer(ProcedureCall& call, const Outcome& outcome);

// The live chart in code order, with the path names, for the list and
// picker procedures (one read).
struct Row {
    Account a;
    QString path;   // names from the first level down, joined by "-"
    QString mName;  // the project class's name
    QString wbName; // the currency's name
    QString cusSect;
    int wblId = 0;
};
struct Snapshot {
    QList<Row> rows; // classes included, in code order
    QHash<QString, qsizetype> byId;
};
// `where` (over the alias a, with its values) narrows the rows; the paths
// still name every level.
using Binds = QList<std::pair<QString, QVariant>>;
Snapshot loadChart(Connection& c, const QString& where = {}, const Binds& binds = {});
// A search text: the accounts whose code, name or mnemonic (ignoring case)
// equals it; when none of those `admits`, those where one of them begins
// with it.
QList<Row> searchChart(Connection& c, const QString& text, const std::function<bool(const Row&)>& admits);

// Account ids (with their branches) that a kind of account list admits:
// the account set's cash and bank classes, its key accounts of expenses,
// assets, liabilities ... Empty optional: every account.
std::optional<QStringList> branchesOfKind(Connection& c, int kind);
bool inBranches(const QString& id, const QStringList& branches);

} // namespace chart
} // namespace ledra::db
