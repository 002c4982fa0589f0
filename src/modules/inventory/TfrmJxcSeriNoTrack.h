#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::inventory {

// Serial-number tracking of book stock: 'C' "账面库存序列号跟踪" lists the
// posted bills that moved the serials asked, a blank "账面库存序列号服务"
// the same within a date range with the service records of each serial.
class TfrmJxcSeriNoTrack : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmJxcSeriNoTrack(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    bool AskConditions();
    // "调单": the current row's bill, read-only.
    void btnLoadBillClick();
    // "维修记录" (service): the current serial's service records.
    void btnModifyRecordClick();
    // The check box: rows of red-reversed bills hidden.
    void SetRedHidden(bool hidden);

    QCheckBox* chkFilter = nullptr;

protected:
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
    bool m_service = false;
};

forms::QueryDescription serialTrackDescription(client::TdmClient& dm, QChar mode);
// The condition set of a mode: serial, goods, partner, store, employee and
// the check box (tracking) or the date range (service).
forms::TCondition serialTrackConditions(bool service);
void OpenJxcSeriNoTrack(client::TdmClient& dm, QChar mode);

} // namespace ledra::inventory
