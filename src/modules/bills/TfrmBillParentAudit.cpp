// The bill window's 审核 and 消审: the operator audits the shown bill, which
// waits in the business flow, at his level, or cancels his audit, as the
// audit list does (BillActions::AuditBill); both show only for a bill in the
// flow with a level the operator audits.
#include "modules/bills/TfrmBillParent.h"

#include "common/bills/BillAuditRules.h"

#include <QtWidgets/QToolBar>

namespace ledra::bills {

void TfrmBillParent::buildAuditCommands()
{
    auto action = [&](const char* name, const QString& text, QChar mode) {
        auto* act = new QAction(text, this);
        act->setObjectName(QLatin1StringView(name));
        ToolBar->insertAction(acFirst, act);
        connect(act, &QAction::triggered, this, [this, mode] { AuditBill(mode); });
        return act;
    };
    acAuditing = action("acAuditing", QStringLiteral("审  核(&S)"), QChar(auditmode::kAudit));
    acUnAuditing = action("acUnAuditing", QStringLiteral("消审"), QChar(auditmode::kCancelAudit));
}

void TfrmBillParent::refreshAuditCommands(const BillCommands& k)
{
    for (auto [a, c] : {std::pair{acAuditing, k.auditing}, std::pair{acUnAuditing, k.unAuditing}}) {
        a->setVisible(c.visible);
        a->setEnabled(c.enabled);
    }
}

int TfrmBillParent::AuditBill(QChar action)
{
    completeEdits();
    forms::BusyCursor busy;
    const int answer = m_actions->AuditBill(action);
    showHeader();
    RefreshCommands();
    return answer;
}

} // namespace ledra::bills
