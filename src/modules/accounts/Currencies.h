#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

struct Currency {
    int id = 0;
    QString name, symbol;
    double maxError = 0;
};

struct CurrencyRate {
    int id = 0, period = 0;
    QString rate, adjustedRate;
};

// The foreign currencies and their monthly rates ("PZ_OperatWaiBi",
// "Pz_Set_WB_rate"). Every changing call answers empty, or the refusal's
// text to show; nothing is stored on a refusal.
class Currencies {
public:
    explicit Currencies(client::TdmClient& dm)
        : m_dm(dm)
    {
    }
    // 'R': false with the message when refused.
    bool load(QString& message);
    const QList<Currency>& list() const { return m_list; }
    // 'I' (id 0) or 'U'.
    QString store(const Currency& c) const;
    QString remove(int id) const;

    // The rates of a currency for a year; false with the message when refused.
    bool loadRates(int currency, int year, QList<CurrencyRate>& rates, QString& message) const;
    // The year's template of twelve periods.
    QString createRates(int currency, int year) const;
    QString storeRate(int rateId, const QString& rate, const QString& adjustedRate) const;

    // The dialogs' checks: empty when the entry may be stored.
    static QString checkCurrency(const Currency& c, const QString& maxErrorText);
    static QString checkRate(const QString& period, const QString& rate, const QString& adjustedRate, bool& onRate);

private:
    client::TdmClient& m_dm;
    QList<Currency> m_list;
};

} // namespace ledra::accounts
