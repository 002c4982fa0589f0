/*
 * Gives each TempDir its own folder under /tmp and finds the test data, relative to the working
 * directory unless LEDRA_SOURCE_DIR is defined.
 */
#include "support/TempDir.h"

namespace ledra::test {

TempDir::TempDir()
    : m_dir(QStringLiteral("/tmp/ledra-test-XXXXXX"))
    , m_path(m_dir.path())
{
}

QString testDataDir()
{
#ifdef LEDRA_SOURCE_DIR
    return QStringLiteral(LEDRA_SOURCE_DIR "/tests/data");
#else
    return QStringLiteral("tests/data");
#endif
}

} // namespace ledra::test
