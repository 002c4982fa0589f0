#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

#include <array>

namespace ledra::client {

// The dispatcher's parameter record: what a window passes when it opens a
// bill, a new bill, the voucher of a bill or a detail ledger.
struct TFunParams {
    qint32 BillId = 0;             // dcode of a bill (codes 2000, 2001, 2002)
    qint32 BillType = 0;           // billstyle (2004, 2005); the detail ledger's integer (1038)
    QChar Kind;                    // 1038: the detail ledger's kind letter; 2001: 'F' the other display mode
    qint32 Mode = 0;               // 2000: mode of the voucher look-up
    qint32 Extra = 0;              // 1038: the detail ledger's third argument
    std::array<QString, 13> Texts; // Text1 .. Text13 of the detail ledger
};

// The dispatcher's codes.
enum DispatchCode : int {
    dcDetailLedger = 1038,
    dcVoucherOfBill = 2000,
    dcOpenBill = 2001,
    dcOpenOrderBill = 2002,
    dcFunction = 2003,
    dcNewBill = 2004,
    dcNewBill2 = 2005,
};

} // namespace ledra::client
