#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/admin/SystemConfig.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace ledra::admin {

// "账套选项" / "财务控制": the company page, the three option pages (a
// double click switches a row) and the accounting settings and bill
// options of "其他", thin over SystemConfig.
class TfrmSysConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmSysConfig(client::TdmClient& dm, int mode, QWidget* parent = nullptr);
    SystemConfig& logic() { return m_logic; }
    QTabWidget* pages() const { return m_pages; }
    QTableWidget* optionGrid(int page) const { return m_grids.at(page - 1); }
    QLineEdit* companyEdit(const QString& name) const;
    QLineEdit* billRowsEdit() const { return m_billRows; }
    QLineEdit* vatRateEdit() const { return m_vatRate; }
    QLineEdit* priceDifferenceEdit() const { return m_priceDifference; }
    // The code lengths (row 1, columns 5 to 12 the levels 2 to 9), the
    // voucher word scheme, the cost method and the hidden style list.
    QTableWidget* lengthGrid() const { return m_lengths; }
    QComboBox* voucherGroupBox() const { return m_voucherGroups; }
    QComboBox* costMethodBox() const { return m_costMethod; }
    QComboBox* faceTypeBox() const { return m_faceType; }
    void fillOptions(int page);
    void saveCompany();
    void saveBillOptions();

private:
    SystemConfig m_logic;
    QTabWidget* m_pages = nullptr;
    QList<QTableWidget*> m_grids;
    QHash<QString, QLineEdit*> m_company;
    QLineEdit* m_billRows = nullptr;
    QLineEdit* m_vatRate = nullptr;
    QLineEdit* m_priceDifference = nullptr;
    QTableWidget* m_lengths = nullptr;
    QComboBox* m_voucherGroups = nullptr;
    QComboBox* m_costMethod = nullptr;
    QComboBox* m_faceType = nullptr;
};

void ShowSysConfig(client::TdmClient& dm, int mode, QWidget* parent);

} // namespace ledra::admin
