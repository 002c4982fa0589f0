#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <QtCore/QByteArrayView>
#include <QtCore/QStringView>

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
    // A session that has not logged in: twice its frame (and a few KiB for
    // the smallest), without the floor a logged-in session has.
    static DecodeBudget forStranger(qsizetype payloadBytes);
};

// Puts a budget on the decoding of this thread while it lives; the decoder
// fails with a reason once the budget is spent.
class DecodeBudgetScope {
public:
    explicit DecodeBudgetScope(DecodeBudget budget);
    ~DecodeBudgetScope();
    DecodeBudgetScope(const DecodeBudgetScope&) = delete;
    DecodeBudgetScope& operator=(const DecodeBudgetScope&) = delete;
    const DecodeBudget& left() const { return m_budget; }

private:
    DecodeBudget m_budget;
    DecodeBudget* m_outer;
};

// Appends CBOR items to a byte array; every length and count is written in
// its shortest form, floats in double precision. The array holds the
// items once the writer is gone.
class CborOutput {
public:
    explicit CborOutput(QByteArray& out)
        : m_out(out)
        , m_used(out.size())
        , m_data(out.data())
    {
    }
    ~CborOutput() { m_out.resize(m_used); }
    CborOutput(const CborOutput&) = delete;
    CborOutput& operator=(const CborOutput&) = delete;

    void head(int major, quint64 value);
    void integer(qint64 v) { v >= 0 ? head(0, quint64(v)) : head(1, quint64(-1 - v)); }
    void unsignedInteger(quint64 v) { head(0, v); }
    void real(double v);
    void boolean(bool v) { *room(1) = char(v ? 0xf5 : 0xf4); }
    void null() { *room(1) = char(0xf6); }
    void text(QStringView s);
    void text(QByteArrayView utf8) { raw(3, utf8); } // already UTF-8
    void bytes(QByteArrayView b) { raw(2, b); }
    void tag(quint64 t) { head(6, t); }
    void array(quint64 elements) { head(4, elements); }
    void map(quint64 entries) { head(5, entries); }

private:
    // Room for n more bytes at the end, written by the caller.
    char* room(qsizetype n)
    {
        if (m_used + n > m_out.size())
            grow(n);
        char* p = m_data + m_used;
        m_used += n;
        return p;
    }
    void grow(qsizetype n);
    void raw(int major, QByteArrayView bytes);

    QByteArray& m_out;
    qsizetype m_used; // the array's bytes beyond it are room not yet written
    char* m_data;
};

void writeVariant(CborOutput& w, const QVariant& v);
QByteArray encodeVariant(const QVariant& v);
// About what the value takes on the wire (a data packet's storage with its
// heads), so that a buffer grows once, not by steps.
qsizetype expectedBytes(const QVariant& v);

// The CBOR bytes of one message or value, read front to back; every read
// is checked against the end first.
class CborInput {
public:
    explicit CborInput(QByteArrayView bytes)
        : m_begin(bytes.data())
        , m_at(m_begin)
        , m_end(m_begin + bytes.size())
    {
    }
    qsizetype offset() const { return m_at - m_begin; }
    qsizetype left() const { return m_end - m_at; }
    bool atEnd() const { return m_at == m_end; }
    // The major type of the next item, without reading it; -1 at the end.
    int nextMajor() const { return m_at == m_end ? -1 : quint8(*m_at) >> 5; }
    // The break that ends a container or string of unannounced length.
    bool atBreak() const { return m_at != m_end && quint8(*m_at) == 0xff; }
    // The next n bytes; n must not exceed left().
    QByteArrayView take(qsizetype n)
    {
        const QByteArrayView v(m_at, n);
        m_at += n;
        return v;
    }
    void skip(qsizetype n) { m_at += n; }
    // Back to an offset already read.
    void rewind(qsizetype offset) { m_at = m_begin + offset; }

private:
    const char* m_begin;
    const char* m_at;
    const char* m_end;
};

// The head of a data item: its major type (0 unsigned, 1 negative, 2 bytes,
// 3 text, 4 array, 5 map, 6 tag, 7 simple and float), the additional
// information of the initial byte, and the argument (the value, length,
// count, tag or float bits), unless the length is indefinite.
struct CborHead {
    int major = 0;
    int info = 0;
    quint64 value = 0;
    bool indefinite = false;
};

bool readHead(CborInput& in, CborHead& head, QString& error);
bool readText(CborInput& in, QString& out, QString& error);
// The element count of an array's or map's head (entries of a map), never
// trusted beyond the bytes left; -1 for a container of unannounced length.
bool containerLength(CborInput& in, const CborHead& head, qint64& length, QString& error);
// Whether a container has another element (`left` from containerLength,
// counted down); the break ending one of unannounced length is consumed.
bool hasNext(CborInput& in, qint64& left);

// Reads one item. Returns false with a reason for malformed or unsupported
// input; never reads past the buffer and never trusts announced lengths.
bool readVariant(CborInput& in, QVariant& out, QString& error, int depth = 0);
bool decodeVariant(const QByteArray& bytes, QVariant& out, QString& error);

} // namespace ledra::wire
