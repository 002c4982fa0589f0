#pragma once

#include "forms/base/Tqmxcwform.h"
#include "modules/accounts/BillAccountSetup.h"

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ledra::accounts {

// "业务单据核算科目设置": the accounts of the key items business bills post
// to, with their comparison marks, and the fixed-asset comparison.
class TfrmFixSet : public forms::Tqmxcwform {
    Q_OBJECT
public:
    explicit TfrmFixSet(client::TdmClient& dm, QWidget* parent = nullptr);
    void reload();
    // 总账科目 of a row: the use rule, the question, the picker, the checks.
    void changeAccount(int row);
    void toggleCompare(int row);
    // 确定(&O): on the first page, asks and stores; then reloads.
    void confirmSave();
    BillAccountSetup& setup() { return m_setup; }
    int rowOfItem(const QString& projectId) const;

    QTabWidget* pages = nullptr;
    QTableWidget *GdgSubject = nullptr, *GdgCheck = nullptr;
    QPushButton *BitBtn3 = nullptr, *BitBtn4 = nullptr;

private:
    void fill();
    BillAccountSetup m_setup;
};

void ShowBillAccountSetup(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::accounts
