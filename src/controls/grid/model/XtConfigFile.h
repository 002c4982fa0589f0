#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <optional>

// The grid layout file "xtconfig.dat": fixed slots of 10240 bytes, slot k at
// byte 10240 x k, each opened by a 256-byte key (a length byte and up to 255
// bytes of code page 936 text, compared byte for byte, length included).
// The record after the key belongs to the grid kind that wrote it; strings
// are length-prefixed fields of a fixed size, integers 32-bit little-endian.
// Nothing is ever written past the end of a slot: a record longer than its
// slot goes on in continuation slots keyed by continuationKey (part 1, 2,
// ...), which a reader of the key's slot appends.
namespace ledra::controls {

inline constexpr int kLayoutSlotSize = 10240;
inline constexpr int kLayoutKeySize = 256;
inline constexpr int kLayoutRecordSpace = kLayoutSlotSize - kLayoutKeySize;

// Reads the fields of one slot in order from just after the key; a read that
// would leave the slot (or the file, for a short last slot) or a string whose
// length byte exceeds its field fails, and every later read fails too.
class LayoutSlotReader {
public:
    explicit LayoutSlotReader(QByteArray slot);
    bool readInt32(qint32& value);
    // A length-prefixed string of fieldSize bytes (length byte included).
    bool readString(int fieldSize, QString& text);
    bool readString(int fieldSize, QByteArray& bytes);
    bool skip(int bytes);
    bool ok() const { return m_reason.isEmpty(); }
    const QString& reason() const { return m_reason; }
    int position() const { return m_pos; }

private:
    bool need(int bytes);
    QByteArray m_slot;
    int m_pos = kLayoutKeySize;
    QString m_reason;
};

// Builds a record (the bytes after the key).
class LayoutRecordWriter {
public:
    void writeInt32(qint32 value);
    // False (and nothing written) when the text takes more than fieldSize - 1
    // bytes in code page 936.
    bool writeString(int fieldSize, QStringView text);
    // Cuts the text to fieldSize - 1 bytes, never inside a character.
    void writeStringCut(int fieldSize, QStringView text);
    void writeByte(quint8 value) { m_bytes.append(char(value)); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    void writeBytes(int fieldSize, const QByteArray& encoded);
    QByteArray m_bytes;
};

class XtConfigFile {
public:
    explicit XtConfigFile(QString path);
    // "xtconfig.dat" in the program's data folder.
    static QString defaultPath();
    const QString& path() const { return m_path; }

    // The bytes of the key's slot (key included, 10240; fewer for a short
    // last slot), followed by the records of its continuation slots when
    // there are any. Nothing when the file or the slot does not exist;
    // `reason` says which or why the file could not be read.
    std::optional<QByteArray> readSlot(QStringView key, QString* reason = nullptr) const;
    // Writes the record after the key in the key's slot, or in a new slot at
    // the next slot boundary at or after the end of the file; the rest of the
    // slot stays as it was. What does not fit the slot goes on in its
    // continuation slots, found or made the same way.
    bool writeSlot(QStringView key, const QByteArray& record, QString* error = nullptr) const;
    // The key of the part-th continuation of a key's slot.
    static QString continuationKey(QStringView key, int part);

    // The key field of a grid: a length byte and the text's first 255 bytes.
    static QByteArray keyBytes(QStringView key);

private:
    QString m_path;
};

// The widths of the account-book grid's data columns 1..160 from the slot
// keyed by its NoteFileName and layout key (0 or less: keep the width).
std::optional<std::array<qint32, 160>> readAccountGridWidths(const XtConfigFile& file, QStringView key);

} // namespace ledra::controls
