/*
 * Turns a list of named byte arrays into a zip archive in memory and back, using libzip.
 * packFiles() checks the unpacked sizes, lets libzip write into a buffer source and reads the
 * finished bytes out of it. unpackFiles() opens the given bytes in place, goes through the
 * directory once to check it and then a second time to read the contents. Failures of either leave
 * as a MethodError, so much of the code is about who owns a libzip source or archive at the moment
 * of the throw.
 */
#include "server/exchange/ExchangePackage.h"

#include "server/session/MethodTable.h"

#include <QtCore/QSet>

#include <zip.h>

#include <memory>

namespace ledra::server {
namespace {

[[noreturn]] void damaged(const QString& detail)
{
    throw MethodError(QStringLiteral("数据包已损坏或不完整：%1").arg(detail));
}

[[noreturn]] void badEntry(const QString& name, const QString& why)
{
    throw MethodError(QStringLiteral("数据包中的文件“%1”%2，数据包没有装入。").arg(name.left(100), why));
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

struct ArchiveCloser {
    // Archives held this way are only read, so there is nothing to write back and discarding is
    // enough.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// For entries made on Unix the upper 16 bits of the external attributes hold the file mode. A link
// with mode 0120777 gives 0120000 under the type mask, a regular file with mode 0100644 gives
// 0100000.
bool isLink(zip_t* z, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0)
        return false;
    constexpr zip_uint32_t kTypeMask = 0170000;
    constexpr zip_uint32_t kLink = 0120000;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kLink;
}

// A plain name: no folder part in either spelling, not "." or "..", no
// drive, no control character.
bool isPlainEntryName(const QString& name)
{
    // Zip names a folder with a trailing slash, so this also refuses folder entries.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    for (QChar ch : name)
        if (ch.unicode() < 0x20)
            return false;
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    return !name.contains(QLatin1StringView(".."));
}

} // namespace

QByteArray packFiles(const QList<PackageFile>& files, const PackageLimits& limits)
{
    // Throws, so the code after a call to it runs only when the bound was kept.
    auto tooLarge = [](const QString& what) {
        throw MethodError(QStringLiteral("%1，门店不能装入这样的数据包，数据包没有生成。").arg(what));
    };
    if (files.size() > limits.maxEntries)
        tooLarge(QStringLiteral("数据包的文件多于 %1 个").arg(limits.maxEntries));
    qint64 total = 0;
    for (const PackageFile& f : files) {
        if (f.data.size() > limits.maxEntryBytes)
            tooLarge(QStringLiteral("文件“%1”大于 %2 MB").arg(f.name).arg(limits.maxEntryBytes >> 20));
        total += f.data.size();
    }
    if (total > limits.maxTotalBytes)
        tooLarge(QStringLiteral("数据包解压后大于 %1 MB").arg(limits.maxTotalBytes >> 20));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw MethodError(QStringLiteral("生成压缩包文件出错：%1").arg(zipErrorText(&error)));
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!z) {
        zip_source_free(buffer);
        throw MethodError(QStringLiteral("生成压缩包文件出错：%1").arg(zipErrorText(&error)));
    }
    // zip_close() and zip_discard() give up the archive's reference to the buffer. This extra one
    // keeps the buffer alive so that the result can be read after closing; every path from here on
    // must free it.
    zip_source_keep(buffer);
    auto fail = [&](const QString& what) {
        // The error text belongs to the archive, so it is copied before zip_discard() destroys it.
        const QString text = QString::fromLocal8Bit(zip_strerror(z));
        zip_discard(z);
        zip_source_free(buffer);
        throw MethodError(QStringLiteral("生成压缩包文件出错：%1 %2").arg(what, text));
    };
    for (const PackageFile& f : files) {
        // The 0 means that libzip borrows the bytes and does not free them. They are read only in
        // zip_close(), so `files` must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(z, f.data.constData(), zip_uint64_t(f.data.size()), 0);
        if (!data)
            fail(f.name);
        const QByteArray name = f.name.toUtf8();
        // A name that occurs twice replaces the earlier entry. The archive takes over `data` only
        // on success, which is why the failure branch frees it.
        if (zip_file_add(z, name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(data);
            fail(f.name);
        }
    }
    // A failed zip_close() leaves the archive open, so fail() can still read its error and discard
    // it.
    if (zip_close(z) != 0)
        fail(QString());
    QByteArray out;
    zip_stat_t st;
    if (zip_source_open(buffer) == 0) {
        if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            out.resize(qsizetype(st.size));
            // A short read empties the result, which turns it into the error below instead of a
            // cut-off package.
            if (zip_source_read(buffer, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (out.isEmpty())
        throw MethodError(QStringLiteral("生成压缩包文件出错。"));
    // The compressed size is known only now, so this bound cannot be checked along with the others
    // at the top.
    if (out.size() > limits.maxPackageBytes)
        tooLarge(QStringLiteral("数据包大于 %1 MB").arg(limits.maxPackageBytes >> 20));
    return out;
}

QList<PackageFile> unpackFiles(const QByteArray& package, const QStringList& expectedNames, const PackageLimits& limits)
{
    if (package.size() > limits.maxPackageBytes)
        throw MethodError(QStringLiteral("数据包大于 %1 MB，数据包没有装入。").arg(limits.maxPackageBytes >> 20));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    if (!source)
        damaged(zipErrorText(&error));
    // A successful open hands `source` to the archive, which frees it when closed; after a failed
    // one it is still ours to free. ZIP_CHECKCONS makes libzip compare the directory with the
    // entries' own headers.
    Archive z(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        zip_source_free(source);
        damaged(zipErrorText(&error));
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count <= 0)
        damaged(QStringLiteral("没有文件"));
    if (count > limits.maxEntries)
        damaged(QStringLiteral("文件多于 %1 个").arg(limits.maxEntries));

    // Every entry is checked before any is read.
    struct Entry {
        zip_uint64_t index;
        QString name;
        qint64 size;
    };
    QList<Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            damaged(QString::fromLocal8Bit(zip_strerror(z.get())));
        const QString raw = QString::fromUtf8(st.name);
        if (!isPlainEntryName(raw))
            badEntry(raw, QStringLiteral("不是单纯的文件名（带有路径）"));
        if (isLink(z.get(), i))
            badEntry(raw, QStringLiteral("是链接"));
        QString name;
        // The expected spelling replaces the package's: "ABC.DAT" is answered as "abc.dat" when
        // that is the expected name. No match leaves `name` empty.
        for (const QString& expected : expectedNames)
            if (expected.compare(raw, Qt::CaseInsensitive) == 0)
                name = expected;
        if (name.isEmpty())
            badEntry(raw, QStringLiteral("不是这次交换的表"));
        if (seen.contains(name.toLower()))
            badEntry(raw, QStringLiteral("出现了两次"));
        seen.insert(name.toLower());
        // Compared unsigned, before the cast: a declared size above the qint64 range would turn
        // negative and pass a signed comparison.
        if (st.size > zip_uint64_t(limits.maxEntryBytes))
            badEntry(raw, QStringLiteral("大于 %1 MB").arg(limits.maxEntryBytes >> 20));
        total += qint64(st.size);
        // Tested after each addition, so the sum never exceeds the limit by more than one entry
        // and cannot overflow.
        if (total > limits.maxTotalBytes)
            damaged(QStringLiteral("解压后大于 %1 MB").arg(limits.maxTotalBytes >> 20));
        entries.append({i, name, qint64(st.size)});
    }

    QList<PackageFile> files;
    for (const Entry& e : entries) {
        std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(z.get(), e.index, 0));
        if (!f)
            damaged(QStringLiteral("%1 %2").arg(e.name, QString::fromLocal8Bit(zip_strerror(z.get()))));
        // The declared size is allocated up front; the first pass has already bounded it.
        QByteArray data(e.size, Qt::Uninitialized);
        qint64 read = 0;
        // zip_fread() may deliver less than asked for, hence the loop; 0 before e.size bytes means
        // that the stream ended early.
        while (read < e.size) {
            const zip_int64_t n = zip_fread(f.get(), data.data() + read, zip_uint64_t(e.size - read));
            if (n <= 0)
                damaged(QStringLiteral("%1 %2").arg(e.name, QString::fromLocal8Bit(zip_file_strerror(f.get()))));
            read += n;
        }
        char more = 0; // a stream longer than it declares is damaged too (and the check-sum is read to its end)
        if (zip_fread(f.get(), &more, 1) != 0)
            damaged(QStringLiteral("%1 比声明的长").arg(e.name));
        files.append({e.name, std::move(data)});
    }
    return files;
}

} // namespace ledra::server
