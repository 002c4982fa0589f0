/*
 * Prepares an account set so that trade bills can be turned into vouchers. The chart of accounts
 * is inserted first; the costing class, the goods and the key accounts are then pointed at its
 * ids. Apart from the chart, everything is an UPDATE, which changes nothing where the row is
 * absent, so those rows and the goods must exist before the call.
 */
#pragma once

// The accounts that posted bills post to: a chart of leaf accounts, the
// seeded costing class for every goods and the key accounts of receivables,
// payables and the two taxes; trade and accounting linked.
#include "ServerSession.h"

#include <QtCore/QString>

namespace ledra::test::trade {

// An id is its parent's id plus five digits of its own: 0000100001 lies under 00001.
inline const QString kCashAccount = QStringLiteral("0000100001");
inline const QString kReceivable = QStringLiteral("0000100002");
inline const QString kStock = QStringLiteral("0000100003");
inline const QString kPayable = QStringLiteral("0000200001");
inline const QString kOutputTax = QStringLiteral("0000200002");
inline const QString kInputTax = QStringLiteral("0000100004");
inline const QString kIncome = QStringLiteral("0000600001");
inline const QString kCostOfSales = QStringLiteral("0000600002");
inline const QString kCostDifference = QStringLiteral("0000600003");
inline const QString kCostingClass = QStringLiteral("00001");

inline void setUpTradeAccounts(AccountSetDb& db)
{
    // The id is a pointer, so the strings it refers to must outlive the array.
    struct Account {
        const QString* id;
        const char* code;
        const char* name;
        const char* direction;
    };
    const QString k1 = QStringLiteral("00001"), k2 = QStringLiteral("00002"), k6 = QStringLiteral("00006");
    // The direction is set for each account, not inherited: class 6 has "l", its cost account 6401
    // has "d".
    const Account accounts[] = {
        {&k1, "1", "资产", "d"},
        {&kCashAccount, "1001", "库存现金", "d"},
        {&kReceivable, "1122", "应收账款", "d"},
        {&kStock, "1405", "库存商品", "d"},
        {&kInputTax, "1409", "进项税额", "d"},
        {&k2, "2", "负债", "l"},
        {&kPayable, "2202", "应付账款", "l"},
        {&kOutputTax, "2221", "销项税额", "l"},
        {&k6, "6", "损益", "l"},
        {&kIncome, "6001", "主营业务收入", "l"},
        {&kCostOfSales, "6401", "主营业务成本", "d"},
        {&kCostDifference, "6402", "成本差异", "d"},
    };
    for (const Account& a : accounts) {
        // The length of the id gives the place in the tree: 00002 gets parent 00000, level 1 and
        // child 1; 0000200002 gets parent 00002, level 10 / 5 = 2 and child 0.
        const bool isClass = a.id->size() == 5;
        db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                               "VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8)"),
                {*a.id, isClass ? QStringLiteral("00000") : a.id->left(5), int(a.id->size() / 5), isClass ? 1 : 0,
                 QString::fromLatin1(a.code), QString::fromUtf8(a.name), QString::fromUtf8(a.name), QString::fromLatin1(a.direction)});
    }
    db.exec(QStringLiteral("UPDATE xb_sp_pro SET Pacid = :p2, Iacid = :p3, Oacid = :p4, Cacid = :p5 WHERE dataid = :p1"),
            {kCostingClass, kStock, kIncome, kCostOfSales, kCostDifference});
    db.exec(QStringLiteral("UPDATE gtion SET GoodsProp = :p1"), {kCostingClass});
    // Each pair ties a dbxm_no row to its account, so 9 leads to the receivable.
    const std::pair<int, const QString*> keys[] = {{9, &kReceivable}, {10, &kPayable}, {3, &kOutputTax}, {7, &kInputTax}, {8, &kStock}};
    for (const auto& [no, acid] : keys)
        db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = :p2"), {*acid, no});
    // The switch is kept in two tables and both must agree; lower() finds the name however it is
    // capitalised.
    db.exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE lower(SubName) = 'jxcandcw'"));
    db.exec(QStringLiteral("UPDATE SysData SET SubValue = '0' WHERE lower(SubName) = 'jxcandcw'"));
}

} // namespace ledra::test::trade
