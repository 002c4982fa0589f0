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
    explicit FrameReader(std::uint32_t limit = kMaxAnswerFrameBytes) : m_limit(limit) {}
    void setLimit(std::uint32_t limit) { m_limit = limit; }
    // Takes room for a whole frame as soon as its length is known (the
    // client, for the server's large answers); off, the buffer grows with the
    // bytes that arrive, so an announced length alone never allocates.
    void setReserveWholeFrames(bool on) { m_reserveWholeFrames = on; }

    // Appends received bytes. Returns false (and sets error()) when a frame
    // announces more than the limit; the stream cannot be resynchronised then.
    bool append(const QByteArray& bytes);
    bool hasFrame() const;
    QByteArray takeFrame();
    const QString& error() const { return m_error; }
    qsizetype bufferedBytes() const { return m_buffer.size() - m_offset; }

private:
    std::uint32_t pendingLength() const;

    std::uint32_t m_limit;
    bool m_reserveWholeFrames = false;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    QString m_error;
};

} // namespace ledra::wire
