#pragma once

// Bill packets as the client builds them for ProcessBill: a header of 35
// parameter elements, rows of 43, BillInfo and the flag.
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::test {

enum BillMode { pmSave = 0, pmSaveAs = 1, pmDraft = 2, pmUpdate = 3, pmDelete = 4, pmRed = 5, pmAuditing = 6, pmKeepAccount = 7 };

struct BillLine {
    QString goods;
    double qty = 0;
    double price = 0;
    double total = -1; // qty x price unless given
    QString store;
    QString store2;
    double cbPrice = 0;
    int usedType = 1;
    double taxRate = 0;    // per cent
    double taxAmount = 0;  // added to the amount for the tax-included amount
    QString account;       // a money row's account (no goods)
    qint64 sourceRow = 0;  // the row it takes from (negative: an order row)
    QString batch, expiry; // SP_PH, SC_RQ
};

// A second row of the packet (a batch line, a serial, a fee item).
struct SecondLine {
    QString goods;
    double qty = 1;
    QString batch, expiry, serial;
    QString store;
    int tag = 2;
    double total = 0; // a fee item's amount
    qint64 feeItem = 0;
    int usedType = 1; // the side of the row it belongs to (an assembly's product: 2)
};
QVariant secondRowPacket(int billstyle, const QString& partner, const SecondLine& line);

QVariant headPacket(int billstyle, const QString& date, const QString& partner, const QString& store, const QString& store2 = {});
QVariant rowPacket(int billstyle, const QString& date, const QString& partner, const BillLine& line);
QVariant ownerData(const QVariant& head, const QVariantList& rows, const QVariant& info = QVariantList{0, 0, QString(), QString()});

} // namespace ledra::test
