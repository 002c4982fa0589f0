#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

// A voucher's number as the lists show it: the kind's prefix by its type
// (1 "记" … 9 "转账", none for another type), "_" and the number.
QString listedVoucherNumber(int tsType, const QString& number);

// One listed voucher line as the audit list keeps it.
struct AuditLine {
    qint64 dcode = 0;
    QString number; // listed, see listedVoucherNumber
    QString date;
    QString auditor, poster, maker, cashier, voidMark, errorMark;
    QString notes, notes1, accountCode, accountId, accountName;
    double debit = 0, credit = 0; // as kept: a red line's negated
    bool red = false;             // RED_Z
    QString redNdx;               // RED_ndx of the voucher
    // Department, employee, customer, supplier, project: flag and id.
    struct Aux {
        bool flagged = false;
        QString id;
    };
    Aux aux[5];
};

// The voucher audit list ("凭证审核") without its window: the lines of a
// date range, the audit of one voucher with the checks the list can make,
// the audit of every listed voucher in one pass with a question for each
// refusal, and the take-back. The server stores each audit and checks it
// again ("VA_SetAuditor", "VA_ClearAuditor").
class VoucherAudit {
public:
    explicit VoucherAudit(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // The lines of the range ("yyyy-mm-dd"); false after the code's message.
    bool load(const QString& begin, const QString& end, bool includeAudited);
    const QList<AuditLine>& lines() const { return m_lines; }
    // How many times the lines were read: a window shows them again when it changed.
    int loads() const { return m_loads; }
    QString periodLabel() const { return m_label; }

    // The first and one past the last line of the voucher of a line; (-1, -1)
    // for no line.
    std::pair<int, int> voucherOf(int line) const;
    bool audited(int line) const;

    // Each true when it changed the voucher. When the server changed nothing
    // (another auditor audited or took back the voucher since the list was
    // read) the refusal is shown and the list read again, so that it shows
    // what the set holds.
    bool auditOne(int line);
    // The lines the batch walked to (the cursor's line when it ended).
    int auditAll();
    bool takeBack(int line);

private:
    // The refusal of an audit, empty when it may be audited; `asking`
    // words the batch's question.
    QString headRefusal(int first, bool asking) const;
    QString sumsRefusal(int first, int last, bool asking) const;
    QString lineRefusal(int first, int last, bool asking);
    // False after the refusal and the list read again.
    bool store(int first, int last, const QString& auditor);
    client::TdmClient& m_dm;
    struct {
        QString begin, end;
        bool includeAudited = false;
    } m_range; // of the last load
    int m_loads = 0;
    QList<AuditLine> m_lines;
    QHash<qint64, QString> m_accountNames; // by the account's record number
    QHash<QString, bool> m_cashAccounts;
    QString m_label;
};

} // namespace ledra::periods
