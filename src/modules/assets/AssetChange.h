#pragma once

#include "modules/assets/AssetCard.h"

// The change of an asset ("固定资产变更") without its window: the card as
// loaded, the values the user changes (department, state, initial value,
// salvage, method, life, depreciation account, the depreciate flag), then
// on saving the checks, the voucher of a changed initial value ("G_New_dj"
// 'C' for the difference) and the change record ("G_new_BG1" 'C'). Qt Core
// only.
namespace ledra::assets {

class AssetChange {
public:
    AssetChange(forms::FrameworkServices& services, qint64 asset);

    // Loads the card; false when there is none or it is off the books.
    bool load();
    AssetCardFields& fields() { return m_card.fields; }

    // "保存" after the question: true when the change record is written.
    bool save();
    qint64 voucher() const { return m_voucher; }

private:
    forms::FrameworkServices& m_services;
    AssetCard m_card;
    double m_loadedInitial = 0;
    qint64 m_voucher = 0;
};

} // namespace ledra::assets
