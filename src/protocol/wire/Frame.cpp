#include "protocol/wire/Frame.h"

#include <QtCore/QtEndian>

#include <algorithm>

namespace ledra::wire {

QByteArray frame(const QByteArray& payload)
{
    QByteArray out;
    out.reserve(payload.size() + 4);
    const quint32 n = qToBigEndian(static_cast<quint32>(payload.size()));
    out.append(reinterpret_cast<const char*>(&n), 4);
    out.append(payload);
    return out;
}

std::uint32_t FrameReader::pendingLength() const
{
    quint32 n = 0;
    memcpy(&n, m_buffer.constData() + m_offset, 4);
    return qFromBigEndian(n);
}

bool FrameReader::append(const QByteArray& bytes)
{
    if (!m_error.isEmpty())
        return false;
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset > (1 << 20)) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    // Growth in steps as the bytes come, but never beyond the frame under
    // way: a frame of the limit's size takes its size here, not up to twice
    // it (what a peer that has not logged in can make the server hold).
    if (m_buffer.isEmpty()) {
        m_buffer = bytes; // shared, not copied: often a whole frame
        return checkNext();
    }
    const qsizetype needed = m_buffer.size() + bytes.size();
    if (needed > m_buffer.capacity()) {
        qsizetype room = std::max(needed, 2 * m_buffer.capacity());
        const qsizetype have = bufferedBytes();
        if (m_skipLeft == 0 && have + bytes.size() >= 4) {
            char head[4];
            for (int k = 0; k < 4; ++k)
                head[k] = k < have ? m_buffer.at(m_offset + k) : bytes.at(k - have);
            const quint32 length = qFromBigEndian<quint32>(head);
            if (length <= m_limit)
                room = std::min(room, std::max(needed, m_offset + 4 + qsizetype(length)));
        }
        m_buffer.reserve(room);
    }
    m_buffer.append(bytes);
    return checkNext();
}

bool FrameReader::checkNext()
{
    // The bytes that name a request (its map head and "id").
    constexpr qsizetype kCutHeadBytes = 64;
    for (;;) {
        if (m_cutReady)
            return true; // handed out before anything after it
        if (m_skipLeft > 0) {
            const qsizetype drop = qsizetype(std::min<qint64>(m_skipLeft, bufferedBytes()));
            const qsizetype keep = std::min(drop, kCutHeadBytes - m_cutHead.size());
            if (keep > 0)
                m_cutHead.append(m_buffer.constData() + m_offset, keep);
            m_offset += drop;
            m_skipLeft -= drop;
            m_cutReady = m_skipLeft == 0;
            if (!m_cutReady)
                return true;
            continue;
        }
        if (bufferedBytes() < 4 || pendingLength() <= m_limit)
            break;
        if (!m_passOverLarge) {
            m_error = QStringLiteral("frame of %1 bytes exceeds the limit of %2 bytes").arg(pendingLength()).arg(m_limit);
            return false;
        }
        m_skipLeft = pendingLength();
        m_offset += 4;
        m_cutHead.clear();
        if (m_skipLeft == 0)
            m_cutReady = true;
    }
    // A large frame under way from a trusted peer: room for all of it at
    // once, not growth (and copies) chunk by chunk.
    if (m_reserveWholeFrames && bufferedBytes() >= 4) {
        const qsizetype whole = m_offset + 4 + qsizetype(pendingLength());
        if (whole > m_buffer.capacity())
            m_buffer.reserve(whole);
    }
    return true;
}

bool FrameReader::hasFrame() const
{
    if (!m_error.isEmpty())
        return false;
    if (m_cutReady)
        return true;
    return m_skipLeft == 0 && bufferedBytes() >= 4 && bufferedBytes() - 4 >= static_cast<qsizetype>(pendingLength());
}

QByteArray FrameReader::takeFrame()
{
    if (!hasFrame())
        return {};
    if (m_cutReady) {
        m_cutReady = false;
        m_lastCut = true;
        QByteArray head = std::move(m_cutHead);
        m_cutHead = QByteArray();
        checkNext();
        return head;
    }
    m_lastCut = false;
    const qsizetype n = pendingLength();
    if (m_offset == 0 && m_buffer.size() == 4 + n) {
        // The buffer is this one frame: hand it over without copying.
        QByteArray payload = std::move(m_buffer);
        m_buffer = QByteArray();
        payload.remove(0, 4);
        return payload;
    }
    QByteArray payload = m_buffer.mid(m_offset + 4, n);
    m_offset += 4 + n;
    checkNext(); // the next frame's header may already be here
    return payload;
}

} // namespace ledra::wire
