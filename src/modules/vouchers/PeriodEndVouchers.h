#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The exchange gain and loss ("汇兑损益配置") without its window: the
// foreign-currency accounts at the period's rate, the rows ticked, the
// transfer account of a currency, and the voucher.
class ExchangeGainLoss {
public:
    explicit ExchangeGainLoss(client::TdmClient& dm);
    struct Row {
        QString acid, code, name, currency, transferId, transferName, transferCode;
        int wbid = 0;
        Decimal rate{0, Decimal::kQuantityScale};
        Decimal foreign{0, Decimal::kMoneyScale}, home{0, Decimal::kMoneyScale};
        Decimal converted{0, Decimal::kMoneyScale};  // rate x foreign, in cents
        Decimal difference{0, Decimal::kMoneyScale}; // converted - home
        bool ticked = false;
        bool hasDifference() const { return difference.unitsAt(Decimal::kMoneyScale) != 0; }
    };
    bool load();
    QList<Row>& rows() { return m_rows; }
    // A tick changed by the user: only with a transfer account, and not for
    // a difference below a cent (its message).
    bool setTicked(int row, bool ticked);
    void tickAll();
    void untickAll();
    // The currency's transfer account stored, and the row's shown.
    bool setTransferAccount(int row, const QString& acid, const QString& name, const QString& code);
    // "生成凭证" dated date: the question, the checks, the voucher; its id, 0
    // when nothing was made.
    qint64 makeVoucher(const QString& date);

private:
    client::TdmClient& m_dm;
    QList<Row> m_rows;
};

// The profit and loss carry-forward ("结转损益配置") without its window: one
// row per income and expense leaf with its profit account (the saved pair,
// else the default "YearProfit_ID"), the ticks and the carry.
class ProfitCarryForward {
public:
    explicit ProfitCarryForward(client::TdmClient& dm);
    struct Account {
        QString id, code, name, flags, projectClass; // flags: department, partner, employee, customer, project
        qint64 rec = 0;
    };
    struct Row {
        Account pl, profit;
        int attribute = 0, mutexGroup = 0;
        qint64 conId = 0;
        bool ticked = false;
    };
    bool load();
    QList<Row>& rows() { return m_rows; }
    const Account& defaultProfit() const { return m_default; }
    // The display text of an account's auxiliary kinds.
    static QString auxText(const Account& a);
    // Whether the profit account's kinds are all the P&L account's (and the
    // same project class).
    static bool auxFits(const Account& pl, const Account& profit);
    bool setTicked(int row, bool ticked);
    void tickAll();
    void untickAll();
    // The profit account of a row chosen: attribute 9 and the auxiliary
    // check, then saved and loaded again.
    bool setProfitAccount(int row, const QString& acid);
    void save();
    // Saves, checks the ticked rows and carries; the voucher id, 0 when
    // refused (its message shown).
    qint64 carry(bool withUnposted);

private:
    Account account(const QString& acid);
    client::TdmClient& m_dm;
    QList<Row> m_rows;
    Account m_default;
};

} // namespace ledra::vouchers
