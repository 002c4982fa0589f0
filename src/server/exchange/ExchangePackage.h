#pragma once

// The zip packages of the head-office and store exchange (libzip), made
// and read in memory. A package is never unpacked blindly: every entry is
// checked before any is read (a plain file name the exchange names, no
// path, no link, no folder, sizes within bounds) and each is read no
// further than the size it declares.
#include "protocol/wire/Frame.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::server {

struct PackageFile {
    QString name;
    QByteArray data;
};

// The bounds of a package, one set for the export and the import: a
// package the export makes is one the import loads.
struct PackageLimits {
    qint64 maxEntryBytes = qint64(48) << 20;  // one table file unpacked
    qint64 maxTotalBytes = qint64(192) << 20; // all of them
    int maxEntries = 64;
    // The package itself: it travels in one request of the client.
    qint64 maxPackageBytes = qint64(wire::kMaxRequestFrameBytes) - (qint64(1) << 20);
};

// The files as a zip archive (deflated). Throws MethodError when libzip
// fails or when the files or the package go beyond the limits (naming the
// file and the bound).
QByteArray packFiles(const QList<PackageFile>& files, const PackageLimits& limits = {});

// The files of a package, each one of `expectedNames` (matched ignoring
// letter case, answered in the expected spelling). Throws MethodError,
// naming the entry, for a damaged or truncated archive, an entry name that
// is not a plain name or not expected, a link, a folder, a name twice, or
// sizes beyond the limits.
QList<PackageFile> unpackFiles(const QByteArray& package, const QStringList& expectedNames, const PackageLimits& limits = {});

} // namespace ledra::server
