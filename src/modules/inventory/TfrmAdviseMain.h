#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/inventory/SupplierDrafts.h"

#include <functional>

class QLabel;

namespace ledra::inventory {

// The purchase advice ("进货建议表"): per goods sold in a range with its
// supplier, the daily sales, the safety stock of its safety days and the
// quantity to order (safety stock − stock − on order); the quantities the
// user confirms become one draft purchase bill or order per supplier.
class TfrmAdviseMain : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmAdviseMain(client::TdmClient& dm, QWidget* parent = nullptr);

    // "查询条件": the conditions again, then the advice; false when cancelled
    // or refused (a begin after the end).
    bool AskConditions();
    // The confirmed quantity of a row (1-based) as typed.
    void SetConfirmed(int row, const QString& text);
    // "修改供应商": the supplier of the current row.
    void btnEditClick();
    // "生成草稿": the drafts per supplier; the number saved (-1 when stopped first).
    int CreateAdviceDrafts();
    // 自定义2: after the question, the bill types counted as sales, then the
    // advice again; false when the question was cancelled.
    bool btnBillFilterClick();

    // The test's seams, as in the template order statistics.
    std::function<QString()> askStore;
    std::function<int()> askDraftKind;
    std::function<bool(const QString& question)> confirm;
    std::function<bool(QString& id, QString& name)> pickSupplier;
    std::function<QVariant(const QString& current)> askConfirmed;
    std::function<void()> editBillTypes;

    QLabel* LabelDayNum = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

forms::TCondition purchaseAdviceConditions(bool withStore);
// ShowPurchaseAdvice(): the conditions, then the window; nothing on cancel
// or on a begin after the end.
void ShowPurchaseAdvice(client::TdmClient& dm);

} // namespace ledra::inventory
