#pragma once

// The zip packages of the head-office and store exchange (libzip), made
// and read in memory. A package is never unpacked blindly: every entry is
// checked before any is read (a plain file name the exchange names, no
// path, no link, no folder, sizes within bounds) and each is read no
// further than the size it declares.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::server {

struct PackageFile {
    QString name;
    QByteArray data;
};

struct PackageLimits {
    qint64 maxEntryBytes = qint64(48) << 20;  // one table file unpacked
    qint64 maxTotalBytes = qint64(192) << 20; // all of them
    int maxEntries = 64;
};

// The files as a zip archive (deflated). Throws MethodError when libzip fails.
QByteArray packFiles(const QList<PackageFile>& files);

// The files of a package, each one of `expectedNames` (matched ignoring
// letter case, answered in the expected spelling). Throws MethodError,
// naming the entry, for a damaged or truncated archive, an entry name that
// is not a plain name or not expected, a link, a folder, a name twice, or
// sizes beyond the limits.
QList<PackageFile> unpackFiles(const QByteArray& package, const QStringList& expectedNames, const PackageLimits& limits = {});

} // namespace ledra::server
