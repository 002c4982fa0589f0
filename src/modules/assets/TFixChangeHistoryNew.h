#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetHistory.h"
#include "modules/assets/AssetListGrid.h"

class QPushButton;

namespace ledra::assets {

// The history of an asset's changes ('C', "固定资产变更记录") or impairments
// ('D', "固定资产减值历史") over AssetHistory: "删除(&L)" takes the current
// period's record back with its voucher, "凭证(&S)" (or a double click)
// shows the record's voucher; "筛选", "定位" and "列配置" open the grid's
// filter, locate and column set-up.
class TFixChangeHistoryNew : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFixChangeHistoryNew(client::TdmClient& dm, qint64 asset, QChar kind, QWidget* parent = nullptr);
    AssetHistory& history() { return m_history; }
    void reload();
    void AcDelExecute();
    void AcAccountExecute();

    AssetListGrid* MainGrid = nullptr;
    QPushButton *btnDelete = nullptr, *btnVoucher = nullptr, *btnPrint = nullptr, *btnExit = nullptr;
    QPushButton *sbtnFilter = nullptr, *sbtnLocate = nullptr, *sbtnColumnSet = nullptr;

private:
    void fill();
    AssetHistory m_history;
};

// "ShowFixChangeHistory" / "ShowFixDevalueHistory": the history of the
// asset in the program's MDI area; nullptr for no asset.
TFixChangeHistoryNew* ShowFixChangeHistory(client::TdmClient& dm, qint64 asset);
TFixChangeHistoryNew* ShowFixDevalueHistory(client::TdmClient& dm, qint64 asset);

} // namespace ledra::assets
