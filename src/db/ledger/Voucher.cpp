#include "db/ledger/Voucher.h"

namespace ledra::db::ledger {

bool VoucherLine::hasCustom() const
{
    for (const QVariant& v : custom) {
        if (v.isNull())
            continue;
        if (v.metaType().id() == QMetaType::QString ? !v.toString().isEmpty() : v.toLongLong() != 0)
            return true;
    }
    return false;
}

} // namespace ledra::db::ledger
