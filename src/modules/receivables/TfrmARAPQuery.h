#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <QtCore/QStringList>

#include <functional>
#include <optional>

class QComboBox;

// Receivables by customer ("应收账款查询", side 'C') or payables by
// supplier ("应付账款查询", side 'S') over a date range: one level of the
// partner tree or every partner under a class, each with its opening
// balance, what the range raised and lowered it by, its closing balance
// and, for customers, the credit limit and the part of the balance above
// it; the credit limit edited from a row.
namespace ledra::receivables {

class TfrmARAPQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmARAPQuery(client::TdmClient& dm, QChar side, QWidget* parent = nullptr);

    bool customers() const { return m_side == u'C'; }
    bool listMode() const { return m_listMode; }
    // The zero filter: 0 every row, 1 a closing balance other than 0, 2 of 0.
    void SetZeroFilter(int index);
    // The tree, or the flat list of every partner under the current class
    // (`wholeTree`: of all partners).
    void ShowList(bool wholeTree);
    void ShowTree();
    // Edits the current partner's credit limit (asked through AskText);
    // false when nothing was stored.
    bool EditCreditLimit();
    // Opens the current row's running account.
    void OpenDetail();
    // The current partner's reconciliation (a class has none).
    void OpenReconciliation();
    // 自定义2: the bill types the balances count (report 4 receivables, 5
    // payables), then the current view again.
    void btnBillFilterClick();

    // The prompt of the credit limit (title, label, start text): the text
    // entered, none when cancelled. A dialog unless replaced.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> AskText;
    // How the bill types are chosen: the inventory area's "单据配置" unless replaced.
    std::function<void(int report)> editBillTypes;

    QComboBox* chtFilterZero = nullptr;
    controls::TGSpeedBtn* tbtReturn = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    QChar m_side;
    bool m_listMode = false;
};

// The window's columns of a side (Qt Core).
forms::QueryColumns arapColumns(bool customers);

// ShowARAPQuery(side): the window after its date dialog.
void ShowARAPQuery(client::TdmClient& dm, QChar side);

} // namespace ledra::receivables
