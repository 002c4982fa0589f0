#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

// The decrease of an asset ("固定资产减少") without its window: choosing the
// asset with its checks, then on saving the decrease voucher ("G_New_dj"
// 'D', made once per dialog) and the decrease record ("G_Newmx" 'D').
// Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class AssetDecrease {
public:
    explicit AssetDecrease(forms::FrameworkServices& services, qint64 record = 0, bool readOnly = false);

    // An existing decrease: its asset, date, mode, reason and voucher (which
    // a save then keeps); false when there is none.
    bool load();
    bool readOnly() const { return m_readOnly; }
    const QString& name() const { return m_name; }

    // The asset chosen in the picker; false (after its message) when it may
    // not be decreased: added in this period or later, or due for
    // depreciation in this period and not depreciated yet.
    bool chooseAsset(qint64 asset);

    qint64 asset() const { return m_asset; }
    const QString& code() const { return m_code; }
    qint64 modeId = 0; // a decrease mode
    QString modeName;
    QDate date;
    QString reason;

    // "保存": true when the record is written (its id in recordId()); a
    // read-only decrease writes nothing and is done.
    bool save();
    qint64 voucher() const { return m_voucher; }
    qint64 recordId() const { return m_record; }

private:
    forms::FrameworkServices& m_services;
    qint64 m_asset = 0;
    QString m_code, m_name;
    qint64 m_department = 0;
    double m_initial = 0, m_accumulated = 0;
    qint64 m_voucher = 0;
    qint64 m_record = 0;
    bool m_readOnly = false;
};

} // namespace ledra::assets
