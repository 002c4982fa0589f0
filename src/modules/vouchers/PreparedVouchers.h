#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// A voucher another module prepared taken into a finance voucher
// ("Pz_InnerVoucher", then "Pz_FGdcode" when it answers 0): the finance
// voucher's id, 0 when refused (its reason shown).
int takePreparedVoucher(client::TdmClient& dm, int kind, qint64 id, int billstyle);

// The interface vouchers ("接口凭证引入") without their window.
class InterfaceVouchers {
public:
    explicit InterfaceVouchers(client::TdmClient& dm);
    struct Row {
        qint64 id = 0;
        int billstyle = 0, kind = 0;
        QString date, summary, maker, kindName;
    };
    struct Line {
        QString kindName, summary, account, partner, employee, department, maker, date, debit, credit;
    };
    // kind: 5 or 0 both interface kinds, 11 or 12 one; false with
    // "选择业务类型还未使用。" when the kind was never used.
    bool load(int kind, const QString& begin, const QString& end, bool withTaken);
    const QList<Row>& rows() const { return m_rows; }
    QList<Line> lines(qint64 id) const;
    // The rows of those indexes taken, in the order given (after the
    // question); the count taken.
    int take(const QList<int>& indexes);
    // The rows of those indexes deleted, in the order given (after the
    // question); the count deleted.
    int remove(const QList<int>& indexes);

private:
    client::TdmClient& m_dm;
    QList<Row> m_rows;
    int m_kind = 5;
    QString m_begin, m_end;
    bool m_withTaken = false;
};

// The vouchers fixed assets (2) and payroll (3) prepared, as the voucher
// window's picker ("选择其它业务生成的凭证") lists them.
class PreparedVoucherList {
public:
    explicit PreparedVoucherList(client::TdmClient& dm);
    struct Row {
        qint64 id = 0;
        int billstyle = 0;
        QString date, number, summary, maker, kindName;
    };
    struct Line {
        QString summary, account, department, employee, debit, credit;
    };
    void load(int kind, const QString& begin, const QString& end, bool taken);
    const QList<Row>& rows() const { return m_rows; }
    QList<Line> lines(qint64 id) const;
    int kind() const { return m_kind; }
    // "选中" on a row: refused in the list of taken vouchers, else the
    // question; true when confirmed.
    bool choose(int row) const;

private:
    client::TdmClient& m_dm;
    QList<Row> m_rows;
    int m_kind = 2;
    QString m_begin, m_end;
    bool m_taken = false;
};

} // namespace ledra::vouchers
