#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The lines of the saved vouchers of a date range in date order for the
// journal ("Pz_XSB"): a type (0 every type) and a number range narrow it;
// "Notes2" is the line's summary after the summary flags. The lines of a
// voucher come together; a red voucher's amounts come as stored.
struct JournalRange {
    QString from, to; // "yyyy-mm-dd", empty: no bound
    int type = 0;
    qint64 firstNumber = 0, lastNumber = 999999999;
    QString summaryFlags;
};
DataPacket voucherJournalRows(Connection& c, const JournalRange& range);

} // namespace ledra::db
