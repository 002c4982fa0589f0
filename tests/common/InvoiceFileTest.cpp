// The field rules of the tax-invoice export: quoting, cutting by bytes of
// code page 936, rounding, the short bill number and the tax rates.
#include "common/exchange/InvoiceFile.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::invoicefile;

namespace {

// The parse result is dereferenced unchecked: pass only valid numbers in Latin-1 text.
Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

TEST(InvoiceFile, TextFieldsAreQuotedThenCutToTheirWidthInBytes)
{
    // Quotes are added when the value is empty or holds a blank, and they count towards the width.
    // With 31 characters the quoted text has 33 bytes; a width of 30 keeps the opening quote and
    // 29 characters. Four Chinese characters take 8 bytes, so a width of 7 leaves three of them, 6
    // bytes.
    const struct {
        QString value;
        int width;
        bool blankWhenEmpty;
        QString written;
    } cases[] = {
        {QStringLiteral("饮料"), 30, false, QStringLiteral("饮料")},
        {QString(), 20, false, QStringLiteral("\"\"")},
        {QString(), 8, true, QStringLiteral("\" \"")},
        {QStringLiteral("   "), 8, false, QStringLiteral("\"   \"")},
        {QStringLiteral("客户 乙"), 50, false, QStringLiteral("\"客户 乙\"")},
        // 31 characters with a blank: the cut takes the closing quote.
        {QStringLiteral("ABCDEFGHIJ KLMNOPQRSTUVWXYZ0123"), 30, false, QStringLiteral("\"ABCDEFGHIJ KLMNOPQRSTUVWXYZ01")},
        // A two-byte character that would be cut in half is left out whole.
        {QStringLiteral("管理员甲"), 7, false, QStringLiteral("管理员")},
        {QStringLiteral("2026-03-09"), 8, true, QStringLiteral("2026-03-")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textField(c.value, c.width, c.blankWhenEmpty), c.written) << c.value.toStdString();
}

TEST(InvoiceFile, NumbersAreRoundedToTheirDecimalsAndWrittenShort)
{
    // Rounding comes first, then trailing zeros are dropped, then the text is cut. 12345.678
    // becomes 12345.68, of which the first four characters are kept.
    EXPECT_EQ(numberField(d("66.5"), 14, 2), QStringLiteral("66.5"));
    EXPECT_EQ(numberField(d("7.515"), 14, 2), QStringLiteral("7.52"));
    EXPECT_EQ(numberField(d("0.90000000"), 5, 3), QStringLiteral("0.9"));
    EXPECT_EQ(numberField(d("8.1234567"), 16, 6), QStringLiteral("8.1235")) << "at most 4 decimals";
    EXPECT_EQ(numberField(d("12345.678"), 4, 2), QStringLiteral("1234")) << "cut to the width";
    EXPECT_EQ(numberField(d("2"), 4, 0), QStringLiteral("2"));
}

TEST(InvoiceFile, TheShortNumberTakesItsPositionsAsFarAsTheyExist)
{
    // Counted from 1, positions 4-7, 9-10, 12-13 and 15-20 are taken, which skips the prefix and
    // the dashes. A shorter number gives what it has: "XS-2026-0" yields 2026 and 0.
    EXPECT_EQ(shortNumber(QStringLiteral("XS-2026-03-09-000012")), QStringLiteral("20260309000012"));
    EXPECT_EQ(shortNumber(QStringLiteral("XS-2026-03-09-0000123456")), QStringLiteral("20260309000012")) << "the first 20 only";
    EXPECT_EQ(shortNumber(QStringLiteral("XS-2026-0")), QStringLiteral("20260"));
    EXPECT_EQ(shortNumber(QStringLiteral("XS")), QString());
}

TEST(InvoiceFile, OnlyTheInvoiceProgramsTaxRatesPass)
{
    // A small deviation is tolerated: 0.000005 below 17 still passes, 0.0001 below it does not.
    for (const char* rate : {"17", "13", "6", "16.999995", "13.000001"})
        EXPECT_TRUE(isInvoiceTaxRate(d(rate))) << rate;
    for (const char* rate : {"3", "0", "16.9999", "9"})
        EXPECT_FALSE(isInvoiceTaxRate(d(rate))) << rate;
}

TEST(InvoiceFile, ALineIsItsFieldsJoinedByTildes)
{
    // The nine members become thirteen fields. 6.65 is 66.5 times 1 - 0.9, and 7.52 is 75.15 times
    // the same factor, 7.515 rounded. The 1510 and the closing 0 come from no member, and the
    // empty third text is written as two quotes.
    Row r{QStringLiteral("饮料"), QStringLiteral("瓶"), QString(), d("7"), d("66.5"), d("13"), d("75.15"), d("0.9"), d("8.55")};
    EXPECT_EQ(rowLine(r), QStringLiteral("饮料~~瓶~~\"\"~~7~~66.5~~13~~6.65~~75.15~~1510~~7.52~~0.9~~8.55~~0"));
    EXPECT_EQ(billMarker(), QStringLiteral("\r\n//单据:\r\n"));
}
