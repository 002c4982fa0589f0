#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::inventory {

// The reports whose counted bill types the user chooses ("单据配置"), by the
// numbers the windows pass.
namespace report {
constexpr int kDailySupply = 0, kPurchaseAdvice = 1, kEmployeeReceivables = 3, kReceivables = 4, kPayables = 5;
}

// One bill type of a report's set as the dialog lists it.
struct ReportBillType {
    int billstyle = 0;
    QString name;
    QString visible; // "1" counted, "0" left out
};

// The bill types one report counts, without a window: read from the
// server ("Suc_BillStyleDay"); a toggle is stored at once
// ("Suc_SaveBillStyleDay", under the right of the report's window). The
// letter 'M' leaves out the bill types 161, 166 and 168.
class ReportBillTypes {
public:
    ReportBillTypes(client::TdmClient& dm, QChar letter, int report);

    void Load();
    const QList<ReportBillType>& Rows() const { return m_rows; }
    // The row (0-based) of a bill type; -1 when the set does not list it.
    int RowOf(int billstyle) const;
    // A double click on a row: its tick turned ("1" when it was "0" or
    // "F", else "0") and stored. False, nothing changed, for a row without
    // a bill type or a save the server refused.
    bool Toggle(int row);

private:
    client::TdmClient& m_dm;
    QChar m_letter;
    int m_report;
    QList<ReportBillType> m_rows;
};

} // namespace ledra::inventory
