#pragma once

// The export of sales bills for the outside tax-invoice program, "bill.txt"
// in code page 936: per bill a marker, a header line and one line per
// goods row, each line its fields joined by "~~" and ended by CR LF.
// Widths are bytes of code page 936 (a two-byte character is never cut).
#include "common/numeric/Decimal.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::invoicefile {

inline constexpr char16_t kSeparator[] = u"~~";

// The text rule: a text that is empty, only blanks, or holds a blank is
// quoted; the result is cut to the width (quotes count). With
// blankWhenEmpty an empty text is written as one blank between quotes.
QString textField(const QString& value, int width, bool blankWhenEmpty = false);
// The number rule: rounded to the field's decimals, written with at most
// 4 decimals and no trailing zeros, cut to the width.
QString numberField(const Decimal& value, int width, int decimals);
// Characters 4..7, 9..10, 12..13 and 15..20 (from 1) of the first 20 of a
// bill number, those that exist.
QString shortNumber(const QString& number);

struct Header {
    QString shortNumber;
    int rowCount = 0;
    QString partnerName, taxNumber, addressAndPhone, bankAccount, partnerNote;
    QString accountant, employee; // names of the bill's ACCTE and handler
    QString goodsNames;           // joined with ","
    QString billDate, systemText;
};
struct Row {
    QString name, unit, size; // size: the goods' 规格 (GG)
    Decimal qty, total, taxRate, taxIncluded, discount, discountPrice;
};

// The marker before each bill: CR LF, "//单据:", CR LF.
QString billMarker();
// The lines, without their CR LF.
QString headerLine(const Header& h);
QString rowLine(const Row& r);
// Whether the tax rate is one the invoice program takes: 17, 13 or 6.
bool isInvoiceTaxRate(const Decimal& rate);

} // namespace ledra::invoicefile
