#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace ledra::test {

// A fresh folder removed when the test ends.
class TempDir {
public:
    TempDir();
    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + u'/' + name; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The folder of test data files kept in the repository (tests/data).
QString testDataDir();

} // namespace ledra::test
