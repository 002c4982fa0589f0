#include "common/routines/FilePieces.h"

#include "common/format/TextRoutines.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QSaveFile>

#include <optional>

namespace ledra {
namespace {

constexpr qint64 kBlockSize = 4096;

// What follows the last separator; nullopt when nothing usable is left.
std::optional<QString> plainName(const QString& given)
{
    const qsizetype cut = std::max(given.lastIndexOf(u'/'), given.lastIndexOf(u'\\'));
    const QString name = given.mid(cut + 1);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

// "0NN" or "1NN": the extension of a piece.
bool isPieceExtension(QStringView ext)
{
    if (ext.size() < 3 || (ext[0] != u'0' && ext[0] != u'1'))
        return false;
    for (QChar c : ext.mid(1))
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The reduced base name and the whole file name, or nullopt when refused.
struct Names {
    QString base;
    QString file;
};

std::optional<Names> reduceNames(const QString& name, const QString& extension)
{
    const std::optional<QString> base = plainName(name);
    if (!base)
        return std::nullopt;
    if (extension.isEmpty())
        return Names{*base, *base};
    const std::optional<QString> ext = plainName(extension);
    // A file whose own extension looks like a piece's would be overwritten by its pieces.
    if (!ext || isPieceExtension(*ext))
        return std::nullopt;
    return Names{*base, *base + u'.' + *ext};
}

// Copies exactly `bytes` bytes from one file to another in blocks.
bool copyBytes(QIODevice& from, QIODevice& to, qint64 bytes)
{
    char buffer[kBlockSize];
    while (bytes > 0) {
        const qint64 want = std::min(bytes, kBlockSize);
        const qint64 got = from.read(buffer, want);
        if (got != want || to.write(buffer, got) != got)
            return false;
        bytes -= got;
    }
    return true;
}

void removeStalePieces(const QDir& dir, const QString& base)
{
    const QString prefix = base + u'.';
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.startsWith(prefix) && isPieceExtension(QStringView(entry).mid(prefix.size())))
            QFile::remove(dir.filePath(entry));
}

} // namespace

QString filePieceName(const QString& name, int number, bool last)
{
    return name + QLatin1StringView(last ? ".1" : ".0") + IntToStr2(number);
}

int SplitFile(const QString& folder, const QString& name, const QString& extension)
{
    const std::optional<Names> names = reduceNames(name, extension);
    if (!names)
        return 0;
    const QDir dir(folder);
    QFile source(dir.filePath(names->file));
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = source.size();
    removeStalePieces(dir, names->base);

    const int count = static_cast<int>((size + kFilePieceSize - 1) / kFilePieceSize);
    QStringList written;
    for (int i = 1; i <= count; ++i) {
        const QString path = dir.filePath(filePieceName(names->base, i, i == count));
        written.append(path);
        QFile piece(path);
        const qint64 bytes = std::min(kFilePieceSize, size - (i - 1) * kFilePieceSize);
        const bool ok = piece.open(QIODevice::WriteOnly | QIODevice::Truncate) && copyBytes(source, piece, bytes) && piece.flush();
        piece.close();
        if (!ok || piece.error() != QFileDevice::NoError) {
            // A partial set of pieces would join into a damaged file.
            for (const QString& p : written)
                QFile::remove(p);
            return 0;
        }
    }
    return count;
}

int JoinFiles(const QString& folder, const QString& name, const QString& extension)
{
    const std::optional<Names> names = reduceNames(name, extension);
    if (!names)
        return -1;
    const QDir dir(folder);
    QSaveFile target(dir.filePath(names->file));
    if (!target.open(QIODevice::WriteOnly))
        return -1;
    for (int n = 1;; ++n) {
        bool last = false;
        QFile piece(dir.filePath(filePieceName(names->base, n, false)));
        if (!piece.exists()) {
            piece.setFileName(dir.filePath(filePieceName(names->base, n, true)));
            last = true;
        }
        if (!piece.open(QIODevice::ReadOnly))
            return -1; // the target is discarded; an existing file stays as it was
        const qint64 size = piece.size();
        // Every piece but the last is full; the last holds 1 to a full piece.
        const bool sizeOk = last ? size > 0 && size <= kFilePieceSize : size == kFilePieceSize;
        if (!sizeOk || !copyBytes(piece, target, size))
            return -1;
        if (last)
            return target.commit() ? 0 : -1;
    }
}

} // namespace ledra
