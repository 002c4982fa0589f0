#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QCheckBox;

namespace ledra::statistics {

// The warehouse sales distribution: one level of the goods tree with the
// sales of each warehouse of a group, the consignment and the totals.
class TfrmGetSaleLay : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmGetSaleLay(client::TdmClient& dm, const QString& group, QWidget* parent = nullptr);

    // 明细账: the sales ledger of the current goods in a warehouse picked
    // (false when nothing opened).
    bool OpenLedger();
    // The warehouse picker of the ledger (tests replace it).
    std::function<bool(QString& warehouse)> PickWarehouse;

    controls::TGSpeedBtn* GBitbtn1 = nullptr;
    QCheckBox* GCheckBox1 = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

TfrmGetSaleLay* ShowWarehouseSaleDistribution(client::TdmClient& dm);

} // namespace ledra::statistics
