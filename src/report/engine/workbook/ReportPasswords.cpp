#include "report/engine/workbook/ReportPasswords.h"

#include "common/crypto/PasswordHash.h"
#include "report/engine/workbook/SheetBook.h"

namespace ledra::report {
namespace {

// A report file's password is checked on the user's machine, once per
// open: a tenth of the operators' cost keeps the dialog quick.
constexpr int kReportPasswordIterations = kPasswordIterations / 10;

bool isHashForm(const QString& stored)
{
    return stored.startsWith(u"pbkdf2-sha256$");
}

} // namespace

QString PasswordProperty(ReportPassword kind)
{
    return kind == ReportPassword::File ? QStringLiteral("_RPTPASSWORD") : QStringLiteral("_FMTPASSWORD");
}

bool HasPassword(const TlcCustomSheetBook& book, ReportPassword kind)
{
    return !book.GetProperty(PasswordProperty(kind)).isEmpty();
}

void SetPassword(TlcCustomSheetBook& book, ReportPassword kind, const QString& password)
{
    book.SetProperty(PasswordProperty(kind), password.isEmpty() ? QString() : hashPassword(password, kReportPasswordIterations));
}

bool PasswordMatches(const QString& stored, const QString& entered)
{
    if (stored.isEmpty())
        return true;
    return isHashForm(stored) ? verifyPassword(entered, stored) : stored == entered;
}

bool PasswordMatches(const TlcCustomSheetBook& book, ReportPassword kind, const QString& entered)
{
    return PasswordMatches(book.GetProperty(PasswordProperty(kind)), entered);
}

} // namespace ledra::report
