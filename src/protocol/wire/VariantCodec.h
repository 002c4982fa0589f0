#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

class QCborStreamReader;
class QCborStreamWriter;

namespace ledra::wire {

// QVariant <-> CBOR, the value model of every argument and result:
//   null            <-> null (undefined reads as null)
//   bool, integers  <-> bool, integer (64-bit)
//   double          <-> float
//   QString         <-> text string
//   QByteArray      <-> byte string
//   QDateTime       <-> tag 1 (seconds since the epoch, float with milliseconds)
//   QDate           <-> tag 1004 (text "yyyy-MM-dd")
//   ledra::Decimal  <-> tag 4 decimal fraction [-scale, units]
//   QVariantList    <-> array (variant arrays; QStringList is sent as one)
//   ledra::DataPacket <-> tag kDataPacketTag, see docs/protocol.md
constexpr quint64 kDataPacketTag = 55800;
constexpr int kMaxNesting = 32;

void writeVariant(QCborStreamWriter& w, const QVariant& v);
QByteArray encodeVariant(const QVariant& v);

// Reads one item. Returns false with a reason for malformed or unsupported
// input; never reads past the buffer and never trusts announced lengths.
bool readVariant(QCborStreamReader& r, QVariant& out, QString& error, int depth = 0);
bool decodeVariant(const QByteArray& bytes, QVariant& out, QString& error);

} // namespace ledra::wire
