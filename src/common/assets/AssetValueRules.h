#pragma once

#include <QtCore/QString>

// The value rules of an asset card, shared by the card windows and by the
// server, which applies them to every card and change it stores whatever
// the window checked. Money in units of 10^-4 (the money scale).
namespace ledra::assets {

struct AssetValues {
    QString method;          // Degtion; empty: no method chosen
    qint64 initialValue = 0; // O_total
    qint64 accumulated = 0;  // LS_dep
    qint64 impairment = 0;   // LES_GD
    qint64 salvageRate = 0;  // PV_rate, percent
    qint64 salvageValue = 0; // Pvalue
    qint64 life = 0;         // P_mon: months, or units of work for the workload method
    qint64 used = 0;         // A_mon
};

// The refusal of a life under the double declining balance and the sum of
// the years' digits methods (at least 24 months, a multiple of 12); empty
// when the life is right for the method.
QString lifeMonthsRefusal(const QString& method, qint64 life);

// The refusal of a salvage rate above 100 percent; empty otherwise.
QString salvageRateRefusal(qint64 salvageRate);

// The first rule the values break, in the card's order, with its message;
// empty when they keep every rule.
QString assetValuesRefusal(const AssetValues& v);

} // namespace ledra::assets
