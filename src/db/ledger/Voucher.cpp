/*
 * Amounts of scale 4 are brought to whole fen here, and the custom items of a line are tested and
 * selected. roundToFen applies roundedToFen to both sides of each line, then settles what is left
 * over. The two SQL builders return only text, so the statement that embeds it has to supply the
 * aliases h and s.
 */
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

qint64 roundedToFen(qint64 units)
{
    constexpr qint64 kFen = 100;
    const qint64 whole = units / kFen, rest = units % kFen;
    // Division truncates toward zero, so rest keeps the sign of units: 149 gives 100, 150 gives
    // 200 and -150 gives -200.
    return (whole + (rest >= kFen / 2 ? 1 : rest <= -kFen / 2 ? -1 : 0)) * kFen;
}

bool beyondHalfFen(qint64 units)
{
    return units > 50 || units < -50;
}

QString preparedEntryRoundsToAFenSql()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM pz_qsd f WHERE f.qdcode = h.qdcode AND (f.JF_Ttotal >= 50 OR f.JF_Ttotal <= -50 "
                          "OR f.DF_Ttotal >= 50 OR f.DF_Ttotal <= -50))");
}

void roundToFen(QList<VoucherLine>& lines)
{
    qint64 dr = 0, cr = 0;
    int drLines = 0, crLines = 0;
    for (const VoucherLine& l : lines) {
        dr += l.dr;
        cr += l.cr;
        drLines += l.dr != 0 ? 1 : 0;
        crLines += l.cr != 0 ? 1 : 0;
    }
    if (dr != cr)
        return;
    const bool onDebit = drLines >= crLines;
    qsizetype last = -1;
    qint64 difference = 0; // debit less credit after rounding
    for (qsizetype i = 0; i < lines.size(); ++i) {
        VoucherLine& l = lines[i];
        if ((onDebit ? l.dr : l.cr) != 0)
            last = i;
        l.dr = roundedToFen(l.dr);
        l.cr = roundedToFen(l.cr);
        difference += l.dr - l.cr;
    }
    // Debits 133, 133 and 134 against a credit of 400 round to 300 against 400; difference is
    // -100, so the last debit becomes 200.
    if (difference != 0 && last >= 0)
        (onDebit ? lines[last].dr : lines[last].cr) -= onDebit ? difference : -difference;
    lines.removeIf([](const VoucherLine& l) { return l.dr == 0 && l.cr == 0; });
}

QString customItemColumns()
{
    QString out;
    for (int k = 1; k <= kCustomItems; ++k)
        out += QStringLiteral(", COALESCE(s.zdyxm%1, %2)").arg(k).arg(k >= 11 && k <= 14 ? QStringLiteral("0") : QStringLiteral("''"));
    return out;
}

} // namespace ledra::db::ledger
