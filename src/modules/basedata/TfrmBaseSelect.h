#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/basedata/BaseSelector.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace ledra::controls {
class TGBitbtn;
class TGeneralGrid;
} // namespace ledra::controls

// The base-record picker's window: the path label, the grid of one level
// (or of a search), the find box and the buttons, thin over BaseSelector.
// Every window of the program picks records through SelectBase and
// SelectBaseByLetter; a module may put its own picker in place for a kind
// (registerPickerOverride), which then answers every call of that kind.
namespace ledra::basedata {

class TfrmBaseSelect : public forms::TfrmDialogParent, public BaseSelectorHost {
    Q_OBJECT
public:
    TfrmBaseSelect(client::TdmClient& dm, const PickRequest& request, QWidget* parent = nullptr);
    ~TfrmBaseSelect() override;

    BaseSelector& selector() { return *m_selector; }

    // ---- BaseSelectorHost --------------------------------------------------------------
    controls::GeneralGridModel& grid() override;
    void rowsChanged() override;
    void showPath() override;
    void setUpEnabled(bool on) override;
    void searchShown() override;
    void finish(bool picked) override;

    QLabel* lblPath = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QLineEdit* edtFind = nullptr;
    controls::TGBitbtn *btnFind = nullptr, *btnSelect = nullptr, *btnAll = nullptr, *btnAdd = nullptr, *btnEdit = nullptr,
                       *btnDelete = nullptr, *btnUp = nullptr, *btnColumns = nullptr, *btnClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    controls::TGBitbtn* addButton(const QString& name, const QString& caption);
    void deletePurpose();

    std::unique_ptr<BaseSelector> m_selector;
};

// A module's own picker for a kind: (request, result) -> true when records
// were picked. An empty one takes the override out; the one it replaces.
using PickerOverride = std::function<bool(const PickRequest& request, TBaseArray& result)>;
PickerOverride registerPickerOverride(int kind, PickerOverride picker);

// True when records were picked; then `result` holds them (untouched
// otherwise).
bool SelectBase(client::TdmClient& dm, const PickRequest& request, TBaseArray& result, QWidget* parent = nullptr);
bool SelectBaseByLetter(client::TdmClient& dm, QChar letter, QChar searchType, const QString& searchText, const QString& assistant1,
                        const QString& kTypeId, TBaseSelectOptions options, TBaseArray& result, QWidget* parent = nullptr);

// The picker behind the button edits of every form.
void installBasePicker();
// The kind of the picker a condition slot's base kind picks with; -1 for none.
int pickerKindOfBasicType(int basicType);
// A picked record as the entry routines answer it (field names as keys,
// the bill type also as "billstyle").
QVariantMap recordToMap(const TBaseRecord& record);

} // namespace ledra::basedata
