#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/DepreciationList.h"

class QPushButton;
class QTableWidget;

namespace ledra::assets {

// The asset list window in its depreciation mode ("计提折旧"): the assets
// due in the current period with their marks and amounts, "全选", "折旧" and
// "反折旧"; a double click marks an asset. The rules are DepreciationList's.
class TFrmFixAddNew : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmFixAddNew(client::TdmClient& dm, QWidget* parent = nullptr);

    DepreciationList& list() { return m_list; }
    void reload();
    void AcSelectAllExecute();
    void AcZheJiuExecute();
    void AcUnZheJiuExecute();
    void MainGridDblClick(int row);

    QTableWidget* MainGrid = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnReverse = nullptr;
    QPushButton* btnExit = nullptr;

private:
    void fill();
    DepreciationList m_list;
};

// "ShowFixAddNew" in mode 'Z': the window, shown in the program's MDI area.
TFrmFixAddNew* ShowFixDepreciation(client::TdmClient& dm);
// "ShowDepreciationRun"('F'): the reversal of the current period.
bool ShowDepreciationRun(client::TdmClient& dm, QChar mode);

} // namespace ledra::assets
