// The main of the bill tests: a QApplication on the offscreen platform, a
// program folder and fresh servers for each test (FreshStatePerTest), the
// manager's initial password of the test servers, and the servers released
// before the application object goes.
#include "BillFixture.h"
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
    testing::UnitTest::GetInstance()->listeners().Append(new ledra::test::FreshStatePerTest(ledra::test::releaseDemoClients));
    const int result = RUN_ALL_TESTS();
    ledra::test::closeParentlessWindows();
    ledra::test::releaseDemoClients();
    ledra::test::releaseSharedClients();
    return result;
}
