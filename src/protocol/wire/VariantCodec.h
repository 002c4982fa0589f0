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

// What decoding one request may build, so that a frame cannot turn into many
// times its size in memory: elements (values, list entries, data-packet
// cells) and bytes of the values built (an estimate that follows the real
// storage: a QVariant per list entry, two bytes per character of a text,
// eight per data-packet cell plus its text). A frame of one-byte elements
// can thus reach at most twice its size (or kDecodeBudgetMinBytes).
constexpr qint64 kDecodeBudgetElements = 10'000'000;
constexpr qint64 kDecodeBudgetMinBytes = 64ll * 1024 * 1024;
struct DecodeBudget {
    qint64 elements = kDecodeBudgetElements;
    qint64 bytes = kDecodeBudgetMinBytes;
    static DecodeBudget forPayload(qsizetype payloadBytes);
};

// Puts a budget on the decoding of this thread while it lives (inputBytes:
// the size of the buffer being decoded); the decoder fails with a reason
// once the budget is spent.
class DecodeBudgetScope {
public:
    DecodeBudgetScope(DecodeBudget budget, qsizetype inputBytes);
    ~DecodeBudgetScope();
    DecodeBudgetScope(const DecodeBudgetScope&) = delete;
    DecodeBudgetScope& operator=(const DecodeBudgetScope&) = delete;
    const DecodeBudget& left() const { return m_budget; }

private:
    DecodeBudget m_budget;
    DecodeBudget* m_outer;
    qsizetype m_outerInput;
};

void writeVariant(QCborStreamWriter& w, const QVariant& v);
QByteArray encodeVariant(const QVariant& v);

// Reads one item. Returns false with a reason for malformed or unsupported
// input; never reads past the buffer and never trusts announced lengths.
bool readVariant(QCborStreamReader& r, QVariant& out, QString& error, int depth = 0);
bool decodeVariant(const QByteArray& bytes, QVariant& out, QString& error);

} // namespace ledra::wire
