#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The department profit and loss "部门损益表" without a window: one row per
// first-level income and expense account, the income and expense totals
// and the profit, each with the department's and the company's amount of
// the month and of the year to it, from eight reads of "Pz_BmSYB".
namespace ledra::client {
class TdmClient;
}

namespace ledra::analyses {

struct ProfitLossRow {
    QString caption;  // the account's name or the total's caption
    QString cells[4]; // 部门本月数, 公司本月数, 部门本年累计数, 公司本年累计数
    bool total = false;
};

// month 0: the openings' accumulation; department '' the company in both.
QList<ProfitLossRow> departmentProfitLossRows(client::TdmClient& dm, const QString& department, int month, bool withUnposted);
// The statement's rows before a query: the accounts' names and the total
// rows, the values empty.
QList<ProfitLossRow> departmentProfitLossLayout(client::TdmClient& dm);

} // namespace ledra::analyses
