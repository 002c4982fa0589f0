#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/accounts/Currencies.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ledra::accounts {

// "外币设置": the currencies and the monthly rates of the one in view.
class TFrmSetWaiBi : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrmSetWaiBi(client::TdmClient& dm, QWidget* parent = nullptr);
    // The currencies, then the first one's rates; false when the window
    // should not open.
    bool loadCurrencies();
    // The rates of the current currency for the year shown; offers the
    // year's template when there are none.
    bool loadRates();
    void addCurrency();
    void changeCurrency();
    void deleteCurrency();
    void changeRate();
    Currencies& currencies() { return m_currencies; }

    QTableWidget *SG_Waibi = nullptr, *SG_WaibiRate = nullptr;
    QSpinBox* YearEdit = nullptr;
    QPushButton *btnAdd = nullptr, *btnChange = nullptr, *btnDelete = nullptr, *btnRate = nullptr, *btnHelp = nullptr, *btnClose = nullptr;

private:
    const Currency* currentCurrency() const;
    Currencies m_currencies;
    QList<CurrencyRate> m_rates;
};

// "外币设置": one currency.
class TFrmWaiBi : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmWaiBi(client::TdmClient& dm, const Currency& currency, QWidget* parent = nullptr);
    bool save();
    QLineEdit *edtName = nullptr, *edtSymbol = nullptr, *edtMaxError = nullptr;
    QPushButton* btnSave = nullptr;

private:
    Currency m_currency;
    Currencies m_store;
};

// "外币汇率设置": one month's two rates.
class TFrmWaiBiRate : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TFrmWaiBiRate(client::TdmClient& dm, const QString& period, const CurrencyRate& rate, const Currency& currency, const QString& year,
                  QWidget* parent = nullptr);
    bool save();
    QLabel *lblName = nullptr, *lblTime = nullptr;
    QLineEdit *edtRate = nullptr, *edtAdjusted = nullptr;
    QPushButton* btnSave = nullptr;

private:
    QString m_period;
    CurrencyRate m_rate;
    Currencies m_store;
};

// The menu's entry "外    币".
void ShowCurrencies(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::accounts
