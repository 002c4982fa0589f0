#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/statistics/SalesReportOptions.h"

class QLineEdit;

namespace ledra::controls {
class TGBitbtn;
class TGCheckBox;
class TGRadioGroup;
} // namespace ledra::controls

namespace ledra::statistics {

// The options of the sales year/month/day report: the report type, its
// year, month and day, and whether the rows of nothing are left out.
class TfrmPSellStatRepConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmPSellStatRepConfig(client::TdmClient& dm, const TGetCfgParams& params, QWidget* parent = nullptr);

    // The type's edits shown (Y the year, M and the month, D and the day), an
    // empty month the current accounting period, an empty day today's.
    void ChooseType(int index);
    // 确定: the date text from the edits; false (with a notice) for a date
    // that does not exist.
    bool Confirm();
    const TGetCfgParams& params() const { return m_params; }

    controls::TGRadioGroup* rapRepType = nullptr;
    QLineEdit* lblYear = nullptr;
    QLineEdit* lblMonth = nullptr;
    QLineEdit* lblDay = nullptr;
    controls::TGCheckBox* chkFilterZero = nullptr;
    controls::TGBitbtn* btnOK = nullptr;
    controls::TGBitbtn* btnCancel = nullptr;

private:
    client::TdmClient& m_dm;
    TGetCfgParams m_params;
};

// The options dialog, modal: true on 确定 with the record updated.
bool AskSaleYMDReportOptions(client::TdmClient& dm, TGetCfgParams& params, QWidget* parent = nullptr);

} // namespace ledra::statistics
