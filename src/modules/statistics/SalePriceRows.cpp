#include "modules/statistics/SalePriceRows.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "modules/statistics/StatisticsRates.h"

#include <cmath>

namespace ledra::statistics {

namespace {

QString text4(double v)
{
    return RoundTo4Str(v);
}

} // namespace

DataPacket salePriceRows(const DataPacket& main, const DataPacket& lines, bool byCustomer)
{
    QList<FieldInfo> fields{{QStringLiteral("ACODE"), FieldType::String, 50}, {QStringLiteral("wh_mc"), FieldType::String, 66}};
    if (!byCustomer)
        fields += {{QStringLiteral("GG"), FieldType::String, 20},
                   {QStringLiteral("TYPE"), FieldType::String, 20},
                   {QStringLiteral("AREA"), FieldType::String, 30}};
    for (const char* name : {"date1", "qty1", "price1", "date2", "qty2", "price2", "qty3", "total3", "avg3"})
        fields.append({QString::fromLatin1(name), FieldType::String, 30});
    DataPacket out(fields);
    const int id = main.fieldIndex(u"dataid");
    const int key = lines.fieldIndex(byCustomer ? u"dcid" : u"scid"), qty = lines.fieldIndex(u"Qty"), price = lines.fieldIndex(u"agiPrice"),
              date = lines.fieldIndex(u"Date");
    for (qsizetype r = 0; r < main.rowCount(); ++r) {
        QVariantList cells{main.value(r, main.fieldIndex(u"ACODE")), main.value(r, main.fieldIndex(u"wh_mc"))};
        if (!byCustomer)
            cells << main.value(r, main.fieldIndex(u"GG")) << main.value(r, main.fieldIndex(u"TYPE"))
                  << main.value(r, main.fieldIndex(u"AREA"));
        const QString own = main.value(r, id).toString();
        qsizetype first = -1, last = -1;
        double sold = 0, amount = 0;
        for (qsizetype l = 0; l < lines.rowCount(); ++l) {
            if (lines.value(l, key).toString() != own)
                continue;
            if (first < 0)
                first = l;
            last = l;
            const double q = -cellNumber(lines.value(l, qty)); // stored with the stock's sign
            sold += q;
            amount += q * cellNumber(lines.value(l, price));
        }
        if (first < 0) {
            cells << QString() << QStringLiteral("0") << QString() << QString() << QStringLiteral("0") << QString() << QStringLiteral("0")
                  << QStringLiteral("0") << QString();
        } else {
            for (qsizetype l : {first, last})
                cells << lines.value(l, date).toString() << text4(std::abs(cellNumber(lines.value(l, qty))))
                      << text4(cellNumber(lines.value(l, price)));
            cells << text4(sold) << text4(amount) << (sold == 0 ? QString() : text4(amount / sold));
        }
        out.appendRow(cells);
    }
    return out;
}

} // namespace ledra::statistics
