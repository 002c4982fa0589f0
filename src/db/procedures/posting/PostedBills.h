#pragma once

#include "common/numeric/Decimal.h"
#include "db/procedures/posting/BillPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <vector>

namespace ledra::db {

class Connection;

// One stored row of a posted bill with the columns the balance check uses
// (amounts signed as stored).
struct PostedBillRow {
    qint64 id = 0; // dj_jlid
    QString scid, ccid, ccid2, batch, acid, dcid;
    int usedType = 1;
    bool batchGoods = false; // the goods keeps batches (gtion.hz_pz 1)
    qint64 sourceRow = 0;    // Sourcedj_jlid
    Decimal qty{0, Decimal::kQuantityScale}, total{0, Decimal::kMoneyScale}, agiTotal{0, Decimal::kMoneyScale};
    Decimal cbTotal{0, Decimal::kMoneyScale}, cbPrice{0, Decimal::kQuantityScale};
    Decimal hsTotal{0, Decimal::kMoneyScale}, cjTotal{0, Decimal::kMoneyScale};
    Decimal jfTotal{0, Decimal::kMoneyScale}, dfTotal{0, Decimal::kMoneyScale}; // an account row's debit and credit
    qint64 price = 0, agiPrice = 0, agi = 0;                                    // scale 8, as stored
    qint64 toQty = 0;                                                           // ToQty, scale 8
    bool live = true; // neither a reversal's nor a reversed row (red_Z, RED_ndx 'F')
};

// A posted bill's head; its rows are rows[firstRow, firstRow + rowCount).
struct PostedBillHead {
    qint64 dcode = 0;
    qint64 postSeq = 0;
    qint64 original = 0; // Sourcedcode of a reversal
    int billstyle = 0;
    int vchState = 0;
    bool red = false;
    QString dcid, zcid, proctid, purpose; // purpose: IF_DJSH trimmed
    qsizetype firstRow = 0;
    qsizetype rowCount = 0;
};

// Every posted bill (Draft 2) with its rows, read once for the stock,
// partner and queue parts of the balance check, held in two flat arrays:
// the heads in posting order (PostSeq, then dcode), each bill's rows
// together and in dj_jlid order.
struct PostedBills {
    std::vector<PostedBillHead> heads;
    std::vector<PostedBillRow> rows;

    // The indexes of the heads ordered by dcode (the order the partner and
    // queue parts report in).
    std::vector<qsizetype> byDcode() const;
    // The bill's rows as the partner and queue rules take them (goods,
    // account, row kind and the stored amounts).
    QList<BillRow> billRows(const PostedBillHead& bill) const;
    // The row of dj_jlid id, or nullptr (rows are looked up by binary search
    // over an index built on first use).
    PostedBillRow* findRow(qint64 id);

private:
    std::vector<std::pair<qint64, qsizetype>> m_rowIndex;
};

PostedBills readPostedBills(Connection& c);

} // namespace ledra::db
