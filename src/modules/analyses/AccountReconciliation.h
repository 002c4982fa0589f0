#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The account reconciliation ("科目明细往来对账") without a window: one
// account's lines of a date range from "Pz_AtypeWldz" with the balance
// before the range, arranged in one of four orders with the running
// balance and, in group order, each group's balance; a line's group
// stored through "Pz_Save_wldzzuid".
namespace ledra::client {
class TdmClient;
}

namespace ledra::analyses {

struct ReconciliationLine {
    qint64 dcode = 0, lineId = 0;
    QString date, number, notes, tableTag;
    int group = 0;                                // 0 none
    bool red = false;                             // a red reversal: its amounts shown negated
    qint64 increase = 0, decrease = 0, total = 0; // money units, as read
};

struct ReconciliationRow {
    ReconciliationLine line;
    qint64 shownIncrease = 0, shownDecrease = 0; // negated on a red reversal
    qint64 balance = 0;
    bool showsGroupBalance = false; // the last line of its group, in group order
    qint64 groupBalance = 0;
    int band = -1; // group order: 0, 1, 0, ... by group; -1 no group
};

enum class ReconciliationOrder { Entry = 1, Date = 2, Group = 3, Amount = 4 };

// The rows of the lines in the order, from the opening (signed on the
// account's side).
QList<ReconciliationRow> reconciliationRows(const QList<ReconciliationLine>& lines, ReconciliationOrder order, qint64 opening);

class AccountReconciliation {
public:
    // scope: 0 posted vouchers, 1 all, 2 unposted; dates "yyyy-mm-dd".
    AccountReconciliation(client::TdmClient& dm, QString acid, int scope, QString startDate, QString endDate);
    // "Pz_AtypeWldz"; false when the server refused.
    bool read();
    void arrange(ReconciliationOrder order);
    ReconciliationOrder order() const { return m_order; }
    const QList<ReconciliationRow>& rows() const { return m_rows; }
    // The balance before the range on the account's side; its label text.
    qint64 opening() const { return m_opening; }
    QString openingText() const;
    // The group of row r (0-based; blank = 0) stored and the lines read
    // again; false when the server refused.
    bool setGroup(int row, const QString& text);

private:
    client::TdmClient& m_dm;
    QString m_acid, m_start, m_end;
    int m_scope;
    ReconciliationOrder m_order = ReconciliationOrder::Entry;
    QList<ReconciliationLine> m_lines;
    QList<ReconciliationRow> m_rows;
    qint64 m_opening = 0;
};

inline const QString kNoLinesInRange = QStringLiteral("这段时间无任何往来!");

} // namespace ledra::analyses
