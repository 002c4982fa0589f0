#pragma once

// A dBASE file read as its bytes say it (field names and lengths, the
// records' texts), sharing no code with the writer: the print tables that
// the finance windows leave in the data folder are checked through it.
#include "common/format/FileRoutines.h"
#include "common/text/Cp936.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>

namespace ledra::test {

struct DbfContent {
    QStringList names;
    QList<int> lengths;
    QList<QStringList> records;
};

// The file of that name in the data folder; empty when it cannot be read.
inline DbfContent readDbf(const QString& file)
{
    DbfContent out;
    QFile f(GetDataDir() + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray b = f.readAll();
    if (b.size() < 32)
        return out;
    const auto u8 = [&](int i) { return static_cast<unsigned char>(b[i]); };
    const int count = int(qFromLittleEndian<quint32>(b.constData() + 4));
    const int headerLength = qFromLittleEndian<quint16>(b.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(b.constData() + 10);
    for (int at = 32; at + 32 <= headerLength && u8(at) != 0x0D; at += 32) {
        out.names.append(cp936::decode(QByteArray(b.constData() + at, 11).split('\0').first()));
        out.lengths.append(u8(at + 16));
    }
    for (int r = 0; r < count; ++r) {
        int at = headerLength + r * recordLength + 1;
        QStringList cells;
        for (int len : out.lengths) {
            cells.append(cp936::decode(b.mid(at, len)).trimmed());
            at += len;
        }
        out.records.append(cells);
    }
    return out;
}

} // namespace ledra::test
