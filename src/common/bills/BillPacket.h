#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <stdexcept>

namespace ledra::bills {

// A bill as the client sends it to ProcessBill / ModifyBill, decoded by
// position into plain records (no staging tables, no statement templates:
// every value reaches the database as a bound parameter of a fixed
// statement). Money is at scale 4, quantities, prices and rates at scale 8.

struct BillHead {
    qint64 dcode = 0;
    QString date;
    QString number;
    int billstyle = 0;
    QString zy;
    int bz = 0;
    QString dcid, zcid, ccid, ccid2;
    QString ifDjsh, checke;
    int period = 0;
    QString accte, zdr;
    int draft = 0;
    QString redZ;
    int attach = 0;
    int blLx = 0;
    QString djsjRq;
    QString proctid;
    QString zdy[5];
    QString zcid2;
    QString sourceNumber;
    qint64 sourceDcode = 0;
    int sourceBillstyle = 0;
    Decimal dTotal{0, Decimal::kMoneyScale};
    QString temp1, temp2;
    int xjJs = 0;
    bool operator==(const BillHead&) const = default;
};

struct BillRow {
    qint64 dcode = 0;
    int billstyle = 0;
    QString date;
    int period = 0;
    QString acid, dcid, zcid, ccid, ccid2, scid, redZ, proctid;
    QString zdy[5];
    QString zcid2, spPh;
    int goodsNo = 0;
    QString scRq;
    int cbsf = 0;
    qint64 xlBh = 0;
    qint64 sourceRow = 0; // Sourcedj_jlid
    int unit = 1;
    Decimal qty{0, Decimal::kQuantityScale}, price{0, Decimal::kQuantityScale}, total{0, Decimal::kMoneyScale};
    Decimal agi{0, Decimal::kQuantityScale}, agiPrice{0, Decimal::kQuantityScale}, agiTotal{0, Decimal::kMoneyScale};
    Decimal cbTotal{0, Decimal::kMoneyScale}, cbPrice{0, Decimal::kQuantityScale};
    Decimal tax{0, Decimal::kQuantityScale}, hsPrice{0, Decimal::kQuantityScale}, hsTotal{0, Decimal::kMoneyScale};
    Decimal cjTotal{0, Decimal::kMoneyScale}, jfTotal{0, Decimal::kMoneyScale}, dfTotal{0, Decimal::kMoneyScale};
    Decimal kpTotal{0, Decimal::kMoneyScale};
    QString notes;
    int usedType = 1;
    Decimal toQty{0, Decimal::kQuantityScale};
    qint64 originalRow = 0; // "@originaldj_jlid@" of a change packet
    QString symbol;         // "@symbol@" of a change packet: N new, M changed, D deleted
    bool operator==(const BillRow&) const = default;
};

struct BillSerial {
    int billstyle = 0;
    QString dcid, zcid, ccid, scid, ddataid, spPh, scRq, xlhNo;
    Decimal qty{0, Decimal::kQuantityScale};
    int tag = 0;
    int lineNo = 0;
    qint64 dcode = 0, sdcode = 0;
    Decimal total{0, Decimal::kMoneyScale}, taxRate{0, Decimal::kQuantityScale};
    int type = 0;
    QString bz;
    qint64 feeGroup = 0;
    Decimal hsTotal{0, Decimal::kMoneyScale};
    int usedType = 1;
    bool operator==(const BillSerial&) const = default;
};

// BillInfo: [0] bill code, [1] type, [2] operator, [3] date.
struct BillInfo {
    qint64 dcode = 0;
    int billstyle = 0;
    QString operatorId;
    QString date;
};

struct BillPacket {
    bool hasHead = false;
    BillHead head;
    QList<BillRow> rows;
    QList<BillSerial> serials;
    BillInfo info;
    QString flag; // element 4
};

// A packet that does not have the agreed shape: the message names the
// element and what was wrong with it. Nothing has been written when it is thrown.
class BillPacketError : public std::runtime_error {
public:
    explicit BillPacketError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Decodes the owner-data packet [head, rows, serials, BillInfo, flag].
// Head, rows and serials may be null (pmSaveAs, pmRed). Each element is
// matched by its position and must carry the name the client sends there
// (ignoring case); a row of a change packet may carry the extra element
// "@originaldj_jlid@" (and "@symbol@") after its 43 elements.
BillPacket decodeBillPacket(const QVariant& ownerData);

// The parameter type codes of the packet's [name, value, type, direction]
// elements.
enum PacketType { ptText = 1, ptInteger = 3, ptFloat = 6 };

// The client's side: the same records packed in the order the decoder reads
// them. `draft` is the head's "@Draft" (the caller computes it from the
// process mode); money and quantities travel as exact decimals. A row of a
// change packet (withChangeMarks) adds "@originaldj_jlid@" and "@symbol@".
QVariantList encodeBillHead(const BillHead& head);
QVariantList encodeBillRow(const BillRow& row, bool withChangeMarks = false);
QVariantList encodeBillSerial(const BillSerial& serial);
// [head, rows, serials, extra, "e"]; a null head leaves the first three
// elements null (pmSaveAs, pmRed), empty lists leave theirs null.
QVariant encodeBillPacket(const BillHead* head, const QList<BillRow>& rows, const QList<BillSerial>& serials, const QVariant& extra,
                          bool withChangeMarks = false);

} // namespace ledra::bills
