#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>

namespace ledra::wire {

// A frame is a 4-byte big-endian payload length followed by the payload (one
// CBOR item). Limits keep a hostile peer from making us allocate: a session
// that has not logged in may send only small frames, a logged-in one what
// the largest real request needs (an update of 100,000 rows of 40 columns
// with texts is about 51 MiB), and the server's answers (query results) may
// be larger.
constexpr std::uint32_t kMaxFrameBytesBeforeLogin = 1024u * 1024u;
constexpr std::uint32_t kMaxRequestFrameBytes = 64u * 1024u * 1024u;
constexpr std::uint32_t kMaxAnswerFrameBytes = 256u * 1024u * 1024u;

QByteArray frame(const QByteArray& payload);

// Collects bytes from a socket and hands out whole payloads.
class FrameReader {
public:
    explicit FrameReader(std::uint32_t limit = kMaxAnswerFrameBytes)
        : m_limit(limit)
    {
    }
    void setLimit(std::uint32_t limit) { m_limit = limit; }
    // Takes room for a whole frame as soon as its length is known (the
    // client, for the server's large answers); off, the buffer grows with the
    // bytes that arrive, so an announced length alone never allocates.
    void setReserveWholeFrames(bool on) { m_reserveWholeFrames = on; }

    // A frame beyond the limit is passed over instead of ending the stream
    // (a logged-in peer's, so that it can be told): its first bytes, which
    // name the request, are kept and handed out as a cut frame once the rest
    // has gone by; nothing more of it is held.
    void setPassOverLarge(bool on) { m_passOverLarge = on; }

    // Appends received bytes. Returns false (and sets error()) when a frame
    // announces more than the limit and is not passed over; the stream
    // cannot be resynchronised then.
    bool append(const QByteArray& bytes);
    bool hasFrame() const;
    QByteArray takeFrame();
    // Whether the frame takeFrame() last gave was cut (the head of a frame
    // beyond the limit).
    bool lastFrameCut() const { return m_lastCut; }
    const QString& error() const { return m_error; }
    qsizetype bufferedBytes() const { return m_buffer.size() - m_offset; }
    // Part of a frame has arrived and the rest is awaited.
    bool midFrame() const { return bufferedBytes() > 0 || m_skipLeft > 0; }

private:
    std::uint32_t pendingLength() const;
    // After bytes came or a frame went: the next frame's length checked,
    // a frame beyond the limit passed over.
    bool checkNext();

    std::uint32_t m_limit;
    bool m_reserveWholeFrames = false;
    bool m_passOverLarge = false;
    qint64 m_skipLeft = 0;   // bytes of the frame passed over still to come
    QByteArray m_cutHead;    // its first bytes
    bool m_cutReady = false; // it has gone by: its head is the next frame
    bool m_lastCut = false;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    QString m_error;
};

} // namespace ledra::wire
