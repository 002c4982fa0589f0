#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetList.h"
#include "modules/assets/AssetListGrid.h"
#include "modules/assets/AssetPrint.h"
#include "modules/assets/DepreciationList.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace ledra::assets {

// The asset list window. Mode 'Z' ("计提折旧"): the assets due in the
// current period with their marks and amounts, "全选", "折旧" and "反折旧"; a
// double click marks an asset (DepreciationList's rules). Modes 'A' (the
// opening cards or the additions) and 'D' (the decreases): the list with
// "查看", "添加", "修改", "删除" and in 'D' the date range (AssetList's rules);
// a double click is "修改". Every mode: "配置" opens the grid's filter,
// locate and column set-up, the layout kept per mode; a row is told by its
// index in the list, whatever the filter shows.
class TFrmFixAddNew : public PrintedAssetWindow {
    Q_OBJECT
public:
    explicit TFrmFixAddNew(client::TdmClient& dm, QChar mode = u'Z', bool opening = false, QWidget* parent = nullptr);

    DepreciationList& list() { return m_list; }
    AssetList& records() { return m_records; }
    QChar mode() const { return m_records.mode(); }
    void reload();
    void AcSelectAllExecute();
    void AcZheJiuExecute();
    void AcUnZheJiuExecute();
    void AcSearchExecute();
    void AcAddExecute();
    void AcUpdExecute();
    void AcDelExecute();
    // The date range of the decreases ("清理日期"), as ISO dates.
    void loadRange(const QString& from, const QString& to);
    void MainGridDblClick(int row);

    AssetListGrid* MainGrid = nullptr;
    QToolButton* btnConfig = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnReverse = nullptr;
    QPushButton* btnRange = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    // The head the window's caption, the body its grid, the template the
    // caption ("固定资产期初录入", "固定资产增加", "固定资产计提折旧", "固定资产减少").
    void printGrid(QChar mode) override;

private:
    void fill();
    void fillRecords();
    int currentRow() const;
    // Opens the card or the decrease window; true when it saved.
    bool openRecord(qint64 id, bool readOnly);
    DepreciationList m_list;
    AssetList m_records;
};

// "ShowFixAddNew" in mode 'Z': the window, shown in the program's MDI area.
TFrmFixAddNew* ShowFixDepreciation(client::TdmClient& dm);
// "ShowFixAddNew" in modes 'A' and 'D': the additions first open the card of
// a new asset, the decreases the window of a new decrease; then the list.
TFrmFixAddNew* ShowFixAddNew(client::TdmClient& dm, QChar mode, bool opening);
// The depreciation reversal ("固定资产反计提折旧"): its two notes, 确认 (the
// question, the reversal of the current period and its report; the window
// stays open) and 取消.
class TFCW_W_DEP : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFCW_W_DEP(client::TdmClient& dm, QWidget* parent = nullptr);
    // 确认: the procedure's code (1 when the question was not confirmed).
    int btnOKClick();
    QLabel* lblNote1 = nullptr;
    QLabel* lblNote2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// "ShowDepreciationRun"('F'): the reversal window, modal; true.
bool ShowDepreciationRun(client::TdmClient& dm, QChar mode);

} // namespace ledra::assets
