#pragma once

// The export of sales bills for the outside tax-invoice program
// (TfrmExportToJS) without its window: the posted bills of a date range
// and the export of a range of them, appended to "bill.txt" in the program
// folder (common/exchange/InvoiceFile).
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

struct InvoiceListRow {
    QString date, number, typeName, total, summary, employee, maker;
    qint64 dcode = 0;
    int billstyle = 0;
    QString red;
};

class InvoiceExport {
public:
    explicit InvoiceExport(client::TdmClient& dm);
    // "Suc_Querysd_lead_0001"; false (with the message shown).
    bool load(const QString& beginDate, const QString& endDate);
    QList<InvoiceListRow> rows;
    // "导出" of the rows first..last (0-based, inclusive) with its
    // questions; the bills exported.
    int exportRows(int first, int last);
    // The program folder's "bill.txt".
    static QString filePath();

private:
    enum class Outcome { Exported, BillError, Stop };
    Outcome exportBill(const InvoiceListRow& row);
    client::TdmClient& m_dm;
};

} // namespace ledra::admin
