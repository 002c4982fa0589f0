/*
 * Turns result rows into the bytes of a comma-separated text file and builds the file's name.
 * exportText looks up each export field in the packet once, then writes the cells of every row
 * through cellText in that order. Fields and captions are parallel lists, so a change to one needs
 * the same change at the same position in the other.
 */
#include "modules/statistics/SalesExport.h"

#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"

#include <QtCore/QDate>

namespace ledra::statistics {

namespace {

QString cellText(const QVariant& v)
{
    // Decimals lose their trailing zeros here, and a date with a time keeps only the date.
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().normalized().toString();
    if (v.userType() == QMetaType::QDate || v.userType() == QMetaType::QDateTime)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

} // namespace

const QStringList& exportFields()
{
    static const QStringList f = {QStringLiteral("wh_mc"),    QStringLiteral("aCode"), QStringLiteral("GG"),   QStringLiteral("Type"),
                                  QStringLiteral("Unit_mc1"), QStringLiteral("Area"),  QStringLiteral("date"), QStringLiteral("Qty"),
                                  QStringLiteral("CBTotal"),  QStringLiteral("Total"), QStringLiteral("SID"),  QStringLiteral("billstyle")};
    return f;
}

const QStringList& exportCaptions()
{
    static const QStringList c = {QStringLiteral("商品全名"), QStringLiteral("商品编号"), QStringLiteral("规格"),
                                  QStringLiteral("型号"),     QStringLiteral("单位"),     QStringLiteral("产地"),
                                  QStringLiteral("日期"),     QStringLiteral("销售数量"), QStringLiteral("成本金额"),
                                  QStringLiteral("金额"),     QStringLiteral("ID号"),     QStringLiteral("单据类型")};
    return c;
}

bool validSystemId(const QString& id)
{
    // The number is read from the trimmed ID, but the checks below run on the ID as given, so a
    // tab at its end is refused.
    if (id.trimmed().isEmpty() || StrToIntSafe(id.trimmed()) == 0)
        return false;
    if (id.contains(QStringLiteral("..")))
        return false;
    for (QChar ch : id)
        if (ch.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(ch))
            return false;
    return true;
}

QString exportFileName(const QString& folder, const QString& systemId)
{
    // Joins the parts unchecked, so the ID has to pass validSystemId first; "12" gives
    // "/Sale12.TXT" after the folder.
    return folder + QStringLiteral("/Sale") + systemId + QStringLiteral(".TXT");
}

QByteArray exportText(const DataPacket& rows)
{
    // The empty first entry becomes the leading blank line once joined, and the "0" stands in the
    // column where rows carry their index from 1.
    QStringList lines{QString(), QStringLiteral("0,") + exportCaptions().join(u',')};
    QList<int> columns;
    for (const QString& f : exportFields())
        columns.append(rows.fieldIndex(f));
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QStringList cells{QString::number(r + 1)};
        // A field the packet lacks gives an empty cell, which keeps later cells under their
        // captions.
        for (int c : columns)
            cells.append(c < 0 ? QString() : cellText(rows.value(r, c)));
        lines.append(cells.join(u','));
    }
    return cp936::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace ledra::statistics
