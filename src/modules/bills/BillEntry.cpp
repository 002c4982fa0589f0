/*
 * Decides whether the operator may open a bill type and supplies the texts shown around opening
 * it. CheckBillOpen leaves a message number when it refuses, and RefusalText turns such a number
 * into text, preferring the server's wording.
 */
#include "modules/bills/BillEntry.h"

#include "session/TdmClient.h"
#include "common/routines/BillKindNames.h"

namespace ledra::bills {

BillOpenCheck CheckBillOpen(client::TdmClient& dm, int billstyle, bool sameName)
{
    BillOpenCheck c;
    if (billstyle == 0) {
        c.messageNumber = 6052;
        return c;
    }
    if (billstyle < 1000) {
        c.name = BillKindName(billstyle);
        // The right is looked up under the changed name, and the caller gets that same name back
        // in the result.
        if (!sameName) {
            if (c.name == u"其他收款单")
                c.name = QStringLiteral("其他收款业务");
            else if (c.name == u"其他付款单")
                c.name = QStringLiteral("其他付款业务");
        }
        c.allowed = dm.IsFunctionAllowed(c.name);
    } else {
        c.allowed = dm.HasBillRestriction(billstyle);
    }
    if (!c.allowed)
        c.messageNumber = 8044;
    return c;
}

QString RefusalText(client::TdmClient& dm, int messageNumber)
{
    const QString text = dm.GetServerMessage(messageNumber);
    if (!text.isEmpty())
        return text;
    switch (messageNumber) {
    case 6052:
        return QStringLiteral("单据不存在或已被删除，不能打开。");
    case 8044:
        return QStringLiteral("您没有使用该功能的权限，请与系统管理员联系。");
    default:
        // The number arrives positive and the minus sign is put back here, so 6060 reads as -6060.
        return QStringLiteral("单据不能打开（-%1）。").arg(messageNumber);
    }
}

QString BillHelpTopic(client::TdmClient& dm, int billstyle)
{
    if (billstyle >= 1 && billstyle <= 999)
        return dm.GetBillStyleHelp(billstyle);
    if (billstyle > 1000)
        return QStringLiteral("业务处理/其他功能/自定义单据");
    return {};
}

QString BillOpenFailureText()
{
    return QStringLiteral("发生系统错误，不能正常打开单据，请重新启动程序再尝试此操作。");
}

} // namespace ledra::bills
