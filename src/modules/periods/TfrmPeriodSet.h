#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/periods/PeriodSetup.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ledra::periods {

// The accounting period set-up dialog: the twelve periods of a year, the
// year and the opening month; read-only once the books are opened.
class TfrmPeriodSet : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmPeriodSet(client::TdmClient& dm, bool readOnly, QWidget* parent = nullptr);

    PeriodSetup& logic() { return m_logic; }
    // Shows the logic's periods in the table.
    void fillTable();
    // A double click on a cell that takes a date: the picker over it.
    void editCell(int row, int column);
    // The picker's date into the table (the later periods follow).
    void takePickedDate();

    QTableWidget* GridMain = nullptr;
    QSpinBox* udAccYear = nullptr;
    QComboBox* lblStartPeriod = nullptr;
    QDateEdit* DatePick1 = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void colourRows();
    PeriodSetup m_logic;
    int m_editRow = -1, m_editColumn = -1;
};

// The entry: true when the periods were saved.
bool ShowPeriodSetup(client::TdmClient& dm, bool readOnly);

} // namespace ledra::periods
