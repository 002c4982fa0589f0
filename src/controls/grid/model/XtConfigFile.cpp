/*
 * Stores layout records in a file of equal-sized slots, each found by a linear search for its
 * length-prefixed key. LayoutRecordWriter builds records from little-endian integers and strings
 * padded to fixed fields; LayoutSlotReader takes them apart, so both sides must go through the
 * same fields in the same order and sizes. writeSlot spreads a long record over several slots and
 * readSlot joins them into one buffer for the reader. Writing holds a lock file, reading does not.
 */
#include "controls/grid/model/XtConfigFile.h"

#include "common/format/FileRoutines.h"
#include "common/text/Cp936.h"
#include "controls/grid/model/GridTypes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QtEndian>

#include <algorithm>

namespace ledra::controls {

LayoutSlotReader::LayoutSlotReader(QByteArray slot)
    : m_slot(std::move(slot))
{
}

// Every read passes through here before it touches m_slot. Once ok() is false all later reads fail
// too, so the first reason is kept and a caller may check only at the end.
bool LayoutSlotReader::need(int bytes)
{
    if (!ok())
        return false;
    // A slot read with its continuations is as long as they make it.
    const qsizetype end = std::max<qsizetype>(kLayoutSlotSize, m_slot.size());
    // The negative check keeps skip() from moving the position backwards.
    if (bytes < 0 || m_pos + bytes > end) {
        m_reason = QStringLiteral("a field at offset %1 runs past the end of the slot").arg(m_pos);
        return false;
    }
    // Within the slot's nominal size but past the bytes really read: the file was cut short, which
    // gets its own reason.
    if (m_pos + bytes > m_slot.size()) {
        m_reason = QStringLiteral("the file ends inside the slot at offset %1").arg(m_slot.size());
        return false;
    }
    return true;
}

bool LayoutSlotReader::readInt32(qint32& value)
{
    if (!need(4))
        return false;
    value = qFromLittleEndian<qint32>(m_slot.constData() + m_pos);
    m_pos += 4;
    return true;
}

// The field is a length byte, the text and padding. With a fieldSize of 21 and a length byte of 5,
// five bytes are taken but the position moves on 21; a length of 21 is refused since only 20 fit.
// A refused string leaves the position where it was.
bool LayoutSlotReader::readString(int fieldSize, QByteArray& bytes)
{
    if (!need(fieldSize))
        return false;
    const int length = quint8(m_slot[m_pos]);
    if (length > fieldSize - 1) {
        m_reason = QStringLiteral("a string of %1 bytes at offset %2 exceeds its field of %3").arg(length).arg(m_pos).arg(fieldSize);
        return false;
    }
    bytes = m_slot.mid(m_pos + 1, length);
    m_pos += fieldSize;
    return true;
}

bool LayoutSlotReader::readString(int fieldSize, QString& text)
{
    QByteArray bytes;
    if (!readString(fieldSize, bytes))
        return false;
    text = cp936::decode(bytes);
    return true;
}

bool LayoutSlotReader::skip(int bytes)
{
    if (!need(bytes))
        return false;
    m_pos += bytes;
    return true;
}

void LayoutRecordWriter::writeInt32(qint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    m_bytes.append(b, 4);
}

// The caller must keep the text within fieldSize - 1 bytes, as the padding count is what remains,
// and within 255, as the length is one byte.
void LayoutRecordWriter::writeBytes(int fieldSize, const QByteArray& encoded)
{
    m_bytes.append(char(quint8(encoded.size())));
    m_bytes.append(encoded);
    m_bytes.append(fieldSize - 1 - int(encoded.size()), '\0');
}

// A text that is too long writes nothing and returns false, so the record is then a field short;
// writeStringCut shortens it instead.
bool LayoutRecordWriter::writeString(int fieldSize, QStringView text)
{
    const QByteArray encoded = cp936::encode(text);
    if (encoded.size() > fieldSize - 1)
        return false;
    writeBytes(fieldSize, encoded);
    return true;
}

void LayoutRecordWriter::writeStringCut(int fieldSize, QStringView text)
{
    writeBytes(fieldSize, cp936::encode(cp936::leftBytes(text, fieldSize - 1)));
}

XtConfigFile::XtConfigFile(QString path)
    : m_path(std::move(path))
{
}

QString XtConfigFile::defaultPath()
{
    return GetDataDir() + QStringLiteral("/xtconfig.dat");
}

// The cut at 255 keeps the length within its one byte. That leading length also stops a key from
// matching a longer one that begins with it.
QByteArray XtConfigFile::keyBytes(QStringView key)
{
    const QByteArray text = cp936::encode(cp936::leftBytes(key, 255));
    QByteArray out;
    out.append(char(quint8(text.size())));
    out.append(text);
    return out;
}

namespace {

// The slot number of the key, or -1; `slotCount` receives the slot count.
qint64 findSlot(QFile& file, const QByteArray& key, qint64& slotCount)
{
    const qint64 size = file.size();
    // Rounded up, so a file of two and a half slots counts three and a new slot starts on a
    // boundary behind the incomplete one.
    slotCount = (size + kLayoutSlotSize - 1) / kLayoutSlotSize;
    for (qint64 k = 0; k < slotCount; ++k) {
        if (!file.seek(k * kLayoutSlotSize))
            return -1;
        // At the end of the file this may return fewer bytes than asked, which simply does not
        // match.
        const QByteArray head = file.read(key.size());
        if (head == key)
            return k;
    }
    return -1;
}

} // namespace

std::optional<QByteArray> XtConfigFile::readSlot(QStringView key, QString* reason) const
{
    QFile file(m_path);
    if (!file.exists()) {
        if (reason)
            *reason = QStringLiteral("no layout file");
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("cannot read %1: %2").arg(m_path, file.errorString());
        return std::nullopt;
    }
    qint64 slotCount = 0;
    const qint64 k = findSlot(file, keyBytes(key), slotCount);
    if (k < 0) {
        if (reason)
            *reason = QStringLiteral("no slot for this grid");
        return std::nullopt;
    }
    // The search left the position behind the key; the slot is read from its start, key field
    // included.
    file.seek(k * kLayoutSlotSize);
    QByteArray slot = file.read(kLayoutSlotSize);
    // The record goes on in the continuation slots, as far as they exist;
    // the reader takes what its counts ask for (a longer record written
    // before leaves a continuation the shorter one never reads).
    for (int part = 1;; ++part) {
        const qint64 next = findSlot(file, keyBytes(continuationKey(key, part)), slotCount);
        if (next < 0)
            break;
        // Brings the buffer to exactly the length where this part belongs: the key field plus one
        // record space for part 1, plus two for part 2. Without it a short earlier part would
        // shift all later offsets. The last part stays unpadded, so the reader can still tell that
        // the file ends early.
        slot = slot.leftJustified(kLayoutKeySize + part * kLayoutRecordSpace, '\0', true);
        file.seek(next * kLayoutSlotSize + kLayoutKeySize);
        slot.append(file.read(kLayoutRecordSpace));
    }
    return slot;
}

// The part number stands in front so that the cut in keyBytes cannot remove it from a long key.
// The key is added after arg(), so a percent sign in it is not taken for a placeholder.
QString XtConfigFile::continuationKey(QStringView key, int part)
{
    // A control character no grid name holds, the part and the key.
    return QStringLiteral("\x01%1\x01").arg(part) + key.toString();
}

bool XtConfigFile::writeSlot(QStringView key, const QByteArray& record, QString* error) const
{
    auto fail = [error](QString text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    const QFileInfo info(m_path);
    // The folder must exist before the lock, whose file lies in it too.
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    // Two client programs on one computer may save at the same time: the
    // look-up and the write of a new slot must not interleave.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(3000))
        return fail(QStringLiteral("the layout file %1 is locked by another program").arg(m_path));
    // Declared after the lock, so it is closed before the lock is released. ReadWrite creates a
    // missing file and does not truncate an existing one, which holds the slots of other grids.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("cannot open %1: %2").arg(m_path, file.errorString()));
    // A record longer than one slot goes on in continuation slots of their
    // own keys: every slot keeps its size, so files written before (and
    // their readers) stay as they were.
    for (int part = 0; part == 0 || part * kLayoutRecordSpace < record.size(); ++part) {
        const QByteArray keyField = keyBytes(part == 0 ? key.toString() : continuationKey(key, part));
        qint64 slotCount = 0;
        qint64 k = findSlot(file, keyField, slotCount);
        if (k < 0) {
            // A new slot goes behind the last one, its key padded with zeros to the full key
            // field.
            k = slotCount;
            QByteArray field = keyField;
            field.append(kLayoutKeySize - int(keyField.size()), '\0');
            if (!file.seek(k * kLayoutSlotSize) || file.write(field) != field.size())
                return fail(QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
        }
        const QByteArray piece = record.mid(qsizetype(part) * kLayoutRecordSpace, kLayoutRecordSpace);
        if (!file.seek(k * kLayoutSlotSize + kLayoutKeySize) || file.write(piece) != piece.size())
            return fail(QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
    }
    // Writes are buffered, so a full disk may show up only here.
    if (!file.flush())
        return fail(QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
    return true;
}

// All 160 widths or none: a missing slot gives nullopt silently, a slot that ends too early gives
// it with a warning.
std::optional<std::array<qint32, 160>> readAccountGridWidths(const XtConfigFile& file, QStringView key)
{
    QString reason;
    const std::optional<QByteArray> slot = file.readSlot(key, &reason);
    if (!slot)
        return std::nullopt;
    LayoutSlotReader reader(*slot);
    std::array<qint32, 160> widths{};
    for (qint32& w : widths) {
        if (!reader.readInt32(w)) {
            qCWarning(lcGrid) << "account grid layout" << key << "ignored:" << reader.reason();
            return std::nullopt;
        }
    }
    return widths;
}

} // namespace ledra::controls
