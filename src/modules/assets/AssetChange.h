#pragma once

#include "modules/assets/AssetCard.h"

// The change of an asset ("固定资产变更", kind 'C') or its impairment
// provision ("固定资产减值准备", kind 'D') without its window: the card as
// loaded, the values the user changes, then on saving the checks, the
// voucher of the changed book value ('C': "G_New_dj" 'C' for the initial
// value's difference; 'D': "G_New_dj" 'V' for the provision's difference on
// the impairment account) and the record ("G_new_BG1" with the kind).
// Qt Core only.
namespace ledra::assets {

class AssetChange {
public:
    AssetChange(forms::FrameworkServices& services, qint64 asset, QChar kind = u'C');

    // Loads the card; false when there is none or it is off the books.
    bool load();
    AssetCardFields& fields() { return m_card.fields; }
    const AssetCard& card() const { return m_card; }

    // "保存" after the question: true when the change record is written.
    bool save();
    qint64 voucher() const { return m_voucher; }
    // The sub-equipment of the fields written anew.
    void saveSubEquipment() { m_card.writeSubEquipment(); }

private:
    bool impairment() const { return m_kind == u'D'; }
    forms::FrameworkServices& m_services;
    AssetCard m_card;
    QChar m_kind;
    double m_loadedValue = 0; // the initial value ('C') or the provision ('D') as loaded
    qint64 m_voucher = 0;
};

// The checks before a change or an impairment of an asset in the current
// period; true when it is refused (the message shown). The period's: an
// asset with life left must have been depreciated in the period (one that
// came in it or was not depreciated is refused). The later records': none
// of the kind from the period on in the year, none of any kind after it.
bool refusedForPeriodDepreciation(forms::FrameworkServices& services, qint64 asset);
bool refusedForLaterChanges(forms::FrameworkServices& services, QChar kind, int period, qint64 asset);
// Whether the asset is depreciated (its "不记提折旧" unchecked).
bool assetDepreciates(forms::FrameworkServices& services, qint64 asset);

} // namespace ledra::assets
