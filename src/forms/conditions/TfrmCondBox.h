#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::controls {
class TGSpeedBtn;
}

// The condition box: a dialog built from a condition set, filled from a
// condition array, that checks the required entries and hands the array
// back on OK.
namespace ledra::forms {

class TfrmCondBox : public TfrmDialogParent {
    Q_OBJECT
public:
    TfrmCondBox(client::TdmClient& dm, const TCondition& set, QWidget* parent = nullptr);

    void InitForm() override;
    bool RefreshControls() override;
    void btnOKClick();
    void btnCancelClick();

    const QList<QWidget*>& createdControls() const { return m_controls; }
    QWidget* firstControl() const { return m_first; }

    controls::TGSpeedBtn* btnOK = nullptr;
    controls::TGSpeedBtn* btncancel = nullptr;
    QCheckBox* cbxSaveDate = nullptr;
    QLabel* imgTitle = nullptr;

private:
    void build();
    QWidget* createControl(const TConditionItem& item);

    TCondition m_set;
    QList<QWidget*> m_controls;
    QWidget* m_first = nullptr;
    bool m_built = false;
};

// Shows a condition box over a copy of the set and of the caller's array;
// with OK the caller's array receives the box's and the result is true.
bool ShowCondBox(client::TdmClient& dm, TConditions& conditions, const TCondition& set, TUnitType unit);

} // namespace ledra::forms
