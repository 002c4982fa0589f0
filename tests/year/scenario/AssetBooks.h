#pragma once

// The fixed assets of the year: a few bought in the course of it (each
// with its addition voucher, paid from the bank and entered in the bank
// journal), depreciated every month from the month after the purchase
// ("G_insert_zjb", "G_New_dj" 'Z') with the run's voucher into the books.
// The monthly amounts are worked out again here by each asset's method,
// apart from the server's depreciation code; the month check compares each
// asset's accumulated depreciation, net value and the year's depreciation
// as the asset list shows them, the run's voucher and the accounts. One
// asset is scrapped in November. The events of an asset's life beside its
// runs (scenario/AssetEvents.cpp): a machine depreciated by its workload, a
// change of an asset's value and life, an impairment, a decrease cancelled
// and a month's run reversed and made again.
#include "AreaHands.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace ledra::year {

class CashierClerk;

// One asset as the replay keeps it (money units).
struct ReplayAsset {
    QString code, name, method;
    qint64 card = 0;
    std::int64_t initial = 0, salvage = 0, accumulated = 0, yearDepreciation = 0;
    std::int64_t impairment = 0; // the provision made against it
    int salvageRate = 0;         // per cent of the initial value
    int life = 0, used = 0;      // months; units of work for the workload method
    int boughtYear = 0, boughtPeriod = 0;
    bool decreased = false; // scrapped: off the books at its net value
    std::int64_t net() const { return initial - accumulated - impairment; }
    bool byWorkload() const;
};

// The month's depreciation of an asset by its method: straight-line
// ("平均年限法") the net less salvage over the months left; double declining
// ("双倍余额递减法") the net over 6 × the years of life less the months of
// its depreciation year behind while more than 24 months are left, then
// straight-line; the workload method ("工作量法") the net less salvage over
// the units of work left, times the month's `workload`; each figure rounded
// at six places, then to the cent, and never more than is left above the
// salvage value (the net being after the impairment).
std::int64_t monthlyDepreciation(const ReplayAsset& asset, int workload = 0);

class AssetClerk {
public:
    static const QString kAssets, kAccumulated, kDisposal;
    static const QString kProvision, kImpairmentLoss; // the impairment's accounts
    static constexpr int kDepartmentRec = 901;        // the department of every card

    AssetClerk(AreaHands hands, unsigned seed);
    // The accounts and key accounts of the asset vouchers, a department,
    // the category, the addition mode (paid from `bank`) and the state.
    void setUp(const QString& bank, const QString& depreciationAccount);
    // The month's depreciation of the assets on the books before it, then
    // an asset bought in the months that buy one.
    void month(int year, int month, CashierClerk& cashier);
    void compare(const std::map<QString, std::int64_t>& accounts, QStringList& out);
    const std::vector<ReplayAsset>& assets() const { return m_assets; }
    // The books' vouchers of the asset vouchers made, by code, as the replay makes them.
    const std::map<qint64, AreaVoucher>& vouchers() const { return m_vouchers; }

private:
    qint64 assetVoucher(const char* kind, const QString& date, int period, std::int64_t total, std::int64_t second, int mode,
                        const std::function<void()>& prepare = {}, bool reserved = false);
    void buy(int year, int month, CashierClerk& cashier);
    // The saved voucher of the books an asset voucher went into ("Pz_FGdcode" 2).
    qint64 financeVoucher(qint64 assetVoucher);
    void keepVoucher(qint64 assetVoucher, char kind, int period, std::int64_t total, std::int64_t second);
    // The month's run; the assets of the workload method with the month's
    // work entered first (`moreWork` units more than drawn, for a run made again).
    void depreciate(int year, int month, int moreWork = 0);
    // The asset scrapped after the month's run: its decrease voucher (Dr
    // accumulated depreciation, Dr disposal the net value, Cr the initial
    // value) and record.
    void scrap(ReplayAsset& asset, const QString& date);
    int baseRecord(const char* kind, const char* name, int flag, const QString& acid);

    // scenario/AssetEvents.cpp
    // The events of the month beside its run: before it, a change of an
    // asset's value (paid from the bank) and life; after it, an impairment,
    // a decrease cancelled, the run reversed and made again with more work.
    void eventsBeforeRun(int year, int month, CashierClerk& cashier);
    void eventsAfterRun(int year, int month);
    // The asset of a kind by its name on the card, or none.
    ReplayAsset* assetNamed(const char* name);
    bool enterWorkload(const ReplayAsset& asset, int month, int units);
    // "G_new_BG1" of kind 'C' or 'D' with the card's values as `asset` holds them.
    bool recordChange(const ReplayAsset& asset, char kind, qint64 voucher, const QString& date);
    void change(ReplayAsset& asset, const QString& date, int period, CashierClerk& cashier);
    void impair(ReplayAsset& asset, const QString& date, int period);
    // The decrease record of `asset` ("G_Newmx" 'D') after its voucher: its id.
    qint64 decreaseRecord(ReplayAsset& asset, const QString& date, qint64 voucher, bool reserved);
    void decreaseCancelled(ReplayAsset& asset, const QString& date, int period);
    bool reverseRun(int year, int month);
    void fault(const QString& text) { m_h.faults.append(text); }

    AreaHands m_h;
    std::mt19937 m_random;
    QString m_bank, m_depreciationAccount;
    int m_category = 0, m_bought = 0, m_inUse = 0, m_scrapped = 0;
    std::vector<ReplayAsset> m_assets;
    int m_year = 0;
    std::map<qint64, AreaVoucher> m_vouchers;
    qint64 m_run = 0;             // the last run's asset voucher
    std::int64_t m_runAmount = 0; // what it depreciated
    QString m_runMonth;           // its month
    // The last run's rows: the asset, its amount and the months or units it used.
    struct RunRow {
        ReplayAsset* asset;
        std::int64_t amount;
        int used;
    };
    std::vector<RunRow> m_runRows;
    std::map<qint64, int> m_work; // the month's drawn workload of each card
    QString m_workMonth;          // the month drawn
};

} // namespace ledra::year
