#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetPrint.h"
#include "modules/assets/AssetChange.h"
#include "modules/assets/AssetListGrid.h"
#include "modules/assets/AssetListReport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ledra::assets {

class FixBaseField;
class SubEquipmentGrid;

// The change card ("固定资产变更") over AssetChange: the values a change
// may set (department, usage state, values, method, life, the depreciate
// flag, the depreciation account: an expense account) and the
// sub-equipment; "保存(&S)" asks, saves, then asks before the sub-equipment.
class TfrmFixChangeCard : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixChangeCard(client::TdmClient& dm, qint64 asset, QWidget* parent = nullptr);
    AssetChange& change() { return m_change; }
    bool loaded() const { return m_loaded; }
    void bbYesClick();
    // The depreciation account chosen (chooseDepreciationAccount), shown.
    bool chooseAccount(const QString& id, const QString& text);
    // The account chosen by Enter or a double click in its field
    // (chooseCostOrExpenseAccount), shown.
    bool chooseAccountInField(const QString& id, const QString& text);

    QComboBox *cbxDept = nullptr, *cbxDeptype = nullptr;
    FixBaseField* mkState = nullptr;
    QLineEdit* mkDepatype = nullptr;
    QPushButton* sbMub = nullptr;
    SubEquipmentGrid* subGrid = nullptr;
    QLineEdit *mkOriTotal = nullptr, *mkPvalrate = nullptr, *mkPvalue = nullptr, *mkPMonth = nullptr;
    QCheckBox* chkNoDepreciation = nullptr;
    QPushButton *bbYes = nullptr, *bbCancel = nullptr, *BitBtn2 = nullptr;

protected:
    // Enter moves on; Escape asks whether to save (OK saves, Cancel closes).
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AssetChange m_change;
    bool m_loaded = false;
};

// The change list ("固定资产变更"): the assets on the books from "G_LB";
// "变更(&C)" opens the change card of the current asset and reloads,
// "变更历史(&H)" its change history; "配置" the grid's filter, locate and
// column set-up.
class TFrmFixChangeNew : public PrintedAssetWindow {
    Q_OBJECT
public:
    explicit TFrmFixChangeNew(client::TdmClient& dm, QWidget* parent = nullptr);
    void reload();
    void AcChangeExecute();
    void AcHistoryExecute();

    AssetListGrid* MainGrid = nullptr;
    QToolButton* btnConfig = nullptr;
    QPushButton *btnChange = nullptr, *btnHistory = nullptr, *btnExit = nullptr;

protected:
    void printGrid(QChar mode) override;

private:
    AssetListReport m_report;
};

// "OpenFixChangeCard": the change card modally; false for no asset.
bool OpenFixChangeCard(client::TdmClient& dm, qint64 asset);
// "ShowFixChange": the change list in the program's MDI area.
TFrmFixChangeNew* ShowFixChange(client::TdmClient& dm);

} // namespace ledra::assets
