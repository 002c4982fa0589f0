/*
 * Checks the voucher pattern of a custom bill type and returns the first objection as text for the
 * user, or an empty string when there is none. The main account is tested first, then the items in
 * grid order, and last the rules that need the whole set of accounts. One call therefore reports
 * one problem at most.
 */
#include "common/bills/CustomBillPatternRules.h"

#include <QtCore/QStringList>

namespace ledra::bills {
namespace {

const QString kNoAccount = QStringLiteral("00000");

} // namespace

QString customPatternRefusal(const CustomPattern& p, const CustomPatternKeys& keys)
{
    const QString main = p.mainId.trimmed();
    if (main.isEmpty() || main == kNoAccount)
        return QStringLiteral("请选择借方/贷方科目。");
    auto isKey = [](const QString& acid, const QString& key) { return !key.isEmpty() && acid == key; };
    bool receivable = isKey(main, keys.receivable), payable = isKey(main, keys.payable);
    QStringList accounts{main};
    for (int i = 0; i < p.items.size(); ++i) {
        const CustomPatternItem& item = p.items.at(i);
        const QString acid = item.accountId.trimmed();
        // Rows without an account are skipped before the name and code checks, so a half-filled
        // row does not stop a save.
        if (acid.isEmpty())
            continue;
        receivable = receivable || isKey(acid, keys.receivable);
        payable = payable || isKey(acid, keys.payable);
        if (acid == main)
            return QStringLiteral("借、贷方科目不能一致。\r\r重复科目:") + p.mainName;
        if (item.name.trimmed().isEmpty())
            return QStringLiteral("请为选了会计科目的项目录入名称。\r\r科目:") + item.accountName;
        if (item.code.trimmed().isEmpty())
            return QStringLiteral("请为选了会计科目的项目录入项目编码。\r\r科目:") + item.accountName;
        // Comparing with later rows is enough, because earlier pairs were tested on earlier
        // passes.
        for (int j = i + 1; j < p.items.size(); ++j)
            if (p.items.at(j).accountId.trimmed() == acid)
                return QStringLiteral("会计科目不能重复，请修改。\r\r重复科目:") + item.accountName;
        accounts.append(acid);
    }
    // The list starts with the main account, so size 1 means that no item named one.
    if (accounts.size() == 1)
        return QStringLiteral("请录入") + (p.direction == u"D" ? QStringLiteral("贷方科目") : QStringLiteral("借方科目"))
            + QStringLiteral("。");
    if (receivable && payable)
        return QStringLiteral("不可以同时设置应收、应付科目。");
    for (const QString& acid : accounts)
        if (keys.isStockAccount && keys.isStockAccount(acid))
            return QStringLiteral("自定义单据中，不可以设置存货类科目，请更改。");
    return {};
}

QString otherPatternLetter(const QString& direction)
{
    return direction == u"D" ? QStringLiteral("L") : QStringLiteral("D");
}

} // namespace ledra::bills
