#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <utility>

namespace ledra::db {
class Connection;
}

namespace ledra::test {

// The ledger's test books: year 2026 from period 1 on the calendar months,
// the voucher types of group 1, and the chart
//   00001 class; 1001 cash (attribute 1, cash flow), 1002 bank (attribute 2)
//   with 100201 in US dollars, 1122 receivable by customer; 00002 class;
//   2202 payable by partner, 2211 wages; 00004 class; 4103 profit
//   (attribute 9); 00006 class; 6001 income by department (attribute 5),
//   6601 expense (attribute 6);
// customers C1, C2 and department D1.
namespace acct {
inline const QString k1001 = QStringLiteral("0000100001");
inline const QString k1002 = QStringLiteral("0000100002");
inline const QString k100201 = QStringLiteral("000010000200001");
inline const QString k1122 = QStringLiteral("0000100003");
inline const QString k2202 = QStringLiteral("0000200001");
inline const QString k2211 = QStringLiteral("0000200002");
inline const QString k4103 = QStringLiteral("0000400001");
inline const QString k6001 = QStringLiteral("0000600001");
inline const QString k6601 = QStringLiteral("0000600002");
inline const QString kC1 = QStringLiteral("0000000001");
inline const QString kC2 = QStringLiteral("0000000002");
inline const QString kD1 = QStringLiteral("0000000001");
inline const QString kOperatorA = QStringLiteral("0000000002");
inline const QString kOperatorB = QStringLiteral("0000000003");
inline const QString kPasswordA = QStringLiteral("maker-Pass 2");
inline const QString kPasswordB = QStringLiteral("audit-Pass 3");
} // namespace acct

// Writes the chart, the partners and the system values of the books
// (opened unless told otherwise), with the rate of the dollar for period 1.
void buildLedgerBooks(db::Connection& c, bool opened = true);

// The fixed assets' accounts added to those books: 1601 固定资产, 1602 累计折旧,
// 1603 固定资产减值准备, 1606 固定资产清理, 6602 管理费用 (by department) and 6701
// 资产减值损失, the key accounts of the asset vouchers; department D1 gets
// record number 1.
namespace acct {
inline const QString k1601 = QStringLiteral("0000100004");
inline const QString k1602 = QStringLiteral("0000100005");
inline const QString k1603 = QStringLiteral("0000100006");
inline const QString k1606 = QStringLiteral("0000100007");
inline const QString k6602 = QStringLiteral("0000600003");
inline const QString k6701 = QStringLiteral("0000600004");
} // namespace acct

void buildAssetBooks(db::Connection& c);

// What the ledger's rebuild check finds and the voucher invariants that
// fail, as texts; empty when the books are sound.
QStringList ledgerFaults(db::Connection& c, int year = 2026);

// One voucher line for the staging calls: amounts in money units
// (scale 4), foreign amount and rate as the window sends them.
struct TestLine {
    QString acid;
    qint64 dr = 0;
    qint64 cr = 0;
    QString dept = {};
    QString partner = {};
    qint64 drFx = 0;       // sent as @DF_TForeignTotal
    qint64 crFx = 0;       // sent as @JF_TForeignTotal
    qint64 rate = 0;       // scale 8
    QString project = {};  // sent as @Mcid
    QString qty = {};      // sent as @qty, on the amount's side ("" none)
    QString employee = {}; // sent as @zcid
};

// "100.0000" for 1000000 money units.
QString moneyText(qint64 units);

// The staging inputs of a voucher header and of its lines.
QList<std::pair<QString, QVariant>> headerInputs(const QString& date, int type, int pzNo, const QString& maker);
QList<std::pair<QString, QVariant>> lineInputs(qint64 draft, const QString& date, const TestLine& line);

// Runs a catalogue procedure on the connection the way the server's
// runner does (a read snapshot, or a write transaction that commits when
// the procedure's commit rule accepts the result), for the manager.
std::unique_ptr<db::ProcedureCall> runProcedure(db::Connection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs);
// Posts the audited vouchers of the current period ("Pz_Keep_Accounts" 1);
// the vouchers posted, or the negative result code.
int postAuditedDirect(db::Connection& c);
// Stages and saves a voucher through the procedures; the save's result.
int saveVoucherDirect(db::Connection& c, const QString& date, const QList<TestLine>& lines, int type = 1);

} // namespace ledra::test
