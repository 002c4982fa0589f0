#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/statistics/DataCenterPanels.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::statistics {

class TfrmClientDataCdetail;

// A ranked-list panel of the customer data center: one of six lists per
// customer, the rankings limited to NumberNo customers.
class TfrmClientDataCView : public TfrmDataView {
    Q_OBJECT
public:
    TfrmClientDataCView(client::TdmClient& dm, bool customers, QWidget* parent = nullptr);

    int NumberNo() const { return m_numberNo; }
    // The ranking range (0 stores 20): the list-mode menu's captions and the list again.
    void SetNumberNo(int value);

protected:
    QString Procedure() const override;
    QList<std::pair<QString, QVariant>> Inputs() const override;
    forms::QueryColumns Columns() const override;

private:
    bool m_customers;
    int m_numberNo = 20;
};

// The customer data center: every customer's open, advance and overdue
// amounts above two ranked-list panels; the supplier data center the
// suppliers' prepaid and open amounts (`customers` false).
class TfrmClientDataC : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmClientDataC(client::TdmClient& dm, bool customers = true, QWidget* parent = nullptr);

    // The upper grid for the center's range.
    void LoadSummary();
    // The edit's button: both panels' ranking range from edtRows (empty: 1).
    void ApplyRows();
    // 刷新: the upper grid, then the ranking range (an empty edit becomes "1").
    void Refresh();
    // Double click on the upper grid: the customer's detail center (nullptr
    // when the row names none or the operator may not open it).
    TfrmClientDataCdetail* OpenCustomer();

    QLineEdit* edtRows = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QLabel* lblbeginDate = nullptr;
    QLabel* lblEndDate = nullptr;
    TfrmClientDataCView* leftPanel = nullptr;
    TfrmClientDataCView* rightPanel = nullptr;
    QMenu* pmuLoad = nullptr;

private:
    client::TdmClient& m_dm;
    bool m_customers;
    client::ClientDataSet m_summary{QStringLiteral("cdsGetRecordSet")};
};

TfrmClientDataC* ShowCustomerCenter(client::TdmClient& dm);
TfrmClientDataC* ShowSupplierCenter(client::TdmClient& dm);

} // namespace ledra::statistics
