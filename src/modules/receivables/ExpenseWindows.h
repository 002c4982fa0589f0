#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

#include <functional>

// The expense statistics: what the vouchers booked to the expense accounts
// in a date range per expense account (view "0"), department ("1") or
// employee ("2"), one level of the tree at a time, as one total per row
// ("费用统计", "部门费用查询", `TfrmFeeTotal`) or with the twelve months
// ("年度费用", "部门年度费用", "职员年度费用", `TfrmYearFeeQuery`); the
// employees' expenses on one expense account as a tree or a list
// ("职员费用统计", `TfrmEmployeeFeeQuery`); the expense accounts' months
// of the year ("年度费用统计", `TfrmYearFeeTotal`).
namespace ledra::receivables {

// The view a switch button leads to: the first ("科目", "部门") unless the
// view is already it, then the employees' view "2".
QString viewAfterSwitch(const QString& view, const QString& buttonView);
// Whether the account may filter an expense query: none, or an expense
// account (the key accounts 17, 18, 19) or one under it.
bool isExpenseAccount(client::TdmClient& dm, const QString& accountId);

class TfrmFeeTotal : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    // view "0", "1" or "2"; `monthly` the twelve months' twin.
    TfrmFeeTotal(client::TdmClient& dm, const QString& view, bool monthly = false, QWidget* parent = nullptr);

    QString view() const { return Conditions.text(btCMode); }
    bool monthly() const { return m_monthly; }
    // The condition dialog of the view and its filters; false when
    // cancelled or the account is refused (the view's slots stay).
    bool AskConditions();
    int RunQuery();
    // A switch button: "0" 科目 (BtnEmployee) or "1" 部门 (BtnDepartment).
    bool SwitchView(const QString& buttonView);
    // 退出: up one level, or at the top the window closes.
    void ExitOrUp();
    // 明细账 of the current row (views "0" and "2").
    void OpenDetail();

    // The condition dialog (true on OK); the condition box unless replaced.
    std::function<bool(const forms::TCondition&)> AskDialog;

    controls::TGSpeedBtn* BtnDetail = nullptr;
    controls::TGSpeedBtn* BtnEmployee = nullptr;
    controls::TGSpeedBtn* BtnDepartment = nullptr;
    QLabel* LabDepartment = nullptr;
    QLabel* LabEmployee = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void SetColumns();
    void SetSwitchCaptions();
    void ShowFilterLabels();

    client::TdmClient& m_dm;
    bool m_monthly;
};

class TfrmYearFeeQuery : public TfrmFeeTotal {
    Q_OBJECT
public:
    TfrmYearFeeQuery(client::TdmClient& dm, const QString& view, QWidget* parent = nullptr)
        : TfrmFeeTotal(dm, view, true, parent)
    {
    }

    // On a screen narrower than 1024 pixels every control of the title
    // panel that reaches into the button panel (CWBackPanel1) moves left
    // by the overlap and 5 pixels more; on a wider screen nothing moves.
    void FitTitleControls(int screenWidth);

protected:
    void TitleLaidOut() override;
};

class TfrmEmployeeFeeQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmEmployeeFeeQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    QString accountId() const { return m_accountId; }
    QString parentId() const { return m_parentId; }
    int parentLength() const { return m_parentLength; }
    bool treeMode() const { return m_treeMode; }
    void SetQuerySlots();
    int RunQuery();
    // The account chosen (an expense account, else message 2166 and no change).
    bool ChooseAccount(const QString& accountId);
    // 关闭: at the root the window closes, else up one level.
    void CloseOrUp();
    // 列表 / back to the tree.
    void ToggleList();
    void OpenDetail();

    // The list's range (1 all, 2 the class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;

    controls::TGSpeedBtn* btnClose = nullptr;
    controls::TGSpeedBtn* btnTAndF = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void SetButtonTypes();

    client::TdmClient& m_dm;
    QString m_accountId;
    bool m_treeMode = true;
    QString m_parentId = QStringLiteral("00000"), m_previousParentId = QStringLiteral("00000");
    int m_parentLength = 5, m_savedLength = 5;
};

class TfrmYearFeeTotal : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmYearFeeTotal(client::TdmClient& dm, QWidget* parent = nullptr);
};

// The entries: ShowFeeTotal("0" / "1"), ShowYearFeeQuery("1" / "2"),
// ShowEmployeeFeeQuery(), ShowYearFeeTotal().
void ShowFeeTotal(client::TdmClient& dm, const QString& view, bool monthly);
void ShowEmployeeFeeQuery(client::TdmClient& dm);
void ShowYearFeeTotal(client::TdmClient& dm);

} // namespace ledra::receivables
