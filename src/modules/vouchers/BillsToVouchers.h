#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The business bills whose account postings wait for a voucher, and their
// run into vouchers ("凭证引入") without the window: one voucher per mark,
// the bills of a mark merged in list order ("Pz_Qc_MergVoucher001", one
// call per bill).
class BillsToVouchers {
public:
    explicit BillsToVouchers(client::TdmClient& dm);
    client::TdmClient& dm() const { return m_dm; }

    struct Conditions {
        int billstyle = 0;  // 0: no kind chosen
        QString begin, end; // bill dates "yyyy-mm-dd"
        QString employee, partner, department;
        bool withReturns = true; // the returns of purchases (34) and sales (11) with them
        bool hideRed = false;    // "不显示红冲单据"
    };
    struct Row {
        qint64 dcode = 0, origin = 0;
        int billstyle = 0, msZt = 1;
        QString date, number, summary, partner, employee, department, total, redZ, redNdx;
        QString mark;       // the group number ("选择标志")
        bool taken = false; // "状态1": taken into a voucher in this list
    };

    // Whether the kind may be listed; the refusal's message shown when not.
    bool kindAllowed(int billstyle);
    // The waiting bills of the conditions, each marked with its own row
    // number; false when the kind is refused or the list is empty.
    bool load(const Conditions& conditions);
    const QList<Row>& rows() const { return m_rows; }
    QList<Row>& rows() { return m_rows; }
    const Conditions& conditions() const { return m_conditions; }

    // Marks: every row its own number, none, all one group; a row's mark
    // typed; the next free number for an unmarked row.
    void selectAll();
    void cancelAll();
    void mergeAll();
    void setMark(int row, const QString& mark);
    void markNext(int row);

    // The checks before a run in their order, each shown as a message;
    // then the question. False when one refuses or the question is not
    // confirmed.
    bool confirmRun(const QString& voucherDate);
    // The run after confirmRun: the marked rows not taken yet, a group per
    // mark in the order of its first row. Stops at the first refusal (its
    // message shown, the failed group's rows not taken); on success shows
    // the closing message and loads the list again. The vouchers made.
    QList<qint64> run(const QString& voucherDate);
    // confirmRun, then run.
    QList<qint64> take(const QString& voucherDate);

private:
    bool call(const Row& row, bool add, qint64& voucher, const QString& voucherDate);
    void refused(const Row& row, int code);

    client::TdmClient& m_dm;
    Conditions m_conditions;
    QList<Row> m_rows;
};

// The source bills of a voucher made from bills ("Pz_Pz_HQBill"), and the
// account postings of a bill ("Suc_HQ_km_mx").
struct SourceBill {
    qint64 dcode = 0;
    int billstyle = 0;
    QString date, number, kindName, summary, partner, employee, maker, total;
};
// The list of the voucher's bills (mode: the voucher's source); false with
// the not-found message when there is none.
bool loadSourceBills(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText, QList<SourceBill>& out);
// The voucher window's look-up: the one bill (its id), 0 when several, -1
// none (the message shown).
int voucherSourceBill(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText);
struct BillPosting {
    QString code, name, total;
};
QList<BillPosting> billPostings(client::TdmClient& dm, qint64 bill);

} // namespace ledra::vouchers
