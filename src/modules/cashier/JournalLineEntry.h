#pragma once

#include "modules/cashier/JournalBook.h"
#include "session/DataModuleServices.h"

namespace ledra::cashier {

// The values of a journal line in its entry dialog; amounts in money units.
struct JournalLineValues {
    QString date; // "yyyy-mm-dd"
    int serial = 0;
    qint64 voucherId = 0;
    QString contra, handlerId, handlerText, summary;
    qint64 debit = 0, credit = 0;
    QString settleType, settleNo, settleDate;
};

// The line entry of a cashier book without its dialog: the proposed date
// and serial number, the reading of a line, the checks and the save with
// the server's answers turned into their messages.
class JournalLineEntry {
public:
    JournalLineEntry(client::TdmClient& dm, int kind, bool openingItems, const DailyQueryCond& conditions);

    // The latest entry date of the period of the conditions' end (the
    // opening items: period 0), not before the conditions' start and after
    // the closing date; the period's first day when it has no line yet.
    QString defaultEntryDate();
    int nextSerial(const QString& date);
    // Reads a line; false (message 2212) when it is gone.
    bool loadLine(qint64 id, JournalLineValues& out);
    // The checks before a save: a serial number below 0 (2209), no amount
    // (2210), both amounts (2211).
    bool checkLine(const JournalLineValues& v);
    // Adds (id 0) or changes the line; a new line whose serial number is
    // taken or leaves a gap asks first (2199). True when saved.
    bool saveLine(qint64 id, const JournalLineValues& v);

private:
    int periodOf(const QString& date);

    client::TdmClient& m_dm;
    client::DataModuleServices m_services;
    int m_kind;
    bool m_openingItems;
    DailyQueryCond m_conditions;
};

} // namespace ledra::cashier
