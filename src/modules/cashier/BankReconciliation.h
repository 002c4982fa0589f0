#pragma once

#include "modules/cashier/BankMatching.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class DataModuleCalls;
}

namespace ledra::cashier {

// The reconciliation of one bank account as its window works it: the
// journal's and the statement's lines ("N_HQ_JC_Mx"), the automatic and
// the manual matching with their pending marks on the server ("N_JC_YH"),
// the save on the check date, the discard and the cancellation of a range.
class BankReconciliation {
public:
    BankReconciliation(forms::DataModuleCalls& dm, const QString& accountId, const QDate& checkDate);

    // Returns the marks pending from an earlier opening to open (as the
    // window does when it opens) and reads both lists.
    void open(bool withReconciled = false);
    void load(bool withReconciled);
    // The account and the date the marks are made and saved on.
    void setAccount(const QString& accountId) { m_account = accountId; }
    void setCheckDate(const QDate& date) { m_checkDate = date; }
    QList<BankLine>& journal() { return m_journal; }
    QList<BankLine>& statement() { return m_statement; }

    // The automatic matching under the conditions; the pairs found are
    // marked pending on the server. False when nothing carries the mark.
    bool matchAutomatically(unsigned conditions, const std::function<void()>& scanned = {});
    // Picks or unpicks a line by hand (1 the journal, 2 the statement):
    // false when the server refuses or the line carries another mark.
    bool toggle(int list, int row);
    // The manual check: the picked lines become "手" when they balance.
    MarkedTotals checkByHand();
    bool balanced() const { return m_balanced; }
    // Saves the pending marks as reconciled on the check date (only a
    // balanced result); the server's code.
    int save();
    int discard();
    // Opens again the lines reconciled from..to; the server's code (-1 none).
    int cancel(const QDate& from, const QDate& to);

private:
    int reconcile(int type, int state, int automatic, qint64 id, const QString& date, const QString& end = {});

    forms::DataModuleCalls& m_dm;
    QString m_account;
    QDate m_checkDate;
    QList<BankLine> m_journal, m_statement;
    bool m_balanced = false;
};

// The balance adjustment statement of a bank account at a date
// ("N_HQ_YHwl"): its rows and whether the two adjusted balances agree.
struct AdjustmentRow {
    QString companyItem;
    qint64 companyAmount = 0;
    QString bankItem;
    qint64 bankAmount = 0;
};
struct AdjustmentStatement {
    QList<AdjustmentRow> rows;
    bool balanced() const { return rows.isEmpty() || rows.last().companyAmount == rows.last().bankAmount; }
};
AdjustmentStatement loadAdjustmentStatement(forms::DataModuleCalls& dm, const QString& accountId, const QDate& endDate);

} // namespace ledra::cashier
