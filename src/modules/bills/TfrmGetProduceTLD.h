#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "session/ClientDataSet.h"

class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::bills {

// The task picker of the acceptance and material-issue bills: the open
// tasks ("P_SC_RWD_TO_JXC;1") of the mode of slot btCMode: "SCRWD"
// production tasks, "WWJGRWD" outsourcing tasks, ticked by a double click
// and taken by 确定 (the ticked ids in list order into btCustom30, every
// listed task into the caller's rows); "TLD" the tasks of a material issue
// (production ones, outsourcing ones for bill type 168 in btCustom25),
// whose 确定 (or double click) takes the audited material list of the
// current task ("P_SC_TL_TO_JXC;1") into the caller's rows.
class TfrmGetProduceTLD : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmGetProduceTLD(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);

    // Lists the tasks of the mode (a refused list stays empty).
    void loadTasks();
    int taskCount() const;
    // A double click on 选择 of a task row: ticks or unticks it.
    void toggle(int row);
    // 确定: false while nothing can be taken (no tick; a task without an
    // audited material list, told), the dialog then stays open.
    bool choose();

    bool taskMode() const { return m_mode == u"SCRWD" || m_mode == u"WWJGRWD"; }
    bool outsourcing() const;

    controls::TGeneralGrid* grdList = nullptr;
    QPushButton *btnSelected = nullptr, *btnCancel = nullptr; // 确定, 取消
    client::ClientDataSet Tasks{QStringLiteral("cdsGetRecordSet")};
    // What 确定 took: the task rows (task modes) or the material list's rows.
    client::ClientDataSet Taken{QStringLiteral("cdsTaken")};

private:
    QString m_mode;
};

// SelectProductionTask: the picker over the conditions; on 确定 true, the
// conditions get the dialog's (task modes: btCustom30 the ticked ids, at
// most 100) and `rows` what it took.
bool SelectProductionTask(client::TdmClient& dm, forms::TConditions& conditions, client::ClientDataSet& rows, QWidget* parent = nullptr);

} // namespace ledra::bills
