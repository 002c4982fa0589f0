#pragma once

#include "common/data/DataPacket.h"
#include "modules/bills/BillAuditEngine.h"

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// The audit list without widgets: the bills submitted to the logged-in
// operator for audit ('W') or submitted by him ('M'), the audit rows of one
// of them, the actions on a level through the audit engine with the post
// after the last level (undone when the post fails), and the deletion of
// finished and waiting items.
class BillAuditList {
public:
    explicit BillAuditList(client::TdmClient& dm);

    // The conditions of the list.
    QChar Kind = u'W';
    QString Partner = QStringLiteral("00000");
    QString Employee = QStringLiteral("00000");
    int StateFilter = 0; // 0 all, 1 waiting, 2 begun, 3 marked wrong, 4 finished
    QString BeginDate;
    QString EndDate;

    bool QuietReload = false;
    bool KindChanged = false;
    int PostReport = 0; // 0 none, 1 the post from the list was told done, 2 failed

    // "Suc_Read_auditdatainf;1" 'B' into Bills; a refusal is told with
    // server message 2106 unless QuietReload (cleared then); false on it.
    bool LoadBills();
    // The audit rows of the bill into AuditRows (empty for dcode <= 0).
    bool LoadAuditRows(qint64 dcode);

    DataPacket Bills;
    DataPacket AuditRows;

    // One audit row of AuditRows (0-based): its level, bill, type, amount.
    struct AuditRow {
        int level = 0;
        int dcode = 0;
        int billstyle = 0;
        double total = 0;
    };
    AuditRow auditRow(int row) const;
    // The bill type and state of a row of Bills (0-based).
    int billTypeOf(int row) const;

    // 审核 'D', 反审核 'U', 审核标错 'R', 取消标错 'C' on the audit row: the
    // engine's checks and call; the last level's answer posts the bill
    // (PostBill 'A'), and a failed post cancels the audit again. The lists
    // are read again afterwards. The engine's answer (-1 refused).
    int RunAuditAction(QChar action, const AuditRow& row);

    // Deleting the items of the bills (type name, number, dcode) as the
    // list kind allows; asked is told each failure (one bill: told; several:
    // asked whether to go on, false ends at once) and the summary. The
    // number deleted; -1 when a failure ended it.
    struct BillToDelete {
        QString typeName;
        QString number;
        int dcode = 0;
    };
    int DeleteBills(const QList<BillToDelete>& bills);
    // The engine's clearing of the audit rows by kind ('A' all, 'E' marked
    // wrong, 'F' finished); the lists are read again after it.
    bool ClearItems(QChar kind);

    // The bill window's notices: 8 a bill was saved (reload), 9 the outcome
    // of the post from the list.
    void OnBillNotice(int event, int outcome);
    // After each read of the bill list and of the audit rows (the window
    // refreshes its grids).
    std::function<void()> onBillsRead;
    std::function<void()> onAuditRowsRead;
    // The bill whose audit rows are read.
    qint64 currentBill() const { return m_currentBill; }

    BillAuditEngine& engine() { return m_engine; }

private:
    bool deleteItem(int dcode);
    // "Suc_Read_auditdatainf;1" of the kind: its answer, none when the
    // server refused (told).
    std::optional<int> read(QChar what, const QString& partner, const QString& employee, qint64 dcode, int filter, DataPacket& into);

    client::TdmClient& m_dm;
    BillAuditEngine m_engine;
    qint64 m_currentBill = 0;
};

// One action on one level of a bill through the engine, as the audit list
// and the bill window run it: 'D' refused before the books are opened, any
// action on a warehouse bill without real stock; the engine's checks and
// call; the answer "audited, to be posted now" posts the bill (PostBill 'A')
// and a post that failed (and was not told done through postReport, which
// the post's notice sets) cancels the audit again. The engine's answer (-1
// refused).
int RunAuditStep(client::TdmClient& dm, BillAuditEngine& engine, QChar action, const BillAuditList::AuditRow& row,
                 int* postReport = nullptr);

} // namespace ledra::bills
