#pragma once

#include "session/ClientDataSet.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The conditions of a voucher search, in the order the conditions dialog
// answers them. The dialog's defaults: the current period, every type and
// number, every state.
struct VoucherSearchConditions {
    QString startDate, endDate; // "yyyy-mm-dd"; both empty: the current period
    int typeId = 0;             // 0 all types
    int firstNumber = 0;
    int lastNumber = 999999999;
    int auditState = 0; // 0 all, 1 audited, 2 not audited
    int postState = 0;  // 0 all, 1 posted, 2 not posted
    bool advanced = false;
    QString remark, summary;
    int redState = 0; // 0 all, 1 not red, 2 red
    int source = 0;   // 0 all, 1 entered, 2 generated
    bool incompleteAux = false;
    QString partnerId, employeeId, departmentId, projectId, makerId, auditorId, posterId, accountId;
    QString debitOp, creditOp; // "任意数值", "<", ">", "=", ">=", "<="
    double debitAmount = 0, creditAmount = 0;
};

// "记_" … "转账_" by voucher type code 1..9, else empty.
QString voucherTypePrefix(int tsType);

// The voucher search list without its window: "Pz_PzSearch" read in pages
// (every condition is applied on the server), one row per voucher line,
// and the actions on the vouchers of the rows. Mode 'L' picks a voucher for
// the voucher window, 'S' opens vouchers in windows of their own.
class VoucherSearchList {
public:
    VoucherSearchList(client::TdmClient& dm, QChar mode);
    client::TdmClient& dm() const { return m_dm; }

    VoucherSearchConditions conditions;

    // Runs the search with the stored conditions; false when the server
    // refused it (its message shown, the list empty).
    bool search();
    int rowCount() const;
    // The cells of a row as the list shows them; date and number on the
    // first line of a voucher only.
    struct Row {
        QString date, number, summary, accountCode, accountName, auxiliary, debit, credit, audited, posted, voided, remark;
        int attachments = 0;
        int voucherId = 0;
        int billStyle = 0;
        QString redMark, poster;
        int source = 0, subKind = 0;
    };
    Row row(int r) const;
    // "查询期间：yyyy年mm月dd日～yyyy年mm月dd日    ".
    QString periodLabel() const;

    // Open (load) the voucher of row r: mode 'L' keeps it as the chosen
    // voucher, 'S' hands it to openVoucher. False on a row without a line.
    bool load(int r);
    int chosenVoucher() const { return m_chosen; }
    std::function<void(int voucherId, QChar letter2)> openVoucher;

    // The voucher's own red reversal and delete (the voucher window's checks
    // and texts), then the search again when it went through.
    bool redReverse(int r);
    bool deleteVoucher(int r);
    // Copies the vouchers of rows first..last into unfinished vouchers, each
    // once; the count of copies.
    int copyToDraft(int first, int last);

    // Prints every listed voucher, one print job each (mode: 0 preview,
    // 1 print, 2 PDF into folder as "<n>.pdf"). progress(done, total) is
    // asked before each voucher; false stops the run. The vouchers printed.
    int printAll(int mode, const QString& folder, const std::function<bool(int done, int total)>& progress);
    // The distinct vouchers of the list in list order.
    QList<int> voucherIds() const;

private:
    QVariant cell(int r, const char* field) const;
    void refreshAfterChange();

    client::TdmClient& m_dm;
    QChar m_mode;
    client::ClientDataSet m_rows{QStringLiteral("PzSearch")};
    QHash<int, QString> m_paths; // account Rec -> path name
    QString m_from, m_to;
    int m_chosen = 0;
};

// The account path names by record number: a level-2 account its own name,
// a deeper one its parent's path, "->" and its name.
QHash<int, QString> accountPathsByRec(client::TdmClient& dm);

} // namespace ledra::vouchers
