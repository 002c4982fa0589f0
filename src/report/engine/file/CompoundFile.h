#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace ledra::report {

// The compound document around the "Workbook" stream.
class TcxWorkBookWriter {
public:
    // Header, FAT, directory, mini FAT (and DIFAT) sectors that precede a
    // workbook stream of the given length; the caller appends the stream
    // padded with zero bytes to a multiple of 512.
    static QByteArray writeHead(qint64 streamLength);
};

// Reads the "Workbook" stream of any valid compound document (512- or
// 4096-byte sectors, FAT, DIFAT, mini stream, a directory of any size).
class TcxWorkBookReader {
public:
    // The stream, or nothing when the file is no compound document, has no
    // non-empty "Workbook" stream or any of its chains is broken.
    static std::optional<QByteArray> readWorkbookStream(const QByteArray& file);
};

} // namespace ledra::report
