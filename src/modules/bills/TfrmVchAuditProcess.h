#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/bills/BillAuditList.h"
#include "session/services/WindowNotices.h"

class QAction;
class QLabel;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::bills {

// The help topic of the audit list and of the flow set-up.
inline const QString kAuditHelpTopic = QStringLiteral("业务处理/其他功能/业务流程控制");

// The audit list (审核单据查询): the bills submitted to the operator for
// audit or by him, the audit rows of the selected bill, and the actions on
// them. Thin over BillAuditList.
class TfrmVchAuditProcess : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmVchAuditProcess(client::TdmClient& dm, QChar kind, QWidget* parent = nullptr);

    BillAuditList& list() { return m_list; }
    // The list kind's title, commands and columns.
    void ApplyListKind();
    // The bill of the grid's current row into the labels and its audit rows.
    void SelectBill();
    // 审核 / 反审核 / 审核标错 / 取消标错 on the current audit row.
    void RunAuditAction(QChar action);
    // 删除单据 of the selected bills, after the question.
    void DeleteSelected();
    // 查询条件: the condition dialog, then the list of the kind chosen.
    void AskConditions();

    controls::TGeneralGrid* Bill_GenGrid = nullptr;
    controls::TGeneralGrid* Audit_GenGrid = nullptr;
    QLabel *lblBillNumber = nullptr, *lblVchType = nullptr, *lblAuditOrder = nullptr, *lblAuditStatus = nullptr;
    QAction *tlbAudit = nullptr, *tlbUnAudit = nullptr, *tlbRemark = nullptr, *tlbUnRemark = nullptr, *tlbClear = nullptr,
            *tlbQCond = nullptr, *tlbHelp = nullptr, *tlbClose = nullptr;
    // The drop-down of 删除单据: clearing the audit rows of every bill, of the
    // bills marked wrong, of the finished ones.
    QAction *actClearAll = nullptr, *actClearWrong = nullptr, *actClearFinished = nullptr;

private:
    void showBills();
    void showAuditRows();
    QList<int> selectedBillRows() const;

    BillAuditList m_list;
    forms::WindowNotices::Subscription m_notices;
    bool m_showing = false; // the grids are being filled: a row change there is not the user's
};

// The audit list of the kind ('W' submitted to me, 'M' submitted by me)
// after its condition dialog (nothing opens on cancel); the window opened.
TfrmVchAuditProcess* OpenAuditBillQuery(client::TdmClient& dm, QChar kind = u'W');
// The audit list for conditions already chosen.
TfrmVchAuditProcess* OpenAuditList(client::TdmClient& dm, const forms::TConditions& conditions);

} // namespace ledra::bills
