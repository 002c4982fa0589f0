// The gtest main of the base-data tests: a QApplication on the offscreen
// platform, a program folder of its own, and the manager's initial password
// that the test servers give their account sets.
#include "basedata/BaseDataFixture.h"
#include "common/format/FileRoutines.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LEDRA_MANAGER_INITIAL_PASSWORD", ledra::test::kManagerPassword);
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    ledra::setProgramFolder(programFolder.path());
    const int result = RUN_ALL_TESTS();
    ledra::test::releaseSharedClients();
    return result;
}
