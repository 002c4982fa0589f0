#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/SalaryItemList.h"

class QPushButton;
class QTableWidget;
class QToolButton;

namespace ledra::payroll {

// The list window "工资项目": the items in display order with add, change,
// delete and the two order moves; every change is saved when it is made.
class TESalaryIform : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TESalaryIform(client::TdmClient& dm, QWidget* parent = nullptr);
    SalaryItemList& list() { return m_list; }
    void fill();
    void btbAddClick();
    void btbUpdateClick();
    void btbDeleteClick();
    void SpeedButton2Click(); // up
    void SpeedButton1Click(); // down

    QTableWidget* MainGrid = nullptr;
    QPushButton* btbAdd = nullptr;
    QPushButton* btbUpdate = nullptr;
    QPushButton* btbDelete = nullptr;
    QPushButton* btbExit = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onItem() const;
    client::TdmClient& m_dm;
    SalaryItemList m_list;
};

// "ShowSalaryItems": the window in the program's MDI area.
TESalaryIform* ShowSalaryItems(client::TdmClient& dm);

} // namespace ledra::payroll
