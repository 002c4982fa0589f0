#pragma once

#include "common/cashier/BankSides.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ledra::cashier {

// One line of the bank journal or of the bank's statement as the
// reconciliation window holds it: its mark ("" open, "自" matched
// automatically, "√" selected by hand, "手" matched by hand, or the mark
// of a reconciled line), its amounts in money units (scale 4) and the
// settlement texts the conditions compare.
struct BankLine {
    qint64 id = 0;
    QString mark;
    qint64 debit = 0, credit = 0;
    QString settleDate, settleType, settleNo;
    QString summary, checkedOn; // the reconciliation date of a reconciled line
    bool reconciled = false;
};

// The conditions of the automatic matching, as bits.
enum MatchCondition : unsigned {
    kMatchAmount = 1,
    kMatchSettleDate = 2,
    kMatchSettleType = 4,
    kMatchSettleNo = 8,
};

inline const QString kAutoMark = QStringLiteral("自");
inline const QString kPickedMark = QStringLiteral("√");
inline const QString kHandMark = QStringLiteral("手");

// The two sides of a line: a negative amount counts on the other side.
inline Sides sidesOf(const BankLine& line)
{
    return sidesOf(line.debit, line.credit);
}

// A matched pair: the positions in the two lists.
struct MatchedPair {
    int journal = 0, statement = 0;
};

// The automatic matching: each open journal line (blank mark), in list
// order, takes the first open statement line that passes every condition
// set in `conditions` (the amount: the statement's debit side equals the
// journal's credit side and its credit side the journal's debit side; the
// settlement texts equal), one to one. Both lines get the mark "自".
// `scanned` runs after each open journal line was set against the statement.
QList<MatchedPair> matchAutomatically(QList<BankLine>& journal, QList<BankLine>& statement, unsigned conditions,
                                      const std::function<void()>& scanned = {});

// The totals of the lines with a mark: the journal's and the statement's
// debit and credit sides.
struct MarkedTotals {
    qint64 journalDebit = 0, journalCredit = 0, statementDebit = 0, statementCredit = 0;
    bool allZero() const { return journalDebit == 0 && journalCredit == 0 && statementDebit == 0 && statementCredit == 0; }
    // The journal's debit meets the statement's credit and the other way round.
    bool balanced() const { return journalDebit == statementCredit && journalCredit == statementDebit; }
};
MarkedTotals sumMarkedLines(const QList<BankLine>& journal, const QList<BankLine>& statement, const QString& mark);

} // namespace ledra::cashier
