#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The cashier's pick of a finance voucher that posts to a journal's
// account ("N_HQ_PzLb"), without its window.
class FinanceVoucherSelection {
public:
    FinanceVoucherSelection(client::TdmClient& dm, QString accountId, int period);
    struct Row {
        QString date, number, summary, debit, credit; // amounts as the shortest texts
        int billStyle = 0, voucherId = 0;
    };
    struct Picked {
        int voucherId = 0;
        QString number;
        double amount = 0; // debit - credit of the row
        QString contraCode, summary;
    };
    // Loads the period's vouchers (chosen: "列出已选择过的凭证").
    void load(int period, bool chosen);
    const QList<Row>& rows() const { return m_rows; }
    int period() const { return m_period; }
    // The grid's row count: at least 30, the heading row included.
    int gridRows() const { return std::max(30, int(m_rows.size()) + 1); }
    // The pick of row r (0-based); none for a row without a voucher.
    std::optional<Picked> pick(int r) const;

private:
    client::TdmClient& m_dm;
    QString m_account;
    int m_period = 0;
    QList<Row> m_rows;
};

// "选择凭证": true when a voucher was picked; then the outputs and the
// period (the period list's last choice) are written.
bool SelectFinanceVoucher(client::TdmClient& dm, const QString& accountId, int& period, int& voucherId, QString& number, double& amount,
                          QString& contraCode, QString& summary, QWidget* parent = nullptr);

} // namespace ledra::vouchers
