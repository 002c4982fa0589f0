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

QString customItemColumns()
{
    QString out;
    for (int k = 1; k <= kCustomItems; ++k)
        out += QStringLiteral(", COALESCE(s.zdyxm%1, %2)").arg(k).arg(k >= 11 && k <= 14 ? QStringLiteral("0") : QStringLiteral("''"));
    return out;
}

} // namespace ledra::db::ledger
