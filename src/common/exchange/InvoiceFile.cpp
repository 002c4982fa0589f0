/*
 * Formats invoice data as separator-joined lines of text, one for the bill header and one for each
 * goods row. Both line builders pass their values through the text and number helpers, which cut
 * each to a byte width. The lines carry no line ending, so the caller has to add it. Fields are
 * known by position alone, so their order must not change.
 */
#include "common/exchange/InvoiceFile.h"

#include "common/format/NumberFormat.h"
#include "common/text/Cp936.h"

#include <cmath>

namespace ledra::invoicefile {

QString textField(const QString& value, int width, bool blankWhenEmpty)
{
    QString text = value;
    if (text.isEmpty() && blankWhenEmpty)
        text = QStringLiteral(" ");
    // An empty value becomes a quoted blank or an empty pair of quotes, depending on
    // blankWhenEmpty, so its place in the line stays visible. The quotes count towards the width.
    if (text.trimmed().isEmpty() || text.contains(u' '))
        text = u'"' + text + u'"';
    return cp936::leftBytes(text, width);
}

QString numberField(const Decimal& value, int width, int decimals)
{
    const Decimal rounded = value.rescaled(decimals);
    return cp936::leftBytes(RoundTo4Str(rounded.toString().toDouble()), width);
}

QString shortNumber(const QString& number)
{
    // Picks the digits by fixed position: "AB-2024-05-17-000123" gives "20240517000123". A shorter
    // number just yields fewer characters.
    const QString head = number.left(20);
    return head.mid(3, 4) + head.mid(8, 2) + head.mid(11, 2) + head.mid(14, 6);
}

QString billMarker()
{
    // The leading line break ends whatever line came before.
    return QStringLiteral("\r\n//单据:\r\n");
}

QString headerLine(const Header& h)
{
    return QStringList{textField(h.shortNumber, 20),       numberField(Decimal::fromInt(h.rowCount), 4, 0),
                       textField(h.partnerName, 50),       textField(h.taxNumber, 15),
                       textField(h.addressAndPhone, 50),   textField(h.bankAccount, 50),
                       textField(h.partnerNote, 70, true), textField(h.accountant, 8, true),
                       textField(h.employee, 8, true),     textField(h.goodsNames, 8, true),
                       textField(h.billDate, 8, true),     textField(h.systemText, 8, true)}
        .join(QStringView(kSeparator));
}

QString rowLine(const Row& r)
{
    const Decimal one = Decimal::fromInt(1);
    // The discount is the fraction still paid: at 0.85 the share is 0.15, so a total of 200 gives
    // a discount amount of 30.
    const Decimal share = one - r.discount; // the part the discount takes
    // The products at 8 decimals before each field rounds them (a product at the
    // operands' scale would round first: 66.5 x 0.1 is 6.65, not 6.7).
    constexpr int kExact = 8;
    return QStringList{textField(r.name, 30),
                       textField(r.unit, 6),
                       textField(r.size, 16),
                       numberField(r.qty, 16, 6),
                       numberField(r.total, 14, 2),
                       numberField(r.taxRate, 4, 2),
                       numberField(r.total.multiply(share, kExact), 14, 2),
                       numberField(r.taxIncluded, 14, 2),
                       QStringLiteral("1510"),
                       numberField(r.taxIncluded.multiply(share, kExact), 14, 2),
                       numberField(r.discount, 5, 3),
                       numberField(r.discountPrice, 16, 6),
                       QStringLiteral("0")}
        .join(QStringView(kSeparator));
}

bool isInvoiceTaxRate(const Decimal& rate)
{
    // Rates are compared as percentages, so 17 passes and 0.17 does not.
    const double r = rate.toString().toDouble();
    for (const double allowed : {17.0, 13.0, 6.0})
        if (std::fabs(r - allowed) < 0.00001)
            return true;
    return false;
}

} // namespace ledra::invoicefile
