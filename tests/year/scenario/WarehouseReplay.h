#pragma once

// The warehouse's own stock as the warehouse bills 46-49 move it, written
// apart from the server: quantities per goods, store and batch, the serials
// of serial goods per store, and every bill's rows with their dates, so that
// a change, delete or red reversal can be tried first and the stock read as
// of any date of the year. Quantities in whole units.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace ledra::year {

class WarehouseReplay {
public:
    using Key = std::tuple<QString, QString, QString>; // goods, store, batch
    using SerialKey = std::pair<QString, QString>;     // goods, serial
    // A row of a warehouse bill: out of `store` (47, a transfer 48, an
    // assembly's part, usedType 1) or into it (46, an assembly's product,
    // usedType 2); a transfer brings it into `store2`.
    struct Row {
        QString goods, store, store2, batch;
        std::int64_t units = 0;
        int usedType = 1;
        QStringList serials;  // a serial goods' units
        qint64 sourceRow = 0; // the purchase's or sale's row it takes from (option 98)
    };
    struct Bill {
        qint64 dcode = 0;
        int billstyle = 0; // 46 in, 47 out, 48 transfer, 49 assembly
        QString date, number, partner;
        std::vector<Row> rows;
        qint64 red = 0; // its red reversal, 0 none
        QString redDate;
    };

    // Each is false, and moves nothing, when the stock would not hold it:
    // a row out of a store that does not hold it, a serial out of a store
    // it is not in or into stock while it is in it. A delete, a change and
    // a reversal take the bill's moves back first (what comes back before
    // what goes out); a change then moves its new rows as a new bill's.
    bool post(const Bill& bill);
    bool remove(qint64 dcode);
    bool change(qint64 dcode, const std::vector<Row>& rows);
    bool reverse(qint64 dcode, qint64 red, const QString& date);

    const std::vector<Bill>& bills() const { return m_bills; }
    const Bill* bill(qint64 dcode) const;
    std::int64_t held(const QString& goods, const QString& store, const QString& batch = {}) const;
    const std::map<Key, std::int64_t>& stock() const { return m_stock; }
    // (goods, serial) -> the store it is in.
    const std::map<SerialKey, QString>& serials() const { return m_serials; }
    // The units at the end of a date in a store ('' every store), over
    // every goods: the bills dated up to it, their reversals dated up to it.
    std::int64_t at(const QString& date, const QString& store) const;
    // What the moves dated from `from` to `to` ('' no bound) brought into a
    // store and took out of it (negative) per goods, as the stock's moves
    // stand: a reversal's are its original's turned, on the reversal's day.
    struct Moved {
        std::int64_t in = 0, out = 0;
    };
    std::map<QString, Moved> moved(const QString& from, const QString& to, const QString& store) const;

    // The warehouse-in or -out bills (46 / 47) dated from `from` to `to`
    // with their quantity as entered, a reversal's (under its own code)
    // negative: bill -> units.
    std::map<qint64, std::int64_t> billsBetween(int billstyle, const QString& from, const QString& to) const;
    // What the live bills' rows took from each purchase or sale row they
    // name (option 98), of the bills dated in a year ('' every year).
    std::map<qint64, std::int64_t> taken(const QString& year = {}) const;
    // The day the warehouse bills began to take rows of purchases and
    // sales (option 98 switched on), '' not yet.
    const QString& takesRowsSince() const { return m_takesRowsSince; }
    void takeRowsFrom(const QString& date) { m_takesRowsSince = date; }

    void merge(const WarehouseReplay& other);

private:
    struct Move {
        Key key;
        std::int64_t units = 0;
    };
    struct SerialMove {
        QString goods, serial, from, to; // '' from: into stock, '' to: out of it
    };
    static std::vector<Move> movesOf(int billstyle, const std::vector<Row>& rows);
    static std::vector<SerialMove> serialMovesOf(int billstyle, const std::vector<Row>& rows);
    // The moves of a new bill (each key's outs before its ins), or a bill's
    // moves taken back (all of them at once): false when a key would go below zero.
    bool moveStock(const std::vector<Move>& moves, bool back);
    bool moveSerials(const std::vector<SerialMove>& moves, bool back);
    // A bill's rows moved (back: taken back), stock and serials together, or nothing moved.
    bool moveBill(int billstyle, const std::vector<Row>& rows, bool back);
    Bill* live(qint64 dcode); // a bill not reversed, or none

    std::vector<Bill> m_bills; // in posting order
    std::map<Key, std::int64_t> m_stock;
    std::map<SerialKey, QString> m_serials;
    QString m_takesRowsSince;
};

} // namespace ledra::year
