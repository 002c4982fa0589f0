#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The change records ('C', "固定资产变更记录") or impairment records ('D',
// "减值历史") of one asset without their window: the rows of
// "G_XG_History" as the history shows them, the deletion of the current
// period's record with its voucher ("G_dele_BG") and a record's finance
// voucher. Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class AssetHistory {
public:
    AssetHistory(forms::FrameworkServices& services, qint64 asset, QChar kind);

    // The history's captions, in the order of a row's cells.
    static QStringList captions(QChar kind);
    // Reads the records; false (no rows) when the asset has none.
    bool query();
    struct Row {
        qint64 record = 0, voucher = 0;
        QString type;
        QStringList cells;
    };
    const QList<Row>& rows() const { return m_rows; }

    // After its question, the asset's record of the current period goes with
    // its voucher; true when it went (the rows are read again).
    bool removeCurrentPeriod();
    // The finance voucher of row `row` (-1: the history is empty) opened
    // in the voucher window; false with its message when there is none.
    bool openVoucher(int row);

private:
    bool impairment() const { return m_kind == u'D'; }
    forms::FrameworkServices& m_services;
    qint64 m_asset;
    QChar m_kind;
    QList<Row> m_rows;
};

} // namespace ledra::assets
