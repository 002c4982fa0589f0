#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::statistics {

// The employee performance: per employee or class the sales, returns, net
// sales, collected, outstanding and the collection rate of a date range,
// of one customer and department when chosen; the tree walked level by
// level or flattened into a list ("列表"/"分组"); the sales and collection
// ledgers of an employee.
class TfrmEmployeeYJ : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmEmployeeYJ(client::TdmClient& dm, QWidget* parent = nullptr);

    // The parent in the tree ("00000" at the top) and the display mode 'T' or 'L'.
    QString parentId() const { return m_parent; }
    QChar displayMode() const { return m_mode; }
    // 列表/分组: in the tree, choice 1 lists every employee, 2 the current
    // class (refused on a leaf); in the list, back to the tree.
    void ToggleList(int choice);
    // Double click: into the current class row (the tree only).
    void DrillDown();
    // 上一级.
    void Climb();
    // 销售明细 ('S') and 收款明细 ('G'): the detail ledger of a leaf employee.
    void OpenDetail(QChar kind);
    // Asks the list choice (1 all, 2 the class, 0 cancelled).
    std::function<int()> AskListChoice;

    controls::TGSpeedBtn* tbtReturn = nullptr;
    controls::TGSpeedBtn* tbCondit = nullptr;
    controls::TGSpeedBtn* tbList = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    QString m_parent = QStringLiteral("00000");
    QString m_queryParent; // the parent sent by the query running
    QChar m_mode = u'T';
};

forms::QueryDescription employeePerformanceDescription();
// The entry routine: the conditions asked first (Cancel closes), then the tree.
void ShowEmployeePerformance(client::TdmClient& dm);

} // namespace ledra::statistics
