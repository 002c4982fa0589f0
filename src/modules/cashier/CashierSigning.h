#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace ledra::client {
class TdmClient;
}

namespace ledra::cashier {

// One listed line of a voucher on cash or bank as the signing keeps it.
struct SigningLine {
    qint64 dcode = 0;
    QString label; // the type's word, "_" and the number
    QString date;  // yyyy-mm-dd
    QString maker, cashierName;
    QString notes, accountCode, accountPath, summary;
    double debit = 0, credit = 0; // as listed: a red line's negated
    QString cashier;              // the signing cashier's operator id
    QString auditor, poster, voidMark, errorMark;
    QString redNdx, redZ;
    // Department, employee, customer, supplier, project: flag and id.
    struct Aux {
        bool flagged = false;
        QString id;
    };
    Aux aux[5];
};

// The cashier's signing of vouchers ("出纳签字") without its window: the
// lines of a month ("Pz_HQ_CNQZ"), the signature of one voucher with the
// checks the list can make, the signature of every listed voucher in one
// pass with a question for each refusal, and the withdrawal. The server
// stores each signature and checks it again ("VA_SetCashier",
// "VA_ClearCashier"); the list shows the new state at once.
class CashierSigning {
public:
    explicit CashierSigning(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // The month's first and last day ("yyyy-mm-dd") of a period.
    static std::pair<QString, QString> monthDates(client::TdmClient& dm, int period);
    // The lines of the range; false after "没有找到符合条件的凭证信息！".
    bool load(const QString& begin, const QString& end, bool includeSigned);
    const QList<SigningLine>& lines() const { return m_lines; }
    QString periodLabel() const { return m_label; }
    // The summary columns' flags (30 characters), sent with the list.
    QString summaryFlags = QString(30, u'1');

    // The first and one past the last line of the voucher of a line; (-1, -1)
    // for no line.
    std::pair<int, int> voucherOf(int line) const;
    bool isSigned(int line) const;

    // Each true when it changed the voucher.
    bool sign(int line);
    bool withdraw(int line);
    // The line the batch ended on (the Cancel's voucher or past the last).
    int signAll();

private:
    QString sumsRefusal(int first, int last, bool asking) const;
    QString headRefusal(int first, bool asking) const;
    QString lineRefusal(int first, int last, bool asking) const;
    void store(int first, int last, bool signing);
    client::TdmClient& m_dm;
    QList<SigningLine> m_lines;
    QString m_label;
};

} // namespace ledra::cashier
