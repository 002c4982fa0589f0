#pragma once

#include "forms/base/TextListGrid.h"
#include "forms/base/Tqmxcwform.h"
#include "modules/vouchers/PreparedVouchers.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace ledra::controls {
class TQmxDoubleGrid;
}

namespace ledra::vouchers {

// "接口凭证引入": the interface vouchers by kind and dates, the lines of the
// current one, taken into finance vouchers or deleted. The list is a double
// grid (its layout kept under "GetVoucherListndx") that "筛选条件(&F)"
// filters; 打印 prints through the finance windows' base form under
// "接口凭证引入".
class TfrmGetintfVoucher : public forms::Tqmxcwform {
    Q_OBJECT
public:
    explicit TfrmGetintfVoucher(client::TdmClient& dm, QWidget* parent = nullptr);
    InterfaceVouchers& vouchers() { return m_vouchers; }
    // The list again with the window's kind, dates and option.
    void requery();
    void showLines();
    // "筛选条件(&F)": the list grid's filter, then the lines of the row
    // current after it.
    void filter();
    int takeSelected();
    int deleteSelected();
    // The rows the list shows now, and the voucher (its index in
    // vouchers().rows()) a shown row holds; -1 for none.
    int shownRowCount() const;
    int indexOfShownRow(int shownRow) const;
    // The vouchers of the selected rows, top to bottom (the current row's
    // alone without a selection).
    QList<int> selectedIndexes() const;
    void done(int result) override;

    QComboBox* cbKind = nullptr;
    QDateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QCheckBox* cbTaken = nullptr;
    controls::TQmxDoubleGrid* ListGrid = nullptr;
    QTableWidget* LineGrid = nullptr;
    QPushButton *btnFilter = nullptr, *btnTake = nullptr, *btnDelete = nullptr, *btnHelp = nullptr;

private:
    int kindValue() const;
    void fill();
    client::TdmClient& m_dm;
    InterfaceVouchers m_vouchers;
    bool m_changed = false; // "全部" asks 5 at opening, 0 after a change
};
void ShowInterfaceVouchers(client::TdmClient& dm, QWidget* parent = nullptr);

// "选择其它业务生成的凭证": the vouchers fixed assets or payroll prepared, one
// chosen ("选中"). The list's tools: "查询条件" asks the kind and dates
// again, "刷新" reads the list again, "配置" holds the list grid's "筛选",
// "定位" and "列配置".
class TfrmGetFinanceVoucher : public QDialog {
    Q_OBJECT
public:
    TfrmGetFinanceVoucher(client::TdmClient& dm, int kind, const QString& begin, const QString& end, QWidget* parent = nullptr);
    PreparedVoucherList& list() { return m_list; }
    void refresh();
    void showLines();
    // "查询条件": the condition dialog again; the list of the new kind and
    // dates when confirmed.
    void askConditions();
    // The list of that kind (2 fixed assets, 3 payroll) and dates.
    void setConditions(int kind, const QString& begin, const QString& end);
    // "选中": closes with OK when the current row may be taken.
    void choose();
    int chosenRow() const { return m_chosen; }
    int kind() const { return m_kind; }

    QLabel *lblKind = nullptr, *lblBegin = nullptr, *lblEnd = nullptr;
    QComboBox* cbOption = nullptr; // 0 not taken yet, 1 taken
    forms::TextListGrid* ListGrid = nullptr;
    QTableWidget* DetailGrid = nullptr;
    QPushButton *btnConditions = nullptr, *btnRefresh = nullptr, *btnChoose = nullptr, *btnHelp = nullptr;
    QToolButton* btnConfig = nullptr;

private:
    void showConditions();
    client::TdmClient& m_dm;
    PreparedVoucherList m_list;
    QString m_begin, m_end;
    int m_kind = 2;
    int m_chosen = -1;
    int m_linesShown = -2; // the row whose lines the detail grid shows
};
// The picker's condition dialog: the kind (2 fixed assets, 3 payroll) and
// the dates; false when cancelled.
bool AskPreparedVoucherConditions(client::TdmClient& dm, int& kind, QString& begin, QString& end);
// The conditions, then the picker: true with the kind (2 fixed assets, 3
// payroll), the prepared voucher and its bill kind when one was chosen.
bool PickPreparedVoucher(client::TdmClient& dm, int mode, int& kind, qint64& id, int& billstyle, QWidget* parent = nullptr);

} // namespace ledra::vouchers
