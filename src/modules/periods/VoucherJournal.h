#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

// The conditions of the journal as the voucher search dialog gives them.
struct JournalConditions {
    QString from, to; // "yyyy-mm-dd"
    int type = 0;
    qint64 firstNumber = 0, lastNumber = 999999999;
    int audit = 0;   // 0 all, 1 audited, 2 not audited
    int posting = 0; // 0 all, 1 posted, 2 not posted
    bool advanced = false;
    QString description, summary; // in "ZY", in "Notes1"
    int red = 0;                  // 0 all, 1 not red, 2 red
    int source = 0;               // 0 all, 1 by hand (ms_zt 0 or 5), 2 made by the system
    bool incompleteAux = false;
    QString partner, employee, department, project;
    QString maker, auditor, poster;
    QString account; // a prefix of "acid"
    // "任意数值", "<", ">", "=", ">=", "<=" and the value of each side.
    QString debitOperator = QStringLiteral("任意数值"), creditOperator = QStringLiteral("任意数值");
    double debitValue = 0, creditValue = 0;
};

// One row of the journal grid.
struct JournalRow {
    qint64 voucherCode = 0;
    QString month, day, number; // on a voucher's first line only
    QString accountCode, accountName, summary;
    bool debit = true; // the direction: "借" or "贷"
    double quantity = 0, amount = 0, foreign = 0;
    bool posted = false;
};

// The voucher journal in date order ("序时簿") without its window: the
// server's lines ("Pz_XSB") and the conditions it does not apply, voucher
// by voucher, with the debit and credit totals.
class VoucherJournal {
public:
    explicit VoucherJournal(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    QString summaryFlags = QString(30, u'1');

    void load(const JournalConditions& conditions);
    const QList<JournalRow>& rows() const { return m_rows; }
    double debitAmount() const { return m_debit; }
    double creditAmount() const { return m_credit; }
    double debitQuantity() const { return m_debitQty; }
    double creditQuantity() const { return m_creditQty; }
    QString periodLabel() const { return m_label; }

    // Whether an amount compares with the value as the operator says (a
    // zero amount never matches a comparison).
    static bool compares(double amount, const QString& op, double value);

private:
    client::TdmClient& m_dm;
    QList<JournalRow> m_rows;
    double m_debit = 0, m_credit = 0, m_debitQty = 0, m_creditQty = 0;
    QString m_label;
};

} // namespace ledra::periods
