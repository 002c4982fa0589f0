#pragma once

// The cashier's side of the year: the cash journal and the bank journal
// with their receipts and payments, a line changed or deleted now and
// then, the days closed at each month's end; and the journals' own replay,
// kept apart from the server's cashier code, against which the month check
// reads each journal's balance and the month's fund status.
#include "AreaHands.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace ledra::year {

// The journals as the replay keeps them: per book (0 cash, 1 bank) and
// account the opening and every line, and the bank's statement (2); a
// balance is the opening plus the debits less the credits of the lines up
// to a date (the statement's the credits less the debits, the bank's view).
class CashierReplay {
public:
    struct Line {
        qint64 id = 0;
        int book = 0;
        QString account, date;
        int serial = 0;
        std::int64_t debit = 0, credit = 0;
        QString reconciled; // the date a bank line was reconciled on ('' open)
        qint64 voucher = 0; // the saved voucher the line is tied to (its money on the line's account)
    };
    struct Movement {
        std::int64_t opening = 0, debit = 0, credit = 0, closing = 0;
    };
    void open(int book, const QString& account, std::int64_t opening) { m_openings[{book, account}] = opening; }
    void add(const Line& line) { m_lines.push_back(line); }
    // A line by its book and id (each book numbers its own lines).
    Line* line(int book, qint64 id);
    void remove(int book, qint64 id);
    std::int64_t balance(int book, const QString& account, const QString& date) const;
    // The lines dated from..to (inclusive), with the balance before them.
    Movement movement(int book, const QString& account, const QString& from, const QString& to) const;
    // A bank account's adjustment statement at a date: the journal's balance
    // with what the bank received and paid and the company not, the
    // statement's with what the company received and paid and the bank not
    // (the lines open at the date), each last the adjusted balance.
    struct Adjustment {
        std::array<std::int64_t, 4> company{}, bank{};
    };
    Adjustment adjustment(const QString& account, const QString& date) const;
    const std::map<std::pair<int, QString>, std::int64_t>& openings() const { return m_openings; }
    std::vector<Line>& lines() { return m_lines; }
    const std::vector<Line>& lines() const { return m_lines; }

private:
    std::map<std::pair<int, QString>, std::int64_t> m_openings;
    std::vector<Line> m_lines;
};

class CashierClerk {
public:
    CashierClerk(AreaHands hands, unsigned seed);
    // The bank accounts in the chart, the cash and bank classes, the
    // cashier started in period 1 with the journals' openings.
    void setUp();
    // The month's receipts and payments of each journal (`lines` in all).
    void month(int year, int month, int lines);
    // A line the cashier enters for money moved elsewhere (the wages paid),
    // tied to the saved voucher that moved it when there is one.
    void enter(int book, const QString& account, const QString& date, std::int64_t debit, std::int64_t credit, const QString& other,
               qint64 voucher = 0);
    // The bank's statement of the month and its reconciliation with the
    // bank journals: a bank line of the month reaches the statement on its
    // day, one after the 25th on the next month's second day; the bank's
    // charge of the month's end reaches the journal on the next month's
    // third day; every pair on the statement reconciled on the month's end.
    void reconcile(int year, int month);
    // The days closed up to the month's end.
    void closeDays(const QString& date);
    // Each journal's balance at the month's end ("N_HQ_SFWL") and the
    // month's fund status ("N_HQ_ZJZKB") against the replay.
    void compare(int year, int month, QStringList& out);

    // scenario/CashierEvents.cpp
    // The month's reconciliation undone ("N_JC_YH" 4 over its day): its
    // pairs wait for the next month's.
    void undoReconciliation(const QString& end);
    // The bank journals' and statements' lines of the month as the journal
    // lists them ("N_HQ_Rjzlb"): day, number, amounts, the voucher each is
    // tied to and whether and when it was reconciled.
    void compareLines(const QString& from, const QString& to, QStringList& out);

    static const QString kBank, kSecondBank;
    const CashierReplay& replay() const { return m_replay; }

private:
    // "N_JC_YH" over every line of a day range: 3 saves the marks (state 1)
    // on `date`, 4 opens again the lines reconciled on it (state 0).
    int reconciliationCall(int type, int state, const QString& date);
    bool saveLine(int mode, CashierReplay::Line& line, const QString& other);
    void editOne(const QString& from, const QString& to);
    int nextSerial(int book, const QString& date) { return ++m_serials[{book, date}]; }
    void fault(const QString& text) { m_h.faults.append(text); }

    AreaHands m_h;
    std::mt19937 m_random;
    CashierReplay m_replay;
    std::map<std::pair<int, QString>, int> m_serials;
    // Bank journal lines waiting for their statement line, bank charges
    // waiting for their journal line: (book, id) of the line waiting.
    std::vector<std::pair<int, qint64>> m_waiting;
    std::vector<std::pair<qint64, qint64>> m_pairs;      // (journal, statement) of the month, to reconcile
    std::set<std::pair<int, qint64>> m_paired;           // bank lines with their other side
    std::vector<std::pair<qint64, qint64>> m_reconciled; // the pairs the last save reconciled
    bool mark(int book, qint64 id, const QString& date);
};

} // namespace ledra::year
