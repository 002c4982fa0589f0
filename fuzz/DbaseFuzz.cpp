// Feeds arbitrary bytes to the dBASE table reader as a file: it must refuse
// what it cannot read, and never read past the file or crash. Tables that
// open are also walked, written and appended to.
#include "common/dbase/DATABASEFILE.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

namespace {

const QString kName = QStringLiteral("fuzz.dbf");

const QString& folder()
{
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/fuzz_dbase_") + QString::number(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

void walk(ledra::DATABASEFILE& t)
{
    const int count = t.RecCount();
    const int fields = t.fieldCount();
    const int last = std::min(count + 2, 300);
    for (int n = -1; n <= last; ++n) {
        t.f_go(n);
        for (int f = 0; f <= fields + 1; ++f) {
            t.FieldNoLength(f);
            t.FieldNOLongint(f);
        }
    }
    t.gotobottom();
    t.GotoTop();
    t.FieldLongint(QStringLiteral("ID"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder() + u'/' + kName;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    {
        ledra::DATABASEFILE t;
        if (t.f_open(folder(), kName, QStringLiteral("READONLY")) == 0) {
            walk(t);
            t.ReplaceNoLongint(1, 5); // refused on the move below
            t.f_go(2);
            t.f_Close();
        }
    }
    {
        ledra::DATABASEFILE t;
        if (t.f_open(folder(), kName, QStringLiteral("readwrite")) == 0) {
            for (int f = 1; f <= t.fieldCount(); ++f) {
                t.ReplaceNoString(f, QStringLiteral("测试ABC"));
                t.ReplaceNoLongint(f, -123);
            }
            // The first append writes 1000 records; keep that small.
            if (t.currentRecord().size() <= 512)
                t.f_appendblank();
            t.f_go(1);
            walk(t);
            t.f_Close();
        }
    }
    return 0;
}
