#pragma once

#include "modules/vouchers/VoucherSearch.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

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
// server's lines ("Pz_XSB") of the search dialog's range, type and numbers,
// and the dialog's other conditions applied voucher by voucher, with the
// debit and credit totals. Empty dates are the current period.
class VoucherJournal {
public:
    explicit VoucherJournal(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    QString summaryFlags = QString(30, u'1');

    void load(const vouchers::VoucherSearchConditions& conditions);
    const QList<JournalRow>& rows() const { return m_rows; }
    double debitAmount() const { return m_debit; }
    double creditAmount() const { return m_credit; }
    double debitQuantity() const { return m_debitQty; }
    double creditQuantity() const { return m_creditQty; }
    QString periodLabel() const { return m_label; }

    // Whether an amount compares with the value as the operator says (a
    // zero amount never matches a comparison; no operator is "任意数值").
    static bool compares(double amount, const QString& op, double value);

private:
    client::TdmClient& m_dm;
    QList<JournalRow> m_rows;
    double m_debit = 0, m_credit = 0, m_debitQty = 0, m_creditQty = 0;
    QString m_label;
};

} // namespace ledra::periods
