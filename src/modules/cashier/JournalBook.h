#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include "session/DataModuleServices.h"

namespace ledra::client {
class TdmClient;
}

namespace ledra::cashier {

// The query conditions of a cashier book.
struct DailyQueryCond {
    QString subjectId, subjectCode, subjectName;
    QString startDate, endDate; // "yyyy-mm-dd"
    int inState = 2;            // 0 reconciled, 1 open, 2 all
    int rangeType = 0;          // 0 periods, 1 settlement dates, 2 days outstanding
    QString rangeStart, rangeEnd;
    QString settleType, settleNoFrom, settleNoTo;
    qint64 startTotal = 0, endTotal = 0; // money units
    int direction = 2;                   // 0 debit, 1 credit, 2 both
};

// One line of a book as "N_HQ_Rjzlb" gives it; amounts in money units.
struct JournalLine {
    qint64 id = 0, voucherId = 0;
    QString date, settleDate, mark, summary, voucherNo, contra, settleTypeName, settleNo, handlerId, handlerName;
    int serial = 0, period = 0;
    bool reconciled = false;
    qint64 debit = 0, credit = 0;
};

// A row of the journal's grid: a line, the day's total after a day's
// lines ("本日合计") or the closing total ("合计", without a number).
struct JournalRow {
    enum class Kind { Line, DayTotal, Total };
    Kind kind = Kind::Line;
    int number = 0; // the grid's row number; 0 on the closing row
    int line = -1;  // the line's position for a line row
    qint64 debit = 0, credit = 0;
    qint64 balance = 0; // the running balance after the row
};

// The parameter names of a line change ("N_XG_RjzNew", "N_XG_Rjz") in order.
QStringList lineChangeParameters();

// The money text of the journal's cells ("0.00"), blank for 0 unless asked.
QString journalMoney(qint64 units, bool showZero = false);

// One cashier book of one account over the conditions (kind 0 cash, 1 bank
// journal, 2 statement; the opening items of a bank book with the flag):
// the balance before the range, the lines, and the grid's rows with a
// running balance (kinds 0 and 1 move by debit − credit, the statement by
// credit − debit); the opening items have no day rows, no balance and no
// closing row.
class JournalBook {
public:
    JournalBook(client::TdmClient& dm, int kind, bool openingItems = false);

    void load(const DailyQueryCond& conditions);
    const QList<JournalLine>& lines() const { return m_lines; }
    qint64 priorBalance() const { return m_prior; }
    QList<JournalRow> rows() const;

    // Deletes a line after the window's checks and question: a reconciled
    // line and one of a closed day are refused with their messages.
    bool removeLine(int line);

private:
    client::TdmClient& m_dm;
    client::DataModuleServices m_services;
    int m_kind;
    bool m_openingItems;
    DailyQueryCond m_conditions;
    qint64 m_prior = 0;
    QList<JournalLine> m_lines;
};

} // namespace ledra::cashier
