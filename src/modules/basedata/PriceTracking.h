#pragma once

#include "forms/conditions/core/ConditionSets.h"

#include <functional>
#include <optional>

// The price tracking window's rules ("价格跟踪"): one row per partner and
// product with the last purchase price, the last sale price and a
// discount, listed, added, written and deleted through "Suc_BB_zdyprice"
// with the window's condition slots. Qt Core only; TfrmGetCustomPrice is
// the window on top. The dialogs are hooks the window fills.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::basedata {

// A listed track.
struct PriceTrackRow {
    QString partnerId, productId, partnerName, productName;
    QString buyPrice, salePrice, discount;
    int clientType = 0; // 0 a supplier's track (purchase side), 1 a customer's (sale side)
};

class PriceTracking {
public:
    PriceTracking(forms::FrameworkServices& services, forms::TConditions& conditions);

    QChar mode = u'R';
    QString partnerFilter = forms::kAllRecordsId;
    QString productFilter = forms::kAllRecordsId;

    // The condition box on the slots with a set; true after OK.
    std::function<bool(forms::TConditions& conditions, const forms::TCondition& set)> ask;
    // The class delete's choice (1 by product, 2 by partner, -1 cancelled).
    std::function<int(const QString& question, const QList<int>& choices)> chooseOne;
    // A yes/no question; true for OK.
    std::function<bool(const QString& question)> confirm;
    // The query and the grid; the return code.
    std::function<int()> reload;

    // The slots of the query from the mode and the filters.
    void setQueryParameters();
    forms::TCondition filterSet() const;
    forms::TCondition editSet(int clientType) const;

    // AskTrackFilter: false when cancelled (the window then closes).
    bool askFilter();
    void find();
    void add();
    void edit(const std::optional<PriceTrackRow>& row);
    void remove(const std::optional<PriceTrackRow>& row);
    void removeClass(const std::optional<PriceTrackRow>& row);

private:
    int execute();
    // Runs the change in the slots; done, both filters become filterAfter
    // and the list comes back.
    void executeAndRelist(const QString& filterAfter);
    void filtersToSlots();
    void information(const QString& text);

    forms::FrameworkServices& m_services;
    forms::TConditions& m_conditions;
};

} // namespace ledra::basedata
