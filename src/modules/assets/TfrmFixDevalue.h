#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetChange.h"
#include "modules/assets/AssetListGrid.h"
#include "modules/assets/AssetListReport.h"

class QLineEdit;
class QPushButton;

namespace ledra::assets {

// The impairment card: the asset's values with its provision, the one
// field to change; "保存(&S)" makes the voucher of the provision's change
// and the impairment record (AssetChange, kind 'D').
class TfrmFixDevalueCard : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixDevalueCard(client::TdmClient& dm, qint64 asset, QWidget* parent = nullptr);
    AssetChange& change() { return m_change; }
    bool loaded() const { return m_loaded; }
    void bbYesClick();

    QLineEdit *mkOriTotal = nullptr, *mkHisdep = nullptr, *mkPvalue = nullptr, *REditLess = nullptr, *mkNetValue = nullptr;
    QPushButton *bbYes = nullptr, *bbCancel = nullptr, *BitBtn2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    AssetChange m_change;
    bool m_loaded = false;
};

// The impairment list ("固定资产减值准备"): every asset on the books with its
// provision; "减  值" (or Enter) opens the impairment card of the current
// asset after the period's checks, "减值历史" (or a double click) its history;
// "定  位" opens the grid's locate dialog ("列配置" and "筛  选", hidden, its
// column set-up and filter).
class TfrmFixDevalue : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmFixDevalue(client::TdmClient& dm, QWidget* parent = nullptr);
    void reload();
    void BtnDevalueClick();
    void BtnHistoryClick();
    // The list's captions, in the order of a row's cells.
    static QStringList captions();

    AssetListGrid* GdgFix = nullptr;
    QPushButton *BtnDevalue = nullptr, *BtnHistory = nullptr, *BitBtn2 = nullptr, *BitBtn1 = nullptr;
    QPushButton *BtnLoc = nullptr, *btnColSet = nullptr, *btnFilter = nullptr;

private:
    qint64 currentAsset() const;
    AssetListReport m_report;
};

// "OpenFixDevalueCard": the impairment card modally; false for no asset.
bool OpenFixDevalueCard(client::TdmClient& dm, qint64 asset);
// "ShowFixDevalue": the impairment list in the program's MDI area.
TfrmFixDevalue* ShowFixDevalue(client::TdmClient& dm);

} // namespace ledra::assets
