#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/WorkloadEntry.h"

class QTableWidget;
class QTableWidgetItem;

namespace ledra::assets {

// The workload entry window: the assets with their workloads, the
// period's workload editable unless the asset is locked; closing asks
// whether to save. The rules are WorkloadEntry's.
class TfrmFixWork : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixWork(client::TdmClient& dm, QWidget* parent = nullptr);
    WorkloadEntry& entry() { return m_entry; }
    bool loaded() const { return m_loaded; }
    void fill();
    void done(int result) override;

    QTableWidget* grid = nullptr;

private:
    void cellChanged(QTableWidgetItem* item);
    WorkloadEntry m_entry;
    bool m_loaded = false;
    bool m_filling = false;
};

// "ShowFixWork": the window, modally, unless there is nothing to enter.
void ShowFixWork(client::TdmClient& dm);

} // namespace ledra::assets
