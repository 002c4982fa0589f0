#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/analyses/AccountReconciliation.h"

#include <memory>

class QLabel;
class QTableWidget;

namespace ledra::analyses {

// The account reconciliation "科目明细往来对账" of one account and date
// range: the lines with the running balance, their group numbers ("组号")
// and in group order each group's balance; a line's group set, the order
// chosen, the voucher of a line opened and the grid printed.
class TfrmATypeWldz : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmATypeWldz(client::TdmClient& dm, QString acid, int scope, QWidget* parent = nullptr);

    // Reads the range's lines and fills the grid; false when refused.
    bool FillReconciliation(const QString& startDate, const QString& endDate);
    void arrange(ReconciliationOrder order);
    // 组号设置 with the group typed: stored and the grid filled again.
    bool storeGroup(int row, const QString& group);
    // 查看凭证: the voucher of the current line; false on an empty row.
    bool openVoucher();
    bool print(const QString& outputFile = {});

    QLabel* lblAType = nullptr;
    QLabel* lblLastTotal = nullptr;
    QTableWidget* MainGrid = nullptr;

private:
    void fillGrid();
    void editGroup();
    void chooseOrder();
    client::TdmClient& m_dm;
    QString m_acid, m_start, m_end;
    int m_scope;
    std::unique_ptr<AccountReconciliation> m_data;
};

// The entry: the window on the range asked under "科目对账".
TfrmATypeWldz* ShowAccountReconciliation(client::TdmClient& dm, const QString& acid, int scope);

} // namespace ledra::analyses
