/*
 * Turns a grid's layout record into the bytes of its slot and reads it back. Both directions go
 * through the same sequence of definition lines, all-columns list and visible columns, so a change
 * to a field's width or place must be made in both. The definition lines act as the key: decoding
 * goes past them only if they equal the grid's present ones.
 */
#include "controls/grid/model/GridLayoutSlot.h"

#include "controls/grid/model/XtConfigFile.h"

namespace ledra::controls {
namespace {

constexpr int kLineField = 256;
constexpr int kCaptionField = 41;
constexpr int kVisibleEntry = 89;
// 89 - 4 - 2 * 41 leaves 3 bytes, written as zeros and skipped when reading.
constexpr int kVisibleEntryRest = kVisibleEntry - 4 - 2 * kCaptionField;

} // namespace

bool encodeGridLayout(const GridLayoutRecord& record, QByteArray& bytes, QString& reason)
{
    LayoutRecordWriter w;
    w.writeInt32(qint32(record.lines.size()));
    for (const QString& line : record.lines) {
        // A definition line is refused instead of cut, because decodeGridLayout compares it with
        // the full line and a cut one would not match again.
        if (!w.writeString(kLineField, line)) {
            reason = QStringLiteral("the definition line \"%1\" is longer than 255 bytes").arg(line);
            return false;
        }
    }
    w.writeInt32(qint32(record.allColumns.size()));
    for (const QString& entry : record.allColumns)
        w.writeStringCut(kLineField, entry);
    w.writeInt32(qint32(record.visible.size()));
    for (const GridLayoutColumn& column : record.visible) {
        w.writeInt32(column.width);
        w.writeStringCut(kCaptionField, column.caption);
        w.writeStringCut(kCaptionField, column.display);
        for (int i = 0; i < kVisibleEntryRest; ++i)
            w.writeByte(0);
    }
    // The output is assigned at the end, so a refused record leaves the caller's bytes as they
    // were.
    bytes = w.bytes();
    return true;
}

GridLayoutRead decodeGridLayout(const QByteArray& slot, const QStringList& expectedLines, int maxCount)
{
    GridLayoutRead out;
    LayoutSlotReader r(slot);
    qint32 n = 0;
    if (!r.readInt32(n)) {
        out.problems.append(r.reason());
        return out;
    }
    // The equal counts also keep the index into expectedLines valid in the loop below.
    if (n != expectedLines.size() || n > maxCount) {
        out.problems.append(QStringLiteral("written for %1 definition lines, the grid has %2").arg(n).arg(expectedLines.size()));
        return out;
    }
    for (qint32 i = 0; i < n; ++i) {
        QString line;
        if (!r.readString(kLineField, line)) {
            out.problems.append(r.reason());
            return out;
        }
        if (line != expectedLines[i]) {
            out.problems.append(QStringLiteral("the definitions changed since it was written"));
            return out;
        }
        out.record.lines.append(line);
    }
    out.linesMatch = true;

    qint32 m = 0;
    if (!r.readInt32(m) || m < 0 || m >= maxCount) {
        // r.ok() tells a count that was read but lies out of range from one that could not be
        // read.
        out.problems.append(r.ok() ? QStringLiteral("damaged all-columns count %1").arg(m) : r.reason());
        return out;
    }
    QStringList all;
    for (qint32 i = 0; i < m; ++i) {
        QString entry;
        if (!r.readString(kLineField, entry)) {
            out.problems.append(r.reason());
            return out;
        }
        all.append(entry);
    }
    // The list is handed over after its last entry was read, so a slot that breaks off inside it
    // leaves allColumns empty.
    out.record.allColumns = all;
    out.allColumnsRead = true;

    qint32 k = 0;
    if (!r.readInt32(k) || k < 0 || k >= maxCount) {
        out.problems.append(r.ok() ? QStringLiteral("damaged visible-column count %1").arg(k) : r.reason());
        return out;
    }
    out.visibleCountRead = true;
    for (qint32 i = 0; i < k; ++i) {
        GridLayoutColumn column;
        if (!r.readInt32(column.width) || !r.readString(kCaptionField, column.caption) || !r.readString(kCaptionField, column.display)
            || !r.skip(kVisibleEntryRest)) {
            out.problems.append(r.reason());
            // The columns read before the break stay in the record, and visibleCountRead stays
            // true.
            break;
        }
        out.record.visible.append(column);
    }
    return out;
}

} // namespace ledra::controls
