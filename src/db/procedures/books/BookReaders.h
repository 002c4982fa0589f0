#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/ledger/Balances.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ledra::db {
class Connection;
}

// What the account books' readers and the auxiliary books' readers share.
namespace ledra::db::books {

// A reader several book windows share: the caller needs any one of their
// functions (the first is named when none is held).
CallRight anyBookRight(const ProcedureCall& call, const QList<int>& functions);

// With option 61 every book counts posted vouchers only.
ledger::Layers bookLayers(Connection& c, bool withUnposted);

// The accounts of a book's list in chart order with the columns the
// windows' account list reads. from: the first id ("00000" or '' all);
// to: the last (an id that is no account: to the end), its sub-accounts
// included. keep decides per row (level, leaf, id).
using KeepAccount = std::function<bool(int level, bool leaf, const QString& id)>;
DataPacket accountList(Connection& c, const QString& from, const QString& to, const KeepAccount& keep);

// The counted lines of D(acid) dated from..to in (date, type, number,
// line) order, with what the summary and the books show and the line's
// four items; narrowed to the items given (each a prefix).
DataPacket accountLines(Connection& c, const QString& acid, const QDate& from, const QDate& to, ledger::Layers layers,
                        const ledger::AuxFilter& items);

} // namespace ledra::db::books
