/*
 * Builds one output row for each row of main by scanning all of lines for the matching id. The
 * scan remembers the first and last match and sums quantity and amount on the way. Lowest and
 * highest price are taken purely from position, so lines must arrive sorted by ascending price.
 * Figures leave as text, and cells are appended in the same order as the fields declared at the
 * top.
 */
#include "modules/statistics/SalePriceRows.h"

#include "common/numeric/DecimalCell.h"

namespace ledra::statistics {

namespace {

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// A figure at 4 decimals in its shortest form ("5", "0.3").
QString text4(const Decimal& v)
{
    return v.rescaled(4).normalized().toString();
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
    // The column that links a line to its main row depends on the grouping; ids are compared as
    // text.
    const int key = lines.fieldIndex(byCustomer ? u"dcid" : u"scid"), qty = lines.fieldIndex(u"Qty"), price = lines.fieldIndex(u"agiPrice"),
              date = lines.fieldIndex(u"Date");
    for (qsizetype r = 0; r < main.rowCount(); ++r) {
        QVariantList cells{main.value(r, main.fieldIndex(u"ACODE")), main.value(r, main.fieldIndex(u"wh_mc"))};
        if (!byCustomer)
            cells << main.value(r, main.fieldIndex(u"GG")) << main.value(r, main.fieldIndex(u"TYPE"))
                  << main.value(r, main.fieldIndex(u"AREA"));
        const QString own = main.value(r, id).toString();
        qsizetype first = -1, last = -1;
        Decimal sold(0, Q), amount(0, M);
        for (qsizetype l = 0; l < lines.rowCount(); ++l) {
            if (lines.value(l, key).toString() != own)
                continue;
            if (first < 0)
                first = l;
            last = l;
            // With a stock quantity of -5 at price 2, q is 5 and adds 10 to the amount; a positive
            // stock quantity lowers both sums.
            const Decimal q = -decimalOfCell(lines.value(l, qty), Q); // stored with the stock's sign
            sold += q;
            amount += q.multiply(decimalOfCell(lines.value(l, price), Q), M);
        }
        // A row without lines still appears, with "0" for the quantities and the total and empty
        // dates and prices. These nine cells must match the nine fields from date1 to avg3.
        if (first < 0) {
            cells << QString() << QStringLiteral("0") << QString() << QString() << QStringLiteral("0") << QString() << QStringLiteral("0")
                  << QStringLiteral("0") << QString();
        } else {
            // With a single matching line first equals last, so both halves show the same sale.
            for (qsizetype l : {first, last})
                cells << lines.value(l, date).toString() << text4(decimalOfCell(lines.value(l, qty), Q).abs())
                      << text4(decimalOfCell(lines.value(l, price), Q));
            // The zero test comes before the division, since sales and returns can cancel out. An
            // amount of 10 over 3 sold gives "3.3333".
            cells << text4(sold) << text4(amount) << (sold.isZero() ? QString() : text4(amount.divide(sold, 4)));
        }
        out.appendRow(cells);
    }
    return out;
}

} // namespace ledra::statistics
