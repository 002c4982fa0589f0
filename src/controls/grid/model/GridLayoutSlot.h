#pragma once

#include <QtCore/QList>
#include <QtCore/QStringList>

class QByteArray;

// The record the list grid and the editable grid keep in their slot of
// "xtconfig.dat": N definition lines (256-byte fields), M entries of the
// all-columns list (256-byte fields), K visible columns of 89 bytes each
// (width, caption and display caption in 41-byte fields, 3 bytes that nothing
// reads), every count a 32-bit integer.
namespace ledra::controls {

struct GridLayoutColumn {
    qint32 width = 0;
    QString caption;
    QString display;
};

struct GridLayoutRecord {
    QStringList lines;
    QStringList allColumns;
    QList<GridLayoutColumn> visible;
};

// The record's bytes; false with the reason when a definition line takes
// more than 255 bytes (the other texts are cut to their fields).
bool encodeGridLayout(const GridLayoutRecord& record, QByteArray& bytes, QString& reason);

// What a slot holds, read in order. A slot whose definition lines are not the
// grid's is ignored whole; after them a damaged count or a short slot stops
// the reading, and what was read before stays.
struct GridLayoutRead {
    bool linesMatch = false;       // false: nothing of the slot applies
    bool allColumnsRead = false;   // the all-columns list was read whole
    bool visibleCountRead = false; // the visible columns' count was sound; `visible` holds those read
    GridLayoutRecord record;       // lines, and what was read of the rest
    QStringList problems;          // what was ignored and why, for the log
};
GridLayoutRead decodeGridLayout(const QByteArray& slot, const QStringList& expectedLines, int maxCount);

} // namespace ledra::controls
