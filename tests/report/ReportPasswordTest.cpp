// The file and format passwords of a report: kept as salted hashes through
// a save and a load, the older plain form read as written, an empty new
// password removing it, none in the plain spreadsheet form.
#include "report/engine/workbook/ReportPasswords.h"
#include "report/engine/workbook/SheetBook.h"

#include <gtest/gtest.h>

namespace ledra::report {
namespace {

TEST(ReportPasswordTest, PasswordsAreStoredAsSaltedHashesAndSurviveTheFile)
{
    TlcSheetBook book;
    SetPassword(book, ReportPassword::Format, QStringLiteral("Format-1"));
    SetPassword(book, ReportPassword::File, QStringLiteral("File-2"));
    const QString stored = book.GetProperty(QStringLiteral("_FMTPASSWORD"));
    EXPECT_FALSE(stored.contains(u"Format-1"));
    EXPECT_TRUE(stored.startsWith(u"pbkdf2-sha256$")) << stored.toStdString();
    // A fresh salt each time: the same password twice gives two values.
    TlcSheetBook other;
    SetPassword(other, ReportPassword::Format, QStringLiteral("Format-1"));
    EXPECT_NE(other.GetProperty(QStringLiteral("_FMTPASSWORD")), stored);

    TlcSheetBook loaded;
    loaded.LoadFromBytes(book.SaveToBytes());
    const std::tuple<ReportPassword, const char*, bool> cases[] = {
        {ReportPassword::Format, "Format-1", true}, {ReportPassword::Format, "format-1", false}, {ReportPassword::Format, "", false},
        {ReportPassword::Format, "File-2", false},  {ReportPassword::File, "File-2", true},      {ReportPassword::File, "Format-1", false},
    };
    for (const auto& [kind, entered, matches] : cases)
        EXPECT_EQ(PasswordMatches(loaded, kind, QString::fromLatin1(entered)), matches) << entered;

    // The plain spreadsheet form carries no passwords.
    TlcSheetBook plain;
    plain.LoadFromBytes(book.SaveToBytes(true));
    EXPECT_FALSE(HasPassword(plain, ReportPassword::File));
    EXPECT_FALSE(HasPassword(plain, ReportPassword::Format));
}

TEST(ReportPasswordTest, AnOlderPlainPasswordIsReadAsWrittenAndHashedWhenSetAgain)
{
    TlcSheetBook book;
    EXPECT_TRUE(PasswordMatches(book, ReportPassword::Format, QStringLiteral("anything"))) << "no password: nothing to refuse";
    book.SetProperty(QStringLiteral("_FMTPASSWORD"), QStringLiteral("Abc"));
    EXPECT_TRUE(PasswordMatches(book, ReportPassword::Format, QStringLiteral("Abc")));
    EXPECT_FALSE(PasswordMatches(book, ReportPassword::Format, QStringLiteral("abc")));
    SetPassword(book, ReportPassword::Format, QStringLiteral("Abc"));
    EXPECT_NE(book.GetProperty(QStringLiteral("_FMTPASSWORD")), QStringLiteral("Abc"));
    EXPECT_TRUE(PasswordMatches(book, ReportPassword::Format, QStringLiteral("Abc")));
    SetPassword(book, ReportPassword::Format, QString());
    EXPECT_FALSE(HasPassword(book, ReportPassword::Format));
    EXPECT_EQ(book.propertyList().filter(QStringLiteral("_FMTPASSWORD")), QStringList());
}

} // namespace
} // namespace ledra::report
