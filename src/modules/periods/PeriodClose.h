#pragma once

#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

// The month end and the year end without their windows. The periods live
// in system values the server's procedures move ("JxcPeriod" and
// "EndState" the trade side, "Period" and "CheckOut12" the accounting);
// these classes gate, call and report. Every message goes through ShowMsg.

// The trade side: the period-end close (carry-forward then close), the
// carry-forward alone, its undo and the reopen of the previous period.
// The steps of a month end in their order, and what December's year end
// does in their place; the close windows show them.
const QStringList& monthEndSteps();

class TradeClose {
public:
    explicit TradeClose(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // The gates, read when a window is asked for: false after the refusal.
    bool mayCarryForward();
    bool mayUndoCarryForward();
    // "当前进销存期间:" and the trade period (at most 12).
    QString periodLabel();

    // OK of the period-end close: true when the period closed. In the
    // year's last trade period the year end takes its place: the cost is
    // carried forward (unless it was) and the next steps are named, since
    // the trade period does not move on before the year close.
    bool closeMonth();
    // Whether the trade period is the year's last (December).
    bool atYearEnd();
    // OK of the carry-forward window: true when carried forward.
    bool carryForward();
    // OK of the undo window: true when undone.
    bool undoCarryForward();
    // OK of the reopen window ("同时将结转本期成本产生的记账凭证删除" ticked or
    // not): true when the window closes.
    bool reopen(bool deleteVouchers);

private:
    bool carry();
    client::TdmClient& m_dm;
};

// The accounting close ('C') and its reopen ('U').
class AccountingClose {
public:
    AccountingClose(client::TdmClient& dm, QChar mode)
        : m_dm(dm)
        , m_mode(mode.toUpper())
    {
    }

    // The gate of both modes: false after "必须开账后才能使用此功能。".
    static bool mayOpen(client::TdmClient& dm);

    struct Texts {
        QString caption;
        QStringList labels;            // RecordLabel1 to RecordLabel5
        bool remindersVisible = false; // RecordLabel4 and 5, in red
    };
    Texts texts();

    // OK: true when the window closes (after the close routine, whatever
    // it reported), false after a refusal of the window's own checks.
    bool ok();
    // Opens the year close after December's close (the entry "ShowYearClose").
    std::function<void()> openYearClose;

private:
    void closeRoutine();
    client::TdmClient& m_dm;
    QChar m_mode;
};

// The year close: the backup first, then "X_NJC".
class YearClose {
public:
    explicit YearClose(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // false after "系统没有开账，不能使用年结存功能。".
    static bool mayOpen(client::TdmClient& dm);
    QString backupName(const QDateTime& now);

    // Start: true when the year is closed (the program then ends). With
    // `deleteRetired` the records marked deleted of the base lists go too.
    // The session's log-in date moves to the new year's first period (the
    // old year's date would refuse the new year's work until a new log-in).
    bool start(bool deleteRetired);
    // The backup button: the backup window, or the refusal without its right.
    void backup();

    // Ends the program after a year close (the usual question is not asked).
    std::function<void()> endProgram;
    // Opens the backup window (the entry "ShowBackup").
    std::function<void()> openBackup;
    // The time the backup is named by.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    bool backUp();
    // The new year's first period's first day as the log-in date; the
    // date, empty when it did not move.
    QString moveLogInDateToNewYear();
    client::TdmClient& m_dm;
};

// The base lists whose records marked deleted the year close may clear, in
// the order it clears them.
const QStringList& retiredBaseTables();

} // namespace ledra::periods
