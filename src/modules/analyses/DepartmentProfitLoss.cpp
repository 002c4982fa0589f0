/*
 * Builds the rows of a profit and loss statement from runs of one stored procedure: income
 * accounts and their total, expense accounts and their total, then the profit.
 * departmentProfitLossRows makes eight runs, one for each type and column, and merges them row by
 * row while summing the values. departmentProfitLossLayout makes two runs and uses the captions
 * alone.
 */
#include "modules/analyses/DepartmentProfitLoss.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::analyses {

namespace {

// One run of "Pz_BmSYB": the income (type 0) or expense (1) accounts.
DataPacket profitLossRun(client::TdmClient& dm, const QString& department, int period, bool withUnposted, int type)
{
    client::ClientDataSet data;
    dm.OpenProcData(QStringLiteral("Pz_BmSYB"),
                    {QStringLiteral("@sDepart"), QStringLiteral("@nPeriod"), QStringLiteral("@nRecord"), QStringLiteral("@nType")},
                    {department, period, withUnposted ? 1 : 0, type}, data);
    return data.data();
}

// Null values leave the four cells empty, as the layout needs. Fifteen significant digits drop the
// noise of adding doubles: 0.1 + 0.2 is written 0.3.
ProfitLossRow totalRow(const QString& caption, const double* values)
{
    ProfitLossRow row;
    row.caption = caption;
    row.total = true;
    if (values)
        for (int c = 0; c < 4; ++c)
            row.cells[c] = QString::number(values[c], 'g', 15);
    return row;
}

const QString kIncomeTotal = QStringLiteral("收入类合计");
const QString kExpenseTotal = QStringLiteral("支出类合计");
const QString kProfitTotal = QStringLiteral("利润总计");

} // namespace

QList<ProfitLossRow> departmentProfitLossLayout(client::TdmClient& dm)
{
    QList<ProfitLossRow> out;
    for (int type = 0; type < 2; ++type) {
        const DataPacket d = profitLossRun(dm, QString(), 0, false, type);
        for (int r = 0; r < d.rowCount(); ++r) {
            ProfitLossRow row;
            row.caption = d.value(r, d.fieldIndex(QStringLiteral("wh_mc"))).toString();
            out.append(row);
        }
        out.append(totalRow(type == 0 ? kIncomeTotal : kExpenseTotal, nullptr));
    }
    out.append(totalRow(kProfitTotal, nullptr));
    return out;
}

QList<ProfitLossRow> departmentProfitLossRows(client::TdmClient& dm, const QString& department, int month, bool withUnposted)
{
    QList<ProfitLossRow> income, expense;
    double sums[2][4] = {};
    for (int type = 0; type < 2; ++type) {
        QList<ProfitLossRow>& rows = type == 0 ? income : expense;
        for (int column = 0; column < 4; ++column) {
            const bool departmentColumn = column % 2 == 0;
            // The sign picks the span: for month 5 the columns ask for 5, 5, -5 and -5. Month 0
            // has no negative, so both pairs ask for the same period.
            const int period = column < 2 ? month : -month;
            const DataPacket d = profitLossRun(dm, departmentColumn ? department : QString(), period, withUnposted, type);
            for (int r = 0; r < d.rowCount(); ++r) {
                // Rows are matched by position: the first run to reach row r adds it with its
                // caption, and later runs write into it. This needs the four runs to return the
                // accounts in the same order.
                if (rows.size() <= r) {
                    ProfitLossRow row;
                    row.caption = d.value(r, d.fieldIndex(QStringLiteral("wh_mc"))).toString();
                    rows.append(row);
                }
                // The dash stands in place of an amount, and the skip keeps the account out of
                // this column's sum.
                if (departmentColumn && !department.isEmpty() && d.value(r, d.fieldIndex(QStringLiteral("JC_BM"))).toInt() == 0) {
                    rows[r].cells[column] = QStringLiteral("-");
                    continue;
                }
                double value = Decimal(d.value(r, d.fieldIndex(QStringLiteral("total"))).value<Decimal>()).toDouble();
                // Income shows on its own side; an expense as returned.
                if (type == 0 && d.value(r, d.fieldIndex(QStringLiteral("direction"))).toString() != u"d")
                    value = -value;
                rows[r].cells[column] = RoundTo4Str(value);
                sums[type][column] += value;
            }
        }
    }
    QList<ProfitLossRow> out = income;
    out.append(totalRow(kIncomeTotal, sums[0]));
    out.append(expense);
    out.append(totalRow(kExpenseTotal, sums[1]));
    // Expenses are summed with the sign returned, so income of 1000 and expenses of 600 give 400.
    double profit[4];
    for (int c = 0; c < 4; ++c)
        profit[c] = sums[0][c] - sums[1][c];
    out.append(totalRow(kProfitTotal, profit));
    return out;
}

} // namespace ledra::analyses
