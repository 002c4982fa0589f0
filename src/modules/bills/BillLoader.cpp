/*
 * Loads a stored bill into three datasets and finds its neighbours through stored procedures.
 * LoadBill opens the header first, because its Draft state decides which table the rows come from
 * and which statement reads the serial lines. Orders skip that choice: they have one row table and
 * no serials. The four neighbour functions differ only in the mode they pass on.
 */
#include "modules/bills/BillLoader.h"

#include "session/TdmClient.h"

namespace ledra::bills {
namespace {

client::StatementValues codeOf(int dcode)
{
    return {{QStringLiteral("dcode"), dcode}};
}

int neighbour(client::TdmClient& dm, int mode, int dcode, int billstyle, int period)
{
    // Names and values pair by position, and the bill type stands before the code here, unlike in
    // this function's own parameters.
    const int found = dm.ExecProc(QStringLiteral("Suc_HQ_SXdj;1"),
                                  {QStringLiteral("@nMode"), QStringLiteral("@nbillstyle"), QStringLiteral("@ndcode"),
                                   QStringLiteral("@nPeriod")},
                                  {mode, billstyle, dcode, period});
    // Zero or a negative result means no neighbour. With bill 120 and a result of 0 the caller
    // gets 120 back and can tell that it did not move.
    return found > 0 ? found : dcode;
}

} // namespace

int GetBillStyleOfBill(client::TdmClient& dm, int dcode, bool isOrder)
{
    client::ClientDataSet rows(QStringLiteral("cdsBillStyleOfBill"));
    if (!dm.OpenSQLData(isOrder ? QStringLiteral("GetBillStyleOfBill.Order") : QStringLiteral("GetBillStyleOfBill"), rows, codeOf(dcode)))
        return 0;
    return int(rows.field(0).asInteger());
}

int LoadBill(client::TdmClient& dm, int dcode, int billstyle, client::ClientDataSet& head, client::ClientDataSet& detail,
             client::ClientDataSet& serial, bool isOrder)
{
    // All three are closed before anything can fail, so an early return leaves no rows or serials
    // of the previous bill behind.
    head.close();
    serial.close();
    detail.close();
    QString rowTable;
    QString serialStatement;
    if (isOrder) {
        if (!dm.OpenSQLData(QStringLiteral("LoadBill.OrderHead"), head, codeOf(dcode)))
            return kBillGone;
        rowTable = QStringLiteral("cddraftOrder");
    } else {
        if (!dm.OpenSQLData(QStringLiteral("LoadBill.Head"), head, codeOf(dcode)))
            return kBillGone;
        head.first();
        // A state outside these cases ends the load before the row procedure runs, so rowTable is
        // never empty when it is passed on.
        switch (head.fieldByName(u"Draft").asInteger()) {
        case 1:
        case 4:
        case 5:
        case 6:
        case 8: // a kept opening bill (170, 171)
            rowTable = QStringLiteral("cddraft");
            serialStatement = QStringLiteral("LoadBill.DraftSerials");
            break;
        case 2:
            rowTable = QStringLiteral("dly");
            serialStatement = QStringLiteral("LoadBill.PostedSerials");
            break;
        default:
            return kBillGone;
        }
        // This overrides only the serial statement. A posted bill of type 47 still takes its rows
        // from dly.
        if (billstyle >= 46 && billstyle <= 49)
            serialStatement = QStringLiteral("LoadBill.WarehouseSerials");
    }
    const int result = dm.OpenProcData(QStringLiteral("Suc_Load_dj;1"),
                                       {QStringLiteral("@dbname"), QStringLiteral("@dcode"), QStringLiteral("@oper_id")},
                                       {rowTable, dcode, dm.login().LoginOperatorId}, detail);
    if (!isOrder)
        dm.OpenSQLData(serialStatement, serial, codeOf(dcode));
    // The result is the row procedure's: a negative code passes through, while zero and positive
    // values both become 0 for loaded.
    return result < 0 ? result : 0;
}

int GetFirstBill(client::TdmClient& dm, int dcode, int billstyle, int period)
{
    return neighbour(dm, 0, dcode, billstyle, period);
}
int GetPrevBill(client::TdmClient& dm, int dcode, int billstyle, int period)
{
    return neighbour(dm, 1, dcode, billstyle, period);
}
int GetNextBill(client::TdmClient& dm, int dcode, int billstyle, int period)
{
    return neighbour(dm, 2, dcode, billstyle, period);
}
int GetLastBill(client::TdmClient& dm, int dcode, int billstyle, int period)
{
    return neighbour(dm, 3, dcode, billstyle, period);
}

} // namespace ledra::bills
