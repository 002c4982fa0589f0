/*
 * Writes vouchers to a text file as transactions for the external ledger program and reads its
 * balance report back as integer units of 0.0001. The constructor empties the file, addVoucher
 * appends to it, and balances runs the program over what has been written so far. The file is the
 * only state they share, so amounts make the round trip as decimal text.
 */
#include "LedgerJournal.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <stdexcept>

namespace ledra::year {

namespace {

const QString kAccountPrefix = QStringLiteral("A:");

// Digits past the fourth decimal are cut, not rounded, and short fractions are padded: "-1,234.5"
// gives -12345000. The sign comes off first because the whole part of "-0.5" is 0 and could not
// carry it.
std::int64_t parseUnits(QString text)
{
    text.remove(u',');
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(u'.');
    QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    fraction = (fraction + QStringLiteral("0000")).left(4);
    const std::int64_t units = whole.toLongLong() * 10000 + fraction.toLongLong();
    return negative ? -units : units;
}

} // namespace

QString moneyUnitsText(std::int64_t units)
{
    const bool negative = units < 0;
    // The sign is printed apart from the digits, since -5000 / 10000 is 0 and would lose it: -5000
    // gives "-0.5000".
    const std::uint64_t a = negative ? std::uint64_t(-units) : std::uint64_t(units);
    return QStringLiteral("%1%2.%3").arg(negative ? QStringLiteral("-") : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QLatin1Char('0'));
}

LedgerJournal::LedgerJournal(QString path)
    : m_path(std::move(path))
{
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the journal");
}

void LedgerJournal::addVoucher(const QString& date, qint64 dcode, const QList<JournalLine>& lines)
{
    QFile f(m_path);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot write the journal");
    QTextStream out(&f);
    out << QString(date).replace(u'-', u'/') << " * voucher " << dcode << "\n";
    // Ledger needs at least two spaces between account and amount, as account names may contain
    // single ones.
    for (const JournalLine& l : lines)
        out << "    " << kAccountPrefix << l.account << "  " << moneyUnitsText(l.debit - l.credit) << "\n";
    out << "\n";
}

std::map<QString, std::int64_t> LedgerJournal::balances(QString* error) const
{
    QProcess p;
    // One line per account with its total, no tree, no grand total.
    p.start(QStringLiteral("ledger"),
            {QStringLiteral("-f"), m_path, QStringLiteral("--flat"), QStringLiteral("--no-total"), QStringLiteral("--balance-format"),
             QStringLiteral("%(display_total)|%(account)\n"), QStringLiteral("balance")});
    // A program that cannot start also ends here, as does one running past two minutes.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("ledger: %1 %2").arg(p.errorString(), QString::fromUtf8(p.readAllStandardError()));
        return {};
    }
    std::map<QString, std::int64_t> out;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0)
            continue;
        QString account = line.mid(bar + 1).trimmed();
        if (!account.startsWith(kAccountPrefix))
            continue;
        out[account.mid(kAccountPrefix.size())] = parseUnits(line.left(bar).trimmed());
    }
    // Ledger omits accounts with a zero balance, so an absent account stands at nothing.
    return out;
}

} // namespace ledra::year
