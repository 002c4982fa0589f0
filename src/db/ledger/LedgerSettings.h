#pragma once

#include "db/engine/Connection.h"
#include "db/ledger/Calendar.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace ledra::db::ledger {

// What a voucher change needs to know of an account.
struct AccountFacts {
    bool usable = false; // exists, not deleted, a leaf, not sealed
    bool dept = false, partner = false, client = false, employee = false, project = false;
};

// Cash (attribute 1) and bank (attribute 2) accounts: a class given to an
// account holds for every account below it.
class CashClasses {
public:
    CashClasses() = default;
    explicit CashClasses(Connection& c);
    bool has(const QString& acid, int sx) const;
    // class 0 cash or bank, 1 cash, 2 bank
    bool inClass(const QString& acid, int cls) const { return cls == 0 ? has(acid, 1) || has(acid, 2) : has(acid, cls); }

private:
    QList<std::pair<QString, int>> m_rows;
};

// What the voucher writer reads besides the voucher itself: the calendar
// and the books' state, the option switches, the cash and bank classes,
// the voucher types, the stock accounts and the facts of the accounts its
// lines use. Each is read once, when first asked for, and kept with the
// connection for as long as its data stamp says that nothing was written
// in between: on SQLite across calls until another connection commits, or
// this one changes rows other than the writer's own or rolls back; on
// PostgreSQL for one transaction. A writer calls settle() after its own
// rows, so that they do not count as a change.
class LedgerSettings {
public:
    // The connection's settings, emptied first when the database may have
    // changed since they were settled.
    static LedgerSettings& of(Connection& c);
    // Takes the stamp after the caller's own writes.
    void settle();

    const Calendar& calendar();
    const BookState& books();
    bool option(int conid);
    const CashClasses& cashClasses();
    // The full name of a voucher type; none when the type does not exist.
    std::optional<QString> voucherTypeName(int type);
    // The stock accounts of the costing methods (xb_sp_pro.Pacid).
    const QStringList& stockAccounts();
    // The facts of the given accounts (an unknown one stays unusable).
    QHash<QString, AccountFacts> accounts(const QStringList& acids);

private:
    void clear();

    Connection* m_c = nullptr;
    std::optional<Connection::DataStamp> m_stamp;
    std::optional<Calendar> m_calendar;
    std::optional<BookState> m_books;
    QHash<int, bool> m_options;
    std::optional<CashClasses> m_cash;
    QHash<int, std::optional<QString>> m_types;
    std::optional<QStringList> m_stockAccounts;
    QHash<QString, AccountFacts> m_accounts;
};

} // namespace ledra::db::ledger
