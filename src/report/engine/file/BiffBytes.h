/*
 * Builds BIFF record bodies by chained calls that each add to the end of one growing byte array in
 * little-endian order, whatever the host's own order. Two free functions overwrite fields in bytes
 * that already exist, and a table links the book's fill styles to pattern numbers.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtEndian>

#include <cstring>

namespace ledra::report {

// Appends little-endian values to a record body.
class BiffBytes {
public:
    // Only the low eight bits are kept, so 0x1FF is stored as 0xFF.
    BiffBytes& u8(unsigned v)
    {
        m_b.append(char(v & 0xFF));
        return *this;
    }
    BiffBytes& u16(unsigned v)
    {
        char t[2];
        qToLittleEndian<quint16>(quint16(v), t);
        m_b.append(t, 2);
        return *this;
    }
    BiffBytes& u32(quint32 v)
    {
        char t[4];
        qToLittleEndian<quint32>(v, t);
        m_b.append(t, 4);
        return *this;
    }
    BiffBytes& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char t[8];
        qToLittleEndian<quint64>(bits, t);
        m_b.append(t, 8);
        return *this;
    }
    BiffBytes& zeros(int n)
    {
        m_b.append(QByteArray(n, '\0'));
        return *this;
    }
    // Writes bare code units without length or terminator; a character outside the BMP takes two
    // units, four bytes.
    BiffBytes& utf16(const QString& s)
    {
        for (const QChar ch : s)
            u16(ch.unicode());
        return *this;
    }
    BiffBytes& bytes(const QByteArray& b)
    {
        m_b.append(b);
        return *this;
    }
    const QByteArray& data() const { return m_b; }
    operator QByteArray() const { return m_b; }

private:
    QByteArray m_b;
};

// The array must already hold at + 2 bytes; it is not grown here.
inline void putU16(QByteArray& b, int at, unsigned v)
{
    qToLittleEndian<quint16>(quint16(v), b.data() + at);
}
inline void putU32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

// Fill styles of the book in their order, as BIFF pattern numbers.
constexpr int kPatternOfFill[18] = {1, 3, 2, 4, 17, 18, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

} // namespace ledra::report
