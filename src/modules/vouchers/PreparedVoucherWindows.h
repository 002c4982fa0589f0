#pragma once

#include "modules/vouchers/PreparedVouchers.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace ledra::vouchers {

// "接口凭证引入": the interface vouchers by kind and dates, the lines of the
// current one, taken into finance vouchers or deleted.
class TfrmGetintfVoucher : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetintfVoucher(client::TdmClient& dm, QWidget* parent = nullptr);
    InterfaceVouchers& vouchers() { return m_vouchers; }
    // The list again with the window's kind, dates and option.
    void requery();
    void showLines();
    int takeSelected();
    int deleteSelected();

    QComboBox* cbKind = nullptr;
    QDateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QCheckBox* cbTaken = nullptr;
    QTableWidget* ListGrid = nullptr;
    QTableWidget* LineGrid = nullptr;
    QPushButton *btnTake = nullptr, *btnDelete = nullptr;

private:
    int kindValue() const;
    void fill();
    std::pair<int, int> selectedRows() const;
    client::TdmClient& m_dm;
    InterfaceVouchers m_vouchers;
    bool m_changed = false; // "全部" asks 5 at opening, 0 after a change
};
void ShowInterfaceVouchers(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::vouchers
