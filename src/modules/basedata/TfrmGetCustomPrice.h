#pragma once

#include "forms/base/TfrmQueryParent.h"
#include "modules/basedata/ListWindowTools.h"
#include "modules/basedata/PriceTracking.h"

namespace ledra::controls {
class TGeneralGrid;
class TGSpeedBtn;
} // namespace ledra::controls

// The price tracking window ("价格跟踪"): the tracks of partners and
// products, 查找, 新增, 修改, 删除, the class delete and printing.
namespace ledra::basedata {

class TfrmGetCustomPrice : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    explicit TfrmGetCustomPrice(client::TdmClient& dm, QWidget* parent = nullptr);

    PriceTracking& tracking() { return m_tracking; }
    // The current row; nothing when the grid shows no track there.
    std::optional<PriceTrackRow> currentRow() const;
    // The purchase and sale prices are emptied without the cost right.
    void LoadGrid() override;
    // The window's own help topic (the function's would replace it).
    void InitForm() override;

    controls::TGeneralGrid* MainGrid = nullptr;
    controls::TGSpeedBtn *sbtnFind = nullptr, *sbtnAdd = nullptr, *sbtnEdit = nullptr, *sbtnDelete = nullptr, *btnDelClass = nullptr,
                         *sbtnPrint = nullptr, *sbtnClose = nullptr;

private:
    int reload();

    ToolPanel m_tools{ToolBar};
    PriceTracking m_tracking;
};

// The window with both filters "00000" after the filter dialog; the
// window closes again when the dialog is cancelled. nullptr then.
TfrmGetCustomPrice* OpenGetCustomPrice(client::TdmClient& dm);

} // namespace ledra::basedata
