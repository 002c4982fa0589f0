#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>
#include <optional>

// Receivables by employee: what the partners owe through each employee's
// bills at the end of a period, what the period raised and lowered it by
// and the part above the employee's credit limit. The query walks the
// employee tree ("职员应收查询"), the list shows every employee under a
// class ("职员应收查询列表"), and the partner list shows one employee's
// partners with their receivables and payables of his.
namespace ledra::receivables {

class TfrmEmployeeQueryList;
class TfrmEmployeeARAPList;

class TfrmEmployeeARARQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmEmployeeARARQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    QString parentId() const { return m_parentId; }
    int depth() const { return m_depth; }
    // The date dialog, then the query; false when cancelled (the grid stays as it was).
    bool AskAndRun();
    // The slots of the class, the period and the operator.
    void SetSlots();
    int RunQuery();
    // 关闭 at the top closes; inside a class (退出) it goes up one level.
    void CloseOrLeave();
    // 列表: all employees (choice 1) or those of the current class (2); the list shown or null.
    TfrmEmployeeQueryList* ShowList();
    // 明细账 of the current row: the employee's receivables ledger.
    void OpenDetail();
    // 自定义1 of the current employee: the partners he handles (the window or null).
    TfrmEmployeeARAPList* OpenPartners();
    // 自定义2: the bill types the report counts (report 3), then the query again.
    void btnBillFilterClick();

    // The list's range (1 all, 2 the class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;
    // The date dialog (true on OK); the condition box unless replaced.
    std::function<bool()> AskDates;
    // How the bill types are chosen: the inventory area's "单据配置" unless replaced.
    std::function<void()> editBillTypes;

    controls::TGSpeedBtn* tlbClose = nullptr;
    controls::TGSpeedBtn* btnDetail = nullptr;

protected:
    void RowDoubleClicked() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void UpdateCloseButton();

    client::TdmClient& m_dm;
    QString m_parentId; // empty at first, "00000" back at the top
    int m_depth = 0;    // 0 at the top, +5 per level entered
};

// The flat list of the employees under a class ("00000" all).
class TfrmEmployeeQueryList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmEmployeeQueryList(client::TdmClient& dm, const QString& classId, const QString& begin, const QString& end,
                          QWidget* parent = nullptr);
};

// One employee's partners with their opening and current receivables and payables of his.
class TfrmEmployeeARAPList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmEmployeeARAPList(client::TdmClient& dm, const QString& employeeId, QWidget* parent = nullptr);
    // 明细账 of the current partner: the employee's ledger of it.
    void OpenDetail();

    QLabel* LabelLabel1 = nullptr;

private:
    client::TdmClient& m_dm;
};

// The 应收金额 of the current row of the open employee query, which the
// employee's ledger (mode J) shows as its balance; nullopt while none is
// open (a closed query is never read).
std::optional<QString> employeeQueryRowReceivable();

forms::QueryColumns employeeReceivableColumns(client::TdmClient& dm, bool list);
forms::QueryColumns employeePartnerColumns(client::TdmClient& dm);

// The entries: the query after its date dialog, the list of a class, the partners of an employee.
TfrmEmployeeARARQuery* ShowEmployeeARQuery(client::TdmClient& dm);
TfrmEmployeeQueryList* ShowEmployeeARList(client::TdmClient& dm, const QString& classId, const QString& begin, const QString& end);
TfrmEmployeeARAPList* ShowEmployeeARAPList(client::TdmClient& dm, const QString& employeeId, const QString& employeeName);

} // namespace ledra::receivables
